// The first controller as the game reads it: held and newly pressed
// buttons, the stick, and the stick turned into a dead-zoned angle and two
// sets of normalised values. Nothing is reported while a title demo plays.
#pragma once
#include "frame/game.h"
#include "pc_types.h"

s32 chkButton(u16 mask);
u16 getButton(void);
s32 chkTrigger(u16 mask);
u16 getTrigger(void);
s32 getJoystick_X(void);
s32 getJoystick_Y(void);

void mCon_ct(Game* game);
void mCon_dt(Game* game);
void mCon_main(Game* game);
f32 mCon_calc(mCon* con, f32 x, f32 y);

s8 pad_physical_stick_x(const Pad_input* pad);
s8 pad_physical_stick_y(const Pad_input* pad);
void pad_set_logical_stick(Pad_input* pad, s32 x, s32 y);
void pad_correct_stick(Pad_input* pad);
