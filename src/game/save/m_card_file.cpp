// The card files' table, names, comment lines and the erased-land mark.
#include "m_card_file.h"

#include "m_card.h"
#include "libcq/qrand.h"

#include <cstring>

// Maps card file rows to a file name, a whole-file size and a part size, and saves or loads one
// row through the card layer. The first four rows are parts of a single town file, so their
// offsets come from adding up the sizes before them; the later rows start at offset 0 of their
// files. The other functions build and test what goes with those files: passport names and their
// numbers, Shift-JIS comment lines, and the four-word mark.
const mCD_file_entry_t l_mcd_file_table[mCD_FILE_NUM] = {
    {"PellavineIvra_MURA", 0x72000, 0x10000},   {"PellavineIvra_MURA", 0x72000, 0x2E000},
    {"PellavineIvra_MURA", 0x72000, 0x2E000},   {"PellavineIvra_MURA", 0x72000, 0xE000},
    {"PellavineIvra_Omake_", 0x2000, 0x2000},   {"PellavineIvra_PL_", 0x8000, 0x8000},
    {"PellavineIvra_LT0", 0xA000, 0xA000},      {"PellavineIvra_MD0", 0x10000, 0x10000},
    {"mura.plv", 0x3C000, 0x3C000},
};

const char mCD_LAND_TEMP_NAME[] = "PellavineIvra_MURA_d";
// Has to stay an array: sizeof less the terminator gives the 17 characters that the passport
// functions compare and skip.
const char mCD_PASSPORT_PREFIX[] = "PellavineIvra_PL_";
const char mCD_COMMENT_TITLE[] = "PellavineIvra";
// "お手紙とデザインの記録" in Shift-JIS.
const char mCD_COMMENT_ERASED[] =
    "\x82\xA8\x8E\xE8\x8E\x86\x82\xC6\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x8B\x4C\x98\x5E";

// The full-width Shift-JIS form of each character of the game's set.
const u16 l_mcd_font[256] = {
    0x82A0, 0x82A2, 0x82A4, 0x82A6, 0x82A8, 0x82A9, 0x82AB, 0x82AD,
    0x82AF, 0x82B1, 0x82B3, 0x82B5, 0x82B7, 0x82B9, 0x82BB, 0x82BD,
    0x82BF, 0x82C2, 0x82C4, 0x82C6, 0x82C8, 0x82C9, 0x82CA, 0x82CB,
    0x82CC, 0x82CD, 0x82D0, 0x82D3, 0x82D6, 0x82D9, 0x82DC, 0x82DD,
    0x8140, 0x8149, 0x818D, 0x82DE, 0x82DF, 0x8193, 0x8195, 0x818C,
    0x8169, 0x816A, 0x8160, 0x88A4, 0x8143, 0x817C, 0x8144, 0x81F4,
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8B83, 0x8183, 0x8181, 0x8184, 0x8148,
    0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,
    0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, 0x82E0, 0x937B, 0x82E2, 0x82E4, 0x8151,
    0x82E6, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,
    0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    0x8298, 0x8299, 0x829A, 0x82E7, 0x82E8, 0x82E9, 0x82EA, 0x8140,
    0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,
    0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,
    0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,
    0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,
    0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x8394, 0x8FCE,
    0x82EB, 0x82ED, 0x82F0, 0x82F1, 0x829F, 0x82A1, 0x82A3, 0x82A5,
    0x82A7, 0x82E1, 0x82E3, 0x82E5, 0x82C1, 0x81AB, 0x834B, 0x834D,
    0x834F, 0x8351, 0x8353, 0x8355, 0x8357, 0x8359, 0x835B, 0x835D,
    0x835F, 0x8361, 0x8364, 0x8366, 0x8368, 0x836F, 0x8372, 0x8375,
    0x8378, 0x837B, 0x8370, 0x8373, 0x8376, 0x8379, 0x837C, 0x82AA,
    0x82AC, 0x82AE, 0x82B0, 0x82B2, 0x82B4, 0x82B6, 0x82B8, 0x82BA,
    0x82BC, 0x82BE, 0x82C0, 0x82C3, 0x82C5, 0x82C7, 0x82CE, 0x82D1,
    0x82D4, 0x82D7, 0x82DA, 0x82CF, 0x82D2, 0x82D5, 0x82D8, 0x82DB,
};

// Static storage starts this as four zero words, the state that mCD_CheckInitProtectCode accepts.
u16 l_keep_noLandCode[4];

namespace {

const char kOpenBracket = '\xA2';  // half-width corner bracket
// "｣村の記録" and "｣さんお出かけ中".
const char kLandTail[] = "\xA3\x91\xBA\x82\xCC\x8B\x4C\x98\x5E";
const char kPassportTail[] = "\xA3\x82\xB3\x82\xF1\x82\xA8\x8F\x6F\x82\xA9\x82\xAF\x92\x86";
constexpr s32 kNameLen = 6;

// The bracket takes 1 byte and a full six-character name 12, so the tail starts at byte 13 at the
// latest and has 18 bytes of room. The longer tail needs 16 with its terminator, so both fit whole
// and the line's last byte stays 0.
void name_comment(u8* line, const u8* name, const char* tail) {
    std::memset(line, 0, mCD_COMMENT_LEN);
    // The name is space-padded with no terminator. If it is all spaces, len drops to 0 and the
    // tail follows the bracket directly.
    s32 len = kNameLen;
    while (len > 0 && name[len - 1] == ' ') len--;
    u32 at = 0;
    line[at++] = static_cast<u8>(kOpenBracket);
    for (s32 i = 0; i < len; i++, at += 2) mCD_set_2byte(line + at, name[i]);
    const size_t tail_len = std::strlen(tail) + 1;
    const size_t room = mCD_COMMENT_LEN - 1 - at;
    std::memcpy(line + at, tail, tail_len < room ? tail_len : room);
}

}  // namespace

// Part 2, for example, starts at 0x10000 + 0x2E000 = 0x3E000. Part 0 and the rows of the other
// files take the early return, as they begin at 0.
u32 mCD_get_offset(s32 part) {
    if (part < 1 || part > 3) return 0;
    u32 offset = 0;
    for (s32 i = 0; i < part; i++) offset += l_mcd_file_table[i].part_size;
    return offset;
}

// An unknown row gives 0 instead of a read outside the table.
u32 mCD_get_size(s32 row) { return row >= 0 && row < mCD_FILE_NUM ? l_mcd_file_table[row].part_size : 0; }

// Part 3 would run past the end of the town file: it is never read or
// written.
static bool row_usable(s32 row) { return row >= 0 && row < mCD_FILE_NUM && row != mCD_FILE_LAND_SPARE; }

// Null data or an unusable row gives -1 and leaves the result untouched. Otherwise the answer is
// that of the background write, so the caller repeats the call with the same data while it gets 0.
s32 mCD_save_file(const void* data, s32 row, s32 slot, s32* result) {
    if (!data || !row_usable(row)) return -1;
    const mCD_file_entry_t& e = l_mcd_file_table[row];
    return mCD_write_comp_bg(data, e.name, static_cast<s32>(e.part_size), static_cast<s32>(e.file_size),
                             static_cast<s32>(mCD_get_offset(row)), slot, result);
}

// Uses the foreground read, so unlike mCD_save_file it has finished when it returns.
s32 mCD_load_file(void* buf, s32 row, s32 slot, s32* result) {
    if (!buf || !row_usable(row)) return -1;
    const mCD_file_entry_t& e = l_mcd_file_table[row];
    return mCD_read_fg(buf, e.name, static_cast<s32>(e.part_size), static_cast<s32>(mCD_get_offset(row)), slot,
                       result);
}

s32 mCD_CheckFilename(const char* name, const char* prefix, s32 count) {
    for (s32 i = 0; i < count; i++) {
        // A name that ends inside the prefix fails here, before the loop can step past its
        // terminator.
        if (name[i] == '\0' || name[i] != prefix[i]) return 0;
    }
    return 1;
}

s32 mCD_CheckPassportFilename(const char* name) {
    return mCD_CheckFilename(name, mCD_PASSPORT_PREFIX, static_cast<s32>(sizeof mCD_PASSPORT_PREFIX - 1));
}

s32 mCD_CheckPassportFileStatus(const CARDStatus* status) {
    // A file name may fill its whole field with no terminator, so the copy has one spare zero byte
    // for the string test.
    char name[CARD_FILENAME_MAX + 1] = {};
    std::memcpy(name, status->fileName, CARD_FILENAME_MAX);
    return status->company[0] == '7' && status->company[1] == '7' && mCD_CheckPassportFilename(name);
}

s32 mCD_set_to_num(const char* text) {
    if (!text) return 0;
    s32 value = 0;
    // Stops at the terminator or after three characters: "012" gives 12, and an empty text gives
    // 0.
    for (s32 i = 0; i < 3 && text[i] != '\0'; i++) value = value * 10 + (text[i] - '0');
    return value;
}

// The name must already have passed mCD_CheckPassportFilename, because the prefix is skipped
// without a look.
s32 mCD_GetPassportFileIdx(const char* name) { return mCD_set_to_num(name + sizeof mCD_PASSPORT_PREFIX - 1); }

// The low 8 bits of the value in decimal, no leading zeros, no terminator;
// the count of digits written.
s32 mCD_set_number_str(char* text, s32 value) {
    const s32 v = value & 0xFF;
    s32 n = 0;
    if (v >= 100) text[n++] = static_cast<char>('0' + v / 100);
    // Testing the whole value, not the tens digit, keeps an inner zero: 105 is written as three
    // digits, 7 as one.
    if (v >= 10) text[n++] = static_cast<char>('0' + v / 10 % 10);
    text[n++] = static_cast<char>('0' + v % 10);
    return n;
}

// Shift-JIS needs its lead byte first whatever the machine's byte order, so the halves are stored
// one by one: 'A' is 0x8260 in the table and goes out as 0x82, 0x60.
void mCD_set_2byte(u8* text, u8 c) {
    text[0] = static_cast<u8>(l_mcd_font[c] >> 8);
    text[1] = static_cast<u8>(l_mcd_font[c]);
}

void mCD_get_land_comment1(u8* line, const u8* name) { name_comment(line, name, kLandTail); }
void mCD_get_passport_comment1(u8* line, const u8* name) { name_comment(line, name, kPassportTail); }

void mCD_MakeProtectCode(u16* mark) {
    mark[0] = mCD_MARK_KIND;
    // Adding 1 keeps 0 out of these words, since mCD_CheckProtectCode rejects a mark with a zero
    // word. A draw of 0.5 gives 32,767 + 1 = 32,768.
    for (s32 i = 1; i < 4; i++) mark[i] = static_cast<u16>(static_cast<s32>(fqrand() * 65534.0f) + 1);
}

s32 mCD_CheckProtectCode(const u16* mark) {
    return mark[0] == mCD_MARK_KIND && mark[1] != 0 && mark[2] != 0 && mark[3] != 0;
}

// Not the opposite of mCD_CheckProtectCode: a partly filled mark fails both tests.
s32 mCD_CheckInitProtectCode(const u16* mark) { return !mark[0] && !mark[1] && !mark[2] && !mark[3]; }

s32 mCD_CompNoLandCode(const u16* mark, const u16* kept) {
    // The validity test is needed because two cleared marks are equal byte for byte and must not
    // count as a match.
    return mCD_CheckProtectCode(mark) && std::memcmp(mark, kept, 4 * sizeof(u16)) == 0;
}

void mCD_ClearNoLandProtectCode(u16* mark) { std::memset(mark, 0, 4 * sizeof(u16)); }
