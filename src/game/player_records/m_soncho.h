// The village chief's events: which of them is on today, the leaving
// message when the chief goes, the players' trophies and their items, the
// event names for messages, and the radio exercise's stamp cards with the
// talk of the chief's event character.
#pragma once
#include "pc_types.h"

struct Actor;
struct Game;

enum {
    mSC_EVENT_NUM = 28,
    mSC_EVENT_LIGHTHOUSE_A = 101,
    mSC_EVENT_LIGHTHOUSE_B = 102,
    mSC_EVENT_RADIO = 103,
    mSC_TROPHY_NUM = 33,
    mSC_CARD_FIRST = 0x2523,
    mSC_CARD_LAST = 0x252F,
    mSC_CARD_PRIZE = 0x300C,
};

// What the chief's event character keeps for its talk.
struct mSC_talk_npc {
    u8 talk_step;   // 0-9
    u8 msg_idx;     // a continued message is 13346 + this
    u8 event_no;    // the chief-event number; 103 the radio exercise
    u16 item;       // the item it hands over
    s16 talk_action;
};

s32 mSC_get_soncho_event(void);
s32 mSC_get_soncho_field_event(void);
void mSC_delete_soncho(Actor* actor, Game* game);
void mSC_item_string_set(u16 item, s32 slot);
void mSC_get_event_name_str(u8* buf, s32 size, s32 name_idx);
void mSC_event_name_set(s32 event_idx);
void mSC_set_free_str_number(s32 slot, u32 n);

s32 mSC_trophy_get(s32 trophy);
void mSC_trophy_set(s32 trophy);
u16 mSC_trophy_item(s32 event_idx);
s32 mSC_check_ArbeitPlayer(void);

s32 mSC_Radio_many_taisou_card(void);
u16 mSC_Radio_have_taisou_card(void);
s32 mSC_Radio_time_check(void);
s32 mSC_Radio_limit_check(void);
void mSC_Radio_delete_taisou_card(void);
void mSC_Radio_change_taisou_card(u16 card, u16 item);
void mSC_Radio_stamp_card(s32 count);
s32 mSC_Radio_msg(const mSC_talk_npc* npc, s32 k);
s32 mSC_Radio_Set_Talk_Proc(mSC_talk_npc* npc);
void mSC_Radio_Talk_Proc(mSC_talk_npc* npc, Game* game);

void mSC_change_player_freeze(Actor* player, Game* game);
