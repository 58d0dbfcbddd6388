// The game's shared random numbers: one linear congruential generator,
// seed = seed * 1664525 + 1013904223, behind every random draw of the game.
#pragma once
#include "pc_types.h"

// The generator state (starts at 1) and the bit pattern of the last float made.
extern u32 __qrand_idum;
extern u32 __qrand_itemp;

// Advances the generator and returns the new seed.
u32 qrand(void);
void sqrand(u32 seed);
// A value in [0, 1) with 23 random bits.
f32 fqrand(void);
// A value in [-0.5, 0.5).
f32 fqrand2(void);
// Seeds the generator from the console's tick counter.
void init_rnd(void);
