// Skeleton furniture that keeps moving: the fan, toy train, moon and
// folding screen against an independent binary32 transcription of their
// timelines, and the water bowl, ice-block machine, money piece, lighthouse,
// wheel and flea against the frames and sounds they must give.
#include "kind_rig.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pi_test.h"

#include <cstdio>

// Each test builds a furniture record with piece(), runs its constructor with ct() and advances it
// with step() or touch(), then reads the speed, sounds or draw commands that come out. Four of the
// timelines are printed one line a frame, with floats as raw bits, and compared as a single string
// with what a Python tool writes. Looping sounds go through the aMR_sound_pos pointer, which the
// fixture replaces with a recorder for the length of a test. Joint callbacks are called directly
// with null for what they do not need, so their matrices, colours and height tracking are checked
// without drawing a whole model.
extern cKF_Skeleton_R cKF_bs_r_int_dov_kisha, cKF_bs_r_int_dov_mizunomi, cKF_bs_r_int_mep_ice,
    cKF_bs_r_int_mep_money, cKF_bs_r_int_mep_moon, cKF_bs_r_int_mep_ham1, cKF_bs_r_int_tix_fan01;
extern cKF_Animation_R cKF_ba_r_int_dov_kisha, cKF_ba_r_int_dov_mizunomi, cKF_ba_r_int_mep_ice,
    cKF_ba_r_int_mep_money, cKF_ba_r_int_mep_moon, cKF_ba_r_int_mep_ham1, cKF_ba_r_int_tix_fan01;
extern Gfx int_mep_toudai_right_model[128], int_mep_ice_block_model[128], int_mep_ice_yuki_model[128];
extern void* const mep_ham1_texture_table[2];
s32 aDovgenji_GlowFrame(s16 counter);
int fTMN_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*);
void fTIC_DrawAfter(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*);
void fTTD_DrawAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*);
void fIN_DwAfter(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*);

using namespace room_test;

namespace {

struct LoopSound {
    s32 key;
    u8 num;
};
// The list sits behind a function because rec_loop is a plain function pointer target and cannot
// reach a fixture member. It outlives each test, so SetUp empties it.
std::vector<LoopSound>& loops() {
    static std::vector<LoopSound> v;
    return v;
}
void rec_loop(s32 key, u8 num, const xyz_t*) { loops().push_back({key, num}); }

// Floats are compared by bit pattern, so a difference in the last place, or between 0 and -0,
// shows up. The memcpy reads the bits without breaking the aliasing rules.
u32 bits(f32 f) {
    u32 b;
    std::memcpy(&b, &f, 4);
    return b;
}

class RoomSkeletal : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        loops().clear();
        // The recorder goes in after the base setup and TearDown puts sAdo_OngenPos back, so no
        // later test writes into this list.
        aMR_sound_pos = rec_loop;
    }
    void TearDown() override {
        aMR_sound_pos = sAdo_OngenPos;
        KindRig::TearDown();
    }
    // The tool gets the piece's name and the path to write to. The file is read into memory while
    // dir is still in scope, and the result is returned as text to compare with a test's own
    // lines.
    std::string oracle(const char* piece) {
        pi_test::ScratchDir dir;
        EXPECT_EQ(pi_test::run_tool("furniture_timeline_oracle.py", {piece, dir.file("t.txt")}), 0);
        const std::vector<unsigned char> want = pi_test::read_file(dir.file("t.txt"));
        return std::string(want.begin(), want.end());
    }
    std::vector<u8> loop_nums() {
        std::vector<u8> out;
        for (const LoopSound& l : loops()) out.push_back(l.num);
        return out;
    }
    // Runs the kind's draw once and returns what it appended to one buffer, found as the range
    // between the head pointer before and after. The first word is cut to 32 bits, but the second
    // stays 64 bits wide because it can hold a host address. A draw that writes to two buffers
    // needs one call for each buffer to see both.
    std::vector<std::pair<u32, u64>> draw(Ftr_record* p, THA_GA* buf) {
        const Gfx* start = THA_GA_getHeadPtr(buf);
        func(p->name)->dw(p, room_actor_, play(), bank_);
        std::vector<std::pair<u32, u64>> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back({(u32)g->w0, g->w1});
        return out;
    }
    // An eased speed switched on, then off at frame `on_frames` + 1; one
    // line per frame.
    std::string ramp(Ftr_record* p, s32 on_frames) {
        std::string got;
        char line[32];
        for (s32 frame = 1; frame <= 2 * on_frames; frame++) {
            // touch() takes the place of step() on the two switching frames. With on_frames at 400
            // it falls on frames 1 and 401, and 800 lines come out.
            if (frame == 1 || frame == on_frames + 1)
                touch(p);
            else
                step(p);
            std::snprintf(line, sizeof(line), "%d %08x\n", (int)frame, bits(p->fwork0));
            got += line;
            // The animation must run at exactly the eased value, with no scaling between the two,
            // in every frame of the ramp.
            EXPECT_EQ(p->keyframe.frame_ctrl.speed, p->fwork0) << frame;
        }
        return got;
    }
};

}  // namespace

TEST_F(RoomSkeletal, FanSpinsUpAndDownAsTheTranscriptionSays) {
    KindSkeleton skel(&cKF_bs_r_int_tix_fan01, &cKF_ba_r_int_tix_fan01, 20);
    Ftr_record p = piece(34, 0);
    ct(&p);
    EXPECT_EQ(ramp(&p, 400), oracle("fan"));
}

TEST_F(RoomSkeletal, ToyTrainRunsUpSlowlyAndStopsFasterAsTheTranscriptionSays) {
    KindSkeleton skel(&cKF_bs_r_int_dov_kisha, &cKF_ba_r_int_dov_kisha, 193, 3);
    Ftr_record p = piece(194, 0);
    ct(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    EXPECT_EQ(ramp(&p, 300), oracle("train"));
    // Over the 600 frames of the ramp the switch is heard twice, 22 for on and 23 for off.
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22, 23}));
    // It whistles while it runs and is switched on.
    ASSERT_FALSE(loops().empty());
    EXPECT_EQ(loops()[0].num, 3);
    // Built switched on it runs at once; its switch sounds even while it is
    // being placed, its running sound does not.
    Ftr_record q = piece(194, 1);
    ct(&q);
    EXPECT_EQ(q.fwork0, 0.5f);
    clear_records();
    loops().clear();
    // State 12 is a piece being placed. The train is already running here, so the empty list shows
    // that the state holds the loop back, not a lack of speed.
    q.state = 12;
    step(&q);
    EXPECT_TRUE(loops().empty());
    touch(&q);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{23}));
}

TEST_F(RoomSkeletal, MoonTurnsOncePer36000FramesFromTheClockAsTheTranscriptionSays) {
    KindSkeleton skel(&cKF_bs_r_int_mep_moon, &cKF_ba_r_int_mep_moon, 100);
    // 00:59:59 is one second short of a ten-minute mark, and 36000 frames are ten minutes at 60
    // frames a second.
    common_data.time.now_time.hour = 0;
    common_data.time.now_time.min = 59;
    common_data.time.now_time.sec = 59;
    Ftr_record p = piece(1079, 0);
    ct(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    // The switch is set straight in the record, so the speed has to follow from the flag in the
    // steps after it.
    p.switch_on = 1;
    std::string got;
    char line[80];
    std::snprintf(line, sizeof(line), "0 %08x %08x\n", bits(p.fwork0), bits(p.fwork1));
    got += line;
    // 36100 frames go 100 past a full turn, so the comparison also covers the wrap.
    for (s32 frame = 1; frame <= 36100; frame++) {
        step(&p);
        // The rotation starts from zero in each frame, so the printed angle comes from the record
        // and not from a sum built up in rot. The u16 cast prints it as 0 to 65535 instead of a
        // signed value.
        s_xyz rot = {0, 0, 0};
        fTMN_DrawBefore(nullptr, nullptr, 1, nullptr, nullptr, &p, &rot, nullptr);
        std::snprintf(line, sizeof(line), "%d %08x %08x %08x %d\n", (int)frame, bits(p.fwork0),
                      bits(p.keyframe.frame_ctrl.speed), bits(p.fwork1), (int)(u16)rot.z);
        got += line;
    }
    EXPECT_EQ(got, oracle("moon"));
    // Other joints keep their turn; a new build starts from the clock again.
    s_xyz rot = {0, 0, 7};
    fTMN_DrawBefore(nullptr, nullptr, 2, nullptr, nullptr, &p, &rot, nullptr);
    EXPECT_EQ(rot.z, 7);
    common_data.time.now_time.min = 0;
    common_data.time.now_time.sec = 30;
    Ftr_record q = piece(1079, 1);
    ct(&q);
    // 30 seconds out of 600 is 0.05 of a turn. Built switched on, the moon is at full speed at
    // once, with no easing.
    EXPECT_EQ(q.fwork1, 30.0f / 600.0f);
    EXPECT_EQ(q.fwork0, 1.0f);
    EXPECT_EQ(q.keyframe.frame_ctrl.speed, 1.0f);
}

TEST_F(RoomSkeletal, FoldingScreenGlowRunsBackAfterItsCounterWrapsAsTheTranscriptionSays) {
    // The s16 counter goes from 32767 to -32768. The glow is 59 on the last positive count and 60
    // on the wrap, but two counts later it is down to 58, so it turns back there instead of
    // climbing on.
    EXPECT_EQ(aDovgenji_GlowFrame(32765), 57);
    EXPECT_EQ(aDovgenji_GlowFrame(32767), 59);
    EXPECT_EQ(aDovgenji_GlowFrame(-32768), 60);
    EXPECT_EQ(aDovgenji_GlowFrame(-32766), 58);
    Ftr_record p = piece(781);
    ct(&p);
    EXPECT_EQ(p.work0, 0);
    // 68 counts short of the wrap, so that the turn falls within the 200 frames.
    p.work0 = 32700;
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    std::string got;
    char line[48];
    for (s32 frame = 1; frame <= 200; frame++) {
        step(&p);
        // The piece draws twice per frame, measured first on the opaque buffer and then on the
        // translucent one. Each draw must add exactly one command to the buffer being watched.
        const auto o = draw(&p, opa());
        const auto x = draw(&p, xlu);
        ASSERT_EQ(o.size(), 1u);
        ASSERT_EQ(x.size(), 1u);
        // A segment 8 load, whose second word is the address of a small colour list that the model
        // calls.
        EXPECT_EQ(o[0].first, 0xDB060020u);
        EXPECT_EQ(x[0].first, 0xDB060020u);
        const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(o[0].second));
        // The list is a pipe sync, the primitive colour, the environment colour and an end. In the
        // primitive colour only the low byte, the alpha, may change from frame to frame, so it is
        // shifted out here and printed below.
        EXPECT_EQ(list[0].w0, 0xE7000000u);
        EXPECT_EQ(list[1].w0, 0xFA0000FFu);
        EXPECT_EQ(list[1].w1 >> 8, 0xFFB400u);
        EXPECT_EQ(list[2].w0, 0xFB000000u);
        EXPECT_EQ(list[2].w1, 0x00FF00FFu);
        EXPECT_EQ(list[3].w0, 0xDF000000u);
        std::snprintf(line, sizeof(line), "%d %d %d %d\n", (int)frame, (int)p.work0,
                      (int)aDovgenji_GlowFrame(p.work0), (int)(list[1].w1 & 0xFF));
        got += line;
    }
    EXPECT_EQ(got, oracle("screen"));
}

TEST_F(RoomSkeletal, WaterBowlDripsOncePerLoopAndNotWhilePlaced) {
    KindSkeleton skel(&cKF_bs_r_int_dov_mizunomi, &cKF_ba_r_int_dov_mizunomi, 53);
    const Ftr_key_anime* k = aMR_profile_part_table[195].key_anime;
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->skeleton, &cKF_bs_r_int_dov_mizunomi);
    Ftr_record p = piece(195);
    cKF_SkeletonInfo_R_ct(&p.keyframe, k->skeleton, k->animation, &p.joint[0].x, &p.morph[0].x);
    cKF_SkeletonInfo_R_init_standard_repeat(&p.keyframe, k->animation, nullptr);
    // The manager's steps: play at 0.5, then the kind.
    auto frame = [&]() {
        cKF_SkeletonInfo_R_play(&p.keyframe);
        // The speed is set after the play, so it takes effect from the next call.
        p.keyframe.frame_ctrl.speed = 0.5f;
        step(&p);
    };
    p.state = 12;
    // 104 calls make one loop: frames 1 to 53 are 52 apart, at 0.5 a call. A whole loop in state
    // 12 must pass in silence, and the three loops after it give one drip each.
    for (s32 i = 0; i < 104; i++) frame();
    EXPECT_TRUE(sounds().empty());
    p.state = 0;
    for (s32 i = 0; i < 104 * 3; i++) frame();
    EXPECT_EQ(sound_nums(), (std::vector<u16>{298, 298, 298}));
}

TEST_F(RoomSkeletal, IceMachineStartsItsSoundsInTheSwitchOnFrameAndRunsUpIn100Frames) {
    KindSkeleton skel(&cKF_bs_r_int_mep_ice, &cKF_ba_r_int_mep_ice, 25);
    Ftr_record p = piece(1147, 0);
    ct(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    touch(&p);
    EXPECT_FLOAT_EQ(p.fwork0, 0.01f);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22}));
    EXPECT_EQ(loop_nums(), (std::vector<u8>{81}));
    // The level rises by 0.01 a frame and the touch already gave the first, so 98 more reach about
    // 0.99. Two further steps must bring it to exactly 1, with any excess cut off.
    for (s32 i = 0; i < 98; i++) step(&p);
    EXPECT_LT(p.fwork0, 1.0f);
    for (s32 i = 0; i < 2; i++) step(&p);
    EXPECT_EQ(p.fwork0, 1.0f);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.5f);
    clear_records();
    loops().clear();
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{23}));
    EXPECT_TRUE(loops().empty());
    // The animation speed is half the level: 1 gives 0.5, and the first frame after switching off
    // gives 0.99 x 0.5 = 0.495.
    EXPECT_FLOAT_EQ(p.keyframe.frame_ctrl.speed, 0.495f);
    // Nothing sounds while it is placed.
    clear_records();
    p.state = 13;
    touch(&p);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(loops().empty());
    Ftr_record on = piece(1147, 1);
    ct(&on);
    EXPECT_EQ(on.fwork0, 1.0f);
    EXPECT_EQ(on.keyframe.frame_ctrl.speed, 0.5f);
}

TEST_F(RoomSkeletal, IceMachineDrawsItsBlockAndASnowLayerFadingWithItsSpeed) {
    KindSkeleton skel(&cKF_bs_r_int_mep_ice, &cKF_ba_r_int_mep_ice, 25);
    Ftr_record p = piece(1147, 1);
    ct(&p);
    // Set by hand to half of the full speed of 0.5. The alpha is then 127.5, cut to 127.
    p.keyframe.frame_ctrl.speed = 0.25f;
    play()->frame_counter = 3;
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    const Gfx* start = THA_GA_getHeadPtr(xlu);
    // Joint 3 draws the block as a matrix and a model call. Joint 4 adds the colour and the scroll
    // segment between those two, and joint 2 must add nothing.
    fTIC_DrawAfter(&play()->game, &p.keyframe, 3, nullptr, nullptr, &p, nullptr, nullptr);
    ASSERT_EQ(THA_GA_getHeadPtr(xlu) - start, 2);
    EXPECT_EQ((u32)start[0].w0, 0xDA380003u);
    EXPECT_EQ(start[1].w1, gfx_addr(int_mep_ice_block_model));
    start = THA_GA_getHeadPtr(xlu);
    fTIC_DrawAfter(&play()->game, &p.keyframe, 4, nullptr, nullptr, &p, nullptr, nullptr);
    ASSERT_EQ(THA_GA_getHeadPtr(xlu) - start, 4);
    EXPECT_EQ((u32)start[0].w0, 0xDA380003u);
    EXPECT_EQ((u32)start[1].w0, 0xFA0000FFu);
    EXPECT_EQ(start[1].w1, 0xFFFFFF00u | 127u);  // half speed: alpha 255 x 0.5
    EXPECT_EQ((u32)start[2].w0, 0xDB060024u);
    const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(start[2].w1));
    // The expected scroll list is built in the same graph with the game's own helper. The counter
    // of 3 set above must give the 24 here.
    const Gfx* want = two_tex_scroll_selkor(play()->game.graph, 0, 0, 24, 8, 32, 1, 0, 0, 8, 32);
    EXPECT_EQ(std::memcmp(list, want, 3 * sizeof(Gfx)), 0);
    EXPECT_EQ(start[3].w1, gfx_addr(int_mep_ice_yuki_model));
    start = THA_GA_getHeadPtr(xlu);
    fTIC_DrawAfter(&play()->game, &p.keyframe, 2, nullptr, nullptr, &p, nullptr, nullptr);
    EXPECT_EQ(THA_GA_getHeadPtr(xlu), start);
}

TEST_F(RoomSkeletal, MoneyPieceRollsOnlyFromSidePushesAndPulls) {
    KindSkeleton skel(&cKF_bs_r_int_mep_money, &cKF_ba_r_int_mep_money, 100);
    // The piece moves by (3, -4) in x and z, a distance of 5, so the speed is 0.5 x (5 / 1.55 +
    // 0.1), about 1.663.
    const f32 s = 0.5f * (5.0f / 1.55f + 0.1f);
    // Parts 1 and 3 are opposite sides and roll opposite ways: pushed in state 3, part 1 plays 100
    // down to 1 and part 3 in state 4 plays 1 up to 100. A pull, states 5 to 7, reverses the
    // direction for the same side. Parts 0 and 2, other states and a missing contact leave the
    // speed at 0, and -1 there means the range is not checked.
    const struct {
        s16 state;
        s32 found;
        s32 part;
        f32 speed, start, end;
    } cases[] = {
        {3, 1, 1, s, 100.0f, 1.0f},  {1, 1, 3, s, 1.0f, 100.0f},   {4, 1, 3, s, 1.0f, 100.0f},
        {6, 1, 1, s, 1.0f, 100.0f},  {5, 1, 3, s, 100.0f, 1.0f},   {7, 1, 3, s, 100.0f, 1.0f},
        {3, 1, 0, 0.0f, -1, -1},     {3, 1, 2, 0.0f, -1, -1},      {6, 1, 2, 0.0f, -1, -1},
        {9, 1, 1, 0.0f, -1, -1},     {0, 1, 1, 0.0f, -1, -1},      {8, 1, 3, 0.0f, -1, -1},
        {3, 0, 1, 0.0f, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.found << " " << c.part);
        Ftr_record p = piece(1046);
        ct(&p);
        EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
        p.state = c.state;
        // The old position is kept before the move, since the distance travelled is what sets the
        // speed.
        p.last_position = p.position;
        p.position.x += 3.0f;
        p.position.z -= 4.0f;
        room_actor_->contact[0].found = c.found;
        room_actor_->contact[0].part = c.part;
        step(&p);
        EXPECT_FLOAT_EQ(p.keyframe.frame_ctrl.speed, c.speed);
        if (c.start >= 0.0f) {
            EXPECT_EQ(p.keyframe.frame_ctrl.start, c.start);
            EXPECT_EQ(p.keyframe.frame_ctrl.end, c.end);
        }
    }
    // Without a room there is no contact: it stands.
    Ftr_record p = piece(1046);
    ct(&p);
    p.state = 3;
    p.position.x += 3.0f;
    void* clip = CLIP(aMR_CLIP_SLOT);
    // The slot is emptied for this one step and refilled before the check, so the rest of the rig
    // still finds its room.
    CLIP(aMR_CLIP_SLOT) = nullptr;
    step(&p);
    CLIP(aMR_CLIP_SLOT) = clip;
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
}

TEST_F(RoomSkeletal, LighthouseLightFadesWithItsLevel) {
    Ftr_record p = piece(1068, 0);
    ct(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    p.switch_on = 1;
    step(&p);
    EXPECT_FLOAT_EQ(p.fwork0, 0.3f);
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    const Gfx* start = THA_GA_getHeadPtr(xlu);
    fTTD_DrawAfter(&play()->game, nullptr, 7, nullptr, nullptr, &p, nullptr, nullptr);
    ASSERT_EQ(THA_GA_getHeadPtr(xlu) - start, 3);
    // The level goes into the low byte of the first word, the primitive colour's LOD fraction,
    // while the alpha in the second word stays 0xFF. At 0.3 it is 255 x 0.3 = 76.5, cut to 76.
    EXPECT_EQ((u32)start[0].w0, 0xFA000000u | (u32)(s32)(255.0f * p.fwork0));
    EXPECT_EQ(start[0].w1, 0xFFFF96FFu);
    EXPECT_EQ((u32)start[2].w0, 0xDE000000u);
    EXPECT_EQ(start[2].w1, gfx_addr(int_mep_toudai_right_model));
    for (s32 i = 0; i < 100; i++) step(&p);
    EXPECT_EQ(p.fwork0, 1.0f);
}

TEST_F(RoomSkeletal, WheelRunsAndSoundsInEveryStateAndSwapsItsPictureEvery5Frames) {
    KindSkeleton skel(&cKF_bs_r_int_mep_ham1, &cKF_ba_r_int_mep_ham1, 100);
    Ftr_record p = piece(1197);
    ct(&p);
    // 12 and 13 are the placing and bouncing states, in which other pieces here keep quiet; the
    // wheel must sound in both.
    for (s16 state : {0, 12, 13}) {
        p.state = state;
        step(&p);
    }
    EXPECT_EQ(loop_nums(), (std::vector<u8>{86, 86, 86}));
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 1.0f);
    // The picture is chosen by (f / 5) & 1: 0 and 4 give the first, 5 and 9 the second, and 10 the
    // first again. The counter read is the one inside game, not the play's own frame_counter that
    // the ice machine's snow uses.
    for (u32 f : {0u, 4u, 5u, 9u, 10u}) {
        play()->game.frame_counter = f;
        const auto cmds = draw(&p, opa());
        ASSERT_GE(cmds.size(), 2u);
        EXPECT_EQ(cmds[1], std::make_pair(0xDB060020u, gfx_addr(mep_ham1_texture_table[(f / 5) & 1]))) << f;
    }
}

TEST_F(RoomSkeletal, FleaLandsWithASoundJustAfterItsLowestPoint) {
    Ftr_record p = piece(799);
    ct(&p);
    // The middle height must be strictly below both neighbours. 5, 3, 4 sounds, but a flat stretch
    // on either side, as in 5, 3, 3 or 3, 3, 4, does not, and neither does a steady climb.
    const struct {
        f32 h0, h1, h2;
        bool sound;
    } cases[] = {{5, 3, 4, true}, {5, 3, 3, false}, {3, 3, 4, false}, {0, 0, 0, false}, {3, 4, 5, false}};
    for (const auto& c : cases) {
        sounds().clear();
        p.fwork0 = c.h0;
        p.fwork1 = c.h1;
        p.fwork2 = c.h2;
        step(&p);
        EXPECT_EQ(sounds().size(), c.sound ? 1u : 0u) << c.h0 << c.h1 << c.h2;
        if (c.sound) {
            EXPECT_EQ(sounds()[0].num, 1141);
        }
    }
    // Its draw tracks joint 5's point (10, 0, 0), oldest height first.
    p.fwork0 = 1.0f;
    p.fwork1 = 2.0f;
    p.fwork2 = 3.0f;
    Matrix_push();
    // With a plain translation of 7 in y, the joint's point is at height 7 whatever its x.
    Matrix_translate(0.0f, 7.0f, 0.0f, 0);
    fIN_DwAfter(nullptr, nullptr, 4, nullptr, nullptr, &p, nullptr, nullptr);
    EXPECT_EQ(p.fwork2, 3.0f);
    fIN_DwAfter(nullptr, nullptr, 5, nullptr, nullptr, &p, nullptr, nullptr);
    // The heights shift down one place and the new one goes last: 1, 2, 3 becomes 2, 3, 7. Joint 4
    // before it changed nothing.
    EXPECT_EQ(p.fwork0, 2.0f);
    EXPECT_EQ(p.fwork1, 3.0f);
    EXPECT_EQ(p.fwork2, 7.0f);
    p.state = 12;
    fIN_DwAfter(nullptr, nullptr, 5, nullptr, nullptr, &p, nullptr, nullptr);
    // In state 12 the heights are frozen; another shift would have made this 3.
    EXPECT_EQ(p.fwork0, 2.0f);
    Matrix_pull();
}
