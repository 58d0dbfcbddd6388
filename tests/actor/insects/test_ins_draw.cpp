// The ant's and the bee swarm's drawing into the translucent list: the
// lit, fogged preset, the highlight for the creature's place, then the
// ant's material animation bound through its records (its segment gets a
// scroll list, not the entry's bytes) and the swarm's primitive colour.
#include "actor_fixture.h"
#include "disc_chain.h"
#include "actor/insects/ac_ins_ant.h"
#include "actor/insects/ac_ins_bee.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/evw_anime.h"
#include "graphics/m_disc_store.h"

#include <cstring>
#include <memory>
#include <vector>

extern Evw_Anime act_ant_evw_anime[1];
extern Gfx act_ant_model[32];

using namespace actor_test;

namespace {

class CreatureDraw : public PlayFixture {
protected:
    // The commands an actor's draw put into the translucent list.
    std::vector<Gfx> translucent_of(Actor* actor, mActor_proc draw) {
        THA_GA* xlu = &graph_class.polygon_translucent_thaga;
        Gfx* start = THA_GA_getHeadPtr(xlu);
        draw(actor, play());
        return std::vector<Gfx>(start, THA_GA_getHeadPtr(xlu));
    }
    static std::vector<u32> opcodes(const std::vector<Gfx>& list) {
        std::vector<u32> out;
        for (const Gfx& g : list) out.push_back(static_cast<u32>(g.w0 >> 24));
        return out;
    }
};

TEST_F(CreatureDraw, TheAntIsHighlightedAndItsMaterialAnimationScrolls) {
    // The disc's entry: a one-tile scroll record in the shared store.
    auto* scroll = reinterpret_cast<EVW_ANIME_SCROLL*>(disc_evw_store);
    *scroll = {2, 1, 32, 32};
    act_ant_evw_anime[0] = {-1, 0, EVW_ANIME_TYPE_SCROLL1, {}, scroll};
    auto ant = std::make_unique<Ant_actor>();
    std::memset(ant.get(), 0, sizeof(Ant_actor));
    ant->actor.world.position = {100.0f, 10.0f, 100.0f};
    ant->actor.scale = {0.01f, 0.01f, 0.01f};
    ant->alpha = 200;
    play()->frame_counter = 4;
    const std::vector<Gfx> list = translucent_of(&ant->actor, Ant_Profile.draw);
    // Preset; highlight (two look-at lights, a sync, the tile); segment 8;
    // matrix; black at the ant's alpha; the model.
    EXPECT_EQ(opcodes(list), (std::vector<u32>{0xDE, 0xDC, 0xDC, 0xE7, 0xF2, 0xDB, 0xDA, 0xFA, 0xDE}));
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(static_cast<u32>(list[5].w0), 0xDB060020u);
    const Gfx* bound = reinterpret_cast<const Gfx*>(list[5].w1);
    EXPECT_NE(bound, reinterpret_cast<const Gfx*>(act_ant_evw_anime));
    // The scroll at frame 4: x 8.
    EXPECT_EQ(static_cast<u32>(bound[0].w0), 0xF2000000u | (8u << 11) | 31u);
    EXPECT_EQ(static_cast<u32>(list[7].w1), 200u);
    act_ant_evw_anime[0] = {-1, 0, EVW_ANIME_TYPE_SCROLL1, {}, nullptr};
    std::memset(disc_evw_store, 0, sizeof(EVW_ANIME_SCROLL));

    // Not placed: nothing at all.
    ant->actor.world.position.x = -1.0f;
    EXPECT_TRUE(translucent_of(&ant->actor, Ant_Profile.draw).empty());
}

// The ant's model is called only when it ends in its object: one left
// without its end is not called, the ant's other commands still go out, and
// it is named once however often the ant is drawn.
TEST_F(CreatureDraw, TheAntsModelWithoutItsEndIsNotCalledAndNamedOnce) {
    const Gfx kept = act_ant_model[0];
    for (Gfx& g : act_ant_model) g = {0, 0};  // no-ops, and no end after them
    auto ant = std::make_unique<Ant_actor>();
    std::memset(ant.get(), 0, sizeof(Ant_actor));
    ant->actor.world.position = {100.0f, 10.0f, 100.0f};
    ant->actor.scale = {0.01f, 0.01f, 0.01f};
    disc_chain::RefusalLog log;
    for (s32 f = 0; f < 2; f++) {
        const std::vector<Gfx> list = translucent_of(&ant->actor, Ant_Profile.draw);
        ASSERT_FALSE(list.empty());
        for (const Gfx& g : list)
            EXPECT_NE(g.w1, static_cast<u64>(reinterpret_cast<uintptr_t>(act_ant_model))) << std::hex << g.w0;
    }
    EXPECT_EQ(log.refusals(), std::vector<std::string>{"[PC] ant's model does not fit its tables; not used"});
    act_ant_model[0] = kept;
}

TEST_F(CreatureDraw, TheSwarmIsHighlightedBeforeItsColour) {
    auto bee = std::make_unique<Bee_actor>();
    std::memset(bee.get(), 0, sizeof(Bee_actor));
    bee->actor.world.position = {100.0f, 40.0f, 100.0f};
    bee->alpha = 90;
    const std::vector<Gfx> list = translucent_of(&bee->actor, Bee_Profile.draw);
    const std::vector<u32> ops = opcodes(list);
    ASSERT_GE(ops.size(), 7u);
    // Preset; highlight; black at the swarm's alpha; segment 8 the scroll.
    EXPECT_EQ(std::vector<u32>(ops.begin(), ops.begin() + 7),
              (std::vector<u32>{0xDE, 0xDC, 0xDC, 0xE7, 0xF2, 0xFA, 0xDB}));
    EXPECT_EQ(static_cast<u32>(list[5].w1), 90u);
    EXPECT_EQ(static_cast<u32>(list[6].w0), 0xDB060020u);
}

}  // namespace

// The swarm's work table holds the root and its eight joints (3 + 3 x 8
// values) and it draws with four matrices a frame: eight joints, four drawn,
// are built and drawn; a ninth joint past the table, or a fifth drawn joint
// past the matrices, and nothing is built or drawn, and it is named once.
TEST_F(CreatureDraw, TheSwarmBuildsOnlyASkeletonItsTablesHold) {
    static_assert(sizeof(Bee_actor::joint_work) / sizeof(s16) == 3 + 3 * aBEE_JOINT_NUM, "the root and 8 joints");
    extern cKF_Skeleton_R cKF_bs_r_act_bee;
    extern cKF_Animation_R cKF_ba_r_act_bee;
    struct Case {
        u8 joints, drawn;
        bool fits;
    } cases[] = {{8, 4, true}, {9, 4, false}, {8, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.joints) << " joints, " << int(c.drawn) << " drawn");
        disc_chain::DiscChain chain(&cKF_bs_r_act_bee, &cKF_ba_r_act_bee, c.joints, 180, c.drawn);
        disc_chain::RefusalLog log;
        for (s32 made = 0; made < 2; made++) {
            auto bee = std::make_unique<Bee_actor>();
            std::memset(bee.get(), 0, sizeof(Bee_actor));
            Bee_Profile.ct(&bee->actor, play());
            bee->actor.world.position = {100.0f, 40.0f, 100.0f};
            THA_GA* opa = &graph_class.polygon_opaque_thaga;
            const Gfx* start = THA_GA_getHeadPtr(opa);
            Bee_Profile.draw(&bee->actor, play());
            EXPECT_EQ(bee->skeleton.skeleton, c.fits ? &cKF_bs_r_act_bee : nullptr);
            EXPECT_EQ(chain.calls(start, THA_GA_getHeadPtr(opa)), c.fits ? c.drawn : 0);
            // The swarm's appearance marks a swarm out in the town; the
            // tests after this one expect a town without one.
            common_data.bee_out = 0;
        }
        EXPECT_EQ(log.refusals(), c.fits ? std::vector<std::string>{}
                                         : std::vector<std::string>{
                                               "[PC] bee swarm's skeleton does not fit its tables; not used"});
    }
}
