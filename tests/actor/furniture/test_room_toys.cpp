// Toys and games: the roly-poly toy at rest on load and wobbling once when
// placed, the bags restarted by every hit, the slot machine's reel counter
// and its lever, the pet that stirs only with its cry, the pinball table's
// side.
#include "kind_rig.h"
#include "frame/TwoHeadArena.h"
#include "pi_test.h"

extern cKF_Skeleton_R cKF_bs_r_int_dov_okiagari01;
extern cKF_Animation_R cKF_ba_r_int_dov_okiagari01;
extern cKF_Skeleton_R cKF_bs_r_int_dov_pet01;
extern cKF_Animation_R cKF_ba_r_int_dov_pet01;
extern cKF_Skeleton_R cKF_bs_r_int_dov_slot;
extern cKF_Animation_R cKF_ba_r_int_dov_slot;
extern cKF_Skeleton_R cKF_bs_r_int_rul_prores_punch01;
extern cKF_Animation_R cKF_ba_r_int_rul_prores_punch01;
extern cKF_Skeleton_R cKF_bs_r_int_rul_prores_sandbag01;
extern cKF_Animation_R cKF_ba_r_int_rul_prores_sandbag01;
extern u8 int_dov_slot_reel1_TA_tex_txt[1024];
extern u8 int_dov_slot_reel2_TA_tex_txt[1024];

using namespace room_test;

namespace {

struct LoopSound {
    s32 key;
    u8 num;
};
std::vector<LoopSound>& toy_loops() {
    static std::vector<LoopSound> v;
    return v;
}
void rec_toy_loop(s32 key, u8 num, const xyz_t*) { toy_loops().push_back({key, num}); }

class RoomToys : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        toy_loops().clear();
        aMR_sound_pos = rec_toy_loop;
    }
    void TearDown() override {
        aMR_sound_pos = sAdo_OngenPos;
        KindRig::TearDown();
    }
    f32 frame(const Ftr_record& p) const { return p.keyframe.frame_ctrl.current; }
    void contact(s32 found, s32 part) {
        room_actor_->contact[0].found = found;
        room_actor_->contact[0].part = part;
    }
};

}  // namespace

TEST_F(RoomToys, RolyPolyRestsWhenLoadedWobblesOnceWhenPlacedAndIgnoresTouchesWhileWobbling) {
    KindSkeleton skel(&cKF_bs_r_int_dov_okiagari01, &cKF_ba_r_int_dov_okiagari01, 71);
    // From the saved room: still in its last pose, a stale touch dropped.
    Ftr_record loaded = piece(196);
    loaded.switch_changed = 1;
    ct(&loaded);
    EXPECT_EQ(loaded.switch_changed, 0);
    EXPECT_EQ(frame(loaded), 71.0f);
    for (s32 i = 0; i < 5; i++) step(&loaded);
    EXPECT_EQ(frame(loaded), 71.0f);
    EXPECT_TRUE(sounds().empty());

    // Placed during the visit: one wobble by itself, one animation frame a
    // game frame, without a sound.
    Ftr_record placed = piece(196);
    placed.placed_now = 1;
    placed.state = 13;
    ct(&placed);
    EXPECT_EQ(frame(placed), 1.5f);
    step(&placed);
    EXPECT_EQ(frame(placed), 2.5f);
    placed.state = 0;
    step(&placed);
    EXPECT_EQ(frame(placed), 3.5f);
    for (s32 i = 0; i < 80; i++) step(&placed);
    EXPECT_EQ(frame(placed), 71.0f);
    EXPECT_TRUE(sounds().empty());

    // A touch at rest wobbles it again with sound 325; one during the
    // wobble changes nothing.
    touch(&placed);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{325}));
    EXPECT_EQ(frame(placed), 1.5f);
    for (s32 i = 0; i < 10; i++) step(&placed);
    const f32 before = frame(placed);
    touch(&placed);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{325}));
    EXPECT_EQ(frame(placed), before + 1.0f);
    // Quiet: it wobbles but stays silent.
    for (s32 i = 0; i < 80; i++) step(&placed);
    placed.state = 12;
    touch(&placed);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{325}));
    EXPECT_EQ(frame(placed), 1.5f);
}

TEST_F(RoomToys, BagsSwingOnlyWhenHitAndEveryHitRestartsTheSwingWithItsSound) {
    KindSkeleton punch(&cKF_bs_r_int_rul_prores_punch01, &cKF_ba_r_int_rul_prores_punch01, 69);
    KindSkeleton sand(&cKF_bs_r_int_rul_prores_sandbag01, &cKF_ba_r_int_rul_prores_sandbag01, 106);
    const struct {
        u16 index;
        u16 sound;
        f32 last;
    } bags[] = {{1252, 374, 69.0f}, {1253, 373, 106.0f}};
    for (const auto& b : bags) {
        SCOPED_TRACE(b.index);
        clear_records();
        Ftr_record p = piece(b.index);
        p.switch_changed = 1;
        ct(&p);
        EXPECT_EQ(p.switch_changed, 0);
        EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
        const f32 rest = frame(p);
        for (s32 i = 0; i < 10; i++) step(&p);
        EXPECT_EQ(frame(p), rest);
        // The first hit finds the bag still: its restart step stands.
        touch(&p);
        EXPECT_EQ(sound_nums(), (std::vector<u16>{b.sound}));
        EXPECT_EQ(frame(p), 1.0f);
        for (s32 i = 0; i < 20; i++) step(&p);
        EXPECT_EQ(frame(p), 21.0f);
        // A second hit mid-swing: sound again, back to the first frame.
        touch(&p);
        EXPECT_EQ(sound_nums(), (std::vector<u16>{b.sound, b.sound}));
        EXPECT_EQ(frame(p), 1.5f);
        for (s32 i = 0; i < 200; i++) step(&p);
        EXPECT_EQ(frame(p), b.last);
        // After the swing a hit swings it again; a quiet one silently.
        p.state = 13;
        touch(&p);
        EXPECT_EQ(sound_nums().size(), 2u);
        EXPECT_EQ(frame(p), 1.5f);
    }
}

TEST_F(RoomToys, SlotMachineCountsItsReelsOnlyWhileTheLeverPlaysAndWrapsAfter241) {
    KindSkeleton skel(&cKF_bs_r_int_dov_slot, &cKF_ba_r_int_dov_slot, 121);
    Ftr_record p = piece(198);
    ct(&p);
    EXPECT_EQ(p.work0, 0);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    for (s32 i = 0; i < 5; i++) step(&p);
    EXPECT_EQ(p.tex_anime_frame, 0);
    p.tex_anime_frame = 239;
    touch(&p);
    EXPECT_EQ(p.work0, 1);
    EXPECT_EQ(p.tex_anime_frame, 239);
    step(&p);
    step(&p);
    EXPECT_EQ(p.tex_anime_frame, 241);
    step(&p);
    EXPECT_EQ(p.tex_anime_frame, 0);
    // A touch while spinning neither restarts the lever nor counts twice.
    const f32 lever = frame(p);
    touch(&p);
    EXPECT_EQ(p.tex_anime_frame, 1);
    EXPECT_EQ(frame(p), lever + 0.5f);
    s32 spinning = 4;
    while (p.work0 == 1 && spinning < 1000) {
        step(&p);
        if (p.work0 == 1) spinning++;
    }
    EXPECT_EQ(p.work0, 0);
    EXPECT_EQ(frame(p), 121.0f);
    // One loop sound and one count for every spinning frame, none after.
    EXPECT_EQ((s32)toy_loops().size(), spinning);
    for (const LoopSound& l : toy_loops()) EXPECT_EQ(l.num, 2);
    EXPECT_EQ(p.tex_anime_frame, (239 + spinning) % 242);
    const s16 kept = p.tex_anime_frame;
    for (s32 i = 0; i < 10; i++) step(&p);
    EXPECT_EQ((s32)toy_loops().size(), spinning);
    EXPECT_EQ(p.tex_anime_frame, kept);
    // Quiet: the reels turn without a sound.
    toy_loops().clear();
    p.state = 12;
    touch(&p);
    step(&p);
    EXPECT_EQ(p.tex_anime_frame, (kept + 1) % 242);
    EXPECT_TRUE(toy_loops().empty());
    // A counter beyond the reel starts over.
    p.state = 0;
    p.tex_anime_frame = -7;
    step(&p);
    EXPECT_EQ(p.tex_anime_frame, 0);
}

TEST_F(RoomToys, SlotMachineReelPictureByCounter) {
    const struct {
        s16 counter;
        u8* picture;
    } cases[] = {{0, int_dov_slot_reel2_TA_tex_txt},    {101, int_dov_slot_reel2_TA_tex_txt},
                 {102, int_dov_slot_reel1_TA_tex_txt},  {231, int_dov_slot_reel1_TA_tex_txt},
                 {232, int_dov_slot_reel2_TA_tex_txt},  {241, int_dov_slot_reel2_TA_tex_txt},
                 {242, int_dov_slot_reel2_TA_tex_txt},  {-2, int_dov_slot_reel2_TA_tex_txt},
                 {0x7FFF, int_dov_slot_reel2_TA_tex_txt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        Ftr_record p = piece(198);
        p.tex_anime_frame = c.counter;
        const Gfx* start = THA_GA_getHeadPtr(opa());
        func(198)->dw(&p, room_actor_, play(), bank_);
        std::vector<Gfx> cmds(start, static_cast<const Gfx*>(THA_GA_getHeadPtr(opa())));
        ASSERT_EQ(cmds.size(), 2u);
        EXPECT_EQ((u32)cmds[0].w0, 0xDA380003u);
        EXPECT_EQ((u32)cmds[1].w0, 0xDB060020u);
        EXPECT_EQ(cmds[1].w1, gfx_addr(c.picture));
    }
}

TEST_F(RoomToys, SlotMachineReelsShowTheSecondPictureOnlyAtTheEndsOfTheReel) {
    for (s16 counter = 0; counter <= 241; counter++) {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        Ftr_record p = piece(198);
        p.tex_anime_frame = counter;
        const Gfx* start = THA_GA_getHeadPtr(opa());
        func(198)->dw(&p, room_actor_, play(), bank_);
        ASSERT_EQ(THA_GA_getHeadPtr(opa()) - start, 2);
        const bool second = counter <= 101 || counter >= 232;
        ASSERT_EQ(start[1].w1, gfx_addr(second ? int_dov_slot_reel2_TA_tex_txt : int_dov_slot_reel1_TA_tex_txt))
            << counter;
    }
}

TEST_F(RoomToys, PetStirsOnceForEachCryAndNeverWhileBeingPlacedOrRemoved) {
    KindSkeleton skel(&cKF_bs_r_int_dov_pet01, &cKF_ba_r_int_dov_pet01, 31);
    Ftr_record p = piece(124);
    ct(&p);
    EXPECT_EQ(frame(p), 1.5f);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    step(&p);
    EXPECT_EQ(frame(p), 1.5f);
    ASSERT_EQ(kind_script().calls.size(), 1u);
    EXPECT_EQ(kind_script().calls[0], (KindCall{"insect", key(&p), 62, 0}));
    // In the quiet states: no call to the sound side, no movement, even with
    // a cry pending.
    kind_script().chirp.insert(key(&p));
    kind_script().calls.clear();
    for (s16 s : {12, 13, 14, 15}) {
        p.state = s;
        step(&p);
    }
    EXPECT_TRUE(kind_script().calls.empty());
    EXPECT_EQ(frame(p), 1.5f);
    p.state = 0;
    step(&p);
    EXPECT_EQ(frame(p), 1.5f);
    kind_script().chirp.clear();
    step(&p);
    EXPECT_EQ(frame(p), 2.0f);
    for (s32 i = 0; i < 100; i++) step(&p);
    EXPECT_EQ(frame(p), 31.0f);
}

TEST_F(RoomToys, PinballRingsOnlyWhenPressedAtASide3InAnyStateTheManagerMoves) {
    const struct {
        s32 found;
        s32 part;
        s16 state;
        bool rings;
    } cases[] = {{1, 3, 0, true},  {1, 3, 12, true},  {1, 3, 13, true}, {1, 1, 0, false},
                 {1, 0, 0, false}, {1, 2, 0, false},  {0, 3, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.found << " " << c.part << " " << c.state);
        clear_records();
        contact(c.found, c.part);
        Ftr_record p = piece(1292);
        p.state = c.state;
        step(&p);
        EXPECT_TRUE(sounds().empty());
        touch(&p);
        EXPECT_EQ(sound_nums(), c.rings ? std::vector<u16>{1148} : std::vector<u16>{});
    }
}
