// The train trips between the memory-card town and its SD town: the game
// start on arrival and the station's save before the trip. The SD town
// file is always written under the "TMP" name first; the SD stack turns it
// into the "PLV" file only once it is whole.
#include "m_card_sd.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "services/lb_rtc.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_pc_hooks.h"
#include "m_card_station.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "player_records/m_private.h"
#include "m_start_data_init.h"
#include "frame/play_neighbours.h"
#include "sound/s_audio.h"
#include "start_neighbours.h"
#include "sdk/os.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

constexpr s32 kNoSound = 2;
constexpr s32 kModes[6] = {mSDI_MODE_NEW, mSDI_MODE_FROM, mSDI_MODE_NEW_PLAYER,
                           mSDI_MODE_PAK, mSDI_MODE_PAK,  mSDI_MODE_PAK};

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }

// The SD-file name the current town carries (image offset 30).
const u8* town_sd_name(void) { return Save_Get(sd_land_name); }

// Allocates and zeroes the second buffer, which holds the SD town file.
bool second_buffer(mCD_memMgr* m) {
    if (!m->buf2) m->buf2 = mCD_malloc_32(mCD_SD_FILE_SIZE);
    if (!m->buf2) return false;
    std::memset(m->buf2, 0, mCD_SD_FILE_SIZE);
    return true;
}

// Makes the SD adapter's slot the drive and starts reading the SD town
// file into the second buffer; -1 without an adapter.
s32 start_sd_read(mCD_memMgr* m) {
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) return -1;
    mCsd_nowdrive_set(slot);
    m->drive = slot;
    mCsd_set_mura_filename(town_sd_name());
    mCsd_mura_read_start();
    return slot;
}

bool sd_file_ok(const mCD_memMgr* m) {
    return m->buf2 && mCD_SD_file_sum_ok(static_cast<const u8*>(m->buf2));
}

// Puts the town image (which may lie in the work buffer) into the SD file
// read into the second buffer, in the work buffer, and starts writing it
// under the "TMP" name: false when no memory was left for the copy.
bool start_sd_write(mCD_memMgr* m, const u8* image) {
    u8* copy = nullptr;
    if (image == m->buf) {
        copy = static_cast<u8*>(mCD_malloc_32(COMMON_DATA_SAVE_IMAGE_SIZE));
        if (!copy) return false;
        std::memcpy(copy, image, COMMON_DATA_SAVE_IMAGE_SIZE);
        image = copy;
    }
    std::memcpy(m->buf, m->buf2, mCD_SD_FILE_SIZE);
    mCD_SD_put_image(m->buf, image);
    if (copy) brevik_free(copy);
    // Written under the town's name with the "TMP" extension: the stack
    // makes it the "PLV" file once it is whole.
    mCsd_set_mura_filename_tmp_set();
    mCsd_set_mura_write_overwrite(1);
    mCsd_mura_write_start();
    return true;
}

enum { SD_WRITING = 0, SD_WRITTEN = 1, SD_FAILED = -1 };

// One wait for the SD town write: 46 writes again under the same name, 36
// writes again under the "PLV" name; any other failure leaves the name at
// "PLV" with the code in *code.
s32 sd_write_wait(mCD_memMgr* m, s32* code) {
    if (mCsd_thread_result_chk() == -1) return SD_WRITING;
    const s32 r = mSdcardprobe_fg_chk();
    if (r == 0) {
        std::memcpy(m->buf2, m->buf, mCD_SD_FILE_SIZE);
        mCsd_set_mura_filename_plv_set();  // the stack renamed the file
        return SD_WRITTEN;
    }
    if (r == 36) mCsd_set_mura_filename_plv_set();
    if (r == 36 || r == mSD_RESULT_BUSY) {
        mCsd_mura_write_start();
        return SD_WRITING;
    }
    mCsd_set_mura_filename_plv_set();
    *code = r;
    return SD_FAILED;
}

// ---- the game start on arrival ----

enum {
    GS_AREA,
    GS_SLOT,
    GS_CHECK_REPAIR,
    GS_REPAIR,
    GS_MAKE_DATA,
    GS_SET_DATA,
    GS_WRITE_MAIN,
    GS_SD_WAIT,
    GS_WRITE_BK,
    GS_DONE,
};

struct SdGameStart {
    s32 sd_failed;  // the failure concerns the SD card in the drive's slot
    s32 held_sd;
};
SdGameStart l_sdgs;
mCD_game_start_t& l_gs = l_mcd_game_start;

s32 sd_fail(mCD_memMgr* m, s32 code) {
    const s32 drive = mCsd_nowdrive_get();
    if (slot_ok(drive)) m->cards[drive].code = code;
    l_sdgs.sd_failed = 1;
    return -1;
}

s32 sdgs_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (m->area_tries == 0 && c->step == 0) SoftResetEnable = 0;
    const s32 r = mCD_bg_get_area_common(m, c, mCD_FILE_SD_LAND, l_gs.sound);
    if (r != 1) return r;
    if (!second_buffer(m)) return -1;
    if (mCD_movingInfo_get() == 2 && start_sd_read(m) < 0) return sd_fail(m, mCD_RESULT_NO_CARD);
    return 1;
}

s32 sdgs_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_movingInfo_get() != 2) {
        const s32 r = mCD_InitGameStart_bg_get_slot(m, c);
        if (r == -1 && slot_ok(m->slot) && m->cards[m->slot].code == mSD_RESULT_FAILURE)
            m->cards[m->slot].code = mCD_RESULT_NO_CARD;
        return r;
    }
    if (mCsd_thread_result_chk() == -1) return 0;
    if (const s32 r = mSdcardprobe_fg_chk(); r != 0) return sd_fail(m, r);
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) return sd_fail(m, mCD_RESULT_NO_CARD);
    if (mCD_SD_get_this_land_slot_no_game_start(m) != 1) {
        l_sdgs.sd_failed = 1;
        return -1;
    }
    c->step = GS_MAKE_DATA;
    return 1;
}

void stamp_save_times(void) {
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();
}

s32 sdgs_make_data(mCD_memMgr*, mCD_proc_ctrl* c) {
    // The traveller comes from the passport record kept in memory.
    if (!mCD_InitGameStart_take_traveller(l_gs.player_no)) return -1;
    mSDI_StartDataInit(gamePT, l_gs.player_no, kModes[l_gs.cond]);
    l_mcd_keep_startCond = l_gs.cond;
    if (mLd_PlayerManKindCheckNo(static_cast<u8>(l_gs.player_no))) {
        mCD_SetResetInfo(mCD_GetSaveFilePrivateP());
        mCD_SetResetCode(mCD_GetSaveFilePrivateP());
        mCD_SetResetInfo(common_data.now_private);
        mCD_SetResetCode(common_data.now_private);
    } else {
        mCD_SetResetInfo(common_data.now_private);
        mCD_SetResetCode(common_data.now_private);
        mRmTp_SetDefaultLightSwitchData(3);
    }
    // The SD start keeps no passport file: the memory-card write goes on to
    // the backup part directly.
    l_gs.action = 0;
    stamp_save_times();
    c->step = GS_SET_DATA;
    return 1;
}

s32 sdgs_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_movingInfo_get() == 3) {
        const s32 r = mCD_InitGameStart_bg_write_main(m, c);
        if (r == 1) {
            m->part_row = mCD_FILE_LAND_BACKUP;
            c->step = GS_WRITE_BK;
        }
        return r;
    }
    if (!sd_file_ok(m)) return sd_fail(m, mSD_RESULT_FAILURE);
    if (!start_sd_write(m, l_keepSave)) return sd_fail(m, mCD_RESULT_IO);
    c->step = GS_SD_WAIT;
    return 1;
}

void decoy_home(void) {
    Private_info* priv = common_data.now_private;
    if (common_data.player_decoy_flag && priv != nullptr && !mPr_NullCheckPersonalID(&priv->personal_id)) {
        priv->in_town = 1;
        priv->equip = 0;
    }
}

s32 sdgs_sd_wait(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 code = 0;
    const s32 r = sd_write_wait(m, &code);
    if (r == SD_WRITING) return 0;
    if (r == SD_FAILED) return sd_fail(m, code);
    decoy_home();
    c->step = GS_DONE;
    return 1;
}

s32 sdgs_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_InitGameStart_bg_write_bk(m, c);
    if (r == 1) c->step = GS_DONE;
    return r;
}

const mCD_proc_step kSdGameStart[] = {sdgs_get_area,  sdgs_get_slot,   mCD_InitGameStart_bg_check_repair_land,
                                      mCD_InitGameStart_bg_repair_land, sdgs_make_data,
                                      mCD_InitGameStart_bg_set_data,    sdgs_write_main,
                                      sdgs_sd_wait,   sdgs_write_bk};

s32 sdgs_failure(mCD_memMgr* m, s32* out_slot, s32* out_sd) {
    mCD_InitGameStart_clear_reset();
    *out_sd = l_sdgs.sd_failed;
    if (m->passport_done) {
        *out_slot = m->slot;
        return 0;
    }
    const s32 slot = l_sdgs.sd_failed ? mCsd_nowdrive_get() : m->slot;
    if (!slot_ok(slot)) {
        *out_slot = 0;
        return mCD_RESULT_IO;
    }
    *out_slot = slot;
    mCD_InitGameStart_clear_villager_lists();
    const s32 code = m->cards[slot].code;
    return code != 0 ? code : mCD_RESULT_IO;
}

}  // namespace

s32 mCD_SD_InitGameStart_bg(s32 player_no, s32 card_idx, s32 cond, s32* out_slot, s32* out_sd) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    s32 held = 0;
    switch (mCD_HeldAnswer(m, &held, out_slot)) {
    case 1: return mCD_RESULT_BUSY;
    case 2:
        *out_sd = l_sdgs.held_sd;
        mCD_InitGameStart_release(m, held == 0);
        SoftResetEnable = 1;
        return held;
    }
    if (c->step >= GS_DONE) {
        mCD_InitGameStart_release(m, false);
        return 0;
    }
    if (c->step == GS_AREA && m->calls == 1) l_sdgs = SdGameStart{};
    mCD_InitGameStart_set_args(player_no, card_idx, cond);
    const s32 r = kSdGameStart[c->step](m, c);
    s32 answer;
    if (r == 1 && c->step == GS_DONE) {
        *out_slot = l_sdgs.sd_failed ? mCsd_nowdrive_get() : m->slot;
        *out_sd = 0;
        answer = 0;
    } else if (r == -1) {
        answer = mCD_GameStart_ChangeErrCode(sdgs_failure(m, out_slot, out_sd));
    } else {
        return mCD_RESULT_BUSY;
    }
    if (l_gs.sound == kNoSound) {
        mCD_InitGameStart_release(m, true);
        SoftResetEnable = 1;
        return answer;
    }
    if (answer == mSD_RESULT_FAILURE) answer = mCD_RESULT_IO;
    if (mCD_HoldAnswer(m, answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer, *out_slot)) {
        l_sdgs.held_sd = *out_sd;
        return mCD_RESULT_BUSY;
    }
    mCD_InitGameStart_release(m, answer == 0);
    SoftResetEnable = 1;
    return answer;
}

// ---- the station's save before a trip between the two towns ----

namespace {

enum {
    SS_AREA,
    SS_CHECK_REPAIR,
    SS_REPAIR,
    SS_NEXT_LAND,
    SS_LOAD_OTHERS,
    SS_SET_DATA,
    SS_WRITE_MAIN,
    SS_SD_WAIT,
    SS_NEXT_MAIN,
    SS_NEXT_BK,
    SS_SD_END,
    SS_WRITE_BK,
    SS_SET_OTHERS,
    SS_WRITE_OTHERS,
    SS_DONE,
};

struct SdStationSave {
    s32 sd_failed;
    s32 held_sd;
    s32 town_slot;  // this town's memory-card slot (moving info 2)
};
SdStationSave l_ss;

s32& err(mCD_proc_ctrl* c) { return c->work[0]; }

s32 ss_sd_fail(mCD_proc_ctrl* c, s32 code) {
    err(c) = code;
    l_ss.sd_failed = 1;
    return -1;
}

u16 land_id_of(const u8* image) { return static_cast<u16>(image[28] | (image[29] << 8)); }

s32 ss_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (m->area_tries == 0 && c->step == SS_AREA) SoftResetEnable = 0;
    const s32 r = mCD_bg_get_area_common(m, c, mCD_FILE_SD_LAND, 0);
    if (r == -1) err(c) = mCD_RESULT_NO_CARD;
    if (r != 1) return r;
    if (mCD_movingInfo_get() == 2) {
        m->part_row = mCD_FILE_LAND;
        if (mCD_get_this_land_slot_no_kestro(m) != 1 || !slot_ok(m->slot)) {
            err(c) = mCD_RESULT_NO_CARD;
            return -1;
        }
        l_ss.town_slot = m->slot;
        // The home town's land record (image offset 20: name, flags, id),
        // which the way back checks.
        std::memcpy(S_keep_landinfo, reinterpret_cast<const u8*>(&common_data.save.save) + 20, sizeof S_keep_landinfo);
    }
    if (!second_buffer(m)) {
        err(c) = mCD_RESULT_NO_CARD;
        return -1;
    }
    if (start_sd_read(m) < 0) return ss_sd_fail(c, mCD_RESULT_NO_CARD);
    c->step = mCD_movingInfo_get() == 2 ? SS_CHECK_REPAIR : SS_NEXT_LAND;
    return 1;
}

s32 ss_check_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCsd_thread_result_chk() == -1) return 0;
    if (const s32 r = mSdcardprobe_fg_chk(); r != 0) return ss_sd_fail(c, r);
    const bool repair = mCD_check_broken_land(m) == 1 && mCD_repair_load_land(m) == 1;
    if (repair) {
        c->step = SS_REPAIR;
    } else {
        m->slot = l_ss.town_slot ^ 1;
        m->part_row = mCD_FILE_LAND;
        c->step = SS_NEXT_LAND;
    }
    return 1;
}

// The next town is the SD town: its image and diary are kept for the
// arrival.
s32 ss_next_land_sd(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(m->slot) || !mCsd_sdcard_sweet_chk()) return ss_sd_fail(c, 23);
    const u8* file = static_cast<const u8*>(m->buf2);
    if (!file || !mCD_SD_file_sum_ok(file)) return ss_sd_fail(c, mSD_RESULT_FAILURE);
    if (!mCD_SD_get_image(file, m->buf) || mFRm_CheckLandImage(m->buf) != 1) return ss_sd_fail(c, 17);
    if (mLd_CheckThisLand(m->buf + 20, land_id_of(m->buf))) return ss_sd_fail(c, 23);
    std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
    l_keepSave_set = 1;
    mCD_set_init_diary_data(l_keepDiary);
    if (!mCD_SD_get_diary(file, l_keepDiary) || mFRm_ReturnCheckSum(l_keepDiary, mCD_DIARY_SIZE) != 0) {
        mCD_ClearKeepLand();
        return ss_sd_fail(c, 17);
    }
    c->step = SS_LOAD_OTHERS;
    return 1;
}

// The next town is the home town on the other memory card: main part, then
// backup. It must be the town the traveller left for the SD town.
s32 ss_next_land_card(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCsd_thread_result_chk() == -1) return 0;
    if (const s32 r = mSdcardprobe_fg_chk(); r != 0) return ss_sd_fail(c, r);
    const s32 sd = mCsd_nowdrive_get();
    if (!slot_ok(sd) || !m->buf) return ss_sd_fail(c, mCD_RESULT_NO_CARD);
    // This town must be the SD town.
    if (mCD_SD_CheckThisLandSlot(&m->cards[sd].result, &m->cards[sd].code, sd, m->buf) != 1)
        return ss_sd_fail(c, m->cards[sd].code ? m->cards[sd].code : mCD_RESULT_NO_CARD);
    m->slot = sd ^ 1;
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 failed = 0;
    err(c) = 0;
    for (s32 part = mCD_FILE_LAND; part <= mCD_FILE_LAND_BACKUP; part++) {
        std::memset(m->buf, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        if (mCD_load_file(m->buf, part, m->slot, &card.result) != 1) {
            failed++;
            continue;
        }
        if (mFRm_CheckLandImage(m->buf) != 1) {
            err(c) = 17;
            continue;
        }
        if (mLd_CheckThisLand(m->buf + 20, land_id_of(m->buf))) {
            err(c) = 23;
            continue;
        }
        if (std::memcmp(m->buf + 20, S_keep_landinfo, sizeof S_keep_landinfo) != 0) {
            err(c) = 30;
            return -1;
        }
        std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
        l_keepSave_set = 1;
        c->step = SS_LOAD_OTHERS;
        return 1;
    }
    if (failed == 2) err(c) = mCD_NextLand_LoadFailedCode(card.result);
    return -1;
}

s32 ss_next_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    return mCD_movingInfo_get() == 2 ? ss_next_land_sd(m, c) : ss_next_land_card(m, c);
}

s32 ss_load_others(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_movingInfo_get() == 3) return mCD_SaveStation_NextLand_load_others(m, c);
    m->slot ^= 1;
    c->step = SS_SET_DATA;
    return 1;
}

s32 ss_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_movingInfo_get() == 2) {
        // This town stays on the memory card: the memory-card path.
        const s32 r = mCD_SaveStation_NextLand_write_main(m, c);
        if (r == 1) c->step = SS_WRITE_BK;
        return r;
    }
    // This town goes back into its SD file.
    if (!m->buf2) return ss_sd_fail(c, mSD_RESULT_FAILURE);
    if (!sd_file_ok(m)) return ss_sd_fail(c, 17);
    if (!start_sd_write(m, m->buf)) {
        err(c) = mCD_RESULT_IO;
        return -1;
    }
    c->step = SS_SD_WAIT;
    return 1;
}

s32 ss_sd_wait(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 code = 0;
    const s32 r = sd_write_wait(m, &code);
    if (r == SD_WRITING) return 0;
    if (r == SD_FAILED) return ss_sd_fail(c, code);
    // The home town on the memory card is written next; the traveller as
    // now goes into it, so the belongings are on a card before the trip.
    std::memcpy(m->buf, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
    if (mCD_PC_PatchTraveller(m->buf) == 1) {
        std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
    } else {
        OSReport("station: the traveller could not be put into the home town\n");
    }
    m->part_row = mCD_FILE_LAND;
    m->slot = mCsd_nowdrive_get() ^ 1;
    c->step = SS_NEXT_MAIN;
    return 1;
}

s32 ss_sd_write_end(mCD_memMgr*, mCD_proc_ctrl* c) {
    err(c) = 0;
    c->step = SS_DONE;
    return 1;
}

const mCD_proc_step kSdStationSave[] = {
    ss_get_area,
    ss_check_repair,
    mCD_SaveStatoin_NextLand_repair_land,
    ss_next_land,
    ss_load_others,
    mCD_SaveStation_NextLand_set_data,
    ss_write_main,
    ss_sd_wait,
    mCD_SaveStation_NextLand_write_main,
    mCD_SaveStation_NextLand_write_bk,
    ss_sd_write_end,
    mCD_SaveStation_NextLand_write_bk,
    mCD_SaveHome_bg_set_others,
    mCD_SaveStation_NextLand_write_others,
};

void ss_release(mCD_memMgr* m, s32 answer) {
    sAdo_SysLevStop(71);
    const bool resident = mLd_PlayerManKindCheck() == 0;
    const s32 town = l_ss.town_slot;
    mCD_ClearMemMgr_com2(m);
    if (answer == 0 && resident && slot_ok(town)) mCD_create_ruvex_file(town);
}

}  // namespace

s32 mCD_SD_SaveStation_NextLand_bg(s32* out_slot, s32* out_sd) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    s32 held = 0;
    switch (mCD_HeldAnswer(m, &held, out_slot)) {
    case 1: return mCD_RESULT_BUSY;
    case 2:
        *out_sd = l_ss.held_sd;
        ss_release(m, held);
        SoftResetEnable = 1;
        return held;
    }
    if (c->step >= SS_DONE) {
        ss_release(m, 1);
        return 0;
    }
    if (c->step == SS_AREA && m->calls == 1) l_ss = SdStationSave{0, 0, -1};
    const s32 step = c->step;
    const s32 r = kSdStationSave[step](m, c);
    s32 answer;
    if (r == 1 && c->step == SS_DONE) {
        *out_slot = slot_ok(l_ss.town_slot) ? l_ss.town_slot : m->slot;
        *out_sd = 0;
        answer = 0;
    } else if (r == -1) {
        *out_sd = l_ss.sd_failed == 1 ? 1 : 0;
        *out_slot = *out_sd ? mCsd_nowdrive_get() : m->slot;
        mCD_SaveStation_NextLand_undo();
        answer = err(c) != 0 && err(c) != mCD_RESULT_BUSY ? err(c) : mCD_RESULT_IO;
        if (step > SS_LOAD_OTHERS) mNpc_ClearJustRemoveAnimal();
    } else {
        return mCD_RESULT_BUSY;
    }
    if (mCD_HoldAnswer(m, answer, *out_slot)) {
        l_ss.held_sd = *out_sd;
        return mCD_RESULT_BUSY;
    }
    ss_release(m, answer);
    SoftResetEnable = 1;
    return answer;
}
