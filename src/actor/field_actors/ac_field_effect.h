// Effects asked for by the small field actors (ball, snowball, airplane):
// made through the effect clip when the effect manager has published it,
// and nothing otherwise.
#pragma once

#include "services/m_lib_types.h"

struct Game_play;

void aFE_make_effect(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0, s16 arg1);
