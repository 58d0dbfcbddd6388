// The save work record, the procedure driver, the ARAM save buffers, the
// card slot searches with the town-file repair, and the town save.
#include "m_card_work.h"
#include "pc_settings.h"

#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "services/lb_rtc.h"
#include "libcq/qrand.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_pc_hooks.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "services/m_debug.h"
#include "m_land.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_record.h"
#include "sound/s_audio.h"
#include "Kervane/ZCWrap.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The one work record the procedure driver runs on. Its buffers, step counters and held answer
// last from the first call of a procedure to its answer, so two procedures cannot be interleaved.
mCD_memMgr l_memMgr;
mCD_card_private_t l_mcd_card_private_table[mCD_CARD_PRIVATE_NUM];
mCD_card_private_t l_mcd_card_private;
u8 l_keepSave[COMMON_DATA_SAVE_IMAGE_SIZE];
// Set and cleared together with l_keepSave, since a zeroed image alone does not tell whether a
// town is kept.
s32 l_keepSave_set;

// Indexed like the fill functions in mCD_set_aram_save_data: 0 original designs, 1 letters, 2
// diaries. The sizes cover the layouts written there: 96 + 96 * 544 = 52320 of 52352 bytes, and 84
// + 160 * 186 = 29844 of 29856.
const u32 l_aram_alloc_size_table[mCD_ARAM_NUM] = {52352, 29856, mCD_DIARY_SIZE};
static void* l_aram_block_p_table[mCD_ARAM_NUM];

// What the save work calls of its neighbours that their headers do not
// declare.
void mCkRh_SavePlayTime(s32 player_no);
void mAGrw_ClearMoneyStoneShineGround(void);
void mQst_ClearLostQuest(void);
void mDi_init_diary(void* diary);
s32 ruvex_internal_data_save(void);
s32 mCsd_sdcard_selectslot_sweet_chk(s32 slot);
s32 ruvex_internal_data_load(void);
void mMl_clear_mail(struct Mail* mail);

namespace {

constexpr s32 kNoSlot = -1;
constexpr char kLandName[] = "PellavineIvra_MURA";

// Takes the pointer by reference and nulls it, so clearing a record twice does not free a block
// twice.
void free_if(void*& p) {
    if (p) brevik_free(p);
    p = nullptr;
}

bool slot_ok(s32 slot) { return slot == 0 || slot == 1; }

}  // namespace

// ---- the work record and the driver ----

void mCD_ClearMemMgr_com(mCD_memMgr* mgr) {
    // Wipes the record without freeing anything; a record that still owns buffers has to go
    // through mCD_ClearMemMgr_com2. Slot, saved flag and broken part get -1 because 0 is a real
    // value for each of them.
    std::memset(mgr, 0, sizeof *mgr);
    mgr->slot = kNoSlot;
    mgr->saved_flag = -1;
    mgr->broken_part = -1;
}

void mCD_ClearMemMgr_com2(mCD_memMgr* mgr) {
    free_if(mgr->buf2);
    // The buffer is a byte pointer and free_if wants a void pointer, so a copy is freed; the
    // member itself is nulled by the wipe at the end.
    void* buf = mgr->buf;
    free_if(buf);
    for (mCD_memMgr_card& c : mgr->cards) free_if(c.workArea);
    mCD_ClearMemMgr_com(mgr);
}

void mCD_ClearMemMgr(void) { mCD_ClearMemMgr_com(&l_memMgr); }

// The lower code is the more urgent one and its card becomes the record's slot; a tie goes to slot
// 0. Codes 14 and 13 give slot 1 and 13.
s32 mCD_GetHighPriority_common(mCD_memMgr* mgr, s32 code_a, s32 code_b) {
    mgr->slot = code_b < code_a ? 1 : 0;
    return code_b < code_a ? code_b : code_a;
}

s32 mCD_bg_get_area_common(mCD_memMgr* mgr, mCD_proc_ctrl* ctrl, s32 row, s32 sound) {
    // The tries counter is still 0 only on the first call, so the sound is started once even when
    // the memory takes several calls to get. The sound has to be the one named in the procedure's
    // description, because finish stops that one.
    if (mgr->area_tries == 0) {
        // A procedure starts here: any background operation still running
        // was abandoned by an earlier one.
        if (ctrl->step == 0) mCD_ResetCardBgInfo();
        if (sound == 0) sAdo_SysLevStart(71);
        if (sound == 1) sAdo_SysLevStart(83);
    }
    // After 100 calls without enough memory the procedure fails. No slot is chosen at that point,
    // so the driver answers mCD_RESULT_NO_CARD.
    if (mgr->area_tries > 99) {
        mCD_OnErrInfo(1);
        return -1;
    }
    // Blocks obtained on an earlier try are kept, and only the missing ones are asked for again.
    for (mCD_memMgr_card& c : mgr->cards) {
        if (!c.workArea) c.workArea = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    }
    if (!mgr->buf) {
        mgr->length = mCD_get_size(row);
        mgr->buf = static_cast<u8*>(mCD_malloc_32(mgr->length));
    }
    if (mgr->cards[0].workArea && mgr->cards[1].workArea && mgr->buf) {
        ctrl->step++;
        return 1;
    }
    mgr->area_tries++;
    return 0;
}

// The last act of a procedure. The end hook runs on success only, and clearing the work record
// frees the buffers and puts the step counters held in it back to 0, so the next call starts a new
// procedure.
static s32 finish(const mCD_proc_desc& d, s32 answer, s32 slot) {
    if (answer == 0 && d.end_hook) d.end_hook(slot);
    if (d.sound) sAdo_SysLevStop(static_cast<u8>(d.sound));
    mCD_ClearMemMgr_com2(&l_memMgr);
    return answer;
}

// A procedure's card changes form one batch: each file it writes is copied,
// synced and renamed once, when the procedure has its answer. With
// background commits the procedure answers busy until the disk is done.
namespace {
// While this is set no step runs. The answer and slot wait here, outside the work record, until
// the disk reports on the batch.
bool l_committing;
s32 l_commit_answer;
s32 l_commit_slot;
u32 l_commit_batch;  // the batch whose commit runs
}  // namespace

static s32 conclude(const mCD_proc_desc& d, mCD_memMgr* m, s32 answer, s32* out_slot);

// Each call does one thing: polls a running commit, waits out a held answer, or runs the step that
// the low byte of the control block's step names. Steps move that number themselves. The caller
// repeats the call with the same control block until something other than the busy code comes
// back.
s32 mCD_run_procedure(const mCD_proc_desc& d, mCD_proc_ctrl* ctrl, s32* out_slot) {
    mCD_memMgr* m = &l_memMgr;
    m->calls++;
    if (l_committing) {
        const s32 r = pc_card_batch_result(l_commit_batch);
        if (r == CARD_RESULT_BUSY) return d.busy;
        l_committing = false;
        *out_slot = l_commit_slot;
        s32 answer = l_commit_answer;
        // A failed commit turns a success into the card's error and undoes the memory changes. An
        // answer that had already failed keeps its own code, and its undo has already run.
        if (r != CARD_RESULT_READY && answer == 0) {
            answer = mCD_TransErrorCode(r);
            if (d.undo) d.undo(m);
        }
        return conclude(d, m, answer, out_slot);
    }
    // The work is finished and only the minimum number of calls is still missing; the answer is
    // handed out on the call that reaches it.
    if (m->held) {
        if (m->calls < d.min_calls) return d.busy;
        *out_slot = m->held_slot;
        return finish(d, m->held_result, m->held_slot);
    }
    if ((ctrl->step & 0xFF) >= d.step_num) {
        mCD_ClearMemMgr_com2(m);
        return 0;
    }
    pc_card_batch_begin();
    // A step answers 1 when it is done, 0 to be called again and -1 when it failed. A 1 with steps
    // still to come is reported as busy, like a 0.
    const s32 a = d.steps[ctrl->step & 0xFF](m, ctrl);
    s32 answer;
    if (a == 1 && (ctrl->step & 0xFF) >= d.step_num) {
        answer = 0;
        *out_slot = m->slot;
    } else if (a == -1) {
        // A failed step's code is read from the card record of the chosen slot, so a step that
        // returns -1 should leave both the slot and that card's code set.
        if (slot_ok(m->slot)) {
            *out_slot = m->slot;
            answer = m->cards[m->slot].code;
        } else {
            answer = mCD_RESULT_NO_CARD;
        }
        if (d.undo) d.undo(m);
    } else {
        return d.busy;
    }
    // Called while the batch is still open, and before the answer is known to the caller.
    if (answer == 0 && d.before_commit) d.before_commit(*out_slot);
    // What a failed procedure finished before its failure stays committed,
    // as each close committed it.
    const s32 c = pc_card_batch_end();
    if (c == CARD_RESULT_BUSY) {
        // The batch number is stored along with the answer so that later calls ask about this
        // commit and not about another one.
        l_committing = true;
        l_commit_batch = pc_card_batch_serial();
        l_commit_answer = answer;
        l_commit_slot = *out_slot;
        return d.busy;
    }
    // A failed commit leaves the card as it was: the save did not happen.
    if (c != CARD_RESULT_READY && answer == 0) {
        answer = mCD_TransErrorCode(c);
        if (d.undo) d.undo(m);
    }
    return conclude(d, m, answer, out_slot);
}

// The code is mapped before it is held, so a held answer needs no further change. With a minimum
// of 112 calls, work that ends on call 40 answers busy until call 112.
static s32 conclude(const mCD_proc_desc& d, mCD_memMgr* m, s32 answer, s32* out_slot) {
    if (d.change) answer = d.change(answer);
    if (m->calls < d.min_calls) {
        m->held = 1;
        // Handed out later, a held busy code would read as a procedure still running, so another
        // code takes its place.
        m->held_result = answer == mCD_RESULT_BUSY ? mCD_RESULT_NO_CARD : answer;
        m->held_slot = *out_slot;
        return d.busy;
    }
    return finish(d, answer, *out_slot);
}

// Answers 0 when nothing is held, 1 while the wait goes on and 2 when the answer was handed out.
// It neither counts calls nor clears the record; both stay with the caller.
s32 mCD_HeldAnswer(mCD_memMgr* m, s32* answer, s32* out_slot) {
    if (!m->held) return 0;
    if (m->calls < mCD_HELD_CALLS) return 1;
    *answer = m->held_result;
    *out_slot = m->held_slot;
    return 2;
}

// False means that enough calls have passed and the caller should give its answer at once.
bool mCD_HoldAnswer(mCD_memMgr* m, s32 answer, s32 slot) {
    if (m->calls >= mCD_HELD_CALLS) return false;
    m->held = 1;
    m->held_result = answer;
    m->held_slot = slot;
    return true;
}

// ---- ARAM save buffers and the other stores ----

void mCD_save_data_aram_malloc(void) {
    for (s32 i = 0; i < mCD_ARAM_NUM; i++) {
        // Blocks already there are kept, so a repeated call only tries the entries that are still
        // null.
        if (!l_aram_block_p_table[i]) l_aram_block_p_table[i] = ZC__ZKRAllocFromAram(l_aram_alloc_size_table[i]);
    }
}

// Sizes the single scratch buffer that all three fills share, so the diary block has to remain the
// largest of the three.
u32 mCD_get_aram_save_data_max_size(void) { return mCD_DIARY_SIZE; }

// Indexes above 2 are refused, as is the letters block (it is never read
// back).
static bool aram_usable(s32 index, u32 size) {
    return index >= 0 && index < mCD_ARAM_NUM && index != 1 && l_aram_block_p_table[index] &&
           size <= l_aram_alloc_size_table[index];
}

// Answers 0 and moves nothing when the pointer, index or size does not fit. A size below the
// block's own copies just its beginning.
s32 mCD_save_data_main_to_aram(const void* data, u32 size, s32 index) {
    if (!data || !aram_usable(index, size)) return 0;
    ZC__ZKRMainRamToAram_block(data, l_aram_block_p_table[index], size);
    return 1;
}

s32 mCD_save_data_aram_to_main(void* buf, u32 size, s32 index) {
    if (!buf || !aram_usable(index, size)) return 0;
    ZC__ZKRAramToMainRam_block(l_aram_block_p_table[index], buf, size);
    return 1;
}

void mCD_set_init_original_data(u8* buf) {
    // Eight folder names of ten characters, padded with spaces, fill bytes 4 to 83. The bytes
    // around them are left to the caller, which zeroes the buffer first.
    for (s32 f = 0; f < 8; f++) std::memset(buf + 4 + f * 10, ' ', 10);
    for (s32 i = 0; i < 8 * 12; i++) mNW_InitOriginalData(reinterpret_cast<Original_data*>(buf + 96 + i * 544));
}

void mCD_set_init_mail_data(u8* buf) {
    for (s32 f = 0; f < 8; f++) std::memset(buf + 4 + f * 10, ' ', 10);
    for (s32 i = 0; i < 160; i++) mMl_clear_mail(reinterpret_cast<Mail*>(buf + 84 + i * 186));
}

void mCD_set_init_diary_data(u8* buf) {
    // Four players with twelve diaries of 1118 bytes each, behind the two-byte checksum word. The
    // last diary starts at 2 + 3 * 13416 + 11 * 1118 = 52548 and ends at 53666.
    for (s32 p = 0; p < 4; p++) {
        for (s32 i = 0; i < 12; i++) mDi_init_diary(buf + 2 + p * 13416 + i * (13416 / 12));
    }
}

void mCD_set_aram_save_data(void) {
    u8* buf = static_cast<u8*>(mCD_malloc_32(mCD_get_aram_save_data_max_size()));
    if (!buf) return;
    void (*const fill[mCD_ARAM_NUM])(u8*) = {mCD_set_init_original_data, mCD_set_init_mail_data, mCD_set_init_diary_data};
    for (s32 i = 0; i < mCD_ARAM_NUM; i++) {
        if (!l_aram_block_p_table[i]) continue;
        // The buffer still holds the previous kind's records, and a fill writes only its own
        // fields, so it is wiped before each one.
        std::memset(buf, 0, mCD_get_aram_save_data_max_size());
        fill[i](buf);
        mCD_save_data_main_to_aram(buf, l_aram_alloc_size_table[i], i);
    }
    brevik_free(buf);
}

void mCD_ClearKeepLand(void) {
    std::memset(l_keepSave, 0, sizeof l_keepSave);
    l_keepSave_set = 0;
}

void mCD_ClearCardPrivateTable_com(mCD_card_private_t* rows, s32 count) {
    for (s32 i = 0; i < count; i++) {
        mPr_ClearPersonalID(&rows[i].pid);
        std::memset(rows[i].name, 0, sizeof rows[i].name);
    }
}

void mCD_SetCardPrivateTable(mCD_card_private_t* row, const Personal_id* pid, const char* name) {
    row->pid = *pid;
    // Copies the full width of the name field without looking for a terminator, so the source must
    // have at least that many bytes.
    std::memcpy(row->name, name, sizeof row->name);
}

void mCD_ClearForeignerFile(u8* record) {
    // Zeroes the whole record first; the player and the villager inside it then get their own
    // empty form from their own clear functions.
    std::memset(record, 0, mCD_FOREIGNER_FILE_SIZE);
    mPr_ClearPrivateInfo(reinterpret_cast<Private_info*>(record + mCD_FOREIGNER_PRIVATE));
    mNpc_ClearAnimalInfo(reinterpret_cast<Animal_info*>(record + mCD_FOREIGNER_ANIMAL));
}

void mCD_InitAll(void) {
    mCD_StartSetCardBgInfo();
    // This clear frees nothing, so the function must not run while a procedure holds its buffers.
    mCD_ClearMemMgr();
    mCD_ClearKeepLand();
    mCD_ClearCardPrivateTable_com(l_mcd_card_private_table, mCD_CARD_PRIVATE_NUM);
    mCD_ClearCardPrivateTable_com(&l_mcd_card_private, 1);
    // A traveller of an earlier start must not reach the next one.
    mCD_ClearForeignerFile(l_mcd_foreigner_file);
    mCD_ClearNoLandProtectCode(l_keep_noLandCode);
    mCD_ClearErrInfo();
}

// ---- slot searches ----

namespace {

// Checks the card and mounts it; true when it may be used (ready or broken).
bool mount_checked(s32 slot, void* work, s32* result) {
    if (!slot_ok(slot) || !work) return false;
    if (mCD_check_card(result, CARD_SECTOR_SIZE, slot) != 1) return false;
    s32 r = CARDMount(slot, work, nullptr);
    *result = r;
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        // On true the card stays mounted and the caller has to unmount it. A broken card is let
        // through too, and is checked here before its files are looked at.
        CARDCheck(slot);
        return true;
    }
    if (r == -13) CARDUnmount(slot);
    return false;
}

void mark_tried(mCD_memMgr* m, s32 slot) { m->tried |= static_cast<u8>(1 << slot); }

// Slot 0 is tried first, then slot 1. With both bits set (3) it still answers 1, so callers test
// for 3 or reset the mask before searching again.
s32 next_untried(const mCD_memMgr* m) { return (m->tried & 1) ? 1 : 0; }

}  // namespace

u16 mCD_GetImageLandId(const u8* image) {
    u16 id;
    // The id lies at byte 28 of the image, right behind the eight bytes of the town name at 20. It
    // is copied out because the buffer is plain bytes.
    std::memcpy(&id, image + 28, sizeof id);
    return id;
}

bool mCD_CheckImageHeader(const u8* image) {
    mFRm_chk_t header;
    std::memcpy(&header, image, sizeof header);
    // The header is checked against the id found in the same image, so true means that the image
    // agrees with itself, not that it is this town's.
    return mFRm_CheckSaveData_common(&header, mCD_GetImageLandId(image));
}

// Needs the card to be mounted already; mCD_check_Land_exist mounts and unmounts around it. There,
// 0 also covers a card that could not be mounted.
s32 mCD_check_Land_exist_com(s32 slot) {
    if (!slot_ok(slot)) return 0;
    CARDFileInfo fi;
    if (CARDOpen(slot, kLandName, &fi) != CARD_RESULT_READY) return 0;
    CARDClose(&fi);
    return 1;
}

s32 mCD_check_Land_exist(s32 slot, void* workArea) {
    s32 result = 0;
    if (!mount_checked(slot, workArea, &result)) return 0;
    s32 found = mCD_check_Land_exist_com(slot);
    CARDUnmount(slot);
    return found;
}

s32 mCD_CheckPassportFile_slot(s32 slot, void* workArea) {
    s32 result = 0;
    if (!mount_checked(slot, workArea, &result)) return 0;
    s32 found = 0;
    for (s32 no = 0; no < CARD_MAX_FILE && !found; no++) {
        CARDStatus st;
        // Directory entries that give no status are passed over, and the scan stops at the first
        // passport file.
        if (CARDGetStatus(slot, no, &st) == CARD_RESULT_READY && mCD_CheckPassportFileStatus(&st)) found = 1;
    }
    CARDUnmount(slot);
    return found;
}

// A header that is valid for its own id and carries this town's name and id
// is this town; one valid for its own id but another town's is code 14; a
// cleared or garbage header is no save (13) and the backup is looked at.
s32 mCD_CheckThisLandSlot(s32* result, s32* code, s32 slot, u8* buf) {
    // Separates a file that was read but is not this town (0) from one where neither part could be
    // read (-1), for which only the card result tells why. The checksum is not looked at here, so
    // a town with a damaged body is still found and left to the repair step.
    bool read_any = false;
    for (s32 part = 1; part <= 2; part++) {
        *result = CARD_RESULT_NOCARD;
        if (mCD_read_fg(buf, kLandName, mCD_MOUNT_WORK_SIZE, static_cast<s32>(mCD_get_offset(part)), slot, result) !=
            1)
            continue;
        read_any = true;
        const u16 id = mCD_GetImageLandId(buf);
        if (mCD_CheckImageHeader(buf)) {
            if (mLd_CheckThisLand(buf + 20, id)) {
                *code = mCD_RESULT_SUCCESS;
                return 1;
            }
            *code = mCD_RESULT_OTHER_LAND;
            return 0;
        }
        *code = mCD_RESULT_NO_SAVE;
    }
    return read_any ? 0 : -1;
}

static void reset_slot_records(mCD_memMgr* m) {
    for (mCD_memMgr_card& c : m->cards) {
        c.result = CARD_RESULT_NOCARD;
        // Also serves as the mark for a slot where nothing was read: the missed-slot functions
        // test for this code to decide whether to translate the card result instead.
        c.code = mCD_RESULT_NO_CARD;
    }
}

// What a search records for a slot that does not hold this town, given the
// slot and what mCD_CheckThisLandSlot answered for it.
typedef void (*Missed_slot)(mCD_memMgr* m, s32 slot, s32 checked);

// Looks for this town's file on both cards. 1: found, m->slot is its card;
// 0: neither card holds it; -1: there is no work buffer to read into.
static s32 search_this_land(mCD_memMgr* m, Missed_slot missed) {
    reset_slot_records(m);
    if (!m->buf) return -1;
    // Slot 0 is looked at first, so it wins when both cards hold this town.
    for (s32 slot = 0; slot < 2; slot++) {
        mCD_memMgr_card& c = m->cards[slot];
        s32 r = mCD_CheckThisLandSlot(&c.result, &c.code, slot, m->buf);
        if (r == 1) {
            m->slot = slot;
            c.code = 0;
            return 1;
        }
        missed(m, slot, r);
    }
    return 0;
}

static void missed_card_code(mCD_memMgr* m, s32 slot, s32 checked) {
    mCD_memMgr_card& c = m->cards[slot];
    // A code of 13 or 14 came from a header that was read and is kept; otherwise the card result
    // is translated.
    if (c.code == mCD_RESULT_NO_CARD || checked == -1) c.code = mCD_TransErrorCode(c.result);
}

s32 mCD_get_this_land_slot_no(mCD_memMgr* m) { return search_this_land(m, missed_card_code) == 1 ? 1 : -1; }

// The search for a new game: a slot without a readable town file reports
// its card (41 for an SD-card adapter) and becomes the record's slot; a slot
// holding no or another town's file reports 14 and points at the other slot.
static void missed_for_game_start(mCD_memMgr* m, s32 slot, s32 checked) {
    // The slots are visited in order, so the later verdict on the record's slot stands. With slot
    // 0 unreadable and another town in slot 1, slot 0 is chosen both times; with another town on
    // both cards the choice goes to 1 and then back to 0.
    mCD_memMgr_card& c = m->cards[slot];
    if (c.code == mCD_RESULT_NO_CARD || checked == -1) {
        c.code = mCsd_sdcard_selectslot_sweet_chk(slot) ? mCD_RESULT_SD_ADAPTER : mCD_TransErrorCode(c.result);
        m->slot = slot;
    } else {
        c.code = mCD_RESULT_OTHER_LAND;
        m->slot = slot == 0 ? 1 : 0;
    }
}

s32 mCD_get_this_land_slot_no_game_start(mCD_memMgr* m) {
    return search_this_land(m, missed_for_game_start) == 1 ? 1 : -1;
}

// The Kestro search: a card of the wrong sector size is not usable and becomes
// the record's slot; after a vain search the more urgent code's card does.
static void missed_for_kestro(mCD_memMgr* m, s32 slot, s32 checked) {
    mCD_memMgr_card& c = m->cards[slot];
    if (mCD_check_sector_size(CARD_SECTOR_SIZE, slot) == 0) {
        c.code = mCD_RESULT_NOT_USABLE;
        m->slot = slot;
    } else if (c.code == mCD_RESULT_NO_CARD || checked == -1) {
        c.code = mCD_TransErrorCode_kestro(c.result);
    }
}

s32 mCD_get_this_land_slot_no_kestro(mCD_memMgr* m) {
    const s32 found = search_this_land(m, missed_for_kestro);
    // Picks a slot even though the search failed, because the driver reads the error code from the
    // record's slot and would otherwise report a missing card.
    if (found == 0) mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code);
    return found == 1 ? 1 : -1;
}

// Handles one slot over one or more calls: 1 when the record's slot has room, 0 to be called
// again, -1 when the search failed.
s32 mCD_GetSpaceSlot_bg2(mCD_memMgr* m, s32 needed) {
    const s32 slot = next_untried(m);
    mCD_memMgr_card& c = m->cards[slot];
    if (!c.workArea) {
        mark_tried(m, slot);
        return -1;
    }
    s32 r = mCD_get_space_bg(&c.free_bytes, slot, &c.result, c.workArea);
    if (r == 0) return 0;
    mark_tried(m, slot);
    // Stays -1 when the card result is to be translated into the code; a value of 0 or more is
    // used as it is.
    s32 code = -1;
    bool usable = false;
    if (r == 1) {
        // Exactly the needed number of bytes is enough. Room alone does not decide: a card with a
        // town file, a passport file or a full directory is refused too, each with its own code.
        if (c.free_bytes < needed) {
            c.result = CARD_RESULT_INSSPACE;
        } else if (mCD_check_Land_exist(slot, c.workArea)) {
            code = mCD_RESULT_LAND_EXISTS;
        } else if (mCD_CheckPassportFile_slot(slot, c.workArea)) {
            code = mCD_RESULT_PASSPORT_EXISTS;
        } else if (mCD_get_file_num(c.workArea, slot) < CARD_MAX_FILE) {
            usable = true;
            code = 0;
        } else {
            code = mCD_RESULT_NO_FILE_ENTRY;
        }
    } else if (mCD_check_sector_size(CARD_SECTOR_SIZE, slot) == 0) {
        code = mCD_RESULT_NOT_USABLE;
    }
    c.code = code >= 0 ? code : mCD_TransErrorCode_kestro(c.result);
    if (usable) {
        m->slot = slot;
        return 1;
    }
    // After the first refused slot the answer is 0, so that the next call looks at the other one;
    // only then are the two codes weighed.
    if (m->tried != 3) return 0;
    return mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code) == 0 ? 1 : -1;
}

s32 mCD_check_noLand_file(u16* mark, u8* buf, s32 slot) {
    s32 result = 0;
    if (mCD_load_file(buf, mCD_FILE_LAND_HEADER, slot, &result) != 1) return 0;
    // Read into a local copy, so the caller's mark changes only when the one in the file is valid.
    u16 read[4];
    std::memcpy(read, buf + mCD_MARK_OFFSET, sizeof read);
    if (!mCD_CheckProtectCode(read)) return 0;
    std::memcpy(mark, read, sizeof read);
    return 1;
}

s32 mCD_GetNoLandSlot_bg(mCD_memMgr* m) {
    const s32 slot = next_untried(m);
    mCD_memMgr_card& c = m->cards[slot];
    if (!c.workArea) {
        mark_tried(m, slot);
        return -1;
    }
    u16 mark[4];
    // Part 0 needs the whole 0x10000 bytes.
    if (m->buf && m->length >= mCD_get_size(mCD_FILE_LAND_HEADER) && mCD_check_noLand_file(mark, m->buf, slot) &&
        mCD_CompNoLandCode(mark, l_keep_noLandCode)) {
        m->slot = slot;
        return 1;
    }
    mark_tried(m, slot);
    // An unreadable file and a mark that does not match get the same code, since neither card can
    // then be shown to hold the erased town's file.
    c.code = mCD_RESULT_ERASED_MARK;
    if (m->tried != 3) return 0;
    mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code);
    return -1;
}

// True only when both parts could be read and exactly one of them is good. The image carries its
// own checksum word, so a good one sums to 0. The buffer ends up with whichever part was read
// last, which is why mCD_repair_load_land reads the good one again.
s32 mCD_check_broken_land(mCD_memMgr* m) {
    if (!slot_ok(m->slot) || !m->buf || m->length < COMMON_DATA_SAVE_IMAGE_SIZE) return 0;
    s32 good = -1;
    s32 broken = -1;
    for (s32 part = 1; part <= 2; part++) {
        s32 result = 0;
        // A part that cannot be read ends the check without a repair, as nothing is known about
        // its content.
        if (mCD_load_file(m->buf, part, m->slot, &result) != 1) break;
        const bool ok = mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) == 0 && mCD_CheckImageHeader(m->buf);
        if (ok) {
            good = part - 1;
        } else {
            broken = part - 1;
            m->broken_part = broken;
        }
    }
    return good >= 0 && broken >= 0 && good != broken;
}

s32 mCD_repair_load_land(mCD_memMgr* m) {
    if (!slot_ok(m->slot) || !m->buf || m->broken_part < 0 || m->length < COMMON_DATA_SAVE_IMAGE_SIZE) return 0;
    // Broken part 0 is the main part, so the backup (part 2) is loaded; broken part 1 is the
    // backup, so the main part (1) is. The copy is checked once more because it is about to
    // overwrite the other.
    const s32 part = m->broken_part == 0 ? 2 : 1;
    s32 result = 0;
    if (mCD_load_file(m->buf, part, m->slot, &result) != 1) return 0;
    return mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) == 0 && mCD_CheckImageHeader(m->buf);
}

s32 mCD_repair_land(mCD_memMgr* m) {
    if (!slot_ok(m->slot) || !m->buf || m->broken_part < 0) return -1;
    return mCD_save_file(m->buf, m->broken_part + 1, m->slot, &m->cards[m->slot].result);
}

// ---- the town save ----

s32 mCD_castingoff_mura_chk(void) { return Save_Get(castoff_flag) == 1 ? 1 : 0; }

void mCD_ClearResetCode(void) {
    if (common_data.now_private) common_data.now_private->reset_code = 0;
}

s32 mCD_CheckResetCode(Private_info* priv) {
    // The flag forces a fresh start once: it drops the old code and then itself, so the answer is
    // true and the caller draws a new code.
    if (priv->state_flags & 0x400) {
        priv->reset_code = 0;
        priv->state_flags &= ~0x400u;
    }
    return priv->reset_code == 0;
}

void mCD_SetResetInfo(Private_info* priv) {
    // Cleared before the early return, so a flag from an earlier player does not stay set.
    common_data.reset_scold_flag = 0;
    if (priv == nullptr || g_pc_settings.disable_grumbolt || priv->reset_code == 0) return;
    if (zurumode_flag <= 1) common_data.reset_scold_flag = 1;
    priv->reset_count++;
}

// The added 1 keeps the code from being 0, which means that none is set. A draw of 0.5 gives 32767
// + 1 = 32768.
void mCD_SetResetCode(Private_info* priv) { priv->reset_code = static_cast<u32>(fqrand() * 65535.0f) + 1; }

void mCD_create_ruvex_file(s32 slot) {
    (void)slot;
    // The slot is ignored; the parameter is there to fit the end hook of a procedure description.
    if (!mLd_PlayerManKindCheck()) ruvex_internal_data_save();
}

void mCD_load_ruvex_file(void) {
    if (!mLd_PlayerManKindCheck()) ruvex_internal_data_load();
}

s32 mCD_write_common(mCD_memMgr* m) {
    if (!m->buf || !slot_ok(m->slot)) return -1;
    mCD_memMgr_card& c = m->cards[m->slot];
    s32 r = mCD_save_file(m->buf, m->part_row, m->slot, &c.result);
    c.code = mCD_TransErrorCode(c.result);
    return r;
}

namespace {

// Read by save_set_data and save_write_backup on different calls, so the caller must pass the same
// mode until the procedure answers.
s32 l_save_mode;

// A new town file is written under the temporary name until save_rename; an existing one is
// written in place.
const char* save_file_name(const mCD_memMgr* m) { return m->dummy ? mCD_LAND_TEMP_NAME : kLandName; }

// A reset between the first step and the answer could cut a write short.
s32 save_get_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    SoftResetEnable = 0;
    return mCD_bg_get_area_common(m, c, mCD_FILE_LAND, 0);
}

s32 save_erase_dummy(mCD_memMgr* m, mCD_proc_ctrl* c) {
    for (s32 slot = 0; slot < 2; slot++) {
        s32 result = 0;
        // Removes a temporary file that an unfinished save may have left. The result is ignored,
        // since having no such file is the normal case.
        mCD_erase_file_fg(mCD_LAND_TEMP_NAME, slot, &result, m->cards[slot].workArea);
    }
    c->step++;
    return 1;
}

// Steps 3 and 5: the slot holding this town, the erased town's file, or a
// card with room for a new file. `after_check` says which step comes next.
s32 choose_slot(mCD_memMgr* m, mCD_proc_ctrl* c, bool second) {
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) return -1;
    // A town saved before must be found again and never gets a second file. A town not yet saved
    // takes the erased town's file when a mark is kept, else a card with room.
    const s32 flag = Save_Get(card_save_flag);
    enum { CHECK_REPAIR = 6, SET_DATA = 8, CREATE = 5, PRESENT = 3 };
    if (flag) {
        if (mCD_get_this_land_slot_no_kestro(m) != 1) return -1;
        // Remembers the flag for save_undo, as save_set_data sets it to 1 before anything is
        // written.
        m->saved_flag = flag;
        c->step = second ? CHECK_REPAIR : PRESENT;
        return 1;
    }
    if (!mCD_CheckInitProtectCode(l_keep_noLandCode)) {
        s32 r = mCD_GetNoLandSlot_bg(m);
        if (r != 1) return r;
        m->saved_flag = flag;
        m->tried = 0;
        // The file already exists, so it is not created, and it holds no town to repair: the
        // second round goes straight to step 8.
        c->step = second ? SET_DATA : PRESENT;
        return 1;
    }
    s32 r = mCD_GetSpaceSlot_bg2(m, static_cast<s32>(mCD_LAND_FILE_SIZE));
    if (r == 0) return 0;
    if (r < 0) {
        m->tried = 0;
        return -1;
    }
    m->saved_flag = flag;
    // The second round has to start at slot 0 again.
    m->tried = 0;
    c->step = second ? CREATE : PRESENT;
    return 1;
}

s32 save_check_slot(mCD_memMgr* m, mCD_proc_ctrl* c) { return choose_slot(m, c, false); }

// No present-letter file is ever found: each call passes to the next slot.
s32 save_present(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Drops the slot the first search found, which is why step 4 searches again. The first of the
    // two calls leaves the step number alone, so this step runs twice.
    m->slot = kNoSlot;
    c->work[2] = 32;
    if (++c->work[3] >= 2) {
        c->work[3] = 0;
        c->step++;
    }
    return 1;
}

s32 save_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c) { return choose_slot(m, c, true); }

s32 save_create(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // From here on every write goes to the temporary name. A new file has no damaged part, so the
    // repair steps are skipped.
    m->dummy = 1;
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 no = 0;
    s32 r = mCD_create_file_bg(mCD_LAND_TEMP_NAME, mCD_LAND_FILE_SIZE, m->slot, &card.result, &no);
    card.code = mCD_TransErrorCode(card.result);
    if (r == 1) {
        card.file_no = static_cast<u32>(no);
        c->step = 8;
    }
    return r;
}

s32 save_check_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const bool repair = mCD_check_broken_land(m) == 1 && mCD_repair_load_land(m) == 1;
    // When there is nothing to repair, or no good copy to repair from, the save goes on, since
    // both parts are written anew anyway.
    c->step = repair ? 7 : 8;
    return 1;
}

s32 save_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Only a busy write is waited for. A failed one moves on as well.
    if (mCD_repair_land(m) == 0) return 0;
    c->step++;
    return 1;
}

s32 save_set_data(mCD_memMgr* m, mCD_proc_ctrl* c) {
    std::memset(m->buf, 0, m->length);
    mCkRh_SavePlayTime(common_data.player_no);
    Private_info* priv = common_data.now_private;
    // Mode 0 clears the reset code and empties pockets holding items 0x2D30 to 0x2D34. Any other
    // mode gives the player a code if none is set and keeps an existing one.
    if (l_save_mode == 0) {
        mCD_ClearResetCode();
        mAGrw_ClearMoneyStoneShineGround();
        if (priv) {
            for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
                if (priv->pockets[i] >= 0x2D30 && priv->pockets[i] <= 0x2D34) mPr_SetPossessionItem(priv, i, 0, 0);
            }
            mQst_ClearLostQuest();
        }
    } else if (priv && mCD_CheckResetCode(priv)) {
        mCD_SetResetCode(priv);
    }
    // Every change to the common data has to come before mCD_MakeLandImage, or it would be missing
    // from the file. The flag is set here so that the saved town itself says it has a file.
    Save_Get(card_save_flag) = 1;
    Save_Get(save_hard_time) = lbRTC_HardTime();
    if (mCD_castingoff_mura_chk() != 1) Save_Get(land_hard_time) = lbRTC_HardTime();
    mCD_MakeLandImage(m->buf);
    m->part_row = mCD_FILE_LAND;
    // Both the main and the backup write take their length from here, and the buffer must stay
    // unchanged between them.
    m->length = mCD_get_size(mCD_FILE_LAND);
    c->step++;
    return 1;
}

s32 write_part(mCD_memMgr* m, mCD_proc_ctrl* c, s32 row) {
    m->part_row = row;
    const s32 r = mCD_write_land_part(m, row, m->length);
    if (r == 1) c->step++;
    return r;
}

s32 save_write_main(mCD_memMgr* m, mCD_proc_ctrl* c) { return write_part(m, c, mCD_FILE_LAND); }

s32 save_write_backup(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s32 r = write_part(m, c, mCD_FILE_LAND_BACKUP);
    if (r == 1) {
        // Left until both parts are written, so a save that fails earlier keeps the decoy state.
        if (l_save_mode == 0) {
            common_data.player_decoy_flag = 0;
        } else if (common_data.player_decoy_flag == 1 && common_data.now_private != nullptr) {
            // A decoy who plays on keeps what she holds now: her next start
            // must not take it for belongings still away with a passport.
            common_data.now_private->in_town = 1;
        }
    }
    return r;
}

}  // namespace

void mCD_SetFileStatusOneIcon(CARDStatus* st) {
    // The offsets match what mCD_SaveHome_bg_set_others lays down: comments at 0, pictures from
    // 64. The masks change only the lowest two bits, the first icon's, so a format of 0xFFFF
    // becomes 0xFFFD.
    st->commentAddr = 0;
    st->iconAddr = 64;
    st->iconFormat = static_cast<u16>((st->iconFormat & ~3u) | 1);
    st->iconSpeed = static_cast<u16>((st->iconSpeed & ~3u) | 3);
    st->bannerFormat = static_cast<u8>((st->bannerFormat & ~3u) | 1);
}

// Needs a valid slot in the record, as it does not check one. The code is translated on every
// call, busy ones included, so it is ready for the driver when the write fails.
s32 mCD_write_land_part(mCD_memMgr* m, s32 row, u32 length) {
    mCD_memMgr_card& card = m->cards[m->slot];
    const s32 r = mCD_write_comp_bg(m->buf, save_file_name(m), static_cast<s32>(length),
                                    static_cast<s32>(mCD_LAND_FILE_SIZE), static_cast<s32>(mCD_get_offset(row)), m->slot,
                                    &card.result);
    card.code = mCD_TransErrorCode(card.result);
    return r;
}

// Takes the length from the part's table row and not from the record, for callers that have not
// set it.
s32 mCD_write_whole_land_part(mCD_memMgr* m, s32 row) { return mCD_write_land_part(m, row, mCD_get_size(row)); }

// Part 0 of the town file in the buffer: comments, banner and icon, and the
// diary record from its ARAM buffer with its checksum word.
s32 mCD_SaveHome_bg_set_others(mCD_memMgr* m, mCD_proc_ctrl* c) {
    std::memset(m->buf, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    std::memcpy(m->buf, mCD_COMMENT_TITLE, std::strlen(mCD_COMMENT_TITLE));
    mCD_get_land_comment1(m->buf + mCD_COMMENT_LEN, Save_Get(land_name));
    // The picture numbers follow the season and the station kind: season 2 gives 15. The first
    // picture takes 3072 + 512 bytes, which puts the second at 64 + 3584 = 3648.
    mCD_set_bti_data(m->buf + 64, 13 + common_data.time.season, 3072, 1, 512, 0);
    mCD_set_bti_data(m->buf + 3648, 37 + Save_Get(station_kind), 1024, 1, 512, 0);
    u8* diary = m->buf + mCD_DIARY_OFFSET;
    mCD_save_data_aram_to_main(diary, mCD_DIARY_SIZE, 2);
    // The checksum word lies inside the record it covers, so it is zeroed before the sum is taken
    // and filled in afterwards.
    u16 word = 0;
    std::memcpy(diary, &word, 2);
    word = mFRm_GetFlatCheckSum(diary, mCD_DIARY_SIZE, 0);
    std::memcpy(diary, &word, 2);
    const u32 end = mCD_DIARY_OFFSET + mCD_DIARY_SIZE;
    // Rounded up to whole sectors for the write. With sectors of 8192 bytes, an end at 60000 gives
    // 8 sectors or 65536 bytes.
    m->length = (end + CARD_SECTOR_SIZE - 1) / CARD_SECTOR_SIZE * CARD_SECTOR_SIZE;
    c->step++;
    return 1;
}

namespace {

s32 save_write_others(mCD_memMgr* m, mCD_proc_ctrl* c) { return write_part(m, c, mCD_FILE_LAND_HEADER); }

s32 save_get_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 r = mCD_get_file_status_bg(&card.status, save_file_name(m), m->slot, &card.result);
    card.code = mCD_TransErrorCode(card.result);
    if (r == 1) {
        // The status read here stays in the card record, and the next step writes it back with
        // only the icon and banner fields changed.
        mCD_SetFileStatusOneIcon(&card.status);
        c->step++;
    }
    return r;
}

s32 save_set_status(mCD_memMgr* m, mCD_proc_ctrl* c) {
    mCD_memMgr_card& card = m->cards[m->slot];
    s32 r = mCD_set_file_status_bg(&card.status, save_file_name(m), m->slot, &card.result);
    card.code = mCD_TransErrorCode(card.result);
    if (r == 1) c->step++;
    return r;
}

s32 save_rename(mCD_memMgr* m, mCD_proc_ctrl* c) {
    // Comes last, so the town's real name appears only on a file whose parts and status are all
    // written.
    if (m->dummy) {
        mCD_memMgr_card& card = m->cards[m->slot];
        if (mCD_rename_file_fg(kLandName, mCD_LAND_TEMP_NAME, m->slot, &card.result, card.workArea) != 1) {
            card.code = mCD_TransErrorCode(card.result);
            // The driver returns the card's code as the answer, so a failure with code 0 would
            // pass for a finished save.
            if (card.code == 0) card.code = mCD_RESULT_ERROR;
            return -1;
        }
    }
    c->step++;
    return 1;
}

// The order is fixed by number: choose_slot, save_create and save_check_repair jump to the indexes
// 3, 5, 6, 7 and 8 of this table. A step put in or taken out means changing those numbers and the
// count of 16 below.
const mCD_proc_step kSaveSteps[] = {save_get_area,   save_erase_dummy,  save_check_slot,  save_present,
                                    save_get_slot,   save_create,       save_check_repair, save_repair,
                                    save_set_data,   save_write_main,   save_write_backup, mCD_SaveHome_bg_set_others,
                                    save_write_others, save_get_status, save_set_status,  save_rename};

void save_undo(mCD_memMgr* m) {
    // A first save that fails puts the flag back from 1 to 0, so the next try looks for room and
    // not for a town file that was never made. A saved flag of -1 means no slot was chosen yet and
    // nothing has to be restored.
    if (m->saved_flag >= 0) Save_Get(card_save_flag) = static_cast<u8>(m->saved_flag);
}

void (*l_save_home_writer)(s32 slot);
void save_before_commit(s32 slot) {
    if (l_save_home_writer) l_save_home_writer(slot);
}

// Sixteen steps and at least 112 calls before the answer; sound 71 is the one save_get_area starts
// through its argument 0.
const mCD_proc_desc kSaveHome = {kSaveSteps, 16, 112, 71, mCD_RESULT_BUSY, mCD_SaveHome_ChangeErrCode,
                                 mCD_create_ruvex_file, save_undo, save_before_commit};

}  // namespace

// There is one writer at a time, and null turns the call off.
void mCD_SetSaveHomeWriter(void (*writer)(s32 slot)) { l_save_home_writer = writer; }

s32 mCD_SaveHome_bg(s32 mode, s32* out_slot) {
    l_save_mode = mode;
    l_memMgr.ctrl_a.work[1] = mode;
    s32 r = mCD_run_procedure(kSaveHome, &l_memMgr.ctrl_a, out_slot);
    // The kept mark has served its purpose once the town is saved. After a failure it stays, so a
    // new try can still find the erased town's file.
    if (r == 0 && !l_memMgr.held) mCD_ClearNoLandProtectCode(l_keep_noLandCode);
    // Undoes the lock from save_get_area on every final answer, failures included.
    if (r != mCD_RESULT_BUSY) SoftResetEnable = 1;
    return r;
}
