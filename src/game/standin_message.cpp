// The message data's ARAM set-up as the game entry calls it, the message
// window's text set-up list that the maker's logo calls and the debug text
// hooks, until messages are built: no message data, a list that only ends,
// no debug text. Weak, so the message side's own definitions replace them.
#include "m_debug.h"
#include "boot_neighbours.h"
#include "libvinery/dlemu/dlemu.h"

struct Graph;

__attribute__((weak)) void mMsg_aram_init2(void) {}

__attribute__((weak)) Gfx mMsg_moji_setup_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};

#define STANDIN __attribute__((weak))

// Debug text of the message window and the kanji level.
STANDIN void mMsg_debug_draw(gfxprint*) {}
STANDIN void mFont_KanjiLevel_debug(gfxprint*) {}

// No font drawing to start until fonts are built.
__attribute__((weak)) void mFont_Main_start(Graph*) {}
// The message window until messages are built: one zeroed, hidden window
// with no message and no choice taken. Every query answers "hidden, not
// waiting"; the setters store, so callers read back what they set.
#include "m_msg.h"
#include <cstring>

static Msg_window standin_window;
static bool standin_window_ready;

STANDIN Msg_window* mMsg_Get_base_window_p(void) {
    if (!standin_window_ready) {
        std::memset(&standin_window, 0, sizeof(standin_window));
        standin_window.msg_num = -1;
        standin_window.continue_msg_num = -1;
        standin_window.choice.chose_num = -1;
        standin_window.choice.scale = mChoice_CLOSED_SCALE;
        standin_window_ready = true;
    }
    return &standin_window;
}
STANDIN s32 mMsg_Check_MainNormal(Msg_window*) { return 0; }
STANDIN s32 mMsg_Check_MainNormalContinue(Msg_window*) { return 0; }
STANDIN s32 mMsg_Check_main_wait(Msg_window*) { return 0; }
STANDIN s32 mMsg_Check_not_series_main_wait(Msg_window*) { return 1; }
STANDIN s32 mMsg_Check_MainDisappear(Msg_window*) { return 0; }
STANDIN s32 mMsg_Check_MainHide(Msg_window*) { return 1; }
STANDIN int mMsg_Check_main_hide(Msg_window*) { return 1; }
STANDIN s32 mMsg_Check_main_index(Msg_window* w, s32 state) { return w != nullptr && w->main_index == state; }
STANDIN s32 mMsg_Check_idling_now(Msg_window*) { return 0; }
STANDIN s32 mMsg_Get_msg_num(Msg_window* w) { return w != nullptr ? w->msg_num : -1; }
STANDIN s32 mMsg_ChangeMsgData(Msg_window*, s32) { return 0; }
STANDIN void mMsg_Set_continue_msg_num(Msg_window* w, s32 n) { w->continue_msg_num = n; }
STANDIN void mMsg_Set_ForceNext(Msg_window* w) { w->force_next = 1; }
STANDIN void mMsg_Set_LockContinue(Msg_window* w) { w->lock_continue = 1; }
STANDIN void mMsg_Unset_LockContinue(Msg_window* w) { w->lock_continue = 0; }
STANDIN void mMsg_Set_CancelNormalContinue(Msg_window* w) { w->cancel_normal_continue = 1; }
STANDIN void mMsg_Set_idling_req(Msg_window* w) { w->idling_req = 1; }

// The message window's life and frame: nothing to show.
#include "play_neighbours.h"
STANDIN void mMsg_ct(Game_play*) {}
STANDIN void mMsg_dt(Game_play*) {}
STANDIN void mMsg_Main(Game_play*) {}
STANDIN void mMsg_Draw(Game_play*) {}
STANDIN void mFont_ct(void) {}
STANDIN void mMsg_aram_init(void) {}
// Fonts draw nothing; the matrix set-up and its undoing keep the stack balanced.
STANDIN void mFont_SetMatrix(Graph*, s32) {}
STANDIN void mFont_UnSetMatrix(Graph*, s32) {}
STANDIN void mFont_SetMode(Graph*, s32) {}
STANDIN void mFont_CulcOrthoMatrix(TarnMtx*) {}

// Lines of game characters draw nothing; the last ones asked for are kept so
// that callers can be checked.
#include "scene_neighbours.h"
__attribute__((weak)) mFont_standin_line mFont_standin_lines[MFONT_STANDIN_LINES];
__attribute__((weak)) s32 mFont_standin_line_count = 0;
STANDIN void mFont_SetLineStrings_AndSpace(Game*, const u8* str, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y,
                                           f32 scale_x, f32, s32) {
    mFont_standin_line& line = mFont_standin_lines[mFont_standin_line_count % MFONT_STANDIN_LINES];
    mFont_standin_line_count++;
    line = mFont_standin_line{};
    for (s32 i = 0; i < count && i < static_cast<s32>(sizeof(line.text)); i++) line.text[i] = str[i];
    line.count = count;
    line.r = r;
    line.g = g;
    line.b = b;
    line.x = x;
    line.y = y;
    line.scale = scale_x;
}
