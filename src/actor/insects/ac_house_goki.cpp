// The house cockroach's states: running away, jumping at the player, waiting,
// wandering, and dead.
#include "ac_house_goki.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_cockroach.h"
#include "field/m_field_info.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>
#include <cstdint>

// Runs one roach as a machine of five states. Each frame aHG_actor_move moves it, settles walls
// and floor, counts down both timers, tests for death and then calls the current action. The
// actions steer through speed, heading and vertical velocity, so what they set shows in the next
// frame's move. States change through aHG_setupAction, whose init prepares the new state, except
// that waiting takes its timer from the state before it. The floor is home.position.y throughout,
// and landing and being stepped on are both tested by exact equality with it.
alignas(16) Gfx act_m_house_goki1T_model[32] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(act_m_house_goki1T_model);
alignas(16) Gfx act_m_house_goki2T_model[32] = {{static_cast<u64>(0xDF000000u), 0}};
PC_DATA_OBJECT(act_m_house_goki2T_model);

namespace {

constexpr u16 kThreshold = 0xFE1E;
// Spans bits 6 to 10, so it takes in the three wall bits below but not the column bits: running
// away ignores columns, while wandering turns at them.
constexpr u32 kWallAny = 0x07C0u;
constexpr u32 kWallAhead = 0x0080u;
constexpr u32 kWallSide4 = 0x0100u;
constexpr u32 kWallSide8 = 0x0200u;
constexpr u32 kColumnAhead = 0x0004u;
constexpr u32 kColumnSides = 0x0008u | 0x0010u;
constexpr u32 kPinched = (1u << 24) | (1u << 25);

// A number to tell one roach's looping sound from another's; the address is cut to 32 bits, so it
// must not be turned back into a pointer.
s32 sound_key(const House_goki_actor* goki) { return static_cast<s32>(reinterpret_cast<uintptr_t>(goki)); }

void face(Actor* a, s16 angle) {
    a->world.angle.y = angle;
    a->shape_info.rot.y = angle;
}

// Gives base to twice base in timer units. Timers lose 0.5 a frame, so a base of 20 lasts about 40
// to 80 frames.
f32 rnd_time(f32 base) { return base + base * fqrand(); }

// A missing player counts as standing still, so the roach neither flees from one nor is stepped on
// by one.
bool player_moving(const Actor* player) { return player != nullptr && std::fabs(player->speed) >= 0.008f; }

bool player_check(const House_goki_actor* goki, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    return player_moving(player) && goki->actor.player_dist_xz < 60.0f;
}

// The heading set here is a fixed world direction, not a turn relative to the old one, so calling
// it on every frame spent on the threshold does no harm.
bool check_threshold(House_goki_actor* goki) {
    const u16* item = mFI_GetUnitFG(goki->actor.world.position);
    if (item == nullptr || *item != kThreshold) return false;
    face(&goki->actor, static_cast<s16>(0x8000));
    return true;
}

void decide_next_idle(House_goki_actor* goki, Game_play* play) {
    // Must be set before the switch, since wait_init leaves the timer alone; move_init draws its
    // own.
    goki->timer = rnd_time(5.0f);
    const Actor* player = get_player_actor_withoutCheck(play);
    const bool far = player == nullptr || goki->actor.player_dist_xz >= 60.0f;
    // Wandering needs all three: the first 21 frames of each hundred, an even chance, and no
    // player within 60. Otherwise the roach waits again, and wait_init turns it away from the
    // player once more.
    if (play->frame_counter % 100 <= 20 && fqrand() >= 0.5f && far) {
        aHG_setupAction(goki, play, aHG_ACT_MOVE);
    } else {
        aHG_setupAction(goki, play, aHG_ACT_WAIT);
    }
}

void loop_sound(House_goki_actor* goki) { sAdo_OngenPos(sound_key(goki), 168, &goki->actor.world.position); }

void away_init(House_goki_actor* goki, Game_play*) {
    goki->timer = rnd_time(20.0f);
    goki->turn_timer = 0.0f;
    goki->turned = 0;
    goki->anime_frame = 0.0f;
    goki->actor.speed = 8.0f;
}

void away(House_goki_actor* goki, Game_play* play) {
    Actor* a = &goki->actor;
    // Resting needs the timer run out, the player still or at least 60 away, and no threshold
    // underfoot in the last frame.
    if (goki->timer <= 0.0f && !goki->turned && !player_check(goki, play)) {
        goki->timer = rnd_time(20.0f);
        aHG_setupAction(goki, play, aHG_ACT_WAIT);
        return;
    }
    if (check_threshold(goki)) {
        goki->turned = 1;
        goki->turn_timer = rnd_time(4.0f);
    } else {
        goki->turned = 0;
        if (goki->turn_timer <= 0.0f) {
            if (a->bg_check.result & kWallAny) {
                const aHG_turn way = aHG_away_bg_hitangle_check_proc(goki, play);
                f32 jump_chance = 0.5f;
                if (way.found) {
                    // Masking the low 14 bits snaps the heading down to a quarter turn, so the
                    // roach runs square to the axes: 0x1000 plus a turn of 0x4000 gives 0x5000,
                    // which becomes 0x4000.
                    const s16 heading = static_cast<s16>((a->world.angle.y + way.angle) & ~0x3FFF);
                    face(a, heading);
                    goki->turn_timer = rnd_time(5.0f);
                    jump_chance = 0.2f;
                }
                // With a way out the jump is less likely, 0.2 against 0.5. Without one, turn_timer
                // stays 0, so the wall is tried and the chance drawn again next frame.
                if (jump_chance > fqrand()) {
                    aHG_setupAction(goki, play, aHG_ACT_JUMP_AWAY);
                    return;
                }
            } else {
                face(a, static_cast<s16>(a->player_angle_y - 0x8000));
            }
        }
    }
    loop_sound(goki);
}

void jump_away_init(House_goki_actor* goki, Game_play*) {
    Actor* a = &goki->actor;
    // The cast leaves 0 or 1, so the roach leaps towards the player but 4096 (22.5 degrees) to one
    // side or the other.
    face(a, static_cast<s16>(a->player_angle_y + 4096 - 8192 * static_cast<s32>(2.0f * fqrand())));
    // Assigned, not added: position_move keeps adding gravity on the floor too, and that gathered
    // fall speed would swallow the leap.
    a->velocity.y = 17.0f;
    a->gravity = -2.0f;
    a->speed = 5.0f;
    sAdo_OngenTrgStart(306, &a->world.position);
}

void jump_away(House_goki_actor* goki, Game_play* play) {
    Actor* a = &goki->actor;
    // True only after landing. The jump is set up after the frame's move, so by the first call
    // here the roach has already risen, and bg_check later puts it back on exactly this height.
    if (a->world.position.y == a->home.position.y) {
        aHG_setupAction(goki, play, aHG_ACT_AWAY);
        return;
    }
    goki->anime_frame += 0.5f;
    if (goki->anime_frame >= 2.0f) goki->anime_frame -= 2.0f;
    // Past the top of the leap the fall is made steeper than the rise.
    if (a->velocity.y < 0.0f) a->gravity = -7.0f;
    check_threshold(goki);
}

void wait_init(House_goki_actor* goki, Game_play*) {
    Actor* a = &goki->actor;
    face(a, static_cast<s16>(a->player_angle_y - 0x8000));
    a->speed = 0.0f;
    goki->anime_frame = 0.0f;
}

void wait(House_goki_actor* goki, Game_play* play) {
    if (player_check(goki, play)) {
        aHG_setupAction(goki, play, aHG_ACT_AWAY);
        return;
    }
    if (goki->timer <= 0.0f) decide_next_idle(goki, play);
}

void move_init(House_goki_actor* goki, Game_play*) {
    Actor* a = &goki->actor;
    goki->timer = rnd_time(5.0f);
    goki->turned = 0;
    // Picks a random point in a square 160 wide around the roach; only its direction is used, not
    // its distance.
    const f32 dx = 80.0f - 160.0f * fqrand();
    const f32 dz = 80.0f - 160.0f * fqrand();
    face(a, atans_table(dz, dx));
    a->speed = 4.0f;
}

void move(House_goki_actor* goki, Game_play* play) {
    Actor* a = &goki->actor;
    if (player_check(goki, play)) {
        aHG_setupAction(goki, play, aHG_ACT_AWAY);
        return;
    }
    const u32 hit = kWallAhead | kWallSide4 | kWallSide8 | kColumnAhead | kColumnSides;
    if (a->bg_check.result & hit) {
        // Turn round once per contact. The roach may still touch the wall next frame, and without
        // the flag it would flip back into it; a frame free of contact clears the flag.
        if (!goki->turned) face(a, static_cast<s16>(a->world.angle.y + 0x8000));
        goki->turned = 1;
    } else {
        if (check_threshold(goki)) goki->timer = rnd_time(5.0f);
        goki->turned = 0;
    }
    if (goki->timer <= 0.0f) {
        decide_next_idle(goki, play);
        return;
    }
    loop_sound(goki);
}

void dead_init(House_goki_actor* goki, Game_play* play) {
    Actor* a = &goki->actor;
    if (Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); ef != nullptr && ef->effect_make_proc) {
        ef->effect_make_proc(94, a->world.position, 1, 0, &play->game, 0, 0, 0);
    }
    // Lowers a count kept outside this actor, so it must happen once per roach; aHG_actor_move
    // ensures that by skipping the death test once the action is DEAD.
    mCkRh_CalcCanLookGokiCount(-1);
    sAdo_OngenTrgStart(91, &a->world.position);
    goki->fade = 255.0f;
    a->speed = 0.0f;
    goki->timer = 40.0f;
}

void dead(House_goki_actor* goki, Game_play*) {
    Actor* a = &goki->actor;
    // Blinks as the timer falls: from 39.5 to 38 bit 1 is set and the roach shows for four frames,
    // from 37.5 to 36 it is clear and the roach is hidden for four.
    goki->alpha = (static_cast<s32>(goki->timer) & 2) == 0 ? 0.0f : goki->fade;
    goki->fade -= 2.5f;
    if (goki->fade < 0.0f) goki->fade = 0.0f;
    a->shape_info.shadow_alpha_rate = 0.0015f * goki->fade;
    if (goki->timer <= 0.0f) Actor_delete(a);
}

struct Action {
    aHG_proc init;
    aHG_proc main;
};
// Indexed by the aHG_ACT_ values, so the order must match that enum.
constexpr Action actions[5] = {
    {away_init, away}, {jump_away_init, jump_away}, {wait_init, wait}, {move_init, move}, {dead_init, dead}};

void position_move(House_goki_actor* goki) {
    Actor* a = &goki->actor;
    a->velocity.x = a->speed * sin_s(a->world.angle.y);
    a->velocity.z = a->speed * cos_s(a->world.angle.y);
    a->velocity.y += a->gravity;
    Actor_position_move(a);
}

void bg_check(House_goki_actor* goki) {
    Actor* a = &goki->actor;
    mCoBG_WallCheckOnly(nullptr, a, 0, 0, 15.0f, 0.0f);
    // The wall check above leaves the floor to this line. Copying the home height, rather than
    // coming close to it, is what lets the equality tests for landing and treading work.
    if (a->world.position.y < a->home.position.y) a->world.position.y = a->home.position.y;
}

void count_down(f32* t) {
    *t -= 0.5f;
    if (*t < 0.0f) *t = 0.0f;
}

void aHG_actor_ct(Actor* actor, Game_play* play) {
    House_goki_actor* goki = reinterpret_cast<House_goki_actor*>(actor);
    // A positive arg asks for a fade-in: from 30, at 3.5 a frame, full opacity comes on the 65th
    // frame, and until then the roach cannot die.
    if (actor->arg > 0) {
        goki->alpha = 30.0f;
    } else {
        actor->arg = 0;
        goki->alpha = 255.0f;
    }
    actor->scale = {0.01f, 0.01f, 0.01f};
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowCircle, 6.0f, 6.0f);
    actor->home.position = actor->world.position;
    actor->gravity = -2.0f;
    if (const Actor* player = get_player_actor_withoutCheck(play); player != nullptr) {
        actor->player_angle_y = search_position_angleY(&actor->world.position, &player->world.position);
    }
    face(actor, static_cast<s16>(actor->player_angle_y - 0x8000));
    aHG_setupAction(goki, play, aHG_ACT_AWAY);
}

void aHG_actor_dt(Actor*, Game_play*) {}

}  // namespace

// An action out of range is ignored and the current state goes on. Callers inside an action return
// straight afterwards, so the old state does not act on the new one's settings.
void aHG_setupAction(House_goki_actor* goki, Game_play* play, s32 action) {
    if (action < aHG_ACT_AWAY || action > aHG_ACT_DEAD) return;
    goki->action = action;
    goki->action_proc = actions[action].main;
    actions[action].init(goki, play);
}

// The angle returned is to be added to the current heading. No way is found when the player is
// missing or within 20, or when neither a side nor the front touches a wall.
aHG_turn aHG_away_bg_hitangle_check_proc(House_goki_actor* goki, Game_play* play) {
    goki->turn_timer = 0.0f;
    const Actor* a = &goki->actor;
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || !(a->player_dist_xz > 20.0f)) return {false, 0};
    const u32 r = a->bg_check.result;
    const bool ahead = (r & kWallAhead) != 0;
    const s16 h = a->world.angle.y;
    if (r & (kWallSide4 | kWallSide8)) {
        // Cancels the heading so that the sum is 0 or a half turn: 0x3000 gets -0x3000 and ends at
        // 0, while -0x3000 gets -0x5000 and ends at -0x8000.
        if (!ahead) return {true, static_cast<s16>(h > 0 ? -h : -h - 0x8000)};
        return {true, static_cast<s16>((r & kWallSide4) ? 0x4000 : 0xC000)};
    }
    if (!ahead) return {false, 0};
    // Of the two ways along the wall, the one that leads further from the player.
    const s16 left = static_cast<s16>(0xC000);
    const s16 right = static_cast<s16>(0x4000);
    // The cast to s16 wraps the difference to the shorter way round. With heading 0 and the player
    // at 0x3000, left is 0x7000 away and right 0x1000, so left wins; a tie also goes left.
    const s32 d_left = std::abs(static_cast<s16>(h + left - a->player_angle_y));
    const s32 d_right = std::abs(static_cast<s16>(h + right - a->player_angle_y));
    return {true, d_left >= d_right ? left : right};
}

s32 aHG_check_dead(House_goki_actor* goki, Game_play* play) {
    Actor* a = &goki->actor;
    const My_Room_clip* room = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (room != nullptr && room->check_danna_kill != nullptr && room->check_danna_kill(&a->world.position)) return 1;
    if (a->bg_check.result & kPinched) return 1;
    const Actor* player = get_player_actor_withoutCheck(play);
    // The height test spares a roach in mid-leap, even with a moving player right beneath it.
    return player_moving(player) && a->player_dist_xz < 9.0f && a->world.position.y == a->home.position.y ? 1 : 0;
}

void aHG_actor_move(Actor* actor, Game_play* play) {
    House_goki_actor* goki = reinterpret_cast<House_goki_actor*>(actor);
    position_move(goki);
    bg_check(goki);
    count_down(&goki->timer);
    count_down(&goki->turn_timer);
    if (goki->action != aHG_ACT_DEAD) {
        goki->alpha += 3.5f;
        if (goki->alpha >= 255.0f) {
            goki->alpha = 255.0f;
            // The switch comes before the action call below, so dead already runs in this same
            // frame.
            if (aHG_check_dead(goki, play)) aHG_setupAction(goki, play, aHG_ACT_DEAD);
        }
    }
    goki->action_proc(goki, play);
}

void aHG_actor_draw(Actor* actor, Game_play* play) {
    House_goki_actor* goki = reinterpret_cast<House_goki_actor*>(actor);
    Graph* graph = play->game.graph;
    THA_GA* xlu = gfx_buf_translucent(graph);
    _texture_z_light_fog_prim_xlu(graph);
    Matrix_translate(actor->world.position.x, actor->world.position.y + 2.0f, actor->world.position.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    Matrix_RotateX(actor->shape_info.rot.x, 1);
    Matrix_RotateY(actor->shape_info.rot.y, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(xlu, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu, 0xFB000000u, 0xFFFFFF00ull | static_cast<u8>(static_cast<s32>(goki->alpha)));
    // Frames from 0 up to 1 show the first model, from 1 up to 2 the second. Only the jump
    // advances the frame, by 0.5, so each pose lasts two frames.
    const Gfx* model = static_cast<s32>(goki->anime_frame) == 0 ? act_m_house_goki1T_model : act_m_house_goki2T_model;
    gfx_buf_append(xlu, 0xDE000000u, gfx_addr(model));
}

Actor_profile House_Goki_Profile = {
    HOUSE_GOKI_PROFILE, ACTOR_PART_BG, 0, 0x10, 0, 369, {}, sizeof(House_goki_actor),
    aHG_actor_ct,       aHG_actor_dt,  aHG_actor_move, aHG_actor_draw, nullptr,
};
// The alias names the linker symbol, which must be defined in this source file; inside a namespace
// the profile's symbol would be mangled and the alias would not resolve.
extern Actor_profile actor_profile_135 __attribute__((alias("House_Goki_Profile")));
