// The card reader's cards (see m_scanla.h).
//
// Daily indices: series A, B, E and G take their row (0-306), series N its
// number + 306 (0-20) and series C its number + 326. Index 306 is thus the
// last E card's and the first N card's, and 326 the last N card's and the
// first C card's. The two share one "received today" bit: the 56-byte record
// in the player's saved data has no room to give them bits of their own
// without cutting the C series short, and a shared bit only means that of
// two such cards the second brings no letter on the same day.
#include "links/m_scanla.h"

#include "Kervane/kervwrap.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"

#include <array>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

constexpr s32 kTitleDemoScene = 33;
constexpr char kSeries[] = "ABCDEFGHIJKLMNOP";

// The card ids in row order; the villager, stationery and present columns
// are the card set's content.
constexpr std::array<mEA_scanla_row, mEA_CARD_ROWS> make_table() {
    std::array<mEA_scanla_row, mEA_CARD_ROWS> t{};
    s32 r = 0;
    for (u16 id = 1; id <= 273; id++) t[r++].card_id = id;
    const u16 b[] = {0x1001, 0x1801, 0x1002, 0x1802, 0x1003, 0x1803, 0x1004, 0x1804};
    for (u16 id : b) t[r++].card_id = id;
    t[r++].card_id = 0x6001;
    t[r++].card_id = 0x6801;
    for (u16 id = 0x4003; id <= 0x401A; id++) t[r++].card_id = id;
    t[0] = {1, 0xD05D, 16, 0, 0x3138};
    t[1] = {2, 0xD004, 0, 0, 0x112C};
    t[10] = {11, 0xE000, 55, 0, 0x11C4};
    t[306] = {0x401A, 0xD037, 55, 0, 0x13D0};
    return t;
}

static_assert(make_table()[272].card_id == 273 && make_table()[283].card_id == 0x4003, "card rows in order");

void* l_program = nullptr;
u32 l_program_size = 0;

u16 card_id(u16 value) { return static_cast<u16>((value >> 8) | (value << 8)); }
char series(u16 id) { return kSeries[id >> 12]; }
s32 number(u16 id) { return id & 0x1FF; }

s32 find_row(u16 value) {
    const u16 id = card_id(value);
    for (s32 i = 0; i < mEA_CARD_ROWS; i++) {
        if (mEA_scanla_convert_dat[i].card_id == id) return i;
    }
    return -1;
}

bool tabled_series(char s) { return s == 'A' || s == 'B' || s == 'E' || s == 'G'; }

Private_info* me() { return common_data.now_private; }

bool same_day(const lbRTC_ymd& d, const lbRTC_time& t) {
    return d.year == t.year && d.month == t.month && d.day == t.day;
}

s32 daily_index(s32 index) { return index > mEA_OTHER_CARD ? mEA_OTHER_CARD : index; }

}  // namespace

// The built-in contents, there from the program's start; the relocation map
// writes the disc's table over them.
constinit std::array<mEA_scanla_row, mEA_CARD_ROWS> mEA_scanla_convert_dat = make_table();
PC_DATA_OBJECT(mEA_scanla_convert_dat);

// ---- the download program -----------------------------------------------------------------

void mEA_GetCardDLProgram(void) {
    if (Save_Get(scene_no) == kTitleDemoScene || l_program != nullptr) return;
    const u32 size = ZW_GetResSizeFileNo(mEA_PROGRAM_RESOURCE);
    if (size == 0) return;
    void* block = brevik_malloc_align(size, 32);
    if (block == nullptr) return;
    _ZW_GetResourceAram(ZW_GetAramAddress(mEA_PROGRAM_RESOURCE), static_cast<u8*>(block), size);
    l_program = block;
    l_program_size = size;
}

void mEA_CleanCardDLProgram(void) {
    if (l_program == nullptr) return;
    brevik_free(l_program);
    l_program = nullptr;
    l_program_size = 0;
}

void* mEA_dl_scanla_program_p(void) { return l_program; }
u32 mEA_dl_scanla_program_size(void) { return l_program_size; }

// ---- the daily record ----------------------------------------------------------------------

void mEA_InitLetterScanla(void) {
    Private_info* p = me();
    if (p == nullptr) return;
    if (!same_day(p->letter_card_date, common_data.time.now_time)) {
        std::memset(p->letter_card, 0, sizeof p->letter_card);
    }
}

s32 mEA_CheckLetterScanla(s32 index) {
    const Private_info* p = me();
    if (p == nullptr || index < 0) return 0;
    const s32 i = daily_index(index);
    const s32 bit = (p->letter_card[i >> 3] >> (i & 7)) & 1;
    return i == mEA_OTHER_CARD ? bit * 2 : bit;
}

void mEA_SetLetterScanla(s32 index) {
    Private_info* p = me();
    if (p == nullptr || index < 0) return;
    const s32 i = daily_index(index);
    p->letter_card[i >> 3] |= static_cast<u8>(1u << (i & 7));
    const lbRTC_time& now = common_data.time.now_time;
    p->letter_card_date.year = now.year;
    p->letter_card_date.month = now.month;
    p->letter_card_date.day = now.day;
}

// ---- card lookups --------------------------------------------------------------------------

void mEA_get_character_card_header(u8* s, s32* flag, s32* n, u16 value) {
    const u16 id = card_id(value);
    *s = static_cast<u8>(series(id));
    *flag = (id >> 11) & 1;
    *n = number(id);
}

s32 mEA_animal_scanla_info_to_save_idx(u16 value) {
    const u16 id = card_id(value);
    const char s = series(id);
    if (tabled_series(s)) {
        const s32 row = find_row(value);
        return row >= 0 ? row : mEA_OTHER_CARD;
    }
    if (s == 'C') return daily_index(number(id) + 326);
    if (s == 'N') return number(id) <= 20 ? number(id) + 306 : mEA_OTHER_CARD;
    return mEA_OTHER_CARD;
}

s32 mEA_animal_scanla_info_to_letter_no(u16 value) {
    const char s = series(card_id(value));
    if (s == 'C' || s == 'N') return -2;
    return find_row(value);
}

s32 mEA_animal_scanla_info_to_paper_idx(u16 value) {
    const s32 row = find_row(value);
    return row >= 0 ? mEA_scanla_convert_dat[row].paper & 0x3F : -1;
}

u16 mEA_animal_scanla_info_to_npc_no(u16 value) {
    const s32 row = find_row(value);
    return row >= 0 ? mEA_scanla_convert_dat[row].npc_no : 0;
}

u16 mEA_animal_scanla_info_to_present(u16 value) {
    const s32 row = find_row(value);
    return row >= 0 ? mEA_scanla_convert_dat[row].present : 0;
}

s32 mEA_animal_scanla_info_to_check_special_npc(u16 value) {
    const char s = series(card_id(value));
    if (tabled_series(s)) {
        const s32 row = find_row(value);
        return row < 0 || (mEA_scanla_convert_dat[row].npc_no >> 12) == 0xD ? 1 : 0;
    }
    if (s == 'C') return 0;
    return 1;
}
