// The island record of each house: its set-up, its assignment to the house,
// the boat trip that lays its blocks into the town's island row, the island
// villager's day type and appearance, and the record of the player's actions
// that the island villager (or, on the mainland, the module) keeps.
#include "m_island.h"
#include "frame/m_common_data.h"
#include "m_field_info.h"
#include "m_field_make.h"
#include "m_field_move.h"
#include "player_records/m_home.h"
#include "save/m_land.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_house.h"
#include "m_random_field.h"
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// Island records live inside the houses, and this code sets them up, lays the host house's island
// into row 8 of the field and counts player actions. mISL_ChangeBG runs the trip in order: keep
// the old block words, bring in the island's, rebuild the ground, attach the item grids, then fill
// the villager's placement entry. The action calls all go through record_of, which picks the
// storage by where the player is, so the same mask can reach two different words.
constexpr s32 kIslandBits = 32;
constexpr s32 kLandBits = 28;
// How many times an action must happen before its bit is set, by bit number: bit 0 needs ten, bit
// 1 four, bit 2 one.
constexpr u8 kIslandMax[kIslandBits] = {10, 4, 1, 10, 1, 5, 3, 10, 5, 1, 1, 1, 1, 1, 1, 1,
                                        1,  1, 1, 1,  1, 1, 1, 1,  1, 1, 1, 1, 1, 1, 1, 1};
// Bits 25 to 27 need a count of one, which lets mISL_MoveNowPlayerAction set them with a single
// call.
constexpr u8 kLandMax[kLandBits] = {7, 4, 1, 6, 1, 5, 1, 5, 3, 1, 1, 1, 1, 1,
                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10, 1, 1, 1};

mISL_island keep_island;
u16 keep_comb[2];
u32 land_word;
u8 land_count[kLandBits];
// One array serves whichever player acts on the island, though the bit word sits in that player's
// own memory entry.
u8 island_count[kIslandBits];

// The action word and counters for a player: the island villager's memory
// of the player while on the island, else the module's land word.
struct Record {
    u32* word;
    u8* count;
    const u8* max;
    s32 bits;
};

// Off the island the player is ignored and may be null. On it, a missing host, an empty player ID
// or no memory entry gives a null word, which callers must test before use.
Record record_of(const Private_info* player) {
    if (!mFI_CheckInIsland()) return {&land_word, land_count, kLandMax, kLandBits};
    Home_info* host = island_host();
    if (player == nullptr || host == nullptr || mPr_NullCheckPersonalID(&player->personal_id)) return {};
    Animal_info& a = host->island.animal;
    const s32 m = mNpc_GetAnimalMemoryIdx(&player->personal_id, a.memory, ANIMAL_MEMORY_NUM);
    if (m < 0) return {};
    return {&a.memory[m].action_talk, island_count, kIslandMax, kIslandBits};
}

}  // namespace

void mISL_clear(mISL_island* island) {
    std::memset(island, 0, sizeof(*island));
    // Zero would name the first house, so "no house" needs -1 after the memset.
    island->host_house = -1;
    island->bg_variant[0] = island->bg_variant[1] = 0xFF;
    island->spare[0] = island->spare[1] = 0xFF;
    mNpc_ClearIslandAnimalInfo(&island->animal);
}

void mISL_init(mISL_island* island) {
    // Clearing comes first because it wipes the whole record, including the fields filled below.
    mISL_clear(island);
    mLd_ClearLandName(island->name);
    std::memcpy(island->land, Save_Get(land_name), sizeof(island->land));
    mHm_InitCottage(&island->cottage);
    island->ground_tex_set = Save_Get(ground_tex_set);
}

void mISL_SetHouseIdx(s32 player) {
    if (player < 0 || player > 3) return;
    const Private_info& p = Save_Get(private_info)[player];
    if (mPr_NullCheckPersonalID(&p.personal_id)) return;
    const s32 h = mHS_get_arrange_idx(player);
    if (h < 0 || h > 3) return;
    Home_info& home = Save_Get(homes)[h];
    // The index is stored only when the house really belongs to this player; otherwise host_house
    // keeps its value.
    if (mPr_CheckCmpPersonalID(&home.personal_id, &p.personal_id)) home.island.host_house = h;
}

void mISL_ClearKeepIsland(void) {
    std::memset(&keep_island, 0, sizeof(keep_island));
    keep_comb[0] = keep_comb[1] = 0;
}

void mISL_KeepIslandComb(u16* to, const u16* from, s32 count) {
    // Drops the top two bits, which mFM_RestoreIslandBG hands to mFM_SetBG separately: 0x8123
    // becomes 0x0123.
    for (s32 i = 0; i < count; i++) to[i] = from[i] & 0x3FFF;
}

void mISL_RestoreIsland(void) {}

void mFM_RestoreIslandBG(const s32* list, s32 count) {
    if (g_fdinfo == nullptr || Save_Get(scene_no) != 7 || list == nullptr) return;
    mFM_bg_data_c* index[mFM_BG_DATA_NUM];
    // Lets the loop find ground data by its number; a null slot means there is none for it.
    mFM_SortBGData(index, data_bgd, data_bgd_number);
    for (s32 i = 0; i < count; i++) {
        // Columns are taken as consecutive from list[0]; list[i] is only passed on to mFM_SetBG.
        const s32 bx = list[0] + i;
        if (bx < 0 || bx >= g_fdinfo->block_x_max || 8 >= g_fdinfo->block_z_max) return;
        // The saved table and the field's block array have different row widths, so the two row 8
        // indexes must not be swapped.
        const u16 word = Save_Get(combi_table)[8 * mFI_TOWN_BLOCKS_X + bx];
        mFM_combi_c combi;
        // A word that gives no usable ground leaves its block as it was, and the next one is still
        // tried.
        if (!mFM_GetCombi(&combi, word) || combi.bg_num >= mFM_BG_DATA_NUM || index[combi.bg_num] == nullptr) continue;
        mFM_SetBG(&g_fdinfo->block_info[8 * g_fdinfo->block_x_max + bx], index[combi.bg_num], word >> 14, combi.type,
                  combi.bg_num, list[i], 8);
    }
}

void mFM_RestoreIslandFG(mFM_fg_block* grids, u16 (*rows)[16], const s32* list, s32 count) {
    if (g_fdinfo == nullptr || Save_Get(scene_no) != 7 || list == nullptr) return;
    for (s32 i = 0; i < count; i++) {
        const s32 bx = list[0] + i;
        if (bx < 0 || bx >= g_fdinfo->block_x_max || 8 >= g_fdinfo->block_z_max) return;
        mFM_block_info& b = g_fdinfo->block_info[8 * g_fdinfo->block_x_max + bx];
        // The block points at the caller's grid instead of copying it, so edits on the field land
        // directly in the island record, which must outlive this use.
        b.fg_top = grids[i];
        b.deposit_top = rows[i];
    }
}

void mISL_ChangeBG(void) {
    s32 x[2] = {0, 0};
    mFI_GetIslandBlockNumX(x);
    // Both columns must lie within 1 to 5. The starting zeros also stop the trip if no columns
    // were filled in.
    if (x[0] <= 0 || x[1] > 5) return;
    u16* words = Save_Get(combi_table);
    // Read before the island's data is brought in; mFM_RestoreIslandBG reads the same table again
    // afterwards.
    const u16 row8[2] = {words[8 * mFI_TOWN_BLOCKS_X + x[0]], words[8 * mFI_TOWN_BLOCKS_X + x[1]]};
    mISL_KeepIslandComb(keep_comb, row8, 2);
    mRF_IslandBgData_To_VillageData();
    mFM_RestoreIslandBG(x, 2);
    Home_info* host = island_host();
    // Without a host the ground has been laid already, but no item grids or villager follow.
    if (host == nullptr) return;
    mFM_RestoreIslandFG(host->island.fg, host->island.deposit, x, 2);
    // The island villager's placement entry comes with its island: the
    // villagers' manager places it from there, as it places the town's
    // villagers from theirs. A villager that does not appear for this
    // player keeps an empty entry.
    mNpc_InitNpcList(&common_data.island_npc_list, 1);
    if (mISL_CheckAppearIslandNpc()) mNpc_SetNpcList(&common_data.island_npc_list, &host->island.animal, 1, 0);
}

// Today's date gives 1, the two filler dates give 2 and 3, and any other date or a null island
// gives 0.
s32 mISL_GetNpcDayType(const mISL_island* island) {
    if (island == nullptr) return 0;
    const lbRTC_ymd& d = island->npc_day;
    const lbRTC_time& now = common_data.time.now_time;
    if (d.year == now.year && d.month == now.month && d.day == now.day) return 1;
    if (d.year == 0xFFFF && d.month == 255 && d.day == 255) return 2;
    if (d.year == 0x8000 && d.month == 128 && d.day == 128) return 3;
    return 0;
}

// A nonzero day type shows the villager to any player; with type 0 only the house's owner meets
// it. A free villager slot never appears.
s32 mISL_CheckAppearIslandNpc_com(const Home_info* home, const Private_info* player) {
    if (home == nullptr || player == nullptr || mNpc_CheckFreeAnimalPersonalID(&home->island.animal.id)) return 0;
    if (mISL_GetNpcDayType(&home->island) != 0) return 1;
    return mPr_CheckCmpPersonalID(&home->personal_id, &player->personal_id) ? 1 : 0;
}

s32 mISL_CheckAppearIslandNpc(void) {
    Home_info* host = island_host();
    if (host == nullptr || common_data.now_private == nullptr) return 0;
    return mISL_CheckAppearIslandNpc_com(host, common_data.now_private);
}

// ---- player actions ----

u32* mISL_GetCheckP_island(const Private_info* player) { return record_of(player).word; }

void mISL_SetPlayerAction(const Private_info* player, u32 mask) {
    Record r = record_of(player);
    if (r.word == nullptr) return;
    // Every bit is checked, not just those in the mask, so a counter already at its limit sets its
    // bit again. Capping at the limit keeps the u8 from wrapping. For island bit 1, calls one to
    // three only count; the fourth reaches 4 and sets 0x2.
    for (s32 b = 0; b < r.bits; b++) {
        if (mask & (1u << b)) r.count[b]++;
        if (r.count[b] >= r.max[b]) {
            r.count[b] = r.max[b];
            *r.word |= 1u << b;
        }
    }
}

void mISL_UnsetPlayerAction(const Private_info* player, u32 mask) {
    Record r = record_of(player);
    if (r.word == nullptr) return;
    *r.word &= ~mask;
    // The counters must fall with the bits, or the next mISL_SetPlayerAction would find them full
    // and set the bits again.
    for (s32 b = 0; b < r.bits; b++)
        if (mask & (1u << b)) r.count[b] = 0;
}

s32 mISL_CheckPlayerAction(const Private_info* player, u32 mask) {
    Record r = record_of(player);
    // One matching bit is enough; the mask need not be covered in full.
    return r.word != nullptr && (*r.word & mask) != 0;
}

void mISL_SetNowPlayerAction(u32 mask) { mISL_SetPlayerAction(common_data.now_private, mask); }
void mISL_UnsetNowPlayerAction(u32 mask) { mISL_UnsetPlayerAction(common_data.now_private, mask); }
s32 mISL_CheckNowPlayerAction(u32 mask) { return mISL_CheckPlayerAction(common_data.now_private, mask); }

void mISL_ClearNowPlayerAction_island(void) {
    Home_info* host = island_host();
    const Private_info* p = common_data.now_private;
    if (host != nullptr && p != nullptr && !mPr_NullCheckPersonalID(&p->personal_id)) {
        Animal_info& a = host->island.animal;
        const s32 m = mNpc_GetAnimalMemoryIdx(&p->personal_id, a.memory, ANIMAL_MEMORY_NUM);
        if (m >= 0) a.memory[m].action_talk = 0;
    }
    // Runs even when the player has no memory entry, since the counters are kept apart from the
    // word.
    std::memset(island_count, 0, sizeof(island_count));
}

void mISL_ClearNowPlayerAction_land(void) {
    land_word = 0;
    std::memset(land_count, 0, sizeof(land_count));
}

void mISL_MoveNowPlayerAction(void) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr || (mFI_GetFieldId() & 0xF000) != 0) return;
    mISL_ClearNowPlayerAction_land();
    // Kinds 3, 4 and 5 become bits 25, 26 and 27. The clear above must come first or it would
    // erase the new bit.
    if (p->destiny_kind >= 3 && p->destiny_kind <= 5) mISL_SetNowPlayerAction(1u << (25 + p->destiny_kind - 3));
}

s32 mISL_GetNowPlayerActionNum_land(void) {
    s32 n = 0;
    // Counts the actions completed, not how often each was done.
    for (s32 b = 0; b < kLandBits; b++) n += (land_word >> b) & 1;
    return n;
}
