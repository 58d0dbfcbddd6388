// Memory cards over host folders. Each slot's directory lives in memory and
// is rebuilt from its folder; the host files hold the card files' bytes and
// nothing else is stored.
#include "sdk/card.h"
#include "pc_sd_virtual.h"

#include "pc_host_alloc.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <dirent.h>
#include <pthread.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

const char* const kSlotA = "save/card_a";
const char* const kSlotB = "save/card_b";

constexpr s32 kSlots = 2;
constexpr s32 kOpenFiles = 8;

struct CardEntry {
    s32 used;
    CARDDirEntry dir;
};

// The writes between a file's open and its last close form one transaction:
// the first write copies the file to a hidden name in the slot's folder, the
// later reads and writes of every record on that file go to the copy, and the
// last close moves the copy over the file. A power cut or a kill leaves the
// file as it was before the open or as the close left it, never torn.
//
// Inside a batch the last close does not move the copy: the transaction is
// kept pending (what it holds counts as committed) and the batch's end moves
// it. Writes after such a close keep the bytes they replace, so that dropping
// them (an unmount, a discard) restores the committed state. A file created
// in a batch exists only as its copy until the batch's end.
//
// The replaced bytes of a whole save stay until the batch's end, hundreds of
// kilobytes for a new town file: they are host memory, not the game's heap.
struct Undo {
    s32 offset;
    std::vector<u8, PcHostAllocator<u8>> bytes;
};

struct Transaction {
    s32 used;
    s32 chan;
    FILE* file;
    std::string path;
    std::string target;
    s32 pending;
    s32 created;
    std::vector<Undo, PcHostAllocator<Undo>> undo;
    // A file created in the batch: its sectors not written since, which read
    // as zeros (the copy is made at its size without writing a byte), so
    // their reads and the bytes a write replaces there need no host call.
    std::vector<bool, PcHostAllocator<bool>> unwritten;
};

// A pending copy handed to the commit at a batch's end.
struct CommitJob {
    FILE* file;
    std::string path;
    std::string target;
    bool lead;  // moved first; when it fails the others are not moved
};

struct OpenFile {
    CARDFileInfo* key;
    FILE* file;
    s32 chan;
    s32 fileNo;
    Transaction* tx;
    std::string dir;   // the folder and name the record opened, kept across
    std::string name;  // a slot change
};

const char* s_dir[kSlots] = {kSlotA, kSlotB};
CardEntry s_entries[kSlots][CARD_MAX_FILE];
OpenFile s_open[kOpenFiles];
Transaction s_tx[kOpenFiles];
s32 s_last_result[kSlots];
// What the slot's folder was found to be at its last check (a card result).
constexpr s32 kSlotUnchecked = 1;
s32 s_slot_seen[kSlots] = {kSlotUnchecked, kSlotUnchecked};
PcCardFaults s_faults;
s32 s_batch;
s32 s_background;
// Never destroyed, so that an exit during a commit does not abort the
// program: the copy it leaves is hidden and removed at the next start.
std::thread* s_commit_thread;
s32 s_commit_result;  // stored by the commit thread once its files are in place
// Commit threads not ended yet, those no longer waited for included.
std::atomic<s32> s_commits_running;
// Batches are numbered as they end, so that a caller who left its commit
// running asks for that commit's result, not for whatever batch ended last
// (the game's own procedures and the autosave both end batches).
u32 s_batch_serial;
u32 s_running_serial;  // the batch the commit thread works for
struct EndedBatch {
    u32 serial;
    s32 result;
};
constexpr u32 kEndedKept = 8;
EndedBatch s_ended[kEndedKept];
void record_result(u32 serial, s32 result) { s_ended[serial % kEndedKept] = EndedBatch{serial, result}; }

const char* const kTxSuffix = ".pitx";

// The hidden name of a file's copy; the directory never lists dot-names.
std::string tx_path(const std::string& dir, const std::string& name) { return dir + "/." + name + kTxSuffix; }

void sync_dir(const char* dir) {
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The fault backend's answer for a call: 1 to go on, else the result to give.
s32 fault(const char* call, s32 chan, const char* name) {
    if (!s_faults.before) return 1;
    return s_faults.before(call, chan, name, s_faults.user);
}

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

// A write refused because the slot's folder cannot be written (read-only,
// or not the player's): said once per slot, the game's own card talk says
// the rest.
std::atomic<bool> s_unwritable_said[kSlots];

void report_unwritable(s32 chan, int error) {
    if (chan < 0 || chan >= kSlots || (error != EROFS && error != EACCES && error != EPERM)) return;
    if (s_unwritable_said[chan].exchange(true)) return;
    fprintf(stderr, "[PC] The card folder %s (card %c) cannot be written (%s): the game cannot save to it\n",
            s_dir[chan], 'A' + chan, strerror(error));
    fflush(stderr);
}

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

// Something is under the name, but no regular file: a folder, a FIFO, a
// device or a link that leads nowhere.
bool host_not_file(const std::string& path) { return host_exists(path) && host_size(path) < 0; }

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

// The card file's size: its host file's, or its copy's while a batch holds
// a file it created; -1 when there is neither.
s64 file_size(s32 chan, const std::string& name);

// A hidden copy that no open transaction owns (left by a kill or a power
// cut), by its name in the slot's folder.
bool stale_copy(s32 chan, const std::string& name) {
    const size_t suffix = strlen(kTxSuffix);
    if (name.size() <= suffix + 1 || name[0] != '.' || name.compare(name.size() - suffix, suffix, kTxSuffix) != 0)
        return false;
    const std::string path = host_path(chan, name);
    for (const Transaction& t : s_tx) {
        if (t.used && t.path == path) return false;
    }
    return true;
}

// A slot's listing is kept while a watch on its folder reports no change:
// the game opens files by name and mounts the card many times in one save,
// and reading the folder each time cost the save more than its writes. The
// kernel queues a folder's events before the call that changed it returns,
// so a file that came or went, by this program or another, is seen at the
// next call. The watch follows the folder it was set on: a slot whose path
// now leads to another folder (checked by the slot's check just before) is
// read again. Changes made by another machine to a shared folder raise no
// event here; the folder's times, which the check reads anyway, show those.
struct FolderStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    timespec ctime{};
};
FolderStamp stamp_of(const struct stat& st) { return FolderStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim}; }
bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
bool same_stamp(const FolderStamp& a, const FolderStamp& b) {
    return a.dev == b.dev && a.ino == b.ino && same_time(a.mtime, b.mtime) && same_time(a.ctime, b.ctime);
}

struct SlotWatch {
    int fd = -1;  // the slot's non-blocking inotify instance, made once
    int wd = -1;  // the watch on the folder last read
    bool kept = false;  // the listing is kept while no event arrives
    FolderStamp stamp;  // the folder as it was just before it was read
};
SlotWatch s_watch[kSlots];
// The slot folder its last check found (valid while that check said ready).
FolderStamp s_slot_stamp[kSlots];

// The next call reads the folder again (its entries were dropped without a
// change to the folder). The instance stays open: closing one waits for the
// kernel to retire it, which can take milliseconds.
void drop_watch(s32 chan) { s_watch[chan].kept = false; }

// True when the listing still matches the folder: the same folder, and no
// event since the listing was read.
bool listing_current(s32 chan) {
    const SlotWatch& w = s_watch[chan];
    if (!w.kept || !same_stamp(w.stamp, s_slot_stamp[chan])) return false;
    alignas(inotify_event) char events[sizeof(inotify_event) + NAME_MAX + 1];
    return read(w.fd, events, sizeof events) < 0 && errno == EAGAIN;
}

// A forked child shares the parent's instances and their queues: reading
// them there would take events the parent needs. The child lets go of them
// and watches for itself if it uses the card.
void forget_watches_in_child() {
    for (SlotWatch& w : s_watch) {
        if (w.fd >= 0) close(w.fd);
        w = SlotWatch{};
    }
}

// Empties the instance's queue and watches the slot's folder; false when
// the folder cannot be watched (the listing is then read every time).
bool watch_folder(s32 chan) {
    SlotWatch& w = s_watch[chan];
    w.kept = false;
    static const bool fork_handled = pthread_atfork(nullptr, nullptr, forget_watches_in_child) == 0;
    if (w.fd < 0 && fork_handled) w.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (w.fd < 0) return false;
    alignas(inotify_event) char events[4096];
    while (read(w.fd, events, sizeof events) > 0) {
    }
    const u32 mask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;
    const int wd = inotify_add_watch(w.fd, s_dir[chan], mask);
    // A watch left on a folder the slot no longer leads to would only wake
    // needless reads.
    if (w.wd >= 0 && w.wd != wd) inotify_rm_watch(w.fd, w.wd);
    w.wd = wd;
    return wd >= 0;
}

// The directory brought in line with the folder: entries whose file went
// are freed, files that came are listed. With `drop_stale`, the same pass
// removes the stale copies, so that a mount reads the folder once. Called
// right after the slot's check found it ready.
void sync_slot(s32 chan, bool drop_stale = false) {
    if (listing_current(chan)) return;
    // The watch is set before the folder is read, so that a change while
    // it is read shows at the next call.
    struct stat before {};
    const bool watched = stat(s_dir[chan], &before) == 0 && watch_folder(chan);
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        CardEntry& e = s_entries[chan][i];
        if (e.used && file_size(chan, entry_name(e.dir)) < 0) free_entry(chan, i);
    }
    DIR* d = opendir(s_dir[chan]);
    if (!d) return;
    std::vector<std::string> stale;
    while (struct dirent* de = readdir(d)) {
        const char* name = de->d_name;
        if (name[0] == '.') {
            if (drop_stale && stale_copy(chan, name)) stale.push_back(host_path(chan, name));
            continue;
        }
        if (!name_usable(name) || find_entry(chan, name) >= 0) continue;
        if (host_size(host_path(chan, name)) < 0) continue;
        add_entry(chan, name);
    }
    struct stat read_dir {};
    const bool same = fstat(dirfd(d), &read_dir) == 0 && read_dir.st_dev == before.st_dev && read_dir.st_ino == before.st_ino;
    closedir(d);
    for (const std::string& p : stale) unlink(p.c_str());
    if (!watched || !same) return;
    s_watch[chan].kept = true;
    s_watch[chan].stamp = stamp_of(before);
}

OpenFile* open_slot_of(const CARDFileInfo* info) {
    if (!info) return nullptr;
    for (OpenFile& o : s_open) {
        if (o.key == info) return &o;
    }
    return nullptr;
}

void tx_discard(Transaction* t) {
    if (!t || !t->used) return;
    if (t->file) fclose(t->file);
    unlink(t->path.c_str());
    for (OpenFile& o : s_open) {
        if (o.tx == t) o.tx = nullptr;
    }
    *t = Transaction{};
}

// The files that renames replaced, still open: see move_copy.
using Held = std::vector<int>;

void release_held(Held& held) {
    for (const int fd : held) close(fd);
    held.clear();
}

// Moves a copy over its file: the bytes reach the disk before the name
// changes. False (and the copy removed) on failure. The file it replaces is
// opened first and left open in `held`: the rename then only moves a name,
// and the old file's blocks are freed when `held` is closed. A rename that
// drops a file's last name frees its blocks itself, which for a town file
// on ext4 took the rename milliseconds; the commit closes `held` once the
// save has its answer.
bool move_copy(FILE* file, const std::string& path, const std::string& target, Held& held) {
    bool ok = fflush(file) == 0 && fsync(fileno(file)) == 0;
    ok = fclose(file) == 0 && ok;
    if (ok) {
        // Never blocks on something put there that is not a file (a FIFO).
        const int old = open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (old >= 0) held.push_back(old);
        ok = rename(path.c_str(), target.c_str()) == 0;
    }
    if (!ok) unlink(path.c_str());
    return ok;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The folder is synced so that the new name survives a power cut.
bool tx_commit(Transaction* t) {
    Held held;
    const bool ok = move_copy(t->file, t->path, t->target, held);
    sync_dir(folder_of(t->target).c_str());
    release_held(held);
    for (OpenFile& o : s_open) {
        if (o.tx == t) o.tx = nullptr;
    }
    *t = Transaction{};
    return ok;
}

// Every copy moved, then each folder synced once: CARD_RESULT_READY or
// CARD_RESULT_IOERROR when one of them failed. `answer`, when given, gets
// that result once the copies are synced and renamed and their folders
// synced: a save the game is told is done survives a kill, a crash and a
// power cut alike. Only the release of the replaced files (the old file's
// blocks freed, which can take milliseconds on a busy disk) follows it; a
// folder's sync never decided the result.
s32 commit_jobs(const std::vector<CommitJob>& jobs, const PcCardFaults& faults, void (*answer)(s32) = nullptr) {
    bool ok = true;
    bool lead_failed = false;
    Held held;
    std::vector<std::string> folders;
    for (const CommitJob& j : jobs) {
        if (lead_failed || (faults.commit && faults.commit(j.target.c_str(), faults.user) != 1)) {
            lead_failed = lead_failed || j.lead;
            fclose(j.file);
            unlink(j.path.c_str());
            ok = false;
            continue;
        }
        const bool moved = move_copy(j.file, j.path, j.target, held);
        lead_failed = j.lead && !moved;
        ok = moved && ok;
        const std::string folder = folder_of(j.target);
        bool known = false;
        for (const std::string& f : folders) known = known || f == folder;
        if (!known) folders.push_back(folder);
    }
    const s32 result = ok ? CARD_RESULT_READY : CARD_RESULT_IOERROR;
    for (const std::string& f : folders) sync_dir(f.c_str());
    if (answer) answer(result);
    release_held(held);
    return result;
}

// The card's calls change its files only after a background commit ended.
// A commit whose result is stored has its files in place; what its thread
// still does (releasing the replaced files, which can take milliseconds on
// a busy disk) touches nothing of the card's, so
// it is let run on its own rather than waited for in a game frame. `whole`
// waits for it all, and for every earlier commit's thread let run so.
void join_commit(bool whole = false) {
    if (s_commit_thread) {
        if (!whole && __atomic_load_n(&s_commit_result, __ATOMIC_ACQUIRE) != CARD_RESULT_BUSY)
            s_commit_thread->detach();
        else
            s_commit_thread->join();
        delete s_commit_thread;
        s_commit_thread = nullptr;
        record_result(s_running_serial, s_commit_result);
    }
    while (whole && s_commits_running.load(std::memory_order_acquire) > 0) usleep(100);
}

Transaction* tx_of(const std::string& target) {
    for (Transaction& t : s_tx) {
        if (t.used && t.target == target) return &t;
    }
    return nullptr;
}

// Writes back the bytes replaced since the transaction's last close.
bool tx_undo(Transaction* t) {
    bool ok = true;
    for (size_t i = t->undo.size(); i-- > 0;) {
        const Undo& u = t->undo[i];
        ok = fseek(t->file, u.offset, SEEK_SET) == 0 && fwrite(u.bytes.data(), 1, u.bytes.size(), t->file) == u.bytes.size() && ok;
    }
    t->undo.clear();
    return fflush(t->file) == 0 && ok;
}

// The stale copies in the slot's folder removed (its directory untouched).
void remove_stale_copies(s32 chan) {
    DIR* d = opendir(s_dir[chan]);
    if (!d) return;
    std::vector<std::string> stale;
    while (struct dirent* de = readdir(d)) {
        if (stale_copy(chan, de->d_name)) stale.push_back(host_path(chan, de->d_name));
    }
    closedir(d);
    for (const std::string& p : stale) unlink(p.c_str());
}

// Copies all of `from` into the empty `to`. The kernel copies the pages
// itself where it can, so the game's frame does not pass the whole file
// through a buffer a sector at a time; elsewhere (another file system, an
// older kernel) the buffer does it.
bool copy_whole(FILE* from, FILE* to) {
    const int in = fileno(from), out = fileno(to);
    struct stat st;
    if (fstat(in, &st) != 0) return false;
    loff_t in_at = 0, out_at = 0;
    while (in_at < st.st_size) {
        const ssize_t n = copy_file_range(in, &in_at, out, &out_at, static_cast<size_t>(st.st_size - in_at), 0);
        if (n > 0) continue;
        if (n == 0) return true;  // the file got shorter: what it still has is copied
        if (in_at == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) break;
        return false;
    }
    if (in_at > 0) return true;
    if (fseek(from, 0, SEEK_SET) != 0) return false;
    static u8 buf[CARD_SECTOR_SIZE];
    for (;;) {
        size_t n = fread(buf, 1, sizeof buf, from);
        if (n == 0) return ferror(from) == 0;
        if (fwrite(buf, 1, n, to) != n) return false;
    }
}

// The file's transaction, started by copying the file when there is none.
Transaction* tx_begin(OpenFile* o) {
    const std::string target = o->dir + "/" + o->name;
    if (Transaction* t = tx_of(target)) {
        o->tx = t;
        return t;
    }
    Transaction* t = nullptr;
    for (Transaction& f : s_tx) {
        if (!f.used) {
            t = &f;
            break;
        }
    }
    if (!t || o->name.empty()) return nullptr;
    t->target = target;
    t->path = tx_path(o->dir, o->name);
    FILE* copy = fopen(t->path.c_str(), "w+b");
    if (!copy) {
        report_unwritable(o->chan, errno);
        return nullptr;
    }
    // The copy flushed: its later writes go straight to the host file.
    bool ok = fflush(o->file) == 0 && copy_whole(o->file, copy) && fflush(copy) == 0;
    if (!ok) {
        fclose(copy);
        unlink(t->path.c_str());
        t->path.clear();
        t->target.clear();
        return nullptr;
    }
    t->used = 1;
    t->chan = o->chan;
    t->file = copy;
    for (OpenFile& f : s_open) {
        if (f.key && f.dir == o->dir && f.name == o->name) f.tx = t;
    }
    return t;
}

FILE* data_file(OpenFile* o) { return o->tx ? o->tx->file : o->file; }

s64 file_size(s32 chan, const std::string& name) {
    const std::string path = host_path(chan, name);
    if (const Transaction* t = tx_of(path); t && t->created) {
        struct stat st;
        return fstat(fileno(t->file), &st) == 0 ? static_cast<s64>(st.st_size) : -1;
    }
    return host_size(path);
}

// Closes a record; the last record on a file commits (or, when the file is
// gone, discards) its transaction.
bool release(OpenFile* o, bool commit = false) {
    bool ok = true;
    Transaction* t = o->tx;
    if (o->file) fclose(o->file);
    *o = OpenFile{};
    if (t) {
        bool others = false;
        for (const OpenFile& f : s_open) others = others || f.tx == t;
        if (!others) {
            if (!commit && t->pending) {
                // Back to the state of the last close, which counts as
                // committed.
                ok = tx_undo(t);
                if (!s_batch) ok = tx_commit(t) && ok;
            } else if (!commit) {
                tx_discard(t);
            } else if (s_batch) {
                t->pending = 1;
                t->undo.clear();
                ok = fflush(t->file) == 0;
            } else {
                ok = tx_commit(t);
            }
        }
    }
    return ok;
}

// Deleting drops the file's unfinished writes; renaming closes it as a
// close does.
void close_file_everywhere(s32 chan, s32 fileNo, bool commit) {
    for (OpenFile& o : s_open) {
        if (o.key && o.chan == chan && o.fileNo == fileNo) release(&o, commit);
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
    o->dir = s_dir[chan];
    o->name = entry_name(s_entries[chan][fileNo].dir);
    info->chan = chan;
    info->fileNo = fileNo;
    info->offset = 0;
    info->length = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(size);
    info->iBlock = 0;
}

s32 open_entry(s32 chan, s32 fileNo, CARDFileInfo* info) {
    if (!info) return CARD_RESULT_FATAL_ERROR;
    std::string path = host_path(chan, entry_name(s_entries[chan][fileNo].dir));
    s64 size = file_size(chan, entry_name(s_entries[chan][fileNo].dir));
    if (size < 0) return CARD_RESULT_NOFILE;
    OpenFile* o = take_slot(info);
    if (!o) return CARD_RESULT_LIMIT;
    // A file of an unfinished transaction is read through its copy. A file
    // that cannot be written is still read; its writes go to a copy, which
    // then fails where the folder cannot be written.
    Transaction* t = tx_of(path);
    const char* open_path = t && t->created ? t->path.c_str() : path.c_str();
    FILE* f = fopen(open_path, "r+b");
    if (!f && (errno == EACCES || errno == EROFS || errno == EPERM)) f = fopen(open_path, "rb");
    if (!f) return CARD_RESULT_IOERROR;
    bind_open(o, info, f, chan, fileNo, size);
    o->tx = t;
    return CARD_RESULT_READY;
}

s32 used_blocks(s32 chan) {
    s64 blocks = 0;
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        const CardEntry& e = s_entries[chan][i];
        if (!e.used) continue;
        s64 size = file_size(chan, entry_name(e.dir));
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
    *result = CARD_RESULT_READY;
    return data_file(o);
}

// Whole transfers at an offset, straight on the host file: one call each
// instead of a seek and a stream transfer (a save reads and writes its
// file a sector at a time, hundreds of calls). The streams are left where
// they were; whatever else uses them seeks first, and nothing stays in a
// stream's buffer (every stream write is flushed before these run).
// `io` is pread or pwrite; a short transfer goes on where it stopped.
template <class Byte, class Io>
bool transfer_at(FILE* f, Byte* p, size_t n, s64 offset, Io io) {
    while (n > 0) {
        const ssize_t done = io(fileno(f), p, n, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        p += done;
        n -= static_cast<size_t>(done);
        offset += done;
    }
    return true;
}

bool read_at(FILE* f, void* buf, size_t n, s64 offset) {
    return transfer_at(f, static_cast<u8*>(buf), n, offset, pread);
}

bool write_at(FILE* f, const void* buf, size_t n, s64 offset) {
    return transfer_at(f, static_cast<const u8*>(buf), n, offset, pwrite);
}

// The sectors from the first to the last that a transfer of n > 0 bytes
// at offset touches.
struct SectorSpan {
    size_t first, last;
};
SectorSpan sectors_of(s64 offset, size_t n) {
    return {static_cast<size_t>(offset / CARD_SECTOR_SIZE),
            static_cast<size_t>((offset + static_cast<s64>(n) - 1) / CARD_SECTOR_SIZE)};
}

// True when every sector the range touches is one its created file has
// not written yet.
bool reads_zeros(const Transaction* t, s64 offset, size_t n) {
    if (!t || t->unwritten.empty() || n == 0) return false;
    const SectorSpan span = sectors_of(offset, n);
    if (span.last >= t->unwritten.size()) return false;
    for (size_t i = span.first; i <= span.last; i++) {
        if (!t->unwritten[i]) return false;
    }
    return true;
}

void mark_written(Transaction* t, s64 offset, size_t n) {
    if (!t || n == 0) return;
    const SectorSpan span = sectors_of(offset, n);
    for (size_t i = span.first; i <= span.last && i < t->unwritten.size(); i++) t->unwritten[i] = false;
}

s32 with_callback(s32 chan, s32 result, CARDCallback callback) {
    if (!bad_chan(chan)) s_last_result[chan] = result;
    if (callback) callback(chan, result);
    return result;
}

}  // namespace

// The state of a slot's folder as a card: a missing folder is made (no card
// when that fails); a folder that is a file, or one that cannot be read, is
// a broken card, never an empty healthy one. A folder that can be read but
// not written is a card whose files still load: only its writes fail.
static s32 check_slot(s32 chan) {
    // The SD adapter holds the slot: no memory card is there.
    if (pc_sd_virtual_probe(chan) == 1) return CARD_RESULT_WRONGDEVICE;
    struct stat st;
    if (stat(s_dir[chan], &st) != 0) {
        make_dirs(chan);
        if (stat(s_dir[chan], &st) != 0) return CARD_RESULT_NOCARD;
    }
    if (!S_ISDIR(st.st_mode)) return CARD_RESULT_BROKEN;
    // The owner's own bits decide for the owner; anyone else asks the system.
    static const uid_t euid = geteuid();
    const bool owner_may = st.st_uid == euid && (st.st_mode & S_IRUSR) && (st.st_mode & S_IXUSR);
    if (!owner_may && access(s_dir[chan], R_OK | X_OK) != 0) return CARD_RESULT_BROKEN;
    s_slot_stamp[chan] = stamp_of(st);
    return CARD_RESULT_READY;
}

static s32 slot_state(s32 chan) {
    if (bad_chan(chan)) return CARD_RESULT_NOCARD;
    s_slot_seen[chan] = check_slot(chan);
    return s_slot_seen[chan];
}

// The state the slot's last check found. The calls that only answer from
// what the card already holds in memory (a directory entry's status, a
// file number's lookup, the last call's result) use it, as a console's card
// answers them from its directory without going to the card: the game asks
// them for every one of the card's 127 file numbers, often several times in
// one save, and a check of the folder each time cost a save more than its
// disk writes. Every call that goes to the folder checks it afresh, so a
// folder taken away is still seen at the next open, read or write.
static s32 known_slot_state(s32 chan) {
    if (bad_chan(chan)) return CARD_RESULT_NOCARD;
    return s_slot_seen[chan] == kSlotUnchecked ? slot_state(chan) : s_slot_seen[chan];
}

#define PC_CARD_FAULT(call, chan, name)                  \
    do {                                                \
        join_commit();                                  \
        if (const s32 f_ = fault(call, chan, name); f_ != 1) { \
            if (!bad_chan(chan)) s_last_result[chan] = f_;     \
            return f_;                                  \
        }                                               \
    } while (0)

static const char* open_name(const CARDFileInfo* info) {
    OpenFile* o = open_slot_of(info);
    if (!o || o->fileNo < 0 || !s_entries[o->chan][o->fileNo].used) return "";
    return reinterpret_cast<const char*>(s_entries[o->chan][o->fileNo].dir.fileName);
}

void CARDInit(void) {
    join_commit(true);
    for (s32& seen : s_slot_seen) seen = kSlotUnchecked;
    make_dirs(-1);
    for (s32 chan = 0; chan < kSlots; chan++) remove_stale_copies(chan);
}

s32 CARDMount(s32 chan, void*, CARDCallback) {
    PC_CARD_FAULT("CARDMount", chan, nullptr);
    const s32 state = slot_state(chan);
    if (state != CARD_RESULT_READY) return state;
    sync_slot(chan, true);
    return CARD_RESULT_READY;
}

s32 CARDMountAsync(s32 chan, void* workArea, CARDCallback detachCallback, CARDCallback attachCallback) {
    return with_callback(chan, CARDMount(chan, workArea, detachCallback), attachCallback);
}

// Unmounting abandons the files still open on the card: their writes since
// the open are dropped.
s32 CARDUnmount(s32 chan) {
    join_commit();
    if (bad_chan(chan)) return CARD_RESULT_NOCARD;
    for (OpenFile& o : s_open) {
        if (o.key && o.chan == chan) release(&o);
    }
    PC_CARD_FAULT("CARDUnmount", chan, nullptr);
    return CARD_RESULT_READY;
}
s32 CARDCheck(s32 chan) {
    PC_CARD_FAULT("CARDCheck", chan, nullptr);
    return slot_state(chan);
}
// The result of the slot's last asynchronous call (they finish at once).
s32 CARDGetResultCode(s32 chan) {
    PC_CARD_FAULT("CARDGetResultCode", chan, nullptr);
    const s32 state = known_slot_state(chan);
    return state != CARD_RESULT_READY ? state : s_last_result[chan];
}
// Formatting deletes nothing: the host folder is the player's to manage.
s32 CARDFormat(s32 chan) {
    PC_CARD_FAULT("CARDFormat", chan, nullptr);
    return slot_state(chan);
}

s32 CARDCheckAsync(s32 chan, CARDCallback callback) { return with_callback(chan, CARDCheck(chan), callback); }
s32 CARDFormatAsync(s32 chan, CARDCallback callback) { return with_callback(chan, CARDFormat(chan), callback); }

s32 CARDProbeEx(s32 chan, s32* memSize, s32* sectorSize) {
    PC_CARD_FAULT("CARDProbeEx", chan, nullptr);
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (memSize) *memSize = CARD_MEMORY_SIZE;
    if (sectorSize) *sectorSize = s_faults.sector_size ? s_faults.sector_size : CARD_SECTOR_SIZE;
    return CARD_RESULT_READY;
}

s32 CARDOpen(s32 chan, const char* fileName, CARDFileInfo* fileInfo) {
    PC_CARD_FAULT("CARDOpen", chan, fileName);
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(fileName)) return CARD_RESULT_NOFILE;
    sync_slot(chan);
    s32 fileNo = find_entry(chan, fileName);
    // Something other than a file under the name (a folder, a FIFO) is a
    // damaged file, not a missing one: a new file must not take its place.
    if (fileNo < 0) return host_not_file(host_path(chan, fileName)) ? CARD_RESULT_BROKEN : CARD_RESULT_NOFILE;
    return open_entry(chan, fileNo, fileInfo);
}

s32 CARDFastOpen(s32 chan, s32 fileNo, CARDFileInfo* fileInfo) {
    PC_CARD_FAULT("CARDFastOpen", chan, nullptr);
    if (const s32 state = known_slot_state(chan); state != CARD_RESULT_READY) return state;
    if (fileNo < 0 || fileNo >= CARD_MAX_FILE) return CARD_RESULT_FATAL_ERROR;
    if (!s_entries[chan][fileNo].used) return CARD_RESULT_NOFILE;
    return open_entry(chan, fileNo, fileInfo);
}

// Closing commits the record's writes when no other record holds the file.
s32 CARDClose(CARDFileInfo* fileInfo) {
    PC_CARD_FAULT("CARDClose", fileInfo ? fileInfo->chan : -1, open_name(fileInfo));
    OpenFile* o = open_slot_of(fileInfo);
    if (o && !release(o, true)) return CARD_RESULT_IOERROR;
    return CARD_RESULT_READY;
}

// In a batch a new file is only its hidden copy, sized without writing a
// byte (it reads as zeros); the batch's end gives it its name.
static s32 create_in_batch(s32 chan, s32 fileNo, const std::string& path, u32 size, OpenFile* o,
                           CARDFileInfo* fileInfo) {
    Transaction* t = nullptr;
    for (Transaction& f : s_tx) {
        if (!f.used) {
            t = &f;
            break;
        }
    }
    const std::string name = entry_name(s_entries[chan][fileNo].dir);
    const std::string copy = tx_path(s_dir[chan], name);
    FILE* cf = t ? fopen(copy.c_str(), "w+b") : nullptr;
    if (t && !cf) report_unwritable(chan, errno);
    FILE* f = cf && ftruncate(fileno(cf), size) == 0 ? fopen(copy.c_str(), "r+b") : nullptr;
    if (!f) {
        if (cf) fclose(cf);
        if (cf) unlink(copy.c_str());
        free_entry(chan, fileNo);
        return t ? CARD_RESULT_IOERROR : CARD_RESULT_LIMIT;
    }
    t->used = 1;
    t->chan = chan;
    t->file = cf;
    t->path = copy;
    t->target = path;
    t->pending = 1;
    t->created = 1;
    t->unwritten.assign(size / CARD_SECTOR_SIZE, true);
    bind_open(o, fileInfo, f, chan, fileNo, size);
    o->tx = t;
    return CARD_RESULT_READY;
}

s32 CARDCreate(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo) {
    PC_CARD_FAULT("CARDCreate", chan, fileName);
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
    if (s_batch) return create_in_batch(chan, fileNo, path, size, o, fileInfo);
    FILE* f = fopen(path.c_str(), "w+b");
    bool ok = f != nullptr;
    if (!f) report_unwritable(chan, errno);
    if (ok) {
        static const u8 kZeros[CARD_SECTOR_SIZE] = {};
        for (u32 done = 0; ok && done < size; done += CARD_SECTOR_SIZE) {
            ok = fwrite(kZeros, 1, CARD_SECTOR_SIZE, f) == CARD_SECTOR_SIZE;
        }
        ok = ok && fflush(f) == 0 && fsync(fileno(f)) == 0;
    }
    if (!ok) {
        if (f) fclose(f);
        remove(path.c_str());
        free_entry(chan, fileNo);
        return CARD_RESULT_IOERROR;
    }
    sync_dir(s_dir[chan]);
    bind_open(o, fileInfo, f, chan, fileNo, size);
    return CARD_RESULT_READY;
}

s32 CARDCreateAsync(s32 chan, const char* fileName, u32 size, CARDFileInfo* fileInfo, CARDCallback callback) {
    return with_callback(chan, CARDCreate(chan, fileName, size, fileInfo), callback);
}

s32 CARDRead(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset) {
    PC_CARD_FAULT("CARDRead", fileInfo ? fileInfo->chan : -1, open_name(fileInfo));
    s32 result;
    FILE* f = check_transfer(fileInfo, length, offset, &result);
    if (!f) return result;
    if (length <= 0) return CARD_RESULT_READY;
    if (!buf) return CARD_RESULT_IOERROR;
    if (reads_zeros(open_slot_of(fileInfo)->tx, offset, static_cast<size_t>(length))) {
        memset(buf, 0, static_cast<size_t>(length));
        return CARD_RESULT_READY;
    }
    return read_at(f, buf, static_cast<size_t>(length), offset) ? CARD_RESULT_READY : CARD_RESULT_IOERROR;
}

s32 CARDReadAsync(CARDFileInfo* fileInfo, void* buf, s32 length, s32 offset, CARDCallback callback) {
    s32 result = CARDRead(fileInfo, buf, length, offset);
    return with_callback(fileInfo ? fileInfo->chan : -1, result, callback);
}

s32 CARDWrite(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset) {
    PC_CARD_FAULT("CARDWrite", fileInfo ? fileInfo->chan : -1, open_name(fileInfo));
    s32 result;
    FILE* f = check_transfer(fileInfo, length, offset, &result);
    if (!f) return result;
    if (length > 0 && !open_slot_of(fileInfo)->tx) {
        if (!tx_begin(open_slot_of(fileInfo))) return CARD_RESULT_IOERROR;
        f = check_transfer(fileInfo, length, offset, &result);
        if (!f) return result;
    }
    if (Transaction* t = open_slot_of(fileInfo)->tx; t && t->pending && length > 0) {
        // Kept so that dropping this write restores the last close's state.
        Undo u{offset, std::vector<u8, PcHostAllocator<u8>>(static_cast<size_t>(length))};
        if (!reads_zeros(t, offset, u.bytes.size()) && !read_at(f, u.bytes.data(), u.bytes.size(), offset))
            return CARD_RESULT_IOERROR;
        t->undo.push_back(std::move(u));
    }
    if (length > 0 && !buf) return CARD_RESULT_IOERROR;
    mark_written(open_slot_of(fileInfo)->tx, offset, static_cast<size_t>(length));
    if (length > 0 && !write_at(f, buf, static_cast<size_t>(length), offset)) return CARD_RESULT_IOERROR;
    OpenFile* o = open_slot_of(fileInfo);
    if (o->fileNo >= 0 && s_entries[o->chan][o->fileNo].used) s_entries[o->chan][o->fileNo].dir.time = card_now();
    return CARD_RESULT_READY;
}

s32 CARDWriteAsync(CARDFileInfo* fileInfo, const void* buf, s32 length, s32 offset, CARDCallback callback) {
    s32 result = CARDWrite(fileInfo, buf, length, offset);
    return with_callback(fileInfo ? fileInfo->chan : -1, result, callback);
}

s32 CARDDelete(s32 chan, const char* fileName) {
    PC_CARD_FAULT("CARDDelete", chan, fileName);
    if (const s32 state = slot_state(chan); state != CARD_RESULT_READY) return state;
    if (!name_usable(fileName)) return CARD_RESULT_NOFILE;
    sync_slot(chan);
    s32 fileNo = find_entry(chan, fileName);
    if (fileNo < 0) return CARD_RESULT_NOFILE;
    close_file_everywhere(chan, fileNo, false);
    const std::string path = host_path(chan, fileName);
    bool created = false;
    if (Transaction* t = tx_of(path)) {
        created = t->created;
        tx_discard(t);
    }
    if (!created) {
        if (remove(path.c_str()) != 0) {
            report_unwritable(chan, errno);
            return CARD_RESULT_IOERROR;
        }
        sync_dir(s_dir[chan]);
    }
    free_entry(chan, fileNo);
    return CARD_RESULT_READY;
}

s32 CARDDeleteAsync(s32 chan, const char* fileName, CARDCallback callback) {
    return with_callback(chan, CARDDelete(chan, fileName), callback);
}

s32 CARDRename(s32 chan, const char* oldName, const char* newName) {
    PC_CARD_FAULT("CARDRename", chan, oldName);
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
    close_file_everywhere(chan, fileNo, true);
    // A batch's unfinished file follows its new name; one it created has no
    // host file yet to rename.
    Transaction* t = tx_of(host_path(chan, oldName));
    if (!(t && t->created)) {
        if (rename(host_path(chan, oldName).c_str(), to.c_str()) != 0) {
            report_unwritable(chan, errno);
            return CARD_RESULT_IOERROR;
        }
        if (!t) sync_dir(s_dir[chan]);
    }
    if (t) t->target = to;
    CARDDirEntry& d = s_entries[chan][fileNo].dir;
    set_name(d, newName);
    d.time = card_now();
    return CARD_RESULT_READY;
}

s32 CARDFreeBlocks(s32 chan, s32* byteNotUsed, s32* filesNotUsed) {
    PC_CARD_FAULT("CARDFreeBlocks", chan, nullptr);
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
    if (const s32 state = known_slot_state(chan); state != CARD_RESULT_READY) return state;
    if (fileNo < 0 || fileNo >= CARD_MAX_FILE) return CARD_RESULT_FATAL_ERROR;
    if (!s_entries[chan][fileNo].used) return CARD_RESULT_NOFILE;
    return CARD_RESULT_READY;
}

s32 CARDGetStatus(s32 chan, s32 fileNo, CARDStatus* stat) {
    PC_CARD_FAULT("CARDGetStatus", chan, nullptr);
    s32 result = check_status_args(chan, fileNo);
    if (result != CARD_RESULT_READY) return result;
    if (!stat) return CARD_RESULT_FATAL_ERROR;
    const CARDDirEntry& d = s_entries[chan][fileNo].dir;
    memset(stat, 0, sizeof *stat);
    memcpy(stat->fileName, d.fileName, CARD_FILENAME_MAX);
    s64 size = file_size(chan, entry_name(d));
    stat->length = size < 0 ? 0 : static_cast<u32>(size);
    stat->time = d.time;
    memcpy(stat->gameName, d.gameName, sizeof stat->gameName);
    memcpy(stat->company, d.company, sizeof stat->company);
    if (s_faults.game_code) {
        char name[CARD_FILENAME_MAX + 1] = {};
        memcpy(name, d.fileName, CARD_FILENAME_MAX);
        if (const char* code = s_faults.game_code(chan, name, s_faults.user); code && strlen(code) == 6) {
            memcpy(stat->gameName, code, 4);
            memcpy(stat->company, code + 4, 2);
        }
    }
    stat->bannerFormat = d.bannerFormat;
    stat->iconAddr = d.iconAddr;
    stat->iconFormat = d.iconFormat;
    stat->iconSpeed = d.iconSpeed;
    stat->commentAddr = d.commentAddr;
    return CARD_RESULT_READY;
}

s32 CARDSetStatus(s32 chan, s32 fileNo, CARDStatus* stat) {
    PC_CARD_FAULT("CARDSetStatus", chan, nullptr);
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
    join_commit();
    // Files still open on the old folder stay tied to it, not to whatever
    // the new folder lists under the same numbers.
    for (OpenFile& o : s_open) {
        if (o.key && o.chan == CARD_SLOT_B) {
            if (o.tx && o.tx->pending) {
                // What the batch holds of it is committed; this record's
                // later writes are dropped.
                Transaction* t = o.tx;
                tx_undo(t);
                for (OpenFile& f : s_open) {
                    if (f.tx == t) f.tx = nullptr;
                }
            } else if (o.tx) {
                tx_discard(o.tx);
            }
            o.fileNo = -1;
        }
    }
    s_dir[CARD_SLOT_B] = path ? path : kSlotB;
    s_slot_seen[CARD_SLOT_B] = kSlotUnchecked;
    drop_watch(CARD_SLOT_B);
    for (s32 i = 0; i < CARD_MAX_FILE; i++) free_entry(CARD_SLOT_B, i);
}

s32 pc_card_slot_b_is_net(void) { return strcmp(s_dir[CARD_SLOT_B], kSlotB) != 0 ? 1 : 0; }

const char* pc_card_dir(s32 chan) { return bad_chan(chan) ? "" : s_dir[chan]; }

void pc_card_set_faults(const PcCardFaults* faults) { s_faults = faults ? *faults : PcCardFaults{}; }

s32 pc_card_file_in_use(s32 chan, const char* fileName) {
    if (bad_chan(chan) || !fileName) return 0;
    for (const OpenFile& o : s_open) {
        if (o.key && o.chan == chan && o.dir == s_dir[chan] && o.name == fileName) return 1;
    }
    return 0;
}

s32 pc_card_discard(CARDFileInfo* fileInfo) {
    join_commit();
    OpenFile* o = open_slot_of(fileInfo);
    if (!o) return CARD_RESULT_NOFILE;
    release(o);
    return CARD_RESULT_READY;
}

// The host path of the file pc_card_batch_commit_first named, or empty.
std::string s_lead;

void pc_card_batch_begin(void) {
    join_commit();
    s_batch = 1;
}

void pc_card_batch_commit_first(s32 chan, const char* fileName) {
    s_lead = bad_chan(chan) || !fileName ? std::string() : host_path(chan, fileName);
}

s32 pc_card_batch_end(void) {
    join_commit();
    s_batch = 0;
    std::vector<CommitJob> jobs;
    for (Transaction& t : s_tx) {
        if (!t.used || !t.pending) continue;
        bool open = false;
        for (const OpenFile& o : s_open) open = open || o.tx == &t;
        // A file still open commits at its own last close.
        if (open) continue;
        const bool lead = !s_lead.empty() && t.target == s_lead;
        jobs.insert(lead ? jobs.begin() : jobs.end(), CommitJob{t.file, t.path, t.target, lead});
        t = Transaction{};
    }
    s_lead.clear();
    const u32 serial = ++s_batch_serial;
    if (jobs.empty() || !s_background) {
        s_commit_result = jobs.empty() ? CARD_RESULT_READY : commit_jobs(jobs, s_faults);
        record_result(serial, s_commit_result);
        return s_commit_result;
    }
    s_running_serial = serial;
    __atomic_store_n(&s_commit_result, CARD_RESULT_BUSY, __ATOMIC_RELEASE);
    // The thread takes its own copy of the faults: the game thread may
    // change them while it runs.
    // The result is stored once the files are in place; what the thread
    // does after is no part of the answer.
    // A forked child has none of its parent's commit threads.
    static const bool fork_handled = pthread_atfork(nullptr, nullptr, [] { s_commits_running.store(0); }) == 0;
    (void)fork_handled;
    s_commits_running.fetch_add(1, std::memory_order_relaxed);
    s_commit_thread = new std::thread([jobs, faults = s_faults] {
        commit_jobs(jobs, faults, [](s32 r) { __atomic_store_n(&s_commit_result, r, __ATOMIC_RELEASE); });
        s_commits_running.fetch_sub(1, std::memory_order_release);
    });
    return CARD_RESULT_BUSY;
}

s32 pc_card_batch_poll(void) {
    // The result, once stored, is final: the thread is not waited for.
    if (s_commit_thread) return __atomic_load_n(&s_commit_result, __ATOMIC_ACQUIRE);
    return s_commit_result;
}

u32 pc_card_batch_serial(void) { return s_batch_serial; }

s32 pc_card_batch_result(u32 serial) {
    if (s_commit_thread && serial == s_running_serial) return __atomic_load_n(&s_commit_result, __ATOMIC_ACQUIRE);
    const EndedBatch& e = s_ended[serial % kEndedKept];
    return serial != 0 && e.serial == serial ? e.result : CARD_RESULT_FATAL_ERROR;
}

s32 pc_card_batch_active(void) { return s_batch; }

s32 pc_card_batch_wait(void) {
    join_commit(true);
    return s_commit_result;
}

void pc_card_set_background_commit(s32 on) {
    // A change of mode leaves no commit work behind, so that a caller who
    // turns background commits off knows the disk has all of it.
    join_commit(true);
    s_background = on ? 1 : 0;
}
