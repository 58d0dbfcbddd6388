// The town save on a host-folder card, each save driven one call per game
// frame as the game drives it, with the commit in the background as in the
// program: the worst game-thread frame (one call of the save) against a
// 60 Hz frame of 16.7 ms; the bytes written, fsyncs and renames of one save;
// and the whole save's time, to the game's answer, against a plain write and
// fsync of the same file's bytes, timed beside it in the same iteration,
// each after the disk's pending work was written out. Of the commit, the
// time in the file's fsync, the rename and the folder's fsync; and the steps
// of a safe replace alone against the same plain write, the floor a save
// can reach. Each runs in a folder on tmpfs (/dev/shm) and on disk (/var/tmp).
#include "card_fixture.h"
#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "sdk/card.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Counted and timed through the linker's --wrap (see bench/CMakeLists.txt).
extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __real_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
namespace {
long g_fsyncs = 0;
long g_renames = 0;
long long g_fsync_ns = 0;      // files' fsyncs
long long g_dir_sync_ns = 0;   // folders' fsyncs
long long g_rename_ns = 0;

long long since_ns(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace
extern "C" int __wrap_fsync(int fd) {
    __atomic_add_fetch(&g_fsyncs, 1, __ATOMIC_RELAXED);
    struct stat st;
    const bool dir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = __real_fsync(fd);
    __atomic_add_fetch(dir ? &g_dir_sync_ns : &g_fsync_ns, since_ns(t0), __ATOMIC_RELAXED);
    return r;
}
extern "C" int __wrap_rename(const char* from, const char* to) {
    __atomic_add_fetch(&g_renames, 1, __ATOMIC_RELAXED);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = __real_rename(from, to);
    __atomic_add_fetch(&g_rename_ns, since_ns(t0), __ATOMIC_RELAXED);
    return r;
}
extern "C" int __wrap_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    __atomic_add_fetch(&g_renames, 1, __ATOMIC_RELAXED);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = __real_renameat2(from_dir, from, to_dir, to, flags);
    __atomic_add_fetch(&g_rename_ns, since_ns(t0), __ATOMIC_RELAXED);
    return r;
}

namespace {

using clock_type = std::chrono::steady_clock;

alignas(32) u8 g_arena[2 * 1024 * 1024];
constexpr size_t kTownFile = 0x72000;  // 466,944 bytes

// A scratch folder under `root` as the working folder, with a fresh town
// that this folder's cards have never saved.
bool enter(const char* root) {
    const std::string dir = pi_bench::scratch_dir(root, "bench_card");
    if (dir.empty() || chdir(dir.c_str()) != 0) return false;
    card_fixture::fresh_town(g_arena, sizeof g_arena);
    pc_card_set_background_commit(1);
    return true;
}

// The game thread's and the commit thread's (the benchmark's own threads
// are idle meanwhile).
double process_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Bytes this process handed to write calls so far (wchar), and the bytes of
// the pages it dirtied for the storage (write_bytes): the second also holds
// what the kernel copied for it (copy_file_range), which no write call
// carries, and is 0 on tmpfs, which has no storage.
struct Written {
    long long calls = 0;
    long long storage = 0;
};
Written written_bytes() {
    Written w;
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return w;
    char key[64];
    long long value = 0;
    while (std::fscanf(f, "%63s %lld", key, &value) == 2) {
        if (std::strcmp(key, "wchar:") == 0) w.calls = value;
        if (std::strcmp(key, "write_bytes:") == 0) w.storage = value;
    }
    std::fclose(f);
    return w;
}

struct SaveRun {
    double worst_ms = 0;  // the longest single call
    int worst_call = 0;   // which call that was (1: the first)
    double whole_ms = 0;  // the first call to the answer
    bool ok = false;
};

// One save, one call per frame; between calls the game would draw, so the
// calls are spaced by a millisecond (the disk is left to the commit thread).
SaveRun run_save() {
    SaveRun r;
    s32 answer = 25, slot = 0;
    const auto start = clock_type::now();
    for (int i = 0; i < 2000 && answer == 25; i++) {
        const auto t0 = clock_type::now();
        answer = mCD_SaveHome_bg(1, &slot);
        const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
        if (ms > r.worst_ms) {
            r.worst_ms = ms;
            r.worst_call = i + 1;
        }
        if (answer == 25) usleep(1000);
    }
    r.whole_ms = std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
    r.ok = answer == 0;
    // What the commit's thread does after the answer (releasing the file
    // it replaced) ends here, not inside the next
    // figure: in the game the next save comes minutes later.
    pc_card_batch_wait();
    return r;
}

// The file system's pending work written out, outside any timing, so that
// each timed figure pays for its own work only: without it the plain
// write's removal of its file (and a save's of the file it replaced) lands
// in the next journal commit, which is the other figure's fsync, and on a
// disk mounted with online discard that commit also discards the freed
// blocks. In the game a save finds the journal as its periodic commit left
// it.
void settle_disk() {
    const int dir = open(".", O_RDONLY | O_DIRECTORY);
    if (dir < 0) return;
    syncfs(dir);
    close(dir);
}

// A plain write and fsync of the town file's bytes, for the ratio (its
// fsync is not counted among the save's).
double plain_write_ms() {
    static std::vector<u8> bytes(kTownFile, 0x5A);
    settle_disk();
    const auto t0 = clock_type::now();
    const int fd = open("plain_copy", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return -1;
    const bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
    close(fd);
    unlink("plain_copy");
    return ok ? std::chrono::duration<double, std::milli>(clock_type::now() - t0).count() : -1;
}

// The steps a safe save cannot skip, alone: copy a file of the town's size
// beside it, write every sector of the copy, fsync it, rename it over the
// file, fsync the folder. Against the plain write beside it, this is the
// lowest ratio a save of the whole file can reach on this folder's disk.
double safe_replace_ms() {
    static std::vector<u8> bytes(kTownFile, 0xA5);
    if (access("replace_town", F_OK) != 0) {  // once in each benchmark's folder
        const int fd = open("replace_town", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool made = fd >= 0 && write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                          __real_fsync(fd) == 0;
        if (fd >= 0) close(fd);
        if (!made) return -1;
    }
    settle_disk();
    const auto t0 = clock_type::now();
    const int in = open("replace_town", O_RDONLY);
    const int out = open(".replace_town.tmp", O_RDWR | O_CREAT | O_TRUNC, 0644);
    bool ok = in >= 0 && out >= 0;
    loff_t from = 0, to = 0;
    ok = ok && copy_file_range(in, &from, out, &to, kTownFile, 0) == static_cast<ssize_t>(kTownFile);
    for (size_t at = 0; ok && at < kTownFile; at += CARD_SECTOR_SIZE)
        ok = pwrite(out, bytes.data() + at, CARD_SECTOR_SIZE, static_cast<off_t>(at)) == CARD_SECTOR_SIZE;
    ok = ok && __real_fsync(out) == 0;
    if (out >= 0) close(out);
    ok = ok && __real_rename(".replace_town.tmp", "replace_town") == 0;
    if (in >= 0) close(in);
    const int dir = open(".", O_RDONLY | O_DIRECTORY);
    ok = ok && dir >= 0 && __real_fsync(dir) == 0;
    if (dir >= 0) close(dir);
    return ok ? std::chrono::duration<double, std::milli>(clock_type::now() - t0).count() : -1;
}

void report(benchmark::State& state, const SaveRun& worst, double save_ms, double plain_ms, long long bytes,
            long long storage_bytes, long fsyncs, long renames, s64 runs) {
    const double n = static_cast<double>(runs);
    state.counters["worst_frame_ms"] = worst.worst_ms;
    state.counters["worst_frame_call"] = worst.worst_call;
    state.counters["frame_budget_ms"] = 16.7;
    state.counters["bytes_written"] = static_cast<double>(bytes) / n;
    state.counters["storage_bytes"] = static_cast<double>(storage_bytes) / n;
    state.counters["file_bytes"] = static_cast<double>(kTownFile);
    state.counters["fsyncs"] = static_cast<double>(fsyncs) / n;
    state.counters["renames"] = static_cast<double>(renames) / n;
    state.counters["save_ms"] = save_ms / n;
    state.counters["write_fsync_ms"] = plain_ms / n;
    state.counters["save_vs_write_fsync"] = plain_ms > 0 ? save_ms / plain_ms : 0;
}

template <typename Prepare>
void measure(benchmark::State& state, const char* root, Prepare prepare) {
    if (!enter(root)) {
        state.SkipWithError("no scratch folder");
        return;
    }
    SaveRun worst;
    double save_ms = 0, plain_ms = 0, save_fsync_ms = 0, dir_sync_ms = 0, rename_ms = 0, save_cpu_ms = 0;
    long long bytes = 0, storage_bytes = 0;
    long fsyncs = 0, renames = 0;
    s64 runs = 0;
    std::vector<double> ratios, worst_frames, floor_ratios;
    for (auto _ : state) {
        prepare();
        // The frame figure: the save as the game runs it.
        const SaveRun r = run_save();
        if (!r.ok) {
            state.SkipWithError("the save failed");
            return;
        }
        if (r.worst_ms > worst.worst_ms) worst = r;
        worst_frames.push_back(r.worst_ms);
        // The cost figures: the same save again with every call back to
        // back, so that frame spacing is not counted, until the game has
        // its answer; the commit's thread runs as in the program, polled
        // every 20 us while it works. Then the plain write, once that
        // thread is done.
        prepare();
        const Written b0 = written_bytes();
        const long f0 = g_fsyncs, n0 = g_renames;
        const long long s0 = g_fsync_ns, d0 = g_dir_sync_ns, m0 = g_rename_ns;
        settle_disk();
        const double cpu0 = process_cpu_ms();
        const auto t0 = clock_type::now();
        s32 answer = 25, slot = 0;
        for (int i = 0; i < 200000 && answer == 25; i++) {
            answer = mCD_SaveHome_bg(1, &slot);
            if (answer == 25 && pc_card_batch_result(pc_card_batch_serial()) == CARD_RESULT_BUSY) usleep(20);
        }
        const double one_save_ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
        pc_card_batch_wait();
        save_ms += one_save_ms;
        save_cpu_ms += process_cpu_ms() - cpu0;
        const Written b1 = written_bytes();
        bytes += b1.calls - b0.calls;
        storage_bytes += b1.storage - b0.storage;
        fsyncs += g_fsyncs - f0;
        renames += g_renames - n0;
        save_fsync_ms += static_cast<double>(g_fsync_ns - s0) * 1e-6;
        dir_sync_ms += static_cast<double>(g_dir_sync_ns - d0) * 1e-6;
        rename_ms += static_cast<double>(g_rename_ns - m0) * 1e-6;
        if (answer != 0) {
            state.SkipWithError("the save failed");
            return;
        }
        const double p = plain_write_ms();
        if (p < 0) {
            state.SkipWithError("the plain write failed");
            return;
        }
        plain_ms += p;
        ratios.push_back(one_save_ms / p);
        const double f = safe_replace_ms(), p2 = plain_write_ms();
        if (f < 0 || p2 < 0) {
            state.SkipWithError("the safe replace failed");
            return;
        }
        floor_ratios.push_back(f / p2);
        runs++;
    }
    report(state, worst, save_ms, plain_ms, bytes, storage_bytes, fsyncs, renames, runs);
    // The disk is shared and its fsyncs vary from one moment to the next:
    // the median of each save's ratio to the write beside it.
    std::sort(ratios.begin(), ratios.end());
    if (!ratios.empty()) state.counters["save_vs_write_fsync_median"] = ratios[ratios.size() / 2];
    std::sort(floor_ratios.begin(), floor_ratios.end());
    if (!floor_ratios.empty()) state.counters["safe_replace_vs_write_fsync_median"] = floor_ratios[floor_ratios.size() / 2];
    // Likewise the worst frame of the median save: a frame of the shared
    // machine's scheduler alone shows in the worst of all, not in it.
    std::sort(worst_frames.begin(), worst_frames.end());
    if (!worst_frames.empty()) state.counters["worst_frame_median_ms"] = worst_frames[worst_frames.size() / 2];
    // Of the save's time, what its file's fsync, its rename and its folder's
    // fsync took.
    const double n = runs ? static_cast<double>(runs) : 1;
    state.counters["save_fsync_ms"] = save_fsync_ms / n;
    state.counters["rename_ms"] = rename_ms / n;
    state.counters["dir_sync_ms"] = dir_sync_ms / n;
    // The processor time of the save's own calls and its commit (the
    // machine is shared, so its wall time also holds the waits for a turn
    // on a processor).
    state.counters["save_cpu_ms"] = save_cpu_ms / n;
}

void BM_FirstSave(benchmark::State& state, const char* root) {
    measure(state, root, [] {
        std::remove("save/card_a/PellavineIvra_MURA");
        Save_Get(card_save_flag) = 0;
        CARDInit();
    });
}

// A save over the town this program saved before, with one record changed.
void BM_SaveOverTown(benchmark::State& state, const char* root) {
    measure(state, root, [] {
        if (!Save_Get(card_save_flag)) run_save();
        Save_Get(now_npc_max) = Save_Get(now_npc_max) == 5 ? 6 : 5;
    });
}

// The post office's letters file: one save of the town and the letters,
// driven one call a frame, its worst call beside the town save's budget;
// then loading the file back (one call, as the clerk makes it).
void BM_PostOfficeSave(benchmark::State& state) {
    if (!enter("/var/tmp")) {
        state.SkipWithError("no scratch folder");
        return;
    }
    run_save();
    static std::vector<u8> letters(mCD_LETTER_RECORD_SIZE, 0x20);
    double worst = 0, whole = 0;
    s64 runs = 0;
    for (auto _ : state) {
        u8 ok[2], a[6], b[6];
        s32 answer = 25;
        for (int i = 0; i < 2000 && answer == 25; i++) answer = mCD_LET_GetSpaceSlot_check_light_main_bg(ok, a, b);
        if (answer != 0) {
            state.SkipWithError("the slot check failed");
            return;
        }
        // Overwriting a file needs that file loaded first, as the clerk does
        // before she saves.
        if (a[0] == 1 && mCD_LoadLetter(0, 0, letters.data()) != 0) {
            state.SkipWithError("the letters load failed");
            return;
        }
        letters[100] = static_cast<u8>(letters[100] + 1);
        answer = 25;
        const auto start = clock_type::now();
        for (int i = 0; i < 2000 && answer == 25; i++) {
            const auto t0 = clock_type::now();
            answer = mCD_SavePostOffice_bg(letters.data(), 0, a[0] == 1 ? 0 : 5);
            const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
            worst = std::max(worst, ms);
            if (answer == 25) usleep(1000);
        }
        whole += std::chrono::duration<double, std::milli>(clock_type::now() - start).count();
        if (answer != 0) {
            state.SkipWithError("the letters save failed");
            return;
        }
        runs++;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frame_budget_ms"] = 16.7;
    state.counters["save_ms"] = runs ? whole / static_cast<double>(runs) : 0;
}

void BM_PostOfficeLettersLoad(benchmark::State& state) {
    if (!enter("/var/tmp")) {
        state.SkipWithError("no scratch folder");
        return;
    }
    static std::vector<u8> letters(mCD_LETTER_RECORD_SIZE, 0x20);
    run_save();
    s32 answer = 25;
    u8 ok[2], a[6], b[6];
    for (int i = 0; i < 2000 && answer == 25; i++) answer = mCD_LET_GetSpaceSlot_check_light_main_bg(ok, a, b);
    answer = 25;
    for (int i = 0; i < 2000 && answer == 25; i++) answer = mCD_SavePostOffice_bg(letters.data(), 0, a[0] == 1 ? 0 : 5);
    std::vector<u8> back(mCD_LETTER_RECORD_SIZE);
    for (auto _ : state) {
        if (mCD_LoadLetter(0, 0, back.data()) != 0) {
            state.SkipWithError("the letters load failed");
            return;
        }
        benchmark::DoNotOptimize(back.data());
    }
    state.counters["frame_budget_ms"] = 16.7;
}

}  // namespace

BENCHMARK(BM_PostOfficeSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PostOfficeLettersLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FirstSave, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_FirstSave, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_SaveOverTown, tmpfs, "/dev/shm")->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK_CAPTURE(BM_SaveOverTown, disk, "/var/tmp")->Unit(benchmark::kMillisecond)->Iterations(9);
PI_BENCH_MAIN();
