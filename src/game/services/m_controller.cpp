// Controller input of the first controller.
#include "m_controller.h"

#include "frame/game_neighbours.h"
#include "m_lib.h"
#include "graphics/sys_math3d.h"

#include <cmath>

// Reads the first controller's buttons and stick and turns the stick into the values kept in the
// game's mCon record. The readers go through first_pad, so they report 0 when it gives no record,
// and mCon_main then feeds a centred stick to mCon_calc. The pad_ functions work on a record
// handed to them and skip that check.
#define mCon_DEAD_ZONE 9.899495f
#define mCon_FULL_RADIUS 61.0f
// This is 1 / 61, so the full radius scales to 1. It must change together with mCon_FULL_RADIUS.
#define mCon_SCALE 0.016393442f
// This is 1 / (61 - 9.899495), the reciprocal of the span between dead zone and full radius, so it
// depends on both.
#define mCon_SCALE2 0.019569278f

// The first controller's record, or none while a title demo plays (or
// before any state runs).
static const Pad_input* first_pad(void) {
    if (gamePT == nullptr || mEv_CheckTitleDemo() > 0) return nullptr;
    return &gamePT->pads[0];
}

// Every button of the mask must be held: mask 3 with just bit 1 down gives 0. A mask of 0 gives 1
// whenever there is a record.
s32 chkButton(u16 mask) {
    const Pad_input* pad = first_pad();
    return pad != nullptr && (pad->now.button & mask) == mask ? 1 : 0;
}

u16 getButton(void) {
    const Pad_input* pad = first_pad();
    return pad != nullptr ? pad->now.button : 0;
}

s32 chkTrigger(u16 mask) {
    const Pad_input* pad = first_pad();
    return pad != nullptr && (pad->pressed.button & mask) == mask ? 1 : 0;
}

u16 getTrigger(void) {
    const Pad_input* pad = first_pad();
    return pad != nullptr ? pad->pressed.button : 0;
}

s32 getJoystick_X(void) {
    const Pad_input* pad = first_pad();
    return pad != nullptr ? pad->now.stick_x : 0;
}

s32 getJoystick_Y(void) {
    const Pad_input* pad = first_pad();
    return pad != nullptr ? pad->now.stick_y : 0;
}

void mCon_ct(Game*) {}
void mCon_dt(Game*) {}

void mCon_main(Game* game) {
    mCon_calc(&game->mcon, static_cast<f32>(getJoystick_X()), static_cast<f32>(getJoystick_Y()));
}

// Moves the current values to the last_ fields before anything is overwritten, so it should run
// once per frame. Returns the second magnitude.
f32 mCon_calc(mCon* con, f32 x, f32 y) {
    con->last_x = con->x;
    con->last_y = con->y;
    con->last_magnitude = con->magnitude;
    con->last_angle = con->angle;
    con->last_x2 = con->x2;
    con->last_y2 = con->y2;
    con->last_magnitude2 = con->magnitude2;

    f32 r = sqrtf(x * x + y * y);
    // Inside the dead zone the angle is left alone and keeps the last direction; (7, 6), with a
    // length of about 9.22, counts as centred.
    if (r <= mCon_DEAD_ZONE) {
        con->x = con->y = con->magnitude = 0.0f;
        con->x2 = con->y2 = con->magnitude2 = 0.0f;
        return 0.0f;
    }
    con->angle = atans_table(x, y);
    // A stick beyond the radius is pulled back onto the circle along its own direction: (80, 0)
    // becomes (61, 0).
    if (r > mCon_FULL_RADIUS) {
        x = cos_s(con->angle) * mCon_FULL_RADIUS;
        y = sin_s(con->angle) * mCon_FULL_RADIUS;
        r = mCon_FULL_RADIUS;
    }
    con->x = check_percent_abs(x, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE, 0);
    con->y = check_percent_abs(y, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE, 0);
    con->magnitude = check_percent_abs(r, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE, 0);
    con->x2 = check_percent_abs(x, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE2, 1);
    con->y2 = check_percent_abs(y, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE2, 1);
    con->magnitude2 = check_percent_abs(r, mCon_DEAD_ZONE, mCon_FULL_RADIUS, mCon_SCALE2, 1);
    return con->magnitude2;
}

s8 pad_physical_stick_x(const Pad_input* pad) { return pad->now.stick_x; }
s8 pad_physical_stick_y(const Pad_input* pad) { return pad->now.stick_y; }

// The logical stick is stored in the released record's stick fields, so getJoystick_X and
// getJoystick_Y still return the physical values.
void pad_set_logical_stick(Pad_input* pad, s32 x, s32 y) {
    pad->released.stick_x = static_cast<s8>(x);
    pad->released.stick_y = static_cast<s8>(y);
}

// Integer division drops the fraction toward zero: 72 becomes 60 and -50 becomes -41.
void pad_correct_stick(Pad_input* pad) {
    pad_set_logical_stick(pad, pad_physical_stick_x(pad) * 60 / 72, pad_physical_stick_y(pad) * 60 / 72);
}
