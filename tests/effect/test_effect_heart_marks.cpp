// The heart marks: the glow and its flowers, the little hearts, the big
// heart and the broken one.
#include "effect_scene.h"

#include <algorithm>

using namespace effect_test;

// The broken heart's three models: before the crack, the crack itself and after it.
extern Gfx ef_situren01_00_modelT[], ef_situren01_01_modelT[], ef_situren01_02_modelT[];

namespace {

// Passed as the name in requests and kills alike; a kill has to carry the same name to reach the
// effect.
constexpr u16 kVillager = 0xE00A;
constexpr xyz_t kAt = {1300, 40, 1300};

std::vector<Request> requests_of(s32 kind) {
    std::vector<Request> out;
    for (const Request& r : requests())
        if (r.kind == kind) out.push_back(r);
    return out;
}

// Looks for a call to the given list, matching both the command word and the address.
bool draws_list(const std::vector<Cmd>& cmds, const Gfx* list) {
    return std::any_of(cmds.begin(), cmds.end(),
                       [list](const Cmd& c) { return c.w0 == 0xDE000000u && c.w1 == gfx_addr(list); });
}

// Reads the i-th 16-bit word of the work area, so the byte offset is 2 * i.
s16 work16(const eEC_Effect* e, s32 i) {
    s16 v;
    std::memcpy(&v, e->effect_specific + 2 * i, sizeof(v));
    return v;
}

}  // namespace

TEST_F(PlainFieldScene, TheGlowGrowsLoopsAndFadesWhileItsEmitterGoesAtOnce) {
    eEC_request(13, kAt, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* glow = first_of(13);
    ASSERT_NE(glow, nullptr);
    ASSERT_NE(first_of(14), nullptr) << "the flower emitter comes with it";
    EXPECT_FLOAT_EQ(first_of(14)->position.y, 30.0f);
    EXPECT_FLOAT_EQ(glow->offset.z, -22.0f);
    frame();
    EXPECT_FLOAT_EQ(glow->scale.x, 0.0f) << "t = 0";
    // Twenty more frames bring t to 20, where the growth is 20/21 of 0.015.
    for (s32 i = 1; i < 21; i++) frame();
    EXPECT_NEAR(glow->scale.x, 0.015f * 20 / 21, 1e-6f);
    frame();
    EXPECT_FLOAT_EQ(glow->scale.x, 0.015f) << "t = 21, its last frame of the first run";
    EXPECT_EQ(work16(glow, 0), 150);
    // The kill names only the glow. It stays for a fade of 72 frames, while the emitter tied to it
    // must be gone at once.
    eEC_Name2EffectKill(13, kVillager);
    EXPECT_EQ(first_of(14), nullptr) << "the chain frees the emitter";
    EXPECT_EQ(glow->timer, 72);
    std::vector<s16> alpha;
    for (s32 i = 0; i < 72; i++) {
        frame();
        alpha.push_back(work16(glow, 0));
    }
    EXPECT_EQ(alpha.front(), 150);
    // Half of the 72 frames are left here, so 150 * 36 / 72 = 75.
    EXPECT_EQ(alpha[36], 75);
    EXPECT_EQ(first_of(13), nullptr);
}

TEST_F(PlainFieldScene, EmittersReleaseFlowersAndHeartsOnTheirBeat) {
    struct Case {
        s16 kind, child;
        s32 every;
        // The height of the released effect: the flowers start 15 below the emitter's 40 and the
        // hearts 10 below.
        f32 child_y;
    } cases[] = {{14, 15, 4, 25.0f}, {20, 21, 8, 30.0f}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(c.kind, kAt, 1, 0, game(), kVillager, 0, 0);
        // The first release: timer 20 (the flowers) or 48 (the hearts).
        const s32 first_at = c.kind == 14 ? 2 : 4;
        for (s32 i = 0; i < first_at; i++) frame();
        EXPECT_TRUE(requests_of(c.child).empty()) << c.kind;
        frame();
        EXPECT_EQ(requests_of(c.child).size(), 1u) << c.kind;
        for (s32 i = first_at + 1; i < 200; i++) frame();
        const std::vector<Request> made = requests_of(c.child);
        ASSERT_FALSE(made.empty()) << c.kind;
        EXPECT_FLOAT_EQ(made[0].pos.y, c.child_y) << c.kind;
        EXPECT_EQ(made[0].item_name, kVillager);
        // The timer runs 21..2 then 121..2 (siawase_hana), 51..2 then 101..2
        // (lovelove); a release on every multiple of the beat.
        s32 expected = 0;
        const s32 first = c.kind == 14 ? 22 : 52, loop = c.kind == 14 ? 122 : 102;
        s32 timer = first;
        for (s32 i = 0; i < 200; i++) {
            // The count never reaches 0: at 1 it jumps to the loop's start. Over 200 frames the
            // flowers are released 5 + 30 + 14 = 49 times and the hearts 6 + 12 + 6 = 24 times.
            if (timer == 1) timer = loop;
            expected += timer % c.every == 0;
            timer--;
        }
        EXPECT_EQ(static_cast<s32>(made.size()), expected) << c.kind;
    }
}

TEST_F(PlainFieldScene, AFlowerAskedToStartLaterHasFlownThoseFrames) {
    // Both flowers start from the same seed and so get the same random velocity, which makes the
    // second one's path predictable from the first.
    sqrand(7);
    eEC_Effect* plain = make(15, kAt, 1, kVillager, 0, 0);
    const xyz_t v = plain->velocity;
    EXPECT_EQ(plain->timer, 92);
    EXPECT_TRUE(near(plain->position, kAt));
    sqrand(7);
    eEC_Effect* later = make(15, kAt, 1, kVillager, 5, 0);
    // Starting 5 steps later costs 10 of the timer's 92.
    EXPECT_EQ(later->timer, 82);
    // Five steps of velocity += (0, 0.01, 0), position += velocity.
    EXPECT_NEAR(later->position.x, kAt.x + 5 * v.x, 1e-3f);
    // The rise adds 0.01 to the velocity before each step, so the sum over five steps is 0.01 * (1
    // + 2 + 3 + 4 + 5).
    EXPECT_NEAR(later->position.y, kAt.y + 5 * v.y + 0.01f * 15, 1e-3f);
    // The sign follows the sideways direction, which is random.
    EXPECT_EQ(work16(later, 2), later->velocity.x > 0 ? 1267 : -1267);
    // Unseen and drifting for 40 frames, then it opens while it starts to rise.
    for (s32 i = 0; i < 41; i++) frame();
    EXPECT_FLOAT_EQ(plain->scale.x, 0.0f);
    EXPECT_FLOAT_EQ(plain->acceleration.y, 0.0f);
    // After 59 frames in all, both the size and the upward pull have reached their full values.
    for (s32 i = 0; i < 18; i++) frame();
    EXPECT_FLOAT_EQ(plain->scale.x, 0.005f);
    EXPECT_FLOAT_EQ(plain->acceleration.y, 0.01f);
}

TEST_F(PlainFieldScene, ALittleHeartRisesOnlyAfterItsTwentiethFrame) {
    eEC_Effect* h = make(21, kAt, 1, kVillager);
    std::vector<f32> acc;
    for (s32 i = 0; i < 119; i++) {
        frame();
        acc.push_back(h->acceleration.y);
    }
    for (s32 t = 0; t <= 20; t++) EXPECT_FLOAT_EQ(acc[t], 0.0f) << t;
    EXPECT_GT(acc[21], 0.0f);
    // At t = 118 the pull has grown for 98 of its 100 frames.
    EXPECT_NEAR(acc[118], 0.0425f * 98 / 100, 1e-6f);
    frame();
    EXPECT_EQ(first_of(21), nullptr) << "120 frames";
}

TEST_F(PlainFieldScene, TheBrokenHeartShowsItsCrackForOneFrame) {
    eEC_request(29, kAt, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(29);
    ASSERT_NE(e, nullptr);
    // The heart is placed 10 above and 7 in front of the point asked for.
    EXPECT_TRUE(near(e->position, {1300, 50, 1307}));
    std::vector<s32> model;
    for (s32 i = 0; i < 127; i++) {
        frame();
        const auto xlu = translucent();
        // Notes which model each frame draws; -1 marks a frame with none of them.
        model.push_back(draws_list(xlu, ef_situren01_00_modelT)   ? 0
                        : draws_list(xlu, ef_situren01_01_modelT) ? 1
                        : draws_list(xlu, ef_situren01_02_modelT) ? 2
                                                                  : -1);
    }
    // dw sees t = 1 on the first frame.
    EXPECT_EQ(std::count(model.begin(), model.end(), 1), 1);
    EXPECT_EQ(model[58], 0);
    // Index 59 is t = 60, the single frame of the crack.
    EXPECT_EQ(model[59], 1);
    EXPECT_EQ(model[60], 2);
    EXPECT_FLOAT_EQ(e->position.y, 50.0f + 8 * 1.6f) << "it rises over t 0-7 only";
    eEC_Name2EffectKill(29, kVillager);
    EXPECT_EQ(first_of(29), e) << "kills are ignored";
}

TEST_F(PlainFieldScene, TheBigHeartRisesThenDrifts) {
    // The sound is played by the request itself, so older ones are cleared first.
    sounds().clear();
    eEC_request(33, kAt, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(33);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(sounds().size(), 1u);
    EXPECT_EQ(sounds()[0].num, 280);
    // The heart starts 16 above the point asked for.
    EXPECT_FLOAT_EQ(e->position.y, 56.0f);
    frame();
    EXPECT_FLOAT_EQ(e->position.y, 57.0f);
    // Runs to the end of the 29th frame; the next one climbs only 0.1, where the first climbed 1.
    for (s32 i = 1; i < 29; i++) frame();
    const f32 y = e->position.y;
    frame();
    EXPECT_FLOAT_EQ(e->position.y, y + 0.1f);
}
