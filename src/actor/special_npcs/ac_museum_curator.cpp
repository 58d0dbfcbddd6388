// The museum curator on the special NPC frame (indoor engine): his day of
// dozing and sleeping, his opening messages, the donation talk with its
// checks of skeletons and collections, and the music item he hands out.
#include "ac_museum_curator.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_museum.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "sound/s_audio.h"
#include "libcq/qrand.h"
#include "collision/m_collision_obj.h"
#include "pc_main.h"
#include "player_records/m_private_types.h"

// Runs an indoor character who idles by the clock and takes items from the player into the
// museum's collections. The schedule, think and act callbacks pick one of three idle actions,
// while a separate table of talk states drives each conversation. A talk begins in
// aCR_set_talk_info, which chooses the opening message and the first state; aCR_talk_init then
// enters that state and aCR_talk_end_chk runs it until the talk demo is over. An offered item
// passes through the menu, the handover clip and aCR_get_donate_idx, whose row in aCR_donate_act
// gives both the reply and the next state. The states share give_item, give_pocket and
// check_msg_no, so those must be set before the states that read them.
static_assert(sizeof(Npc_Curator) == 3496, "the curator's class is the engine's record and 56 bytes of his own");

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;

// The cast relies on npc being the first member of Npc_Curator and on the profile reserving
// sizeof(Npc_Curator) for the actor.
Npc_Curator* cr(Actor* a) { return reinterpret_cast<Npc_Curator*>(a); }
// Looked up again at every use rather than kept, and the callers test the result for null before
// reading it.
HandOverItem_clip* hand_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

// ---- the museum's items ---------------------------------------------------------------

enum : u16 {
    // Fossils and paintings take four consecutive item numbers per exhibit, insects and fish one.
    // So 7980-8079 is 100 numbers for 25 fossils, and 4780-4839 is 60 numbers for 15 paintings.
    FOSSIL_FIRST = 7980,
    FOSSIL_LAST = 8079,
    ART_FIRST = 4780,
    ART_LAST = 4839,
    INSECT_FIRST = 11520,
    INSECT_LAST = 11567,
    FISH_FIRST = 8960,
    FISH_LAST = 9007,
    UNKNOWN_FOSSIL = 9489,
    INSECT_SPECIAL = 11548,
};
enum { FOSSIL_COUNT = 25, ART_COUNT = 15, INSECT_COUNT = 48, FISH_COUNT = 48 };

// First and last item number of the seven skeletons, both inclusive. Three parts of four numbers
// make a span of 12; the last skeleton has two parts and spans 8. Numbers from 8060 on are single
// fossils and belong to no skeleton.
const u16 fossil_ftr_start[7] = {7980, 7992, 8004, 8016, 8028, 8040, 8052};
const u16 fossil_ftr_end[7] = {7991, 8003, 8015, 8027, 8039, 8051, 8059};
const u16 trikera_parts[] = {7980, 7984, 7988};
const u16 trex_parts[] = {7992, 7996, 8000};
const u16 bront_parts[] = {8004, 8008, 8012};
const u16 stego_parts[] = {8016, 8020, 8024};
const u16 ptera_parts[] = {8028, 8032, 8036};
const u16 hutaba_parts[] = {8040, 8044, 8048};
const u16 mammoth_parts[] = {8052, 8056};
struct Fossil_parts {
    s32 count;
    const u16* parts;
};
// Indexed by the type that aCR_get_fossil_type returns. The count is kept beside the list because
// the last skeleton has two parts, not three.
const Fossil_parts fossil_parts[7] = {{3, trikera_parts}, {3, trex_parts},  {3, bront_parts},  {3, stego_parts},
                                      {3, ptera_parts},   {3, hutaba_parts}, {2, mammoth_parts}};
// The line for a finished skeleton, by the same type index as fossil_parts.
const s32 msg_no_table[7] = {12152, 12153, 12154, 12155, 12156, 12157, 12158};
// The single fossils the curator names one by one.
const u16 single_fossils[5] = {8060, 8064, 8068, 8072, 8076};

// Opening messages: time (asleep, dozing, night) within greeted within
// resident within all complete.
const s32 opening_msg_no[24] = {
    12171, 12172, 12172, 12173, 12181, 12174,  // visitor
    12110, 12111, 12111, 12113, 12182, 12114,  // resident
    12115, 12116, 12116, 12117, 12180, 12118,  // all complete
    12115, 12116, 12116, 12117, 12180, 12118,
};

// Indexed by item number minus 11520, so the order must follow the item numbers: item 11524 gives
// index 4 and message 14935.
const s32 insect_msg_no[48] = {
    14934, 14934, 14934, 14934, 14935, 14935, 14941, 14935, 14942, 14936, 14936, 14936, 14943, 14937, 14937, 14938,
    14938, 14938, 14938, 14939, 14939, 14939, 14945, 14946, 14940, 14940, 14947, 14948, 14934, 14939, 14939, 14944,
    14955, 14953, 14949, 14956, 14952, 14954, 14950, 14951, 15044, 15051, 15046, 15047, 15045, 15048, 15050, 15049,
};
// Indexed by item number minus 8960: item 8963 gives index 3 and message 14976.
const s32 fish_msg_no[48] = {
    14957, 14958, 14957, 14976, 14957, 14957, 14958, 14959, 14957, 14960, 14961, 14957, 14958, 14962, 14957, 14957,
    14957, 14963, 14958, 14977, 14958, 14964, 14957, 14973, 14965, 14966, 14958, 14958, 14974, 14967, 14973, 14969,
    14972, 14978, 14967, 14975, 14957, 14970, 14971, 14968, 15036, 15037, 15038, 15039, 15040, 15041, 15042, 15043,
};

// Questions answered in states 15, 16 and 17.
const s32 chk_msg_num[3] = {12134, 12143, 12147};
enum { MSG_SHOW_SOMETHING = 12130, MSG_DONATE_QUESTION = 12112, MSG_ASK_SHOW = 12127, MSG_ASK_SURE = 12128 };
// MSG_NOT_COMPLETE equals the last entry of chk_msg_num. collection_check sends it and goes to
// state 17, which waits for an answer to that same number, so the two must change together.
enum { MSG_NOT_ALL = 12150, MSG_ALL = 12151, MSG_NOT_COMPLETE = 12147, MSG_SKELETON_NOT_YET = 12164 };
enum { MSG_NEW_FISH = 12169, MSG_MUSIC = 633 };

// The four collections, in the order of the donate_act rows.
enum { COL_FOSSIL = 0, COL_ART = 1, COL_FISH = 2, COL_INSECT = 3 };
const s32 complete_msg[4] = {12165, 12149, 12170, 12168};
// The four sizes add up to aCR_ALL_EXHIBITS (25 + 15 + 48 + 48 = 136).
const s32 collection_size[4] = {FOSSIL_COUNT, ART_COUNT, FISH_COUNT, INSECT_COUNT};

// Turns an item number into a collection and an exhibit index within it. The division by 4 maps
// the four numbers of one fossil or painting to one exhibit: 8064 gives (8064 - 7980) / 4 = 21.
// Items outside the four ranges return -1 and set the index to -1, so callers must test the result
// before using it.
s32 collection_of(u16 item, s32* index) {
    if (item >= FOSSIL_FIRST && item <= FOSSIL_LAST) {
        *index = (item - FOSSIL_FIRST) / 4;
        return COL_FOSSIL;
    }
    if (item >= ART_FIRST && item <= ART_LAST) {
        *index = (item - ART_FIRST) / 4;
        return COL_ART;
    }
    if (item >= FISH_FIRST && item <= FISH_LAST) {
        *index = item - FISH_FIRST;
        return COL_FISH;
    }
    if (item >= INSECT_FIRST && item <= INSECT_LAST) {
        *index = item - INSECT_FIRST;
        return COL_INSECT;
    }
    *index = -1;
    return -1;
}

// Returns the record of one exhibit: 1-4 stands for the town's player who gave it, 5 for a player
// who has left, and other values are treated as not displayed. The default branch takes insects,
// so a collection of -1 must not get here.
s32 display_info(s32 collection, s32 index) {
    switch (collection) {
    case COL_FOSSIL:
        return mMmd_FossilInfo(index);
    case COL_ART:
        return mMmd_ArtInfo(index);
    case COL_FISH:
        return mMmd_FishInfo(index);
    default:
        return mMmd_InsectInfo(index);
    }
}

s32 displayed_in(s32 collection) {
    switch (collection) {
    case COL_FOSSIL:
        return mMmd_CountDisplayedFossil();
    case COL_ART:
        return mMmd_CountDisplayedArt();
    case COL_FISH:
        return mMmd_CountDisplayedFish();
    default:
        return mMmd_CountDisplayedInsect();
    }
}

// ---- strings ------------------------------------------------------------------------

void set_item_name_str(u16 item) {
    // The name is handled as a field of 10 bytes with a measured length, not as a terminated
    // string, so the size here and the 10 passed below belong together.
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(item));
}

void set_other_player_name_str(s32 player_index) {
    // Guards the index into the saved player records; -1, which means that no other player is
    // concerned, leaves the string unchanged.
    if (player_index < 0 || player_index >= PLAYER_NUM) return;
    mMsg_Set_free_str(
        window(), 0, Save_Get(private_info)[player_index].personal_id.player_name,
        mMsg_Get_Length_String(Save_Get(private_info)[player_index].personal_id.player_name, PLAYER_NAME_LEN));
}

// Can be null, so the callers check it before touching the pockets.
Private_info* player_record() { return common_data.now_private; }

// ---- idle actions ---------------------------------------------------------------------

void wait_init(Actor* a, Game_play*) {
    Npc_actor* npc = &cr(a)->npc;
    npc->condition_flags = 0;
    npc->head_step_y = 1024;
    npc->target_angle = 0;
    npc->turn_step = 1024;
}
void sleep_wait_init(Actor* a, Game_play* p) {
    wait_init(a, p);
    cr(a)->doze_timer = aCR_DOZE_FRAMES;
}
void sleep_wait(Actor* a, Game_play* p) {
    // The timer counts down before the test, so with 360 loaded the switch to sleep comes on the
    // 360th call.
    if (--cr(a)->doze_timer <= 0) aCR_setupAction(a, p, aCR_IDLE_ASLEEP);
}
void sleep_init(Actor* a, Game_play*) {
    Npc_actor* npc = &cr(a)->npc;
    // Asleep, he takes no head requests, and his head step drops from 1024 to 256. wait_init
    // clears the flag again and restores the step when he wakes or dozes.
    npc->condition_flags = aNPC_COND_NO_HEAD_REQUEST;
    npc->head_step_y = 256;
}

// These three tables share the idle action as index: awake, dozing, asleep. Awake and dozing use
// the same sequence and differ in the countdown that dozing runs.
const s16 animeSeqNo[aCR_IDLE_NUM] = {6, 6, 10};
const aNPC_actor_proc idle_process[aCR_IDLE_NUM] = {nullptr, sleep_wait, nullptr};
const aNPC_actor_proc idle_init[aCR_IDLE_NUM] = {wait_init, sleep_wait_init, sleep_init};
const aNS_action_table idle_table = {animeSeqNo, idle_process, idle_init, aCR_IDLE_NUM};

// ---- schedule, think, act -----------------------------------------------------------

void set_request_act(Npc_actor* npc) { aNS_request_special_act(npc, kVariant, 2); }

// Phase 0 chooses the idle action, phase 1 changes the act data, and the other phases run the
// process of the current idle action.
void act_proc(Actor* a, Game_play* p, s32 phase) {
    Npc_Curator* c = cr(a);
    switch (phase) {
    case 0:
        c->npc.action_step = 0;
        // By day an idle_action of awake leads to dozing first, anything else straight to sleep.
        // think_proc presets asleep when he is set up by day, so he is found sleeping on entry;
        // aCR_talk_init sets awake, so after a talk he dozes for 360 frames before he sleeps
        // again.
        if (aCR_check_sleep_time()) aCR_setupAction(a, p, c->idle_action == aCR_IDLE_AWAKE ? 1 : 2);
        else aCR_setupAction(a, p, aCR_IDLE_AWAKE);
        return;
    case 1:
        aNS_act_chg_data(a);
        return;
    default:
        aNS_run_process(a, p, c->idle_process);
        return;
    }
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    Npc_Curator* c = cr(a);
    if (phase == 0) {
        // Must be set before the act is requested, because act_proc reads idle_action to decide
        // between dozing and sleeping.
        c->idle_action = aCR_check_sleep_time() ? aCR_IDLE_ASLEEP : aCR_IDLE_AWAKE;
        c->npc.special_act_proc = act_proc;
        set_request_act(&c->npc);
        return;
    }
    // A step of 255 marks the act as finished, so it is requested again.
    if (c->npc.action_step == 255) {
        set_request_act(&c->npc);
        return;
    }
    // The clock may change the idle action only while his own act is running, not during another
    // action.
    if (c->npc.action != aNS_special_act(kVariant)) return;
    if (aCR_check_sleep_time()) {
        // Tests for awake alone, so a doze or sleep already under way is not restarted. On the
        // other side only sleep is ended: a doze still running at 18:00 first counts down to sleep
        // and is then turned to awake here.
        if (c->idle_action == aCR_IDLE_AWAKE) aCR_setupAction(a, p, aCR_IDLE_DOZING);
    } else if (c->idle_action == aCR_IDLE_ASLEEP) {
        aCR_setupAction(a, p, aCR_IDLE_AWAKE);
    }
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, kVariant);
    else aNS_schedule_main(a, p);
}

// ---- the talk states ---------------------------------------------------------------

void go(Actor* a, Game_play* p, s32 state) { cr(a)->setup_talk_action(a, p, state); }

// Continues with msg_no and remembers it as the message the next state waits for.
void check_and_continue(Actor* a, s32 msg_no) {
    cr(a)->check_msg_no = msg_no;
    aNS_continue_msg(msg_no, false);
}

// Compares the displayed count with the size of the collection, after the new item has been
// requested for display. A complete collection goes to state 33, which adds the line about the
// whole museum; an incomplete one goes to state 17, which asks whether there is more to show.
void collection_check(Actor* a, Game_play* p, s32 collection) {
    const bool complete = displayed_in(collection) >= collection_size[collection];
    check_and_continue(a, complete ? complete_msg[collection] : MSG_NOT_COMPLETE);
    go(a, p, complete ? 33 : 17);
}

// Runs for new fossils other than the five single ones. A type of -1 stops before the parts check
// and gets the "not yet" line. State 32 follows either way, so that the whole fossil collection is
// checked next.
void skeleton_check(Actor* a, Game_play* p) {
    const s32 type = aCR_get_fossil_type(cr(a)->give_item);
    const bool done = type >= 0 && aCR_chk_fossil_parts_complete_sub(type);
    check_and_continue(a, done ? msg_no_table[type] : MSG_SKELETON_NOT_YET);
    go(a, p, 32);
}

// Tells about the insect after it has been put on display; state 31 then checks the collection.
// Insect 11548 does not come through here, since its row leads by states 21 and 28 straight to the
// collection check.
void insect_explanation(Actor* a, Game_play* p) {
    const s32 n = cr(a)->give_item - INSECT_FIRST;
    check_and_continue(a, n >= 0 && n < INSECT_COUNT ? insect_msg_no[n] : MSG_NOT_COMPLETE);
    go(a, p, 31);
}

// State 1: the first talk of a visit goes on to the museum report.
void talk_report(Actor* a, Game_play* p) {
    if (!aNS_wait_msg_end(-1)) return;
    aNS_continue_msg(aCR_get_msg_no_after_talk(), false);
    go(a, p, 0);
}
// State 2: donate, ask, or the report.
void talk_donate_question(Actor* a, Game_play* p) {
    s32 choice = -1;
    if (!aNS_wait_answer(MSG_DONATE_QUESTION, &choice)) return;
    // Answer 0 opens the item menu through state 5, 1 asks about showing something, 2 gives the
    // report through state 1, and anything else lets the talk end in state 0.
    go(a, p, choice == 0 ? 5 : choice == 1 ? 3 : choice == 2 ? 1 : 0);
}
void talk_ask_show(Actor* a, Game_play* p) {
    s32 choice = -1;
    if (!aNS_wait_answer(MSG_ASK_SHOW, &choice)) return;
    go(a, p, choice == 0 ? 4 : 0);
}
void talk_ask_sure(Actor* a, Game_play* p) {
    s32 choice = -1;
    if (!aNS_wait_answer(MSG_ASK_SURE, &choice)) return;
    go(a, p, choice == 0 ? 5 : 0);
}
void talk_before_menu(Actor* a, Game_play* p) {
    if (aNS_wait_msg_end(-1)) go(a, p, 6);
}
void talk_close_init(Actor*, Game_play*) { aNS_wait_close_init(); }
void talk_close(Actor* a, Game_play* p) {
    if (aNS_wait_close()) go(a, p, 7);
}
// States 5 to 7 run in order: the message must end and the window must close before the item menu
// is opened.
void talk_menu_init(Actor*, Game_play* p) { aNS_wait_menu_init(p, 1, 15, 0); }
void talk_menu(Actor* a, Game_play* p) {
    Npc_Curator* c = cr(a);
    u16 item = 0;
    s32 pocket = -1;
    if (!aNS_wait_menu(p, &item, &pocket)) return;
    c->give_item = item;
    c->give_pocket = pocket;
    // With nothing chosen there is no item to take, so the handover states 8 and 9 are skipped and
    // state 10 answers with row 0.
    go(a, p, item != 0 ? 8 : 10);
}
// State 8: the player holds the item out.
void talk_offered(Actor* a, Game_play* p) {
    const HandOverItem_clip* clip = hand_clip();
    if (clip != nullptr && clip->request_mode == 2) go(a, p, 9);
}
void talk_take_init(Actor*, Game_play*) {
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, aNS_CODE_TAKE);
    // Set on entry, so that talk_take can wait for the clip's request_mode to reach this same 8.
    if (HandOverItem_clip* clip = hand_clip()) clip->target_reaction = 8;
}
void talk_take(Actor* a, Game_play* p) {
    const HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->request_mode != 8) return;
    // Talk animation 32 stays set until talk_given_back or talk_displayed resets it to -1.
    cr(a)->npc.talk_anime = 32;
    go(a, p, 10);
}
void talk_reopen_init(Actor*, Game_play*) { aNS_wait_reopen_init(true); }
// State 10: the reaction to what was shown.
void talk_react(Actor* a, Game_play* p) {
    if (!aNS_wait_reopen()) return;
    Npc_Curator* c = cr(a);
    s32 player = -1;
    // The row decides both the line and the next state. A new painting, say: row 21 plus a random
    // 0-2, message 12144-12146, then state 18.
    s32 row = aCR_get_donate_idx(c->give_item, &player);
    if (row == aCR_DONATE_NEW_PAINTING) {
        // One of three lines, equally likely.
        const s32 pick = (s32)(fqrand() * 3.0f);
        // The clamp keeps the row within the three painting lines even if the random value reached
        // 1.0 and gave 3.
        row += pick < 0 ? 0 : pick > 2 ? 2 : pick;
    }
    const s32 msg = aCR_donate_act[row].msg_no;
    pc_log("[PC] curator: item %04X shown, line %d\n", (unsigned)c->give_item, (int)msg);
    // The names go into the message strings before the message that may use them is started.
    if (player >= 0) set_other_player_name_str(player);
    if (c->give_item != 0) set_item_name_str(c->give_item);
    aNS_continue_msg(msg, true);
    go(a, p, aCR_donate_act[row].next_state);
}
// States 11 and 12: the item goes back.
void talk_give_back(Actor* a, Game_play* p) {
    // Two parallel chains of two steps each: 11, 13, 15 for items not collected or unidentified,
    // and 12, 14, 16 for items already displayed. They end in different questions of chk_msg_num,
    // so the step of 2 depends on the state numbering.
    if (aNS_wait_code(10)) go(a, p, cr(a)->talk_step + 2);
}
void talk_lock_init(Actor*, Game_play*) { aNS_wait_handover_init(); }
void talk_given_back(Actor* a, Game_play* p) {
    if (!aNS_wait_handover()) return;
    cr(a)->npc.talk_anime = -1;
    go(a, p, cr(a)->talk_step + 2);
}
// States 15-17: show something else?
void talk_again(Actor* a, Game_play* p) {
    const s32 state = cr(a)->talk_step;
    s32 choice = -1;
    if (!aNS_wait_answer(chk_msg_num[state - 15], &choice)) return;
    if (choice == 0) {
        // State 17 changes state without setting a message here; for states 15 and 16 the next
        // message is chosen in this function.
        if (state != 17) aNS_continue_msg(MSG_SHOW_SOMETHING, false);
        go(a, p, 5);
    } else {
        if (state != 17) aNS_continue_msg(aCR_get_msg_no_after_talk(), false);
        go(a, p, 0);
    }
}
// States 18-23: the item is put away.
void talk_put_away(Actor* a, Game_play* p) {
    // Adding 7 leads each put-away state to its display state: 18 to 25 painting, 19 to 26
    // skeleton part, 20 to 27 single fossil, 21 to 28 insect 11548, 22 to 29 other insect, 23 to
    // 30 fish. Renumbering either group breaks the pairing.
    if (aNS_wait_code(14)) go(a, p, cr(a)->talk_step + 7);
}
void talk_fish(Actor* a, Game_play* p) {
    // Waits until the line for a new fish is the current message, then sets the line for this fish
    // to follow it. Unlike an insect, a fish is explained before it is put away, which is why
    // state 24 goes to 23 and not the other way round.
    if (mMsg_Get_msg_num(window()) != MSG_NEW_FISH) return;
    const s32 n = cr(a)->give_item - FISH_FIRST;
    aNS_continue_msg(n >= 0 && n < FISH_COUNT ? fish_msg_no[n] : MSG_NOT_COMPLETE, false);
    go(a, p, 23);
}
// States 25-30: the item becomes an exhibit.
void talk_display_init(Actor* a, Game_play*) {
    Npc_Curator* c = cr(a);
    // The pocket is emptied only when the museum accepted the item, so a refused item stays with
    // the player. This runs on entering the state, ahead of the completeness checks in
    // talk_displayed.
    if (mMmd_RequestMuseumDisplay(c->give_item) == 1 && c->give_pocket >= 0 && player_record() != nullptr)
        mPr_SetPossessionItem(player_record(), c->give_pocket, 0, 0);
    aNS_wait_handover_init();
}
void talk_displayed(Actor* a, Game_play* p) {
    if (!aNS_wait_handover()) return;
    cr(a)->npc.talk_anime = -1;
    // The display state tells what was given, and with it which check comes next. State 30, the
    // fish, is the default.
    switch (cr(a)->talk_step) {
    case 25:
        collection_check(a, p, COL_ART);
        return;
    case 26:
        skeleton_check(a, p);
        return;
    case 27:
        collection_check(a, p, COL_FOSSIL);
        return;
    case 28:
        collection_check(a, p, COL_INSECT);
        return;
    case 29:
        insect_explanation(a, p);
        return;
    default:
        collection_check(a, p, COL_FISH);
        return;
    }
}
void talk_after_insect(Actor* a, Game_play* p) {
    if (aNS_wait_answer(cr(a)->check_msg_no, nullptr)) collection_check(a, p, COL_INSECT);
}
void talk_after_skeleton(Actor* a, Game_play* p) {
    if (aNS_wait_answer(cr(a)->check_msg_no, nullptr)) collection_check(a, p, COL_FOSSIL);
}
void talk_complete(Actor* a, Game_play* p) {
    // States 31 to 33 wait for the message that the previous state stored in check_msg_no; passing
    // null means that no choice is read.
    if (!aNS_wait_answer(cr(a)->check_msg_no, nullptr)) return;
    // Reached when a collection has just been found complete. With all 136 exhibits displayed the
    // completion mail is also set; otherwise he says that other collections are still open.
    if (aCR_countDisplayed() >= aCR_ALL_EXHIBITS) {
        mMsm_SetCompMail();
        aNS_continue_msg(MSG_ALL, false);
    } else {
        aNS_continue_msg(MSG_NOT_ALL, false);
    }
    go(a, p, 0);
}
// State 34: the music item is due.
void talk_music_wait(Actor* a, Game_play* p) {
    if (aNS_wait_code(aNS_CODE_HAND_OVER)) go(a, p, 35);
}
void talk_music_init(Actor* a, Game_play*) {
    Npc_Curator* c = cr(a);
    // He hands the item over himself: the engine must not see the code.
    aNS_take_code();
    // The player receives the item here, at the start of the state; what talk_music shows
    // afterwards is the handover. It has to happen while music_item is still set, because
    // talk_music clears it.
    if (player_record() != nullptr) mPr_SetFreePossessionItem(player_record(), c->music_item, 0);
    mNT_present_new_music_live_version(aCR_MUSIC_GIVER);
    aNS_wait_handover_init();
    sAdo_OngenTrgStart(105, &c->npc.actor.world.position);
}
// Works over several frames. The first pass creates the item in his hand and remembers it in
// handover_item; later passes wait until his animation state is 1 and the clip names him as
// holder, then ask for mode 2 and go on to state 36. If the clip or the item cannot be had yet, it
// returns and tries again on the next call.
void talk_music(Actor* a, Game_play* p) {
    Npc_Curator* c = cr(a);
    HandOverItem_clip* clip = hand_clip();
    if (clip == nullptr || clip->birth_proc == nullptr || clip->chg_request_mode_proc == nullptr) return;
    if (c->npc.handover_item == nullptr) {
        if (c->music_item == 0) return;
        if (clip->birth_proc(c->music_item, 7, 0, a) == nullptr) return;
        clip->chg_request_mode_proc(a, 1);
        c->npc.handover_item = clip->item_actor;
        // Cleared once the item exists, so it is not created twice and aCR_set_talk_info does not
        // offer it again.
        c->music_item = 0;
        return;
    }
    if (c->npc.anime_state == 1 && clip->holder == a) {
        clip->chg_request_mode_proc(a, 2);
        go(a, p, 36);
    }
}
void talk_music_taken(Actor* a, Game_play* p) {
    const HandOverItem_clip* clip = hand_clip();
    // The handover is over when the clip no longer names him as holder. handover_item is released
    // after that, so his record keeps no pointer to an item he has given away.
    if (clip != nullptr && clip->holder == a) return;
    cr(a)->npc.handover_item = nullptr;
    go(a, p, 0);
}

// Indexed by talk state, like the two tables below, so a new state needs an entry in all three.
// State 0 has no process: nothing more is steered and the talk runs out by itself.
const aNPC_actor_proc talk_process[aCR_TALK_STATE_NUM] = {
    nullptr,              // 0
    talk_report,          // 1
    talk_donate_question, // 2
    talk_ask_show,        // 3
    talk_ask_sure,        // 4
    talk_before_menu,     // 5
    talk_close,           // 6
    talk_menu,            // 7
    talk_offered,         // 8
    talk_take,            // 9
    talk_react,           // 10
    talk_give_back,       // 11
    talk_give_back,       // 12
    talk_given_back,      // 13
    talk_given_back,      // 14
    talk_again,           // 15
    talk_again,           // 16
    talk_again,           // 17
    talk_put_away,        // 18
    talk_put_away,        // 19
    talk_put_away,        // 20
    talk_put_away,        // 21
    talk_put_away,        // 22
    talk_put_away,        // 23
    talk_fish,            // 24
    talk_displayed,       // 25
    talk_displayed,       // 26
    talk_displayed,       // 27
    talk_displayed,       // 28
    talk_displayed,       // 29
    talk_displayed,       // 30
    talk_after_insect,    // 31
    talk_after_skeleton,  // 32
    talk_complete,        // 33
    talk_music_wait,      // 34
    talk_music,           // 35
    talk_music_taken,     // 36
};
const aNPC_actor_proc talk_init_proc[aCR_TALK_STATE_NUM] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    talk_close_init,   // 6
    talk_menu_init,    // 7
    nullptr,
    talk_take_init,    // 9
    talk_reopen_init,  // 10
    nullptr, nullptr,
    talk_lock_init,    // 13
    talk_lock_init,    // 14
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    talk_display_init,  // 25
    talk_display_init, talk_display_init, talk_display_init, talk_display_init, talk_display_init,  // 26-30
    nullptr, nullptr, nullptr, nullptr,
    talk_music_init,  // 35
    nullptr,
};
// Animation 23 serves states 0 to 34; the music handover uses 28 in state 35 and 29 in state 36.
const s16 talk_anime[aCR_TALK_STATE_NUM] = {
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23,
    23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 23, 28, 29,
};
const aNS_talk_table talk_table = {talk_process, talk_init_proc, talk_anime, aCR_TALK_STATE_NUM};

// ---- construction ------------------------------------------------------------------

void move(Actor* a, Game_play* p) { aNS_move_plain(a, p); }
// Nothing is drawn before the engine installs the real draw on the first frame.
void draw_none(Actor*, Game_play*) {}

// Hands the frame his real draw, move and talk functions. The profile itself holds draw_none, and
// a change of draw belongs here.
const Npc_ct_data ct_data = {move, aCR_actor_draw, 5, aCR_talk_request, aCR_talk_init, aCR_talk_end_chk, 0};

}  // namespace

// The row order is fixed by the aCR_DONATE values, and groups of four follow the collection order
// fossil, painting, fish, insect. Row 8, for example, is a painting already given by another
// player: message 12136, then state 12 to hand it back.
const aCR_donate_row aCR_donate_act[aCR_DONATE_ROWS] = {
    {12131, 0},                                            // nothing shown
    {12132, 11},                                           // not collected
    {12133, 11},                                           // the unidentified fossil
    {12139, 12}, {12140, 12}, {12141, 12}, {12142, 12},    // given by this player
    {12135, 12}, {12136, 12}, {12137, 12}, {12138, 12},    // by another player of the town
    {12176, 12}, {12177, 12}, {12178, 12}, {12179, 12},    // by a player who left
    {12163, 20}, {12162, 20}, {12160, 20}, {12161, 20}, {12159, 20},  // 8060, 8064, 8068, 8072, 8076
    {12175, 19},                                           // another new fossil
    {12144, 18}, {12145, 18}, {12146, 18},                 // a new painting, one line at random
    {12167, 21},                                           // insect 11548
    {12166, 22},                                           // another new insect
    {12169, 24},                                           // a new fish
};

s32 aCR_check_sleep_time(void) {
    const s32 t = common_data.time.now_sec;
    // The start counts and the end does not: 21600 is already sleeping time, 64800 no longer.
    return t >= aCR_DAY_START && t < aCR_DAY_END ? 1 : 0;
}

s32 aCR_countDisplayed(void) {
    return mMmd_CountDisplayedFossil() + mMmd_CountDisplayedArt() + mMmd_CountDisplayedInsect() +
           mMmd_CountDisplayedFish();
}

s32 aCR_get_msg_no_after_talk(void) {
    const s32 n = aCR_countDisplayed();
    // Both limits belong to the lower step: 40 exhibits give 12121, 41 give 12122, 95 still 12122,
    // and 96 give 12123.
    if (n <= 0) return 12120;
    if (n <= 40) return 12121;
    if (n <= 95) return 12122;
    return 12123;
}

s32 aCR_opening_msg(s32 time, s32 greeted, s32 resident, s32 all_complete) {
    // The flags are reduced to 0 or 1 before they are weighted, so any nonzero value will do. A
    // resident greeted before who finds him dozing in an unfinished museum gives 1 + 3 + 6 = 10,
    // message 12182. An index outside the table falls back to the first entry.
    const s32 index = time + 3 * (greeted ? 1 : 0) + 6 * (resident ? 1 : 0) + 12 * (all_complete ? 1 : 0);
    return index >= 0 && index < 24 ? opening_msg_no[index] : opening_msg_no[0];
}

s32 aCR_get_fossil_type(u16 item) {
    for (s32 t = 0; t < 7; t++)
        if (item >= fossil_ftr_start[t] && item <= fossil_ftr_end[t]) return t;
    return -1;
}

s32 aCR_chk_fossil_parts_complete_sub(s32 type) {
    if (type < 0 || type >= 7) return 0;
    for (s32 i = 0; i < fossil_parts[type].count; i++) {
        // Converts a part's item number to its exhibit index, as collection_of does: 8056 gives
        // 19. Records 1 to 5 count as displayed, whoever gave the part; the first one missing ends
        // the search.
        const s32 info = mMmd_FossilInfo((fossil_parts[type].parts[i] - FOSSIL_FIRST) / 4);
        if (info < 1 || info > 5) return 0;
    }
    return 1;
}

s32 aCR_get_donate_idx(u16 item, s32* player_index) {
    *player_index = -1;
    if (item == 0) return aCR_DONATE_NONE;
    // Tested before collection_of, because 9489 lies outside all four ranges and would otherwise
    // count as not collected.
    if (item == UNKNOWN_FOSSIL) return aCR_DONATE_UNKNOWN_FOSSIL;
    s32 index;
    const s32 col = collection_of(item, &index);
    if (col < 0) return aCR_DONATE_NOT_COLLECTED;
    // A record decides first, and only an exhibit not yet displayed reaches the switch below. With
    // player_no 0, a painting whose record is 3 gives *player_index 2 and row 7 + 1 = 8.
    const s32 info = display_info(col, index);
    if (info == 5) return aCR_DONATE_FORMER + col;
    if (info >= 1 && info <= 4) {
        // Only a resident has a number of his own; a visitor's own gift cannot be there.
        if (common_data.player_no < PLAYER_NUM && info == common_data.player_no + 1) return aCR_DONATE_SELF + col;
        *player_index = info - 1;
        return aCR_DONATE_OTHER + col;
    }
    switch (col) {
    case COL_FOSSIL:
        for (s32 i = 0; i < 5; i++)
            if (item == single_fossils[i]) return aCR_DONATE_NEW_FOSSIL_SINGLE + i;
        return aCR_DONATE_NEW_FOSSIL;
    case COL_ART:
        return aCR_DONATE_NEW_PAINTING;
    case COL_INSECT:
        return item == INSECT_SPECIAL ? aCR_DONATE_NEW_INSECT_SPECIAL : aCR_DONATE_NEW_INSECT;
    default:
        return aCR_DONATE_NEW_FISH;
    }
}

// ---- the frame's entries ---------------------------------------------------------------

void aCR_actor_ct(Actor* actor, Game_play* play) {
    // When the frame's construction fails, none of his own fields are set up.
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Curator* c = cr(actor);
    actor->col_status.weight = MASSTYPE_IMMOVABLE;
    actor->world.position.x += 20.0f;
    // Asked once, at construction; 0 means that nothing is due. The item is offered in the first
    // talk that finds a free pocket.
    c->music_item = mNT_get_new_music_live_version(aCR_MUSIC_GIVER);
    c->setup_talk_action = aCR_setupTalkAction;
    // The greeting lasts one visit: trips into the exhibition rooms keep it.
    const s32 from = common_data.last_scene_no;
    if (from < aCR_ROOM_FIRST || from > aCR_ROOM_LAST) common_data.npc_talk_flags &= (u8)~aCR_GREETED_BIT;
}

void aCR_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aCR_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aCR_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aCR_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aCR_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aCR_setupAction(Actor* actor, Game_play* play, s32 action) {
    aNS_setupAction(actor, play, &idle_table, action, &cr(actor)->idle_action, &cr(actor)->idle_process);
}

void aCR_setupTalkAction(Actor* actor, Game_play* play, s32 state) {
    aNS_setupTalkAction(actor, play, &talk_table, state, &cr(actor)->talk_step, &cr(actor)->talk_process);
}

// Passes aCR_set_talk_info as callback, which sets the message and talk_step that aCR_talk_init
// uses afterwards.
void aCR_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_TALK, actor, aCR_set_talk_info); }

// Chooses the opening in order of priority: the April Fool line, then a music item that is due,
// then the ordinary greeting. Each case also sets talk_step, since a value left from the last talk
// would start the wrong state.
void aCR_set_talk_info(Actor* actor) {
    Npc_Curator* c = cr(actor);
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->get_msg_num_proc != nullptr &&
        fool->talk_chk_proc(aCR_NPC_ID) == 0) {
        aNS_set_talk_msg(actor, fool->get_msg_num_proc(aCR_NPC_ID, 1));
        c->talk_step = 0;
        return;
    }
    // Looks for a pocket holding item 0, that is, an empty one. With full pockets the music item
    // is kept back and the ordinary talk follows.
    if (c->music_item != 0 && player_record() != nullptr && mPr_GetPossessionItemIdx(player_record(), 0) != -1) {
        set_item_name_str(c->music_item);
        aNS_set_talk_msg(actor, MSG_MUSIC);
        c->talk_step = 34;
        return;
    }
    const bool all = aCR_countDisplayed() >= aCR_ALL_EXHIBITS;
    const bool resident = mLd_PlayerManKindCheck() == 0;
    // Read here, before aCR_talk_init sets the bit, so the first talk of a visit still counts as
    // not greeted.
    const bool greeted = (common_data.npc_talk_flags & aCR_GREETED_BIT) != 0;
    const s32 time = aCR_check_sleep_time() ? (c->idle_action == aCR_IDLE_DOZING ? 1 : 0) : 2;
    aNS_set_talk_msg(actor, aCR_opening_msg(time, greeted, resident, all));
    // With every collection complete only the opening line is spoken. Otherwise a resident gets
    // the donation question each time, while a visitor gets the report in the first talk of the
    // visit and just the opening line after that.
    c->talk_step = all ? 0 : resident ? 2 : !greeted ? 1 : 0;
}

s32 aCR_talk_init(Actor* actor, Game_play* play) {
    Npc_Curator* c = cr(actor);
    c->setup_talk_action(actor, play, c->talk_step);
    mDemo_Set_ListenAble();
    common_data.npc_talk_flags |= aCR_GREETED_BIT;
    c->npc.head_step_y = 1024;
    // Also makes act_proc choose dozing rather than instant sleep when his act is set up again by
    // day.
    c->idle_action = aCR_IDLE_AWAKE;
    return 1;
}

s32 aCR_talk_end_chk(Actor* actor, Game_play* play) {
    // The current state runs before the demo is checked, so it still gets its turn on the call
    // that reports the end with 1.
    aNS_run_process(actor, play, cr(actor)->talk_process);
    return mDemo_Check(aNS_DEMO_TALK, actor) ? 0 : 1;
}

Actor_profile actor_profile_181 = {
    aCR_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aCR_NPC_ID, 3, {}, sizeof(Npc_Curator),
    aCR_actor_ct,   aCR_actor_dt,   aCR_actor_init, draw_none, aCR_actor_save,
};
