// The insect room's flower crawlers, bee, trunk beetles and stag beetles on
// the room's rig: each kept to its flower, patch or creep range over long
// runs, the snail's slow turns, the mantis's threat, the beetles' limits,
// and the stag-beetle pairs' battles (and a lone stag beetle leaving its
// partner's empty record alone).
#include "insect_room_rig.h"
#include "actor/museum/ac_museum_insect_crawl.h"
#include "services/m_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

extern cKF_Skeleton_R cKF_bs_r_act_m_hirata_b;
extern cKF_Animation_R cKF_ba_r_act_m_hirata_b;

namespace {

using insect_room_rig::InsectRoom;

class InsectClimbers : public InsectRoom {
protected:
    // The player walks a loop over the whole floor at `speed`.
    void wander(s32 f, f32 speed) {
        const s16 a = static_cast<s16>(f * 211);
        place_player(280.0f + 250.0f * sin_s(a), 300.0f + 250.0f * cos_s(static_cast<s16>(a * 3)),
                     static_cast<s16>(a + 0x4000));
        player_speed(speed);
    }
};

TEST_F(InsectClimbers, FlowerCrawlersNeverLeaveTheirFlowers) {
    for (s32 k : {24, 25, 26, 32}) show(k, 1);
    at_time(10 * 3600);
    build();
    const s32 kinds[4] = {24, 25, 26, 32};
    s16 highest_lift = 0;
    for (s32 f = 0; f < 10000; f++) {
        wander(f, 2.0f);
        frame();
        if (insect(25)->swork[2] > highest_lift) highest_lift = insect(25)->swork[2];
        for (s32 i = 0; i < 4; i++) {
            const Museum_insect* r = insect(kinds[i]);
            const xyz_t& c = tentou_flower_pos[i];
            const f32 dx = r->position.x - c.x, dz = r->position.z - c.z;
            ASSERT_LE(dx * dx + dz * dz, 15.0f * 15.0f + 0.01f) << kinds[i] << " at " << f;
            ASSERT_NEAR(r->position.y, 65.0f - 0.25f * dz, 1e-3f) << kinds[i] << " at " << f;
        }
        ASSERT_TRUE(all_finite()) << f;
    }
    // The body lifts by 5 degrees (910) now and then, never more.
    EXPECT_EQ(highest_lift, 910);
}

TEST_F(InsectClimbers, SnailCrawlsAtAFifthAndTurnsSlowly) {
    show(25, 1);
    show(32, 1);
    at_time(10 * 3600);
    build();
    EXPECT_FLOAT_EQ(insect(25)->fwork[0], 0.125f);
    EXPECT_FLOAT_EQ(insect(32)->fwork[0], 0.025f);
    f32 fastest = 0.0f;
    for (s32 f = 0; f < 10000; f++) {
        const s16 before = insect(32)->angle.y;
        frame();
        const s32 turn = static_cast<s16>(insect(32)->angle.y - before);
        ASSERT_LE(turn, 45) << f;
        ASSERT_GE(turn, -45) << f;
        if (insect(32)->speed > fastest) fastest = insect(32)->speed;
    }
    EXPECT_FLOAT_EQ(fastest, 0.025f);
}

TEST_F(InsectClimbers, MantisThreatensWhileScaredAndStopsLaterWithin200To799Frames) {
    show(26, 1);
    at_time(10 * 3600);
    build();
    Museum_insect* m = insect(26);
    // A runner 60 away adds 6 a frame.
    place_player(213.0f, 239.0f + 60.0f, 0, 65.0f);
    player_speed(2.0f);
    s32 f = 0;
    while (m->swork[8] <= 500 && f < 400) {
        frame();
        f++;
    }
    ASSERT_GT(m->swork[8], 500);
    EXPECT_EQ(mi_tentou_action(m), 2);
    frames(50);
    EXPECT_EQ(mi_tentou_action(m), 2);
    EXPECT_EQ(m->swork[3], -7281);
    // The player stops; the last restart is on the counter's last frame above 500.
    player_speed(0.0f);
    s32 last_restart = 0;
    s32 ended = -1;
    for (s32 t = 1; t < 2000 && ended < 0; t++) {
        frame();
        if (m->swork[8] > 500) last_restart = t;
        if (mi_tentou_action(m) != 2) ended = t;
    }
    ASSERT_GT(ended, 0);
    EXPECT_GE(ended - last_restart, 200);
    EXPECT_LE(ended - last_restart, 799 + 60);  // and the lift's way back down
    EXPECT_EQ(mi_tentou_action(m), 1);
}

TEST_F(InsectClimbers, BeeStaysOnItsPatch) {
    show(8, 1);
    build();
    Museum_insect* b = insect(8);
    s32 steps = 0, held = 0;
    for (s32 f = 0; f < 10000; f++) {
        const f32 aim = b->accel.y;
        frame();
        // A nod goes down and comes straight back up.
        held = b->swork[0] == -1820 ? held + 1 : 0;
        ASSERT_LE(held, 2) << f;
        ASSERT_LE(b->position.y, 10.0f) << f;
        ASSERT_GE(b->position.y, -10.0f) << f;
        ASSERT_LE(b->swork[3], 5461) << f;
        ASSERT_GE(b->swork[3], -5461) << f;
        ASSERT_LE(b->angle.y, 5461) << f;
        ASSERT_GE(b->angle.y, -5461) << f;
        steps += b->accel.y != aim ? 1 : 0;
    }
    EXPECT_GT(steps, 0);
    ASSERT_TRUE(all_finite());
}

TEST_F(InsectClimbers, BeetlesCreepWithinTwoOfTheirSpotAndClimbAwayFromALimit) {
    const s32 kinds[] = {19, 20, 22, 23, 43};
    for (s32 k : kinds) show(k, 1);
    at_time(22 * 3600);
    build();
    s32 limits = 0;
    for (s32 f = 0; f < 10000; f++) {
        u16 before[48];
        for (s32 k : kinds) before[k] = insect(k)->flags;
        frame();
        for (s32 k : kinds) {
            const Museum_insect* r = insect(k);
            ASSERT_LE(r->position.y, r->accel.y + 2.0f + 1e-4f) << k;
            ASSERT_GE(r->position.y, r->accel.y - 2.0f - 1e-4f) << k;
            ASSERT_FLOAT_EQ(r->position.x, r->accel.x);
            ASSERT_FLOAT_EQ(r->position.z, r->accel.z);
            // Leaving a limit, it climbs away from it.
            if ((before[k] & 0x02) == 0 && (r->flags & 0x02) != 0) {
                if ((before[k] & 0x08) != 0) {
                    ASSERT_LT(r->speed, 0.0f) << k;
                }
                if ((before[k] & 0x04) != 0) {
                    ASSERT_GT(r->speed, 0.0f) << k;
                }
            }
            if ((before[k] & 0x0C) == 0 && (r->flags & 0x0C) != 0) {
                limits++;
                ASSERT_EQ(r->swork[3], -1274) << k;  // it nods as it stops
            }
            // Climbing, the body wobbles 2 degrees with the gait.
            if ((before[k] & 0x02) != 0 && (r->flags & 0x02) != 0) {
                ASSERT_EQ(r->angle.z, static_cast<s16>(static_cast<s32>(sin_s(r->swork[1]) * 364.0f))) << k;
            }
        }
    }
    EXPECT_GT(limits, 0);
}

TEST_F(InsectClimbers, LoneStagBeetleBattlesAloneAndLeavesItsPartnerUntouched) {
    show(21, 1);
    at_time(22 * 3600);
    build();
    Museum_insect* s = insect(21);
    EXPECT_EQ(s->swork[2], 0);
    EXPECT_EQ(s->flags & 0x10, 0);
    const Museum_insect empty = *insect(29);
    s32 battles = 0;
    for (s32 f = 0; f < 20000; f++) {
        const s32 before = mi_kuwagata_action(s);
        frame();
        battles += (before != MI_KUWAGATA_BATTLE && mi_kuwagata_action(s) == MI_KUWAGATA_BATTLE) ? 1 : 0;
        ASSERT_FLOAT_EQ(s->position.x, kuwagata_base_pos[0].x) << f;
        ASSERT_LE(s->position.y, kuwagata_base_pos[0].y + 2.0f + 1e-4f);
        ASSERT_GE(s->position.y, kuwagata_base_pos[0].y - 2.0f - 1e-4f);
    }
    EXPECT_GT(battles, 0);
    EXPECT_EQ(std::memcmp(insect(29), &empty, sizeof(empty)), 0);
}

TEST_F(InsectClimbers, StagBattleDragsThePartnerTheSameWay) {
    for (s32 k : {21, 29}) show(k, 1);
    at_time(22 * 3600);
    build();
    Museum_insect* a = insect(21);
    Museum_insect* b = insect(29);
    EXPECT_NE(a->flags & 0x10, 0);
    EXPECT_NE(a->swork[2], 0);
    for (f32 way : {-0.05f, 0.05f}) {
        mi_kuwagata_setupAction(b, MI_KUWAGATA_WAIT, play());
        b->timer = 1000;
        b->speed = -way;
        mi_kuwagata_setupAction(a, MI_KUWAGATA_BATTLE, play());
        a->speed = way;
        a->timer = 1000;
        a->position.y = a->accel.y;
        b->position.y = b->accel.y;
        frames(16);
        EXPECT_EQ(mi_kuwagata_action(b), MI_KUWAGATA_WAIT);
        frame();  // the 17th frame of the battle
        ASSERT_EQ(mi_kuwagata_action(b), MI_KUWAGATA_BATTLE);
        EXPECT_EQ(b->speed > 0.0f, way > 0.0f);
        EXPECT_EQ(b->flags & 0x0C, way > 0.0f ? 0x04 : 0x08);
        // It slides along the line toward its partner (below it, toward +x)
        // as it climbs: down and right, or up and left.
        frames(20);
        const f32 dx = a->position.x - a->accel.x, dy = a->position.y - a->accel.y;
        EXPECT_GT(std::fabs(dx), 0.15f * std::fabs(dy));
        EXPECT_LT(dx * dy, 0.0f);
        // The first to stop cuts the other's battle to 16 frames.
        a->timer = 1;
        b->timer = 1000;
        frame();
        ASSERT_EQ(mi_kuwagata_action(a), MI_KUWAGATA_WAIT);
        EXPECT_LE(b->timer, 16);
        s32 left = 0;
        while (mi_kuwagata_action(b) == MI_KUWAGATA_BATTLE && left < 40) {
            a->timer = 1000;  // keeps the first one resting
            frame();
            left++;
        }
        EXPECT_LE(left, 17);
    }
}

TEST_F(InsectClimbers, StagPartnersCutEachOthersBattleShort) {
    for (s32 k : {21, 29, 30, 31}) show(k, 1);
    at_time(22 * 3600);
    build();
    const s32 kinds[4] = {21, 29, 30, 31};
    const s32 partner[4] = {29, 21, 31, 30};
    s32 cut = 0, together = 0;
    for (s32 f = 0; f < 30000; f++) {
        s32 before[48];
        for (s32 k : kinds) before[k] = mi_kuwagata_action(insect(k));
        frame();
        for (s32 i = 0; i < 4; i++) {
            const s32 k = kinds[i], p = partner[i];
            const bool in_battle = mi_kuwagata_action(insect(k)) == MI_KUWAGATA_BATTLE;
            const bool partner_in = mi_kuwagata_action(insect(p)) == MI_KUWAGATA_BATTLE;
            together += (in_battle && partner_in) ? 1 : 0;
            // The one that stops leaves the other at most 16 frames of battle.
            if (before[k] == MI_KUWAGATA_BATTLE && !in_battle && partner_in) {
                ASSERT_LE(insect(p)->timer, 16) << f;
                cut++;
            }
        }
        ASSERT_TRUE(all_finite());
    }
    EXPECT_GT(cut, 0);
    EXPECT_GT(together, 0);
}

TEST_F(InsectClimbers, StagBeetlesKeepTheActiveFlagOfTheirConstruction) {
    show(30, 1);
    at_time(22 * 3600);
    build();
    EXPECT_EQ(insect(30)->mind_flag, 1);
    at_time(12 * 3600);
    frames(500);
    EXPECT_EQ(insect(30)->mind_flag, 1);
}

TEST_F(InsectClimbers, StagBeetleMovesItsLegsInBurstsAndASkeletonTooBigStaysStill) {
    museum_rig::FakeSkeleton four(4, 20), nine(9, 20);
    const cKF_Skeleton_R saved_model = cKF_bs_r_act_m_hirata_b;
    const cKF_Animation_R saved_anime = cKF_ba_r_act_m_hirata_b;
    cKF_bs_r_act_m_hirata_b = four.skeleton;
    cKF_ba_r_act_m_hirata_b = four.animation;
    show(21, 1);
    at_time(22 * 3600);
    build();
    Museum_insect* s = insect(21);
    const cKF_SkeletonInfo_R* info = &room->kuwagata_keyframe[0].skeleton_info;
    ASSERT_EQ(room->kuwagata_keyframe[0].model, &cKF_bs_r_act_m_hirata_b);
    s32 moves = 0;
    for (s32 f = 0; f < 6000; f++) {
        const f32 before = info->frame_ctrl.current;
        const s16 pause = s->swork[3];
        const s32 action = mi_kuwagata_action(s);
        frame();
        if (info->frame_ctrl.current != before) {
            moves++;
            // Only when its pause has run out (a threat, or a new rest,
            // restarts it at once).
            const s32 after = mi_kuwagata_action(s);
            if (action != MI_KUWAGATA_MENACE &&
                (after == action || (action == MI_KUWAGATA_WAIT && after == MI_KUWAGATA_BATTLE))) {
                ASSERT_LE(pause, 0) << f;
            }
        }
    }
    EXPECT_GT(moves, 20);
    draw();
    EXPECT_EQ(calls_of(opaque(), four.list), 4);

    // A skeleton beyond the block's four joints: still and unseen, nothing overrun.
    cKF_bs_r_act_m_hirata_b = nine.skeleton;
    cKF_ba_r_act_m_hirata_b = nine.animation;
    s = lone(21);
    EXPECT_EQ(room->kuwagata_keyframe[0].model, nullptr);
    frames(3000);
    draw();
    EXPECT_EQ(calls_of(opaque(), nine.list), 0);
    cKF_bs_r_act_m_hirata_b = saved_model;
    cKF_ba_r_act_m_hirata_b = saved_anime;
}

// The stag beetles' plain shapes: joint 1 of each wears its model, whose
// first command loads its own vertices; a disc that fills the counts and
// tables draws the beetle; counts that would read past the tables leave it
// still and unseen.
TEST_F(InsectClimbers, StagBeetlePlainShapesAndCountsBeyondTheirTables) {
    for (s32 k = 0; k < MINSECT_STAG_NUM; k++) {
        EXPECT_EQ(minsect_kuwagata_joints[k][1].model, minsect_kuwagata_model[k]);
        EXPECT_EQ(minsect_kuwagata_model[k][0].w1, reinterpret_cast<uintptr_t>(minsect_kuwagata_model_v[k]));
    }
    const cKF_Skeleton_R saved_model = cKF_bs_r_act_m_hirata_b;
    const cKF_Animation_R saved_anime = cKF_ba_r_act_m_hirata_b;
    u8 saved_flags[MINSECT_STAG_JOINTS + 1];
    s16 saved_counts[MINSECT_KUWAGATA_CHANNELS];
    std::memcpy(saved_flags, minsect_kuwagata_anime_flags[0], sizeof(saved_flags));
    std::memcpy(saved_counts, minsect_kuwagata_anime_key_counts[0], sizeof(saved_counts));
    const Gfx saved_list = minsect_kuwagata_model[0][1];
    cKF_Joint_R saved_joints[MINSECT_STAG_JOINTS];
    std::memcpy(saved_joints, minsect_kuwagata_joints[0], sizeof(saved_joints));
    for (s32 j = 0; j + 1 < MINSECT_STAG_JOINTS; j++) minsect_kuwagata_joints[0][j].child_count = 1;
    // What the disc gives: four joints, one drawn, joint 1's x rotation keyed
    // by two keys, and a model that only ends after its vertex load.
    cKF_bs_r_act_m_hirata_b.num_joints = 4;
    cKF_bs_r_act_m_hirata_b.num_dl_joints = 1;
    cKF_ba_r_act_m_hirata_b.frames = 20;
    minsect_kuwagata_anime_flags[0][1] = 0x04;
    minsect_kuwagata_anime_key_counts[0][0] = 2;
    minsect_kuwagata_model[0][1] = {static_cast<u64>(0xDF000000u), 0};
    struct Case {
        const char* what;
        s16 count;      // keys of the first keyed channel
        s16 count2;     // and of the second
        u8 root_flags;  // the root's translation keyed too
        s32 joints;
        bool drawn;
    };
    const Case cases[] = {
        {"the disc's shape", 2, 0, 0, 4, true},
        {"four keys fill the key table", 4, 0, 0, 4, true},
        {"five keys read past it", 5, 0, 0, 4, false},
        {"the root keyed too, past the key table", 2, 3, 0x20, 4, false},
        {"joints beyond the block", 2, 0, 0, 5, false},
    };
    for (const Case& c : cases) {
        minsect_kuwagata_anime_key_counts[0][0] = c.count;
        minsect_kuwagata_anime_key_counts[0][1] = c.count2;
        minsect_kuwagata_anime_flags[0][0] = c.root_flags;
        cKF_bs_r_act_m_hirata_b.num_joints = static_cast<u8>(c.joints);
        EXPECT_EQ(minsect_kuwagata_anime_fits(&cKF_bs_r_act_m_hirata_b, &cKF_ba_r_act_m_hirata_b),
                  c.drawn && c.joints <= MINSECT_STAG_JOINTS)
            << c.what;
        show(21, 1);
        at_time(22 * 3600);
        build();
        frames(30);
        draw();
        EXPECT_EQ(calls_of(opaque(), minsect_kuwagata_model[0]), c.drawn ? 1 : 0) << c.what;
        EXPECT_EQ(room->kuwagata_keyframe[0].model != nullptr, c.drawn) << c.what;
    }
    // Tables of two beetles mixed in one animation are refused.
    cKF_Animation_R mixed = cKF_ba_r_act_m_hirata_b;
    mixed.key_table = minsect_kuwagata_anime_keys[1];
    cKF_bs_r_act_m_hirata_b.num_joints = 4;
    minsect_kuwagata_anime_key_counts[0][0] = 2;
    minsect_kuwagata_anime_key_counts[0][1] = 0;
    minsect_kuwagata_anime_flags[0][0] = 0;
    EXPECT_FALSE(minsect_kuwagata_anime_fits(&cKF_bs_r_act_m_hirata_b, &mixed));
    EXPECT_TRUE(minsect_kuwagata_anime_fits(&cKF_bs_r_act_m_hirata_b, &cKF_ba_r_act_m_hirata_b));
    cKF_bs_r_act_m_hirata_b = saved_model;
    cKF_ba_r_act_m_hirata_b = saved_anime;
    std::memcpy(minsect_kuwagata_anime_flags[0], saved_flags, sizeof(saved_flags));
    std::memcpy(minsect_kuwagata_anime_key_counts[0], saved_counts, sizeof(saved_counts));
    minsect_kuwagata_model[0][1] = saved_list;
    std::memcpy(minsect_kuwagata_joints[0], saved_joints, sizeof(saved_joints));
}

}  // namespace
