// Keyframe skeletal animation: skeleton and animation data of the game's
// models, the playing state every animated actor owns, frame control,
// Hermite evaluation of keyed channels, the morph into a new animation,
// combining several animations on one skeleton, drawing the joint tree and
// root motion.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "sdk/mtx.h"
#include "libvinery/dlemu/dlemu.h"

// Splits keyframe animation into shared data and per-actor state. A cKF_Skeleton_R gives the joint
// tree and a cKF_Animation_R gives packed channel tables. A cKF_SkeletonInfo_R points at one of
// each and carries the frame position, the pose buffers and the root motion. The constructor is
// handed the skeleton and the two pose buffers, the init calls choose animation, speed, mode and
// blend, and play and draw then work on that same info. Several infos can also be combined on one
// skeleton through per-animation cursors.
struct Game;

// Playing refuses skeletons of more joints.
#define CKF_JOINT_MAX 200

// A record has a child count but no child index, so the shape of the tree comes from the order of
// the records together with these counts. Moving a record or changing one count changes the
// parents of the joints after it.
typedef struct cKF_Joint_R {
    Gfx* model;      // the joint's display list, or none
    u8 child_count;  // direct children
    u8 flags;        // bit 0: drawn into the translucent buffer
    s_xyz translation;
} cKF_Joint_R;
// An 8-byte pointer, two single bytes and a 6-byte translation fill the record without padding.
// The fit check multiplies the joint count by this size.
static_assert(sizeof(cKF_Joint_R) == 16, "joint records are 16 bytes");

#define CKF_JOINT_FLAG_XLU 0x01

// A pose buffer needs one record more than num_joints, for the root's translation: 26 joints take
// 27 records, or 81 s16 values. num_dl_joints may not exceed num_joints.
typedef struct cKF_Skeleton_R {
    u8 num_joints;
    u8 num_dl_joints;  // joints carrying a display list: matrices a draw needs
    cKF_Joint_R* joint_table;
} cKF_Skeleton_R;

// Channels run in a fixed order: three for the root's translation, then three rotations for each
// joint. Each channel is either keyed or constant and takes an entry only in the table of its
// kind. With 2 joints there are 9 channels; if 4 are keyed, key_count_table has 4 entries and
// const_value_table has 5.
typedef struct cKF_Animation_R {
    // Bits 0x04, 0x02 and 0x01 mark the joint's three rotation channels as keyed. In the first
    // byte, 0x20, 0x10 and 0x08 do the same for the root's translation, so 0x24 there keys the
    // first translation and the first rotation channel.
    u8* flag_table;         // one byte per joint: which channels are keyed
    // Each key takes three values, so two keyed channels with 2 and 5 keys need 21 values, or 42
    // bytes.
    s16* key_table;         // (frame, value, tangent) of all keyed channels
    s16* key_count_table;   // keys of each keyed channel
    s16* const_value_table; // values of the constant channels
    s16 unused;
    s16 frames;             // the last frame; animations run from 1
} cKF_Animation_R;

enum { cKF_FRAMECONTROL_STOP = 0, cKF_FRAMECONTROL_REPEAT = 1 };
enum { cKF_STATE_NONE = 0, cKF_STATE_STOPPED = 1, cKF_STATE_CONTINUE = 2 };

// Held by value in each cKF_SkeletonInfo_R, so actors that share one animation keep their own
// frame positions.
typedef struct cKF_FrameControl {
    f32 start;
    f32 end;
    f32 duration;
    f32 speed;
    f32 current;
    s32 mode;
} cKF_FrameControl;

// Root motion bits of move_flags.
#define cKF_ANIMATION_TRANS_XZ 0x01
#define cKF_ANIMATION_TRANS_Y 0x02
// The three bits are independent and can be joined: 0x01 | 0x04 = 0x05 selects horizontal movement
// and turning but no vertical movement.
#define cKF_ANIMATION_ROT_Y 0x04

// Skeleton, animation and buffers are bare pointers, so a plain copy of this struct shares the
// pose buffers with its source, and all of them must outlive their use through it.
typedef struct cKF_SkeletonInfo_R {
    cKF_FrameControl frame_ctrl;
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    f32 morph_counter;  // > 0 blend holding the frame, < 0 blend while running, 0 none
    // Needs 3 + 3 * joints values; the limit of 200 joints gives 603.
    s16* joint_work;    // drawn pose: root translation, then each joint's rotation
    // Needs its own array of the same size as joint_work, because a blend has both poses in use at
    // once.
    s16* morph_work;    // the animation's pose while a blend runs
    // Only the pointer is held, so the array must stay alive, with one entry for each joint, while
    // it is set here.
    s_xyz* rot_diff;    // added to every joint's rotation, or none
    s32 move_flags;
    xyz_t move_base_pos;
    s16 move_base_angle;
    xyz_t shape_trans;
    s_xyz shape_angle;
    s_xyz shape_angle_now;
    f32 move_morph;
    xyz_t move_offset;
    s16 move_angle_offset;
} cKF_SkeletonInfo_R;

// A cursor over one animation's packed tables. Where a channel's data lies depends on how many
// keyed and constant channels, and how many keys, come before it in that animation, so each source
// needs its own three running indices.
typedef struct cKF_combine_work {
    cKF_SkeletonInfo_R* info;
    u8* flag_table;
    s16* const_value_table;
    s16* key_table;
    s16* key_count_table;
    s32 key_count_idx;
    s32 const_idx;
    s32 key_start;
} cKF_combine_work;

// Returns 0 to skip the joint's matrix and display list.
typedef int (*cKF_joint_before_proc)(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags,
                                     void* arg, s_xyz* rotation, xyz_t* translation);
// Gets the same arguments as the before callback but returns nothing, so it has no say in whether
// the joint is drawn.
typedef void (*cKF_joint_after_proc)(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags,
                                     void* arg, s_xyz* rotation, xyz_t* translation);

// ---- frame control -------------------------------------------------------------
void cKF_FrameControl_zeroClera(cKF_FrameControl* fc);
void cKF_FrameControl_ct(cKF_FrameControl* fc);
void cKF_FrameControl_setFrame(cKF_FrameControl* fc, f32 start, f32 end, f32 duration, f32 current, f32 speed,
                               s32 mode);
int cKF_FrameControl_passCheck(cKF_FrameControl* fc, f32* remainder, f32 frame);
int cKF_FrameControl_passCheck_now(cKF_FrameControl* fc, f32 frame);
int cKF_FrameControl_stop_proc(cKF_FrameControl* fc);
int cKF_FrameControl_repeat_proc(cKF_FrameControl* fc);
int cKF_FrameControl_play(cKF_FrameControl* fc);

// ---- channels --------------------------------------------------------------------
f32 cKF_HermitCalc(f32 t, f32 length, f32 value0, f32 value1, f32 tangent0, f32 tangent1);
s16 cKF_KeyCalc(s32 first, s32 count, const s16* keys, f32 frame);
void cKF_SkeletonInfo_subRotInterpolation(f32 t, s16* out, s16 from, s16 to);
void cKF_SkeletonInfo_morphST(s16* now, const s16* target, f32 t);

// ---- playing ---------------------------------------------------------------------
void cKF_SkeletonInfo_R_ct(cKF_SkeletonInfo_R* info, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation,
                           s16* joint_work, s16* morph_work);
void cKF_SkeletonInfo_R_dt(cKF_SkeletonInfo_R* info);
void cKF_SkeletonInfo_R_init(cKF_SkeletonInfo_R* info, cKF_Skeleton_R* skeleton, cKF_Animation_R* animation,
                             f32 start, f32 end, f32 current, f32 speed, f32 morph, s32 mode, s_xyz* rot_diff);
// This and the shorter inits below take no skeleton, so info must already have one.
void cKF_SkeletonInfo_R_init_standard_stop(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation, s_xyz* rot_diff);
void cKF_SkeletonInfo_R_init_standard_stop_morph(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                 s_xyz* rot_diff, f32 morph);
void cKF_SkeletonInfo_R_init_standard_repeat(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation, s_xyz* rot_diff);
void cKF_SkeletonInfo_R_init_standard_repeat_morph(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                   s_xyz* rot_diff, f32 morph);
void cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(cKF_SkeletonInfo_R* info,
                                                              cKF_Animation_R* animation, s_xyz* rot_diff,
                                                              f32 speed, f32 morph);
void cKF_SkeletonInfo_R_init_standard_repeat_setframeandspeedandmorph(cKF_SkeletonInfo_R* info,
                                                                      cKF_Animation_R* animation, s_xyz* rot_diff,
                                                                      f32 current, f32 speed, f32 morph);
void cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(cKF_SkeletonInfo_R* info,
                                                                      cKF_Animation_R* animation, s_xyz* rot_diff,
                                                                      f32 current, f32 speed, f32 morph, s32 mode);
void cKF_SkeletonInfo_R_init_reverse_setspeedandmorphandmode(cKF_SkeletonInfo_R* info, cKF_Animation_R* animation,
                                                             s_xyz* rot_diff, f32 speed, f32 morph, s32 mode);
void cKF_SkeletonInfo_R_morphJoint(cKF_SkeletonInfo_R* info);
int cKF_SkeletonInfo_R_play(cKF_SkeletonInfo_R* info);

// ---- combining -------------------------------------------------------------------
void cKF_SkeletonInfo_R_combine_work_set(cKF_combine_work* work, cKF_SkeletonInfo_R* info);
void cKF_SkeletonInfo_R_combine_translation(s16** out, u32* channel_bit, cKF_combine_work* works,
                                            const s8* selection, int count);
void cKF_SkeletonInfo_R_combine_rotation(s16** out, u32* channel_bit, cKF_combine_work* works,
                                         const s8* selection, int count);
int cKF_SkeletonInfo_R_combine_play(cKF_SkeletonInfo_R* info1, cKF_SkeletonInfo_R* info2, const s8* selection);
int cKF_SkeletonInfo_R_Multi_combine_play_chk(cKF_SkeletonInfo_R** infos, const s8* selection, int count);
void cKF_SkeletonInfo_R_Multi_combine_play(int* results, cKF_SkeletonInfo_R** infos, const s8* selection,
                                           int count);

// ---- drawing and root motion -------------------------------------------------------
void cKF_Si3_draw_R_SV(Game* game, cKF_SkeletonInfo_R* info, TarnMtx* matrices, cKF_joint_before_proc before,
                       cKF_joint_after_proc after, void* arg);
// joint and matrix_cursor are passed by address so that one running position is shared by the
// whole tree. Passed by value, a sibling would start again at records its predecessor's subtree
// had already used.
void cKF_Si3_draw_SV_R_child(Game* game, cKF_SkeletonInfo_R* info, int* joint, cKF_joint_before_proc before,
                             cKF_joint_after_proc after, void* arg, TarnMtx** matrix_cursor);
void cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(cKF_SkeletonInfo_R* info, s16 angle_x, s16 angle_y,
                                                      s16 angle_z, f32 trans_x, f32 trans_y, f32 trans_z);
void cKF_SkeletonInfo_R_AnimationMove_ct_base(const xyz_t* position, const xyz_t* base_position, s16 heading,
                                              s16 base_heading, cKF_SkeletonInfo_R* info, s32 flags, f32 morph);
void cKF_SkeletonInfo_R_AnimationMove_base(xyz_t* position, s16* heading, const xyz_t* scale, s16 world_heading,
                                           cKF_SkeletonInfo_R* info);
void cKF_SkeletonInfo_R_AnimationMove_dt(cKF_SkeletonInfo_R* info);
void cKF_SkeletonInfo_R_AnimationMove_CulcTransToWorld(xyz_t* out, const xyz_t* position, s16 heading,
                                                       const xyz_t* scale, cKF_SkeletonInfo_R* info, s32 flags,
                                                       f32 base_x, f32 base_y, f32 base_z);
