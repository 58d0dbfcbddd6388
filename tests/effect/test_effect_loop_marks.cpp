// The looping marks: their keep-alive loops, what the emitters make per
// loop, laughter's blank frames, the cogs' full turn, the endings after a
// kill and the identities of their held sounds.
#include "effect_scene.h"

#include <algorithm>
#include <set>

using namespace effect_test;

extern Gfx ef_warau01_00_modelT[], ef_warau01_01_modelT[], ef_warau01_02_modelT[], ef_warau01_03_modelT[];

namespace {

// The requester passed with the requests here. eEC_Name2EffectKill takes the same kind and
// requester pair, so both must match for a kill to reach a mark.
constexpr u16 kVillager = 0xE00A;

s32 requests_of(s32 kind) {
    return static_cast<s32>(std::count_if(requests().begin(), requests().end(),
                                          [kind](const Request& r) { return r.kind == kind; }));
}

// Looks for one exact command pair: the word 0xDE000000 followed by the list's address. A list
// drawn with other bits in the first word would not be found.
bool draws_list(const std::vector<Cmd>& cmds, const Gfx* list) {
    return std::any_of(cmds.begin(), cmds.end(), [list](const Cmd& c) {
        return c.w0 == 0xDE000000u && c.w1 == gfx_addr(list);
    });
}

}  // namespace

TEST_F(PlainFieldScene, MarksRefillAtOneAndTheirMvSeesTheFirstFrameAsZero) {
    struct Case {
        s16 kind;
        // For kind 8 (26, 52) the timer starts at 26 and reads 1 after 25 frames. The 26th frame
        // refills it and already counts one off, leaving 51; it is back at 1 after 50 more and at
        // 51 on the next.
        s16 life, refill;
    } cases[] = {{3, 24, 24}, {8, 26, 52}, {10, 36, 20}, {11, 22, 100}, {12, 8, 8}, {25, 32, 18}, {30, 26, 52}};
    for (const Case& c : cases) {
        // Starts each case from an empty pool, so first_of cannot find a mark left by the case
        // before.
        eEC_InitEffectControlWork();
        eEC_request(c.kind, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
        eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        EXPECT_EQ(e->timer, c.life) << c.kind;
        // The first run: L - 1 frames, then the refill at 1, each later loop n - 1 frames.
        for (s32 i = 0; i < c.life - 1; i++) frame();
        EXPECT_EQ(e->timer, 1) << c.kind;
        EXPECT_EQ(e->state, eEC_STATE_RUN) << c.kind;
        frame();
        // The state changes from RUN to CONTINIOUS on the refilling frame itself, not on the frame
        // where the timer reads 1.
        EXPECT_EQ(e->state, eEC_STATE_CONTINIOUS) << c.kind;
        EXPECT_EQ(e->timer, c.refill - 1) << c.kind;
        for (s32 i = 0; i < c.refill - 2; i++) frame();
        EXPECT_EQ(e->timer, 1) << c.kind;
        frame();
        EXPECT_EQ(e->timer, c.refill - 1) << c.kind << ": a later loop is n - 1 frames";
        // The same pointer proves that a loop refills the living slot and does not free it and
        // make a new mark.
        EXPECT_EQ(first_of(c.kind), e) << c.kind;
    }
}

TEST_F(PlainFieldScene, EmittersMakeTheirDropsOnOddFrames) {
    struct Case {
        s16 kind, child;
        // The frame counts are life - 1 and refill - 1 from the refill test. Counting frames from
        // 0, kind 8 has 12 odd ones in 0..24 and 25 in 0..50, so its totals run 12, 37, 62; kind
        // 25 runs 15, 23, 31.
        s32 first_frames, first_count, loop_frames, loop_count;
    } cases[] = {{8, 9, 25, 12, 51, 25}, {25, 26, 31, 15, 17, 8}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        requests().clear();
        eEC_request(c.kind, {1300, 40, 1300}, 1, 0x4000, game(), kVillager, 0, 0);
        for (s32 i = 0; i < c.first_frames; i++) frame();
        EXPECT_EQ(requests_of(c.child), c.first_count) << c.kind;
        for (s32 loop = 1; loop <= 2; loop++) {
            for (s32 i = 0; i < c.loop_frames; i++) frame();
            EXPECT_EQ(requests_of(c.child), c.first_count + loop * c.loop_count) << c.kind << " loop " << loop;
        }
    }
    // The tears alternate sides, each with the crying requester's facing.
    std::vector<s16> sides;
    // Each case clears the log, so what is left belongs to the last one, kind 25, and holds 31
    // tears.
    for (const Request& r : requests())
        if (r.kind == 26) {
            sides.push_back(r.arg_a);
            EXPECT_EQ(r.angle, 0x4000);
            EXPECT_EQ(r.item_name, kVillager);
        }
    ASSERT_GE(sides.size(), 4u);
    // The side is not reset by a refill: the first run makes 15 tears and ends on side 0, so the
    // next loop opens with side 1.
    for (size_t i = 0; i < sides.size(); i++) EXPECT_EQ(sides[i], static_cast<s16>(i & 1)) << i;
}

TEST_F(PlainFieldScene, LaughterShowsFourPicturesBetweenBlankFrames) {
    eEC_request(3, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
    const Gfx* pictures[4] = {ef_warau01_00_modelT, ef_warau01_01_modelT, ef_warau01_02_modelT, ef_warau01_03_modelT};
    std::vector<s32> shown;
    // 46 frames are two passes of 23: the first run (24 - 1) and one later loop (also 24 - 1).
    for (s32 i = 0; i < 46; i++) {
        frame();
        // -1 marks a frame on which none of the four pictures is drawn.
        s32 which = -1;
        for (s32 p = 0; p < 4; p++)
            if (draws_list(translucent(), pictures[p])) which = p;
        shown.push_back(which);
    }
    // One pass is 3 blank frames, 4 pictures of 4 frames each and 4 blank frames: 3 + 16 + 4 = 23.
    // Where two passes meet, 7 blank frames stand in a row.
    std::vector<s32> loop(3, -1);
    for (s32 p = 0; p < 4; p++) loop.insert(loop.end(), 4, p);
    loop.insert(loop.end(), 4, -1);
    std::vector<s32> expected = loop;
    expected.insert(expected.end(), loop.begin(), loop.end());
    EXPECT_EQ(shown, expected);
}

TEST_F(PlainFieldScene, CogsSnapBackAfterAFullTurnOfTheBigCog) {
    eEC_request(10, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(10);
    ASSERT_NE(e, nullptr);
    // The mark is lifted 21 above the requested height of 40.
    EXPECT_FLOAT_EQ(e->position.y, 61.0f);
    // Copies the effect's private bytes out as four s16 values. Words 1 and 2 are the two cog
    // angles; the fading test reads its alpha from word 3 of the same layout.
    auto angles = [e]() {
        s16 w[4];
        std::memcpy(w, e->effect_specific, sizeof(w));
        return std::pair<s16, s16>(w[1], w[2]);
    };
    for (s32 i = 0; i < 10; i++) frame();
    // 455 a frame for the big cog and -682 for the small one, which turns the other way: ten
    // frames give 4550 and -6820.
    EXPECT_EQ(angles(), (std::pair<s16, s16>(4550, static_cast<s16>(-6820)))) << "ten turning frames";
    for (s32 i = 0; i < 15; i++) frame();
    // Turning and resting make a cycle of 25 frames. It keeps its own count, since this kind's
    // timer refills after 35 frames and then every 19.
    EXPECT_EQ(angles().first, 4550) << "fifteen still frames";
    // 144 turning frames: 14 cycles and four frames of the fifteenth.
    for (s32 i = 25; i < 14 * 25 + 4; i++) frame();
    // 455 * 144 is 65520, still 16 short of a full turn of 65536, so it reads as -16 in an s16.
    EXPECT_EQ(angles().first, static_cast<s16>(455 * 144));
    frame();
    // The next step would reach 65975. Both angles go to 0 and the 439 left over is dropped; the
    // small cog is reset together with the big one, wherever its own turn stands.
    EXPECT_EQ(angles(), (std::pair<s16, s16>(0, 0)));
    frame();
    EXPECT_EQ(angles(), (std::pair<s16, s16>(455, static_cast<s16>(-682))));
}

TEST_F(PlainFieldScene, KilledMarksEndAsTheirKindSays) {
    struct Case {
        s16 kind;
        s32 frames_after_kill;  // 0: freed at once; -1: the kill is ignored
    } cases[] = {{3, 0}, {8, 0}, {12, 0}, {25, 0}, {30, 0}, {10, 7}, {11, 10}, {26, -1}};
    for (const Case& c : cases) {
        eEC_InitEffectControlWork();
        eEC_request(c.kind, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
        ASSERT_NE(first_of(c.kind), nullptr) << c.kind;
        for (s32 i = 0; i < 5; i++) frame();
        // The states below are read straight after this call, before another frame, so freeing and
        // the switch to FINISH must happen inside the kill.
        eEC_Name2EffectKill(c.kind, kVillager);
        if (c.frames_after_kill == 0) {
            EXPECT_EQ(first_of(c.kind), nullptr) << c.kind;
            continue;
        }
        eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr) << c.kind;
        if (c.frames_after_kill < 0) {
            // A tear must not even enter its ending, so the state is checked as well as the slot.
            EXPECT_NE(e->state, eEC_STATE_FINISH) << c.kind;
            continue;
        }
        EXPECT_EQ(e->state, eEC_STATE_FINISH) << c.kind;
        // For kind 10 (7) the mark is still in its slot after 6 frames and gone after the 7th.
        for (s32 i = 0; i < c.frames_after_kill - 1; i++) frame();
        EXPECT_EQ(first_of(c.kind), e) << c.kind;
        frame();
        EXPECT_EQ(first_of(c.kind), nullptr) << c.kind;
    }
}

TEST_F(PlainFieldScene, TheCogsFadeOverTheirEnding) {
    eEC_request(10, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* e = first_of(10);
    // 40 frames carry the mark past its first run of 35, so the kill comes during a later loop.
    for (s32 i = 0; i < 40; i++) frame();
    eEC_Name2EffectKill(10, kVillager);
    std::vector<s16> alpha;
    for (s32 i = 0; i < 7; i++) {
        frame();
        s16 w[4];
        // The seventh frame also frees the slot, so the last alpha is read through a pointer kept
        // from before; that works because slots are elements of eEC_ctrl_work.effects.
        std::memcpy(w, e->effect_specific, sizeof(w));
        alpha.push_back(w[3]);
    }
    // ramp(7 - timer; 0, 6; 255 -> 0) on timers 7 down to 1.
    EXPECT_EQ(alpha, (std::vector<s16>{255, 212, 170, 127, 85, 42, 0}));
}

TEST_F(PlainFieldScene, HeldSoundsGoByAStableNumberPerSlot) {
    struct Case {
        s16 kind;
        u8 num;
    } cases[] = {{3, 15}, {10, 88}, {11, 89}, {12, 45}, {25, 46}, {30, 41}};
    std::set<s32> ids;
    // The six marks are made together so that they fill different slots; made one after another
    // they could share a slot and so an identity.
    for (const Case& c : cases) eEC_request(c.kind, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
    held_sounds().clear();
    // Several frames are needed to show that the identity stays the same from one frame to the
    // next.
    for (s32 i = 0; i < 3; i++) frame();
    for (const Case& c : cases) {
        std::set<s32> of_kind;
        for (const HeldSound& h : held_sounds())
            if (h.num == c.num) of_kind.insert(h.id);
        // An empty set fails here too, so a mark that held no sound is caught as well as one that
        // changed its identity.
        ASSERT_EQ(of_kind.size(), 1u) << c.kind << ": one identity a slot";
        const s32 id = *of_kind.begin();
        const eEC_Effect* e = first_of(c.kind);
        ASSERT_NE(e, nullptr);
        // The identity is the base plus the slot's index: a mark in slot 2 holds its sound as
        // 0x45460002.
        EXPECT_EQ(id, 0x45460000 + static_cast<s32>(e - eEC_ctrl_work.effects)) << c.kind;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), std::size(cases));
    // Sweat lines asked to keep quiet (arg_b) hold no sound.
    eEC_InitEffectControlWork();
    held_sounds().clear();
    make(30, {1300, 40, 1300}, 1, kVillager + 1, 0, 1);
    frame();
    EXPECT_TRUE(held_sounds().empty());
}

TEST_F(PlainFieldScene, ADropFallsAndATearFliesToItsSide) {
    eEC_request(9, {1300, 40, 1300}, 1, 0, game(), kVillager, 0, 0);
    eEC_Effect* drop = first_of(9);
    ASSERT_NE(drop, nullptr);
    EXPECT_NEAR(std::hypot(drop->velocity.x, drop->velocity.y), 2.7f, 1e-4f);
    EXPECT_GE(drop->velocity.y, 0.0f) << "thrown into the upper half";
    EXPECT_FLOAT_EQ(drop->acceleration.y, -0.0575f);
    const xyz_t v0 = drop->velocity;
    frame();
    // The speed change comes before the move, so the first step already includes the -0.0575.
    // Moving first would give 40 + v0.y.
    EXPECT_NEAR(drop->position.y, 40.0f + v0.y - 0.0575f, 1e-4f);
    for (s16 side = 0; side < 3; side++) {
        eEC_InitEffectControlWork();
        eEC_request(26, {1300, 40, 1300}, 1, 0, game(), kVillager, side, 0);
        eEC_Effect* tear = first_of(26);
        ASSERT_NE(tear, nullptr);
        EXPECT_FLOAT_EQ(tear->offset.z, 10.0f);
        if (side == 0) {
            EXPECT_LT(tear->velocity.x, 0.0f) << "tilted 55 degrees one way";
        } else if (side == 1) {
            EXPECT_GT(tear->velocity.x, 0.0f) << "and the other";
        } else {
            // Without a tilt the sideways speed stays within 20 degrees of upright at speed 1.85:
            // 1.85 * sin(20) is about 0.633, to either side.
            EXPECT_LE(std::fabs(tear->velocity.x), 1.85f * std::sin(20.0f * 0.0174533f) + 1e-4f) << "untilted";
        }
        const xyz_t p = tear->position;
        // The tear is still in its slot after 29 frames and is freed on the 30th.
        for (s32 i = 0; i < 29; i++) frame();
        EXPECT_TRUE(near(tear->position, p)) << "a tear moves in its offset only";
        EXPECT_EQ(first_of(26), tear);
        frame();
        EXPECT_EQ(first_of(26), nullptr);
    }
}
