// bank_art.h -- the five banks the game draws from, each built from its art sources
#pragma once

#include "tools/assets/bank_file.h"

BankArt buildShipBank();      // "ZarkoShp.Put": ship, flame, options, shots, missiles, sparks
BankArt buildEnemyBank();     // "ZarkEnem.Put": the drone, and the explosions' shapes
BankArt buildExplosionBank(); // "ZarkoEX.Put": the explosion's eight frames
BankArt buildTileBank();      // "ZarkLvl.Put": far pieces, floor, obstacles, near-layer pieces
BankArt buildFontBank();      // "ZarkoFnt.Put": glyphs for the codes 32..255

// The explosion frames, shared by the explosion bank and the enemy bank (as collision shapes).
Picture explosionFrame(int frame); // frame 0..7
