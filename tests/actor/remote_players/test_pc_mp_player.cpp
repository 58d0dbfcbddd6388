// The remote player's puppet on a play-scene rig: its step and turn against
// a float32 transcription (tools/puppet_oracle.py), the jump, the
// animations it picks and the frames it takes over, the look it reloads,
// the umbrella rows, what its draw puts in the display list, and its
// removal once its player is no longer wanted here.
#include "actor_fixture.h"
#include "disc_block.h"
#include "actor/props/ac_t_umbrella.h"
#include "actor/remote_players/ac_pc_mp_player.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "pc_mp_players.h"
#include "pi_test.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "submenu/m_needlework.h"
#include "pc_mp_world_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

extern cKF_Animation_R l_anime_data[mPlayer_ANIME_NUM];

namespace {

// What the fakes below hand out and what they were told. It is one global because the link holds
// plain function pointers, which cannot carry a test object. SetUp resets it, so nothing leaks
// from one test to the next.
struct Remote {
    bool wanted = true;
    PcMpState state{};
    PcMpLook look{};
    // With -1 here no design index from 0 up is known.
    s32 design_known = -1;  // the one design index of the slot that is known
    // Counts the redraws of the design. The puppet compares this number, not the pixels, so a test
    // that wants new pixels loaded has to raise it.
    u32 design_changes = 1;
    u8 design_palette = 3;
    u8 texture[512] = {};
    std::vector<std::pair<s32, void*>> gone;
    std::vector<std::pair<f32, f32>> screens;
} g_remote;

// Returning 0 means the player is not wanted here, and then neither output is written. This is
// what drives the removal test.
s32 fake_target(s32, PcMpState* s, PcMpLook* l) {
    if (!g_remote.wanted) return 0;
    *s = g_remote.state;
    *l = g_remote.look;
    return 1;
}
void fake_gone(s32 slot, void* actor) { g_remote.gone.push_back({slot, actor}); }
void fake_screen(s32, f32 x, f32 y) { g_remote.screens.push_back({x, y}); }
// Passes out the address of g_remote.texture, not a copy. The umbrella test relies on that when it
// looks for this very address in the display list.
s32 fake_design(s32, s32 index, u8* palette, const u8** texture, u32* changes) {
    if (index != g_remote.design_known) return 0;
    *palette = g_remote.design_palette;
    *texture = g_remote.texture;
    *changes = g_remote.design_changes;
    return 1;
}

// A playable stand-in of the player's skeleton: a chain of 21 joints (the
// hand is the last), the first body joint wearing an empty list, on a joint
// table where the disc's would lie.
struct Skeletons {
    static constexpr u8 kJoints = 21;
    pi_test::DiscArray<Gfx> body{1};
    pi_test::DiscArray<cKF_Joint_R> joints{kJoints};
    cKF_Skeleton_R kept_boy, kept_girl;
    cKF_Animation_R kept_anime[mPlayer_ANIME_NUM];
    Skeletons() {
        body[0] = {(u64)0xDF000000, 0};
        // The second value is the child count: joints 0 to 19 have one child each and joint 20 has
        // none, which makes the chain.
        for (u8 i = 0; i < kJoints; i++) joints[i] = {nullptr, static_cast<u8>(i + 1 < kJoints ? 1 : 0), 0, {}};
        joints[1].model = body;
        // The originals are saved before anything is overwritten, since the destructor has nothing
        // else to restore them from.
        kept_boy = cKF_bs_r_boy_1;
        kept_girl = cKF_bs_r_grl_1;
        std::memcpy(kept_anime, l_anime_data, sizeof kept_anime);
        // The 1 is the number of joints with a model and has to agree with joints[1] being the one
        // that got a list above.
        cKF_bs_r_boy_1 = {kJoints, 1, joints};
        cKF_bs_r_grl_1 = {kJoints, 1, joints};
        // Every animation 40 frames long.
        for (cKF_Animation_R& a : l_anime_data) a.frames = 40;
    }
    // The body runs before the members are destroyed, so the globals stop pointing at joints and
    // body before those arrays go away.
    ~Skeletons() {
        cKF_bs_r_boy_1 = kept_boy;
        cKF_bs_r_grl_1 = kept_girl;
        std::memcpy(l_anime_data, kept_anime, sizeof kept_anime);
    }
};

// The skeletons are a member, so they are in place before SetUp runs and stay until after
// TearDown. A test sets g_remote first and makes its puppet second, because the puppet starts out
// from the state it finds at that moment.
class Puppet : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        actor_dlftbls[aPMP_PROFILE_ID].profile = &actor_profile_185;
        kept_link_ = aPMP_link;
        aPMP_link = {fake_target, fake_gone, fake_screen, fake_design};
        g_remote = Remote{};
        // 255 and 0xFFFF stand for "none" in these fields. The zeroes of a fresh state would name
        // animation 0 and model 0 instead.
        g_remote.state.upper_anim = 255;
        g_remote.state.held_model = 255;
        g_remote.state.held_anim = 255;
        g_remote.state.anim = 0xFFFF;
    }
    void TearDown() override {
        // The base is torn down while the fakes are still installed, so a puppet that is still
        // alive then reports to them and not to the real link.
        PlayFixture::TearDown();
        aPMP_link = kept_link_;
    }
    // The slot travels as one of the actor's spawn arguments and comes back in the calls to the
    // link. The result can be null, so each test asserts it before use.
    Pc_Mp_Player_actor* make_puppet(s32 slot = 1) {
        return reinterpret_cast<Pc_Mp_Player_actor*>(Actor_info_make_actor(
            info(), play(), aPMP_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, static_cast<s16>(slot), -1, -1));
    }
    // Calls the move callback directly: one call is one frame of the puppet, with no other actor
    // run and no frame counter advanced.
    void move(Pc_Mp_Player_actor* p) { p->actor.move(&p->actor, play()); }
    // Changes the position and facing alone; the movement, animation and held item stay as the
    // test left them.
    void target(f32 x, f32 y, f32 z, s16 angle) {
        g_remote.state.pos[0] = x;
        g_remote.state.pos[1] = y;
        g_remote.state.pos[2] = z;
        g_remote.state.angle = angle;
    }

    Skeletons skeletons_;
    Pc_Mp_Player_link kept_link_{};
};

TEST_F(Puppet, StepAndTurnMatchTheFloatModel) {
    struct Frame {
        f32 x, y, z;
        s16 angle;
    };
    std::vector<Frame> frames;
    // A walk away and back, a reversal of the facing, a jump across the
    // field and a small drift; the start is where the state first stood.
    for (int i = 0; i < 12; i++) frames.push_back({100.0f + 13.37f * i, 0.25f * i, 40.0f - 7.1f * i, 0x1234});
    // 0x9234 is exactly 0x8000 away from 0x1234, a half turn, where the sign of the difference
    // decides which way the puppet goes round.
    for (int i = 0; i < 8; i++) frames.push_back({260.0f, 3.0f, -45.0f, static_cast<s16>(0x9234)});
    frames.push_back({900.0f, 10.0f, 900.0f, 0});
    for (int i = 0; i < 10; i++) frames.push_back({900.3f + i, 10.0f, 899.9f - 0.5f * i, static_cast<s16>(-7 * i)});
    target(100.0f, 0.0f, 40.0f, 0x1234);
    Pc_Mp_Player_actor* p = make_puppet();
    ASSERT_NE(p, nullptr);
    pi_test::ScratchDir dir;
    // The tool takes the output file, then the starting state, then one target per frame. 4660 is
    // 0x1234, the facing the puppet is made with below, so both sides start alike.
    std::vector<std::string> args = {dir.file("puppet.txt"), "100,0,40,4660"};
    for (const Frame& f : frames) {
        char b[96];
        // Nine significant digits are enough to give back the same float32, so the tool works on
        // the same inputs. The angle prints signed: 0x9234 goes out as -28108.
        std::snprintf(b, sizeof b, "%.9g,%.9g,%.9g,%d", f.x, f.y, f.z, f.angle);
        args.push_back(b);
    }
    ASSERT_EQ(pi_test::run_tool("puppet_oracle.py", args), 0);
    std::ifstream in(args[0]);
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << n++);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        std::istringstream is(line);
        f32 x, y, z;
        s32 angle;
        is >> x >> y >> z >> angle;
        target(f.x, f.y, f.z, f.angle);
        move(p);
        // Compared for exact equality, without a tolerance: a different order of the float
        // operations in the step could already fail here.
        EXPECT_EQ(p->actor.world.position.x, x);
        EXPECT_EQ(p->actor.world.position.y, y);
        EXPECT_EQ(p->actor.world.position.z, z);
        EXPECT_EQ(p->actor.shape_info.rot.y, angle);
        EXPECT_EQ(p->actor.world.angle.y, angle);
    }
}

TEST_F(Puppet, ApproachesByAThirdAndAHalfJumpsBeyond200AndTurnsByAThird) {
    xyz_t pos = {0, 0, 0};
    const f32 near[3] = {150.0f, 0.0f, 0.0f};
    aPMP_ease(&pos, near);
    // 150 * 0.35 = 52.5, the share of the way covered in one frame.
    EXPECT_EQ(pos.x, 52.5f);
    pos = {0, 0, 0};
    const f32 edge[3] = {120.0f, 0.0f, 160.0f};  // exactly 200 across: eased
    aPMP_ease(&pos, edge);
    EXPECT_EQ(pos.x, 120.0f * 0.35f);
    pos = {0, 0, 0};
    const f32 far[3] = {250.0f, 30.0f, 0.0f};
    // 250 is beyond the limit of 200, so the whole target is taken over at once, height included.
    aPMP_ease(&pos, far);
    EXPECT_EQ(pos.x, 250.0f);
    EXPECT_EQ(pos.y, 30.0f);
    // The difference is taken as a signed 16-bit value and divided by three towards zero: -32768 /
    // 3 gives -10922. A gap of 2 therefore gives no turn at all, and the puppet rests up to two
    // units off its target.
    EXPECT_EQ(aPMP_turn(0, static_cast<s16>(0x8000)), -10922);
    EXPECT_EQ(aPMP_turn(0, 2), 0);
    EXPECT_EQ(aPMP_turn(0, -5), -1);
    EXPECT_EQ(aPMP_turn(0x7FFF, static_cast<s16>(0x8001)), static_cast<s16>(0x7FFF));
    // The difference wraps across the sign change: from 0x7FF0 to 0x8010 is 0x20, or 32, and a
    // third of it is 10, giving 0x7FFA. Without the wrap the puppet would turn the long way round.
    EXPECT_EQ(aPMP_turn(0x7FF0, static_cast<s16>(0x8010)), static_cast<s16>(0x7FFA));
}

TEST_F(Puppet, PlaysTheGivenAnimationOrTheMovementsOwn) {
    Pc_Mp_Player_actor* p = make_puppet();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->body.skeleton, nullptr);
    EXPECT_EQ(p->body_anim, 0);  // standing from the start
    // The cases share one puppet and their order matters: neighbours want different animations, so
    // a result left over from the case before cannot pass. A given index up to 160 is played as it
    // is; 161 and the "none" value 0xFFFF fall back to the movement's own animation.
    struct Case {
        u8 move;
        u16 anim;
        s32 want;
    } cases[] = {{1, 0xFFFF, 1}, {2, 0xFFFF, 3}, {3, 0xFFFF, 19}, {0, 0xFFFF, 0}, {2, 77, 77}, {1, 160, 160},
                 {1, 161, 1}};
    for (const Case& c : cases) {
        g_remote.state.move = c.move;
        g_remote.state.anim = c.anim;
        move(p);
        EXPECT_EQ(p->body_anim, c.want) << "move " << int(c.move) << " anim " << c.anim;
    }
}

TEST_F(Puppet, FollowsTheFrameOnlyWhenItDriftsByMoreThanFour) {
    Pc_Mp_Player_actor* p = make_puppet();
    ASSERT_NE(p, nullptr);
    g_remote.state.anim = 5;
    g_remote.state.anim_frame = 10.0f;
    move(p);
    ASSERT_EQ(p->body_anim, 5);
    // A copy, so the direct calls below leave the puppet's own frame control alone for the second
    // half of the test.
    cKF_FrameControl fc = p->body.frame_ctrl;
    fc.current = 10.0f;
    EXPECT_FALSE(aPMP_take_frame(&fc, 14.0f, true));
    EXPECT_FALSE(aPMP_take_frame(&fc, 6.0f, true));
    EXPECT_TRUE(aPMP_take_frame(&fc, 14.5f, true));
    EXPECT_TRUE(aPMP_take_frame(&fc, 5.5f, true));
    // The last argument tells whether the same animation is already running. If it is not, a
    // difference of 1 is enough, but a frame past the end or one that is not a number is still
    // refused.
    EXPECT_TRUE(aPMP_take_frame(&fc, 11.0f, false));
    EXPECT_FALSE(aPMP_take_frame(&fc, fc.end + 1.0f, false));
    EXPECT_FALSE(aPMP_take_frame(&fc, NAN, false));
    // Through the move: how far a frame runs on its own, then a frame 4
    // ahead of the running one left alone, and one further taken over.
    f32 now = p->body.frame_ctrl.current;
    // Sending the frame the puppet is already on makes the drift zero, so the change over this
    // move is the animation's own speed.
    g_remote.state.anim_frame = now;
    move(p);
    const f32 step = p->body.frame_ctrl.current - now;
    now = p->body.frame_ctrl.current;
    g_remote.state.anim_frame = now + 4.0f;
    move(p);
    EXPECT_EQ(p->body.frame_ctrl.current, now + step);
    g_remote.state.anim_frame = 30.0f;
    move(p);
    // The sent frame is taken first and the animation then advances in the same move, hence 30
    // plus one step.
    EXPECT_EQ(p->body.frame_ctrl.current, 30.0f + step);
}

TEST_F(Puppet, ReloadsItsLookWhenTheLookOrTheWornDesignChanges) {
    g_remote.look.b[0] = 0;
    Pc_Mp_Player_actor* p = make_puppet();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->skeleton_kind, 0);
    // She turns into a girl wearing her design 2.
    g_remote.look.b[0] = 1;
    // The cloth is stored low byte first, so these two bytes are 0xFD02: the high byte 0xFD marks
    // a worn design and the low byte is its index.
    g_remote.look.b[4] = 0x02;
    g_remote.look.b[5] = 0xFD;
    g_remote.design_known = 2;
    std::memset(g_remote.texture, 0x5A, sizeof g_remote.texture);
    move(p);
    EXPECT_EQ(p->skeleton_kind, 1);
    EXPECT_EQ(p->look.b[0], 1);
    // Points into the puppet's own buffer, where the cloth follows the face texture and face
    // palette. Reading through it after each move shows what is loaded at that time.
    const u8* cloth = p->look_buf + aPMP_FACE_TEX + aPMP_FACE_PAL;
    EXPECT_EQ(cloth[0], 0x5A);
    EXPECT_EQ(std::memcmp(cloth + aPMP_CLOTH_TEX, mNW_PaletteIdx2Palette(3), aPMP_CLOTH_PAL), 0);
    // The same look, the design redrawn: loaded again.
    std::memset(g_remote.texture, 0x33, sizeof g_remote.texture);
    // The pixels have changed but the count has not, so the loaded copy still holds 0x5A.
    move(p);
    EXPECT_EQ(cloth[0], 0x5A);
    g_remote.design_changes = 2;
    move(p);
    EXPECT_EQ(cloth[0], 0x33);
    EXPECT_EQ(p->design_changes, 2u);
    // The design forgotten: the plain cloth 0 in its place.
    g_remote.design_known = -1;
    g_remote.look.b[6] = 1;  // any change of the look bytes reloads
    move(p);
    EXPECT_EQ(cloth[0], 0x00);
}

TEST_F(Puppet, UmbrellaRows) {
    // Kinds 11 to 42 map to rows 0 to 31 by subtracting 11. Kinds 43 to 50 name designs 0 to 7 and
    // give row 32 if the design is known, or row 0 if not. Anything outside gives -1, no umbrella.
    g_remote.design_known = 1;
    EXPECT_EQ(aPMP_umbrella_row(1, 10), -1);
    EXPECT_EQ(aPMP_umbrella_row(1, 11), 0);
    EXPECT_EQ(aPMP_umbrella_row(1, 42), 31);
    EXPECT_EQ(aPMP_umbrella_row(1, 43), 0);   // design 0: unknown, the first umbrella
    EXPECT_EQ(aPMP_umbrella_row(1, 44), 32);  // design 1: the design canopy
    EXPECT_EQ(aPMP_umbrella_row(1, 51), -1);
}

TEST_F(Puppet, DrawsWithTheFaceAndClothSegmentsAndGivesItsTagAnchor) {
    target(0, 0, 0, 0);
    Pc_Mp_Player_actor* p = make_puppet(3);
    ASSERT_NE(p, nullptr);
    THA_GA* buf = gfx_buf_opaque(play()->game.graph);
    // Noted before the draw, so everything between here and the later head was added by this
    // puppet.
    const Gfx* start = reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf));
    p->actor.draw(&p->actor, play());
    std::vector<std::pair<u32, u64>> seg;
    // Keeps the commands that set segments 8 to 12. The top byte 0xDB picks the command and the
    // low byte is the segment times four, so the range is 32 to 48.
    for (const Gfx* g = start; g < reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf)); g++)
        if ((static_cast<u32>(g->w0) >> 24) == 0xDB && (static_cast<u32>(g->w0) & 0xFF) >= 8 * 4 &&
            (static_cast<u32>(g->w0) & 0xFF) <= 12 * 4)
            seg.push_back({static_cast<u32>(g->w0) & 0xFF, g->w1});
    ASSERT_EQ(seg.size(), 5u);
    const u8* b = p->look_buf;
    // The buffer holds face texture, face palette, cloth texture and cloth palette in that order.
    // The segments do not follow it: the face palette lies second but goes to segment 12, set
    // last.
    EXPECT_EQ(seg[0], (std::pair<u32, u64>{8 * 4, gfx_addr(b)}));
    EXPECT_EQ(seg[1], (std::pair<u32, u64>{9 * 4, gfx_addr(b + 2048)}));
    EXPECT_EQ(seg[2], (std::pair<u32, u64>{10 * 4, gfx_addr(b + aPMP_FACE_TEX + aPMP_FACE_PAL)}));
    EXPECT_EQ(seg[3], (std::pair<u32, u64>{11 * 4, gfx_addr(b + aPMP_FACE_TEX + aPMP_FACE_PAL + aPMP_CLOTH_TEX)}));
    EXPECT_EQ(seg[4], (std::pair<u32, u64>{12 * 4, gfx_addr(b + aPMP_FACE_TEX)}));
    EXPECT_EQ(g_remote.screens.size(), 1u);
}

// The eyes close in the frame the slot's turn of 173 comes round: half
// shut for 3 frames, shut for 3, then open.
TEST_F(Puppet, BlinksInItsSlotsFrame) {
    Pc_Mp_Player_actor* p = make_puppet(2);
    ASSERT_NE(p, nullptr);
    THA_GA* buf = gfx_buf_opaque(play()->game.graph);
    // Draws the puppet once and returns how far into look_buf segment 8 points, which tells the
    // eye image in use. A result of -1 means that no such command was drawn.
    auto eye = [&]() -> s64 {
        const Gfx* start = reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf));
        p->actor.draw(&p->actor, play());
        for (const Gfx* g = start; g < reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf)); g++)
            if (static_cast<u32>(g->w0) == (0xDB060000u | 8 * 4)) return static_cast<s64>(g->w1 - gfx_addr(p->look_buf));
        return -1;
    };
    std::vector<s64> seen;
    for (u32 f = 173 + 60; f < 173 + 70; f++) {  // slot 2: frame 62 of each 173
        // Set by hand, as calling move directly does not advance it. Starting past 173 also checks
        // that the count is taken modulo 173: 235 - 173 is frame 62, where the eyes begin to
        // close.
        play()->frame_counter = f;
        move(p);
        seen.push_back(eye());
    }
    // Offset 512 is the half-shut image and 256 the shut one: frames 62 to 64, then 65 to 67, and
    // open again at 68.
    EXPECT_EQ(seen, (std::vector<s64>{0, 0, 512, 512, 512, 256, 256, 256, 0, 0}));
}

TEST_F(Puppet, RemovesItselfWhenItsPlayerIsNotWantedAndClearsItsEntry) {
    Pc_Mp_Player_actor* p = make_puppet(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->actor.scale.x, 0.01f);
    EXPECT_EQ(p->actor.shape_info.ofs_y, 200.0f);
    g_remote.wanted = false;
    Actor_info_call_actor(play(), info());
    Actor_info_call_actor(play(), info());
    EXPECT_EQ(Actor_info_name_search(info(), aPMP_PROFILE_ID, ACTOR_PART_CONTROL), nullptr);
    // Two passes over the actors have run, yet the removal must be reported just once.
    ASSERT_EQ(g_remote.gone.size(), 1u);
    EXPECT_EQ(g_remote.gone[0].first, 2);
    // The actor is gone by now, so p serves as an address to compare and must not be read through.
    EXPECT_EQ(g_remote.gone[0].second, static_cast<void*>(p));
}

TEST_F(Puppet, ADesignUmbrellaWearsItsDesignOrTheFirstUmbrella) {
    target(0, 0, 0, 0);
    g_remote.state.held_class = 10;
    g_remote.state.held_kind = 44;  // design 1's umbrella
    // The scale travels in hundredths, so 100 is full size.
    g_remote.state.held_scale = 100;
    g_remote.design_known = 1;
    Pc_Mp_Player_actor* p = make_puppet();
    ASSERT_NE(p, nullptr);
    move(p);
    THA_GA* buf = gfx_buf_opaque(play()->game.graph);
    auto draw = [&] {
        std::vector<std::pair<u32, u64>> out;
        const Gfx* start = reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf));
        p->actor.draw(&p->actor, play());
        for (const Gfx* g = start; g < reinterpret_cast<const Gfx*>(THA_GA_getHeadPtr(buf)); g++)
            out.push_back({static_cast<u32>(g->w0), g->w1});
        return out;
    };
    // Matches the address as well as the command. That matters because the umbrella uses segments
    // 8 and 9, which the body also sets, to its face images.
    auto has = [](const std::vector<std::pair<u32, u64>>& cmds, u32 w0, u64 w1) {
        return std::find(cmds.begin(), cmds.end(), std::pair<u32, u64>{w0, w1}) != cmds.end();
    };
    auto cmds = draw();
    // Each umbrella row has two models, chosen by the flag, and both have to be drawn.
    EXPECT_TRUE(has(cmds, 0xDE000000u, gfx_addr(aTUMB_model_list(aTUMB_DESIGN_ROW, false))));
    EXPECT_TRUE(has(cmds, 0xDE000000u, gfx_addr(aTUMB_model_list(aTUMB_DESIGN_ROW, true))));
    EXPECT_TRUE(has(cmds, 0xDB060020u, gfx_addr(mNW_PaletteIdx2Palette(3))));
    EXPECT_TRUE(has(cmds, 0xDB060024u, gfx_addr(g_remote.texture)));
    // Unknown: the first umbrella, no design segments.
    g_remote.design_known = -1;
    // No move runs between the change and this draw, so the design is asked for anew at draw time.
    cmds = draw();
    EXPECT_TRUE(has(cmds, 0xDE000000u, gfx_addr(aTUMB_model_list(0, false))));
    EXPECT_TRUE(has(cmds, 0xDE000000u, gfx_addr(aTUMB_model_list(0, true))));
    EXPECT_FALSE(has(cmds, 0xDB060024u, gfx_addr(g_remote.texture)));
    // Not an umbrella class: no umbrella at all.
    g_remote.state.held_class = 0;
    move(p);
    cmds = draw();
    EXPECT_FALSE(has(cmds, 0xDE000000u, gfx_addr(aTUMB_model_list(0, true))));
}

// The local state the others' puppets follow, from the player actor.
TEST_F(Puppet, TheLocalStateFromThePlayerActor) {
    Private_info priv{};
    Private_info* kept = common_data.now_private;
    common_data.now_private = &priv;
    pc_mp_players_world_install();
    auto player = std::make_unique<Player_actor>();
    std::memset(static_cast<void*>(player.get()), 0, sizeof(Player_actor));
    Player_actor* pl = player.get();
    // The state is read from the head of the player list, so hooking the zeroed actor in there is
    // enough to make it the local player.
    play()->actor_info.list[ACTOR_PART_PLAYER].head = &pl->actor;
    pl->actor.world.position = {1000.5f, 20.0f, 1500.25f};
    pl->actor.shape_info.rot.y = 0x4321;
    pl->main_index = mPlayer_INDEX_RUN;
    pl->body_anime_index = 3;
    pl->body_skeleton.frame_ctrl.current = 7.5f;
    pl->part_table_index = 2;
    pl->part_anime_index = 18;
    pl->part_skeleton.frame_ctrl.current = 3.0f;
    pl->item_main_index = 21;
    pl->item_bank_idx = 1;
    pl->item_bank[1] = {40, 32, {}};
    pl->item_scale = 1.005f;
    pl->held_item_kind = 56;
    pl->balloon_lean_angle = 100;
    pl->balloon_swing = {20, 0, -300};
    pl->balloon_wobble_angle = 3;
    PcMpState s{};
    ASSERT_TRUE(g_pc_mp_players_world.state(play(), &s));
    EXPECT_EQ(s.move, 2);
    EXPECT_EQ(s.pos[0], 1000.5f);
    EXPECT_EQ(s.pos[2], 1500.25f);
    EXPECT_EQ(s.angle, 0x4321);
    EXPECT_EQ(s.anim, 3);
    EXPECT_EQ(s.anim_frame, 7.5f);
    EXPECT_EQ(s.upper_table, 2);
    EXPECT_EQ(s.upper_anim, 18);
    EXPECT_EQ(s.upper_frame, 3.0f);
    EXPECT_EQ(s.held_class, 21);
    EXPECT_EQ(s.held_model, 40);
    EXPECT_EQ(s.held_anim, 32);
    // 1.005 becomes 100.5 hundredths and is rounded up to 101, not cut off.
    EXPECT_EQ(s.held_scale, 101);
    EXPECT_EQ(s.held_kind, 56);
    // The lean, the swing and the wobble are added together for the first angle: 100 + 20 + 3 =
    // 123. The other two angles are the swing alone.
    EXPECT_EQ(s.held_angle[0], 123);
    EXPECT_EQ(s.held_angle[1], 0);
    EXPECT_EQ(s.held_angle[2], -300);
    EXPECT_EQ(s.carried, 0);
    // No part table: no upper-body animation; a tool's head turn; an item
    // on its way from the ground to the hands.
    pl->part_table_index = 0;
    pl->item_main_index = 3;
    pl->net_dummy_angle = {5, 6, 7};
    pl->main_index = mPlayer_INDEX_PICKUP;
    pl->main_data.pass.item = 0x2A01;
    pl->main_data.pass.item_scale = 0.5f;
    pl->main_data.pass.item_pos = {1010.0f, 30.0f, 1480.0f};
    pl->main_data.pass.item_pos_set = 1;
    // Starts from a cleared state, so that a field which is not written cannot pass with a value
    // from the read before.
    s = PcMpState{};
    ASSERT_TRUE(g_pc_mp_players_world.state(play(), &s));
    EXPECT_EQ(s.move, 0);
    EXPECT_EQ(s.upper_anim, 255);
    EXPECT_EQ(s.held_angle[0], 5);
    EXPECT_EQ(s.held_angle[2], 7);
    EXPECT_EQ(s.carried, 0x2A01);
    EXPECT_EQ(s.carried_scale, 50);
    // The offset is from the player's position, cut towards zero: 1010 - 1000.5 = 9.5 gives 9, and
    // 1480 - 1500.25 = -20.25 gives -20.
    EXPECT_EQ(s.carried_ofs[0], 9);
    EXPECT_EQ(s.carried_ofs[1], 10);
    EXPECT_EQ(s.carried_ofs[2], -20);
    pl->main_data.pass.done_flag = 1;  // in the pockets already
    s = PcMpState{};
    ASSERT_TRUE(g_pc_mp_players_world.state(play(), &s));
    EXPECT_EQ(s.carried, 0);
    // Unhooks the actor before it is freed at the end of the test; otherwise the fixture's
    // teardown would find a dangling pointer in the list. It also shows that without a player
    // there is no state.
    play()->actor_info.list[ACTOR_PART_PLAYER].head = nullptr;
    EXPECT_FALSE(g_pc_mp_players_world.state(play(), &s));
    common_data.now_private = kept;
}

// The local look the puppets of the others are made from.
TEST(PuppetLook, TheCurrentPlayersLook) {
    Private_info priv{};
    Private_info* kept = common_data.now_private;
    common_data.now_private = &priv;
    pc_mp_players_world_install();
    priv.sex = 1;
    priv.face = 5;
    priv.sunburn.rank = -1;
    priv.cloth = 0xFE23;
    priv.cloth_idx = 0x102;
    priv.equip = 0x2201;
    PcMpLook look{};
    ASSERT_TRUE(g_pc_mp_players_world.look(&look));
    // The sunburn rank -1 comes out as 0. The cloth 0xFE23 is a worn design, so it is sent as 0xFD
    // with the low byte of cloth_idx, 0x02. The last two bytes are equip 0x2201, low byte first.
    const u8 want[8] = {1, 5, 0, 0, 0x02, 0xFD, 0x01, 0x22};
    EXPECT_EQ(std::memcmp(look.b, want, 8), 0);
    priv.cloth = 0x2417;
    priv.sunburn.rank = 4;
    ASSERT_TRUE(g_pc_mp_players_world.look(&look));
    EXPECT_EQ(look.b[2], 4);
    // An ordinary cloth goes through unchanged, low byte first: 0x2417 gives 0x17, then 0x24.
    EXPECT_EQ(look.b[4], 0x17);
    EXPECT_EQ(look.b[5], 0x24);
    common_data.now_private = nullptr;
    EXPECT_FALSE(g_pc_mp_players_world.look(&look));
    common_data.now_private = kept;
}

}  // namespace
