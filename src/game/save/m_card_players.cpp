// Foreground questions about what the two card slots hold: the travelling
// players whose passport files lie on the other card, the slot of this
// town's file and the slot a town save goes to. Each runs to its end in one
// call and releases the save work record when it finishes.
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Has to be at least the size of a passport file: mCD_ReadPassportNo clears and fills that many
// bytes without being told the buffer's length.
constexpr u32 kImageBufSize = 40960;
constexpr u32 kPassportRecord = 0x3040;
constexpr u32 kPassportSumSize = 13504;
// Lies 0x20 bytes into the record at 0x3040, so the checksum covers the id too.
constexpr u32 kPassportPid = 0x3060;
constexpr s32 kNoSound = 2;

bool row_ok(s32 row) { return row >= 0 && row < mCD_CARD_PRIVATE_NUM; }

// A whole passport file read into `buf`: its record sums to 0 and names a
// player.
bool passport_valid(const u8* buf, Personal_id* pid) {
    // The sum comes first, so `pid` is written only from a record that passed it.
    if (mFRm_ReturnCheckSum(buf + kPassportRecord, kPassportSumSize) != 0) return false;
    std::memcpy(pid, buf + kPassportPid, sizeof *pid);
    return mPr_NullCheckPersonalID(pid) == 0;
}

// Fills the card player table from the mounted card in `slot`.
s32 scan_passports(s32 slot, u8* buf) {
    // Counts valid passports, not directory entries, so the table has no gaps: valid files at
    // entries 5 and 9 fill rows 0 and 1.
    s32 rows = 0;
    for (s32 no = 0; no < CARD_MAX_FILE && rows < mCD_CARD_PRIVATE_NUM; no++) {
        std::memset(buf, 0, kImageBufSize);
        CARDStatus st;
        Personal_id pid;
        if (!mCD_ReadPassportNo(slot, no, buf, &st) || !passport_valid(buf, &pid)) continue;
        mCD_SetCardPrivateTable(&l_mcd_card_private_table[rows], &pid, st.fileName);
        rows++;
    }
    return rows;
}

}  // namespace

// The card in `slot` must already be mounted. `buf` is cleared first, so a file refused before the
// read leaves zeros, not the previous file's bytes.
bool mCD_ReadPassportNo(s32 slot, s32 no, u8* buf, CARDStatus* st) {
    const u32 size = mCD_get_size(mCD_FILE_PASSPORT);
    std::memset(buf, 0, size);
    if (CARDGetStatus(slot, no, st) != CARD_RESULT_READY || !mCD_CheckPassportFileStatus(st)) return false;
    // A card file name may fill all CARD_FILENAME_MAX bytes with no terminator; the extra zero
    // byte ends it for CARDOpen.
    char name[CARD_FILENAME_MAX + 1] = {};
    std::memcpy(name, st->fileName, CARD_FILENAME_MAX);
    CARDFileInfo fi;
    if (CARDOpen(slot, name, &fi) != CARD_RESULT_READY) return false;
    const bool read = CARDRead(&fi, buf, static_cast<s32>(size), 0) == CARD_RESULT_READY;
    CARDClose(&fi);
    return read;
}

// Answers -1 without a buffer or when this town's card is not found, and then the table keeps its
// old rows. An other card that is absent or unreadable answers 0, with the table cleared.
s32 mCD_GetPlayerNum(void) {
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    m->buf = static_cast<u8*>(mCD_malloc_32(kImageBufSize));
    m->length = kImageBufSize;
    if (!m->buf || mCD_get_this_land_slot_no(m) != 1) {
        mCD_ClearMemMgr_com2(m);
        return -1;
    }
    mCD_ClearCardPrivateTable_com(l_mcd_card_private_table, mCD_CARD_PRIVATE_NUM);
    const s32 other = m->slot == 0 ? 1 : 0;
    mCD_memMgr_card& c = m->cards[other];
    c.workArea = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    s32 rows = 0;
    if (c.workArea && mCD_check_card(&c.result, CARD_SECTOR_SIZE, other) == 1) {
        const s32 r = CARDMount(other, c.workArea, nullptr);
        // A broken card still counts as mounted, which lets CARDCheck try to repair it; files are
        // read only once that check succeeds.
        if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
            if (CARDCheck(other) == CARD_RESULT_READY) rows = scan_passports(other, m->buf);
            CARDUnmount(other);
        } else if (r == -13) {
            CARDUnmount(other);
        }
    }
    // Comes after the unmount, because the card library uses the work area for as long as the card
    // is mounted.
    mCD_ClearMemMgr_com2(m);
    return rows;
}

// Copies exactly PLAYER_NAME_LEN bytes and adds no terminator. Only the row's range is checked, so
// a row the last scan left empty also answers 1.
s32 mCD_GetCardPrivateNameCopy(u8* name, s32 row) {
    if (!name || !row_ok(row)) return 0;
    std::memcpy(name, l_mcd_card_private_table[row].pid.player_name, PLAYER_NAME_LEN);
    return 1;
}

// Answers the index of the matching resident, 4 when the passport's player matches none, and -1
// for a row out of range or without a player.
s32 mCD_CheckCardPlayerNative(s32 row) {
    if (!row_ok(row)) return -1;
    const Personal_id& pid = l_mcd_card_private_table[row].pid;
    if (mPr_NullCheckPersonalID(&pid)) return -1;
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (mPr_CheckCmpPersonalID(&pid, &Save_Get(private_info)[i].personal_id)) return i;
    }
    return 4;
}

s32 mCD_GetThisLandSlotNo(void) {
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    s32 slot = -1;
    // Only 1 goes on: an area step that is still waiting is not retried here and ends as -1.
    if (mCD_bg_get_area_common(m, &m->ctrl_a, mCD_FILE_LAND, kNoSound) == 1 && mCD_get_this_land_slot_no(m) == 1) {
        // Taken out before the record that holds it is cleared.
        slot = m->slot;
    }
    mCD_ClearMemMgr_com2(m);
    return slot;
}

// With card_save_flag set, this is the slot where the town's file already lies; otherwise a slot
// that can take it is searched for.
s32 mCD_GetSaveHomeSlotNo(void) {
    if (Save_Get(card_save_flag)) return mCD_GetThisLandSlotNo();
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    s32 slot = -1;
    if (mCD_bg_get_area_common(m, &m->ctrl_a, mCD_FILE_LAND, kNoSound) == 1) {
        s32 r;
        // A kept code that is still initial or fails its check leaves free space as the only
        // condition; a good one leads to the no-land search instead.
        if (mCD_CheckInitProtectCode(l_keep_noLandCode) || !mCD_CheckProtectCode(l_keep_noLandCode)) {
            // The search answers 0 while it is under way, so the empty loop drives it to its end
            // within this call.
            while ((r = mCD_GetSpaceSlot_bg2(m, static_cast<s32>(mCD_LAND_FILE_SIZE))) == 0) {
            }
        } else {
            while ((r = mCD_GetNoLandSlot_bg(m)) == 0) {
            }
        }
        if (r == 1) slot = m->slot;
    }
    mCD_ClearMemMgr_com2(m);
    return slot;
}

// Answers the first slot holding the named town, or -1. A found slot with *player_index still -1
// means the town is there but `pid` is null or not among its players.
s32 mCD_GetLandSlotNo_code_com(const u8* land_name, u16 land_id, const Personal_id* pid, s32* player_index,
                               s32* card_results) {
    s32 index_dummy;
    s32 results_dummy[2];
    if (!player_index) player_index = &index_dummy;
    if (!card_results) card_results = results_dummy;
    *player_index = -1;
    // The search stops at the first match, so a town found in slot 0 leaves card_results[1] at
    // NOCARD whatever slot 1 holds.
    card_results[0] = card_results[1] = CARD_RESULT_NOCARD;
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    s32 found = -1;
    if (mCD_bg_get_area_common(m, &m->ctrl_a, mCD_FILE_LAND, kNoSound) == 1) {
        for (s32 slot = 0; slot < 2 && found < 0; slot++) {
            card_results[slot] = CARD_RESULT_NOCARD;
            if (mCD_check_sector_size(CARD_SECTOR_SIZE, slot) == 0) {
                card_results[slot] = -2;
                continue;
            }
            // The backup is tried when the main part fails to load, has a bad header or belongs to
            // another town; its load result then replaces the main part's.
            for (s32 part = mCD_FILE_LAND; part <= mCD_FILE_LAND_BACKUP && found < 0; part++) {
                std::memset(m->buf, 0, m->length);
                const s32 r = mCD_load_file(m->buf, part, slot, &card_results[slot]);
                if (r != 1 || !mCD_CheckImageHeader(m->buf)) continue;
                if (!mLd_CheckCmpLand(m->buf + 20, mCD_GetImageLandId(m->buf), land_name, land_id)) continue;
                found = slot;
                for (s32 i = 0; i < PLAYER_NUM && pid; i++) {
                    Personal_id rec;
                    std::memcpy(&rec, m->buf + SAVE_PRIVATE_OFFSET + i * PRIVATE_INFO_SIZE, sizeof rec);
                    if (mPr_CheckCmpPersonalID(&rec, pid)) {
                        *player_index = i;
                        break;
                    }
                }
            }
        }
    }
    mCD_ClearMemMgr_com2(m);
    return found;
}

s32 mCD_GetThisLandSlotNo_code(s32* player_index, s32* card_results) {
    // Returns before the outputs are touched, so without a current player the caller's values stay
    // as they were.
    if (!common_data.now_private) return -1;
    return mCD_GetLandSlotNo_code_com(Save_Get(land_name), Save_Get(land_id), &common_data.now_private->personal_id,
                                      player_index, card_results);
}
