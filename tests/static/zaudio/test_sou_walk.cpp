/*
 * Plays footsteps and reads the chosen labels back from the log on stdout, which each test
 * captures around its calls. A label is a floor's base plus offsets: 10 for the other foot, 20 for
 * a variant and 40 while the player runs. The last test looks at the trigger slots in sou_pc_bss
 * instead of the log.
 */
#include "zaudio_fixture.h"

#include <cstdio>
#include <cstring>

using zaudio_test::Sound;

namespace {

// The final labels of the logged steps, in order.
std::vector<u16> steps_in(const std::string& log) {
    std::vector<u16> v;
    const char* key = "[WALK_SE] final_id=0x";
    // Exactly four hex digits are read after the key: "0x4201" gives 16897. The search resumes one
    // character on, so each line is found once.
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1))
        v.push_back(static_cast<u16>(std::stoul(log.substr(at + strlen(key), 4), nullptr, 16)));
    return v;
}

class Walk : public Sound {
protected:
    void SetUp() override {
        Sound::SetUp();
        // In scene mode 0 even the player's steps are dropped, so a mode that lets them through is
        // set first.
        sou_scene_mode = 2;
    }
};

}  // namespace

TEST_F(Walk, FeetAlternateAndVariantsNeverRunTwice) {
    const u16 L = 16897;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 400; i++) Na_PlyWalkSe(L, 0, 10.0f);
    const auto steps = steps_in(testing::internal::GetCapturedStdout());
    ASSERT_EQ(steps.size(), 400u);
    int variants = 0;
    bool last_variant = false;
    for (size_t i = 0; i < steps.size(); i++) {
        // A label below L wraps to a large value here and fails the checks on the offset.
        const u16 off = static_cast<u16>(steps[i] - L);
        const bool variant = off >= 20;
        if (i % 2 == 0)
            ASSERT_TRUE(off == 0 || off == 20) << i << " " << off;
        else
            ASSERT_TRUE(off == 10 || off == 30) << i << " " << off;
        ASSERT_FALSE(variant && last_variant) << i;
        variants += variant;
        last_variant = variant;
    }
    // One in five of 400 steps is about 80, so 20 leaves wide room for chance.
    EXPECT_GT(variants, 20) << "about one step in five is a variant";
}

TEST_F(Walk, RunnersAndRooms) {
    Na_PlayerStatusLevel(3, 5.0f);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 8; i++) Na_PlyWalkSeRoom(26, 0, 10.0f);
    Na_NpcWalkSe(16897, 0, 10.0f);
    auto steps = steps_in(testing::internal::GetCapturedStdout());
    ASSERT_EQ(steps.size(), 9u);
    for (int i = 0; i < 8; i++) {
        // Floor 26 has the base 17161; running makes it 17201, and foot and variant add up to 30
        // more.
        const int off = steps[i] - (17126 + 35 + 40);
        EXPECT_TRUE(off == 0 || off == 10 || off == 20 || off == 30) << off;
    }
    EXPECT_GE(steps[8], 16897 + 40) << "a villager's step while the player runs";
}

TEST_F(Walk, WhoIsHeardWhere) {
    struct Case {
        u8 scene;
        int who;  // 0 player, 1 villager outdoors, 2 villager indoors
        bool heard;
    } cases[] = {{12, 0, true}, {12, 1, false}, {14, 2, false}, {14, 1, true}, {0, 0, false}, {2, 2, true}};
    for (const Case& c : cases) {
        sou_scene_mode = c.scene;
        testing::internal::CaptureStdout();
        if (c.who == 0) Na_PlyWalkSe(16897, 0, 10.0f);
        if (c.who == 1) Na_NpcWalkSe(16897, 0, 10.0f);
        if (c.who == 2) Na_NpcWalkSeRoom(3, 0, 10.0f);
        EXPECT_EQ(steps_in(testing::internal::GetCapturedStdout()).size(), c.heard ? 1u : 0u)
            << int(c.scene) << " " << c.who;
    }
}

TEST_F(Walk, FloorsOutsideTheTableAreDropped) {
    testing::internal::CaptureStdout();
    Na_NpcWalkSeRoom(255, 0, 10.0f);
    Na_NpcWalkSeRoom(89, 0, 10.0f);
    Na_PlyWalkSeRoom(89, 0, 10.0f);
    Na_FloorTrgStart(200, 0, 10.0f);
    Na_PlyWalkSeRoom(255, 0, 10.0f);  // the player's "no floor data"
    const auto steps = steps_in(testing::internal::GetCapturedStdout());
    ASSERT_EQ(steps.size(), 1u);
    // 16920 is the variant. The first foot is still due, so the dropped floor 89 did not advance
    // it.
    EXPECT_TRUE(steps[0] == 16900 || steps[0] == 16920);
}

TEST_F(Walk, AStepAtTheRadiusIsSilentButTakesASlot) {
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
    Na_PlyWalkSe(16897, 0, SOU_ONGEN_AREA1);
    EXPECT_NE(sou_pc_bss.trg[0].num, 0);
    EXPECT_FLOAT_EQ(sou_pc_bss.trg[0].vol, 0.0f);
    // Just past the radius no slot is taken, so the limit itself still counts as inside.
    Na_PlyWalkSe(16897, 0, SOU_ONGEN_AREA1 + 1.0f);
    EXPECT_EQ(sou_pc_bss.trg[1].num, 0);
}
