// Town files on the SD card: one file per town, NAME.PLV in the game
// folder. A new file is written as NAME.TMP and takes the old one's place
// only once it is whole.
#include "sd_card/m_sdcard.h"

#include "Kervane/ZUtility/ZUTSDFile.h"
#include "save/m_card_sd.h"

#include <cstdio>
#include <cstring>

// Writes, reads, lists and removes town files, with S_eng_name holding the name that the next job
// works on. It has room for 8 characters, a dot, a 3-letter extension and the terminator. Jobs
// mount the card, go to the root and usually enter the game folder, since files are then opened by
// bare name. The listing calls choose the slot and store it as the current drive, which the other
// jobs read back. Listing a town also overwrites S_eng_name.
char S_eng_name[13];

namespace {

// The same folder in three spellings: for changing directory, as a prefix for full paths and the
// finder, and as the finder reports it, with backslashes.
constexpr char kFolder[] = "//PRIVATE/VANTOR/HALVORSK/PELLAVI";
constexpr char kFolderSlash[] = "//PRIVATE/VANTOR/HALVORSK/PELLAVI/";
constexpr char kFolderBack[] = "\\PRIVATE\\VANTOR\\HALVORSK\\PELLAVI";
// Relative paths, parents first, so the root must be the current directory when they are made.
constexpr const char* kSteps[] = {"PRIVATE", "PRIVATE/VANTOR", "PRIVATE/VANTOR/HALVORSK",
                                  "PRIVATE/VANTOR/HALVORSK/PELLAVI"};

s32 s_count_index = 0;
s32 s_remove_index = 0;

bool name_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

// The name part (before the dot) of S_eng_name and its length.
s32 name_length(const char* name) {
    // Stops at the dot, the terminator or 12 characters: "TOWN.PLV" gives 4.
    s32 n = 0;
    while (n < 12 && name[n] && name[n] != '.') n++;
    return n;
}

// S_eng_name with another extension.
void with_extension(char* out, const char* ext) {
    const s32 n = name_length(S_eng_name);
    // The buffer behind out must hold 13 bytes. "TOWN.TMP" with "OLD" gives "TOWN.OLD".
    std::snprintf(out, 13, "%.*s.%s", static_cast<int>(n), S_eng_name, ext);
}

// Makes the game folder from the root; the write-protect test passes its
// codes on unchanged.
s32 make_game_folder(s32 slot, bool protect_test) {
    // On success the game folder is also the current directory, which the bare file names of the
    // callers rely on.
    if (ZUTSDDrive::setCurrentDirectory(slot, kFolder) == 0) return 0;
    for (size_t i = 0; i < sizeof kSteps / sizeof kSteps[0]; i++) {
        const s32 r = mSD_sdcard_makeDirectory(slot, kSteps[i]);
        if (r == 0) continue;
        // The failed step has already released the slot. Below the first level a general failure
        // (41) becomes 51, while a specific code such as 37 stays as it is; the protect test keeps
        // 41 too.
        return i == 0 || protect_test || r != mSD_RES_FAILED ? r : mSD_RES_FOLDER;
    }
    if (ZUTSDDrive::setCurrentDirectory(slot, kFolder) != 0) {
        mSD_unmout_and_terminate(slot);
        return protect_test ? mSD_RES_FAILED : mSD_RES_FOLDER;
    }
    return 0;
}

bool exists(const char* name) {
    // A file object of its own leaves S_sdfile00 untouched. Any failed open counts as absent.
    ZUTSDFile probe;
    if (!probe.open(name, FS_O_RDONLY)) return false;
    probe.close();
    return true;
}

// The next qualifying town file after *index entries of the game folder.
bool next_town(u8* name_out, s32* index) {
    ZUTSDCardFinder finder(kFolderSlash);
    // The search restarts each time and skips the entries already taken. *index counts all files
    // seen, not just towns: with A.TXT before TOWN.PLV, 0 becomes 2. It is therefore valid only
    // while the folder's contents stay the same.
    for (s32 i = 0; i < *index; i++)
        if (!mSD_fileentry_next(&finder, false)) return false;
    for (;;) {
        (*index)++;
        if (!mSD_fileentry_next(&finder, false)) return false;
        const char* path = finder.getPathName().path;
        const size_t fl = std::strlen(kFolderBack);
        if (std::strncmp(path, kFolderBack, fl) != 0 || path[fl] != '\\') continue;
        const char* name = path + fl + 1;
        // Counting runs to 9 so that a name that is too long shows up as n > 8 and is passed over.
        s32 n = 0;
        while (n <= 8 && name_char(name[n])) n++;
        if (n < 1 || n > 8 || std::strcmp(name + n, ".PLV") != 0) continue;
        // The caller gets 8 bytes padded with spaces and no terminator.
        std::memset(name_out, ' ', 8);
        std::memcpy(name_out, name, static_cast<size_t>(n));
        // The full file name is kept as well, so a following read works on the town just found.
        std::memset(S_eng_name, 0, sizeof S_eng_name);
        std::snprintf(S_eng_name, sizeof S_eng_name, "%.*s.PLV", static_cast<int>(n), name);
        return true;
    }
}

}  // namespace

bool mSD_mura_name_ok(const char* name) {
    const s32 n = name_length(name);
    if (n < 1 || n > 8) return false;
    for (s32 i = 0; i < n; i++)
        if (!name_char(name[i])) return false;
    // The extension must end the string, so "TOWN.PLVX" is refused.
    return std::strcmp(name + n, ".PLV") == 0 || std::strcmp(name + n, ".TMP") == 0;
}

void mSD_mura_name_set(const char* name) {
    std::memset(S_eng_name, 0, sizeof S_eng_name);
    // Null leaves the name empty, and anything past 12 characters is cut. The form is checked
    // later, by the jobs that use the name.
    if (name) std::snprintf(S_eng_name, sizeof S_eng_name, "%s", name);
}

s32 mSD_sdcard_mura_write(const void* data, u32 size, s32 overwrite) {
    // Only a name of the listing's own form reaches the card.
    if (!mSD_mura_name_ok(S_eng_name)) return mSD_RES_FOLDER;
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    ZUTSDDrive::setCurrentDirectory(slot, "/");
    if (const s32 r = make_game_folder(slot, false)) return r;
    char plv[13], old[13];
    with_extension(plv, "PLV");
    with_extension(old, "OLD");
    const bool tmp = std::strcmp(S_eng_name + name_length(S_eng_name), ".TMP") == 0;
    // The create step looks only at the .TMP name, so an existing .PLV has to be refused here.
    if (tmp && !overwrite && exists(plv)) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_EXISTS;
    }
    char name[13];
    std::memcpy(name, S_eng_name, sizeof name);
    // A leftover .TMP is always replaced; for a direct .PLV write the caller's choice applies.
    if (const s32 r = mSD_sdcard_create_fileopen(slot, name, tmp ? 1 : overwrite)) return r;
    if (const s32 r = mSD_sdcard_filewrite(slot, data, size, name)) return r;
    // A failed close is treated like a failed write: the file is removed, and the status is read
    // before that.
    if (!S_sdfile00.close()) {
        const u16 e = S_sdfile00.getErrorStatus();
        ZUTSDDrive::removeFile(slot, name);
        mSD_unmout_and_terminate(slot);
        return (e & 0x0400) ? mSD_RES_PROTECTED : mSD_RES_FAILED;
    }
    if (tmp) {
        // The old file steps aside, the new one takes its name, and only
        // then is the old one removed: at every point one whole town file
        // is on the card under a name the game finds again.
        ZUTSDDrive::removeFile(slot, old);
        const bool had_old = exists(plv);
        s32 r = had_old ? mSD_sdcard_filerename(slot, plv, old) : 0;
        if (r == 0) {
            r = mSD_sdcard_filerename(slot, name, plv);
            // If the new file cannot take the name, the earlier town file is moved back to it.
            if (r != 0 && had_old) mSD_sdcard_filerename(slot, old, plv);
        }
        if (r != 0) {
            ZUTSDDrive::removeFile(slot, name);
            mSD_unmout_and_terminate(slot);
            return r;
        }
        if (had_old) ZUTSDDrive::removeFile(slot, old);
        // Later jobs now refer to the finished file, because the .TMP name is gone.
        std::memcpy(S_eng_name, plv, sizeof plv);
    }
    return mSD_job_end(slot);
}

s32 mSD_sdcard_mura_read(void* buffer, u32 size) {
    if (!mSD_mura_name_ok(S_eng_name)) return mSD_RES_FOLDER;
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    ZUTSDDrive::setCurrentDirectory(slot, "/");
    // A card without the folder has no town files, so this is reported as not found and the folder
    // is not made.
    if (ZUTSDDrive::setCurrentDirectory(slot, kFolder) != 0) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_NOT_FOUND;
    }
    // Read-only: a town file the card holds read-only still reads.
    if (const s32 r = mSD_sdcard_fileopen(slot, S_eng_name, FS_O_RDONLY)) return r;
    if (const s32 r = mSD_sdcard_fileread(slot, buffer, size)) return r;
    S_sdfile00.close();
    return mSD_job_end(slot);
}

s32 mSD_mura_nextname_get_common(u8* name_out, s32* index) {
    // Each call is a whole job that mounts and releases the card, so no finder stays open between
    // calls. name_out is filled only when the answer is 0.
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) return mSD_RES_NO_CARD;
    mCsd_nowdrive_set(slot);
    if (const s32 r = mSD_job_begin(slot)) return r;
    ZUTSDDrive::setCurrentDirectory(slot, "/");
    s32 r = mSD_RES_NO_TOWN;
    if (ZUTSDDrive::setCurrentDirectory(slot, kFolder) == 0 && next_town(name_out, index)) r = 0;
    mSD_unmout_and_terminate(slot);
    return r;
}

s32 mSD_mura_allcount_get_common(s32* count) {
    s32 n = 0, r = 0;
    s_count_index = 0;
    for (;;) {
        u8 name[8];
        const s32 step = mSD_mura_nextname_get_common(name, &s_count_index);
        if (step == mSD_RES_NO_TOWN) break;
        if (step != 0) {
            r = step;
            break;
        }
        // Counting stops at two, so a result of 2 means two or more. After an error, the towns
        // found so far are still reported.
        if (++n >= 2) break;
    }
    if (count) *count = n;
    return r;
}

s32 mSD_mura_named_remove(const u8* name8) {
    char file[13];
    // Trailing spaces and zeros are dropped: "TOWN    " becomes "TOWN.PLV". An empty name becomes
    // ".PLV", which the name check refuses. With 8 characters, the last of the 13 bytes remains
    // the terminator.
    s32 n = 8;
    while (n > 0 && (name8[n - 1] == ' ' || name8[n - 1] == 0)) n--;
    std::memset(file, 0, sizeof file);
    std::memcpy(file, name8, static_cast<size_t>(n));
    std::memcpy(file + n, ".PLV", 4);
    if (!mSD_mura_name_ok(file)) return mSD_RES_FOLDER;
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    s32 r = mSD_RES_FAILED;
    if (ZUTSDDrive::setCurrentDirectory(slot, "/") == 0) {
        char path[80];
        std::snprintf(path, sizeof path, "%s%s", kFolderSlash, file);
        r = mSD_sdcard_removeFile_common(slot, path);
    }
    mSD_unmout_and_terminate(slot);
    return r;
}

s32 mSD_mura_remove_all(void) {
    bool removed = false;
    for (;;) {
        u8 name[8];
        // Each removal changes the folder, so the search starts again from the first entry until
        // no town is left.
        s_remove_index = 0;
        const s32 r = mSD_mura_nextname_get_common(name, &s_remove_index);
        if (r == mSD_RES_NO_TOWN) break;
        if (r != 0) return r;
        if (const s32 rr = mSD_mura_named_remove(name)) return rr;
        removed = true;
    }
    // Finding nothing to remove is reported as 42, not as success.
    return removed ? 0 : mSD_RES_NOT_FOUND;
}

s32 mSD_mura_repayment_remove(void) {
    if (!mSD_mura_name_ok(S_eng_name)) return mSD_RES_FOLDER;
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    ZUTSDDrive::setCurrentDirectory(slot, "/");
    if (ZUTSDDrive::setCurrentDirectory(slot, kFolder) != 0) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_NO_CARD;
    }
    const s32 r = mSD_sdcard_removeFile_common(slot, S_eng_name);
    mSD_unmout_and_terminate(slot);
    return r;
}

s32 mSD_mura_make_directory(void) {
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) return mSD_RES_NO_CARD;
    mCsd_nowdrive_set(slot);
    if (const s32 r = mSD_job_begin(slot)) return r;
    ZUTSDDrive::setCurrentDirectory(slot, "/");
    if (const s32 r = make_game_folder(slot, false)) return r;
    return mSD_job_end(slot);
}

s32 mSD_sdcard_write_protect_check(void) {
    const s32 slot = mCsd_nowdrive_get();
    if (const s32 r = mSD_job_begin(slot)) return r;
    if (ZUTSDDrive::setCurrentDirectory(slot, "/") != 0) {
        mSD_unmout_and_terminate(slot);
        return mSD_RES_FAILED;
    }
    if (const s32 r = make_game_folder(slot, true)) return r;
    // Creating a scratch file shows whether the card takes writes; overwrite is on so that a
    // leftover one does not fail the test.
    if (const s32 r = mSD_sdcard_create_fileopen(slot, "dammy.tmp", 1)) return r == mSD_RES_FOLDER ? mSD_RES_NOT_FOUND : r;
    S_sdfile00.close();
    // Removal leaves the slot mounted when it fails, so it is released here.
    if (const s32 r = mSD_sdcard_removeFile_common(slot, "dammy.tmp")) {
        mSD_unmout_and_terminate(slot);
        return r;
    }
    return mSD_job_end(slot);
}
