// Villagers travelling between towns.
#include "m_npc_travel.h"
#include "m_npc_added.h"
#include "m_npc_house.h"
#include "m_npc_remove.h"
#include "m_npc_default.h"
#include "m_npc_friendship.h"
#include "m_quest.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "save/m_card_work.h"
#include "save/m_land.h"
#include "player_records/m_password_mail.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The added villagers' area of the town image: a u32 of used bits, then 19
// compressed blocks.
u8* added_area() { return reinterpret_cast<u8*>(&Save_Get(added_animals)); }

// The word is copied out byte by byte, so the area needs no particular alignment. Bit k stands for
// data slot k.
u32 used_bits() {
    u32 used;
    std::memcpy(&used, added_area(), 4);
    return used;
}

// Gives the lowest slot whose bit is clear, or -1 when all are taken. With used bits 1011 in
// binary, slots 0, 1 and 3 are taken and the result is 2.
s32 free_data_slot() {
    const u32 used = used_bits();
    for (s32 k = 0; k < mNpc_ADDED_SLOTS; k++) {
        if (!(used >> k & 1)) return k;
    }
    return -1;
}

// Block n starts at 4 + 1865 * n, so slot 2 begins at byte 3734. The slot must be below
// mNpc_ADDED_SLOTS, as nothing here checks it, and whatever the slot held before is overwritten.
void store_data(s32 slot, const void* data) {
    std::memcpy(added_area() + 4 + mNpc_ADDED_DATA_SIZE * slot, data, mNpc_ADDED_DATA_SIZE);
    const u32 used = used_bits() | 1u << slot;
    std::memcpy(added_area(), &used, 4);
}

// Does nothing for an ordinary villager, so callers may pass any record. It needs the id still in
// place and must therefore run before the record is cleared.
void release_data(const Animal_info& a) {
    if (mNpc_IsAddedId(a.id.npc_id)) mAN_clear_compress_info_table(a.id.npc_id, &Save_Get(added_animals), common_data.add_animal_info);
}

// The record this town took in at the last station save, which the saved
// image keeps and the running town drops again; -1 none.
s32 l_mnpc_just_taken = -1;
Animal_personal_id l_mnpc_just_taken_id;

Animal_info* animals() { return Save_Get(animals); }

// True when the villager lives here or was the last one to move away, so a town does not take in
// its own villager. Added villagers are compared by name_id, because their npc_id only names the
// data slot they occupy and is rewritten in each town that stores them.
bool belongs_here(const Animal_info* in) {
    const Animal_personal_id& last = Save_Get(last_remove_animal);
    if (mNpc_IsAddedId(in->id.npc_id)) {
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
            const Animal_personal_id& id = animals()[i].id;
            if (mNpc_IsAddedId(id.npc_id) && id.name_id == in->id.name_id) return true;
        }
        return mNpc_IsAddedId(last.npc_id) && last.name_id == in->id.name_id;
    }
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (animals()[i].id.npc_id == in->id.npc_id) return true;
    }
    return last.npc_id == in->id.npc_id;
}

bool camp_visitor(u16 npc_id) {
    const u8* area = mEv_get_save_area(24, 0);
    if (area == nullptr) return false;
    u16 id;
    std::memcpy(&id, area, 2);
    return id == npc_id;
}

void set_today(lbRTC_ymd* d) {
    const lbRTC_time& now = common_data.time.now_time;
    d->year = now.year;
    d->month = now.month;
    d->day = now.day;
}

// The data slot an added villager will use when record r makes room for
// it: a free slot, else the slot the record's own added villager gives up.
s32 data_slot_for(s32 r) {
    s32 h = free_data_slot();
    if (h < 0 && r >= 0) {
        const u16 id = animals()[r].id.npc_id;
        if (mNpc_IsAddedId(id) && (used_bits() >> mNpc_AddedSlot(id) & 1)) h = mNpc_AddedSlot(id);
    }
    return h;
}

// Moves the planned leaver out of the town and into the travel record. A remove_animal_no above
// 14, such as the 255 written below, means nobody is leaving.
void pack_leaver(Animal_info* in, void* in_data) {
    const s32 n = Save_Get(remove_animal_no);
    if (n > 14) return;
    Animal_info& p = animals()[n];
    const s32 slot = mNpc_AddedSlot(p.id.npc_id);
    // An added villager cannot travel without its data: it stays.
    if (slot >= 0 && in_data == nullptr) return;
    p.moved = 0;
    mNpc_CopyAnimalInfo(in, &p);
    mNpc_DestroyHouse(mNpc_HomeOf(&p));
    if (slot >= 0) {
        // The compressed block has to be copied before release_data gives up its slot, and both
        // need the id that mNpc_ClearAnimalInfo wipes afterwards.
        std::memcpy(in_data, added_area() + 4 + mNpc_ADDED_DATA_SIZE * slot, mNpc_ADDED_DATA_SIZE);
        release_data(p);
    }
    mNpc_ClearAnimalInfo(&p);
    mNpc_ClearRelationPointOthers(n);
    Save_Set(remove_animal_no, 255);
    mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
}

// Settles the travelling villager in the visited town. Each refusal returns with in->moved still
// 0, and on that value mNpc_SetReturnAnimal puts the villager back into its home town; only a
// completed move sets it to 1.
void take_in(Animal_info* in, const void* in_data) {
    if (in == nullptr || mNpc_CheckFreeAnimalPersonalID(&in->id) || in->moved) return;
    if (!mNpc_AnimalInfoInRange(in)) {
        pc_log("[PC] villagers: the travelling villager %04X has values out of range; it is not taken in\n",
               in->id.npc_id);
        return;
    }
    if (belongs_here(in) || camp_visitor(in->id.npc_id) || mCD_castingoff_mura_chk() == 1) return;
    const bool added = mNpc_IsAddedId(in->id.npc_id);
    s32 r = mNpc_GetFreeAnimalInfo(animals(), ANIMAL_NUM_MAX);
    const bool full = r < 0;
    if (full) {
        r = mNpc_GetGoodbyAnimalIdx(-1);
        if (r < 0) r = 0;
    }
    // Everything that can refuse is decided before anybody is sent away.
    s32 h = -1;
    if (added) {
        // Only a full town evicts record r, so only then may the slot of that record's own
        // villager be counted on. A free record passes -1 and depends on a free slot.
        h = data_slot_for(full ? r : -1);
        if (h < 0 || in_data == nullptr) {
            pc_log("[PC] villagers: no free data slot for the travelling villager %04X; it goes home\n",
                   in->id.npc_id);
            return;
        }
    }
    Animal_info& rec = animals()[r];
    if (full) {
        mNpc_DestroyHouse(mNpc_HomeOf(&rec));
        mNpc_SetGoodbyAnimalMail(&rec);
        mNpc_SendRegisteredGoodbyMail();
        release_data(rec);
        mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
        // The planned leaver is stored as a record index. Record r is about to hold the newcomer,
        // who would otherwise inherit the plan to leave.
        if (Save_Get(remove_animal_no) == r) Save_Set(remove_animal_no, 255);
    }
    if (added) {
        // The id follows the slot: slot 3 gives mNpc_ADDED_FIRST + 3. It is changed in the travel
        // record itself, so the copies made below, for the town and for the visitor, carry the new
        // id.
        in->id.npc_id = static_cast<u16>(mNpc_ADDED_FIRST + h);
        store_data(h, in_data);
        mAN_regist_add_npc_info();
    }
    mNpc_ClearAnimalInfo(&rec);
    mNpc_CopyAnimalInfo(&rec, in);
    // 0xFF in the home fields marks a villager without a house. mNpc_ClearJustRemoveAnimal relies
    // on it to tell that the newcomer has not settled yet.
    rec.home_block_x = rec.home_block_z = rec.home_ut_x = rec.home_ut_z = 0xFF;
    rec.moved = 0;
    if (const Private_info* visitor = common_data.now_private) {
        std::memcpy(rec.previous_land_name, visitor->personal_id.land_name, LAND_NAME_LEN);
        rec.previous_land_id = visitor->personal_id.land_id;
    }
    mQst_ClearContest(&rec.contest);
    mMpswd_ClearHPMail(rec.hp_mail, 4);
    in->moved = 1;
    // The visitor carries home who moved and to which town; record_move later reads this land
    // name.
    if (Private_info* visitor = common_data.now_private) {
        mNpc_CopyAnimalPersonalID(&visitor->foreigner_animal.id, &in->id);
        mLd_GetLandName(visitor->foreigner_animal.land_name);
    }
    mNpc_SetHaveAppeared(rec.id.npc_id);
    mNpc_ClearRelationPointOthers(r);
    set_today(&Save_Get(remove_history));
    mNpc_AddNowNpcMax(&Save_Get(now_npc_max));
    l_mnpc_just_taken = r;
    mNpc_CopyAnimalPersonalID(&l_mnpc_just_taken_id, &rec.id);
}

// Notes in the home town that its villager now lives elsewhere. Return_animal is filled only for
// ids from 0xE000 up to mNpc_ADDED_FIRST, so an added villager updates just the last-removed id
// and land name.
void record_move(const Animal_info* in) {
    if (in->id.npc_id >= 0xE000 && in->id.npc_id < mNpc_ADDED_FIRST) {
        Return_animal& ret = Save_Get(return_animal);
        ret.npc_id = in->id.npc_id;
        ret.talk_bits = 0;
        ret.visit_flag = 0;
        ret.move_time = common_data.time.now_time;
    }
    mNpc_CopyAnimalPersonalID(&Save_Get(last_remove_animal), &in->id);
    if (const Private_info* p = common_data.now_private) {
        std::memcpy(Save_Get(last_remove_land_name), p->foreigner_animal.land_name, LAND_NAME_LEN);
    }
}

// Frees record r for the villager coming back: its house, its data and its
// place in the living maximum.
void vacate(s32 r) {
    Animal_info& a = animals()[r];
    mNpc_DestroyHouse(mNpc_HomeOf(&a));
    release_data(a);
    mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
    if (Save_Get(remove_animal_no) == r) Save_Set(remove_animal_no, 255);
}

// Puts a villager that found no new town back into this one. It takes its own old record if that
// is still here, else a free record, else the record of a villager who is sent away. The record
// must be followed directly in memory by the compressed data, which is read from there for an
// added villager.
void come_back(Animal_info* in) {
    const u8* data = reinterpret_cast<const u8*>(in) + sizeof(Animal_info);
    const bool added = mNpc_IsAddedId(in->id.npc_id);
    s32 r = mNpc_SearchAnimalPersonalID_com(&in->id, animals(), ANIMAL_NUM_MAX);
    enum { SAME, FREE, GOODBYE } how = SAME;
    if (r < 0 && mNpc_GetAnimalNum() < ANIMAL_NUM_MAX) {
        r = mNpc_GetFreeAnimalInfo(animals(), ANIMAL_NUM_MAX);
        how = FREE;
    }
    if (r < 0) {
        const s32 exclude = Save_Get(scene_no) == 27 ? common_data.scene_npc_idx : -1;
        r = mNpc_GetGoodbyAnimalIdx(exclude);
        if (r < 0) r = 0;
        how = GOODBYE;
    }
    s32 h = -1;
    if (added) {
        // The slot is settled before any mail, house or record is touched, so this return leaves
        // the town as it was.
        h = data_slot_for(how == FREE ? -1 : r);
        if (h < 0) {
            pc_log("[PC] villagers: no free data slot for the returning villager %04X; the town keeps its villagers\n",
                   in->id.npc_id);
            return;
        }
    }
    // The farewell mail is made from the record, so it comes before vacate and the clearing.
    if (how == GOODBYE) mNpc_SetGoodbyAnimalMail(&animals()[r]);
    if (how != FREE) vacate(r);
    Animal_info& rec = animals()[r];
    mNpc_ClearAnimalInfo(&rec);
    if (added) {
        in->id.npc_id = static_cast<u16>(mNpc_ADDED_FIRST + h);
        store_data(h, data);
        mAN_regist_add_npc_info();
    }
    mNpc_CopyAnimalInfo(&rec, in);
    rec.moved = 0;
    mNpc_ClearRelationPointOthers(r);
    // Home blocks are stored counting from 1 and the home unit lies one row below the house item.
    // Home block (3, 2) with unit (5, 8) tests block (2, 1), unit (5, 7). A home of 0xFF becomes
    // block 254, fails the range test and stays without a house.
    const s32 bx = rec.home_block_x - 1, bz = rec.home_block_z - 1, ux = rec.home_ut_x, uz = rec.home_ut_z - 1;
    if (mNpc_CheckBuildHouse(bx, bz, ux, uz)) {
        mNpc_BuildHouseBeforeFieldct(rec.id.npc_id, bx, bz, ux, uz);
    } else {
        rec.home_block_x = rec.home_block_z = rec.home_ut_x = rec.home_ut_z = 0xFF;
    }
    u8& max = Save_Get(now_npc_max);
    if (max < ANIMAL_NUM_MAX) max++;
}

}  // namespace

// One entry point for both ends of the journey: a visiting player's villager is taken in, while at
// home mode 1 packs the leaver. The remembered newcomer is reset first, so a later
// mNpc_ClearJustRemoveAnimal cannot drop one from an earlier call.
void mNpc_GetRemoveAnimal(Animal_info* in, void* in_data, s32 mode) {
    l_mnpc_just_taken = -1;
    if (mLd_PlayerManKindCheck()) {
        take_in(in, in_data);
    } else if (mode == 1 && in != nullptr) {
        pack_leaver(in, in_data);
    }
}

// Drops the newcomer from the running town again. The record must still hold the same id and have
// no home block; otherwise it is left alone. The index is reset at once, so a second call does
// nothing.
void mNpc_ClearJustRemoveAnimal(void) {
    const s32 r = l_mnpc_just_taken;
    l_mnpc_just_taken = -1;
    if (r < 0) return;
    Animal_info& a = animals()[r];
    if (!mNpc_CheckCmpAnimalPersonalID(&a.id, &l_mnpc_just_taken_id)) return;
    if (a.home_block_x != 0xFF || a.home_block_z != 0xFF) return;
    release_data(a);
    mNpc_ClearAnimalInfo(&a);
    mNpc_SubNowNpcMax(&Save_Get(now_npc_max));
}

// Blocks count from 0 in a grid 5 wide and 6 deep, with 16 by 16 units each. Block (2, 1), unit
// (5, 7) reads fg[7][117], and only items 0x5810 to 0x5824 answer 1.
s32 mNpc_CheckBuildHouse(s32 block_x, s32 block_z, s32 unit_x, s32 unit_z) {
    if (block_x < 0 || block_x > 4 || block_z < 0 || block_z > 5) return 0;
    if (unit_x < 0 || unit_x > 15 || unit_z < 0 || unit_z > 15) return 0;
    const u16 item = Save_Get(fg)[block_z * 5 + block_x][unit_x + 16 * unit_z];
    return item >= 0x5810 && item <= 0x5824 ? 1 : 0;
}

// Settles the journey once the player is home. The travel record is cleared on both paths, so a
// repeated call finds a free id and returns.
void mNpc_SetReturnAnimal(Animal_info* in) {
    if (in == nullptr || mLd_PlayerManKindCheck() || mNpc_CheckFreeAnimalPersonalID(&in->id)) return;
    if (in->moved) {
        record_move(in);
    } else {
        come_back(in);
    }
    mNpc_ClearAnimalInfo(in);
}
