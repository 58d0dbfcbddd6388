// The cloth mural: its sixteen panels loaded once, a debug change loaded
// only when it is new, shared buffers between two murals, and its height.
#include "actor_fixture.h"

#include "actor/field_actors/ac_mural.h"
#include "player/m_player_lib.h"
#include "services/m_debug.h"

#include <utility>
#include <vector>

namespace {

// Puts a recording function behind the aMural_load pointer, so that a mural's loads appear as
// panel and cloth numbers. The tests make murals and call their move function, steering it through
// three debug registers that are set to 0 before a mural is made.
std::vector<std::pair<s32, s32>> loads;  // (panel, cloth)
// The panel number is worked out from the address, which relies on the panels lying one after
// another at aMural_TEX_SIZE each: a pointer three sizes past the first gives 3.
s32 record_load(u8* tex, u8*, s32 cloth) {
    loads.push_back({(s32)((tex - aMural_texture[0]) / aMural_TEX_SIZE), cloth});
    return 1;
}

class Mural : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        new_Debug_mode();
        set_regs(0, 0, 0);
        loads.clear();
        aMural_load = record_load;
    }
    void TearDown() override {
        set_regs(0, 0, 0);
        // The pointer is global and outlives the test, so the real loader has to go back.
        aMural_load = mPlib_Load_PlayerTexAndPallet;
        PlayFixture::TearDown();
    }
    void set_regs(s16 v, s16 p, s16 c) {
        debug_mode->r[aMural_REG_VALUE] = v;
        debug_mode->r[aMural_REG_PANEL] = p;
        debug_mode->r[aMural_REG_CLOTH] = c;
    }
    Mural_actor* make_mural(f32 y) {
        return reinterpret_cast<Mural_actor*>(
            Actor_info_make_actor(info(), play(), aMR_MURAL_PROFILE, 10.0f, y, 20.0f, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1));
    }
};

TEST_F(Mural, PanelsLoadOnceAndDebugChangesWhenNew) {
    Mural_actor* m = make_mural(3.0f);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(loads.size(), 16u);
    for (s32 i = 0; i < 16; i++) {
        EXPECT_EQ(loads[i], std::make_pair(i, i));
        EXPECT_EQ(m->panel[i].texture, aMural_texture[i]);
        EXPECT_EQ(m->panel[i].palette, aMural_palette[i]);
    }
    loads.clear();
    for (s32 f = 0; f < 5; f++) m->actor.move(&m->actor, play());
    EXPECT_TRUE(loads.empty());  // the registers at rest name what panel 0 holds
    EXPECT_FLOAT_EQ(m->actor.world.position.y, 140.0f);
    // The cases build on one another. Cloth 40 on panel 3 loads once and not again, but loads anew
    // when the value changes from 1 to 0. Value 2, panels -1 and 16 and cloths -1 and 255 are
    // refused; panel 15 with cloth 254 is accepted.
    const struct {
        s16 v, p, c;
        bool loads;
    } cases[] = {
        {1, 3, 40, true}, {1, 3, 40, false}, {0, 3, 40, true}, {2, 3, 41, false}, {1, 16, 41, false},
        {1, -1, 41, false}, {1, 15, 255, false}, {1, 15, 254, true}, {1, 15, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << " " << c.p << " " << c.c);
        loads.clear();
        set_regs(c.v, c.p, c.c);
        m->actor.move(&m->actor, play());
        ASSERT_EQ(loads.size(), c.loads ? 1u : 0u);
        if (c.loads) {
            EXPECT_EQ(loads[0], std::make_pair((s32)c.p, (s32)c.c));
            EXPECT_EQ(m->panel[c.p].value, c.v);
        }
    }
}

TEST_F(Mural, TwoMuralsShareTheirPanels) {
    Mural_actor* a = make_mural(0.0f);
    Mural_actor* b = make_mural(50.0f);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (s32 i = 0; i < 16; i++) EXPECT_EQ(a->panel[i].texture, b->panel[i].texture);
    b->actor.move(&b->actor, play());
    EXPECT_FLOAT_EQ(b->actor.world.position.y, 140.0f);
    a->actor.draw(&a->actor, play());
}

}  // namespace
