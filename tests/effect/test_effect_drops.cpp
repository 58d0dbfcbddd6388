/*
 * Drops kinds 59 and 60 onto a plain field and follows them from the request through landing to
 * their end, counting the ripples of kind 69 they ask for on the way. The limits of their packed
 * arg_b are probed from both sides. Kind 99 is then checked twice over, first for the kind 60
 * lumps it requests and then for the models it draws frame by frame.
 */
#include "effect_scene.h"

using namespace effect_test;

extern Gfx ef_daruma01_00_model[], ef_daruma01_01_model[], ef_daruma01_02_model[];

namespace {

class Drops : public PlainFieldScene {};

}  // namespace

TEST_F(Drops, DropFallsSplatsAndEnds) {
    struct Case {
        s16 kind;
        u32 attr;
        size_t ripples;
    } cases[] = {{59, 7, 0}, {59, 12, 1}, {60, 24, 1}, {60, 0, 0}};
    for (const Case& c : cases) {
        field_->fill(16, 16, 48, 48, terrain_test::flat(c.attr, 0));
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(c.kind, {1300, 20, 1300}, 2, 0, game(), 65535, 0, 0x1003);
        eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->timer, 50);
        // The effect's private words: 0x1003 splits into 1 in w[2] and 3 in w[3], and w[0] turns
        // positive on landing.
        const s16* w = reinterpret_cast<s16*>(e->effect_specific);
        EXPECT_EQ(w[2], 1);
        EXPECT_EQ(w[3], 3);
        s32 landed_at = -1, ended_at = -1;
        for (s32 f = 0; f < 50 && ended_at < 0; f++) {
            frame();
            if (landed_at < 0 && w[0] > 0) landed_at = f;
            if (live_of(c.kind) == 0) ended_at = f;
        }
        ASSERT_GE(landed_at, 0) << c.attr;
        // The splat's length is measured from the landing, so it does not depend on how long the
        // fall took.
        EXPECT_NEAR(ended_at - landed_at, 12, 1) << c.attr;
        size_t ripples = 0;
        for (const Request& r : requests()) {
            if (r.kind != 69) continue;
            ripples++;
            EXPECT_EQ(r.arg_a, 2);
        }
        EXPECT_EQ(ripples, c.ripples) << c.kind << " on " << c.attr;
    }
}

TEST_F(Drops, RowsAndEntriesOutsideTheTablesMakeNothing) {
    struct Case {
        s16 kind;
        u16 arg_b;
        bool made;
    } cases[] = {{60, 0x4009, true}, {60, 0x5000, false}, {60, 0x000A, false}, {59, 0x500A, true},
                 {59, 0x6000, false}, {59, 0x000B, false}, {59, 0xF000, false}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(c.kind, {1300, 0, 1300}, 2, 0, game(), 65535, 0, static_cast<s16>(c.arg_b));
        EXPECT_EQ(live_of(c.kind), c.made ? 1 : 0) << c.kind << " " << c.arg_b;
    }
}

TEST_F(Drops, SnowLumpScaleAndSnowman) {
    eEC_request(60, {1300, 100, 1300}, 2, 0, game(), 65535, 0, 0);
    eEC_Effect* e = first_of(60);
    frame();
    EXPECT_FLOAT_EQ(e->scale.x, 0.007f);
    struct Case {
        s16 size;
        size_t lumps;
    } cases[] = {{66, 3}, {67, 8}, {0, 3}, {100, 8}};
    for (const Case& c : cases) {
        requests().clear();
        eEC_InitEffectControlWork();
        eEC_request(99, {1300, 0, 1300}, 2, 0, game(), 65535, c.size, 0);
        // The extra one is the request for kind 99 itself. The lumps count down from the highest
        // entry: three lumps run from 0x4002 to 0x4000.
        ASSERT_EQ(requests().size(), c.lumps + 1);
        EXPECT_EQ(requests()[1].arg_b, static_cast<s16>(16384 + c.lumps - 1));
        EXPECT_EQ(requests().back().arg_b, 16384);
        EXPECT_EQ(live_of(60), static_cast<s32>(c.lumps));
    }
    // The pieces follow each other, each overlaid on the last for two frames.
    eEC_Effect* man = first_of(99);
    ASSERT_NE(man, nullptr);
    EXPECT_FLOAT_EQ(man->offset.x, 0.03f);
    std::vector<size_t> lists;
    for (s32 f = 0; f < 19; f++) {
        eEL_InitUnchar(eEC_ctrl_work.status, 100, 0);
        // The effect's index is its distance from the start of the effects array, and its status
        // sits at the same index.
        eEC_ctrl_work.status[man - eEC_ctrl_work.effects] = 2;
        frame();
        size_t n = 0;
        for (const Cmd& c : translucent())
            n += c.w1 == gfx_addr(ef_daruma01_00_model) || c.w1 == gfx_addr(ef_daruma01_01_model) ||
                 c.w1 == gfx_addr(ef_daruma01_02_model);
        lists.push_back(n);
    }
    // The first piece is drawn in frames 0 to 6, the second in 5 to 12 and the third in 11 to 18,
    // so frames 5, 6, 11 and 12 hold two.
    EXPECT_EQ(lists, (std::vector<size_t>{1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1}));
}
