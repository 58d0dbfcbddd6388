// The game's small numeric toolkit: byte copy, clear and compare; sine and
// cosine of 16-bit binary angles and of radians; arc tangents; the stepping
// helpers with which actors move a value toward a target over frames; vector
// helpers; distances and headings between positions; fractions of a range.
//
// Hundreds of call sites depend on the exact results, so every rule here is
// exact: which comparisons include equality, where values are truncated and
// where 16-bit wrap-around applies. Arithmetic is single precision unless a
// function says otherwise.
#pragma once
#include "services/m_lib_types.h"

// The float nearest 1/32767: turns the fixed-point sine into [-1, 1].
#define SHT_MINV 3.0518509e-05f

// ---------------------------------------------------------------- memory

void mem_copy(void* dst, const void* src, u64 length);
void mem_clear(void* dst, u32 length, u8 value);
// 1 when the blocks hold the same bytes (also for length 0), else 0.
int mem_cmp(const void* a, const void* b, u32 length);

// ---------------------------------------------------------------- trigonometry

f32 sin_s(s16 angle);
f32 cos_s(s16 angle);
f32 sinf_table(f32 radians);
f32 cosf_table(f32 radians);
f32 fatan2(f32 y, f32 x);
f32 facos(f32 x);
f32 ostrel_fsqrt(f32 x);

// ---------------------------------------------------------------- stepping

// Each returns 1 once the value has reached its target.
int chase_f(f32* value, f32 target, f32 step);
int chase_s(s16* value, s16 target, s16 step);
int chase_angle(s16* angle, s16 target, s16 step);
int chase_angle2(s16* angle, s16 target, s16 step);
// Moves the position at most max_distance toward the target; returns how far
// it still is (0 once it is there).
f32 chase_xyz_t(xyz_t* position, const xyz_t* target, f32 max_distance);
void inter_float(f32* value, f32 target, int n);
f32 add_calc(f32* value, f32 target, f32 fraction, f32 max_step, f32 min_step);
void add_calc2(f32* value, f32 target, f32 fraction, f32 max_step);
void add_calc0(f32* value, f32 fraction, f32 max_step);
s16 add_calc_short_angle2(s16* angle, s16 target, f32 fraction, s16 max_step, s16 min_step);
s16 add_calc_short_angle3(s16* angle, s16 target, f32 fraction, s16 max_step, s16 min_step);
int get_random_timer(u16 base, s16 range);

// ---------------------------------------------------------------- vectors

void xyz_t_move(xyz_t* dst, const xyz_t* src);
void xyz_t_move_s_xyz(xyz_t* dst, const s_xyz* src);
void xyz_t_add(const xyz_t* a, const xyz_t* b, xyz_t* out);
void xyz_t_sub(const xyz_t* a, const xyz_t* b, xyz_t* out);
void xyz_t_mult_v(xyz_t* v, f32 factor);
void rgba_t_move(rgba_t* dst, const rgba_t* src);

f32 search_position_distance(const xyz_t* from, const xyz_t* to);
f32 search_position_distanceXZ(const xyz_t* from, const xyz_t* to);
// Heading: 0 toward +z, 0x4000 toward +x.
s16 search_position_angleY(const xyz_t* from, const xyz_t* to);
// Pitch: positive when the target is lower.
s16 search_position_angleX(const xyz_t* from, const xyz_t* to);
void radianxy_by_2pos(xyz_t* out, const xyz_t* from, const xyz_t* to);
s_xyz sanglexy_by_2pos(const xyz_t* from, const xyz_t* to);

// ---------------------------------------------------------------- fractions

f32 get_percent(int max, int min, int x);
f32 check_percent_abs(f32 x, f32 dead_zone, f32 max, f32 scale, int shift);
f32 get_percent_forAccelBrake(f32 now, f32 start, f32 end, f32 accel_length, f32 brake_length);

// ---------------------------------------------------------------- placeholders

// Do-nothing entries for tables of procedures.
void* none_proc1(void);
void none_proc2(void* a, void* b);
