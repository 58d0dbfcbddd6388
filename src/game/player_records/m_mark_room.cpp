// House rating: scores the interior of a resident's house from the
// furniture catalogue's point classes, series, lucky pieces and facings, and
// sends the rating, hint and present letters.
#include "player_records/m_mark_room.h"

#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "player_records/m_home.h"
#include "player_records/m_room_type.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Rates a house and posts the outcome as a letter. mMkRm_MarkRoom is the entry and chooses between
// an introduction, a full rating and a hint. A rating handles one floor at a time: gather lists
// the pieces, mMkRm_InitData numbers the series and notes which members are present, and the
// evaluators add points and leave remarks in mMkRm_letter_bit. These steps share file-level state
// and must run in that order. The remarks build up over both floors, and mMkRm_SendMarkLetter then
// picks a letter from them.
constexpr mMkRm_ftr_table_t make_default_table() {
    mMkRm_ftr_table_t t{};
    for (mMkRm_ftr_info_t& r : t.row) r = {mMkRm_NO_SERIES, 0, 0};
    // The core pieces of the first base series.
    t.row[14] = {static_cast<u16>(0 | (2 << 6)), 9, 0};
    // series_group holds the series in its low 6 bits and the group above them, so 1 << 6 is group
    // 1 of series 0. The five rows set here cover groups 0 to 4.
    t.row[27] = {static_cast<u16>(0 | (1 << 6)), 1, 0};
    t.row[200] = {static_cast<u16>(0 | (0 << 6)), 1, 0};
    t.row[206] = {static_cast<u16>(0 | (3 << 6)), 12, 1};
    t.row[323] = {static_cast<u16>(0 | (4 << 6)), 12, 0};
    return t;
}

// Filled with spaces rather than zeros because mMkRm_CountCharactor finds the end of a name by its
// spaces.
constexpr mMkRm_series_name_t make_default_names() {
    mMkRm_series_name_t n{};
    for (auto& name : n.name)
        for (u8& c : name) c = ' ';
    return n;
}

}  // namespace

// Not constant: assign_one rewrites the group part of series_group at every rating.
mMkRm_ftr_table_t mMkRm_ftr_info = make_default_table();
PC_DATA_OBJECT(mMkRm_ftr_info);
mMkRm_series_name_t mMkRm_series_name = make_default_names();
PC_DATA_OBJECT(mMkRm_series_name);

// Each row is kind, count and theme. Kind 1 is a base series, 2 a theme and 3 a set; the count
// starts at 0 and is filled in by assign_one. The theme is the wallpaper and carpet index that
// goes with the series.
mMkRm_series_t mMkRm_series_info[mMkRm_SERIES_NUM] = {
    {1, 0, 8},    {1, 0, 7},    {1, 0, 1},    {1, 0, 22},   {1, 0, 24},   {1, 0, 20},   {1, 0, 23},
    {1, 0, 21},   {1, 0, 19},   {1, 0, 13},   {1, 0, 17},   {1, 0, 47},   {1, 0, 54},   {2, 0, 9},
    {2, 0, 16},   {2, 0, 68},   {2, 0, 14},   {2, 0, 15},   {2, 0, 67},   {2, 0, 6},    {2, 0, 53},
    {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},
    {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},
    {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},
    {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},
    {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {3, 0, 255},  {0, 0, 255},  {1, 0, 25},   {2, 0, 18},
    {2, 0, 26},   {1, 0, 66},   {2, 0, 65},   {2, 0, 64},
};

// Remarks lie in rows of 16 bits, and mMkRm_DecideLetterNo draws one row, so a bit's place decides
// which remarks it competes with. Within a row the higher bit wins.
u64 mMkRm_letter_bit;

namespace {

// Points by class, the number class_of takes from a furniture row. Wallpapers and carpets reach
// the same table through the two tables below: wallpaper 6 maps to class 3 and so to 412 points.
const s32 mMkRm_birth_point_table[40] = {51,   51,   51,   412,  1000, 1031, 821,  1029, 3,    3,
                                         3,    3,    300,  1000, 700,  1224, 0,    888,  1031, 1111,
                                         1111, 1111, 412,  1000, 1983, 1300, 1983, 3,    1983, 1111,
                                         412,  0,    412,  412,  1000, 1177, 1400, 412,  1400, 412};
const u8 mMkRm_wall_from[69] = {0, 1, 2, 0, 1, 2, 3, 0, 1, 3, 2, 0, 0, 1, 3,  3, 3, 5, 3, 2, 0, 1, 2,
                                0, 1, 17, 0, 3, 2, 0, 2, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 3, 3, 2,
                                3, 15, 3, 3, 0, 1, 3, 3, 2, 0, 3, 3, 2, 1, 3, 1, 2, 1, 34, 3, 35, 3, 1};
const u8 mMkRm_floor_from[69] = {1, 0, 0, 2, 2, 1, 3, 1, 0, 3, 0, 2, 1, 2, 3,  3, 3, 5, 3, 1, 2, 0, 0,
                                 1, 2, 17, 2, 3, 1, 1, 2, 0, 2, 0, 1, 1, 2, 0, 2, 0, 1, 1, 2, 3, 3, 0,
                                 3, 15, 3, 3, 2, 0, 3, 3, 1, 1, 3, 3, 0, 0, 3, 0, 1, 2, 34, 3, 35, 3, 2};
// The last floor unit is one less than these values, 4, 6, 8 and 8, as edge_front has it.
const s32 mMkRm_unit_max_table[4] = {5, 7, 9, 9};
const s32 edge_front[4] = {4, 6, 8, 8};

constexpr s32 make_letter(s32 bit) {
    switch (bit) {
    case 0: return 52; case 1: return 53; case 2: return 54; case 3: return 55; case 4: return 56;
    case 5: return 57; case 6: return 58; case 7: return 59; case 16: return 60; case 17: return 61;
    case 32: return 62; case 33: return 63; case 34: return 64; case 35: return 65;
    case 48: return 66; case 49: return 67; case 50: return 68; case 51: return 69; case 52: return 544;
    case 53: return 70; case 54: return 71; case 55: return 72;
    default: return -1;
    }
}

constexpr s32 PAPER = 51;
constexpr s32 LETTER_KIND = 6;
constexpr s32 HINT_NUM = 19;
constexpr u16 CLEAN_SKIP[] = {0, 0x4080, 0xFE1E, 0xFE1F, 0xFE22, 0xFFFE, 0xFFFF};

// One word per series, with bit g set when the piece of group g is on the floor being rated.
u32 mMkRm_search_table[mMkRm_SERIES_NUM];
u16 ftr_fg_table1[256];
u16 ftr_fg_table2[256];
Mail l_mkrm_mail;

// The pieces of one floor: anchor units of kind-1 and kind-3 items inside
// the room's walls.
struct Piece {
    u16 item;
    s32 index;
    s32 x, z;
};
// Room for two full 16 x 16 layers; gather visits at most 8 x 8 units of each, so the list cannot
// overflow.
Piece l_pieces[2 * 256];
s32 l_piece_num;

bool is_furniture(u16 item) { return (item >> 12) == 1 || (item >> 12) == 3; }
s32 series_of(s32 index) { return mMkRm_ftr_info.row[index].series_group & 63; }
s32 group_of(s32 index) { return mMkRm_ftr_info.row[index].series_group >> 6; }
// Replaces the group and keeps the series bits, which assign_one still compares while it walks the
// table.
void set_group(s32 index, s32 group) {
    mMkRm_ftr_info_t& r = mMkRm_ftr_info.row[index];
    r.series_group = static_cast<u16>((r.series_group & 63) | ((group & 1023) << 6));
}
// Bits 0 and 1 of info are flags, for facing and for lucky pieces; the class starts at bit 2.
s32 class_of(s32 index) { return mMkRm_ftr_info.row[index].info >> 2; }
// The 64-bit one is needed because remarks use bits past 31.
void remark(s32 bit) { mMkRm_letter_bit |= 1ull << bit; }
// Shifting a 32-bit value by 32 is undefined, hence the separate case. A count of 5 gives 0x1F.
u32 full_mask(s32 count) { return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1; }

void gather(const u16* layer0, const u16* layer1, s32 room_max) {
    l_piece_num = 0;
    const u16* layers[2] = {layer0, layer1};
    for (const u16* layer : layers) {
        for (s32 z = 1; z <= room_max - 1; z++) {
            for (s32 x = 1; x <= room_max - 1; x++) {
                const u16 item = layer[z * 16 + x];
                if (!is_furniture(item)) continue;
                const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
                // The evaluators use the stored index on the furniture table without checking it
                // again, so a bad one has to be dropped here.
                if (index < 0 || index >= mRmTp_FTR_NUM) continue;
                l_pieces[l_piece_num++] = {item, index, x, z};
            }
        }
    }
}

// Numbers the members of a series in table order and counts them. With keep_core, groups 0 to 4
// stay as the data gives them and the others follow from 5, so a base series of ten fills bits 0
// to 9. Running it again gives the same numbers, since pieces from 5 upward are simply renumbered.
void assign_one(s32 series, bool keep_core) {
    s32 count = 0;
    s32 next = keep_core ? 5 : 0;
    for (s32 i = 0; i < mRmTp_FTR_NUM; i++) {
        if (series_of(i) != series) continue;
        count++;
        if (keep_core && group_of(i) < 5) continue;
        set_group(i, next++);
    }
    mMkRm_series_info[series].count = static_cast<u8>(count);
}

void mMkRm_AssignIdxInGroup_BaseSeries(s32 series) { assign_one(series, true); }
void mMkRm_AssignIdxInGroup_OneSeries(s32 series) { assign_one(series, false); }
void mMkRm_AssignIdxInGroup_ThemeSeries(s32 series) { assign_one(series, false); }
void mMkRm_AssignIdxInGroup_SetSeries(s32 series) { assign_one(series, false); }

void (*const assign_func_table[4])(s32) = {mMkRm_AssignIdxInGroup_OneSeries, mMkRm_AssignIdxInGroup_BaseSeries,
                                           mMkRm_AssignIdxInGroup_ThemeSeries, mMkRm_AssignIdxInGroup_SetSeries};

void mMkRm_InitSearchTable(void) { std::memset(mMkRm_search_table, 0, sizeof(mMkRm_search_table)); }

void mMkRm_AssignIdxInGroup(void) {
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) assign_func_table[mMkRm_series_info[s].kind & 3](s);
}

// A second copy of a piece sets the same bit again, so duplicates never help to complete a series.
// The & 31 keeps the shift within the word.
void mMkRm_MakeFtrTable(void) {
    for (s32 i = 0; i < l_piece_num; i++) {
        const s32 s = series_of(l_pieces[i].index);
        if (s == mMkRm_NO_SERIES || s >= mMkRm_SERIES_NUM) continue;
        mMkRm_search_table[s] |= 1u << (group_of(l_pieces[i].index) & 31);
    }
}

// The groups must be assigned before the search table is made, as its bits are group numbers.
void mMkRm_InitData(void) {
    mMkRm_InitSearchTable();
    mMkRm_AssignIdxInGroup();
    mMkRm_MakeFtrTable();
}

s32 surface_points(s32 index, s32 design_lo, const u8* from) {
    // Eight indexes from design_lo, carpets 90 to 97 and wallpapers 74 to 81, have no table entry
    // and get the flat 3 points of class 27.
    if (index >= design_lo && index < design_lo + 8) return mMkRm_birth_point_table[27];
    // Indexes past the table rate as nothing rather than read beyond it.
    if (index < 0 || index >= 69) return 0;
    return mMkRm_birth_point_table[from[index]];
}

// Two pieces of class 3 with wallpaper 6 and carpet 6 make 2 * 412 + 412 + 412 = 1648. Pieces of
// class 40 or above add nothing.
s32 mMkRm_EvaluateBasePoint(s32 wall, s32 carpet) {
    s32 per_class[40] = {};
    for (s32 i = 0; i < l_piece_num; i++) {
        const s32 c = class_of(l_pieces[i].index);
        if (c < 40) per_class[c]++;
    }
    s32 score = 0;
    for (s32 c = 0; c < 40; c++) score += per_class[c] * mMkRm_birth_point_table[c];
    return score + surface_points(carpet, 90, mMkRm_floor_from) + surface_points(wall, 74, mMkRm_wall_from);
}

s32 mMkRm_EvaluateNessBounos(void) {
    u32 all = 0;
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) {
        if (mMkRm_series_info[s].kind != 1) continue;
        // The low five bits are the core pieces. All five from one base series pay 16000 at once;
        // the same five groups mixed from several base series pay 4400 after the loop.
        if ((mMkRm_search_table[s] & 0x1F) == 0x1F) {
            remark(1);
            return 16000;
        }
        all |= mMkRm_search_table[s] & 0x1F;
    }
    if (all == 0x1F) {
        remark(0);
        return 4400;
    }
    return 0;
}

s32 missing_one(u32 present, u32 full) {
    const u32 missing = full & ~present;
    // A value with a single bit set has nothing in common with itself minus one. Present 0x3FB of
    // 0x3FF leaves 4, so the answer is 2; with none or several missing it is -1.
    if (missing == 0 || (missing & (missing - 1)) != 0) return -1;
    return __builtin_ctz(missing);
}

// Looks for a base series of ten pieces. The first one in table order that is complete, lacks one
// piece or has more than five ends the search, so at most one base series is paid or remarked on.
// The best result is 48000 + 10000.
s32 mMkRm_EvaluateBaseSeriesComplete(s32 wall, s32 carpet, u16* item_a) {
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) {
        const mMkRm_series_t& info = mMkRm_series_info[s];
        if (info.kind != 1 || info.count == 0) continue;
        const u32 present = mMkRm_search_table[s] & 0x3FF;
        const s32 t = info.theme;
        if (present == 0x3FF) {
            s32 score = 48000;
            remark(2);
            if (wall == t && carpet == t) {
                score += 10000;
                remark(4);
            } else if (wall == t) {
                // One surface matches, so half-way points are paid and the other surface is named
                // as the item to get: 0x2600 starts the carpets and 0x2700 the wallpapers.
                score += 4800;
                *item_a = static_cast<u16>(t + 0x2600);
                remark(3);
            } else if (carpet == t) {
                score += 4800;
                *item_a = static_cast<u16>(t + 0x2700);
                remark(3);
            }
            return score;
        }
        const s32 missing = missing_one(present, 0x3FF);
        if (missing >= 0) {
            *item_a = mMkRm_GetRemainOneFtr(missing, s);
            remark(34);
            return 0;
        }
        // Reached with two or more pieces missing, so this means six to eight of the ten.
        if (__builtin_popcount(present) > 5) {
            remark(33);
            return 0;
        }
    }
    return 0;
}

// The theme step: its points, and the complete theme series with both
// surfaces matching (-1 when none).
s32 mMkRm_EvaluateThemeSeriesComplete(s32 wall, s32 carpet, u16* item_b, u8* name, s32* complete) {
    *complete = -1;
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) {
        const mMkRm_series_t& info = mMkRm_series_info[s];
        // A series without members must be skipped: its full mask is 0 and would equal the empty
        // present mask, making it look complete.
        if (info.kind != 2 || info.count == 0) continue;
        const u32 full = full_mask(info.count);
        const u32 present = mMkRm_search_table[s] & full;
        const s32 t = info.theme;
        const bool both = wall == t && carpet == t;
        if (present == full) {
            // The loop runs on unless a series is complete with both surfaces, so a later complete
            // series overwrites this name and a later hint overwrites item_b.
            mMkRm_GetSeriesName(name, s);
            if (both) {
                remark(6);
                *complete = s;
                // Ten pieces pay 7000 * 10 + 15000 = 85000. Setting complete also makes
                // mMkRm_MarkRoomOneFloor charge for pieces from outside the series.
                return 7000 * info.count + 15000;
            }
            if (wall == t) {
                remark(35);
                *item_b = static_cast<u16>(t + 0x2600);
            } else if (carpet == t) {
                remark(35);
                *item_b = static_cast<u16>(t + 0x2700);
            }
        } else if (both && missing_one(present, full) >= 0) {
            *item_b = mMkRm_GetRemainOneFtr(missing_one(present, full), s);
            remark(35);
        } else if (__builtin_popcount(present) > 5) {
            remark(33);
        }
    }
    // Wallpaper and carpet of one theme pay 10000 whatever furniture is there. A complete theme
    // with both surfaces has already returned, so the two payments never add up.
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) {
        const mMkRm_series_t& info = mMkRm_series_info[s];
        if (info.kind != 2 || info.count == 0 || info.theme != wall || info.theme != carpet) continue;
        remark(5);
        return 10000;
    }
    return 0;
}

s32 mMkRm_EvaluateSetSeriesComplete(void) {
    s32 score = 0;
    for (s32 s = 0; s < mMkRm_SERIES_NUM; s++) {
        const mMkRm_series_t& info = mMkRm_series_info[s];
        if (info.kind != 3 || info.count == 0) continue;
        const u32 full = full_mask(info.count);
        if ((mMkRm_search_table[s] & full) != full) continue;
        // Unlike the base series, every complete set pays: sets of 3 and 4 pieces together give
        // 9000 + 12000.
        score += 3000 * info.count;
        remark(32);
    }
    return score;
}

s32 mMkRm_EvaluateLuckyFurniture(void) {
    s32 score = 0;
    for (s32 i = 0; i < l_piece_num; i++)
        if (mMkRm_ftr_info.row[l_pieces[i].index].info & 2) score += 777;
    return score;
}

// Tests whether a unit lies in the floor row next to the wall on the given side. In size 1,
// direction 0 asks for z 6 and direction 2 for z 1.
bool mMkRm_CheckEdgeZone(s32 x, s32 z, s32 direction, s32 size) {
    switch (direction & 3) {
    case 0: return z == edge_front[size & 3];
    case 1: return x == edge_front[size & 3];
    case 2: return z == 1;
    default: return x == 1;
    }
}

s32 mMkRm_EvaluateDirect(s32 size) {
    s32 count = 0;
    for (s32 i = 0; i < l_piece_num; i++) {
        const Piece& p = l_pieces[i];
        if (!(mMkRm_ftr_info.row[p.index].info & 1)) continue;
        mRmTp_FtrPlaceInfo_t place[4];
        // On a negative result the piece is passed over before place is read, as the array is not
        // initialised here.
        if (mRmTp_GetFurnitureData(p.item, p.x, p.z, place) < 0) continue;
        for (const mRmTp_FtrPlaceInfo_t& u : place) {
            if (u.exists && mMkRm_CheckEdgeZone(u.ut_x, u.ut_z, p.item & 3, size)) {
                count++;
                // One unit at the wall is enough; leaving the loop keeps a large piece from being
                // charged 800 points per unit.
                break;
            }
        }
    }
    if (count > 0) remark(16);
    return -800 * count;
}

// Charges 4000 for each piece outside the completed theme, pieces of no series included. Spare
// copies of the theme's own pieces cost nothing.
s32 mMkRm_EvaluateCompleteObstacle(s32 series) {
    s32 count = 0;
    for (s32 i = 0; i < l_piece_num; i++) count += series_of(l_pieces[i].index) != series ? 1 : 0;
    if (count > 0) remark(7);
    return -4000 * count;
}

bool skipped(u16 item) {
    for (u16 s : CLEAN_SKIP)
        if (item == s) return true;
    return false;
}

// Takes one point per loose item. On the lower layer that is whatever is neither furniture nor in
// CLEAN_SKIP; on the upper layer an item counts only above furniture whose clean field says so.
// Needs ftr_fg_table1 already built from this floor's lower layer.
s32 mMkRm_EvaluateLetsClean(const u16* layer0, const u16* layer1) {
    s32 count = 0;
    for (s32 u = 0; u < 256; u++) {
        const u16 item = layer0[u];
        if (!is_furniture(item) && !skipped(item)) count++;
    }
    for (s32 u = 0; u < 256; u++) {
        const u16 item = layer1[u];
        if (is_furniture(item) || skipped(item) || (item >= 0x2B00 && item <= 0x2B0F)) continue;
        const u16 under = ftr_fg_table1[u];
        if (!is_furniture(under)) continue;
        const s32 index = mNT_ftr_item_no_to_ftr_idx(under);
        if (index >= 0 && index < mRmTp_FTR_NUM && (mMkRm_ftr_info.row[index].clean & 3) == 1) count++;
    }
    if (count > 0) remark(17);
    return -count;
}

Home_info* house_of(s32 player_no) {
    if (player_no < 0 || player_no >= PLAYER_NUM) return nullptr;
    // Houses are indexed by arrangement, not by player number, so every access to a player's house
    // goes through this lookup.
    const s32 h = mHS_get_arrange_idx(player_no);
    return h >= 0 && h <= 3 ? &Save_Get(homes)[h] : nullptr;
}

s32 house_size(const Home_info& home) {
    const s32 size = home.size_info & 7;
    return size > 3 ? 3 : size;
}

bool is_today(const lbRTC_ymd& d) {
    const lbRTC_time& now = common_data.time.now_time;
    return d.year == now.year && d.month == now.month && d.day == now.day;
}

void build_letter(Mail* mail, s32 letter_no, u16 present) {
    mMl_clear_mail(mail);
    s32 pos = 0;
    mHandbill_Load_HandbillFromRom2(mail->header, MAIL_HEADER_LEN, &pos, mail->footer, MAIL_FOOTER_LEN, mail->body,
                                    MAIL_BODY_LEN, letter_no);
    mail->type = 0;
    mail->header_name_pos = static_cast<u8>(pos);
    mail->letter_kind = LETTER_KIND;
    mail->paper = PAPER;
    mail->present = present;
    if (common_data.now_private != nullptr) mMl_set_to_plname(&mail->to, &common_data.now_private->personal_id);
}

}  // namespace

void mMkRm_ReportChangePlayerRoom(void) {
    const s32 scene = Save_Get(scene_no);
    if ((scene >= 42 && scene <= 45) || scene == 47 || common_data.player_no >= PLAYER_NUM) return;
    const s32 field = mFI_GetFieldId();
    if ((field >> 12) != 6) return;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    // Changes count only in the player's own house: field 0x6002 is house 2.
    if (house < 0 || house > 3 || field - 0x6000 != house) return;
    Home_info& home = Save_Get(homes)[house];
    home.flags |= 1;
    // Today's date makes mMkRm_GetMarkOrder refuse for the rest of the day, so a changed room is
    // rated on another day.
    home.mark_date = {common_data.time.now_time.year, common_data.time.now_time.month, common_data.time.now_time.day};
}

s32 mMkRm_GetMarkOrder(s32 player_no) {
    if (mEv_CheckArbeit() || player_no >= PLAYER_NUM) return 0;
    const Home_info* home = house_of(player_no);
    return home != nullptr && !is_today(home->mark_date);
}

void mMkRm_ReportMarkEnd(s32 player_no) {
    Home_info* home = house_of(player_no);
    if (home == nullptr) return;
    home->mark_date = {common_data.time.now_time.year, common_data.time.now_time.month, common_data.time.now_time.day};
    // Clearing bit 0 ends the request for a rating; mMkRm_ReportChangePlayerRoom sets it again
    // with the next change.
    home->flags &= static_cast<u8>(~1);
}

// Each bit of mask switches on one evaluator, except that 0x08 also allows the charge for pieces
// outside a completed theme. The result is clamped per floor, so a bad upper floor cannot eat into
// the points of the ground floor.
s32 mMkRm_MarkRoomOneFloor(const u16* layer0, const u16* layer1, s32 size, s32 wall, s32 carpet, u16* item_a,
                           u16* item_b, u8* name, u32 mask) {
    const s32 room_max = mMkRm_unit_max_table[size & 3];
    // The tables, the piece list and the search table still describe the floor rated before, so
    // they are rebuilt before any evaluator runs.
    mRmTp_MakeFtrNoTable(ftr_fg_table1, layer0);
    mRmTp_MakeFtrNoTable(ftr_fg_table2, layer1);
    gather(layer0, layer1, room_max);
    mMkRm_InitData();
    s32 score = 0;
    s32 complete = -1;
    if (mask & 0x01) score += mMkRm_EvaluateBasePoint(wall, carpet);
    if (mask & 0x02) score += mMkRm_EvaluateNessBounos();
    if (mask & 0x04) score += mMkRm_EvaluateBaseSeriesComplete(wall, carpet, item_a);
    if (mask & 0x08) score += mMkRm_EvaluateThemeSeriesComplete(wall, carpet, item_b, name, &complete);
    if (mask & 0x10) score += mMkRm_EvaluateSetSeriesComplete();
    if (mask & 0x20) score += mMkRm_EvaluateLuckyFurniture();
    if (mask & 0x40) score += mMkRm_EvaluateDirect(size);
    if ((mask & 0x08) && complete >= 0) score += mMkRm_EvaluateCompleteObstacle(complete);
    if (mask & 0x80) score += mMkRm_EvaluateLetsClean(layer0, layer1);
    return mMkRm_ForbidMinusPoint(score);
}

s32 mMkRm_MarkRoomOvl(s32 player_no) {
    Home_info* home = house_of(player_no);
    if (home == nullptr) return 0;
    static u8 series_name[10];
    std::memset(series_name, ' ', sizeof(series_name));
    // Cleared once per house, not per floor, so the letter can speak of either floor.
    mMkRm_letter_bit = 0;
    u16 item_a = 0, item_b = 0;
    const s32 size = house_size(*home);
    const Player_room& ground = home->room[0];
    s32 score = mMkRm_MarkRoomOneFloor(ground.layer[0].items, ground.layer[1].items, size, ground.wallpaper,
                                       ground.carpet, &item_a, &item_b, series_name, 0xFF);
    if (size == 3) {
        const Player_room& upper = home->room[1];
        // The upper floor is rated as size 1. Mask 0xF1 leaves out the core bonus and the base and
        // theme series, so item_a, item_b and the name keep what the ground floor put there.
        score += mMkRm_MarkRoomOneFloor(upper.layer[0].items, upper.layer[1].items, 1, upper.wallpaper, upper.carpet,
                                        &item_a, &item_b, series_name, 0xF1);
    }
    mMkRm_SendMarkLetter(static_cast<s32>(home - Save_Get(homes)), score, size, series_name, item_a, item_b);
    return score;
}

s32 mMkRm_DecideLetterNo(u16* present, s32 house, s32 score, s32 size) {
    // Draws row 0, 1 or 2 of the remark bits; if that row is empty, the letter follows from the
    // score alone.
    const s32 row = static_cast<s32>(fqrand() * 3.0f);
    const u8 flags = Save_Get(homes)[house & 3].flags;
    *present = 0;
    // The gift letters come before any remark, and the lower one first: a house at 120000 with
    // neither flag set gets 545 now and 546 after a later rating.
    if (score > 69999 && !(flags & 0x10)) {
        *present = 0x3064;
        return 545;
    }
    if (score > 99999 && !(flags & 0x20)) {
        *present = 0x3068;
        return 546;
    }
    for (s32 b = 15; b >= 0; b--) {
        const s32 bit = 16 * row + b;
        if (!((mMkRm_letter_bit >> bit) & 1)) continue;
        const s32 letter = make_letter(bit);
        if (letter != -1) return letter;
    }
    if (score <= 0) return 66;
    if (score <= 19999) {
        // A low score is answered by house size, with one letter for each of the four sizes.
        static const s32 by_size[4] = {67, 68, 69, 544};
        return by_size[size & 3];
    }
    if (score <= 69999) return 70;
    if (score <= 99999) return 71;
    return 72;
}

// Puts score, item name, series name and date into the numbered strings, builds the letter and
// delivers it. The strings must be set before build_letter loads the text.
void mMkRm_SendMarkLetter(s32 house, s32 score, s32 size, const u8* name, u16 item_a, u16 item_b) {
    Home_info& home = Save_Get(homes)[house & 3];
    const s32 slot = mMl_chk_mail_free_space(home.mailbox, MAIL_BOX_NUM);
    u16 present = 0;
    const s32 letter = mMkRm_DecideLetterNo(&present, house, score, size);
    u8 text[16];
    mFont_UnintToString(text, 10, static_cast<u32>(score < 0 ? 0 : score), 10, 0, 0, 0);
    mHandbill_Set_free_str(0, text, 10);
    u8 item_name[16];
    std::memset(item_name, ' ', sizeof(item_name));
    mIN_copy_name_str(item_name, mMkRm_GetSetItemNo(item_a, item_b));
    mHandbill_Set_free_str(1, item_name, mMkRm_CountCharactor(item_name, 10, 0));
    mHandbill_Set_free_str(2, name, mMkRm_CountCharactor(name, 10, 0));
    const lbRTC_time& now = common_data.time.now_time;
    mFont_UnintToString(text, 4, now.year, 4, 0, 0, 0);
    mHandbill_Set_free_str(3, text, 4);
    mFont_UnintToString(text, 2, now.month, 2, 0, 0, 0);
    mHandbill_Set_free_str(4, text, 2);
    const s32 day_len = mFont_UnintToString(text, 2, now.day, 2, 1, 0, 0);
    mHandbill_Set_free_str(5, text, day_len);
    build_letter(&l_mkrm_mail, letter, present);
    s32 sent = 0;
    if (slot >= 0) {
        mMl_copy_mail(&home.mailbox[slot], &l_mkrm_mail);
        sent = 1;
    } else {
        // With a full mailbox the letter is offered to the post office instead.
        sent = mPO_receipt_proc(&l_mkrm_mail, 0);
    }
    // The gift flags are set only for a letter that got through; otherwise the present is offered
    // again at the next rating.
    if (sent) mMkRm_ProcAfterSending(house, letter);
}

s32 mMkRm_NoMarkLetter(s32 house, s32 letter_no) {
    Home_info& home = Save_Get(homes)[house & 3];
    const s32 slot = mMl_chk_mail_free_space(home.mailbox, MAIL_BOX_NUM);
    // There is no second way of delivery here: a full mailbox returns 0, and the callers leave
    // their own flags unset so that the letter can be tried again.
    if (slot < 0) return 0;
    build_letter(&l_mkrm_mail, letter_no, 0);
    mMl_copy_mail(&home.mailbox[slot], &l_mkrm_mail);
    return 1;
}

// Sends one of 19 hints, letters 476 to 494, without repeating any until all have been sent. With
// bits 0 and 2 used, 17 are free; a draw of 1 passes over hint 1 and sends hint 3, letter 479.
void mMkRm_NoMarkLetter_Hint(s32 house, s32 player_no) {
    Home_info& home = Save_Get(homes)[house & 3];
    constexpr u32 all = (1u << HINT_NUM) - 1;
    s32 free;
    if ((home.hint_bits & all) == all) {
        // Clears just the 19 hint bits and starts a new round.
        home.hint_bits &= ~all;
        free = HINT_NUM;
    } else {
        free = HINT_NUM - __builtin_popcount(home.hint_bits & all);
    }
    s32 g = static_cast<s32>(fqrand() * static_cast<f32>(free));
    for (s32 i = 0; i < HINT_NUM; i++) {
        if ((home.hint_bits >> i) & 1) continue;
        // The draw counts unused hints only, so each of them is equally likely.
        if (g-- != 0) continue;
        if (mMkRm_NoMarkLetter(house, 476 + i)) {
            home.hint_bits |= 1u << i;
            mMkRm_ReportMarkEnd(player_no);
        }
        return;
    }
}

void mMkRm_MarkRoom(Game*) {
    const s32 p = common_data.player_no;
    Home_info* home = house_of(p);
    if (home == nullptr) return;
    const s32 h = static_cast<s32>(home - Save_Get(homes));
    if (!mEv_CheckArbeit() && !(home->flags & 4)) {
        // The body introduces itself before it ever rates the house.
        if (mMkRm_NoMarkLetter(h, 495)) {
            // Set only after delivery, so a full mailbox postpones the introduction, and all
            // rating with it, to a later call.
            home->flags |= 4;
            mMkRm_ReportMarkEnd(p);
        }
        return;
    }
    if (!mMkRm_GetMarkOrder(p)) return;
    // Bit 0 says the room was changed since the last rating; an unchanged house is not rated
    // again.
    if (home->flags & 1) {
        mMkRm_MarkRoomOvl(p);
        mMkRm_ReportMarkEnd(p);
        return;
    }
    const s32 g = static_cast<s32>(fqrand() * 10.0f);
    // Two of ten values bring a hint. On the others the date is left alone, so a later call on the
    // same day draws again.
    if (g == 5 || g == 9) {
        mMkRm_NoMarkLetter_Hint(h, p);
        mMkRm_ReportMarkEnd(p);
    }
}

// Copies ten bytes without a terminator. A series out of range leaves the buffer as it was.
void mMkRm_GetSeriesName(u8* buffer, s32 series) {
    if (series < 0 || series >= mMkRm_SERIES_NUM) return;
    std::memcpy(buffer, mMkRm_series_name.name[series], 10);
}

// Depends on the groups given by mMkRm_AssignIdxInGroup. Returns the first matching piece
// unrotated, or 0 if there is none.
u16 mMkRm_GetRemainOneFtr(s32 group, s32 series) {
    for (s32 i = 0; i < mRmTp_FTR_NUM; i++)
        if (series_of(i) == series && group_of(i) == group) return mNT_ftr_idx_to_ftr_item_no(i, 0);
    return 0;
}

void mMkRm_ProcAfterSending(s32 house, s32 letter_no) {
    Home_info& home = Save_Get(homes)[house & 3];
    if (letter_no == 545) home.flags |= 0x10;
    if (letter_no == 546) home.flags |= 0x20;
}

// The base series' hint goes before the theme's; 0 means that neither step named an item.
u16 mMkRm_GetSetItemNo(u16 a, u16 b) { return a != 0 ? a : b; }

// Direction 0 counts up to and including the first space; any other value drops the spaces at the
// end. For CHAIR in a field of 10 the results are 6 and 5.
s32 mMkRm_CountCharactor(const u8* text, s32 n, s32 direction) {
    if (direction == 0) {
        for (s32 i = 0; i < n; i++)
            if (text[i] == ' ') return i + 1;
        return n;
    }
    s32 len = n;
    while (len > 0 && text[len - 1] == ' ') len--;
    return len;
}

s32 mMkRm_ForbidMinusPoint(s32 score) { return score < 0 ? 0 : score; }
