// The item-password entry window: the clerk's 32 characters are edited as two
// lines of 16 in the window's own record and go back when the editor closes.
#include "m_passwordChk_ovl.h"
#include "m_submenu_programs.h"

#include "frame/m_play.h"
#include "m_menu_pen.h"
#include "message/m_font.h"
#include "pc_data_objects.h"

#include <cstring>

// Runs the entry window as a small state machine that leaves the typing to the text editor.
// Construction attaches this static record, opens the editor on its text and installs the move and
// draw procedures; the move procedure then picks a handler by the window's current status. While
// the editor is up the window only waits, and once the editor is ending it starts its own close
// and copies the record into the buffer behind param_data. Drawing reads the same record, so the
// characters are on screen before the clerk's buffer changes.
PasswordChk_Overlay pc_ovl_data;
u8 mPC_title_str[10];
PC_DATA_OBJECT(mPC_title_str);
u8 mPC_str_key[3];
PC_DATA_OBJECT(mPC_str_key);

namespace {
Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_PASSWORDCHK]; }

void mPC_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

// Returns without doing anything until the editor's next status is the end one. The whole text
// array goes back as raw bytes with no terminator, so the clerk's buffer must hold all 32. A null
// buffer or record skips only the copy; the window closes either way.
void mPC_move_Obey(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->menu_info[mSM_OVL_EDITOR].next_proc_status != mSM_OVL_PROC_END) return;
    ovl->chg_base_proc(info, 4);
    const PasswordChk_Overlay* pc = ovl->passwordChk_ovl;
    u8* clerk = static_cast<u8*>(info->param_data);
    if (clerk != nullptr && pc != nullptr) std::memcpy(clerk, pc->text, sizeof pc->text);
}

void mPC_move_End(Submenu* submenu, Menu_info* info) { submenu->overlay->move_End_proc(submenu, info); }

typedef void (*mPC_STATE_PROC)(Submenu*, Menu_info*);
// Indexed by proc_status, so the order must follow the status values: 0 moves, 3 waits for the
// editor, 4 ends. Statuses 1 and 2 have no handler and do nothing here.
const mPC_STATE_PROC state_procs[5] = {mPC_move_Move, nullptr, nullptr, mPC_move_Obey, mPC_move_End};
}  // namespace

// Needs passwordChk_ovl already attached, because the address of its text is handed to the editor
// to work on in place.
void mPC_passwordChk_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    ovl->chg_base_proc(info, 5);
    // Set after chg_base_proc, so the waiting status is what stands as the next one whatever that
    // call stored.
    info->next_proc_status = mSM_OVL_PROC_OBEY;
    mSM_open_submenu_new2(submenu, mSM_OVL_EDITOR, mED_KIND_PW_CHK, 0, ovl->passwordChk_ovl->text[0], 192);
}

void mPC_passwordChk_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    // Runs before proc_status is read, so a status changed in this call already picks the handler
    // below in the same pass.
    info->return_move_proc(submenu);
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
}

// The window over its drifting background (draw mode, palette, tile), from
// the disc.
mSM_MODEL_OBJECT(pwc_win_mode);
mSM_MODEL_OBJECT(pwc_win_model);
alignas(32) u16 pwc_win_pal[16];
PC_DATA_OBJECT(pwc_win_pal);
alignas(32) u8 pwc_win_tex[512];
PC_DATA_OBJECT(pwc_win_tex);

namespace {
void mPC_set_frame_dl(Submenu* submenu, Game_play* play, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    mSM_Pen p(graph);
    p.at(x, y);
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, disc_list_fits(pwc_win_mode) ? pwc_win_mode : nullptr,
                             pwc_win_pal, pwc_win_tex, disc_list_fits(pwc_win_model) ? pwc_win_model : nullptr);
}

// The window's y is subtracted from the text positions because text y grows downward while the
// window's grows upward: at y = 10 the title line at 33 is drawn at 23, higher on the screen.
void mPC_set_character(Submenu* submenu, Game_play* play, const PasswordChk_Overlay* pc, f32 x, f32 y) {
    Game* game = &play->game;
    submenu->overlay->set_char_matrix_proc(game->graph);
    mFont_SetLineStrings(game, mPC_title_str, 10, 255, 255, 255, x + 123.0f, 33.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
    mFont_SetLineStrings(game, mPC_str_key, 3, 135, 135, 80, x + 65.0f, 63.0f - y, 1.0f, 1.0f, 255, 0, 0, 0);
    mFont_SetLineStrings(game, pc->text[0], mPC_LINE_LEN, 235, 235, 50, x + 65.0f, 81.0f - y, 1.0f, 1.0f, 255, 0, 0,
                         0);
    mFont_SetLineStrings(game, pc->text[1], mPC_LINE_LEN, 235, 235, 50, x + 65.0f, 99.0f - y, 1.0f, 1.0f, 255, 0, 0,
                         0);
    const Edit_Overlay* ed = submenu->overlay->editor_ovl;
    if (ed == nullptr || ed->cursor_draw == nullptr) return;
    const s32 line = pc->line != 0 ? 1 : 0;
    // Keeps the measured count within one line of 16, since a larger one would read on past the
    // line's end. The cursor stands 7 units left of the end of the text before it: at cursor 0 the
    // width is 0 and it is drawn at x + 58.
    const s32 before = ed->cursor < 0 ? 0 : ed->cursor > mPC_LINE_LEN ? mPC_LINE_LEN : ed->cursor;
    const f32 cx = x + 65.0f + static_cast<f32>(mFont_GetStringWidth(pc->text[line], before, 1)) - 7.0f;
    ed->cursor_draw(submenu, play, cx, line == 0 ? 81.0f - y : 99.0f - y);
}
}  // namespace

void mPC_set_dl(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    const PasswordChk_Overlay* pc = submenu->overlay->passwordChk_ovl;
    if (play == nullptr || pc == nullptr) return;
    mPC_set_frame_dl(submenu, play, info->position[0], info->position[1]);
    mPC_set_character(submenu, play, pc, info->position[0], info->position[1]);
}

void mPC_passwordChk_ovl_draw(Submenu* submenu, Game_play* play) {
    info_of(submenu)->return_draw_proc(submenu, play);
    mPC_set_dl(submenu, play);
}

void mPC_passwordChk_ovl_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = mPC_passwordChk_ovl_move;
    submenu->overlay->draw_proc = mPC_passwordChk_ovl_draw;
}

// Fills the record only when none is attached; a record still attached keeps its text, while the
// editor is opened and the procedures are installed again in both cases.
void mPC_passwordChk_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->passwordChk_ovl == nullptr) {
        std::memset(&pc_ovl_data, 0, sizeof pc_ovl_data);
        ovl->passwordChk_ovl = &pc_ovl_data;
        // The opener's request was refused without a buffer; the check stays
        // for a record reached some other way.
        const u8* clerk = static_cast<const u8*>(info_of(submenu)->param_data);
        if (clerk != nullptr) std::memcpy(pc_ovl_data.text, clerk, sizeof pc_ovl_data.text);
        else std::memset(pc_ovl_data.text, ' ', sizeof pc_ovl_data.text);
    }
    mPC_passwordChk_ovl_init(submenu);
    mPC_passwordChk_ovl_set_proc(submenu);
}

// The record is static, so there is nothing to free; clearing the pointer is what makes the next
// construct fill the text afresh.
void mPC_passwordChk_ovl_destruct(Submenu* submenu) { submenu->overlay->passwordChk_ovl = nullptr; }
