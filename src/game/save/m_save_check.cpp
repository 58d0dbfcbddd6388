// A debug watch over the town save data: on the town field at debug level 2
// or more, a battery of range checks runs each frame until one fails; the
// failures (up to ten) are listed on the debug overlay as "x<slot>x <code>".
// The checks only read the save data.
#include "m_save_check.h"

#include "services/gfxprint.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "player_records/m_private.h"
#include "message/m_txt.h"
#include "services/lb_rtc.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Cleared until the title clears it again.
mFRm_err_info_t l_mfrm_err_info[mFRm_ERR_NUM] = {{7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0},
                                                 {7, 0}, {7, 0}, {7, 0}, {7, 0}, {7, 0}};
// Number of the check slot now running. record() stamps it on each failure, and the overlay uses
// the stored number to pick a row of the colour table below.
s32 l_mfrm_now_color;
const s32 l_mfrm_color_table[mFRm_SLOT_NUM][3] = {{0, 0, 0},       {255, 0, 0},   {255, 255, 255}, {0, 190, 0},
                                                 {100, 100, 100}, {0, 0, 255},   {255, 0, 255}};

s32 mNtc_notice_write_num(void);

namespace {

constexpr s32 kFieldScene = 7;
constexpr u32 kMailSize = 186;
constexpr u32 kMemorySize = 200;
constexpr u32 kAnimalSize = 1664;
constexpr u32 kHomeSize = 14432;
constexpr u32 kDesignSize = 544;
// The checks read raw byte offsets, so a moved record would still compile and the wrong bytes
// would be judged. This stops the build for the five named offsets; the plain numbers used further
// down must be kept in step by hand.
static_assert(SAVE_PRIVATE_OFFSET == 448 && SAVE_HOMES_OFFSET == 41792 && SAVE_ANIMALS_OFFSET == 115024 &&
                  SAVE_COMBI_OFFSET == 114880 && SAVE_TOWN_DESIGN_OFFSET == 143392,
              "the checked records lie where the save image has them");

// The one accessor over the save image: areas whose owners come later are
// read at their image offsets.
const u8* img(u32 offset) { return common_data.save.image + offset; }
u8 b8(u32 o) { return *img(o); }
// Copied with memcpy because an image offset need not be aligned for the wider type.
u16 w16(u32 o) {
    u16 v;
    std::memcpy(&v, img(o), 2);
    return v;
}
s16 s16_at(u32 o) { return static_cast<s16>(w16(o)); }
s32 s32_at(u32 o) {
    s32 v;
    std::memcpy(&v, img(o), 4);
    return v;
}

void record(s32 code) { mFRm_set_errInfo(l_mfrm_err_info, code, l_mfrm_now_color); }

// Returns false so that a rule can be written as "ok || fail(code)": the code is recorded only
// when the test on the left fails.
bool fail(s32 code) {
    record(code);
    return false;
}

// ---- shared rules ----

bool time_ok(u32 o) {
    // The eight bytes run second, minute, hour, day, weekday, month, then a 16-bit year at offset
    // 6.
    const u8 sec = b8(o), min = b8(o + 1), hour = b8(o + 2), day = b8(o + 3), wday = b8(o + 4), month = b8(o + 5);
    const u16 year = w16(o + 6);
    if (year >= 2000 && year <= 2100 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && wday <= 6 &&
        hour <= 23 && min <= 59 && sec <= 59)
        return true;
    // An unset time is also valid, but only when all eight bytes are 0 or all are 0xFF. A mix,
    // such as year 2005 with month 0, fails.
    bool zero = true, cleared = true;
    for (u32 i = 0; i < 8; i++) {
        zero = zero && b8(o + i) == 0;
        cleared = cleared && b8(o + i) == 0xFF;
    }
    return zero || cleared;
}

bool time_rule(u32 o) { return time_ok(o) || fail(379); }

// Both year limits are inclusive. An all-zero or all-0xFF date passes whatever limits are given.
bool ymd_ok(u16 year, u8 month, u8 day, u16 lo, u16 hi) {
    if (year >= lo && year <= hi && month >= 1 && month <= 12 && day >= 1 && day <= 31) return true;
    return (year == 0 && month == 0 && day == 0) || (year == 0xFFFF && month == 255 && day == 255);
}

bool date_rule_v(u16 year, u8 month, u8 day) { return ymd_ok(year, month, day, 2000, 2100) || fail(464); }
bool date_rule(u32 o) { return date_rule_v(w16(o), b8(o + 2), b8(o + 3)); }
// Differs from date_rule_v in its range and code: a date in 2000 passes there but records 97 here.
// Callers that add a code of their own use two list entries for one bad date.
bool strict_date_v(u16 year, u8 month, u8 day) { return ymd_ok(year, month, day, 2001, 2099) || fail(97); }
bool strict_date(u32 o) { return strict_date_v(w16(o), b8(o + 2), b8(o + 3)); }
// The year, month and day of a time record.
bool strict_time_date(u32 o) { return strict_date_v(w16(o + 6), b8(o + 5), b8(o + 3)); }

// The top four bits give the item's kind: 0x2804 is kind 2 and passes, while 0xFE23 is kind 15 and
// records 201.
bool item_rule(u16 n) {
    const u16 kind = n >> 12;
    return n == 0 || (kind >= 1 && kind <= 3) || fail(201);
}

// Has its own rule because 0xFE23 and 0xFE24 are valid here but would fail item_rule.
bool cloth_rule(u16 n) { return n == 0 || (n >= 0x2400 && n <= 0x24FE) || n == 0xFE23 || n == 0xFE24 || fail(247); }

bool fruit_rule(u16 n) { return (n >= 0x2800 && n <= 0x2804) || fail(288); }

// Each axis has its own code, so one bad position can add two entries; 255 passes on either axis.
void block_rule(u8 x, u8 z) {
    if (!(x <= 5 || x == 255)) record(79);
    if (!(z <= 6 || z == 255)) record(90);
}

void unit_rule(u8 x, u8 z) {
    if (!(x <= 15 || x == 255)) record(140);
    if (!(z <= 15 || z == 255)) record(151);
}

bool kind_ok(u8 v) { return v <= 2 || v == 255; }

// Takes the image offset of a 186-byte letter. It does not stop at the first fault, so one bad
// letter can use seven of the ten list entries.
void mail_rule(u32 m) {
    if (!kind_ok(b8(m + 16))) record(519);
    if (!kind_ok(b8(m + 34))) record(519);
    item_rule(w16(m + 36));
    if (!(b8(m + 38) <= 4 || b8(m + 38) == 255)) record(612);
    if (b8(m + 39) > 10) record(657);
    if (b8(m + 40) > 12) record(766);
    if (b8(m + 41) > 63) record(701);
}

// ---- slot 0: houses, villagers, town records ----

void check_houses(void) {
    for (u32 i = 0; i < 4; i++) {
        const u32 h = SAVE_HOMES_OFFSET + i * kHomeSize;
        date_rule(h + 24);
        // This date is stored in reverse, day, month, then year, so date_rule cannot read it and
        // the parts are passed separately.
        date_rule_v(w16(h + 36), b8(h + 35), b8(h + 34));
        // One byte packs two values of three bits, each 0-5. For 0x2E the low bits give 6, which
        // records 880, and the next three give 5, which passes.
        if ((b8(h + 38) & 7) > 5) record(880);
        if (((b8(h + 38) >> 3) & 7) > 5) record(894);
        for (u32 k = 0; k < 3; k++) {
            if (b8(h + 40 + k) >= 12) record(1035);
        }
        for (u32 k = 0; k < 10; k++) mail_rule(h + 6696 + k * kMailSize);
        for (u32 k = 0; k < 4; k++) {
            item_rule(w16(h + 8556 + k * 8));
            if (w16(h + 8556 + k * 8 + 2) > 3) record(947);
        }
        time_rule(h + 8672);
    }
}

// The id must be 0 or have 14 in its top four bits, which is 0xE000-0xEFFF.
void villager_id(u32 a) {
    const u16 id = w16(a);
    if (!(id == 0 || (id >> 12) == 14)) record(1200);
    if (b8(a + 11) >= 7) record(1214);
}

void check_villagers(void) {
    for (u32 i = 0; i < 15; i++) {
        const u32 a = SAVE_ANIMALS_OFFSET + i * kAnimalSize;
        villager_id(a);
        // Seven 200-byte records from offset 24 end at 1424, where the home fields read below
        // begin.
        for (u32 k = 0; k < 7; k++) {
            const u32 m = a + 24 + k * kMemorySize;
            time_rule(m + 16);
            // A letter in a shorter layout than mail_rule expects. The same limits and codes are
            // applied at this layout's own offsets.
            const u32 l = m + 42;
            if (!(b8(l) <= 4 || b8(l) == 255)) record(612);
            if (b8(l + 1) > 63) record(701);
            item_rule(w16(l + 2));
            if (b8(l + 4) > 10) record(657);
            date_rule(l + 150);
        }
        const u32 home = a + 1424;
        if (b8(home) >= 6) record(1365);
        block_rule(b8(home + 1), b8(home + 2));
        unit_rule(b8(home + 3), b8(home + 4));
        if (b8(a + 1496) >= 9) record(1458);
        cloth_rule(w16(a + 1498));
        if (b8(a + 1502) > 1) record(1474);
        cloth_rule(w16(a + 1508));
    }
    // The villager who last moved away is stored right after the fifteen residents: 115024 + 15 x
    // 1664 = 139984.
    villager_id(139984);
}

// The first word packs the month above a 12-bit year: 0x57D2 is month 5 of 2002. The day is masked
// to five bits, so it cannot exceed 31 and only 0 has to be refused. An unset time must have every
// masked part 0.
bool mushroom_ok(u32 o) {
    const u16 w = w16(o);
    const u32 year = w & 0xFFF, month = w >> 12, day = b8(o + 2) & 31, hour = b8(o + 3) & 31, extra = b8(o + 4) & 15;
    if (year >= 2000 && year <= 2100 && month >= 1 && month <= 12 && day != 0 && hour <= 23) return true;
    return year == 0 && month == 0 && day == 0 && hour == 0 && extra == 0;
}

void check_town(void) {
    // Prices must be 10-2000. The loop stops at the first bad one, so a ruined week takes one
    // entry instead of seven.
    for (u32 k = 0; k < 7; k++) {
        const u16 price = w16(140232 + k * 2);
        if (price < 10 || price > 2000) {
            record(1531);
            break;
        }
    }
    if (w16(140246) > 2) record(1554);
    time_rule(140248);
    fruit_rule(w16(140700));
    time_rule(140704);
    // Read as signed, so a stored 0xFFFF counts as -1 and fails.
    if (s16_at(140712) < 0 || s16_at(140712) > 10) record(1617);
    if (s16_at(140714) < 0) record(1632);
    if (s16_at(140716) < 0 || s16_at(140716) > 15) record(1647);
    // Five letters from 140720 end at 141650, and the two checked next follow on without a gap.
    for (u32 k = 0; k < 5; k++) mail_rule(140720 + k * kMailSize);
    mail_rule(141650);
    mail_rule(141836);
    if (s16_at(142024) < 0 || s16_at(142024) > 15) record(1668);
    if (s16_at(142026) < 0 || s16_at(142026) > 15) record(1682);
    time_rule(142028);
    for (u32 k = 0; k < 20; k++) item_rule(w16(142036 + k * 2));
    if (b8(142096) > 3) record(1775);
    if (b8(142097) > 3) record(1789);
    if (b8(142098) > 1) record(1803);
    date_rule(142100);
    time_rule(143068);
    if (!mushroom_ok(143140)) record(1876);
    date_rule(143146);
    time_rule(143222);
    time_rule(143238);
    time_rule(143246);
    date_rule(143276);
    if (b8(148544) > 15) record(1935);
    if (b8(148545) == 255) record(1949);
    if (b8(148546) > 10) record(1963);
    time_rule(148548);
}

void sChk_check_save_data(void) {
    check_houses();
    check_villagers();
    check_town();
}

// Does nothing but keep slot 1 filled, so that the later checks keep their slot numbers.
void sChk_check_save_spare(void) {}

// ---- slot 2: structures ----

void sSC_CheckSaveData_Weather(void) {
    // The high four bits and the low four bits must each be 0-3. Only the first fault is recorded:
    // 0x45 gives 90 and not 94.
    const u8 v = b8(142105);
    if ((v >> 4) > 3) {
        record(90);
    } else if ((v & 15) > 3) {
        record(94);
    }
}

void sSC_CheckSaveData_Shop(void) {
    static const s32 codes[4] = {113, 117, 121, 125};
    for (u32 k = 0; k < 6; k++) {
        const u8 v = b8(140012 + k);
        // Each byte holds four 2-bit fields. The lower three may be 0-2 and the top one must be 0.
        // For 0x0C, pair 1 reads 3 and records 117.
        for (s32 pair = 0; pair < 3; pair++) {
            if (((v >> (pair * 2)) & 3) == 3) {
                record(codes[pair]);
                return;
            }
        }
        if (v & 0xC0) {
            record(codes[3]);
            return;
        }
    }
}

void sSC_CheckSaveData_House(void) {
    for (u32 i = 0; i < 4; i++) {
        const u32 h = SAVE_HOMES_OFFSET + i * kHomeSize;
        // Slot 0 tests the same bits under code 880, so one bad value can be listed under both
        // slots.
        if ((b8(h + 38) & 7) > 5) {
            record(232);
            return;
        }
        if (!(b8(h + 43) < 8 || b8(h + 43) == 255)) {
            record(246);
            return;
        }
    }
}

void sSC_CheckSaveData_MuseumDisplay(void) {
    struct Array {
        u32 at, count;
        s32 code;
    };
    static const Array arrays[4] = {{143280, 25, 317}, {143293, 15, 322}, {143301, 48, 327}, {143326, 48, 332}};
    for (const Array& a : arrays) {
        // Two values share a byte, the even index in the low four bits. Index 3 is therefore the
        // high half of the second byte.
        for (u32 k = 0; k < a.count; k++) {
            const u8 v = b8(a.at + k / 2);
            if (((k & 1) ? (v >> 4) : (v & 15)) > 5) {
                // 306 is common to the four arrays; the second code tells which one failed.
                record(306);
                record(a.code);
                return;
            }
        }
    }
}

void sSC_CheckSaveData_Needlework(void) {
    for (u32 p = 0; p < PLAYER_NUM; p++) {
        for (u32 d = 0; d < 8; d++) {
            if (b8(SAVE_PRIVATE_OFFSET + p * PRIVATE_INFO_SIZE + 4544 + d * kDesignSize + 10) >= 16) {
                record(350);
                record(365);
                return;
            }
        }
    }
    for (u32 d = 0; d < 8; d++) {
        if (b8(SAVE_TOWN_DESIGN_OFFSET + d * kDesignSize + 10) >= 16) {
            record(350);
            record(373);
            return;
        }
    }
}

void sSC_CheckSaveData_Map(void) {
    // Every entry is a single bit. The bits of all 70 blocks are gathered in "have", and each one
    // listed here must turn up at least once.
    static const u32 perfect[16] = {1,       2,       4,        8,        16,       32,         512,        16384,
                                    32768,   0x10000, 0x20000,  0x80000,  0x100000, 0x200000,   0x40000000, 0x80000000};
    u32 have = 0;
    for (u32 k = 0; k < 70; k++) {
        mFM_combi_c combi;
        // A combination word that cannot be looked up records the same code as a missing block
        // kind.
        if (!mFM_GetCombi(&combi, w16(SAVE_COMBI_OFFSET + k * 2))) {
            record(451);
            return;
        }
        have |= mRF_Type2BlockInfo(combi.type);
    }
    for (u32 bit : perfect) {
        if (!(have & bit)) {
            record(451);
            return;
        }
    }
}

// Each check stops at its own first fault, but the next one still runs.
void sChk_CheckSaveData_Structures(void) {
    sSC_CheckSaveData_Weather();
    sSC_CheckSaveData_Shop();
    sSC_CheckSaveData_House();
    sSC_CheckSaveData_MuseumDisplay();
    sSC_CheckSaveData_Needlework();
    sSC_CheckSaveData_Map();
}

// ---- slot 3: events ----

bool order_table_ok(u32 o) {
    // The eight bytes must hold each of 0-7 once, or all be 0. A repeat leaves a gap:
    // 0,0,1,2,3,4,5,6 gives 0x7F, not 0xFF. The range test has to come before the shift, which is
    // undefined for large values.
    u32 seen = 0;
    bool zero = true;
    for (u32 k = 0; k < 8; k++) {
        const u8 v = b8(o + k);
        if (v > 7) return false;
        zero = zero && v == 0;
        seen |= 1u << v;
    }
    return zero || seen == 0xFF;
}

void check_player_events(u32 p) {
    // strict_date has already recorded 97 when it fails, so this adds 118 as a second entry that
    // names the field.
    if (!strict_date(p + 9022)) {
        record(118);
    } else if (b8(p + 9026) > 13) {
        record(127);
    }
    // A ladder: each test is reached only if those before it passed, so at most one of these codes
    // is recorded. Year and month must both be set or both be 0.
    if (b8(p + 9006) > 1) {
        record(149);
    } else if (b8(p + 9007) != 0) {
        record(157);
    } else {
        const u16 year = w16(p + 9008);
        const u8 month = b8(p + 9010);
        if (!((year >= 2001 && year <= 2099 && month >= 1 && month <= 12) || (year == 0 && month == 0))) record(170);
    }
    const s32 savings = s32_at(p + 4532);
    if (savings < 0 || savings > 999999999) record(190);
    // A first word of 0 means no date, and the month and day are then not looked at.
    if (w16(p + 9016) != 0 && !strict_date(p + 9016)) record(210);
    if (!order_table_ok(p + 8896)) record(245);
}

void sChk_CheckSaveData_Events(void) {
    for (u32 i = 0; i < PLAYER_NUM; i++) check_player_events(SAVE_PRIVATE_OFFSET + i * PRIVATE_INFO_SIZE);
    if (!strict_date(143364)) record(265);
    // With either low bit set, the two position bytes must lie in 1-5 and 1-6; with neither set,
    // both must be 0.
    if (b8(143362) & 3) {
        if (!(b8(143360) >= 1 && b8(143360) <= 5 && b8(143361) >= 1 && b8(143361) <= 6)) record(277);
    } else if (b8(143360) != 0 || b8(143361) != 0) {
        record(286);
    }
    for (u32 k = 0; k < 5; k++) {
        const u32 r = 147844 + k * 28;
        const s32 v = s32_at(r + 24);
        if (v < 0) {
            record(313);
            break;
        }
        // The time is judged only for a record with a value above 0, and only its year, month and
        // day count.
        if (v != 0 && !strict_time_date(r + 16)) {
            record(322);
            break;
        }
    }
    const u16 id = w16(148576);
    if (!(id == 0 || (id >> 12) == 14)) {
        record(345);
    } else if (!strict_time_date(148580)) {
        record(355);
    }
    if (!strict_date(148588)) record(374);
}

// ---- slot 4: outdoor ----

void sChk_check_save_outdoor(void) {
    // The first fault ends this slot, so the notices are read only if the fields before them pass.
    if (b8(143256) > 12 || b8(143257) > 31 || b8(143258) > 23) {
        record(157);
        return;
    }
    for (u32 k = 0; k < 3; k++) {
        const u32 r = 142076 + k * 4;
        if (b8(r + 3) > 3 || b8(r) > 1) {
            record(168);
            return;
        }
    }
    // Each written notice: a time a save can hold (2001-2099, no cleared
    // time), and a text without text escapes.
    for (s32 n = 0; n < mNtc_notice_write_num(); n++) {
        const u32 notice = 40000 + static_cast<u32>(n) * 118;
        lbRTC_time written;
        std::memcpy(&written, img(notice + 110), sizeof written);
        if (lbRTC_time_c_save_data_check(&written) != 0) {
            record(79);
            return;
        }
        u16 text[96];
        mTxt_conv_16bit(img(notice), text, 96);
        for (u16 c : text) {
            if (mFont_char_save_data_check_unshort(c)) {
                record(92);
                return;
            }
        }
    }
    // The byte that slot 2 splits into codes 90 and 94; here either half records 130.
    const u8 v = b8(142105);
    if ((v >> 4) > 3 || (v & 15) > 3) record(130);
}

// ---- slot 5: pockets and mailboxes ----

bool item_name_ok(u16 n) {
    // The highest low byte for each group 0x20-0x2F, indexed by the second hex digit. 0x2804
    // passes because group 8 allows up to 7; 0x2808 does not.
    static const u8 limits[16] = {255, 3, 103, 47, 254, 48, 68, 68, 7, 10, 139, 15, 95, 52, 1, 3};
    const u16 kind = n >> 12;
    // A bad kind 2 number returns false without recording 116, so the pocket check lists only 147
    // for it. An unknown kind lists both.
    if (kind == 2) return (n & 0xFF) <= limits[(n >> 8) & 15] && n != 0x222C;
    if (n == 0 || kind == 1 || kind == 3) return true;
    record(116);
    return false;
}

void pocket_item(u16 n) {
    // 0x222C is left out of these ranges because item_name_ok already refuses it.
    const bool banned = (n >= 0x2224 && n <= 0x222B) || (n >= 0x222D && n <= 0x2238) || n == 0x251C ||
                        n == 0x251D || (n >= 0x251F && n <= 0x2522);
    if (!item_name_ok(n) || banned) record(147);
}

void sChk_CheckSaveData_Pockets(void) {
    for (u32 i = 0; i < PLAYER_NUM; i++) {
        const u32 p = SAVE_PRIVATE_OFFSET + i * PRIVATE_INFO_SIZE;
        for (u32 k = 0; k < 15; k++) pocket_item(w16(p + 100 + k * 2));
        for (u32 k = 0; k < 10; k++) mail_rule(p + 2220 + k * kMailSize);
    }
}

// The player-looks rules give a verdict no code records: nothing is listed.
void sChk_CheckSaveData_PlayerLooks(void) {}

// The position in this table is the slot number shown on the overlay and the row of its colour, so
// the order must not change.
void (*const l_slot_table[mFRm_SLOT_NUM])(void) = {
    sChk_check_save_data,        sChk_check_save_spare,      sChk_CheckSaveData_Structures,
    sChk_CheckSaveData_Events,   sChk_check_save_outdoor,    sChk_CheckSaveData_Pockets,
    sChk_CheckSaveData_PlayerLooks};

bool on_field(void) { return zurumode_flag >= 2 && Save_Get(scene_no) == kFieldScene; }

}  // namespace

void mFRm_clear_err_info(void) {
    std::memset(l_mfrm_err_info, 0, sizeof l_mfrm_err_info);
    // Needed after the memset: slot 0 is a real slot, so zeroed entries would count as ten
    // failures and keep the checks from running.
    for (mFRm_err_info_t& e : l_mfrm_err_info) e.slot = mFRm_SLOT_FREE;
}

// Entries are handed out from the front, which keeps the used ones together; the display relies on
// this. Returns null when the list is full.
mFRm_err_info_t* mFRm_get_free_errInfo(mFRm_err_info_t* list, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (list[i].slot == mFRm_SLOT_FREE) return &list[i];
    }
    return nullptr;
}

void mFRm_set_errInfo(mFRm_err_info_t* list, s32 code, s32 slot) {
    mFRm_err_info_t* e = mFRm_get_free_errInfo(list, mFRm_ERR_NUM);
    if (!e) return;
    e->slot = slot;
    e->code = code;
}

s32 mFRm_get_errInfoNum(const mFRm_err_info_t* list, s32 count) {
    s32 n = 0;
    for (s32 i = 0; i < count; i++) n += list[i].slot != mFRm_SLOT_FREE;
    return n;
}

void mFRm_save_data_check(void) {
    l_mfrm_now_color = 0;
    // Once anything is listed, no further pass runs until the list is cleared, so the overlay
    // keeps the results of one pass.
    if (!on_field() || mFRm_get_errInfoNum(l_mfrm_err_info, mFRm_ERR_NUM) != 0) return;
    for (s32 i = 0; i < mFRm_SLOT_NUM; i++) {
        l_slot_table[i]();
        // Advanced after the call, so failures carry the number of the slot that found them. A
        // pass goes through every slot even when the list is full.
        l_mfrm_now_color++;
    }
}

void mFRm_display_errInfo(gfxprint* p) {
    if (!on_field()) return;
    gfxprint_locate8x8(p, 37, 17);
    gfxprint_color(p, 255, 255, 255, 255);
    // Drawn even with an empty list, which shows that the watch is active.
    gfxprint_printf(p, "-");
    if (mFRm_get_errInfoNum(l_mfrm_err_info, mFRm_ERR_NUM) == 0) return;
    for (s32 i = 0; i < mFRm_ERR_NUM; i++) {
        const mFRm_err_info_t& e = l_mfrm_err_info[i];
        gfxprint_locate8x8(p, 30, 18 + i);
        if (e.slot == mFRm_SLOT_FREE) break;
        // A slot number outside the table falls back to row 0, which keeps the lookup in bounds.
        const s32* c = l_mfrm_color_table[e.slot >= 0 && e.slot < mFRm_SLOT_NUM ? e.slot : 0];
        gfxprint_color(p, static_cast<u32>(c[0]), static_cast<u32>(c[1]), static_cast<u32>(c[2]), 255);
        gfxprint_printf(p, "x%dx %d", e.slot, e.code);
    }
}

void mFRm_PrintSavedDebug(gfxprint* p) {
    // Depends on this save byte alone, not on the debug level or the scene.
    if (b8(143254) != 1) return;
    gfxprint_color(p, 50, 250, 100, 255);
    gfxprint_locate8x8(p, 29, 3);
    gfxprint_printf(p, "X");
}
