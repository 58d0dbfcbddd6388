// Keyframe animation: frame control, channel evaluation, morphing,
// combining, drawing the joint tree and root motion.
//
// Skeleton and animation data come from the disc: an animation whose tables
// do not hold what its counts ask for the skeleton is not read, the walks
// stay inside the joint count, the matrix array and each channel's key count
// whatever the data says, and a keyed channel without keys reads 0. Whether
// a skeleton fits the work tables and matrices a user hands in is the
// user's check (m_disc_store.h's disc_skeleton_fits).
#include "c_keyframe.h"
#include "services/m_lib.h"
#include "m_disc_store.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "sys_matrix.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Turns key and constant tables into a joint pose once per play, then draws the joint tree from
// that pose or moves an actor by its root. A state is constructed once, given an animation by one
// of the init calls, and then played: the play evaluates all channels at the current frame, blends
// if a morph is running, and only then steps the frame control. Combining does the same with
// several states, but only the first one's pose is written. The pose array is shared by all
// stages: three translation values for the root, then three angles for each joint in table order.
// Root motion reads that pose after a play, and while its flags are set the draw puts base values
// in place of the root channels it moved.
#define CKF_EPSILON 0.008f

// ---------------------------------------------------------------- frame control

void cKF_FrameControl_zeroClera(cKF_FrameControl* fc) {
    // Frames count from 1, not 0, so a cleared control is a stopped animation of one frame
    // standing on that frame.
    fc->start = 1.0f;
    fc->end = 1.0f;
    fc->duration = 1.0f;
    fc->speed = 1.0f;
    fc->current = 1.0f;
    fc->mode = cKF_FRAMECONTROL_STOP;
}

void cKF_FrameControl_ct(cKF_FrameControl* fc) { cKF_FrameControl_zeroClera(fc); }

void cKF_FrameControl_setFrame(cKF_FrameControl* fc, f32 start, f32 end, f32 duration, f32 current, f32 speed,
                               s32 mode) {
    fc->start = start;
    // An end below 1 means "to the last frame": end 0 with duration 40 plays to 40.
    fc->end = end < 1.0f ? duration : end;
    fc->duration = duration;
    fc->speed = speed;
    fc->current = current;
    fc->mode = mode;
}

// The order of start and end gives the direction, so callers pass a positive speed for a reverse
// play too: start 40, end 1 and speed 0.5 step by -0.5.
static f32 frame_step(const cKF_FrameControl* fc) { return fc->start < fc->end ? fc->speed : -fc->speed; }

// Looks ahead: tells whether the coming step reaches frame, and by how much it goes past. From
// 9.75 at speed 0.5, frame 10 is passed with remainder 0.25. Running backwards, the remainder is
// zero or negative.
int cKF_FrameControl_passCheck(cKF_FrameControl* fc, f32* remainder, f32 frame) {
    *remainder = 0.0f;
    // The frame stood on now does not count; it belonged to the step that arrived there, so a
    // frame is not reported by two steps in a row.
    if (frame == fc->current) return 0;
    f32 s = frame_step(fc);
    f32 next = fc->current + s;
    if ((s >= 0.0f && fc->current < frame && frame <= next) || (s < 0.0f && next <= frame && frame < fc->current)) {
        *remainder = next - frame;
        return 1;
    }
    return 0;
}

// The look back that matches passCheck: tells whether the step that led to the current frame
// reached the given one. The frame stood on counts, the one a full step behind does not. It works
// from the present speed and does not know about a loop in between.
int cKF_FrameControl_passCheck_now(cKF_FrameControl* fc, f32 frame) {
    if (frame == fc->current) return 1;
    f32 s = frame_step(fc);
    if (s >= 0.0f) return (fc->current - s < frame && frame <= fc->current) ? 1 : 0;
    return (fc->current <= frame && frame < fc->current - s) ? 1 : 0;
}

// Crossing either limit finishes the play, so a negative speed that runs back over start ends as
// well.
int cKF_FrameControl_stop_proc(cKF_FrameControl* fc) {
    if (fc->current == fc->end) return cKF_STATE_STOPPED;
    f32 remainder;
    if (cKF_FrameControl_passCheck(fc, &remainder, fc->end) || cKF_FrameControl_passCheck(fc, &remainder, fc->start)) {
        // Lands exactly on end instead of past it; the equality test at the top depends on this to
        // keep reporting the stop on later calls.
        fc->current = fc->end;
        return cKF_STATE_STOPPED;
    }
    return cKF_STATE_NONE;
}

int cKF_FrameControl_repeat_proc(cKF_FrameControl* fc) {
    f32 remainder;
    if (cKF_FrameControl_passCheck(fc, &remainder, fc->end)) {
        // The overshoot is carried into the next round so that the loop keeps its pace: start 1,
        // end 10, current 9.75 and speed 0.5 continue at 1.25.
        fc->current = remainder + fc->start;
        return cKF_STATE_CONTINUE;
    }
    // Reached when a negative speed runs back over start: from 1.25 at -0.5 the remainder is
    // -0.25, and with end 10 the play goes on at 9.75.
    if (cKF_FrameControl_passCheck(fc, &remainder, fc->start)) {
        fc->current = remainder + fc->end;
        return cKF_STATE_CONTINUE;
    }
    return cKF_STATE_NONE;
}

int cKF_FrameControl_play(cKF_FrameControl* fc) {
    // An animation without frames has nothing to play: it ends (or loops) at
    // once, so whatever waits for its end goes on.
    if (!(fc->duration >= 1.0f)) {
        // The negated comparison above also catches a duration that is not a number.
        fc->current = 1.0f;
        return fc->mode == cKF_FRAMECONTROL_STOP ? cKF_STATE_STOPPED : cKF_STATE_CONTINUE;
    }
    int result = fc->mode == cKF_FRAMECONTROL_STOP ? cKF_FrameControl_stop_proc(fc) : cKF_FrameControl_repeat_proc(fc);
    // The step is taken only when no limit was met; otherwise the stop or repeat step has already
    // placed the current frame, and a second move would skip ahead.
    if (result == cKF_STATE_NONE) fc->current += frame_step(fc);
    if (fc->current < 1.0f) {
        // Keeps the frame within 1 to duration for plays whose start and end do not enclose it.
        // The first and last frame count as the same point of the loop: with duration 10, 10.25
        // becomes 1.25 and 0.75 becomes 9.75.
        fc->current = fc->duration + (fc->current - 1.0f);
    } else if (fc->current > fc->duration) {
        fc->current = fc->current - fc->duration + 1.0f;
    }
    return result;
}

// ---------------------------------------------------------------- channels

f32 cKF_HermitCalc(f32 t, f32 length, f32 value0, f32 value1, f32 tangent0, f32 tangent1) {
    // Cubic Hermite curve: t runs from 0 to 1 between two keys, giving value0 and value1 exactly
    // at the ends. With both tangents 0, values 0 and 100 give 50 at t 0.5. The length scales the
    // tangents to the distance between the keys.
    f32 t2 = t * t;
    f32 t3 = t2 * t;
    f32 h = 3.0f * t2 - 2.0f * t3;
    return (1.0f - h) * value0 + h * value1 + ((t3 - 2.0f * t2 + t) * tangent0 + (t3 - t2) * tangent1) * length;
}

// Each key is three values: frame, value and tangent. The argument first counts keys, not array
// elements, and the keys must be in rising frame order for the search to work.
s16 cKF_KeyCalc(s32 first, s32 count, const s16* keys, f32 frame) {
    if (keys == nullptr || count <= 0) return 0;
    const s16* k = keys + first * 3;
    s32 last = count - 1;
    // Outside the keyed range the nearest end value holds. A channel with a single key always
    // leaves through one of these two returns, so the search below has at least two keys.
    if (frame <= (f32)k[0]) return k[1];
    if (frame >= (f32)k[last * 3]) return k[last * 3 + 1];
    // Finds the last key at or before the frame, but stops one short of the final key so that the
    // following key always exists.
    s32 i = 0;
    while (i + 1 < last && (f32)k[(i + 1) * 3] <= frame) i++;
    const s16* a = &k[i * 3];
    const s16* b = &k[(i + 1) * 3];
    f32 d = (f32)b[0] - (f32)a[0];
    // Two keys on the same frame would divide by zero below; the earlier one's value is taken.
    if (std::fabs(d) < CKF_EPSILON) return a[1];
    // The factor is 1/30, so a gap of 30 frames between keys gives the tangents a length of 1.
    f32 v = cKF_HermitCalc((frame - (f32)a[0]) / d, d * 0.033333335f, (f32)a[1], (f32)b[1], (f32)a[2], (f32)b[2]);
    return (s16)(s32)((f64)v + 0.5);
}

void cKF_SkeletonInfo_subRotInterpolation(f32 t, s16* out, s16 from, s16 to) {
    // The same two angles are compared as unsigned and as signed numbers, and the shorter way
    // round is used. From 0x7000 to 0x9000 the signed difference is -57344 but the unsigned one
    // 8192, so the turn passes through 0x8000. From -100 to 100 the signed way, 200 through zero,
    // wins.
    s32 du = (s32)(u16)to - (s32)(u16)from;
    s32 ds = (s32)to - (s32)from;
    if (std::abs(du) > std::abs(ds)) {
        *out = (s16)(s32)((f32)ds * t + (f32)from);
    } else {
        *out = (s16)(u16)(s32)((f32)du * t + (f32)(u16)from);
    }
}

void cKF_SkeletonInfo_morphST(s16* now, const s16* target, f32 t) {
    // Moves the root translation by the fraction t of what is left to the target. These are plain
    // distances, so there is no wrap to consider as with the angles.
    for (int i = 0; i < 3; i++) {
        if (now[i] != target[i]) now[i] = (s16)(s32)((f32)(target[i] - now[i]) * t + (f32)now[i]);
    }
}

// Tenths of a degree to a 16-bit binary angle.
static s16 rotation_from_tenths(s16 r) {
    // Example: 4500 is 450 degrees, one whole turn is taken off, and the remaining 90 degrees give
    // 16384 (0x4000).
    f32 f = 0.1f * (f32)r;
    f32 turns = (f32)(s32)(f * 0.0027777778f);
    // 182.04445 is 65536 / 360. Angles above 180 degrees wrap to negative values in the 16-bit
    // cast: 270 degrees becomes -16384.
    return (s16)(s32)(182.04445f * (f - turns * 360.0f));
}

// ---------------------------------------------------------------- playing

void cKF_SkeletonInfo_R_ct(cKF_SkeletonInfo_R* info, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation,
                           s16* joint_work, s16* morph_work) {
    // Clears the morph, the rotation differences and the root motion flags as well, so a new state
    // plays and draws without any of them.
    std::memset(info, 0, sizeof(*info));
    cKF_FrameControl_ct(&info->frame_ctrl);
    info->skeleton = skeleton;
    info->animation = animation;
    // Both arrays stay the caller's and must outlive the state. Each needs 3 + 3 * joints values;
    // the second one is needed only for morphs.
    info->joint_work = joint_work;
    info->morph_work = morph_work;
}

// Nothing is allocated by the constructor, so there is nothing to release.
void cKF_SkeletonInfo_R_dt(cKF_SkeletonInfo_R*) {}

// Starts an animation without touching the pose in joint_work: that old pose is what a morph
// blends away from. A positive morph holds the new animation on its first frame during the blend,
// a negative one blends while the frames run.
void cKF_SkeletonInfo_R_init(cKF_SkeletonInfo_R* info, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation,
                             f32 start, f32 end, f32 current, f32 speed, f32 morph, s32 mode, s_xyz* rot_diff) {
    info->morph_counter = morph;
    info->skeleton = skeleton;
    info->animation = animation;
    // Without an animation the control still gets one frame, so it has a valid duration.
    f32 frames = animation != nullptr ? (f32)animation->frames : 1.0f;
    cKF_FrameControl_setFrame(&info->frame_ctrl, start, end, frames, current, speed, mode);
    info->rot_diff = rot_diff;
}

static f32 anim_frames(const cKF_Animation_R* animation) { return animation != nullptr ? (f32)animation->frames : 1.0f; }

// The standard forms keep the skeleton already in the state, so the constructor or a full init
// must have set it. They run from frame 1 to the last at half a frame per play.
void cKF_SkeletonInfo_R_init_standard_stop(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation, s_xyz* rot_diff) {
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_STOP, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_stop_morph(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                 s_xyz* rot_diff, f32 morph) {
    // Each play takes 0.5 off the morph, so a morph of 5 is blended over ten plays.
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), 1.0f, 0.5f, morph,
                            cKF_FRAMECONTROL_STOP, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_repeat(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                             s_xyz* rot_diff) {
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_repeat_morph(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                   s_xyz* rot_diff, f32 morph) {
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), 1.0f, 0.5f, morph,
                            cKF_FRAMECONTROL_REPEAT, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(cKF_SkeletonInfo_R* info,
                                                              cKF_Animation_R* animation, s_xyz* rot_diff,
                                                              f32 speed, f32 morph) {
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), 1.0f, speed, morph,
                            cKF_FRAMECONTROL_REPEAT, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_repeat_setframeandspeedandmorph(cKF_SkeletonInfo_R* info,
                                                                      cKF_Animation_R* animation, s_xyz* rot_diff,
                                                                      f32 current, f32 speed, f32 morph) {
    // Only the current frame is free here; the loop still covers frame 1 to the last.
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), current, speed, morph,
                            cKF_FRAMECONTROL_REPEAT, rot_diff);
}

void cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(cKF_SkeletonInfo_R* info,
                                                                      cKF_Animation_R* animation, s_xyz* rot_diff,
                                                                      f32 current, f32 speed, f32 morph, s32 mode) {
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, 1.0f, anim_frames(animation), current, speed, morph,
                            mode, rot_diff);
}

void cKF_SkeletonInfo_R_init_reverse_setspeedandmorphandmode(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                             s_xyz* rot_diff, f32 speed, f32 morph, s32 mode) {
    f32 frames = anim_frames(animation);
    // With start on the last frame and end on 1 the frame step is negated, so speed is given as a
    // positive number.
    cKF_SkeletonInfo_R_init(info, info->skeleton, animation, frames, 1.0f, frames, speed, morph, mode, rot_diff);
}

// Reads the skeleton unchecked; callers test it first.
static s32 joint_count(const cKF_SkeletonInfo_R* info) { return info->skeleton->num_joints; }

// One blend step from the shown pose in joint_work towards the target in morph_work, written back
// into joint_work.
void cKF_SkeletonInfo_R_morphJoint(cKF_SkeletonInfo_R* info) {
    if (info->joint_work == nullptr || info->morph_work == nullptr || info->skeleton == nullptr) return;
    f32 m = std::fabs(info->morph_counter);
    // The fraction grows as the counter shrinks, which makes the blend even: from a counter of 2
    // the steps are 1/4, 1/3, 1/2 and 1, each a quarter of the whole way.
    f32 t = m < CKF_EPSILON ? 0.0f : 0.5f / m;
    s16* now = info->joint_work;
    const s16* target = info->morph_work;
    cKF_SkeletonInfo_morphST(now, target, t);
    for (s32 j = 0; j < joint_count(info); j++) {
        s16* n = &now[3 + j * 3];
        const s16* g = &target[3 + j * 3];
        if (n[0] == g[0] && n[1] == g[1] && n[2] == g[2]) continue;
        // The same orientation can be written with a half turn added to the first and third angle
        // and the second one mirrored; 0x7FFF stands for the half turn. Starting from whichever
        // form is nearer to the target keeps the joint from spinning the long way round.
        s16 alt[3] = {(s16)(n[0] + 0x7FFF), (s16)(0x7FFF - n[1]), (s16)(n[2] + 0x7FFF)};
        s32 direct = std::abs(g[0] - n[0]) + std::abs(g[1] - n[1]) + std::abs(g[2] - n[2]);
        s32 other = std::abs(g[0] - alt[0]) + std::abs(g[1] - alt[1]) + std::abs(g[2] - alt[2]);
        const s16* from = direct < other ? n : alt;
        s16 x = from[0], y = from[1], z = from[2];
        cKF_SkeletonInfo_subRotInterpolation(t, &n[0], x, g[0]);
        cKF_SkeletonInfo_subRotInterpolation(t, &n[1], y, g[1]);
        cKF_SkeletonInfo_subRotInterpolation(t, &n[2], z, g[2]);
    }
}

// Puts all cursors at the first channel. Constants and key counts have an index each, and
// key_start counts the keys of the keyed channels already passed. The animation must have been
// checked before.
static void combine_work_init(cKF_combine_work* w, cKF_SkeletonInfo_R* info) {
    cKF_Animation_R* a = info->animation;
    w->info = info;
    w->flag_table = a->flag_table;
    w->const_value_table = a->const_value_table;
    w->key_table = a->key_table;
    w->key_count_table = a->key_count_table;
    w->key_count_idx = 0;
    w->const_idx = 0;
    w->key_start = 0;
}

// The value of the next channel of one animation, its cursors moved on when
// advance is set.
static s16 channel_value(cKF_combine_work* w, bool keyed, bool advance) {
    s16 value;
    if (keyed) {
        s16 count = w->key_count_table != nullptr ? w->key_count_table[w->key_count_idx] : 0;
        // A negative count would move key_start backwards for all the channels that follow.
        if (count < 0) count = 0;
        value = cKF_KeyCalc(w->key_start, count, w->key_table, w->info->frame_ctrl.current);
        if (advance) {
            // The tables hold no positions per channel, so a channel is found only by passing all
            // those before it: root translation x, y, z, then each joint's three angles. Leaving
            // one out or taking one twice shifts every later value.
            w->key_start += count;
            w->key_count_idx++;
        }
    } else {
        value = w->const_value_table[w->const_idx];
        if (advance) w->const_idx++;
    }
    return value;
}

// The key tables may be null, since an animation can consist of constants only; keyed reads cope
// with that themselves.
static bool play_data_ok(const cKF_SkeletonInfo_R* info) {
    return info != nullptr && info->skeleton != nullptr && info->animation != nullptr &&
           info->joint_work != nullptr && info->skeleton->num_joints <= CKF_JOINT_MAX &&
           info->animation->flag_table != nullptr && info->animation->const_value_table != nullptr;
}

// Whether the animation's tables hold what its flags and counts ask for the
// skeleton's joints; one that does not is not read (named once).
static bool animation_fits(const cKF_SkeletonInfo_R* info) {
    if (disc_animation_fits(info->animation, info->skeleton->num_joints)) return true;
    disc_refuse(info->animation, sizeof *info->animation, "animation at 0x%08X for a skeleton of %d joints",
                static_cast<u32>(reinterpret_cast<uintptr_t>(info->animation)), (int)info->skeleton->num_joints);
    return false;
}

// Without a morph the channels go straight into the shown pose, otherwise into the blend target.
// The answer changes with the morph counter, so the counter must not move until both the
// evaluation and the rotation differences are done.
static s16* output_table(cKF_SkeletonInfo_R* info) {
    return std::fabs(info->morph_counter) < CKF_EPSILON ? info->joint_work : info->morph_work;
}

// Needs one rot_diff entry for each joint and the start of the output table, not the cursor
// advanced by the evaluation. The casts let the angles wrap. Added before the morph step, the
// differences are blended in too.
static void add_rot_diff(cKF_SkeletonInfo_R* info, s16* out) {
    if (info->rot_diff == nullptr) return;
    for (s32 j = 0; j < joint_count(info); j++) {
        out[3 + j * 3 + 0] = (s16)(out[3 + j * 3 + 0] + info->rot_diff[j].x);
        out[3 + j * 3 + 1] = (s16)(out[3 + j * 3 + 1] + info->rot_diff[j].y);
        out[3 + j * 3 + 2] = (s16)(out[3 + j * 3 + 2] + info->rot_diff[j].z);
    }
}

// The morph step of a play: true when a positive morph holds the frame.
static bool morph_step(cKF_SkeletonInfo_R* info) {
    // Example: a morph of 1 goes to 0.5 and then 0, holding the frame on both plays; the frames
    // start on the third. A morph of -1 takes the same two steps, but the frames run from the
    // first.
    if (std::fabs(info->morph_counter) < CKF_EPSILON) return false;
    cKF_SkeletonInfo_R_morphJoint(info);
    if (info->morph_counter > 0.0f) {
        info->morph_counter -= 0.5f;
        if (info->morph_counter <= 0.0f) info->morph_counter = 0.0f;
        return true;
    }
    info->morph_counter += 0.5f;
    if (info->morph_counter >= 0.0f) info->morph_counter = 0.0f;
    return false;
}

// A set bit means the channel is keyed, a clear one that it is constant. Only the first joint's
// flag byte is asked for translation: 0x24 there means keyed x translation and keyed first angle,
// all else constant.
static const u32 translation_bits[3] = {0x20, 0x10, 0x08};
static const u32 rotation_bits[3] = {0x04, 0x02, 0x01};

int cKF_SkeletonInfo_R_play(cKF_SkeletonInfo_R* info) {
    if (!play_data_ok(info)) return 1;
    // The pose holds while the frames run.
    if (!animation_fits(info)) return cKF_FrameControl_play(&info->frame_ctrl);
    s16* out = output_table(info);
    // A morph was asked for but the state has no morph array.
    if (out == nullptr) return 1;
    cKF_combine_work w;
    combine_work_init(&w, info);
    const u8* flags = info->animation->flag_table;
    for (u32 bit : translation_bits) *out++ = channel_value(&w, (flags[0] & bit) != 0, true);
    for (s32 j = 0; j < joint_count(info); j++) {
        for (u32 bit : rotation_bits) *out++ = rotation_from_tenths(channel_value(&w, (flags[j] & bit) != 0, true));
    }
    add_rot_diff(info, output_table(info));
    // The pose was evaluated at the current frame; the step comes last so that the first play
    // shows the starting frame.
    if (morph_step(info)) return 0;
    return cKF_FrameControl_play(&info->frame_ctrl);
}

// ---------------------------------------------------------------- combining

void cKF_SkeletonInfo_R_combine_work_set(cKF_combine_work* work, cKF_SkeletonInfo_R* info) {
    combine_work_init(work, info);
}

// An entry that names none of the animations falls back to the first one.
static int selected(const s8* selection, int entry, int count) {
    int s = selection[entry];
    return (s >= 0 && s < count) ? s : 0;
}

// Selection entry 0 chooses the source of the root translation, entry j + 1 that of joint j, so
// the table needs one entry more than there are joints.
void cKF_SkeletonInfo_R_combine_translation(s16** out, u32* channel_bit, cKF_combine_work* works,
                                            const s8* selection, int count) {
    int sel = selected(selection, 0, count);
    for (u32 bit : translation_bits) {
        *channel_bit = bit;
        cKF_combine_work* w = &works[sel];
        *(*out)++ = channel_value(w, (w->flag_table[0] & bit) != 0, false);
        // The chosen value is read without moving on, then every animation passes the channel,
        // chosen or not, so that all cursors stay on the same one.
        for (int i = 0; i < count; i++) channel_value(&works[i], (works[i].flag_table[0] & bit) != 0, true);
    }
}

void cKF_SkeletonInfo_R_combine_rotation(s16** out, u32* channel_bit, cKF_combine_work* works,
                                         const s8* selection, int count) {
    // The first state's joint count rules. This must follow the translation step with the same
    // works and output cursor, since both go on from where that step left them.
    s32 joints = joint_count(works[0].info);
    for (s32 j = 0; j < joints; j++) {
        int sel = selected(selection, j + 1, count);
        for (u32 bit : rotation_bits) {
            *channel_bit = bit;
            cKF_combine_work* w = &works[sel];
            *(*out)++ = rotation_from_tenths(channel_value(w, (w->flag_table[j] & bit) != 0, false));
            for (int i = 0; i < count; i++) channel_value(&works[i], (works[i].flag_table[j] & bit) != 0, true);
        }
    }
}

// Evaluates a combine of count playing states into infos[0]'s pose; false
// when data is missing.
static bool combine_evaluate(cKF_SkeletonInfo_R** infos, const s8* selection, int count) {
    // Four is the most a combine can take; callers keep count within it.
    cKF_combine_work works[4];
    for (int i = 0; i < count; i++) {
        // The order matters: the table check reads the skeleton and animation that the first test
        // has found present.
        if (!play_data_ok(infos[i]) || !animation_fits(infos[i])) return false;
        // Every animation must cover the owner's joints.
        if (infos[i]->skeleton->num_joints < infos[0]->skeleton->num_joints) return false;
        combine_work_init(&works[i], infos[i]);
    }
    s16* out = output_table(infos[0]);
    if (out == nullptr) return false;
    u32 bit = 0;
    cKF_SkeletonInfo_R_combine_translation(&out, &bit, works, selection, count);
    cKF_SkeletonInfo_R_combine_rotation(&out, &bit, works, selection, count);
    // Only the first state's rotation differences, morph and arrays are used; the others supply
    // channels, each at its own current frame.
    add_rot_diff(infos[0], output_table(infos[0]));
    return true;
}

int cKF_SkeletonInfo_R_combine_play(cKF_SkeletonInfo_R* info1, cKF_SkeletonInfo_R* info2, const s8* selection) {
    if (info1 == nullptr || info2 == nullptr || selection == nullptr) return 0;
    cKF_SkeletonInfo_R* infos[2] = {info1, info2};
    if (!combine_evaluate(infos, selection, 2)) {
        // Without key data (an animation missing or a data object left
        // empty) the pose holds but the frames still run, so whatever waits
        // for the end or for one of its frames goes on; an animation without
        // frames ends at once.
        cKF_FrameControl_play(&info2->frame_ctrl);
        return cKF_FrameControl_play(&info1->frame_ctrl);
    }
    // A held morph stops both frame controls, so the two animations stay in step.
    if (morph_step(info1)) return 0;
    cKF_FrameControl_play(&info2->frame_ctrl);
    // The second animation's result is dropped; the caller learns only of the first one's end or
    // loop.
    return cKF_FrameControl_play(&info1->frame_ctrl);
}

int cKF_SkeletonInfo_R_Multi_combine_play_chk(cKF_SkeletonInfo_R** infos, const s8* selection, int count) {
    if (infos == nullptr || selection == nullptr || count <= 0 || count > 4) return 0;
    for (int i = 0; i < count; i++) {
        if (infos[i] == nullptr) return 0;
    }
    return 1;
}

// When the arguments or the data are refused, results is not written and no frame control moves,
// so the caller should preset it.
void cKF_SkeletonInfo_R_Multi_combine_play(int* results, cKF_SkeletonInfo_R** infos, const s8* selection,
                                           int count) {
    if (!cKF_SkeletonInfo_R_Multi_combine_play_chk(infos, selection, count)) return;
    if (!combine_evaluate(infos, selection, count)) return;
    if (morph_step(infos[0])) {
        for (int i = 0; i < count; i++) results[i] = 0;
        return;
    }
    for (int i = 0; i < count; i++) results[i] = cKF_FrameControl_play(&infos[i]->frame_ctrl);
}

// ---------------------------------------------------------------- drawing

// End of the matrix array of the draw in progress.
static TarnMtx* draw_matrix_end;

// Walks the tree depth first. The joint table is in that same order, so one counter shared by all
// calls is enough: a root with two children, the first having a child of its own, is visited as 0,
// 1, 2, 3.
void cKF_Si3_draw_SV_R_child(Game* game, cKF_SkeletonInfo_R* info, int* joint, cKF_joint_before_proc before,
                             cKF_joint_after_proc after, void* arg, TarnMtx** matrix_cursor) {
    int i = *joint;
    if (i >= info->skeleton->num_joints) return;
    cKF_Joint_R* data = &info->skeleton->joint_table[i];
    const s16* pose = info->joint_work;
    xyz_t translation;
    s_xyz rotation = {pose[3 + i * 3], pose[3 + i * 3 + 1], pose[3 + i * 3 + 2]};
    if (i == 0) {
        translation = {(f32)pose[0], (f32)pose[1], (f32)pose[2]};
        // The root's movement has been handed to the actor's position, so the base translation is
        // drawn instead; using the pose here would apply the movement twice.
        if (info->move_flags & cKF_ANIMATION_TRANS_XZ) {
            translation.x = info->shape_trans.x;
            translation.z = info->shape_trans.z;
        }
        if (info->move_flags & cKF_ANIMATION_TRANS_Y) translation.y = info->shape_trans.y;
        if (info->move_flags & cKF_ANIMATION_ROT_Y) {
            // The change of the first angle has gone into the actor's heading, so its base value
            // is drawn; the other two come from the last root motion step.
            rotation = {info->shape_angle.x, info->shape_angle_now.y, info->shape_angle_now.z};
        }
    } else {
        translation = {(f32)data->translation.x, (f32)data->translation.y, (f32)data->translation.z};
    }

    Matrix_push();
    // Local copies: a callback can swap the model or its flags for this draw without changing the
    // shared skeleton.
    Gfx* model = data->model;
    u8 flags = data->flags;
    // A zero from before skips this joint's own transform and model, but its children are still
    // walked.
    if (before == nullptr || before(game, info, i, &model, &flags, arg, &rotation, &translation) != 0) {
        Matrix_softcv3_mult(&translation, &rotation);
        Graph* graph = game->graph;
        // A joint whose model the callback removed still stores its matrix, so the matrices of
        // later joints keep their places in the array.
        if ((model != nullptr || data->model != nullptr) && *matrix_cursor < draw_matrix_end) {
            TarnMtx* m = *matrix_cursor;
            _Matrix_to_Mtx(m);
            if (model != nullptr) {
                THA_GA* buffer = (flags & CKF_JOINT_FLAG_XLU) ? gfx_buf_translucent(graph) : gfx_buf_opaque(graph);
                gfx_buf_append(buffer, 0xDA380003u, gfx_addr(m));
                gfx_buf_append(buffer, 0xDE000000u, gfx_addr(model));
            } else {
                gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(m));
            }
            *matrix_cursor = m + 1;
        }
    }
    // Runs while the joint's matrix is still current and before the children change the counter,
    // even if before returned zero.
    if (after != nullptr) after(game, info, i, &model, &flags, arg, &rotation, &translation);
    (*joint)++;
    // The child count comes from data, so the joint limit ends the loop as well.
    for (u32 c = 0; c < data->child_count && *joint < info->skeleton->num_joints; c++) {
        cKF_Si3_draw_SV_R_child(game, info, joint, before, after, arg, matrix_cursor);
    }
    // Gives the next sibling its parent's matrix again.
    Matrix_pull();
}

void cKF_Si3_draw_R_SV(Game* game, cKF_SkeletonInfo_R* info, TarnMtx* matrices, cKF_joint_before_proc before,
                       cKF_joint_after_proc after, void* arg) {
    if (matrices == nullptr || info == nullptr || info->skeleton == nullptr || info->joint_work == nullptr) return;
    Graph* graph = game->graph;
    // Both lists receive the matrix array before any joint adds to them, as a joint may go to
    // either.
    gfx_buf_append(gfx_buf_opaque(graph), 0xDB060034u, gfx_addr(matrices));
    gfx_buf_append(gfx_buf_translucent(graph), 0xDB060034u, gfx_addr(matrices));
    // The caller's array must hold at least num_dl_joints matrices.
    draw_matrix_end = matrices + info->skeleton->num_dl_joints;
    int joint = 0;
    TarnMtx* cursor = matrices;
    cKF_Si3_draw_SV_R_child(game, info, &joint, before, after, arg, &cursor);
}

// ---------------------------------------------------------------- root motion

void cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(cKF_SkeletonInfo_R* info, s16 angle_x, s16 angle_y,
                                                      s16 angle_z, f32 trans_x, f32 trans_y, f32 trans_z) {
    info->shape_trans = {trans_x, trans_y, trans_z};
    info->shape_angle = {angle_x, angle_y, angle_z};
    // Starting the present angles at the base makes the turn so far zero.
    info->shape_angle_now = info->shape_angle;
}

// Starts root motion: splits the actor's position into a base the animation moves from and an
// offset that fades out. At x 110 with base 100 the offset is 10, so the actor does not jump.
// Without a base the position itself serves and the offset is zero.
void cKF_SkeletonInfo_R_AnimationMove_ct_base(const xyz_t* position, const xyz_t* base_position, s16 heading,
                                              s16 base_heading, cKF_SkeletonInfo_R* info, s32 flags, f32 morph) {
    info->move_flags = flags;
    info->move_morph = std::fabs(morph);
    info->move_base_pos = {0.0f, 0.0f, 0.0f};
    info->move_offset = {0.0f, 0.0f, 0.0f};
    if (position != nullptr) {
        const xyz_t* base = base_position != nullptr ? base_position : position;
        if (flags & cKF_ANIMATION_TRANS_XZ) {
            info->move_base_pos.x = base->x;
            info->move_base_pos.z = base->z;
            info->move_offset.x = position->x - base->x;
            info->move_offset.z = position->z - base->z;
        }
        if (flags & cKF_ANIMATION_TRANS_Y) {
            info->move_base_pos.y = base->y;
            info->move_offset.y = position->y - base->y;
        }
    }
    info->move_base_angle = base_heading;
    // The 16-bit cast gives the shorter turn: heading -30000 against base 30000 is 5536, not
    // -60000.
    info->move_angle_offset = (flags & cKF_ANIMATION_ROT_Y) ? (s16)(heading - base_heading) : 0;
}

// Call it after the play, once per frame, since it reads the pose just made and fades the offsets
// on each call. When position is given, scale is read without a null check.
void cKF_SkeletonInfo_R_AnimationMove_base(xyz_t* position, s16* heading, const xyz_t* scale, s16 world_heading,
                                           cKF_SkeletonInfo_R* info) {
    f32 k = 1.0f + info->move_morph;
    bool done = !(k > 0.5f);
    // From a morph of 1 an offset of 10 goes to 7.5, 5, 2.5 and 1.25: even steps while the morph
    // lasts, then half of the rest each call.
    f32 r = done ? 0.0f : 0.5f / k;
    s32 flags = info->move_flags;

    if (flags & cKF_ANIMATION_ROT_Y) {
        info->move_angle_offset =
            done ? 0 : (s16)(info->move_angle_offset - (s16)(s32)((f32)info->move_angle_offset * r));
    }
    if (done) {
        info->move_offset = {0.0f, 0.0f, 0.0f};
    } else {
        if (flags & cKF_ANIMATION_TRANS_XZ) {
            info->move_offset.x -= info->move_offset.x * r;
            info->move_offset.z -= info->move_offset.z * r;
        }
        if (flags & cKF_ANIMATION_TRANS_Y) info->move_offset.y -= info->move_offset.y * r;
    }

    const s16* pose = info->joint_work;
    if (heading != nullptr && (flags & cKF_ANIMATION_ROT_Y) && pose != nullptr) {
        // The root's pose angles go through a matrix and come back as shape_angle_now, whose first
        // angle measures the turn against the base. Push and pull leave the caller's matrix as it
        // was.
        Matrix_push();
        Matrix_rotateXYZ(pose[3], pose[4], pose[5], 0);
        Matrix_to_rotate2_new(get_Matrix_now(), &info->shape_angle_now, 0);
        Matrix_pull();
        *heading = (s16)(info->move_base_angle + info->move_angle_offset + info->shape_angle_now.x -
                         info->shape_angle.x);
    }

    if (position != nullptr && pose != nullptr) {
        xyz_t t = {(f32)pose[0], (f32)pose[1], (f32)pose[2]};
        // Uses the heading written just above, so the heading must be worked out before the
        // position.
        s16 a = heading != nullptr ? (s16)(*heading - world_heading) : 0;
        f32 sa = sin_s(a), ca = cos_s(a);
        f32 sw = sin_s(world_heading), cw = cos_s(world_heading);
        const xyz_t& st = info->shape_trans;
        if (flags & cKF_ANIMATION_TRANS_XZ) {
            // The base translation is turned by the heading change before it is subtracted, so
            // turning on the spot does not move the actor. Unturned at scale 1, a root at z 30
            // with base z 10 moves it 20 forward.
            f32 v = (t.z - (st.z * ca - st.x * sa)) * scale->z;
            f32 h = (t.x - (st.z * sa + st.x * ca)) * scale->x;
            position->x = info->move_base_pos.x + info->move_offset.x + v * sw + h * cw;
            position->z = info->move_base_pos.z + info->move_offset.z + v * cw - h * sw;
        }
        if (flags & cKF_ANIMATION_TRANS_Y) {
            position->y = info->move_offset.y + info->move_base_pos.y + scale->y * (t.y - st.y);
        }
    }

    info->move_morph -= 0.5f;
    if (info->move_morph < 0.0f) info->move_morph = 0.0f;
}

// Ends root motion. The root channels go back to their base because the actor has already made
// that movement; a following morph would otherwise blend from the travelled root.
void cKF_SkeletonInfo_R_AnimationMove_dt(cKF_SkeletonInfo_R* info) {
    s16* pose = info->joint_work;
    if (pose != nullptr) {
        if (info->move_flags & cKF_ANIMATION_TRANS_XZ) {
            pose[0] = (s16)(s32)info->shape_trans.x;
            pose[2] = (s16)(s32)info->shape_trans.z;
        }
        if (info->move_flags & cKF_ANIMATION_TRANS_Y) pose[1] = (s16)(s32)info->shape_trans.y;
        if (info->move_flags & cKF_ANIMATION_ROT_Y) {
            pose[3] = info->shape_angle.x;
            pose[4] = info->shape_angle.y;
            pose[5] = info->shape_angle.z;
        }
    }
    // Cleared last, as the flags choose what is restored above; from here on the draw takes the
    // root from the pose again.
    info->move_flags = 0;
}

// Gives the world point of the root without changing the state. Components whose flag is clear are
// left untouched in out, and joint_work must exist.
void cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(xyz_t* out, const xyz_t* position, s16 heading,
                                                       const xyz_t* scale, cKF_SkeletonInfo_R* info, s32 flags,
                                                       f32 base_x, f32 base_y, f32 base_z) {
    const s16* pose = info->joint_work;
    xyz_t t = {(f32)pose[0], (f32)pose[1], (f32)pose[2]};
    f32 s = sin_s(heading), c = cos_s(heading);
    f32 dx = t.x - base_x, dz = t.z - base_z;
    if (flags & cKF_ANIMATION_TRANS_XZ) {
        // The scale is applied after the turn, unlike in the root motion step. At heading 0x4000 a
        // root 10 along z comes out as 10 along x, times the x scale.
        out->x = (dz * s + dx * c) * scale->x + position->x;
        out->z = (dz * c - dx * s) * scale->z + position->z;
    }
    if (flags & cKF_ANIMATION_TRANS_Y) out->y = (t.y - base_y) * scale->y + position->y;
}
