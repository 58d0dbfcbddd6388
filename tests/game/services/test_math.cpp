// The game's numeric toolkit: the stepping helpers and conversions whose
// exact results the game's movement depends on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "frame/game.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sdk/os.h"

namespace {

TEST(MathMemory, CopyRunsUpwardSoAnOverlapRepeatsTheFirstByte) {
    char buf[] = "abcdef";
    mem_copy(buf + 1, buf, 4);
    EXPECT_STREQ(buf, "aaaaaf");
    mem_copy(buf, "xyz", 0);
    EXPECT_STREQ(buf, "aaaaaf");
}

TEST(MathMemory, ClearAndCompare) {
    unsigned char a[8];
    std::memset(a, 0x11, sizeof a);
    mem_clear(a + 2, 4, 0xA5);
    const unsigned char want[8] = {0x11, 0x11, 0xA5, 0xA5, 0xA5, 0xA5, 0x11, 0x11};
    EXPECT_EQ(0, std::memcmp(a, want, 8));
    EXPECT_EQ(1, mem_cmp(a, want, 8));
    EXPECT_EQ(1, mem_cmp("abc", "xyz", 0));
    EXPECT_EQ(0, mem_cmp("abcd", "abcX", 4));
    EXPECT_EQ(1, mem_cmp("abcd", "abcX", 3));
}

TEST(MathTrig, QuarterTurnsAreExact) {
    struct Case {
        u16 angle;
        f32 sin, cos;
    };
    const Case cases[] = {
        {0x0000, 0.0f, 1.0f},
        {0x4000, 1.0f, 0.0f},
        {0x8000, 0.0f, -1.0f},
        {0xC000, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(c.sin, sin_s((s16)c.angle));
        EXPECT_EQ(c.cos, cos_s((s16)c.angle));
    }
}

TEST(MathTrig, RadiansMapPiTo32767AndTruncateTowardZero) {
    // Pi lands on angle 32,767, one unit short of the half turn.
    f32 s = sinf_table((f32)M_PI);
    EXPECT_GT(s, 0.0f);
    EXPECT_EQ((f32)sins(32767) * SHT_MINV, s);
    // A small negative angle truncates to -1 (flooring would give -2).
    EXPECT_EQ((f32)sins(0xFFFF) * SHT_MINV, sinf_table(-0.0001f));
    EXPECT_EQ((f32)coss(0xFFFF) * SHT_MINV, cosf_table(-0.0001f));
    EXPECT_EQ(1.0f, cosf_table(0.0f));
}

TEST(MathTrig, RadiansFarOutsideOneTurnStillReduceTo16Bits) {
    // The truncated angle is reduced modulo 65,536 whatever its size, also
    // beyond the 32-bit range; something that is not a number reads as 0.
    struct Case {
        f32 radians;
        u16 angle;
    };
    const Case cases[] = {
        {1000.0f, (u16)(10430060LL % 65536)},                 // inside the 32-bit range
        {1048576.0f, (u16)(10936710637LL % 65536)},           // 2^20 radians
        {-1048576.0f, (u16)(-(10936710637LL % 65536))},       // the same downward
        {4194304.0f, (u16)(43746842548LL % 65536)},           // 2^22 radians
        {std::numeric_limits<f32>::quiet_NaN(), 0},
        {std::numeric_limits<f32>::infinity(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        EXPECT_EQ((f32)sins(c.angle) * SHT_MINV, sinf_table(c.radians));
        EXPECT_EQ((f32)coss(c.angle) * SHT_MINV, cosf_table(c.radians));
    }
}

TEST(MathTrig, ArcFunctionsRoundTheDoubleResultOnce) {
    const f32 pairs[][2] = {{1.0f, 1.0f}, {-3.0f, 0.5f}, {0.1f, -7.0f}, {-0.0f, -1.0f}, {1e-30f, 1e30f}, {0.0f, 0.0f}};
    for (const auto& p : pairs) {
        EXPECT_EQ((f32)std::atan2((f64)p[0], (f64)p[1]), atan2f(p[0], p[1]));
        EXPECT_EQ((f32)std::atan2((f64)p[0], (f64)p[1]), fatan2(p[0], p[1]));
    }
    for (f32 x : {-1.0f, -0.3f, 0.0f, 0.7071f, 1.0f}) {
        EXPECT_EQ((f32)std::acos((f64)x), acosf(x));
        EXPECT_EQ((f32)std::acos((f64)x), facos(x));
    }
    EXPECT_EQ(3.0f, ostrel_fsqrt(9.0f));
}

TEST(MathChase, ShortStepsSnapOnceTheTargetIsPassed) {
    s16 v = 10;
    const s16 path[] = {6, 2, -2};
    for (s16 want : path) {
        EXPECT_EQ(0, chase_s(&v, -5, 4));
        EXPECT_EQ(want, v);
    }
    EXPECT_EQ(1, chase_s(&v, -5, 4));
    EXPECT_EQ(-5, v);

    // A step of 0 never moves and reports whether the value is already there.
    s16 w = 3;
    EXPECT_EQ(0, chase_s(&w, 4, 0));
    EXPECT_EQ(3, w);
    EXPECT_EQ(1, chase_s(&w, 3, 0));
}

TEST(MathChase, FloatStepsSnapAtOrPastTheTarget) {
    f32 v = 0.0f;
    EXPECT_EQ(0, chase_f(&v, 1.0f, 0.375f));
    EXPECT_EQ(0.375f, v);
    EXPECT_EQ(0, chase_f(&v, 1.0f, 0.375f));
    EXPECT_EQ(1, chase_f(&v, 1.0f, 0.375f));
    EXPECT_EQ(1.0f, v);
    // Landing exactly on the target counts as reached.
    f32 w = 2.0f;
    EXPECT_EQ(1, chase_f(&w, 1.0f, 1.0f));
    EXPECT_EQ(1.0f, w);
    EXPECT_EQ(0, chase_f(&w, 2.0f, 0.0f));
    EXPECT_EQ(1, chase_f(&w, 1.0f, 0.0f));
}

TEST(MathChase, AngleTakesTheShortWayAndScalesItsStepByTheFrameRate) {
    f32 saved = game_GameFrame_2F;
    game_GameFrame_2F = 0.5f;
    // 0x0010 toward 0xFFF0: the wrapped difference is +0x20, so it moves down.
    s16 a = 0x0010;
    EXPECT_EQ(0, chase_angle(&a, (s16)0xFFF0, 8));
    EXPECT_EQ(0x000C, a);
    // Steps of 4 from 0x10 to -0x10: eight calls in all.
    int calls = 1;
    int reached = 0;
    while (!reached && calls < 20) {
        reached = chase_angle(&a, (s16)0xFFF0, 8);
        calls++;
    }
    EXPECT_EQ((s16)0xFFF0, a);
    EXPECT_EQ(8, calls);

    // An odd step loses its half when scaled; the snap uses the full step.
    s16 b = 0;
    EXPECT_EQ(0, chase_angle(&b, 100, 3));
    EXPECT_EQ(1, b);
    game_GameFrame_2F = 1.0f;
    EXPECT_EQ(0, chase_angle(&b, 100, 3));
    EXPECT_EQ(4, b);
    game_GameFrame_2F = saved;
}

TEST(MathChase, Angle2SnapsOnlyWhenItCrossesNearTheTarget) {
    struct Case {
        s16 angle, target, step, after;
        int result;
    };
    const Case cases[] = {
        {0, 0x100, 0x80, 0x80, 0},     // still short of the target
        {0, 0x100, 0x200, 0x100, 1},   // crossed by 0x100: snaps
        {0, 0x100, 0x5000, 0x5000, 0}, // crossed by more than 0x3FFF: no snap
        {0, 0x100, 0x100, 0x100, 1},   // lands on it
        {0x7F00, -0x7F00, 0x300, -0x7F00, 1},  // crosses the half turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        s16 a = c.angle;
        EXPECT_EQ(c.result, chase_angle2(&a, c.target, c.step));
        EXPECT_EQ(c.after, a);
    }
}

TEST(MathChase, PositionMovesAtMostTheDistance) {
    xyz_t p = {0.0f, 0.0f, 0.0f};
    const xyz_t target = {3.0f, 4.0f, 0.0f};
    EXPECT_EQ(4.0f, chase_xyz_t(&p, &target, 1.0f));
    EXPECT_FLOAT_EQ(0.6f, p.x);
    EXPECT_FLOAT_EQ(0.8f, p.y);
    EXPECT_EQ(0.0f, chase_xyz_t(&p, &target, 10.0f));
    EXPECT_EQ(3.0f, p.x);
    EXPECT_EQ(4.0f, p.y);
}

TEST(MathChase, InterFloat) {
    f32 v = 0.0f;
    inter_float(&v, 8.0f, 4);
    EXPECT_EQ(2.0f, v);
    inter_float(&v, 8.0f, 0);
    EXPECT_EQ(8.0f, v);
}

TEST(MathAddCalc, ClampsLargeStepsAndSnapsSmallOnes) {
    struct Case {
        f32 value, target, fraction, max_step, min_step;
        f32 after, result;
    };
    const Case cases[] = {
        {0.0f, 100.0f, 0.5f, 10.0f, 1.0f, 10.0f, 90.0f},      // clamped to the maximum
        {0.0f, -100.0f, 0.5f, 10.0f, 1.0f, -10.0f, -90.0f},   // downward
        {99.5f, 100.0f, 0.5f, 10.0f, 1.0f, 100.0f, 0.0f},     // minimum step, snapped
        {-99.5f, -100.0f, 0.5f, 10.0f, 1.0f, -100.0f, 0.0f},  // the same downward
        {0.0f, 2.0f, 0.5f, 10.0f, 1.0f, 1.0f, 1.0f},          // exactly the minimum: a normal step
        {0.0f, 8.0f, 0.5f, 10.0f, 1.0f, 4.0f, 4.0f},          // a plain fraction
        {5.0f, 5.0f, 0.5f, 10.0f, 1.0f, 5.0f, 0.0f},          // already there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        f32 v = c.value;
        EXPECT_EQ(c.result, add_calc(&v, c.target, c.fraction, c.max_step, c.min_step));
        EXPECT_EQ(c.after, v);
    }
}

TEST(MathAddCalc, Variants) {
    f32 v = 0.0f;
    add_calc2(&v, 100.0f, 0.5f, 10.0f);
    EXPECT_EQ(10.0f, v);
    add_calc2(&v, 11.0f, 0.5f, 10.0f);
    EXPECT_EQ(10.5f, v);  // never snaps
    f32 w = 100.0f;
    add_calc0(&w, 0.5f, 10.0f);
    EXPECT_EQ(90.0f, w);
    w = -4.0f;
    add_calc0(&w, 0.5f, 10.0f);
    EXPECT_EQ(-2.0f, w);
}

TEST(MathAddCalc, ShortAngle2) {
    struct Case {
        s16 angle, target;
        f32 fraction;
        s16 max_step, min_step, after, result;
    };
    const Case cases[] = {
        {0, 0x1000, 0.5f, 0x400, 0x10, 0x400, 0xC00},           // clamped
        {0x0FF8, 0x1000, 0.5f, 0x400, 0x10, 0x1000, 0},          // minimum step, snapped
        {0x1008, 0x1000, 0.5f, 0x400, 0x10, 0x1000, 0},          // the same downward
        // Across the half turn, a step equal to the minimum is not "larger".
        {0x7FF0, (s16)0x8010, 0.5f, 0x400, 0x10, (s16)0x8000, 0x10},
        {0, 0x0100, 0.5f, 0x40, 0x10, 0x40, 0xC0},
        {5, 5, 0.5f, 0x40, 0x10, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        s16 a = c.angle;
        EXPECT_EQ(c.result, add_calc_short_angle2(&a, c.target, c.fraction, c.max_step, c.min_step));
        EXPECT_EQ(c.after, a);
    }
}

TEST(MathAddCalc, ShortAngle3MovesOnlyUpwardAndNeverPast) {
    s16 a = (s16)0xFF00;
    EXPECT_EQ(0x100, add_calc_short_angle3(&a, 0x0100, 0.5f, 0x100, 0x10));
    EXPECT_EQ(0, a);  // through zero, upward
    u16 last = 0;
    for (int i = 0; i < 40 && a != 0x100; i++) {
        add_calc_short_angle3(&a, 0x0100, 0.5f, 0x100, 0x10);
        EXPECT_GT((u16)a, last);
        EXPECT_LE((u16)a, 0x100);
        last = (u16)a;
    }
    EXPECT_EQ(0x100, a);

    // A target just below the angle is reached the long way round.
    s16 b = 0x0100;
    add_calc_short_angle3(&b, 0x00F0, 0.5f, 0x200, 0x10);
    EXPECT_EQ(0x300, b);
}

TEST(MathRandom, TimerAddsTheTruncatedDraw) {
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(5, get_random_timer(5, 0));
    }
    sqrand(12345);
    f32 draws[4];
    for (f32& d : draws) d = fqrand();
    sqrand(12345);
    for (f32 d : draws) {
        EXPECT_EQ(100 + (int)(d * 60.0f), get_random_timer(100, 60));
    }
}

TEST(MathPositions, DistancesAndHeadings) {
    const xyz_t o = {0.0f, 0.0f, 0.0f};
    const xyz_t p = {3.0f, 12.0f, 4.0f};
    EXPECT_EQ(13.0f, search_position_distance(&o, &p));
    EXPECT_EQ(5.0f, search_position_distanceXZ(&o, &p));

    const xyz_t plus_z = {0.0f, 0.0f, 5.0f};
    const xyz_t plus_x = {5.0f, 0.0f, 0.0f};
    const xyz_t below = {5.0f, -5.0f, 0.0f};
    const xyz_t above = {5.0f, 5.0f, 0.0f};
    EXPECT_EQ(0, search_position_angleY(&o, &plus_z));
    EXPECT_EQ(0x4000, search_position_angleY(&o, &plus_x));
    EXPECT_EQ(0x2000, search_position_angleX(&o, &below));
    EXPECT_EQ(-0x2000, search_position_angleX(&o, &above));
}

TEST(MathPositions, RadiansAndRoundedAngles) {
    const xyz_t o = {0.0f, 0.0f, 0.0f};
    const xyz_t t = {1.0f, 2.0f, 3.0f};
    xyz_t r;
    radianxy_by_2pos(&r, &o, &t);
    EXPECT_EQ(atan2f(3.0f, 2.0f), r.x);
    EXPECT_EQ(atan2f(1.0f, 3.0f), r.y);
    EXPECT_EQ(0.0f, r.z);

    // 65,535 units to the turn; one half is added before truncating toward
    // zero, so a quarter turn either way is 16384 and -16383.
    const xyz_t plus_x = {1.0f, 0.0f, 0.0f};
    const xyz_t minus_x = {-1.0f, 0.0f, 0.0f};
    s_xyz a = sanglexy_by_2pos(&o, &plus_x);
    EXPECT_EQ(0, a.x);
    EXPECT_EQ(16384, a.y);
    EXPECT_EQ(0, a.z);
    EXPECT_EQ(-16383, sanglexy_by_2pos(&o, &minus_x).y);
}

TEST(MathVectors, MovesAndArithmetic) {
    const xyz_t a = {1.0f, 2.0f, 3.0f};
    const xyz_t b = {0.5f, -2.0f, 10.0f};
    xyz_t out;
    xyz_t_add(&a, &b, &out);
    EXPECT_EQ(1.5f, out.x);
    EXPECT_EQ(0.0f, out.y);
    EXPECT_EQ(13.0f, out.z);
    xyz_t_sub(&a, &b, &out);
    EXPECT_EQ(0.5f, out.x);
    EXPECT_EQ(4.0f, out.y);
    EXPECT_EQ(-7.0f, out.z);
    xyz_t_mult_v(&out, 2.0f);
    EXPECT_EQ(-14.0f, out.z);
    xyz_t_move(&out, &a);
    EXPECT_EQ(3.0f, out.z);
    const s_xyz s = {-32768, 7, 32767};
    xyz_t_move_s_xyz(&out, &s);
    EXPECT_EQ(-32768.0f, out.x);
    EXPECT_EQ(32767.0f, out.z);
    const rgba_t c = {1, 2, 3, 4};
    rgba_t d = {};
    rgba_t_move(&d, &c);
    EXPECT_EQ(0, std::memcmp(&c, &d, sizeof c));
}

TEST(MathFractions, Percent) {
    struct Case {
        int max, min, x;
        f32 want;
    };
    const Case cases[] = {
        {10, 0, 10, 1.0f}, {10, 0, -1, 0.0f}, {10, 0, 5, 0.5f}, {10, 0, 0, 0.0f}, {4, 4, 4, 1.0f}, {-2, -6, -5, 0.25f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, get_percent(c.max, c.min, c.x)) << c.max << " " << c.min << " " << c.x;
    }
}

TEST(MathFractions, PercentAbs) {
    struct Case {
        f32 x, dead, max, scale;
        int shift;
        f32 want;
    };
    const Case cases[] = {
        {2.0f, 2.0f, 10.0f, 0.5f, 0, 0.0f},    // exactly the dead zone
        {-2.0f, 2.0f, 10.0f, 0.5f, 0, 0.0f},
        {10.0f, 2.0f, 10.0f, 0.5f, 0, 1.0f},   // exactly the maximum
        {-10.0f, 2.0f, 10.0f, 0.5f, 0, -1.0f},
        {6.0f, 2.0f, 10.0f, 0.125f, 0, 0.75f},
        {6.0f, 2.0f, 10.0f, 0.125f, 1, 0.5f},  // shifted by the dead zone
        {-6.0f, 2.0f, 10.0f, 0.125f, 1, -0.5f},
        {3.0f, 5.0f, 2.0f, 1.0f, 0, 0.0f},     // the dead zone is tested first
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, check_percent_abs(c.x, c.dead, c.max, c.scale, c.shift)) << c.x;
    }
}

TEST(MathFractions, AccelBrakeProfile) {
    // Ten units with two of easing at each end: k = 1/16.
    struct Case {
        f32 now, want;
    };
    const Case cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 0.03125f}, {2.0f, 0.125f}, {5.0f, 0.5f},
        {8.0f, 0.875f}, {9.0f, 0.96875f}, {10.0f, 1.0f}, {11.0f, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.want, get_percent_forAccelBrake(c.now, 0.0f, 10.0f, 2.0f, 2.0f)) << c.now;
    }
    // Without easing the fraction is linear.
    EXPECT_EQ(0.25f, get_percent_forAccelBrake(2.5f, 0.0f, 10.0f, 0.0f, 0.0f));
    // Easing longer than the way gives 0.
    EXPECT_EQ(0.0f, get_percent_forAccelBrake(5.0f, 0.0f, 10.0f, 6.0f, 6.0f));
}

TEST(MathPlaceholders, DoNothing) {
    EXPECT_EQ(nullptr, none_proc1());
    none_proc2(nullptr, nullptr);
}

}  // namespace
