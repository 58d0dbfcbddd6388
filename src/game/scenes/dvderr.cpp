// The disc-error screen.
#include "dvderr.h"

#include "Kervane/kervwrap.h"
#include "services/m_view.h"
#include "sdk/dvd.h"
#include "sdk/vi.h"
#include "pc_data_objects.h"

#include <cstring>

// Shows a message for the state of the disc drive, growing and shrinking it by scale. Each call of
// dvderr_draw asks the drive which screen is wanted, runs the current step function, and draws the
// shown screen if there is one. The steps move from waiting to growing to shrinking and back, and
// share dvderr_work: wanted follows the drive, shown is the screen on display, and s is its scale.
// dvderr_init must run first, because it sets the first step and puts the matrix addresses into
// the display list.
#define END_DL {static_cast<u64>(0xDF000000u), 0}

// The screens' window and text models, filled from the disc; each ends at
// once until it is.
alignas(16) Gfx keikoku1_dvd_att_winT_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku1_dvd_att_winT_model);
alignas(16) Gfx keikoku1_dvd_att_moji_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku1_dvd_att_moji_model);
alignas(16) Gfx keikoku2_dvd_att_winT_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku2_dvd_att_winT_model);
alignas(16) Gfx keikoku2_dvd_att_moji_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku2_dvd_att_moji_model);
alignas(16) Gfx keikoku3_dvd_att_winT_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku3_dvd_att_winT_model);
alignas(16) Gfx keikoku3_dvd_att_moji_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku3_dvd_att_moji_model);
alignas(16) Gfx keikoku4_dvd_att_winT_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku4_dvd_att_winT_model);
alignas(16) Gfx keikoku4_dvd_att_moji_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku4_dvd_att_moji_model);
alignas(16) Gfx keikoku5_dvd_att_winT_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku5_dvd_att_winT_model);
alignas(16) Gfx keikoku5_dvd_att_moji_model[DVDERR_MODEL_GFX] = {END_DL};
PC_DATA_OBJECT(keikoku5_dvd_att_moji_model);

Dvderr_work dvderr_work;
// Held as a pointer, so the source of the status can be exchanged without touching
// dvderr_check_drive.
s32 (*dvderr_drive_status)(void) = DVDGetDriveStatus;

// 640 x 480 in quarter pixels, depth 0-511.
static Vp Dvderr_viewport = {{640 * 2, 480 * 2, 511, 0}, {640 * 2, 480 * 2, 511, 0}};

// dvderr_init fills in entries 10, 11, 12 and 14 by number. Adding or removing a command before
// them means changing those numbers too.
Gfx Dvderr_initial_dl[] = {
    {0xE7000000u, 0},                                          // pipe sync
    {0xE3000A01u, 0x00300000u},                                // fill cycle
    {0xF7000000u, 0x00010001u},                                // black fill colour
    {0xF6000000u | ((639u << 2) << 12) | (479u << 2), 0},      // fill 640 x 480
    {0xE7000000u, 0},
    {0xED000000u, ((640u << 2) << 12) | (480u << 2)},          // scissor 640 x 480
    {0xDB040004u, 1},                                          // clip ratio 1
    {0xDB04000Cu, 1},
    {0xDB040014u, 0xFFFF},
    {0xDB04001Cu, 0xFFFF},
    {0xDC080008u, 0},                                          // viewport (set at init)
    {0xDA380007u, 0},                                          // load projection (set at init)
    {0xDA380005u, 0},                                          // multiply the view (set at init)
    {0xEF082CF0u, 0},                                          // other modes
    {0xDA380001u, 0},                                          // multiply the scale matrix (set at init)
    END_DL,
};

struct Dvderr_screen {
    Gfx* window;
    Gfx* text;
};
// Indexed by dvderr_work.shown, so the rows must stay in the order of the screen numbers.
static const Dvderr_screen draw_proc[DVDERR_SCREEN_NUM] = {
    {keikoku1_dvd_att_winT_model, keikoku1_dvd_att_moji_model},
    {keikoku2_dvd_att_winT_model, keikoku2_dvd_att_moji_model},
    {keikoku3_dvd_att_winT_model, keikoku3_dvd_att_moji_model},
    {keikoku4_dvd_att_winT_model, keikoku4_dvd_att_moji_model},
    {keikoku5_dvd_att_winT_model, keikoku5_dvd_att_moji_model},
};

// Writes one command and returns the next free place, without checking for the end of the list.
// dvderr_draw writes five.
static Gfx* put(Gfx* g, u64 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}

void dvderr_init(void) {
    std::memset(&dvderr_work, 0, sizeof(dvderr_work));
    // -1 means no screen. The memset alone would leave 0, which is a valid row of draw_proc.
    dvderr_work.shown = -1;
    dvderr_work.wanted = -1;
    dvderr_work.step = dvderr_move_wait;
    guOrtho(&dvderr_work.projection, -160.0f, 160.0f, -120.0f, 120.0f, -800.0f, 800.0f, 1.0f);
    guLookAt(&dvderr_work.view, 0.0f, 0.0f, 400.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    guScale(&dvderr_work.scale, 0.0f, 0.0f, 1.0f);
    Dvderr_initial_dl[10].w1 = reinterpret_cast<uintptr_t>(&Dvderr_viewport);
    Dvderr_initial_dl[11].w1 = reinterpret_cast<uintptr_t>(&dvderr_work.projection);
    Dvderr_initial_dl[12].w1 = reinterpret_cast<uintptr_t>(&dvderr_work.view);
    // The list keeps the address, not the values, so dvderr_draw can change the scale each frame
    // without patching the list again.
    Dvderr_initial_dl[14].w1 = reinterpret_cast<uintptr_t>(&dvderr_work.scale);
}

s32 dvderr_check_drive(void) {
    switch (dvderr_drive_status()) {
    case 1:  // busy
        // While the drive is busy the last answer stands, so a message neither vanishes nor
        // changes until the drive reports something definite.
        return dvderr_work.wanted;
    case 4:  // no disk
        return DVDERR_NO_DISK;
    case 5:  // cover open
        return DVDERR_COVER_OPEN;
    case 6:  // wrong disk
        return DVDERR_WRONG_DISK;
    case 11:  // retry
        return DVDERR_RETRY;
    case -1:  // fatal error
        return DVDERR_FATAL;
    default:
        return -1;
    }
}

// Picks the screen to show and leaves the growing to the next draw, so its first frame is drawn at
// scale 0.
void dvderr_move_wait(void) {
    if (dvderr_work.wanted != -1) {
        dvderr_work.shown = dvderr_work.wanted;
        dvderr_work.step = dvderr_move_up;
    }
}

// Grows to full size in about 18 draws and then holds there. A change of wanted, including to -1,
// starts the shrinking on the next draw.
void dvderr_move_up(void) {
    dvderr_work.s += 1.0f / 18.0f;
    if (dvderr_work.s > 1.0f) dvderr_work.s = 1.0f;
    if (dvderr_work.wanted != dvderr_work.shown) dvderr_work.step = dvderr_move_down;
}

// Shrinks fully before taking the new screen, even if the old one is wanted again meanwhile. The
// test comes before the subtraction, so the draw after s reaches 0 does the switch.
void dvderr_move_down(void) {
    if (dvderr_work.s <= 0.0f) {
        dvderr_work.s = 0.0f;
        dvderr_work.shown = dvderr_work.wanted;
        dvderr_work.step = dvderr_move_wait;
        return;
    }
    dvderr_work.s -= 1.0f / 18.0f;
}

// Returns 1 when it drew a frame and 0 when it drew nothing. The step runs before shown is read
// because it may change it.
s32 dvderr_draw(void) {
    // Before the boot set the screen up there is nothing to show.
    if (dvderr_work.step == nullptr) return 0;
    dvderr_work.wanted = dvderr_check_drive();
    dvderr_work.step();
    const s32 shown = dvderr_work.shown;
    if (shown < 0 || shown >= DVDERR_SCREEN_NUM) return 0;

    guScale(&dvderr_work.scale, dvderr_work.s, dvderr_work.s, 1.0f);
    ZW_BeginFrame();
    Gfx* g = dvderr_work.list;
    // 0xDE calls another list and comes back at its end command, so a model that holds only END_DL
    // simply draws nothing.
    g = put(g, 0xDE000000u, reinterpret_cast<uintptr_t>(Dvderr_initial_dl));
    g = put(g, 0xDE000000u, reinterpret_cast<uintptr_t>(draw_proc[shown].window));
    g = put(g, 0xDE000000u, reinterpret_cast<uintptr_t>(draw_proc[shown].text));
    g = put(g, 0xE9000000u, 0);
    g = put(g, 0xDF000000u, 0);
    // One past the end command, the next free place in the list.
    dvderr_work.position = g;
    dlemu_init();
    dlemu_taskstart(dvderr_work.list);
    dlemu_cleanup();
    ZW_EndFrame();
    // Turns video blanking off, so the finished frame can be seen even if the output was black
    // before.
    VISetBlack(0);
    return 1;
}
