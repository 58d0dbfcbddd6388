// The night stall's keeper. The goods set is drawn once an event and the
// stock lives in a saved event area, so it survives the keeper's removal.
// A stock from a save that names no set, or items outside its set, is
// renewed rather than sold: only the set's own toys are ever handed over.
// Without a free area there is no stock to sell from: he says he is sold
// out.
#include "ac_ev_yomise.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"

#include <cstring>

namespace {

using Keeper = Ev_Yomise_actor;

// Sells from a saved stock through a small state machine. aEYMS_set_talk_info picks the greeting,
// price and first action, aEYMS_talk_init enters that action, and aEYMS_talk_end_chk runs the
// current talk_process until the demo ends. The actions lead from the buy question to the goods
// menu and the hand-over, then back to the question while goods remain; action 4 has no process
// and lets the talk run out. The stock is fetched through aEYMS_get_stock at each use, which also
// validates it. The three tables here are indexed by the stock's set.
constexpr u16 kFirstItem[3] = {0x2254, 0x224C, 0x2244};
constexpr s32 kGreeting[3] = {5976, 5977, 5978};
constexpr s32 kPrice[3] = {780, 680, 480};
constexpr u8 kNewPlayerStr[10] = {0x05, 0xC1, 0x14, 0x01, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20};
constexpr u8 kNewPlayerStr2[10] = {0x09, 0x7E, 0x19, 0x1D, 0x0B, 0x07, 0x14, 0x01, 0x20, 0x20};
constexpr s32 kNameLen = 10;

Keeper* kp(Actor* a) { return reinterpret_cast<Keeper*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }

// The set is checked first because it indexes kFirstItem. Zero is accepted as a sold slot; other
// items must lie in the set's run of eight, so set 0 allows 0x2254 to 0x225B.
bool stock_is_sound(const aEYMS_stock* s) {
    if (s->set < 0 || s->set > 2) return false;
    for (s16 it : s->item) {
        const u16 item = static_cast<u16>(it);
        if (item != 0 && (item < kFirstItem[s->set] || item >= kFirstItem[s->set] + aEYMS_STOCK)) return false;
    }
    return true;
}
// A draw of 0.7 gives 2.1, so set 2 and items 0x2244 to 0x224B. The clamp keeps a draw that
// reaches 3 inside the tables.
void fill_stock(aEYMS_stock* s) {
    std::memset(s->item, 0, sizeof s->item);
    s->eight = aEYMS_STOCK;
    s32 set = static_cast<s32>(fqrand() * 3.0f);
    if (set > 2) set = 2;
    s->set = static_cast<s16>(set);
    for (s32 i = 0; i < aEYMS_STOCK; i++) s->item[i] = static_cast<s16>(kFirstItem[set] + i);
}
aEYMS_stock* stock_area() { return reinterpret_cast<aEYMS_stock*>(mEv_get_save_area(aEYMS_EVENT, 0)); }

// Counts unsold slots from a position to the end; a negative start counts from 0.
s32 left_from(const aEYMS_stock* s, s32 from) {
    s32 n = 0;
    for (s32 i = from < 0 ? 0 : from; i < aEYMS_STOCK; i++)
        if (s->item[i] != 0) n++;
    return n;
}

void setup_action(Keeper* k, Game_play* play, s32 action);

// Lists up to three goods from the page start; the fourth answer turns the
// page or leaves.
void set_choise_data(Keeper* k, const aEYMS_stock* s) {
    u8 names[6][kNameLen];
    for (auto& n : names) std::memset(n, 0x20, kNameLen);
    s32 filled = 0;
    s32 slot = k->page_start < 0 ? 0 : k->page_start;
    for (; slot < aEYMS_STOCK && filled < aEYMS_PAGE; slot++) {
        if (s->item[slot] == 0) continue;
        mIN_copy_name_str(names[filled++], static_cast<u16>(s->item[slot]));
    }
    // The slot after the last one looked at, not a multiple of three: with slot 1 sold, the page
    // from 0 lists 0, 2 and 3 and the next starts at 4.
    k->next_page_start = static_cast<s16>(slot);
    // The closing answer comes right after the goods listed, so with two goods it is answer 2.
    // goods_menu finds no goods for that number and treats it as turning the page or leaving.
    std::memcpy(names[filled], slot >= aEYMS_STOCK ? kNewPlayerStr : kNewPlayerStr2, kNameLen);
    mChoice_Set_choice_data(mChoice_Get_base_window_p(), names[0], kNameLen, names[1], kNameLen, names[2], kNameLen,
                            names[3], kNameLen, nullptr, 0, nullptr, 0);
}

void next_on_continue(Keeper* k, Game_play* play) {
    if (mMsg_Check_MainNormalContinue(win())) setup_action(k, play, k->talk_action + 1);
}

// Waits for a non-zero order value (4, 9) and clears it, so one answer is handled once. Buying
// needs a stock; without one the talk ends as if the player had declined.
void buy_or_leave(Keeper* k, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    mDemo_Set_OrderValue(4, 9, 0);
    const aEYMS_stock* s = aEYMS_get_stock();
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0 && s != nullptr) {
        aMRC_set_number_str(0, static_cast<u32>(k->price), 5);
        set_choise_data(k, s);
        mMsg_Set_continue_msg_num(win(), left_from(s, k->page_start) > aEYMS_PAGE ? 5986 : 5985);
        setup_action(k, play, 3);
    } else if (c == 1 || (c == 0 && s == nullptr)) {
        setup_action(k, play, 4);
    }
}

void goods_menu(Keeper* k, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) == 0) return;
    mDemo_Set_OrderValue(4, 9, 0);
    // Leaving is the default. The paths that go on, turning the page and a sale, replace it below,
    // so the early returns end the talk.
    setup_action(k, play, 4);
    aEYMS_stock* s = aEYMS_get_stock();
    if (s == nullptr) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    s32 picked = -1;
    if (c >= 0 && c < aEYMS_PAGE) {
        // The answer counts unsold slots from the page start, as set_choise_data listed them: with
        // slot 1 sold, answer 1 on the first page means slot 2.
        s32 n = 0;
        for (s32 slot = k->page_start < 0 ? 0 : k->page_start; slot < aEYMS_STOCK; slot++) {
            if (s->item[slot] == 0) continue;
            if (n++ == c) {
                picked = slot;
                break;
            }
        }
    }
    if (picked < 0) {
        // With more than three goods left from this page start the list moves on and action 1 asks
        // again; otherwise the player leaves.
        if (left_from(s, k->page_start) > aEYMS_PAGE) {
            mMsg_Set_continue_msg_num(win(), 5991);
            k->page_start = k->next_page_start;
            setup_action(k, play, 1);
        } else {
            mMsg_Set_continue_msg_num(win(), 5987);
        }
        return;
    }
    const u16 item = static_cast<u16>(s->item[picked]);
    const aMRC_result r = aMRC_sell(item, 0, static_cast<u32>(k->price));
    if (r == aMRC_NO_POCKET) {
        mMsg_Set_continue_msg_num(win(), 5981);
        return;
    }
    if (r == aMRC_NO_MONEY) {
        mMsg_Set_continue_msg_num(win(), 5982);
        return;
    }
    // Reached once aMRC_sell has reported neither full pockets nor too little money, so a refused
    // sale leaves the stock as it was. The item is kept in handed_item because its slot is cleared
    // before hand_over runs.
    k->handed_item = item;
    setup_action(k, play, 5);
    s->item[picked] = 0;
    k->page_start = 0;
    // Counted after the slot is cleared: selling the last toy gives 4, which ends the talk, while
    // 0 leads back to the buy question.
    k->follow_up = left_from(s, 0) > 0 ? 0 : 4;
    mMsg_Set_continue_msg_num(win(), 5988);
}

// Waits for order value (4, 1) to become 2 before passing on the bought item. The message must
// agree with follow_up: 5990 continues the selling, 5989 closes it.
void hand_over(Keeper* k, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, k->handed_item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    setup_action(k, play, k->follow_up);
    mMsg_Set_continue_msg_num(win(), k->follow_up == 0 ? 5990 : 5989);
}

// Sets the action number and its process together so they cannot disagree. A number outside 0 to 5
// becomes 4, which has no process.
void setup_action(Keeper* k, Game_play*, s32 action) {
    static constexpr aEYMS_proc kProcess[6] = {next_on_continue, buy_or_leave, nullptr, goods_menu, nullptr, hand_over};
    if (action < 0 || action > 5) action = 4;
    k->talk_action = action;
    k->talk_process = kProcess[action];
}

void aEYMS_set_talk_info(Actor* a) {
    Keeper* k = kp(a);
    const aEYMS_stock* s = aEYMS_get_stock();
    if (s != nullptr && left_from(s, 0) > 0) {
        // The set can index the tables unchecked because aEYMS_get_stock returns a stock with a
        // set of 0 to 2.
        mDemo_Set_msg_num(kGreeting[s->set]);
        k->follow_up = 1;
        k->price = kPrice[s->set];
        k->page_start = 0;
    } else {
        mDemo_Set_msg_num(aEYMS_MSG_SOLD_OUT);
        k->follow_up = 4;
    }
    mDemo_Set_camera(9);
}
void aEYMS_talk_request(Actor* a, Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || !Actor_player_look_direction_check(a, 8192, play)) return;
    const s16 to_player = search_position_angleY(&a->world.position, &player->world.position);
    // The s16 cast wraps the difference to the shorter way round: 32000 against -32000 is 64000,
    // which becomes -1536 and passes. The limit of 8191 is just under an eighth of a turn either
    // way.
    const s32 diff = static_cast<s16>(to_player - a->shape_info.rot.y);
    if ((diff < 0 ? -diff : diff) > 8191) return;
    mDemo_Request(mDemo_TYPE_TALK, a, aEYMS_set_talk_info);
}
s32 aEYMS_talk_init(Actor* a, Game_play* play) {
    Keeper* k = kp(a);
    setup_action(k, play, k->follow_up);
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEYMS_talk_end_chk(Actor* a, Game_play* play) {
    Keeper* k = kp(a);
    if (k->talk_process != nullptr) k->talk_process(k, play);
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    // Once the talk is over he is given his standing point again, the one set in the constructor.
    if (const Npc_clip* c = aEVN_clip(); c != nullptr && c->set_dst_pos != nullptr) c->set_dst_pos(a, k->stand_x, k->stand_z);
    return 1;
}

void aEYMS_actor_move(Actor* a, Game_play* play) {
    aEVN_make_held_prop(&kp(a)->npc, play, aEYMS_FAN_TOOL);
    aEVN_actor_move(a, play);
}
void aEYMS_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEYMS_ct_data = {aEYMS_actor_move, aEYMS_actor_draw, 2, aEYMS_talk_request,
                                   aEYMS_talk_init,  aEYMS_talk_end_chk, 0};

void aEYMS_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEYMS_ct_data, nullptr)) return;
    Keeper* k = kp(a);
    Npc_actor* npc = &k->npc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    npc->bg_check_mode = 0;
    a->col_status.weight = MASSTYPE_IMMOVABLE;
    // He is set on the ground once; with speed and gravity at zero nothing here pulls him off that
    // height.
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, 0.0f);
    a->velocity.y = 0.0f;
    a->gravity = 0.0f;
    a->max_fall_speed = 0.0f;
    // Called for its effect, not its result: the stock is drawn or renewed when the keeper
    // appears, before a talk needs it.
    aEYMS_get_stock();
    setup_action(k, play, 4);
    k->stand_z = static_cast<u16>(static_cast<s32>(a->world.position.z + 50.0f));
    // The side depends on the npc id: from x 1000 he gets 1050 under aEYMS_NPC_ID and 950 under
    // another id.
    k->stand_x = static_cast<u16>(static_cast<s32>(a->fg_name == aEYMS_NPC_ID ? a->world.position.x + 50.0f
                                                                               : a->world.position.x - 50.0f));
    if (const Npc_clip* c = aEVN_clip(); c != nullptr && c->set_dst_pos != nullptr) c->set_dst_pos(a, k->stand_x, k->stand_z);
}
void aEYMS_actor_dt(Actor* a, Game_play* play) {
    if (mEv_check_status(aEYMS_EVENT, 4)) mEv_actor_dying_message(aEYMS_EVENT, a);
    aEVN_actor_dt(a, play, -1);
}
void aEYMS_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEYMS_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Returns null just when no area can be reserved. A new area is filled at once, so callers do not
// see unset contents.
aEYMS_stock* aEYMS_get_stock(void) {
    aEYMS_stock* s = stock_area();
    if (s == nullptr) {
        s = reinterpret_cast<aEYMS_stock*>(mEv_reserve_save_area(aEYMS_EVENT, 0));
        if (s == nullptr) return nullptr;
        fill_stock(s);
    } else if (!stock_is_sound(s)) {
        fill_stock(s);
    }
    return s;
}

Actor_profile actor_profile_121 = {
    aEYMS_PROFILE, ACTOR_PART_NPC, 0, 0, aEYMS_NPC_ID, 3, {}, sizeof(Ev_Yomise_actor),
    aEYMS_actor_ct, aEYMS_actor_dt, aEYMS_actor_init, none_proc1, aEYMS_actor_save,
};
