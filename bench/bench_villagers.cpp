// The villagers' steps of a start of play on a full town (15 villagers, 19
// added villagers' blocks saved, a registration waiting, houses to place)
// beside decoding the same 19 blocks with decode_szs alone, and the
// per-frame schedule update. The blocks come from the fixture builder the
// added villagers' tests use.
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "services/m_asr.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_growth.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_remove.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_sick.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

// 19 blocks of different numbers, made by the builder when the program was
// built; a missing or short block is an error, not a skip.
const std::vector<std::vector<u8>>& blocks() {
    static std::vector<std::vector<u8>> made;
    static bool read = false;
    if (read) return made;
    read = true;
    for (int k = 0; k < mNpc_ADDED_SLOTS; k++) {
        std::ifstream f(std::string(PI_VILLAGER_TOWN_DIR) + "/block" + std::to_string(k) + ".bin", std::ios::binary);
        std::vector<u8> b(std::istreambuf_iterator<char>(f), {});
        if (b.size() != mAN_DATA_SIZE) break;
        made.push_back(std::move(b));
    }
    return made;
}

bool have_blocks(benchmark::State& state) {
    if (blocks().size() == mNpc_ADDED_SLOTS) return true;
    state.SkipWithError("the town blocks made at build time are missing (" PI_VILLAGER_TOWN_DIR ")");
    return false;
}

// A full town: 15 villagers knowing the player, 19 saved blocks, markers for
// houses, a default villager registered yesterday, and no move for ten days.
void full_town(const std::vector<std::vector<u8>>& data) {
    common_data_init();
    mHS_house_init();
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    Private_info& p = Save_Get(private_info)[0];
    mPr_ClearPrivateInfo(&p);
    std::memcpy(p.personal_id.player_name, "Ann   ", 6);
    std::memcpy(p.personal_id.land_name, "Ivra  ", 6);
    p.personal_id.player_id = 0xF001;
    p.personal_id.land_id = 0x3042;
    common_data.now_private = &p;
    common_data.player_no = 0;
    common_data.time.now_time = {0, 0, 12, 20, 4, 5, 2004};
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    std::memset(&Save_Get(added_animals), 0, sizeof(Save_Get(added_animals)));
    common_data.add_animal_decoded = 0;
    for (int k = 0; k < mNpc_ADDED_SLOTS; k++) mAN_set_cd(&Save_Get(added_animals), data[k].data(), k);
    mAN_regist_add_npc_info();
    for (int i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info& a = Save_Get(animals)[i];
        mAN_set_def_animalInfo(&a, static_cast<u16>(mNpc_ADDED_FIRST + i));
        a.memory[0].player = p.personal_id;
    }
    Save_Set(now_npc_max, 15);
    std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
    for (int b = 0; b < 30; b++) Save_Get(fg)[b][8 * 16 + 8] = static_cast<u16>(0x5810 + b % 21);
    Save_Get(remove_history) = {2004, 5, 10};
    std::memset(&Save_Get(grow_time), 0xFF, sizeof(lbRTC_time));
    Save_Set(remove_animal_no, 255);
    mAN_set_new_comer_compress_data(nullptr, &p.personal_id, 0xE010);
    common_data.time.now_time.day = 21;
}

void BM_StartOfPlayVillagerSteps(benchmark::State& state) {
    if (!have_blocks(state)) return;
    const auto& data = blocks();
    for (auto _ : state) {
        state.PauseTiming();
        full_town(data);
        state.ResumeTiming();
        mNpc_ForceRemove();
        mAN_regist_add_npc();
        mNpc_Grow();
        mNpc_InitNpcData();
        mNpc_InitNpcList(common_data.npc_list, ANIMAL_NUM_MAX);
        mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), ANIMAL_NUM_MAX, 0);
        mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), -1);
        benchmark::DoNotOptimize(Save_Get(animals)[0].id.npc_id);
    }
}
// A fixed count: the town laid out before each pass, untimed, costs several
// times the steps measured.
BENCHMARK(BM_StartOfPlayVillagerSteps)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Loading a town: the 19 saved blocks decoded into their records.
void BM_DecodeSavedAddedVillagers(benchmark::State& state) {
    if (!have_blocks(state)) return;
    const auto& data = blocks();
    full_town(data);
    for (auto _ : state) {
        common_data.add_animal_decoded = 0;
        mAN_regist_add_npc_info();
        benchmark::DoNotOptimize(common_data.add_animal_decoded);
    }
}
BENCHMARK(BM_DecodeSavedAddedVillagers)->Unit(benchmark::kMicrosecond);

// The same 19 blocks through decode_szs alone.
void BM_DecodeSzsBlocks(benchmark::State& state) {
    if (!have_blocks(state)) return;
    const auto& data = blocks();
    std::vector<u8> out(mAN_OPEN_MAX);
    for (auto _ : state) {
        s32 total = 0;
        for (const auto& b : data) total += decode_szs(b.data(), mAN_DATA_SIZE, out.data(), mAN_OPEN_MAX);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecodeSzsBlocks)->Unit(benchmark::kMicrosecond);

// The schedules of a full town: fifteen villagers and the island villager,
// one of them sick.
void schedule_town() {
    common_data_init();
    std::memcpy(Save_Get(land_name), "Ivra  ", 6);
    Save_Set(land_id, 0x3042);
    common_data.time.now_time = {0, 0, 10, 20, 4, 5, 2004};
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = static_cast<u16>(0xE001 + i);
        a.id.land_id = 0x3042;
        std::memcpy(a.id.land_name, "Ivra  ", 6);
        a.id.looks = static_cast<u8>(i % 6);
        a.home_block_x = static_cast<u8>(1 + i % 5);
        a.home_block_z = static_cast<u8>(1 + i / 5);
    }
    mNpc_ClearSick(&Save_Get(sick_animal));
    mNpc_InitSickAnimal(&Save_Get(sick_animal), &Save_Get(animals)[4].id, &common_data.time.now_time);
    Home_info& home = Save_Get(homes)[0];
    home.island.animal = Save_Get(animals)[0];
    home.island.npc_day = {0xFFFF, 0xFF, 0xFF};
    common_data.island_home = &home;
    mNPS_set_all_schedule_area();
    mNPS_set_island_schedule_area(&home.island.animal);
}

// One frame's update, the time of day moving on by a second each frame.
void BM_ScheduleManagerPerFrame(benchmark::State& state) {
    schedule_town();
    s32 seconds = 0;
    for (auto _ : state) {
        common_data.time.now_sec = seconds;
        seconds = seconds + 1 < 86400 ? seconds + 1 : 0;
        mNPS_schedule_manager();
        benchmark::DoNotOptimize(common_data.npc_schedule[3].current_kind);
    }
    common_data.island_home = nullptr;
}
BENCHMARK(BM_ScheduleManagerPerFrame);

}  // namespace

PI_BENCH_MAIN();
