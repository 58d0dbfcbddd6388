// A new town: the random generator's time per town over 1,000 seeds (mean,
// worst, draws per town and how many whole attempts the towns took), beside
// making the field of such a town from its words and the repair of its saved
// grids in the same run; one shell-spreading frame and the worst mushroom
// frame on a town laid out by the terrain tests' field builder. The
// combination table, the layouts (on a synthetic disc) and the ground records
// come from the fixture builder the generator's tests use. Then the daily
// renewal of six passed days and the town assessment on such a town, beside
// making its field in the same run; one day's renewal of such a town filled
// to the last unit, beside a copy of its save image.
#include "frame/data_objects.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_all_grow.h"
#include "field/m_field_assessment.h"
#include "field/m_field_make.h"
#include "field/m_field_repair.h"
#include "field/m_field_shell.h"
#include "field/m_mushroom.h"
#include "field/m_random_field.h"
#include "libcq/qrand.h"
#include "pc_boot_fixup.h"
#include "pc_disc.h"
#include "pc_settings.h"
#include "sdk/dvd.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/kervwrap.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

std::vector<char> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixture data, built once into a scratch folder (removed at exit).
const std::string& fixture_dir() {
    static std::string dir;
    if (!dir.empty()) return dir;
    char tmpl[] = "/tmp/bench_town_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return dir;
    const std::string cmd = std::string("python3 '") + PI_SOURCE_DIR + "/tools/make_field_data.py' '" + tmpl + "'";
    if (std::system(cmd.c_str()) != 0) return dir;
    dir = tmpl;
    std::atexit([] { std::system((std::string("rm -rf '") + dir + "'").c_str()); });
    return dir;
}

// Builds the fixture table once and installs it as the disc's table.
s32 install_table() {
    static s32 count = -1;
    if (count >= 0) return count;
    if (fixture_dir().empty()) return count = 0;
    const std::vector<char> bytes = read_bytes(fixture_dir() + "/town_combi.bin");
    if (bytes.empty() || bytes.size() > sizeof(data_combi_table)) return count = 0;
    std::memcpy(data_combi_table, bytes.data(), bytes.size());
    count = static_cast<s32>(bytes.size() / 6);
    const u8 be[4] = {u8(count >> 24), u8(count >> 16), u8(count >> 8), u8(count)};
    std::memcpy(data_combi_table_number, be, 4);
    // Both converted to host order as the boot converts them.
    const PCDataFixup table = {data_combi_table, sizeof(data_combi_table), PC_FIXUP_REC6};
    const PCDataFixup number = {data_combi_table_number, sizeof(data_combi_table_number), PC_FIXUP_U32};
    pc_fixup_apply(&table);
    pc_fixup_apply(&number);
    return count;
}

// Opens the fixture disc (its layout files in the archives) and the ground
// records once, as the program does at start.
bool open_disc() {
    static s32 state = -1;
    if (state >= 0) return state == 1;
    state = 0;
    if (fixture_dir().empty() || chdir(fixture_dir().c_str()) != 0) return false;
    // Never freed: the root heap must outlive every exit handler, as any
    // delete at exit asks it whether a block is its own.
    constexpr u32 kBlock = 0x800000;
    u8* block = static_cast<u8*>(std::malloc(kBlock));
    if (block == nullptr) return false;
    const u32 obj = (sizeof(ZKRExpHeap) + 31) & ~31u;
    ZKRExpHeap* root = new (block) ZKRExpHeap(block + obj, kBlock - obj, nullptr, false);
    root->mIsRoot = true;
    root->becomeSystemHeap();
    ZKRHeap::sCurrentHeap = nullptr;
    if (ZKRAram::create(0x100000, 0x200000, 8, 8, 8) == nullptr) return false;
    g_pc_settings.rom_dir[0] = '\0';
    g_pc_settings.korean = 0;
    g_pc_settings.ko_image[0] = '\0';
    pc_disc_shutdown();
    pc_dvd_reset();
    if (pc_disc_init() != 1) return false;
    ZKRHeap::sCurrentHeap = root;
    ZW_Init2();
    ZW_Init3();
    ZKRHeap::sCurrentHeap = nullptr;
    const std::vector<char> bgd = read_bytes(fixture_dir() + "/bgd.bin");
    if (bgd.size() != 294u * 1028) return false;
    for (s32 r = 0; r < 294; r++) {
        std::memcpy(&data_bgd[r].bg_num, &bgd[r * 1028], 2);
        std::memcpy(data_bgd[r].unit_col, &bgd[r * 1028 + 4], 1024);
    }
    state = 1;
    return true;
}

void BM_RandomTown(benchmark::State& state) {
    const s32 count = install_table();
    if (count == 0) {
        state.SkipWithError("no combination table");
        return;
    }
    double worst_ms = 0.0, total_ms = 0.0;
    u64 towns = 0, draws = 0;
    // Towns by whole attempts taken: 1, 2, 3-4, 5-8, 9 or more.
    u64 histogram[5] = {};
    u32 worst_attempts = 0;
    u32 i = 0;
    for (auto _ : state) {
        sqrand((i++ % 1000 + 1) * 2654435761u);
        u16 words[70];
        const u32 before = mRF_GetRandomDrawCount();
        const auto t0 = std::chrono::steady_clock::now();
        mRF_MakeRandomField(words, data_combi_table, count, nullptr);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(words);
        draws += mRF_GetRandomDrawCount() - before;
        const u32 attempts = mRF_GetLastAttemptCount();
        histogram[attempts <= 1 ? 0 : attempts == 2 ? 1 : attempts <= 4 ? 2 : attempts <= 8 ? 3 : 4]++;
        if (attempts > worst_attempts) worst_attempts = attempts;
        total_ms += ms;
        if (ms > worst_ms) worst_ms = ms;
        towns++;
    }
    state.counters["mean_ms"] = total_ms / (double)towns;
    state.counters["worst_ms"] = worst_ms;
    state.counters["draws_per_town"] = (double)draws / (double)towns;
    static const char* const names[5] = {"attempts_1", "attempts_2", "attempts_3_4", "attempts_5_8", "attempts_9up"};
    for (s32 b = 0; b < 5; b++) state.counters[names[b]] = (double)histogram[b];
    state.counters["attempts_worst"] = worst_attempts;
}
BENCHMARK(BM_RandomTown)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The same towns (100 of the seeds above) once more: the generator, then the
// new town's saved grids, then making the town's field from its words and the
// repair of its saved grids, the last two timed side by side.
void BM_TownMakeAndRepair(benchmark::State& state) {
    const s32 count = install_table();
    if (count == 0 || !open_disc()) {
        state.SkipWithError("no fixture disc");
        return;
    }
    double gen_ms = 0.0, make_ms = 0.0, make_worst = 0.0, repair_ms = 0.0, repair_worst = 0.0;
    u64 towns = 0;
    u32 i = 0;
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
    Save_Get(scene_no) = 7;
    common_data.room_owner = 0xFFFF;
    for (auto _ : state) {
        sqrand((i++ % 100 + 1) * 2654435761u);
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        mRF_MakeRandomField(Save_Get(combi_table), data_combi_table, count, nullptr);
        mFM_InitFgCombiSaveData(nullptr);
        const auto t1 = clock::now();
        mFM_field_info* field = mFM_MakeField(7, 64, 4);
        benchmark::DoNotOptimize(field);
        if (field != nullptr) mFM_FreeField(field);
        const auto t2 = clock::now();
        mFM_PC_RepairTown();
        const auto t3 = clock::now();
        using ms = std::chrono::duration<double, std::milli>;
        gen_ms += ms(t1 - t0).count();
        const double m = ms(t2 - t1).count(), r = ms(t3 - t2).count();
        make_ms += m;
        repair_ms += r;
        if (m > make_worst) make_worst = m;
        if (r > repair_worst) repair_worst = r;
        towns++;
    }
    g_fdinfo = nullptr;
    Save_Get(scene_no) = 0;
    state.counters["new_town_ms"] = gen_ms / (double)towns;
    state.counters["make_field_ms"] = make_ms / (double)towns;
    state.counters["make_field_worst_ms"] = make_worst;
    state.counters["repair_ms"] = repair_ms / (double)towns;
    state.counters["repair_worst_ms"] = repair_worst;
}
BENCHMARK(BM_TownMakeAndRepair)->Iterations(100)->Unit(benchmark::kMillisecond);

// The frame that spreads a full reserve (20) over seven empty beaches.
void BM_ShellFrame(benchmark::State& state) {
    terrain_test::FieldBuilder field(7, 10);
    std::vector<u16> rows(70 * 16, 0);
    const s32 beach[7][2] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {4, 8}, {5, 8}};
    for (s32 i = 0; i < 70; i++) field.info().block_info[i].deposit_top = &rows[i * 16];
    for (const auto& b : beach)
        for (s32 ux = 0; ux < 16; ux++) field.set(b[0] * 16 + ux, b[1] * 16 + 8, terrain_test::flat(11, 0));
    Save_Get(scene_no) = 7;
    const xyz_t pos = {100.0f, 0.0f, 100.0f};
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& b : beach) std::memset(field.block_info(b[0], b[1]).fg_top, 0, 512);
        mFI_SetFirstSetShell();
        state.ResumeTiming();
        mFI_SetShell(pos);
    }
    Save_Get(scene_no) = 0;
}
BENCHMARK(BM_ShellFrame);

// The mushroom frames of a morning on a town whose thirty saved blocks each
// hold trees that can carry one: the 8:00 frame that places five, and the
// frame three hours later that takes them away again. The worst of them is
// reported beside the mean.
void BM_MushroomFrame(benchmark::State& state) {
    terrain_test::FieldBuilder field(7, 10);
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    Save_Get(scene_no) = 7;
    common_data.event.today_count = 1;
    common_data.event.today[0].type = 47;
    common_data.event.today[0].status = 1;
    const xyz_t pos = {3 * 640.0f + 100.0f, 0.0f, 4 * 640.0f + 100.0f};
    double worst_us = 0.0, total_us = 0.0;
    u64 frames = 0;
    u32 i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (s32 b = 0; b < 30; b++) {
            std::memset(Save_Get(fg)[b], 0, 512);
            for (s32 t = 0; t < 4; t++) Save_Get(fg)[b][(2 + 3 * t) * 16 + 2 + 3 * t] = 0x0804;
        }
        std::memset(Save_Get(mushroom_time), 0, sizeof(Save_Get(mushroom_time)));
        const bool late = (i++ & 1) != 0;
        if (late) {
            common_data.time.now_time = {0, 0, 8, 5, 0, 10, 2026};
            mMsr_SetMushroom(pos);
            common_data.time.now_time = {0, 0, 11, 5, 0, 10, 2026};
        } else {
            common_data.time.now_time = {0, 0, 8, 5, 0, 10, 2026};
        }
        sqrand(i * 2654435761u);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        mMsr_SetMushroom(pos);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        total_us += us;
        if (us > worst_us) worst_us = us;
        frames++;
    }
    common_data.event.today_count = 0;
    common_data.event.today[0] = {};
    common_data.time.now_time = {};
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    state.counters["mean_us"] = total_us / (double)frames;
    state.counters["worst_us"] = worst_us;
}
BENCHMARK(BM_MushroomFrame)->Iterations(200);

// The fixture town's field as a town start makes it: its words, its saved
// grids, its block kinds; the time the field took in `make_ms` when given.
// Without the fixture disc the benchmark is skipped and nothing is made.
static mFM_field_info* fixture_field(benchmark::State& state, double* make_ms) {
    const s32 count = install_table();
    if (count == 0 || !open_disc()) {
        state.SkipWithError("no fixture disc");
        return nullptr;
    }
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
    Save_Get(scene_no) = 7;
    common_data.room_owner = 0xFFFF;
    sqrand(2654435761u);
    mRF_MakeRandomField(Save_Get(combi_table), data_combi_table, count, nullptr);
    mFM_InitFgCombiSaveData(nullptr);
    mFM_SetBlockKindLoadCombi(nullptr);
    const auto m0 = std::chrono::steady_clock::now();
    mFM_field_info* field = mFM_MakeField(7, 64, 4);
    if (make_ms != nullptr)
        *make_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m0).count();
    if (field == nullptr) state.SkipWithError("no field");
    return field;
}

// A fixture town made once: its words, its saved grids, its block kinds and
// its field, six days after its last renewal.
void BM_Renewal6Days(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    using ms = std::chrono::duration<double, std::milli>;
    double make_ms = 0.0;
    mFM_field_info* field = fixture_field(state, &make_ms);
    if (field == nullptr) return;
    g_fdinfo = field;
    std::vector<u8> town(sizeof(Save_Get(fg)) + sizeof(Save_Get(deposit)));
    std::memcpy(town.data(), Save_Get(fg), sizeof(Save_Get(fg)));
    std::memcpy(town.data() + sizeof(Save_Get(fg)), Save_Get(deposit), sizeof(Save_Get(deposit)));
    const lbRTC_time last = {0, 0, 9, 2, 1, 3, 2026};  // Monday March 2
    lbRTC_time now = {0, 0, 9, 8, 0, 3, 2026};         // Sunday March 8
    double total = 0.0, worst = 0.0;
    u64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(Save_Get(fg), town.data(), sizeof(Save_Get(fg)));
        std::memcpy(Save_Get(deposit), town.data() + sizeof(Save_Get(fg)), sizeof(Save_Get(deposit)));
        Save_Get(last_renewal) = last;
        common_data.time.now_time = now;
        state.ResumeTiming();
        const auto t0 = clock::now();
        mAGrw_RenewalFgItem(&now);
        const double t = ms(clock::now() - t0).count();
        total += t;
        if (t > worst) worst = t;
        runs++;
    }
    state.counters["renewal_ms"] = total / (double)runs;
    state.counters["renewal_worst_ms"] = worst;
    state.counters["make_field_ms"] = make_ms;
    g_fdinfo = nullptr;
    mFM_FreeField(field);
    Save_Get(scene_no) = 0;
}
BENCHMARK(BM_Renewal6Days)->Iterations(50)->Unit(benchmark::kMillisecond);

// One day's renewal of a full town: the same fixture town whose thirty saved
// blocks have every free unit taken (a weed, a flower, a buried item or a
// fruit-bearing tree in turn) and whose fifteen villagers all live there,
// the day after its last renewal. Beside it, in the same run, a copy of the
// town's whole save image, the bytes a renewal could at most touch.
void BM_RenewalOneDayFullTown(benchmark::State& state) {
    mFM_field_info* field = fixture_field(state, nullptr);
    if (field == nullptr) return;
    g_fdinfo = field;
    constexpr u16 kFill[4] = {0x0008, 0x0845, 0x0804, 0x080C};  // weed, flower, tree, apple tree
    s32 n = 0;
    for (auto& grid : Save_Get(fg)) {
        for (Item_no& unit : grid) {
            if (unit != 0) continue;
            unit = kFill[n % 4];
            n++;
        }
    }
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) Save_Get(animals)[i].id.npc_id = static_cast<u16>(0xE000 + i);
    std::vector<u8> image(common_data.save.image, common_data.save.image + COMMON_DATA_SAVE_IMAGE_SIZE);
    std::vector<u8> copy(COMMON_DATA_SAVE_IMAGE_SIZE);
    const lbRTC_time last = {0, 0, 9, 7, 6, 3, 2026};  // Saturday March 7
    lbRTC_time now = {0, 0, 9, 8, 0, 3, 2026};         // Sunday March 8
    using clock = std::chrono::steady_clock;
    using ms = std::chrono::duration<double, std::milli>;
    double total = 0.0, worst = 0.0, copy_total = 0.0;
    u64 runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(common_data.save.image, image.data(), image.size());
        Save_Get(last_renewal) = last;
        common_data.time.now_time = now;
        state.ResumeTiming();
        const auto t0 = clock::now();
        mAGrw_RenewalFgItem(&now);
        const auto t1 = clock::now();
        std::memcpy(copy.data(), common_data.save.image, copy.size());
        benchmark::DoNotOptimize(copy.data());
        const double t = ms(t1 - t0).count();
        copy_total += ms(clock::now() - t1).count();
        total += t;
        if (t > worst) worst = t;
        runs++;
    }
    state.counters["renewal_ms"] = total / (double)runs;
    state.counters["renewal_worst_ms"] = worst;
    state.counters["image_copy_ms"] = copy_total / (double)runs;
    state.counters["renewal_per_copy"] = copy_total > 0.0 ? total / copy_total : 0.0;
    g_fdinfo = nullptr;
    mFM_FreeField(field);
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
}
BENCHMARK(BM_RenewalOneDayFullTown)->Iterations(50)->Unit(benchmark::kMillisecond);

// The assessment of the same kind of town, in microseconds.
void BM_FieldRank(benchmark::State& state) {
    const s32 count = install_table();
    if (count == 0 || !open_disc()) {
        state.SkipWithError("no fixture disc");
        return;
    }
    std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
    Save_Get(scene_no) = 7;
    sqrand(2654435761u);
    mRF_MakeRandomField(Save_Get(combi_table), data_combi_table, count, nullptr);
    mFM_InitFgCombiSaveData(nullptr);
    mFM_SetBlockKindLoadCombi(nullptr);
    mFM_field_info* field = mFM_MakeField(7, 64, 4);
    g_fdinfo = field;
    for (auto _ : state) {
        mFAs_SetFieldRank();
        benchmark::DoNotOptimize(mFAs_GetFieldRank());
    }
    g_fdinfo = nullptr;
    if (field != nullptr) mFM_FreeField(field);
    Save_Get(scene_no) = 0;
}
BENCHMARK(BM_FieldRank)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
