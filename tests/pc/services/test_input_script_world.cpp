// What the input script reads of the running game: a villager's house from
// its record.
#include "pc_input_script_internal.h"
#include "frame/m_common_data.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(InputScriptWorld, AVillagersHouseIsTheCentreOfItsHouseUnit) {
    Animal_info* animals = Save_Get(animals);
    const Animal_info kept[3] = {animals[0], animals[1], animals[2]};
    std::memset(animals, 0, 3 * sizeof(Animal_info));
    animals[0].id.npc_id = 0xE011;
    animals[0].home_block_x = 0xFF;  // no house yet
    animals[0].home_block_z = 0xFF;
    animals[2].id.npc_id = 0xE012;
    animals[2].home_block_x = 3;
    animals[2].home_block_z = 2;
    animals[2].home_ut_x = 6;
    animals[2].home_ut_z = 9;  // the row in front of the house
    const PCScriptWorld* w = pc_input_script_real_world();
    f32 x = -1, z = -1;
    ASSERT_EQ(w->villager_home(0xE012, &x, &z), 1);
    EXPECT_FLOAT_EQ(x, 640.0f * 3 + 40.0f * 6 + 20.0f);
    EXPECT_FLOAT_EQ(z, 640.0f * 2 + 40.0f * 8 + 20.0f);
    EXPECT_EQ(w->villager_home(0xE011, &x, &z), 0);
    EXPECT_EQ(w->villager_home(0xE013, &x, &z), 0);
    EXPECT_EQ(w->villager_home(0, &x, &z), 0);
    for (s32 i = 0; i < 3; i++) animals[i] = kept[i];
}

}  // namespace
