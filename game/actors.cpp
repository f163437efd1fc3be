// actors.cpp -- actors (placeholder)
#include "game/actors.h"

void makeActor(int16_t, int16_t, int16_t, Actor&) {}
void updateActors(ActorTable&) {}
void drawActors(uint8_t*, const ActorTable&, const ImageTable&, const ImageTable&,
                const ImageTable&, const ImageTable&) {}
