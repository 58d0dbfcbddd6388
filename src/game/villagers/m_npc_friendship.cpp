// Memory slots, friendship and best friends; relation points and levels.
#include "m_npc_friendship.h"
#include "frame/m_common_data.h"
#include "save/m_land.h"
#include "m_npc_name.h"
#include "m_town_tune.h"
#include "libcq/qrand.h"

#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Keeps two kinds of bond in the save: what each villager remembers of players, and how villagers
// stand with each other. A memory belongs to one player and is found by that player's ID; when the
// array is full, an old memory is given up for a new one. Relation points are indexed by the
// villager's slot in the save and mirrored on both sides, so they must be cleared when a slot
// changes hands. Those points are added to a fixed matching score, and the sum is turned into a
// level from 0, the highest, to 4 by these thresholds.
static const s32 l_relation_threshold[4] = {400, 270, 50, -60};

// Clamps in 32 bits before narrowing, so 120 + 20 ends at 127 and does not wrap to a negative s8.
// The result is 1 whenever a memory was given, even if the clamp left the value unchanged.
s32 mNpc_AddFriendship(Animal_memory* m, s32 delta) {
    if (m == nullptr) return 0;
    s32 v = m->friendship + delta;
    v = v < -128 ? -128 : v > 127 ? 127 : v;
    m->friendship = static_cast<s8>(v);
    return 1;
}

// Null when the villager has no memory of the player. The callers that add friendship pass that
// null on, so they return 0 and do not create a memory.
static Animal_memory* mNpc_memory_of(const Personal_id* player, Animal_info* a) {
    const s32 idx = mNpc_GetAnimalMemoryIdx(player, a->memory, ANIMAL_MEMORY_NUM);
    return idx < 0 ? nullptr : &a->memory[idx];
}

s32 mNpc_AddFriendshipPlayer_id(const Personal_id* player, const Animal_personal_id* villager, s32 delta) {
    if (player == nullptr || mPr_NullCheckPersonalID(player)) return 0;
    const s32 idx = mNpc_SearchAnimalPersonalID(villager);
    if (idx < 0) return 0;
    return mNpc_AddFriendship(mNpc_memory_of(player, &Save_Get(animals)[idx]), delta);
}

s32 mNpc_AddFriendshipPlayer(const Personal_id* player, u16 npc_id, s32 delta) {
    if (player == nullptr || mPr_NullCheckPersonalID(player) || !mNpc_IsVillagerId(npc_id)) return 0;
    Animal_info* a = mNpc_GetAnimalInfoP(npc_id);
    if (a == nullptr) return 0;
    return mNpc_AddFriendship(mNpc_memory_of(player, a), delta);
}

s32 mNpc_AddFriendshipNowPlayer(const Animal_personal_id* villager, s32 delta) {
    if (common_data.now_private == nullptr) return 0;
    return mNpc_AddFriendshipPlayer_id(&common_data.now_private->personal_id, villager, delta);
}

s32 mNpc_CheckFreeAnimalMemory(const Animal_memory* m) { return mPr_NullCheckPersonalID(&m->player); }

s32 mNpc_GetAnimalMemoryIdx(const Personal_id* player, const Animal_memory* m, s32 count) {
    if (player == nullptr || m == nullptr) return -1;
    for (s32 i = 0; i < count; i++) {
        if (mPr_CheckCmpPersonalID(&m[i].player, player)) return i;
    }
    return -1;
}

s32 mNpc_GetFreeAnimalMemoryIdx(const Animal_memory* m, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckFreeAnimalMemory(&m[i])) return i;
    }
    return -1;
}

static bool mNpc_player_of_this_town(const Personal_id* p) {
    // The land ID and the name must both match for the player to count as local.
    return p->land_id == Save_Get(land_id) && std::memcmp(p->land_name, Save_Get(land_name), LAND_NAME_LEN) == 0;
}

static bool mNpc_is_resident(const Personal_id* p) {
    for (const Private_info& r : Save_Get(private_info)) {
        if (mPr_CheckCmpPersonalID(&r.personal_id, p)) return true;
    }
    return false;
}

// Finds a memory of someone who belongs to this town but is no longer among its saved players.
// Returns the first one, or -1.
s32 mNpc_GetOldPlayerAnimalMemoryIdx(const Animal_memory* m, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckFreeAnimalMemory(&m[i])) continue;
        if (mNpc_player_of_this_town(&m[i].player) && !mNpc_is_resident(&m[i].player)) return i;
    }
    return -1;
}

// Always returns a usable slot, already cleared. It tries a free slot, then the least valued
// memory of a player from another town, then a former resident, and finally slot 0, even if that
// holds a current resident. Whatever the slot held is lost, so look for an existing memory before
// calling this.
s32 mNpc_ForceGetFreeAnimalMemoryIdx(const Animal_personal_id* villager, Animal_memory* m, s32 count) {
    s32 idx = mNpc_GetFreeAnimalMemoryIdx(m, count);
    if (idx < 0) {
        for (s32 i = 0; i < count; i++) {
            if (mNpc_player_of_this_town(&m[i].player)) continue;
            if (idx < 0) {
                idx = i;
                continue;
            }
            const Animal_memory& c = m[idx];
            const Animal_memory& s = m[i];
            // Bit 0 of flags outranks friendship: a memory with 50 friendship and the bit clear is
            // given up before one with 10 and the bit set. Friendship decides between equal bits,
            // and the last talk time settles what is still tied.
            const u8 cbit = c.flags & 1, sbit = s.flags & 1;
            if (sbit != cbit) {
                if (sbit == 0) idx = i;
            } else if (s.friendship < c.friendship) {
                idx = i;
            } else if (s.friendship == c.friendship && lbRTC_IsOverTime(&c.last_talk, &s.last_talk) == -1) {
                idx = i;
            }
        }
    }
    if (idx < 0) idx = mNpc_GetOldPlayerAnimalMemoryIdx(m, count);
    if (idx < 0) idx = 0;
    // The island villager's memories are reset by a function of their own, so the villager's
    // identity must be known here.
    if (mNpc_CheckIslandAnimalID(villager)) {
        mNpc_ClearIslandAnimalMemory(&m[idx], 1);
    } else {
        mNpc_ClearAnimalMemory(&m[idx], 1);
    }
    return idx;
}

// Frees the memories of former residents across the town. Memories of players from other towns are
// left alone.
void mNpc_RenewalAnimalMemory(void) {
    for (Animal_info& a : Save_Get(animals)) {
        for (Animal_memory& m : a.memory) {
            if (mNpc_CheckFreeAnimalMemory(&m)) continue;
            if (mNpc_player_of_this_town(&m.player) && !mNpc_is_resident(&m.player)) mNpc_ClearAnimalMemory(&m, 1);
        }
    }
}

void mNpc_SetAnimalMemory_NotSetDay(const Personal_id* player, const Animal_personal_id* villager, Animal_memory* m) {
    if (m == nullptr) return;
    if (mNpc_CheckIslandAnimalID(villager)) {
        mNpc_ClearIslandAnimalMemory(m, 1);
    } else {
        mNpc_ClearAnimalMemory(m, 1);
    }
    // The ID must be written after the clear, which would otherwise wipe it and leave the slot
    // counted as free.
    mPr_CopyPersonalID(&m->player, player);
    // A new acquaintance starts at 1, above the 0 from which the best-friend searches begin.
    m->friendship = 1;
}

void mNpc_SetAnimalMemory(const Personal_id* player, const Animal_personal_id* villager, Animal_memory* m) {
    if (m == nullptr) return;
    mNpc_SetAnimalMemory_NotSetDay(player, villager, m);
    m->last_talk = common_data.time.now_time;
}

// Records a talk with the current player, making a memory first if the villager has none. It does
// nothing without a current player.
void mNpc_SetAnimalLastTalk(Animal_info* a) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || a == nullptr) return;
    Animal_memory* m = mNpc_memory_of(&priv->personal_id, a);
    if (m == nullptr) {
        m = &a->memory[mNpc_ForceGetFreeAnimalMemoryIdx(&a->id, a->memory, ANIMAL_MEMORY_NUM)];
        mNpc_SetAnimalMemory(&priv->personal_id, &a->id, m);
    }
    m->last_talk = common_data.time.now_time;
    // For the island villager the talk's town name and ID are left untouched, but the town tune
    // below is stored for every villager.
    if (!mNpc_CheckIslandAnimalID(&a->id)) {
        std::memcpy(m->talk_land_name, Save_Get(land_name), LAND_NAME_LEN);
        m->talk_land_id = Save_Get(land_id);
    }
    m->talk_land_tune = Save_Get(town_tune);
}

void mNpc_SetAnimalPersonalID2Memory(const Animal_personal_id* villager) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    const s32 idx = mNpc_SearchAnimalPersonalID(villager);
    if (idx < 0) return;
    Animal_info* a = &Save_Get(animals)[idx];
    // An existing memory is kept as it is. Without this check, the forced slot search could wipe
    // another player's memory and give this player a second one.
    if (mNpc_memory_of(&priv->personal_id, a) != nullptr) return;
    Animal_memory* m = &a->memory[mNpc_ForceGetFreeAnimalMemoryIdx(villager, a->memory, ANIMAL_MEMORY_NUM)];
    mNpc_SetAnimalMemory_NotSetDay(&priv->personal_id, villager, m);
}

static s32 mNpc_highest(const Animal_memory* m, s32 count, bool native) {
    s32 best = -1;
    s32 value = 0;
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckFreeAnimalMemory(&m[i]) || m[i].friendship < 0) continue;
        if (native && !mNpc_player_of_this_town(&m[i].player)) continue;
        // The >= lets a friendship of 0 win and gives ties to the later slot: values 5, 9, 9
        // return index 2. Negative friendships were skipped above, so a villager who dislikes
        // everyone yields -1.
        if (m[i].friendship >= value) {
            value = m[i].friendship;
            best = i;
        }
    }
    return best;
}

s32 mNpc_GetHighestFriendshipIdx(const Animal_memory* m, s32 count) { return mNpc_highest(m, count, false); }

s32 mNpc_GetHighestFriendshipIdx_native(const Animal_memory* m, s32 count) { return mNpc_highest(m, count, true); }

// Offers one memory to a running search and returns 1 if it becomes the new best. The caller
// starts with a null best and a value of 0, so negative friendship never wins. On equal friendship
// a set bit 0 of flags wins, and with equal bits the last talk times decide.
s32 mNpc_SelectBestFriend(Animal_memory** best, Animal_memory* m, s8* best_value) {
    if (m->friendship > *best_value) {
        *best_value = m->friendship;
        *best = m;
        return 1;
    }
    if (m->friendship < *best_value) return 0;
    if (*best == nullptr) {
        *best = m;
        return 1;
    }
    const u8 bb = (*best)->flags & 1, mb = m->flags & 1;
    if ((bb == mb && lbRTC_IsOverTime(&(*best)->last_talk, &m->last_talk) == -1) || (bb != mb && mb)) {
        *best = m;
        return 1;
    }
    return 0;
}

static s32 mNpc_best_of(Animal_memory* m, s32 count, s32 sex, bool by_sex) {
    Animal_memory* best = nullptr;
    s8 value = 0;
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckFreeAnimalMemory(&m[i])) continue;
        if (by_sex) {
            // The sex is read from the saved player record, so a search by sex passes over players
            // who have no record in this town.
            const s32 r = mPr_GetPrivateIdx(&m[i].player);
            if (r < 0 || Save_Get(private_info)[r].sex != sex) continue;
        }
        mNpc_SelectBestFriend(&best, &m[i], &value);
    }
    return best == nullptr ? -1 : static_cast<s32>(best - m);
}

s32 mNpc_GetAnimalMemoryBestFriend(Animal_memory* m, s32 count) {
    const s32 idx = mNpc_best_of(m, count, 0, false);
    // The limit of 80 is tested only on the winner: a top friendship of 79 means no best friend at
    // all.
    return idx >= 0 && m[idx].friendship >= 80 ? idx : -1;
}

s32 mNpc_GetAnimalMemoryFriend_Land_Sex(Animal_memory* m, s32 count, s32 sex) {
    return mNpc_best_of(m, count, sex, true);
}

// The villager chosen to visit the current player on the birthday.
static bool mNpc_birthday_visitor(const Animal_info* a) {
    const Private_info* priv = common_data.now_private;
    // present_state holds a villager's npc_id here, with 0 meaning that none is chosen. It is read
    // from the current player's record.
    return priv != nullptr && priv->present_state != 0 && priv->present_state == a->id.npc_id;
}

// Returns the memory's index only if the player holds the villager's highest friendship. With
// native set, other towns' players are ignored: if a guest has 100 and a resident 60, the resident
// passes the native check and the guest passes the plain one.
static s32 mNpc_check_friendship(const Personal_id* player, const Animal_info* a, bool native) {
    if (player == nullptr || a == nullptr || mNpc_CheckFreeAnimalPersonalID(&a->id)) return -1;
    const s32 idx = mNpc_highest(a->memory, ANIMAL_MEMORY_NUM, native);
    if (idx < 0 || !mPr_CheckCmpPersonalID(&a->memory[idx].player, player) || mNpc_birthday_visitor(a)) return -1;
    return idx;
}

s32 mNpc_CheckFriendship(const Personal_id* player, const Animal_info* a) {
    return mNpc_check_friendship(player, a, false);
}

s32 mNpc_CheckFriendship_native(const Personal_id* player, const Animal_info* a) {
    return mNpc_check_friendship(player, a, true);
}

// Counts the villagers that hold a memory of the player, however low the friendship in it is.
s32 mNpc_GetFriendAnimalNum(const Personal_id* player) {
    if (player == nullptr) return 0;
    s32 n = 0;
    for (Animal_info& a : Save_Get(animals)) {
        if (!mNpc_CheckFreeAnimalPersonalID(&a.id) && mNpc_memory_of(player, &a) != nullptr) n++;
    }
    return n;
}

s32 mNpc_CheckFriendAllAnimal(const Personal_id* player) { return mNpc_GetFriendAnimalNum(player) >= mNpc_GetAnimalNum(); }

void mNpc_ClearRelationPoint(s8* rel) { std::memset(rel, 0, ANIMAL_NUM_MAX); }

// Clears both directions: what the others hold for this slot and the slot's own row. Points carry
// no villager identity, so leftovers would pass to the slot's next occupant.
void mNpc_ClearRelationPointOthers(s32 slot) {
    if (slot < 0 || slot >= ANIMAL_NUM_MAX) return;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (i != slot) Save_Get(animals)[i].relations[slot] = 0;
    }
    mNpc_ClearRelationPoint(Save_Get(animals)[slot].relations);
}

// The new value is worked out from a's side alone and written to both, which keeps the pair equal.
// The limit is 120 either way, so 110 + 30 is stored as 120.
static void mNpc_relation_update(Animal_info* a, Animal_info* b, s32 sa, s32 sb, s32 delta) {
    s32 v = a->relations[sb] + delta;
    v = v < -120 ? -120 : v > 120 ? 120 : v;
    a->relations[sb] = static_cast<s8>(v);
    b->relations[sa] = static_cast<s8>(v);
}

static bool mNpc_relation_slots(const Animal_personal_id* a, const Animal_personal_id* b, s32* sa, s32* sb) {
    if (a == nullptr || b == nullptr || mNpc_CheckFreeAnimalPersonalID(a) || mNpc_CheckFreeAnimalPersonalID(b)) {
        return false;
    }
    *sa = mNpc_SearchAnimalPersonalID(a);
    *sb = mNpc_SearchAnimalPersonalID(b);
    // Both villagers must live in town and in different slots, so nobody gains a relation with
    // themselves.
    return *sa >= 0 && *sb >= 0 && *sa != *sb;
}

s32 mNpc_AddRelationPoint_id(const Animal_personal_id* a, const Animal_personal_id* b, s32 delta) {
    s32 sa, sb;
    if (!mNpc_relation_slots(a, b, &sa, &sb)) return 0;
    mNpc_relation_update(&Save_Get(animals)[sa], &Save_Get(animals)[sb], sa, sb, delta);
    return 1;
}

s32 mNpc_AddRelationPoint(Animal_info* a, Animal_info* b, s32 delta) {
    if (a == nullptr || b == nullptr) return 0;
    s32 sa, sb;
    if (!mNpc_relation_slots(&a->id, &b->id, &sa, &sb)) return 0;
    // Writes to the records passed in, while the slots come from looking up their IDs in the save.
    // A caller holding a copy would change only that copy.
    mNpc_relation_update(a, b, sa, sb, delta);
    return 1;
}

// Scores two villagers by their fixed parameters alone. It gives 0 if either one's parameters
// cannot be had.
s32 mNpc_GetMatchingPoint(const Animal_personal_id* a, const Animal_personal_id* b) {
    u8 pa[12], pb[12];
    if (a == nullptr || b == nullptr) return 0;
    if (!mNpc_get_npc_param(pa, a->npc_id) || !mNpc_get_npc_param(pb, b->npc_id)) return 0;
    return mMG_paramC_matching_point(pa, pb);
}

// The relation score of a towards b, when both live here and differ.
static bool mNpc_relation_score(const Animal_personal_id* a, const Animal_personal_id* b, s32* score) {
    s32 sa, sb;
    if (!mNpc_relation_slots(a, b, &sa, &sb)) return false;
    // Stored points weigh 2.5 each, truncated towards zero: 41 points add 102. With the limit of
    // 120, they can move the score by at most 300 in either direction.
    const s32 points = Save_Get(animals)[sa].relations[sb];
    *score = mNpc_GetMatchingPoint(a, b) + static_cast<s32>(2.5f * static_cast<f32>(points));
    return true;
}

static s32 mNpc_level_of(s32 s) {
    for (s32 level = 0; level < 4; level++) {
        // Thresholds fall from left to right, so the first one reached is the best level: a score
        // of 300 misses 400, reaches 270 and gives level 1. Anything below -60 is level 4.
        if (s >= l_relation_threshold[level]) return level;
    }
    return 4;
}

s32 mNpc_GetRelation(const Animal_personal_id* a, const Animal_personal_id* b) {
    s32 s;
    // Level 2, the middle one, stands in when no score can be formed, for example for a villager
    // who has moved away.
    return mNpc_relation_score(a, b, &s) ? mNpc_level_of(s) : 2;
}

s32 mNpc_GetRelationAnimal(const Animal_personal_id* a, const Animal_personal_id* b) {
    return a == nullptr || b == nullptr ? 2 : mNpc_GetRelation(a, b);
}

// Tells how many points would lift the pair to the next better level. It is 0 at level 0, where
// there is nothing higher, and 0 when the pair has no score.
s32 mNpc_GetNextRelationPoint(const Animal_personal_id* a, const Animal_personal_id* b) {
    if (a == nullptr || b == nullptr || mNpc_CheckCmpAnimalPersonalID(a, b)) return 0;
    s32 s;
    if (!mNpc_relation_score(a, b, &s)) return 0;
    const s32 level = mNpc_level_of(s);
    if (level < 1 || level > 4) return 0;
    // Undoes the 2.5 weight, with the + 2 making the division round up. A score of 200 lacks 70 to
    // reach 270, and (70 + 2) * 2 / 5 = 28 points, which are worth exactly 70.
    return ((l_relation_threshold[level - 1] - s + 2) * 2) / 5;
}

// Picks at random among the villagers whose relation towards this one is at the given level. The
// first pass marks and counts them, and the second walks to the drawn one. Returns a slot, or -1
// if there is none.
s32 mNpc_GetAnimal_relation(const Animal_info* a, s32 level) {
    if (a == nullptr) return -1;
    const s32 self = mNpc_SearchAnimalPersonalID(&a->id);
    if (self < 0) return -1;
    bool marked[ANIMAL_NUM_MAX] = {};
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Animal_info& o = Save_Get(animals)[i];
        if (i == self || mNpc_CheckFreeAnimalPersonalID(&o.id)) continue;
        if (mNpc_GetRelation(&o.id, &a->id) == level) {
            marked[i] = true;
            count++;
        }
    }
    if (count == 0) return -1;
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(count));
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // r drops only on marked slots, as the && skips the decrement elsewhere. With r = 1, the
        // second marked slot is returned.
        if (marked[i] && r-- == 0) return i;
    }
    return -1;
}

s32 mNpc_GetAnimal_relation_point(const Animal_info* a, s32 target) {
    if (a == nullptr) return -1;
    const s32 self = mNpc_SearchAnimalPersonalID(&a->id);
    if (self < 0) return -1;
    // 240 is the widest gap possible between two values within 120 of zero, so for a target in
    // that range any neighbour qualifies.
    s32 best = 240, result = -1;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (i == self || mNpc_CheckFreeAnimalPersonalID(&Save_Get(animals)[i].id)) continue;
        const s32 d = std::abs(a->relations[i] - target);
        // Ties go to the later slot: for target 100, values of 90 in slot 2 and 110 in slot 5
        // return slot 5.
        if (d <= best) {
            best = d;
            result = i;
        }
    }
    return result;
}
