// The screen string: where each of its two lines stands, that any other
// number draws nothing, and the Korean patch's texts and lengths in their
// place.
#include "effect_scene.h"
#include "ko_module_fixture.h"

#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"
#include "scenes/scene_neighbours.h"

#include <string>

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

// A patched module whose data section points string 0's text into the added
// section (its length word 6) and string 1's at the section's last 4 bytes
// with a length past them; a second module gives string 1 a length only.
TEST_F(PlainFieldScene, InKoreanModeTheScreenStringTakesThePatchsTextAndLength) {
    using namespace ko_module_fixture;
    constexpr u32 kS5 = 394464, kText = 1000;
    std::vector<u8> s7(kS7, 0);
    const std::string korean = codes(u"한국말");
    std::memcpy(&s7[kText], korean.data(), korean.size());
    std::vector<u8> patched = module(8, kS5, kS7, data_pointers({{394428, 7, kText}, {394452, 7, kS7 - 4}}), s7);
    put_s5(patched, 8, 394432, 6);
    put_s5(patched, 8, 394456, 50);
    std::vector<u8> length_only = module(8, kS5, kS7, {}, s7);
    put_s5(length_only, 8, 394456, 40);
    struct Case {
        const std::vector<u8>* module;
        s16 number;
        std::string text;
        f32 x;
    } cases[] = {
        {&patched, 0, korean, 157.0f},
        {&patched, 1, std::string(4, '\0'), 158.0f},  // no further than the section's end
        {&length_only, 1, "", 155.5f},                // its own text: no more than its own 9
        {&length_only, 0, "", 155.0f},                // the section's word there, past its own 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        pc_ko_mode_reset();
        pc_ko_init_module(c.module->data(), c.module->size());
        ASSERT_EQ(g_pc_ko_mode, 1);
        eEC_InitEffectControlWork();
        eEC_request(48, {1300, 0, 1300}, 1, 0, game(), 65535, c.number, 7);
        const s32 before = mFont_recent_line_count;
        frame();
        ASSERT_EQ(mFont_recent_line_count, before + 1);
        const mFont_recent_line& line = mFont_recent_lines[before % MFONT_RECENT_LINES];
        EXPECT_FLOAT_EQ(line.x, c.x);
        if (!c.text.empty()) {
            ASSERT_EQ(line.count, static_cast<s32>(c.text.size()));
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(line.text), c.text.size()), c.text);
        }
    }
    pc_ko_mode_reset();
}
