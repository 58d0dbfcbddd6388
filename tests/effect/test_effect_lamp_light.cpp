// The room's lamp: the rule chosen by room, the switch at the hours' edges,
// the colour's ease on and off (blue included), and the light's place in
// the scene's list.
#include "effect_scene.h"

#include "effect/ef_lamp_light.h"

using namespace effect_test;

namespace {

// The lamp actor is a plain member here, and the tests call its profile's ct, move and dt by hand.
// built_ records whether ct has run without a matching dt.
class LampScene : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        std::memset(&lamp_, 0, sizeof(lamp_));
        common_data.room_light_on = 0;
    }
    void TearDown() override {
        // After ct the play's lamp_light_p points into lamp_, so a built lamp has to be taken down
        // before this fixture's storage goes.
        if (built_) actor_profile_7.dt(&lamp_.actor, play());
        common_data.field_type = 0;
        common_data.room_light_on = 0;
        field_.reset();
        EffectScene::TearDown();
    }
    void room(u8 type, u16 id) {
        // Resetting first destroys the old builder before the new one is constructed. Assignment
        // alone would construct the new one first and run the old destructor after it.
        field_.reset();
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        field_->id(id);
        common_data.field_type = type;
    }
    void make_lamp() {
        actor_profile_7.ct(&lamp_.actor, play());
        built_ = true;
    }
    void step() { actor_profile_7.move(&lamp_.actor, play()); }
    const u8* colour() const { return lamp_.light.lights.diffuse.color; }
    Lamp_Light_actor lamp_{};
    bool built_ = false;
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

s32 hms(s32 h, s32 m, s32 s) { return h * 3600 + m * 60 + s; }

}  // namespace

TEST_F(LampScene, TheRoomChoosesTheRuleAndTheClockTheSwitch) {
    struct Case {
        u8 type;
        u16 id;
        s32 sec;
        u8 seated;
        s32 on;
    };
    // Neighbouring ids separate the rules: at 23:00 room 0x6002 is off like the player's room,
    // while 0x6004 is on. Pairs one second apart, such as 17:59:59 and 18:00:00, pin each edge.
    const Case cases[] = {
        {1, 0x6000, hms(17, 59, 59), 0, 0}, {1, 0x6000, hms(18, 0, 0), 0, 1}, {1, 0x6000, hms(22, 59, 59), 0, 1},
        {1, 0x6000, hms(23, 0, 0), 0, 0},   {1, 0x1234, hms(3, 0, 0), 0, 0},
        // House rooms by id follow the player's room.
        {3, 0x6002, hms(23, 0, 0), 0, 0},   {2, 0x6003, hms(20, 0, 0), 0, 1},
        // Any other room: 18:00 to 5:59:59.
        {3, 0x6004, hms(23, 0, 0), 0, 1},   {3, 0x4000, hms(5, 59, 59), 0, 1}, {2, 0x4000, hms(6, 0, 0), 0, 0},
        {3, 0x5fff, hms(17, 59, 59), 0, 0},
        // The opening demo's rooms: on until the villager sits, at any hour.
        {3, 0x5000, hms(12, 0, 0), 0, 1},   {2, 0x5001, hms(12, 0, 0), 1, 0}, {3, 0x5001, hms(20, 0, 0), 1, 0},
        // Outdoors, and an unknown field type: off.
        {0, 0x5000, hms(20, 0, 0), 0, 0},   {7, 0x6000, hms(20, 0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        room(c.type, c.id);
        time_of_day(c.sec);
        common_data.room_light_on = c.seated;
        // The switch is worked out without constructing the lamp, so built_ stays false and
        // TearDown skips dt.
        eLL_ctrl_light_sw(&lamp_.actor);
        EXPECT_EQ(lamp_.light_sw, c.on) << (int)c.type << " " << std::hex << c.id << std::dec << " " << c.sec;
    }
}

TEST_F(LampScene, TheLightEasesOnByEightEightFourAndOffByOne) {
    room(1, 0x6000);
    time_of_day(hms(17, 59, 59));
    make_lamp();
    EXPECT_EQ(play()->kankyo.lamp_light_p, &lamp_.light);
    EXPECT_EQ(lamp_.light.lights.diffuse.y, 80);
    step();
    EXPECT_EQ(colour()[0] | colour()[1] | colour()[2], 0) << "off at 17:59:59";
    time_of_day(hms(18, 0, 0));
    step();
    EXPECT_EQ(colour()[0], 8);
    EXPECT_EQ(colour()[1], 8);
    EXPECT_EQ(colour()[2], 4);
    // Forty steps in all. Red and green reach 200 on the 25th; blue would reach 152 on the 38th
    // and has to be held at 150.
    for (s32 f = 1; f < 40; f++) step();
    EXPECT_EQ(colour()[0], 200);
    EXPECT_EQ(colour()[1], 200);
    EXPECT_EQ(colour()[2], 150) << "holds at the on colour";
    time_of_day(hms(23, 0, 0));
    step();
    EXPECT_EQ(colour()[0], 199);
    EXPECT_EQ(colour()[2], 149) << "blue falls too";
    // Two hundred falling steps in all. Blue starts at 150 and so reaches 0 fifty steps before
    // red, and must stay there instead of wrapping round to 255.
    for (s32 f = 1; f < 200; f++) step();
    EXPECT_EQ(colour()[0] | colour()[1] | colour()[2], 0) << "black after 200 frames";
    actor_profile_7.dt(&lamp_.actor, play());
    // TearDown would otherwise call dt a second time on the same lamp.
    built_ = false;
    EXPECT_EQ(play()->kankyo.lamp_light_p, nullptr);
}
