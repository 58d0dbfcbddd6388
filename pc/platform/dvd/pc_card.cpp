// Memory cards over host folders. Each slot's directory lives in memory and
// is rebuilt from its folder; the host files hold the card files' bytes and
// nothing else is stored.
#include "sdk/card.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

const char* const kSlotA = "save/card_a";
const char* const kSlotB = "save/card_b";

constexpr s32 kSlots = 2;
constexpr s32 kOpenFiles = 8;

struct CardEntry {
    s32 used;
    CARDDirEntry dir;
};

struct OpenFile {
    CARDFileInfo* key;
    FILE* file;
    s32 chan;
    s32 fileNo;
};

const char* s_dir[kSlots] = {kSlotA, kSlotB};
CardEntry s_entries[kSlots][CARD_MAX_FILE];
OpenFile s_open[kOpenFiles];

bool bad_chan(s32 chan) { return chan < 0 || chan >= kSlots; }

// Seconds since 2000-01-01 00:00 UTC.
u32 card_now(void) { return static_cast<u32>(static_cast<s64>(time(nullptr)) - 946684800LL); }

// A card name that is safe to use as a host file name in the slot's folder.
bool name_usable(const char* name) {
    if (!name || !name[0]) return false;
    if (strnlen(name, CARD_FILENAME_MAX + 1) > CARD_FILENAME_MAX) return false;
    if (strstr(name, "..") || strchr(name, '/') || strchr(name, '\\') || strchr(name, ':')) return false;
    return true;
}

std::string entry_name(const CARDDirEntry& e) {
    return std::string(reinterpret_cast<const char*>(e.fileName), strnlen(reinterpret_cast<const char*>(e.fileName),
                                                                           CARD_FILENAME_MAX));
}

std::string host_path(s32 chan, const std::string& name) { return std::string(s_dir[chan]) + "/" + name; }

// Size of the regular host file, or -1 when there is none.
s64 host_size(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<s64>(st.st_size);
}

bool host_exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

void make_dirs(s32 chan) {
    mkdir("save", 0755);
    mkdir(kSlotA, 0755);
    mkdir(kSlotB, 0755);
    if (chan >= 0 && chan < kSlots) mkdir(s_dir[chan], 0755);
}

s32 find_entry(s32 chan, const char* name) {
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        const CardEntry& e = s_entries[chan][i];
        if (e.used && strncmp(reinterpret_cast<const char*>(e.dir.fileName), name, CARD_FILENAME_MAX) == 0 &&
            strnlen(name, CARD_FILENAME_MAX + 1) <= CARD_FILENAME_MAX)
            return i;
    }
    return -1;
}

void set_name(CARDDirEntry& d, const char* name) {
    memset(d.fileName, 0, sizeof d.fileName);
    memcpy(d.fileName, name, strnlen(name, CARD_FILENAME_MAX));
}

// Adds an entry with the defaults; its number, or -1 when the directory is full.
s32 add_entry(s32 chan, const char* name) {
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        CardEntry& e = s_entries[chan][i];
        if (e.used) continue;
        memset(&e, 0, sizeof e);
        e.used = 1;
        memcpy(e.dir.gameName, "VPLJ", 4);
        memcpy(e.dir.company, "77", 2);
        set_name(e.dir, name);
        e.dir.iconAddr = 0xFFFFFFFFu;
        e.dir.commentAddr = 0xFFFFFFFFu;
        e.dir.permission = 4;
        e.dir.time = card_now();
        return i;
    }
    return -1;
}

void free_entry(s32 chan, s32 fileNo) { memset(&s_entries[chan][fileNo], 0, sizeof s_entries[chan][fileNo]); }

void sync_slot(s32 chan) {
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        CardEntry& e = s_entries[chan][i];
        if (e.used && host_size(host_path(chan, entry_name(e.dir))) < 0) free_entry(chan, i);
    }
    DIR* d = opendir(s_dir[chan]);
    if (!d) return;
    while (struct dirent* de = readdir(d)) {
        const char* name = de->d_name;
        if (name[0] == '.' || !name_usable(name) || find_entry(chan, name) >= 0) continue;
        if (host_size(host_path(chan, name)) < 0) continue;
        add_entry(chan, name);
    }
    closedir(d);
}

OpenFile* open_slot_of(const CARDFileInfo* info) {
    if (!info) return nullptr;
    for (OpenFile& o : s_open) {
        if (o.key == info) return &o;
    }
    return nullptr;
}

void release(OpenFile* o) {
    if (o->file) fclose(o->file);
    *o = OpenFile{};
}

void close_file_everywhere(s32 chan, s32 fileNo) {
    for (OpenFile& o : s_open) {
        if (o.key && o.chan == chan && o.fileNo == fileNo) release(&o);
    }
}

// Takes an open-file slot for the record: its own when it has one (closing
// the old host file), else the first free one.
OpenFile* take_slot(CARDFileInfo* info) {
    OpenFile* o = open_slot_of(info);
    if (o) {
        release(o);
        return o;
    }
    for (OpenFile& f : s_open) {
        if (!f.key) return &f;
    }
    return nullptr;
}

// Ties an open host file to the caller's record and fills the record as an
// open (or a create) leaves it.
void bind_open(OpenFile* o, CARDFileInfo* info, FILE* f, s32 chan, s32 fileNo, s64 size) {
    o->key = info;
    o->file = f;
    o->chan = chan;
    o->fileNo = fileNo;
    info->chan = chan;
    info->fileNo = fileNo;
    info->offset = 0;
    info->length = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(size);
    info->iBlock = 0;
}

s32 open_entry(s32 chan, s32 fileNo, CARDFileInfo* info) {
    if (!info) return CARD_RESULT_FATAL_ERROR;
    std::string path = host_path(chan, entry_name(s_entries[chan][fileNo].dir));
    s64 size = host_size(path);
    if (size < 0) return CARD_RESULT_NOFILE;
    OpenFile* o = take_slot(info);
    if (!o) return CARD_RESULT_LIMIT;
    FILE* f = fopen(path.c_str(), "r+b");
    if (!f) return CARD_RESULT_IOERROR;
    bind_open(o, info, f, chan, fileNo, size);
    return CARD_RESULT_READY;
}

s32 used_blocks(s32 chan) {
    s64 blocks = 0;
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        const CardEntry& e = s_entries[chan][i];
        if (!e.used) continue;
        s64 size = host_size(host_path(chan, entry_name(e.dir)));
        if (size > 0) blocks += (size + CARD_SECTOR_SIZE - 1) / CARD_SECTOR_SIZE;
    }
    return blocks > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(blocks);
}

// Checks a read or write against the record; the open host file, or null with
// the result code.
FILE* check_transfer(CARDFileInfo* info, s32 length, s32 offset, s32* result) {
    OpenFile* o = open_slot_of(info);
    if (!o || !o->file) {
        *result = CARD_RESULT_NOFILE;
        return nullptr;
    }
    if (offset < 0 || length < 0 || static_cast<s64>(offset) + length > info->length) {
        *result = CARD_RESULT_LIMIT;
        return nullptr;
    }
    if (fseek(o->file, offset, SEEK_SET) != 0) {
        *result = CARD_RESULT_IOERROR;
        return nullptr;
    }
    *result = CARD_RESULT_READY;
    return o->file;
}

s32 with_callback(s32 chan, s32 result, CARDCallback callback) {
    if (callback) callback(chan, result);
    return result;
}

}  // namespace

// The state of a slot's folder as a card: a missing folder is made (no card
// when that fails); a folder that is a file, or one that cannot be read and
// written, is a broken card, never an empty healthy one.
static s32 slot_state(s32 chan) {
    if (bad_chan(chan)) return CARD_RESULT_NOCARD;
    struct stat st;
    if (stat(s_dir[chan], &st) != 0) {
        make_dirs(chan);
        if (stat(s_dir[chan], &st) != 0) return CARD_RESULT_NOCARD;
    }
    if (!S_ISDIR(st.st_mode)) return CARD_RESULT_BROKEN;
    if (access(s_dir[chan], R_OK | W_OK | X_OK) != 0) return CARD_RESULT_BROKEN;
    return CARD_RESULT_READY;
}

void CARDInit(void) { make_dirs(-1); }

s32 CARDMount(s32 chan, void*, CARDCallback) {
    const s32 state = slot_state(chan);
    if (state != CARD_RESULT_READY) return state;
    sync_slot(chan);
    return CARD_RESULT_READY;
}

s32 CARDMountAsync(s32 chan, void* workArea, CARDCallback detachCallback, CARDCallback attachCallback) {
    return with_callback(chan, CARDMount(chan, workArea, detachCallback), attachCallback);
}

s32 CARDUnmount(s32 chan) { return bad_chan(chan) ? CARD_RESULT_NOCARD : CARD_RESULT_READY; }
s32 CARDCheck(s32 chan) { return slot_state(chan); }
s32 CARDGetResultCode(s32 chan) { return slot_state(chan); }
// Formatting deletes nothing: the host folder is the player's to manage.
s32 CARDFormat(s32 chan) { return slot_state(chan); }

s32 CARDCheckAsync(s32 chan, CARDCallback callback) { return with_callback(chan, CARDCheck(chan), callback); }
s32 CARDFormatAsync(s32 chan, CARDCallback callback) { return with_callback(chan, CARDFormat(chan), callback); }

s32 CARDProbeEx(s32 chan, s32* memSize, s32* sectorSize) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (memSize) *memSize = CARD_MEMORY_SIZE;
    if (sectorSize) *sectorSize = CARD_SECTOR_SIZE;
    return CARD_RESULT_READY;
}

s32 CARDOpen(s32 chan, const char* fileName, CARDFileInfo* fileInfo) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(fileName)) return CARD_RESULT_NOFILE;
    sync_slot(chan);
    s32 fileNo = find_entry(chan, fileName);
    if (fileNo < 0) return CARD_RESULT_NOFILE;
    return open_entry(chan, fileNo, fileInfo);
}

s32 CARDFastOpen(s32 chan, s32 fileNo, CARDFileInfo* fileInfo) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (fileNo < 0 || fileNo >= CARD_MAX_FILE) return CARD_RESULT_FATAL_ERROR;
    if (!s_entries[chan][fileNo].used) return CARD_RESULT_NOFILE;
    return open_entry(chan, fileNo, fileInfo);
}

s32 CARDClose(CARDFileInfo* fileInfo) {
    OpenFile* o = open_slot_of(fileInfo);
    if (o) release(o);
    return CARD_RESULT_READY;
}

s32 CARDCreate(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(fileName)) return CARD_RESULT_NAMETOOLONG;
    if (size == 0 || size % CARD_SECTOR_SIZE != 0) return CARD_RESULT_FATAL_ERROR;
    if (!fileInfo) return CARD_RESULT_FATAL_ERROR;
    sync_slot(chan);
    if (find_entry(chan, fileName) >= 0) return CARD_RESULT_EXIST;
    std::string path = host_path(chan, fileName);
    // A host file the directory does not list (a hidden name, or one left
    // out of a full directory) is never truncated.
    if (host_exists(path)) return CARD_RESULT_EXIST;
    if (static_cast<s64>(used_blocks(chan)) + size / CARD_SECTOR_SIZE >= CARD_USABLE_BLOCKS + 1)
        return CARD_RESULT_INSSPACE;
    s32 fileNo = add_entry(chan, fileName);
    if (fileNo < 0) return CARD_RESULT_NOENT;
    OpenFile* o = take_slot(fileInfo);
    if (!o) {
        free_entry(chan, fileNo);
        return CARD_RESULT_LIMIT;
    }
    FILE* f = fopen(path.c_str(), "w+b");
    bool ok = f != nullptr;
    if (ok) {
        static const u8 kZeros[CARD_SECTOR_SIZE] = {};
        for (u32 done = 0; ok && done < size; done += CARD_SECTOR_SIZE) {
            ok = fwrite(kZeros, 1, CARD_SECTOR_SIZE, f) == CARD_SECTOR_SIZE;
        }
        ok = ok && fflush(f) == 0;
    }
    if (!ok) {
        if (f) fclose(f);
        remove(path.c_str());
        free_entry(chan, fileNo);
        return CARD_RESULT_IOERROR;
    }
    bind_open(o, fileInfo, f, chan, fileNo, size);
    return CARD_RESULT_READY;
}

s32 CARDCreateAsync(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo, CARDCallback callback) {
    return with_callback(chan, CARDCreate(chan, fileName, size, fileInfo), callback);
}

s32 CARDRead(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset) {
    s32 result;
    FILE* f = check_transfer(fileInfo, length, offset, &result);
    if (!f) return result;
    if (length > 0 && (!buf || fread(buf, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)))
        return CARD_RESULT_IOERROR;
    return CARD_RESULT_READY;
}

s32 CARDReadAsync(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset, CARDCallback callback) {
    s32 result = CARDRead(fileInfo, buf, length, offset);
    return with_callback(fileInfo ? fileInfo->chan : -1, result, callback);
}

s32 CARDWrite(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset) {
    s32 result;
    FILE* f = check_transfer(fileInfo, length, offset, &result);
    if (!f) return result;
    if (length > 0 && (!buf || fwrite(buf, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)))
        return CARD_RESULT_IOERROR;
    if (fflush(f) != 0) return CARD_RESULT_IOERROR;
    OpenFile* o = open_slot_of(fileInfo);
    if (o->fileNo >= 0 && s_entries[o->chan][o->fileNo].used) s_entries[o->chan][o->fileNo].dir.time = card_now();
    return CARD_RESULT_READY;
}

s32 CARDWriteAsync(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset, CARDCallback callback) {
    s32 result = CARDWrite(fileInfo, buf, length, offset);
    return with_callback(fileInfo ? fileInfo->chan : -1, result, callback);
}

s32 CARDDelete(s32 chan, const char* fileName) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(fileName)) return CARD_RESULT_NOFILE;
    sync_slot(chan);
    s32 fileNo = find_entry(chan, fileName);
    if (fileNo < 0) return CARD_RESULT_NOFILE;
    close_file_everywhere(chan, fileNo);
    if (remove(host_path(chan, fileName).c_str()) != 0) return CARD_RESULT_IOERROR;
    free_entry(chan, fileNo);
    return CARD_RESULT_READY;
}

s32 CARDDeleteAsync(s32 chan, const char* fileName, CARDCallback callback) {
    return with_callback(chan, CARDDelete(chan, fileName), callback);
}

s32 CARDRename(s32 chan, const char* oldName, const char* newName) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(oldName)) return CARD_RESULT_NOFILE;
    if (!name_usable(newName)) return CARD_RESULT_NAMETOOLONG;
    sync_slot(chan);
    s32 fileNo = find_entry(chan, oldName);
    if (fileNo < 0) return CARD_RESULT_NOFILE;
    if (find_entry(chan, newName) >= 0) return CARD_RESULT_EXIST;
    std::string to = host_path(chan, newName);
    // rename() would silently replace a host file the directory does not list.
    if (strncmp(oldName, newName, CARD_FILENAME_MAX) != 0 && host_exists(to)) return CARD_RESULT_EXIST;
    close_file_everywhere(chan, fileNo);
    if (rename(host_path(chan, oldName).c_str(), to.c_str()) != 0) return CARD_RESULT_IOERROR;
    CARDDirEntry& d = s_entries[chan][fileNo].dir;
    set_name(d, newName);
    d.time = card_now();
    return CARD_RESULT_READY;
}

s32 CARDFreeBlocks(s32 chan, s32* byteNotUsed, s32* filesNotUsed) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    sync_slot(chan);
    s32 used = used_blocks(chan);
    s32 files = 0;
    for (const CardEntry& e : s_entries[chan]) files += e.used ? 1 : 0;
    if (byteNotUsed) *byteNotUsed = used >= CARD_USABLE_BLOCKS ? 0 : (CARD_USABLE_BLOCKS - used) * CARD_SECTOR_SIZE;
    if (filesNotUsed) *filesNotUsed = CARD_MAX_FILE - files;
    return CARD_RESULT_READY;
}

static s32 check_status_args(s32 chan, s32 fileNo) {
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (fileNo < 0 || fileNo >= CARD_MAX_FILE) return CARD_RESULT_FATAL_ERROR;
    if (!s_entries[chan][fileNo].used) return CARD_RESULT_NOFILE;
    return CARD_RESULT_READY;
}

s32 CARDGetStatus(s32 chan, s32 fileNo, CARDStatus* stat) {
    s32 result = check_status_args(chan, fileNo);
    if (result != CARD_RESULT_READY) return result;
    if (!stat) return CARD_RESULT_FATAL_ERROR;
    const CARDDirEntry& d = s_entries[chan][fileNo].dir;
    memset(stat, 0, sizeof *stat);
    memcpy(stat->fileName, d.fileName, CARD_FILENAME_MAX);
    s64 size = host_size(host_path(chan, entry_name(d)));
    stat->length = size < 0 ? 0 : static_cast<u32>(size);
    stat->time = d.time;
    memcpy(stat->gameName, d.gameName, sizeof stat->gameName);
    memcpy(stat->company, d.company, sizeof stat->company);
    stat->bannerFormat = d.bannerFormat;
    stat->iconAddr = d.iconAddr;
    stat->iconFormat = d.iconFormat;
    stat->iconSpeed = d.iconSpeed;
    stat->commentAddr = d.commentAddr;
    return CARD_RESULT_READY;
}

s32 CARDSetStatus(s32 chan, s32 fileNo, CARDStatus* stat) {
    s32 result = check_status_args(chan, fileNo);
    if (result != CARD_RESULT_READY) return result;
    if (!stat) return CARD_RESULT_FATAL_ERROR;
    CARDDirEntry& d = s_entries[chan][fileNo].dir;
    d.bannerFormat = stat->bannerFormat;
    d.iconAddr = stat->iconAddr;
    d.iconFormat = stat->iconFormat;
    d.iconSpeed = stat->iconSpeed;
    d.commentAddr = stat->commentAddr;
    d.time = card_now();
    return CARD_RESULT_READY;
}

s32 CARDSetStatusAsync(s32 chan, s32 fileNo, CARDStatus* stat, CARDCallback callback) {
    return with_callback(chan, CARDSetStatus(chan, fileNo, stat), callback);
}

void pc_card_set_slot_b(const char* path) {
    // Files still open on the old folder stay tied to it, not to whatever
    // the new folder lists under the same numbers.
    for (OpenFile& o : s_open) {
        if (o.key && o.chan == CARD_SLOT_B) o.fileNo = -1;
    }
    s_dir[CARD_SLOT_B] = path ? path : kSlotB;
    for (s32 i = 0; i < CARD_MAX_FILE; i++) free_entry(CARD_SLOT_B, i);
}

s32 pc_card_slot_b_is_net(void) { return strcmp(s_dir[CARD_SLOT_B], kSlotB) != 0 ? 1 : 0; }

const char* pc_card_dir(s32 chan) { return bad_chan(chan) ? "" : s_dir[chan]; }
