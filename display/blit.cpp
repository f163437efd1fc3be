// blit.cpp -- sprite blitters in five modes (placeholder until the real blitters land)
#include "display/sprite.h"

void drawSpriteOpaque(uint8_t*, int16_t, int16_t, SpriteImage) {}
void drawSpriteTransparent(uint8_t*, int16_t, int16_t, SpriteImage) {}
void drawSpriteTranslucent(uint8_t*, int16_t, int16_t, SpriteImage) {}
void drawSpriteSilhouette(uint8_t*, int16_t, int16_t, SpriteImage, int16_t) {}
void drawSpriteBrightness(uint8_t*, int16_t, int16_t, SpriteImage, int16_t) {}
