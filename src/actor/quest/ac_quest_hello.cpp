// The greeting that opens every conversation: one message number chosen by
// how long ago and where the villager last met the player, its mood and
// personality, the hour, the weather and the field, with the free strings
// the greeting texts insert.
#include "ac_quest_manager.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "villagers/m_npc_sick.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_talk_info.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

s32 aQMgr_take_hello_flag(const Actor* client);
void aQMgr_set_hello_flag(s32 hello);
s32 mNpc_GetPresentClothMemoryIdx(const Animal_memory* memories);
s32 mNpc_GetPresentClothMemoryIdx_rnd(const Animal_memory* memories);
s32 mAN_check_pwdInfoTable(const Private_info* player, const Animal_personal_id* villager);
void mAN_unregist_pwdInfoTable(Private_info* player, s32 index);
s32 aQMgr_constellation_string_no(s32 month, s32 day);

namespace {

enum { STR_LEN = 66 };
enum : u16 { NAME_KAMAKURA = 0xD05E, NAME_SUMMERCAMP = 0xD08F };

// A row describes one block of greeting numbers. The width b - a is how many variants each time of
// day has, and a and b also go to mQst_GetIdxTalkSelect to pick one of them. A block spans 6 looks
// x 4 times of day x (b - a) numbers: {1213, 6, 9} takes 72 numbers, 1213 to 1284, and the kind 2
// row starts right after at 1285. Changing a width without moving the bases makes blocks overlap.
struct HelloRow {
    s32 base;
    s32 a, b;
};

// Rows by meeting kind 0-7.
const HelloRow l_hello_fine_msg_tbl[8] = {{1213, 6, 9},   {1357, 107, 110}, {1285, 62, 65}, {1501, 65, 68},
                                          {1645, 68, 71}, {1429, 71, 74},   {1573, 74, 77}, {1717, 77, 80}};
// Only kinds 1 and 2 have rain greetings of their own. The other rows repeat the fine-weather
// table, and the snow table is built the same way.
const HelloRow l_hello_rain_msg_tbl[8] = {{1213, 6, 9},   {3099, 113, 116}, {3027, 83, 86}, {1501, 65, 68},
                                          {1645, 68, 71}, {1429, 71, 74},   {1573, 74, 77}, {1717, 77, 80}};
const HelloRow l_hello_snow_msg_tbl[8] = {{1213, 6, 9},   {3243, 116, 119}, {3171, 86, 89}, {1501, 65, 68},
                                          {1645, 68, 71}, {1429, 71, 74},   {1573, 74, 77}, {1717, 77, 80}};
const HelloRow l_indoor_hello_msg_tbl[8] = {{8404, 18, 21},  {8812, 119, 122}, {8740, 89, 92},  {8956, 92, 95},
                                            {8884, 95, 98},  {8668, 104, 107}, {8596, 98, 101}, {8524, 101, 104}};
// Only kinds 0 and 1 differ here; kinds 2 to 7 all share the 4716 block, so a cheerful villager
// does not distinguish how long the player was away or where they last met.
const HelloRow l_grad_hello_msg_tbl[8] = {{4644, 15, 18}, {4788, 110, 113}, {4716, 80, 83}, {4716, 80, 83},
                                          {4716, 80, 83}, {4716, 80, 83},   {4716, 80, 83}, {4716, 80, 83}};
const HelloRow l_hello_fine_island_msg_tbl[8] = {{13400, 253, 254}, {13575, 254, 257}, {13551, 257, 258},
                                                 {13647, 258, 259}, {13647, 258, 259}, {13647, 258, 259},
                                                 {13647, 258, 259}, {13647, 258, 259}};
const HelloRow* const hello_msg_tbl[3] = {l_hello_fine_msg_tbl, l_hello_rain_msg_tbl, l_hello_snow_msg_tbl};
// Turns the weather value into a row of hello_msg_tbl: 1 takes the rain table, 2 the snow table,
// and 0 and 3 both take the fine one.
const s32 hello_idx_tbl[4] = {0, 1, 2, 0};

// Unlike HelloRow, each looks has its own base because the blocks are not always evenly spaced, as
// the 11901, 11912, 11896 run shows. The hour plays no part, so b - a is simply the number of
// variants per looks: 30 to 35 gives 5, which matches the step from 3315 to 3320.
struct FeelRow {
    s32 base[6];
    s32 a, b;
};
const FeelRow l_hello_rage_msg = {{3315, 3320, 3325, 3330, 3335, 3340}, 30, 35};
const FeelRow l_hello_sad_msg = {{3345, 3350, 3355, 3360, 3365, 3370}, 35, 40};
const FeelRow l_hello_sleep_msg = {{3375, 3380, 3385, 3390, 3395, 3400}, 40, 45};
const FeelRow l_hello_uzai_msg = {{11901, 11912, 11896, 11923, 11928, 11939}, 45, 50};
const FeelRow l_hello_rage_island_msg = {{13430, 13433, 13436, 13439, 13442, 13445}, 259, 262};
const FeelRow l_hello_sad_island_msg = {{13448, 13451, 13454, 13457, 13460, 13463}, 262, 265};
const FeelRow l_hello_uzai_island_msg = {{13466, 13469, 13472, 13475, 13478, 13481}, 265, 268};
// Feel 2-8 of the town (row 0) and the island (row 1); 5 and 6 read as 2.
const FeelRow* const l_talk_feel_msg_table[2][7] = {
    {&l_hello_rage_msg, &l_hello_sad_msg, &l_hello_sleep_msg, &l_hello_rage_msg, &l_hello_rage_msg,
     &l_hello_uzai_msg, &l_hello_uzai_msg},
    {&l_hello_rage_island_msg, &l_hello_sad_island_msg, &l_hello_sleep_msg, &l_hello_rage_island_msg,
     &l_hello_rage_island_msg, &l_hello_uzai_island_msg, &l_hello_uzai_island_msg},
};

const s32 l_q005_aisatu_msg[6] = {17488, 17500, 17512, 17524, 17536, 17548};
const s32 l_kamakura_hello_msg[6] = {6367, 6376, 6358, 6385, 6394, 6403};
const s32 l_summercamp_msg[6] = {16002, 16032, 16063, 16093, 16123, 16153};
const s32 l_aitekara_msg[6] = {18115, 11141, 11186, 4476, 18130, 11549};

// Group talk, by the speaker's personality; 3 numbers per partner personality.
const s32 good_msg_tbl[6] = {17695, 18685, 19855, 18265, 17905, 19715};
const s32 normal_msg_tbl[6] = {17765, 18825, 19575, 18405, 17975, 19995};
const s32 bad_msg_tbl[6] = {17835, 18965, 20135, 18545, 18045, 20275};

// String-archive bases of the random strings the greeting texts insert.
const s32 base_str_num[11] = {1697, 1657, 820, 788, 1044, 1076, 1124, 756, 1184, 1888, 1955};

// One insertion to fill: a random string from the block at base_str_num[index], written to the
// given slot of the free or the item strings.
struct DefStr {
    u8 kind;  // 0 free string, 1 item string
    u8 slot;
    u8 index;  // into base_str_num
};
// Slots 0, 1 and 11 are left out because feel_group_talk fills them itself with the two villagers'
// names and the star sign.
const DefStr l_group_def_str[11] = {{0, 2, 0}, {0, 3, 1}, {0, 4, 2},  {0, 5, 3},  {0, 6, 4},  {0, 7, 5},
                                    {0, 8, 6}, {0, 9, 7}, {0, 10, 8}, {0, 12, 9}, {0, 13, 10}};
// These are item strings 1 to 4; item string 0 is kept for the name of the player's clothes, which
// aitekara_msg sets.
const DefStr l_aitekara_def_str[4] = {{1, 1, 9}, {1, 2, 10}, {1, 3, 3}, {1, 4, 2}};

// The memory flag of a villager wearing the shirt that player sent.
constexpr u8 kMemWearsCloth = 0x10;
enum { ITEM_NAME_LEN = 10 };

enum { HARVEST_EVENT = 108, HARVEST_PLACE_ID = 81 };

// Each pair is the last day on which a sign still runs, in calendar order. A date belongs to the
// first entry it does not pass, so the entries must stay sorted by month.
const u8 constellation_table[12][2] = {{1, 19}, {2, 18}, {3, 20},  {4, 19},  {5, 20},  {6, 21},
                                       {7, 22}, {8, 22}, {9, 22}, {10, 23}, {11, 21}, {12, 21}};

Msg_window* window() { return mMsg_Get_base_window_p(); }
Private_info* player() { return common_data.now_private; }
s32 offset(s32 a, s32 b, s32 looks) { return mQst_GetIdxTalkSelect(a, b, looks); }
bool is_island(const Animal_info* a) { return a != nullptr && mNpc_CheckIslandAnimalID(&a->id); }
// Feel 1 and 5 are missing on purpose of the callers' flow: 1 leads to happy and 5 is answered
// before this test is reached in town_hello and island_hello.
bool bad_feel(u8 feel) { return feel == 2 || feel == 3 || feel == 4 || feel == 7 || feel == 8; }

// Expects k consecutive numbers per looks, starting at base.
s32 random_msg(s32 base, s32 looks, s32 k) { return base + looks * k + mQst_GetRandom(k); }
s32 random_msg_new(s32 base, s32 looks, s32 a, s32 b) { return base + looks * (b - a) + offset(a, b, looks); }
// Numbers run by looks, then time of day, then variant. For base 9718, looks 2, hour 12 and k 3
// the start is 9718 + 2 * 3 * 4 + 1 * 3 = 9745, and the random part is added to that.
s32 my_hello_com(s32 base, s32 looks, s32 hour, s32 k) {
    return base + looks * k * 4 + aQMgr_get_time_kind(hour) * k + mQst_GetRandom(k);
}
// Same layout as my_hello_com, but the variant comes from the talk-select range a to b instead of
// a plain random draw. Row {1357, 107, 110} with looks 1 at 18:00 starts at 1357 + 12 + 6 = 1375.
s32 my_hello_new(s32 base, s32 looks, s32 hour, s32 a, s32 b) {
    const s32 n = b - a;
    return base + looks * n * 4 + aQMgr_get_time_kind(hour) * n + offset(a, b, looks);
}
s32 my_hello_row(const HelloRow& r, s32 looks) { return my_hello_new(r.base, looks, common_data.time.now_time.hour, r.a, r.b); }

// A time counts as cleared only when every byte is 0xFF; a single other byte makes it a real date.
bool cleared_time(const lbRTC_time& t) {
    const u8* p = reinterpret_cast<const u8*>(&t);
    for (size_t i = 0; i < sizeof(t); i++) {
        if (p[i] != 0xFF) return false;
    }
    return true;
}

// Index of the current player's record in this villager's memory. A missing villager or player
// gives -1, and callers take any negative result as "no record".
s32 memory_idx(const Animal_info* a) {
    if (a == nullptr || player() == nullptr) return -1;
    return mNpc_GetAnimalMemoryIdx(&player()->personal_id, a->memory, ANIMAL_MEMORY_NUM);
}

Npc_list* list_entry(const Actor* villager) {
    const Npc_actor* npc = mNpc_NpcActor(villager);
    return npc != nullptr ? npc->npc_list : nullptr;
}

// Bit 0 of talk_flags is what makes bee_msg and the island's bee line due. Nearly every greeting
// that outranks them clears it too, so the bee line does not turn up later as old news.
void clear_bee(Npc_list* e) {
    if (e != nullptr) e->talk_flags &= ~1;
}

// A negative value means the count does not apply, as with the -1 from aQMgr_get_meet_time, and
// the slot is then left as it was. Zero is written as a number.
void set_day_str(s32 slot, s32 value) {
    if (value < 0) return;
    u8 buf[STR_LEN];
    std::memset(buf, ' ', sizeof(buf));
    const s32 len = mFont_UnintToString(buf, STR_LEN, static_cast<u32>(value), 10, 1, 0, 0);
    mMsg_Set_free_str(window(), slot, buf, len);
}

// Greetings that break off a first meeting call this when the kind is 0. The record may have been
// created moments earlier by aQMgr_take_hello_msg_no, so leaving it would let an unfinished
// introduction count as a meeting.
void clear_memory(Animal_info* a) {
    const s32 m = memory_idx(a);
    if (m < 0) return;
    if (is_island(a)) mNpc_ClearIslandAnimalMemory(&a->memory[m], 1);
    else mNpc_ClearAnimalMemory(&a->memory[m], 1);
}

// Row 0 is the town and row 1 the island. The feel is shifted down by 2 to index the table, and a
// feel outside 2 to 8 is read as 2, which keeps the column in range.
s32 feel_msg(s32 row, u8 feel, s32 looks) {
    const s32 f = feel >= 2 && feel <= 8 ? feel : 2;
    const FeelRow* r = l_talk_feel_msg_table[row][f - 2];
    return r->base[looks] + offset(r->a, r->b, looks);
}

bool this_town(const u8* name, u16 id) { return mLd_CheckThisLand(name, id) != 0; }

// Ordinary greeting for meeting kind k. Impatience with the player comes first, then the two
// events, which matter only for kind 2, then the indoor table, and last the weather.
s32 everyday(const Animal_info* a, s32 looks, s32 k) {
    const s32 index = mNpc_SearchAnimalPersonalID(&a->id);
    if (mNpc_CheckOverImpatient(index, looks) == 1) {
        const s32 g = mNpc_GetOverImpatient(index, looks) == 1 ? 1 : 0;
        // Six numbers per looks, split into two groups of three by the impatience level. Looks 2
        // at level 1 starts at 2640 + 12 + 3 = 2655; any other level starts at 2652.
        return 2640 + looks * 6 + g * 3 + offset(122, 125, looks);
    }
    if (k == 2 && mEv_check_status(22, 1)) return random_msg(15297, looks, 3);
    if (k == 2 && mEv_check_status(17, 1)) return random_msg(15236, looks, 3);
    // The top four bits of the field id tell the kind of field. Values 3 and 4 use the indoor
    // greetings, where the weather is ignored.
    const s32 field = mFI_GetFieldId() >> 12;
    if (field == 3 || field == 4) return my_hello_row(l_indoor_hello_msg_tbl[k], looks);
    // Weather outside 0 to 3 is read as 0, since the value indexes hello_idx_tbl directly.
    const s32 w = common_data.weather >= 0 && common_data.weather <= 3 ? common_data.weather : 0;
    return my_hello_row(hello_msg_tbl[hello_idx_tbl[w]][k], looks);
}

s32 happy(s32 looks, s32 k) {
    if (k == 2 && mEv_check_status(22, 1)) return random_msg(15297, looks, 3);
    if (k == 2 && mEv_check_status(17, 1)) return random_msg(15236, looks, 3);
    return my_hello_row(l_grad_hello_msg_tbl[k], looks);
}

void set_feel_normal(Actor* villager) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    // The clip chooses which order row belongs to this villager; row 4 is used when the clip or
    // its function is not set.
    const s32 row = clip != nullptr && clip->get_demo_kind != nullptr ? clip->get_demo_kind(villager) : 4;
    mDemo_Set_OrderValue(row, 0, 255);
    mDemo_Set_OrderValue(row, 2, 5);
}

// Greeting for kind 0 in town. The arrival state is tested before the home town and the mood, so a
// newly arrived villager speaks of its arrival whatever its feel. Each path ends by dropping the
// pending bee line.
s32 how_do_you_do(Actor* villager, Animal_info* a, s32 looks) {
    const s32 hour = common_data.time.now_time.hour;
    s32 msg;
    Private_info* p = player();
    if (a->arrival == 2) {
        const s32 pw = p != nullptr ? mAN_check_pwdInfoTable(p, &a->id) : -1;
        // This branch needs a registered entry for the villager, a player who passes the
        // mLd_PlayerManKindCheck test, and a villager whose home is this town. It adds 50
        // friendship and then removes the entry, so the same entry cannot pay out twice.
        if (pw >= 0 && !mLd_PlayerManKindCheck() && this_town(a->id.land_name, a->id.land_id)) {
            mNpc_AddFriendshipNowPlayer(&a->id, 50);
            mAN_unregist_pwdInfoTable(p, pw);
            msg = my_hello_com(11350, looks, hour, 3);
        } else if (p != nullptr && mPr_CheckCmpPersonalID(&a->parent, &p->personal_id)) {
            msg = my_hello_com(9718, looks, hour, 3);
        } else {
            msg = my_hello_new(11573, looks, hour, 9, 12);
        }
    } else if (a->arrival == 1) {
        msg = my_hello_new(11573, looks, hour, 9, 12);
    } else if (!this_town(a->id.land_name, a->id.land_id)) {
        msg = my_hello_new(11666, looks, hour, 12, 15);
    } else if (a->feel == 1) {
        msg = happy(looks, 0);
    } else {
        msg = everyday(a, looks, 0);
        // A villager in a bad mood still introduces itself with an ordinary greeting here, because
        // town_hello goes to this function before it looks at the mood. Its mood order is
        // therefore reset to fit the words.
        if (msg != 0 && bad_feel(a->feel)) set_feel_normal(villager);
    }
    clear_bee(list_entry(villager));
    return msg;
}

// Marks the talk as done on both the villager and the player, the two sides that comp_msg asks
// about. The 18 numbers from 10700 end just before the fish block at 10718.
s32 comp_insect(Npc_list* e, s32 looks) {
    const s32 msg = random_msg_new(10700, looks, 21, 24);
    mNpc_SetInsectCompleteTalk(e);
    mPr_SetInsectCompleteTalk();
    clear_bee(e);
    return msg;
}

s32 comp_fish(Npc_list* e, s32 looks) {
    const s32 msg = random_msg_new(10718, looks, 24, 27);
    mNpc_SetFishCompleteTalk(e);
    mPr_SetFishCompleteTalk();
    clear_bee(e);
    return msg;
}

// Loads archive string n into a padded buffer and hands over only its measured length. Kind 0 sets
// a free string and any other kind an item string.
void set_string(s32 slot, s32 n, s32 kind) {
    u8 buf[STR_LEN];
    mString_Load_StringFromRom(buf, STR_LEN, n);
    if (kind == 0)
        mMsg_Set_free_str(window(), slot, buf, mMsg_Get_Length_String(buf, STR_LEN));
    else mMsg_Set_item_str(window(), slot, buf, mMsg_Get_Length_String(buf, STR_LEN));
}

// Picks one of range consecutive strings: with range 32, base 1697 reaches 1697 to 1728.
void set_random_string(s32 slot, s32 base, s32 kind, s32 range) {
    set_string(slot, base + static_cast<s32>(fqrand() * static_cast<f32>(range)), kind);
}

// Every entry draws from a block of 32 strings. An index past the end of base_str_num falls back
// to its first block.
void set_default_string(const DefStr* list, s32 count) {
    for (s32 i = 0; i < count; i++) {
        const s32 base = list[i].index < 11 ? base_str_num[list[i].index] : base_str_num[0];
        set_random_string(list[i].slot, base, list[i].kind, 32);
    }
}

void set_constellation_string(s32 kind, s32 slot) {
    const Private_info* p = player();
    if (p == nullptr) return;
    set_string(slot, aQMgr_constellation_string_no(p->birthday.month, p->birthday.day), kind);
}

// The festival's directions: a block column digit and a row digit, each
// followed by its word; 0 means the direction says nothing ("around here").
void set_place_str(s32 x, s32 z) {
    u8 x_str[STR_LEN];
    u8 z_str[STR_LEN];
    std::memset(x_str, ' ', sizeof(x_str));
    std::memset(z_str, ' ', sizeof(z_str));
    // The value is written as a single character, so it must stay below 10. harvest_place ensures
    // that by letting only 1 to 6 through for x and 1 to 7 for z. Column 3 becomes "3" followed by
    // string 1882, which is why that string is loaded one byte in.
    if (x != 0) {
        x_str[0] = static_cast<u8>('0' + x);
        mString_Load_StringFromRom(x_str + 1, STR_LEN - 1, 1882);
    } else {
        mString_Load_StringFromRom(x_str, STR_LEN, 1884);
    }
    if (z != 0) {
        z_str[0] = static_cast<u8>('0' + z);
        mString_Load_StringFromRom(z_str + 1, STR_LEN - 1, 1881);
    } else {
        mString_Load_StringFromRom(z_str, STR_LEN, 1884);
    }
    // The column goes to slot 1 and the row to slot 0, the reverse of the argument order.
    mMsg_Set_free_str(window(), 1, x_str, mMsg_Get_Length_String(x_str, STR_LEN));
    mMsg_Set_free_str(window(), 0, z_str, mMsg_Get_Length_String(z_str, STR_LEN));
}

// The festival's block, each direction 0 when it is missing or off the
// town's acre grid.
void harvest_place(s32* x, s32* z) {
    *x = 0;
    *z = 0;
    const mEv_place* p = mEv_get_common_place(HARVEST_EVENT, HARVEST_PLACE_ID);
    if (p == nullptr) return;
    if (p->block_x >= 1 && p->block_x <= 6) *x = p->block_x;
    if (p->block_z >= 1 && p->block_z <= 7) *z = p->block_z;
}

s32 harvestfestival_msg(const Npc_list* e, s32 looks) {
    const s32 msg = random_msg_new(15200, looks, 138, 141);
    s32 x, z;
    harvest_place(&x, &z);
    if (e != nullptr) {
        // A villager standing in the festival's column or row would point
        // along its own line: that direction is left out.
        s32 bx, bz;
        const xyz_t pos = {e->pos[0], e->pos[1], e->pos[2]};
        // If the position cannot be turned into a block, both directions are kept. A villager in
        // the very block of the festival loses both, and both slots then get string 1884.
        if (mFI_Wpos2BlockNum(&bx, &bz, pos)) {
            if (x == bx) x = 0;
            if (z == bz) z = 0;
        }
    }
    set_place_str(x, z);
    return msg;
}

// The island version gives the block as it is, without comparing it to where the villager stands.
s32 harvestfestival_island_msg(s32 looks) {
    const s32 msg = random_msg_new(15218, looks, 286, 289);
    s32 x, z;
    harvest_place(&x, &z);
    set_place_str(x, z);
    return msg;
}

// Used while common_data.bee_out is set, and placed ahead of nearly all other greetings. On a
// first meeting it also clears the player's record, so the introduction is still to come.
s32 honey_chase(Animal_info* a, Npc_list* e, s32 looks, s32 k) {
    const s32 msg = random_msg_new(10988, looks, 3, 6);
    if (k == 0) clear_memory(a);
    clear_bee(e);
    return msg;
}

// The completed-collection talks; -1 when neither is due.
s32 comp_msg(Npc_list* e, s32 looks) {
    const bool fish_ok = mPr_GetFishCompTalkPermission() && !mNpc_GetFishCompleteTalk(e);
    const bool insect_ok = mPr_GetInsectCompTalkPermission() && !mNpc_GetInsectCompleteTalk(e);
    // With both talks due, a coin toss picks one. Only that one is marked as done, so the other
    // stays due for a later conversation.
    if (fish_ok && insect_ok) return (mQst_GetRandom(4) & 1) ? comp_fish(e, looks) : comp_insect(e, looks);
    if (insect_ok) return comp_insect(e, looks);
    if (fish_ok) return comp_fish(e, looks);
    return -1;
}

s32 bee_msg(Npc_list* e, s32 looks) {
    clear_bee(e);
    return my_hello_new(6987, looks, common_data.time.now_time.hour, 27, 30);
}

// Names are stored at a fixed width, so the used length has to be measured before the string is
// set.
void set_name_free_str(s32 slot, const u8* name) {
    mMsg_Set_free_str(window(), slot, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
}

void set_item_name_str(s32 slot, const u8* name) {
    mMsg_Set_item_str(window(), slot, name, mMsg_Get_Length_String(name, ITEM_NAME_LEN));
}

// The villager wears a shirt a player sent and thanks for it once: the
// memory that sent it (one of them when several did) loses its mark and the
// villager forgets the shirt.
s32 thanks_cloth_msg(Animal_info* a, s32 looks) {
    if (a == nullptr || player() == nullptr) return 11752;
    const s32 m = mNpc_GetPresentClothMemoryIdx_rnd(a->memory);
    if (m < 0) return 11752;
    Animal_memory& mem = a->memory[m];
    s32 msg;
    // Numbers from 11770 are for the sender itself; those from 11752 are said to somebody else.
    // Slot 13 names the sender in both cases.
    if (m == memory_idx(a)) {
        msg = random_msg_new(11770, looks, 56, 59);
        set_name_free_str(13, player()->personal_id.player_name);
    } else {
        msg = random_msg_new(11752, looks, 59, 62);
        set_name_free_str(13, mem.player.player_name);
    }
    u8 name[ITEM_NAME_LEN];
    // The shirt's name has to be copied before present_cloth is set to 0 below.
    mIN_copy_name_str(name, a->present_cloth);
    set_item_name_str(0, name);
    mem.flags = static_cast<u8>(mem.flags & ~kMemWearsCloth);
    a->present_cloth = 0;
    return msg;
}

// The villager came up to the player: its remark on the player's clothes,
// the shop and the player's star sign.
s32 aitekara_msg(Npc_list* e, s32 looks) {
    const s32 msg = l_aitekara_msg[looks] + offset(248, 253, looks);
    clear_bee(e);
    const Private_info* p = player();
    // Fills free strings 0 to 2 with the kind of clothing, the shop level and the star sign. The
    // kind and the clothing name need a player record; the shop level does not.
    if (p != nullptr) set_string(0, 1864 + mNT_get_cloth_type(p->cloth, 0), 0);
    set_string(1, 1108 + mSP_GetShopLevel(), 0);
    set_constellation_string(0, 2);
    if (p != nullptr) {
        u8 name[ITEM_NAME_LEN];
        mIN_copy_cloth_name_str(name, p->cloth, 0);
        set_item_name_str(0, name);
    }
    set_default_string(l_aitekara_def_str, 4);
    return msg;
}

// Two villagers chatting greet the player together; -1 leaves it to the
// town greeting (a villager in a mood, or no partner to name).
s32 feel_group_talk(Actor* villager, Animal_info* a, Actor* partner, s32 looks) {
    // Feel 0 and 1 pass. The mood and the partner are checked before anything is written, so a -1
    // leaves the strings and talk directions untouched for town_hello.
    if (a->feel > 1) return -1;
    Animal_info* pa = mNpc_NpcAnimalInfo(partner);
    if (pa == nullptr) return -1;
    const s32 r = mNpc_GetRelationAnimal(&a->id, &pa->id);
    const s32* table;
    s32 lo;
    // The relation picks both the table and its own talk-select range: up to 1 is good, 2 is
    // normal and anything higher is bad.
    if (r <= 1) {
        table = good_msg_tbl;
        lo = 239;
    } else if (r == 2) {
        table = normal_msg_tbl;
        lo = 242;
    } else {
        table = bad_msg_tbl;
        lo = 245;
    }
    const s32 v = offset(lo, lo + 3, looks);
    // The first two lines are said to each other, the third to the player.
    const u8 dir = v == 0 || v == 1 ? 0x11 : 0;
    if (Npc_actor* n = mNpc_NpcActor(villager)) n->talk_direction = dir;
    if (Npc_actor* n = mNpc_NpcActor(partner)) n->talk_direction = dir;
    mMsg_Set_free_str(window(), 0, a->id.name, mMsg_Get_Length_String(a->id.name, ANIMAL_NAME_LEN));
    mMsg_Set_free_str(window(), 1, pa->id.name, mMsg_Get_Length_String(pa->id.name, ANIMAL_NAME_LEN));
    set_constellation_string(0, 11);
    set_default_string(l_group_def_str, 11);
    const s32 partner_looks = pa->id.looks < 6 ? pa->id.looks : 0;
    // Each looks has 18 numbers, 3 for each partner looks. On good terms, looks 1 with a partner
    // of looks 4 and v 2 gives 18685 + 12 + 2 = 18699.
    return table[looks] + 3 * partner_looks + v;
}

// Bees and completed collections outrank the chat between the two villagers, in the same order as
// in town_hello. Only feel_group_talk can return -1, which sends the caller on to town_hello.
s32 group_hello(Actor* villager, Animal_info* a, s32 k) {
    const s32 looks = a->id.looks < 6 ? a->id.looks : 0;
    Npc_list* e = list_entry(villager);
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    Actor* partner = clip != nullptr && clip->get_talk_actor_list != nullptr ? clip->get_talk_actor_list(1) : nullptr;
    if (common_data.bee_out) return honey_chase(a, e, looks, k);
    const s32 comp = comp_msg(e, looks);
    if (comp != -1) return comp;
    if (e != nullptr && (e->talk_flags & 1)) return bee_msg(e, looks);
    return feel_group_talk(villager, a, partner, looks);
}

// The order of the tests is the priority of the greetings, and the first match wins. Illness, feel
// 5 and loose bees come before the first-meeting greeting; everything after the k == 0 test is for
// players the villager has met.
s32 town_hello(Quest_manager_actor* m, Actor* villager, Animal_info* a, s32 k) {
    const s32 looks = a->id.looks;
    Npc_list* e = list_entry(villager);
    const s32 index = mNpc_SearchAnimalPersonalID(&a->id);
    // The index check keeps a villager that was not found from being matched with the sick one.
    if (index >= 0 && mNpc_GetSickAnimalIdx() == index) {
        // Once the medicine came today the villager greets with its thanks.
        const s32 dosed = Save_Get(sick_animal).given_today == 1 ? 3 : 0;
        // Looks 2 gives 17512 to 17514 before the medicine and 17515 to 17517 after it.
        return l_q005_aisatu_msg[looks] + dosed + mQst_GetRandom(3);
    }
    if (a->feel == 5) {
        const s32 msg = random_msg_new(8327, looks, 0, 3);
        if (k == 0) clear_memory(a);
        clear_bee(e);
        return msg;
    }
    if (common_data.bee_out) return honey_chase(a, e, looks, k);
    if (k == 0) return how_do_you_do(villager, a, looks);
    const s32 comp = comp_msg(e, looks);
    if (comp != -1) return comp;
    if (e != nullptr && (e->talk_flags & 1)) return bee_msg(e, looks);
    if (bad_feel(a->feel)) return feel_msg(0, a->feel, looks);
    if (player() != nullptr && player()->destiny_kind == 2) return random_msg_new(1869, looks, 50, 53);
    if (mNpc_GetPresentClothMemoryIdx(a->memory) != -1) return thanks_cloth_msg(a, looks);
    const Npc_actor* npc = mNpc_NpcActor(villager);
    if (npc != nullptr && npc->action == 17) {
        // The flag tells the rest of the conversation that the villager started it.
        if (m != nullptr) m->aitekara = 1;
        return aitekara_msg(e, looks);
    }
    if (mEv_check_status(HARVEST_EVENT, 1)) return harvestfestival_msg(e, looks);
    if (a->feel == 1) return happy(looks, k);
    return everyday(a, looks, k);
}

// The island has no illness, visitor, group or collection greetings, and its first-meeting
// greeting is chosen before the mood. Feel 5 still comes first and clears the record on a first
// meeting.
s32 island_hello(Actor* villager, Animal_info* a, s32 k) {
    const s32 looks = a->id.looks;
    Npc_list* e = list_entry(villager);
    if (a->feel == 5) {
        const s32 msg = random_msg_new(13382, looks, 268, 271);
        if (k == 0) clear_memory(a);
        clear_bee(e);
        return msg;
    }
    if (k == 0) {
        clear_bee(e);
        return my_hello_row(l_hello_fine_island_msg_tbl[0], looks);
    }
    if (e != nullptr && (e->talk_flags & 1)) {
        clear_bee(e);
        // With a width of 1 there is exactly one bee line per looks: 13424 + looks.
        return random_msg(13424, looks, 1);
    }
    if (bad_feel(a->feel)) return feel_msg(1, a->feel, looks);
    if (player() != nullptr && player()->destiny_kind == 2) return random_msg_new(13520, looks, 271, 274);
    if (mEv_check_status(HARVEST_EVENT, 1)) return harvestfestival_island_msg(looks);
    if (k == 2 && mEv_check_status(22, 1)) return random_msg(15315, looks, 3);
    if (k == 2 && mEv_check_status(17, 1)) return random_msg(15254, looks, 3);
    // k stays at 4 or below here, because aQMgr_get_meet_time adds its other-town shift only for
    // villagers who are not islanders.
    return my_hello_row(l_hello_fine_island_msg_tbl[k], looks);
}

// Whether the player carries something the visitors trade for: furniture,
// or an item of category 6 or 7, other than the last traded one.
bool has_tradeable(u16 trade_item) {
    const Private_info* p = player();
    if (p == nullptr) return false;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 it = p->pockets[i];
        // Empty pockets, the item traded last and items with a nonzero condition in the low four
        // bits do not count.
        if (it == 0 || it == trade_item || (p->pocket_cond[i] & 0xF) != 0) continue;
        const u16 kind = it >> 12;
        const u16 category = (it >> 8) & 0xF;
        // The top digit is the kind and the next one the category: 0x2612 is kind 2, category 6
        // and counts, while 0x2512 does not. Kinds 1 and 3 count whatever their category.
        if (kind == 1 || kind == 3 || (kind == 2 && (category == 6 || category == 7))) return true;
    }
    return false;
}

s32 visitor_hello(const s32* table, s32 looks, s32 k, u16 trade_item, bool kamakura) {
    if (k == 0) {
        return kamakura ? random_msg(265, looks, 3) : my_hello_com(15930, looks, common_data.time.now_time.hour, 3);
    }
    s32 w = 0;
    const Private_info* p = player();
    if (p != nullptr && mPr_GetPossessionItemIdx(p, 0) >= 0 && p->money >= 3000) w += 1;
    if (has_tradeable(trade_item)) w += 2;
    if (w == 3) return table[looks] + static_cast<s32>(fqrand() * 2.0f) + 1;
    return table[looks] + w;
}

}  // namespace

// Splits the day into the four blocks that the greeting tables are laid out in: 5-9, 10-16, 17-23
// and 0-4. The return values are offsets into those tables and cannot be renumbered alone.
s32 aQMgr_get_time_kind(s32 hour) {
    if (hour >= 5 && hour <= 9) return 0;
    if (hour >= 10 && hour <= 16) return 1;
    if (hour >= 17 && hour <= 23) return 2;
    return 3;
}

// Sorts the last talk into a kind: 0 never met, 1 today, 2 up to 13 days ago, 3 up to 59 days, 4
// longer. Kinds 5 to 7 are 2 to 4 again for a last talk held in another town. Months and weeks
// stay at -1 unless the kind sets them.
s32 aQMgr_get_meet_time(const Animal_info* a, s32* months, s32* weeks) {
    *months = -1;
    *weeks = -1;
    const s32 m = memory_idx(a);
    if (m < 0) return 0;
    const Animal_memory& mem = a->memory[m];
    if (cleared_time(mem.last_talk)) return 0;
    const lbRTC_time& now = common_data.time.now_time;
    if (lbRTC_IsOverTime(&mem.last_talk, &now) == -1) return 1;
    const s32 days = lbRTC_GetIntervalDays(&mem.last_talk, &now);
    s32 kind;
    if (days == 0) return 1;
    if (days <= 13) {
        kind = 2;
    } else if (days <= 59) {
        kind = 3;
        *weeks = days / 7;
    } else {
        // The month count uses years of 365 days and months of 30. After 400 days, weeks is 57 and
        // months is 12 + 35 / 30 = 13.
        kind = 4;
        *weeks = days / 7;
        *months = (days / 365) * 12 + (days % 365) / 30;
    }
    if (!is_island(a) && !this_town(mem.talk_land_name, mem.talk_land_id)) kind += 3;
    return kind;
}

// The player's star sign into a free (kind 0) or item (kind 1) string.
s32 aQMgr_constellation_string_no(s32 month, s32 day) {
    s32 i = 0;
    for (s32 j = 0; j < 12; j++) {
        if (month < constellation_table[j][0] || (month == constellation_table[j][0] && day <= constellation_table[j][1])) {
            i = j;
            break;
        }
    }
    // The string list starts with the sign that begins in March, so the calendar index is shifted
    // by 3; adding 12 keeps the result from going negative. March 21 gives index 3 and string
    // 1172. December 25 passes every entry, keeps index 0 and gives 1181, the same as January 1.
    return 1172 + (((i - 3) % 12) + 12) % 12;
}

// Slots 6, 10 and 11 receive the town of the last talk, the villager's previous town and its
// present one. For an islander only slot 11 is set.
void aQMgr_actor_set_hello_free_str(const Animal_info* a) {
    if (a == nullptr) return;
    const bool island = is_island(a);
    const s32 m = memory_idx(a);
    if (m >= 0 && !island) mLd_SetFreeStrLandMuraName(a->memory[m].talk_land_name, 6);
    if (!island) mLd_SetFreeStrLandMuraName(a->previous_land_name, 10);
    mLd_SetFreeStrLandMuraName(a->id.land_name, 11);
}

// Picks the opening message and prepares the strings it needs. The meeting kind is worked out
// first, then the villager is sent to the island, visitor, group or town greeting, in that order.
s32 aQMgr_take_hello_msg_no(Quest_manager_actor* m) {
    Actor* client = m != nullptr ? *m->client : nullptr;
    aQMgr_set_hello_flag(aQMgr_take_hello_flag(client));
    Animal_info* a = mNpc_NpcAnimalInfo(client);
    // An actor without a villager record has nothing to remember the player
    // by: it gets the plain first-meeting greeting, by its looks.
    if (a == nullptr) return my_hello_row(l_hello_fine_msg_tbl[0], mNpc_GetNpcLooks(client));
    s32 months, weeks;
    const s32 k = aQMgr_get_meet_time(a, &months, &weeks);
    // The record is created after the kind has been worked out, so the new player is still greeted
    // as a stranger. A record that exists but has a cleared talk time also gives kind 0 and is
    // kept as it is.
    if (k == 0 && player() != nullptr && mNpc_GetAnimalMemoryIdx(&player()->personal_id, a->memory, ANIMAL_MEMORY_NUM) < 0) {
        const s32 slot = mNpc_ForceGetFreeAnimalMemoryIdx(&a->id, a->memory, ANIMAL_MEMORY_NUM);
        if (slot >= 0) mNpc_SetAnimalMemory(&player()->personal_id, &a->id, &a->memory[slot]);
    }
    set_day_str(7, months);
    set_day_str(8, weeks);
    const s32 looks = a->id.looks < 6 ? a->id.looks : 0;
    if (is_island(a)) return island_hello(client, a, k);
    if (client->fg_name == NAME_KAMAKURA) return visitor_hello(l_kamakura_hello_msg, looks, k, m->trade_item, true);
    if (client->fg_name == NAME_SUMMERCAMP) return visitor_hello(l_summercamp_msg, looks, k, m->trade_item, false);
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip != nullptr && clip->chk_group_talk != nullptr && clip->chk_group_talk(client)) {
        // A group greeting of -1 is not an error: the villager then greets alone through
        // town_hello.
        const s32 msg = group_hello(client, a, k);
        if (msg != -1) return msg;
    }
    return town_hello(m, client, a, k);
}
