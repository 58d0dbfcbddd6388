// Travel between towns: the station's check of the other card, and the
// arrival hook the play scene calls when it ends.
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_station.h"
#include "m_card_work.h"
#include "m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "m_private.h"
#include "play_neighbours.h"
#include "m_quest_items.h"
#include "m_npc_name.h"
#include "m_island.h"
#include "m_event.h"
#include "m_time.h"
#include "lb_rtc.h"

#include <cstring>

namespace {

// Checks the other memory card before a trip and, on arrival, replaces the town in memory with the
// kept one. `mCD_CheckStation_bg` runs one entry of a step table per call, with its state in
// `l_memMgr`: it finds the present town's card, turns to the other slot and looks for a town
// there, then for a passport or room for one. `mCD_toNextLand` is separate and works from
// `l_keepSave`, which must hold a valid image.
constexpr s32 kNoSound = 2;
constexpr s32 kDone = 5;

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }
// The code a step leaves as the final answer. `mCD_CheckStation_bg` resets it before each step, so
// a code from an earlier call does not last and the step that ends the check must set its own.
s32& err(mCD_proc_ctrl* c) { return c->work[0]; }

u16 image_land_id(const u8* image) {
    u16 id;
    std::memcpy(&id, image + 28, sizeof id);
    return id;
}

s32 st_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_bg_get_area_common(m, c, mCD_FILE_LAND, kNoSound);
    if (r != 0) err(c) = mCD_RESULT_NO_CARD;
    return r;
}

s32 st_check_this_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // The next step clears the buffer by this length, so it relies on this step having run.
    m->part_row = mCD_FILE_LAND;
    m->length = mCD_get_size(mCD_FILE_LAND);
    if (mCD_get_this_land_slot_no_kestro(m) == 1 && slot_ok(m->slot)) {
        // From here on `m->slot` is the card without the present town; the later steps read it and
        // the caller receives it.
        m->slot = m->slot == 0 ? 1 : 0;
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

bool visitor_after_passport(void) { return l_mcd_keep_startCond == 3 && mLd_PlayerManKindCheck(); }
// A visitor who started with condition 4 or 5 is left out here and goes through the resident's
// passport step instead.
bool visitor_needing_passport(void) {
    return mLd_PlayerManKindCheck() && l_mcd_keep_startCond != 4 && l_mcd_keep_startCond != 5;
}

// Tries the main part, then the backup, and the first copy that passes the checks decides the
// answer. The passport steps are reached just when neither part could be read.
s32 st_check_next_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    mCD_memMgr_card& card = m->cards[m->slot];
    std::memset(m->buf, 0, m->length);
    s32 failed = 0;
    for (s32 part = mCD_FILE_LAND; part <= mCD_FILE_LAND_BACKUP; part++) {
        // An unreadable part counts as failed; one that reads but does not pass its checks does
        // not. One of each therefore ends in -1, with the code of the later part.
        if (mCD_load_file(m->buf, part, m->slot, &card.result) != 1) {
            err(c) = mCD_TransErrorCode(card.result);
            failed++;
            continue;
        }
        const u16 id = image_land_id(m->buf);
        mFRm_chk_t header;
        std::memcpy(&header, m->buf, sizeof header);
        if (mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) != 0 || !mLd_CheckId(id) ||
            !mFRm_CheckSaveData_common(&header, id)) {
            err(c) = 17;
            continue;
        }
        // A card with the present town on it is no destination, so this ends the check without
        // trying the backup.
        if (mLd_CheckThisLand(m->buf + 20, id)) {
            err(c) = mCD_RESULT_NO_SPACE;
            return -1;
        }
        if (visitor_after_passport()) {
            err(c) = 19;
            return -1;
        }
        // Code 1 is the answer for a good town to travel to.
        err(c) = 1;
        c->step = kDone;
        return 1;
    }
    if (failed == 2) {
        if (mCD_check_sector_size(CARD_SECTOR_SIZE, m->slot) == 0) {
            err(c) = mCD_RESULT_NOT_USABLE;
            return -1;
        }
        // `card.result` now belongs to the backup part. The listed results concern the card itself
        // and end the check; others, such as -4 for a file that is not there, leave a card that
        // may still serve for a passport.
        switch (card.result) {
        case -13:
        case -6: err(c) = mCD_RESULT_BROKEN; return -1;
        case -5: err(c) = 3; return -1;
        case -3: err(c) = 23; return -1;
        case -2: err(c) = mCD_RESULT_WRONG_DEVICE; return -1;
        default: break;
        }
        // Answering 1 with a step below `kDone` makes the caller report busy, and the chosen step
        // runs on the next call.
        c->step = visitor_needing_passport() ? 3 : 4;
        return 1;
    }
    return -1;
}

s32 st_check_foreigner(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot)) {
        err(c) = 23;
        return -1;
    }
    m->part_row = mCD_FILE_PASSPORT;
    m->length = mCD_get_size(mCD_FILE_PASSPORT);
    // One byte more than the name field, so a name of the full 32 characters still ends in a zero.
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
    // An empty name skips the read and leaves the result of the town search here. A -2 would have
    // ended that search, so this player gets 19.
    err(c) = card.result == -2 ? mCD_RESULT_WRONG_DEVICE : 19;
    return -1;
}

// A resident: the player's own passport file on the other card, or room
// for a new one.
s32 st_check_passport(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Mount, search and unmount all happen within this one call. Once the mount has been tried,
    // each way out passes `CARDUnmount`, so the slot is not left mounted.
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
    // A mount result of -6 goes on, because `CARDCheck` below decides whether the card's file
    // system can be used.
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
        // Entries that cannot be opened, read or verified are passed over, so a damaged passport
        // does not hide a good one further on. The first match sets `answer` and ends the loop.
        for (s32 no = 0; no < CARD_MAX_FILE && answer < 0; no++) {
            std::memset(m->buf, 0, size);
            CARDStatus st;
            if (CARDGetStatus(slot, no, &st) != CARD_RESULT_READY || !mCD_CheckPassportFileStatus(&st)) continue;
            char name[CARD_FILENAME_MAX + 1] = {};
            std::memcpy(name, st.fileName, CARD_FILENAME_MAX);
            CARDFileInfo fi;
            if (CARDOpen(slot, name, &fi) != CARD_RESULT_READY) continue;
            const bool read = CARDRead(&fi, m->buf, static_cast<s32>(size), 0) == CARD_RESULT_READY;
            CARDClose(&fi);
            // The sum is checked before the id is used, so a damaged record cannot match by
            // chance. The record starts at 0x3040, which puts the id at 0x3060.
            if (!read || mFRm_ReturnCheckSum(m->buf + mCD_PASSPORT_RECORD, mCD_PASSPORT_RECORD_SIZE) != 0) continue;
            Personal_id pid;
            std::memcpy(&pid, m->buf + mCD_PASSPORT_RECORD + mCD_FOREIGNER_PRIVATE, sizeof pid);
            if (!mPr_CheckCmpPersonalID(&pid, &priv->personal_id)) continue;
            std::memcpy(m->file_name, st.fileName, sizeof m->file_name);
            // Code 20 means the player's passport file was found; room for a new one answers 0 and
            // sets no file name.
            err(c) = 20;
            c->step = kDone;
            answer = 1;
        }
        if (answer < 0) {
            // No passport matched. The order settles which code is given when several things stand
            // in the way: free space, then a town file on the card, then a free directory entry.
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

s32 mCD_CheckStation_bg(s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_b;
    err(c) = mCD_RESULT_NO_CARD;
    // A step past the table would index beyond its five entries, so the manager is cleared and the
    // check ends.
    if (c->step > 4) {
        mCD_ClearMemMgr_com2(m);
        return mCD_RESULT_NO_CARD;
    }
    const s32 r = kCheckSteps[c->step](m, c);
    if (r == -1 || (r == 1 && c->step == kDone)) {
        *out_slot = m->slot;
        // Taken before the clear, because the code lives inside the manager being cleared.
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
    const u16 id = image_land_id(image);
    mFRm_chk_t header;
    std::memcpy(&header, image, sizeof header);
    return mLd_CheckId(id) && mFRm_CheckSaveData_common(&header, id) && (header.version == 5 || header.version == 6) &&
           mFRm_ReturnCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE) == 0;
}

}  // namespace

// The flag alone is not enough: the image must also pass its checks, with version 5 or 6.
s32 mCD_KeptLandUsable(void) { return l_keepSave_set == 1 && kept_image_usable(l_keepSave) ? 1 : 0; }

void mCD_toNextLand(void) {
    // Leaves before anything is changed, so an unusable image does not cost the town in memory.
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

    // Wipes the pointers and the town along with the rest, so values to keep must be in locals by
    // now.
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
    std::memcpy(common_data.save.image, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
    // Has to follow the image copy, which brings the kept town's own scene number with it.
    Save_Get(scene_no) = scene_no;

    if (mCD_castingoff_mura_chk() != 1) mTM_rtcTime_limit_check();
    // The clock record was carried over from before the clear, so its current time is read again.
    lbRTC_GetTime(&common_data.time.now_time);

    // The clear left this pointer null; from here the player in play is the one in the save file
    // record, under number 4.
    common_data.now_private = mCD_GetSaveFilePrivateP();
    common_data.player_no = 4;

    mTM_clear_renew_is();
    mEv_ClearEventInfo();
    mEv_toland_clear_common();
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

    // The card bookkeeping and the kept image are dropped after the image has been copied into
    // `common_data`; clearing them earlier would lose the town.
    mCD_StartSetCardBgInfo();
    mCD_ClearMemMgr();
    mCD_ClearKeepLand();
    mCD_ClearCardPrivateTable_com(&l_mcd_card_private, 1);
    mCD_ClearNoLandProtectCode(l_keep_noLandCode);
    mCD_ClearErrInfo();

    common_data.submenu_first = 1;
    std::memset(l_keepSave, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    // With the flag at 0 a second call returns at its first test instead of installing the zeroed
    // image.
    l_keepSave_set = 0;
}
