#include "frame/game.h"
#include "nas_sample.h"
#include "sound/s_audio.h"
#include "zaudio/nas_player.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cmath>

xyz_t* Camera2_getMicPos_p(Game* game);

using zaudio_test::Sound;

namespace {

class Sources : public Sound {
protected:
    void SetUp() override {
        Sound::SetUp();
        sou_scene_mode = 2;
    }
    Sou_lev_ongen_data_t* slots() { return sou_pc_bss.lev_ongen; }
    s32 slot_of(s32 id) {
        for (int k = 0; k < 4; k++)
            if (slots()[k].id == id) return k;
        return -1;
    }
};

}  // namespace

TEST_F(Sources, FifthSourceTakesTheOldestSlot) {
    for (s32 id = 1; id <= 4; id++) Na_OngenPos(id, static_cast<u8>(10 + id), 0, 100.0f);
    for (s32 id = 1; id <= 4; id++) EXPECT_EQ(slot_of(id), id - 1);
    EXPECT_EQ(slots()[0].age, 4);
    Na_OngenPos(5, 20, 0, 100.0f);
    EXPECT_EQ(slot_of(5), 0) << "the slot given longest ago";
    EXPECT_EQ(slots()[0].age, 1);
    EXPECT_EQ(slots()[0].state, 1);
    frame();
    EXPECT_EQ(sou_pc_bss.lev[0].queue[0], 20) << "requested in the frame it was given";
    frame();
    EXPECT_EQ(sou_pc_bss.lev[0].playing[0], 20);
}

TEST_F(Sources, SilentSourcesAreReleasedOneAFrame) {
    Na_OngenPos(1, 12, 0, 100.0f);
    Na_OngenPos(2, 13, 0, 100.0f);
    Na_OngenPos(3, 14, 0, 100.0f);
    frame();
    // Only source 3 keeps reporting.
    Na_OngenPos(3, 14, 0, 100.0f);
    frame();
    EXPECT_EQ(slot_of(1), -1);
    EXPECT_EQ(slot_of(2), 1);
    Na_OngenPos(3, 14, 0, 100.0f);
    frame();
    EXPECT_EQ(slot_of(2), -1);
    EXPECT_EQ(slot_of(3), 2);
    EXPECT_EQ(slots()[2].age, 1) << "ages count only the slots still held";
}

TEST_F(Sources, EmptySlotsDoNotAgeTheOthers) {
    Na_OngenPos(1, 12, 0, 100.0f);
    Na_OngenPos(2, 13, 0, 100.0f);
    EXPECT_EQ(slots()[0].age, 2);
    EXPECT_EQ(slots()[1].age, 1);
    for (int f = 0; f < 3; f++) {
        Na_OngenPos(1, 12, 0, 100.0f);
        Na_OngenPos(2, 13, 0, 100.0f);
        frame();
    }
    EXPECT_EQ(slots()[0].age, 2);
    EXPECT_EQ(slots()[1].age, 1);
    // The third source therefore takes a free slot and the fifth the oldest.
    Na_OngenPos(3, 14, 0, 100.0f);
    Na_OngenPos(4, 15, 0, 100.0f);
    Na_OngenPos(5, 16, 0, 100.0f);
    EXPECT_EQ(slot_of(5), 0);
}

TEST_F(Sources, DropRules) {
    struct Case {
        const char* name;
        u8 num;
        f32 distance;
        bool kept;
    } cases[] = {{"at the radius", 12, 540.0f, true},    {"beyond", 12, 541.0f, false},
                 {"number 0", 0, 10.0f, false},          {"pinwheel too slow", 77, 10.0f, false},
                 {"windmill too slow", 100, 10.0f, false}};
    s32 id = 100;
    for (const Case& c : cases) {
        Na_OngenPos(++id, c.num, 0, c.distance);
        EXPECT_EQ(slot_of(id) >= 0, c.kept) << c.name;
    }
    Na_kazagurumaLevel(0.29f);
    Na_OngenPos(200, 77, 0, 10.0f);
    EXPECT_EQ(slot_of(200), -1);
    Na_kazagurumaLevel(0.3f);
    Na_OngenPos(200, 77, 0, 10.0f);
    EXPECT_NE(slot_of(200), -1);
}

TEST_F(Sources, ElevenYieldsToANearerElevenWhileTwelvePlays) {
    Na_OngenPos(1, 11, 0, 50.0f);
    Na_OngenPos(2, 12, 0, 80.0f);
    Na_OngenPos(3, 11, 0, 100.0f);
    EXPECT_EQ(slot_of(3), -1);
    Na_OngenPos(4, 11, 0, 40.0f);
    EXPECT_NE(slot_of(4), -1);
}

TEST_F(Sources, RefusedWhileTheKillCountdownIsOne) {
    sou_ongenpos_kill_countdown = 1;
    Na_OngenPos(1, 12, 0, 10.0f);
    EXPECT_EQ(slot_of(1), -1);
}

TEST_F(Sources, InsectsChirpOnEvenBeats) {
    // Free trigger slots never hold the first chirp back.
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
    EXPECT_EQ(Na_RoomIncectPos(7, 54, 0, 10.0f), 1);
    bool chirped = false;
    for (const Sou_trg_se_t& t : sou_pc_bss.trg) chirped |= t.num >= 1285 && t.num <= 1288;
    EXPECT_TRUE(chirped);
    // A second insect while an insect's chirp holds a slot stays quiet.
    for (Sou_trg_se_t& t : sou_pc_bss.trg) t = {};
    sou_pc_bss.trg[0].num = 1289;
    EXPECT_EQ(Na_RoomIncectPos(8, 55, 0, 10.0f), 0);
    int chirps = 0;
    for (int i = 1; i < 6; i++) chirps += sou_pc_bss.trg[i].num != 0;
    EXPECT_EQ(chirps, 0);
    EXPECT_NE(sou_pc_bss.room_ins[1].countdown, sou_pc_bss.room_ins[0].countdown);
    // Kinds outside the table are dropped.
    Na_RoomIncectPos(9, 71, 0, 10.0f);
    EXPECT_EQ(sou_pc_bss.room_ins[2].id, 0);
    // In scene mode 2 the beat is group 2's port 2.
    Sou_room_ins_t& e = sou_pc_bss.room_ins[0];
    e.countdown = 2;
    AG.groups[2].ports[2] = 3;
    Na_RoomIncectPos(7, 54, 0, 10.0f);
    EXPECT_EQ(e.countdown, 2) << "odd beat";
    AG.groups[2].ports[2] = 4;
    EXPECT_EQ(Na_RoomIncectPos(7, 54, 0, 10.0f), 0);
    EXPECT_EQ(e.countdown, 1);
    EXPECT_EQ(Na_RoomIncectPos(7, 54, 0, 10.0f), 0);
    EXPECT_EQ(e.countdown, 1) << "the beat did not change";
    // The countdown running out starts the chirp and reports it, once; the
    // new countdown is at least the insect's base less this beat's step.
    AG.groups[2].ports[2] = 6;
    EXPECT_EQ(Na_RoomIncectPos(7, 54, 0, 10.0f), 1);
    EXPECT_GE(e.countdown, 10);
    AG.groups[2].ports[2] = 8;
    EXPECT_EQ(Na_RoomIncectPos(7, 54, 0, 10.0f), 0);
    // Insects 61 and 63 wait at least 100 even beats.
    for (u8 kind : {61, 63}) {
        Na_RoomIncectPos(20 + kind, kind, 0, 10.0f);
        bool found = false;
        for (const Sou_room_ins_t& r : sou_pc_bss.room_ins)
            if (r.id == 20 + kind) {
                found = true;
                EXPECT_GE(r.countdown, 100) << (int)kind;
            }
        EXPECT_TRUE(found) << (int)kind;
    }
}

TEST_F(Sources, TrainCounters) {
    Na_KishaStatusTrg(0);
    u16 max_puff = 0, max_rail = 0;
    for (int i = 0; i < 200; i++) {
        Na_KishaStatusLevel(1, 0, 2, 0, 0.0f, 100.0f, 100.0f);
        max_puff = std::max(max_puff, sou_shu_count);
        max_rail = std::max(max_rail, sou_tonton_count);
    }
    EXPECT_EQ(max_puff, 21);
    EXPECT_EQ(max_rail, 91);
    for (const Sou_trg_se_t& t : sou_pc_bss.trg) EXPECT_NE(t.num, 59) << "no puff at speed 0";
}

// The game places an effect where it happens (sAdo_OngenTrgStart): heard
// from her place, one to her left sounds in the left channel, one to her
// right in the right, one before her in both alike. The effect sequence is
// one whose first slot plays a tone when the game starts a sound on it.
TEST_F(Sources, AnEffectToHerLeftSoundsOnTheLeft) {
    static const u8 effects[0x50] = {
        0xD7, 0xFF, 0xFF, 0x90, 0x00, 0x10, 0xFD, 0x7F, 0xFB, 0x00, 0x06, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        // Slot 0: a new sound number in port 0 starts the note track.
        0xDF, 0x7F, 0x60, 0xF2, 0x03, 0x88, 0x00, 0x40, 0xFE, 0xF4, 0xF7, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        // The tone: velocity 127, note 39 for 96 ticks.
        0xC1, 0x7F, 0x27, 0x60, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    };
    nas_test::Sample sample;
    nas_test::make_adpcm_sine(sample, 32, 12000.0, 4, -1);
    NasInstrument inst = {};
    inst.loaded = 1;
    inst.high_limit = 127;
    inst.envelope = DEFAULT_ENV;
    inst.normal = inst.low = inst.high = {&sample.info, 1.0f};
    AG.out_mode = 0;
    AG.output_callback = nullptr;
    xyz_t* mic = Camera2_getMicPos_p(gamePT);
    const xyz_t saved = *mic;
    *mic = {1000.0f, 0.0f, 2000.0f};  // where she stands
    struct Case {
        const char* where;
        xyz_t offset;
        s32 louder;  // 0 left, 1 right, -1 neither
    } cases[] = {{"her left", {-150, 0, 0}, 0}, {"her right", {150, 0, 0}, 1}, {"before her", {0, 0, -150}, -1}};
    for (const Case& c : cases) {
        group_* g = &AG.groups[0];
        Nas_ReleaseGroup(g);
        for (int f = 0; f < 10; f++) RspStart(list, engine_frame());  // the last case's tone dies away
        Nas_InitMySeq(g);
        g->seq_no = g->bank = 255;
        g->seq_base = const_cast<u8*>(effects);
        g->seq_size = sizeof effects;
        g->seq_cursor = g->seq_base;
        g->flags |= 1;
        for (sub_* s : g->subs) {
            s->kind = 2;
            s->instrument = &inst;
            s->flags |= 0x10;
        }
        for (Sou_trg_se_t& t : sou_pc_bss.trg) t.num = 0;
        const xyz_t at = {mic->x + c.offset.x, mic->y + c.offset.y, mic->z + c.offset.z};
        sAdo_OngenTrgStart(5, &at);
        f64 energy[2] = {0, 0};
        for (int f = 0; f < 20; f++) {
            Na_GameFrame();
            RspStart(list, engine_frame());
            for (s32 i = 0; i < ZAC_FRAMESAMPLES; i++)
                for (s32 ch = 0; ch < 2; ch++) energy[ch] += f64(out[2 * i + ch]) * out[2 * i + ch];
        }
        SCOPED_TRACE(c.where);
        ASSERT_GT(energy[0] + energy[1], 1e6) << "the effect sounds";
        const f64 db = 10 * std::log10((energy[0] + 1) / (energy[1] + 1));
        if (c.louder == 0) {
            EXPECT_GT(db, 20.0);
        } else if (c.louder == 1) {
            EXPECT_LT(db, -20.0);
        } else {
            EXPECT_NEAR(db, 0.0, 1.0);
        }
    }
    *mic = saved;
    Nas_ReleaseGroup(&AG.groups[0]);
}
