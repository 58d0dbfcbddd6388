// Free quests: which quest a villager may ask for now, who it goes to and
// which item it carries, its preparation in the manager's work record, its
// commitment into the save records once the player accepts, the renewal of an
// errand and the names the quest messages show.
#include "ac_quest_manager.h"

#include "actor/furniture/ac_my_room.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_lost.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

s32 mSP_CheckShopNormalStatus_Quest(void);
u16 aSOI_get_insect_now(void);
u16 aSOG_get_fish_now(void);

namespace {

// Six message numbers by personality: base plus step x looks.
struct MsgRow {
    s32 v[6];
};
// Three message numbers belong to each personality, and the row holds the first of each: row3(588)
// gives 588, 591, 594, 597, 600 and 603, and the next row can start at 606.
constexpr MsgRow row3(s32 base) { return {{base, base + 3, base + 6, base + 9, base + 12, base + 15}}; }
constexpr MsgRow row2(s32 base) { return {{base, base + 2, base + 4, base + 6, base + 8, base + 10}}; }

// The tables shared by several quests.
constexpr MsgRow l_msg_quest_irai_end = row3(588);
constexpr MsgRow l_msg_quest_kyohi = row3(606);
constexpr MsgRow l_msg_quest_uchikiri_end = row3(696);
constexpr MsgRow l_msg_quest_uchikiri_end_soft = row3(714);

#define QROW(name, base) constexpr MsgRow name = row3(base)
QROW(l_msg_q001_irai1, 337);
QROW(l_msg_q001_kakunin1, 355);
QROW(l_msg_q001_orei1, 373);
QROW(l_msg_q001_uchikiri1, 391);
QROW(l_msg_q002_irai1, 409);
QROW(l_msg_q002_kakunin1, 427);
QROW(l_msg_q002_orei1, 445);
QROW(l_msg_q002_uchikiri1, 463);
QROW(l_msg_q003_irai1, 481);
QROW(l_msg_q003_kakunin1, 91);
QROW(l_msg_q003_orei1, 499);
QROW(l_msg_q003_uchikiri1, 844);
QROW(l_msg_q004_irai1, 517);
QROW(l_msg_q004_kakunin1, 535);
QROW(l_msg_q004_orei1, 4287);
QROW(l_msg_q004_orei_end, 3761);
QROW(l_msg_q004_uchikiri1, 570);
QROW(l_msg_q008_irai1, 3635);
QROW(l_msg_q008_irai2, 22310);
QROW(l_msg_q008_orei1, 3653);
QROW(l_msg_q008_orei_end, 3725);
QROW(l_msg_q008_hokanohito, 3797);
QROW(l_msg_q007_irai1, 3449);
QROW(l_msg_q007_orei1, 3473);
QROW(l_msg_q007_orei_end, 3545);
QROW(l_msg_q007_watashitenai, 3581);
QROW(l_msg_q007_motenaiyo, 3563);
QROW(l_msg_q007_akitsukure, 3599);
QROW(l_msg_q009_irai1, 4021);
QROW(l_msg_q009_orei1, 4039);
QROW(l_msg_q009_orei_end, 4111);
QROW(l_msg_q009_watashitenai, 4147);
QROW(l_msg_q009_motenaiyo, 4129);
QROW(l_msg_q009_akitsukure, 4165);
QROW(l_msg_q011_irai1, 5516);
QROW(l_msg_q011_irai2, 20838);
QROW(l_msg_q011_orei1, 5534);
QROW(l_msg_q011_orei_end, 5552);
QROW(l_msg_q012_irai1, 5642);
QROW(l_msg_q012_irai2, 20856);
QROW(l_msg_q012_orei1, 5660);
QROW(l_msg_q012_orei_end, 5678);
QROW(l_msg_q010_irai1, 6881);
QROW(l_msg_q010_okuttayo, 6935);
QROW(l_msg_q013_irai2, 3986);
QROW(l_msg_q013_orei1, 9247);
QROW(l_msg_q013_orei_end, 9301);
QROW(l_msg_q014_irai2, 9373);
QROW(l_msg_q014_orei1, 9391);
QROW(l_msg_q014_orei_end, 9445);
QROW(l_msg_q006_irai1, 2676);
QROW(l_msg_q006_orei1, 2712);
QROW(l_msg_q006_orei_end, 8224);
QROW(l_msg_q006_watashitenai, 2730);
QROW(l_msg_q006_motenaiyo, 2694);
QROW(l_msg_q006_akitsukure, 8021);
QROW(l_msg_q005_orei1, 1016);
QROW(l_msg_q005_orei_end, 998);
QROW(l_msg_q005_watashitenai, 880);
QROW(l_msg_q005_motenaiyo, 862);
QROW(l_msg_q005_akitsukure, 898);
#undef QROW
// The first job's thanks and its end interleave, two numbers per looks.
constexpr MsgRow l_msg_arubaito_ftr_orei = row2(2287);
// With looks 1 the thanks above is 2289 and its end here is 2290, so the two rows never share a
// number.
constexpr MsgRow l_msg_arubaito_ftr_orei_end = row2(2288);
constexpr MsgRow l_msg_arubaito_cpt_orei = row2(2299);
constexpr MsgRow l_msg_arubaito_cpt_orei_end = row2(2300);
constexpr MsgRow l_msg_arubaito_axe_orei = row2(2311);
constexpr MsgRow l_msg_arubaito_axe_orei_end = row2(2312);

// M passes the bare array of six numbers, and N marks a message for which the quest has no row.
#define M(x) (x).v
#define N nullptr
// Rows: request, accepted, reconfirm, refusal, thanks, thanks end, cancel,
// cancel end, full pockets, reward owed, late thanks end, cannot carry,
// make room.
const Quest_set_data l_set_delivery_data[mQst_DELIVERY_KINDS] = {
    {6, 2, 2, 1, 1, 0, 4, {40, 0, 40, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q001_irai1), M(l_msg_quest_irai_end), M(l_msg_q001_kakunin1), M(l_msg_quest_kyohi), M(l_msg_q001_orei1),
      N, M(l_msg_q001_uchikiri1), M(l_msg_quest_uchikiri_end), N, N, N, N, N}},
    {6, 2, 2, 1, 5, 0, 4, {40, 0, 40, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q002_irai1), M(l_msg_quest_irai_end), M(l_msg_q002_kakunin1), M(l_msg_quest_kyohi), M(l_msg_q002_orei1),
      N, M(l_msg_q002_uchikiri1), M(l_msg_quest_uchikiri_end), N, N, N, N, N}},
    {6, 2, 2, 1, 5, 0, 4, {40, 0, 40, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q003_irai1), M(l_msg_quest_irai_end), M(l_msg_q003_kakunin1), M(l_msg_quest_kyohi), M(l_msg_q003_orei1),
      N, M(l_msg_q003_uchikiri1), M(l_msg_quest_uchikiri_end), N, N, N, N, N}},
    {4, 4, 0, 1, 2, 0x2500, 2, {40, 0, 0, 30, 30, 0, 0, 0, 0}, 1000,
     {M(l_msg_q004_irai1), M(l_msg_quest_irai_end), M(l_msg_q004_kakunin1), M(l_msg_quest_kyohi), M(l_msg_q004_orei1),
      M(l_msg_q004_orei_end), M(l_msg_q004_uchikiri1), M(l_msg_quest_uchikiri_end_soft), N, N, N, N, N}},
    {5, 1, 3, 0, 4, 0, 0, {35, 0, 0, 0, 0, 40, 0, 0, 25}, 300,
     {M(l_msg_q008_irai1), M(l_msg_quest_irai_end), M(l_msg_q008_irai2), N, M(l_msg_q008_orei1),
      M(l_msg_q008_orei_end), M(l_msg_q008_hokanohito), N, N, N, N, N, N}},
};

// The errand rows differ only in their two thanks messages. Recipient kind 5 is the asker itself,
// and item kind 3 takes the item already held in the errand record.
#define ERRAND(orei, end)                                                                                           \
    {                                                                                                               \
        5, 0, 0, 0, 3, 0, 0, {0, 0, 0, 0, 0, 0, 0, 100, 0}, 0, { N, N, N, N, orei, end, N, N, N, N, N, N, N }       \
    }
// The errand's kind is the row index. Kinds 3, 5, 6 and 9 have thanks of their own, and 6 and 9
// share the same pair.
const Quest_set_data l_set_errand_data[mQst_ERRAND_KINDS] = {
    ERRAND(N, N),
    ERRAND(N, N),
    ERRAND(N, N),
    ERRAND(M(l_msg_arubaito_ftr_orei), M(l_msg_arubaito_ftr_orei_end)),
    ERRAND(N, N),
    ERRAND(M(l_msg_arubaito_cpt_orei), M(l_msg_arubaito_cpt_orei_end)),
    ERRAND(M(l_msg_arubaito_axe_orei), M(l_msg_arubaito_axe_orei_end)),
    ERRAND(N, N),
    ERRAND(N, N),
    ERRAND(M(l_msg_arubaito_axe_orei), M(l_msg_arubaito_axe_orei_end)),
    ERRAND(N, N),
    ERRAND(N, N),
};
#undef ERRAND

// The contest's kind is the row index, and check_proc_contest must keep the same order. Row 6, for
// example, draws its item from the shop's goods and is tested by occur_shop. Kinds 1, 4, 6 and 7
// are also compared by number further down, so rows can't be moved freely.
const Quest_set_data l_set_contest_data[mQst_CONTEST_KINDS] = {
    {5, 1, 2, 0, 4, 0, 0, {40, 0, 0, 30, 30, 0, 0, 0, 0}, 0,
     {M(l_msg_q007_irai1), N, M(l_msg_q007_irai1), M(l_msg_quest_kyohi), M(l_msg_q007_orei1), M(l_msg_q007_orei_end),
      N, M(l_msg_quest_uchikiri_end_soft), N, M(l_msg_q007_watashitenai), M(l_msg_q007_orei_end),
      M(l_msg_q007_motenaiyo), M(l_msg_q007_akitsukure)}},
    {5, 3, 1, 0, 4, 0, 0, {60, 0, 0, 20, 20, 0, 0, 0, 0}, 0,
     {M(l_msg_q009_irai1), N, M(l_msg_q009_irai1), M(l_msg_quest_kyohi), M(l_msg_q009_orei1), M(l_msg_q009_orei_end),
      N, M(l_msg_quest_uchikiri_end_soft), N, M(l_msg_q009_watashitenai), M(l_msg_q009_orei_end),
      M(l_msg_q009_motenaiyo), M(l_msg_q009_akitsukure)}},
    {5, 3, 1, 0, 9, 0, 0, {80, 0, 0, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q011_irai1), N, M(l_msg_q011_irai2), M(l_msg_quest_kyohi), M(l_msg_q011_orei1), M(l_msg_q011_orei_end),
      N, M(l_msg_quest_uchikiri_end_soft), N, N, N, N, N}},
    {5, 3, 1, 0, 8, 0, 0, {80, 0, 0, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q012_irai1), N, M(l_msg_q012_irai2), M(l_msg_quest_kyohi), M(l_msg_q012_orei1), M(l_msg_q012_orei_end),
      N, M(l_msg_quest_uchikiri_end_soft), N, N, M(l_msg_q012_orei_end), N, N}},
    {5, 2, 2, 0, 4, 0, 0, {80, 0, 0, 10, 10, 0, 0, 0, 0}, 0,
     {M(l_msg_q010_irai1), N, M(l_msg_q010_irai1), M(l_msg_quest_kyohi), M(l_msg_q010_okuttayo), N, N,
      M(l_msg_quest_uchikiri_end_soft), N, N, N, N, N}},
    {5, 3, 1, 0, 6, 0, 0, {100, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
     {N, N, M(l_msg_q013_irai2), M(l_msg_quest_kyohi), M(l_msg_q013_orei1), M(l_msg_q013_orei_end), N,
      M(l_msg_quest_uchikiri_end_soft), N, N, N, N, N}},
    {5, 1, 1, 0, 7, 0, 0, {100, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
     {N, N, M(l_msg_q014_irai2), M(l_msg_quest_kyohi), M(l_msg_q014_orei1), M(l_msg_q014_orei_end), N,
      M(l_msg_quest_uchikiri_end_soft), N, N, N, N, N}},
    {5, 1, 1, 0, 4, 0, 0, {0, 0, 50, 0, 0, 50, 0, 0, 0}, 300,
     {M(l_msg_q006_irai1), N, M(l_msg_q006_irai1), M(l_msg_quest_kyohi), M(l_msg_q006_orei1), M(l_msg_q006_orei_end),
      N, M(l_msg_quest_uchikiri_end_soft), N, M(l_msg_q006_watashitenai), M(l_msg_q006_orei_end),
      M(l_msg_q006_motenaiyo), M(l_msg_q006_akitsukure)}},
    {5, 10, 1, 0, 2, 0x2267, 0, {40, 0, 0, 30, 30, 0, 0, 0, 0}, 300,
     {N, N, N, N, M(l_msg_q005_orei1), M(l_msg_q005_orei_end), N, N, N, M(l_msg_q005_watashitenai), N,
      M(l_msg_q005_motenaiyo), M(l_msg_q005_akitsukure)}},
};
#undef M
#undef N

const u16 l_quest_item_list[4] = {0x2509, 0x250A, 0x250B, 0x250C};

// Both ends of each range belong to it. CLOTH_FIRST also serves as the item
// aQMgr_actor_decide_shop falls back to.
enum : u16 { CLOTH_FIRST = 0x2400, CLOTH_LAST = 0x24FE, UMB_FIRST = 0x2204, UMB_LAST = 0x222B };
enum { Q013_CANCEL_MAX = 409 };

Private_info* now_private() { return common_data.now_private; }

// The top four bits give the item's class: 0x15B0 has 1 and 0x313C has 3, so both are furniture,
// while 0x2600 has 2 and is not.
bool is_furniture(u16 item) {
    const u16 k = item >> 12;
    return k == 1 || k == 3;
}

// Furniture a villager may still ask for: these ranges are never counted as
// already held.
bool q013_countable(u16 item) {
    // An item that fails here stays off the exclusion list of aQMgr_actor_decide_ftr_q013, so it
    // can be asked for even if the player owns it. The ranges include both ends: 0x1BA7 is left
    // out, 0x1BA8 is counted.
    if (!is_furniture(item)) return false;
    if (item >= 0x15B0 && item <= 0x1BA7) return false;
    if (item >= 0x1BC8 && item <= 0x1DC7) return false;
    if (item >= 0x1F2C && item <= 0x1F8F) return false;
    if (item >= 0x313C && item <= 0x317B) return false;
    return true;
}

// Goods the shop contest can ask for: furniture, carpets, wallpapers,
// umbrellas and shirts.
bool shop_quest_good(u16 item) {
    if (is_furniture(item)) return true;
    // Both ends count, so 0x2648 is accepted and 0x2649 is not.
    if (item >= 0x2600 && item <= 0x2648) return true;
    if (item >= 0x2700 && item <= 0x2748) return true;
    if (item >= UMB_FIRST && item <= UMB_LAST) return true;
    return item >= CLOTH_FIRST && item <= CLOTH_LAST;
}

// Item number 0 stands for an empty pocket. Callers treat any negative result as no room, which
// also covers a missing player.
s32 first_empty_pocket() {
    Private_info* p = now_private();
    return p != nullptr ? mPr_GetPossessionItemIdx(p, 0) : -1;
}

// If the player's block can't be found the answer is false, the same as standing in another block.
bool lives_in_house_block(const Animal_info* a) {
    s32 bx = 0, bz = 0;
    if (a == nullptr || !mQst_GetPlayerBlockNum(&bx, &bz)) return false;
    return bx == a->home_block_x && bz == a->home_block_z;
}

// The pointer must lead into the saved animals array, since the index is its distance from the
// first element: a pointer to the fourth villager gives 3. A copy of a villager's record won't do.
s32 animal_index(const Animal_info* a) {
    if (a == nullptr) return -1;
    const Animal_info* first = Save_Get(animals);
    const s32 i = static_cast<s32>(a - first);
    return i >= 0 && i < ANIMAL_NUM_MAX ? i : -1;
}

// ---- occurrence tests ----

s32 occur_relation(const Animal_personal_id* reserved, const Animal_info*) {
    Private_info* p = now_private();
    // The pocket test belongs here because these deliveries hand over an item on acceptance.
    if (p == nullptr || mLd_PlayerManKindCheck() || first_empty_pocket() < 0 || reserved == nullptr) return 0;
    const s32 t = mNpc_SearchAnimalPersonalID(reserved);
    if (t < 0) return 0;
    const Animal_info& target = Save_Get(animals)[t];
    // The recipient must live in town and also hold a memory of this player, so nobody is sent to
    // a villager who has no record of them.
    return mNpc_GetAnimalMemoryIdx(&p->personal_id, target.memory, ANIMAL_MEMORY_NUM) >= 0 ? 1 : 0;
}

// Needs a villager on record as having moved away, and a pocket for the item.
s32 occur_delivery_remove(const Animal_personal_id*, const Animal_info* a) {
    if (aQMgr_check_fj()) return 0;
    const Animal_personal_id& gone = Save_Get(last_remove_animal);
    if (mNpc_CheckFreeAnimalPersonalID(&gone)) return 0;
    // The departed villager's record must not name the asker, who would otherwise be sending
    // something to itself. Without a villager this comparison is skipped.
    if (a != nullptr && mNpc_CheckCmpAnimalPersonalID(&gone, &a->id)) return 0;
    return first_empty_pocket() >= 0 ? 1 : 0;
}

s32 occur_delivery_lost(const Animal_personal_id*, const Animal_info* a) {
    if (aQMgr_check_fj()) return 0;
    s32 bx = 0, bz = 0;
    // The player's block is looked up only out in the field. Indoors, or when the lookup fails,
    // the villager's home block is tested instead, and without a villager the quest can't occur.
    if (!(aQMgr_check_field() && mQst_GetPlayerBlockNum(&bx, &bz))) {
        if (a == nullptr) return 0;
        bx = a->home_block_x;
        bz = a->home_block_z;
    }
    return mQst_CheckLostItemPos(bx, bz) ? 1 : 0;
}

s32 occur_soccer(const Animal_personal_id*, const Animal_info*) { return !aQMgr_check_fj() && aQMgr_check_field(); }

s32 occur_flower(const Animal_personal_id*, const Animal_info* a) {
    if (aQMgr_check_fj() || !aQMgr_check_field() || a == nullptr) return 0;
    const lbRTC_time& t = common_data.time.now_time;
    // The season runs from 25 February to the end of August: 24 February fails, 25 February and 31
    // August pass.
    const bool season = (t.month == 2 && t.day >= 25) || (t.month >= 3 && t.month <= 8);
    if (!season) return 0;
    // The first count must be at least 4, the same number of flowers that
    // aQMgr_actor_set_quest_data adds to the goal.
    return mQst_GetNullNoNum(a->home_block_x, a->home_block_z) > 3 &&
           mQst_GetFlowerNum(a->home_block_x, a->home_block_z) <= 20;
}

s32 occur_not_fj(const Animal_personal_id*, const Animal_info*) { return !aQMgr_check_fj(); }

s32 occur_insect(const Animal_personal_id*, const Animal_info*) {
    if (aQMgr_check_fj()) return 0;
    const lbRTC_time& t = common_data.time.now_time;
    // Runs from 1 March to 28 November, so 29 November already fails.
    return (t.month >= 3 && t.month <= 10) || (t.month == 11 && t.day <= 28);
}

s32 occur_letter(const Animal_personal_id*, const Animal_info*) {
    return !mLd_PlayerManKindCheck() && !aQMgr_check_fj();
}

// One suitable item on the shelves is enough. Without one, aQMgr_actor_decide_shop would have
// nothing to draw from and would return its default shirt.
s32 occur_shop(const Animal_personal_id*, const Animal_info*) {
    if (aQMgr_check_fj() || !mSP_CheckShopNormalStatus_Quest()) return 0;
    for (u16 g : Save_Get(shop).goods) {
        if (shop_quest_good(g)) return 1;
    }
    return 0;
}

s32 occur_grass(const Animal_personal_id*, const Animal_info* a) {
    // The player has to be standing in the villager's own block out in the field, as it is that
    // block's grass the quest counts.
    if (!aQMgr_check_field() || !lives_in_house_block(a)) return 0;
    // Five tufts are too few, six are enough.
    return mQst_GetGrassNum(a->home_block_x, a->home_block_z) > 5;
}

// Fills the slot of contest kind 8, so aQMgr_actor_check_occur never offers that kind although it
// has a row in the contest table.
s32 check_false(const Animal_personal_id*, const Animal_info*) { return 0; }

typedef s32 (*occur_fn)(const Animal_personal_id*, const Animal_info*);
// Indexed by kind in the same order as l_set_delivery_data. The first three kinds share one test
// because all of them go to a reserved villager.
const occur_fn check_proc_delivery[mQst_DELIVERY_KINDS] = {occur_relation, occur_relation, occur_relation,
                                                           occur_delivery_remove, occur_delivery_lost};
const occur_fn check_proc_contest[mQst_CONTEST_KINDS] = {occur_soccer, occur_flower,  occur_not_fj,
                                                         occur_insect, occur_letter,  occur_not_fj,
                                                         occur_shop,   occur_grass,   check_false};

// Tells whether a quest of this type and kind is already running, so that it isn't handed out
// twice.
s32 occured(s32 type, s32 kind) {
    Private_info* p = now_private();
    if (type == mQst_TYPE_DELIVERY) {
        // The lost item has a single record of its own outside the delivery array. A missing
        // player counts as occurred, which stops the quest.
        if (kind == 4) return p == nullptr || !mQst_CheckFreeQuest(&p->lost_quest.info);
        return mQst_GetOccuredDeliveryIdx(kind) != -1;
    }
    if (type == mQst_TYPE_CONTEST) return mQst_GetOccuredContestIdx(kind) != -1;
    return 0;
}

// ---- target deciders ----

Animal_personal_id* to_random(const Animal_info* a, Animal_personal_id*, Quest_errand*) {
    // The exclusion list has one entry, the asker. A null result means no villager qualified, and
    // the quest setup then fails.
    Animal_info* t = mNpc_GetOtherAnimalPersonalIDOtherBlock(&a->id, 1, a->home_block_x, a->home_block_z, 1);
    return t != nullptr ? &t->id : nullptr;
}

// Leaves out the villagers the errand has already passed through as well as the asker, so a chain
// doesn't return to one of them.
Animal_personal_id* to_random_without(const Animal_info* a, Animal_personal_id*, Quest_errand* e) {
    Animal_personal_id ex[4];
    for (s32 i = 0; i < 3; i++) {
        // Without an errand the three chain slots are cleared, because the search below still
        // reads all four entries.
        if (e != nullptr) mNpc_CopyAnimalPersonalID(&ex[i], &e->chain_id[i]);
        else mNpc_ClearAnimalPersonalID(&ex[i]);
    }
    mNpc_CopyAnimalPersonalID(&ex[3], &a->id);
    Animal_info* t = mNpc_GetOtherAnimalPersonalIDOtherBlock(ex, 4, a->home_block_x, a->home_block_z, 1);
    return t != nullptr ? &t->id : nullptr;
}

Animal_personal_id* to_first_from(const Animal_info* a, Animal_personal_id*, Quest_errand* e) {
    // Slot 0 holds the villager who began the chain. The cast is needed only because the deciders
    // share a return type that isn't const.
    return e != nullptr ? &e->chain_id[0] : const_cast<Animal_personal_id*>(&a->id);
}

Animal_personal_id* to_foreign(const Animal_info*, Animal_personal_id*, Quest_errand*) {
    Private_info* p = now_private();
    // An empty foreigner record gives null instead of a blank id, so aQMgr_actor_set_quest_data
    // stops before a quest without a recipient is built.
    if (p == nullptr || mNpc_CheckFreeAnimalPersonalID(&p->foreigner_animal.id)) return nullptr;
    return &p->foreigner_animal.id;
}

Animal_personal_id* to_last_remove(const Animal_info*, Animal_personal_id*, Quest_errand*) {
    Animal_personal_id* gone = &Save_Get(last_remove_animal);
    return mNpc_CheckFreeAnimalPersonalID(gone) ? nullptr : gone;
}

Animal_personal_id* to_self(const Animal_info* a, Animal_personal_id*, Quest_errand*) {
    return const_cast<Animal_personal_id*>(&a->id);
}

Animal_personal_id* to_reserve(const Animal_info*, Animal_personal_id* reserved, Quest_errand*) {
    if (reserved == nullptr) return nullptr;
    const s32 i = mNpc_SearchAnimalPersonalID(reserved);
    // Returns the id inside the save data, not the one passed in. That one is a local of
    // aQMgr_actor_new_quest, while the work record keeps the pointer after that function has
    // returned.
    return i >= 0 ? &Save_Get(animals)[i].id : nullptr;
}

typedef Animal_personal_id* (*decide_fn)(const Animal_info*, Animal_personal_id*, Quest_errand*);
// Indexed by a quest row's to_kind. aQMgr_actor_decide_to repeats the upper bound 6, and
// aQMgr_actor_set_quest_data singles out kind 1 for chains, so the order matters.
const decide_fn decide_proc[7] = {to_random, to_random_without, to_first_from, to_foreign,
                                  to_last_remove, to_self, to_reserve};

// ---- free records ----

s32 set_free_quest(Quest_manager_actor* m, const Quest_info* info) {
    // Points the work record at the save record the quest will occupy if accepted. Nothing of the
    // quest is written there yet, though a delivery may swap two records on the way.
    Quest_work& w = m->work;
    Private_info* p = now_private();
    const u8 type = mQst_type(info);
    const u8 kind = mQst_kind(info);
    // Cleared first, so that every early return leaves no record from an earlier quest behind for
    // aQMgr_actor_set_quest_info to write to.
    w.free_quest = nullptr;
    w.free_idx = -1;
    if (p == nullptr) return 0;
    if (type == mQst_TYPE_DELIVERY) {
        // The lost item needs neither a pocket nor an index, so free_idx stays -1 here even on
        // success.
        if (kind == 4) {
            w.free_quest = &p->lost_quest.info;
        } else {
            const s32 e = first_empty_pocket();
            const s32 d = aQMgr_actor_check_free_quest(type, kind, nullptr);
            if (e < 0 || d < 0) return 0;
            // The record of a delivery shares its index with the pocket of its
            // item: the free record and the one at that index trade places.
            if (d != e) {
                // With a free record at 2 and an empty pocket at 5, the contents of record 5 move
                // to 2 and record 5 becomes the free one. From here on one index, 5, serves both.
                Quest_delivery tmp;
                mQst_CopyDelivery(&tmp, &p->delivery[d]);
                mQst_CopyDelivery(&p->delivery[d], &p->delivery[e]);
                mQst_CopyDelivery(&p->delivery[e], &tmp);
            }
            w.free_quest = &p->delivery[e].info;
            w.item_idx = e;
            w.free_idx = e;
        }
    } else if (type == mQst_TYPE_ERRAND) {
        const s32 i = aQMgr_actor_check_free_quest(type, kind, nullptr);
        if (i >= 0) {
            w.free_quest = &p->errand[i].info;
            w.free_idx = i;
        }
    } else if (type == mQst_TYPE_CONTEST) {
        // A contest is stored with the villager who sets it, not with the player, so each villager
        // can have only one at a time.
        const Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
        const s32 i = animal_index(a);
        if (i >= 0 && mQst_CheckFreeQuest(&Save_Get(animals)[i].contest.info)) {
            w.free_quest = &Save_Get(animals)[i].contest.info;
            w.free_idx = i;
        }
    }
    return w.free_quest != nullptr ? 1 : 0;
}

void set_name_str(s32 slot, const Animal_personal_id* id, bool coloured) {
    u8 name[ANIMAL_NAME_LEN];
    // The buffer starts as spaces because the length is measured over all of it afterwards. Bytes
    // left unset would otherwise count as part of the name.
    std::memset(name, ' ', sizeof(name));
    mNpc_GetNpcWorldNameAnm(name, id);
    if (coloured)
        mMsg_Set_free_str_cl(mMsg_Get_base_window_p(), slot, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN), 1);
    else
        mMsg_Set_free_str(mMsg_Get_base_window_p(), slot, name, mMsg_Get_Length_String(name, ANIMAL_NAME_LEN));
}

// The town name is a field of fixed length, so the pointer must give access to LAND_NAME_LEN
// bytes.
void set_town_str(s32 slot, const u8* town) {
    mMsg_Set_free_str(mMsg_Get_base_window_p(), slot, town, mMsg_Get_Length_String(town, LAND_NAME_LEN));
}

}  // namespace

// Each type has its own number of kinds, so the bound is tested per table. An unknown pair gives
// null, which aQMgr_actor_set_quest_data refuses.
const Quest_set_data* aQMgr_get_set_data(u8 type, u8 kind) {
    if (type == mQst_TYPE_DELIVERY && kind < mQst_DELIVERY_KINDS) return &l_set_delivery_data[kind];
    if (type == mQst_TYPE_ERRAND && kind < mQst_ERRAND_KINDS) return &l_set_errand_data[kind];
    if (type == mQst_TYPE_CONTEST && kind < mQst_CONTEST_KINDS) return &l_set_contest_data[kind];
    return nullptr;
}

// Field ids whose top four bits are 0 count as the field: 0x0FFF would pass, 0x1000 would not.
s32 aQMgr_check_field(void) { return (mFI_GetFieldId() >> 12) == 0 ? 1 : 0; }

// The first job counts only while mLd_PlayerManKindCheck returns 0. For other players the answer
// is 0, whatever the event says.
s32 aQMgr_check_fj(void) { return !mLd_PlayerManKindCheck() && mEv_CheckFirstJob() ? 1 : 0; }

// Returns an index, not a yes or no: 0 is a valid record and -1 means none is free.
s32 aQMgr_actor_check_free_quest(s32 type, s32 kind, const Animal_info* villager) {
    Private_info* p = now_private();
    if (p == nullptr) return -1;
    if (type == mQst_TYPE_DELIVERY) {
        // There is just one lost-item record, so 0 here means free and is not an index into the
        // delivery array.
        if (kind == 4) return mQst_CheckFreeQuest(&p->lost_quest.info) ? 0 : -1;
        for (s32 i = 0; i < mPr_DELIVERY_NUM; i++) {
            if (mQst_CheckFreeQuest(&p->delivery[i].info)) return i;
        }
        return -1;
    }
    if (type == mQst_TYPE_ERRAND) {
        for (s32 i = 0; i < mPr_ERRAND_NUM; i++) {
            if (mQst_CheckFreeQuest(&p->errand[i].info)) return i;
        }
        return -1;
    }
    if (type == mQst_TYPE_CONTEST) {
        const s32 i = animal_index(villager);
        // The villager has to point into the saved animals. A null pointer gives -1 from
        // animal_index, and the && then keeps it from being read.
        return i >= 0 && mQst_CheckFreeQuest(&villager->contest.info) ? i : -1;
    }
    return -1;
}

// Goes from the general to the particular: not running already, a free record to hold it, then the
// kind's own conditions.
s32 aQMgr_actor_check_occur(s32 type, s32 kind, const Animal_personal_id* reserved, const Animal_info* villager) {
    // Errands are refused because they aren't drawn here. aQMgr_actor_new_quest renews them from
    // the registered entries.
    if (type < 0 || type > mQst_TYPE_CONTEST || type == mQst_TYPE_ERRAND) return 0;
    if (occured(type, kind)) return 0;
    if (aQMgr_actor_check_free_quest(type, kind, villager) == -1) return 0;
    // The kind is checked first in the chain, so the table is never indexed outside its range.
    if (type == mQst_TYPE_DELIVERY) return kind >= 0 && kind < mQst_DELIVERY_KINDS && check_proc_delivery[kind](reserved, villager);
    return kind >= 0 && kind < mQst_CONTEST_KINDS && check_proc_contest[kind](reserved, villager);
}

s32 aQMgr_actor_decide_quest(Quest_manager_actor* m, Animal_personal_id* target) {
    const Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    if (a == nullptr) return 0;
    // The reservation decides both the quest and its recipient. The lookup gets target to fill in,
    // and the deciders later receive it as the reserved villager.
    const s32 number = mQst_GetReserve(target, a->id.npc_id);
    s32 type = 0, kind = 0;
    if (number < 0 || !mQst_GetReserveQuest(&type, &kind, number)) return 0;
    if (aQMgr_actor_check_occur(type, kind, target, a)) {
        // Type and kind have to be stored before set_free_quest runs, since it reads them from
        // this record to find the right place.
        mQst_set_type(&m->work.info, static_cast<u8>(type));
        mQst_set_kind(&m->work.info, static_cast<u8>(kind));
        return set_free_quest(m, &m->work.info);
    }
    // A reserved quest that can't occur now is given up, and all reservations are drawn anew if
    // the check calls for it. This call still reports no quest; a new reservation is only used by
    // a later call.
    mQst_Id2InitReserve(a->id.npc_id);
    if (mQst_CheckRenewalReserve()) mQst_SetReverveAll();
    return 0;
}

Animal_personal_id* aQMgr_actor_decide_to(const Animal_info* villager, Animal_personal_id* reserved,
                                          Quest_errand* errand, s32 to_kind) {
    // Guards the seven entries of decide_proc. The errand and the reserved id may be null, as the
    // deciders that use them test for it.
    if (villager == nullptr || to_kind < 0 || to_kind > 6) return nullptr;
    return decide_proc[to_kind](villager, reserved, errand);
}

// Picks furniture the player doesn't have yet: what is in the pockets, the mailbox and the house
// is collected first, then handed to the random choice as the items to leave out.
u16 aQMgr_actor_decide_ftr_q013(void) {
    u16 cancel[Q013_CANCEL_MAX];
    s32 n = 0;
    std::memset(cancel, 0, sizeof(cancel));
    Private_info* p = now_private();
    if (p != nullptr) {
        auto add = [&](u16 item) {
            // Once the list is full, further items are dropped, which keeps writes inside the
            // array. Duplicates are kept and merely take up room.
            if (n < Q013_CANCEL_MAX && q013_countable(item)) cancel[n++] = item;
        };
        for (u16 item : p->pockets) add(item);
        for (const Mail& mail : p->mailbox) add(mail.present);
        // The house is searched only when this check returns 0, and only if its index is one of
        // the four homes.
        if (!mLd_PlayerManKindCheck()) {
            const s32 house = mHS_get_arrange_idx(common_data.player_no);
            if (house >= 0 && house < 4) {
                const Home_info& home = Save_Get(homes)[house];
                // The loops stop when n reaches 409, the same limit add applies, so a full list
                // ends the search early.
                for (s32 r = 0; r < 3 && n <= Q013_CANCEL_MAX - 1; r++) {
                    for (s32 l = 0; l < 2 && n <= Q013_CANCEL_MAX - 1; l++) {
                        for (u16 item : home.room[r].layer[l].items) {
                            if (n > Q013_CANCEL_MAX - 1) break;
                            add(item);
                        }
                    }
                }
            }
        }
    }
    u16 item = 0;
    // An empty list is possible, with n at 0, and then nothing is left out of the choice.
    mSP_SelectRandomItem_New(nullptr, &item, 1, cancel, n, 0, 8, 0);
    return item;
}

// Every askable item on the shelves has the same chance. The first pass counts them, the second
// walks to the one drawn.
u16 aQMgr_actor_decide_shop(void) {
    const u16* goods = Save_Get(shop).goods;
    s32 marked = 0;
    // Both loops must cover the same 39 entries with the same test, or the number drawn could run
    // past the last match.
    for (s32 i = 0; i < 39; i++) marked += shop_quest_good(goods[i]) ? 1 : 0;
    if (marked == 0) return CLOTH_FIRST;
    // With five askable items and a random value of 0.5, 2.5 is cut to 2, and the second loop
    // skips two matches and returns the third.
    s32 pick = static_cast<s32>(fqrand() * static_cast<f32>(marked));
    for (s32 i = 0; i < 39; i++) {
        if (!shop_quest_good(goods[i])) continue;
        if (pick-- == 0) return goods[i];
    }
    return CLOTH_FIRST;
}

// The result tells whether the kind could be handled, not whether there is an item: kind 4
// succeeds with item 0. An unknown kind leaves the item untouched.
s32 aQMgr_actor_decide_quest_item(u16* item, const Quest_errand* errand, u16 cloth, u16 fixed, s32 item_kind) {
    switch (item_kind) {
        case 0: *item = l_quest_item_list[static_cast<s32>(fqrand() * 4.0f) & 3]; return 1;
        // The villager's current shirt is passed as the one item to leave out, so it doesn't ask
        // for or send what it is wearing.
        case 1: mSP_SelectRandomItem_New(nullptr, item, 1, &cloth, 1, 2, 8, 0); return 1;
        case 2: *item = fixed; return 1;
        case 3:
            // Without an errand there is no item to carry on. The 0 returned makes
            // aQMgr_actor_set_quest_data stop.
            if (errand == nullptr) {
                *item = 0x2401;
                return 0;
            }
            *item = errand->item;
            return 1;
        // No item is known yet. For the lost item it is created on acceptance, by mQst_SetLostItem
        // in aQMgr_actor_set_quest_info.
        case 4: *item = 0; return 1;
        case 5: *item = mQst_GetQBoxItem(); return 1;
        case 6: *item = aQMgr_actor_decide_ftr_q013(); return 1;
        case 7: *item = aQMgr_actor_decide_shop(); return 1;
        case 8:
            *item = aSOI_get_insect_now();
            // Anything outside the range becomes its first entry, so 0x2D30 or 0 turns into
            // 0x2D00.
            if (*item < 0x2D00 || *item > 0x2D2F) *item = 0x2D00;
            return 1;
        case 9:
            *item = aSOG_get_fish_now();
            if (*item < 0x2300 || *item > 0x232F) *item = 0x2300;
            return 1;
        default: return 0;
    }
}

// Fills the work record from the quest's table row without touching the save data. The row must
// have been chosen before, and so must the type and kind in w.info, which decide the special cases
// below.
s32 aQMgr_actor_set_quest_data(Quest_manager_actor* m, Quest_errand* errand, Animal_personal_id* reserved) {
    Quest_work& w = m->work;
    const Quest_set_data* d = w.set_data;
    if (d == nullptr) return 0;
    Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
    if (a == nullptr) return 0;
    w.from = &a->id;
    w.to = aQMgr_actor_decide_to(a, reserved, errand, d->to_kind);
    if (w.to == nullptr) return 0;
    // Only a quest that avoids earlier villagers is a chain. The flag makes
    // aQMgr_actor_set_quest_info note the asker among them.
    if (d->to_kind == 1) w.chain = 1;
    u16 item = 0;
    const s32 got = aQMgr_actor_decide_quest_item(&item, errand, a->cloth, d->item, d->item_kind);
    w.item = item;
    if (!got) return 0;
    w.hand_kind = d->hand_kind;
    s32 ok = 1;
    // A full set of pockets makes the result 0, but the limit and progress are still filled in
    // before it is returned. An index of -1 means that no item will be handed over.
    if (d->need_pocket) {
        w.item_idx = first_empty_pocket();
        if (w.item_idx < 0) {
            w.item_idx = -1;
            ok = 0;
        }
    } else {
        w.item_idx = -1;
    }
    // A limit of 0 days means no time limit at all. Otherwise the quest ends that many days later
    // at the same time of day.
    if (d->limit_days != 0) {
        lbRTC_TimeCopy(&w.limit, &common_data.time.now_time);
        lbRTC_Add_DD(&w.limit, d->limit_days);
        // The shop contest ends at midnight as its last date begins: one day from the 10th at
        // 14:30 is the 11th at 00:00.
        if (mQst_type(&w.info) == mQst_TYPE_CONTEST && mQst_kind(&w.info) == 6) {
            w.limit.sec = 0;
            w.limit.min = 0;
            w.limit.hour = 0;
        }
        mQst_set_use_limit(&w.info, 1);
    } else {
        mQst_set_use_limit(&w.info, 0);
    }
    mQst_set_progress(&w.info, d->progress);
    if (mQst_type(&w.info) == mQst_TYPE_CONTEST && mQst_kind(&w.info) == 1) {
        const s32 n = mQst_GetFlowerSeedNum(a->home_block_x, a->home_block_z);
        // The goal is four more than what the block has now: with n at 7 the three values become
        // 11, 7 and 4. Only the first is saved with the contest.
        w.contest_work[0] = n + 4;
        w.contest_work[1] = n;
        w.contest_work[2] = 4;
    }
    return ok;
}

// The result indexes errand_order, which has one byte for each of the player's errand records. A
// null entry, another type of quest or an index out of range gives -1.
s32 aQMgr_actor_get_errand_next_idx(const Quest_regist* e) {
    if (e == nullptr || e->quest == nullptr || mQst_type(e->quest) != mQst_TYPE_ERRAND) return -1;
    return e->index >= 0 && e->index < mPr_ERRAND_NUM ? e->index : -1;
}

// An entry that isn't a valid errand reads as 0, the same value that means no choice has been made
// yet.
u8 aQMgr_actor_get_errand_next(const Quest_regist* e, const u8* order) {
    const s32 i = aQMgr_actor_get_errand_next_idx(e);
    return i >= 0 ? order[i] : 0;
}

void aQMgr_actor_set_errand_next(u8* order, const Quest_regist* e, u8 value) {
    const s32 i = aQMgr_actor_get_errand_next_idx(e);
    if (i >= 0) order[i] = value;
}

// With b at -1 a new quest is drawn from the villager's reservation. With b naming a registered
// errand that errand is renewed. Any other b fails. Both paths meet in aQMgr_actor_set_quest_data,
// and a failure at any stage ends in the clean-up at the bottom.
void aQMgr_actor_new_quest(Quest_manager_actor* m, s32* out, s32 b) {
    Quest_work& w = m->work;
    Animal_personal_id reserved;
    // Stays empty when an errand is renewed, as only the reservation path fills it.
    mNpc_ClearAnimalPersonalID(&reserved);
    s32 ok = 0;
    s32 e = 0;
    Quest_errand* errand = nullptr;
    const Quest_regist* entry = nullptr;
    if (b == -1) {
        ok = aQMgr_actor_decide_quest(m, &reserved);
    } else if (b >= 0 && b < aQMgr_REGIST_NUM && m->regist[b].quest != nullptr &&
               mQst_type(m->regist[b].quest) == mQst_TYPE_ERRAND) {
        entry = &m->regist[b];
        // The registered pointer leads to the errand's info, so this cast relies on info being the
        // first member of Quest_errand.
        errand = reinterpret_cast<Quest_errand*>(entry->quest);
        mQst_set_type(&w.info, mQst_TYPE_ERRAND);
        // The byte holds the choice plus one, leaving 0 for undecided: 1 means choice 0, 2 means
        // choice 1, and anything higher is taken as choice 0.
        const u8 byte = aQMgr_actor_get_errand_next(entry, m->errand_order);
        s32 g;
        // Draws 0 or 1 with equal chance, since the cast cuts off the fraction.
        if (byte == 0) g = static_cast<s32>(fqrand() * 2.0f);
        else if (byte <= 2) g = byte - 1;
        else g = 0;
        // The choice is written down before the setup below. If that fails the byte stays, so the
        // next attempt makes the same choice instead of drawing again.
        aQMgr_actor_set_errand_next(m->errand_order, entry, static_cast<u8>(g + 1));
        // Choice 0 keeps the progress from the quest's row. Choice 1 goes one below the errand's
        // present progress, so 3 becomes 2.
        e = g == 0 ? 0 : mQst_progress(&errand->info) - 1;
        w.free_quest = &errand->info;
        w.free_idx = entry->index;
        if (out != nullptr) *out = b;
        ok = 1;
    }
    if (ok) {
        aQMgr_talk_common_proc(m, 5);
        // Needs w.set_data to be in place by now, otherwise it returns 0 and the new quest is
        // dropped.
        ok = aQMgr_actor_set_quest_data(m, errand, &reserved);
        if (ok && entry != nullptr) {
            Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
            if (a != nullptr) w.from = &a->id;
            // Must come after the setup, which writes the row's own progress into the same field.
            if (e != 0) mQst_set_progress(&w.info, static_cast<u8>(e));
            // The choice has been used, so the byte goes back to undecided for the next renewal.
            aQMgr_actor_set_errand_next(m->errand_order, entry, 0);
        }
    }
    if (!ok) {
        m->talk_step = 4;
        // Clearing the info and the free record together makes sure a failed quest can't be
        // committed, because aQMgr_actor_set_quest_info returns at once when free_quest is null.
        mQst_ClearQuestInfo(&w.info);
        w.free_quest = nullptr;
        w.free_idx = -1;
    }
}

// Writes the prepared quest into its save record and gives the player the item. Until this runs,
// the quest exists only in the work record.
void aQMgr_actor_set_quest_info(Quest_manager_actor* m) {
    Quest_work& w = m->work;
    if (w.free_quest == nullptr) return;
    Private_info* p = now_private();
    const u8 type = mQst_type(&w.info);
    const u8 kind = mQst_kind(&w.info);
    if (type == mQst_TYPE_DELIVERY) {
        // The work record points at the info inside the delivery, so info must be the first
        // member. The errand and contest casts below rest on the same layout.
        Quest_delivery* d = reinterpret_cast<Quest_delivery*>(w.free_quest);
        mQst_CopyQuestInfo(&d->info, &w.info);
        // Both town names are kept with the delivery. aQMgr_actor_set_free_str reads them from
        // there once the quest is registered, so its messages don't depend on what the save data
        // names later.
        if (kind == 3) {
            std::memcpy(d->land_name, Save_Get(last_remove_land_name), LAND_NAME_LEN);
            std::memcpy(d->land_name2, Save_Get(land_name), LAND_NAME_LEN);
            if (w.to != nullptr) mNpc_CopyAnimalPersonalID(&d->target, w.to);
        } else if (kind == 4) {
            s32 bx = 0, bz = 0;
            mQst_GetPlayerBlockNum(&bx, &bz);
            // The lost item is chosen here and put into w.item, so this must come before w.item is
            // copied into the delivery. No recipient is stored for this kind.
            mQst_SetLostItem(&w.item, bx, bz);
        } else if (w.to != nullptr) {
            mNpc_CopyAnimalPersonalID(&d->target, w.to);
        }
        d->item = w.item;
        if (w.from != nullptr) mNpc_CopyAnimalPersonalID(&d->client, w.from);
        // The limit was worked out in w.limit, not in w.info, so it has to be copied after the
        // info, whose own limit would overwrite it.
        lbRTC_TimeCopy(&d->info.limit, &w.limit);
    } else if (type == mQst_TYPE_ERRAND) {
        Quest_errand* e = reinterpret_cast<Quest_errand*>(w.free_quest);
        mQst_CopyQuestInfo(&e->info, &w.info);
        if (w.from != nullptr) mNpc_CopyAnimalPersonalID(&e->client, w.from);
        if (w.to != nullptr) mNpc_CopyAnimalPersonalID(&e->target, w.to);
        lbRTC_TimeCopy(&e->info.limit, &w.limit);
        e->item = w.item;
        mQst_set_errand_pocket(e, w.item_idx);
        mQst_set_errand_chain(e, w.chain);
        // The asker takes the first free slot. Slot 0 therefore keeps the villager who began the
        // chain, whom to_first_from returns and string 5 names.
        if (w.chain == 1) {
            for (Animal_personal_id& c : e->chain_id) {
                if (mNpc_CheckFreeAnimalPersonalID(&c)) {
                    if (w.from != nullptr) mNpc_CopyAnimalPersonalID(&c, w.from);
                    break;
                }
            }
            e->chain_num++;
        }
    } else if (type == mQst_TYPE_CONTEST) {
        Quest_contest* c = reinterpret_cast<Quest_contest*>(w.free_quest);
        mQst_CopyQuestInfo(&c->info, &w.info);
        lbRTC_TimeCopy(&c->info.limit, &w.limit);
        c->item = w.item;
        // sub_kind says how sub_data is to be read: 1 holds the flower goal, 2 starts out as all
        // zeros for the letter, and 3 holds the grass count at the time of acceptance. The counts
        // are cut to one byte.
        if (kind == 1) {
            c->sub_kind = 1;
            c->sub_data[0] = static_cast<u8>(w.contest_work[0]);
        } else if (kind == 4) {
            c->sub_kind = 2;
            std::memset(c->sub_data, 0, sizeof(c->sub_data));
        } else if (kind == 7) {
            c->sub_kind = 3;
            const Animal_info* a = mNpc_NpcAnimalInfo(*m->client);
            if (a != nullptr) c->sub_data[0] = static_cast<u8>(mQst_GetGrassNum(a->home_block_x, a->home_block_z));
        }
    }
    // Runs after the record has been written and does nothing at -1, the mark for quests that hand
    // over no item.
    if (w.item_idx != -1 && p != nullptr && w.item_idx >= 0 && w.item_idx < mPr_POCKETS_NUM) {
        mPr_SetPossessionItem(p, w.item_idx, w.item, w.hand_kind);
    }
}

// The strings are 0 for the asker, 1 for the recipient, 2 for the item, 3 and 4 for the
// recipient's and asker's towns, and 5 for the villager who began an errand chain. A part that is
// missing leaves its string as it was.
void aQMgr_actor_set_free_str(Quest_manager_actor* m, s32 b) {
    Quest_work& w = m->work;
    // An index outside the register or an empty entry is allowed: the strings then come from the
    // work record and the save data alone.
    const bool valid_b = b >= 0 && b < aQMgr_REGIST_NUM && m->regist[b].quest != nullptr;
    const bool remove = mQst_type(&w.info) == mQst_TYPE_DELIVERY && mQst_kind(&w.info) == 3;
    const Quest_delivery* rd = valid_b && mQst_type(m->regist[b].quest) == mQst_TYPE_DELIVERY
                                   ? reinterpret_cast<const Quest_delivery*>(m->regist[b].quest)
                                   : nullptr;
    if (w.from != nullptr) set_name_str(0, w.from, false);
    if (w.to != nullptr) {
        set_name_str(1, w.to, true);
        // For a villager who moved away, the town noted in the registered delivery comes first.
        // Before the quest is registered, the save data's latest departure is used.
        if (remove) set_town_str(3, rd != nullptr ? rd->land_name : Save_Get(last_remove_land_name));
        else set_town_str(3, w.to->land_name);
    }
    if (w.item != 0) {
        mQst_SetItemNameStr(w.item, 1);
        // Deliveries of kinds 0 to 3 show a fixed text in string 2 in place of the item's name.
        // The lost item and the other quest types show the real name.
        if (mQst_type(&w.info) == mQst_TYPE_DELIVERY && mQst_kind(&w.info) <= 3) {
            u8 buf[66];
            std::memset(buf, ' ', sizeof(buf));
            mString_Load_StringFromRom(buf, sizeof(buf), 1883);
            mMsg_Set_free_str_cl(mMsg_Get_base_window_p(), 2, buf, mMsg_Get_Length_String(buf, sizeof(buf)), 2);
        } else {
            mQst_SetItemNameFreeStr(w.item, 2);
        }
    }
    if (w.from != nullptr) {
        if (remove) set_town_str(4, rd != nullptr ? rd->land_name2 : Save_Get(land_name));
        else set_town_str(4, w.from->land_name);
    }
    if (valid_b && mQst_type(m->regist[b].quest) == mQst_TYPE_ERRAND) {
        const Quest_errand* e = reinterpret_cast<const Quest_errand*>(m->regist[b].quest);
        // An errand without a chain has an empty first slot, and then string 5 is not set.
        if (!mNpc_CheckFreeAnimalPersonalID(&e->chain_id[0])) set_name_str(5, &e->chain_id[0], true);
    }
}
