// The second-game and pre-reset scenes.
#pragma once
#include "pc_types.h"
#include "frame/game.h"

typedef struct Game_prenmi {
    Game game;
    s32 timer;  // frames left, from 30
} Game_prenmi;

// The pre-reset line at a timer value: its y and opacity.
void prenmi_line(s32 timer, f32* y, s32* alpha);
