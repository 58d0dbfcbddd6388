// The handheld minigame's data (see m_hby_game.h).
#include "links/m_hby_game.h"

#include "Kervane/kervwrap.h"
#include "field/m_field_pal.h"
#include "frame/data_objects.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_txt.h"
#include "player_records/m_personal_id.h"
#include "services/lb_rtc.h"
#include "services/m_asr.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Builds the block for the handheld, reads back its reply, and picks the day's game and the
// villagers for it. Each villager id takes one of two routes: built-in ids index tables from the
// archive, added ids go to saved records whose picture data is expanded on demand. Lookups return
// null when they have no data, and mAP_make_send_data turns that into zeroed bytes. The expansion
// buffer and the name buffer are shared by all calls, so a returned pointer holds only until the
// next such lookup and must be copied at once.
u8 mAP_add_npc_data_uncompress_common[mAP_UNCOMPRESS_SIZE];

namespace {

enum {
    kBuiltInFirst = 0xE000,
    // Built-in ids run from 0xE000 to 0xE0EB (236 is 0xEC), so they end just below mAP_ADDED_FIRST
    // and the two ranges cannot overlap.
    kBuiltInCount = 236,
    kAddedSlots = 20,
    kCherryBlossomKind = 79,
    kAddedHeadAt = 37,
    // Offsets in the reply (and, for the first 62 bytes, in the block's info).
    kNames = 0,
    // Six names of 6 bytes come first (five villagers, then the player), so the ids start at 36;
    // five 2-byte ids put the personal id at 46, and its 16 bytes end at 62.
    kIds = 36,
    kPid = 46,
    kKind = 62,
    kResult = 63,
    kFriend = 64,
    kUpdated = 69,
    kTopic = 70,
};

// Villagers taking part in each game kind, indexed by kind & 3; kind 3 has none.
const s32 hby_game_npc_num[4] = {4, 5, 5, 0};

u8 name_str[mAP_NAME_SIZE];

bool built_in(u16 id) { return id >= kBuiltInFirst && id < kBuiltInFirst + kBuiltInCount; }
bool added(u16 id) { return id >= mAP_ADDED_FIRST && id < static_cast<s32>(mAP_ADDED_FIRST) + kAddedSlots; }

// A missing table has to stay null: adding an offset to it would give a pointer that passes the
// callers' null checks.
const u8* table(void* base, s32 index, s32 size) {
    return base != nullptr ? static_cast<const u8*>(base) + index * size : nullptr;
}

const Add_animal_info* added_record(u16 id) { return added(id) ? mAN_getP_animalInfo(id) : nullptr; }

// An added villager's picture data, expanded from its compressed record:
// only for a slot that holds data.
const u8* added_head(u16 id) {
    const s32 slot = id - mAP_ADDED_FIRST;
    // The range check also keeps a negative slot away from the shift and the array index below.
    if (!added(id) || slot >= mNpc_ADDED_SLOTS) return nullptr;
    if ((Save_Get(added_animals).used & (1u << slot)) == 0) return nullptr;
    // Cleared first so that a short expansion leaves zeros behind it, not the previous villager's
    // data.
    std::memset(mAP_add_npc_data_uncompress_common, 0, sizeof mAP_add_npc_data_uncompress_common);
    if (decode_szs(Save_Get(added_animals).data[slot], mAN_DATA_SIZE, mAP_add_npc_data_uncompress_common,
                   sizeof mAP_add_npc_data_uncompress_common) < 0) {
        return nullptr;
    }
    return mAP_add_npc_data_uncompress_common + kAddedHeadAt;
}

// Written byte by byte, so the result does not depend on the host's byte order: 0xE0EC becomes E0,
// EC.
void put_u16_be(u8* out, u16 v) {
    out[0] = static_cast<u8>(v >> 8);
    out[1] = static_cast<u8>(v);
}
u16 get_u16_be(const u8* in) { return static_cast<u16>((in[0] << 8) | in[1]); }

// A picture or palette that can't be found is sent as zeros, so no stale bytes remain in the
// block.
void copy_or_clear(u8* dst, const u8* src, s32 size) {
    if (src != nullptr) std::memcpy(dst, src, size);
    else std::memset(dst, 0, size);
}

}  // namespace

// ---- today's game ----------------------------------------------------------------------

s32 mAP_get_sunday_index(const lbRTC_time* time) {
    // Counts days since 1 January 2003, then whole weeks modulo 3, so consecutive Sundays step
    // through the kinds. 5 January 2003 gives 4 days and index 0, 12 January gives 11 days and
    // index 1, 19 January index 2, 26 January 0 again. A year before 2003 is counted as if it were
    // 2003.
    s32 days = time->day - 1;
    for (s32 y = 2003; y < time->year; y++) {
        const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
        days += leap ? 366 : 365;
    }
    for (s32 m = 1; m < time->month; m++) days += lbRTC_GetDaysByMonth(time->year, static_cast<u8>(m));
    return (days / 7) % 3;
}

void mAP_decide_today_hby_game(void) {
    const lbRTC_time& now = common_data.time.now_time;
    s32 choice;
    switch (now.weekday) {
        case 1: case 4: choice = 0; break;
        case 2: case 5: choice = 1; break;
        case 3: case 6: choice = 2; break;
        // Weekdays 1 to 6 run through the three kinds twice; the remaining day rotates by week.
        default: choice = mAP_get_sunday_index(&now); break;
    }
    ZW_Set_request_type_HbyProg(choice & 3);
}

// ---- choosing villagers -----------------------------------------------------------------

bool mAP_select_hby_game_npc(u16* ids, s32 count) {
    s32 pool = mNpc_GetAnimalNum();
    bool chosen[ANIMAL_NUM_MAX] = {};
    s32 filled = 0;
    for (s32 slot = 0; slot < count; slot++) {
        const s32 r = static_cast<s32>(fqrand() * static_cast<f32>(pool));
        s32 pos = 0;
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
            const Animal_info* a = &Save_Get(animals)[i];
            if (mNpc_CheckFreeAnimalInfo(a) || chosen[i]) continue;
            if (pos++ == r) {
                ids[slot] = a->id.npc_id;
                chosen[i] = true;
                // pool must shrink with each pick, or a later r could lie past the last candidate
                // and leave its entry unfilled.
                pool--;
                filled++;
                break;
            }
        }
    }
    return filled == count;
}

// ---- pictures ----------------------------------------------------------------------------

const u8* mAP_get_rom_npc_hby_head_chara_data_p(u16 id) {
    if (!built_in(id)) return nullptr;
    return table(ZW_Get_HbyTargetNpcHead_InHbyArchiveFile0_data_p(), id - kBuiltInFirst, mAP_PICTURE_SIZE);
}

const u8* mAP_get_rom_npc_hby_pal_data_p(u16 id) {
    if (!built_in(id)) return nullptr;
    return table(ZW_Get_HbyTargetNpcPal_InHbyArchiveFile0_data_p(), id - kBuiltInFirst, mAP_PALETTE_SIZE);
}

const u8* mAP_get_rom_npc_hby_body_chara_data_p(u16 id) {
    if (!built_in(id)) return nullptr;
    // Bodies are shared between villagers: the low five bits of byte 5 in the 8-byte definition
    // record choose one.
    const s32 body = npc_def_list[(id - kBuiltInFirst) * 8 + 5] & 0x1F;
    return table(ZW_Get_HbyTargetNpcBody_InHbyArchiveFile0_data_p(), body, mAP_PICTURE_SIZE);
}

const u8* mAP_get_npc_hby_head_chara_data_p(u16 id) {
    if (added(id)) return added_head(id);
    return mAP_get_rom_npc_hby_head_chara_data_p(id);
}

const u8* mAP_get_npc_hby_pal_data_p(u16 id) {
    if (added(id)) {
        const u8* head = added_head(id);
        // The palette directly follows the head picture in the expanded data. Asking for it
        // expands the record again.
        return head != nullptr ? head + mAP_PICTURE_SIZE : nullptr;
    }
    return mAP_get_rom_npc_hby_pal_data_p(id);
}

const u8* mAP_get_npc_hby_body_chara_data_p(u16 id) {
    if (added(id)) {
        const Add_animal_info* rec = added_record(id);
        if (rec == nullptr) return nullptr;
        // Added villagers keep their body index in byte 11 of their own record but draw from the
        // same body table as the built-in ones.
        const s32 body = reinterpret_cast<const u8*>(rec)[11] & 0x1F;
        return table(ZW_Get_HbyTargetNpcBody_InHbyArchiveFile0_data_p(), body, mAP_PICTURE_SIZE);
    }
    return mAP_get_rom_npc_hby_body_chara_data_p(id);
}

const u8* mAP_get_player_hby_head_chara_data_p(s8 sex, s8 face) {
    // Eight faces per sex, so sex 1 with face 3 is entry 11. The masks keep even negative
    // arguments within the 16 entries.
    return table(ZW_Get_HbyTargetPlayerHead_InHbyArchiveFile0_data_p(), (sex & 1) * 8 + (face & 7), mAP_PICTURE_SIZE);
}

const u8* mAP_get_player_hby_body_chara_data_p(s8 sex) {
    return table(ZW_Get_HbyTargetPlayerBody_InHbyArchiveFile0_data_p(), sex & 1, mAP_PICTURE_SIZE);
}

const u8* mAP_get_player_hby_pal_data_p(s8 sex, s8 face) {
    return table(ZW_Get_HbyTargetPlayerPal_InHbyArchiveFile0_data_p(), (sex & 1) * 8 + (face & 7), mAP_PALETTE_SIZE);
}

// ---- names and ids -----------------------------------------------------------------------

u8* mAP_get_npc_name_string_p(u16 id) {
    const Add_animal_info* rec = added_record(id);
    if (rec != nullptr) {
        mFont_CopyStrings(name_str, reinterpret_cast<const u8*>(rec) + 1, mAP_NAME_SIZE);
        return name_str;
    }
    const u8* name = mNpc_GetNpcWorldNamePTableNo(id);
    // An id without a name borrows the first built-in villager's; if that is missing too, the name
    // is all spaces.
    if (name == nullptr) name = mNpc_GetNpcWorldNamePTableNo(kBuiltInFirst);
    if (name != nullptr) mFont_CopyStrings(name_str, name, mAP_NAME_SIZE);
    else std::memset(name_str, ' ', sizeof name_str);
    return name_str;
}

u16 mAP_get_npc_distinguish(u16 id) {
    const Add_animal_info* rec = added_record(id);
    // An added villager is identified by the number in its record, not by the slot-based id.
    return rec != nullptr ? rec->number : id;
}

u8* mAP_set_world_info4(u8* out) {
    // 12 lies outside the 0 to 11 that the remainder can give, so this case has a value of its
    // own.
    out[0] = common_data.time.bg_item_profile == kCherryBlossomKind ? 12 : static_cast<u8>(mFM_GetBgPalIdx() % 12);
    out[1] = static_cast<u8>(Save_Get(ground_tex_set) % 3);
    out[2] = common_data.time.season == mTM_SEASON_WINTER ? 1 : 0;
    out[3] = 0;
    return out + 4;
}

s32 mAP_make_send_data(u8* block, u16 id0, u16 id1, u16 id2, u16 id3, u16 id4, s8 sex, s8 face,
                       const Personal_id* pid) {
    const u16 ids[mAP_NPC_NUM] = {id0, id1, id2, id3, id4};
    for (s32 i = 0; i < mAP_NPC_NUM; i++) {
        // Head and body alternate, 4096 bytes per villager, so five villagers fill the block up to
        // 0x5000. Each head is copied before the next lookup can overwrite the shared buffer.
        copy_or_clear(block + i * 2 * mAP_PICTURE_SIZE, mAP_get_npc_hby_head_chara_data_p(ids[i]), mAP_PICTURE_SIZE);
        copy_or_clear(block + (i * 2 + 1) * mAP_PICTURE_SIZE, mAP_get_npc_hby_body_chara_data_p(ids[i]),
                      mAP_PICTURE_SIZE);
    }
    copy_or_clear(block + 0x5000, mAP_get_player_hby_head_chara_data_p(sex, face), mAP_PICTURE_SIZE);
    copy_or_clear(block + 0x5800, mAP_get_player_hby_body_chara_data_p(sex), mAP_PICTURE_SIZE);
    for (s32 i = 0; i < mAP_NPC_NUM; i++) {
        copy_or_clear(block + 0x6000 + i * mAP_PALETTE_SIZE, mAP_get_npc_hby_pal_data_p(ids[i]), mAP_PALETTE_SIZE);
    }
    copy_or_clear(block + 0x60A0, mAP_get_player_hby_pal_data_p(sex, face), mAP_PALETTE_SIZE);
    for (s32 i = 0; i < mAP_NPC_NUM; i++) {
        u8 param[12] = {};  // the lookup clears 12 bytes, of which the record is 8
        mNpc_get_npc_param(param, ids[i]);
        std::memcpy(block + 0x60C0 + i * mAP_PARAM_SIZE, param, mAP_PARAM_SIZE);
    }
    mAP_set_world_info4(block + mAP_WORLD_INFO_AT);
    u8* info = block + mAP_INFO_AT;
    for (s32 i = 0; i < mAP_NPC_NUM; i++) {
        std::memcpy(info + kNames + i * mAP_NAME_SIZE, mAP_get_npc_name_string_p(ids[i]), mAP_NAME_SIZE);
    }
    const Private_info* me = common_data.now_private;
    // The sixth name comes from the current player's record, whereas the personal id below comes
    // from pid, which must not be null.
    if (me != nullptr) mFont_CopyStrings(info + kNames + 5 * mAP_NAME_SIZE, me->personal_id.player_name, mAP_NAME_SIZE);
    else std::memset(info + kNames + 5 * mAP_NAME_SIZE, ' ', mAP_NAME_SIZE);
    for (s32 i = 0; i < mAP_NPC_NUM; i++) put_u16_be(info + kIds + 2 * i, mAP_get_npc_distinguish(ids[i]));
    std::memcpy(info + kPid, pid->player_name, PLAYER_NAME_LEN);
    std::memcpy(info + kPid + 6, pid->land_name, LAND_NAME_LEN);
    put_u16_be(info + kPid + 12, pid->player_id);
    put_u16_be(info + kPid + 14, pid->land_id);
    return mAP_SEND_SIZE;
}

// ---- the reply ----------------------------------------------------------------------------

s32 mAP_receive_data_to_hby_game_type(const u8* reply) { return reply[kKind]; }

// Only the low three bits are kept, so the result is 0 to 7.
s32 mAP_receive_data_to_hby_game_result(const u8* reply) { return reply[kResult] & 7; }

void mAP_receive_data_to_hby_friendship(u8* f0, u8* f1, u8* f2, u8* f3, u8* f4, const u8* reply) {
    u8* out[mAP_NPC_NUM] = {f0, f1, f2, f3, f4};
    for (s32 i = 0; i < mAP_NPC_NUM; i++) *out[i] = reply[kFriend + i];
}

void mAP_receive_data_to_hby_npc_name(u8* dst, const u8* reply, s32 i) {
    // Copies exactly six bytes and adds no terminator; i is not checked, and 5 reaches the
    // player's name.
    std::memcpy(dst, reply + kNames + i * mAP_NAME_SIZE, mAP_NAME_SIZE);
}

void mAP_receive_data_to_hby_distinguish(u16* d0, u16* d1, u16* d2, u16* d3, u16* d4, const u8* reply) {
    u16* out[mAP_NPC_NUM] = {d0, d1, d2, d3, d4};
    for (s32 i = 0; i < mAP_NPC_NUM; i++) *out[i] = get_u16_be(reply + kIds + 2 * i);
}

void mAP_receive_data_to_hby_personalID(Personal_id* out, const u8* reply) {
    std::memcpy(out->player_name, reply + kPid, PLAYER_NAME_LEN);
    std::memcpy(out->land_name, reply + kPid + 6, LAND_NAME_LEN);
    out->player_id = get_u16_be(reply + kPid + 12);
    out->land_id = get_u16_be(reply + kPid + 14);
}

s32 mAP_receive_data_to_update_already(const u8* reply) { return reply[kUpdated] != 0 ? 1 : 0; }

s32 mAP_receive_data_to_topic_npc_receive_index(const u8* reply) {
    const s32 topic = reply[kTopic];
    // A topic index beyond the kind's villagers falls back to 0: index 4 is kept for kind 1, which
    // has five, but becomes 0 for kind 0, which has four.
    return topic < mAP_hby_game_type_to_npc_num(reply[kKind]) ? topic : 0;
}

// The mask keeps any kind byte from the reply inside the four-entry table.
s32 mAP_hby_game_type_to_npc_num(s32 kind) { return hby_game_npc_num[kind & 3]; }
