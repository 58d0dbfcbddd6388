// The boatman on the special NPC frame (outdoor engine, his own 22-step
// think): the talk offering the trip, his calls and song while the boat
// demo runs the trip, the arrival, the passage question, the music present.
// He never walks: every frame his place is taken from the boat.
#include "ac_npc_sendo.h"
#include "frame/m_common_data.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/event_ctrl/ac_boat_demo.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_txt.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_island.h"

#include "pc_main.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Handed to both aNS_schedule_init and aNS_special_act, so the schedule and the act he requests
// belong to the same variant.
constexpr aNS_variant kVariant = aNS_FIELD;
// The submenu lock's owner label while he holds it.
constexpr s32 kShutterLabel = aSEN_NPC_ID;

Npc_Sendo* sen(Actor* a) { return reinterpret_cast<Npc_Sendo*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
Private_info* player_record() { return common_data.now_private; }
// The parent pointer is read as the boat demo. It may be null, and the helpers below allow for
// that: the state reads -1, which matches none of the DEMO_ values, the trip counts as outbound,
// and commands are dropped.
Boat_demo_actor* demo_of(Actor* a) { return reinterpret_cast<Boat_demo_actor*>(a->parent); }
bool visitor() { return mLd_PlayerManKindCheck() != 0; }
s32 demo_state(Actor* a) { return demo_of(a) != nullptr ? demo_of(a)->action : -1; }
bool going_back(Actor* a) { return demo_of(a) != nullptr && demo_of(a)->return_flag == 1; }
void command(Actor* a, s32 c) {
    if (Boat_demo_actor* d = demo_of(a)) d->command = c;
}
bool female() { return player_record() != nullptr && player_record()->sex != 0; }

enum { ROW_PRESENT = 10 };
struct Talk_row {
    s32 msg;
    s8 turn, camera, mode, proc;
};
// Rows 0 to 7 serve the steps of the same number, and rows 8 and 9 serve steps 20 and 21. Row 10
// has no step: set_norm_talk_info switches to it when a present is due. The last column indexes
// talk_proc, where 0 means the talk needs no handling of its own.
const Talk_row norm_rows[11] = {
    {12409, 1, 3, 1, 0}, {12403, 1, 3, 1, 1}, {12405, 1, 3, 1, 1}, {12408, 1, 3, 1, 2},
    {12473, 1, 3, 1, 0}, {12421, 1, 3, 1, 0}, {12403, 1, 3, 1, 0}, {12416, 1, 3, 1, 5},
    {12411, 1, 3, 1, 0}, {12428, 1, 3, 0, 0}, {632, 1, 3, 0, 7},
};
struct Call_row {
    s32 msg;
    s8 proc;
};
// Rows 0 to 6 belong, in order, to steps 9, 10, 12, 13, 16, 17 and 18 in dt_tbl. Reordering them
// means changing the talk_row column there.
const Call_row force_rows[7] = {{12407, 0}, {12420, 0}, {12433, 4}, {12438, 4}, {12410, 0}, {12475, 6}, {12427, 0}};
// Indexed by direction times two plus sex: 0 and 1 for the way out, 2 and 3 for the way back. Each
// odd entry is the one before it plus MSG_FEMALE_OFFSET, for example 12433 + 210 = 12643.
const s32 msg_base_no[4] = {12433, 12643, 12438, 12648};
const u32 destiny_pact[5] = {0x800000, 0x1000000, 0x2000000, 0x4000000, 0x8000000};
const u32 sex_pact[2] = {0x10000000, 0x20000000};
enum { MSG_FEMALE_OFFSET = 210, MSG_SONG_TO = 12433, MSG_SONG_BACK = 12438, MSG_PRESENT = 632 };
enum { MSG_QUIT = 12404, MSG_OWN_ISLAND = 12425, MSG_OTHER_ISLAND = 12426, MSG_RIDE_BACK = 12419, MSG_STAY = 12417 };
enum { DEMO_SEATED = 3, DEMO_WORDS_WAIT = 6, DEMO_DRAW_UP = 10, DEMO_AT_PIER = 11, DEMO_ANCHORED = 13 };
enum { CHOICE_QUIT_STRING = 41 };

// Besides a waiting piece of music this asks for a pocket slot holding item 0, that is an empty
// one. With full pockets the present stays pending and the ordinary line is shown.
bool present_due(const Npc_Sendo* s) {
    return s->present_music != 0 && player_record() != nullptr && mPr_GetPossessionItemIdx(player_record(), 0) != -1;
}

// Names from records reach the window without control bytes.
void set_name_str(s32 slot, const u8* name, s32 length) {
    // The length must not exceed these 8 bytes, since the copy is not bounded. Filtering is done
    // on the copy so that the name in the save record stays untouched.
    u8 copy[8];
    std::memcpy(copy, name, length);
    mMsg_filter_free_str(copy, length);
    mMsg_Set_free_str(window(), slot, copy, mMsg_Get_Length_String(copy, length));
}

// Fills slot 0 with the island's name and slot 1 with its owner's. If the selection is out of
// range or there are no islands, both slots keep what they held.
void set_sel_island_str(Npc_Sendo* s) {
    if (s->selected_island < 0 || s->selected_island >= s->island_count) return;
    const Home_info* home = s->island_homes[s->selected_island];
    if (home == nullptr) return;
    set_name_str(0, home->island.name, LAND_NAME_LEN);
    set_name_str(1, home->personal_id.player_name, PLAYER_NAME_LEN);
}

void set_island_list_str(Actor* a) {
    Npc_Sendo* s = sen(a);
    // Each entry takes a whole choice text: the quit string is read into one.
    u8 names[aSEN_ISLAND_MAX + 1][mMsg_STR_LEN] = {};
    s32 lengths[aSEN_ISLAND_MAX + 1] = {};
    s32 n = 0;
    for (; n < s->island_count && n < aSEN_ISLAND_MAX; n++) {
        std::memcpy(names[n], s->island_homes[n]->island.name, LAND_NAME_LEN);
        mMsg_filter_free_str(names[n], LAND_NAME_LEN);
        lengths[n] = mMl_strlen(names[n], LAND_NAME_LEN, mFont_SPACE);
    }
    mChoice* cw = mChoice_Get_base_window_p();
    // The quit entry goes straight after the islands, so its index equals the number of islands
    // listed. With two islands the choices are 0 and 1 for them and 2 for quitting; select_island
    // relies on this.
    mChoice_Load_ChoseStringFromRom(cw, names[n], CHOICE_QUIT_STRING, a);
    lengths[n] = mMl_strlen(names[n], sizeof(names[n]), mFont_SPACE);
    const u8* t[6] = {};
    s32 l[6] = {};
    for (s32 i = 0; i <= n; i++) {
        t[i] = names[i];
        l[i] = lengths[i];
    }
    // The call takes six text and length pairs; those past the quit entry stay null with length 0.
    // The islands plus the quit entry must therefore fit in six.
    mChoice_Set_choice_data(cw, t[0], l[0], t[1], l[1], t[2], l[2], t[3], l[3], t[4], l[4], t[5], l[5]);
}

void set_music_str(u16 item) {
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
}

// The lock is cleared only while it carries his own label, so a lock set by another owner
// survives. That makes it fine to call when he holds nothing, as the destructor may.
void release_shutter(Game_play* p) {
    if (p != nullptr && mSM_CheckOwner_unable_shutter_label(p, kShutterLabel)) mSM_Set_unable_shutter_label(p, 0);
}

// ---- talk procedures ------------------------------------------------------------------

void change_talk_proc(Actor* a, s32 p);

// An answer standing at the window's continue stop, taken once: a procedure
// that hands over to another question's procedure must not feed it the
// answer it has just acted on.
bool answered(s32* choice) {
    mChoice* cw = mChoice_Get_base_window_p();
    if (!mMsg_Check_MainNormalContinue(window()) || mChoice_Get_ChoseNum(cw) < 0) return false;
    *choice = mChoice_Get_ChoseNum(cw);
    mChoice_Clear_ChoseNum(cw);
    return true;
}

// Shared by the three questions that can start a trip. Overwriting resume_step sends
// aSEN_talk_end_chk to step 8, the boarding step, once the window is done, instead of back to the
// waiting step. The submenu lock taken here lasts until ride_off_end_wait or the destructor
// releases it.
void setup_pl_ride_on(Actor* a, Game_play* play) {
    sen(a)->resume_step = 8;
    mDemo_Set_talk_return_demo_wait(1);
    if (mSM_CheckAbleChange_unable_shutter_label(play, kShutterLabel)) mSM_Set_unable_shutter_label(play, kShutterLabel);
}

void chk_ride_on_v(Actor* a, Game_play* play) {
    s32 c;
    if (!answered(&c)) return;
    if (c == 0 && sen(a)->island_count > 0) {
        // Entry 0 is the right one because steps 1 and 2, which lead to this question, are chosen
        // only when the list holds exactly one island.
        common_data.island_home = sen(a)->island_homes[0];
        setup_pl_ride_on(a, play);
    }
    change_talk_proc(a, 0);
}

void select_island(Actor* a, Game_play*) {
    Npc_Sendo* s = sen(a);
    s32 c;
    if (!answered(&c)) {
        // A window that opens empties its choices: the list set up with the
        // talk goes in again until its question shows.
        const mChoice* cw = mChoice_Get_base_window_p();
        // Only an empty choice list is refilled, and only in window state 0, so a list already in
        // place is not rebuilt every frame.
        if (cw->state == 0 && cw->count == 0) set_island_list_str(a);
        return;
    }
    // An answer equal to island_count is the quit entry. No destination is set on this path:
    // change_talk_proc cleared island_home when the list was put up, and resume_step still names
    // the waiting step.
    if (c < 0 || c >= s->island_count) {
        aNS_continue_msg(aSEN_get_msg_no(a, MSG_QUIT), false);
        change_talk_proc(a, 0);
        return;
    }
    s->selected_island = c;
    set_sel_island_str(s);
    common_data.island_home = s->island_homes[c];
    const bool own = player_record() != nullptr &&
                     mPr_CheckCmpPersonalID(&s->island_homes[c]->personal_id, &player_record()->personal_id);
    // The names were put into the window's slots above, before this message is queued, so that it
    // can show the island just picked.
    aNS_continue_msg(aSEN_get_msg_no(a, own ? MSG_OWN_ISLAND : MSG_OTHER_ISLAND), false);
    change_talk_proc(a, 3);
}

void confirm_destination(Actor* a, Game_play* play) {
    s32 c;
    if (!answered(&c)) return;
    if (c == 0) {
        setup_pl_ride_on(a, play);
        change_talk_proc(a, 0);
    } else if (c == 1) {
        // Going back to the list also undoes the choice: procedure 2 clears selected_island and
        // island_home and fills in the choices again. Since answered() has already consumed this
        // answer, select_island waits for a new one.
        change_talk_proc(a, 2);
    }
}

void sing_end_wait(Actor* a, Game_play*) {
    Npc_Sendo* s = sen(a);
    // Animation 127 doubles as the mark that this has been done, so the body runs once although
    // the procedure is called on every frame of the talk.
    if (demo_state(a) != DEMO_DRAW_UP || s->npc.anime_no == 127) return;
    // The song's step would otherwise resume at step 14, which waits for exactly DEMO_DRAW_UP. If
    // the demo had moved on to DEMO_AT_PIER before the talk ended, that wait would not be met, so
    // step 14 is skipped once the state has been seen here.
    s->resume_step = 15;
    if (const Npc_clip* clip = aNS_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(a, 127, 0);
}

// The question asked on the island, in step 7. A refusal leaves resume_step at 7, so he goes on
// waiting and can be asked again.
void chk_ride_on_i(Actor* a, Game_play* play) {
    s32 c;
    if (!answered(&c)) return;
    s32 msg = MSG_STAY;
    if (c == 0) {
        mNpc_SetIslandGetFtrtoRoom();
        setup_pl_ride_on(a, play);
        msg = MSG_RIDE_BACK;
    }
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    aNS_continue_msg(aSEN_get_msg_no(a, msg), false);
    change_talk_proc(a, 0);
}

void passage_permission(Actor* a, Game_play*) {
    s32 c;
    if (!answered(&c)) return;
    // The flag is written through island_home into the home it points to, and aSEN_make_home_list
    // reads it to decide whether other players are offered this island. It has to happen before
    // ride_off_end_wait clears island_home. Answers other than 0 and 1 leave the flag as it is.
    if (u8* flags = aSEN_island_flags(common_data.island_home)) {
        if (c == 0) *flags |= aSEN_ISLAND_OPEN;
        else if (c == 1) *flags &= (u8)~aSEN_ISLAND_OPEN;
    }
    change_talk_proc(a, 0);
}

void present_start_wait(Actor* a, Game_play*) {
    if (aNS_timing_code() == aNS_CODE_HAND_OVER) change_talk_proc(a, 8);
}

// Runs in two stages over several frames. First the item is created, and a failed birth changes
// nothing, so it is tried again on the next frame. Then, once the take-out animation is in state 1
// and he is the holder, the item is switched to mode 2 and procedure 9 waits for it to leave his
// hand.
void present_takeout(Actor* a, Game_play*) {
    Npc_Sendo* s = sen(a);
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) return;
    if (s->npc.handover_item == nullptr) {
        if (s->present_music == 0) return;
        if (clip->birth_proc(s->present_music, 7, 0, a) == nullptr) return;
        clip->chg_request_mode_proc(a, 1);
        s->npc.handover_item = clip->item_actor;
        // Cleared only after the item exists, because the birth call reads it. From here on
        // present_due is false and his next talk shows the ordinary line.
        s->present_music = 0;
        return;
    }
    if (s->npc.anime_state == 1 && clip->holder == a) {
        clip->chg_request_mode_proc(a, 2);
        change_talk_proc(a, 9);
        if (const Npc_clip* nc = aNS_clip(); nc != nullptr && nc->Animation_init != nullptr) nc->Animation_init(a, 29, 1);
    }
}

void present_trans_wait(Actor* a, Game_play*) {
    const HandOverItem_clip* clip = hand_clip();
    // He stays in this procedure for as long as the clip names him as holder; only then is his own
    // pointer to the item dropped and his talk animation resumed.
    if (clip != nullptr && clip->holder == a) return;
    Npc_Sendo* s = sen(a);
    s->npc.handover_item = nullptr;
    change_talk_proc(a, 0);
    if (const Npc_clip* nc = aNS_clip(); nc != nullptr && nc->Animation_init != nullptr)
        nc->Animation_init(a, s->npc.talk_anime, 1);
}

// The order is the numbering used by change_talk_proc and by the proc columns of norm_rows and
// force_rows.
const aNPC_actor_proc talk_proc[10] = {nullptr,         chk_ride_on_v,      select_island,     confirm_destination,
                                       sing_end_wait,   chk_ride_on_i,      passage_permission, present_start_wait,
                                       present_takeout, present_trans_wait};

// Switches the procedure and does its entry work. An index outside 0 to 9 becomes 0, which has no
// procedure, so the talk simply runs to its end.
void change_talk_proc(Actor* a, s32 p) {
    Npc_Sendo* s = sen(a);
    if (p < 0 || p > 9) p = 0;
    switch (p) {
    case 1:
        s->selected_island = 0;
        // Both destination questions start with no destination, so a talk that ends in a refusal
        // does not leave an island from an earlier choice in the shared data.
        common_data.island_home = nullptr;
        set_sel_island_str(s);
        break;
    case 2:
        s->selected_island = 0;
        common_data.island_home = nullptr;
        set_island_list_str(a);
        break;
    case 8:
        // He hands the present over himself: the engine must not see the code.
        aNS_take_code();
        // The item reaches the pockets here, before the hand-over is shown. present_music has to
        // stay set for present_takeout, which still needs it to create the item in his hand.
        if (player_record() != nullptr) mPr_SetFreePossessionItem(player_record(), s->present_music, 0);
        mNT_present_new_music_live_version(aSEN_MUSIC_GIVER);
        mMsg_Set_LockContinue(window());
        sAdo_OngenTrgStart(105, &a->world.position);
        if (const Npc_clip* nc = aNS_clip(); nc != nullptr && nc->Animation_init != nullptr) nc->Animation_init(a, 28, 1);
        break;
    default:
        break;
    }
    // talk_index has two meanings: before a talk it is the row to show, and from here on it is the
    // running procedure. aSEN_setup_think_proc puts a row back when the talk is over, so code that
    // reads it must know which phase it is in.
    s->talk_index = p;
    s->talk_process = talk_proc[p];
}

// ---- talk set-ups ------------------------------------------------------------------------

void set_norm_talk_info(Actor* a) {
    Npc_Sendo* s = sen(a);
    s32 row = s->talk_index >= 0 && s->talk_index < ROW_PRESENT ? s->talk_index : 0;
    s32 msg;
    if (row != 4 && present_due(s)) {
        // A due present replaces every line but the first meeting's.
        set_music_str(s->present_music);
        // Differs from the 0x3A77 of start_wait_init in bit 0x40 alone. When the talk returns to
        // one of the steps using that init, the bit is set again.
        s->npc.condition_flags = 0x3A37;
        row = ROW_PRESENT;
        msg = MSG_PRESENT;
    } else if (row == 6) {
        // The April-fool line is marked told only here, where it is shown.
        const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
        // A number from the April-fool clip is used as it comes, without the offset for female
        // players; only the fallback line goes through aSEN_get_msg_no.
        msg = fool != nullptr && fool->get_msg_num_proc != nullptr ? fool->get_msg_num_proc(aSEN_NPC_ID, 1)
                                                                   : aSEN_get_msg_no(a, norm_rows[row].msg);
    } else {
        msg = aSEN_get_msg_no(a, norm_rows[row].msg);
    }
    const Talk_row& r = norm_rows[row];
    aNS_set_talk_msg(a, msg);
    mDemo_Set_talk_turn(r.turn);
    mDemo_Set_camera(r.camera);
    s->npc.talk_turn_mode = (u8)r.mode;
    change_talk_proc(a, r.proc);
}

void set_force_talk_info(Actor* a) {
    Npc_Sendo* s = sen(a);
    const s32 row = s->talk_index >= 0 && s->talk_index < 7 ? s->talk_index : 0;
    aNS_set_talk_msg(a, aSEN_get_msg_no(a, force_rows[row].msg));
    mDemo_Set_talk_turn(0);
    mDemo_Set_camera(1);
    mDemo_Set_talk_change_player(0);
    // The names go in before the line is shown, as his calls have no question procedure that would
    // fill the slots for them.
    set_sel_island_str(s);
    s->npc.talk_turn_mode = 2;
    change_talk_proc(a, force_rows[row].proc);
}

void norm_talk_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_TALK, a, set_norm_talk_info); }
void force_talk_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, set_force_talk_info); }
void no_talk_request(Actor*, Game_play*) {}

// ---- step inits and mains ------------------------------------------------------------

void start_wait_init(Actor* a, Game_play*) { sen(a)->npc.condition_flags = 0x3A77; }
void ride_on_init(Actor* a, Game_play*) { command(a, aSEN_CMD_RIDE_ON); }
void start_call_init(Actor* a, Game_play*) {
    sen(a)->npc.voice_melody = 0;
    sen(a)->npc.condition_flags = 0x3B77;
}
void sing_start_init(Actor* a, Game_play*) {
    command(a, aSEN_CMD_SING);
    // The song animation is also made the talk animation, because the song's words in steps 12 and
    // 13 are shown as a talk.
    sen(a)->npc.talk_anime = 126;
    // While this is 1, aSEN_actor_move takes the body's speed from the song's position. It stays
    // so until arrive_call_init clears it.
    sen(a)->npc.keep_anime_speed = 1;
}
void wharf_end_init(Actor* a, Game_play*) {
    sen(a)->npc.head_step_x = 0x80;
    sen(a)->npc.head_step_y = 0x100;
}
void arrive_call_init(Actor* a, Game_play*) {
    Npc_actor* npc = &sen(a)->npc;
    npc->head_step_x = 0x200;
    npc->head_step_y = 0x400;
    npc->talk_anime = 127;
    npc->keep_anime_speed = 0;
}
void ride_off_init(Actor* a, Game_play*) { command(a, aSEN_CMD_RIDE_OFF); }
void out_of_service_v_init(Actor* a, Game_play*) { sen(a)->npc.voice_melody = 282; }
void out_of_service_i_init(Actor* a, Game_play*) {
    Npc_actor* npc = &sen(a)->npc;
    npc->talk_anime = 128;
    npc->voice_melody = 282;
    npc->condition_flags = 0x3A77;
}

void ride_on_end_wait(Actor* a, Game_play* p) {
    if (demo_state(a) != DEMO_SEATED) return;
    if (going_back(a)) {
        aSEN_setup_think_proc(a, p, 10);
    } else {
        // On the way out the island actions are wiped before the trip; ride_off_end_wait then sets
        // those for this player on arrival. Doing it later would erase them.
        mISL_ClearNowPlayerAction_island();
        aSEN_setup_think_proc(a, p, 9);
    }
}
void sing_start_wait(Actor* a, Game_play* p) {
    if (demo_state(a) == DEMO_WORDS_WAIT) aSEN_setup_think_proc(a, p, going_back(a) ? 13 : 12);
}
void wharf_start_wait(Actor* a, Game_play* p) {
    if (demo_state(a) == DEMO_DRAW_UP) aSEN_setup_think_proc(a, p, 15);
}
void wharf_end_wait(Actor* a, Game_play* p) {
    if (demo_state(a) != DEMO_AT_PIER) return;
    s32 step = 16;
    if (going_back(a)) {
        const bool own = common_data.island_home != nullptr && player_record() != nullptr &&
                         mPr_CheckCmpPersonalID(&common_data.island_home->personal_id, &player_record()->personal_id);
        // Only coming back from his own island leads to step 17, whose line asks whether others
        // may pass; from another player's island it is step 18. On the way out step 16 is used.
        step = own ? 17 : 18;
    }
    mMsg_sound_unset_voice_silent(window(), 1);
    aSEN_setup_think_proc(a, p, step);
}
void ride_off_end_wait(Actor* a, Game_play* p) {
    if (demo_state(a) != DEMO_ANCHORED) return;
    if (!going_back(a)) {
        if (mFI_CheckInIsland()) {
            const Private_info* pr = player_record();
            const s32 f = pr != nullptr ? pr->destiny_kind : 0;
            // Kinds 1 to 5 pick one bit each and 0 sets none. Kind 3, for example, takes
            // destiny_pact[2], 0x2000000.
            if (f >= 1 && f <= 5) mISL_SetNowPlayerAction(destiny_pact[f - 1]);
            const s32 sex = pr != nullptr ? pr->sex : -1;
            if (sex == 0 || sex == 1) mISL_SetNowPlayerAction(sex_pact[sex]);
        }
        aSEN_setup_think_proc(a, p, 20);
    } else {
        // The trip is over, so the destination is dropped. wharf_end_wait and passage_permission
        // needed it until now.
        common_data.island_home = nullptr;
        aSEN_setup_think_proc(a, p, 21);
    }
    release_shutter(p);
}

struct Step {
    aNPC_actor_proc main, init, request;
    s8 talk_row;
    u8 resume;
    s16 anime;
};
// The row number is the step. Steps without a main function wait for a talk, and aSEN_talk_end_chk
// moves them on through the resume column. A trip runs 8, then 9 or 10, 11, 12 or 13, 14 if the
// song's talk ends early, 15, one of 16 to 18, 19, and ends in 20 or 21.
const Step dt_tbl[aSEN_STEP_NUM] = {
    {nullptr, start_wait_init, norm_talk_request, 0, 0, 127},
    {nullptr, start_wait_init, norm_talk_request, 1, 1, 127},
    {nullptr, start_wait_init, norm_talk_request, 2, 2, 127},
    {nullptr, start_wait_init, norm_talk_request, 3, 3, 127},
    {nullptr, start_wait_init, norm_talk_request, 4, 4, 127},
    {nullptr, start_wait_init, norm_talk_request, 5, 5, 127},
    {nullptr, start_wait_init, norm_talk_request, 6, 6, 127},
    {nullptr, start_wait_init, norm_talk_request, 7, 7, 127},
    {ride_on_end_wait, ride_on_init, no_talk_request, 0, 8, 127},
    {nullptr, start_call_init, force_talk_request, 0, 11, 127},
    {nullptr, start_call_init, force_talk_request, 1, 11, 127},
    {sing_start_wait, sing_start_init, no_talk_request, 0, 11, 126},
    {nullptr, nullptr, force_talk_request, 2, 14, 126},
    {nullptr, nullptr, force_talk_request, 3, 14, 126},
    {wharf_start_wait, nullptr, no_talk_request, 0, 14, 126},
    {wharf_end_wait, wharf_end_init, no_talk_request, 0, 15, 127},
    {nullptr, arrive_call_init, force_talk_request, 4, 19, 127},
    {nullptr, arrive_call_init, force_talk_request, 5, 19, 127},
    {nullptr, arrive_call_init, force_talk_request, 6, 19, 127},
    {ride_off_end_wait, ride_off_init, no_talk_request, 0, 19, 127},
    {nullptr, out_of_service_v_init, norm_talk_request, 8, 20, 127},
    {nullptr, out_of_service_i_init, norm_talk_request, 9, 21, 128},
};

void set_request_act(Npc_actor* npc) { aNS_set_request_act(npc, aNS_SPECIAL_PRIORITY, aNS_special_act(kVariant), 2); }

void none_act(Actor*, Game_play*, s32) {}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    Npc_Sendo* s = sen(a);
    if (phase == 0) {
        s->npc.think_interrupts = 0;
        s->npc.special_act_proc = none_act;
        set_request_act(&s->npc);
        // When the demo is on its way back he starts at step 7, the question on the island;
        // otherwise the player's record and the list of islands decide.
        aSEN_setup_think_proc(a, p, going_back(a) ? 7 : aSEN_get_talk_start_wait_v_think_idx(a));
        return;
    }
    // Puts him back into the special act when action_step reads 255 under some other action;
    // without this he would stay in that action.
    if (s->npc.action_step == 255 && s->npc.action != aNS_special_act(kVariant)) set_request_act(&s->npc);
    if (s->think_main != nullptr) s->think_main(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase != 0) {
        aNS_schedule_main(a, p);
        return;
    }
    Npc_actor* npc = &sen(a)->npc;
    npc->greeting_timer = -1;
    npc->talk_anime = 127;
    a->talk_distance = 60.0f;
    npc->bg_check_mode = 1;
    npc->shadow_kind = 0;
    a->flags |= 0x10;
    a->col_status.weight = 254;
    npc->own_matrix = 1;
    a->shape_info.rot.y = 0x38E3;
    npc->target_angle = 0x38E3;
    aNS_schedule_init(a, p, think_proc, kVariant);
}

void move(Actor* a, Game_play* p) { aSEN_actor_move(a, p); }
// The profile's draw slot does nothing; the real drawing function, aSEN_actor_draw, is handed over
// in ct_data.
void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {move, aSEN_actor_draw, 5, no_talk_request, aSEN_talk_init, aSEN_talk_end_chk, 0};

}  // namespace

u8* aSEN_island_flags(Home_info* home) { return home != nullptr ? &home->island.island_flags : nullptr; }

// Lists the islands that exist and are either open to others or the player's own. The entries
// point into the save data, not at copies, so a flag changed through one of them changes the save.
// At most four are written.
s32 aSEN_make_home_list(Npc_Sendo* s) {
    s32 n = 0;
    for (s32 h = 0; h < 4; h++) {
        Home_info* home = &Save_Get(homes)[h];
        const u8 flags = *aSEN_island_flags(home);
        if (!(flags & aSEN_ISLAND_THERE)) continue;
        const bool own = player_record() != nullptr && mPr_CheckCmpPersonalID(&home->personal_id, &player_record()->personal_id);
        if ((flags & aSEN_ISLAND_OPEN) || own) s->island_homes[n++] = home;
    }
    return n;
}

s32 aSEN_chk_my_island(void) {
    if (visitor()) return 0;
    const s32 h = mHS_get_arrange_idx(common_data.player_no);
    if (h < 0 || h > 3) return 0;
    // Bits 3 to 5 of size_info must hold more than 3. A value of 0x20 gives 4 and counts; 0x18
    // gives 3 and does not.
    return ((Save_Get(homes)[h].size_info >> 3) & 7) > 3 ? 1 : 0;
}

namespace {
s32 chk_island_talk() {
    return aSEN_chk_my_island() && player_record() != nullptr &&
           (player_record()->state_flags & aSEN_ISLAND_TALK_BIT) == 0;
}
}  // namespace

// More than a query: choosing step 4 or 5 sets its flag in the player's record, so the next call
// goes on to a later case. The order is a priority: first meeting, own island, April fool, then
// the number of islands. Visitors skip straight to the last.
s32 aSEN_get_talk_start_wait_v_think_idx(Actor* actor) {
    Npc_Sendo* s = sen(actor);
    Private_info* pr = player_record();
    if (!visitor() && pr != nullptr) {
        if ((pr->state_flags & aSEN_MET_BIT) == 0) {
            pr->state_flags |= aSEN_MET_BIT;
            return 4;
        }
        if (chk_island_talk()) {
            pr->state_flags |= aSEN_ISLAND_TALK_BIT;
            return 5;
        }
        const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
        if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->talk_chk_proc(aSEN_NPC_ID) == 0) return 6;
    }
    if (s->island_count == 0) return 0;
    if (s->island_count == 1) return s->my_island ? 1 : 2;
    return 3;
}

s32 aSEN_get_msg_no(Actor* actor, s32 msg) {
    if (msg == MSG_SONG_TO || msg == MSG_SONG_BACK) {
        const Boat_demo_actor* d = demo_of(actor);
        const s32 base = msg_base_no[(going_back(actor) ? 2 : 0) + (female() ? 1 : 0)];
        const s32 chosen = d != nullptr ? d->song_msg : 0;
        // The demo's choice counts only if it lies within the five songs for this direction and
        // sex. A female player coming back has base 12648, so 12648 to 12652 are accepted and all
        // else, including a missing demo, gives 12648.
        return chosen >= base && chosen <= base + 4 ? chosen : base;
    }
    // Ordinary lines have a twin for female players 210 further on, so 12403 becomes 12613.
    return female() ? msg + MSG_FEMALE_OFFSET : msg;
}

// The one place where a step begins. A step out of range is ignored and the current one goes on.
void aSEN_setup_think_proc(Actor* actor, Game_play* play, s32 step) {
    Npc_Sendo* s = sen(actor);
    if (step < 0 || step >= aSEN_STEP_NUM) return;
    const Step& r = dt_tbl[step];
    s->think_step = (u8)step;
    s->think_main = r.main;
    s->npc.talk_request_proc = r.request;
    s->talk_index = r.talk_row;
    s->resume_step = r.resume;
    if (const Npc_clip* clip = aNS_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, r.anime, 0);
    // Runs last so that a step's own set-up can override what was taken from the table and may
    // rely on the step being in place.
    if (r.init != nullptr) r.init(actor, play);
}

s32 aSEN_talk_init(Actor*, Game_play*) {
    mDemo_Set_ListenAble();
    return 1;
}

s32 aSEN_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Sendo* s = sen(actor);
    // Comes before the check for the talk's end, so that an answer or a changed resume_step from
    // this frame is still used when the step is read below.
    if (s->talk_process != nullptr) s->talk_process(actor, play);
    if (aNS_talk_running(actor)) return 0;
    s32 step = s->resume_step;
    // The first-meeting and island lines are heard once.
    if (step == 4 || step == 5) step = aSEN_get_talk_start_wait_v_think_idx(actor);
    aSEN_setup_think_proc(actor, play, step);
    return 1;
}

// Builds his place from the boat's position, its Y and Z rotation and a fixed offset in the boat's
// own axes, so he swings with the hull. His own turn is applied after the offset and so rotates
// him on the spot. The matrix is kept for drawing, and its origin becomes his world position.
void aSEN_set_matrix(Actor* actor) {
    Npc_Sendo* s = sen(actor);
    const Boat_demo_actor* d = demo_of(actor);
    if (d == nullptr || d->boat == nullptr) return;
    const Actor* boat = d->boat;
    Matrix_push();
    Matrix_translate(boat->world.position.x, boat->world.position.y, boat->world.position.z, 0);
    Matrix_RotateY(boat->shape_info.rot.y, 1);
    Matrix_RotateZ(boat->shape_info.rot.z, 1);
    Matrix_translate(-8.0f, 20.0f, -34.0f, 1);
    Matrix_RotateY(actor->shape_info.rot.y, 1);
    Matrix_get(&s->matrix);
    Matrix_Position_Zero(&actor->world.position);
    Matrix_pull();
    s->npc.base_angle = boat->shape_info.rot;
}

void aSEN_actor_ct(Actor* actor, Game_play* play) {
    // If the common constructor refuses, nothing of his own is set up.
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Sendo* s = sen(actor);
    s->present_music = mNT_get_new_music_live_version(aSEN_MUSIC_GIVER);
    s->island_count = (u8)aSEN_make_home_list(s);
    s->my_island = (u8)aSEN_chk_my_island();
}

void aSEN_actor_dt(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    // The demo may outlive him, so its pointer to him is cleared, but only if it still means this
    // actor and not a successor.
    if (Boat_demo_actor* d = demo_of(actor); d != nullptr && d->boatman == actor) d->boatman = nullptr;
    release_shutter(play);
}

void aSEN_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aSEN_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }

void aSEN_set_anime_current(Actor* actor) {
    Npc_Sendo* s = sen(actor);
    cKF_FrameControl& fc = s->npc.body_skeleton.frame_ctrl;
    const f32 length = fc.end - fc.start;
    // The speed is the distance to the song's place in the animation, wrapped forward. From 1 to
    // 41, at fraction 0.25 and frame 9, it is 1 + 10 - 9 = 2. At fraction 0 and frame 39 it is
    // -38, and adding the length of 40 gives 2, so he passes the loop point instead of playing
    // backwards.
    f32 speed = fc.start + s->song_counter.fraction * length - fc.current;
    if (speed < 0.0f) speed += length;
    // The engine plays the body animation at the start of its frame with the
    // frame control's speed and only then copies the NPC's speed into it:
    // set there, this very frame's step lands on the song's place. Through
    // the NPC's speed alone it would land a frame late, off by whatever the
    // last step was off, and the error would swing on for ever.
    fc.speed = speed;
    s->npc.anime_speed = speed;
}

void aSEN_actor_move(Actor* actor, Game_play* play) {
    // Done before the common move, so that the move works with this frame's boat position.
    aSEN_set_matrix(actor);
    Npc_Sendo* s = sen(actor);
    bool new_unit = false;
    if (s->npc.keep_anime_speed == 1) {
        // Left as it was while his song does not sound.
        const Na_kappa_counter before = s->song_counter;
        const bool sounding = sAdos_GetKappaCounter(&s->song_counter) == 0;
        // Also run while no song sounds: the counter then stands still, so once his step has
        // reached that place the speed becomes 0 and he holds the pose.
        aSEN_set_anime_current(actor);
        new_unit = sounding && before.bar != s->song_counter.bar;
    }
    aNS_move_plain(actor, play);
    // Once a unit of the song, so the log shows the animation keeping step:
    // the frame his step has reached against the song's place in its unit.
    if (new_unit) {
        const cKF_FrameControl& fc = s->npc.body_skeleton.frame_ctrl;
        pc_log("[PC] npc D072: song unit %d at %.3f, animation speed %.2f to frame %.2f of %.2f-%.2f\n",
               (int)s->song_counter.bar, (double)s->song_counter.fraction, (double)s->npc.anime_speed,
               (double)fc.current, (double)fc.start, (double)fc.end);
    }
}

void aSEN_actor_draw(Actor* actor, Game_play* play) {
    // Loads the matrix built in aSEN_set_matrix, boat tilt included, before the common drawing.
    Matrix_put(&sen(actor)->matrix);
    aNS_actor_draw(actor, play);
}

Actor_profile actor_profile_196 = {
    aSEN_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aSEN_NPC_ID, 3, {}, sizeof(Npc_Sendo),
    aSEN_actor_ct,   aSEN_actor_dt,  aSEN_actor_init, draw_none, aSEN_actor_save,
};
