// The game's numeric toolkit. Every rule is exact to the bit: the order of the
// tests, which comparisons include equality, where a value is truncated and
// where 16-bit wrap-around applies all matter to the callers.
#include "m_lib.h"

#include <math.h>
#include <stdlib.h>

#include "frame/game.h"
#include "sdk/os.h"
#include "libcq/qrand.h"
#include "graphics/sys_math3d.h"

// ---------------------------------------------------------------- memory

void mem_copy(void* dst, const void* src, u64 length) {
    u8* d = static_cast<u8*>(dst);
    const u8* s = static_cast<const u8*>(src);
    // Byte by byte from the first byte upward, also for overlapping blocks.
    for (u64 i = 0; i < length; i++) {
        d[i] = s[i];
    }
}

void mem_clear(void* dst, u32 length, u8 value) {
    u8* d = static_cast<u8*>(dst);
    for (u32 i = 0; i < length; i++) {
        d[i] = value;
    }
}

int mem_cmp(const void* a, const void* b, u32 length) {
    const u8* pa = static_cast<const u8*>(a);
    const u8* pb = static_cast<const u8*>(b);
    for (u32 i = 0; i < length; i++) {
        if (pa[i] != pb[i]) return 0;
    }
    return 1;
}

// ---------------------------------------------------------------- trigonometry

f32 sin_s(s16 angle) { return sins((u16)angle) * SHT_MINV; }

f32 cos_s(s16 angle) { return coss((u16)angle) * SHT_MINV; }

// Radians to a binary angle where pi maps to 32,767 (not 32,768): truncated
// toward zero, then reduced to 16 bits. Beyond the 32-bit range a plain
// conversion would not reduce (x86 turns every such value into angle 0), so
// the reduction is then done exactly on the truncated value; a value that is
// not a number at all gives angle 0.
static u16 radians_to_angle(f32 radians) {
    f64 scaled = (f64)radians * 10430.060040584269;
    if (scaled > -2147483648.0 && scaled < 2147483648.0) {
        return (u16)(s32)scaled;
    }
    if (!isfinite(scaled)) {
        return 0;
    }
    return (u16)(s64)fmod(trunc(scaled), 65536.0);
}

f32 sinf_table(f32 radians) { return sins(radians_to_angle(radians)) * SHT_MINV; }

f32 cosf_table(f32 radians) { return coss(radians_to_angle(radians)) * SHT_MINV; }

// The game's single-precision arc tangent and arc cosine: the double results
// rounded once. They take the place of the C library's functions of these
// names for the whole program, so every caller sees the same values.
extern "C" float atan2f(float y, float x) noexcept { return (float)atan2((double)y, (double)x); }

extern "C" float acosf(float x) noexcept { return (float)acos((double)x); }

f32 fatan2(f32 y, f32 x) { return atan2f(y, x); }

f32 facos(f32 x) { return acosf(x); }

f32 ostrel_fsqrt(f32 x) { return sqrtf(x); }

// ---------------------------------------------------------------- stepping

int chase_f(f32* value, f32 target, f32 step) {
    if (step == 0.0f) {
        return *value == target;
    }
    if (*value > target) {
        step = -step;
    }
    *value += step;
    if ((*value - target) * step >= 0.0f) {
        *value = target;
        return 1;
    }
    return 0;
}

int chase_s(s16* value, s16 target, s16 step) {
    if (step == 0) {
        return *value == target;
    }
    if (target < *value) {
        step = (s16)-step;
    }
    *value = (s16)(*value + step);
    if (step * (*value - target) >= 0) {
        *value = target;
        return 1;
    }
    return 0;
}

int chase_angle(s16* angle, s16 target, s16 step) {
    if (step == 0) {
        return *angle == target;
    }
    if ((s16)(*angle - target) > 0) {
        step = (s16)-step;
    }
    // The step is scaled to the game's frame rate; the snap test uses it unscaled.
    *angle = (s16)(*angle + (s32)(step * game_GameFrame_2F));
    if (step * (s16)(*angle - target) >= 0) {
        *angle = target;
        return 1;
    }
    return 0;
}

int chase_angle2(s16* angle, s16 target, s16 step) {
    s16 before = (s16)(*angle - target);
    *angle = (s16)(*angle + step);
    s16 after = (s16)(*angle - target);
    if (after * before > 0) {
        return 0;  // still on the same side
    }
    if (abs(after) <= 0x3FFF) {
        *angle = target;
        return 1;
    }
    return 0;
}

f32 chase_xyz_t(xyz_t* position, const xyz_t* target, f32 max_distance) {
    xyz_t d = {target->x - position->x, target->y - position->y, target->z - position->z};
    f32 length = Math3DVecLength(&d);
    if (length > max_distance) {
        f32 rate = max_distance / length;
        position->x += d.x * rate;
        position->y += d.y * rate;
        position->z += d.z * rate;
        return length - max_distance;
    }
    *position = *target;
    return 0.0f;
}

void inter_float(f32* value, f32 target, int n) {
    if (n <= 0) {
        *value = target;
    } else {
        *value += (target - *value) / (f32)n;
    }
}

f32 add_calc(f32* value, f32 target, f32 fraction, f32 max_step, f32 min_step) {
    if (*value != target) {
        f32 step = (target - *value) * fraction;
        if (step <= -min_step || step >= min_step) {
            if (step > max_step) {
                step = max_step;
            } else if (step < -max_step) {
                step = -max_step;
            }
            *value += step;
            if (step > 0.0f) {
                if (*value > target) *value = target;
            } else {
                if (*value < target) *value = target;
            }
        } else if (step > 0.0f) {
            *value += min_step;
            if (*value > target) *value = target;
        } else {
            *value -= min_step;
            if (*value < target) *value = target;
        }
    }
    return target - *value;
}

static f32 clamp_step(f32 step, f32 max_step) {
    if (step > max_step) return max_step;
    if (step < -max_step) return -max_step;
    return step;
}

void add_calc2(f32* value, f32 target, f32 fraction, f32 max_step) {
    if (*value != target) {
        *value += clamp_step((target - *value) * fraction, max_step);
    }
}

void add_calc0(f32* value, f32 fraction, f32 max_step) { *value -= clamp_step(*value * fraction, max_step); }

s16 add_calc_short_angle2(s16* angle, s16 target, f32 fraction, s16 max_step, s16 min_step) {
    if (*angle != target) {
        s16 diff = (s16)(target - *angle);
        s16 step = (s16)(s32)(diff * fraction);
        if (step > min_step || step < -min_step) {
            if (step > max_step) {
                step = max_step;
            } else if (step < -max_step) {
                step = (s16)-max_step;
            }
            *angle = (s16)(*angle + step);
            s16 left = (s16)(target - *angle);
            if ((step > 0 && left < 0) || (step <= 0 && left > 0)) {
                *angle = target;
            }
        } else if (diff >= 0) {
            *angle = (s16)(*angle + min_step);
            if ((s16)(target - *angle) < 0) *angle = target;
        } else {
            *angle = (s16)(*angle - min_step);
            if ((s16)(target - *angle) > 0) *angle = target;
        }
    }
    return (s16)(target - *angle);
}

s16 add_calc_short_angle3(s16* angle, s16 target, f32 fraction, s16 max_step, s16 min_step) {
    if (*angle != target) {
        // Only ever upward: a target below the angle lies one turn further on.
        s32 from = (u16)*angle;
        s32 to = (u16)target;
        if (from > to) {
            to += 0x10000;
        }
        f32 step = (f32)(to - from) * fraction;
        if (step > max_step) {
            step = max_step;
        } else if (step < min_step) {
            step = min_step;
        }
        s32 next = from + (s32)step;
        if (next > to) {
            next = to;
        }
        *angle = (s16)next;
    }
    return (s16)(target - *angle);
}

int get_random_timer(u16 base, s16 range) { return base + (s32)(fqrand() * (f32)range); }

// ---------------------------------------------------------------- vectors

void xyz_t_move(xyz_t* dst, const xyz_t* src) {
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

void xyz_t_move_s_xyz(xyz_t* dst, const s_xyz* src) {
    dst->x = src->x;
    dst->y = src->y;
    dst->z = src->z;
}

void xyz_t_add(const xyz_t* a, const xyz_t* b, xyz_t* out) {
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
}

void xyz_t_sub(const xyz_t* a, const xyz_t* b, xyz_t* out) {
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
}

void xyz_t_mult_v(xyz_t* v, f32 factor) {
    v->x *= factor;
    v->y *= factor;
    v->z *= factor;
}

void rgba_t_move(rgba_t* dst, const rgba_t* src) {
    dst->r = src->r;
    dst->g = src->g;
    dst->b = src->b;
    dst->a = src->a;
}

f32 search_position_distance(const xyz_t* from, const xyz_t* to) {
    f32 dx = to->x - from->x;
    f32 dy = to->y - from->y;
    f32 dz = to->z - from->z;
    return sqrtf(dx * dx + dy * dy + dz * dz);
}

f32 search_position_distanceXZ(const xyz_t* from, const xyz_t* to) {
    f32 dx = to->x - from->x;
    f32 dz = to->z - from->z;
    return sqrtf(dx * dx + dz * dz);
}

s16 search_position_angleY(const xyz_t* from, const xyz_t* to) {
    return atans_table(to->z - from->z, to->x - from->x);
}

s16 search_position_angleX(const xyz_t* from, const xyz_t* to) {
    return atans_table(search_position_distanceXZ(from, to), from->y - to->y);
}

void radianxy_by_2pos(xyz_t* out, const xyz_t* from, const xyz_t* to) {
    f32 dx = to->x - from->x;
    f32 dy = to->y - from->y;
    f32 dz = to->z - from->z;
    out->x = fatan2(dz, dy);
    out->y = fatan2(dx, dz);
    out->z = 0.0f;
}

// Radians to a binary angle at 65,535 units to the turn, rounded by adding
// one half before truncating toward zero (also for negative values).
static s16 radians_to_sangle(f32 radians) {
    return (s16)(s32)(0.5 + (f64)radians * 57.29577951308232 * 182.0416717529297);
}

s_xyz sanglexy_by_2pos(const xyz_t* from, const xyz_t* to) {
    xyz_t r;
    radianxy_by_2pos(&r, from, to);
    s_xyz out;
    out.x = radians_to_sangle(r.x);
    out.y = radians_to_sangle(r.y);
    out.z = 0;
    return out;
}

// ---------------------------------------------------------------- fractions

f32 get_percent(int max, int min, int x) {
    if (x < min) return 0.0f;
    if (x >= max) return 1.0f;
    if (max - min == 0) return 1.0f;
    f32 percent = (f32)(x - min) / (f32)(max - min);
    return percent > 1.0f ? 1.0f : percent;
}

f32 check_percent_abs(f32 x, f32 dead_zone, f32 max, f32 scale, int shift) {
    if (x >= -dead_zone && x <= dead_zone) return 0.0f;
    if (x >= max) return 1.0f;
    if (x <= -max) return -1.0f;
    if (shift) {
        return x > 0.0f ? (x - dead_zone) * scale : (x + dead_zone) * scale;
    }
    return x * scale;
}

// The share of the way covered at `now` under a trapezoidal speed profile:
// easing in over the first accel_length, constant speed, easing out over the
// last brake_length.
f32 get_percent_forAccelBrake(f32 now, f32 start, f32 end, f32 accel_length, f32 brake_length) {
    if (now >= end) return 1.0f;
    if (start >= now) return 0.0f;
    f32 total = end - start;
    f32 t = now - start;
    if (accel_length + brake_length > total) return 0.0f;
    f32 k = 1.0f / (2.0f * total - accel_length - brake_length);
    f32 base;
    if (accel_length != 0.0f) {
        if (t <= accel_length) {
            return k * t * t / accel_length;
        }
        base = k * accel_length;
    } else {
        base = 0.0f;
    }
    if (t <= total - brake_length) {
        return 2.0f * k * (t - accel_length) + base;
    }
    f32 r = 2.0f * k * (total - accel_length - brake_length) + base;
    if (brake_length != 0.0f) {
        r += k * brake_length;
        if (t < total) {
            f32 left = total - t;
            r -= k * (left * left) / brake_length;
        }
    }
    return r;
}

// ---------------------------------------------------------------- placeholders

void* none_proc1(void) { return nullptr; }

void none_proc2(void* a, void* b) {
    (void)a;
    (void)b;
}
