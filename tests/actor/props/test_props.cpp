// The held and worn props on the real tools manager: which mode wins at
// birth with the object bank loaded or still loading, the size ramps of the
// hand tools, the phone and the umbrella (the last two against a separate
// reading of their key tables), the flag's swing, the balls' count, and what
// each shape draws when its holder stops writing its matrix.
#include "actor_fixture.h"

#include "actor/field_actors/ac_tools.h"
#include "actor/props/ac_t_flag.h"
#include "actor/props/ac_t_keitai.h"
#include "actor/props/ac_t_npcsao.h"
#include "actor/props/ac_t_umbrella.h"
#include "actors/m_clip.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "submenu/m_needlework.h"

#include "prop_scales.inc"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

using namespace actor_test;

namespace {

// The tests make props through the tools manager's clip, drive their move and draw by hand, and
// read back modes, scales, positions and display list records. These kind numbers are what birth
// passes to the clip, and aTOL_kind_profile turns a kind into its row in the actor table. A
// requested mode is checked after a move, because the move is what takes it up. A draw that needs
// the holder's matrix must have hold_at before it, since a draw that uses the matrix clears the
// flag again.
constexpr s32 kUmbrella = 0, kDesignUmbrella = 33, kPhone = 40, kCracker = 43, kFlag = 45, kTumbler = 46;
constexpr s32 kRod = 47, kHandBall = 48, kBundle = 51, kHat = 60, kEventHat = 70;

// Holds what the tests share: the exchange memory, the tools clip and a default NPC holder. A
// failed assertion in SetUp keeps the test body from running, so the bodies use clip_ and holder_
// without checking them.
class Props : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The buffer gets its full 65,536 bytes before the two pointers are taken, because a later
        // resize could move it and leave them dangling. Being a member, it lasts as long as the
        // test.
        exchange_area_.assign(64 << 10, 0);
        Object_Exchange& ex = play()->object_exchange;
        ex.next_free = exchange_area_.data();
        ex.end = exchange_area_.data() + exchange_area_.size();
        ASSERT_NE(make(TOOLS_PROFILE), nullptr);
        // Read after the manager has been made, and checked for null below before birth calls
        // through it.
        clip_ = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
        holder_ = make(FAKE_NPC);
        ASSERT_NE(clip_, nullptr);
        ASSERT_NE(holder_, nullptr);
    }

    // The prop as the tools manager makes it. With the bank still loading
    // the constructor is held back and run afterwards, as the actor list
    // does once the bank is in.
    Actor* birth(s32 kind, s32 mode, bool loading = false, Actor* holder = nullptr) {
        // A null holder means the fixture's own NPC; the design umbrella test passes a player
        // instead.
        holder = holder != nullptr ? holder : holder_;
        const s16 row = aTOL_kind_profile(kind);
        Actor_profile* real = actor_dlftbls[row].profile;
        // The copy differs from the real profile in its missing constructor. It lives on this
        // stack frame, so the table row has to point back at the real profile before birth
        // returns.
        Actor_profile late = *real;
        late.ct = nullptr;
        if (loading) actor_dlftbls[row].profile = &late;
        Actor* a = clip_->birth_proc(kind, mode, holder, play(), -1, nullptr);
        actor_dlftbls[row].profile = real;
        // By now birth_proc has finished with the requested mode, so a constructor that sets a
        // mode of its own overwrites it. That is how a cracker asked for mode 4 ends up in mode 1.
        if (a != nullptr && loading && real->ct != nullptr) real->ct(a, play());
        return a;
    }
    // These casts read the same address as a larger struct, so they hold only for actors whose
    // struct begins with that layout.
    static Prop_actor* prop(Actor* a) { return reinterpret_cast<Prop_actor*>(a); }
    static Tool_actor* tool(Actor* a) { return reinterpret_cast<Tool_actor*>(a); }
    // Calls straight through the pointer, so it must not be used once a prop has deleted itself
    // and its move is null.
    void move(Actor* a) { a->move(a, play()); }

    // The holder's draw: a matrix at a place, then the flag raised.
    void hold_at(Actor* a, f32 x, f32 y, f32 z) {
        MtxF_clear(&tool(a)->matrix);
        Skin_Matrix_SetTranslate(&tool(a)->matrix, x, y, z);
        // The flag lasts for one draw that uses the matrix; the next one needs another hold_at.
        tool(a)->matrix_set = 1;
    }
    // The models a draw calls (each call after a matrix load; the presets'
    // own calls come before one), and the records it writes.
    std::vector<u64> draw(Actor* a, std::vector<Gfx>* all = nullptr) {
        THA_GA* buf = gfx_buf_opaque(play()->game.graph);
        // The draw appends at the buffer's head, so the records between the head before and the
        // head after are the ones it wrote. Records sent to the translucent buffer are not seen
        // here.
        Gfx* start = reinterpret_cast<Gfx*>(buf->tha.head);
        a->draw(a, play());
        Gfx* end = reinterpret_cast<Gfx*>(buf->tha.head);
        std::vector<u64> models;
        bool loaded = false;
        for (Gfx* g = start; g < end; g++) {
            if (static_cast<u32>(g->w0) == 0xDA380003u) loaded = true;
            if (static_cast<u32>(g->w0) == 0xDE000000u && loaded) {
                models.push_back(g->w1);
                // Cleared so that one load counts for one model: a load followed by calls A and B
                // gives A alone.
                loaded = false;
            }
            if (all != nullptr) all->push_back(*g);
        }
        return models;
    }

    std::vector<u8> exchange_area_;
    Tools_clip* clip_ = nullptr;
    Actor* holder_ = nullptr;
};

// Each row births a prop, moves it once and compares the mode. The loading rows show which side
// writes last: the request, made during birth, or the constructor, run after it.
TEST_F(Props, TheModeThatWinsAtBirth) {
    struct Case {
        const char* name;
        s32 kind;
        bool loading;
        s32 initial;
        s32 mode;   // after the first move
        f32 scale;  // the actor's x scale after it, or -1 when not a sized prop
    } cases[] = {
        {"tool, loaded, held: full size at once", kCracker, false, 4, 4, 1.0f},
        {"tool, loaded, taken out: grows", kCracker, false, 1, 1, 0.05f},
        {"tool, loading, held: its own take-out wins", kCracker, true, 4, 1, 0.05f},
        {"tool, loading, put away: its own take-out wins", kCracker, true, 2, 1, 0.05f},
        {"cup, loaded, held", kTumbler, false, 4, 4, 1.0f},
        {"cup, loading, held: still full size", kTumbler, true, 4, 4, 1.0f},
        {"phone, loaded, held", kPhone, false, 4, 4, 1.0f},
        {"phone, loading, held: its take-out wins", kPhone, true, 4, 1, 0.0f},
        {"hat, loaded", kHat, false, 4, 4, -1},
        {"hat, loading", kHat, true, 4, 4, -1},
        {"event hat, loaded, put away", kEventHat, false, 2, 2, -1},
        {"umbrella, loaded, held", kUmbrella, false, 4, 4, -1},
        {"umbrella, loading, held: the request wins", kUmbrella, true, 4, 4, -1},
        {"umbrella, loading, opening", kUmbrella, true, 1, 1, -1},
        {"rod, loaded, held", kRod, false, 4, 4, -1},
        {"rod, loading, held: its take-out wins", kRod, true, 4, 1, -1},
    };
    for (const Case& c : cases) {
        Actor* a = birth(c.kind, c.initial, c.loading);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->parent, holder_) << c.name;
        EXPECT_EQ(tool(a)->tool_name, c.kind) << c.name;
        move(a);
        EXPECT_EQ(prop(a)->mode, c.mode) << c.name;
        EXPECT_EQ(tool(a)->request_mode, c.mode) << c.name;
        // Zero is a real expected size, that of the phone in its first take-out move, so the
        // marker for "not sized" has to be negative.
        if (c.scale >= 0) {
            EXPECT_FLOAT_EQ(a->scale.x, c.scale) << c.name;
            EXPECT_FLOAT_EQ(a->scale.z, c.scale) << c.name;
        }
        Actor_info_delete(info(), a, play());
    }
}

TEST_F(Props, DestroyRequestsDeleteEveryShapeWithModes) {
    for (s32 kind : {kUmbrella, kPhone, kCracker, kRod, kHat, kEventHat}) {
        Actor* a = birth(kind, 4);
        ASSERT_NE(a, nullptr) << kind;
        move(a);
        EXPECT_NE(a->move, nullptr) << kind;
        // The request is only noted here; the prop deletes itself in the move that follows.
        EXPECT_EQ(clip_->chg_request_mode_proc(holder_, a, 3), 1);
        move(a);
        EXPECT_EQ(a->move, nullptr) << kind << ": deleted by its own request";
        Actor_info_delete(info(), a, play());
    }
    // A request past the five modes leaves the prop as it is.
    Actor* a = birth(kCracker, 4);
    move(a);
    // Written straight into the field, so the prop's own range check is tested and not the clip's.
    tool(a)->request_mode = 5;
    move(a);
    EXPECT_EQ(prop(a)->mode, 4);
    EXPECT_NE(a->move, nullptr);
}

TEST_F(Props, HandToolsGrowAndShrinkByTwentieths) {
    Actor* a = birth(kCracker, 1);
    for (int frame = 1; frame <= 24; frame++) {
        move(a);
        // Twenty steps of 0.05 reach 1.0, and the last four frames show that the size stays there.
        // The tolerance covers the rounding of repeated float additions.
        EXPECT_NEAR(a->scale.x, std::min(1.0f, 0.05f * frame), 1e-5) << frame;
        EXPECT_EQ(a->scale.y, a->scale.x);
        EXPECT_EQ(a->scale.z, a->scale.x);
    }
    clip_->chg_request_mode_proc(holder_, a, 2);
    move(a);
    EXPECT_NEAR(a->scale.x, 0.95f, 1e-5) << "put away starts from full size";
    // With the move above this makes 22, two more than the ramp needs, so the exact zero below
    // also shows that the size does not go negative.
    for (int frame = 2; frame <= 22; frame++) move(a);
    EXPECT_EQ(a->scale.x, 0.0f);
    EXPECT_EQ(prop(a)->mode, 2) << "the mode stays after the ramp";
}

TEST_F(Props, PhoneSizeFollowsItsAnimationFrame) {
    struct Row {
        f32 frame, out, away;
    } rows[] = {PROP_SCALES_PHONE};
    for (const Row& r : rows) {
        EXPECT_NEAR(aTKT_takeout_scale(r.frame), r.out, 1e-5) << r.frame;
        EXPECT_NEAR(aTKT_putaway_scale(r.frame), r.away, 1e-5) << r.frame;
    }
    // In play: half a frame per move from frame 1, stopping at the end.
    Actor* a = birth(kPhone, 1);
    TKeitai_actor* k = reinterpret_cast<TKeitai_actor*>(a);
    // From frame 1 to 68 at half a frame a move takes about 134 moves; the rest show that the
    // animation holds its last frame.
    for (int n = 0; n < 200; n++) {
        move(a);
        const f32 f = k->skeleton.frame_ctrl.current;
        EXPECT_FLOAT_EQ(a->scale.x, aTKT_takeout_scale(f)) << n;
    }
    EXPECT_FLOAT_EQ(k->skeleton.frame_ctrl.current, 68.0f);
    EXPECT_EQ(a->scale.x, 1.0f);
    clip_->chg_request_mode_proc(holder_, a, 2);
    int full = 0;
    // Stops at the move where the size reaches zero, so the frame checked below is the one where
    // the phone vanishes. The limit of 200 keeps a phone that fails to shrink from looping
    // forever.
    for (int n = 0; n < 200 && a->scale.x > 0.0f; n++) {
        move(a);
        full += a->scale.x == 1.0f ? 1 : 0;
    }
    // Frames 1.5 to 33 at half a frame a move: 64 moves at full size.
    EXPECT_EQ(full, 64);
    EXPECT_FLOAT_EQ(k->skeleton.frame_ctrl.current, 41.0f) << "gone at frame 41";
}

TEST_F(Props, UmbrellaShapesAgainstTheKeyTables) {
    struct Row {
        s32 mode;
        f32 frame, hp, hq, cp, cq;
    } rows[] = {PROP_SCALES_UMBRELLA};
    // Each part has two scales, one for x and one shared by y and z. A row therefore carries two
    // numbers per part, and z is compared with y exactly.
    for (const Row& r : rows) {
        xyz_t handle{}, canopy{};
        aTUMB_calc_scale(r.mode, r.frame, &handle, &canopy);
        EXPECT_NEAR(handle.x, r.hp, 1e-5) << r.mode << " @" << r.frame;
        EXPECT_NEAR(handle.y, r.hq, 1e-5) << r.mode << " @" << r.frame;
        EXPECT_EQ(handle.z, handle.y);
        EXPECT_NEAR(canopy.x, r.cp, 1e-5) << r.mode << " @" << r.frame;
        EXPECT_NEAR(canopy.y, r.cq, 1e-5) << r.mode << " @" << r.frame;
        EXPECT_EQ(canopy.z, canopy.y);
    }
}

TEST_F(Props, UmbrellaOpensAfterItsFirstDrawAndCloses) {
    Actor* a = birth(kUmbrella, 0);
    TUmbrella_actor* u = reinterpret_cast<TUmbrella_actor*>(a);
    move(a);
    move(a);
    EXPECT_EQ(prop(a)->mode, 0) << "waits for its first draw";
    EXPECT_EQ(u->frame, 0.0f);
    holder_->drawn = 1;
    hold_at(a, 10, 20, 30);
    EXPECT_EQ(draw(a).size(), 2u) << "handle and canopy";
    EXPECT_EQ(tool(a)->drawn_once, 1);
    EXPECT_EQ(tool(a)->matrix_set, 0);
    EXPECT_FLOAT_EQ(a->world.position.x, 10.0f);
    int moves = 0;
    do {
        move(a);
        moves++;
        // Comparing floats with == works here because steps of 0.5 are exact: 52 of them give
        // 26.0. The finished flag must rise on that very move and not before.
        EXPECT_EQ(u->open_finished, u->frame == 26.0f ? 1 : 0) << moves;
    } while (u->open_finished == 0 && moves < 100);
    EXPECT_EQ(prop(a)->mode, 1);
    EXPECT_EQ(moves, 52) << "26 frames at half a frame, the first in the move that opens";
    move(a);
    EXPECT_EQ(u->frame, 26.0f) << "capped";
    clip_->chg_request_mode_proc(holder_, a, 2);
    // Runs long past the end of the closing, so the values below are those at rest.
    for (int n = 0; n < 100; n++) move(a);
    EXPECT_EQ(u->frame, 30.0f);
    EXPECT_EQ(u->handle_scale.x, 0.0f);
    EXPECT_EQ(u->canopy_scale.x, 3.0f);
}

TEST_F(Props, DesignUmbrellasShowTheTailorsDesignsUnlessThePlayerHolds) {
    Private_info priv{};
    // The player's designs are read through this shared pointer, so it must be set before the
    // player's umbrellas are drawn.
    common_data.now_private = &priv;
    Actor* player = make(FAKE_PLAYER);
    struct Case {
        Actor* holder;
        s32 kind;
        const u8* texture;
    } cases[] = {
        {holder_, 32, mNW_town_designs()[4].texture}, {holder_, 33, mNW_town_designs()[5].texture},
        {holder_, 39, mNW_town_designs()[7].texture}, {player, 32, priv.design[0] + 32},
        {player, 35, priv.design[3] + 32},            {player, 39, priv.design[7] + 32},
    };
    for (const Case& c : cases) {
        Actor* a = birth(c.kind, 4, false, c.holder);
        ASSERT_NE(a, nullptr);
        move(a);
        c.holder->drawn = 1;
        hold_at(a, 0, 0, 0);
        std::vector<Gfx> all;
        draw(a, &all);
        u64 texture = 0;
        for (const Gfx& g : all) {
            // The texture is set by a record that is not a model call, so the whole list is
            // searched; the last match counts.
            if (static_cast<u32>(g.w0) == 0xDB060024u) texture = g.w1;
        }
        EXPECT_EQ(texture, gfx_addr(c.texture)) << c.kind;
        Actor_info_delete(info(), a, play());
    }
    // priv belongs to this test's stack, so the shared pointer must not outlive it.
    common_data.now_private = nullptr;
}

TEST_F(Props, ASilentHolder) {
    struct Case {
        s32 kind;
        bool draws;  // without a fresh matrix
    } cases[] = {
        {kHat, false},     {kEventHat, false}, {kHandBall, false}, {kUmbrella, false},
        {kCracker, true},  {kPhone, true},     {kRod, true},       {kFlag, true},
    };
    for (const Case& c : cases) {
        Actor* a = birth(c.kind, 4);
        ASSERT_NE(a, nullptr) << c.kind;
        // Without a shown count the ball would stay undrawn for another reason, and its row would
        // prove nothing about the matrix.
        prop(a)->shown_count = 1;
        move(a);
        holder_->drawn = 1;
        hold_at(a, 100, 0, 200);
        draw(a);
        // The first draw used up the matrix, so the second has none. The place is changed from 100
        // to 300 in between, so a prop that went back to the old matrix would show 100 below.
        a->world.position = {300, 5, 400};
        const std::vector<u64> models = draw(a);
        if (c.kind == kPhone) {
            // No skeleton data here: the phone draws nothing either way.
            EXPECT_TRUE(models.empty());
        } else {
            EXPECT_EQ(!models.empty(), c.draws) << c.kind;
        }
        if (c.draws) {
            MtxF now;
            Matrix_get(&now);
            EXPECT_FLOAT_EQ(a->world.position.x, 300.0f) << c.kind << ": its last place kept";
        }
        Actor_info_delete(info(), a, play());
    }
}

TEST_F(Props, BallsNeedAShownCount) {
    struct Case {
        s32 kind;
        s32 count;
        bool drawn;
    } cases[] = {{kHandBall, 0, false}, {kHandBall, -1, false}, {kHandBall, 1, true}, {kHandBall, 3, true},
                 {kHandBall, 4, false}, {kBundle, 2, true},     {kBundle, 0, false}};
    for (const Case& c : cases) {
        Actor* a = birth(c.kind, 4);
        prop(a)->shown_count = c.count;
        hold_at(a, 0, 0, 0);
        EXPECT_EQ(!draw(a).empty(), c.drawn) << c.kind << " x" << c.count;
        // A count outside 1 to 3 leaves the flag raised, which shows that the draw gave up before
        // taking the matrix.
        EXPECT_EQ(tool(a)->matrix_set, c.drawn ? 0 : 1);
        Actor_info_delete(info(), a, play());
    }
}

TEST_F(Props, FlagSwingStaysWithinItsSpeed) {
    Actor* a = birth(kFlag, 4);
    TFlag_actor* f = reinterpret_cast<TFlag_actor*>(a);
    hold_at(a, 0, 0, 0);
    draw(a);
    EXPECT_EQ(f->tip_known, 1);
    EXPECT_EQ(f->swing_speed, 480) << "first ready frame: target 0, the speed rises";
    EXPECT_EQ(f->swing_angle, 480);
    // Falling: the speed drops by 960 a frame to -2,500.
    TFlag_actor g{};
    // High enough that the angle stays above the target of 0 through the four steps: it ends at
    // 22,120. The third speed would be -2,880 and is held at -2,500.
    g.swing_angle = 30000;
    const s16 falls[] = {-960, -1920, -2500, -2500};
    for (s16 s : falls) {
        aTFL_swing(&g, 0);
        EXPECT_EQ(g.swing_speed, s);
    }
    TFlag_actor h{};
    // The seven rises add up to 12,200, so the angle is still below 0 at the end and the direction
    // does not turn. The sixth speed would be 2,880 and is held at 2,500.
    h.swing_angle = -30000;
    const s16 rises[] = {480, 960, 1440, 1920, 2400, 2500, 2500};
    for (s16 s : rises) {
        aTFL_swing(&h, 0);
        EXPECT_EQ(h.swing_speed, s);
    }
    // The target itself rises: an equal target counts as above.
    TFlag_actor e{};
    e.swing_angle = 100;
    aTFL_swing(&e, 100);
    EXPECT_EQ(e.swing_speed, 480);
    // The equal target raised the speed to 480 and the angle from 100 to 580. A target of 579 is
    // now just below, so the speed falls by 960 to -480.
    aTFL_swing(&e, 579);
    EXPECT_EQ(e.swing_speed, -480);
}

TEST_F(Props, RodFloatRunsAheadOfItsHolder) {
    Actor* a = birth(kRod, 4);
    TNpcSao_actor* rod = reinterpret_cast<TNpcSao_actor*>(a);
    holder_->world.position = {500, 40, 600};
    // Angles are in units of 32,768 to the half turn, so 0x4000 is a quarter turn and puts the
    // float at x 600, z 600.
    for (s16 angle : {0, 0x4000, -0x4000, 0x2000}) {
        holder_->shape_info.rot.y = angle;
        const s16 before = rod->bob_angle;
        move(a);
        // The unsigned cast keeps the step right when the angle wraps: from 32,700 to -32,324 is
        // still 512. The checks below allow the multiples of 256 from 512 to 1,792.
        const s32 step = static_cast<u16>(rod->bob_angle - before);
        EXPECT_EQ(step % 256, 0);
        EXPECT_GE(step, 512);
        EXPECT_LE(step, 1792);
        EXPECT_NEAR(rod->float_pos.x, 500 + 100 * std::sin(angle * M_PI / 32768), 0.05);
        EXPECT_NEAR(rod->float_pos.z, 600 + 100 * std::cos(angle * M_PI / 32768), 0.05);
        EXPECT_NEAR(rod->float_pos.y, 20, 1.51);
    }
    EXPECT_EQ(draw(a).size(), 2u) << "rod and float";
}

TEST_F(Props, EveryWornKindDrawsItsOwnModelOnItsOwnRow) {
    std::vector<u64> seen;
    for (s32 kind = 52; kind <= 76; kind++) {
        Actor* a = birth(kind, 4);
        ASSERT_NE(a, nullptr) << kind;
        EXPECT_EQ(a->id, aTOL_kind_profile(kind)) << kind;
        move(a);
        hold_at(a, 0, 0, 0);
        const std::vector<u64> models = draw(a);
        ASSERT_EQ(models.size(), 1u) << kind;
        // Models are compared with those of the kinds before, so two kinds sharing one model fail
        // at the later kind.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), models[0]), 0) << kind << ": a model of its own";
        seen.push_back(models[0]);
        Actor_info_delete(info(), a, play());
    }
}

TEST_F(Props, FlagBendsItsFreeEdgeByTheSwing) {
    // A template whose free edge lies along x.
    for (s32 i = 0; i < aTFL_VTX_NUM; i++) tol_hata_01_v[i] = Vtx{static_cast<s16>(10 * i), 7, 3, 0, 0, 0, {}};
    Actor* a = birth(kFlag, 4);
    TFlag_actor* f = reinterpret_cast<TFlag_actor*>(a);
    for (int frame = 0; frame < 3; frame++) {
        hold_at(a, 0, 0, 0);
        // The flag's vertices are set in the translucent list, which the draw helper does not
        // record, so its start and end are taken here.
        THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
        Gfx* start = reinterpret_cast<Gfx*>(xlu->tha.head);
        draw(a);
        Gfx* end = reinterpret_cast<Gfx*>(xlu->tha.head);
        const Vtx* v = nullptr;
        for (Gfx* g = start; g < end; g++) {
            if (static_cast<u32>(g->w0) == 0xDB060028u) v = reinterpret_cast<const Vtx*>(g->w1);
        }
        ASSERT_NE(v, nullptr);
        // The bend must go into a copy; written into the template, it would be the starting shape
        // of the next frame.
        ASSERT_NE(v, tol_hata_01_v) << "the frame's own copy";
        // The swing: up by 480, back by 960 (the tip stays), up again.
        const s16 swings[] = {480, 0, 0};
        // The target stays 0. Speed 480 takes the angle to 480; above the target, the speed falls
        // to -480 and the angle returns to 0; an equal target then adds 480, giving speed 0 and
        // angle 0.
        EXPECT_EQ(f->swing_angle, swings[frame]);
        const f32 c = std::cos(f->swing_angle * static_cast<f32>(M_PI) / 32768.0f);
        const f32 s = std::sin(f->swing_angle * static_cast<f32>(M_PI) / 32768.0f);
        // Vertex 12 lies at x 120 in the template but must land with vertex 9, at length 90;
        // likewise 11 lands with 10, at 100. With no swing their y is near 0 and not the
        // template's 7. The tolerance leaves room for whole-number coordinates.
        for (s32 i : {9, 12}) {
            EXPECT_NEAR(v[i].x, 90 * c, 1.01) << frame << ": " << i;
            EXPECT_NEAR(v[i].y, 90 * s, 1.01) << frame << ": " << i;
        }
        for (s32 i : {10, 11}) {
            EXPECT_NEAR(v[i].x, 100 * c, 1.01) << frame << ": " << i;
            EXPECT_NEAR(v[i].y, 100 * s, 1.01) << frame << ": " << i;
        }
        // Samples from outside the free edge, which must come through the copy unchanged.
        for (s32 i : {0, 8, 13, 14}) {
            EXPECT_EQ(v[i].x, 10 * i);
            EXPECT_EQ(v[i].y, 7);
        }
    }
    // The template is a global, so the made-up shape is wiped before other tests can draw with it.
    std::memset(tol_hata_01_v, 0, sizeof(tol_hata_01_v));
}

}  // namespace
