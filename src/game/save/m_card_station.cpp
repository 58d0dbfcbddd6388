// Travel between towns: the station's check of the other card, and the
// arrival hook the play scene calls when it ends.
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_station.h"
#include "m_card_pc_hooks.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "submenu/m_notice.h"
#include "m_flashrom.h"
#include "m_land_repair.h"
#include "m_land.h"
#include "player_records/m_private.h"
#include "frame/play_neighbours.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_npc_name.h"
#include "field/m_island.h"
#include "camera_events/m_event.h"
#include "services/m_time.h"
#include "services/lb_rtc.h"
#include "frame/graph.h"
#include "field/m_all_grow.h"
#include "field/m_cockroach.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "sound/s_audio.h"
#include "start_neighbours.h"
#include "sdk/os.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Runs three jobs of town travel as step tables, one step a call, over the shared l_memMgr:
// checking the other card, saving a passport trip and saving a trip to the other card's town. A
// step returns 0 to be called again, 1 when it has finished and -1 on failure, and leaves its code
// in work[0]. Both trips go through drive_trip. The next-town trip fills l_keepSave and
// l_keepDiary, and mCD_toNextLand later installs them over a cleared common_data, so it must run
// after that trip has succeeded. The passport trip borrows l_keepSave only to hold its own town
// image while the work buffer carries the passport.
void mQst_ClearLostQuest(void);

// The destination's diary between the trip and the arrival. The load step fills it and
// mCD_toNextLand uses it only when its checksum is 0.
u8 l_keepDiary[mCD_DIARY_SIZE];

namespace {

constexpr s32 kNoSound = 2;
// One past the last index of kCheckSteps. A step that sets this and returns 1 ends the check; any
// other 1 only means that the next call runs another step.
constexpr s32 kDone = 5;

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }
// The answer code lives in work[0] of the control record, so it outlasts the step that set it.
// Both the check and the trips read it back once a step has ended the run.
s32& err(mCD_proc_ctrl* c) { return c->work[0]; }

s32 st_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_bg_get_area_common(m, c, mCD_FILE_LAND, kNoSound);
    if (r != 0) err(c) = mCD_RESULT_NO_CARD;
    return r;
}

// Finds the card holding the current town, then turns m->slot to the other one, which the later
// check steps examine. With the town in slot 0, they look at slot 1.
s32 st_check_this_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND;
    m->length = mCD_get_size(mCD_FILE_LAND);
    if (mCD_get_this_land_slot_no_kestro(m) == 1 && slot_ok(m->slot)) {
        m->slot = m->slot == 0 ? 1 : 0;
        c->step++;
        return 1;
    }
    err(c) = mCD_RESULT_NO_CARD;
    // When the search left a slot behind, a wrong device or an unusable card there is reported as
    // such, since it tells the player more than the plain no-card answer.
    if (slot_ok(m->slot)) {
        const s32 code = m->cards[m->slot].code;
        if (code == mCD_RESULT_WRONG_DEVICE || code == mCD_RESULT_NOT_USABLE) err(c) = code;
    }
    return -1;
}

// These two tests sort travellers by start condition. With the kind check true, condition 3 may
// not go on to another town, conditions 4 and 5 take the resident's passport check, and the rest
// must have the passport file they came with on the card.
bool visitor_after_passport(void) { return l_mcd_keep_startCond == 3 && mLd_PlayerManKindCheck(); }
bool visitor_needing_passport(void) {
    return mLd_PlayerManKindCheck() && l_mcd_keep_startCond != 4 && l_mcd_keep_startCond != 5;
}

// Tries the main town part and then the backup, and takes the first that passes. A usable town
// ends the check with code 1. If neither part could be read at all, the card may still serve for a
// passport, and the step moves on to one of the two passport checks.
s32 st_check_next_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    mCD_memMgr_card& card = m->cards[m->slot];
    std::memset(m->buf, 0, m->length);
    // Counts only parts that could not be loaded, not parts that loaded but were refused. A main
    // part with a bad checksum and an unreadable backup give 1, so the passport checks are not
    // reached and the last code set stands.
    s32 failed = 0;
    for (s32 part = mCD_FILE_LAND; part <= mCD_FILE_LAND_BACKUP; part++) {
        if (mCD_load_file(m->buf, part, m->slot, &card.result) != 1) {
            err(c) = mCD_TransErrorCode(card.result);
            failed++;
            continue;
        }
        const u16 id = mCD_GetImageLandId(m->buf);
        mFRm_chk_t header;
        std::memcpy(&header, m->buf, sizeof header);
        // All three must hold: the whole image sums to 0, its town id is valid, and the header
        // belongs to that id. A part that fails any of them gets code 17 and the loop goes on to
        // the next part.
        if (mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) != 0 || !mLd_CheckId(id) ||
            !mFRm_CheckSaveData_common(&header, id)) {
            err(c) = 17;
            continue;
        }
        // The other card holds this same town, so there is nowhere to travel to. This ends the
        // check at once, without trying the backup.
        if (mLd_CheckThisLand(m->buf + 20, id)) {
            err(c) = mCD_RESULT_NO_SPACE;
            return -1;
        }
        if (visitor_after_passport()) {
            err(c) = 19;
            return -1;
        }
        err(c) = 1;
        c->step = kDone;
        return 1;
    }
    // Both parts failed to load. The sector size is tested before the load result, because a card
    // with another sector size cannot be used whatever the read said.
    if (failed == 2) {
        if (mCD_check_sector_size(CARD_SECTOR_SIZE, m->slot) == 0) {
            err(c) = mCD_RESULT_NOT_USABLE;
            return -1;
        }
        switch (card.result) {
        case -13:
        case -6: err(c) = mCD_RESULT_BROKEN; return -1;
        case -5: err(c) = 3; return -1;
        case -3: err(c) = 23; return -1;
        case -2: err(c) = mCD_RESULT_WRONG_DEVICE; return -1;
        // Other results, such as a town file that is simply absent, are no card fault. They fall
        // through to the choice between step 3, the visitor's existing passport, and step 4, the
        // resident's passport or room for one.
        default: break;
        }
        c->step = visitor_needing_passport() ? 3 : 4;
        return 1;
    }
    return -1;
}

// Looks for the passport file the visitor arrived with, by the name kept in l_mcd_card_private.
// Success is code 0 with that name in m->file_name, where the passport trip later finds it. No new
// file is considered here, so a missing passport gives 19.
s32 st_check_foreigner(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    m->part_row = mCD_FILE_PASSPORT;
    m->length = mCD_get_size(mCD_FILE_PASSPORT);
    // A card file name may fill all 32 bytes without a terminator, so the copy has one byte more,
    // which stays zero.
    char name[33] = {};
    std::memcpy(name, l_mcd_card_private.name, 32);
    mCD_memMgr_card& card = m->cards[m->slot];
    if (name[0] != 0 &&
        mCD_read_fg(m->buf, name, static_cast<s32>(m->length), static_cast<s32>(mCD_get_offset(mCD_FILE_PASSPORT)),
                    m->slot, &card.result) == 1) {
        std::memcpy(m->file_name, l_mcd_card_private.name, sizeof m->file_name);
        err(c) = 0;
        c->step = kDone;
        return 1;
    }
    err(c) = card.result == -2 ? mCD_RESULT_WRONG_DEVICE : 19;
    return -1;
}

// A resident: the player's own passport file on the other card, or room
// for a new one.
s32 st_check_passport(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Success has two codes: 20 when a passport with this player's personal id is found, and 0
    // when there is none but one could be created. ps_check_slot relies on the difference to
    // decide whether a file must be made.
    Private_info* priv = common_data.now_private;
    if (!m->buf || !slot_ok(m->slot) || priv == nullptr) {
        err(c) = 23;
        return -1;
    }
    const s32 slot = m->slot;
    mCD_memMgr_card& card = m->cards[slot];
    if (!card.workArea || mCD_check_card(&card.result, CARD_SECTOR_SIZE, slot) != 1) {
        err(c) = card.result == -2 ? mCD_RESULT_WRONG_DEVICE : 23;
        return -1;
    }
    const s32 mount = CARDMount(slot, card.workArea, nullptr);
    // Result -6, a broken file system, is let through because CARDCheck below is the call that
    // verifies and repairs it. From here on the card is mounted, so each way out has to unmount
    // it.
    if (mount != CARD_RESULT_READY && mount != -6) {
        err(c) = mount == -13 ? mCD_RESULT_BROKEN : 23;
        CARDUnmount(slot);
        return -1;
    }
    s32 answer = -1;
    if (CARDCheck(slot) != CARD_RESULT_READY) {
        err(c) = 3;
    } else {
        const u32 size = mCD_get_size(mCD_FILE_PASSPORT);
        // Goes through the directory by file number and skips entries that are not readable
        // passports or whose record has a bad checksum. The loop ends at the first record whose
        // personal id matches, and that file's name is kept for the later write.
        for (s32 no = 0; no < CARD_MAX_FILE && answer < 0; no++) {
            CARDStatus st;
            if (!mCD_ReadPassportNo(slot, no, m->buf, &st) ||
                mFRm_ReturnCheckSum(m->buf + mCD_PASSPORT_RECORD, mCD_PASSPORT_RECORD_SIZE) != 0)
                continue;
            Personal_id pid;
            std::memcpy(&pid, m->buf + mCD_PASSPORT_RECORD + mCD_FOREIGNER_PRIVATE, sizeof pid);
            if (!mPr_CheckCmpPersonalID(&pid, &priv->personal_id)) continue;
            std::memcpy(m->file_name, st.fileName, sizeof m->file_name);
            err(c) = 20;
            c->step = kDone;
            answer = 1;
        }
        // No passport of this player was found, so a new file must be possible: enough free bytes,
        // no town on the card and a free directory entry. The tests run in that order, and the
        // first that fails names the reason.
        if (answer < 0) {
            s32 free_bytes = 0, free_files = 0;
            if (CARDFreeBlocks(slot, &free_bytes, &free_files) != CARD_RESULT_READY) {
                err(c) = 23;
            } else if (free_bytes < static_cast<s32>(size)) {
                err(c) = mCD_RESULT_NO_SPACE;
            } else if (mCD_check_Land_exist_com(slot)) {
                err(c) = mCD_RESULT_LAND_EXISTS;
            } else if (mCD_get_file_num_com(slot) < CARD_MAX_FILE) {
                err(c) = 0;
                c->step = kDone;
                answer = 1;
            } else {
                err(c) = mCD_RESULT_NO_FILE_ENTRY;
            }
        }
    }
    CARDUnmount(slot);
    return answer;
}

const mCD_proc_step kCheckSteps[] = {st_get_area, st_check_this_land, st_check_next_land, st_check_foreigner,
                                     st_check_passport};

}  // namespace

// Runs one step per call and returns mCD_RESULT_BUSY until a step fails or reaches kDone. Success
// and failure both come back through the same code, so the caller tells them apart by value: 1 for
// a town, 0 or 20 for a passport. out_slot is written only when a step ends the check.
s32 mCD_CheckStation_bg(s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_b;
    // Set afresh on each call, so a step that fails without choosing a code reports no card rather
    // than a leftover from an earlier step.
    err(c) = mCD_RESULT_NO_CARD;
    if (c->step > 4) {
        mCD_ClearMemMgr_com2(m);
        return mCD_RESULT_NO_CARD;
    }
    const s32 r = kCheckSteps[c->step](m, c);
    if (r == -1 || (r == 1 && c->step == kDone)) {
        *out_slot = m->slot;
        // The code is read out before the clear, since it is stored inside the manager being
        // cleared.
        const s32 answer = err(c);
        mCD_ClearMemMgr_com2(m);
        return answer;
    }
    return mCD_RESULT_BUSY;
}

namespace {

// A kept town image is outside input (another console's card): it is taken
// only with a valid id, a header of this game for that id, a known version
// and a good checksum.
bool kept_image_usable(const u8* image) {
    const u16 id = mCD_GetImageLandId(image);
    mFRm_chk_t header;
    std::memcpy(&header, image, sizeof header);
    return mLd_CheckId(id) && mFRm_CheckSaveData_common(&header, id) && (header.version == 5 || header.version == 6) &&
           mFRm_ReturnCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE) == 0;
}

}  // namespace

// Usable means both that the trip set the flag and that the bytes still pass the checks. The flag
// matters because the passport trip also writes a town image into l_keepSave without raising it.
s32 mCD_KeptLandUsable(void) { return l_keepSave_set == 1 && kept_image_usable(l_keepSave) ? 1 : 0; }

// Swaps the running town for the kept one. Nothing is touched unless the kept image passes its
// checks; then common_data is zeroed, a few values are put back, and the image is installed over
// it. The buffers are wiped at the end, so a second call finds no kept town and returns at once.
void mCD_toNextLand(void) {
    if (!mCD_KeptLandUsable()) return;

    // What survives the clear: the field and scene left, the actors queued
    // for the next scene, the clock and the scene change's bytes.
    const u16 last_field_id = common_data.last_field_id;
    const s32 last_scene_no = common_data.last_scene_no;
    const s16 profile_a = common_data.profile_no_a;
    const s16 profile_b = common_data.profile_no_b;
    const Game_time time = common_data.time;
    const u8 wipe_type = common_data.fade_in_wipe_type;
    const u8 wipe_rate = common_data.wipe_rate;
    const u8 fade_rate = common_data.fade_rate;
    const u8 field_type = common_data.field_type;
    const s32 scene_no = Save_Get(scene_no);
    const auto land_left = common_data.land_left;

    // Everything not copied to a local above is gone after this, including pointers such as
    // now_private. A new field that must survive the journey needs both a local before this line
    // and an assignment after it.
    std::memset(&common_data, 0, sizeof common_data);
    common_data.last_field_id = last_field_id;
    common_data.last_scene_no = last_scene_no;
    common_data.profile_no_a = profile_a;
    common_data.profile_no_b = profile_b;
    common_data.time = time;
    common_data.fade_in_wipe_type = wipe_type;
    common_data.wipe_rate = wipe_rate;
    common_data.fade_rate = fade_rate;
    common_data.field_type = field_type;
    common_data.land_left = land_left;
    // The arriving town, from another console's card or the SD card, is
    // installed as every loaded town is: mended where it holds what the game
    // never writes, and a version-5 image's save time given to the board.
    mFRm_InstallLandImage(l_keepSave);
    // Put back only after the install, because the scene number is part of the save data that the
    // arriving image has just replaced.
    Save_Get(scene_no) = scene_no;

    if (mCD_castingoff_mura_chk() != 1) mTM_rtcTime_limit_check();
    lbRTC_GetTime(&common_data.time.now_time);

    // The traveller is no resident here, so the player pointer goes to the travelling record
    // prepared before the trip instead of one of the town's own. Number 4 marks this state, and
    // nl_patch_home tests for it on the way home.
    common_data.now_private = mCD_GetSaveFilePrivateP();
    common_data.player_no = 4;

    // What follows drops state tied to the town left behind, such as events, visit markers,
    // schedules, cached names and the card tables, so that none of it is applied to the new town.
    mTM_clear_renew_is();
    mEv_ClearEventInfo();
    mEv_toland_clear_common();
    mNtc_clear_visit_markers();
    mNpc_ClearInAnimal();
    mNpc_FirstClearGoodbyMail();
    mCD_ClearCardPrivateTable_com(l_mcd_card_private_table, mCD_CARD_PRIVATE_NUM);
    mQst_ClearGrabItemInfo();
    std::memset(common_data.npc_schedule, 0, sizeof common_data.npc_schedule);
    mISL_ClearKeepIsland();
    common_data.letter_scan_no[0] = 0;
    common_data.letter_scan_no[1] = 0;
    mNpc_ClearCacheName();
    mAN_regist_add_npc_info();

    mCD_StartSetCardBgInfo();
    mCD_ClearMemMgr();
    mCD_ClearKeepLand();
    mCD_ClearCardPrivateTable_com(&l_mcd_card_private, 1);
    mCD_ClearNoLandProtectCode(l_keep_noLandCode);
    mCD_ClearErrInfo();

    common_data.submenu_first = 1;
    std::memset(l_keepSave, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    l_keepSave_set = 0;

    // The destination's own diary, when the station brought a whole one.
    if (mFRm_ReturnCheckSum(l_keepDiary, mCD_DIARY_SIZE) == 0) {
        // The checksum only shows that the diary arrived whole, so its contents are also mended
        // before they go to the game's store. A diary that fails the sum is not stored at all.
        mFRm_RepairDiary(l_keepDiary);
        mCD_save_data_main_to_aram(l_keepDiary, mCD_DIARY_SIZE, 2);
    }
    // Leaves the buffer as valid empty diaries rather than as plain zeros.
    std::memset(l_keepDiary, 0, sizeof l_keepDiary);
    mCD_set_init_diary_data(l_keepDiary);
}

// The passport trip: the traveller's passport file goes to the other card
// and is committed before the town's main part drops the belongings, so a
// power cut at any point leaves them in one file or the other.
namespace {

constexpr char kPassportPrefix[] = "PellavineIvra_PL_";
constexpr s32 kPassportNumbers = 127;
constexpr s32 kPsDone = 16;
// The index of ps_set_data in kPassportSteps. drive_trip compares against it to know whether the
// villager hand-over may have happened, so it must move with the table.
constexpr s32 kPsSetData = 5;
// A background card operation run to its end within one step.
constexpr s32 kBgCallsMax = 100;

struct PassportSave {
    s32 town_slot;
    s32 exists;   // the player's own passport is already on the other card
    s32 created;  // this save created the passport file
    s32 town_written;
};
// State of the running trip that the card manager has no room for. ps_this_land also sets
// town_slot for the next-town trip, and ps_release resets the record when either trip ends.
PassportSave l_ps;

s32 other_slot(s32 slot) { return slot == 0 ? 1 : 0; }

s32 card_code(s32 result) {
    if (result == -13 || result == -6) return mCD_RESULT_BROKEN;
    if (result == -3 || result == -2) return mCD_RESULT_NO_CARD;
    return mCD_RESULT_IO;
}

s32 ps_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Only the very first try of the first step turns the soft reset off, so that the player
    // cannot reset in the middle of the card writes. drive_trip turns it back on with the final
    // answer.
    if (m->area_tries == 0 && c->step == 0) SoftResetEnable = 0;
    const s32 r = mCD_bg_get_area_common(m, c, mCD_FILE_LAND, 0);
    if (r == -1) err(c) = mCD_RESULT_NO_CARD;
    return r;
}

s32 ps_this_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND;
    m->length = mCD_get_size(mCD_FILE_LAND);
    if (mCD_get_this_land_slot_no_kestro(m) == 1 && slot_ok(m->slot)) {
        l_ps.town_slot = m->slot;
        c->step++;
        return 1;
    }
    err(c) = mCD_RESULT_NO_CARD;
    if (slot_ok(m->slot)) {
        const s32 code = m->cards[m->slot].code;
        if (code == mCD_RESULT_WRONG_DEVICE || code == mCD_RESULT_NOT_USABLE) err(c) = code;
    }
    return -1;
}

// When one part of the town is broken and its good copy can be loaded, step 3 repairs it with
// m->slot still on the town's card. Otherwise step 3 is skipped and m->slot goes to the other card
// here, as the repair step would have done.
s32 ps_check_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const bool repair = mCD_check_broken_land(m) == 1 && mCD_repair_load_land(m) == 1;
    if (repair) {
        c->step = 3;
    } else {
        m->slot = other_slot(l_ps.town_slot);
        c->step = 4;
    }
    return 1;
}

}  // namespace

s32 mCD_SaveStatoin_NextLand_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // A failed repair is passed over: the good copy is still there.
    if (mCD_repair_land(m) == 0) return 0;
    m->slot = other_slot(m->slot);
    m->part_row = mCD_FILE_LAND;
    c->step++;
    return 1;
}

namespace {

// Reuses the station's own checks, so a card swapped since then is caught before anything is
// written. A visitor must already have a passport file; for a resident, code 20 means that one
// exists and 0 that one has to be made.
s32 ps_check_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 r;
    if (visitor_needing_passport()) {
        r = st_check_foreigner(m, c);
        if (r == 1 && err(c) != 0) r = -1;
        l_ps.exists = 1;
    } else {
        r = st_check_passport(m, c);
        l_ps.exists = err(c) == 20 ? 1 : 0;
    }
    if (r != 1) return -1;
    // The check's code has served its purpose. Resetting it keeps a 20 from being reported as the
    // cause of some later failure.
    err(c) = mCD_RESULT_NO_CARD;
    c->step = 5;
    return 1;
}

// What both trips do to the traveller before this town is saved: the
// house's last visit, the tickets out of the pockets, the reset code, the
// house size, the villager who leaves with the train, the lost quest item,
// and the passport record in memory made from the player whole.
void prepare_traveller(Private_info* priv) {
    // The order matters. The tickets and the lost quest item must be gone before the player is
    // copied into the record, and the callers empty the belongings only afterwards, so the record
    // holds them. The checksum comes last because it covers both the player and the villager.
    const s32 player_no = common_data.player_no;
    mCkRh_SavePlayTime(player_no);
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (priv->pockets[i] >= 0x2D30 && priv->pockets[i] <= 0x2D34) mPr_SetPossessionItem(priv, i, 0, 0);
    }
    mCD_ClearResetCode();
    if (player_no >= 0 && player_no < PLAYER_NUM) mHm_KeepHouseSize(player_no);
    // A visited host's folder in slot B hands no villager over.
    Animal_info* in = mNpc_GetInAnimalP();
    if (pc_card_slot_b_is_net()) {
        mNpc_ClearInAnimal();
    } else {
        // The second argument points at the villager's data directly behind its main record. The
        // two blocks are copied with the same split further down, into separate places in the
        // passport record.
        mNpc_GetRemoveAnimal(in, in ? reinterpret_cast<u8*>(in) + mCD_FOREIGNER_ANIMAL_SIZE : nullptr, 1);
    }
    mQst_ClearLostQuest();

    std::memset(l_mcd_foreigner_file, 0, sizeof l_mcd_foreigner_file);
    std::memcpy(mCD_GetSaveFilePrivateP(), priv, sizeof(Private_info));
    if (in != nullptr) {
        const u8* src = reinterpret_cast<const u8*>(in);
        std::memcpy(l_mcd_foreigner_file + mCD_FOREIGNER_ANIMAL, src, mCD_FOREIGNER_ANIMAL_SIZE);
        std::memcpy(l_mcd_foreigner_file + mCD_FOREIGNER_ANIMAL_DATA, src + mCD_FOREIGNER_ANIMAL_SIZE,
                    mCD_FOREIGNER_ANIMAL_DATA_SIZE);
    }
    mCD_SetForeignerChecksum();
}

s32 ps_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    Private_info* priv = common_data.now_private;
    if (!m->buf || priv == nullptr) {
        err(c) = mCD_RESULT_NO_CARD;
        return -1;
    }
    // Must run before the belongings are cleared below, as it copies the player whole into the
    // passport record. After that the town image is built without them, so once both files are
    // written only the passport has them.
    prepare_traveller(priv);

    if (!mLd_PlayerManKindCheck()) {
        priv->in_town = 0;
        // The belongings go into m->keep as they are cleared, and keep_taken records that they
        // did, so ps_failure can hand them back if the trip fails.
        mCD_ClearPrivateItem(priv, &m->keep);
        m->keep_taken = 1;
    }
    mAGrw_ClearMoneyStoneShineGround();
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();

    std::memset(m->buf, 0, mCD_get_size(mCD_FILE_LAND));
    mCD_MakeLandImage(m->buf);
    // The work buffer is about to be reused for the passport, so the finished town image waits in
    // l_keepSave until ps_set_status copies it back.
    std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);

    m->slot = other_slot(l_ps.town_slot);
    m->part_row = mCD_FILE_PASSPORT;
    // An existing passport already has its name in m->file_name, so steps 6 and 7, which choose a
    // name and create the file, are passed over.
    c->step = l_ps.exists ? 8 : 6;
    return 1;
}

// Marks the numbers in use by passport files on the card and takes the lowest free one. With 0, 1
// and 3 taken, the new file gets number 2, written straight after the prefix. The name buffer is
// zeroed first so that no bytes of an older name remain.
s32 ps_make_file_name(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = m->slot;
    mCD_memMgr_card& card = m->cards[slot];
    bool used[kPassportNumbers] = {};
    if (card.workArea && mCD_check_card(&card.result, CARD_SECTOR_SIZE, slot) == 1) {
        const s32 mount = CARDMount(slot, card.workArea, nullptr);
        if ((mount == CARD_RESULT_READY || mount == -6) && CARDCheck(slot) == CARD_RESULT_READY) {
            for (s32 no = 0; no < CARD_MAX_FILE; no++) {
                CARDStatus st;
                if (CARDGetStatus(slot, no, &st) != CARD_RESULT_READY || !mCD_CheckPassportFileStatus(&st)) continue;
                char name[CARD_FILENAME_MAX + 1] = {};
                std::memcpy(name, st.fileName, CARD_FILENAME_MAX);
                const s32 idx = mCD_GetPassportFileIdx(name);
                if (idx >= 0 && idx < kPassportNumbers) used[idx] = true;
            }
        }
        CARDUnmount(slot);
    }
    s32 number = 0;
    while (number < kPassportNumbers && used[number]) number++;
    if (number == kPassportNumbers) {
        // Every number is taken: nothing is created and no town part changes.
        err(c) = mCD_RESULT_NO_FILE_ENTRY;
        return -1;
    }
    std::memset(m->file_name, 0, sizeof m->file_name);
    std::memcpy(m->file_name, kPassportPrefix, sizeof kPassportPrefix - 1);
    mCD_set_number_str(m->file_name + sizeof kPassportPrefix - 1, number);
    c->step = 7;
    return 1;
}

s32 ps_create_file(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    // Creation runs in the background: 0 means still working, and the same step is called again.
    // The created flag is set only on success, so a failed creation does not lead to an erase of
    // some other file.
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 file_no = 0;
    const s32 r = mCD_create_file_bg(m->file_name, mCD_get_size(mCD_FILE_PASSPORT), m->slot, &card.result, &file_no);
    if (r == 0) return 0;
    if (r != 1) {
        err(c) = card_code(card.result);
        return -1;
    }
    l_ps.created = 1;
    c->step = 8;
    return 1;
}

// Best effort: a passport this save created goes again when the save
// cannot be finished.
void drop_created_passport(mCD_memMgr* m) {
    if (!l_ps.created) return;
    const s32 slot = other_slot(l_ps.town_slot);
    s32 result = 0, r = 0;
    // The erase is also a background operation, but the trip is already failing and has no later
    // step to wait in, so it is driven to its end here, with a cap of 100 calls in case it does
    // not finish.
    for (s32 i = 0; i < kBgCallsMax && r == 0; i++) r = mCD_erase_file_bg(m->file_name, slot, &result);
    if (r != 1) OSReport("station: the new passport file could not be removed (card result %d)\n", result);
    l_ps.created = 0;
}

s32 passport_failed(mCD_memMgr* m, mCD_proc_ctrl* c) {
    err(c) = card_code(m->cards[m->slot].result);
    drop_created_passport(m);
    return -1;
}

// Builds the file in the cleared buffer: icon data at the front, then the record at
// mCD_PASSPORT_RECORD. The record was made by prepare_traveller and already carries its checksum.
s32 ps_set_icon_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf) {
        err(c) = mCD_RESULT_IO;
        return -1;
    }
    m->part_row = mCD_FILE_PASSPORT;
    std::memset(m->buf, 0, mCD_get_size(mCD_FILE_PASSPORT));
    const Private_info* p = mCD_GetSaveFilePrivateP();
    mCD_set_passport_icon(m->buf, p->sex, p->face);
    std::memcpy(m->buf + mCD_PASSPORT_RECORD, l_mcd_foreigner_file, mCD_PASSPORT_RECORD_SIZE);
    c->step = 9;
    return 1;
}

s32 ps_write_passport(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    const s32 size = static_cast<s32>(mCD_get_size(mCD_FILE_PASSPORT));
    const s32 r = mCD_write_comp_bg(m->buf, m->file_name, size, size, 0, m->slot, &card.result);
    if (r == 0) return 0;
    if (r != 1) return passport_failed(m, c);
    c->step = 10;
    return 1;
}

s32 ps_get_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    const s32 r = mCD_get_file_status_bg(&card.status, m->file_name, m->slot, &card.result);
    if (r == 0) return 0;
    if (r != 1) return passport_failed(m, c);
    // The comment of a card file is two 32-byte strings, so with the comment at 0 the icon data
    // starts at 64. The banner change touches only the low two bits and leaves the other flags as
    // read.
    card.status.commentAddr = 0;
    card.status.iconAddr = 64;
    card.status.bannerFormat = static_cast<u8>((card.status.bannerFormat & ~3u) | 1);
    u16 format = 0, speed = 0;
    for (s32 f = 0; f < 8; f++) {
        // Each of the eight icon frames has two bits in both words. Setting 1 in each pair gives
        // 0x5555 for the format, and 2 in each pair gives 0xAAAA for the speed.
        format = static_cast<u16>(format | (1u << (2 * f)));
        speed = static_cast<u16>(speed | (2u << (2 * f)));
    }
    card.status.iconFormat = format;
    card.status.iconSpeed = speed;
    c->step = 11;
    return 1;
}

s32 ps_set_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    const s32 r = mCD_set_file_status_bg(&card.status, m->file_name, m->slot, &card.result);
    if (r == 0) return 0;
    if (r != 1) return passport_failed(m, c);
    // The passport is now complete on the other card, and only from here may the town be written
    // without the belongings. The slot returns to the town's card and the waiting town image goes
    // back into the buffer.
    m->passport_done = 1;
    m->slot = l_ps.town_slot;
    m->part_row = mCD_FILE_LAND;
    std::memcpy(m->buf, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
    c->step = 12;
    return 1;
}

s32 ps_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_write_whole_land_part(m, mCD_FILE_LAND);
    if (r == 0) return 0;
    if (r != 1) {
        // The town keeps its old save (belongings included); the passport
        // this save made would be a second copy of them.
        err(c) = card_code(m->cards[m->slot].result);
        m->passport_done = 0;
        drop_created_passport(m);
        return -1;
    }
    // The point of no return: the saved town no longer has the belongings. From now on ps_failure
    // answers 0 even if a later step fails, and the player's things stay out of memory.
    l_ps.town_written = 1;
    m->part_row = mCD_FILE_LAND_BACKUP;
    c->step = 13;
    return 1;
}

s32 ps_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_write_whole_land_part(m, mCD_FILE_LAND_BACKUP);
    if (r == 0) return 0;
    err(c) = 0;
    if (r != 1) {
        // The main part and the passport are committed: the trip is made.
        OSReport("station: the town's backup part was not written (card result %d)\n", m->cards[m->slot].result);
        // Jumps to the end and so skips the two steps for the other data as well. Returning 1 with
        // kPsDone makes drive_trip report success.
        c->step = kPsDone;
        return 1;
    }
    c->step++;
    return 1;
}

// The position in this table is the step number, and several steps assign c->step as a literal,
// such as 8 to skip file creation. Inserting or moving an entry means changing those numbers along
// with kPsSetData and kPsDone.
const mCD_proc_step kPassportSteps[] = {ps_get_area,
                                        ps_this_land,
                                        ps_check_repair,
                                        mCD_SaveStatoin_NextLand_repair_land,
                                        ps_check_slot,
                                        ps_set_data,
                                        ps_make_file_name,
                                        ps_create_file,
                                        ps_set_icon_data,
                                        ps_write_passport,
                                        ps_get_status,
                                        ps_set_status,
                                        ps_write_main,
                                        ps_write_bk,
                                        mCD_SaveHome_bg_set_others,
                                        mCD_SaveStation_NextLand_write_others};

void ps_release(mCD_memMgr* m, s32 answer, s32 slot) {
    // Common ending of both trips, for success and failure alike. The slot comes in as an argument
    // because clearing the manager and l_ps loses the stored ones. The last call is made only
    // after a success with a valid slot and when the traveller is not a visitor.
    sAdo_SysLevStop(71);
    const bool visitor = mLd_PlayerManKindCheck();
    mCD_ClearMemMgr_com2(m);
    l_ps = PassportSave{};
    if (answer == 0 && !visitor && slot_ok(slot)) mCD_create_ruvex_file(slot);
}

s32 ps_failure(mCD_memMgr* m, mCD_proc_ctrl* c, s32* out_slot) {
    *out_slot = m->slot;
    if (l_ps.town_written) return 0;
    // The town on the card still has its old save, so memory is brought back into line with it:
    // the player is in town again and has the belongings from the keep record.
    Private_info* priv = common_data.now_private;
    if (m->keep_taken && priv != nullptr) {
        priv->in_town = 1;
        mCD_ReplaceKeep(priv, &m->keep);
    }
    // A failure without a code becomes an I/O error, because 0 would be taken for success.
    return err(c) != 0 ? err(c) : mCD_RESULT_IO;
}

}  // namespace

// One list of fields serves both directions, so what is stored and what is restored stay the same.
// A new belonging must be added here and also cleared in mCD_ClearPrivateItem, or it would remain
// with the player after being kept.
void mCD_CopyKeep(Private_info* priv, mCD_private_keep* keep, bool to_keep) {
    auto move = [to_keep](void* record, void* kept, size_t size) {
        if (to_keep) std::memcpy(kept, record, size);
        else std::memcpy(record, kept, size);
    };
    move(priv->pockets, keep->pockets, sizeof keep->pockets);
    move(&priv->ticket_month, &keep->ticket_month, 1);
    move(&priv->ticket_count, &keep->ticket_count, 1);
    move(priv->pocket_cond, keep->pocket_cond, sizeof keep->pocket_cond);
    move(&priv->money, &keep->money, sizeof keep->money);
    move(priv->delivery, keep->delivery, sizeof keep->delivery);
    move(priv->errand, keep->errand, sizeof keep->errand);
    move(priv->mailbox, keep->mailbox, sizeof keep->mailbox);
    move(priv->ftr_order, keep->ftr_order, sizeof keep->ftr_order);
    move(&priv->remail, &keep->remail, sizeof keep->remail);
    move(&priv->foreigner_animal, &keep->animal_memory, sizeof keep->animal_memory);
}

// Stores the belongings before erasing them. With a null keep they are erased without a copy. The
// keep is marked valid only after the copy, which is what mCD_ReplaceKeep asks for before it
// writes anything back.
void mCD_ClearPrivateItem(Private_info* priv, mCD_private_keep* keep) {
    if (priv == nullptr) return;
    if (keep != nullptr) {
        std::memset(keep, 0, sizeof *keep);
        mCD_CopyKeep(priv, keep, true);
        keep->valid = 1;
    }
    std::memset(priv->pockets, 0, sizeof priv->pockets);
    priv->ticket_month = 0;
    priv->ticket_count = 0;
    std::memset(priv->pocket_cond, 0, sizeof priv->pocket_cond);
    priv->money = 0;
    std::memset(priv->delivery, 0, sizeof priv->delivery);
    std::memset(priv->errand, 0, sizeof priv->errand);
    std::memset(priv->mailbox, 0, sizeof priv->mailbox);
    std::memset(priv->ftr_order, 0, sizeof priv->ftr_order);
    std::memset(&priv->foreigner_animal, 0, sizeof priv->foreigner_animal);
    mNpc_ClearRemail(&priv->remail);
}

void mCD_ReplaceKeep(Private_info* priv, const mCD_private_keep* keep) {
    if (priv == nullptr || keep == nullptr || keep->valid != 1) return;
    // The cast does no harm to the const record: with to_keep false, the copy only reads from it.
    mCD_CopyKeep(priv, const_cast<mCD_private_keep*>(keep), false);
}

namespace {

using TripFailure = s32 (*)(mCD_memMgr*, mCD_proc_ctrl*, s32*);

// One call of a station trip: runs the step, holds the answer to the 112th
// call and gives the soft reset back with it. A failure from the set-data
// step on frees the villager records that the trip's villager hand-over
// left without a house.
s32 drive_trip(const mCD_proc_step* steps, s32 done, s32 set_data_step, TripFailure failure, s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    s32 held = 0;
    // Once an answer has been reached, no further step runs: calls either report busy or, when the
    // held answer is due, release everything and return it.
    switch (mCD_HeldAnswer(m, &held, out_slot)) {
    case 1: return mCD_RESULT_BUSY;
    case 2:
        ps_release(m, held, *out_slot);
        SoftResetEnable = 1;
        return held;
    }
    if (c->step >= done) {
        // The step is already past the table, so there is nothing to run. The arguments 1 and -1
        // keep ps_release from treating this as a successful save.
        ps_release(m, 1, -1);
        return 0;
    }
    // Taken before the step runs, since the step may change c->step and the test below needs to
    // know which one failed.
    const s32 start_step = c->step;
    const s32 r = steps[c->step](m, c);
    s32 answer;
    if (r == 1 && c->step == done) {
        *out_slot = l_ps.town_slot;
        answer = 0;
    } else if (r == -1) {
        answer = failure(m, c, out_slot);
        // Before the set-data step no villager has been handed over, so an earlier failure leaves
        // the villagers alone. A failure that the handler turned into 0 keeps the hand-over, as
        // the trip was made.
        if (answer != 0 && start_step >= set_data_step) mNpc_ClearJustRemoveAnimal();
    } else {
        return mCD_RESULT_BUSY;
    }
    if (mCD_HoldAnswer(m, answer, *out_slot)) return mCD_RESULT_BUSY;
    ps_release(m, answer, *out_slot);
    SoftResetEnable = 1;
    return answer;
}

// A passport trip whose failure still ended well names this town's slot.
s32 ps_failure_slot(mCD_memMgr* m, mCD_proc_ctrl* c, s32* out_slot) {
    const s32 answer = ps_failure(m, c, out_slot);
    if (answer == 0) *out_slot = l_ps.town_slot;
    return answer;
}

}  // namespace

s32 mCD_SaveStation_Passport_bg(s32* out_slot) {
    return drive_trip(kPassportSteps, kPsDone, kPsSetData, ps_failure_slot, out_slot);
}

// The trip to the town on the other card: that town is kept in memory for
// the arrival and this town is saved. The saved image keeps the traveller
// whole (belongings at home); in memory they travel in the keep record.
namespace {

constexpr s32 kNlDone = 12;
constexpr s32 kNlSetData = 6;

s32 nl_check_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = ps_check_repair(m, c);
    // Step 4 here is nl_get_next_land, which reads a town, so the part is named for it when the
    // repair is skipped. The repair step does the same when it runs.
    if (c->step == 4) m->part_row = mCD_FILE_LAND;
    return r;
}

}  // namespace

s32 mCD_NextLand_LoadFailedCode(s32 card_result) {
    switch (card_result) {
    case -13:
    case -6: return mCD_RESULT_BROKEN;
    case -5: return 3;
    case -3: return 23;
    case -2: return mCD_RESULT_WRONG_DEVICE;
    default: return l_mcd_keep_startCond == 3 ? 19 : 23;
    }
}

namespace {

// Applies the check's tests again, as the card may have changed since, and keeps the first good
// copy in l_keepSave. A copy of the current town is refused here too, but the backup is still
// tried. Raising l_keepSave_set is what later allows the arrival.
s32 nl_get_next_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 failed = 0;
    for (s32 part = mCD_FILE_LAND; part <= mCD_FILE_LAND_BACKUP; part++) {
        std::memset(m->buf, 0, mCD_get_size(mCD_FILE_LAND));
        if (mCD_load_file(m->buf, part, m->slot, &card.result) != 1) {
            failed++;
            continue;
        }
        const u16 id = mCD_GetImageLandId(m->buf);
        if (!kept_image_usable(m->buf)) {
            err(c) = 17;
            continue;
        }
        if (mLd_CheckThisLand(m->buf + 20, id)) {
            err(c) = 23;
            continue;
        }
        if (visitor_after_passport()) {
            err(c) = 19;
            return -1;
        }
        std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
        l_keepSave_set = 1;
        c->step++;
        return 1;
    }
    // Only two failed loads are explained by the card's result. If one copy was read and refused,
    // the code set for that refusal stands.
    if (failed == 2) err(c) = mCD_NextLand_LoadFailedCode(card.result);
    return -1;
}

}  // namespace

s32 mCD_SaveStation_NextLand_load_others(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // The destination's diary when part 0 of its file holds a good one,
    // else empty diaries: the trip goes on either way.
    std::memset(l_keepDiary, 0, sizeof l_keepDiary);
    mCD_set_init_diary_data(l_keepDiary);
    if (m->buf && slot_ok(m->slot)) {
        // A local result, so a missing diary does not overwrite the card result that the failure
        // codes are taken from.
        s32 result = 0;
        if (mCD_load_file(m->buf, mCD_FILE_LAND_HEADER, m->slot, &result) == 1 &&
            mFRm_ReturnCheckSum(m->buf + mCD_DIARY_OFFSET, mCD_DIARY_SIZE) == 0) {
            std::memcpy(l_keepDiary, m->buf + mCD_DIARY_OFFSET, mCD_DIARY_SIZE);
        }
    }
    // Reading from the destination is over, and the slot turns back to this town's card for the
    // saves that follow.
    m->slot = other_slot(m->slot);
    c->step++;
    return 1;
}

// Here the image is made before the belongings are cleared, the reverse of ps_set_data, since no
// passport file will carry them. The town on the card keeps the traveller whole, while in memory
// the things move into m->keep.
s32 mCD_SaveStation_NextLand_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    Private_info* priv = common_data.now_private;
    if (!m->buf || !slot_ok(m->slot) || priv == nullptr) {
        err(c) = mCD_RESULT_NO_CARD;
        return -1;
    }
    prepare_traveller(priv);

    mAGrw_ClearMoneyStoneShineGround();
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();

    // The town's image is made while the traveller is still whole: the
    // belongings live only in memory for the trip, and a lost trip must not
    // lose them.
    std::memset(m->buf, 0, mCD_get_size(mCD_FILE_LAND));
    mCD_MakeLandImage(m->buf);

    if (!mLd_PlayerManKindCheck()) {
        priv->in_town = 0;
        mCD_ClearPrivateItem(priv, &m->keep);
        m->keep_taken = 1;
    }
    // The town being left, for the next town to know where the traveller
    // came from.
    std::memcpy(common_data.land_left.land_name, Save_Get(land_name), LAND_NAME_LEN);
    // land_left is one of the values mCD_toNextLand carries across its clear, so the id, name and
    // residents recorded here are still known in the next town.
    common_data.land_left.land_id = Save_Get(land_id);
    for (s32 i = 0; i < PLAYER_NUM; i++) common_data.land_left.residents[i] = Save_Get(private_info)[i].personal_id;
    m->part_row = mCD_FILE_LAND;
    c->step++;
    return 1;
}

namespace {

// A town write step's answer from its write's (1 done, 0 busy, -1 failed):
// a failure records the card's code, a finished write moves the step on.
s32 next_land_written(mCD_memMgr* m, mCD_proc_ctrl* c, s32 written) {
    if (written == 0) return 0;
    if (written != 1) {
        err(c) = card_code(m->cards[m->slot].result);
        return -1;
    }
    c->step++;
    return 1;
}

}  // namespace

// Shares its error handling with the two writes after it through next_land_written. Unlike in the
// passport trip, a failed backup write ends this trip and the undo follows.
s32 mCD_SaveStation_NextLand_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = next_land_written(m, c, mCD_write_whole_land_part(m, mCD_FILE_LAND));
    if (r == 1) m->part_row = mCD_FILE_LAND_BACKUP;
    return r;
}

s32 mCD_SaveStation_NextLand_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    return next_land_written(m, c, mCD_write_whole_land_part(m, mCD_FILE_LAND_BACKUP));
}

// Last entry of the passport table and next to last of the next-town table, so advancing by one
// ends the first trip and leads to nl_patch_home in the second.
s32 mCD_SaveStation_NextLand_write_others(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = mCD_RESULT_IO;
        return -1;
    }
    m->part_row = mCD_FILE_LAND_HEADER;
    return next_land_written(m, c, mCD_write_land_part(m, mCD_FILE_LAND_HEADER, m->length));
}

// Returns the player to the state before the trip: in town, with the belongings from the keep. The
// destination's town and diary are dropped as well, so a failed trip cannot be followed by an
// arrival.
void mCD_SaveStation_NextLand_undo(void) {
    mCD_memMgr* m = &l_memMgr;
    Private_info* priv = common_data.now_private;
    if (m->keep_taken && priv != nullptr) {
        priv->in_town = 1;
        mCD_ReplaceKeep(priv, &m->keep);
    }
    mCD_ClearKeepLand();
    std::memset(l_keepDiary, 0, sizeof l_keepDiary);
    mCD_set_init_diary_data(l_keepDiary);
}

namespace {

// A visitor going home: the traveller as now is written into the home
// town's file at once, so the belongings are on a card before the trip.
s32 nl_patch_home(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (common_data.player_no == 4) {
        std::memcpy(m->buf, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
        // The patch works on a copy in the work buffer. l_keepSave takes it over only when both
        // town parts are written, so the installed town then matches the one on the card.
        if (mCD_PC_PatchTraveller(m->buf) == 1) {
            const s32 town = m->slot;
            m->slot = other_slot(town);
            bool ok = true;
            for (s32 row = mCD_FILE_LAND; row <= mCD_FILE_LAND_BACKUP && ok; row++) {
                s32 r = 0;
                // Each part is written to its end within this one step, with up to 100 calls.
                // Still being busy after that counts as a failure.
                for (s32 i = 0; i < kBgCallsMax && r == 0; i++) r = mCD_write_whole_land_part(m, row);
                ok = r == 1;
            }
            if (ok) {
                std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
            } else {
                OSReport("station: the traveller could not be written into the home town (card result %d)\n",
                         m->cards[m->slot].result);
            }
            m->slot = town;
        }
    }
    // The trip goes on whether or not the home town could be patched, since this town is already
    // saved. Failure is only logged, and the unpatched image stays for the arrival.
    err(c) = 0;
    c->step = kNlDone;
    return 1;
}

const mCD_proc_step kNextLandSteps[] = {ps_get_area,
                                        ps_this_land,
                                        nl_check_repair,
                                        mCD_SaveStatoin_NextLand_repair_land,
                                        nl_get_next_land,
                                        mCD_SaveStation_NextLand_load_others,
                                        mCD_SaveStation_NextLand_set_data,
                                        mCD_SaveStation_NextLand_write_main,
                                        mCD_SaveStation_NextLand_write_bk,
                                        mCD_SaveHome_bg_set_others,
                                        mCD_SaveStation_NextLand_write_others,
                                        nl_patch_home};

// The slot is taken from the manager first, so the caller learns which card the failing step was
// working on. Unlike ps_failure, this does not turn a late failure into success.
s32 nl_failure(mCD_memMgr* m, mCD_proc_ctrl* c, s32* out_slot) {
    *out_slot = m->slot;
    mCD_SaveStation_NextLand_undo();
    return err(c) != 0 ? err(c) : mCD_RESULT_IO;
}

}  // namespace

s32 mCD_SaveStation_NextLand_bg(s32* out_slot) {
    return drive_trip(kNextLandSteps, kNlDone, kNlSetData, nl_failure, out_slot);
}
