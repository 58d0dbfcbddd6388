// The records and constants of m_mail.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "pc_types.h"
#include "player_records/m_personal_id_types.h"

#define MAIL_HEADER_LEN 14
#define MAIL_BODY_LEN 110
#define MAIL_FOOTER_LEN 20
#define MAIL_BOX_NUM 10

enum { mMl_NAME_PLAYER = 0, mMl_NAME_NPC = 1, mMl_NAME_MUSEUM = 2, mMl_NAME_NONE = 255 };
enum { mMl_TYPE_FREE = 255 };

// One side of a letter's address: 17 bytes on a 2-byte step.
struct Mail_name {
    Personal_id personal_id;
    u8 kind;  // 0 player, 1 villager, 2 museum / system, 255 nobody
    u8 pad;
};
static_assert(sizeof(Mail_name) == 18, "an address takes 18 bytes");

struct Mail {
    Mail_name to;
    Mail_name from;
    u16 present;
    u8 type;  // 255 free
    u8 header_name_pos;
    u8 letter_kind;
    u8 paper;
    u8 header[MAIL_HEADER_LEN];
    u8 body[MAIL_BODY_LEN];
    u8 footer[MAIL_FOOTER_LEN];
};
static_assert(sizeof(Mail) == 186, "letter size");
static_assert(__builtin_offsetof(Mail, from) == 18, "sender");
static_assert(__builtin_offsetof(Mail, present) == 36, "present");
static_assert(__builtin_offsetof(Mail, type) == 38, "letter type");
static_assert(__builtin_offsetof(Mail, header_name_pos) == 39, "name position");
static_assert(__builtin_offsetof(Mail, letter_kind) == 40, "letter kind");
static_assert(__builtin_offsetof(Mail, paper) == 41, "paper");
static_assert(__builtin_offsetof(Mail, header) == 42, "header");
static_assert(__builtin_offsetof(Mail, body) == 56, "body");
static_assert(__builtin_offsetof(Mail, footer) == 166, "footer");

// The header and footer block shared by a player's letters (54 bytes).
struct Mail_header_common {
    u8 state;  // 255 after clearing
    u8 pad;
    u16 header[10];
    u16 footer[16];
};
static_assert(sizeof(Mail_header_common) == 54, "shared letter header size");
