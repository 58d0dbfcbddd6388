// The address book (menu kind 13): name tags of the letter's possible
// addressees beside the letter board's header.
#pragma once
#include "m_submenu.h"

enum { mAD_STATE_NONE, mAD_STATE_TITLE, mAD_STATE_SELECT, mAD_STATE_TURN, mAD_STATE_TURN_BACK };
enum { mAD_PLAYER_NUM = 5, mAD_NPC_NUM = 15, mAD_PAGE_NAMES = 8 };

struct Address_Overlay {
    u8 page_bits;
    u8 page_count;
    u8 state;       // mAD_STATE_*
    u8 page;        // 0 players, 1 first villagers, 2 further villagers
    u8 next_page;
    u8 cursor;
    u8 museum;      // the players' page ends with the museum
    u8 to_body;     // the player asked to go on to the letter's body
    u8 entries[3];
    f32 turn_offset;
    f32 turn_speed;
    f32 pile[3];
    f32 pile_target[3];
    Mail_name players[mAD_PLAYER_NUM];
    Mail_name villagers[mAD_NPC_NUM];
    void* tag_list;
};
extern Address_Overlay adrs_ovl_data;

// The name record of a page's entry.
const Mail_name* mAD_entry(const Address_Overlay* ad, s32 page, s32 index);
// True once: the address book asked the editor to go on to the body.
s32 mAD_take_to_body_request(Submenu* submenu);

void mAD_address_ovl_init(Submenu* submenu);
void mAD_address_ovl_move(Submenu* submenu);
void mAD_address_ovl_draw(Submenu* submenu, Game_play* play);
