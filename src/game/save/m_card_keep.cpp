// The design and letter files: up to five of each per card, kept by the
// tailor and the post office. A space check lists both slots, a save writes
// the town first (so the town and the kept file agree) and then the file,
// rolling the town back from its backup copy when the file cannot be
// written, and a foreground load reads one back. A save's card changes form
// one batch, as the town save's do: the files' copies are synced and moved
// over them once the save has its answer, the kept file first, on the card's
// commit thread when commits run in the background, while the save answers
// busy.
#include "m_card_keep.h"

#include "frame/graph.h"
#include "libcq/qrand.h"
#include "services/lb_rtc.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_pc_hooks.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "sound/s_audio.h"
#include "pc_main.h"

#include <cstring>

// Runs the space check, save and load of two kinds of kept file, with a Kind record supplying what
// differs. The check and the save are step tables that drive() advances by at most one step per
// call; their state lives in l_memMgr and the globals here, so one job runs at a time and its
// caller repeats the call until the answer is not busy. A new file takes its number from the
// tables the last space check filled, so that check comes first. The load finishes in one call and
// notes the compare code that a later overwrite is checked against.
u16 S_comp_code;
u16 S_comp_code_letter;
s32 S_mura_slot_no = -1;
u8 S_slot_ok[2];
u8 S_slot_a_file_extence[6];
u8 S_slot_b_file_extence[6];
u8 S_slot_file_count;
u8 S_slot_slot_count;

namespace {

// What tells the two kinds of kept file apart.
struct Kind {
    s32 row;             // file table row
    const char* prefix;  // the name without its digit
    u32 file_size;
    u32 record_size;
    const char* const* line2;  // comment line 2 for file numbers 0-4
    s32 banner;
    // The file number is added to this, so designs use 60 to 64 and letters 55 to 59, and the two
    // ranges do not meet.
    s32 icon_base;
    void (*empty)(u8*);
    u16* comp_code;  // the code of this kind's file last loaded
};

// "デザインの保存１" ... "デザインの保存５" and "手紙の保存１" ... "手紙の保存５".
const char* const kDesignLine2[5] = {
    "\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x95\xDB\x91\xB6\x82\x50",
    "\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x95\xDB\x91\xB6\x82\x51",
    "\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x95\xDB\x91\xB6\x82\x52",
    "\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x95\xDB\x91\xB6\x82\x53",
    "\x83\x66\x83\x55\x83\x43\x83\x93\x82\xCC\x95\xDB\x91\xB6\x82\x54",
};
const char* const kLetterLine2[5] = {
    "\x8E\xE8\x8E\x86\x82\xCC\x95\xDB\x91\xB6\x82\x50", "\x8E\xE8\x8E\x86\x82\xCC\x95\xDB\x91\xB6\x82\x51",
    "\x8E\xE8\x8E\x86\x82\xCC\x95\xDB\x91\xB6\x82\x52", "\x8E\xE8\x8E\x86\x82\xCC\x95\xDB\x91\xB6\x82\x53",
    "\x8E\xE8\x8E\x86\x82\xCC\x95\xDB\x91\xB6\x82\x54",
};

const Kind kDesign = {mCD_FILE_DESIGN, "PellavineIvra_MD", 0x10000, mCD_DESIGN_RECORD_SIZE, kDesignLine2,
                      18, 60, mCD_set_init_original_data, &S_comp_code};
const Kind kLetter = {mCD_FILE_LETTER, "PellavineIvra_LT", 0xA000, mCD_LETTER_RECORD_SIZE, kLetterLine2,
                      17, 55, mCD_set_init_mail_data, &S_comp_code_letter};

const Kind* l_kind = &kDesign;
// The caller's own buffer, not a copy. save_set reads it several calls after the save began, so
// the caller keeps it alive until the answer.
const u8* l_record;
// The number of the file the save under way writes, once it is known.
s32 l_written_no = -1;

constexpr s32 kMinCalls = 112;
constexpr u8 kSound = 71;
constexpr s32 kNoSound = 2;
constexpr u32 kRecordOffset = 0x1460;
constexpr u8 kSlotReported = 255;

// The control block's words.
enum { W_ERR, W_TARGET, W_FILE_NO, W_EXISTS, W_SAVED_ERR, W_SAVED_SLOT };

// Save steps that the failure paths jump to.
enum { ST_CHECK_SLOT = 4, ST_MAKE_NAME = 7, ST_SET = 9, ST_WRITE_BK = 13, ST_DONE = 14 };

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }

u8* table_of(s32 slot) { return slot == 1 ? S_slot_b_file_extence : S_slot_a_file_extence; }

void make_name(char* out, const Kind& k, s32 no) {
    std::memset(out, 0, 32);
    const size_t n = std::strlen(k.prefix);
    std::memcpy(out, k.prefix, n);
    out[n] = static_cast<char>('0' + no);
}

// A card code from a card result, as the design and letter saves give it.
s32 card_code(s32 result, s32 on_nocard) {
    switch (result) {
        case -13: return mCD_RESULT_BROKEN;
        case CARD_RESULT_BROKEN: return 3;
        case CARD_RESULT_NOCARD: return on_nocard;
        case -2: return mCD_RESULT_WRONG_DEVICE;
        default: return mCD_RESULT_IO;
    }
}

// A copy has to pass its own check and also match this town in the fields at 20 and 28, so a valid
// copy of another town is refused.
bool good_town_copy(const u8* image) {
    u16 id;
    std::memcpy(&id, image + 28, sizeof id);
    return mFRm_CheckLandImage(image) && mLd_CheckThisLand(image + 20, id);
}

// The backup part of this town is loaded; a good one is written back over
// the main part (step 13 with row 1), which ends with the kept error.
s32 rollback_from_backup(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->slot = S_mura_slot_no;
    m->part_row = mCD_FILE_LAND_BACKUP;
    // Callers have to leave m->length at the town's size, as it sets how much is cleared before
    // the backup is read in.
    std::memset(m->buf, 0, m->length);
    s32 result = 0;
    if (mCD_load_file(m->buf, mCD_FILE_LAND_BACKUP, m->slot, &result) == 1 && good_town_copy(m->buf)) {
        m->part_row = mCD_FILE_LAND;
        m->length = mCD_get_size(mCD_FILE_LAND);
        // Returning 1 here keeps the save running for the rewrite, but it still ends in failure:
        // save_write_bk sees the main row and answers with W_SAVED_ERR. When the backup is not
        // good, -1 ends the save at once and the main part stays as it is.
        c->step = ST_WRITE_BK;
        return 1;
    }
    return -1;
}

// For failures around the kept file when the town is already written. A code the step has put in
// W_ERR is kept, such as 32 from save_set; otherwise the failed slot's card result supplies one.
// failed_town_write, in contrast, derives the code from the card result each time.
s32 set_rewrite_main(mCD_memMgr* m, mCD_proc_ctrl* c, s32 failed_slot) {
    if (!slot_ok(S_mura_slot_no)) {
        if (mCD_get_this_land_slot_no(m) == 1) S_mura_slot_no = m->slot;
    }
    if (!slot_ok(S_mura_slot_no)) {
        c->work[W_ERR] = mCD_RESULT_IO;
        return -1;
    }
    if (c->work[W_ERR] == 0) {
        const s32 r = slot_ok(failed_slot) ? m->cards[failed_slot].result : 0;
        c->work[W_ERR] = card_code(r, 23);
    }
    c->work[W_SAVED_ERR] = c->work[W_ERR];
    c->work[W_SAVED_SLOT] = S_mura_slot_no;
    return rollback_from_backup(m, c);
}

// ---- the driver ----

void release(void) {
    sAdo_SysLevStop(kSound);
    mCD_ClearMemMgr_com2(&l_memMgr);
}

// A save whose answer is known and whose batch's commit still runs.
bool l_committing;
s32 l_commit_answer;
u32 l_commit_batch;

s32 conclude(s32 answer);

// Within a call a running commit is polled first, then a held answer is looked at, and only then
// does a step run. A step returns 0 to be called again, 1 to go on and -1 to stop with the code in
// W_ERR. With error_default a -1 that left W_ERR at 0 becomes mCD_RESULT_IO; without it the answer
// is 0.
s32 drive(const mCD_proc_step* steps, s32 step_num, bool error_default, bool batched = false) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    // A work record someone cleared while the commit ran: that save is over.
    if (l_committing && m->calls == 0) l_committing = false;
    m->calls++;
    if (l_committing) {
        // A deterministic run sees the end at the call after the answer,
        // however fast its disk.
        if (g_pc_deterministic) pc_card_batch_wait();
        const s32 r = pc_card_batch_result(l_commit_batch);
        if (r == CARD_RESULT_BUSY) return mCD_RESULT_BUSY;
        l_committing = false;
        // Files that did not reach the disk: the save did not happen.
        s32 answer = l_commit_answer;
        if (r != CARD_RESULT_READY && answer == 0) answer = mCD_TransErrorCode(r);
        return conclude(answer);
    }
    if (m->held) {
        if (m->calls < kMinCalls) return mCD_RESULT_BUSY;
        const s32 r = m->held_result;
        release();
        return r;
    }
    if ((c->step & 0xFF) >= step_num) {
        release();
        return 0;
    }
    // Called ahead of each step of a batched run, while the matching end comes once, with the
    // answer.
    if (batched) pc_card_batch_begin();
    const s32 a = steps[c->step & 0xFF](m, c);
    s32 answer;
    if (a == 1 && (c->step & 0xFF) >= step_num) {
        answer = 0;
    } else if (a == -1) {
        answer = c->work[W_ERR];
        if (answer == 0 && error_default) answer = mCD_RESULT_IO;
    } else {
        return mCD_RESULT_BUSY;
    }
    if (batched) {
        // What a failed save rolled back is part of the batch: the card ends
        // as the steps left it. The kept file goes first, and a town saved
        // without it is not kept: the town has given its letters or
        // designs to the file.
        if (answer == 0) pc_card_batch_commit_first(c->work[W_TARGET], m->file_name);
        const s32 r = pc_card_batch_end();
        // The steps are over at this point, so later calls skip them and poll the batch by its
        // serial until the commit has a result.
        if (r == CARD_RESULT_BUSY) {
            l_committing = true;
            l_commit_batch = pc_card_batch_serial();
            l_commit_answer = answer;
            return mCD_RESULT_BUSY;
        }
        if (r != CARD_RESULT_READY && answer == 0) answer = mCD_TransErrorCode(r);
    }
    return conclude(answer);
}

// An answer reached before call 112 is stored and given out by drive() at that call: one found at
// call 40 reads as busy on calls 40 to 111. An answer equal to the busy code is changed to
// mCD_RESULT_NO_CARD, since a caller waiting for the busy code to go away would take it for work
// still running.
s32 conclude(s32 answer) {
    mCD_memMgr* m = &l_memMgr;
    if (m->calls < kMinCalls) {
        m->held = 1;
        m->held_result = answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer;
        return mCD_RESULT_BUSY;
    }
    release();
    return answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer;
}

// ---- the space check ----

s32 space_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    SoftResetEnable = 0;
    // Old results are wiped before any later step can fail, so a failed check leaves no earlier
    // file numbers for a save to choose from.
    std::memset(S_slot_ok, 0, sizeof S_slot_ok);
    std::memset(S_slot_a_file_extence, 0, sizeof S_slot_a_file_extence);
    std::memset(S_slot_b_file_extence, 0, sizeof S_slot_b_file_extence);
    S_slot_file_count = 0;
    S_slot_slot_count = 0;
    for (mCD_memMgr_card& card : m->cards) card.free_bytes = 0;
    return mCD_bg_get_area_common(m, c, l_kind->row, 0);
}

s32 space_mura_check(mCD_memMgr* m, mCD_proc_ctrl* c) {
    c->work[W_ERR] = 0;
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) {
        c->work[W_ERR] = 23;
        return -1;
    }
    if (!Save_Get(card_save_flag)) {
        c->work[W_ERR] = mCD_RESULT_NO_SAVE;
        return -1;
    }
    if (mCD_get_this_land_slot_no_kestro(m) != 1) {
        c->work[W_ERR] = 23;
        return -1;
    }
    c->work[W_TARGET] = m->slot;
    c->step++;
    return 1;
}

// Works on one slot at a time and comes back to the same slot while mCD_get_space_bg returns 0. A
// card error does not stop the check: its code is kept and the other slot still gets its turn. A
// letter file needs 40960 bytes, so a card with 32768 free gets 0 in entry 5 and
// mCD_RESULT_NO_SPACE.
s32 space_check(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = S_slot_slot_count;
    mCD_memMgr_card& card = m->cards[slot];
    u8* table = table_of(slot);
    if (l_mcd_bg_info.step == 0) card.code = 0;
    // Room is assumed here and taken back below. A card error leaves the 1 in place, so entry 5
    // has a meaning only where S_slot_ok holds 1.
    table[5] = 1;
    const s32 r = mCD_get_space_bg(&card.free_bytes, slot, &card.result, card.workArea);
    if (r == 0) return 0;
    if (r < 0) {
        card.code = mCD_TransErrorCode_kestro(card.result);
    } else {
        S_slot_ok[slot] = 1;
        if (static_cast<u32>(card.free_bytes) < l_kind->file_size) {
            table[5] = 0;
            card.code = mCD_RESULT_NO_SPACE;
        } else if (mCD_get_file_num(card.workArea, slot) >= CARD_MAX_FILE) {
            table[5] = 0;
            card.code = mCD_RESULT_NO_FILE_ENTRY;
        }
    }
    if (++S_slot_slot_count >= 2) {
        S_slot_slot_count = 0;
        c->step++;
    }
    return 1;
}

// Tries one file per call by reading it in full; a count of 7 is slot 1, file 2. A read that
// succeeds marks the file as present, whatever its record holds.
s32 space_file_existence(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = S_slot_file_count / 5;
    const s32 no = S_slot_file_count % 5;
    mCD_memMgr_card& card = m->cards[slot];
    char name[32];
    make_name(name, *l_kind, no);
    std::memset(m->buf, 0, m->length);
    if (mCD_read_fg(m->buf, name, static_cast<s32>(l_kind->file_size), 0, slot, &card.result) == 1) {
        table_of(slot)[no] = 1;
    } else if (card.code == 0) {
        // The first error stays, so a lack of room found by space_check is not replaced by the
        // error from a file that is not there.
        card.code = mCD_TransErrorCode_kestro(card.result);
    }
    if (++S_slot_file_count < 10) return 1;
    S_slot_file_count = 0;
    // A slot with files stays usable without room for more, because one of them can be
    // overwritten. Five files use up the numbers, so entry 5 goes to 0 even when the card has free
    // space.
    for (s32 s = 0; s < 2; s++) {
        u8* table = table_of(s);
        const s32 files = table[0] + table[1] + table[2] + table[3] + table[4];
        if (files == 0 && table[5] == 0) S_slot_ok[s] = 0;
        if (files == 5) table[5] = 0;
    }
    if (S_slot_ok[0] || S_slot_ok[1]) {
        c->step++;
        return 1;
    }
    const s32 town = c->work[W_TARGET];
    // The slot without the town is reported, unless it has no card. With the town in slot 0 and no
    // card in slot 1, slot 0's code is given and S_slot_ok[0] becomes 255.
    const s32 other = town == 0 ? 1 : 0;
    const s32 reported = m->cards[other].code == mCD_RESULT_NO_CARD ? town : other;
    c->work[W_ERR] = m->cards[reported].code;
    S_slot_ok[reported] = kSlotReported;
    return -1;
}

const mCD_proc_step kSpaceSteps[] = {space_get_area, space_mura_check, space_check, space_file_existence};

s32 space_check_main(const Kind& k, u8* usable, u8* table_a, u8* table_b) {
    l_kind = &k;
    const s32 r = drive(kSpaceSteps, 4, false);
    if (r != mCD_RESULT_BUSY) SoftResetEnable = 1;
    if (usable) std::memcpy(usable, S_slot_ok, sizeof S_slot_ok);
    if (table_a) std::memcpy(table_a, S_slot_a_file_extence, sizeof S_slot_a_file_extence);
    if (table_b) std::memcpy(table_b, S_slot_b_file_extence, sizeof S_slot_b_file_extence);
    return r;
}

// ---- the save ----

// A reset between the first step and the answer could cut a write short.
s32 save_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    SoftResetEnable = 0;
    return mCD_bg_get_area_common(m, c, mCD_FILE_LAND, 0);
}

s32 save_mura_check_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Cleared so that a failure here leaves no slot from an earlier save. m->slot, which save_main
    // set to the target, becomes the town's slot; the target stays in W_TARGET.
    S_mura_slot_no = -1;
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf || mCD_get_this_land_slot_no(m) != 1) {
        c->work[W_ERR] = mCD_RESULT_NO_CARD;
        return -1;
    }
    S_mura_slot_no = m->slot;
    c->step++;
    return 1;
}

// Comes before the new town is written, because a later rollback needs a backup copy that passes
// its checks. Step 3 is save_repair_land, which is skipped when nothing is broken or when the copy
// for the repair cannot be loaded.
s32 save_check_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_check_broken_land(m) == 1 && mCD_repair_load_land(m) == 1) {
        c->step = 3;
    } else {
        m->part_row = mCD_FILE_LAND;
        c->step = ST_CHECK_SLOT;
    }
    return 1;
}

s32 save_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_repair_land(m) == 0) return 0;
    m->part_row = mCD_FILE_LAND;
    c->step = ST_CHECK_SLOT;
    return 1;
}

// Looks for the kept file of the wanted number on the target slot.
s32 find_file(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = c->work[W_TARGET];
    char want[32];
    make_name(want, *l_kind, c->work[W_FILE_NO]);
    void* work = slot_ok(slot) ? m->cards[slot].workArea : nullptr;
    s32 result = CARD_RESULT_NOCARD;
    if (!work || mCD_check_card(&result, CARD_SECTOR_SIZE, slot) != 1) {
        c->work[W_ERR] = result == -2 ? mCD_RESULT_WRONG_DEVICE : mCD_TransErrorCode_kestro(result);
        return -1;
    }
    s32 r = CARDMount(slot, work, nullptr);
    if (r == -13) {
        CARDUnmount(slot);
        c->work[W_ERR] = mCD_RESULT_BROKEN;
        return -1;
    }
    if (r != CARD_RESULT_READY && r != CARD_RESULT_BROKEN) {
        c->work[W_ERR] = r == -2 ? mCD_RESULT_WRONG_DEVICE : mCD_TransErrorCode_kestro(r);
        return -1;
    }
    // The mount may report a broken card that this check can put right, so both results lead here.
    // The card is mounted from now on, and each way out below unmounts it.
    if (CARDCheck(slot) != CARD_RESULT_READY) {
        CARDUnmount(slot);
        c->work[W_ERR] = 3;
        return -1;
    }
    s32 found = 0;
    for (s32 no = 0; no < CARD_MAX_FILE && !found; no++) {
        CARDStatus st;
        if (CARDGetStatus(slot, no, &st) != CARD_RESULT_READY) continue;
        if (st.company[0] != '7' || st.company[1] != '7') continue;
        if (std::strncmp(st.fileName, want, CARD_FILENAME_MAX) == 0) found = 1;
    }
    CARDUnmount(slot);
    if (!found) {
        c->work[W_ERR] = 32;
        return -1;
    }
    std::memcpy(m->file_name, want, sizeof want);
    c->work[W_EXISTS] = 1;
    return 1;
}

s32 save_check_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Above 4 means a new file, whose number is chosen later in save_make_file_name. For 0 to 4
    // the file has to exist already, and find_file leaves its name in m->file_name for the steps
    // that follow.
    if (c->work[W_FILE_NO] > 4) {
        c->work[W_ERR] = 0;
        c->work[W_EXISTS] = 0;
        // A card already holding all five files has no number left: the
        // save stops before anything is written.
        const u8* table = table_of(c->work[W_TARGET]);
        if (table[0] && table[1] && table[2] && table[3] && table[4]) {
            c->work[W_ERR] = mCD_RESULT_NO_SPACE;
            return -1;
        }
        c->step++;
        return 1;
    }
    if (find_file(m, c) != 1) return -1;
    c->step++;
    return 1;
}

s32 save_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->buf || !slot_ok(S_mura_slot_no)) {
        c->work[W_ERR] = mCD_RESULT_NO_CARD;
        return -1;
    }
    // The reset code, flag and times go into the live save before the image is made from it, so
    // that the copy on the card carries them. A rollback restores the card and does not touch
    // these fields.
    Private_info* priv = common_data.now_private;
    if (priv && mCD_CheckResetCode(priv)) mCD_SetResetCode(priv);
    Save_Get(card_save_flag) = 1;
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();
    m->length = mCD_get_size(mCD_FILE_LAND);
    std::memset(m->buf, 0, m->length);
    mCD_MakeLandImage(m->buf);
    m->part_row = mCD_FILE_LAND;
    c->step++;
    return 1;
}

// A failed town write: the main part is rolled back from the backup when
// the backup is good.
s32 failed_town_write(mCD_memMgr* m, mCD_proc_ctrl* c, s32 failed_slot) {
    const s32 r = slot_ok(failed_slot) ? m->cards[failed_slot].result : 0;
    c->work[W_ERR] = card_code(r, mCD_RESULT_NO_CARD);
    c->work[W_SAVED_ERR] = c->work[W_ERR];
    c->work[W_SAVED_SLOT] = failed_slot;
    return rollback_from_backup(m, c);
}

s32 save_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->slot = S_mura_slot_no;
    m->part_row = mCD_FILE_LAND;
    const s32 r = mCD_write_common(m);
    if (r == 0) return 0;
    if (r == -1) return failed_town_write(m, c, S_mura_slot_no);
    // The town is on the card now, and slot and row turn to the kept file. An existing file goes
    // straight to save_set, a new one has to be named and created first. From here until the file
    // is complete, a failure has to undo the town write.
    m->slot = c->work[W_TARGET];
    m->part_row = l_kind->row;
    std::memset(m->buf, 0, m->length);
    c->step = c->work[W_EXISTS] ? ST_SET : ST_MAKE_NAME;
    return 1;
}

s32 save_make_file_name(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 no = c->work[W_FILE_NO];
    // With files 0, 1 and 3 present the table reads 1, 1, 0, 1, 0 and the new file gets number 2.
    // The 4 set beforehand would stand only for a full table, which save_check_slot turns away.
    if (no >= 5) {
        const u8* table = table_of(c->work[W_TARGET]);
        no = 4;
        for (s32 i = 0; i < 5; i++) {
            if (!table[i]) {
                no = i;
                break;
            }
        }
    }
    c->work[W_FILE_NO] = no;
    make_name(m->file_name, *l_kind, no);
    c->step++;
    return 1;
}

s32 save_create_file(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = c->work[W_TARGET];
    if (!slot_ok(slot)) {
        c->work[W_ERR] = mCD_RESULT_NO_CARD;
        return set_rewrite_main(m, c, slot);
    }
    mCD_memMgr_card& card = m->cards[slot];
    s32 file_no = 0;
    const s32 r = mCD_create_file_bg(m->file_name, l_kind->file_size, slot, &card.result, &file_no);
    card.code = mCD_TransErrorCode(card.result);
    if (r == 0) return 0;
    if (r == -1) {
        c->work[W_ERR] = card.code;
        return set_rewrite_main(m, c, slot);
    }
    card.file_no = static_cast<u32>(file_no);
    c->step++;
    return 1;
}

s32 save_set(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const Kind& k = *l_kind;
    const s32 slot = c->work[W_TARGET];
    m->part_row = k.row;
    if (c->work[W_EXISTS]) {
        s32 result = 0;
        std::memset(m->buf, 0, k.file_size);
        if (mCD_read_fg(m->buf, m->file_name, static_cast<s32>(k.file_size), 0, slot, &result) != 1) {
            c->work[W_ERR] = mCD_TransErrorCode_kestro(result);
            return set_rewrite_main(m, c, slot);
        }
        const u8* rec = m->buf + kRecordOffset;
        u16 code;
        std::memcpy(&code, rec + 2, sizeof code);
        // The code means something only in a record whose checksum holds, so a damaged record is
        // not compared and gets overwritten.
        if (mFRm_ReturnCheckSum(rec, k.record_size) == 0 && code != *k.comp_code) {
            c->work[W_ERR] = 32;
            return set_rewrite_main(m, c, slot);
        }
    }
    std::memset(m->buf, 0, k.file_size);
    std::memcpy(m->buf, mCD_COMMENT_TITLE, std::strlen(mCD_COMMENT_TITLE));
    std::memcpy(m->buf + mCD_COMMENT_LEN, k.line2[c->work[W_FILE_NO]], std::strlen(k.line2[c->work[W_FILE_NO]]));
    // The pieces lie end to end: 0x40 + 3072 + 512 is 0xE40, where the icon starts, and 0xE40 +
    // 1024 + 512 is 0x1440, just below the record at 0x1460. A larger banner would run into the
    // icon.
    mCD_set_bti_data(m->buf + 0x40, k.banner, 3072, 1, 512, 0);
    mCD_set_bti_data(m->buf + 0xE40, k.icon_base + c->work[W_FILE_NO], 1024, 1, 512, 0);
    l_written_no = c->work[W_FILE_NO];
    u8* rec = m->buf + kRecordOffset;
    if (l_record) std::memcpy(rec, l_record, k.record_size);
    const u16 code = static_cast<u16>(fqrand() * 65535.0f);
    std::memcpy(rec + 2, &code, sizeof code);
    u16 sum = 0;
    // The checksum word is part of the range being summed, so it is 0 while the sum is taken. The
    // code has to be in place before this, or the stored sum would not cover it.
    std::memcpy(rec, &sum, sizeof sum);
    sum = mFRm_GetFlatCheckSum(rec, k.record_size, 0);
    std::memcpy(rec, &sum, sizeof sum);
    const u32 end = kRecordOffset + k.record_size;
    // Rounded up to whole sectors. With sectors of 8192 bytes, a design record ends at 5216 +
    // 52352 = 57568 and gives 65536; a letter record ends at 35072 and gives 40960.
    m->length = (end + CARD_SECTOR_SIZE - 1) / CARD_SECTOR_SIZE * CARD_SECTOR_SIZE;
    c->step++;
    return 1;
}

s32 save_write(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = c->work[W_TARGET];
    mCD_memMgr_card& card = m->cards[slot];
    const s32 r = mCD_write_comp_bg(m->buf, m->file_name, static_cast<s32>(m->length),
                                    static_cast<s32>(l_kind->file_size), 0, slot, &card.result);
    if (r == 0) return 0;
    if (r == 1) {
        c->step++;
        return 1;
    }
    // save_set changed m->length to suit the kept file, and the rollback handles a town copy, so
    // the town's size is put back first.
    m->length = mCD_get_size(mCD_FILE_LAND);
    return failed_town_write(m, c, slot);
}

s32 save_get_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = c->work[W_TARGET];
    mCD_memMgr_card& card = m->cards[slot];
    const s32 r = mCD_get_file_status_bg(&card.status, m->file_name, slot, &card.result);
    if (r == 0) return 0;
    if (r == -1) {
        m->length = mCD_get_size(mCD_FILE_LAND);
        return set_rewrite_main(m, c, slot);
    }
    mCD_SetFileStatusOneIcon(&card.status);
    c->step++;
    return 1;
}

s32 save_set_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = c->work[W_TARGET];
    mCD_memMgr_card& card = m->cards[slot];
    const s32 r = mCD_set_file_status_bg(&card.status, m->file_name, slot, &card.result);
    if (r == 0) return 0;
    m->length = mCD_get_size(mCD_FILE_LAND);
    if (r == -1) return set_rewrite_main(m, c, slot);
    // The file is complete: the new main part becomes the backup.
    m->slot = S_mura_slot_no;
    std::memset(m->buf, 0, m->length);
    // The main part is read back from the card and checked, so the backup is made from what was
    // really written. A failure now returns -1 without a rollback, as the town's main part and the
    // kept file already agree.
    s32 result = 0;
    if (mCD_load_file(m->buf, mCD_FILE_LAND, m->slot, &result) != 1) {
        c->work[W_ERR] = mCD_TransErrorCode(result);
        return -1;
    }
    if (!good_town_copy(m->buf)) {
        c->work[W_ERR] = 3;
        return -1;
    }
    m->part_row = mCD_FILE_LAND_BACKUP;
    c->step = ST_WRITE_BK;
    return 1;
}

// Serves two ends, told apart by part_row. At the end of a good save it writes the backup, and any
// nonzero result leads to ST_DONE. After rollback_from_backup it writes the main part and returns
// -1 with the code kept from the first failure.
s32 save_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->slot = S_mura_slot_no;
    const s32 r = mCD_write_common(m);
    if (r == 0) return 0;
    if (m->part_row == mCD_FILE_LAND_BACKUP) {
        c->step = ST_DONE;
        return 1;
    }
    c->work[W_ERR] = c->work[W_SAVED_ERR];
    m->slot = c->work[W_SAVED_SLOT];
    return -1;
}

// The ST_ numbers, and the plain 3 in save_check_repair_land, are indexes into this table. The
// assertion below notices a changed count but not a changed order.
const mCD_proc_step kSaveSteps[] = {save_get_area,       save_mura_check_slot, save_check_repair_land,
                                    save_repair_land,    save_check_slot,      save_set_data,
                                    save_write_main,     save_make_file_name,  save_create_file,
                                    save_set,            save_write,           save_get_status,
                                    save_set_status,     save_write_bk};
static_assert(sizeof kSaveSteps / sizeof kSaveSteps[0] == ST_DONE);

s32 save_main(const Kind& k, const void* record, s32 slot, s32 file_no) {
    l_kind = &k;
    l_record = static_cast<const u8*>(record);
    mCD_proc_ctrl* c = &l_memMgr.ctrl_a;
    // Slot and number are noted only while the step is still 0, since save_make_file_name later
    // replaces W_FILE_NO with the number it picked.
    if (c->step == 0) {
        l_memMgr.slot = slot;
        c->work[W_TARGET] = slot;
        c->work[W_FILE_NO] = file_no;
        l_written_no = -1;
    }
    const s32 r = drive(kSaveSteps, ST_DONE, true, true);
    if (r != mCD_RESULT_BUSY) SoftResetEnable = 1;
    if (r == 0) {
        pc_log("[PC] card: %s%d written on card %c with the town\n", k.prefix, (int)l_written_no,
               slot == 1 ? 'B' : 'A');
    } else if (r != mCD_RESULT_BUSY) {
        pc_log("[PC] card: %s save on card %c failed, code %d\n", k.prefix, slot == 1 ? 'B' : 'A', (int)r);
    }
    return r;
}

// ---- the load ----

s32 load_main(const Kind& k, s32 slot, s32 file_no, void* record) {
    if (file_no > 4 || file_no < 0) {
        k.empty(static_cast<u8*>(record));
        pc_log("[PC] card: a new %s file, its folders empty\n", k.prefix);
        return 0;
    }
    mCD_memMgr* m = &l_memMgr;
    mCD_ClearMemMgr_com2(m);
    if (mCD_bg_get_area_common(m, &m->ctrl_a, k.row, kNoSound) != 1) {
        mCD_ClearMemMgr_com2(m);
        return 0;
    }
    char name[32];
    make_name(name, k, file_no);
    s32 result = CARD_RESULT_NOCARD;
    std::memset(m->buf, 0, m->length);
    const u8* rec = m->buf + kRecordOffset;
    if (mCD_read_fg(m->buf, name, static_cast<s32>(k.file_size), 0, slot, &result) == 1 &&
        mFRm_ReturnCheckSum(rec, k.record_size) == 0) {
        // Changed only for a valid record, so a damaged file does not replace the code that
        // save_set compares with.
        std::memcpy(k.comp_code, rec + 2, sizeof *k.comp_code);
        std::memcpy(record, rec, k.record_size);
    } else {
        k.empty(static_cast<u8*>(record));
    }
    mCD_ClearMemMgr_com2(m);
    // Tells how the read went and nothing more: a file that reads well but fails its checksum
    // gives an empty record with the code of a good read.
    const s32 code = mCD_TransErrorCode_kestro(result);
    pc_log("[PC] card: %s%d read from card %c, code %d\n", k.prefix, (int)file_no, slot == 1 ? 'B' : 'A', (int)code);
    return code;
}

}  // namespace

s32 mCD_GetSpaceSlot_check_light_main_bg(u8* usable, u8* table_a, u8* table_b) {
    return space_check_main(kDesign, usable, table_a, table_b);
}

s32 mCD_LET_GetSpaceSlot_check_light_main_bg(u8* usable, u8* table_a, u8* table_b) {
    return space_check_main(kLetter, usable, table_a, table_b);
}

s32 mCD_SaveMydesign_bg(const void* record, s32 slot, s32 file_no) {
    return save_main(kDesign, record, slot, file_no);
}

s32 mCD_SavePostOffice_bg(const void* record, s32 slot, s32 file_no) {
    return save_main(kLetter, record, slot, file_no);
}

s32 mCD_LoadMydesign(s32 slot, s32 file_no, void* record) { return load_main(kDesign, slot, file_no, record); }

s32 mCD_LoadLetter(s32 slot, s32 file_no, void* record) { return load_main(kLetter, slot, file_no, record); }
