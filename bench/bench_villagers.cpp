// The villagers of a full town: the per-frame schedule update of fifteen
// villagers and the island villager, one of them sick.
#include "frame/m_common_data.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_sick.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

void full_town() {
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
    full_town();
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

BENCHMARK_MAIN();
