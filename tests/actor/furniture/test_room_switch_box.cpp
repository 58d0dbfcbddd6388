// The island box and the hal box: how each is built from its saved switch
// and scene, the lid's timelines under front and side taps, the hum while
// it stands open, the inner scroll lists, and the hal box's one-shot
// animation against touches while it runs and while it is being born.
#include "room_fixture.h"
#include "disc_block.h"
#include "actor/furniture/ac_ftr_common.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"

#include <cstring>
#include <vector>

// Drives pieces 1148 and 305 through their bound ct, mv, dw and dt callbacks and compares the
// record, the sounds and the draw list with worked-out values. The fixture binds the callbacks,
// points the positional sound hook at a recorder and builds a room; step() then runs one mv and
// hands back what that frame did. Skeletons and animations are globals, filled by guard objects
// for as long as a test lives, so a test without a guard finds them empty. A tap on the lid needs
// both the contact and switch_changed set before step(), which drops the signal afterwards.
extern cKF_Skeleton_R cKF_bs_r_int_rul_island_hako01;
extern cKF_Animation_R cKF_ba_r_int_rul_island_hako01;
extern cKF_Animation_R cKF_ba_r_int_rul_island_hako02;
extern cKF_Skeleton_R cKF_bs_r_int_dov_hal_box01;
extern cKF_Animation_R cKF_ba_r_int_dov_hal_box01;

using namespace room_test;

namespace {

struct Loop {
    s32 key;
    u8 num;
};
std::vector<Loop>& loops() {
    static std::vector<Loop> v;
    return v;
}
void rec_loop(s32 key, u8 num, const xyz_t*) { loops().push_back({key, num}); }

// Six still joints in a chain, each with its own list, and still animations.
struct Skeleton6 {
    cKF_Skeleton_R* skeleton;
    pi_test::DiscArray<cKF_Joint_R> joints{6};
    pi_test::DiscArray<Gfx> lists{6};
    // The first five joints have one child each and the sixth has none, which makes the chain.
    // 0xDF000000 ends a display list, so a joint's list can be called but draws nothing.
    Skeleton6(cKF_Skeleton_R* s) : skeleton(s) {
        for (u8 i = 0; i < 6; i++) {
            lists[i] = {static_cast<u64>(0xDF000000u), 0};
            joints[i] = {&lists[i], (u8)(i < 5 ? 1 : 0), 0, {}};
        }
        *s = {6, 6, joints};
    }
    // The global outlives the arrays it points at. It is emptied here, before the members are
    // freed, so a later test cannot build on dangling joints.
    ~Skeleton6() { *skeleton = {}; }
};
struct StillAnimation {
    cKF_Animation_R* animation;
    pi_test::DiscArray<u8> flags{6};
    // 21 values: the 18 are three for each of the six joints.
    pi_test::DiscArray<s16> values{3 + 18};
    StillAnimation(cKF_Animation_R* a, s16 frames) : animation(a) { *a = {flags, nullptr, nullptr, values, 0, frames}; }
    ~StillAnimation() { *animation = {}; }
};

class RoomSwitchBox : public RoomFixture {
protected:
    // The hook is replaced before make_room(), so a positional sound made while the room is built
    // goes to the recorder. The light is kept because the basement test overwrites that global.
    void SetUp() override {
        RoomFixture::SetUp();
        aMR_BindFurnitureKinds();
        loops().clear();
        aMR_sound_pos = rec_loop;
        kept_light_ = l_mEnv_electric_light;
        make_room();
    }
    // The hook, the light and the binding table outlive the fixture, so they are put back here; a
    // later fixture would otherwise inherit the recorder and the bound kinds.
    void TearDown() override {
        l_mEnv_electric_light = kept_light_;
        aMR_sound_pos = sAdo_OngenPos;
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        RoomFixture::TearDown();
    }
    const Ftr_func* func(u16 index) { return aMR_profile_part_table[index].func; }
    // Builds a record from a name and a saved switch, then runs the kind's own ct on it. The ct of
    // 1148 depends on the scene, so scene_no has to be set before this call.
    Ftr_record piece(u16 index, u8 switch_on = 0) {
        Ftr_record r{};
        r.name = index;
        r.made = 1;
        r.switch_on = switch_on;
        r.scale = {1.0f, 1.0f, 1.0f};
        r.position = {60.0f, 0.0f, 60.0f};
        func(index)->ct(&r, nullptr);
        return r;
    }
    // The floor-layer contact of this frame: the face touched, or none.
    void touch(s32 part) {
        room_actor_->contact[0] = {};
        // found tells face 0 from no contact, since both leave part at 0.
        room_actor_->contact[0].found = part >= 0;
        room_actor_->contact[0].part = part < 0 ? 0 : part;
    }
    struct Frame {
        f32 current;
        s16 work0;
        bool loop;
        std::vector<u16> sounds;
    };
    // One frame of the room's pass: the move, then the switch signal ends.
    Frame step(Ftr_record* p) {
        loops().clear();
        sounds().clear();
        func(p->name)->mv(p, room_actor_, play(), nullptr);
        p->switch_changed = 0;
        Frame f{p->keyframe.frame_ctrl.current, p->work0, false, {}};
        for (const Loop& l : loops()) {
            EXPECT_EQ(l.num, 82);
            EXPECT_EQ(l.key, aMR_KindSoundKey(p));
            f.loop = true;
        }
        EXPECT_LE(loops().size(), 1u);
        for (const Sound& s : sounds()) f.sounds.push_back(s.num);
        return f;
    }
    mEnv_electric_light kept_light_{};
};

class IslandBox : public RoomSwitchBox {
protected:
    // As members, the guards are filled before SetUp() runs and emptied after TearDown(), so the
    // assets are there for the whole life of the room.
    Skeleton6 sk{&cKF_bs_r_int_rul_island_hako01};
    StillAnimation open{&cKF_ba_r_int_rul_island_hako01, 51};
    StillAnimation close{&cKF_ba_r_int_rul_island_hako02, 51};
};

}  // namespace

TEST_F(IslandBox, BuiltFromItsSavedSwitchInTheEndPose) {
    struct Case {
        s32 scene;
        u8 saved;
        s16 work0;
        u8 switch_after;
        const cKF_Animation_R* animation;
        bool hums;
    };
    const Case cases[] = {
        {22, 1, 1, 1, &cKF_ba_r_int_rul_island_hako01, true},
        {22, 0, 0, 0, &cKF_ba_r_int_rul_island_hako02, false},
        {47, 1, 1, 1, &cKF_ba_r_int_rul_island_hako01, true},
        // A villager's house builds it closed whatever was saved.
        {6, 1, 0, 0, &cKF_ba_r_int_rul_island_hako02, false},
        {48, 1, 0, 0, &cKF_ba_r_int_rul_island_hako02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        common_data.save.save.scene_no = c.scene;
        Ftr_record p{};
        p.name = 1148;
        p.switch_on = c.saved;
        p.work0 = 1;  // what a reused record may still hold
        func(1148)->ct(&p, nullptr);
        EXPECT_EQ(p.work0, c.work0);
        EXPECT_EQ(p.switch_on, c.switch_after);
        EXPECT_EQ(p.keyframe.animation, c.animation);
        // The build lands on the last frame with speed 0, so the lid is at rest at once and does
        // not replay its movement.
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 51.0f);
        EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
        touch(-1);
        const Frame f = step(&p);
        EXPECT_EQ(f.current, 51.0f);
        EXPECT_EQ(f.loop, c.hums) << "the hum from the first frame when open";
        EXPECT_TRUE(f.sounds.empty());
        func(1148)->dt(&p, nullptr);
        EXPECT_EQ(p.switch_on, c.work0) << "saves the lid's state, never a stale open flag";
    }
}

TEST_F(IslandBox, FrontTapsOpenAndCloseTheLidInTurn) {
    Ftr_record p = piece(1148, 0);
    // Face 2 is the front. The lid moves only when the contact names this face in the same frame
    // as the switch signal.
    touch(2);
    p.switch_on = 1;
    p.switch_changed = 1;
    // The tap's own frame starts the animation at frame 1 without advancing it, so the loop below
    // needs (51 - 1) / 0.5 = 100 more steps.
    Frame f = step(&p);
    EXPECT_EQ(f.sounds, std::vector<u16>{362});
    EXPECT_EQ(f.work0, 1);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_rul_island_hako01);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.5f);
    // 100 frames to frame 51; the hum once past the middle.
    std::vector<s32> humming;
    s32 frames = 0;
    touch(-1);
    while (p.keyframe.frame_ctrl.current != 51.0f && frames < 200) {
        f = step(&p);
        frames++;
        if (f.loop) humming.push_back(frames);
        if (frames == 30) {
            // A tap while the lid moves is ignored.
            touch(2);
            // The ignored tap still turns switch_on to 0 while the lid stays open, so from here on
            // the switch and work0 disagree.
            p.switch_on ^= 1;
            p.switch_changed = 1;
        } else {
            touch(-1);
        }
    }
    EXPECT_EQ(frames, 100);
    ASSERT_FALSE(humming.empty());
    // After 48 steps the animation is at 1 + 48 * 0.5 = 25.0, which is not above the limit; step
    // 49 reaches 25.5.
    EXPECT_EQ(humming.front(), 49) << "above frame 25.0";
    EXPECT_EQ(humming.back(), 100);
    // Steps 49 to 100 are 52 frames, so together with the first and last entry this count proves
    // that the hum has no gap.
    EXPECT_EQ((s32)humming.size(), 52);
    EXPECT_EQ(p.work0, 1);
    f = step(&p);
    EXPECT_TRUE(f.loop);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);

    // The next tap closes it; the hum runs until the middle of the closing.
    touch(2);
    // switch_on is not flipped here, as the ignored tap already left it at 0.
    p.switch_changed = 1;
    f = step(&p);
    EXPECT_EQ(f.sounds, std::vector<u16>{363});
    EXPECT_EQ(f.work0, 0);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_rul_island_hako02);
    touch(-1);
    humming.clear();
    frames = 0;
    while (p.keyframe.frame_ctrl.current != 51.0f && frames < 200) {
        f = step(&p);
        frames++;
        if (f.loop) humming.push_back(frames);
    }
    EXPECT_EQ(frames, 100);
    ASSERT_FALSE(humming.empty());
    EXPECT_EQ(humming.front(), 1);
    // Step 47 is at 24.5 and step 48 at exactly 25.0, so the limit itself is silent in both
    // directions.
    EXPECT_EQ(humming.back(), 47) << "below frame 25.0";
    f = step(&p);
    EXPECT_FALSE(f.loop);
    func(1148)->dt(&p, nullptr);
    EXPECT_EQ(p.switch_on, 0);
}

TEST_F(IslandBox, ASideTapOrNoContactFlipsOnlyTheSwitch) {
    Ftr_record p = piece(1148, 0);
    // The four flips bring switch_on back to 0, which the check after the loop relies on.
    for (s32 part : {0, 1, 3, -1}) {
        touch(part);
        p.switch_on ^= 1;
        p.switch_changed = 1;
        const Frame f = step(&p);
        EXPECT_EQ(f.work0, 0) << "face " << part;
        EXPECT_TRUE(f.sounds.empty()) << "face " << part;
        EXPECT_EQ(f.current, 51.0f);
    }
    EXPECT_EQ(p.switch_on, 0);
    p.switch_on = 1;
    func(1148)->dt(&p, nullptr);
    EXPECT_EQ(p.switch_on, 0) << "the teardown writes the closed lid back";

    // With no room manager the contact query answers null.
    destroy_room();
    p.switch_on = 1;
    p.switch_changed = 1;
    // step() passes the room actor, so the null-room frame is run by hand and has to clear the
    // recorders itself.
    loops().clear();
    sounds().clear();
    func(1148)->mv(&p, nullptr, play(), nullptr);
    EXPECT_EQ(p.work0, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(IslandBox, QuietStatesKeepTheHumOff) {
    Ftr_record p = piece(1148, 1);
    // The box stays open and only state changes, so the silence comes from state alone. Going back
    // to 0 shows that the hum was held back and not ended.
    for (s16 state : {12, 13, 14, 15}) {
        p.state = state;
        touch(-1);
        EXPECT_FALSE(step(&p).loop) << state;
    }
    p.state = 0;
    EXPECT_TRUE(step(&p).loop);
}

TEST_F(IslandBox, InnerScrollListsStandStillInADarkBasement) {
    struct Case {
        s32 scene;
        s32 power;  // 0: the light at its minimum
        s32 speed;
    };
    // The scroll stops only when both conditions hold: 42 with power 5 still moves, and so do 41
    // and 46, just outside the range, in the dark.
    const Case cases[] = {{42, 0, 0}, {45, 0, 0}, {42, 5, 2}, {22, 0, 2}, {41, 0, 2}, {46, 0, 2}};
    for (const Case& c : cases) {
        common_data.save.save.scene_no = c.scene;
        l_mEnv_electric_light.power_min = 0;
        l_mEnv_electric_light.power = c.power;
        Ftr_record p = piece(1148, 0);
        // The drawn lists and the expected ones below are built from the same play(), so both see
        // this counter.
        play()->frame_counter = 40;
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        const Gfx* start = THA_GA_getHeadPtr(opa);
        func(1148)->dw(&p, room_actor_, play(), nullptr);
        std::vector<const Gfx*> cmds;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(opa); g++) cmds.push_back(g);
        ASSERT_GE(cmds.size(), 4u);
        EXPECT_EQ((u32)cmds[0]->w0, 0xDA380003u);
        const s32 offsets[3] = {0, 5, 15};
        for (s32 i = 0; i < 3; i++) {
            // The offsets rise by 4 from one segment command to the next: 0x20, 0x24, 0x28. The
            // second word of each is the address of its scroll list.
            ASSERT_EQ((u32)cmds[1 + i]->w0, 0xDB060020u + 4 * i) << "scene " << c.scene;
            const Gfx* got = reinterpret_cast<const Gfx*>((uintptr_t)cmds[1 + i]->w1);
            const Gfx* want =
                fFTR_GetTwoTileGfx(32, 8, c.speed, 0, 32, 8, 0, 0, play(), &p, offsets[i]);
            ASSERT_NE(want, nullptr);
            for (s32 k = 0; k < 3; k++) {
                EXPECT_EQ(got[k].w0, want[k].w0) << "scene " << c.scene << " list " << i << " record " << k;
                EXPECT_EQ(got[k].w1, want[k].w1) << "scene " << c.scene << " list " << i << " record " << k;
            }
        }
        s32 calls = 0;
        for (const Gfx* g : cmds) calls += (u32)g->w0 == 0xDE000000u;
        EXPECT_EQ(calls, 6) << "the skeleton's six joints";
    }
    // No room for the lists: nothing drawn.
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    const s32 free = THA_GA_getFreeBytes(opa);
    // A record is 16 bytes, so this leaves space for about seven: with 1600 bytes free, 100 - 7 =
    // 93 are taken. Three lists of three records need nine, so the draw has to give up before its
    // first command.
    ASSERT_NE(gfx_buf_tail(opa, (u32)(free / 16 - 7)), nullptr);
    Ftr_record p = piece(1148, 0);
    const Gfx* start = THA_GA_getHeadPtr(opa);
    func(1148)->dw(&p, room_actor_, play(), nullptr);
    EXPECT_EQ(THA_GA_getHeadPtr(opa), start);
}

TEST_F(RoomSwitchBox, WithoutItsSkeletonAnIslandBoxStillOpensAndCloses) {
    Ftr_record p = piece(1148, 1);
    EXPECT_EQ(p.keyframe.skeleton, nullptr);
    touch(-1);
    EXPECT_TRUE(step(&p).loop) << "open, it hums";
    touch(2);
    // switch_on stays 1, yet the lid closes: the signal turns work0 over, and the switch's value
    // is not copied into it.
    p.switch_changed = 1;
    Frame f = step(&p);
    EXPECT_EQ(f.work0, 0);
    EXPECT_EQ(f.sounds, std::vector<u16>{363});
    // With no animation to run through, the hum ends in the tap's own frame, not 47 steps later as
    // with the full box.
    EXPECT_FALSE(f.loop);
    const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(play()->game.graph));
    func(1148)->dw(&p, room_actor_, play(), nullptr);
    // One matrix and three segment commands; the six joint calls of the full box are absent.
    EXPECT_EQ(THA_GA_getHeadPtr(gfx_buf_opaque(play()->game.graph)) - start, 4) << "matrix and segments only";
}

TEST_F(RoomSwitchBox, HalBoxPlaysOnceAtATouch) {
    Skeleton6 sk(&cKF_bs_r_int_dov_hal_box01);
    StillAnimation anim(&cKF_ba_r_int_dov_hal_box01, 65);
    struct Case {
        std::vector<s32> touches;
        s16 state;
        s32 runs_until;  // the last frame with work0 1
        u32 sounds;
    };
    // Frames count from 1; a touch sets switch_changed in that frame.
    const Case cases[] = {
        {{5, 40}, 0, 132, 1},
        // In its last frame the box stops; a touch then is lost, the next one
        // starts it again, one frame shorter: the speed of the first run
        // is left, so the touch's own step already moves.
        {{5, 40, 133, 134}, 0, 260, 2},
        {{5}, 12, 132, 0},
        {{5}, 13, 132, 0},
    };
    // touch() is not used here: the switch signal alone starts this box, whatever the contact
    // says.
    for (const Case& c : cases) {
        Ftr_record p = piece(305);
        // The build leaves the pose half a frame past the start, while a touch goes back to
        // exactly 1.0.
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
        EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
        EXPECT_EQ(p.work0, 0);
        p.state = c.state;
        u32 heard = 0;
        s32 last_running = 0;
        for (s32 frame = 1; frame <= 300; frame++) {
            // The |= keeps a match found earlier in the list, which a plain assignment would clear
            // at the next entry.
            for (s32 t : c.touches) p.switch_changed |= t == frame;
            const Frame f = step(&p);
            for (u16 s : f.sounds) {
                EXPECT_EQ(s, 324);
                heard++;
            }
            if (f.work0 == 1) last_running = frame;
            if (frame == 5) {
                EXPECT_EQ(f.current, 1.0f) << "the touch starts from frame 1";
            }
            if (frame == 70) {
                // 1 + (70 - 5) * 0.5 = 33.5.
                EXPECT_EQ(f.current, 33.5f);
            }
        }
        EXPECT_EQ(heard, c.sounds);
        EXPECT_EQ(last_running, c.runs_until);
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 65.0f) << "keeps the last pose";
        EXPECT_TRUE(loops().empty());
    }
}
