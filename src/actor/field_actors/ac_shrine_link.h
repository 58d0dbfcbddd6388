// The shrine's exchanges with the handheld: the villager card and the
// minigame reply as the shrine reads them.
#pragma once
#include "pc_types.h"

#define aSHR_CARD_SIZE 2048
#define aSHR_CARD_DATA_AT 149
#define aSHR_DECODE_SIZE 30720
#define aSHR_ADDED_FIRST 0xE0EC
#define aSHR_ADDED_LAST 0xE0FF
#define aSHR_WORLD_INFO_AT 208
#define aSHR_WORLD_INFO_END 212

extern u8 aSHR_card_buffer[aSHR_CARD_SIZE];
extern u8 aSHR_decode_buffer[aSHR_DECODE_SIZE];
extern u8 aSHR_trans_buffer[aSHR_DECODE_SIZE];

// The message a read card answers and the action after it; a card booked
// as the newcomer is booked here.
s32 aSHR_evaluate_card(const u8* card, u32 size, s32* next);
void aSHR_request_reserve_add_npc(const u8* card);

// The letter a minigame reply brings.
struct aSHR_letter {
    s32 letter;   // 0 none
    u16 present;
    u16 writer;
    u16 third;  // the villager the letter also names
    s32 posted;
};
// Applies a reply: friendship, then the letter; 0 when the reply is not
// used at all.
s32 aSHR_influence_updata(const u8* reply, u32 size, aSHR_letter* out);

// The world-info bytes into the client program, when it has room.
void aSHR_put_world_info(u8* client, u32 size);

// Fills the shrine's action table with the exchanges.
void aSHR_link_install(void);
