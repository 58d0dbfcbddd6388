// The town field: the once-a-frame field step with the player walking a loop
// across block borders (ground slots refreshed and loaded as it goes), beside
// a copy of the town's 30 item grids; the town's field start and end, and the
// layout stage that the layout file feeds (swap, indexes, 70 blocks set),
// beside a copy of the layout file's bytes.
#include "frame/data_objects.h"
#include "frame/m_common_data.h"
#include "field/m_field_make.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"
#include "pc_boot_fixup.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

void mFM_SetFieldInitData(s32 disp_num, u16 disp_size);
void mFM_FieldInit(Game_play* play);
void mFM_Field_dt(void);

namespace {

constexpr s32 kLayouts = 416;

u16 be16(u16 v) { return (u16)((v >> 8) | (v << 8)); }

// A combination table of 369 entries (ground i % 294, layout i, type
// i % 108), 294 ground records, a town of varied combination words and the
// layout file's 416 records as the disc holds them (big-endian).
struct TownData {
    std::vector<mFM_fg_data_c> layout_file = std::vector<mFM_fg_data_c>(kLayouts);

    TownData() {
        for (s32 i = 0; i < 369; i++) {
            u8* e = &data_combi_table[i * 6];
            e[0] = (u8)((i % 294) >> 8);
            e[1] = (u8)(i % 294);
            e[2] = (u8)(i >> 8);
            e[3] = (u8)i;
            e[4] = (u8)(i % 108);
        }
        const u8 count[4] = {0, 0, 1, 113};
        std::memcpy(data_combi_table_number, count, 4);
        // Both converted to host order as the boot converts them.
        const PCDataFixup table = {data_combi_table, sizeof(data_combi_table), PC_FIXUP_REC6};
        const PCDataFixup number = {data_combi_table_number, sizeof(data_combi_table_number), PC_FIXUP_U32};
        pc_fixup_apply(&table);
        pc_fixup_apply(&number);
        for (s32 r = 0; r < mFM_BG_DATA_NUM; r++) {
            data_bgd[r].bg_num = (u16)r;
            data_bgd[r].rom_start = (u32)r * 0x1000;
            data_bgd[r].rom_end = (u32)r * 0x1000 + 0x800;
            for (s32 u = 0; u < 256; u++) data_bgd[r].unit_col[u] = ((u32)(r % 64) << 26) | ((u32)(u % 32) << 1);
        }
        for (s32 i = 0; i < mFI_TOWN_BLOCKS; i++) Save_Get(combi_table)[i] = (u16)((i * 37) % 369);
        for (s32 n = 0; n < kLayouts; n++) {
            mFM_fg_data_c& rec = layout_file[(size_t)n];
            rec.fg_num = be16((u16)n);
            for (s32 u = 0; u < 256; u++) rec.items[u] = be16(u % 7 == 0 ? 0x0804 : 0);
        }
        for (s32 g = 0; g < mFI_SAVED_BLOCKS; g++)
            for (s32 u = 0; u < 256; u++) Save_Get(fg)[g][u] = (u16)(u % 5 == 0 ? 0x0063 : 0);
        Save_Set(scene_no, 7);
        common_data.room_owner = 0xFFFF;
    }
};

TownData& town() {
    static TownData t;
    return t;
}

// The layout stage of field make for the town's 70 blocks: what the layout
// file read from the disc feeds.
void layout_stage(mFM_field_info* field, std::vector<mFM_fg_data_c>& records) {
    std::memcpy(records.data(), town().layout_file.data(), records.size() * sizeof(mFM_fg_data_c));
    mFM_ByteSwapFGData(records.data(), kLayouts);
    mFM_bg_data_c* bg_index[mFM_BG_DATA_NUM];
    mFM_fg_data_c* fg_index[kLayouts];
    mFM_SortBGData(bg_index, data_bgd, mFM_BG_DATA_NUM);
    mFM_SortFGData(fg_index, records.data(), kLayouts, kLayouts, 0);
    mFM_BlockDataSet(0, field->block_info, Save_Get(combi_table), bg_index, fg_index, 7, 10, 0, kLayouts);
}

void BM_FieldMove(benchmark::State& state) {
    town();
    Game_play* play = new Game_play();
    std::memset(play, 0, sizeof(Game_play));
    mFM_SetFieldInitData(4, 0x400);
    mFM_FieldInit(play);
    std::vector<mFM_fg_data_c> records(kLayouts);
    layout_stage(g_fdinfo, records);
    // A loop of 64 steps around the corner of blocks (2, 2) and (3, 3).
    std::vector<xyz_t> path;
    for (s32 i = 0; i < 64; i++) {
        const f32 a = (f32)i * 6.2831853f / 64.0f;
        path.push_back({3 * 640.0f + 500.0f * std::cos(a), 0, 3 * 640.0f + 500.0f * std::sin(a)});
    }
    size_t step = 0;
    for (auto _ : state) {
        mFI_FieldMove(path[step]);
        step = (step + 1) % path.size();
    }
    mFM_Field_dt();
    delete play;
}
BENCHMARK(BM_FieldMove);

void BM_CopyTownGrids(benchmark::State& state) {
    town();
    std::vector<u8> dst(sizeof(Save_Get(fg)));
    for (auto _ : state) {
        std::memcpy(dst.data(), Save_Get(fg), dst.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyTownGrids);

void BM_TownFieldInit(benchmark::State& state) {
    town();
    Game_play* play = new Game_play();
    std::memset(play, 0, sizeof(Game_play));
    mFM_SetFieldInitData(4, 0x400);
    for (auto _ : state) {
        common_data.room_owner = 0xFFFF;
        mFM_FieldInit(play);
        mFM_Field_dt();
    }
    delete play;
}
BENCHMARK(BM_TownFieldInit)->Unit(benchmark::kMillisecond);

void BM_TownLayoutStage(benchmark::State& state) {
    town();
    Game_play* play = new Game_play();
    std::memset(play, 0, sizeof(Game_play));
    mFM_SetFieldInitData(4, 0x400);
    mFM_FieldInit(play);
    std::vector<mFM_fg_data_c> records(kLayouts);
    for (auto _ : state) layout_stage(g_fdinfo, records);
    mFM_Field_dt();
    delete play;
}
BENCHMARK(BM_TownLayoutStage)->Unit(benchmark::kMillisecond);

void BM_CopyLayoutFile(benchmark::State& state) {
    std::vector<mFM_fg_data_c> records(kLayouts);
    for (auto _ : state) {
        std::memcpy(records.data(), town().layout_file.data(), records.size() * sizeof(mFM_fg_data_c));
        benchmark::DoNotOptimize(records.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyLayoutFile)->Unit(benchmark::kMillisecond);

}  // namespace

PI_BENCH_MAIN();
