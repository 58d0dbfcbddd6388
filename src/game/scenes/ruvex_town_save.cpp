// The town's 8-bit save image: kept with the town's records, stored in the
// host file of this town's card folder and loaded from it with the town,
// with damaged files recovered record by record.
#include "ruvex_town_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Ruvex/ruvex/ruvex_hooks.h"
#include "frame/game_neighbours.h"
#include "sdk/os.h"

u8 ruvexCommonSave[RUVEX_SAVE_SIZE];

u8* ruvex_hook_town_save(void) { return ruvexCommonSave; }

static const char kSaveName[] = "PellavineOsk_F_SAVE.sav";

const char* pc_kestro_save_dir(void) { return mCD_GetThisLandSlotNo() == 1 ? "save/card_b" : "save/card_a"; }

static std::string save_path(void) { return std::string(pc_kestro_save_dir()) + "/" + kSaveName; }

// Makes "save" and the card folder when they are missing.
static void make_dirs(const char* dir) {
    std::string path;
    for (const char* p = dir;; p++) {
        if (*p == '/' || *p == 0) {
            if (!path.empty()) mkdir(path.c_str(), 0755);
            if (*p == 0) break;
        }
        path += *p;
    }
}

// Keeps a file that could not be used beside the save under a hidden name.
static void keep_damaged(const std::string& path) {
    const std::string kept = std::string(pc_kestro_save_dir()) + "/." + kSaveName + ".damaged";
    if (rename(path.c_str(), kept.c_str()) == 0) OSReport("8-bit save: damaged file kept as %s\n", kept.c_str());
}

// A file that is short, long or fails the check: the records that pass their
// own check are kept, the others and the header start afresh.
static void recover(u8* image, u32 got) {
    const u8 zero[RUVEX_RECORD_SIZE] = {};
    for (s32 i = 0; i < 4; i++) {
        u8* rec = image + RUVEX_SAVE_HEADER + i * RUVEX_RECORD_SIZE;
        const bool whole = got >= RUVEX_SAVE_HEADER + (i + 1) * RUVEX_RECORD_SIZE;
        if (whole && rec[0] == 'D' && calcSum(rec, RUVEX_RECORD_SIZE) == 0 && rec[3] == (u8)i) continue;
        OSReport("8-bit save: record %d reset\n", i);
        memcpy(rec, zero, RUVEX_RECORD_SIZE);
    }
    memset(image, 0, RUVEX_SAVE_HEADER);
    image[14] = 1;
    ruvex_save_data_setup(image, RUVEX_RECORD_SIZE, ruvex_town_save_id);
}

s32 ruvex_internal_data_load(void) {
    const std::string path = save_path();
    // Outside input: a regular file only (a FIFO would block), size first.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        memset(ruvexCommonSave, 0, sizeof(ruvexCommonSave));
        u32 got = 0;
        while (got < RUVEX_SAVE_SIZE) {
            const ssize_t r = read(fd, ruvexCommonSave + got, RUVEX_SAVE_SIZE - got);
            if (r <= 0) break;
            got += (u32)r;
        }
        close(fd);
        const bool right_size = st.st_size == (off_t)RUVEX_SAVE_SIZE && got == RUVEX_SAVE_SIZE;
        if (!right_size || ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id) != 0) {
            OSReport("8-bit save: %s is damaged (%lld bytes)\n", path.c_str(), (long long)st.st_size);
            keep_damaged(path);
            recover(ruvexCommonSave, got);
        }
        return 0;
    }
    if (fd >= 0) {
        close(fd);
        OSReport("8-bit save: %s is not a regular file\n", path.c_str());
    }
    if (ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id) != 0)
        ruvex_save_data_init(ruvexCommonSave, RUVEX_RECORD_SIZE, ruvex_town_save_id);
    return 0;
}

// Written to a hidden temporary beside the file, flushed, renamed over it
// and the folder flushed: a crash leaves the old file or the new one.
static s32 write_atomic(const std::string& dir, const std::string& path, const u8* data, u32 size) {
    const std::string tmp = dir + "/." + kSaveName + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    u32 put = 0;
    while (put < size) {
        const ssize_t w = write(fd, data + put, size - put);
        if (w <= 0) break;
        put += (u32)w;
    }
    const bool ok = put == size && fsync(fd) == 0;
    if (close(fd) != 0 || !ok || rename(tmp.c_str(), path.c_str()) != 0) {
        unlink(tmp.c_str());
        return -1;
    }
    const int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return 0;
}

s32 ruvex_internal_data_save(void) {
    if (ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id) != 0) return -1;
    ruvexCommonSave[14] = 0;
    ruvex_save_data_setup(ruvexCommonSave, RUVEX_RECORD_SIZE, ruvex_town_save_id);
    const std::string dir = pc_kestro_save_dir();
    make_dirs(dir.c_str());
    if (write_atomic(dir, save_path(), ruvexCommonSave, RUVEX_SAVE_SIZE) != 0) {
        OSReport("8-bit save: cannot write %s (%s)\n", save_path().c_str(), strerror(errno));
        return -1;
    }
    return 0;
}

s32 ruvex_external_data_save(void) { return 0; }
s32 ruvex_external_data_save_check(void) { return 0; }
