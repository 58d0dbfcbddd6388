// Letters of the letter archives.
#include "m_handbill.h"

#include <cstring>

#include "m_msg_data.h"
#include "m_txt.h"
#include "pc_port_services.h"

namespace {
// Texts to insert into letters, shared by both loaders. They stay until their slot is set again,
// so set them before loading.
u8 free_str[20][mMsg_STR_LEN];
s32 free_len[20];
s32 free_article[20];

// Part n of archive res, expanded into buf and padded with blanks; its
// length, or -1 when it did not load (the buffer then holds blanks).
s32 load_part(s32 res, s32 n, u8* buf, s32 cap, s32* name_pos) {
    // A missing buffer counts as a failed part, which makes the loaders below return 0.
    if (buf == nullptr || cap <= 0) return -1;
    std::memset(buf, mFont_SPACE, static_cast<size_t>(cap));
    u8 text[mMsg_TEXT_MAX];
    const s32 got = mMsg_data_read(res, n, text, sizeof(text));
    if (got < 0) return -1;
    mMsg_Expand ctx = {free_str, free_len, free_article, nullptr, -1};
    const s32 len = mMsg_expand(text, got, buf, cap, &ctx);
    // Written only after a successful read, so callers start their own variable at -1.
    if (name_pos != nullptr) *name_pos = ctx.name_pos;
    return len;
}
}  // namespace

void mHandbill_Set_free_str(s32 slot, const u8* text, s32 length) {
    mHandbill_Set_free_str_art(slot, text, length, 0);
}

void mHandbill_Set_free_str_art(s32 slot, const u8* text, s32 length, s32 article) {
    if (slot < 0 || slot >= 20) return;
    // A null text or negative length empties the slot instead of keeping its old text.
    if (text == nullptr || length < 0) length = 0;
    if (length > mMsg_STR_LEN) length = mMsg_STR_LEN;
    std::memset(free_str[slot], mFont_SPACE, mMsg_STR_LEN);
    if (length > 0) std::memcpy(free_str[slot], text, static_cast<size_t>(length));
    const u8* expanded = free_str[slot];
    s32 n = length;
    // In Korean mode the expansion may hand back another buffer with a different length; the
    // result is copied into the slot and cut to mMsg_STR_LEN again.
    if (g_pc_ko_mode) n = pc_ko_expand(free_str[slot], length, 3, &expanded);
    if (expanded != free_str[slot]) std::memcpy(free_str[slot], expanded, static_cast<size_t>(n > mMsg_STR_LEN ? mMsg_STR_LEN : n));
    free_len[slot] = n > mMsg_STR_LEN ? mMsg_STR_LEN : n;
    free_article[slot] = article;
}

s32 mHandbill_Load_HandbillFromRom2(u8* header, s32 header_len, s32* name_pos, u8* footer, s32 footer_len, u8* body,
                                    s32 body_len, s32 number) {
    s32 pos = -1;
    // All three parts are loaded before the results are tested, so one failure does not keep the
    // others from being filled.
    const s32 h = load_part(mMsg_RES_MAIL, number, header, header_len, &pos);
    const s32 b = load_part(mMsg_RES_MAILA, number, body, body_len, nullptr);
    const s32 f = load_part(mMsg_RES_MAILB, number, footer, footer_len, nullptr);
    if (name_pos != nullptr) *name_pos = pos;
    return h >= 0 && b >= 0 && f >= 0;
}

// The buffers must have the full mHandbill lengths. The result is dropped: a part that fails to
// load shows only as blanks.
void mHandbill_Load_HandbillFromRom(u8* header, s32* name_pos, u8* footer, u8* body, s32 number) {
    mHandbill_Load_HandbillFromRom2(header, mHandbill_HEADER_LEN, name_pos, footer, mHandbill_FOOTER_LEN, body,
                                    mHandbill_BODY_LEN, number);
}

// Header and footer come from their own archives by separate numbers, and the body is joined from
// three pieces. Returns 1 only when everything loaded.
s32 mHandbillz_load(mHandbillz_Info* info) {
    if (info == nullptr) return 0;
    s32 pos = -1;
    const s32 h = load_part(mMsg_RES_MAILC, info->header_no, info->header, info->header_size, &pos);
    info->name_pos = pos;
    bool body_ok = info->body != nullptr && info->body_size > 0;
    if (body_ok) std::memset(info->body, mFont_SPACE, static_cast<size_t>(info->body_size));
    s32 at = 0;
    for (s32 k = 0; k < 3 && body_ok; k++) {
        u8 text[mMsg_TEXT_MAX];
        const s32 got = mMsg_data_read(mMsg_RES_PSZ, info->body_no[k], text, sizeof(text));
        // A missing piece ends the body but keeps the pieces already written; the footer is still
        // loaded, and the result is 0.
        if (got < 0) {
            body_ok = false;
            break;
        }
        mMsg_Expand ctx = {free_str, free_len, free_article, nullptr, -1};
        // Each piece starts where the last ended and gets the room left: in a body of 100, a first
        // piece of 40 leaves 60 for the second.
        at += mMsg_expand(text, got, info->body + at, info->body_size - at, &ctx);
    }
    const s32 f = load_part(mMsg_RES_SUPERZ, info->footer_no, info->footer, info->footer_size, nullptr);
    return h >= 0 && body_ok && f >= 0;
}
