// The overlay area: builds menu programs by kind, keeps the chain of open
// menus, turns the pad into menu buttons with repeat, slides windows, and
// hands its shared procs to every program.
#include "m_submenu.h"
#include "services/m_lib.h"
#include "m_submenu_programs.h"

#include "frame/game.h"
#include "frame/m_play.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_main.h"
#include "services/m_controller.h"

#include <array>
#include <cstring>
#include <utility>

// Runs the open menus as a chain of Menu_info entries, linked both ways by return_kind and
// next_kind. A menu is requested by setting submenu->menu_kind: the next mSM_menu_ovl_move sees
// that it differs from current_menu_kind, saves the running procs in the new entry and builds its
// program. The plain program's move and draw reach the menus below through those saved procs. A
// closing menu goes through mSM_return_func, which unlinks it or, for the last one, destructs the
// built programs. mSM_menu_ovl_init must set up ovl_base first.
Submenu_Overlay ovl_base;

static void none_draw(Submenu*, Game_play*) {}

#define mSM_ROW(prefix) {prefix##construct, prefix##destruct, prefix##set_proc, 0}

// Indexed by menu kind, like flg_table and data_table, so a new kind needs its row at the same
// place in each. A missing last row would still compile, with null procs.
Submenu_program mSM_program_dlftbl[mSM_OVL_NUM] = {
    mSM_ROW(mIV_inventory_ovl_),     mSM_ROW(mIV_inventory_ovl_),   mSM_ROW(mHB_hboard_ovl_),
    mSM_ROW(mTI_timeIn_ovl_),        mSM_ROW(mLE_ledit_ovl_),       mSM_ROW(mMP_map_ovl_),
    mSM_ROW(mNT_notice_ovl_),        mSM_ROW(mRP_repay_ovl_),       mSM_ROW(mMS_mscore_ovl_),
    mSM_ROW(mBR_birthday_ovl_),      mSM_ROW(mED_editor_ovl_),      mSM_ROW(mMB_mailbox_ovl_),
    mSM_ROW(mBD_board_ovl_),         mSM_ROW(mAD_address_ovl_),     mSM_ROW(mHW_haniwa_ovl_),
    mSM_ROW(mEE_editEndChk_ovl_),    mSM_ROW(mWR_warning_ovl_),     mSM_ROW(mCM_cpmail_ovl_),
    mSM_ROW(mCW_cpwarning_ovl_),     mSM_ROW(mCE_cpedit_ovl_),      mSM_ROW(mCL_catalog_ovl_),
    mSM_ROW(mMU_music_ovl_),         mSM_ROW(mBN_bank_ovl_),        mSM_ROW(mNW_needlework_ovl_),
    mSM_ROW(mCO_cporiginal_ovl_),    mSM_ROW(mDE_design_ovl_),      mSM_ROW(mGB_hbx_ovl_),
    mSM_ROW(mDI_diary_ovl_),         mSM_ROW(mCD_calendar_ovl_),    mSM_ROW(mPM_passwordMake_ovl_),
    mSM_ROW(mPC_passwordChk_ovl_),   mSM_ROW(mAL_alarmIn_ovl_),     mSM_ROW(mST_shutter_ovl_),
    mSM_ROW(mFL_film_ovl_),
};

// The side rows keep their destruct in the set_proc slot; it is never called.
static Submenu_program tag_program_dlftbl = {mTG_tag_ovl_construct, mTG_tag_ovl_destruct, mTG_tag_ovl_destruct, 0};
static Submenu_program hand_program_dlftbl = {mHD_hand_ovl_construct, mHD_hand_ovl_destruct, mHD_hand_ovl_destruct, 0};
static Submenu_program haniwa_program_dlftbl = {mHP_haniwaPortrait_ovl_construct, mHP_haniwaPortrait_ovl_destruct,
                                                mHP_haniwaPortrait_ovl_destruct, 0};

// Side programs each kind builds.
static const u8 flg_table[mSM_OVL_NUM] = {
    0, 12, 16, 0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 28, 0, 0, 12, 0, 12, 12, 12, 0, 12, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0,
};

// Where each kind's window starts: x, y.
static const s16 data_table[mSM_OVL_NUM][2] = {
    {0, 0},    {300, 0},  {0, 300},  {0, 300},  {0, 300},  {0, 300},  {0, 300},  {0, 300},  {0, 300},
    {0, 300},  {0, -300}, {-300, 0}, {0, 300},  {0, 0},    {-300, 0}, {0, -300}, {0, 0},    {300, 0},
    {0, 0},    {0, 300},  {300, 0},  {-300, 0}, {0, 300},  {300, 0},  {300, 0},  {0, 300},  {-300, 0},
    {-300, 0}, {0, 300},  {0, 300},  {0, 300},  {0, 300},  {0, 0},    {300, 0},
};

// ---- menu buttons ----
static s32 mSM_make_trigger_data(Submenu_Overlay* ovl) {
    s32 word = getTrigger() | (getButton() & 0x000F);
    if (gamePT != nullptr && gamePT->mcon.magnitude > 0.5f) {
        static const s32 sector_bits[4] = {mSM_TRIG_RIGHT, mSM_TRIG_UP, mSM_TRIG_LEFT, mSM_TRIG_DOWN};
        // Adding 0x2000, 45 degrees, centres each quarter turn on its direction, and the u16 cast
        // wraps the last half sector: 0x1FFF gives 0 (right), 0x2000 gives 1 (up), 0xE000 wraps to
        // 0.
        word |= sector_bits[(u16)(gamePT->mcon.angle + 0x2000) >> 14];
    }
    if (word != ovl->last_trigger) {
        ovl->last_trigger = word;
        ovl->repeat_timer = 25;
        return word;
    }
    // An unchanged word is passed on once the timer has run down. Held from frame 0 it is returned
    // on frames 0, 26, 30, 34 and so on; the frames between get 0.
    if (ovl->repeat_timer <= 0) {
        ovl->repeat_timer = 3;
        return word;
    }
    ovl->repeat_timer--;
    return 0;
}

static void mSM_tex_move(Submenu_Overlay* ovl) {
    for (f32& scroll : ovl->bg_scroll) {
        scroll += 0.3535f;
        if (scroll >= 1024.0f) scroll -= 1024.0f;
    }
}

// ---- slides ----
void mSM_move_chg_base(Menu_info* info, s16 flags) {
    // Bit 0 of flags chooses sliding in (then PLAY) or out (then END), bit 1 the negative side,
    // bit 2 the y axis. Position, speed and phase are kept, so a slide starts with whatever speed
    // the last one left.
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->move_flags = flags;
    info->next_proc_status = (flags & 1) ? mSM_OVL_PROC_PLAY : mSM_OVL_PROC_END;
}

struct mSM_move_row {
    f32 factor, start, end, direction;
};
// Indexed by bit 0 of move_flags. Row 0 leaves, doubling the speed from 0 out to 300; row 1 enters
// and halves it once within 120 of the rest position.
static const mSM_move_row move_data[2] = {{2.0f, 0.0f, 300.0f, 1.0f}, {0.5f, 120.0f, 0.0f, -1.0f}};

// One frame of a slide on one axis; true when it is over. The speed changes
// only every other frame.
static bool mSM_move_menu(f32* p, f32* v, s16* phase, const mSM_move_row& row, f32 sign) {
    const f32 start = row.start * sign, end = row.end * sign, dir = row.direction * sign;
    if (*phase != 0) {
        *phase = 0;
    } else {
        if ((*p - start) * dir >= 0.0f) {
            *v *= row.factor;
            // The floor keeps a halving speed from dying out. It also lets a window opened at 0
            // with speed 0 finish in one frame: the speed becomes 1 and the half step oversteps
            // the end.
            if (*v < 1.0f) *v = 1.0f;
            if (*v > 75.0f) *v = 75.0f;
        }
        *phase = 1;
    }
    *p += *v * dir * 0.5f;
    // Only overstepping ends the slide; standing exactly on the end takes one more step.
    if ((*p - end) * dir > 0.0f) {
        *phase = 0;
        *p = end;
        return true;
    }
    return false;
}

// An opening from x = 300 at speed 75 moves 37.5 a frame, fractions dropped: 262, 224, 186, 148,
// 110, 72. Inside 120 the speed halves every other frame: 53, 34, 24, 14, 9, 4, 1, and frame 14
// oversteps 0 and ends.
static void mSM_move_Move(Submenu*, Menu_info* info) {
    const s32 axis = (info->move_flags >> 2) & 1;
    const f32 sign = (info->move_flags & 2) ? -1.0f : 1.0f;
    const bool over = mSM_move_menu(&info->position[axis], &info->speed[axis], &info->move_phase,
                                    move_data[info->move_flags & 1], sign);
    if (over) info->proc_status = info->next_proc_status;
    info->position[axis] = (f32)(s32)info->position[axis];
}

static void mSM_move_End(Submenu* submenu, Menu_info* info) { ovl_base.return_proc(submenu, info); }

// ---- building programs ----
static void mSM_ovl_prog_seg(Submenu* submenu, Submenu_program* program) {
    Submenu_Overlay* ovl = submenu->overlay;
    // A listed program is constructed again on reopening but not listed twice, so closing
    // destructs it once.
    if (program->loaded == 1) {
        program->construct(submenu);
        return;
    }
    program->construct(submenu);
    program->loaded = 1;
    if (ovl->loaded_count < mSM_PROGRAM_ALL) ovl->loaded_list[ovl->loaded_count++] = program;
}

static void mSM_set_proc(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    const s32 next = submenu->menu_kind;
    const s32 old = submenu->current_menu_kind;
    if (next <= mSM_OVL_NONE || next >= mSM_OVL_NUM) {
        // Requests are checked when made; a stray value closes nothing and opens nothing.
        submenu->menu_kind = old;
        return;
    }
    // Whom the new kind returns to.
    Menu_info* info = &ovl->menu_info[next];
    info->return_kind = old;
    // Saved before the program is built: a set_proc such as mSM_placeholder_set_proc replaces both
    // overlay procs, and the way to the menus below would be lost.
    info->return_move_proc = ovl->move_proc;
    info->return_draw_proc = ovl->draw_proc;
    ovl->menu_info[old].next_kind = next;
    // Its start.
    info->menu_kind = next;
    f32 x = data_table[next][0], y = data_table[next][1];
    if ((next == mSM_OVL_INVENTORY && submenu->param1 == 14) || (next == mSM_OVL_NEEDLEWORK && submenu->param1 == 2)) {
        x = -300.0f;
    }
    info->position[0] = x;
    info->position[1] = y;
    // Speed is a magnitude, so a start at -300 gets 75 as well; the sign comes from bit 1 of
    // move_flags.
    info->speed[0] = x != 0.0f ? 75.0f : 0.0f;
    info->speed[1] = y != 0.0f ? 75.0f : 0.0f;
    info->param1 = submenu->param1;
    info->param2 = submenu->param2;
    info->param_data = submenu->param_data;
    info->param3 = submenu->param3;
    info->move_phase = 0;
    if (old != mSM_OVL_NONE) {
        pc_log("[PC] submenu: open kind %d (%d, %d)\n", next, submenu->param1, submenu->param2);
    }
    // The program, then its side programs.
    mSM_ovl_prog_seg(submenu, &mSM_program_dlftbl[next]);
    // Set after the construct, which still finds the old kind here, and before the side programs,
    // which find the new one.
    submenu->current_menu_kind = next;
    const u8 sides = flg_table[next];
    if (sides & mSM_SIDE_TAG) mSM_ovl_prog_seg(submenu, &tag_program_dlftbl);
    if (sides & mSM_SIDE_HAND) mSM_ovl_prog_seg(submenu, &hand_program_dlftbl);
    if (sides & mSM_SIDE_PORTRAIT) mSM_ovl_prog_seg(submenu, &haniwa_program_dlftbl);
}

void mSM_return_func(Submenu* submenu, Menu_info* info) {
    Submenu_Overlay* ovl = submenu->overlay;
    if (info->next_kind != mSM_OVL_NONE) {
        // It ends under its open child: the child returns to our parent.
        Menu_info* child = &ovl->menu_info[info->next_kind];
        // With A under B under C and B ending, C takes over B's link to A and its saved procs, and
        // A's next_kind becomes C. menu_kind stays, as C is still on top.
        child->return_kind = info->return_kind;
        child->return_move_proc = info->return_move_proc;
        child->return_draw_proc = info->return_draw_proc;
        ovl->menu_info[info->return_kind].next_kind = info->next_kind;
    } else {
        // Must come before set_proc, which may read menu_kind to pick its functions, as
        // mSM_placeholder_set_proc does.
        submenu->menu_kind = info->return_kind;
        if (info->return_kind != mSM_OVL_NONE) {
            mSM_program_dlftbl[info->return_kind].set_proc(submenu);
            // With both kinds equal, mSM_menu_ovl_move does not open the parent anew, so it goes
            // on from its kept position and status.
            submenu->current_menu_kind = info->return_kind;
            ovl->menu_info[info->return_kind].next_kind = mSM_OVL_NONE;
        } else {
            // Last built goes first, so a side program is destructed before the menu that first
            // asked for it.
            for (s32 i = ovl->loaded_count - 1; i >= 0; i--) {
                Submenu_program* program = ovl->loaded_list[i];
                ovl->loaded_list[i] = nullptr;
                program->destruct(submenu);
            }
            ovl->loaded_count = 0;
            submenu->move_step = mSM_MOVE_END;
            submenu->move_proc = none_proc1;
            submenu->current_menu_kind = mSM_OVL_NONE;
            ovl->move_proc = none_proc1;
            ovl->draw_proc = none_draw;
            dlemu_refresh();
        }
    }
    info->play_started = 0;
    info->return_kind = mSM_OVL_NONE;
    info->next_kind = mSM_OVL_NONE;
    info->proc_status = mSM_OVL_PROC_MOVE;
    info->next_proc_status = mSM_OVL_PROC_MOVE;
}

// ---- the area's own move and draw ----
void mSM_menu_ovl_move(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    // Read once a frame, so the programs share one word and the repeat timer advances once. A kind
    // already requested is opened and moved in this same frame; one requested inside move_proc
    // waits for the next.
    ovl->trigger = mSM_make_trigger_data(ovl);
    if (submenu->menu_kind != submenu->current_menu_kind) mSM_set_proc(submenu);
    mSM_tex_move(ovl);
    ovl->move_proc(submenu);
}

void mSM_menu_ovl_draw(Submenu* submenu, Game_play* play) {
    Submenu_Overlay* ovl = submenu->overlay;
    ovl->setup_view_proc(submenu, play->game.graph, 1);
    ovl->draw_proc(submenu, play);
}

void mSM_menu_ovl_init(Submenu* submenu) {
    submenu->overlay = &ovl_base;
    std::memset(&ovl_base, 0, sizeof(ovl_base));
    // These flags lie outside ovl_base, so the memset misses them. One left at 1 would keep its
    // program off the emptied loaded_list, and closing would not destruct it.
    for (Submenu_program& row : mSM_program_dlftbl) row.loaded = 0;
    tag_program_dlftbl.loaded = 0;
    hand_program_dlftbl.loaded = 0;
    haniwa_program_dlftbl.loaded = 0;
    dlemu_refresh();
    submenu->current_menu_kind = mSM_OVL_NONE;
    Submenu_Overlay* ovl = &ovl_base;
    // mSM_set_proc saves these two as the first menu's return procs, the callable bottom of the
    // chain.
    ovl->move_proc = none_proc1;
    ovl->draw_proc = none_draw;
    ovl->hand_move_proc = none_proc1;
    ovl->hand_draw_proc = none_draw;
    ovl->tag_move_proc = none_proc1;
    ovl->tag_draw_proc = none_draw;
    ovl->return_proc = mSM_return_func;
    ovl->move_Move_proc = mSM_move_Move;
    ovl->move_End_proc = mSM_move_End;
    ovl->chg_base_proc = mSM_move_chg_base;
    ovl->set_char_matrix_proc = mSM_set_char_matrix;
    ovl->cbuf_copy_proc = mSM_cbuf_copy;
    ovl->set_drawMode_proc = mSM_set_drawMode;
    ovl->draw_item_proc = mSM_draw_item;
    ovl->draw_mail_proc = mSM_draw_mail;
    ovl->setup_view_proc = mSM_setup_view;
    ovl->empty_proc = nullptr;
    ovl->change_view_proc = mSM_change_view;
    mSM_set_proc(submenu);
    submenu->move_proc = mSM_menu_ovl_move;
    submenu->draw_proc = mSM_menu_ovl_draw;
    mSM_menu_ovl_move(submenu);
}

// ---- the plain program: a window's common moves and its draw, for the
// windows that have no steps of their own in a state ----
template <s32 K>
static void placeholder_move(Submenu* submenu) {
    Submenu_Overlay* ovl = submenu->overlay;
    Menu_info* info = &ovl->menu_info[K];
    // Menus below move first. Each follows its own status, so a lower one can still slide or end
    // under an open child.
    info->return_move_proc(submenu);
    switch (info->proc_status) {
        case mSM_OVL_PROC_MOVE:
            ovl->move_Move_proc(submenu, info);
            break;
        case mSM_OVL_PROC_PLAY:
            if (submenu->current_menu_kind == K && (ovl->trigger & (mSM_TRIG_B | mSM_TRIG_START)) != 0) {
                // Clearing bit 0 keeps axis and side: a window that came in from positive y with
                // flags 5 leaves that way with 4.
                ovl->chg_base_proc(info, (s16)(info->move_flags & ~1));
            }
            break;
        case mSM_OVL_PROC_END:
            ovl->move_End_proc(submenu, info);
            break;
        default:
            break;
    }
}

template <s32 K>
static void placeholder_draw(Submenu* submenu, Game_play* play) {
    submenu->overlay->menu_info[K].return_draw_proc(submenu, play);
}

template <s32... K>
static constexpr auto make_moves(std::integer_sequence<s32, K...>) {
    // The proc types carry no Menu_info, so each kind gets its own instance with K fixed, stored
    // at index K.
    return std::array<mSM_MOVE_PROC, sizeof...(K)>{placeholder_move<K>...};
}
template <s32... K>
static constexpr auto make_draws(std::integer_sequence<s32, K...>) {
    return std::array<mSM_DRAW_PROC, sizeof...(K)>{placeholder_draw<K>...};
}
static const auto placeholder_moves = make_moves(std::make_integer_sequence<s32, mSM_OVL_NUM>{});
static const auto placeholder_draws = make_draws(std::make_integer_sequence<s32, mSM_OVL_NUM>{});

void mSM_placeholder_set_proc(Submenu* submenu) {
    // Reads menu_kind because during a construct current_menu_kind is still the old kind.
    const s32 kind = submenu->menu_kind;
    if (kind <= mSM_OVL_NONE || kind >= mSM_OVL_NUM) return;
    submenu->overlay->move_proc = placeholder_moves[kind];
    submenu->overlay->draw_proc = placeholder_draws[kind];
}
