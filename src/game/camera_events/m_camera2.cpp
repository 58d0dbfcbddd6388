// The play scene's camera: mode requests and their priorities, the modes'
// targets, easing, and the view, heading, listener and talk culling written
// every frame.
#include "m_camera2.h"
#include "services/m_lib.h"

#include "actors/actor_neighbours.h"
#include "frame/game.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "services/m_view.h"
#include "pc_data_objects.h"
#include "pc_gx_screen.h"
#include "pc_port_menus.h"
#include "graphics/sys_math3d.h"

#include <cmath>
#include <cstring>

// The port's own constants: at the middle indexes the eye stands 180 above
// and 260 behind the player, which shows the player's block.
const Camera2_data camera2_data_default = {
    {{296.0f, 316.23f, 340.0f}, {296.0f, 316.23f, 340.0f}, {296.0f, 316.23f, 340.0f}},
    {{28.0f, 34.695f, 42.0f}, {28.0f, 34.695f, 42.0f}, {28.0f, 34.695f, 42.0f}},
    {-20.0f, 0.0f, 20.0f},
    0.0f,
    0.0f,
    30.0f,
    30.0f,
    3200.0f,
    0.3f,
    160.0f,
    20.0f,
    200.0f,
    20.0f,
    0.5f,
    30,
    30,
};
// The functions below read their tuning values from this writable copy, while camera2_data_default
// stays const and keeps the starting values.
Camera2_data camera2_data = camera2_data_default;
PC_DATA_OBJECT(camera2_data);

// live_camera and live_play are set together and cleared together, so a non-null live_camera means
// that live_play is set too.
static Camera2* live_camera = nullptr;
static Game_play* live_play = nullptr;

// The live camera is the one of the running play scene: a play record that
// is no longer the running game (freed without its cleanup, say) is never
// read through it.
Camera2* Camera2_live(void) {
    // The last test compares addresses and does not read the play record, so it holds even when
    // that record has been freed.
    if (live_camera == nullptr || gamePT == nullptr || gamePT != &live_play->game) return nullptr;
    return live_camera;
}

// ---- small helpers -----------------------------------------------------------------

static bool finite(const xyz_t& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Searches the actor lists for the address and never reads through the pointer under test, so a
// stale pointer can be passed. A null pointer counts as not alive.
static bool actor_alive(Game_play* play, const Actor* actor) {
    if (actor == nullptr) return false;
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (const Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
    }
    return false;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range run past the ends.
static xyz_t lerp(const xyz_t& a, const xyz_t& b, f32 t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

static f32 dist(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

static constexpr f32 DEG = 3.14159265358979f / 180.0f;

// The eye at distance and pitch from centre, looking along yaw (degrees; 0
// looks down -z, so the eye stands on +z).
static xyz_t eye_from(const xyz_t& center, f32 yaw_deg, f32 pitch_deg, f32 distance) {
    // At yaw 0, pitch 34.695 and distance 316.23 the eye stands about 180 above the centre and 260
    // from it on +z. At yaw 90 the flat part goes to -x, so the camera looks down +x.
    const f32 yaw = yaw_deg * DEG, pitch = pitch_deg * DEG;
    const f32 flat = distance * std::cos(pitch);
    return {center.x - std::sin(yaw) * flat, center.y + distance * std::sin(pitch), center.z + std::cos(yaw) * flat};
}

// The normal mode's tables have three entries per index, so an index outside 0..2 is pulled to the
// nearest end instead of reading past them.
static s32 clamp_index(s32 i) { return i < 0 ? 0 : i > 2 ? 2 : i; }

// The point the normal camera follows: the player, else the scene's start.
static xyz_t follow_point(Game_play* play) {
    // Falls back in order: the player actor, then the scene's player data, then the stored door
    // position. This gives Init_Camera2 a centre even when no player actor exists yet.
    xyz_t p = {0.0f, 0.0f, 0.0f};
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) {
        p = player->world.position;
    } else if (play->player_data != nullptr) {
        p = {(f32)play->player_data->position.x, (f32)play->player_data->position.y,
             (f32)play->player_data->position.z};
    } else {
        p = {(f32)common_data.door_data.pos[0], (f32)common_data.door_data.pos[1], (f32)common_data.door_data.pos[2]};
    }
    // The height is added after the choice, so the three sources are raised alike.
    p.y += camera2_data.center_height;
    return p;
}

// Writes the three lens values and leaves eye and centre alone, so callers set those themselves.
static void lens_default(Camera2_view* v) {
    v->fovy = camera2_data.fovy;
    v->near_clip = camera2_data.near_clip;
    v->far_clip = pc_portrait_far_view() ? 3600.0f : camera2_data.far_clip;
}

static void normal_target(Game_play* play, Camera2_view* v) {
    const Camera2& c = play->camera;
    // The first index picks the heading and the tables' row, the second the tables' column. Both
    // are clamped here because the stored values are used as they come.
    const s32 h = clamp_index(c.normal_index[0]), t = clamp_index(c.normal_index[1]);
    v->center = follow_point(play);
    f32 distance = camera2_data.normal_distance[h][t];
    f32 pitch = camera2_data.normal_pitch_deg[h][t];
    if (pc_portrait_layout()) {
        // The view direction's first angle points down by the pitch: the
        // upright layout lowers it (steeper) and comes closer.
        s16 angles[3] = {static_cast<s16>(std::lround(-pitch * 65536.0f / 360.0f)), 0, 0};
        // The call works on distance and angles in place. Angles count 65536 to a turn, so a pitch
        // of 34.695 degrees goes in as -6316, and the next line undoes both the scale and the
        // sign.
        pc_portrait_camera(&distance, angles, common_data.field_type != 0);
        pitch = -static_cast<f32>(angles[0]) * 360.0f / 65536.0f;
    }
    v->eye = eye_from(v->center, camera2_data.yaw_deg + camera2_data.heading_deg[h], pitch, distance);
    lens_default(v);
}

// Taken when the priority reaches the required one, which it becomes.
static bool take(Game_play* play, s32 mode, s32 priority) {
    if (play == nullptr) return false;
    Camera2& c = play->camera;
    // An equal priority is enough: with 5 required, a request at 4 is refused and one at 5 is
    // taken. A refused request leaves the camera untouched. Since take can only raise the
    // requirement, lowering it needs Camera2_change_priority.
    if (priority < c.required_priority) return false;
    c.required_priority = priority;
    // A mode that frames actors sets them afresh; others must not keep them.
    c.talk = {};
    c.main_index = mode;
    c.requested_index = mode;
    // Clearing this holds back talk culling until Camera2_process finds the view close to the new
    // target.
    c.reached = 0;
    return true;
}

// Trapezoid progress 0..1 after frame of total frames, accelerating over
// accel frames and braking over brake frames (clamped to the total).
static f32 trapezoid(s32 frame, s32 total, s32 accel, s32 brake) {
    // An empty move counts as finished, so a move of 0 frames shows its end view at once. This
    // test must come before the frame <= 0 test, which would otherwise return the start.
    if (total <= 0 || frame >= total) return 1.0f;
    if (frame <= 0) return 0.0f;
    if (accel < 0) accel = 0;
    if (brake < 0) brake = 0;
    // When the two ramps do not fit they shrink in proportion: total 10 with accel 10 and brake 10
    // becomes 5 and 5. Brake takes the remainder, so rounding cannot leave a gap.
    if (accel + brake > total) {
        const f32 scale = (f32)total / (f32)(accel + brake);
        accel = (s32)(accel * scale);
        brake = total - accel;
    }
    // Speed 1 on the flat part; area of the profile normalises.
    const f32 area = (f32)total - 0.5f * (f32)(accel + brake);
    // Covered distance is the area under the speed profile so far. With total 30 and ramps of 7
    // the whole area is 23: frame 7 has covered 3.5, or about 0.15, and frame 15 has covered 11.5,
    // or exactly 0.5.
    const f32 t = (f32)frame;
    f32 covered;
    // This branch is entered only with accel above 0 and the last one only with brake above 0, so
    // neither division meets a zero ramp.
    if (t < accel) {
        covered = 0.5f * t * t / (f32)accel;
    } else if (t <= total - brake) {
        covered = 0.5f * accel + (t - accel);
    } else {
        const f32 left = (f32)total - t;
        covered = area - 0.5f * left * left / (f32)brake;
    }
    return area > 0.0f ? covered / area : 1.0f;
}

// The lens values are blended along with the two points, so a change of field of view or clip
// distance is gradual as well.
static Camera2_view view_lerp(const Camera2_view& a, const Camera2_view& b, f32 t) {
    Camera2_view v;
    v.eye = lerp(a.eye, b.eye, t);
    v.center = lerp(a.center, b.center, t);
    v.fovy = a.fovy + (b.fovy - a.fovy) * t;
    v.near_clip = a.near_clip + (b.near_clip - a.near_clip) * t;
    v.far_clip = a.far_clip + (b.far_clip - a.far_clip) * t;
    return v;
}

// ---- the frame -----------------------------------------------------------------

void Init_Camera2(Game_play* play) {
    Camera2& c = play->camera;
    // Zeroing also clears started, which makes the first Camera2_process take its target without
    // easing. The fields set below must follow this line, and the normal indexes must be set
    // before normal_target reads them.
    std::memset(&c, 0, sizeof(c));
    c.main_index = CAMERA2_MODE_NORMAL;
    c.requested_index = CAMERA2_MODE_NONE;
    c.required_priority = 0;
    c.normal_index[0] = c.normal_index[1] = 1;
    c.up = {0.0f, 1.0f, 0.0f};
    normal_target(play, &c.target);
    // The view is filled here so that the getters and the listener have a usable position before
    // the first processed frame.
    c.now = c.target;
    c.mic = c.now.center;
    c.normal_state = 4096;
    live_camera = &c;
    live_play = play;
}

// Cleaning up a play scene that is not the live one changes nothing, so a late cleanup cannot drop
// the camera of the scene that replaced it. A null play clears the pair whatever it holds.
void Camera2_cleanup(Game_play* play) {
    if (play == nullptr || live_play == play) {
        live_camera = nullptr;
        live_play = nullptr;
    }
}

void Camera2_draw(Game_play*) {}

// update_culling only ever sets talk_hidden, so this pass over the actor lists is what makes
// hidden actors visible again.
void Camera2_ClearActorTalking_Cull(Game_play* play) {
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) a->talk_hidden = 0;
    }
}

static bool talk_mode(s32 mode) {
    return mode == CAMERA2_MODE_TALK || mode == CAMERA2_MODE_CUSTOM_TALK || mode == CAMERA2_MODE_STAFF_ROLL;
}

// The talk framing of two points: centred between them, the eye on the
// present side at the talk distance plus their spread.
static void talk_target(Game_play* play, const xyz_t& a, const xyz_t& b, f32 extra_pitch, Camera2_view* v) {
    const Camera2& c = play->camera;
    // An actor framed alone is passed as both points, which makes the centre its own place and the
    // spread 0.
    v->center = lerp(a, b, 0.5f);
    v->center.y += camera2_data.center_height;
    const f32 spread = dist(a, b);
    // Keep the heading the camera has; from the eye toward the centre.
    const f32 yaw_deg = 180.0f - (f32)c.angle_y * (360.0f / 65536.0f);
    v->eye = eye_from(v->center, yaw_deg, camera2_data.talk_pitch_deg + extra_pitch,
                      camera2_data.talk_distance + spread);
    lens_default(v);
}

// The wade keeps the eye's offset from the start. Where that start was not
// already the upright layout's view (the layout turned upright during the
// crossing, or the wade took over from another mode), the offset gets the
// upright camera as the normal mode does: closer and steeper, its heading
// kept.
static xyz_t upright_offset(const xyz_t& offset) {
    const f32 flat = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    f32 distance = std::sqrt(flat * flat + offset.y * offset.y);
    // Written as a negated test so that a NaN distance is returned unchanged too, as is a zero
    // offset, which has no direction to keep.
    if (!(distance > 0.0f)) return offset;
    const f32 pitch = std::atan2(offset.y, flat) / DEG;
    s16 angles[3] = {static_cast<s16>(std::lround(-pitch * 65536.0f / 360.0f)), 0, 0};
    pc_portrait_camera(&distance, angles, common_data.field_type != 0);
    const f32 p = -static_cast<f32>(angles[0]) * 360.0f / 65536.0f * DEG;
    const f32 new_flat = distance * std::cos(p);
    // kx and kz are the offset's horizontal direction at length 1, which keeps the heading. An eye
    // straight above the centre has none, so +z is used.
    const f32 kx = flat > 0.0f ? offset.x / flat : 0.0f, kz = flat > 0.0f ? offset.z / flat : 1.0f;
    return {kx * new_flat, distance * std::sin(p), kz * new_flat};
}

static void mode_target(Game_play* play) {
    Camera2& c = play->camera;
    Camera2_view* v = &c.target;
    // Works out this frame's wanted view into c.target. A case that breaks early leaves the
    // previous target in place. An unknown mode is handled as the normal one.
    switch (c.main_index) {
        case CAMERA2_MODE_NORMAL:
        default:
            normal_target(play, v);
            break;
        case CAMERA2_MODE_WADE: {
            // The count moves before it is used: of 10 frames the first shows 0.1 of the way and
            // the tenth the goal, where the view then stays. With 0 frames the goal is reached on
            // the first pass.
            if (c.wade.frame < c.wade.frames) c.wade.frame++;
            if (c.wade.frame >= c.wade.frames) {
                v->center = c.wade.goal;
            } else {
                v->center = lerp(c.wade.start_center, c.wade.goal, (f32)c.wade.frame / (f32)c.wade.frames);
            }
            xyz_t offset = {c.wade.start_eye.x - c.wade.start_center.x, c.wade.start_eye.y - c.wade.start_center.y,
                            c.wade.start_eye.z - c.wade.start_center.z};
            if (pc_portrait_layout() && !c.wade.upright) offset = upright_offset(offset);
            v->eye = {v->center.x + offset.x, v->center.y + offset.y, v->center.z + offset.z};
            lens_default(v);
            break;
        }
        case CAMERA2_MODE_TALK:
        case CAMERA2_MODE_CUSTOM_TALK:
        case CAMERA2_MODE_STAFF_ROLL: {
            Actor* a = c.talk.actors[0];
            Actor* b = c.talk.actors[1];
            // Actors can go away during a talk. Clearing the stored pointer as well as the local
            // one matters because update_culling reads the same slots later in the frame without
            // checking them.
            if (!actor_alive(play, a)) a = c.talk.actors[0] = nullptr;
            if (!actor_alive(play, b)) b = c.talk.actors[1] = nullptr;
            if (a == nullptr && b == nullptr && !c.talk.has_point) break;  // keep the last target
            // The test above guarantees that b is set when a is null and there is no point. For
            // the second place a fixed point wins over actor b.
            const xyz_t pa = a != nullptr ? a->world.position : (c.talk.has_point ? c.talk.point : b->world.position);
            const xyz_t pb = c.talk.has_point ? c.talk.point : (b != nullptr ? b->world.position : pa);
            f32 extra = 0.0f;
            // Talkers at different heights are seen from steeper above: a difference of 40 adds 10
            // degrees of pitch.
            if (c.main_index == CAMERA2_MODE_CUSTOM_TALK) extra = std::fabs(pa.y - pb.y) * 0.25f;
            talk_target(play, pa, pb, extra, v);
            break;
        }
        case CAMERA2_MODE_SIMPLE:
            *v = c.simple.view;
            break;
        case CAMERA2_MODE_ITEM:
            v->center = follow_point(play);
            v->eye = eye_from(v->center, camera2_data.yaw_deg, camera2_data.normal_pitch_deg[1][1],
                              camera2_data.item_distance);
            lens_default(v);
            break;
        case CAMERA2_MODE_LOCK:
            *v = c.lock.view;
            break;
        case CAMERA2_MODE_DOOR: {
            Actor* door = c.talk.actors[0];
            // Once the door is gone its slot is emptied and the last target stays, so the view
            // holds instead of reading a removed actor.
            if (!actor_alive(play, door)) {
                c.talk.actors[0] = nullptr;
                break;
            }
            v->center = door->world.position;
            v->center.y += camera2_data.center_height;
            v->eye = eye_from(v->center, camera2_data.yaw_deg, camera2_data.normal_pitch_deg[1][1],
                              camera2_data.normal_distance[1][1]);
            lens_default(v);
            break;
        }
        case CAMERA2_MODE_DEMO:
        case CAMERA2_MODE_INTER: {
            auto& in = c.inter;
            // Reversing runs the same count back to 0, so the view returns along its own path and
            // rests on the start view. The count stops at both ends.
            if (in.reverse) {
                if (in.frame > 0) in.frame--;
            } else if (in.frame < in.frames) {
                in.frame++;
            }
            // At the two ends the stored views are copied whole, so the move finishes exactly on
            // them and not on a rounded blend.
            const f32 t = trapezoid(in.frame, in.frames, in.accel, in.brake);
            *v = t >= 1.0f ? in.end : t <= 0.0f ? in.start : view_lerp(in.start, in.end, t);
            break;
        }
        case CAMERA2_MODE_FISHING:
            v->center = lerp(c.fishing.from, c.fishing.to, 0.5f);
            // The eye backs off by half the length between the two points: 100 apart adds 50 to
            // the distance.
            v->eye = eye_from(v->center, camera2_data.yaw_deg, camera2_data.normal_pitch_deg[1][1],
                              camera2_data.normal_distance[1][1] + dist(c.fishing.from, c.fishing.to) * 0.5f);
            lens_default(v);
            break;
        case CAMERA2_MODE_FISHING_RETURN:
            v->center = c.fishing.from;
            v->eye = eye_from(v->center, camera2_data.yaw_deg, camera2_data.normal_pitch_deg[1][1],
                              camera2_data.normal_distance[1][1]);
            lens_default(v);
            break;
    }
}

// Modes that move on their own frame count take the target as it is.
static bool eases(s32 mode) {
    // Easing on top of a frame count would make the view trail behind it and still be short of the
    // goal on the last frame.
    switch (mode) {
        case CAMERA2_MODE_WADE:
        case CAMERA2_MODE_DEMO:
        case CAMERA2_MODE_INTER:
            return false;
        default:
            return true;
    }
}

static bool view_ok(const Camera2_view& v) {
    // Eye and centre must also be apart, because a view of zero length has no direction to look
    // in.
    return finite(v.eye) && finite(v.center) && std::isfinite(v.fovy) && std::isfinite(v.near_clip) &&
           std::isfinite(v.far_clip) && dist(v.eye, v.center) > 0.0f;
}

// The staff roll is a talk mode but is not listed here, so it hides no actors.
static bool culls(s32 mode) {
    return mode == CAMERA2_MODE_TALK || mode == CAMERA2_MODE_SIMPLE || mode == CAMERA2_MODE_ITEM ||
           mode == CAMERA2_MODE_DOOR || mode == CAMERA2_MODE_CUSTOM_TALK;
}

static void update_culling(Game_play* play) {
    Camera2& c = play->camera;
    // The record is emptied before the early return, so an area from an earlier frame does not
    // stay active once the mode changes or the view moves off again.
    c.culling.active = 0;
    c.culling.talk_actors[0] = c.culling.talk_actors[1] = nullptr;
    if (!culls(c.main_index) || !c.reached) return;
    // Modes without talkers keep both points on the view's centre, which gives an area of width 0
    // from the eye to that centre.
    xyz_t a = c.now.center, b = c.now.center;
    if (talk_mode(c.main_index)) {
        Actor* ta = c.talk.actors[0];
        Actor* tb = c.talk.actors[1];
        if (ta != nullptr) a = ta->world.position;
        if (c.talk.has_point) {
            b = c.talk.point;
        } else if (tb != nullptr) {
            b = tb->world.position;
        } else {
            b = a;
        }
        if (ta == nullptr && tb == nullptr && !c.talk.has_point) a = b = c.now.center;
        c.culling.talk_actors[0] = ta;
        c.culling.talk_actors[1] = tb;
    }
    c.culling.area_start = c.now.eye;
    c.culling.area_end = lerp(a, b, 0.5f);
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    // This is the full horizontal distance between the two points, with height left out: talkers
    // 60 apart give 60.
    c.culling.half_width = std::sqrt(dx * dx + dz * dz);
    // Camera2_CheckEnterCullingArea is given just a position and a margin, so the culling record
    // is completed before the loop calls it.
    c.culling.active = 1;

    Actor* player = get_player_actor_withoutCheck(play);
    // The field's part holds the drawers of the ground and the rooms: each
    // stands for the whole scene, the field's at the player's own place,
    // not for a thing between the eye and the talkers. Hiding one would
    // leave the floor black behind the talkers.
    for (s32 part = ACTOR_PART_FG + 1; part < ACTOR_PART_NUM; part++) {
        for (Actor* actor = play->actor_info.list[part].head; actor != nullptr; actor = actor->next) {
            // The player and the framed actors are the subject of the shot and must stay visible
            // even when they stand inside the area.
            if (actor == player || actor == c.culling.talk_actors[0] || actor == c.culling.talk_actors[1]) continue;
            if (Camera2_CheckEnterCullingArea(actor->world.position.x, actor->world.position.z,
                                              camera2_data.cull_margin)) {
                actor->talk_hidden = 1;
            }
        }
    }
}

static void update_normal_state(Game_play* play) {
    Camera2& c = play->camera;
    // 4096 is bit 12, which the value built below never uses, so it stands apart as the answer for
    // other scenes and other modes.
    if ((play->scene_no != 38 && play->scene_no != 39) || c.main_index != CAMERA2_MODE_NORMAL) {
        c.normal_state = 4096;
        return;
    }
    const s32 h = clamp_index(c.normal_index[0]), t = clamp_index(c.normal_index[1]);
    const s32 moving = c.reached ? 0 : 1;
    // Each index sets one of three bits, in a separate group for resting and moving. With both
    // indexes at 1, a view at rest gives 0x02 | 0x80 = 0x82 and a moving one 0x10 | 0x400 = 0x410.
    c.normal_state = (moving ? 0x08 << h : 0x01 << h) | (moving ? 0x200 << t : 0x40 << t);
}

void Camera2_process(Game_play* play) {
    Camera2& c = play->camera;
    // A play scene processed while another one, or none, is live becomes the live one, so
    // Camera2_live follows the scene that is running.
    if (live_play != play) {
        live_camera = &c;
        live_play = play;
    }
    const Camera2_view previous = c.now;
    mode_target(play);
    if (!view_ok(c.target)) {
        // A target that cannot be looked at leaves the view where it was.
        c.target = previous;
    }
    // The view jumps to the target on the first frame, in the modes with their own frame count,
    // and in a lock without morph.
    if (!c.started || !eases(c.main_index) || (c.main_index == CAMERA2_MODE_LOCK && !c.lock.morph)) {
        c.now = c.target;
    } else {
        // Each call covers a fixed share of what is left: with an ease of 0.3 a gap of 100 becomes
        // 70, then 49. The gap only shrinks, which is why reached is judged by a tolerance.
        c.now = view_lerp(c.now, c.target, camera2_data.ease);
    }
    // Falls back to the last shown view, or to the target when nothing has been shown yet.
    if (!view_ok(c.now)) c.now = c.started ? previous : c.target;
    if (!view_ok(c.now)) {
        // Nothing sensible yet: stand back from the centre.
        c.now.eye = eye_from(c.now.center, 0.0f, 45.0f, 100.0f);
    }
    c.started = 1;
    // Both the eye and the centre have to be close; a view that has turned but not yet travelled
    // does not count as reached.
    c.reached = dist(c.now.eye, c.target.eye) <= camera2_data.reach_epsilon &&
                dist(c.now.center, c.target.center) <= camera2_data.reach_epsilon;

    // The view nudges an eye straight above the centre; the camera keeps its own.
    xyz_t eye = c.now.eye;
    setLookAtView(&play->view, &eye, &c.now.center, &c.up);
    setPerspectiveView(&play->view, c.now.fovy, c.now.near_clip, c.now.far_clip);
    // Taken from the final view of this frame, so it must come after the fallbacks above. The next
    // talk target reads it to keep its heading.
    c.angle_y = atans_table(c.now.center.z - c.now.eye.z, c.now.center.x - c.now.eye.x);
    c.mic = c.now.center;
    // This has to follow the update of reached and now, since the culling area is built from them.
    update_culling(play);
    update_normal_state(play);
    // The timer stands still while another mode runs and stops at 0.
    if (c.main_index == CAMERA2_MODE_NORMAL && c.normal_change_timer > 0) c.normal_change_timer--;
    c.requested_index = CAMERA2_MODE_NONE;
    c.frame_counter++;
}

// ---- requests ------------------------------------------------------------------

void Camera2_change_priority(Game_play* play, s32 priority) {
    // Sets the requirement without comparing, so it can lower it and let weaker requests through
    // again.
    if (play != nullptr) play->camera.required_priority = priority;
}

s32 Camera2_Check_main_index(Game_play* play, s32 mode) {
    return play != nullptr && play->camera.main_index == mode ? 1 : 0;
}

s32 Camera2_request_main_normal(Game_play* play, s32, s32 priority) {
    return take(play, CAMERA2_MODE_NORMAL, priority) ? 1 : 0;
}

s32 Camera2_request_main_wade(Game_play* play, const xyz_t* target, s32 priority, s32 frames) {
    // Checked before take, so a bad target leaves the running mode and its priority as they were.
    if (target == nullptr || !finite(*target)) return 0;
    // Only the normal mode's view is built with the upright camera.
    const bool upright = play != nullptr && pc_portrait_layout() && play->camera.main_index == CAMERA2_MODE_NORMAL;
    // upright is worked out above because take overwrites main_index with the wade mode.
    if (!take(play, CAMERA2_MODE_WADE, priority)) return 0;
    Camera2& c = play->camera;
    c.wade.upright = upright ? 1 : 0;
    // The crossing starts from the view on screen, so it begins without a jump. mode_target keeps
    // the distance between these two points for the whole move.
    c.wade.start_eye = c.now.eye;
    c.wade.start_center = c.now.center;
    c.wade.goal = *target;
    c.wade.frames = frames < 0 ? 0 : frames;
    c.wade.frame = 0;
    return 1;
}

s32 Camera2_request_main_simple(Game_play* play, const xyz_t* eye, const xyz_t* center, s32, s32 priority,
                                s16 angle) {
    if (eye == nullptr || center == nullptr) return 0;
    if (!take(play, CAMERA2_MODE_SIMPLE, priority)) return 0;
    Camera2& c = play->camera;
    c.simple.view.eye = *eye;
    c.simple.view.center = *center;
    // mode_target copies the stored view whole, so its lens must be filled in here.
    lens_default(&c.simple.view);
    c.simple.angle = angle;
    return 1;
}

s32 Camera2_request_main_simple_fishing(Game_play* play, const xyz_t* from, const xyz_t* to, s32 priority) {
    if (from == nullptr || to == nullptr) return 0;
    if (!take(play, CAMERA2_MODE_FISHING, priority)) return 0;
    play->camera.fishing.from = *from;
    play->camera.fishing.to = *to;
    return 1;
}

s32 Camera2_request_main_simple_fishing_return(Game_play* play, const xyz_t* from, s32 priority) {
    if (from == nullptr) return 0;
    if (!take(play, CAMERA2_MODE_FISHING_RETURN, priority)) return 0;
    // The return mode frames this one point, so the second one is left as it was.
    play->camera.fishing.from = *from;
    return 1;
}

s32 Camera2_request_main_item(Game_play* play, s32 priority) {
    return take(play, CAMERA2_MODE_ITEM, priority) ? 1 : 0;
}

s32 Camera2_request_main_door(Game_play* play, Actor* door, s32 priority) {
    // A null door is accepted: the mode is taken, and mode_target then keeps the last target.
    if (!take(play, CAMERA2_MODE_DOOR, priority)) return 0;
    play->camera.talk = {};
    play->camera.talk.actors[0] = door;
    return 1;
}

s32 Camera2_request_main_lock(Game_play* play, const xyz_t* center, const xyz_t* eye, f32 fovy, s32 morph,
                              f32 near_clip, f32 far_clip, s32 priority) {
    if (center == nullptr || eye == nullptr) return 0;
    if (!take(play, CAMERA2_MODE_LOCK, priority)) return 0;
    Camera2& c = play->camera;
    // The view's order is eye, then centre, the reverse of this function's parameters. The
    // caller's own lens values are used here in place of the defaults.
    c.lock.view = {*eye, *center, fovy, near_clip, far_clip};
    c.lock.morph = morph;
    c.lock.priority = priority;
    return 1;
}

static s32 request_talk(Game_play* play, s32 mode, Actor* a, Actor* b, s32 priority) {
    if (!take(play, mode, priority)) return 0;
    // The actors are stored after take, which empties the talk record.
    play->camera.talk = {};
    play->camera.talk.actors[0] = a;
    play->camera.talk.actors[1] = b;
    return 1;
}

s32 Camera2_request_main_talk(Game_play* play, Actor* player, Actor* speaker, s32 priority) {
    return request_talk(play, CAMERA2_MODE_TALK, player, speaker, priority);
}

s32 Camera2_request_main_talk_pos(Game_play* play, Actor* actor, const xyz_t* pos, s32 priority) {
    if (play == nullptr || pos == nullptr) return 0;
    Camera2& c = play->camera;
    // Asking again for the same actor and the very same point returns 0 and changes nothing.
    // Filing it anew each frame would clear reached and so keep interrupting the culling. Callers
    // cannot tell this 0 from a refusal.
    if (c.main_index == CAMERA2_MODE_TALK && c.talk.has_point && c.talk.actors[0] == actor && c.talk.point.x == pos->x &&
        c.talk.point.y == pos->y && c.talk.point.z == pos->z) {
        return 0;
    }
    if (!request_talk(play, CAMERA2_MODE_TALK, actor, nullptr, priority)) return 0;
    // The point is set last because request_talk empties the record that holds it.
    c.talk.point = *pos;
    c.talk.has_point = 1;
    return 1;
}

s32 Camera2_request_main_needlework_talk(Game_play* play, Actor* other, Actor* speaker, s32 priority) {
    // The speaker goes into the first slot here, whereas Camera2_request_main_talk puts the player
    // there.
    return request_talk(play, CAMERA2_MODE_CUSTOM_TALK, speaker, other, priority);
}

// The staff roll's type is its priority (callers give 5).
s32 Camera2_request_main_staff_roll(Game_play* play, Actor* player, Actor* actor, s32 type, s32 kind, s32 param) {
    if (!request_talk(play, CAMERA2_MODE_STAFF_ROLL, player, actor, type)) return 0;
    play->camera.talk.item = type;
    play->camera.talk.kind = kind;
    play->camera.talk.param = param;
    return 1;
}

static void start_inter(Camera2& c, const Camera2_view& end, s32 frames, s32 accel, s32 brake) {
    // Starts from the view on screen, so a move that interrupts another one continues from where
    // that one had got to.
    c.inter.start = c.now;
    c.inter.end = end;
    c.inter.frames = frames < 0 ? 0 : frames;
    c.inter.accel = accel;
    c.inter.brake = brake;
    c.inter.frame = 0;
    c.inter.reverse = 0;
}

s32 Camera2_request_main_demo_fromNowPos(Game_play* play, const xyz_t* center, const s_xyz* direction, s32 priority,
                                         f32 distance, s32 frames, s32 accel, s32 brake) {
    if (center == nullptr || direction == nullptr || !finite(*center) || !std::isfinite(distance)) return 0;
    if (!take(play, CAMERA2_MODE_DEMO, priority)) return 0;
    Camera2& c = play->camera;
    Camera2_view end;
    end.center = *center;
    // The direction's x angle tilts the eye up, its y angle turns it round.
    const f32 pitch = sin_s(direction->x), flat = cos_s(direction->x);
    end.eye = {center->x + sin_s(direction->y) * flat * distance, center->y + pitch * distance,
               center->z + cos_s(direction->y) * flat * distance};
    end.fovy = c.now.fovy;
    end.near_clip = c.now.near_clip;
    end.far_clip = c.now.far_clip;
    start_inter(c, end, frames, accel, brake);
    return 1;
}

s32 Camera2_request_main_demo_fromNowPos2(Game_play* play, const xyz_t* target, s32 priority) {
    if (target == nullptr || !finite(*target)) return 0;
    if (!take(play, CAMERA2_MODE_DEMO, priority)) return 0;
    Camera2& c = play->camera;
    Camera2_view end = c.now;
    end.center = *target;
    // The eye keeps its present offset from the centre, so the camera slides to the target without
    // turning or changing distance.
    end.eye = {target->x + c.now.eye.x - c.now.center.x, target->y + c.now.eye.y - c.now.center.y,
               target->z + c.now.eye.z - c.now.center.z};
    const s32 frames = camera2_data.demo2_frames;
    // The ramps are whole frames: a quarter of 30 gives 7.
    start_inter(c, end, frames, frames / 4, frames / 4);
    return 1;
}

// Always taken, at the priority that is required now.
s32 Camera2_request_BuySikimono_WallPaper(Game_play* play, const xyz_t* center, const xyz_t* eye) {
    if (play == nullptr || center == nullptr || eye == nullptr) return 0;
    Camera2& c = play->camera;
    // Passing the required priority back always satisfies take, so its result needs no test.
    take(play, CAMERA2_MODE_INTER, c.required_priority);
    Camera2_view end = c.now;
    end.center = *center;
    end.eye = *eye;
    // Without ramps the speed is constant: halfway through the frames the view is halfway along.
    start_inter(c, end, camera2_data.inter_frames, 0, 0);
    return 1;
}

void Camera2_Inter_set_reverse_mode(Game_play* play) {
    if (play == nullptr) return;
    Camera2& c = play->camera;
    // The inter record drives these two modes alone. The mode itself does not change, so after the
    // way back the start view holds until another request is taken.
    if (c.main_index == CAMERA2_MODE_INTER || c.main_index == CAMERA2_MODE_DEMO) c.inter.reverse = 1;
}

// ---- getters -----------------------------------------------------------------------

static Camera2* camera_of(Game* game) {
    // A non-null game is read as the head of a Game_play, so callers must pass the game of a play
    // scene. Null asks for the live camera.
    if (game != nullptr) return &reinterpret_cast<Game_play*>(game)->camera;
    return Camera2_live();
}

static xyz_t zero_vector;

s16 getCamera2AngleY(Game* game) {
    const Camera2* c = camera_of(game);
    return c != nullptr ? c->angle_y : 0;
}

xyz_t* Camera2_getCenterPos_p(Game* game) {
    Camera2* c = camera_of(game);
    if (c != nullptr) return &c->now.center;
    // Callers get a writable pointer, so the shared vector is zeroed again on each use. The same
    // holds for Camera2_getEyePos_p.
    zero_vector = {0.0f, 0.0f, 0.0f};
    return &zero_vector;
}

xyz_t* Camera2_getEyePos_p(Game* game) {
    Camera2* c = camera_of(game);
    if (c != nullptr) return &c->now.eye;
    zero_vector = {0.0f, 0.0f, 0.0f};
    return &zero_vector;
}

// The listener lives as long as the play scene; whatever game asks (the
// sound layer passes the running one, which may be another scene), the live
// camera answers.
xyz_t* Camera2_getMicPos_p(Game*) {
    // Static storage starts at zero and outlives the call, so the sound layer gets a valid
    // position even when no play scene is live.
    static xyz_t no_mic;
    Camera2* c = Camera2_live();
    if (c != nullptr) return &c->mic;
    return &no_mic;
}

s32 Camera2NormalState_get(Game_play* play) {
    const Camera2* c = play != nullptr ? &play->camera : Camera2_live();
    // Without a camera the answer is the same 4096 that update_normal_state gives outside the
    // normal mode.
    return c != nullptr ? c->normal_state : 4096;
}
