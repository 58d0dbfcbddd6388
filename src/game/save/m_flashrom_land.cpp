// Two transformations of whole town images: the empty land (everything
// players placed or own taken out) and the merge of a town image coming
// back with the one in play (villagers who left, their memories of the
// players, one event word).
#include "m_flashrom.h"

#include "frame/m_common_data.h"
#include "field/m_field_make.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_added.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

s32 mFI_BlockDepositOFF(u16* rows, s32 lx, s32 lz);

namespace {

constexpr u32 kNpcMax = 44;
constexpr u32 kEventWord = 140408;
constexpr u32 kPoliceBox = 142036;
constexpr u32 kAddedNpc = 148624;

constexpr u32 kHomeRooms = 48, kRoomSize = 2216, kHomeMail = 6696, kHomeWobblets = 8556, kHomeWords = 8684,
              kHomeIsland = 8736;
constexpr u32 kLayerSize = 552, kLayerSwitch = 512, kLayerWords = 520, kRoomByteA = 2210, kRoomByteB = 2211;
constexpr u32 kIslandHas = 5628, kIslandBlocks = 16, kIslandCottage = 1040, kCottageRoom = 8, kCottageWords = 2236,
              kIslandDeposit = 5536;

template <typename T>
T get(const u8* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
void put(u8* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

s32 mFRm_check_clear_fg(u16 item) {
    switch (item >> 12) {
    case 0: return (item >= 0x002A && item <= 0x0042) || (item >= 0x0900 && item <= 0x0920);
    case 1:
    case 2:
    case 3: return 1;
    default: return item == 0xFE22;
    }
}

void mFRm_toEmptyLand_fg_common(u8* blocks, u8* deposits, s32 count) {
    for (s32 b = 0; b < count; b++) {
        for (s32 u = 0; u < 256; u++) {
            u8* unit = blocks + 512 * b + 2 * u;
            if (!mFRm_check_clear_fg(get<u16>(unit))) continue;
            put<u16>(unit, 0);
            u16 rows[16];
            std::memcpy(rows, deposits + 32 * b, sizeof rows);
            mFI_BlockDepositOFF(rows, u % 16, u / 16);
            std::memcpy(deposits + 32 * b, rows, sizeof rows);
        }
    }
}

void mFRm_toEmptyLand_change_tree(u8* blocks, s32 count) {
    for (s32 i = 0; i < 256 * count; i++) {
        u8* unit = blocks + 2 * i;
        const u16 item = get<u16>(unit);
        if (item == 0x0831 || item == 0x0836 || item == 0x083B || item == 0x0853) put<u16>(unit, 0x0804);
        else if (item == 0x0867) put<u16>(unit, 0x0868);
    }
}

void mFRm_toEmptyLand_fg(u8* blocks, u8* deposits) {
    mFRm_toEmptyLand_fg_common(blocks, deposits, 30);
    mFRm_toEmptyLand_change_tree(blocks, 30);
}

void mFRm_toEmptyLand_floor(u8* room) {
    room[kRoomByteA] = 0;
    room[kRoomByteB] = 0;
    for (s32 l = 0; l < 4; l++) {
        u8* layer = room + kLayerSize * l;
        for (s32 u = 0; u < 256; u++) {
            if (mFRm_check_clear_fg(get<u16>(layer + 2 * u))) put<u16>(layer + 2 * u, 0);
        }
        std::memset(layer + kLayerSwitch, 0, 8);
        std::memset(layer + kLayerWords, 0, 32);
    }
}

void mFRm_toEmptyLand_cottage(u8* cottage) {
    mFRm_toEmptyLand_floor(cottage + kCottageRoom);
    std::memset(cottage + kCottageWords, 0, 24);
}

void mFRm_toEmptyLand_island(u8* island) {
    if (get<s32>(island + kIslandHas) == -1) return;
    mFRm_toEmptyLand_fg_common(island + kIslandBlocks, island + kIslandDeposit, 2);
    mFRm_toEmptyLand_cottage(island + kIslandCottage);
}

void mFRm_toEmptyLand_haniwa(u8* wobblets) {
    for (s32 i = 0; i < 4; i++) std::memset(wobblets + 8 * i, 0, 6);
}

void mFRm_toEmptyLand_home(u8* homes) {
    for (s32 h = 0; h < 4; h++) {
        u8* home = homes + sizeof(Home_info) * h;
        Personal_id owner;
        std::memcpy(&owner, home, sizeof owner);
        if (mPr_NullCheckPersonalID(&owner)) continue;
        for (s32 r = 0; r < 3; r++) mFRm_toEmptyLand_floor(home + kHomeRooms + kRoomSize * r);
        std::memset(home + kHomeWords, 0, 24);
        mFRm_toEmptyLand_haniwa(home + kHomeWobblets);
        Mail box[MAIL_BOX_NUM];
        std::memcpy(box, home + kHomeMail, sizeof box);
        mMl_clear_mail_box(box, MAIL_BOX_NUM);
        std::memcpy(home + kHomeMail, box, sizeof box);
        mFRm_toEmptyLand_island(home + kHomeIsland);
    }
}

void mFRm_toEmptyLand_policebox(u8* items) {
    if (items != nullptr) std::memset(items, 0, 20 * sizeof(u16));
}

void mFRm_toEmptyLand(u8* image) {
    mFRm_toEmptyLand_fg(image + SAVE_FG_OFFSET, image + SAVE_DEPOSIT_OFFSET);
    mFRm_toEmptyLand_home(image + SAVE_HOMES_OFFSET);
    mFRm_toEmptyLand_policebox(image + kPoliceBox);
}

s32 mFRm_search_id(const Animal_personal_id* id, const Animal_personal_id* list, s32 count) {
    for (s32 i = 0; i < count; i++) {
        if (mNpc_CheckCmpAnimalPersonalID(id, &list[i])) return i;
    }
    return -1;
}

void mFRm_mergeAnimalMemory(Animal_info* dst, const Animal_info* src, const Private_info* players) {
    if (dst == nullptr || src == nullptr || players == nullptr) return;
    for (s32 a = 0; a < ANIMAL_NUM_MAX; a++) {
        Animal_info& to = dst[a];
        if (mNpc_CheckFreeAnimalInfo(&to)) continue;
        const s32 s = mNpc_SearchAnimalPersonalID_com(&to.id, src, ANIMAL_NUM_MAX);
        if (s < 0) continue;
        const Animal_info& from = src[s];
        for (s32 p = 0; p < PLAYER_NUM; p++) {
            const Personal_id& pid = players[p].personal_id;
            if (mPr_NullCheckPersonalID(&pid)) continue;
            const s32 m = mNpc_GetAnimalMemoryIdx(&pid, from.memory, ANIMAL_MEMORY_NUM);
            if (m < 0) continue;
            const s32 d = mNpc_GetAnimalMemoryIdx(&pid, to.memory, ANIMAL_MEMORY_NUM);
            if (d < 0) {
                const s32 free_idx = mNpc_ForceGetFreeAnimalMemoryIdx(&to.id, to.memory, ANIMAL_MEMORY_NUM);
                if (free_idx >= 0 && free_idx < ANIMAL_MEMORY_NUM) mNpc_CopyAnimalMemory(&to.memory[free_idx], &from.memory[m]);
            } else {
                // The destination keeps who the player is and the friendship.
                std::memcpy(reinterpret_cast<u8*>(&to.memory[d]) + 41, reinterpret_cast<const u8*>(&from.memory[m]) + 41,
                            195 - 41 + 1);
            }
        }
    }
}

void mFRm_insert_event_info(u8* dst, const u8* src) {
    if (dst == nullptr || src == nullptr) return;
    const u32 keep = get<u32>(dst + kEventWord) & 1u;
    put<u32>(dst + kEventWord, (get<u32>(src + kEventWord) & ~1u) | keep);
}

void mFRm_mergeAnimal(u8* dst, const u8* src, const Animal_personal_id* list) {
    if (dst != nullptr && src != nullptr && list != nullptr) {
        mFM_SetBlockKindLoadCombi(nullptr);
        Animal_info* to = reinterpret_cast<Animal_info*>(dst + SAVE_ANIMALS_OFFSET);
        const Animal_info* from = reinterpret_cast<const Animal_info*>(src + SAVE_ANIMALS_OFFSET);
        for (s32 a = 0; a < ANIMAL_NUM_MAX; a++) {
            if (mNpc_CheckFreeAnimalInfo(&to[a])) continue;
            if (mNpc_SearchAnimalPersonalID_com(&to[a].id, from, ANIMAL_NUM_MAX) >= 0) continue;
            if (mFRm_search_id(&to[a].id, list, ANIMAL_NUM_MAX) < 0) continue;
            mNpc_DestroyHouse_block(reinterpret_cast<Item_no*>(dst + SAVE_FG_OFFSET), mNpc_HomeOf(&to[a]));
            if (to[a].id.npc_id >= 0xE0EC && to[a].id.npc_id <= 0xE0FF)
                mAN_clear_compress_info_table(to[a].id.npc_id, reinterpret_cast<mAN_added_animals*>(dst + kAddedNpc),
                                              nullptr);
            mNpc_ClearAnimalInfo(&to[a]);
            mNpc_SubNowNpcMax(dst + kNpcMax);
        }
        mFRm_mergeAnimalMemory(to, from, reinterpret_cast<const Private_info*>(src + SAVE_PRIVATE_OFFSET));
    }
    mFRm_insert_event_info(dst, src);
}
