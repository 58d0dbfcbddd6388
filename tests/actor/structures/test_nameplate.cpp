// The nameplate: a talk only from the front within 45 degrees, naming the
// villager whose house it stands at.
#include "building_rig.h"

#include "actor/structures/ac_nameplate.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "services/m_controller.h"

#include <cstring>
#include <string>
#include "villagers/m_npc_record_types.h"

using namespace structure_bench;

// Each test puts one plate on the bench through plate(), which also runs its first move, and then
// drives it by hand. One test walks a table of player offsets and angles and reads back the chosen
// message. The other calls the talk setup directly and reads the first free string of the message
// window. The villager records in the save are shared by both and are zeroed before and after each
// test.
extern Actor_profile actor_profile_165;

namespace {

class Nameplate : public building_rig::BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        actor_dlftbls[aNP_PROFILE_ID].profile = &actor_profile_165;
        std::memset(Save_Get(animals), 0, sizeof(Save_Get(animals)));
    }
    void TearDown() override {
        std::memset(Save_Get(animals), 0, sizeof(Save_Get(animals)));
        BuildingBench::TearDown();
    }
    Actor* plate(s32 ux, s32 uz) {
        const xyz_t c = centre(ux, uz);
        Actor* a = make(aNP_PROFILE_ID, aNP_NAME, -1, -1, c.x, c.z);
        if (a != nullptr) a->move(a, play());
        return a;
    }
};

TEST_F(Nameplate, TalksOnlyFromTheFrontWithin45Degrees) {
    Actor* a = plate(20, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(item_at(20, 20), aNP_UNIT_ITEM);
    // A full turn is 0x10000, so 0x2000 is 45 degrees and the limit is exclusive: 0x1FFF still
    // talks, 0x2000 does not. The rows with 0.5 and -0.5 put the front's edge at the plate's own
    // z.
    struct Case {
        f32 dz;
        s16 angle;
        s32 msg;
    } cases[] = {
        {40.0f, 0, aNP_MSG},      {0.5f, 0, aNP_MSG},       {-0.5f, 0, -1},
        {40.0f, 0x1FFF, aNP_MSG}, {40.0f, -0x1FFF, aNP_MSG}, {40.0f, 0x2000, -1},
        {40.0f, -0x2000, -1},
    };
    for (const Case& c : cases) {
        player({a->world.position.x, 0.0f, a->world.position.z + c.dz}, (s16)0x8000);
        // Written over by hand, so the angle of a row does not depend on where the player stands.
        a->player_angle_y = c.angle;
        play()->game.pads[0].pressed.button = BUTTON_A;
        a->move(a, play());
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(a), c.msg) << c.dz << " " << c.angle;
    }
}

TEST_F(Nameplate, TheTalkNamesTheVillagerOfTheHouse) {
    Actor* a = plate(20, 20);
    Animal_info& v = Save_Get(animals)[3];
    v.id.npc_id = 0xE005;
    // The literal is split because e is a hex digit and would be read into the \x7F escape. That
    // byte comes out as a space in the window's text.
    std::memcpy(v.id.name, "Bix\x7F" "ey", 6);
    v.home_block_x = 1;
    v.home_block_z = 1;
    v.home_ut_x = 5;  // one unit to the +x side of the plate
    v.home_ut_z = 4;
    aNP_set_talk_info(a);
    // A reference to the window's own slot, so the check after the second call sees the new
    // contents without fetching it again.
    const mMsg_FreeStr& f = mMsg_Get_base_window_p()->free_str[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.str), (size_t)f.len), "Bix ey")
        << "the name reaches the window as text";
    // No villager there: no name, and no blanks in its place.
    v.home_ut_x = 9;
    aNP_set_talk_info(a);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.str), (size_t)f.len), "");
}

}  // namespace
