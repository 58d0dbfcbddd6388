// The disc-error screen: while the drive reports a problem (cover open, no
// disc, wrong disc, retry, fatal error) it replaces the game's picture with
// a window that grows in over 18 frames and shrinks away when the drive
// recovers; the frame loop skips the game frame while it shows.
#pragma once
#include "pc_types.h"
#include "sdk/mtx.h"
#include "libvinery/dlemu/dlemu.h"

#define DVDERR_DL_NUM 100

enum {
    DVDERR_COVER_OPEN = 0,
    DVDERR_NO_DISK = 1,
    DVDERR_WRONG_DISK = 2,
    DVDERR_RETRY = 3,
    DVDERR_FATAL = 4,
    DVDERR_SCREEN_NUM = 5,
};

typedef void (*Dvderr_step)(void);

struct Dvderr_work {
    Gfx list[DVDERR_DL_NUM];
    Gfx* position;
    TarnMtx projection;
    TarnMtx view;
    TarnMtx scale;
    f32 s;  // window size, 0 to 1
    Dvderr_step step;
    s32 shown;   // -1 none
    s32 wanted;  // -1 none
};
extern Dvderr_work dvderr_work;

// Where the drive state comes from: DVDGetDriveStatus, which in this system
// always reports the drive idle. Tests point it elsewhere.
extern s32 (*dvderr_drive_status)(void);

void dvderr_init(void);
// One frame; 1 when the screen drew its own frame (the game frame is
// skipped), 0 when none is shown.
s32 dvderr_draw(void);
// The screen the drive state asks for, -1 none; a busy drive keeps the last.
s32 dvderr_check_drive(void);
void dvderr_move_wait(void);
void dvderr_move_up(void);
void dvderr_move_down(void);

// The screens' window and text models, which the disc fills (the wording
// is in their textures), each with room for DVDERR_MODEL_GFX commands (a
// longer one calls into the disc's shared list store).
enum { DVDERR_MODEL_GFX = 32 };
extern Gfx keikoku1_dvd_att_winT_model[DVDERR_MODEL_GFX];
extern Gfx keikoku1_dvd_att_moji_model[DVDERR_MODEL_GFX];
extern Gfx keikoku2_dvd_att_winT_model[DVDERR_MODEL_GFX];
extern Gfx keikoku2_dvd_att_moji_model[DVDERR_MODEL_GFX];
extern Gfx keikoku3_dvd_att_winT_model[DVDERR_MODEL_GFX];
extern Gfx keikoku3_dvd_att_moji_model[DVDERR_MODEL_GFX];
extern Gfx keikoku4_dvd_att_winT_model[DVDERR_MODEL_GFX];
extern Gfx keikoku4_dvd_att_moji_model[DVDERR_MODEL_GFX];
extern Gfx keikoku5_dvd_att_winT_model[DVDERR_MODEL_GFX];
extern Gfx keikoku5_dvd_att_moji_model[DVDERR_MODEL_GFX];
extern Gfx Dvderr_initial_dl[];
