// The house mailbox window: its letters, the tag windows started on the last
// letter, and what happens when a window opened over it closes.
#include "m_mailbox_ovl.h"
#include "m_hand_ovl.h"
#include "m_inventory_ovl.h"
#include "m_submenu_programs.h"
#include "m_tag_ovl.h"

#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "m_menu_pen.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "sound/s_audio.h"
#include "villagers/m_mail.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

// Holds the window's static work, which construction attaches to the overlay and destruction
// detaches. Each frame runs return_move_proc and then the procedure of the current state: sliding,
// handing control to the tag windows, waiting for a window opened on top, or ending. Drawing
// combines this work's marks with the tag cursor and the inventory's slot timer to decide how each
// letter looks. The letters themselves stay in the current home's mailbox, which may be absent.
Mailbox_Overlay mail_ovl_data;

namespace {
enum { SE_MAILBOX_CLOSE = 0x8005 };

Menu_info* info_of(Submenu* submenu) { return &submenu->overlay->menu_info[mSM_OVL_MAILBOX]; }
Mailbox_Overlay* work_of(Submenu* submenu) { return submenu->overlay->mailbox_ovl; }

Mail* mailbox(void) { return common_data.now_home != nullptr ? common_data.now_home->mailbox : nullptr; }

// Expects i within 0 to MAIL_BOX_NUM - 1; only the missing home is checked here.
bool in_use(s32 i) {
    Mail* box = mailbox();
    return box != nullptr && !mMl_check_not_used_mail(&box[i]);
}

// The take-all run takes the last letter in use; none left ends it.
s32 next_mail_to_take(void) {
    // Index 0 can mean either the first letter or an empty box, so it is tested again. With
    // letters in 0 and 3 the run yields 3, then 0 once 3 is gone, then -1.
    const s32 last = mMB_get_last_mail_idx();
    return in_use(last) ? last : -1;
}
}  // namespace

s32 mMB_get_last_mail_idx(void) {
    for (s32 i = MAIL_BOX_NUM - 1; i >= 0; i--) {
        if (in_use(i)) return i;
    }
    // An empty box gives 0 and not -1, so the tag cursor still starts on a real slot.
    return 0;
}

void mMB_mailbox_ovl_data_init(Submenu* submenu) {
    Mailbox_Overlay* mb = work_of(submenu);
    // Wipes the whole work, next_mail_proc included, so that pointer has to be set after this
    // call.
    if (mb != nullptr) std::memset(mb, 0, sizeof(*mb));
}

void mMB_mailbox_ovl_init(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Mailbox_Overlay* mb = work_of(submenu);
    Menu_info* info = info_of(submenu);
    ovl->shared_flag = 0;
    mb->marks = 0;
    mb->mark_state = 0;
    ovl->chg_base_proc(info, 3);
    mb->take_all = 1;
}

namespace {
void mMB_move_Move(Submenu* submenu, Menu_info* info) { submenu->overlay->move_Move_proc(submenu, info); }

void mMB_move_Play(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    // The tag is started on the first Play frame; later frames only run it, which keeps the cursor
    // from jumping back to the last letter.
    if (info->play_started == 0) {
        info->play_started = 1;
        if (ovl->tag_ovl != nullptr) {
            ovl->tag_ovl->chg_tag_proc(submenu, mTG_TABLE_MBOX, 0, mMB_get_last_mail_idx(), 0.0f, 0.0f);
        }
    }
    ovl->tag_move_proc(submenu);
}

void mMB_move_Wait(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 child = info->next_kind;
    if (child <= mSM_OVL_NONE || child >= mSM_OVL_NUM) return;
    const Menu_info* c = &ovl->menu_info[child];
    // A child that is moving with End as its next state is sliding out, so this window reacts
    // during the slide and not after it.
    if (c->proc_status != mSM_OVL_PROC_MOVE || c->next_proc_status != mSM_OVL_PROC_END) return;
    if (child == mSM_OVL_BOARD) {
        // The same move as on first opening, so the mailbox comes back in after the board.
        ovl->chg_base_proc(info, 3);
    } else if (c->param2 != 0) {
        ovl->chg_base_proc(info, 2);
        sAdo_SysTrgStart(SE_MAILBOX_CLOSE);
    } else {
        // Both states are set, so the window resumes at once without a slide.
        info->proc_status = mSM_OVL_PROC_PLAY;
        info->next_proc_status = mSM_OVL_PROC_PLAY;
        work_of(submenu)->take_all = 0;
    }
}

void mMB_move_End(Submenu* submenu, Menu_info* info) {
    // Done before move_End_proc, after which the overlay may no longer be there.
    mPlib_request_main_mail_land_from_submenu();
    submenu->overlay->move_End_proc(submenu, info);
}

typedef void (*mMB_STATE_PROC)(Submenu*, Menu_info*);
const mMB_STATE_PROC state_procs[5] = {mMB_move_Move, mMB_move_Play, mMB_move_Wait, nullptr, mMB_move_End};
}  // namespace

void mMB_mailbox_ovl_move(Submenu* submenu) {
    Menu_info* info = info_of(submenu);
    info->return_move_proc(submenu);
    // Kept in a local because the procedure may change proc_status. The shared flag below follows
    // the state that ran: when Wait switches to Play, the flag becomes 1 a frame later.
    const s32 state = info->proc_status;
    if (state >= 0 && state < 5 && state_procs[state] != nullptr) state_procs[state](submenu, info);
    // The state procedure can leave the overlay null, and the lines below would then write through
    // it.
    if (submenu->overlay == nullptr) return;
    if (state == mSM_OVL_PROC_MOVE) submenu->overlay->shared_flag = 0;
    if (state == mSM_OVL_PROC_PLAY) submenu->overlay->shared_flag = 1;
}

// The window over its drifting background (its draw mode, palette and
// tile) and its arrow frame, from the disc.
mSM_MODEL_OBJECT(mbx_win_mode);
mSM_MODEL_OBJECT(mbx_win_model);
mSM_MODEL_OBJECT(mbx_win_yajiT_model);
alignas(32) u16 mbx_win_pal[16];
PC_DATA_OBJECT(mbx_win_pal);
alignas(32) u8 mbx_win_tex[512];
PC_DATA_OBJECT(mbx_win_tex);

void mMB_set_frame_dl(Submenu* submenu, Game_play* play, const Mailbox_Overlay* mb, f32 x, f32 y) {
    Graph* graph = play->game.graph;
    mSM_Pen p(graph);
    p.at(x, y);
    mSM_draw_drifting_window(graph, submenu->overlay->bg_scroll, disc_list_fits(mbx_win_mode) ? mbx_win_mode : nullptr,
                             mbx_win_pal, mbx_win_tex, disc_list_fits(mbx_win_model) ? mbx_win_model : nullptr);
    if (mb->arrow) {
        p.at(x + 20.0f, y + 10.0f);
        p.model(mbx_win_yajiT_model);
    }
}

void mMB_mailbox_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = info_of(submenu);
    info->return_draw_proc(submenu, play);
    Submenu_Overlay* ovl = submenu->overlay;
    Mailbox_Overlay* mb = work_of(submenu);
    if (play == nullptr || mb == nullptr) return;
    mMB_set_frame_dl(submenu, play, mb, info->position[0], info->position[1]);
    Mail* box = mailbox();
    if (box == nullptr) return;
    const Tag_Overlay* tag = ovl->tag_ovl;
    const Inventory_Overlay* inv = ovl->inventory_ovl;
    const s32 carry = inv != nullptr ? inv->slot_timer : 0;
    const bool tag_on_mbox = tag != nullptr && tag->sel_tag >= 0 && tag->tags[0].table == mTG_TABLE_MBOX;
    // Becomes -1, which matches no letter, unless a tag is open and the first one points into the
    // mailbox.
    const s32 cursor = tag_on_mbox ? mTG_get_table_idx(const_cast<Tag_Window*>(&tag->tags[0])) : -1;
    for (s32 i = 0; i < MAIL_BOX_NUM; i++) {
        if (!in_use(i)) continue;
        f32 pos[2] = {0.0f, 0.0f};
        if (tag != nullptr) mTG_set_hand_pos(submenu, pos, mTG_TABLE_MBOX, i);
        const bool marked = ((mb->marks >> i) & 1) != 0;
        // In mark state 2 all marked letters are scaled together; otherwise just the letter under
        // the cursor is.
        const bool carried = mb->mark_state == 2 ? marked : i == cursor;
        // The timer runs the size in 24ths: 12 draws the letter at half size, while 0 means
        // nothing is carried and gives full size.
        const f32 scale = carried && carry >= 1 ? (f32)carry / 24.0f : 1.0f;
        ovl->draw_mail_proc(play->game.graph, &box[i], 1, 0, marked && mb->mark_state == 0, pos[0], pos[1], scale);
    }
    // Comes after the letters so that the tags lie over them.
    ovl->tag_draw_proc(submenu, play);
}

void mMB_mailbox_ovl_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->move_proc = mMB_mailbox_ovl_move;
    ovl->draw_proc = mMB_mailbox_ovl_draw;
    // A window that is already set to end does not switch the hand on.
    if (ovl->hand_ovl != nullptr && info_of(submenu)->next_proc_status != mSM_OVL_PROC_END) {
        ovl->hand_ovl->hand_on_proc(submenu);
    }
}

void mMB_mailbox_ovl_construct(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (ovl->mailbox_ovl == nullptr) {
        std::memset(&mail_ovl_data, 0, sizeof mail_ovl_data);
        // Attached before the data init, which finds the work through the overlay and would do
        // nothing with a null pointer.
        ovl->mailbox_ovl = &mail_ovl_data;
        mMB_mailbox_ovl_data_init(submenu);
        mail_ovl_data.next_mail_proc = next_mail_to_take;
    }
    mMB_mailbox_ovl_init(submenu);
    mMB_mailbox_ovl_set_proc(submenu);
}

// The storage is static, so nothing is freed; the null pointer makes the next construction clear
// the work again.
void mMB_mailbox_ovl_destruct(Submenu* submenu) { submenu->overlay->mailbox_ovl = nullptr; }
