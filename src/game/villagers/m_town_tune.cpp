// Villager compatibility by five character parameters, the town tune of 16
// notes, and the monument orders, places, prices and names.
#include "m_town_tune.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_schedule.h"
#include "field/m_field_info.h"
#include "sound/s_audio.h"
#include "message/m_msg.h"
#include "m_npc.h"
#include "message/m_string.h"
#include "message/m_txt.h"

#include <cstdlib>
#include <cstring>
#include "villagers/m_npc_record_types.h"

// Of the field model: builds (mode 0) or removes (mode 1) a structure.
s32 mFI_SetFGStructure_common(u16 structure, s32 block_x, s32 block_z, s32 unit_x, s32 unit_z, s32 mode);

// ---- compatibility ----

struct mMG_chara_combi_c {
    // The pair is matched in this order, so the table holds both directions.
    u8 a, b, points;
};
// Covers the 36 ordered pairs of characters 0-2 and 10-12. The points are the same in both
// directions, and a change to one pair needs the same change to its mirror.
static const mMG_chara_combi_c mMG_chara_combi_point_table[36] = {
    {10, 10, 40}, {10, 11, 8},  {10, 12, 96}, {10, 0, 8},   {10, 1, 40},  {10, 2, 96},
    {11, 10, 8},  {11, 11, 96}, {11, 12, 40}, {11, 0, 40},  {11, 1, 96},  {11, 2, 8},
    {12, 10, 96}, {12, 11, 40}, {12, 12, 8},  {12, 0, 96},  {12, 1, 8},   {12, 2, 40},
    {0, 10, 8},   {0, 11, 40},  {0, 12, 96},  {0, 0, 40},   {0, 1, 96},   {0, 2, 8},
    {1, 10, 40},  {1, 11, 96},  {1, 12, 8},   {1, 0, 96},   {1, 1, 8},    {1, 2, 40},
    {2, 10, 96},  {2, 11, 8},   {2, 12, 40},  {2, 0, 8},    {2, 1, 40},   {2, 2, 96},
};
// Four groups by four, row for the first villager: 128 within a group, otherwise 48 or 0.
static const u8 star_match_table[16] = {128, 48, 48, 0, 48, 128, 0, 48, 48, 0, 128, 48, 0, 48, 48, 128};
static const u8 good_combi_table[7][2] = {{2, 7}, {5, 6}, {10, 13}, {11, 12}, {30, 24}, {28, 25}, {20, 23}};
static const u8 bad_combi_table[3][2] = {{2, 14}, {7, 25}, {23, 24}};

// A character missing from the table scores 0, even though mMG_check_param_error accepts numbers
// up to 19.
s32 mMG_get_character_point(s32 a, s32 b) {
    for (const mMG_chara_combi_c& e : mMG_chara_combi_point_table) {
        if (e.a == a && e.b == b) return e.points;
    }
    return 0;
}

// The low two bits sort the constellations into four groups: 1 and 5 are both group 1 and score
// 128.
s32 mMG_get_constellation_point(s32 a, s32 b) { return star_match_table[(a & 3) * 4 + (b & 3)]; }

// Four levels: 128 for a good pair, 64 for the same tribe, 32 for no special relation and 0 for a
// bad pair. The order of the two tribes does not matter.
s32 mMG_get_tribe_point(s32 a, s32 b) {
    if (a == b) return 64;
    for (const auto& p : good_combi_table) {
        if ((p[0] == a && p[1] == b) || (p[0] == b && p[1] == a)) return 128;
    }
    for (const auto& p : bad_combi_table) {
        if ((p[0] == a && p[1] == b) || (p[0] == b && p[1] == a)) return 0;
    }
    return 32;
}

// Counts matching bits by weight, not closeness: equal values give 127, 3 and 4 give 120, but 63
// and 64 differ in all seven bits and give 0. Bit 7 is ignored.
s32 mMG_get_intelligence_point(s32 a, s32 b) { return ~((a ^ b) & 0xFF) & 0x7F; }

s32 mMG_get_popular_point(s32 a, s32 b) { return std::abs((a & 0xFF) - (b & 0xFF)); }

// Returns 1 when the three values are in range. Only upper bounds are tested, which is enough for
// the unsigned bytes passed in below.
s32 mMG_check_param_error(s32 character, s32 constellation, s32 tribe) {
    return character < 20 && constellation < 12 && tribe < 64;
}

s32 mMG_param_matching_point(u8 pop_a, u8 int_a, u8 chara_a, u8 star_a, u8 tribe_a, u8 pop_b, u8 int_b, u8 chara_b,
                             u8 star_b, u8 tribe_b) {
    if (!mMG_check_param_error(chara_a, star_a, tribe_a) || !mMG_check_param_error(chara_b, star_b, tribe_b)) return 0;
    const s32 s = mMG_get_character_point(chara_a, chara_b) + mMG_get_constellation_point(star_a, star_b) +
                  mMG_get_tribe_point(tribe_a, tribe_b) + mMG_get_intelligence_point(int_a, int_b);
    // A sum of 200 or more stands as it is. Below that, the popularity gap is taken off and the
    // sign dropped: a sum of 100 with a gap of 150 gives 50.
    if (s > 199) return s;
    return std::abs(s - mMG_get_popular_point(pop_a, pop_b));
}

// The five bytes are stored as tribe, character, constellation, popularity, intelligence, which is
// not the parameter order of the function called.
s32 mMG_paramC_matching_point(const u8* a, const u8* b) {
    return mMG_param_matching_point(a[3], a[4], a[1], a[2], a[0], b[3], b[4], b[1], b[2], b[0]);
}

// ---- the town tune ----

static const u8 melody_default[16] = {7, 8, 7, 8, 7, 14, 12, 14, 10, 14, 13, 14, 3, 15, 15, 14};
// Shared by the town tune and the villagers' own tunes, so a new one overwrites the notes of the
// last.
static u8 l_melody_buf[16];

void mMld_TransformMelodyData_u64_2_u8(u8* notes, u64 tune) {
    // Note 0 sits in the top four bits, shifted by 60, and note 15 in the lowest four.
    for (s32 i = 0; i < 16; i++) notes[i] = static_cast<u8>((tune >> ((15 - i) * 4)) & 0xF);
}

void mMld_TransformMelodyData_u8_2_u64(u64* tune, const u8* notes) {
    u64 v = 0;
    // The mask keeps a note above 15 from spilling into its neighbour; such a note is stored as
    // its low four bits.
    for (s32 i = 0; i < 16; i++) v |= static_cast<u64>(notes[i] & 0xF) << ((15 - i) * 4);
    *tune = v;
}

void mMld_SetDefaultMelody(void) { mMld_SetSaveMelody(melody_default); }

void mMld_GetMelody(u8* notes) { mMld_TransformMelodyData_u64_2_u8(notes, Save_Get(town_tune)); }

void mMld_SetSaveMelody(const u8* notes) {
    u64 tune;
    mMld_TransformMelodyData_u8_2_u64(&tune, notes);
    Save_Set(town_tune, tune);
}

void mMld_MakeMelody(u16 instrument) {
    mMld_GetMelody(l_melody_buf);
    sAdo_Inst(instrument, l_melody_buf);
}

void mMld_ActorMakeThisMelody(const u8* notes, Actor* actor) {
    const Npc_actor* npc = mNpc_NpcActor(actor);
    // Instrument 0 means the villager plays nothing.
    if (npc == nullptr || npc->melody_inst == 0 || notes == nullptr) return;
    // The sound side reads the notes later, so they are kept here.
    std::memcpy(l_melody_buf, notes, sizeof(l_melody_buf));
    sAdo_Inst(static_cast<u16>(npc->melody_inst), l_melody_buf);
}

void mMld_ActorMakeMelody(Actor* actor) {
    const Npc_actor* npc = mNpc_NpcActor(actor);
    if (npc == nullptr || npc->melody_inst == 0) return;
    mMld_MakeMelody(static_cast<u16>(npc->melody_inst));
}

// ---- monuments ----

static const s32 price_table[15] = {18000, 14000, 27000, 28000, 15000, 18000, 17000, 26000,
                                    32000, 13000, 20000, 24000, 13000, 14000, 30000};
// Five sets of three choices, the row picked by the saved monument_set. Together they name each of
// the 15 monuments once.
static const u16 name_table[5][3] = {
    {0x585A, 0x585D, 0x5860}, {0x5853, 0x5855, 0x5857}, {0x5854, 0x5858, 0x5856},
    {0x5861, 0x585F, 0x5859}, {0x585E, 0x585C, 0x585B},
};

static bool mMM_is_monument(u16 item) { return item >= 0x5853 && item <= 0x5861; }
// An ordered monument stands in the field as its own number plus 15: 0x5853 becomes 0x5862.
static bool mMM_is_ordered(u16 item) { return item >= 0x5862 && item <= 0x5870; }
static bool mMM_is_candidate(u16 item) { return item >= 0x5810 && item <= 0x5824; }

static mMM_place_c* mMM_order(void) { return reinterpret_cast<mMM_place_c*>(Save_Get(monument_order).data); }

// True when no order is pending; item 0 marks the empty record.
s32 mMM_check_order(void) { return mMM_order()->item == 0; }

void mMM_clear_order(void) { std::memset(&Save_Get(monument_order), 0, sizeof(mMM_order_t)); }

// Accepts one order at a time and returns 0 while another waits. The field shows the ordered form
// until mMM_set_monument builds the real one.
s32 mMM_set_order(const mMM_place_c* place) {
    if (!mMM_check_order()) return 0;
    Item_no* units = mFI_BkNum2UtFGTop_field(place->block_x, place->block_z);
    if (units != nullptr) {
        s32 count = Save_Get(monument_num);
        // Units are numbered row by row, 16 to a row: x 3, z 2 is unit 35.
        const s32 unit = (place->unit_z & 15) * 16 + (place->unit_x & 15);
        // A finished monument is taken down before its unit is overwritten. Replacing it, or
        // replacing an ordered one, leaves the count alone because that place was already counted.
        if (mMM_is_monument(units[unit])) {
            mFI_SetFGStructure_common(units[unit], place->block_x, place->block_z, place->unit_x, place->unit_z, 1);
        } else if (!mMM_is_ordered(units[unit])) {
            count++;
        }
        units[unit] = static_cast<Item_no>(place->item + 15);
        Save_Set(monument_num, count < 5 ? count : 5);
    }
    std::memcpy(mMM_order(), place, sizeof(*place));
    return 1;
}

s32 mMM_set_monument(void) {
    if (mMM_check_order()) return 0;
    const mMM_place_c* o = mMM_order();
    if (!mFI_SetFGStructure_common(o->item, o->block_x, o->block_z, o->unit_x, o->unit_z, 0)) return 0;
    // Cleared after a successful build only, so a failed one leaves the order in place for another
    // attempt.
    mMM_clear_order();
    return 1;
}

s32 mMM_clear_monument(const mMM_place_c* place) {
    Item_no* units = mFI_BkNum2UtFGTop_field(place->block_x, place->block_z);
    if (units == nullptr) return 0;
    const u16 item = units[(place->unit_z & 15) * 16 + (place->unit_x & 15)];
    // The place must hold a finished or ordered monument, otherwise nothing is removed and the
    // count stays as it is.
    if (!mMM_is_monument(item) && !mMM_is_ordered(item)) return 0;
    if (!mFI_SetFGStructure_common(place->item, place->block_x, place->block_z, place->unit_x, place->unit_z, 1)) {
        return 0;
    }
    if (Save_Get(monument_num) > 0) Save_Set(monument_num, Save_Get(monument_num) - 1);
    return 1;
}

s32 mMM_make_candidate_place_list(mMM_place_c* out, s32 capacity) {
    // Entries past the returned number therefore have item 0. The buffer must have room for
    // capacity entries.
    std::memset(out, 0, sizeof(mMM_place_c) * capacity);
    s32 n = 0;
    for (s32 bz = 1; bz <= 6; bz++) {
        for (s32 bx = 1; bx <= 5; bx++) {
            if (n >= capacity) return n;
            const Item_no* units = mFI_BkNum2UtFGTop_field(bx, bz);
            if (units == nullptr) continue;
            mMM_place_c found[3];
            s32 count = 0;
            for (s32 u = 0; u < 256; u++) {
                const u16 item = units[u];
                if (mMM_is_candidate(item)) {
                    found[count++] = {static_cast<u8>(bx), static_cast<u8>(bz), static_cast<u8>(u & 15),
                                      static_cast<u8>(u >> 4), item, {0, 0}};
                    // Stops at the size of found; the rest of the block is not scanned.
                    if (count == 3) break;
                } else if (mMM_is_monument(item) || mMM_is_ordered(item)) {
                    // A monument met before the third candidate drops the candidates found so far,
                    // and the block is listed with that one place.
                    count = 0;
                    out[n++] = {static_cast<u8>(bx), static_cast<u8>(bz), static_cast<u8>(u & 15),
                                static_cast<u8>(u >> 4), item, {0, 0}};
                    if (n >= capacity) return n;
                    break;
                }
            }
            // Candidates go out in reverse, the last one found first.
            for (s32 k = count - 1; k >= 0; k--) {
                out[n++] = found[k];
                if (n >= capacity) return n;
            }
        }
    }
    return n;
}

s32 mMM_get_monument_idx(u16 monument) { return mMM_is_monument(monument) ? monument - 0x5853 : -1; }

// The third monument, 0x5855, has index 2 and costs 27000. Other items cost 0, including the
// ordered forms.
s32 mMM_get_monument_price(u16 monument) {
    const s32 idx = mMM_get_monument_idx(monument);
    return idx < 0 ? 0 : price_table[idx];
}

u16 mMM_get_monument_name(s32 choice) {
    if (choice < 0 || choice > 2) choice = 0;
    // A saved set outside the table falls back to the first row, as an invalid choice falls back
    // to the first column.
    const s32 row = Save_Get(monument_set) < 5 ? Save_Get(monument_set) : 0;
    return name_table[row][choice];
}

u16 mMM_check_monument_in_block(s32 block_x, s32 block_z) {
    const Item_no* units = mFI_BkNum2UtFGTop_field(block_x, block_z);
    if (units == nullptr) return 0;
    for (s32 u = 0; u < 256; u++) {
        if (mMM_is_monument(units[u])) return units[u];
        // A second run of 15 numbers also stands for the monuments in the same order: 0xF13D is
        // returned as 0x5855.
        if (units[u] >= 0xF13B && units[u] <= 0xF149) return static_cast<u16>(units[u] - 0xF13B + 0x5853);
    }
    return 0;
}

u16 mMM_check_monument_in_npc_house_block(Actor* actor) {
    // The top four bits of the name must be 0xE before it is used to look up a villager record;
    // other actors give 0.
    if (actor == nullptr || (actor->fg_name >> 12) != 0xE) return 0;
    const Animal_info* a = mNpc_GetAnimalInfoP(actor->fg_name);
    if (a == nullptr) return 0;
    return mMM_check_monument_in_block(a->home_block_x, a->home_block_z);
}

// The monuments' names, in monument order, after the name of no monument.
enum { mMM_NAME_STR = 1932, mMM_NAME_STR_LEN = 66 };

void mMM_set_monument_name_str(u16 monument, s32 item_str) {
    const s32 idx = mMM_get_monument_idx(monument);
    u8 name[mMM_NAME_STR_LEN];
    std::memset(name, ' ', sizeof(name));
    mString_Load_StringFromRom(name, mMM_NAME_STR_LEN, mMM_NAME_STR + (idx >= 0 ? idx : 0));
    mMsg_Set_item_str(mMsg_Get_base_window_p(), item_str, name, mMsg_Get_Length_String(name, mMM_NAME_STR_LEN));
}
