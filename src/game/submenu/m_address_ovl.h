// The address book (menu kind 13): name tags of the letter's possible
// addressees beside the letter board's header.
#pragma once
#include "m_submenu.h"
#include "libvinery/dlemu/dlemu.h"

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

// The name tags: 16 vertices a page, drawn at this scale, each name line
// beyond the first stretching the tag this far down (model units), the
// bottom edge this far below the lower vertices.
enum { mAD_TAG_VERTICES = 16, mAD_TITLE_LEN = 12 };
constexpr f32 mAD_TAG_LINE = 128.57143f, mAD_TAG_EDGE = 170.0f;
constexpr f32 mAD_TAG_SCALE = 12.0f / mAD_TAG_LINE;
extern Vtx lat_atena_v[3 * mAD_TAG_VERTICES];
// The lines a page's tag is stretched by: its names but the first, one more
// for the museum's gap when it closes a players' page of two or more.
s32 mAD_tag_lines(const Address_Overlay* ad, s32 page);
// Stretches each page's tag to its names.
void mAD_address_draw_init(Address_Overlay* ad);

void mAD_address_ovl_init(Submenu* submenu);
void mAD_address_ovl_move(Submenu* submenu);
void mAD_address_ovl_draw(Submenu* submenu, Game_play* play);
