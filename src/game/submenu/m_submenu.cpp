// The submenu manager: when a menu opens from the player's buttons or from a
// caller's request, the five move steps that freeze the play scene behind a
// captured picture and give it back, and which code set (menus or player) is
// active.
#include "m_submenu.h"
#include "camera_events/m_demo.h"
#include "services/m_lib.h"
#include "m_ledit_ovl.h"

#include "frame/game.h"
#include "frame/m_gfx_buf.h"
#include "message/m_font.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "message/m_msg.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "save/m_card_sd.h"
#include "services/m_controller.h"
#include "sound/s_audio.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Carries one menu request at a time through the steps of move_step. The open calls only record a
// request in the Submenu; mSM_submenu_ctrl, which acts only in the WAIT step, also turns button
// presses into requests and starts whatever is recorded. mSM_submenu_move then waits for the
// captured picture, links the menu code set, runs the menu's own move proc and finally cleans up
// and links the player code set again. SubmenuArea_visit names the linked set, and drawing depends
// on it. mSM_submenu_ovlptr_init must come before any linking, since it clears the table and the
// link.
void none_proc1(Submenu*) {}
static void none_proc1_draw(Submenu*, Game_play*) {}

// ---- code areas: which code set is active (nothing is relocated) ----
struct SubmenuArea {
    s32 area;
    u32 flags;
};
enum { SubmenuArea_SUBMENU = 0, SubmenuArea_PLAYER = 1 };
static SubmenuArea SubmenuArea_dlftbl[2];
static SubmenuArea* SubmenuArea_visit;
static s32 SubmenuArea_allocp;
static Game_play* submenu_play;

Game_play* mSM_play(void) { return submenu_play; }

static void SubmenuArea_DoLink(SubmenuArea* entry, Submenu*) {
    entry->area = SubmenuArea_allocp;
    entry->flags = 0;
    SubmenuArea_visit = entry;
}

static void SubmenuArea_DoUnlink(SubmenuArea* entry, Submenu*) {
    // A nonzero area marks an entry as linked; SubmenuArea_allocp is 1 between init and cleanup,
    // so entries linked in that time pass this test.
    if (entry->area == 0) return;
    entry->area = 0;
    entry->flags = 0;
    SubmenuArea_visit = nullptr;
}

static void mSM_ovlptr_dllcnv_sub(Submenu* submenu, s32 area) {
    SubmenuArea_DoLink(&SubmenuArea_dlftbl[area], submenu);
}

// Links the area only when none is linked yet. With one linked, proc comes back unchanged
// whichever area was asked for, so a caller that wants to switch must unlink first, as
// mSM_move_LINKWait does. An unknown area gives null only when nothing is linked.
void* mSM_ovlptr_dllcnv(void* proc, Submenu* submenu, s32 area) {
    if (SubmenuArea_visit != nullptr) return proc;
    if (area != SubmenuArea_SUBMENU && area != SubmenuArea_PLAYER) return nullptr;
    mSM_ovlptr_dllcnv_sub(submenu, area);
    return proc;
}

static bool submenu_area_linked(void) { return SubmenuArea_visit == &SubmenuArea_dlftbl[SubmenuArea_SUBMENU]; }

s32 SubmenuArea_IsPlayer(void) { return SubmenuArea_visit == &SubmenuArea_dlftbl[SubmenuArea_PLAYER] ? 1 : 0; }

void load_player(Submenu* submenu) {
    if (SubmenuArea_IsPlayer()) return;
    if (SubmenuArea_visit != nullptr) SubmenuArea_DoUnlink(SubmenuArea_visit, submenu);
    SubmenuArea_DoLink(&SubmenuArea_dlftbl[SubmenuArea_PLAYER], submenu);
}

void mSM_submenu_ovlptr_init(Game_play* play) {
    std::memset(SubmenuArea_dlftbl, 0, sizeof(SubmenuArea_dlftbl));
    SubmenuArea_visit = nullptr;
    SubmenuArea_allocp = 1;
    submenu_play = play;
}

void mSM_submenu_ovlptr_cleanup(Submenu* submenu) {
    if (SubmenuArea_visit != nullptr) SubmenuArea_DoUnlink(SubmenuArea_visit, submenu);
    SubmenuArea_allocp = 0;
    submenu_play = nullptr;
}

void mSM_load_player_anime(Game_play*) {}

// ---- the record ----
void mSM_submenu_ct(Submenu* submenu) {
    std::memset(submenu, 0, sizeof(*submenu));
    // The memset leaves both procs null, so they get empty ones that can be called before any menu
    // is linked.
    submenu->move_proc = none_proc1;
    submenu->draw_proc = none_proc1_draw;
    if (common_data.submenu_first == 1) submenu->open_lock = 1;
    // Cleared whatever its value was, so the lock is applied to one construction only.
    common_data.submenu_first = 0;
}

void mSM_submenu_dt(Submenu*) {}

// ---- open calls ----
// Kinds whose programs read the current player's record.
static bool kind_needs_player(s32 kind) {
    switch (kind) {
        case mSM_OVL_INVENTORY: case mSM_OVL_REPAY: case mSM_OVL_BIRTHDAY: case mSM_OVL_MAILBOX:
        case mSM_OVL_BOARD: case mSM_OVL_ADDRESS: case mSM_OVL_HANIWA: case mSM_OVL_CPMAIL:
        case mSM_OVL_CPEDIT: case mSM_OVL_CATALOG: case mSM_OVL_MUSIC: case mSM_OVL_BANK:
        case mSM_OVL_NEEDLEWORK: case mSM_OVL_CPORIGINAL: case mSM_OVL_DESIGN: case mSM_OVL_HBX:
        case mSM_OVL_DIARY: case mSM_OVL_CALENDAR:
            return true;
        default:
            return false;
    }
}

// Kinds and modes whose program works on data the opener hands over.
static bool request_needs_data(s32 kind, s32 mode) {
    switch (kind) {
        case mSM_OVL_NEEDLEWORK: return mode == 3 || mode == 4;
        case mSM_OVL_PASSWORDMAKE: case mSM_OVL_PASSWORDCHK: return true;
        case mSM_OVL_LEDIT: return mode >= mLE_MODE_END_WORD && mode <= mLE_MODE_ISLAND;
        default: return false;
    }
}

// Whether a request of that kind can be taken; logs why not.
static bool open_request_valid(s32 kind, s32 mode, const void* data) {
    if (kind < mSM_OVL_INVENTORY || kind >= mSM_OVL_NUM) {
        pc_log("[PC] submenu: kind %d refused (no such menu)\n", kind);
        return false;
    }
    if (kind_needs_player(kind) && common_data.now_private == nullptr) {
        pc_log("[PC] submenu: kind %d refused (no player record)\n", kind);
        return false;
    }
    // The letter editor is checked by mode, not listed in kind_needs_player, because only its
    // player mode needs the record.
    if (kind == mSM_OVL_LEDIT && (mode < 0 || mode >= mLE_MODE_NUM)) {
        pc_log("[PC] submenu: kind %d mode %d refused (no such mode)\n", kind, mode);
        return false;
    }
    if (kind == mSM_OVL_LEDIT && mode == mLE_MODE_PLAYER && common_data.now_private == nullptr) {
        pc_log("[PC] submenu: kind %d mode %d refused (no player record)\n", kind, mode);
        return false;
    }
    if (data == nullptr && request_needs_data(kind, mode)) {
        pc_log("[PC] submenu: kind %d mode %d refused (no data)\n", kind, mode);
        return false;
    }
    return true;
}

// Records the request without starting it; mSM_submenu_ctrl does that. A refused request leaves
// the record as it was, and the same pointer comes back either way, so the return value doesn't
// tell the two apart.
Submenu* mSM_open_submenu_new2(Submenu* submenu, s32 kind, s32 param1, s32 param2, void* data, u64 param3) {
    if (!open_request_valid(kind, param1, data)) return submenu;
    submenu->menu_kind = kind;
    submenu->param1 = param1;
    submenu->param2 = param2;
    submenu->param_data = data;
    submenu->param3 = param3;
    // An opener that wants capture_last set must do so after this call, as mSM_check_open_SHUTTER
    // does.
    submenu->capture_last = 0;
    return submenu;
}

Submenu* mSM_open_submenu_new(Submenu* submenu, s32 kind, s32 param1, s32 param2, void* data) {
    return mSM_open_submenu_new2(submenu, kind, param1, param2, data, 0);
}

Submenu* mSM_open_submenu(Submenu* submenu, s32 kind, s32 param1, s32 param2) {
    return mSM_open_submenu_new2(submenu, kind, param1, param2, nullptr, 0);
}

// ---- opening from the buttons ----
static Player_actor* submenu_player(Game_play* play) {
    return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
}

// The checks the inventory, map and board buttons share.
static bool button_open_allowed(Game_play* play) {
    const Submenu* submenu = &play->submenu;
    return common_data.reset_scold_flag == 0 && submenu->open_lock == 0 && submenu->reopen_wait == 0 &&
           mPlib_able_submenu_type1(play);
}

// Used after a board was opened with A: the press itself is cleared as well as marked consumed.
// Type 2, for the other buttons, leaves a_pressed alone.
static void mSM_Reset_player_btn_type1(Game_play* play) {
    Player_actor* player = submenu_player(play);
    if (player == nullptr) return;
    player->a_pressed = 0;
    player->a_consumed = 1;
}

static void mSM_Reset_player_btn_type2(Game_play* play) {
    Player_actor* player = submenu_player(play);
    if (player != nullptr) player->a_consumed = 1;
}

static bool mSM_check_open_INVENTORY(Game_play* play) {
    if (!chkTrigger(BUTTON_START) && !chkTrigger(BUTTON_Y)) return false;
    if (!button_open_allowed(play) || mEv_CheckFirstIntro()) return false;
    mSM_open_submenu(&play->submenu, mSM_OVL_INVENTORY, 0, 0);
    mSM_Reset_player_btn_type2(play);
    return true;
}

static bool mSM_check_open_map_new(Game_play* play) {
    if (!chkTrigger(BUTTON_X) || common_data.map_owned != 1) return false;
    Player_actor* player = submenu_player(play);
    if (player == nullptr) return false;
    // Refused by scene first, then by the kind of block the player stands on, which is why the
    // player's position is needed.
    if (Save_Get(scene_no) == 47 || Save_Get(scene_no) == 48) return false;
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, player->actor.world.position);
    return !mFI_CheckBlockKind_OR(bx, bz, 0x100000);
}

static bool mSM_check_open_MAP(Game_play* play) {
    if (!mSM_check_open_map_new(play)) return false;
    if (!button_open_allowed(play) || mEv_CheckFirstIntro()) return false;
    // The button passes 1 as param1, the map board in mSM_check_open_FG passes 0.
    mSM_open_submenu(&play->submenu, mSM_OVL_MAP, 1, 0);
    mSM_Reset_player_btn_type2(play);
    return true;
}

static bool mSM_check_open_FG(Game_play* play) {
    Player_actor* player = submenu_player(play);
    if (player == nullptr || player->a_pressed != 1 || !button_open_allowed(play)) return false;
    // A talk at a board (the tune board's link talk) takes its own A
    // presses: none of them opens the board's menu again.
    if (mDemo_CheckDemo()) return false;
    // The unsigned cast puts the wanted direction, half a turn, in the middle of one unbroken
    // range. A rotation of -30000 becomes 35536 and lies within 24577..40959, just under an eighth
    // of a turn to either side.
    const s32 facing = (u16)player->actor.shape_info.rot.y;
    if (facing < 0x8000 - 0x1FFF || facing > 0x8000 + 0x1FFF) return false;
    // What A was pressed at is the item ahead: 7/11 notice board, 12/13 map
    // board, 14/15 tune board.
    switch (player->forward_item) {
        case 7: case 11: mSM_open_submenu(&play->submenu, mSM_OVL_NOTICE, 0, 0); break;
        case 12: case 13: mSM_open_submenu(&play->submenu, mSM_OVL_MAP, 0, 0); break;
        case 14: case 15: mSM_open_submenu(&play->submenu, mSM_OVL_MSCORE, 0, 0); break;
        default: return false;
    }
    mSM_Reset_player_btn_type1(play);
    return true;
}

// Has its own conditions and doesn't go through button_open_allowed, so open_lock and reopen_wait
// don't hold it back.
static bool mSM_check_open_SHUTTER(Game_play* play) {
    if (!chkTrigger(BUTTON_Z)) return false;
    if (!mPlib_able_shutter_type1(play) || play->submenu.shutter_lock_label != 0 || !mCsd_sdcard_sweet_chk())
        return false;
    mCsd_exitence_chk_start();
    mSM_open_submenu(&play->submenu, mSM_OVL_SHUTTER, 0, 0);
    play->submenu.capture_last = 1;
    return true;
}

void mSM_submenu_ctrl(Game_play* play) {
    Submenu* submenu = &play->submenu;
    // A request made while a menu is still running, or during a scene change or wipe, is not
    // started until all three conditions clear.
    if (submenu->move_step != mSM_MOVE_WAIT || play->change_request != 0 || play->wipe_state != 0) return;
    // The order sets the priority: the first check that opens something stops the rest, and the
    // shutter is tried last. Two buttons pressed together therefore give one request.
    if (!mSM_check_open_INVENTORY(play) && !mSM_check_open_MAP(play) && !mSM_check_open_FG(play)) {
        mSM_check_open_SHUTTER(play);
    }
    // Also true for a request recorded earlier by another caller, so both ways of opening start
    // here.
    if (submenu->menu_kind != 0) {
        pc_log("[PC] submenu: open kind %d (%d, %d)\n", submenu->menu_kind, submenu->param1, submenu->param2);
        submenu->move_step = mSM_MOVE_PREWAIT;
        submenu->process_status = 1;
        SetGameFrame(1);
    }
}

// ---- the five steps ----
static void mSM_move_Wait(Submenu* submenu) {
    // Both counters run only in the WAIT step. After a close, close_timer takes two of these calls
    // to reach 0 and reopen_wait takes one.
    if (submenu->close_timer > 0) submenu->close_timer--;
    if (submenu->reopen_wait != 0) submenu->reopen_wait--;
}

static void mSM_move_PREWait(Submenu* submenu) {
    // mSM_submenu_ctrl set process_status to 1; the menu isn't linked until it reads 3, when the
    // captured picture stands in for the scene.
    if (submenu->process_status == 3) submenu->move_step = mSM_MOVE_LINKWAIT;
}

static void mSM_extMemberInit(Submenu* submenu) {
    submenu->open_flag = 1;
    // The shutter and the film leave the hand-over fields, the mail and the selected items as the
    // previous menu left them.
    if (submenu->menu_kind == mSM_OVL_SHUTTER || submenu->menu_kind == mSM_OVL_FILM) return;
    submenu->hand_over_kind = 7;
    submenu->item_flag = 0;
    mMl_clear_mail(&submenu->mail);
    submenu->selected_items = submenu->selected_list;
    submenu->selected_max = mSM_SELECTED_MAX;
    submenu->sent_mail_bits = 0;
    for (mSM_selected_item& entry : submenu->selected_list) {
        entry.item = 0;
        // Slot 0 would name a real pocket, so an empty entry needs the value 15.
        entry.slot = mSM_SLOT_NONE;
    }
}

static void mSM_move_LINKWait(Submenu* submenu) {
    if (submenu_area_linked()) return;
    // The player area is normally still linked here, and mSM_ovlptr_dllcnv doesn't replace a
    // linked area. Without this unlink the menu area would stay unlinked and mSM_submenu_draw
    // would draw nothing.
    if (SubmenuArea_visit != nullptr) SubmenuArea_DoUnlink(SubmenuArea_visit, submenu);
    // The first PLAY step calls mSM_menu_ovl_init through move_proc. Until a draw proc is
    // installed, the empty one keeps drawing harmless.
    submenu->move_proc = reinterpret_cast<mSM_MOVE_PROC>(
        mSM_ovlptr_dllcnv(reinterpret_cast<void*>(&mSM_menu_ovl_init), submenu, SubmenuArea_SUBMENU));
    submenu->draw_proc = none_proc1_draw;
    submenu->move_step = mSM_MOVE_PLAY;
    mSM_extMemberInit(submenu);
    const Private_info* priv = common_data.now_private;
    // 5 is chosen for the letter editor in mode 0, whatever the player record, and for a player
    // whose sex is 0. Everything else gets 6, including any other menu opened with no player
    // record.
    const bool spec5 = (submenu->menu_kind == mSM_OVL_LEDIT && submenu->param1 == 0) ||
                       (priv != nullptr && priv->sex == 0);
    sAdo_SpecChange(spec5 ? 5 : 6);
    sAdo_SetVoiceMode(0);
}

static void mSM_move_Play(Submenu* submenu) { submenu->move_proc(submenu); }

static void mSM_move_End(Submenu* submenu) {
    // The menu's move proc gets one last call before the fields below are reset, so it still sees
    // its kind and the END step.
    submenu->move_proc(submenu);
    submenu->move_step = mSM_MOVE_WAIT;
    // Must be 0 before the next mSM_submenu_ctrl, which would otherwise start the same menu again.
    submenu->menu_kind = 0;
    submenu->close_timer = 2;
    submenu->open_flag = 0;
    SetGameFrame(1);
    submenu->process_status = 0;
    if (submenu_play != nullptr) mSc_dmacopy_all_exchange_bank(&submenu_play->object_exchange);
    // Swaps the menu area for the player area, which also stops mSM_submenu_draw.
    load_player(submenu);
    submenu->reopen_wait = 1;
    pc_log("[PC] submenu: end\n");
    // The tune menu's Menu_info is still readable, as it lies in the static overlay area and not
    // in the Submenu. Its param_data is taken as an actor, so whoever sets hand_over_kind to 15
    // must have opened that menu with an Actor pointer or null.
    if (submenu->hand_over_kind == 15) {
        const Menu_info* tune = &ovl_base.menu_info[mSM_OVL_MSCORE];
        mPlib_request_main_demo_wait_from_submenu(static_cast<Actor*>(tune->param_data));
    }
    // mSM_move_LINKWait changed the sound spec and voice mode for the menu; a message window still
    // showing beneath gets its own back.
    Msg_window* window = mMsg_Get_base_window_p();
    if (window != nullptr && mMsg_Check_MainHide(window) == 0 && mMsg_Check_not_series_main_wait(window)) {
        mMsg_sound_spec_change_voice(window);
    }
}

void mSM_submenu_move(Submenu* submenu) {
    switch (submenu->move_step) {
        case mSM_MOVE_WAIT: mSM_move_Wait(submenu); break;
        case mSM_MOVE_PREWAIT: mSM_move_PREWait(submenu); break;
        case mSM_MOVE_LINKWAIT: mSM_move_LINKWait(submenu); break;
        case mSM_MOVE_PLAY: mSM_move_Play(submenu); break;
        case mSM_MOVE_END: mSM_move_End(submenu); break;
        default: break;
    }
}

void mSM_submenu_draw(Submenu* submenu, Game_play* play) {
    // All three are needed: the picture is ready, the menu step runs, and draw_proc belongs to the
    // linked menu set.
    if (submenu->process_status == 3 && submenu->move_step == mSM_MOVE_PLAY && submenu_area_linked()) {
        // The menus' texts go into the menu list with their windows, in the
        // order drawn: a window never hides the text written on it.
        mFont_SetTextList(play != nullptr && play->game.graph != nullptr ? gfx_buf_overlay(play->game.graph) : nullptr);
        submenu->draw_proc(submenu, play);
        // Reset so that text drawn after the menus doesn't end up in the menu list.
        mFont_SetTextList(nullptr);
    }
}
