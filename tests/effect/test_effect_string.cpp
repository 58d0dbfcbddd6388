// The screen string: where each of its two lines stands, and that any other
// number draws nothing.
#include "effect_scene.h"

#include "scenes/scene_neighbours.h"

using namespace effect_test;

TEST_F(PlainFieldScene, TheScreenStringStandsByItsLengthNearTheBottom) {
    struct Case {
        s16 number;
        s32 count;  // 0: nothing drawn
        f32 x;
    } cases[] = {{0, 10, 155.0f}, {1, 9, 155.5f}, {2, 0, 0.0f}, {-1, 0, 0.0f}, {300, 0, 0.0f}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(48, {1300, 0, 1300}, 1, 0, game(), 65535, c.number, 7);
        eEC_Effect* e = first_of(48);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->arg_a, 0) << "the number travels as the ct argument";
        EXPECT_EQ(e->arg_b, 0);
        const s32 before = mFont_recent_line_count;
        frame();
        if (c.count == 0) {
            EXPECT_EQ(mFont_recent_line_count, before) << c.number;
        } else {
            ASSERT_EQ(mFont_recent_line_count, before + 1) << c.number;
            const mFont_recent_line& line = mFont_recent_lines[before % MFONT_RECENT_LINES];
            EXPECT_EQ(line.count, c.count);
            EXPECT_FLOAT_EQ(line.x, c.x);
            EXPECT_FLOAT_EQ(line.y, 162.0f);
            EXPECT_EQ(line.r, 255);
            EXPECT_EQ(line.g, 200);
            EXPECT_EQ(line.b, 200);
            EXPECT_EQ(line.alpha, 200);
        }
        // A kill, by kind or of all the requester's, does not end it.
        eEC_Name2EffectKill(48, 65535);
        eEC_Name2EffectKillAll(65535);
        for (s32 i = 1; i < 19; i++) frame();
        EXPECT_NE(first_of(48), nullptr);
        frame();
        EXPECT_EQ(first_of(48), nullptr) << "20 frames";
    }
}
