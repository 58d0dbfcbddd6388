// The handheld minigame's data: the block sent to the handheld (pictures,
// palettes, names and identities of five villagers and of the player, and
// four world-info bytes), the fields of its 72-byte reply, the choice of
// villagers and today's game kind.
//
// The handheld reads the block's ids and personal id with the most
// significant byte first, and writes its reply the same way.
#pragma once
#include "pc_types.h"

struct Personal_id;
struct lbRTC_time;

enum {
    mAP_NPC_NUM = 5,
    mAP_NAME_SIZE = 6,
    mAP_PICTURE_SIZE = 2048,
    mAP_PALETTE_SIZE = 32,
    mAP_PARAM_SIZE = 8,
    mAP_SEND_SIZE = 0x612C,
    mAP_WORLD_INFO_AT = 0x60E8,
    mAP_INFO_AT = 0x60EC,
    mAP_REPLY_BYTES = 72,
    mAP_ADDED_FIRST = 0xE0EC,
    mAP_UNCOMPRESS_SIZE = 16384,
};

extern u8 mAP_add_npc_data_uncompress_common[mAP_UNCOMPRESS_SIZE];

void mAP_decide_today_hby_game(void);
s32 mAP_get_sunday_index(const lbRTC_time* time);
bool mAP_select_hby_game_npc(u16* ids, s32 count);
s32 mAP_make_send_data(u8* block, u16 id0, u16 id1, u16 id2, u16 id3, u16 id4, s8 sex, s8 face,
                       const Personal_id* pid);
u8* mAP_set_world_info4(u8* out);
u8* mAP_get_npc_name_string_p(u16 id);
u16 mAP_get_npc_distinguish(u16 id);

const u8* mAP_get_rom_npc_hby_head_chara_data_p(u16 id);
const u8* mAP_get_rom_npc_hby_pal_data_p(u16 id);
const u8* mAP_get_rom_npc_hby_body_chara_data_p(u16 id);
const u8* mAP_get_npc_hby_head_chara_data_p(u16 id);
const u8* mAP_get_npc_hby_pal_data_p(u16 id);
const u8* mAP_get_npc_hby_body_chara_data_p(u16 id);
const u8* mAP_get_player_hby_head_chara_data_p(s8 sex, s8 face);
const u8* mAP_get_player_hby_body_chara_data_p(s8 sex);
const u8* mAP_get_player_hby_pal_data_p(s8 sex, s8 face);

s32 mAP_receive_data_to_hby_game_type(const u8* reply);
s32 mAP_receive_data_to_hby_game_result(const u8* reply);
void mAP_receive_data_to_hby_friendship(u8* f0, u8* f1, u8* f2, u8* f3, u8* f4, const u8* reply);
void mAP_receive_data_to_hby_npc_name(u8* dst, const u8* reply, s32 i);
void mAP_receive_data_to_hby_distinguish(u16* d0, u16* d1, u16* d2, u16* d3, u16* d4, const u8* reply);
void mAP_receive_data_to_hby_personalID(Personal_id* out, const u8* reply);
s32 mAP_receive_data_to_update_already(const u8* reply);
s32 mAP_receive_data_to_topic_npc_receive_index(const u8* reply);
s32 mAP_hby_game_type_to_npc_num(s32 kind);
