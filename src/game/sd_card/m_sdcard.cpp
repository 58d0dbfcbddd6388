// The SD-card module's shared state, the slot checks, the job steps and the
// table that turns the file system's codes into the game's result codes.
#include "sd_card/m_sdcard.h"

#include "Kervane/ZUtility/ZUTSDFile.h"
#include "frame/game_neighbours.h"
#include "save/m_card_sd.h"
#include "sdk/exi.h"
#include "services/m_debug.h"

// Provides the steps from which the SD-card jobs are built, and turns drive and file error words
// into mSD_RES codes. A job calls mSD_job_begin, works through the one shared file object
// S_sdfile00, and finishes with mSD_job_end. The directory, open, create, write and read steps
// unmount and terminate the slot themselves when they fail, so their callers just return the code.
// Rename and remove leave the slot mounted, and there the caller must tear it down.
ZUTSDFile S_sdfile00;
u32 S_CRV32 = 0;

// The frame hands the developer's fault value over every frame while the
// developer mode is on.
void S_CRV32SET(s32 value) { S_CRV32 = static_cast<u32>(value); }

namespace {

bool s_initialised = false;


// The codes of a failed open, create or write, in the table's order.
s32 map_file_error(u16 e, bool missing_is_not_found, bool card_gone) {
    // Exact codes are compared before the single bits, so a code with a result of its own keeps it
    // even if it also contains bit 0x0400 or 0x4000.
    if (missing_is_not_found && (e == FS_ERR_NOT_FOUND || e == FS_ERR_ATTR)) return mSD_RES_NOT_FOUND;
    if (e == FS_ERR_FULL) return mSD_RES_FULL;
    if (e == FS_ERR_FORMAT) return mSD_RES_UNUSABLE;
    if (e & 0x0400) return mSD_RES_PROTECTED;
    if (e & 0x4000) return mSD_RES_TIMEOUT;
    // All three bits of 0x00B0 must be set; 0x0090 alone still ends as mSD_RES_FAILED.
    if (card_gone && (e & 0x00B0) == 0x00B0) return mSD_RES_NO_CARD;
    return mSD_RES_FAILED;
}

}  // namespace

bool mSD_fault_on(void) { return zurumode_flag >= 2 && S_CRV32 != 0; }
static bool fault_on() { return mSD_fault_on(); }

s32 mCsd_sdcard_selectslot_chk(s32 slot) { return mCsd_sdcard_selectslot_sweet_chk(slot) ? slot : -1; }

// ---- steps ----

s32 mSD_sdcard_init(void) {
    // Only success is remembered, so after a failed init the next job tries again.
    if (s_initialised) return 0;
    if (!ZUTSDDrive::init()) return mSD_RES_FAILED;
    s_initialised = true;
    return 0;
}

s32 mSD_sdcard_setup(s32 slot) {
    const u16 rc = ZUTSDDrive::setup(slot);
    if (rc == 0) return 0;
    return (rc & 0x0001) ? mSD_RES_REFUSED : mSD_RES_NO_CARD;
}

s32 mSD_sdcard_mount(s32 slot) {
    const u16 rc = ZUTSDDrive::mount(slot);
    // The drive's mounted state decides, not rc: a non-zero rc on a mounted slot still counts as
    // success. When nothing was mounted, terminate alone is enough to undo the set-up.
    if (ZUTSDDrive::GetMounted(slot)) {
        if (fault_on()) {
            mSD_unmout_and_terminate(slot);
            return mSD_RES_UNUSABLE;
        }
        return 0;
    }
    ZUTSDDrive::terminate(slot);
    if (rc == FS_ERR_FORMAT) return mSD_RES_UNUSABLE;
    if (rc == FS_ERR_CARD_SIZE) return mSD_RES_FULL;
    if (rc & 0x4000) return mSD_RES_TIMEOUT;
    return mSD_RES_FAILED;
}

s32 mSD_sdcard_unmount(s32 slot) { return ZUTSDDrive::unmount(slot) ? mSD_RES_FAILED : 0; }
s32 mSD_sdcard_terminate(s32 slot) { return ZUTSDDrive::terminate(slot) ? mSD_RES_FAILED : 0; }

void mSD_unmout_and_terminate(s32 slot) {
    // Unmount has to come before terminate, the reverse of mSD_job_begin. Both results are dropped
    // because the caller already has an error to report.
    ZUTSDDrive::unmount(slot);
    ZUTSDDrive::terminate(slot);
}

void mSD_close_unmout_and_terminate(s32 slot) {
    S_sdfile00.close();
    mSD_unmout_and_terminate(slot);
}

s32 mSD_sdcard_makeDirectory(s32 slot, const char* path) {
    const u16 rc = ZUTSDDrive::makeDirectory(path);
    // A folder that already exists is a success, which lets callers walk a partly made path from
    // its top.
    if (rc == 0 || rc == FS_ERR_EXISTS) {
        if (fault_on()) {
            mSD_unmout_and_terminate(slot);
            return mSD_RES_UNUSABLE;
        }
        return 0;
    }
    mSD_unmout_and_terminate(slot);
    if (rc & 0x0400) return mSD_RES_PROTECTED;
    if (rc == FS_ERR_FULL) return mSD_RES_FULL;
    if (rc == FS_ERR_FORMAT) return mSD_RES_UNUSABLE;
    if (rc & 0x4000) return mSD_RES_TIMEOUT;
    // No specific code matched, so the slot is probed again to tell a missing card from another
    // failure.
    return mCsd_sdcard_selectslot_sweet_chk(slot) ? mSD_RES_FAILED : mSD_RES_NO_CARD;
}

s32 mSD_sdcard_fileopen(s32 slot, const char* path, u16 mode) {
    if (!S_sdfile00.open(path, mode)) {
        mSD_unmout_and_terminate(slot);
        return map_file_error(S_sdfile00.getErrorStatus(), true, false);
    }
    if (fault_on()) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_UNUSABLE;
    }
    return 0;
}

s32 mSD_sdcard_create_fileopen(s32 slot, const char* path, s32 overwrite) {
    bool ok;
    // This open is the existence test. An existing file is refused with 45 or, with overwrite,
    // opened again and emptied; if the test open fails for whatever reason, the create attempt
    // supplies the error that is reported.
    if (S_sdfile00.open(path, FS_O_WRONLY)) {
        S_sdfile00.close();
        if (!overwrite) {
            mSD_unmout_and_terminate(slot);
            return mSD_RES_EXISTS;
        }
        ok = S_sdfile00.open(path, FS_O_TRUNC | FS_O_WRONLY);
    } else {
        ok = S_sdfile00.open(path, FS_O_CREAT | FS_O_RDWR);
    }
    if (!ok) {
        mSD_unmout_and_terminate(slot);
        const u16 e = S_sdfile00.getErrorStatus();
        // While creating, these two codes get separate results, 42 and 51, where
        // mSD_sdcard_fileopen answers 42 for both.
        if (e == FS_ERR_NOT_FOUND) return mSD_RES_NOT_FOUND;
        if (e == FS_ERR_ATTR) return mSD_RES_FOLDER;
        return map_file_error(e, false, false);
    }
    if (fault_on()) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_UNUSABLE;
    }
    return 0;
}

s32 mSD_sdcard_filewrite(s32 slot, const void* data, u32 size, const char* path) {
    const s32 written = S_sdfile00.writeData(data, static_cast<s32>(size), 0);
    if (written < 0 || static_cast<u32>(written) != size) {
        // The status is fetched before close and removal, so those calls cannot replace it. For
        // example, 0x8000 of 0x10000 bytes written with status 0 is reported as mSD_RES_FULL.
        u16 e = S_sdfile00.getErrorStatus();
        if (e == 0) e = FS_ERR_FULL;  // a short write with no word: the card filled up
        S_sdfile00.close();
        // Made or emptied by the create step, the file holds only part of
        // what was to be written: it leaves the card.
        ZUTSDDrive::removeFile(slot, path);
        mSD_unmout_and_terminate(slot);
        return map_file_error(e, false, true);
    }
    if (fault_on()) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_UNUSABLE;
    }
    return 0;
}

s32 mSD_sdcard_filerename(s32 slot, const char* from, const char* to) {
    // The slot stays mounted on failure, so the caller can still rename a file back.
    const u16 rc = ZUTSDDrive::renameFile(slot, from, to);
    if (rc == 0) return 0;
    return (rc & 0x0400) ? mSD_RES_PROTECTED : mSD_RES_FAILED;
}

s32 mSD_sdcard_fileread(s32 slot, void* buffer, u32 size) {
    // Only a negative count is a failure; a file shorter than size also answers 0.
    if (S_sdfile00.readData(buffer, static_cast<s32>(size), 0) < 0) {
        const u16 e = S_sdfile00.getErrorStatus();
        mSD_close_unmout_and_terminate(slot);
        if (e == FS_ERR_FORMAT) return mSD_RES_UNUSABLE;
        if (e & 0x4000) return mSD_RES_TIMEOUT;
        if ((e & 0x00B0) == 0x00B0) return mSD_RES_NO_CARD;
        return mSD_RES_FAILED;
    }
    if (fault_on()) {
        mSD_close_unmout_and_terminate(slot);
        return mSD_RES_UNUSABLE;
    }
    return 0;
}

s32 mSD_sdcard_format_common(s32 slot) {
    const u16 rc = ZUTSDDrive::format(slot, 2, nullptr);
    // Success is 33 here, not 0, so a plain non-zero test would take it for an error.
    if (rc == 0) return mSD_RES_FORMATTED;
    if (rc & 0x0400) return mSD_RES_PROTECTED;
    if (rc & 0x0001) return mSD_RES_REFUSED;
    if (rc & 0x4000) return mSD_RES_TIMEOUT;
    if (rc == FS_ERR_NO_CARD) return mSD_RES_NO_CARD;
    return mSD_RES_FAILED;
}

s32 mSD_sdcard_removeFile_common(s32 slot, const char* path) {
    const u16 rc = ZUTSDDrive::removeFile(slot, path);
    if (rc == 0) return 0;
    return (rc & 0x0400) ? mSD_RES_PROTECTED : mSD_RES_FAILED;
}

bool mSD_fileentry_next(ZUTSDCardFinder* finder, bool with_folders) {
    if (!finder || !finder->isAvailable()) return false;
    // Folders are passed over unless with_folders is set; false means that no entry is left.
    while (finder->findNextFile()) {
        if (with_folders || !finder->isDirectory()) return true;
    }
    return false;
}

s32 mSD_job_begin(s32 slot) {
    if (slot < 0 || slot > 1) return mSD_RES_NO_CARD;
    // Each step needs the one before it, and the first non-zero code ends the chain. The current
    // drive is set last because calls such as makeDirectory take no slot.
    if (const s32 r = mSD_sdcard_init()) return r;
    if (const s32 r = mSD_sdcard_setup(slot)) return r;
    if (const s32 r = mSD_sdcard_mount(slot)) return r;
    ZUTSDDrive::setCurrentDrive(slot);
    return 0;
}

s32 mSD_job_end(s32 slot) {
    // Both calls run before either result is looked at, so a failed unmount does not keep the slot
    // from being terminated.
    const s32 u = mSD_sdcard_unmount(slot);
    const s32 t = mSD_sdcard_terminate(slot);
    return u || t ? mSD_RES_FAILED : 0;
}

// ---- whole-card jobs ----

s32 mSD_sdcard_test(s32 slot) {
    if (const s32 r = mSD_job_begin(slot)) return r;
    return mSD_job_end(slot);
}

s32 mSD_sdcard_format(void) {
    const s32 slot = mCsd_nowdrive_get();
    if (slot < 0 || slot > 1) return mSD_RES_NO_CARD;
    if (const s32 r = mSD_sdcard_init()) return r;
    if (const s32 r = mSD_sdcard_setup(slot)) return r;
    s32 r = mSD_sdcard_format_common(slot);
    // Only a timeout is tried again, up to five attempts in all. The card is set up but not
    // mounted for this job.
    for (s32 tries = 1; tries < 5 && r == mSD_RES_TIMEOUT; tries++) r = mSD_sdcard_format_common(slot);
    mSD_sdcard_terminate(slot);
    return r;
}
