// The message data in ARAM: the message archive, its colour table and the
// string, choice and letter archives, and the expansion of the codes a
// stored text holds.
//
// Every archive ("msg.bin", "string.bin", "select.bin", the letter files) is
// an index then texts, numbers big-endian: a u32 count, then count entries of
// (u32 offset from the archive's start, u32 length), then the bytes. The
// colour table "msg_color.bmc" is a u32 count then count RGBA colours. The
// control codes and tags inside the texts are those of m_msg_codes.def.
#pragma once
#include "pc_types.h"

struct Actor;

enum {
    mMsg_MSG_LAST = 22327,  // message numbers 0-22327
    mMsg_STR_LEN = 66,      // a string or choice text
    mMsg_TEXT_MAX = 1024,   // the longest message
    mMsg_COLOUR_MAX = 64,
};

// Resource numbers of the archives.
enum {
    mMsg_RES_MSG = 68, mMsg_RES_COLOUR, mMsg_RES_MAIL, mMsg_RES_MAILA, mMsg_RES_MAILB, mMsg_RES_MAILC,
    mMsg_RES_PS, mMsg_RES_PSZ, mMsg_RES_SELECT, mMsg_RES_STRING, mMsg_RES_SUPERZ, mMsg_RES_SUPER,
    mMsg_RES_FIRST = mMsg_RES_MSG, mMsg_RES_NUM = 12,
};

enum {
#define MSG_CODE(name, number, size) mMsg_CODE_##name = number,
#define MSG_TAG(name, group, id)
#define MSG_ARTICLE(number, text)
#define MSG_STRNUM(name, number) mMsg_STR_##name = number,
#include "m_msg_codes.def"
#undef MSG_CODE
#undef MSG_TAG
#undef MSG_ARTICLE
#undef MSG_STRNUM
};
enum {
#define MSG_CODE(name, number, size) mMsg_CODE_SIZE_##name = size,
#define MSG_TAG(name, group, id) mMsg_TAG_##name = (group) << 16 | (id),
#define MSG_ARTICLE(number, text)
#define MSG_STRNUM(name, number)
#include "m_msg_codes.def"
#undef MSG_CODE
#undef MSG_TAG
#undef MSG_ARTICLE
#undef MSG_STRNUM
};

typedef struct mMsg_Resource {
    u32 address;  // 0: absent
    u32 size;
    const u8* host;  // served from main memory instead (fuzzing, tools)
} mMsg_Resource;
extern mMsg_Resource mMsg_resource[mMsg_RES_NUM];
extern u32 mMsg_colour_table[mMsg_COLOUR_MAX];  // RGBA
extern s32 mMsg_colour_count;

// Reads entry n of archive res into buf; its length, or -1 when the archive
// is absent, n is not in its index, the entry lies outside the archive or
// it is longer than capacity.
s32 mMsg_data_read(s32 res, s32 n, u8* buf, s32 capacity);
// length bytes at offset of archive res; 0 when they are not all inside it.
s32 mMsg_data_read_raw(s32 res, u32 offset, u8* buf, u32 length);
// Takes the address and size of a resource; reports a missing one once.
void mMsg_data_take(s32 res);
// Serves archive res from size bytes of main memory (null: absent).
void mMsg_data_set_host(s32 res, const u8* data, u32 size);
// Forgets every archive (tests; a disc change).
void mMsg_data_clear(void);

// The article's text.
const char* mMsg_article_text(s32 article);

// What a stored text's insertion codes resolve to.
typedef struct mMsg_Expand {
    const u8 (*free_str)[mMsg_STR_LEN];  // 20 texts, or null
    const s32* free_len;
    const s32* free_article;
    Actor* actor;      // whose name the speaker code gives, or null
    s32 name_pos;      // out: where the name code stood, -1 none
} mMsg_Expand;
// Copies len bytes of src into dst (cap bytes), resolving the insertion
// codes (free strings, player, town and speaker names, the name position);
// other codes are copied as they stand. Returns the bytes written.
s32 mMsg_expand(const u8* src, s32 len, u8* dst, s32 cap, mMsg_Expand* ctx);
// The player's and town's names and an actor's name, trimmed; their lengths.
s32 mMsg_player_name(u8* out);
s32 mMsg_town_name(u8* out);
s32 mMsg_actor_name(Actor* actor, u8* out);
