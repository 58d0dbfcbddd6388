// The walking villagers.
#include "m_npc_walk.h"
#include "collision/collision_neighbours.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_record_types.h"

namespace {

// Each list holds goal kinds, and repeats are weights, since mNpcW_SetNpcWalkInfo draws one entry
// evenly. In l_p1a2h1_walk_goal kind 2 fills two of four places and comes up half the time.
constexpr u8 l_p0a0h1_walk_goal[] = {1};
constexpr u8 l_p1a1h1_walk_goal[] = {0, 2, 1};
constexpr u8 l_p1a0h1_walk_goal[] = {0, 1};
constexpr u8 l_p0a1h0_walk_goal[] = {2};
constexpr u8 l_p0a1h1_walk_goal[] = {2, 1};
constexpr u8 l_p1a2h1_walk_goal[] = {0, 2, 2, 1};
constexpr u8 l_p2a1h2_walk_goal[] = {0, 0, 2, 1, 1};
constexpr u8 l_p3a7h0_walk_goal[] = {0, 0, 0, 2, 2, 2, 2, 2, 2, 2};
constexpr u8 l_p7a3h0_walk_goal[] = {0, 0, 0, 0, 0, 0, 0, 2, 2, 2};

struct Goal_table {
    const u8* kinds;
    s32 count;
};
// The lists are made of bytes, so sizeof is also the number of entries. A wider element type would
// break the count.
#define GOALS(t) {t, static_cast<s32>(sizeof(t))}
// Indexed by the goal_table number of a schedule entry. Entry 0 is empty and means no walk:
// mNpcW_DecideNpc passes such villagers over, and mNpcW_SetNpcWalkInfo never draws from it.
constexpr Goal_table l_goal_table[10] = {
    {nullptr, 0},
    GOALS(l_p0a0h1_walk_goal), GOALS(l_p1a1h1_walk_goal), GOALS(l_p1a0h1_walk_goal),
    GOALS(l_p0a1h0_walk_goal), GOALS(l_p0a1h1_walk_goal), GOALS(l_p1a2h1_walk_goal),
    GOALS(l_p2a1h2_walk_goal), GOALS(l_p3a7h0_walk_goal), GOALS(l_p7a3h0_walk_goal),
};
#undef GOALS

// The shrine and home goals are shared by all walkers, so those heading for the same kind meet in
// the same block. Block numbers count from 1, and 0 means not chosen yet.
struct Goal_block {
    s32 shrine_x, shrine_z;
    s32 home_x, home_z;
} l_goal_block;

u32 l_arrive_stay_count[ANIMAL_NUM_MAX];

constexpr s32 kDefaultX = 4, kDefaultZ = 3;

bool occupied(const Animal_info& a) { return !mNpc_CheckFreeAnimalPersonalID(&a.id); }
bool has_house(const Animal_info& a) { return a.home_block_x != 0xFF && a.home_block_z != 0xFF; }
// Accepts blocks 1 to 6 across and 1 to 7 down. It also catches the 0xFF of a villager without a
// house, which the callers turn into the default block.
bool outside(s32 x, s32 z) { return x < 1 || x > 6 || z < 1 || z > 7; }

// Gives 0 to n - 1 for a random value from 0 up to but not including 1. With n = 0 the result is
// 0, so callers must handle an empty choice themselves.
s32 pick(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

s32 goal_index(const Animal_info& a) {
    const mNPS_schedule_entry* e = mNpcW_GetGoalDataInfo(a.id.looks, common_data.time.now_sec);
    return e != nullptr ? e->goal_table : 0;
}

// Marks the record as used together with filling the entry. The mark outlives the walk, so
// villagers take turns until mNpcW_ChangeNpcWalk finds nobody left and starts the round again.
void set_walker(Npc_walk_info* walk, s32 entry, s32 r) {
    mNpcW_SetNpcWalkInfo(&walk[entry], &Save_Get(animals)[r], r);
    common_data.npc_walk_used = static_cast<u16>(common_data.npc_walk_used | 1u << r);
}

}  // namespace

// Finds the first entry whose end lies after the given second, so an end time already belongs to
// the next entry. The last entry serves any later time, and the entries must be in ascending order
// of end.
const mNPS_schedule_entry* mNpcW_GetGoalDataInfo(s32 looks, s32 seconds) {
    if (looks < 0 || looks > 5) return nullptr;
    const mNPS_schedule_table& t = mNPS_schedule[looks];
    s32 i = 0;
    while (i < t.count - 1 && seconds >= t.entries[i].end) i++;
    return &t.entries[i];
}

// Draws evenly among the villagers who exist, are not marked in used and have a walking goal at
// this hour. Returns the record index, or -1 if nobody qualifies.
s32 mNpcW_DecideNpc(const Animal_info* animals, u16 used) {
    if (animals == nullptr) return -1;
    u16 candidates = 0;
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (!occupied(animals[i]) || (used >> i & 1)) continue;
        const mNPS_schedule_entry* e = mNpcW_GetGoalDataInfo(animals[i].id.looks, common_data.time.now_sec);
        if (e == nullptr || e->goal_table == 0) continue;
        candidates = static_cast<u16>(candidates | 1u << i);
        count++;
    }
    if (count == 0) return -1;
    // The draw is made one-based because the loop decrements before it compares. With three
    // candidates and n = 2, the second set bit is returned.
    s32 n = pick(count) + 1;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if ((candidates >> i & 1) && --n == 0) return i;
    }
    return -1;
}

// Assigns the villager and its kind of goal but not the goal block, which mNpcW_SetGoalBlock works
// out from goal_kind and index. A villager whose schedule has no walk right now heads for its own
// home.
void mNpcW_SetNpcWalkInfo(Npc_walk_info* entry, const Animal_info* villager, s32 index) {
    if (entry == nullptr || villager == nullptr) return;
    mNpc_CopyAnimalPersonalID(&entry->villager, &villager->id);
    entry->index = index;
    const s32 g = goal_index(*villager);
    if (g > 0 && g < 10) {
        const Goal_table& t = l_goal_table[g];
        entry->goal_kind = t.kinds[pick(t.count)];
    } else {
        entry->goal_kind = mNpcW_GOAL_MY_HOME;
    }
    entry->status = mNpcW_STATUS_WALK;
}

void mNpcW_ClearNpcWalkAppear(Npc_walk_info* entry) {
    if (entry == nullptr) return;
    entry->appear_status = 2;
    entry->appear_way = 4;
}

// Resets n entries; a null pointer simply skips the loop. The index must become -1, because
// mNpcW_CheckDiffBlockWalkNpcHome and mNpcW_ChangeNpcWalk judge an entry by its index and not by
// its id.
void mNpcW_ClearNpcWalkInfo(Npc_walk_info* entries, s32 n) {
    for (s32 i = 0; entries != nullptr && i < n; i++) {
        Npc_walk_info& e = entries[i];
        mNpc_ClearAnimalPersonalID(&e.villager);
        e.index = -1;
        e.status = mNpcW_STATUS_CLEAR;
        e.goal_kind = mNpcW_GOAL_CLEAR;
        e.goal_block_x = e.goal_block_z = 0;
        mNpcW_ClearNpcWalkAppear(&e);
    }
}

void mNpcW_ClearNpcWalk(Npc_walk_info* walk) { mNpcW_ClearNpcWalkInfo(walk, mNpcW_WALK_NUM); }

s32 mNpcW_CheckFreeNpcWalkInfo(const Npc_walk_info* entry) {
    return entry != nullptr && mNpc_CheckFreeAnimalPersonalID(&entry->villager) ? 1 : 0;
}

s32 mNpcW_GetFreeNpcWalkInfoIdx(const Npc_walk_info* entries, s32 n) {
    for (s32 i = 0; entries != nullptr && i < n; i++) {
        if (mNpcW_CheckFreeNpcWalkInfo(&entries[i])) return i;
    }
    return -1;
}

s32 mNpcW_GetNpcWalkInfoIdx(const Npc_walk_info* entries, s32 n, const Animal_personal_id* villager) {
    // A free id is refused up front, as it could otherwise match an empty entry.
    if (entries == nullptr || villager == nullptr || mNpc_CheckFreeAnimalPersonalID(villager)) return -1;
    for (s32 i = 0; i < n; i++) {
        if (mNpc_CheckCmpAnimalPersonalID(&entries[i].villager, villager)) return i;
    }
    return -1;
}

// For a villager who is not walking the status is 0, unlike the 2 of a freshly cleared entry,
// while the way is 4 in both cases. Either output may be null.
s32 mNpcW_GetAppearStatusWay(u8* status, u8* way, const Animal_personal_id* villager) {
    const s32 i = mNpcW_GetNpcWalkInfoIdx(common_data.npc_walk, mNpcW_WALK_NUM, villager);
    if (i < 0) {
        if (status != nullptr) *status = 0;
        if (way != nullptr) *way = 4;
        return 0;
    }
    if (status != nullptr) *status = common_data.npc_walk[i].appear_status;
    if (way != nullptr) *way = common_data.npc_walk[i].appear_way;
    return 1;
}

s32 mNpcW_GetWalkInfoStatusGoalAnimalIdx(u8* status, u8* goal_kind, s32 record_index) {
    if (record_index >= 0 && record_index < ANIMAL_NUM_MAX) {
        for (const Npc_walk_info& e : common_data.npc_walk) {
            if (mNpcW_CheckFreeNpcWalkInfo(&e) || e.index != record_index) continue;
            if (status != nullptr) *status = e.status;
            if (goal_kind != nullptr) *goal_kind = e.goal_kind;
            return 1;
        }
    }
    if (status != nullptr) *status = mNpcW_STATUS_CLEAR;
    if (goal_kind != nullptr) *goal_kind = mNpcW_GOAL_CLEAR;
    return 0;
}

// Points into the file's own array, so the caller changes the count directly. mNpcW_InitNpcWalk
// sets all counts back to 0.
u32* mNpcW_GetArriveStayCountP(s32 record_index) {
    return record_index >= 0 && record_index < ANIMAL_NUM_MAX ? &l_arrive_stay_count[record_index] : nullptr;
}

// Looks for a block where no listed villager stands now. The outputs start as (3, 4) and keep that
// if the search returns 0, so a caller may use them without checking.
s32 mNpcW_GetAloneBlock(u8* x, u8* z) {
    *x = 3;
    *z = 4;
    bool marked[8][8] = {};
    s32 marks = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Npc_list& e = common_data.npc_list[i];
        if (e.npc_id == 0) continue;
        s32 bx, bz;
        if (!mFI_Wpos2BlockNum(&bx, &bz, xyz_t{e.pos[0], e.pos[1], e.pos[2]})) continue;
        if (bx < 0 || bx > 7 || bz < 0 || bz > 7) continue;
        marked[bz][bx] = true;
        marks++;
    }
    s32 n = pick(30 - marks);
    for (s32 bz = 1; bz <= 6; bz++) {
        for (s32 bx = 1; bx <= 5; bx++) {
            if (marked[bz][bx]) continue;
            // n falls only on unmarked blocks, row by row. With n = 2 the third unmarked block is
            // taken.
            if (n-- == 0) {
                *x = static_cast<u8>(bx);
                *z = static_cast<u8>(bz);
                return 1;
            }
        }
    }
    return 0;
}

// Chooses a column and a row separately, each from those in which no villager has a home. A
// cleared bit marks a taken column or row, and the test of the bit keeps two homes in the same one
// from being counted twice.
void mNpcW_GetBlockXZNumExceptHome(s32* x, s32* z, const Animal_info* animals) {
    u8 cols = 0xFF, rows = 0xFF;
    s32 cx = 0, cz = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Animal_info& a = animals[i];
        if (!occupied(a)) continue;
        const s32 bx = a.home_block_x - 1, bz = a.home_block_z - 1;
        if (a.home_block_x != 0xFF && bx >= 0 && bx < 8 && (cols >> bx & 1)) {
            cols = static_cast<u8>(cols & ~(1u << bx));
            cx++;
        }
        if (a.home_block_z != 0xFF && bz >= 0 && bz < 8 && (rows >> bz & 1)) {
            rows = static_cast<u8>(rows & ~(1u << bz));
            cz++;
        }
    }
    // With homes in columns 0, 1 and 3, cx is 3 and the draw is 0 or 1, which leads to column 2 or
    // 4. Adding 1 at the end turns this into a block number.
    s32 nx = pick(5 - cx);
    s32 nz = pick(6 - cz);
    s32 px = 5, pz = 6;
    for (s32 b = 0; b < 5; b++) {
        if ((cols >> b & 1) && nx-- == 0) {
            px = b;
            break;
        }
    }
    for (s32 b = 0; b < 6; b++) {
        if ((rows >> b & 1) && nz-- == 0) {
            pz = b;
            break;
        }
    }
    *x = px + 1;
    *z = pz + 1;
    if (outside(*x, *z)) {
        *x = kDefaultX;
        *z = kDefaultZ;
    }
}

// Returns 1 when no current walker lives in the block. The homes come from the saved records by
// index, so entries with index -1 are passed over.
s32 mNpcW_CheckDiffBlockWalkNpcHome(s32 x, s32 z, const Npc_walk_info* walk) {
    for (s32 i = 0; i < mNpcW_WALK_NUM; i++) {
        const s32 r = walk[i].index;
        if (r < 0 || r >= ANIMAL_NUM_MAX) continue;
        const Animal_info& a = Save_Get(animals)[r];
        if (a.home_block_x == x && a.home_block_z == z) return 0;
    }
    return 1;
}

// Picks the home of a villager who is not out walking, so that walkers visit someone likely to be
// there. The walkers must already be chosen. If nobody qualifies, the zeros set here lead to a
// block away from the homes.
void mNpcW_SetHomeBlockSource(const Npc_walk_info* walk, const Animal_info* animals) {
    l_goal_block.home_x = l_goal_block.home_z = 0;
    auto candidate = [&](const Animal_info& a) {
        return occupied(a) && has_house(a) && mNpcW_CheckDiffBlockWalkNpcHome(a.home_block_x, a.home_block_z, walk);
    };
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) count += candidate(animals[i]);
    if (count > 0) {
        s32 n = pick(count);
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
            // The countdown runs only for candidates. With n = 1 the first one is passed over and
            // the second is taken.
            if (!candidate(animals[i]) || n-- > 0) continue;
            l_goal_block.home_x = animals[i].home_block_x;
            l_goal_block.home_z = animals[i].home_block_z;
            break;
        }
    }
    if (l_goal_block.home_x == 0 || l_goal_block.home_z == 0) {
        mNpcW_GetBlockXZNumExceptHome(&l_goal_block.home_x, &l_goal_block.home_z, animals);
    }
    if (outside(l_goal_block.home_x, l_goal_block.home_z)) {
        l_goal_block.home_x = kDefaultX;
        l_goal_block.home_z = kDefaultZ;
    }
}

void mNpcW_InitGoalBlockSource(const Npc_walk_info* walk, const Animal_info* animals) {
    s32 x = 0, z = 0;
    // A block of (0, 0) counts as not found, since valid block numbers start at 1.
    if (mFI_BlockKind2BkNum(&x, &z, 4) && !(x == 0 && z == 0)) {
        l_goal_block.shrine_x = x;
        l_goal_block.shrine_z = z;
    } else {
        l_goal_block.shrine_x = kDefaultX;
        l_goal_block.shrine_z = kDefaultZ;
    }
    mNpcW_SetHomeBlockSource(walk, animals);
}

void mNpcW_GetGoalSources(s32* shrine_x, s32* shrine_z, s32* home_x, s32* home_z) {
    *shrine_x = l_goal_block.shrine_x;
    *shrine_z = l_goal_block.shrine_z;
    *home_x = l_goal_block.home_x;
    *home_z = l_goal_block.home_z;
}

// Turns the entry's goal kind into a block. It reads l_goal_block, so mNpcW_InitGoalBlockSource
// has to run first; until then the shared goals are 0 and end up as the default block (4, 3).
void mNpcW_SetGoalBlock(Npc_walk_info* entry) {
    if (entry == nullptr) return;
    s32 x = kDefaultX, z = kDefaultZ;
    switch (entry->goal_kind) {
    case mNpcW_GOAL_SHRINE:
        x = l_goal_block.shrine_x;
        z = l_goal_block.shrine_z;
        break;
    case mNpcW_GOAL_HOME:
        x = l_goal_block.home_x;
        z = l_goal_block.home_z;
        break;
    case mNpcW_GOAL_ALONE: {
        u8 ax, az;
        mNpcW_GetAloneBlock(&ax, &az);
        x = ax;
        z = az;
        break;
    }
    case mNpcW_GOAL_MY_HOME: {
        // An index out of range falls back to record 0, which keeps the array access in bounds.
        const s32 r = entry->index >= 0 && entry->index < ANIMAL_NUM_MAX ? entry->index : 0;
        x = Save_Get(animals)[r].home_block_x;
        z = Save_Get(animals)[r].home_block_z;
        break;
    }
    default: break;
    }
    if (outside(x, z)) {
        x = kDefaultX;
        z = kDefaultZ;
    }
    entry->goal_block_x = static_cast<u8>(x);
    entry->goal_block_z = static_cast<u8>(z);
}

// Starts the walks afresh. The goal sources come last because the home goal leaves out the homes
// of the walkers drawn here. Goal blocks remain 0 until mNpcW_SetGoalBlock is called for an entry.
void mNpcW_InitNpcWalk(void) {
    Npc_walk_info* walk = common_data.npc_walk;
    mNpcW_ClearNpcWalk(walk);
    common_data.npc_walk_used = 0;
    l_goal_block = Goal_block{};
    for (u32& c : l_arrive_stay_count) c = 0;
    // One villager in three walks, rounded down and limited by mNpcW_WALK_NUM: ten villagers give
    // three walkers, two give none.
    const s32 walkers = mNpc_GetAnimalNum() / 3;
    for (s32 i = 0; i < walkers && i < mNpcW_WALK_NUM; i++) {
        const s32 r = mNpcW_DecideNpc(Save_Get(animals), common_data.npc_walk_used);
        if (r < 0) break;
        set_walker(walk, i, r);
    }
    mNpcW_InitGoalBlockSource(walk, Save_Get(animals));
}

// Replaces a finished walker and returns the new record index, or -1. The old entry is cleared
// first so that its place is free for the successor; it stays cleared even if nobody can be found.
s32 mNpcW_ChangeNpcWalk(Npc_walk_info* walk, Npc_walk_info* old) {
    if (walk == nullptr) return -1;
    if (old != nullptr) mNpcW_ClearNpcWalkInfo(old, 1);
    const s32 e = mNpcW_GetFreeNpcWalkInfoIdx(walk, mNpcW_WALK_NUM);
    if (e < 0) return -1;
    mNpcW_ClearNpcWalkInfo(&walk[e], 1);
    s32 r = mNpcW_DecideNpc(Save_Get(animals), common_data.npc_walk_used);
    if (r < 0) {
        // Everybody who could walk now has had a turn. The marks are rebuilt from the present
        // walkers alone, so the others, including the one just cleared, can be drawn again.
        u16 used = 0;
        for (s32 i = 0; i < mNpcW_WALK_NUM; i++) {
            if (walk[i].index >= 0 && walk[i].index < ANIMAL_NUM_MAX) used = static_cast<u16>(used | 1u << walk[i].index);
        }
        common_data.npc_walk_used = used;
        r = mNpcW_DecideNpc(Save_Get(animals), common_data.npc_walk_used);
    }
    if (r < 0) return -1;
    set_walker(walk, e, r);
    mNpcW_SetGoalBlock(&walk[e]);
    return r;
}

// Finds the gate on the block edge nearest to the given unit. The outputs are 16, outside the
// valid range of 0 to 15, whenever 0 is returned.
s32 mNpcW_GetNearGate(s32* unit_x, s32* unit_z, s32 block_x, s32 block_z, s32 x, s32 z) {
    *unit_x = 16;
    *unit_z = 16;
    if (x < 0 || x > 15 || z < 0 || z > 15) return 0;
    const s32 dx = x <= 7 ? x : 16 - x;
    const s32 dz = z <= 7 ? z : 16 - z;
    // Edges 0 and 2 lie at low and high z, 1 and 3 at low and high x. Unit (3, 10) has distances 3
    // and 6 and gives edge 1; a tie goes to the z edges.
    const s32 edge = dx < dz ? (x <= 7 ? 1 : 3) : (z <= 7 ? 0 : 2);
    s32 count = 0;
    const mRF_gate_c* gates = mRF_BlockTypeDirect2GateData(&count, mFI_BkNum2BlockType(block_x, block_z), edge);
    if (gates == nullptr || count <= 0) return 0;
    // The last gate of the edge is used. Its position packs x in the low four bits and z in the
    // high four, so 0x73 means unit (3, 7).
    const u8 pos = gates[count - 1].ut0;
    *unit_x = pos & 15;
    *unit_z = pos >> 4;
    return 1;
}
