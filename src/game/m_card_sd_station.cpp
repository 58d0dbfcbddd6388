// The train trips between the memory-card town and its SD town: the game
// start on arrival and the station's save before the trip. The SD town
// file is always written under the "TMP" name first; the SD stack turns it
// into the "PLV" file only once it is whole.
#include "m_card_sd.h"

#include "game.h"
#include "graph.h"
#include "lb_rtc.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_work.h"
#include "m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "m_private.h"
#include "m_start_data_init.h"
#include "play_neighbours.h"
#include "s_audio.h"
#include "start_neighbours.h"
#include "sdk/os.h"

#include <cstring>

namespace {

constexpr s32 kHeldCalls = 112;
constexpr s32 kNoSound = 2;
constexpr s32 kModes[6] = {mSDI_MODE_NEW, mSDI_MODE_FROM, mSDI_MODE_NEW_PLAYER,
                           mSDI_MODE_PAK, mSDI_MODE_PAK,  mSDI_MODE_PAK};

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }

// The SD-file name the current town carries (image offset 30).
const u8* town_sd_name(void) { return Save_Get(town_0x1E); }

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

// Puts the town image into the SD file read into the second buffer and
// starts writing it under the "TMP" name: false when the second buffer holds no
// good SD file.
bool start_sd_write(mCD_memMgr* m, const u8* image) {
    const u8* file = static_cast<const u8*>(m->buf2);
    if (!file || !mCD_SD_file_sum_ok(file)) return false;
    std::memcpy(m->buf, file, mCD_SD_FILE_SIZE);
    mCD_SD_put_image(m->buf, image);
    // The file goes back under the name it was read by.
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
    if (!start_sd_write(m, l_keepSave)) return sd_fail(m, mSD_RESULT_FAILURE);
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

void sdgs_release(mCD_memMgr* m, bool load_ruvex) {
    sAdo_SysLevStop(71);
    mCD_ClearMemMgr_com2(m);
    if (load_ruvex) mCD_load_ruvex_file();
}

s32 sdgs_failure(mCD_memMgr* m, s32* out_slot, s32* out_sd) {
    if (common_data.now_private) common_data.now_private->reset_code = 0;
    mCD_GetSaveFilePrivateP()->reset_code = 0;
    common_data.reset_scold_flag = 0;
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
    std::memset(common_data.npc_list, 0, sizeof(common_data.npc_list));
    std::memset(&common_data.island_npc_list, 0, sizeof(common_data.island_npc_list));
    std::memset(common_data.npc_schedule, 0, sizeof(common_data.npc_schedule));
    const s32 code = m->cards[slot].code;
    return code != 0 ? code : mCD_RESULT_IO;
}

}  // namespace

s32 mCD_SD_InitGameStart_bg(s32 player_no, s32 card_idx, s32 cond, s32* out_slot, s32* out_sd) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    if (m->held) {
        if (m->calls < kHeldCalls) return mCD_RESULT_BUSY;
        const s32 answer = m->held_result;
        *out_slot = m->held_slot;
        *out_sd = l_sdgs.held_sd;
        sdgs_release(m, answer == 0);
        SoftResetEnable = 1;
        return answer;
    }
    if (c->step >= GS_DONE) {
        sdgs_release(m, false);
        return 0;
    }
    if (c->step == GS_AREA && m->calls == 1) l_sdgs = SdGameStart{};
    if (cond < 0 || cond > 5) cond = 0;
    l_gs.player_no = player_no;
    l_gs.card_idx = card_idx;
    l_gs.cond = cond;
    l_gs.sound = cond == 0 ? kNoSound : 0;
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
        sdgs_release(m, true);
        SoftResetEnable = 1;
        return answer;
    }
    if (answer == mSD_RESULT_FAILURE) answer = mCD_RESULT_IO;
    if (m->calls < kHeldCalls) {
        m->held = 1;
        m->held_result = answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer;
        m->held_slot = *out_slot;
        l_sdgs.held_sd = *out_sd;
        return mCD_RESULT_BUSY;
    }
    sdgs_release(m, answer == 0);
    SoftResetEnable = 1;
    return answer;
}
