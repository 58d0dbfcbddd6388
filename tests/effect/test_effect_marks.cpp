/*
 * Checks the one-shot marks: how long each lives, where it sits, which sounds it plays and which
 * further effects it asks for. The tests share one pattern: place the player, build the scene,
 * send a request, then step frames and read the slot, the drawn commands or the logs of sounds and
 * requests. Those logs keep growing, so they are cleared before a step whose own output matters.
 * Placement depends on the difference between the requested angle and the camera's, so the camera
 * is set before the request. Where a result is random, the generator is seeded twice so that the
 * test can work out the same value first.
 */
#include "effect_scene.h"
#include "services/m_lib.h"

using namespace effect_test;

extern Gfx ef_shock01_00_modelT[], ef_takurami01_yoko_modelT[], ef_takurami01_yoko_modelT2[];

namespace {

constexpr u16 kVillager = 0xE00A;

// Keeps the order of playing, so comparing with a list checks the order as well as the numbers.
std::vector<u16> sound_numbers() {
    std::vector<u16> out;
    for (const Sound& s : sounds()) out.push_back(s.num);
    return out;
}

}  // namespace

TEST_F(EffectScene, OneShotMarksLiveTheirLivesWithTheirSounds) {
    place_player({0, 0, 0});
    build();
    record_requests();
    struct Case {
        s16 kind;
        s16 life;
        // Sounds played inside the request itself, and those played by the first frame after it. A
        // sound that came one step early or late would land in the wrong list.
        std::vector<u16> at_make, first_frame;
        // With the angle 0x4000, kind 6 moves 7 forward along x and 15 up, while kind 7 moves 3
        // back and 15 up.
        xyz_t pos;  // made at (0, 40, 0) facing +x
    } cases[] = {
        {0, 14, {}, {45}, {0, 40, 0}},
        {2, 40, {311}, {}, {0, 40, 0}},
        {4, 56, {}, {44}, {0, 40, 0}},
        {6, 72, {}, {47}, {7, 55, 0}},
        {7, 72, {331}, {}, {-3, 55, 0}},
        {27, 72, {}, {46}, {0, 64, 0}},
        {28, 12, {}, {}, {0, 64, 0}},
        {46, 10, {}, {}, {0, 110, 0}},
    };
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        sounds().clear();
        eEC_request(c.kind, {0, 40, 0}, 1, 0x4000, game(), kVillager, 3, 4);
        eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->timer, c.life) << c.kind;
        // The request passes 3 and 4, yet the slot must hold 0: these kinds do not keep the
        // caller's arg_a.
        EXPECT_EQ(e->arg_a, 0) << c.kind;
        EXPECT_EQ(e->item_name, kVillager);
        EXPECT_TRUE(near(e->position, c.pos, 1e-3f)) << c.kind;
        EXPECT_EQ(sound_numbers(), c.at_make) << c.kind;
        sounds().clear();
        frame();
        EXPECT_EQ(sound_numbers(), c.first_frame) << c.kind;
        // One frame has already run, so a life of 10 is seen alive after frames 1 to 9 and gone
        // after the 10th.
        for (s32 i = 1; i < c.life - 1; i++) {
            frame();
            EXPECT_EQ(first_of(c.kind), e) << c.kind << " frame " << i;
        }
        frame();
        EXPECT_EQ(first_of(c.kind), nullptr) << c.kind;
    }
    // The cross's sound is the system's, not positional.
    sou_last_sys_trg_num = 0;
    // The number is zeroed just before, because the last case above was also kind 46 and a value
    // left from it would pass. This also explains why that case lists no sounds.
    eEC_request(46, {0, 0, 0}, 1, 0, game(), kVillager + 1, 0, 0);
    EXPECT_EQ(sou_last_sys_trg_num, 4106);
}

TEST_F(EffectScene, MarksSitBesideTheHeadByTheCameraAngle) {
    place_player({0, 0, 0});
    build();
    struct Case {
        s16 kind;
        u16 rel;
        f32 offset_x;
    } cases[] = {
        {2, 32766, -10}, {2, 32767, 10}, {2, 0, -10}, {2, 65535, 10},
        {4, 32767, -16}, {4, 32768, 16}, {4, 0, -16},
    };
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        camera(0x1000, {0, 0, 0}, {0, 100, -300});
        // The camera's angle is added so that the difference is rel again. For 65535 the sum wraps
        // to 0x0FFF, and 0x0FFF - 0x1000 is 0xFFFF once more.
        eEC_request(c.kind, {0, 40, 0}, 1, static_cast<s16>(c.rel + 0x1000), game(), kVillager, 0, 0);
        eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_FLOAT_EQ(e->offset.x, c.offset_x) << c.kind << " rel " << c.rel;
        if (c.kind == 4) { EXPECT_FLOAT_EQ(e->offset.y, 12.0f); }
    }
}

TEST_F(EffectScene, ShockGrowsThenFadesAndKeepsItsLastFrame) {
    place_player({0, 0, 0});
    build();
    eEC_request(0, {0, 0, 0}, 2, 0, game(), 65535, 0, 0);
    eEC_Effect* e = first_of(0);
    EXPECT_TRUE(near(e->offset, {0, 4, 6}));
    std::vector<u64> colours;
    // Kind 0 lives 14 frames and the 14th frees it, so 13 frames have something to draw.
    for (s32 i = 0; i < 13; i++) {
        frame();
        const auto xlu = translucent();
        ASSERT_EQ(xlu.size(), 5u);  // the two presets, matrix, colour, list
        EXPECT_EQ(xlu[2].w0, 0xDA380003u);
        EXPECT_EQ(xlu[3].w0, 0xFA000080u);
        EXPECT_EQ(xlu[4], (Cmd{0xDE000000u, gfx_addr(ef_shock01_00_modelT)}));
        // The word packs red, green, blue and alpha from the top byte down: 0xFF0000C8 is full red
        // with alpha 0xC8, 200.
        colours.push_back(xlu[3].w1);
    }
    EXPECT_EQ(colours.front(), 0xFF0000C8u);   // red, alpha 200
    EXPECT_EQ(colours[3], 0xFFFF00FFu);        // yellow at its peak
    EXPECT_EQ(colours.back(), 0xFF000000u);    // index 6, clear
    EXPECT_FLOAT_EQ(e->scale.x, 0.019f);
}

TEST_F(EffectScene, SchemingGlanceMakesItsSparkleOnce) {
    place_player({0, 0, 0});
    build();
    record_requests();
    camera(0, {0, 0, 0}, {0, 100, -300});
    eEC_request(16, {10, 40, 10}, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* glance = first_of(16);
    ASSERT_NE(glance, nullptr);
    // The requested point moved 6.9 along z, the way angle 0 faces. The glance keeps this base in
    // its acceleration field and stands 3 lower and 10 further on; the sparkle is later requested
    // at the base.
    const xyz_t base = {10, 40, 16.9f};
    EXPECT_TRUE(near(glance->acceleration, base, 1e-4f));
    EXPECT_TRUE(near(glance->position, {10, 37, 26.9f}, 1e-4f));
    EXPECT_FLOAT_EQ(glance->offset.x, 15.0f);  // d = -32767: side 0
    EXPECT_FLOAT_EQ(glance->offset.z, 15.0f);
    // One per requester: a second glance is refused, another villager's is not.
    eEC_request(16, {0, 0, 0}, 1, 0, game(), kVillager, 0, 0);
    eEC_request(16, {0, 0, 0}, 1, 0, game(), kVillager + 1, 0, 0);
    EXPECT_EQ(live_of(16), 2);
    eEC_Name2EffectKill(16, kVillager + 1);  // ignored
    EXPECT_EQ(live_of(16), 2);
    // A slot in its ending still counts as the requester's one.
    glance->state = eEC_STATE_FINISH;
    eEC_request(16, {0, 0, 0}, 1, 0, game(), kVillager, 0, 0);
    // The refusal depends on the requester already having a slot, whatever its state. The state is
    // set by hand here and put back so that the glance can go on to its sparkle.
    EXPECT_EQ(live_of(16), 2);
    glance->state = eEC_STATE_RUN;
    // Drops the glance requests, so that front() below is the first sparkle, the one from
    // kVillager's glance.
    requests().clear();
    for (s32 i = 0; i < 12; i++) frame();
    ASSERT_EQ(live_of(17), 2);
    const Request& r = requests().front();
    EXPECT_EQ(r.kind, 17);
    EXPECT_TRUE(near(r.pos, base, 1e-4f));
    EXPECT_EQ(r.prio, 1);
    EXPECT_EQ(r.item_name, kVillager);
    // The sparkle goes at once on a kill; the glance stays.
    eEC_Name2EffectKill(17, kVillager);
    // The kill takes just the sparkle of the named requester; the other villager's stays.
    EXPECT_EQ(live_of(17), 1);
    EXPECT_EQ(live_of(16), 2);
}

TEST_F(EffectScene, SparkleSitsBySector) {
    place_player({0, 0, 0});
    build();
    struct Case {
        u16 d;
        // In these cases the offset changes at 10923, 32769 and 54615, which are 1, 3 and 5 times
        // 10923. The values just below each edge pin it to the unit.
        xyz_t offset;
    } cases[] = {{0, {6, -8, 14}},          {10922, {6, -8, 14}},     {10923, {13, -8, 14}},
                 {32768, {13, -3, -14}},    {32769, {-13, -3, -14}},  {54614, {-13, -8, 14}},
                 {54615, {7, -8, 14}}};
    camera(0x2000, {0, 0, 0}, {0, 0, 0});
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        // Adds back the camera's angle and a half turn, so d is 0 when the requested angle is half
        // a turn from the camera's 0x2000.
        eEC_request(17, {0, 0, 0}, 1, static_cast<s16>(c.d + 32768 + 0x2000), game(), kVillager, 0, 0);
        ASSERT_NE(first_of(17), nullptr);
        EXPECT_TRUE(near(first_of(17)->offset, c.offset)) << c.d;
    }
}

TEST_F(EffectScene, BulbBringsItsFlashAndBreathBringsDust) {
    place_player({0, 0, 0});
    build();
    record_requests();
    eEC_request(27, {5, 40, 5}, 1, 0x100, game(), kVillager, 7, 8);
    // The first logged request is the bulb's own, so the flash it asks for is at index 1. The
    // flash gets the bulb's arg_a and angle, and both end 24 above the requested height.
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, 28);
    EXPECT_EQ(requests()[1].arg_a, 7);
    EXPECT_EQ(requests()[1].angle, 0x100);
    EXPECT_FLOAT_EQ(first_of(28)->position.y, 64.0f);
    EXPECT_FLOAT_EQ(first_of(27)->position.y, 64.0f);

    requests().clear();
    sqrand(42);
    const f32 r2 = fqrand2();
    // 182.04445 is 65536 / 360, angle units per degree. A draw of 0.1 would turn the puff 9
    // degrees, 1638 units, from 0x4000.
    const s16 a = static_cast<s16>(0x4000 + static_cast<s32>(r2 * 90.0f * 182.04445f));
    // Seeding again makes the effect draw the value just used. The angle must therefore come from
    // its first draw; another draw before it would break the match.
    sqrand(42);
    eEC_request(98, {0, 0, 0}, 2, 0x4000, game(), 65535, 3, 4);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests()[1].kind, 1);
    EXPECT_EQ(requests()[1].angle, a);
    EXPECT_EQ(requests()[1].arg_b, 0);
    eEC_Effect* puff = first_of(98);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->arg_a, 3);
    // With a timer of 0 the puff is gone after one move, while the dust it asked for lives on.
    EXPECT_EQ(puff->timer, 0);
    EXPECT_NEAR(puff->position.x, 5.0f * sin_s(a), 1e-4);
    move();
    EXPECT_EQ(live_of(98), 0);
    EXPECT_EQ(live_of(1), 1);
}
