// The memory-card layer: every card access of the save data goes through
// these calls. Background operations share one record and take one step per
// call; foreground ones finish before they return.
#include "m_card.h"

#include "frame/brevik.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"

#include <cstring>
#include <unistd.h>

// The one record shared by the background operations: step counter, poll count, open file and the
// chunk in hand. Only one of them can therefore be in progress at a time, whatever the slot.
mCD_bg_info l_mcd_bg_info;
// One flag per error kind, indexed as the letters in mCD_PrintErrInfo are; 1 means the kind's last
// noted result was a failure.
s32 l_mcd_err_debug[mCD_ERR_NUM];
s32 l_mcd_err_result;
s32 mCD_sd_job_result;
s32 mCD_sd_worker_in_use;
s32 mCD_moving_info;

namespace {

constexpr s32 kSector = CARD_SECTOR_SIZE;

// Which background operation the record's step belongs to, and its slot: an
// operation that finds another one's step left behind (abandoned half way)
// starts afresh instead of running a step it never began.
enum Op { OP_NONE, OP_WRITE, OP_FORMAT, OP_SET_STATUS, OP_GET_STATUS, OP_CREATE, OP_ERASE, OP_SPACE, OP_NUM };
Op l_owner = OP_NONE;
s32 l_owner_slot = -1;

// Memory an operation holds across its calls: work is handed to the mount and must outlive it,
// read receives chunks for the compare.
struct Buffers {
    void* work;
    void* read;
};
Buffers l_buffers[OP_NUM];

// The entry is zeroed after freeing, so a second call does nothing and the next start allocates
// again.
void free_buffers(Op op) {
    if (l_buffers[op].work) brevik_free(l_buffers[op].work);
    if (l_buffers[op].read) brevik_free(l_buffers[op].read);
    l_buffers[op] = Buffers{};
}

// The arguments of the running operation.
struct Args {
    // Picks the operation's entry in l_buffers and is what reset_stale compares with the record's
    // owner.
    Op op;
    const u8* data;
    const char* name;
    s32 length;
    s32 file_size;
    s32 offset;
    s32 slot;
    // Takes the raw card code, while the step functions themselves answer 1, 0 or -1.
    s32* result;
    CARDStatus* status;
    u32 size;
    s32* file_no;
    s32* free_bytes;
    void* work;
};

using Step = s32 (*)(const Args&);

void unmount(s32 slot) { CARDUnmount(slot); }

// Ends with the file open: the unmount comes first so that the card drops
// the file's unfinished writes instead of the close keeping them.
void close_unmount(s32 slot) {
    CARDUnmount(slot);
    CARDClose(&l_mcd_bg_info.file_info);
}

// The 1 it returns means the step is done, not the operation; drive reports success only once the
// step counter has passed the end of the table.
s32 advance(s32 by = 1) {
    l_mcd_bg_info.step += by;
    return 1;
}

// The result of the previous asynchronous call: 1 ready, 0 busy, -1 error.
s32 wait_result(const Args& a) {
    s32 r = CARDGetResultCode(a.slot);
    *a.result = r;
    if (r == CARD_RESULT_READY) return 1;
    return r == -1 ? 0 : -1;
}

// Polls the slot once per call. Busy answers are counted, and the one that brings the count to
// mCD_SLOT_POLLS fails the operation. The count goes back to 0 on either way out, so that the next
// poll starts with its full allowance.
s32 bg_check_slot(const Args& a) {
    s32 r = mCD_check_card_common(a.result, kSector, a.slot);
    l_mcd_bg_info.count++;
    if (r == 1) {
        l_mcd_bg_info.count = 0;
        return advance();
    }
    if (r == 0 && l_mcd_bg_info.count < mCD_SLOT_POLLS) return 0;
    l_mcd_bg_info.count = 0;
    return -1;
}

// Allocates the buffers and starts the mount. Buffers already held are used again, and after a
// partial failure the one that was obtained is freed by drive, which sees the -1.
s32 bg_init_com(const Args& a, bool read_buffer) {
    Buffers& b = l_buffers[a.op];
    if (!b.work) b.work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    if (read_buffer && !b.read) b.read = mCD_malloc_32(mCD_CHUNK_SIZE);
    if (!b.work || (read_buffer && !b.read)) {
        *a.result = CARD_RESULT_FATAL_ERROR;
        return -1;
    }
    s32 r = CARDMountAsync(a.slot, b.work, nullptr, nullptr);
    *a.result = r;
    s32 answer = -1;
    if (r == CARD_RESULT_READY) {
        answer = advance();
    } else if (r == CARD_RESULT_BROKEN) {
        r = CARDCheckAsync(a.slot, nullptr);
        *a.result = r;
        // A started check stands for the file-system check step.
        if (r == CARD_RESULT_READY) {
            // From step 1 this goes to step 3, past bg_check_filesystem. The tables using this
            // function all have that check at index 2, and their step 3 begins by waiting for the
            // check started here.
            answer = advance(2);
        } else {
            unmount(a.slot);
        }
    } else if (r == -13) {
        unmount(a.slot);
    }
    // Only the compare-write needs a first chunk. It is either a whole mCD_CHUNK_SIZE or, for
    // shorter data, the entire length.
    if (answer == 1 && read_buffer) {
        l_mcd_bg_info.data = a.data;
        l_mcd_bg_info.offset = a.offset;
        l_mcd_bg_info.size = a.length < mCD_CHUNK_SIZE ? a.length : mCD_CHUNK_SIZE;
    }
    return answer;
}

s32 bg_init(const Args& a) { return bg_init_com(a, false); }
s32 bg_init_write_comp(const Args& a) { return bg_init_com(a, true); }

// Waits for the mount, then starts the check; the next step in the table has to collect the
// check's result before it uses the card.
s32 bg_check_filesystem(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    s32 r = CARDCheckAsync(a.slot, nullptr);
    *a.result = r;
    if (r != CARD_RESULT_READY) {
        unmount(a.slot);
        return -1;
    }
    return advance();
}

// ---- write with compare ----

constexpr s32 kWriteRead = 4;
// write_comp_next and start_chunk_read set the step directly, so both constants must match
// positions in kWriteSteps: the read sits at index 4, and 6 is one past the write.
constexpr s32 kWriteEnd = 6;

// Entered from the open step, from a matching read and from a finished write alike, which is why
// the step is set outright and not advanced. The answer 1 with step 4 still counts as running for
// drive.
s32 start_chunk_read(const Args& a) {
    std::memset(l_buffers[a.op].read, 0, mCD_CHUNK_SIZE);
    CARDReadAsync(&l_mcd_bg_info.file_info, l_buffers[a.op].read, l_mcd_bg_info.size, l_mcd_bg_info.offset, nullptr);
    l_mcd_bg_info.step = kWriteRead;
    return 1;
}

// Moves on by one chunk, or finishes. With a length of two and a half chunks the sizes are one,
// one and a half; after the third, done is three chunks, which is not below the length, and the
// file is closed.
s32 write_comp_next(const Args& a) {
    l_mcd_bg_info.offset += mCD_CHUNK_SIZE;
    const s32 done = l_mcd_bg_info.offset - a.offset;
    if (done >= a.length) {
        // The close commits the file's new bytes; a failed commit is a
        // failed write.
        s32 r = CARDClose(&l_mcd_bg_info.file_info);
        // Here the close comes before the unmount, the reverse of close_unmount, because the
        // written bytes are meant to stay. Both calls have been made when a failure is returned,
        // so nothing is left to release.
        CARDUnmount(a.slot);
        if (r != CARD_RESULT_READY) {
            *a.result = r;
            return -1;
        }
        // A plain advance would not do: after a matching last chunk the step is 4, and one more
        // would run the write step instead of ending.
        l_mcd_bg_info.step = kWriteEnd;
        return 1;
    }
    const s32 rest = a.length - done;
    l_mcd_bg_info.size = rest < mCD_CHUNK_SIZE ? rest : mCD_CHUNK_SIZE;
    l_mcd_bg_info.data = a.data + done;
    return start_chunk_read(a);
}

s32 write_comp_open_file(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    s32 r = CARDOpen(a.slot, a.name, &l_mcd_bg_info.file_info);
    *a.result = r;
    if (r != CARD_RESULT_READY) {
        unmount(a.slot);
        return -1;
    }
    l_mcd_bg_info.file_no = l_mcd_bg_info.file_info.fileNo;
    CARDStatus st;
    r = CARDGetStatus(a.slot, l_mcd_bg_info.file_no, &st);
    *a.result = r;
    // The file must have exactly the expected size before any byte is written. The length is
    // widened to 64 bits so that the comparison with the signed file_size cannot wrap.
    if (r != CARD_RESULT_READY || static_cast<s64>(st.length) != a.file_size) {
        close_unmount(a.slot);
        return -1;
    }
    return start_chunk_read(a);
}

// Compares the chunk on the card with the caller's data and writes only when they differ. A
// matching chunk leads straight to the next read, so saving unchanged data issues no write.
s32 write_comp_read(const Args& a) {
    s32 w = wait_result(a);
    if (w == 0) return 0;
    if (w < 0) {
        close_unmount(a.slot);
        return -1;
    }
    if (std::memcmp(l_buffers[a.op].read, l_mcd_bg_info.data, l_mcd_bg_info.size) == 0) return write_comp_next(a);
    CARDWriteAsync(&l_mcd_bg_info.file_info, l_mcd_bg_info.data, l_mcd_bg_info.size, l_mcd_bg_info.offset, nullptr);
    return advance();
}

// After a finished write the next chunk is read; the chunk just written is not read back.
s32 write_comp_write(const Args& a) {
    s32 w = wait_result(a);
    if (w == 0) return 0;
    if (w < 0) {
        close_unmount(a.slot);
        return -1;
    }
    return write_comp_next(a);
}

// ---- format, erase ----

s32 format_mount(const Args& a) {
    Buffers& b = l_buffers[a.op];
    if (!b.work) b.work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    if (!b.work) {
        *a.result = CARD_RESULT_FATAL_ERROR;
        return -1;
    }
    s32 r = CARDMountAsync(a.slot, b.work, nullptr, nullptr);
    *a.result = r;
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN || r == -13) return advance();
    return -1;
}

s32 format_format(const Args& a) {
    s32 r = CARDGetResultCode(a.slot);
    *a.result = r;
    if (r == -1) return 0;
    // The same two codes are let through again, since the mount may report them only when it
    // completes.
    if (r != CARD_RESULT_READY && r != CARD_RESULT_BROKEN && r != -13) return -1;
    CARDFormatAsync(a.slot, nullptr);
    return advance();
}

// Also the last step of the erase. The card is unmounted whether the operation succeeded or
// failed, but not while it is still busy.
s32 format_cleanup(const Args& a) {
    s32 w = wait_result(a);
    if (w == 0) return 0;
    unmount(a.slot);
    return w == 1 ? advance() : -1;
}

s32 erase_delete(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    CARDDeleteAsync(a.slot, a.name, nullptr);
    return advance();
}

// ---- status, create ----

s32 open_by_name(const Args& a) {
    s32 r = CARDOpen(a.slot, a.name, &l_mcd_bg_info.file_info);
    *a.result = r;
    if (r != CARD_RESULT_READY) {
        unmount(a.slot);
        return -1;
    }
    l_mcd_bg_info.file_no = l_mcd_bg_info.file_info.fileNo;
    return 1;
}

s32 set_status_open(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    if (open_by_name(a) != 1) return -1;
    CARDSetStatusAsync(a.slot, l_mcd_bg_info.file_no, a.status, nullptr);
    return advance();
}

// The file opened in the step before stays open until the status change has ended, then is
// released on success and failure alike.
s32 set_status_cleanup(const Args& a) {
    s32 w = wait_result(a);
    if (w == 0) return 0;
    close_unmount(a.slot);
    return w == 1 ? advance() : -1;
}

// Reading the status is a synchronous call, so the file is opened, read and released in this one
// step, and advancing from 3 to 4 ends the operation.
s32 get_status_open(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    if (open_by_name(a) != 1) return -1;
    s32 r = CARDGetStatus(a.slot, l_mcd_bg_info.file_no, a.status);
    *a.result = r;
    close_unmount(a.slot);
    return r == CARD_RESULT_READY ? advance() : -1;
}

s32 create_create(const Args& a) {
    s32 w = wait_result(a);
    if (w != 1) return w;
    CARDCreateAsync(a.slot, a.name, a.size, &l_mcd_bg_info.file_info, nullptr);
    return advance();
}

s32 create_finish(const Args& a) {
    s32 w = wait_result(a);
    if (w == 0) return 0;
    if (w < 0) {
        unmount(a.slot);
        return -1;
    }
    l_mcd_bg_info.file_no = l_mcd_bg_info.file_info.fileNo;
    // The number must go out through the caller's pointer, as drive wipes the record as soon as
    // this last step succeeds. A null pointer means the caller does not want it.
    if (a.file_no) *a.file_no = l_mcd_bg_info.file_no;
    close_unmount(a.slot);
    return advance();
}

// ---- free space ----

s32 space_get_slot(const Args& a) {
    l_mcd_bg_info.count++;
    s32 r = mCD_check_card_common(a.result, kSector, a.slot);
    if (r == 1) {
        l_mcd_bg_info.count = 0;
        r = CARDMountAsync(a.slot, a.work, nullptr, nullptr);
        *a.result = r;
        if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) return advance();
        if (r == -13) unmount(a.slot);
        return -1;
    }
    if (r == 0 && l_mcd_bg_info.count < mCD_SLOT_POLLS) return 0;
    l_mcd_bg_info.count = 0;
    return -1;
}

s32 space_main(const Args& a) {
    s32 r = CARDGetResultCode(a.slot);
    *a.result = r;
    if (r == -1) return 0;
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        // The check runs synchronously here, so this call lasts until it is finished. Free space
        // is asked for only after a good check.
        r = CARDCheck(a.slot);
        if (r == CARD_RESULT_READY) r = CARDFreeBlocks(a.slot, a.free_bytes, nullptr);
        *a.result = r;
        unmount(a.slot);
        return r == CARD_RESULT_READY ? advance() : -1;
    }
    if (r == -13) unmount(a.slot);
    return -1;
}

// Index in a table is the step number in the record. Reordering or inserting entries also affects
// the constants for the write and the two-step jump in bg_init_com.
const Step kWriteSteps[] = {bg_check_slot,        bg_init_write_comp, bg_check_filesystem,
                            write_comp_open_file, write_comp_read,    write_comp_write};
static_assert(sizeof kWriteSteps / sizeof kWriteSteps[0] == kWriteEnd);
const Step kFormatSteps[] = {bg_check_slot, format_mount, format_format, format_cleanup};
const Step kSetStatusSteps[] = {bg_check_slot, bg_init, bg_check_filesystem, set_status_open, set_status_cleanup};
const Step kGetStatusSteps[] = {bg_check_slot, bg_init, bg_check_filesystem, get_status_open};
const Step kCreateSteps[] = {bg_check_slot, bg_init, bg_check_filesystem, create_create, create_finish};
const Step kEraseSteps[] = {bg_check_slot, bg_init, bg_check_filesystem, erase_delete, format_cleanup};
const Step kSpaceSteps[] = {space_get_slot, space_main};

void clear_record(void) {
    mCD_ClearCardBgInfo(&l_mcd_bg_info);
    l_owner = OP_NONE;
    l_owner_slot = -1;
}

// An operation left half way by its caller: its open file is dropped with
// its unfinished writes, its card unmounted and its buffers freed.
void reset_stale(Op op) {
    // At step 0 nothing has been mounted yet, and an operation meeting its own step simply
    // continues.
    if (l_mcd_bg_info.step == 0 || l_owner == op || l_owner == OP_NONE) return;
    if (l_owner_slot >= 0) CARDUnmount(l_owner_slot);
    CARDClose(&l_mcd_bg_info.file_info);
    // Buffers are freed only after the unmount, as the card library works in them while mounted,
    // and before clear_record, which forgets the owner.
    free_buffers(l_owner);
    clear_record();
}

template <size_t N>
s32 drive(const Step (&steps)[N], const Args& a) {
    reset_stale(a.op);
    const s32 step = l_mcd_bg_info.step;
    // The step indexes the table, so a value outside it, above or below, ends in a failure with a
    // cleared record instead of a stray call.
    if (step < 0 || step >= static_cast<s32>(N)) {
        free_buffers(a.op);
        clear_record();
        return -1;
    }
    l_owner = a.op;
    l_owner_slot = a.slot;
    const s32 answer = steps[step](a);
    s32 result = 0;
    // Both conditions are needed: a step that succeeds in mid-table also answers 1, for which the
    // caller must see 0.
    if (answer == 1 && l_mcd_bg_info.step >= static_cast<s32>(N)) {
        result = 1;
    } else if (answer == -1) {
        result = -1;
    }
    if (result != 0) {
        clear_record();
        free_buffers(a.op);
    }
    return result;
}

// Keeps the debug display up to date, only with zurumode_flag at 2 or more. A running operation
// changes nothing, and a success takes back the flag of an earlier failure.
void note_result(s32 result, s32 flag, s32 card_result) {
    if (result == 0 || zurumode_flag < 2) return;
    if (result < 0) {
        mCD_OnErrInfo(flag);
    } else {
        mCD_OffErrInfo(flag);
    }
    mCD_SetErrResult(card_result);
}

Args args(Op op, s32 slot, s32* result) {
    Args a{};
    a.op = op;
    a.slot = slot;
    a.result = result;
    return a;
}

}  // namespace

// Clears just the record it is given; clear_record also resets the owner and its slot.
void mCD_ClearCardBgInfo(mCD_bg_info* info) { std::memset(info, 0, sizeof *info); }

// Makes no card calls, so it does not unmount anything; mCD_ResetCardBgInfo is the one to use on
// an operation under way.
void mCD_StartSetCardBgInfo(void) {
    clear_record();
    for (s32 i = 0; i < OP_NUM; i++) free_buffers(static_cast<Op>(i));
}

// Cancels whatever is running: unmounts first, so that unfinished writes are dropped, then closes,
// and frees the buffers when the card no longer uses them.
void mCD_ResetCardBgInfo(void) {
    if (l_mcd_bg_info.step == 0 && l_owner == OP_NONE) return;
    if (l_owner_slot >= 0) CARDUnmount(l_owner_slot);
    CARDClose(&l_mcd_bg_info.file_info);
    for (s32 i = 0; i < OP_NUM; i++) free_buffers(static_cast<Op>(i));
    clear_record();
}

void mCD_init_card(void) { CARDInit(); }

// Card transfers need buffers aligned to 32 bytes; mCD_read_fg refuses others. The memory is
// released with brevik_free.
void* mCD_malloc_32(u32 size) { return brevik_malloc_align(size, 32); }

s32 mCD_check_card_common(s32* result, s32 sector_size, s32 slot) {
    s32 mem = 0;
    s32 sector = 0;
    s32 r = CARDProbeEx(slot, &mem, &sector);
    *result = r;
    if (r == CARD_RESULT_READY && sector == sector_size) return 1;
    if (r == -1) return 0;
    // The probe worked but the sector size is wrong, so the ready code is replaced; otherwise a
    // caller would get -1 together with a code that says success.
    if (r == CARD_RESULT_READY) *result = CARD_RESULT_FATAL_ERROR;
    return -1;
}

// Blocks while the probe is busy, about a millisecond per try and up to mCD_FG_POLLS tries. If the
// time runs out, *result still holds the busy code.
s32 mCD_check_card(s32* result, s32 sector_size, s32 slot) {
    for (s32 i = 0; i < mCD_FG_POLLS; i++) {
        s32 r = mCD_check_card_common(result, sector_size, slot);
        if (r == 1) return 1;
        if (r != 0) return -1;
        usleep(1000);
    }
    return -1;
}

// Unlike mCD_check_card it separates a card with another sector size, 0, from one that cannot be
// probed, -1.
s32 mCD_check_sector_size(s32 sector_size, s32 slot) {
    for (s32 i = 0; i < mCD_FG_POLLS; i++) {
        s32 mem = 0;
        s32 sector = 0;
        s32 r = CARDProbeEx(slot, &mem, &sector);
        if (r == -1) {
            usleep(1000);
            continue;
        }
        if (r != CARD_RESULT_READY) return -1;
        return sector == sector_size ? 1 : 0;
    }
    return -1;
}

// Tries each file number and counts those that open, so the card must already be mounted.
s32 mCD_get_file_num_com(s32 slot) {
    s32 count = 0;
    for (s32 no = 0; no < CARD_MAX_FILE; no++) {
        CARDFileInfo fi;
        if (CARDFastOpen(slot, no, &fi) == CARD_RESULT_READY) {
            count++;
            CARDClose(&fi);
        }
    }
    return count;
}

// A card that cannot be used gives 0, the same answer as an empty one.
s32 mCD_get_file_num(void* workArea, s32 slot) {
    s32 result = 0;
    if (!workArea || mCD_check_card(&result, kSector, slot) != 1) return 0;
    s32 r = CARDMount(slot, workArea, nullptr);
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        CARDCheck(slot);
        s32 n = mCD_get_file_num_com(slot);
        CARDUnmount(slot);
        return n;
    }
    if (r == -13) CARDUnmount(slot);
    return 0;
}

s32 mCD_read_fg(void* buf, const char* name, s32 length, s32 offset, s32 slot, s32* result) {
    // An address ending in 0x20 passes, one ending in 0x10 leaves 16 after the mask and is refused
    // before the card is touched.
    if (!buf || (reinterpret_cast<uintptr_t>(buf) & 31) != 0) {
        *result = CARD_RESULT_FATAL_ERROR;
        return -1;
    }
    if (mCD_check_card(result, kSector, slot) != 1) return -1;
    void* work = mCD_malloc_32(mCD_MOUNT_WORK_SIZE);
    if (!work) {
        *result = CARD_RESULT_FATAL_ERROR;
        return -1;
    }
    // Stays -1 unless the read itself succeeds, so a failure at any earlier stage falls through to
    // the same clean-up.
    s32 ok = -1;
    s32 r = CARDMount(slot, work, nullptr);
    *result = r;
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        r = CARDCheck(slot);
        *result = r;
        CARDFileInfo fi;
        if (r == CARD_RESULT_READY) {
            r = CARDOpen(slot, name, &fi);
            *result = r;
            if (r == CARD_RESULT_READY) {
                r = CARDRead(&fi, buf, length, offset);
                *result = r;
                ok = r == CARD_RESULT_READY ? 1 : -1;
                CARDClose(&fi);
            }
        }
        CARDUnmount(slot);
    } else if (r == -13) {
        CARDUnmount(slot);
    }
    // Has to follow the unmount, since the mounted card uses this area.
    brevik_free(work);
    return ok;
}

// Answers 0 both for a missing file and for a card that failed; *result tells the two apart.
s32 mCD_find_fg(const char* name, void* workArea, s32 slot, s32* result) {
    if (!workArea) {
        *result = CARD_RESULT_FATAL_ERROR;
        return 0;
    }
    if (mCD_check_card(result, kSector, slot) != 1) return 0;
    s32 found = 0;
    s32 r = CARDMount(slot, workArea, nullptr);
    *result = r;
    if (r == CARD_RESULT_READY || r == CARD_RESULT_BROKEN) {
        r = CARDCheck(slot);
        *result = r;
        if (r == CARD_RESULT_READY) {
            CARDFileInfo fi;
            r = CARDOpen(slot, name, &fi);
            *result = r;
            if (r == CARD_RESULT_READY) {
                found = 1;
                CARDClose(&fi);
            }
        }
        CARDUnmount(slot);
    } else if (r == -13) {
        CARDUnmount(slot);
    }
    return found;
}

namespace {

template <typename Fn>
s32 change_fg(s32 slot, s32* result, void* workArea, Fn fn) {
    if (slot == -1 || !workArea) return 0;
    if (mCD_check_card(result, kSector, slot) != 1) return 0;
    s32 r = CARDMount(slot, workArea, nullptr);
    *result = r;
    if (r != CARD_RESULT_READY && r != -1) {
        if (r == -13) CARDUnmount(slot);
        return 0;
    }
    r = CARDCheck(slot);
    *result = r;
    if (r == CARD_RESULT_READY) {
        r = fn();
        *result = r;
    }
    CARDUnmount(slot);
    return r == CARD_RESULT_READY ? 1 : 0;
}

}  // namespace

s32 mCD_erase_file_fg(const char* name, s32 slot, s32* result, void* workArea) {
    // The lambda may capture by reference because change_fg calls it before returning.
    return change_fg(slot, result, workArea, [&] { return CARDDelete(slot, name); });
}

s32 mCD_rename_file_fg(const char* new_name, const char* old_name, s32 slot, s32* result, void* workArea) {
    // The parameters here are new name first, while CARDRename takes the old name first.
    return change_fg(slot, result, workArea, [&] { return CARDRename(slot, old_name, new_name); });
}

// Closes first, so that the file's writes are kept, in contrast to close_unmount above.
void mCD_close_and_unmount(CARDFileInfo* info, s32 slot) {
    CARDClose(info);
    CARDUnmount(slot);
}

// The data must stay in place and unchanged until the result is not 0: chunks are compared and
// written straight from it over many calls.
s32 mCD_write_comp_bg(const void* data, const char* name, s32 length, s32 file_size, s32 offset, s32 slot,
                      s32* result) {
    Args a = args(OP_WRITE, slot, result);
    a.data = static_cast<const u8*>(data);
    a.name = name;
    a.length = length;
    a.file_size = file_size;
    a.offset = offset;
    s32 r = drive(kWriteSteps, a);
    note_result(r, 2, *result);
    return r;
}

s32 mCD_format_bg(s32 slot, s32* result) { return drive(kFormatSteps, args(OP_FORMAT, slot, result)); }

// For callers that need only the progress; the card code goes to a local static and is not passed
// on.
s32 mCD_card_format_bg(s32 slot) {
    static s32 result;
    return mCD_format_bg(slot, &result);
}

s32 mCD_set_file_status_bg(CARDStatus* status, const char* name, s32 slot, s32* result) {
    Args a = args(OP_SET_STATUS, slot, result);
    a.status = status;
    a.name = name;
    return drive(kSetStatusSteps, a);
}

s32 mCD_get_file_status_bg(CARDStatus* status, const char* name, s32 slot, s32* result) {
    Args a = args(OP_GET_STATUS, slot, result);
    a.status = status;
    a.name = name;
    return drive(kGetStatusSteps, a);
}

s32 mCD_create_file_bg(const char* name, u32 size, s32 slot, s32* result, s32* file_no) {
    Args a = args(OP_CREATE, slot, result);
    a.name = name;
    a.size = size;
    a.file_no = file_no;
    // Zeroed only before the first step, so the caller reads 0 until create_finish stores the real
    // number.
    if (file_no && l_mcd_bg_info.step == 0) *file_no = 0;
    s32 r = drive(kCreateSteps, a);
    note_result(r, 6, *result);
    return r;
}

s32 mCD_erase_file_bg(const char* name, s32 slot, s32* result) {
    Args a = args(OP_ERASE, slot, result);
    a.name = name;
    return drive(kEraseSteps, a);
}

// The free space is set to 0 on each call and filled in by the last step, so it is meaningful only
// together with a result of 1.
s32 mCD_get_space_bg(s32* free_bytes, s32 slot, s32* result, void* workArea) {
    Args a = args(OP_SPACE, slot, result);
    a.free_bytes = free_bytes;
    a.work = workArea;
    *free_bytes = 0;
    return drive(kSpaceSteps, a);
}

s32 mCD_TransErrorCode(s32 r) {
    switch (r) {
        case 0: return mCD_RESULT_SUCCESS;
        case -1: return mCD_RESULT_BUSY;
        case -2:
        case -3:
        case -4: return mCD_RESULT_NO_CARD;
        case -5: return mCD_RESULT_IO;
        case -6:
        case -13: return mCD_RESULT_BROKEN;
        case -8:
        case -9: return mCD_RESULT_NO_SPACE;
        case -97: return mCD_RESULT_NO_FILE_ENTRY;
        default: return mCD_RESULT_ERROR;
    }
}

// Sorts out some codes more finely and leaves the rest to mCD_TransErrorCode. For example -2
// becomes wrong device here but no card there, and -7 not usable here but a general error there.
s32 mCD_TransErrorCode_kestro(s32 r) {
    switch (r) {
        case -2: return mCD_RESULT_WRONG_DEVICE;
        case -7:
        case -10:
        case -11:
        case -12:
        case -14:
        case -128: return mCD_RESULT_NOT_USABLE;
        default: return mCD_TransErrorCode(r);
    }
}

// Several codes share a condition, such as 4 and 5 giving 5; any code not listed, 0 included,
// gives 9.
s32 mCD_TransErrCodeToCond(s32 code) {
    switch (code) {
        case 2: return 4;
        case 4:
        case 5: return 5;
        case 6: return 6;
        case 12:
        case 24: return 7;
        case 16: return 2;
        case 21: return 8;
        default: return 9;
    }
}

// A town save that found nothing to save or an unusable file still ends the
// save with a card error: only a good save reports success.
s32 mCD_SaveHome_ChangeErrCode(s32 code) {
    switch (code) {
        case 13:
        case 16:
        case 24: return mCD_RESULT_IO;
        case 14: return mCD_RESULT_NO_CARD;
        default: return code;
    }
}

// Folds more codes than mCD_SaveHome_ChangeErrCode: 4 and 5 also become an I/O error and 12 also
// becomes no card, where the save version passes them through unchanged.
s32 mCD_EraseLand_ChangeErrCode(s32 code) {
    switch (code) {
        case 4:
        case 5:
        case 13:
        case 16:
        case 24: return mCD_RESULT_IO;
        case 12:
        case 14: return mCD_RESULT_NO_CARD;
        default: return code;
    }
}

s32 mCD_GameStart_ChangeErrCode(s32 code) { return mCD_EraseLand_ChangeErrCode(code); }

void mCD_ClearErrInfo(void) {
    std::memset(l_mcd_err_debug, 0, sizeof l_mcd_err_debug);
    l_mcd_err_result = 0;
}

// An index out of range is ignored, here and in mCD_OffErrInfo, so a wrong one cannot write past
// the array.
void mCD_OnErrInfo(s32 index) {
    if (index >= 0 && index < mCD_ERR_NUM) l_mcd_err_debug[index] = 1;
}

void mCD_OffErrInfo(s32 index) {
    if (index >= 0 && index < mCD_ERR_NUM) l_mcd_err_debug[index] = 0;
}

void mCD_SetErrResult(s32 result) { l_mcd_err_result = result; }

void mCD_PrintErrInfo(gfxprint* printer) {
    // Needs one letter per error kind: an entry left out would be a null pointer given to the %s
    // below.
    static const char* const letters[mCD_ERR_NUM] = {"N", "A", "W", "R", "C", "O", "c"};
    gfxprint_color(printer, 250, 100, 250, 255);
    gfxprint_locate8x8(printer, 22, 3);
    // Set flags are printed side by side in index order, followed by the card code if it is not 0;
    // flags 2 and 6 with code -5 show as Wc-5.
    for (s32 i = 0; i < mCD_ERR_NUM; i++) {
        if (l_mcd_err_debug[i]) gfxprint_printf(printer, "%s", letters[i]);
    }
    if (l_mcd_err_result != 0) gfxprint_printf(printer, "%d", l_mcd_err_result);
}

void mCD_SD_static_clear(void) {
    mCD_sd_job_result = 0;
    mCD_sd_worker_in_use = 0;
    mCD_moving_info = 0;
}
