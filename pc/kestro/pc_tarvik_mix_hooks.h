// The 8-bit core's sound joins the game's mix as the sound library's mix
// callback; the sound library sits above the port's shell, so the 8-bit
// bridge puts its mixer there through these.
#pragma once
#include "pc_types.h"

typedef s16* (*PCTarvikMix)(s32 frames);

// Puts the mixer in the sound library's mix callback (mode 3); the first
// time since the last restore it keeps the callback it replaces.
void pc_tarvik_mix_register(PCTarvikMix mix);
// Puts the kept callback back; nothing when none is kept.
void pc_tarvik_mix_restore(void);
// 1 while a callback is kept (the mixer is in place).
s32 pc_tarvik_mix_registered(void);
