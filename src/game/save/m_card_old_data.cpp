// The earlier edition's town save on a card (its players handed to the
// guide characters) and the town save after a player was erased.
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "sound/s_audio.h"

#include "frame/brevik.h"
#include <cstring>

namespace {

// Two separate jobs live here. The old-town lookup runs to its end in one call: it mounts a card,
// opens its files in turn and stops at the first good copy. The erase save is spread over repeated
// calls, each running at most one entry of the step table. Its progress stays in the shared work
// record between calls, so the caller must keep calling while the answer is busy.
constexpr char kOldCode[] = "VPMJ77";
constexpr u32 kOldFileSize = 0x72000;
constexpr u32 kOldCopySize = 0x1E000;
constexpr u32 kOldCopies[2] = {0x2000, 0x20000};

// One card: 1 when an earlier-edition file with a good copy is on it.
s32 check_old_slot(s32 slot, u8* dest) {
    s32 result = 0;
    if (mCD_check_card(&result, CARD_SECTOR_SIZE, slot) != 1) return 0;
    void* work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    if (work == nullptr) return 0;
    s32 found = 0;
    const s32 mount = CARDMount(slot, work, nullptr);
    if ((mount == CARD_RESULT_READY || mount == -6) && CARDCheck(slot) == CARD_RESULT_READY) {
        for (s32 no = 0; no < CARD_MAX_FILE && !found; no++) {
            CARDFileInfo fi;
            if (CARDFastOpen(slot, no, &fi) != CARD_RESULT_READY) continue;
            CARDStatus st;
            // The code is matched in two pieces, "VPMJ" as the game name and "77" as the company.
            if (CARDGetStatus(slot, no, &st) == CARD_RESULT_READY && std::memcmp(st.gameName, kOldCode, 4) == 0 &&
                std::memcmp(st.company, kOldCode + 4, 2) == 0) {
                u8* buf = static_cast<u8*>(mCD_malloc_32(kOldFileSize));
                if (buf != nullptr) {
                    // The copies lie back to back: 0x2000 + 0x1E000 = 0x20000. The second is read
                    // only when the first fails its read or its checksum.
                    for (u32 off : kOldCopies) {
                        if (CARDRead(&fi, buf, kOldCopySize, static_cast<s32>(off)) != CARD_RESULT_READY) continue;
                        if (mFRm_ReturnCheckSum(buf, kOldCopySize) != 0) continue;
                        found = 1;
                        // With a null dest this is a pure check. Otherwise dest needs room for
                        // mCD_OLD_DATA_SIZE bytes, and stays untouched when no good copy is found.
                        if (dest != nullptr) std::memcpy(dest, buf, mCD_OLD_DATA_SIZE);
                        break;
                    }
                    brevik_free(buf);
                }
            }
            CARDClose(&fi);
        }
    }
    // Unmounting comes before the free because the card library uses the work area while the card
    // is mounted.
    CARDUnmount(slot);
    brevik_free(work);
    return found;
}

// ---- the erase-player save ----

constexpr s32 kSound = 83;
// One past the last index of kSteps, so it must grow with the table.
constexpr s32 kDone = 5;

s32 ep_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) { return mCD_bg_get_area_common(m, c, mCD_FILE_LAND, 1); }

s32 ep_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf || !Save_Get(card_save_flag)) return -1;
    if (mCD_get_this_land_slot_no(m) != 1) return -1;
    c->step++;
    return 1;
}

s32 ep_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_write_whole_land_part(m, mCD_FILE_LAND);
    if (r == 1) {
        // The backup step starts from this row; its return of 1 at step 4 still reads as busy to
        // the caller.
        m->part_row = mCD_FILE_LAND_BACKUP;
        c->step++;
    }
    return r;
}

s32 ep_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = mCD_write_whole_land_part(m, mCD_FILE_LAND_BACKUP);
    if (r == 0) return 0;
    // The main part is good; a failed backup write leaves the old backup.
    c->step = kDone;
    return 1;
}

// The image is made as the game start makes it.
const mCD_proc_step kSteps[] = {ep_get_area, ep_get_slot, mCD_InitGameStart_bg_set_data, ep_write_main, ep_write_bk};

void release(mCD_memMgr* m) {
    sAdo_SysLevStop(kSound);
    mCD_ClearMemMgr_com2(m);
}

}  // namespace

s32 mCD_CheckLoadOldData(u8* dest) {
    for (s32 slot = 0; slot < 2; slot++) {
        if (check_old_slot(slot, dest)) return 1;
    }
    return 0;
}

s32 mCD_SaveHome_bg_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) { return ep_write_main(m, c); }

s32 mCD_SaveErasePlayer_bg(s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_b;
    m->calls++;
    if (m->held) {
        // An early result is held back until call 112. A save that ends on call 40 answers busy
        // through call 111.
        if (m->calls < 112) return mCD_RESULT_BUSY;
        *out_slot = m->held_slot;
        // Copied out first, since release clears the record.
        const s32 answer = m->held_result;
        release(m);
        return mCD_GameStart_ChangeErrCode(answer);
    }
    if (c->step > 4) {
        mCD_ClearMemMgr_com2(m);
        return mCD_GameStart_ChangeErrCode(mCD_RESULT_IO);
    }
    const s32 r = kSteps[c->step](m, c);
    s32 answer;
    if (r == 1 && c->step == kDone) {
        *out_slot = m->slot;
        answer = 0;
    } else if (r == -1) {
        if (m->slot == 0 || m->slot == 1) {
            *out_slot = m->slot;
            answer = m->cards[m->slot].code;
        } else {
            answer = mCD_RESULT_NO_CARD;
        }
    } else {
        return mCD_RESULT_BUSY;
    }
    if (m->calls < 112) {
        m->held = 1;
        // A held busy code would look like an unfinished save, so it becomes the no-card answer.
        m->held_result = answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer;
        m->held_slot = *out_slot;
        return mCD_RESULT_BUSY;
    }
    release(m);
    return mCD_GameStart_ChangeErrCode(answer);
}
