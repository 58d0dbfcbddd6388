// Quest records: clear and copy, searches by kind, and the time-limit rule.
#include "m_quest.h"
#include "frame/m_common_data.h"
#include "m_npc_record.h"
#include "save/m_land.h"

#include "services/gfxprint.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

// Resets, copies and searches the three sorts of quest record and decides when a quest has run out
// of time. Delivery and errand records belong to a player, while each contest record sits in a
// villager's record, so a contest search returns a villager index. All three share a Quest_info
// header, whose type marks a record as free and, together with the kind, selects the day counts in
// the tables below. The expiry rule uses these counts to work back from a quest's limit to its
// earliest start.
static const u8 l_delivery_limit[mQst_DELIVERY_KINDS] = {2, 2, 2, 4, 1};
static const u8 l_errand_limit[mQst_ERRAND_KINDS] = {};
static const u8 l_contest_limit[mQst_CONTEST_KINDS] = {1, 3, 3, 3, 2, 3, 1, 1, 10};
// Days added to a contest's own count while its progress is 0; mQst_GetContestAddDay also hands
// them out.
static const u8 l_contest_fin_limit[mQst_CONTEST_KINDS] = {3, 3, 3, 3, 2, 3, 0, 3, 3};
// Indexed by quest type, so the order of the tables must follow the type values; the sizes below
// keep the kind in range.
static const u8* const l_limit_table[3] = {l_delivery_limit, l_errand_limit, l_contest_limit};
static const u8 l_limit_table_max[3] = {mQst_DELIVERY_KINDS, mQst_ERRAND_KINDS, mQst_CONTEST_KINDS};

void mQst_ClearQuestInfo(Quest_info* q) {
    std::memset(q, 0, sizeof(*q));
    // Must follow the memset: mQst_CheckFreeQuest recognises a free record by this type alone.
    mQst_set_type(q, mQst_TYPE_NONE);
}

void mQst_ClearDelivery(Quest_delivery* d, s32 count) {
    for (s32 i = 0; i < count; i++) {
        std::memset(&d[i], 0, sizeof(d[i]));
        // The header, villager ids and land names have their own cleared forms, set after the
        // plain zeroing.
        mQst_ClearQuestInfo(&d[i].info);
        mNpc_ClearAnimalPersonalID(&d[i].target);
        mNpc_ClearAnimalPersonalID(&d[i].client);
        mNpc_ClearAnimalPersonalID(&d[i].former_target);
        mLd_ClearLandName(d[i].land_name);
        mLd_ClearLandName(d[i].land_name2);
        d[i].flag = 1;
        d[i].item = 0;
    }
}

void mQst_ClearErrand(Quest_errand* e, s32 count) {
    for (s32 i = 0; i < count; i++) {
        std::memset(&e[i], 0, sizeof(e[i]));
        mQst_ClearQuestInfo(&e[i].info);
        mNpc_ClearAnimalPersonalID(&e[i].target);
        mNpc_ClearAnimalPersonalID(&e[i].client);
        e[i].item = 0;
        // A cleared errand points to no pocket, which is -1 because 0 would be a pocket index.
        mQst_set_errand_pocket(&e[i], -1);
        mQst_set_errand_chain(&e[i], 0);
    }
}

void mQst_ClearContest(Quest_contest* c) {
    std::memset(c, 0, sizeof(*c));
    mQst_ClearQuestInfo(&c->info);
    c->item = 0;
    mPr_ClearPersonalID(&c->player);
    c->sub_kind = 4;
}

// The caller's record must have at least 8 bytes.
void mQst_ClearNotSaveQuest(u8* record) { std::memset(record, 0, 8); }

void mQst_CopyQuestInfo(Quest_info* dst, const Quest_info* src) {
    dst->type_kind = src->type_kind;
    // The top two bits of the state stay with the destination and only the lower six are copied:
    // 0xC5 receiving 0x43 becomes 0xC3. The whole-record copies below replace all eight bits.
    dst->state = static_cast<u8>((dst->state & 0xC0) | (src->state & 0x3F));
    dst->limit = src->limit;
}

void mQst_CopyDelivery(Quest_delivery* dst, const Quest_delivery* src) { std::memcpy(dst, src, sizeof(*dst)); }

void mQst_CopyErrand(Quest_errand* dst, const Quest_errand* src) { std::memcpy(dst, src, sizeof(*dst)); }

// A null pointer counts as not free, so the result is 0.
s32 mQst_CheckFreeQuest(const Quest_info* q) { return q != nullptr && mQst_type(q) == mQst_TYPE_NONE; }

s32 mQst_GetContestAddDay(s32 kind) { return kind >= 0 && kind < mQst_CONTEST_KINDS ? l_contest_fin_limit[kind] : 0; }

// Returns 1 when the limit has passed, or when the clock stands before the earliest time the quest
// could have started. A quest that uses no limit is never over.
s32 mQst_CheckLimitOver(const Quest_info* q) {
    if (!mQst_use_limit(q)) return 0;
    const lbRTC_time& now = common_data.time.now_time;
    if (lbRTC_IsOverTime(&q->limit, &now) == 1) return 1;
    const s32 type = mQst_type(q), kind = mQst_kind(q), progress = mQst_progress(q);
    // Guards the table lookup: a record with no type has no table, and a kind beyond its table has
    // no day count.
    if (type == mQst_TYPE_NONE || kind >= l_limit_table_max[type]) return 0;
    s32 days = l_limit_table[type][kind];
    if (type == mQst_TYPE_CONTEST) {
        if (progress == 0) {
            // At progress 0 the limit includes the extra days: kind 1 gives 3 + 3 = 6. Kind 8 uses
            // a flat 3 instead of its 10.
            days = kind == 8 ? 3 : days + l_contest_fin_limit[kind];
        } else if (kind == 4 && progress == 1) {
            days += 2;
        }
    } else if (type == mQst_TYPE_DELIVERY) {
        if (kind <= 2) {
            // Kinds 0 to 2 have a base of 2 days, which makes 5 at progress 0, 9 at progress 1 and
            // 2 after that.
            if (progress == 0) days += 3;
            else if (progress == 1) days += 7;
        } else if (kind == 4 && progress != 0) {
            days += 3;
        }
    }
    // Works on a copy so the quest's own limit is not changed. A limit on the 10th with 5 days
    // gives a start on the 5th, so a clock showing the 3rd ends the quest.
    lbRTC_time start = q->limit;
    lbRTC_Sub_DD(&start, days);
    // Over when the quest would have started after now: the clock was set back.
    return lbRTC_IsOverTime(&start, &now) == -1 ? 1 : 0;
}

// Index of the current player's first delivery of this kind, -1 when there is none or no player is
// set.
s32 mQst_GetOccuredDeliveryIdx(s32 kind) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return -1;
    for (s32 i = 0; i < mPr_DELIVERY_NUM; i++) {
        const Quest_info* q = &priv->delivery[i].info;
        if (mQst_type(q) == mQst_TYPE_DELIVERY && mQst_kind(q) == kind) return i;
    }
    return -1;
}

s32 mQst_GetOccuredContestIdx(s32 kind) {
    const Animal_info* animals = Save_Get(animals);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // Entries without a villager are skipped, so a contest left in an empty entry cannot
        // match.
        if (mNpc_CheckFreeAnimalPersonalID(&animals[i].id)) continue;
        const Quest_info* q = &animals[i].contest.info;
        if (mQst_type(q) == mQst_TYPE_CONTEST && mQst_kind(q) == kind) return i;
    }
    return -1;
}

// Finds the first villager who exists and has no contest running; an empty entry does not qualify
// although its contest may be free.
s32 mQst_GetFreeContestIdx(const Animal_info* animals, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (!mNpc_CheckFreeAnimalPersonalID(&animals[i].id) && mQst_CheckFreeQuest(&animals[i].contest.info)) return i;
    }
    return -1;
}

// One character per record: its kind in hexadecimal, "*" for another type
// or a free record.
static void mQst_print_kinds(gfxprint* p, const Quest_info* const* records, s32 count, u8 type) {
    for (s32 i = 0; i < count; i++) {
        if (mQst_type(records[i]) == type) {
            gfxprint_printf(p, "%x", mQst_kind(records[i]));
        } else {
            gfxprint_printf(p, "*");
        }
    }
}

void mQst_PrintQuestInfo(gfxprint* p) {
    // Falls back to the first player's record when no player is active, so the display always has
    // data to read.
    const Private_info* priv = common_data.now_private != nullptr ? common_data.now_private : &Save_Get(private_info)[0];
    // One array serves all three lists in turn, so it must be as long as the longest of them.
    const Quest_info* records[ANIMAL_NUM_MAX];
    gfxprint_color(p, 200, 200, 250, 255);
    gfxprint_locate8x8(p, 3, 20);
    for (s32 i = 0; i < mPr_DELIVERY_NUM; i++) records[i] = &priv->delivery[i].info;
    mQst_print_kinds(p, records, mPr_DELIVERY_NUM, mQst_TYPE_DELIVERY);
    gfxprint_locate8x8(p, 3, 21);
    for (s32 i = 0; i < mPr_ERRAND_NUM; i++) records[i] = &priv->errand[i].info;
    mQst_print_kinds(p, records, mPr_ERRAND_NUM, mQst_TYPE_ERRAND);
    gfxprint_locate8x8(p, 3, 22);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) records[i] = &Save_Get(animals)[i].contest.info;
    mQst_print_kinds(p, records, ANIMAL_NUM_MAX, mQst_TYPE_CONTEST);
}
