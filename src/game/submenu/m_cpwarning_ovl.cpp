// The diary lock prompt: grows in, moves its cursor between the two answers,
// stores the answer on A only and shrinks out.
#include "m_cpwarning_ovl.h"
#include "m_submenu_draw.h"
#include "m_submenu_programs.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "message/m_font.h"
#include "sound/s_audio.h"
#include "submenu/m_calendar.h"

#include <cstring>

// Runs a small yes/no prompt as a state machine in the submenu's move and draw hooks. Construct
// points the overlay at one static state record, resets it and installs the hooks. From then on,
// the move hook grows the window, reads the buttons, shrinks the window and hands over to the
// overlay's end routine. The draw hook reads the same zoom and choice to place the panel, cursor
// and text. The answer reaches the calendar record only when A is pressed.
Cpwarning_Overlay cpwarning_ovl_data;

// The prompt is a warning window: its panel and answer cursor.
extern Gfx att_win_model[mSM_MODEL_GFX];
extern Gfx att_win_cursor_model[mSM_MODEL_GFX];

namespace {

// First words of two display list commands; the second word, a matrix address or a colour, is
// supplied where they are appended.
constexpr u32 G_MTX_MODEL_LOAD = 0xDA380003u;
constexpr u32 G_BLENDCOLOR = 0xF9000000u;
// The cursor over the left and the right answer, in window units.
const f32 cursor_x[2] = {-44.0f, 19.0f};
constexpr f32 CURSOR_Y = -21.0f;

// These strings have no terminator. Their lengths are written out again in mCW_set_character_dl,
// so a change of length must be made there too.
const u8 question1[7] = {0x09, 0x18, 0x15, 0xCC, 0x06, 0xC2, 0x84};
const u8 question2[11] = {0x1A, 0x13, 0x15, 0x1F, 0x7B, 0x7E, 0x12, 0x5B, 0x92, 0x88, 0x3F};
const u8 answer_yes[3] = {0x92, 0x92, 0x60};
const u8 answer_no[2] = {0xD8, 0xB2};

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_CPWARNING]; }

// Both tests are strict, so a zoom of exactly 1 or 0 waits for one more step, which overshoots and
// is clamped. After growing, next_proc_status stays at PLAY. After shrinking, it must be copied
// before it is overwritten with WAIT, or END would be lost.
void mCW_move_Move(Submenu*, Menu_info* info, Cpwarning_Overlay* cw) {
    if (cw->zoom_dir) {
        cw->zoom += 0.2f;
        if (cw->zoom > 1.0f) {
            cw->zoom = 1.0f;
            info->proc_status = info->next_proc_status;
        }
    } else {
        cw->zoom -= 0.2f;
        if (cw->zoom < 0.0f) {
            cw->zoom = 0.0f;
            info->proc_status = info->next_proc_status;
            info->next_proc_status = mSM_OVL_PROC_WAIT;
        }
    }
}

// A is tested first, so a direction pressed in the same frame is ignored and the choice already
// shown is stored. Without a calendar record the answer is dropped, but the prompt still closes.
void mCW_move_Play(Submenu* submenu, Menu_info* info, Cpwarning_Overlay* cw) {
    const s32 trigger = submenu->overlay->trigger;
    if (trigger & mSM_TRIG_A) {
        info->next_proc_status = mSM_OVL_PROC_END;
        info->proc_status = mSM_OVL_PROC_MOVE;
        cw->zoom_dir = 0;
        cw->zoom = 1.0f;
        if (Calendar_info* cal = mCD_calendar_record(-1)) cal->diary_locked = cw->choice;
    } else if (trigger & mSM_TRIG_LEFT) {
        // The sound plays only if the cursor really moves.
        if (cw->choice == 1) sAdo_SysTrgStart(mSM_SE_CURSOR);
        cw->choice = 0;
    } else if (trigger & mSM_TRIG_RIGHT) {
        if (cw->choice == 0) sAdo_SysTrgStart(mSM_SE_CURSOR);
        cw->choice = 1;
    }
}

}  // namespace

void mCW_cpwarning_ovl_init(Submenu*, Menu_info* info) {
    Cpwarning_Overlay* cw = &cpwarning_ovl_data;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_PLAY;
    cw->zoom = 0.0f;
    cw->zoom_dir = 1;
    sAdo_SysTrgStart(mSM_SE_REFUSE);
    const Calendar_info* cal = mCD_calendar_record(-1);
    // Starting from the stored setting means that pressing A at once keeps it. Any nonzero lock
    // counts as 1, and a missing record gives 0.
    cw->choice = cal != nullptr && cal->diary_locked != 0 ? 1 : 0;
}

void mCW_cpwarning_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    Cpwarning_Overlay* cw = submenu->overlay->cpwarning_ovl;
    // One state runs per call, so buttons are first read on the call after growing ends.
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE: mCW_move_Move(submenu, info, cw); break;
        case mSM_OVL_PROC_PLAY: mCW_move_Play(submenu, info, cw); break;
        case mSM_OVL_PROC_END: submenu->overlay->move_End_proc(submenu, info); break;
        default: break;
    }
}

void mCW_set_frame_dl(Graph* graph, const Cpwarning_Overlay* cw, f32 x, f32 y) {
    THA_GA* list = gfx_buf_overlay(graph);
    const f32 s = 16.0f * cw->zoom;
    Matrix_push();
    Matrix_scale(s, s, 1.0f, 0);
    Matrix_translate(x, y, 140.0f, 1);
    TarnMtx* window = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    // The matrix stack is already restored here, so leaving early keeps push and pull balanced.
    if (window == nullptr) return;
    gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(window));
    gfx_buf_append(list, G_BLENDCOLOR, 0xFFFFFF00u | 40u);
    mSM_draw_model_list(list, att_win_model);
    Matrix_push();
    Matrix_scale(s, s, 1.0f, 0);
    Matrix_translate(x + cursor_x[cw->choice != 0 ? 1 : 0], y + CURSOR_Y, 140.0f, 1);
    TarnMtx* cursor = _Matrix_to_Mtx_new(graph);
    Matrix_pull();
    if (cursor == nullptr) return;
    gfx_buf_append(list, G_MTX_MODEL_LOAD, gfx_addr(cursor));
    mSM_draw_model_list(list, att_win_cursor_model);
}

static void mCW_set_character_dl(Submenu* submenu, Game_play* play, const Cpwarning_Overlay* cw) {
    submenu->overlay->set_char_matrix_proc(play->game.graph);
    Game* game = &play->game;
    const f32 s = cw->zoom;
    // Offsets from (160, 120) shrink with the glyphs, so the text opens out of that point: at zoom
    // 0.5 this line starts at (138, 102).
    mFont_SetLineStrings(game, question1, 7, 95, 20, 20, 160.0f - 44.0f * s, 120.0f - 36.0f * s, s, s, 255, 0, 0, 0);
    mFont_SetLineStrings(game, question2, 11, 95, 20, 20, 160.0f - 68.0f * s, 120.0f - 12.0f * s, s, s, 255, 0, 0, 0);
    const u8 on[3] = {30, 30, 215}, off[3] = {110, 110, 140};
    const u8* yes = cw->choice == 0 ? on : off;
    const u8* no = cw->choice == 1 ? on : off;
    mFont_SetLineStrings(game, answer_yes, 3, yes[0], yes[1], yes[2], 160.0f - 44.0f * s, 120.0f + 12.0f * s, s, s,
                         255, 0, 0, 0);
    mFont_SetLineStrings(game, answer_no, 2, no[0], no[1], no[2], 160.0f + 20.0f * s, 120.0f + 12.0f * s, s, s, 255,
                         0, 0, 0);
}

void mCW_cpwarning_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    const Cpwarning_Overlay* cw = submenu->overlay->cpwarning_ovl;
    if (cw == nullptr || play == nullptr || cw->zoom <= 0.0f) return;
    mCW_set_frame_dl(play->game.graph, cw, info->position[0], info->position[1]);
    mCW_set_character_dl(submenu, play, cw);
}

void mCW_cpwarning_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mCW_cpwarning_ovl_move;
    submenu->overlay->draw_proc = mCW_cpwarning_ovl_draw;
}

void mCW_cpwarning_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->cpwarning_ovl == nullptr) {
        // Cleared only when no prompt is attached, whereas the init below runs on each construct.
        // The pointer must be set before the move hook runs, because that hook uses it unchecked.
        std::memset(&cpwarning_ovl_data, 0, sizeof(cpwarning_ovl_data));
        ovl->cpwarning_ovl = &cpwarning_ovl_data;
    }
    mCW_cpwarning_ovl_init(submenu, info_of(submenu));
    mCW_cpwarning_ovl_set_proc(submenu);
}

void mCW_cpwarning_ovl_destruct(Submenu* submenu) { submenu->overlay->cpwarning_ovl = nullptr; }
