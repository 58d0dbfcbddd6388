// museum/: the museum's rooms. The aquarium: one actor that owns the 48
// fish records, the water weeds, the lily pad, the bubble emitters, the
// rotating currents, two point lights that follow the player along the tanks
// and the talk at the six fish signs; the fish families' processes run over
// the records it holds.
#pragma once
#include "actors/m_actor.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "sdk/mtx.h"

#define MUSEUM_FISH_PROFILE 186
#define MFISH_NUM 48
#define MFISH_KUSA_NUM 14
#define MFISH_AWA_NUM 20
#define MFISH_TALK_MAX 10
// Joints a fish or weed skeleton may have: one matrix each in a bank, and
// the root's translation before them in the work tables.
#define MFISH_JOINT_MAX 9

// Flags of a fish record.
#define MFISH_FLAG_SHOWN 0x0001
#define MFISH_FLAG_WALL_NX 0x0002
#define MFISH_FLAG_WALL_PX 0x0004
#define MFISH_FLAG_WALL_NZ 0x0008
#define MFISH_FLAG_WALL_PZ 0x0010
#define MFISH_FLAG_WALLS 0x001E
#define MFISH_FLAG_TOUCH 0x0020
#define MFISH_FLAG_TURN_POS 0x0040
#define MFISH_FLAG_TURN_NEG 0x0080
#define MFISH_FLAG_KUSA 0x0100
#define MFISH_FLAG_WIDE_SWAY 0x0200

struct Museum_Fish_Prv_data;
typedef void (*mfish_proc)(Museum_Fish_Prv_data* fish, Game_play* play);

typedef struct Museum_Fish_Init_data {
    f32 scale;
    f32 body_height;
    f32 body_length;
    f32 swim_height;
    f32 speed_min;
    f32 speed_range;
    f32 speed_keep;
    f32 curve_rate;
    f32 push_power;
    f32 center_offset;
    f32 wall_margin;
    u16 timer_base;
    s16 timer_range;
    s16 turn_range;
    s16 tank;
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    mfish_proc ct;
    mfish_proc mv;
    mfish_proc dw;
} Museum_Fish_Init_data;

typedef struct Museum_Fish_Keyframe {
    cKF_SkeletonInfo_R skeleton_info;
    TarnMtx mtx[2][MFISH_JOINT_MAX];
    s_xyz joint[MFISH_JOINT_MAX + 1];
    s_xyz morph[MFISH_JOINT_MAX + 1];
    s16 sway_phase_a;
    s16 sway_speed;
    s16 sway_phase_b;
    f32 tip_x;
    f32 tip_z;
    cKF_Skeleton_R* skeleton_data;
    cKF_Animation_R* animation_data;
    cKF_Animation_R* animation_data2;
} Museum_Fish_Keyframe;

// The lily pads: one skeleton of ten joints, three of them pads with a
// model, each pad bobbing after a croak.
#define MFISH_HASU_JOINTS 10
#define MFISH_HASU_DRAWN 3
typedef struct Museum_Fish_Lily_pad {
    cKF_SkeletonInfo_R skeleton_info;
    TarnMtx mtx[2][MFISH_JOINT_MAX];
    s_xyz joint[MFISH_HASU_JOINTS + 1];
    s_xyz morph[MFISH_HASU_JOINTS + 1];
    f32 pad_amp[3];    // pad joints 7, 4 and 9
    s16 pad_phase[3];
    bool ready;        // the skeleton was built and fits the record
} Museum_Fish_Lily_pad;

typedef struct Museum_Fish_Prv_data {
    Museum_Fish_Init_data init;
    mfish_proc process;
    Museum_Fish_Keyframe keyframe;
    Museum_Fish_Lily_pad* lily_pad;
    Museum_Fish_Prv_data* avoid_target;
    Museum_Fish_Prv_data* repel_target;
    s32 kind;
    xyz_t position;
    xyz_t draw_offset;
    xyz_t check_pos;
    xyz_t velocity;
    xyz_t flow;
    f32 speed;
    f32 speed_aux;
    f32 target_speed;
    f32 height_offset;
    f32 pushed;
    f32 wall_dist[4];
    f32 work_f[8];
    s_xyz angle;  // x pitch, y yaw, z roll
    s16 target_pitch;
    s16 target_yaw;
    s16 work_s0;
    s16 work_s1;
    s16 turn_step;
    s16 bend;
    s16 work_s2;
    s16 yaw_step;
    s16 mode;
    s16 timer;
    s16 timer_max;
    s16 touch_angle;
    s16 wall_angle;
    s16 flags;
    s16 tank;
    s16 sway_amp;
    s16 rest_yaw;
    s16 sway_phase;
    s16 bob_phase;
    s16 wind_phase0;
    s16 wind_phase1;
    s16 count;
    s16 work_s3;
    s16 work_s4;
    s16 work_s5;
    s16 work_s6;
} Museum_Fish_Prv_data;

typedef struct Museum_Fish_talk_entry {
    s16 fish;
    s16 donor;
} Museum_Fish_talk_entry;

typedef struct Museum_Fish_actor {
    Actor actor;
    Museum_Fish_Prv_data fish[MFISH_NUM];
    Museum_Fish_Keyframe kusa[MFISH_KUSA_NUM];
    Museum_Fish_Lily_pad hasu;
    xyz_t light_pos[2];
    s32 talk_count;
    s32 talk_index;
    Museum_Fish_talk_entry talk_list[MFISH_TALK_MAX];
    s16 awa_timer[MFISH_AWA_NUM];
    s16 awa_count[MFISH_AWA_NUM];
    s16 flow_angle[5];
    s16 player_area;
    s16 area_timer;
    s16 light_id[2];
    s16 light_power[2];
    s16 circle_phase;
} Museum_Fish_actor;

// The plain shapes the fish and weed skeletons wear until the game data
// gives their own: per skeleton a joint table whose body joint (joint 1)
// wears one model (its commands and vertices), and the tables of a small
// animation. Shape k is fish k's (the jellyfish has none), then the three
// weeds'. The pointers are the program's; the counts and every other byte
// come from the disc, so a skeleton the disc leaves empty draws nothing and
// one whose real data comes with the game writes its own pointers over these.
enum {
    MFISH_SHAPE_KUSA = MFISH_NUM,
    MFISH_SHAPE_NUM = MFISH_NUM + 3,
    MFISH_SHAPE_COMMANDS = 32,
    MFISH_SHAPE_VERTICES = 16,
    MFISH_SHAPE_KEYS = 12,                         // (frame, value, tangent) of up to four keys
    MFISH_SHAPE_CHANNELS = 3 + 3 * MFISH_JOINT_MAX // the root's translation, each joint's rotation
};
extern cKF_Joint_R mfish_shape_joints[MFISH_SHAPE_NUM][MFISH_JOINT_MAX];
extern Gfx mfish_shape_model[MFISH_SHAPE_NUM][MFISH_SHAPE_COMMANDS];
extern Vtx mfish_shape_model_v[MFISH_SHAPE_NUM][MFISH_SHAPE_VERTICES];
extern u8 mfish_shape_anime_flags[MFISH_SHAPE_NUM][MFISH_JOINT_MAX + 1];
extern s16 mfish_shape_anime_keys[MFISH_SHAPE_NUM][MFISH_SHAPE_KEYS];
extern s16 mfish_shape_anime_key_counts[MFISH_SHAPE_NUM][MFISH_SHAPE_CHANNELS];
extern s16 mfish_shape_anime_consts[MFISH_SHAPE_NUM][MFISH_SHAPE_CHANNELS];
// Whether an animation that plays from a plain shape's tables stays within
// them for the skeleton (all four tables one shape's, its keys and channels
// within their sizes); true for the game's own data.
bool mfish_shape_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation);
// The lily pads' plain shape and animation tables, and the same check for
// an animation that plays from them.
#define MFISH_HASU_CHANNELS (3 + 3 * MFISH_HASU_JOINTS)
extern cKF_Joint_R mfish_hasu_joints[MFISH_HASU_JOINTS];
extern Gfx mfish_hasu_model[MFISH_HASU_DRAWN][MFISH_SHAPE_COMMANDS];
extern Vtx mfish_hasu_model_v[MFISH_HASU_DRAWN][MFISH_SHAPE_VERTICES];
extern u8 mfish_hasu_anime_flags[MFISH_HASU_JOINTS + 1];
extern s16 mfish_hasu_anime_keys[MFISH_SHAPE_KEYS];
extern s16 mfish_hasu_anime_key_counts[MFISH_HASU_CHANNELS];
extern s16 mfish_hasu_anime_consts[MFISH_HASU_CHANNELS];
bool mfish_hasu_anime_fits(const cKF_Skeleton_R* skeleton, const cKF_Animation_R* animation);

extern Actor_profile actor_profile_186;
extern Museum_Fish_actor* MF_Control_Actor;
extern const xyz_t suisou_pos[5];
extern const xyz_t kanban_pos[6];
extern const s32* const group_fish_name[6];
extern const s32 group_max_num[6];
extern Museum_Fish_Init_data mfish_init_data[MFISH_NUM];
extern const xyz_t kusa_pos[MFISH_KUSA_NUM];
extern const s16 kusa_group_tbl[MFISH_KUSA_NUM];
extern const xyz_t suisou_awa_pos[MFISH_AWA_NUM];
extern const s16 suisou_awa_group[MFISH_AWA_NUM];

// ---- the actor -------------------------------------------------------------------------
void Museum_Fish_Actor_ct(Actor* actor, Game_play* play);
void Museum_Fish_Actor_dt(Actor* actor, Game_play* play);
void Museum_Fish_Actor_move(Actor* actor, Game_play* play);
void Museum_Fish_Actor_draw(Actor* actor, Game_play* play);
void Museum_Fish_Prv_data_init(Museum_Fish_Prv_data* fish, Game_play* play, s32 index, s32 scatter);
void mfish_get_player_area(Museum_Fish_actor* actor, Game_play* play);
s32 mfish_area_of(f32 x, f32 z);
s32 mfish_cull_check(Game_play* play, const xyz_t* position, f32 x_margin, f32 top_margin, f32 bottom_margin);
void Museum_Fish_Kusa_Draw(Museum_Fish_actor* actor, Game_play* play, s32 weed);
void Museum_Fish_Suisou_draw(Museum_Fish_actor* actor, Game_play* play, s32 tank);
// The bank of joint matrices a draw fills this frame: bank 0 on odd play
// frames, bank 1 on even ones.
TarnMtx* mfish_matrix_bank(Museum_Fish_Keyframe* kf, Game_play* play);
// A fish whose skeleton does not fit the record's tables stays inert; logs once.
void mfish_note_inert(s32 fish, const char* why);

// ---- the fish record and base behaviour ------------------------------------------
void mfish_onefish_ct(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_onefish_mv(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_onefish_dw(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_base_ct(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_base_mv(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_ani_base_ct(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_ani_base_mv(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_ani_base_dw(Museum_Fish_Prv_data* fish, Game_play* play);
s32 mfish_WallCheck(Museum_Fish_Prv_data* fish);
s32 mfish_PosWallCheck(Museum_Fish_Prv_data* fish, const xyz_t* point);
s16 mfish_get_hide_camera_angle(Museum_Fish_Prv_data* fish);
void mfish_dummy_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_dummy_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_normal_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_normal_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_turn_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_turn_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_peck_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_peck_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_ground_peck_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_ground_peck_process(Museum_Fish_Prv_data* fish, Game_play* play);
int mfish_before_disp(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                      s_xyz* rotation, xyz_t* translation);
// Draws a fish's skeleton with the given joint callback under the current matrix.
void mfish_skeleton_draw(Museum_Fish_Prv_data* fish, Game_play* play, cKF_joint_before_proc before);
// Loads the current matrix into the opaque list.
bool mfish_load_matrix(Game_play* play);
// The heading of a fish record, set with the pitch and roll in `angle`.
inline s16& mfish_yaw(Museum_Fish_Prv_data* fish) { return fish->angle.y; }

// ---- steering and collision ------------------------------------------------------
void Museum_Fish_objchk_pos_set(Museum_Fish_Prv_data* fish);
void Museum_Fish_BGCheck(Museum_Fish_Prv_data* fish);
void Museum_Fish_ObjBGCheck(Museum_Fish_Prv_data* fish, f32 fx, f32 fz);
void Museum_Fish_DonkoBGCheck(Museum_Fish_Prv_data* fish);
void Museum_Fish_Kusa_Check(Museum_Fish_actor* actor);
void Museum_Fish_Object_Check(Museum_Fish_actor* actor, Game_play* play);
void Museum_Fish_BigFishObjCheck(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_get_flow_vec(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_move_smooth(Museum_Fish_Prv_data* fish);
s16 mfish_get_escape_angle(Museum_Fish_Prv_data* fish);
f32 mfish_get_player_angle(Museum_Fish_Prv_data* fish, Game_play* play, s16* heading, s16* pitch, f32* distance);
s32 mfish_peck_check(Museum_Fish_Prv_data* fish);
s32 mfish_peck_wall_check(Museum_Fish_Prv_data* fish, Game_play* play);
s32 mfish_ground_peck_before_check(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_hamon_make(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_body_wind_anime_play(Museum_Fish_Prv_data* fish);
void mfish_pos_move_flow(Museum_Fish_Prv_data* fish);
void mfish_pos_move(Museum_Fish_Prv_data* fish);
// The current's push and the fish's own velocity added in one step.
void mfish_pos_move_with_flow(Museum_Fish_Prv_data* fish);
// The velocity of a fish swimming along its heading and pitch.
void mfish_calc_speed_3d(Museum_Fish_Prv_data* fish);
// A small swimmer's common start, its band's top at `band_top`.
void mfish_swimmer_ct(Museum_Fish_Prv_data* fish, Game_play* play, f32 band_top);
void mfish_pos_moveF(Museum_Fish_Prv_data* fish);
void mfish_set_speed(Museum_Fish_Prv_data* fish, f32 x, f32 y, f32 z);
void mfish_calc_speed(Museum_Fish_Prv_data* fish);
s16 mfish_calc_timer_s(s16* timer);
f32 Rnd_EX_f(f32 b);
f32 Rnd_EX_fx(f32 b);
// A position that is no longer a number puts the fish back at its tank's
// centre (logged once a room).
void mfish_keep_finite(Museum_Fish_Prv_data* fish);
void mfish_steer_room_start(void);

// ---- talk and lights -------------------------------------------------------------
void Museum_Fish_Talk_process(Museum_Fish_actor* actor, Game_play* play);
s32 Museum_Fish_Check_Talk_Distance(Game_play* play, s32 sign);
void Museum_Fish_Set_MsgFishInfo(Museum_Fish_actor* actor, s32 sign);
void Museum_Fish_set_talk_info(Actor* actor);
s32 Museum_Fish_GetMsgNo(Museum_Fish_actor* actor);
void mfish_point_ligh_pos_get(Museum_Fish_actor* actor, Game_play* play, s32 which);
void mfish_point_light_ct(Museum_Fish_actor* actor, Game_play* play);
void mfish_point_light_mv(Museum_Fish_actor* actor, Game_play* play);
void mfish_point_light_dt(Museum_Fish_actor* actor, Game_play* play);
void mfish_normal_light_set(Museum_Fish_actor* actor, Game_play* play);

// ---- families --------------------------------------------------------------------
#define MFISH_FAMILY(name)                                         \
    void mfish_##name##_ct(Museum_Fish_Prv_data* fish, Game_play* play); \
    void mfish_##name##_mv(Museum_Fish_Prv_data* fish, Game_play* play); \
    void mfish_##name##_dw(Museum_Fish_Prv_data* fish, Game_play* play);
MFISH_FAMILY(afish)
MFISH_FAMILY(aroana)
MFISH_FAMILY(koi)
MFISH_FAMILY(kaseki)
MFISH_FAMILY(bass)
MFISH_FAMILY(seafish)
MFISH_FAMILY(tai)
MFISH_FAMILY(namazu)
MFISH_FAMILY(big_fish)
MFISH_FAMILY(small_fish)
MFISH_FAMILY(dojou)
MFISH_FAMILY(ito)
MFISH_FAMILY(kingyo)
MFISH_FAMILY(unagi)
MFISH_FAMILY(donko)
MFISH_FAMILY(gupi)
MFISH_FAMILY(zarigani)
MFISH_FAMILY(kaeru)
MFISH_FAMILY(medaka)
MFISH_FAMILY(kurage)
MFISH_FAMILY(hari)
MFISH_FAMILY(hirame)
MFISH_FAMILY(ika)
MFISH_FAMILY(tako)
MFISH_FAMILY(tatu)
#undef MFISH_FAMILY
// The crucian carp's rest, which the shared wall steering tells apart.
void mfish_afish_dummy_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_hasu_ct(Museum_Fish_Lily_pad* hasu);
void mfish_hasu_mv(Museum_Fish_Lily_pad* hasu, Game_play* play);
void mfish_hasu_dw(Museum_Fish_Lily_pad* hasu, Game_play* play);
void mfish_takotubo_dw(Game_play* play);

// ---- what the families show to the rest of the room -----------------------------
// The goldfish's peck at the player's bait.
void mfish_kingyo_peck(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_kingyo_turn(Museum_Fish_Prv_data* fish, Game_play* play);
// The catfish's joint callback: the head lowered and the root dropped.
int mfish_namazu_before_disp(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,
                             s_xyz* rotation, xyz_t* translation);
// The eel's rails: three loops by rail type and the two crossing paths.
extern const xyz_t unagi_rail_pos[25];
extern const xyz_t unagi_rail_pos2[20];
extern const xyz_t unagi_rail_pos3[25];
extern const xyz_t unagi_normal_to_reverse_rail_pos[12];
extern const xyz_t unagi_reverse_to_normal_rail_pos[19];
extern const xyz_t* const unagi_rail_tbl[3];
extern const s32 unagi_rail_num_tbl[3];
s16 mfish_unagi_get_next_rail_type(Museum_Fish_Prv_data* fish);
// The points of the path the eel is on now and their count.
const xyz_t* mfish_unagi_path(const Museum_Fish_Prv_data* fish, s32* count);
void mfish_unagi_rail_move(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_unagi_normal_to_reverse(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_unagi_rail_move_reverse(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_unagi_reverse_to_normal(Museum_Fish_Prv_data* fish, Game_play* play);
// The crayfish's walk, wait, rear-up and jump.
void mfish_zarigani_normal_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_zarigani_wait_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_zarigani_stand_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_zarigani_jump_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_zarigani_normal_process_init(Museum_Fish_Prv_data* fish, Game_play* play);
// The jellyfish's drift and wall turn.
void mfish_kurage_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_kurage_turn(Museum_Fish_Prv_data* fish, Game_play* play);
extern const xyz_t takotubo_pos;
extern const f32 takotubo_scale;
extern const xyz_t mfish_tatu_init_pos;
// The side-wall turn of the squid, flatfish and puffer: one frame.
void mfish_ika_turn(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_hari_turn(Museum_Fish_Prv_data* fish);
void mfish_hirame_wait_process(Museum_Fish_Prv_data* fish, Game_play* play);
void mfish_hirame_move_process(Museum_Fish_Prv_data* fish, Game_play* play);
// The lily pads' place, skeleton and animation.
extern const xyz_t hasu_pos;
extern cKF_Skeleton_R cKF_bs_r_obj_museum5_hasu;
extern cKF_Animation_R cKF_ba_r_obj_museum5_hasu;
extern cKF_Animation_R cKF_ba_r_act_mus_kaeru_a1_big;
