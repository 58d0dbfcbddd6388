// Quest records: a 12-byte header shared by every quest, and the delivery,
// errand and contest records built on it. Save formats; the bit fields are
// reached through byte accessors so the layout never depends on the compiler.
#pragma once
#include "villagers/m_quest_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

// Packs and unpacks quest fields that share single bytes. The low two bits of `type_kind` hold the
// type and the six above them the kind; `state` holds the limit flag in bit 0, the progress in
// bits 1-4 and the owed reward in bit 5. Setters mask their value and keep the neighbouring bits,
// so a record has to be cleared before it is first filled.
inline u8 mQst_type(const Quest_info* q) { return q->type_kind & 3; }
inline u8 mQst_kind(const Quest_info* q) { return q->type_kind >> 2; }
inline void mQst_set_type(Quest_info* q, u8 type) { q->type_kind = static_cast<u8>((q->type_kind & ~3) | (type & 3)); }
inline void mQst_set_kind(Quest_info* q, u8 kind) { q->type_kind = static_cast<u8>((q->type_kind & 3) | (kind << 2)); }
inline u8 mQst_use_limit(const Quest_info* q) { return q->state & 1; }
inline u8 mQst_progress(const Quest_info* q) { return (q->state >> 1) & 0xF; }
inline u8 mQst_reward_owed(const Quest_info* q) { return (q->state >> 5) & 1; }
inline void mQst_set_use_limit(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~1) | (v & 1)); }
// With the limit flag set, progress 2 gives 2 << 1 | 1 = 5. Values above 15 lose their upper bits.
inline void mQst_set_progress(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~0x1E) | ((v & 0xF) << 1)); }
inline void mQst_set_reward_owed(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~0x20) | ((v & 1) << 5)); }

// The low five bits are a signed number from -16 to 15: a stored 31 reads back as 31 - 32 = -1, so
// a negative pocket survives the packing.
inline s32 mQst_errand_pocket(const Quest_errand* e) {
    const s32 v = e->pocket_chain & 0x1F;
    return v >= 16 ? v - 32 : v;
}
inline void mQst_set_errand_pocket(Quest_errand* e, s32 pocket) {
    e->pocket_chain = static_cast<u8>((e->pocket_chain & 0xE0) | (pocket & 0x1F));
}
inline u8 mQst_errand_chain(const Quest_errand* e) { return e->pocket_chain >> 5; }
// The chain has three bits, 0 to 7; the mask keeps a larger value from spilling out of the byte.
inline void mQst_set_errand_chain(Quest_errand* e, u8 chain) {
    e->pocket_chain = static_cast<u8>((e->pocket_chain & 0x1F) | ((chain & 7) << 5));
}

void mQst_ClearQuestInfo(Quest_info* q);
void mQst_ClearDelivery(Quest_delivery* d, s32 count);
void mQst_ClearErrand(Quest_errand* e, s32 count);
void mQst_ClearContest(Quest_contest* c);
void mQst_ClearNotSaveQuest(u8* record);
void mQst_CopyQuestInfo(Quest_info* dst, const Quest_info* src);
void mQst_CopyDelivery(Quest_delivery* dst, const Quest_delivery* src);
void mQst_CopyErrand(Quest_errand* dst, const Quest_errand* src);
s32 mQst_CheckFreeQuest(const Quest_info* q);
s32 mQst_CheckLimitOver(const Quest_info* q);
s32 mQst_GetContestAddDay(s32 kind);
s32 mQst_GetOccuredDeliveryIdx(s32 kind);
s32 mQst_GetOccuredContestIdx(s32 kind);
s32 mQst_GetFreeContestIdx(const Animal_info* animals, s32 count);
void mQst_PrintQuestInfo(gfxprint* p);
