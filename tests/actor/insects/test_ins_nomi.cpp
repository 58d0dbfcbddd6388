// The flea: its effects in bursts while its host is shown, its end when the
// host is gone, the net taking it off the villager, and a released flea's
// hops.
#include "insect_rig.h"

#include "actors/m_clip.h"
#include "villagers/m_npc.h"

using namespace insect_rig;

namespace {

// Records what the flea tells the villagers' clip. The callback is a static function without an
// object, so its results are kept in static members. insect starts as a non-null dummy, so a
// recorded null must come from a call; SetUp resets only the call count.
struct NpcLog {
    static inline s32 calls = 0;
    static inline Actor* villager = nullptr;
    static inline Actor* insect = reinterpret_cast<Actor*>(1);
    static void set(Actor* v, Actor* i) {
        calls++;
        villager = v;
        insect = i;
    }
};

// Fixture with a host actor for the flea to sit on and a villagers' clip whose callback goes to
// NpcLog. The host counts as shown while its shadow_on is 1.
class Flea : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        std::memset(&host, 0, sizeof(host));
        host.fg_name = 0xE005;
        host.shape_info.shadow_on = 1;
        std::memset(&npc_clip, 0, sizeof(npc_clip));
        npc_clip.set_insect_actor = NpcLog::set;
        CLIP(CLIP_NPC) = &npc_clip;
        NpcLog::calls = 0;
    }
    void TearDown() override {
        CLIP(CLIP_NPC) = nullptr;
        Town::TearDown();
    }
    // With arg 0 the flea gets the host as its parent before the first step; a riding flea without
    // a parent is marked for removal. Any other arg makes a released flea, which has no host.
    Insect_actor& flea(s16 arg = 0) {
        Insect_actor& i = make(45, unit_centre(24, 24), arg);
        i.actor.move = aINM_actor_init;
        if (arg == 0) i.actor.parent = &host;
        step();
        return i;
    }
    // Effect kind 126 is the flea's own; other kinds in the list are not counted.
    s32 nomi_effects() const {
        s32 n = 0;
        for (const EffectMade& e : effects) n += e.kind == 126 ? 1 : 0;
        return n;
    }
    Actor host{};
    Npc_clip npc_clip{};
};

TEST_F(Flea, EffectsInBurstsWhileTheHostIsShown) {
    Insect_actor& f = flea();
    EXPECT_EQ(f.action, 2);
    EXPECT_EQ(f.actor.drawn, 0);
    struct Case {
        const char* what;
        bool shown;
        std::vector<f32> draws;
        s32 effects;
        s32 burst_after;
        f32 timer_after;
    };
    // The first frame shown makes the first effect and plans the next burst.
    const Case cases[] = {
        {"host hidden: nothing, timers stand", false, {}, 0, 0, 0.0f},
        {"first frame shown: a burst of three", true, {0.3f, 0.5f, 0.0f}, 1, 3, 60.0f},
    };
    for (const Case& c : cases) {
        effects.clear();
        host.shape_info.shadow_on = c.shown ? 1 : 0;
        {
            Draws d(c.draws);
            step();
        }
        EXPECT_EQ(nomi_effects(), c.effects) << c.what;
        EXPECT_EQ(f.s32_work4, c.burst_after) << c.what;
        EXPECT_FLOAT_EQ(f.f32_work2, c.timer_after) << c.what;
    }
    // The list was cleared before the last row, so this one entry belongs to the first shown
    // frame. The assert also protects the index below.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].arg0, 0);
    // Within the burst: 18 + 9r frames apart.
    f.f32_work2 = 1.0f;
    {
        // The timer of 1 runs out in this step. One effect of the burst is used up, 3 to 2, and
        // the next is due after 18 + 9 * 0.5 = 22.5 frames.
        Draws d{0.5f};
        step();
    }
    EXPECT_EQ(f.s32_work4, 2);
    EXPECT_FLOAT_EQ(f.f32_work2, 22.5f);
    // A burst of one.
    f.f32_work2 = 1.0f;
    // The last effect of a burst makes the flea plan anew. A draw of 0.6 misses the chance, so
    // only the pause is drawn after it and the count is 1 again.
    f.s32_work4 = 1;
    {
        Draws d{0.6f, 0.0f};
        step();
    }
    EXPECT_EQ(f.s32_work4, 1);
    // A burst follows with chance 0.4: a draw just under it bursts, from it
    // on there is one effect.
    const std::pair<f32, s32> chances[] = {{0.399f, 2}, {0.4f, 1}, {0.401f, 1}};
    for (const auto& [draw, burst] : chances) {
        f.f32_work2 = 1.0f;
        f.s32_work4 = 1;
        {
            // A burst takes three draws (chance, size, pause) and a single effect two. With a size
            // draw of 0.0 the burst has its smallest length, 2.
            Draws d(burst > 1 ? std::vector<f32>{draw, 0.0f, 0.0f} : std::vector<f32>{draw, 0.0f});
            step();
        }
        EXPECT_EQ(f.s32_work4, burst) << draw;
    }
}

TEST_F(Flea, GoneWithItsHost) {
    Insect_actor& f = flea();
    f.actor.parent = nullptr;
    step();
    // The flea is only flagged for removal; the step itself does not delete it.
    EXPECT_NE(f.insect_flags & aINS_FLAG_REMOVE, 0);
}

// Once netted, the flea is drawn, loses its parent and has the villager forget it. That last call
// goes through the clip, which may be absent.
TEST_F(Flea, NetTakesItOffTheVillager) {
    Insect_actor& f = flea();
    net_holds(f);
    {
        Draws d{0.5f};
        step();
    }
    EXPECT_EQ(f.action, 1);
    EXPECT_EQ(f.actor.drawn, 1);
    EXPECT_EQ(f.actor.parent, nullptr);
    EXPECT_EQ(NpcLog::calls, 1);
    EXPECT_EQ(NpcLog::villager, &host);
    // Null tells the villager that it carries no insect any more.
    EXPECT_EQ(NpcLog::insect, nullptr);
    // Without the villagers' clip the flea still leaves its host.
    CLIP(CLIP_NPC) = nullptr;
    Insect_actor& g = flea();
    net_holds(g);
    {
        Draws d{0.5f};
        step();
    }
    EXPECT_EQ(g.actor.parent, nullptr);
}

TEST_F(Flea, ReleasedFleaHopsWithASound) {
    // A pointer is used because the flea is made inside the block that holds its draws but is
    // needed after it.
    Insect_actor* f = nullptr;
    {
        Draws d{0.5f};
        f = &flea(1);
    }
    EXPECT_EQ(f->action, 1);
    EXPECT_FLOAT_EQ(f->actor.velocity.y, 4.0f);
    sounds.clear();
    // The sound belongs to the second frame in the air alone: the first is silent, and so is the
    // third after the log is cleared. Touching the ground then plays it again and draws for the
    // next hop.
    set_ground(false);
    step();
    EXPECT_FALSE(played(1137, false)) << "first frame in the air";
    step();
    EXPECT_TRUE(played(1137, false)) << "second frame in the air";
    sounds.clear();
    step();
    EXPECT_FALSE(played(1137, false));
    set_ground(true);
    {
        Draws d{0.5f};
        step();
    }
    EXPECT_TRUE(played(1137, false)) << "a landing";
}

}  // namespace
