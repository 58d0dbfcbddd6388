// Loading the town at the title, erasing the town file (plain and broken),
// and the passport-file checks.
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_sd.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land_repair.h"
#include "player_records/m_private.h"
#include "camera_events/m_event.h"
#include "services/m_time.h"
#include "frame/play_neighbours.h"
#include "sound/s_audio.h"

#include "frame/brevik.h"
#include "pc_main.h"

#include <cstring>

// Loads the town from one of two cards, erases a town file, and finds or deletes passport files.
// mCD_LoadLand works in a single call: it tries the main and backup copies card by card, installs
// the first good one and leaves its verdict in common_data.load_condition and land_slot, which
// mCD_ReCheckLoadLand turns into a next step. The erases go step by step over many calls instead.
// Load and erases share l_memMgr and its buffer, so they cannot overlap, and a load clears
// whatever was under way there.
s32 mCD_LoadLand(void);
s32 mCD_load_set_others_common(mCD_memMgr* mgr, s32* result, s32 slot, s32 refresh_diary);
s32 mCD_EraseLand_bg(s32* out_slot);
s32 mCD_EraseBrokenLand_bg(s32* out_slot);
s32 mCD_CheckPassportFile(void);
s32 mCD_CheckBrokenPassportFile(s32 slot);

namespace {

constexpr char kLandName[] = "PellavineIvra_MURA";
constexpr u32 kPassportRecord = 0x3040;
constexpr u32 kPassportSumSize = 13504;

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }

bool image_good(const u8* image) {
    return mFRm_CheckLandImage(image) != 0;
}

// The length of the slot's town file; -1 when it cannot be had.
s64 land_file_length(s32 slot, void* work) {
    s32 result = 0;
    if (!work || mCD_check_card(&result, CARD_SECTOR_SIZE, slot) != 1) return -1;
    s64 length = -1;
    s32 r = CARDMount(slot, work, nullptr);
    // A mount that reports a broken card still leaves it mounted, so the open is tried all the
    // same. After -13 the card is only unmounted and the length stays -1.
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        CARDFileInfo fi;
        if (CARDOpen(slot, kLandName, &fi) == CARD_RESULT_READY) {
            CARDStatus st;
            if (CARDGetStatus(slot, fi.fileNo, &st) == CARD_RESULT_READY) length = st.length;
            CARDClose(&fi);
        }
        CARDUnmount(slot);
    } else if (r == -13) {
        CARDUnmount(slot);
    }
    return length;
}

// A passport file of the card (mounted) is broken: unreadable, of another
// size, with a bad checksum or an empty player identity.
bool passport_broken(s32 slot, s32 no, u8* buf) {
    CARDFileInfo fi;
    if (CARDFastOpen(slot, no, &fi) != CARD_RESULT_READY) return true;
    const u32 size = mCD_get_size(mCD_FILE_PASSPORT);
    // The length is compared before the read, so a file of another size is not read at all; buf
    // has to hold one whole passport file.
    bool broken = fi.length != static_cast<s32>(size) || CARDRead(&fi, buf, static_cast<s32>(size), 0) != 0;
    CARDClose(&fi);
    if (broken) return true;
    const u8* rec = buf + kPassportRecord;
    if (mFRm_ReturnCheckSum(rec, kPassportSumSize) != 0) return true;
    Personal_id pid;
    std::memcpy(&pid, rec + 32, sizeof pid);
    return mPr_NullCheckPersonalID(&pid) != 0;
}

// A slot whose card may hold a town that could not be used: a town file that
// is damaged (2), or a file or card that could not be read (4, 5).
bool unusable(s32 cond) { return cond == 2 || cond == 4 || cond == 5; }

// Of the slots above, the lower condition, slot A on a tie; -1 when none.
s32 unusable_slot(const s32* cond) {
    s32 found = -1;
    for (s32 slot = 0; slot < 2; slot++) {
        // With conditions 4 and 2 slot 1 is chosen; with 2 and 2 the strict comparison keeps slot
        // 0.
        if (unusable(cond[slot]) && (found < 0 || cond[slot] < cond[found])) found = slot;
    }
    return found;
}

// Names the file or card and why it could not be used; the file is never
// touched by the load.
void report_unusable(s32 slot, s32 condition, s64 length) {
    const char card = slot == 0 ? 'A' : 'B';
    const char* dir = pc_card_dir(slot);
    if (condition == 2 && length >= 0 && length != mCD_LAND_FILE_SIZE) {
        pc_warn("[CARD] The town file %s/%s on card %c cannot be used: it holds %lld bytes where a town file holds "
                "%u. It is kept as it is.\n",
                dir, kLandName, card, static_cast<long long>(length), static_cast<unsigned>(mCD_LAND_FILE_SIZE));
    } else if (condition == 2) {
        pc_warn("[CARD] The town file %s/%s on card %c cannot be used: neither of its two copies passes its checks. "
                "It is kept as it is.\n",
                dir, kLandName, card);
    } else if (condition == 4) {
        pc_warn("[CARD] Card %c (%s) cannot be read: a town on it cannot be loaded.\n", card, dir);
    } else {
        pc_warn("[CARD] Card %c (%s) is damaged: it is not a folder that can be read, or %s in it is not a regular "
                "file. It is kept as it is.\n",
                card, dir, kLandName);
    }
}

}  // namespace

// Needs the buffer and length that mCD_bg_get_area_common set up; if they are too small it returns
// -1 and leaves result unset. A diary that fails its checksum is not copied on, yet the return is
// still 1, because the header part itself was read.
s32 mCD_load_set_others_common(mCD_memMgr* m, s32* result, s32 slot, s32 refresh_diary) {
    if (!m->buf || m->length < mCD_get_size(mCD_FILE_LAND_HEADER)) return -1;
    std::memset(m->buf, 0, mCD_get_size(mCD_FILE_LAND_HEADER));
    if (mCD_load_file(m->buf, mCD_FILE_LAND_HEADER, slot, result) != 1) return -1;
    if (refresh_diary) {
        u8* diary = m->buf + mCD_DIARY_OFFSET;
        if (mFRm_ReturnCheckSum(diary, mCD_DIARY_SIZE) == 0) {
            mFRm_RepairDiary(diary);
            mCD_save_data_main_to_aram(diary, mCD_DIARY_SIZE, 2);
        }
    }
    return 1;
}

s32 mCD_LoadLand(void) {
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    if (mCD_bg_get_area_common(m, &m->ctrl_a, mCD_FILE_LAND, 2) != 1) {
        mCD_ClearMemMgr_com2(m);
        common_data.load_condition = 9;
        common_data.land_slot = 0;
        return common_data.load_condition;
    }
    // 9 is the starting value for a slot about which nothing has been decided; the case of a copy
    // without a header tests for it below.
    s32 cond[2] = {9, 9};
    s64 lengths[2] = {-1, -1};
    s32 taken = -1;
    s32 noted = -1;
    u16 mark[4] = {};
    bool mark_found = false;
    // Slot A goes first, and a town taken there ends the search, so slot B is then neither read
    // nor reported.
    for (s32 slot = 0; slot < 2 && taken < 0; slot++) {
        s32 no_header = 0;
        mCD_memMgr_card& c = m->cards[slot];
        // A town file of another length is damaged: broken, nothing read.
        const s64 length = land_file_length(slot, c.workArea);
        lengths[slot] = length;
        if (length >= 0 && length != mCD_LAND_FILE_SIZE) {
            cond[slot] = 2;
            continue;
        }
        // Part 1 is the main copy and part 2 the backup, which is tried when the main copy could
        // be read but was not good. A failed read leaves the loop, so no further part of that slot
        // is tried.
        for (s32 part = 1; part <= 2; part++) {
            std::memset(m->buf, 0, m->length);
            if (mCD_load_file(m->buf, part, slot, &c.result) != 1) {
                // Without a town file the condition tells whether a new town would fit. Room is
                // tested before the passport file, so a card that is too full gives 7 even with
                // one on it. With enough room, a passport file gives 1, a free file entry 0 and a
                // full list of files 3.
                if (c.result == CARD_RESULT_NOFILE) {
                    s32 r = 0;
                    if (mCD_find_fg(mCD_LAND_TEMP_NAME, c.workArea, slot, &r)) {
                        cond[slot] = 0;
                    } else {
                        s32 free_bytes = 0;
                        s32 q;
                        // The space query keeps its progress between calls in this record, so it
                        // is reset first; the loop then runs the query to its end within this
                        // call.
                        mCD_ClearCardBgInfo(&l_mcd_bg_info);
                        while ((q = mCD_get_space_bg(&free_bytes, slot, &c.result, c.workArea)) == 0) {
                        }
                        if (q < 0) {
                            cond[slot] = mCD_TransErrCodeToCond(mCD_TransErrorCode(c.result));
                        } else if (free_bytes < static_cast<s32>(mCD_LAND_FILE_SIZE)) {
                            cond[slot] = 7;
                        } else if (mCD_CheckPassportFile_slot(slot, c.workArea)) {
                            cond[slot] = 1;
                        } else if (mCD_get_file_num(c.workArea, slot) < CARD_MAX_FILE) {
                            cond[slot] = 0;
                        } else {
                            cond[slot] = 3;
                        }
                    }
                } else if (mCD_check_sector_size(CARD_SECTOR_SIZE, slot) == 0) {
                    cond[slot] = 6;
                } else {
                    cond[slot] = mCD_TransErrCodeToCond(mCD_TransErrorCode_kestro(c.result));
                }
                break;
            }
            if (mCD_CheckImageHeader(m->buf)) {
                if (image_good(m->buf)) {
                    mFRm_InstallLandImage(m->buf);
                    cond[slot] = 0;
                    taken = slot;
                    // The SD-card stack looks at the slot that does not hold the town.
                    mCsd_nowdrive_set(slot ^ 1);
                    if (part == 2) {
                        mCD_OnErrInfo(5);
                    } else {
                        mCD_OffErrInfo(5);
                    }
                    break;
                }
                cond[slot] = 2;
            } else if (cond[slot] == 9) {
                // When both copies lack a header, the first sets the condition to 0 and is
                // counted, and the second no longer finds 9, so no_header does not go above 1. A
                // copy already marked as damaged keeps its 2.
                cond[slot] = 0;
                no_header++;
            }
        }
        // The condition alone reads 0 here, the same as for a card with room for a new town. noted
        // records that a file without a town is there, and the mark tells whether an erase left it
        // that way.
        if (taken < 0 && no_header > 0 && noted < 0) {
            noted = slot;
            mark_found = mCD_check_noLand_file(mark, m->buf, slot) != 0;
        }
    }
    s32 condition;
    s32 land_slot;
    for (s32 slot = 0; slot < 2; slot++) {
        if (slot != taken && unusable(cond[slot])) report_unusable(slot, cond[slot], lengths[slot]);
    }
    const s32 damaged = taken >= 0 ? -1 : unusable_slot(cond);
    if (damaged >= 0) {
        // The user's town may be in that file: a new town is never started
        // beside it, whatever the other slot holds. The card-problem scene
        // follows, which leaves the file as it is unless the player chooses
        // to erase it.
        condition = cond[damaged];
        land_slot = damaged;
    } else if (taken >= 0) {
        condition = 0;
        land_slot = taken;
        s32 r;
        mCD_load_set_others_common(m, &r, taken, 1);
    } else if (noted < 0) {
        // Nothing was loaded and nothing is damaged, so the lower condition wins, slot A on a tie.
        // With 3 for slot A and 0 for slot B the result is slot 1 with condition 0.
        land_slot = cond[1] < cond[0] ? 1 : 0;
        condition = cond[land_slot];
    } else if (mark_found) {
        // The mark is copied out of the local array to outlast this call. The header part is
        // loaded without refreshing the diary, as no town was installed for it to go with.
        std::memcpy(l_keep_noLandCode, mark, sizeof mark);
        condition = 0;
        land_slot = noted;
        s32 r;
        mCD_load_set_others_common(m, &r, noted, 0);
    } else {
        // Neither copy has a header and no erase left its mark.
        condition = 2;
        land_slot = noted;
        report_unusable(noted, condition, lengths[noted]);
    }
    mCD_ClearMemMgr_com2(m);
    common_data.load_condition = static_cast<u8>(condition);
    common_data.land_slot = static_cast<u8>(land_slot);
    return condition;
}

// ---- the town erases ----

namespace {

constexpr s32 kEraseDelete = 7;

s32 erase_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) { return mCD_bg_get_area_common(m, c, mCD_FILE_LAND, 1); }

s32 erase_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!Save_Get(card_save_flag)) return -1;
    if (mCD_get_this_land_slot_no(m) != 1) return -1;
    c->step++;
    return 1;
}

// Picks the first slot whose town file has the wrong length, or whose two copies can both be read
// and both fail the check. One good copy is enough for a file to be left alone. With no such slot
// it returns -1, and a good town found on either card decides m->slot ahead of any card error.
s32 erase_broken_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) return -1;
    s32 valid_slot = -1;
    for (s32 slot = 0; slot < 2; slot++) {
        mCD_memMgr_card& card = m->cards[slot];
        card.code = mCD_RESULT_NO_CARD;
        // A town file of another length cannot be rewritten: it goes at once.
        const s64 length = land_file_length(slot, card.workArea);
        if (length >= 0 && length != mCD_LAND_FILE_SIZE) {
            m->slot = slot;
            c->step = kEraseDelete;
            return 1;
        }
        s32 broken = 0;
        for (s32 part = 1; part <= 2; part++) {
            if (mCD_load_file(m->buf, part, slot, &card.result) != 1) {
                card.code = mCD_TransErrorCode(card.result);
                break;
            }
            if (image_good(m->buf)) {
                card.code = mCD_RESULT_VALID_LAND;
                valid_slot = slot;
                break;
            }
            broken++;
        }
        if (broken == 2) {
            m->slot = slot;
            c->step++;
            return 1;
        }
    }
    if (valid_slot >= 0) {
        m->slot = valid_slot;
    } else {
        mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code);
    }
    return -1;
}

s32 erase_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    std::memset(m->buf, 0, m->length);
    std::memcpy(m->buf, &common_data.save, 40960);
    // Has to follow the copy above, which would otherwise bring the live check data back in. The
    // same buffer then serves for both the main and the backup copy.
    mFRm_ClearSaveCheckData(reinterpret_cast<mFRm_chk_t*>(m->buf));
    m->part_row = mCD_FILE_LAND;
    m->length = COMMON_DATA_SAVE_IMAGE_SIZE;
    m->cards[m->slot].code = mCD_RESULT_NO_CARD;
    c->step++;
    return 1;
}

s32 erase_write(mCD_memMgr* m, mCD_proc_ctrl* c, s32 row) {
    m->part_row = row;
    s32 r = mCD_write_common(m);
    if (r == 1) {
        // After the second copy the buffer is cleared and sized for the header part that
        // erase_load_icon reads next. This must not happen after the main copy, because the backup
        // is still to be written from the same image.
        if (row == mCD_FILE_LAND_BACKUP) {
            std::memset(m->buf, 0, m->length);
            m->part_row = mCD_FILE_LAND_HEADER;
            m->length = mCD_get_size(mCD_FILE_LAND_HEADER);
        }
        c->step++;
    }
    return r;
}

s32 erase_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) { return erase_write(m, c, mCD_FILE_LAND); }
s32 erase_write_backup(mCD_memMgr* m, mCD_proc_ctrl* c) { return erase_write(m, c, mCD_FILE_LAND_BACKUP); }

s32 erase_load_icon(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    if (mCD_load_file(m->buf, mCD_FILE_LAND_HEADER, m->slot, &card.result) != 1) {
        card.code = mCD_TransErrorCode(card.result);
        return -1;
    }
    // The second comment line is cleared in full, since the new text may be shorter than the old
    // one. The mark added below lets a later mCD_LoadLand tell an erased file from a damaged one
    // if the file is still on the card.
    std::memset(m->buf + mCD_COMMENT_LEN, 0, mCD_COMMENT_LEN);
    std::memcpy(m->buf + mCD_COMMENT_LEN, mCD_COMMENT_ERASED, std::strlen(mCD_COMMENT_ERASED));
    u16 mark[4];
    mCD_MakeProtectCode(mark);
    std::memcpy(m->buf + mCD_MARK_OFFSET, mark, sizeof mark);
    c->step++;
    return 1;
}

s32 erase_write_icon(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND_HEADER;
    s32 r = mCD_write_common(m);
    if (r == 1) c->step++;
    return r;
}

// Moves on whatever the delete reports. On the usual path both copies have been rewritten and the
// mark is in place by now; a file of the wrong length comes here directly, without those steps.
s32 erase_delete(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 result = 0;
    mCD_erase_file_fg(kLandName, m->slot, &result, m->cards[m->slot].workArea);
    c->step++;
    return 1;
}

const mCD_proc_step kEraseSteps[] = {erase_get_area,   erase_get_slot,     erase_set_data,   erase_write_main,
                                     erase_write_backup, erase_load_icon, erase_write_icon, erase_delete};
// Differs from kEraseSteps only in its second entry. erase_delete has to stay at index
// kEraseDelete, because erase_broken_get_slot jumps there; the assertion below measures the other
// table.
const mCD_proc_step kEraseBrokenSteps[] = {erase_get_area,     erase_broken_get_slot, erase_set_data,
                                           erase_write_main,   erase_write_backup,    erase_load_icon,
                                           erase_write_icon,   erase_delete};
static_assert(sizeof kEraseSteps / sizeof kEraseSteps[0] == kEraseDelete + 1);

const mCD_proc_desc kErase = {kEraseSteps, 8, 170, 83, mCD_RESULT_BUSY, mCD_EraseLand_ChangeErrCode, nullptr, nullptr,
                              nullptr};
const mCD_proc_desc kEraseBroken = {kEraseBrokenSteps, 8, 170, 83, mCD_RESULT_BUSY, mCD_EraseLand_ChangeErrCode,
                                    nullptr, nullptr, nullptr};

}  // namespace

s32 mCD_EraseLand_bg(s32* out_slot) { return mCD_run_procedure(kErase, &l_memMgr.ctrl_a, out_slot); }
s32 mCD_EraseBrokenLand_bg(s32* out_slot) { return mCD_run_procedure(kEraseBroken, &l_memMgr.ctrl_a, out_slot); }

// ---- passport checks ----

s32 mCD_CheckPassportFile(void) {
    void* work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    if (!work) return -1;
    s32 found = -1;
    for (s32 slot = 0; slot < 2 && found < 0; slot++) {
        if (mCD_CheckPassportFile_slot(slot, work)) found = slot;
    }
    brevik_free(work);
    return found;
}

// Returns 1 at the first broken file without telling which one it is. The 0 also covers a slot out
// of range, a lack of memory and a card that cannot be mounted, so it does not prove that the
// files are good.
s32 mCD_CheckBrokenPassportFile(s32 slot) {
    if (!slot_ok(slot)) return 0;
    void* work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    u8* buf = static_cast<u8*>(mCD_malloc_32(mCD_get_size(mCD_FILE_PASSPORT)));
    s32 found = 0;
    s32 result = 0;
    if (work && buf && mCD_check_card(&result, CARD_SECTOR_SIZE, slot) == 1) {
        s32 r = CARDMount(slot, work, nullptr);
        if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
            CARDCheck(slot);
            for (s32 no = 0; no < CARD_MAX_FILE && !found; no++) {
                CARDStatus st;
                if (CARDGetStatus(slot, no, &st) != CARD_RESULT_READY || !mCD_CheckPassportFileStatus(&st)) continue;
                if (passport_broken(slot, no, buf)) found = 1;
            }
        }
        CARDUnmount(slot);
    }
    // One allocation may have failed while the other did not, so each buffer is tested and freed
    // on its own.
    if (work) brevik_free(work);
    if (buf) brevik_free(buf);
    return found;
}

// ---- the recheck after a clock change ----

s32 mCD_ReCheckLoadLand(s32* next_step) {
    // Installing a town can replace the scene number in the save, so the current one is kept
    // across the load and put back.
    const s32 scene = Save_Get(scene_no);
    mCD_LoadLand();
    Save_Set(scene_no, scene);
    s32 step;
    if (common_data.load_condition != 0) {
        common_data.last_home_visit[0] = common_data.last_home_visit[1] = -1;
        step = mCD_RECHECK_CARD_PROBLEM;
    } else if (mFRm_CheckSaveData()) {
        // The limit check runs with clock_live at 1 whatever it was before, and the old value is
        // restored straight after.
        const s32 live = common_data.time.clock_live;
        common_data.time.clock_live = 1;
        mTM_rtcTime_limit_check();
        common_data.time.clock_live = live;
        mEv_ClearEventInfo();
        mAN_regist_add_npc_info();
        step = mCD_RECHECK_TOWN;
    } else {
        common_data.last_home_visit[0] = common_data.last_home_visit[1] = -1;
        step = mCD_RECHECK_NO_TOWN;
    }
    if (next_step) *next_step = step;
    return step;
}

// ---- the broken-passport erase ----

namespace {

constexpr s32 kPassportEraseCalls = 170;
constexpr u8 kEraseSound = 83;
enum { PE_AREA, PE_MOUNT, PE_FIND, PE_WAIT, PE_DONE };

// Leaves the card mounted on success, since pe_find and pe_wait work on it over several calls;
// whichever of them ends the job unmounts it. work[1] is the file index the search goes on from.
s32 pe_mount(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = m->slot;
    if (!slot_ok(slot) || !m->cards[slot].workArea) return -1;
    s32 result = 0;
    if (mCD_check_card(&result, CARD_SECTOR_SIZE, slot) != 1) return -1;
    const s32 r = CARDMount(slot, m->cards[slot].workArea, nullptr);
    if ((r != CARD_RESULT_READY && r != CARD_RESULT_BROKEN) || CARDCheck(slot) != CARD_RESULT_READY) {
        CARDUnmount(slot);
        return -1;
    }
    c->work[1] = 0;
    c->step = PE_FIND;
    return 1;
}

// Deletes the next broken passport file from the kept number on.
s32 pe_find(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = m->slot;
    for (s32 no = c->work[1]; no < CARD_MAX_FILE; no++) {
        CARDStatus st;
        if (CARDGetStatus(slot, no, &st) != CARD_RESULT_READY || !mCD_CheckPassportFileStatus(&st)) continue;
        std::memset(m->buf, 0, m->length);
        if (!passport_broken(slot, no, m->buf)) continue;
        // One byte longer than the name field, because a name that fills the field has no
        // terminator.
        char name[CARD_FILENAME_MAX + 1] = {};
        std::memcpy(name, st.fileName, CARD_FILENAME_MAX);
        c->work[1] = no;
        if (CARDDeleteAsync(slot, name, nullptr) != CARD_RESULT_READY) {
            CARDUnmount(slot);
            return -1;
        }
        // The delete is still running, so the search stops and resumes after pe_wait. Broken files
        // at 3 and 9 take three searches: from 0 to find the first, from 4 to find the second, and
        // from 10 to reach the end.
        c->step = PE_WAIT;
        return 0;
    }
    CARDUnmount(slot);
    c->step = PE_DONE;
    return 1;
}

s32 pe_wait(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = m->slot;
    if (c->work[1] < 0 || c->work[1] >= CARD_MAX_FILE) {
        CARDUnmount(slot);
        return -1;
    }
    const s32 r = CARDGetResultCode(slot);
    if (r == -1) return 0;
    if (r != CARD_RESULT_READY) {
        CARDUnmount(slot);
        return -1;
    }
    c->work[1]++;
    c->step = PE_FIND;
    return 0;
}

}  // namespace

// Returns 0 while running, 1 when finished and -1 on failure. A result reached at call 20 is held
// and given out at call 170. The slot is stored again on each working call and the mount and
// unmount go by it, so the caller has to pass the same one throughout.
s32 mCD_ErasePassportFile_bg(s32 slot) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    if (m->held) {
        if (m->calls < kPassportEraseCalls) return 0;
        const s32 r = m->held_result;
        sAdo_SysLevStop(kEraseSound);
        mCD_ClearMemMgr_com2(m);
        return r;
    }
    m->slot = slot;
    s32 a;
    switch (c->step) {
        case PE_AREA: {
            a = mCD_bg_get_area_common(m, c, mCD_FILE_PASSPORT, 1);
            // A finished setup step is turned into 0, since a 1 reaching the code below would end
            // the whole erase; pe_mount is treated the same way.
            if (a == 1) a = 0;
            break;
        }
        case PE_MOUNT: a = pe_mount(m, c); if (a == 1) a = 0; break;
        case PE_FIND: a = pe_find(m, c); break;
        case PE_WAIT: a = pe_wait(m, c); break;
        default: a = 1; break;
    }
    if (a == 0) return 0;
    if (m->calls < kPassportEraseCalls) {
        m->held = 1;
        m->held_result = a;
        return 0;
    }
    sAdo_SysLevStop(kEraseSound);
    mCD_ClearMemMgr_com2(m);
    return a;
}
