// What the updater reads: the release feed (a JSON array of releases), the
// release's checksum list, version texts, and the update zip.
#pragma once
#include "pc_types.h"

struct PCUpdateRelease {
    char tag[32];
    char page_url[256];
    char package_name[128];
    char package_url[512];
    u64 package_size;      // 0 when missing, not positive or not a count
    char sums_url[512];    // the "SHA256SUMS.txt" asset; empty when none
    char sig_url[512];     // its detached signature "SHA256SUMS.txt.sig"
};

// The newest release newer than `current` that is not a draft and has an
// asset ending in `suffix`: 1 with it in *out, 0 when none qualifies, -1 when
// the feed cannot be read. Ties go to the release that comes first.
s32 pc_update_pick_release(const char* feed, size_t length, const char* current, const char* suffix,
                           PCUpdateRelease* out);
// The file's SHA-256 from a sha256sum list: 1 with 64 lower-case hex digits
// and a terminator in out, else 0.
s32 pc_update_find_sum(const char* list, size_t length, const char* name, char out[65]);
// Negative, zero or positive as a is older than, equal to or newer than b.
s32 pc_update_version_compare(const char* a, const char* b);

// Non-zero to go on, 0 to stop the walk.
typedef s32 (*PCUpdateZipFn)(void* user, const char* name, const u8* data, size_t length);
// Hands every file of the archive (folders skipped) to fn, in directory
// order; the number of files, or -1 when the archive is unreadable, an entry
// is bigger than max_entry, the files together exceed max_total, memory runs
// out, or fn stopped the walk. When why is given it is set to the reason
// the archive was refused ("the zip is damaged" only for a damaged one), or
// to null when fn stopped the walk.
s32 pc_update_zip_foreach(const u8* zip, size_t length, PCUpdateZipFn fn, void* user, u64 max_entry,
                          u64 max_total, const char** why = nullptr);
// The entry's path below its top folder, checked to stay inside the
// program's folder; false when the name is refused.
bool pc_update_entry_path(const char* name, char* out, size_t size);
