// The updater's inner steps: addresses, downloads, the signed checksum list,
// staging and the atomic swap. Shared by its sources and reached by its
// tests; the menus use pc_port_services.h.
#pragma once
#include "pc_types.h"

#include <atomic>
#include <cstddef>
#include <sys/types.h>

// The one program file every release must hold.
constexpr const char* PC_UPDATE_PROGRAM = "PellavineIvra";
constexpr s32 PC_UPDATE_MAX_STAGED = 64;

// Where releases may come from: the host every address must name and
// whether plain "http://" is allowed (only for a feed on 127.0.0.1 or
// [::1]). Filled from the settings by pc_update_feed_address.
struct PCUpdateOrigin {
    char host[256];
    bool loopback;
};

// The feed's address from the settings (`update_feed`, else `update_repo`
// "host/owner"): false when the setting is not a usable address.
bool pc_update_feed_address(char* out, size_t size, PCUpdateOrigin* origin);
// True when the address may be fetched: "https://" on the origin's host (or
// a name below it), or "http://" on a loopback origin's own host; no blanks,
// control characters, user part or backslash.
bool pc_update_address_ok(const char* address, const PCUpdateOrigin* origin);

struct PCUpdateFetch {
    const std::atomic<s32>* cancel;  // may be null
    std::atomic<s32>* progress;      // per mille of `known`; may be null
    u64 known;                       // expected size, 0 when unknown
    bool json;                       // ask for the feed's JSON
    bool loopback;                   // the address is a loopback one
};
// Seconds without a byte from the server after which a download ends, and
// the curl the downloads use (wget when it is missing).
extern s32 g_pc_update_stall_seconds;
extern const char* g_pc_update_curl;
// Downloads the address into a new malloc'd buffer of at most `max` bytes
// through curl or wget, in a private temporary folder removed afterwards.
// False with a short reason in err ("cancelled" when asked to stop).
bool pc_update_fetch(const char* address, u64 max, const PCUpdateFetch* how, u8** out, size_t* length, char* err,
                     size_t err_size);

// Starts the program at path with its input and output on /dev/null (the
// player sees the updater's own words, never the program's), killed by the
// kernel when the thread that started it ends, which the program's end or
// kill ends too. The child's pid, or -1 when it could not be started.
pid_t pc_update_spawn(const char* path, const char* const* args, char* const* env);

// True when sig is the 64-byte Ed25519 signature of list by the key given as
// 64 hex digits.
bool pc_update_signature_ok(const u8* list, size_t list_length, const u8* sig, size_t sig_length,
                            const char* key_hex);

// True when a release may put a file at this path (relative to the program
// folder): the program, its relocation map, its fonts. User data never.
bool pc_update_path_allowed(const char* path);

// True when data is a 64-bit little-endian x86-64 ELF executable the
// kernel can map: its program headers and every loadable segment's bytes
// inside it, no segment with more bytes in the file than in memory, each
// segment's offset congruent to its address modulo the page, and the entry
// point inside an executable segment.
bool pc_update_program_ok(const u8* data, size_t length);
// The longest a staged program may take to answer "--help" before the swap
// (a program that does not end with status 0 by then is refused).
extern s32 g_pc_update_trial_ms;
// Runs the program at path once with "--help" and waits up to
// g_pc_update_trial_ms: true when it ended with status 0, else false with
// the reason in why.
bool pc_update_trial_run(const char* path, char* why, size_t why_size);

struct PCUpdateStaging {
    char path[PC_UPDATE_MAX_STAGED][256];
    s32 count;
    s32 has_program;
    char message[160];
};
// Checks every entry of the package, then stages each as "<path>.new" in
// the folder dir (ending in "/"), starts the staged program once with
// "--help" (pc_update_trial_run) and swaps them in: 0 when the release is in
// place, 1 when it could not be staged, 2 when the swap failed and was
// undone. On failure the folder is as it was and st->message says why
// (empty when the zip held no file at all).
s32 pc_update_install_package(const char* dir, const u8* zip, size_t length, PCUpdateStaging* st);
// Deletes the backups that "update_old.txt" lists (only names an update
// writes, never through a link); keeps the ones that cannot be deleted.
void pc_update_remove_replaced(const char* dir);
// Removes the download folders under TMPDIR that a killed run left (the
// ones no running download holds).
void pc_update_sweep_downloads(void);
// Removes the staged "<path>.new" of every file a release may hold that an
// interrupted install left behind (run after pc_update_recover).
void pc_update_remove_stale_staged(const char* dir);
// Finishes (or, where a staged file is gone, rolls back) a swap that the
// journal says was interrupted.
void pc_update_recover(const char* dir);
// Where the journal of a swap in progress lives, relative to the folder.
constexpr const char* PC_UPDATE_JOURNAL = "update_journal.txt";
// Called, when set, after each step of an install that changes the folder
// (a staged file, the journal, a backup, a rename, the list of backups), with
// the steps counted from 0: tests stop an install there as a kill would.
extern void (*g_pc_update_after_step)(s32 step);
// Set: backups are copies even where the file system has hard links (the
// path a folder on FAT takes), for tests.
extern bool g_pc_update_backup_by_copy;

// The program folder the updater works in (ending in "/"): the running
// program's own unless set here before pc_update_init. Waits for a running
// job and forgets the last one's state.
void pc_update_use_folder(const char* dir);
