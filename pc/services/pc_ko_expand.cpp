// Korean texts longer than the game's short fields: three-byte dictionary
// codes that stand for a text of the patch's added section, the packed form
// of the villagers' word endings, and the line editor's own buffers. Outside
// Korean mode (or without the added section) every text is handed back as
// it is.
#include "pc_main.h"
#include "pc_port_services.h"
#include "pc_ko_charset.h"
#include "pc_ko_expand_internal.h"

#include <cstring>

namespace {

// Turns the patch's compact forms of text into plain bytes the game can show or compare. A
// dictionary code gives an entry number, the number leads through an index to a text with its
// length byte in front, and both field expansion and word endings go through that lookup. Results
// sit in static buffers, so a caller must use one before the same slot, or the ending buffer, is
// filled again. Packing and unpacking of word endings share one layout of 12-bit units and have to
// change together.
constexpr u32 kDictIndex = 54096;
constexpr u32 kDictText = 55090;
constexpr s32 kDictEntries = 1195;
constexpr s32 kSlots = 7;
constexpr s32 kSlotBytes = 68;
constexpr s32 kMaxExpanded = 66;
constexpr s32 kEndingBytes = 16;
constexpr s32 kLeditBytes = 18;
constexpr u16 kUnitGlyphEnd = 2400;
constexpr u16 kUnitByteEnd = 2656;
// Fills the unused units of a packed ending; it lies past both the glyph and the byte range, so
// unpacking skips it.
constexpr u16 kUnitNone = 4095;

u8 s_expanded[kSlots][kSlotBytes];
u8 s_ending[kEndingBytes];
u8 s_ledit[3][kLeditBytes];

bool text_features(void) { return g_pc_ko_mode && pc_ko_s7(0) != nullptr; }

}  // namespace

s32 pc_ko_dict_entry_number(const u8* code) {
    if (code[0] != 0x96 || code[1] < 246) return -1;
    // Third bytes from 128 up count one lower, so a second byte spans 255 entries: 0x96, 247, 130
    // gives 255 + 130 - 1 = 384.
    const s32 e = (code[1] - 246) * 255 + code[2] - (code[2] >= 128 ? 1 : 0);
    return e < kDictEntries ? e : -1;
}

const u8* pc_ko_dict_entry(const u8* code, s32* length) {
    if (!text_features()) return nullptr;
    const s32 e = pc_ko_dict_entry_number(code);
    if (e < 0) return nullptr;
    // The index holds big-endian 16-bit offsets from kDictText, so both bytes of the pair must lie
    // inside the section.
    const u8* index = pc_ko_s7(kDictIndex + 2 * static_cast<u32>(e));
    if (index == nullptr || pc_ko_s7(kDictIndex + 2 * static_cast<u32>(e) + 1) == nullptr) return nullptr;
    const u32 v = static_cast<u32>(index[0] << 8 | index[1]);
    const u8* entry = pc_ko_s7(kDictText + v);
    if (entry == nullptr) return nullptr;
    const u32 n = entry[0];
    // The entry's last byte must lie inside the section too.
    if (n > 0 && pc_ko_s7(kDictText + v + n) == nullptr) return nullptr;
    *length = static_cast<s32>(n);
    return entry + 1;
}

// Returns the length to use with *out. Text without a usable need for expansion comes back with
// its own pointer and length; otherwise *out is the slot's buffer, cut at 66 bytes and without an
// end mark.
s32 pc_ko_expand(const u8* text, s32 length, s32 slot, const u8** out) {
    if (out != nullptr) *out = text;
    if (!text_features() || text == nullptr || length < 3 || length > 256 || slot < 0 || slot >= kSlots ||
        out == nullptr)
        return length;
    bool any = false;
    for (s32 i = 0; i + 2 < length && !any; i++) any = text[i] == 0x96 && text[i + 1] > 0xF5;
    if (!any) return length;
    u8* dst = s_expanded[slot];
    s32 k = 0;
    for (s32 j = 0; j < length && k < kMaxExpanded;) {
        s32 n = 0;
        const u8* entry = j + 2 < length ? pc_ko_dict_entry(text + j, &n) : nullptr;
        if (entry == nullptr) {
            // A byte that starts no usable code is copied alone, so an unknown code passes through
            // unchanged.
            dst[k++] = text[j++];
            continue;
        }
        for (s32 i = 0; i < n && k < kMaxExpanded; i++) dst[k++] = entry[i];
        j += 3;
        // The padding of a fixed-length field after the word is dropped.
        s32 rest = j;
        while (rest < length && text[rest] == ' ') rest++;
        // Only spaces that run to the field's end are dropped: a code and seven spaces in a
        // ten-byte field return just the word's length.
        if (rest == length) break;
    }
    *out = dst;
    return k;
}

const u8* pc_ko_word_ending(const u8* field) {
    if (field == nullptr || !text_features()) return field;
    s32 k = 0;
    if (field[0] == 0xFE) {
        // Six bytes hold four 12-bit units: 0x00 0x59 0xA1 splits into 0x005, glyph 5, and 0x9A1 =
        // 2465, the single byte 65.
        const u16 units[4] = {static_cast<u16>(field[1] << 4 | field[2] >> 4),
                              static_cast<u16>((field[2] & 0x0F) << 8 | field[3]),
                              static_cast<u16>(field[4] << 4 | field[5] >> 4),
                              static_cast<u16>((field[5] & 0x0F) << 8 | field[6])};
        for (u16 u : units) {
            if (u < kUnitGlyphEnd) {
                if (u >= KO_GLYPH_COUNT) continue;
                if (k + 2 > kEndingBytes) break;
                ko_charset_encode(u, s_ending + k);
                k += 2;
            } else if (u < kUnitByteEnd) {
                if (k + 1 > kEndingBytes) break;
                s_ending[k++] = static_cast<u8>(u - kUnitGlyphEnd);
            }
        }
    } else if (field[0] == 0x96 && field[1] >= 246) {
        s32 n = 0;
        const u8* entry = pc_ko_dict_entry(field, &n);
        for (s32 i = 0; entry != nullptr && i < n && k < kEndingBytes; i++) s_ending[k++] = entry[i];
    } else {
        memcpy(s_ending, field, 4);
        k = 4;
    }
    // Whichever form was read, the caller gets 16 bytes padded with spaces; a code without an
    // entry gives spaces alone.
    memset(s_ending + k, ' ', static_cast<size_t>(kEndingBytes - k));
    return s_ending;
}

void ko_charset_pack_ending(const u8 text[8], u8 field[7]) {
    s32 n = 8;
    while (n > 4 && text[n - 1] == ' ') n--;
    // Up to four bytes fit the field as they are, so the packed form is kept for longer endings.
    if (n <= 4) {
        memcpy(field, text, 4);
        field[4] = field[5] = field[6] = 0;
        return;
    }
    u16 units[4] = {kUnitNone, kUnitNone, kUnitNone, kUnitNone};
    s32 count = 0;
    // Four units are the limit: a Korean pair takes one, and so does any other byte.
    for (s32 i = 0; i < n && count < 4;) {
        if (i + 1 < n && ko_charset_lead_row(text[i]) >= 0 && text[i + 1] >= 206) {
            const s32 glyph = ko_charset_decode(text + i);
            units[count++] = static_cast<u16>(glyph >= 0 ? glyph : kUnitNone);
            i += 2;
        } else {
            units[count++] = static_cast<u16>(kUnitGlyphEnd + text[i]);
            i++;
        }
    }
    field[0] = 0xFE;
    field[1] = static_cast<u8>(units[0] >> 4);
    field[2] = static_cast<u8>((units[0] & 0x0F) << 4 | units[1] >> 8);
    field[3] = static_cast<u8>(units[1]);
    field[4] = static_cast<u8>(units[2] >> 4);
    field[5] = static_cast<u8>((units[2] & 0x0F) << 4 | units[3] >> 8);
    field[6] = static_cast<u8>(units[3]);
}

u8* pc_ko_ledit_buf(s32 kind) {
    if (!g_pc_ko_mode || kind < 2 || kind > 4) return nullptr;
    return s_ledit[kind - 2];
}

// Compares with all spaces ignored on both sides, so "ab c" equals "abc ". The game's string is
// expanded first, which overwrites slot 5.
bool pc_ko_ledit_match(const u8* editor_text, s32 editor_length, const u8* game_str, s32 length) {
    if (editor_text == nullptr || game_str == nullptr) return false;
    const s32 typed = editor_length < 0 ? 0 : editor_length < kLeditBytes ? editor_length : kLeditBytes;
    const u8* shown = game_str;
    const s32 n = pc_ko_expand(game_str, length, 5, &shown);
    s32 i = 0, j = 0;
    for (;;) {
        while (i < n && shown[i] == ' ') i++;
        while (j < typed && editor_text[j] == ' ') j++;
        const bool game_done = i >= n;
        // A 0 is a lead byte (the first row of the Korean set), not an end.
        const bool typed_done = j >= typed;
        if (game_done || typed_done) return game_done && typed_done;
        if (shown[i++] != editor_text[j++]) return false;
    }
}
