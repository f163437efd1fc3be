// collide.cpp -- pixel-exact collision tests (placeholder until the real tests land)
#include "display/sprite.h"

int16_t collideSpritePage(const uint8_t*, int16_t, int16_t, SpriteImage) { return 0; }
int16_t collideSprites(int16_t, int16_t, SpriteImage, int16_t, int16_t, SpriteImage) { return 0; }
