// How talks with the clerk begin and what he says first: message control on
// the shop floor (a speak talk at a checked item, a talk at the talk
// button, the goodbye at the exit), the greeting at the door, the question
// menu, the end of a talk and the way out.
#include "actor/special_npcs/ac_npc_mamedanuki.h"

#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/structures/ac_shop_design.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_kabu.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "save/m_card_work.h"
#include "save/m_land.h"
#include "sound/m_bgm_pscomp.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Decides which talk the clerk opens, with which message, and which action follows. A talk takes
// several calls: a demo request carries a set-up function that picks the message, and once
// mDemo_Check reports the demo as his, the waiting function turns him to the player, opens the
// talk with aNSC_Set_ListenAble and sets the action. The set-up and the later step test the same
// conditions separately, so they have to agree. talk_item, music_item, next_action and
// talk_start_timer carry the choice between calls. The two-clerk shop branches off to the aNMD
// functions at several of these steps.
Shop_clerk_actor* clerk_of(Actor* actor) { return reinterpret_cast<Shop_clerk_actor*>(actor); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
void set_msg(Actor* actor, s32 clerk_no) { mDemo_Set_msg_num(aNSC_get_msg_no(clerk_of(actor), clerk_no)); }

const Aprilfool_Control_clip* aprilfool() { return static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL)); }
// A missing clip or procedure counts as not due; the check procedure answers 0 when the talk is
// due.
bool aprilfool_due() {
    const Aprilfool_Control_clip* c = aprilfool();
    return c != nullptr && c->talk_chk_proc != nullptr && c->talk_chk_proc(aNSC_APRILFOOL_ID) == 0;
}
// Searches the pockets for item 0, an empty slot. Without a player record there is no room.
bool has_empty_pocket() {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && mPr_GetPossessionItemIdx(priv, 0) != -1;
}
bool visitor() { return mLd_PlayerManKindCheck() != 0; }
bool balloon_due() { return aNSC_check_present_balloon() != 0; }

// ---- the talk request's set-ups ----
void set_talk_info_message_ctrl(Actor* a) { set_msg(a, 23); }
void set_talk_info_aprilfool(Actor*) {
    const Aprilfool_Control_clip* c = aprilfool();
    const s32 msg = c != nullptr && c->get_msg_num_proc != nullptr ? c->get_msg_num_proc(aNSC_APRILFOOL_ID, 0) : -1;
    // A negative number, from a missing clip or from the procedure, falls back to the ordinary
    // message 23.
    mDemo_Set_msg_num(msg >= 0 ? msg : aNSC_get_msg_no(23));
}
void set_talk_info_tokubai(Actor* a) { set_msg(a, 17); }
void set_talk_info_mw_music(Actor* actor) {
    aNSC_set_item_name_str(clerk_of(actor)->music_item, 0);
    mDemo_Set_msg_num(624);
}
void set_talk_info_midnight(Actor* a) { set_msg(a, 501); }
void set_talk_info_request_Q_start_wait(Actor* a) {
    set_msg(a, 23);
    mDemo_Set_talk_turn(0);
}
void set_talk_info_goodbye_wait(Actor* a) {
    set_msg(a, aNSC_forced_open() ? 527 : 35);
    mDemo_Set_camera(1);
}

// ---- the greeting's set-ups ----
void greet(Actor* actor, s32 clerk_no, s32 next) {
    set_msg(actor, clerk_no);
    clerk_of(actor)->next_action = next;
}
// The house news and offers fall back on the start call when they have
// nothing to say.
void greet_house(Actor* a, void (*talk)(s32*, s32*)) {
    // A talk function that leaves msg negative gets the start call instead, and next stays 1
    // unless it writes another action.
    s32 msg = -1, next = 1;
    talk(&msg, &next);
    greet(a, msg >= 0 ? msg : aNSC_get_start_call_msg_no(clerk_of(a)), next);
}
void set_talk_info_start_wait(Actor* a) { greet_house(a, aNSC_house_news); }
void set_talk_info_start_wait1(Actor* a) { greet_house(a, aNSC_house_offer); }
void set_talk_info_start_wait2(Actor* a) {
    greet(a, aNSC_floors[clerk_of(a)->shop].npc_id == aNSC_ID_DEPART ? 220 : 218, 16);
}
void set_talk_info_start_wait3(Actor* a) { greet(a, aNSC_get_start_call_msg_no(clerk_of(a)), 1); }
void set_talk_info_start_wait4(Actor* a) { greet(a, -1, 1); }
void set_talk_info_start_wait5(Actor* a) { greet(a, aNSC_get_start_call_msg_no(clerk_of(a)), 2); }
void set_talk_info_start_wait6(Actor* a) { greet(a, aNSC_get_start_call_msg_no(clerk_of(a)), 1); }
// Indexed by the result of aNSC_greeting_variant, 0 to 6, so the order here must match the numbers
// returned there.
void (*const start_wait_setup[7])(Actor*) = {
    set_talk_info_start_wait,  set_talk_info_start_wait1, set_talk_info_start_wait2, set_talk_info_start_wait3,
    set_talk_info_start_wait4, set_talk_info_start_wait5, set_talk_info_start_wait6,
};

// ---- message control ----
s32 force_talk_start(Shop_clerk_actor* clerk, Game_play* play) {
    if (mDemo_Check_ListenAble()) return 0;
    aNSC_calc_talk_start_tim(clerk);
    // Within 80 units the talk starts without delay. From farther away the timer has to run down
    // to 0 first, which bounds the wait if the two never get close.
    if (clerk->npc.actor.player_dist_xz >= 80.0f && clerk->talk_start_timer != 0) return 0;
    if (!aNSC_turn_to_player(clerk)) return 0;
    const u16 item = clerk->talk_item;
    // With no item the current action is kept, but the talk is still opened below.
    if (item != 0) aNSC_setupAction(clerk, play, aNSC_item_talk_action(item, aNSC_forced_open()));
    aNSC_Set_ListenAble(clerk);
    // A negative value makes the next aNSC_calc_talk_start_tim start a fresh count.
    clerk->talk_start_timer = -1;
    return 1;
}

// Picks the action for a talk-button talk. The tests run in the same order as in
// norm_talk_request, which picked the message; changing one order alone would pair a message with
// the wrong action.
s32 norm_talk_start(Shop_clerk_actor* clerk, Game_play* play) {
    if (mDemo_Check_ListenAble()) return 0;
    if (!aNSC_turn_to_player(clerk)) return 0;
    s32 next = 22;
    if (aprilfool_due()) {
        if (aprilfool()->talk_set_proc != nullptr) aprilfool()->talk_set_proc(aNSC_APRILFOOL_ID);
        next = 23;
    } else if (clerk->tokubai_flag == 1) {
        next = 23;
    } else if (clerk->music_item != 0 && has_empty_pocket()) {
        next = 77;
    }
    aNSC_setupAction(clerk, play, next);
    aNSC_Set_ListenAble(clerk);
    return 1;
}

// Chooses the message set-up by priority: April fool, sale, music gift, forced opening, ordinary.
// The forced opening changes the message here but not the action, so norm_talk_start still goes to
// the question menu with 22.
void norm_talk_request(Shop_clerk_actor* clerk) {
    void (*setup)(Actor*) = set_talk_info_message_ctrl;
    if (aprilfool_due()) {
        setup = set_talk_info_aprilfool;
    } else if (clerk->tokubai_flag == 1) {
        setup = set_talk_info_tokubai;
    } else if (clerk->music_item != 0 && has_empty_pocket()) {
        setup = set_talk_info_mw_music;
    } else if (aNSC_forced_open()) {
        setup = set_talk_info_midnight;
    }
    mDemo_Request(aNSC_DEMO_TALK, &clerk->npc.actor, setup);
}

}  // namespace

// Clothes, carpets and wallpaper go to the show menu, so 0x2702 gives 46 in a normal opening. When
// the shop was forced open that test is skipped and such goods fall through to the later ones. A
// visitor asking for roof paint gets 23, a talk that ends without a sale.
s32 aNSC_item_talk_action(u16 item, bool forced_open) {
    const s32 category = (item >> 8) & 0xF;
    if (!forced_open && (item >> 12) == 2 && (category == 4 || category == 6 || category == 7)) return 46;
    if (aNSC_is_roof_paint(item) && visitor()) return 23;
    return 38;
}

void aNSC_check_floor_item(Shop_clerk_actor* clerk, Player_actor* player, bool sell_only) {
    // Cleared before the button test, so an item from an earlier call is not taken for the one in
    // front of the player now.
    clerk->talk_item = 0;
    if (player->a_pressed != 1) return;
    const Shop_Design_clip* design = static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN));
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, player->forward_pos);
    const u16 item =
        design != nullptr && design->unitnum2itemno_proc != nullptr ? design->unitnum2itemno_proc(ux, uz) : 0;
    // 0 also covers a missing design clip, and 0xFFFF is likewise treated as nothing to talk
    // about.
    if (item == 0 || item == 0xFFFF) return;
    // Item and unit are stored before the request, because the set-up and force_talk_start read
    // them from the clerk later on.
    clerk->talk_item = item;
    clerk->talk_item_ut_x = static_cast<u8>(ux);
    clerk->talk_item_ut_z = static_cast<u8>(uz);
    void (*setup)(Actor*) = nullptr;
    const s32 kind = item >> 12;
    // sell_only sends any item to the sell talk. Otherwise kinds 1 and 3 are sold directly, kind 2
    // depends on its category, and any other kind leaves setup null and requests nothing.
    if (sell_only || kind == 1 || kind == 3) {
        setup = aNSC_set_talk_info_sell_item;
    } else if (kind == 2) {
        switch ((item >> 8) & 0xF) {
            case 4: setup = aNSC_set_talk_info_show_cloth; break;
            case 6:
            case 7: setup = aNSC_set_talk_info_show_item; break;
            default: setup = aNSC_set_talk_info_sell_item; break;
        }
    }
    if (setup != nullptr) mDemo_Request(aNSC_DEMO_SPEAK, &clerk->npc.actor, setup);
    clerk->talk_start_timer = -1;
}

// Negative means not started and loads 180; a positive value drops by one per call. At 0 it stays
// put, so the far-away test in force_talk_start keeps passing until someone writes -1.
void aNSC_calc_talk_start_tim(Shop_clerk_actor* clerk) {
    if (clerk->talk_start_timer < 0) {
        clerk->talk_start_timer = 180;
    } else if (clerk->talk_start_timer > 0) {
        clerk->talk_start_timer--;
    }
}

s32 aNSC_message_ctrl(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_is_twin(clerk)) return aNMD_message_ctrl(clerk, play);
    Actor* actor = &clerk->npc.actor;
    // Granted demos are handled before anything new is requested, so a talk in the making is not
    // disturbed by the exit or floor checks below.
    if (mDemo_Check(aNSC_DEMO_SPEAK, actor)) return force_talk_start(clerk, play);
    if (mDemo_Check(aNSC_DEMO_TALK, actor)) return norm_talk_start(clerk, play);
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    const Shop_Design_clip* design = static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN));
    if (player == nullptr || design == nullptr) return 0;
    // Standing at the exit wins over items and the talk button, and goes to the goodbye.
    if (player->forward_item == aNSC_EXIT_ITEM) {
        aNSC_setupAction(clerk, play, 86);
        return 1;
    }
    aNSC_check_floor_item(clerk, player, aNSC_forced_open());
    norm_talk_request(clerk);
    return 0;
}

// ---- the greeting ----

s32 aNSC_get_start_call_msg_no(const Shop_clerk_actor* clerk) {
    if (aNSC_forced_open()) return 500;
    if (common_data.shop_status == 1) return aNSC_floors[clerk->shop].npc_id == aNSC_ID_DEPART ? 16 : 37;
    return 22;
}

// Returns the first greeting that applies, so the order is the priority: forced opening, visitor,
// first-job event, balloon, 6, the house offer, then the house news at 0. Visitors leave before
// any test that needs a resident's record or house.
s32 aNSC_greeting_variant(const Shop_clerk_actor*) {
    if (aNSC_forced_open()) return 5;
    if (visitor()) return balloon_due() ? 2 : 3;
    const Private_info* priv = common_data.now_private;
    if (priv != nullptr && priv->converted == 0 && mEv_CheckEvent(0x2000000E + common_data.player_no)) return 4;
    if (balloon_due()) return 2;
    if (mCD_castingoff_mura_chk()) return 6;
    if (priv != nullptr && priv->loan == 0 && common_data.player_no < 4) {
        // The mask keeps the index within 0 to 3 whatever the lookup returns.
        const Home_info& home = Save_Get(homes)[mHS_get_arrange_idx(common_data.player_no) & 3];
        // The low three bits hold the present size and the next three the ordered one. 0x09 reads
        // as 1 and 1, so an offer is possible; 0x11 reads as 1 and 2, an extension already under
        // way.
        const s32 size = home.size_info & 7, next = (home.size_info >> 3) & 7;
        if ((home.order_flags & 1) == 0 && size <= 2 && size == next && (home.order_flags & 4) == 0) return 1;
    }
    return 0;
}

void aNSC_start_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_is_twin(clerk)) {
        aNMD_start_wait(clerk, play);
        return;
    }
    Actor* actor = &clerk->npc.actor;
    // Evaluated anew on every call, so the state it tests has to hold until the talk has opened.
    const s32 d = aNSC_greeting_variant(clerk);
    if (!mDemo_Check(aNSC_DEMO_SPEAK, actor) || mDemo_Check_ListenAble()) {
        mDemo_Request(aNSC_DEMO_SPEAK, actor, start_wait_setup[d]);
        return;
    }
    s32 next = clerk->next_action;
    // The event is switched off only now that the talk is granted; doing it with the request would
    // change the greeting variant before the talk began.
    if (d == 4) {
        mEv_EventOFF(0x2000000E + common_data.player_no);
        next = 1;
    }
    aNSC_Set_ListenAble(clerk);
    aNSC_setupAction(clerk, play, next);
}

void aNSC_say_hello_approach_init(Shop_clerk_actor* clerk, Game_play*) {
    // Fetched as he walks up and kept in music_item, where the talk-button talk later finds it and
    // offers it if a pocket is free.
    clerk->music_item = mNT_get_new_music_live_version(aNSC_music_giver(clerk->npc.actor.fg_name));
    aNSC_set_walk_spd(clerk);
}

// Moves on to the next action number either on crossing the greeting line, with z snapped onto it,
// or when the talk ends before he gets there.
void aNSC_say_hello_approach(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* actor = &clerk->npc.actor;
    const f32 line = aNSC_floor_of(clerk).greeting_z;
    // The two-clerk shop's line is approached from behind it, the four
    // shops' from in front.
    const bool past = aNSC_is_twin(clerk) ? actor->world.position.z < line : actor->world.position.z > line;
    if (past) {
        actor->world.position.z = line;
        aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
    } else if (!aNSC_demo_runs(clerk)) {
        aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
    }
}

void aNSC_say_hello_end_wait_init(Shop_clerk_actor* clerk, Game_play*) {
    clerk->target_zone = clerk->zone;
    aNSC_set_stop_spd(clerk);
}

void aNSC_say_hello_end_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_demo_runs(clerk)) return;
    // The town tune plays with the first talk of a visit only.
    clerk->npc.melody_inst = 0;
    aNSC_setupAction(clerk, play, 80);
}

// ---- the question menu ----

void aNSC_question_answer(s32 choice, s32* msg, s32* next) {
    // Both tables are read with the same row r, so entries must stay paired: choice 4 gives r = 7,
    // hence message 50 and action 49.
    static const s16 msg_no[9] = {36, 25, 26, 49, 43, 403, 402, 50, 24};
    static const s16 next_act_idx[9] = {23, 23, 24, 22, 33, 71, 22, 49, 23};
    if (aNSC_forced_open()) {
        *msg = choice == 0 ? 503 : 502;
        *next = choice == 0 ? 24 : 23;
        return;
    }
    // Row 8, message 24 and action 23, is the answer for a choice outside 0 to 4.
    s32 r = 8;
    switch (choice) {
        case 0: r = 2; break;
        case 1: {
            r = 3;
            const Private_info* priv = common_data.now_private;
            if (priv != nullptr) {
                for (const mPr_ftr_order_t& o : priv->ftr_order) {
                    // One empty order slot is enough to take an order. With every slot filled, or
                    // no player record, row 3 goes back to the menu action 22.
                    if (o.item == 0) r = 4;
                }
            }
            break;
        }
        case 2:
            if (common_data.time.now_time.weekday == 0) {
                r = 0;
            } else {
                r = 1;
                // Message 25 is the one shown with a price, so the string is filled on this branch
                // alone.
                aNSC_set_value_str(Kabu_get_price(), 1);
            }
            break;
        case 3: r = visitor() ? 6 : 5; break;
        case 4: r = 7; break;
        default: break;
    }
    *msg = msg_no[r];
    *next = next_act_idx[r];
}

void aNSC_request_Q_answer_wait_init(Shop_clerk_actor* clerk, Game_play*) {
    // A value left over from an earlier talk would otherwise let aNSC_request_Q_answer_wait pass
    // before the question has been answered.
    aNSC_clear_order_value();
    aNSC_set_stop_spd(clerk);
}

void aNSC_request_Q_answer_wait(Shop_clerk_actor* clerk, Game_play* play) {
    // Needs both the order value from the message and the continue point, or the choice could be
    // read too early.
    if (aNSC_order_value() == 0 || !aNSC_at_continue()) return;
    const s32 choice = aNSC_choice();
    aNSC_clear_order_value();
    s32 msg = 24, next = 23;
    aNSC_question_answer(choice, &msg, &next);
    aNSC_continue_with(clerk, msg);
    aNSC_setupAction(clerk, play, next);
}

// Asks for the talk until it is granted, then opens it once. A talk that is granted but already
// listenable is left alone.
void aNSC_request_Q_start_wait(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* actor = &clerk->npc.actor;
    if (!mDemo_Check(aNSC_DEMO_TALK, actor)) {
        mDemo_Request(aNSC_DEMO_TALK, actor, set_talk_info_request_Q_start_wait);
    } else if (!mDemo_Check_ListenAble()) {
        aNSC_Set_ListenAble(clerk);
        aNSC_setupAction(clerk, play, 22);
    }
}

void aNSC_request_Q_end_wait_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_stop_spd(clerk); }

void aNSC_request_Q_end_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_demo_runs(clerk)) return;
    // Forgets the item of the finished talk before he returns to action 80.
    clerk->talk_item = 0;
    aNSC_setupAction(clerk, play, 80);
}

// ---- goodbye and exit ----

void aNSC_goodbye_wait_init(Shop_clerk_actor* clerk, Game_play*) { aNSC_set_stop_spd(clerk); }

// Passes through gates over several calls: the talk must be his, not yet open, and he must face
// the player. Only then does it open and move to 87.
void aNSC_goodbye_wait(Shop_clerk_actor* clerk, Game_play* play) {
    Actor* actor = &clerk->npc.actor;
    if (!mDemo_Check(aNSC_DEMO_SPEAK, actor)) {
        mDemo_Request(aNSC_DEMO_SPEAK, actor, set_talk_info_goodbye_wait);
        return;
    }
    if (mDemo_Check_ListenAble()) return;
    if (!aNSC_turn_to_player(clerk)) return;
    if (aNSC_is_twin(clerk)) {
        aNMD_goodbye_faced(clerk, play);
        return;
    }
    aNSC_Set_ListenAble(clerk);
    aNSC_setupAction(clerk, play, 87);
}

void aNSC_goodbye_wait2(Shop_clerk_actor* clerk, Game_play*) { aNSC_turn_to_player(clerk); }

void aNSC_say_goodbye_init(Shop_clerk_actor*, Game_play*) { mMsg_Set_idling_req(win()); }

// The window must have reached the idling state asked for in aNSC_say_goodbye_init before it is
// told to disappear.
void aNSC_say_goodbye(Shop_clerk_actor* clerk, Game_play* play) {
    if (!mMsg_Check_idling_now(win())) return;
    mMsg_request_main_disappear_wait_type1(win());
    aNSC_setupAction(clerk, play, clerk->clerk_action + 1);
}

void aNSC_exit_wait(Shop_clerk_actor* clerk, Game_play* play) {
    if (aNSC_is_twin(clerk)) {
        aNMD_exit_wait(clerk, play);
        return;
    }
    // The scene change waits until the message window has closed and is back in its main wait.
    if (!mMsg_Check_main_wait(win())) return;
    // Skips the music calls once a scene change is pending, so repeated calls do not start the
    // fade again.
    if (play->change_request == 0) {
        mBGMPsComp_scene_mode(14);
        mBGMPsComp_volume_talk_end();
        mBGMPsComp_make_ps_wipe(405);
    }
    goto_other_scene(play, &common_data.structure_exit_door_data, 1);
}
