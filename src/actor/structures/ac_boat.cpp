// The island boat (see ac_boat.h).
//
// Every request to the player is repeated each frame until the player's
// action shows that it was taken, so a request lost to a higher priority
// costs a frame, never the trip.
#include "actor/structures/ac_boat.h"
#include "actor/structures/ac_structure_data.h"

#include "actor/event_ctrl/ac_boat_demo.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "villagers/m_npc.h"

#include <cmath>
#include <cstdlib>

// The boat's skeleton and animation come with the game data; until they are
// in, the skeleton wears the plain shape's joint table (which the data
// writes over with its own) and has no joints: nothing is drawn.
cKF_Skeleton_R cKF_bs_r_obj_e_boat = {0, 0, aSTR_shape_joints[aSTR_SHAPE_BOAT]};
cKF_Animation_R cKF_ba_r_obj_e_boat;
PC_DATA_OBJECT(cKF_bs_r_obj_e_boat);
PC_DATA_OBJECT(cKF_ba_r_obj_e_boat);

// One course serves both trips. The points run in rising z, so direction 0 climbs the indices and
// direction 1 descends them. Points 0 and 7 are the two moorings. ctrl_direction compares z alone,
// so the z order must hold if a point is moved.
const aBT_point aBT_chk_point[aBT_POINT_NUM] = {
    {3420.0f, 0.0f, 4260.0f}, {3380.0f, 0.0f, 4300.0f}, {3340.0f, 0.0f, 4380.0f}, {3340.0f, 0.0f, 4620.0f},
    {3740.0f, 0.0f, 4980.0f}, {3740.0f, 0.0f, 5220.0f}, {3700.0f, 0.0f, 5300.0f}, {3660.0f, 0.0f, 5340.0f},
};
// A trip steers first for the second point of its course, as the boat already lies by the mooring:
// direction 0 visits 1 to 7, direction 1 visits 6 down to 0.
const s32 aBT_first_point_idx[2] = {1, 6};
const s32 aBT_last_point_idx[2] = {7, 0};
// Moored headings, half a turn apart: 0xE000 is -45 degrees and 0x6000 is 135 degrees. The boat
// leaves and arrives with the same heading on a given trip.
const s16 aBT_init_angleY[2] = {(s16)0xE000, 0x6000};

namespace {

void force_player(Game_play* play, const xyz_t* pos, const s_xyz* angle, u8 flags) {
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player != nullptr) Player_actor_Set_force_position_angle(player, pos, angle, flags);
}

// Gives the frame control only while the boatman is in his rowing action. In any other action the
// result is null, and anime_proc then neither copies his frame nor kicks the roll.
cKF_FrameControl* npc_rowing(Actor* boatman) {
    Npc_actor* npc = reinterpret_cast<Npc_actor*>(boatman);
    return npc->action == aBT_BOATMAN_ROWING ? &npc->body_skeleton.frame_ctrl : nullptr;
}

// The demo actor is reached through the parent pointer, which may be null. demo_action then gives
// -1 and set_progress does nothing. The two actors work by handshake: the boat reads the demo's
// action and answers by writing its command.
Boat_demo_actor* demo_of(Boat_actor* boat) { return reinterpret_cast<Boat_demo_actor*>(boat->actor.parent); }

s32 demo_action(Boat_actor* boat) {
    const Boat_demo_actor* d = demo_of(boat);
    return d != nullptr ? d->action : -1;
}

void set_progress(Boat_actor* boat, s32 progress) {
    Boat_demo_actor* d = demo_of(boat);
    if (d != nullptr) d->command = progress;
}

s32 player_action() { return aBT_player.main_index != nullptr ? aBT_player.main_index() : -1; }

Actor* player_of(Game_play* play) { return get_player_actor_withoutCheck(play); }

// The Y angle from the boat towards a check point.
s16 angle_to_point(const Boat_actor* boat, s32 idx) {
    const xyz_t to = {aBT_chk_point[idx].x, aBT_chk_point[idx].y, aBT_chk_point[idx].z};
    return search_position_angleY(&boat->actor.world.position, &to);
}

// Both ends count, as the index leaves the table at 8 in direction 0 and at -1 in direction 1.
// Test this before using point_idx as an index.
bool course_over(const Boat_actor* boat) { return boat->point_idx < 0 || boat->point_idx >= aBT_POINT_NUM; }

// ---- states --------------------------------------------------------------------------

void birth_wait(Boat_actor* boat, Game_play* play) {
    // In seamless mode the boat can exist before its block is the current one. The demo actor is
    // made only once the two agree; until then the state just repeats.
    if (mFI_SeamlessActive()) {
        s32 bx, bz;
        if (!mFI_Wpos2BlockNum(&bx, &bz, boat->actor.world.position) || bx != play->block_table.block_x ||
            bz != play->block_table.block_z) {
            return;
        }
    }
    Actor* demo = Actor_info_make_actor(&play->actor_info, play, aBT_DEMO_PROFILE, 0.0f, 0.0f, 0.0f, 0, 0, 0, -1,
                                        -1, -1, 0, 0, -1, -1);
    // If the demo could not be made, the state stays as it is and the next frame tries again.
    if (demo != nullptr) aBT_setupAction(boat, play, aBT_ACT_WAIT);
}

void wait(Boat_actor* boat, Game_play* play) {
    if (!aBT_check_alive(boat, play)) {
        // GONE is written straight into action, not through aBT_setupAction, so no initialiser
        // runs. aBT_actor_move sees it at the end of the same frame and deletes the actor.
        boat->action = aBT_ACT_GONE;
        return;
    }
    if (demo_action(boat) == aBTD_ACT_SEAT_WAIT) aBT_setupAction(boat, play, aBT_ACT_RIDE_MOVE_START_WAIT);
}

void ride_move_start_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_DEMO_WALK) {
        aBT_setupAction(boat, play, aBT_ACT_RIDE_MOVE_END_WAIT);
        return;
    }
    // A spot 56 units off the boat's side. With heading 0xE000, a is 0x2000 (45 degrees), giving x
    // + 39.6 and z + 39.6; with 0x6000 it gives x - 39.6 and z - 39.6. Cosine on x and sine on z
    // give a right angle to the hull only because both moored headings are diagonals.
    const s16 a = (s16)(boat->actor.shape_info.rot.y + 0x4000);
    const f32 x = boat->actor.world.position.x + 56.0f * cos_s(a);
    const f32 z = boat->actor.world.position.z + 56.0f * sin_s(a);
    if (aBT_player.demo_walk != nullptr) aBT_player.demo_walk(play, 0, x, z, 1.0f);
}

void ride_move_end_wait(Boat_actor* boat, Game_play* play) {
    if (aBT_player.end_demo_walk != nullptr && aBT_player.end_demo_walk()) {
        aBT_setupAction(boat, play, aBT_ACT_RIDE_ON_START_WAIT);
    }
}

void ride_on_start_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_GETON) {
        aBT_setupAction(boat, play, aBT_ACT_RIDE_ON_END_WAIT);
        return;
    }
    const s16 a = (s16)(boat->actor.shape_info.rot.y + 0x4000);
    const f32 x = boat->actor.world.position.x + 56.0f * cos_s(a);
    const f32 z = boat->actor.world.position.z + 56.0f * sin_s(a);
    // The same spot as the walk's end. The angle, a quarter turn below the hull's, makes the
    // player face the boat from there: with heading 0xE000 it is 0xA000, towards falling x and z.
    if (aBT_player.geton != nullptr) aBT_player.geton((s16)(boat->actor.shape_info.rot.y - 0x4000), x, z);
}

void ride_on_end_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_SITDOWN) aBT_setupAction(boat, play, aBT_ACT_SITDOWN_END_WAIT);
}

void sitdown_end_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_SEATED) aBT_setupAction(boat, play, aBT_ACT_MOVE_WAIT);
}

void move_wait(Boat_actor* boat, Game_play* play) {
    if (demo_action(boat) == aBTD_ACT_DEPART) aBT_setupAction(boat, play, aBT_ACT_MOVE);
}

// Shared by MOVE and LAST_LEG. Steering comes first because it may advance point_idx, which both
// the speed and the two tests below then read.
void move(Boat_actor* boat, Game_play* play) {
    aBT_ctrl_direction(boat);
    aBT_calc_speed(boat);
    if (course_over(boat)) {
        aBT_setupAction(boat, play, aBT_ACT_DRAW_UP);
    } else if (boat->action == aBT_ACT_MOVE && boat->point_idx == aBT_last_point_idx[boat->direction]) {
        aBT_setupAction(boat, play, aBT_ACT_LAST_LEG);
    }
}

// Ends the trip exactly on the mooring. The speed is already 0 from init_wait, so the hull is
// eased by hand, 0.05 units a frame on each axis, and rudder now serves as the turning step,
// growing by 0.5 a frame up to 16.
void draw_up(Boat_actor* boat, Game_play* play) {
    Actor& a = boat->actor;
    chase_f(&boat->rudder, 16.0f, 0.5f);
    const s16 before = a.shape_info.rot.y;
    const bool turned =
        chase_angle(&a.shape_info.rot.y, aBT_init_angleY[boat->direction], (s16)boat->rudder) != 0;
    a.world.angle.y = a.shape_info.rot.y;
    aBT_calc_wave_angl(boat, (s16)(a.shape_info.rot.y - before));
    const aBT_point& last = aBT_chk_point[aBT_last_point_idx[boat->direction]];
    // Both chases are called into their own variables. Put straight into the condition below, they
    // would be skipped until the turn was finished.
    const bool at_x = chase_f(&a.world.position.x, last.x, 0.05f) != 0;
    const bool at_z = chase_f(&a.world.position.z, last.z, 0.05f) != 0;
    if (turned && at_x && at_z) aBT_setupAction(boat, play, aBT_ACT_ARRIVE_CALL_END_WAIT);
}

void arrive_call_end_wait(Boat_actor* boat, Game_play* play) {
    if (demo_action(boat) == aBTD_ACT_ANCHOR_WAIT) aBT_setupAction(boat, play, aBT_ACT_RIDE_OFF_START_WAIT);
}

void ride_off_start_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_STANDUP) {
        aBT_setupAction(boat, play, aBT_ACT_RIDE_OFF_END_WAIT);
        return;
    }
    Actor* player = player_of(play);
    if (player == nullptr) return;
    // The player leaves over the side opposite to the one used for boarding. For heading 0xE000, b
    // is 0xA000, so the target is 33.2 units lower in both x and z. Its height is a fixed 40, not
    // the player's own.
    const s16 b = (s16)(boat->actor.shape_info.rot.y - 0x4000);
    const xyz_t to = {player->world.position.x + 47.0f * sin_s(b), 40.0f,
                      player->world.position.z + 47.0f * cos_s(b)};
    if (aBT_player.getoff != nullptr) aBT_player.getoff(&to, b);
}

void ride_off_end_wait(Boat_actor* boat, Game_play* play) {
    if (player_action() == aBT_PLAYER_DEMO_WAIT) aBT_setupAction(boat, play, aBT_ACT_ANCHOR);
}

void anchor(Boat_actor* boat, Game_play* play) {
    if (!aBT_check_alive(boat, play)) boat->action = aBT_ACT_GONE;
}

// ---- initialisers ----------------------------------------------------------------------

void init_none(Boat_actor*, Game_play*) {}
void init_wait(Boat_actor* boat, Game_play*) { boat->actor.speed = 0.0f; }
// Ties the player to the boat. The offset is measured once, at this moment, and kept in the demo
// actor; passenger_ctrl adds it to the boat's position every frame from now on. The added roll
// speed and the downward velocity make the hull dip under the weight.
void init_sitdown(Boat_actor* boat, Game_play* play) {
    Actor* player = player_of(play);
    boat->actor.child = player;
    Boat_demo_actor* d = demo_of(boat);
    if (player != nullptr && d != nullptr) {
        d->passenger_offset = {player->world.position.x - boat->actor.world.position.x,
                               player->world.position.y - boat->actor.world.position.y,
                               player->world.position.z - boat->actor.world.position.z};
    }
    boat->roll_speed += aBT_ROLL_KICK;
    boat->actor.velocity.y = -0.2f;
}
void init_move_wait(Boat_actor* boat, Game_play*) { set_progress(boat, 2); }
void init_move(Boat_actor* boat, Game_play*) { boat->point_idx = aBT_first_point_idx[boat->direction]; }
void init_last_leg(Boat_actor* boat, Game_play*) { set_progress(boat, 4); }
void init_arrive(Boat_actor* boat, Game_play*) { set_progress(boat, 5); }
// The player must be released before the request to get off goes out; passenger_ctrl would
// otherwise keep forcing the seated position.
void init_ride_off(Boat_actor* boat, Game_play*) { boat->actor.child = nullptr; }
void init_ride_off_end(Boat_actor* boat, Game_play*) { boat->roll_speed += aBT_ROLL_KICK; }
void init_anchor(Boat_actor* boat, Game_play* play) {
    set_progress(boat, 7);
    if (aBT_player.wait != nullptr) aBT_player.wait(play);
}

// Both tables are indexed by the action number and must stay in the same order as the enum. MOVE
// and LAST_LEG share a process and differ only in their initialiser; DRAW_UP borrows init_wait to
// stop the boat.
const aBT_PROC kProcess[aBT_ACT_NUM] = {
    birth_wait,         wait,     ride_move_start_wait, ride_move_end_wait,   ride_on_start_wait,
    ride_on_end_wait,   sitdown_end_wait, move_wait,    move,                 move,
    draw_up,            arrive_call_end_wait, ride_off_start_wait, ride_off_end_wait, anchor,
};
const aBT_PROC kInit[aBT_ACT_NUM] = {
    init_none,    init_wait,    init_none,   init_none,      init_none,
    init_none,    init_sitdown, init_move_wait, init_move,   init_last_leg,
    init_wait,    init_arrive,  init_ride_off, init_ride_off_end, init_anchor,
};

// ---- per frame -----------------------------------------------------------------------

void anime_proc(Boat_actor* boat) {
    if (boat->action != aBT_ACT_MOVE) return;
    const Boat_demo_actor* d = demo_of(boat);
    Actor* boatman = d != nullptr ? d->boatman : nullptr;
    cKF_FrameControl* rowing =
        boatman != nullptr && aBT_boatman_rowing != nullptr ? aBT_boatman_rowing(boatman) : nullptr;
    if (rowing != nullptr) {
        boat->keyframe.frame_ctrl.current = rowing->current;
        if (cKF_FrameControl_passCheck_now(rowing, 35.0f) || cKF_FrameControl_passCheck_now(rowing, 52.0f)) {
            boat->roll_speed = aBT_ROW_KICK;
        }
    }
    cKF_SkeletonInfo_R_play(&boat->keyframe);
}

f32 new_gravity() { return 0.003f + 0.002f * fqrand(); }

// Bobs the boat about its home height. The sign of max_fall_speed records which side the boat was
// on last frame, so a new random gravity, from 0.003 to 0.005, is drawn only on a crossing and the
// swings vary in length.
void position_move(Boat_actor* boat) {
    Actor& a = boat->actor;
    if (a.home.position.y > a.world.position.y) {
        if (a.max_fall_speed < 0.0f) a.gravity = new_gravity();
        a.max_fall_speed = 0.1f;
    } else {
        if (a.max_fall_speed > 0.0f) a.gravity = new_gravity();
        a.max_fall_speed = -0.1f;
    }
    Actor_position_moveF(&a);
    // Limits the dip, such as the one from a passenger sitting down, to 1.6 below home. Home is
    // 1.0 above the water, so the origin sinks at most 0.6 under the surface.
    if (a.world.position.y < a.home.position.y - 1.6f) a.world.position.y = a.home.position.y - 1.6f;
}

// Runs after the state's process, so the player gets this frame's position and heading. The offset
// is kept in world axes and is not turned with the hull. The half turn added to the angle seats
// the player facing the stern.
void passenger_ctrl(Boat_actor* boat, Game_play* play) {
    if (boat->actor.child == nullptr) return;
    const Boat_demo_actor* d = demo_of(boat);
    if (d == nullptr) return;
    const xyz_t pos = {boat->actor.world.position.x + d->passenger_offset.x,
                       boat->actor.world.position.y + d->passenger_offset.y,
                       boat->actor.world.position.z + d->passenger_offset.z};
    const s_xyz angle = {0, (s16)(boat->actor.shape_info.rot.y + 0x8000), 0};
    if (aBT_player.force != nullptr) aBT_player.force(play, &pos, &angle, aBT_FORCE_FLAGS);
    if (aBT_player.set_angleZ != nullptr) aBT_player.set_angleZ(boat->actor.shape_info.rot.z);
}

// Another boat already in the structure list.
bool other_boat(Boat_actor* boat, Game_play* play) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_ITEM].head; a != nullptr; a = a->next) {
        // The actor being built may itself be in this list already, so it is skipped by address.
        if (a != &boat->actor && a->fg_name == aBT_ITEM) return true;
    }
    return false;
}

void aBT_actor_move(Actor* actor, Game_play* play);

void aBT_actor_ct(Actor* actor, Game_play* play) {
    Boat_actor* boat = reinterpret_cast<Boat_actor*>(actor);
    if (other_boat(boat, play)) {
        // At most one boat: this one goes before it ever moves.
        boat->action = aBT_ACT_GONE;
        boat->keyframe = cKF_SkeletonInfo_R{};
        Actor_delete(actor);
        return;
    }
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, actor->world.position);
    // The block row the boat is made in decides the trip: the dock's row means direction 0, any
    // other row direction 1. The heading and the order of the course follow from it.
    boat->direction = bz == aBT_DOCK_BLOCK_Z ? 0 : 1;
    actor->world.position.y = mCoBG_GetWaterHeight(actor->world.position) + 1.0f;
    actor->world.angle.y = actor->shape_info.rot.y = aBT_init_angleY[boat->direction];
    // Copied only after the height and heading are set. Home then stays put during the trip: its
    // height is the centre of the bobbing, and its position names the unit that init and dt write
    // to.
    actor->home = actor->world;
    // The work tables hold the root and fifteen joints; one of no joints
    // draws nothing and is kept.
    cKF_Skeleton_R* skeleton = cKF_bs_r_obj_e_boat.num_joints == 0
                                   ? &cKF_bs_r_obj_e_boat
                                   : aSTR_disc_skeleton(&cKF_bs_r_obj_e_boat, aBT_JOINT_NUM - 1);
    cKF_SkeletonInfo_R_ct(&boat->keyframe, skeleton, &cKF_ba_r_obj_e_boat, &boat->work[0].x, &boat->morph[0].x);
    cKF_SkeletonInfo_R_init(&boat->keyframe, skeleton, &cKF_ba_r_obj_e_boat, 1.0f, 81.0f, 1.0f, 0.0f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
    if (skeleton != nullptr) cKF_SkeletonInfo_R_play(&boat->keyframe);
    actor->gravity = 0.003f;
    actor->max_fall_speed = 0.1f;
    actor->velocity.y = 0.1f;
    boat->roll_phase = 0;
    boat->roll_speed = aBT_ROLL_SPEED;
    boat->point_idx = 0;
    boat->furrow_scroll = 0.0f;
    boat->wave_angle_a = boat->wave_angle_b = 0.0f;
    boat->rudder = 0.0f;
    aBT_setupAction(boat, play, aBT_ACT_BIRTH_WAIT);
    // The collision is given the addresses of the position and heading, not their values, so it
    // must be removed in dt while the actor still exists.
    mCoBG_MakeBoatCollision(actor, &actor->world.position, &actor->shape_info.rot.y);
}

void aBT_actor_dt(Actor* actor, Game_play*) {
    Boat_actor* boat = reinterpret_cast<Boat_actor*>(actor);
    cKF_SkeletonInfo_R_dt(&boat->keyframe);
    // Back on its unit the manager makes it again.
    pc_mp_fg_quiet++;
    mFI_SetFG_common(aBT_ITEM, actor->home.position, 0);
    pc_mp_fg_quiet--;
    // The demo actor holds a pointer back to the boat, which must be cleared before the boat goes.
    // Without a parent it is looked up through the clip, whose kind is checked before the cast. A
    // demo that serves another boat is left alone.
    Boat_demo_actor* d = demo_of(boat);
    if (d == nullptr) {
        const Demo_clip* c = mDemo_clip_get(CLIP_DEMO2);
        if (c != nullptr && c->kind == aBTD_DEMO_KIND) d = reinterpret_cast<Boat_demo_actor*>(c->actor);
    }
    if (d != nullptr && d->boat == actor) d->boat = nullptr;
    mCoBG_DeleteBoatCollision(actor);
}

// Puts the door item on the boat's home unit, then runs the first move and installs it as the
// actor's move, so the item is written only once. dt puts the boat item back.
void aBT_actor_init(Actor* actor, Game_play* play) {
    pc_mp_fg_quiet++;
    mFI_SetFG_common(aBT_DOOR_ITEM, actor->home.position, 0);
    pc_mp_fg_quiet--;
    aBT_actor_move(actor, play);
    actor->move = aBT_actor_move;
}

// The order matters. The position and roll are settled first, the state then steers or changes,
// and the passenger is placed last. Deletion waits until the end so that nothing above works on a
// boat already given up.
void aBT_actor_move(Actor* actor, Game_play* play) {
    Boat_actor* boat = reinterpret_cast<Boat_actor*>(actor);
    anime_proc(boat);
    position_move(boat);
    aBT_roll_ctrl(boat);
    if (boat->process != nullptr) boat->process(boat, play);
    passenger_ctrl(boat, play);
    if (boat->action == aBT_ACT_GONE) Actor_delete(actor);
}

struct DrawContext {
    Boat_actor* boat;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t* translation) {
    const Boat_actor* boat = static_cast<DrawContext*>(arg)->boat;
    // Joint 3 drops the matrix inherited from the hull: the translate starts a new one from the
    // world position, and only the yaw and scale are applied. Joints 5 and 6 turn by the two
    // lagging wave angles instead of their animated rotation.
    if (joint == 3) {
        // Level with the water whatever the hull's roll.
        const Actor& a = boat->actor;
        Matrix_translate(a.world.position.x, a.world.position.y, a.world.position.z, 0);
        Matrix_RotateY(a.shape_info.rot.y, 1);
        Matrix_scale(a.scale.x, a.scale.y, a.scale.z, 1);
        *rotation = {0, 0, 0};
        *translation = {0.0f, 0.0f, 0.0f};
    } else if (joint == 5) {
        *rotation = {0, 0, (s16)boat->wave_angle_a};
    } else if (joint == 6) {
        *rotation = {0, 0, (s16)boat->wave_angle_b};
    }
    return 1;
}

void aBT_actor_draw(Actor* actor, Game_play* play) {
    Boat_actor* boat = reinterpret_cast<Boat_actor*>(actor);
    // Scrolls back by half the distance travelled and is kept from -32 to 0, so it cannot grow
    // without end: -32.3 becomes -0.3.
    boat->furrow_scroll -= 0.5f * actor->speed;
    while (boat->furrow_scroll < -32.0f) boat->furrow_scroll += 32.0f;
    cKF_Skeleton_R* skeleton = boat->keyframe.skeleton;
    if (skeleton == nullptr || skeleton->num_joints == 0) return;
    Graph* graph = play->game.graph;
    Gfx* scroll = two_tex_scroll_selkor(graph, 0, 0, 0, 32, 32, 1, 0, (s32)(8.0f * boat->furrow_scroll), 32, 32);
    THA_GA* opa = gfx_buf_opaque(graph);
    // At least one matrix is asked for even when no joint has a display list. If the buffer is
    // full, the boat is left undrawn for this frame.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    THA_GA* xlu = gfx_buf_translucent(graph);
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = clip != nullptr && clip->get_pal_segment != nullptr ? clip->get_pal_segment(95) : nullptr;
    if (palette != nullptr) {
        gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
        gfx_buf_append(xlu, 0xDB060020u, gfx_addr(palette));
    }
    if (scroll != nullptr) gfx_buf_append(xlu, 0xDB060024u, gfx_addr(scroll));
    gfx_buf_append(xlu, 0xFB000000u, (155u << 24) | (155u << 16) | (255u << 8) | aBT_calc_furrow_alpha(actor->speed));
    DrawContext context = {boat};
    cKF_Si3_draw_R_SV(&play->game, &boat->keyframe, matrices, draw_before, nullptr, &context);
}

}  // namespace

aBT_player_lib aBT_player = {
    mPlib_get_player_actor_main_index, mPlib_request_main_demo_walk_type1, mPlib_Get_end_player_demo_walk,
    mPlib_request_main_demo_geton_boat_type1, mPlib_request_main_demo_getoff_boat_standup_type1,
    mPlib_request_main_wait_type3, mPlib_Set_boat_angleZ, force_player,
};
// Must stay below aBT_player, as it copies the table's contents at start-up. It keeps the default
// calls available after an entry of aBT_player has been replaced.
const aBT_player_lib aBT_player_default = aBT_player;
cKF_FrameControl* (*aBT_boatman_rowing)(Actor* boatman) = npc_rowing;

// The only way into a numbered state. An action outside the tables is ignored and the present
// state goes on. The initialiser runs at once, but the new process is first called on the next
// frame.
void aBT_setupAction(Boat_actor* boat, Game_play* play, s32 action) {
    if (action < 0 || action >= aBT_ACT_NUM) return;
    boat->action = action;
    boat->process = kProcess[action];
    kInit[action](boat, play);
}

void aBT_roll_ctrl(Boat_actor* boat) {
    // The speed returns to its normal value by 2 a frame. A difference of 1 is snapped away, since
    // steps of 2 would otherwise jump back and forth across the target.
    if (std::abs(boat->roll_speed - aBT_ROLL_SPEED) <= 1) {
        boat->roll_speed = aBT_ROLL_SPEED;
    } else {
        boat->roll_speed += boat->roll_speed > aBT_ROLL_SPEED ? -2 : 2;
    }
    boat->roll_phase += boat->roll_speed;
    // The phase is cut to 16 bits, which is one full turn, so its wrap leaves no jump. The roll
    // reaches 1024 either way, about 5.6 degrees.
    boat->actor.shape_info.rot.z = (s16)(sin_s((s16)boat->roll_phase) * 1024.0f);
}

void aBT_ctrl_rudder(Boat_actor* boat, s16 diff, s16 target) {
    const s32 adiff = std::abs((s32)diff);
    s32 step;
    if ((s32)(s16)boat->rudder * (s32)target < 0) {
        step = 16;
    } else {
        step = 2;
        if (adiff > 256) {
            // The step grows with the heading error, from 2 at 256 to 16 at 640, and is then
            // halved. An error of 448 gives 2688 / 384 + 2 = 9, which becomes 4 after halving and
            // truncation.
            step = (14 * adiff - 3584) / 384 + 2;
            if (step > 16) step = 16;
        }
    }
    step = (s32)(step / 2.0);
    if (diff == 0) {
        boat->rudder = 0.0f;
    } else if (diff < 0) {
        boat->rudder -= (f32)step;
        if (boat->rudder < -aBT_RUDDER_MAX) boat->rudder = -aBT_RUDDER_MAX;
    } else {
        boat->rudder += (f32)step;
        if (boat->rudder > aBT_RUDDER_MAX) boat->rudder = aBT_RUDDER_MAX;
    }
}

void aBT_ctrl_direction(Boat_actor* boat) {
    if (course_over(boat)) return;
    Actor& a = boat->actor;
    const s16 target = angle_to_point(boat, boat->point_idx);
    const s16 diff = (s16)(target - a.world.angle.y);
    const s32 adiff = std::abs((s32)diff);
    aBT_ctrl_rudder(boat, diff, target);
    const f32 h = 0.5f * boat->rudder;
    const s16 before = a.world.angle.y;
    // Catches an overshoot. When the rudder still pushes away from the target by more than the
    // error left, the heading is set to the target. With diff -10 and rudder 40, h is 20 and the
    // product is negative, so the boat stops swinging there.
    if ((f32)diff * h <= 0.0f && std::fabs(h) > (f32)adiff) {
        a.world.angle.y = target;
    } else {
        a.world.angle.y = (s16)(s32)((f32)a.world.angle.y + h);
    }
    a.shape_info.rot.y = a.world.angle.y;
    aBT_calc_wave_angl(boat, (s16)(a.world.angle.y - before));
    // A point counts as passed once the boat's z is beyond it, whatever its x, so the boat cannot
    // circle a point it missed sideways. The new point is steered for from the next frame.
    const f32 pz = aBT_chk_point[boat->point_idx].z;
    if (boat->direction == 0) {
        if (pz < a.world.position.z) boat->point_idx++;
    } else {
        if (pz > a.world.position.z) boat->point_idx--;
    }
}

// Braking, at 0.0017 a frame, is much gentler than the 0.01 of speeding up, and begins as soon as
// the last point becomes the target.
void aBT_calc_speed(Boat_actor* boat) {
    if (boat->point_idx == aBT_last_point_idx[boat->direction]) {
        chase_f(&boat->actor.speed, 0.0f, 0.0017f);
    } else {
        chase_f(&boat->actor.speed, aBT_FULL_SPEED, 0.01f);
    }
}

// Makes the wave joints trail behind a turn. Taking the hull's turn d off each angle holds the
// joint's old heading; the chase then brings it back to 0. The second joint uses smaller steps at
// small angles and so lags longer.
void aBT_calc_wave_angl(Boat_actor* boat, s16 d) {
    s16 a = (s16)((s16)boat->wave_angle_a - d);
    s16 b = (s16)((s16)boat->wave_angle_b - d);
    const s16 half = (s16)(std::fabs(boat->rudder) * 0.5f);
    const s32 abs_a = std::abs((s32)a);
    const s32 abs_b = std::abs((s32)b);
    s32 step_a = 30;
    if (abs_a > 767) {
        const f32 span = (f32)((abs_a < 1536 ? abs_a : 1536) - 768) / 768.0f;
        // The step rises from 30 at 768 to the larger of 40 and half the rudder at 1536 and above.
        // With a small rudder, an angle of 1152 lies halfway and gives 35. The second joint does
        // the same from 20 to at least 30, between 1536 and 2304.
        step_a = (s32)(span * (f32)((half > 40 ? half : 40) - 30)) + 30;
    }
    s32 step_b = 20;
    if (abs_b > 1535) {
        const f32 span = (f32)((abs_b < 2304 ? abs_b : 2304) - 1536) / 768.0f;
        step_b = (s32)(span * (f32)((half > 30 ? half : 30) - 20)) + 20;
    }
    chase_angle(&a, 0, (s16)step_a);
    chase_angle(&b, 0, (s16)step_b);
    boat->wave_angle_a = (f32)a;
    boat->wave_angle_b = (f32)b;
}

// The furrow fades in with speed: 0 at rest, 75 at half speed, 150 at full speed or more. The
// speed must not be negative, as the result is cast to an unsigned byte.
u8 aBT_calc_furrow_alpha(f32 speed) {
    const f32 s = speed < aBT_FULL_SPEED ? speed : aBT_FULL_SPEED;
    return (u8)(s / aBT_FULL_SPEED * 150.0f);
}

// Gives 1 while the boat is in the current block or, in seamless mode, near it, and 0 off the map.
// Only wait and anchor ask, so a trip under way is not ended by crossing blocks.
s32 aBT_check_alive(Boat_actor* boat, Game_play* play) {
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, boat->actor.world.position)) return 0;
    if (bx == play->block_table.block_x && bz == play->block_table.block_z) return 1;
    return mFI_SeamlessActive() && mFI_SeamlessNear(bx, bz) ? 1 : 0;
}

Actor_profile actor_profile_200 = {
    aBT_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x20000810, aBT_ITEM, 3, {}, sizeof(Boat_actor),
    aBT_actor_ct, aBT_actor_dt, aBT_actor_init, aBT_actor_draw, nullptr,
};
// A second name for the same object, not a copy. The alias needs its target defined in this same
// source file.
extern Actor_profile Boat_Profile __attribute__((alias("actor_profile_200")));
