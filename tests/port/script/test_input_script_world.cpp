// What the input script reads of the running game: a villager's house from
// its record, an NPC from the play scene's list.
#include "pc_input_script_internal.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "pc_input_script_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include "villagers/m_npc_record_types.h"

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

// SEEK and TOUCHNPC find an NPC by its name id: the first in the play
// scene's NPC list; none outside the play scene.
TEST(InputScriptWorld, AnNpcIsFoundByItsNameInThePlayScene) {
    static Game_play play;
    std::memset(static_cast<void*>(&play), 0, sizeof play);
    play.game.exec = play_main;
    Actor first{}, second{}, twin{};
    first.fg_name = 0xD014;
    second.fg_name = 0xE0B8;
    second.world.position = {2380.0f, 12.0f, 1730.0f};
    twin.fg_name = 0xE0B8;
    twin.world.position = {1.0f, 2.0f, 3.0f};
    first.next = &second;
    second.next = &twin;
    play.actor_info.list[ACTOR_PART_NPC].head = &first;
    Game* kept = gamePT;
    gamePT = &play.game;
    const PCScriptWorld* w = pc_input_script_real_world();
    f32 pos[3] = {-1, -1, -1};
    ASSERT_EQ(w->npc_pos(0xE0B8, pos), 1);
    EXPECT_EQ(pos[0], 2380.0f);
    EXPECT_EQ(pos[1], 12.0f);
    EXPECT_EQ(pos[2], 1730.0f);
    EXPECT_EQ(w->npc_pos(0xE0B9, pos), 0);
    EXPECT_EQ(w->npc_pos(0, pos), 0);
    play.game.exec = nullptr;
    EXPECT_EQ(w->npc_pos(0xE0B8, pos), 0) << "not in the play scene";
    gamePT = kept;
}

}  // namespace
