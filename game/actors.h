// actors.h -- enemies and explosions: templates, movement, animation, drawing
#pragma once

#include "game/state.h"

// Fills the record from the template of kind (enemy or explosion); any other kind changes nothing.
void makeActor(int16_t x, int16_t y, int16_t kind, Actor& actor);
void updateActors(ActorTable& actorTable);
void drawActors(uint8_t* dest, const ActorTable& actorTable, const ImageTable& enemyData,
                const ImageTable& enemyStarts, const ImageTable& explosionData,
                const ImageTable& explosionStarts);
