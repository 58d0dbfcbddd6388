// The paper airplane (see ac_airplane.h).
#include "ac_airplane.h"
#include "ac_field_effect.h"

#include "actors/m_clip.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

// Starts out as a display list holding only an end command, so drawing it before the data is
// filled in draws nothing.
struct Model {
    Gfx l[2];
    constexpr Model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};

}  // namespace

// The glider comes with the game data.
static Model glider_model;
PC_DATA_OBJECT(glider_model);

// Dust goes through this pointer and not straight to aFE_make_effect, so the effect maker can be
// exchanged in one place.
void (*aAp_effect)(s32 kind, xyz_t pos, s32 priority, s16 angle, Game_play* play, u16 name, s16 arg0,
                   s16 arg1) = aFE_make_effect;

Actor_profile actor_profile_5 = {
    aAp_PROFILE_ID,    ACTOR_PART_BG,      0, 0x30, 0x8000, 7, {}, sizeof(Airplane_actor),
    Airplane_Actor_ct, Airplane_Actor_dt, Airplane_Actor_move, Airplane_Actor_draw, nullptr,
};
extern Actor_profile Airplane_Profile __attribute__((alias("actor_profile_5")));

namespace {

constexpr f32 kDegToRad = 0.017453292f;
// Radians to 16-bit angle, 32768 divided by pi: 90 degrees becomes 16384.
constexpr f32 kRadToAngle = 10430.378f;
// Turns aimed for after a launch, about 182 units to the degree. This table stays within 24
// degrees (2366 is 13), while the next one reaches 70 (12740).
const s16 goal_angle_random[8] = {2366, 2002, -1092, -2366, 0, 4368, -4186, 4186};
const s16 goal_angle_random2[8] = {12740, 8190, -9100, -8190, -10920, 10920, 9100, 0};
const s32 wind_change_frame_table[10] = {300, 20, 500, 1000, 100, 700, 20, 200, 80, 70};
const s8 wind_table[4][3] = {{2, 1, 4}, {-3, -4, -7}, {4, -3, 1}, {-1, 3, -4}};

// Closes a fixed share of the gap per call and so only nears the target, which is why callers test
// a threshold and not equality.
void rubber(f32* value, f32 target, f32 rate) { *value += (target - *value) * rate; }
s16 to_angle(f32 degrees) { return static_cast<s16>(degrees * kDegToRad * kRadToAngle); }
f32 to_degrees(s16 angle) { return static_cast<f32>(angle) * 2.0f * 3.14159265f / 65536.0f * 180.0f / 3.14159265f; }

bool on_ground(const Airplane_actor* a) { return (a->actor.bg_check.result & mCoBG_RES_ON_GROUND) != 0; }

void dust(Airplane_actor* a, Game_play* play) {
    aAp_effect(1, a->actor.world.position, 1, to_angle(a->heading), play, a->actor.fg_name, 0, 8);
}

// Called last in the flight steps, so touching a wall overrides a REST or GLIDE set earlier in the
// same step.
void fall_by_wall(Airplane_actor* a) {
    if (a->actor.bg_check.result & 0x7C0u) a->state = aAp_STATE_DROP;
}

void free_fly(Airplane_actor* a, Game_play* play) {
    // A glide settles at speed 3 and pitch 19. Positive pitch points down, because common_handle
    // subtracts the climb from the height.
    rubber(&a->speed, 3.0f, 0.01f);
    rubber(&a->pitch, 19.0f, 0.045f);
    rubber(&a->roll, 0.0f, 0.05f);
    aAp_GroundFriction(a, play);
    fall_by_wall(a);
}

void fall_fly(Airplane_actor* a, Game_play* play, f32 pitch, f32 rate) {
    rubber(&a->pitch, pitch, rate);
    // The pitch argument also picks the speed: the drop passes 60 and nears 5, the dive passes 70
    // and nears 10. Changing the 60 in the caller would change the speed as well.
    rubber(&a->speed, pitch == 60.0f ? 5.0f : 10.0f, 0.02f);
    a->actor.world.position.y -= 0.15f;
    if (on_ground(a)) {
        dust(a, play);
        a->state = aAp_STATE_REST;
    }
}

void somer_fly(Airplane_actor* a, Game_play* play) {
    // The loop has two halves. Pitch eases to -89, which climbs; past -87 it jumps to 60, nose
    // down, and eases back to level. Within 3 degrees of level the glide takes over. Ground
    // friction acts only in the second half.
    if (a->loop_phase == 0) {
        rubber(&a->pitch, -89.0f, 0.2f);
        rubber(&a->speed, 9.0f, 0.1f);
        if (a->pitch < -87.0f) {
            a->loop_phase = 1;
            a->pitch = 60.0f;
        }
    } else {
        rubber(&a->pitch, 0.0f, 0.04f);
        rubber(&a->speed, 10.0f, 0.1f);
        if (std::fabs(a->pitch) < 3.0f) {
            a->state = aAp_STATE_GLIDE;
            a->loop_phase = 0;
        }
        aAp_GroundFriction(a, play);
    }
    fall_by_wall(a);
}

void stop_fly(Airplane_actor* a, Game_play*) {
    a->speed = 0.0f;
    // Picked up only when the player is within 30 and the button goes down on this frame.
    if (a->actor.player_dist_xz < 30.0f && chkTrigger(0x8000)) a->state = aAp_STATE_HAND;
}

void z_button(Airplane_actor* a, Game_play* play) {
    // Holding the button readies a held plane and letting go returns it to the hand. A throw in
    // the same frame has already left READY, so the release branch does not touch it.
    if (chkButton(0x2000)) {
        if (a->state == aAp_STATE_HAND) {
            a->state = aAp_STATE_READY;
            mPlib_request_main_refuse_type1(play);
        }
    } else if (a->state == aAp_STATE_READY) {
        a->state = aAp_STATE_HAND;
        mPlib_request_main_wait_type3(play);
    }
}

void common_handle(Airplane_actor* a) {
    Actor* act = &a->actor;
    // Outside the glide the plane banks by the direction of its turn: towards 50 when the heading
    // falls, and towards -50 when it rises or is unchanged.
    if (a->state == aAp_STATE_GLIDE) rubber(&a->roll, 0.0f, 0.05f);
    else rubber(&a->roll, a->prev_heading > a->heading ? 50.0f : -50.0f, 0.05f);
    // Splits the speed by pitch: speed 6 at pitch 30 gives about 5.2 forward and 3 down per frame.
    act->speed = std::cos(a->pitch * kDegToRad) * a->speed;
    a->climb = std::sin(a->pitch * kDegToRad) * a->speed;
    act->world.position.y -= a->climb;
    act->world.angle.y = to_angle(a->heading);
    act->shape_info.rot.y = act->world.angle.y;
    Actor_position_moveF(act);
    // Stored after the state step, so on the next frame stick_y is still the previous reading that
    // aAp_StartFly compares with.
    a->stick_y = getJoystick_Y();
    a->stick_x = getJoystick_X();
    const bool held = a->state == aAp_STATE_READY || a->state == aAp_STATE_HAND;
    act->shape_info.shadow_on = held ? 0 : 1;
    // Depends on the order of the state values: those up to LOOP steer towards the target heading.
    if (a->state <= aAp_STATE_LOOP) rubber(&a->heading, a->target_heading, 0.07f);
}

}  // namespace

void aAp_GroundFriction(Airplane_actor* a, Game_play* play) {
    if (!on_ground(a)) return;
    // Leaves 40 percent of the speed per call on the ground: 2 becomes 0.8, which is under 1 and
    // stops the plane.
    rubber(&a->speed, 0.0f, 0.6f);
    if (a->speed >= 1.0f) return;
    a->speed = 0.0f;
    a->state = aAp_STATE_REST;
    // Counting from 0, the sixth stop raises dust and every fifth after it, since the count is
    // reset to 0 and then raised to 1.
    if (a->landings > 4) {
        a->landings = 0;
        dust(a, play);
    }
    a->landings++;
}

// y is the stick now and p the stick one frame ago. A throw needs a rise of at least 31 in one
// frame: -40 to -9 throws, -40 to -10 does not. How far the stick was pulled back sets the speed,
// and 40 gives 6.5.
s32 aAp_StartFly(Airplane_actor* a, Game_play* play, s32 y, s32 p) {
    // Drawn before the test, so each frame in READY uses up a random number even without a throw.
    const f32 pick = fqrand();
    if (y - p < 31) return 0;
    const s32 s = std::abs(p);
    a->speed = 3.0f + 0.0875f * static_cast<f32>(s);
    if (s < 68) {
        a->state = aAp_STATE_GLIDE;
    } else if (static_cast<s32>(7.0f * fqrand()) & 1) {
        a->state = aAp_STATE_DIVE;
    } else {
        a->state = aAp_STATE_LOOP;
        a->loop_phase = 0;
        // A loop starts the slide-landing count afresh.
        a->landings = 0;
    }
    // Without a player the plane starts from its present place and heading.
    if (Actor* pl = get_player_actor_withoutCheck(play)) {
        a->actor.world.position = pl->world.position;
        a->actor.world.position.y += 25.0f;
        a->heading = to_degrees(pl->shape_info.rot.y);
    }
    s32 i = static_cast<s32>(8.0f * pick);
    if (i > 7) i = 7;
    // A pull under 51 uses the small turns and a stronger one the wide ones. The same draw indexes
    // both tables.
    a->target_heading = a->heading + to_degrees(s < 51 ? goal_angle_random[i] : goal_angle_random2[i]);
    a->prev_heading = a->heading;
    // Faster throws start nose up: speed 6.5 gives about -25.7 and the slowest, 3, gives about
    // 4.3.
    a->pitch = 30.0f - 8.571428f * a->speed;
    a->roll = 0.0f;
    a->climb = 0.0f;
    mPlib_request_main_wait_type3(play);
    return 1;
}

void aAp_WindMove(Airplane_actor* a) {
    if (a->wind_count > 0) {
        a->wind_count--;
        return;
    }
    // The wind moves nothing; its draws stay so that the shared generator
    // runs as it always did.
    s32 f = static_cast<s32>(10.0f * fqrand());
    // The order of the two draws matters to whoever uses the generator next. An interval of 300
    // means 300 calls that only count down before the next pair.
    s32 w = static_cast<s32>(4.0f * fqrand());
    if (f > 9) f = 9;
    if (w > 3) w = 3;
    a->wind_interval = wind_change_frame_table[f];
    a->wind_count = a->wind_interval;
    a->wind = wind_table[w];
}

void Airplane_Actor_ct(Actor* actor, Game_play*) {
    Airplane_actor* a = reinterpret_cast<Airplane_actor*>(actor);
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowEllipse, 6.5f, 6.5f);
    a->state = aAp_STATE_REST;
    a->speed = 6.2f;
    actor->speed = 6.2f;
    a->heading = a->prev_heading = a->target_heading = to_degrees(actor->world.angle.y);
    a->pitch = a->roll = a->climb = 0.0f;
    a->loop_phase = 0;
    a->wind_count = 0;
    a->wind_interval = 0;
    a->wind = nullptr;
    // Uses the same -5.5 as Airplane_Actor_move does for a resting plane, so it does not jump on
    // its first frame.
    actor->world.position.y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, actor->world.position, -5.5f);
}

void Airplane_Actor_dt(Actor*, Game_play*) {}

void Airplane_Actor_move(Actor* actor, Game_play* play) {
    Airplane_actor* a = reinterpret_cast<Airplane_actor*>(actor);
    // Saved before this frame's steering, so common_handle can tell the direction of the last
    // turn.
    a->prev_heading = a->heading;
    switch (a->state) {
    case aAp_STATE_GLIDE: free_fly(a, play); break;
    case aAp_STATE_DROP: fall_fly(a, play, 60.0f, 0.04f); break;
    case aAp_STATE_DIVE: fall_fly(a, play, 70.0f, 0.15f); break;
    case aAp_STATE_LOOP: somer_fly(a, play); break;
    case aAp_STATE_READY: aAp_StartFly(a, play, getJoystick_Y(), a->stick_y); break;
    case aAp_STATE_REST: stop_fly(a, play); break;
    default: break;
    }
    aAp_WindMove(a);
    // Must follow the switch. Run earlier, a button release in the frame of the flick would leave
    // READY before aAp_StartFly could see it.
    z_button(a, play);
    common_handle(a);
    // Read after the state step, so a plane that has just come to rest takes the lower offset in
    // the same frame.
    const f32 ground = (a->state == aAp_STATE_DROP || a->state == aAp_STATE_REST) ? -5.5f : 0.0f;
    xyz_t rev;
    mCoBG_BgCheckControll(&rev, actor, 0, 0, 1, 15.0f, ground);
}

void Airplane_Actor_draw(Actor* actor, Game_play* play) {
    Airplane_actor* a = reinterpret_cast<Airplane_actor*>(actor);
    // A held plane is not drawn here, to match the shadow that common_handle switches off in the
    // same two states.
    if (a->state == aAp_STATE_READY || a->state == aAp_STATE_HAND) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    _texture_z_light_fog_prim(graph);
    // Onto the actor's own matrix: its place, its turn and its scale.
    Matrix_RotateX(to_angle(a->pitch), 1);
    Matrix_RotateZ(to_angle(a->roll), 1);
    Matrix_scale(50.0f, 50.0f, 50.0f, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // Without room for the matrix nothing is appended, so the model is left out for this frame and
    // not drawn with a stale matrix.
    if (m == nullptr) return;
    // The matrix goes into the list ahead of the model, which is drawn with the one loaded last.
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(glider_model.l));
}
