// The wall clock of the interiors (see ac_house_clock.h). Its body's
// animation restarts every 120 play frames and ticks twice meanwhile; its
// skeleton's own hand models are dropped and the hands drawn at the game
// clock's angles instead.
#include "actor/field_actors/ac_house_clock.h"

#include "actor/structures/ac_structure_data.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player_records/m_shop_calendar.h"
#include "sound/s_audio.h"

// Chooses one clock by the current scene and runs it as an actor. The constructor stores the
// matching table index in clock_no, and everything later reads its model, place and hand joints
// through that index. Each move plays the body's animation and lets the play frame counter decide
// restarts and ticks. Each draw walks the skeleton with two callbacks: the one before a joint
// drops the hands' own models, the one after it draws the replacement hand at the angle held in
// common_data.time. In a scene without an entry the actor's handlers are swapped for empty ones.
Actor_profile actor_profile_159 = {aHC_PROFILE_ID,
                                   ACTOR_PART_FG,
                                   0,
                                   0x30,
                                   0,
                                   3,
                                   {},
                                   sizeof(House_Clock_actor),
                                   House_Clock_Actor_ct,
                                   House_Clock_Actor_dt,
                                   House_Clock_Actor_move,
                                   House_Clock_Actor_draw,
                                   nullptr};
extern Actor_profile House_Clock_Profile __attribute__((alias("actor_profile_159")));

// The clocks' skeletons, animations and hand models come with the game
// data; until they are in, the skeletons have no joints and the lists only end.
#define aHC_CLOCK_DATA(name)                                                                                     \
    cKF_Skeleton_R cKF_bs_r_obj_clock_##name;                                                                   \
    cKF_Animation_R cKF_ba_r_obj_clock_##name;                                                                  \
    alignas(16) Gfx obj_clock_##name##_short_model[128] = {{(u64)0xDF000000, 0}};                               \
    alignas(16) Gfx obj_clock_##name##_long_model[128] = {{(u64)0xDF000000, 0}};                                \
    static const PCDataObjectRegistration name##_skeleton_reg(&cKF_bs_r_obj_clock_##name,                        \
                                                              sizeof(cKF_Skeleton_R), 0, "cKF_bs_r_obj_clock_" #name); \
    static const PCDataObjectRegistration name##_animation_reg(&cKF_ba_r_obj_clock_##name,                       \
                                                               sizeof(cKF_Animation_R), 0, "cKF_ba_r_obj_clock_" #name); \
    static const PCDataObjectRegistration name##_short_reg(obj_clock_##name##_short_model,                       \
                                                           sizeof(obj_clock_##name##_short_model), 0, "obj_clock_" #name "_short_model"); \
    static const PCDataObjectRegistration name##_long_reg(obj_clock_##name##_long_model,                         \
                                                          sizeof(obj_clock_##name##_long_model), 0, "obj_clock_" #name "_long_model")

// Each use defines four objects and registers each under its own name, so the game data can fill
// them by that name.
aHC_CLOCK_DATA(shop1);
aHC_CLOCK_DATA(shop2);
aHC_CLOCK_DATA(shop3);
aHC_CLOCK_DATA(shop4);
aHC_CLOCK_DATA(yub);
aHC_CLOCK_DATA(koban);
aHC_CLOCK_DATA(museum1);
aHC_CLOCK_DATA(tailor);
#undef aHC_CLOCK_DATA

// The index into this table is also the index into aHC_draw_data, so both must keep the same
// order. The constructor takes the first entry whose scene matches. Entries 0 to 4 are the ones
// hidden during a shop's renewal, so moving a row across that border changes which clocks vanish.
const aHC_position_entry aHC_position_data[aHC_CLOCK_NUM] = {
    {9, {200, 40, 40}},   {23, {240, 0, 40}}, {24, {160, 0, 40}}, {25, {240, 0, 120}}, {29, {240, 0, 120}},
    {14, {120, 55, 135}}, {17, {200, 0, 30}}, {35, {0, 0, 0}},    {46, {0, 0, 0}},
};

#define aHC_DRAW(name, hour, minute)                                                                        \
    {&cKF_bs_r_obj_clock_##name, &cKF_ba_r_obj_clock_##name, hour, minute, obj_clock_##name##_short_model, \
     obj_clock_##name##_long_model, 0}
// Row for row with aHC_position_data: scene 29 is entry 4, so it draws the shop4 clock at (240, 0,
// 120) with the hour hand on joint 5 and the minute hand on joint 6. Entries 3 and 4 share one
// model and differ only in scene.
const aHC_draw_entry aHC_draw_data[aHC_CLOCK_NUM] = {
    aHC_DRAW(shop1, 5, 6), aHC_DRAW(shop2, 3, 4), aHC_DRAW(shop3, 3, 4),   aHC_DRAW(shop4, 5, 6),  aHC_DRAW(shop4, 5, 6),
    aHC_DRAW(yub, 3, 4),   aHC_DRAW(koban, 3, 4), aHC_DRAW(museum1, 3, 4), aHC_DRAW(tailor, 5, 6),
};
#undef aHC_DRAW

namespace {

// An index into the two tables, not a scene number: entry 7 is scene 35. It has to follow if the
// rows are reordered.
constexpr s16 kMuseumClock = 7;

// Plays once straight after the init so that the joint table holds a pose before the first draw.
// The half speed is set last and therefore counts from the next play on.
void start_animation(House_Clock_actor* c) {
    cKF_SkeletonInfo_R_init_standard_repeat(&c->skeleton, aHC_draw_data[c->clock_no].animation, nullptr);
    cKF_SkeletonInfo_R_play(&c->skeleton);
    c->skeleton.frame_ctrl.speed = 0.5f;
}

// The cycle follows the play's counter, not the actor's age, so the first one after entering a
// room may be cut short. Frame 255, for example, gives 255 % 120 = 15 and ticks.
void aHC_OperateAnime(House_Clock_actor* c, Game_play* play) {
    switch (play->frame_counter % aHC_CYCLE) {
    case 0: start_animation(c); break;
    case 15:
    case 45: sAdo_OngenTrgStart(aHC_TICK_SE, &c->position); break;
    default: break;
    }
}

// Every entry built by aHC_DRAW has highlight 0, so with the present table neither case is
// reached.
void aHC_SetEnvMapping(House_Clock_actor* c, Game_play* play) {
    switch (aHC_draw_data[c->clock_no].highlight) {
    case 1: Setpos_HiliteReflect_init(&c->position, play); break;
    case 2: Setpos_HiliteReflect_xlu_init(&c->position, play); break;
    default: break;
    }
}

void aHC_DrawClock(House_Clock_actor* c, Game_play* play) {
    Graph* g = play->game.graph;
    _texture_z_light_fog_prim(g);
    Matrix_translate(c->position.x, c->position.y, c->position.z, 0);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    // Without a matrix the clock is left out for this frame, before anything that refers to it is
    // appended.
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_opaque(g), 0xDA380003, gfx_addr(m));
    // The two matrix sets alternate with the frame's parity, so this frame does not overwrite the
    // joint matrices that the previous frame's list points at.
    cKF_Si3_draw_R_SV(&play->game, &c->skeleton, c->joint_mtx[play->game.frame_counter & 1], aHC_DrawClockBefore,
                      aHC_DrawClockAfter, c);
}

}  // namespace

void aHC_dummy(Actor*, Game_play*) {}

// Only the model pointer is cleared; the joint itself stays in the walk, so aHC_DrawClockAfter
// still finds its place on the matrix stack.
int aHC_DrawClockBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz*, xyz_t*) {
    const House_Clock_actor* c = static_cast<const House_Clock_actor*>(arg);
    const aHC_draw_entry& d = aHC_draw_data[c->clock_no];
    if (joint == d.hour_joint || joint == d.minute_joint) *model = nullptr;
    return 1;
}

void aHC_DrawClockAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    const House_Clock_actor* c = static_cast<const House_Clock_actor*>(arg);
    Game_play* play = reinterpret_cast<Game_play*>(game);
    // Runs after every joint of this clock, ahead of the hand test, and not just for the two
    // hands.
    if (c->clock_no == kMuseumClock) Global_kankyo_set_room_prim(play);
    const aHC_draw_entry& d = aHC_draw_data[c->clock_no];
    u16 angle;
    Gfx* hand;
    if (joint == d.hour_joint) {
        angle = static_cast<u16>(common_data.time.hour_angle);
        hand = d.short_model;
    } else if (joint == d.minute_joint) {
        angle = static_cast<u16>(common_data.time.minute_angle);
        hand = d.long_model;
    } else {
        return;
    }
    Graph* g = game->graph;
    xyz_t at;
    // Takes only the joint's position out of the current matrix. The hand is then built afresh
    // from that point, so the joint's own animated rotation does not turn it.
    Matrix_Position_Zero(&at);
    Matrix_push();
    Matrix_translate(at.x, at.y, at.z, 0);
    // The hand turns against the clock angle from a quarter-turn offset: angle 0 gives 0x4000,
    // 0x4000 gives 0, and 0x8000 wraps to 0xC000, which is -0x4000 as s16.
    Matrix_RotateZ(static_cast<s16>(static_cast<u16>(0x4000 - angle)), 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    // Pulled before the null test so that the early return leaves the stack balanced for the
    // remaining joints.
    Matrix_pull();
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(g);
    gfx_buf_append(opa, 0xDA380003, gfx_addr(m));
    aSTR_call_model(opa, hand);
}

void House_Clock_Actor_ct(Actor* actor, Game_play*) {
    House_Clock_actor* c = reinterpret_cast<House_Clock_actor*>(actor);
    const s32 scene = Save_Get(scene_no);
    s32 no = -1;
    for (s32 i = 0; i < aHC_CLOCK_NUM && no < 0; i++)
        if (aHC_position_data[i].scene == scene) no = i;
    // Swapping all three handlers keeps clock_no and the skeleton, which are not set up on this
    // path, from being used later.
    if (no < 0) {
        actor->move = aHC_dummy;
        actor->draw = aHC_dummy;
        actor->dt = aHC_dummy;
        return;
    }
    c->clock_no = static_cast<s16>(no);
    c->position = aHC_position_data[no].position;
    const aHC_draw_entry& d = aHC_draw_data[no];
    // The work tables hold seven joints: a larger skeleton is not played.
    cKF_SkeletonInfo_R_ct(&c->skeleton, aSTR_disc_skeleton(d.skeleton, aHC_JOINT_NUM), d.animation, &c->joint[0].x,
                          &c->morph[0].x);
    start_animation(c);
    // Only the draw handler is replaced, so a clock hidden by the renewal still runs its move and
    // goes on ticking.
    if (no <= 4 && mSP_ShopOpen() == mSP_STATE_RENEWAL) actor->draw = House_Clock_Actor_no_draw;
}

void House_Clock_Actor_dt(Actor*, Game_play*) {}

// Plays first and checks the cycle afterwards, so on a restart frame the new first pose replaces
// the one just played.
void House_Clock_Actor_move(Actor* actor, Game_play* play) {
    House_Clock_actor* c = reinterpret_cast<House_Clock_actor*>(actor);
    cKF_SkeletonInfo_R_play(&c->skeleton);
    c->skeleton.frame_ctrl.speed = 0.5f;
    aHC_OperateAnime(c, play);
}

void House_Clock_Actor_draw(Actor* actor, Game_play* play) {
    House_Clock_actor* c = reinterpret_cast<House_Clock_actor*>(actor);
    aHC_SetEnvMapping(c, play);
    aHC_DrawClock(c, play);
}

void House_Clock_Actor_no_draw(Actor*, Game_play*) {}
