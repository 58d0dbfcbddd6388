// Quest records: a 12-byte header shared by every quest, and the delivery,
// errand and contest records built on it. Save formats; the bit fields are
// reached through byte accessors so the layout never depends on the compiler.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"
#include "player_records/m_personal_id.h"

enum { mQst_TYPE_DELIVERY = 0, mQst_TYPE_ERRAND = 1, mQst_TYPE_CONTEST = 2, mQst_TYPE_NONE = 3 };
enum { mQst_DELIVERY_KINDS = 5, mQst_ERRAND_KINDS = 12, mQst_CONTEST_KINDS = 9 };

struct Quest_info {
    u8 type_kind;  // bits 0-1 type, bits 2-7 kind
    u8 state;      // bit 0 use_limit, bits 1-4 progress, bit 5 reward_owed, bits 6-7 kept
    lbRTC_time limit;
    u8 pad[2];
};
static_assert(sizeof(Quest_info) == 12, "quest header size");
static_assert(__builtin_offsetof(Quest_info, limit) == 2, "quest limit");

inline u8 mQst_type(const Quest_info* q) { return q->type_kind & 3; }
inline u8 mQst_kind(const Quest_info* q) { return q->type_kind >> 2; }
inline void mQst_set_type(Quest_info* q, u8 type) { q->type_kind = static_cast<u8>((q->type_kind & ~3) | (type & 3)); }
inline void mQst_set_kind(Quest_info* q, u8 kind) { q->type_kind = static_cast<u8>((q->type_kind & 3) | (kind << 2)); }
inline u8 mQst_use_limit(const Quest_info* q) { return q->state & 1; }
inline u8 mQst_progress(const Quest_info* q) { return (q->state >> 1) & 0xF; }
inline u8 mQst_reward_owed(const Quest_info* q) { return (q->state >> 5) & 1; }
inline void mQst_set_use_limit(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~1) | (v & 1)); }
inline void mQst_set_progress(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~0x1E) | ((v & 0xF) << 1)); }
inline void mQst_set_reward_owed(Quest_info* q, u8 v) { q->state = static_cast<u8>((q->state & ~0x20) | ((v & 1) << 5)); }

struct Quest_delivery {
    Quest_info info;
    Animal_personal_id target;
    Animal_personal_id client;
    Animal_personal_id former_target;
    u8 land_name[LAND_NAME_LEN];
    u8 land_name2[LAND_NAME_LEN];
    u16 item;
    u8 flag;
    u8 pad;
};
static_assert(sizeof(Quest_delivery) == 88, "delivery record size");
static_assert(__builtin_offsetof(Quest_delivery, target) == 12, "delivery target");
static_assert(__builtin_offsetof(Quest_delivery, client) == 32, "delivery client");
static_assert(__builtin_offsetof(Quest_delivery, former_target) == 52, "delivery former target");
static_assert(__builtin_offsetof(Quest_delivery, land_name) == 72, "delivery town");
static_assert(__builtin_offsetof(Quest_delivery, land_name2) == 78, "delivery second town");
static_assert(__builtin_offsetof(Quest_delivery, item) == 84, "delivery item");
static_assert(__builtin_offsetof(Quest_delivery, flag) == 86, "delivery flag");

struct Quest_errand {
    Quest_info info;
    Animal_personal_id target;
    Animal_personal_id client;
    u16 item;
    u8 pocket_chain;  // bits 0-4 pocket (signed 5 bits, 31 = -1), bits 5-7 chain
    u8 pad;
    Animal_personal_id chain_id[3];
    u8 chain_num;
    u8 pad2[3];
};
static_assert(sizeof(Quest_errand) == 120, "errand record size");
static_assert(__builtin_offsetof(Quest_errand, client) == 32, "errand client");
static_assert(__builtin_offsetof(Quest_errand, item) == 52, "errand item");
static_assert(__builtin_offsetof(Quest_errand, pocket_chain) == 54, "errand pocket and chain");
static_assert(__builtin_offsetof(Quest_errand, chain_id) == 56, "errand chain");
static_assert(__builtin_offsetof(Quest_errand, chain_num) == 116, "errand chain count");

inline s32 mQst_errand_pocket(const Quest_errand* e) {
    const s32 v = e->pocket_chain & 0x1F;
    return v >= 16 ? v - 32 : v;
}
inline void mQst_set_errand_pocket(Quest_errand* e, s32 pocket) {
    e->pocket_chain = static_cast<u8>((e->pocket_chain & 0xE0) | (pocket & 0x1F));
}
inline u8 mQst_errand_chain(const Quest_errand* e) { return e->pocket_chain >> 5; }
inline void mQst_set_errand_chain(Quest_errand* e, u8 chain) {
    e->pocket_chain = static_cast<u8>((e->pocket_chain & 0x1F) | ((chain & 7) << 5));
}

struct Quest_contest {
    Quest_info info;
    u16 item;
    Personal_id player;
    u8 sub_kind;  // 1 flowers, 2 letter, 3 weeds, 4 none
    u8 pad;
    u8 sub_data[4];
};
static_assert(sizeof(Quest_contest) == 36, "contest record size");
static_assert(__builtin_offsetof(Quest_contest, item) == 12, "contest item");
static_assert(__builtin_offsetof(Quest_contest, player) == 14, "contest player");
static_assert(__builtin_offsetof(Quest_contest, sub_kind) == 30, "contest sub kind");
static_assert(__builtin_offsetof(Quest_contest, sub_data) == 32, "contest sub data");

struct Animal_info;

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
struct gfxprint;
void mQst_PrintQuestInfo(gfxprint* p);
