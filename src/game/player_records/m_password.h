// Item passwords: the codec that turns a present for one player of one town
// into a 32-character text and back, the decoded record and the checks a
// decoded password must pass before its present is given. The codec's
// tables are this program's own, so only passwords it made decode.
#pragma once
#include "pc_types.h"

enum {
    mMpswd_TYPE_RUVEX = 0,
    mMpswd_TYPE_NPC = 1,
    mMpswd_TYPE_CARD = 2,
    mMpswd_TYPE_MAGAZINE = 3,
    mMpswd_TYPE_USER = 4,
    mMpswd_TYPE_CARD_MINI = 5,
    mMpswd_TYPE_NEW_NPC = 6,
    mMpswd_TYPE_MONUMENT = 7,
    mMpswd_NEW_CODE_LEN = 24,
    mMpswd_OLD_CODE_LEN = 17,
    mMpswd_NEW_PASSWORD_LEN = 32,
    mMpswd_OLD_PASSWORD_LEN = 22,
    mMpswd_RESTORE_LEN = 25,
    mMpswd_FORMAT_OLD = 0,
    mMpswd_FORMAT_NEW = 1,
};

// A decoded password.
struct Mpswd_password {
    s32 format;  // 0 old, 1 new
    u8 type;
    u8 hit_rate;
    u16 present;  // 0xFFFF none
    u8 checksum;
    u8 npc_type;  // 0 a town villager, 1 a special character, 2 named by extra_str; 255 none
    u8 npc_code;  // 255 none
    u8 npc_flag;
    u8 block_x;
    u8 block_z;
    s32 number;  // a monument's price
    u8 land_name[6];
    u8 player_name[6];
    u8 extra_str[6];
};

// The codec's tables (one data file holds them all).
struct mMpswd_key_string {
    const u8* bytes;
    s32 len;
};
extern const u8 mMpswd_chg_code_table[256];
extern const s32 mMpswd_prime_number[256];
extern const s32 mMpswd_select_idx_table[16][8];
extern const mMpswd_key_string mMpswd_transposition_cipher_char0_table[16];
extern const mMpswd_key_string mMpswd_transposition_cipher_char1_table[16];
extern const u8 mMpswd_new_font_table[64];
extern const u8 mMpswd_old_font_table[64];
extern const u16 mMpswd_opening_codes[5];
extern const u16 mMpswd_opening_code_single;
u8 mMpswd_check_value(const u8* code);

// Makes a new-format password: 32 character codes in out.
void mMpswd_make_password(u8* out, s32 type, s32 hit_rate, const u8* land_name, const u8* player_name,
                          const u8* extra_str, u16 item, s32 npc_type_or_place, s32 npc_code);
void mMpswd_make_passcode(u8* code, s32 type, s32 hit_rate, const u8* land_name, const u8* player_name,
                          const u8* extra_str, u16 item, s32 npc_type_or_place, s32 npc_code);
// 1 when all 32 characters are in the alphabet and the code unscrambles.
s32 mMpswd_new_decode_code(u8* code_out, const u8* text);
s32 mMpswd_old_decode_code(u8* code_out, const u8* text);
// 1 when a letter body holds a readable password; out gets the format byte
// and the code (25 bytes).
s32 mMpswd_restore_code(u8* restored_out, const u8* body);
void mMpswd_password(Mpswd_password* out, const u8* restored);
void mMpswd_new_password(Mpswd_password* out, const u8* code);
void mMpswd_old_password(Mpswd_password* out, const u8* code);

// The scrambling steps, each with its inverse.
void mMpswd_substitution_cipher(u8* code);
void mMpswd_decode_substitution_cipher(u8* code);
void mMpswd_transposition_cipher(u8* code, s32 add, s32 table);
void mMpswd_bit_shuffle(u8* code, s32 pass);
void mMpswd_decode_bit_shuffle(u8* code, s32 pass);
void mMpswd_chg_RSA_cipher(u8* code);
s32 mMpswd_decode_RSA_cipher(u8* code);
void mMpswd_bit_mix_code(u8* code);
void mMpswd_decode_bit_code(u8* code);
void mMpswd_chg_6bits_code(u8* out32, const u8* code);
void mMpswd_chg_8bits_code(u8* code, const u8* values32);
// The exponent's inverse modulo phi; 0 when there is none.
s32 mMpswd_inverse_exponent(s32 e, s32 phi);
void mMpswd_get_RSA_key(const u8* code, s32* p, s32* q, s32* e, const s32** positions);

s32 mMpswd_password_zuru_check(const Mpswd_password* pw);
s32 mMpswd_check_default_hit_rate(const Mpswd_password* pw);
s32 mMpswd_check_default_npc_code(const Mpswd_password* pw);
s32 mMpswd_check_strings(const Mpswd_password* pw);
s32 mMpswd_check_present(Mpswd_password* pw);
s32 mMpswd_check_name(const Mpswd_password* pw);
s32 mMpswd_check_npc_code(const Mpswd_password* pw);
s32 mMpswd_new_check_present_user(u16 item);
s32 mMpswd_CheckHit_Rate(s32 rate, s32 n);
s32 mMpswd_GetHit_magazine(s32 rate);

u16 mMpswd_get_sp_npc_num(s32 code);
u16 mMpswd_get_pw_npc_name(const Mpswd_password* pw);
s32 mMpswd_get_pw_npc_looks(const Mpswd_password* pw);
s32 mMpswd_get_receive_npc_num(u16 id);
void mMpswd_set_npc_name_str(u8* buf, u16 id, const Mpswd_password* pw);
void mMpswd_get_gobi_str_from_name(u8* buf, u16 id);

// The lists of the game's data that old passwords and kind-0 passwords are
// checked against.
extern u16 pswd_ruvex_list[15];
extern u16 pswd_old_ruvex_list[19];
extern u16 pswd_present_list[550];
