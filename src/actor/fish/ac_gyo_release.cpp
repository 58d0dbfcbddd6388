// The escaping fish shadow and the released fish.
#include "ac_gyo_release.h"
#include "ac_gyoei.h"

#include "actor/field_actors/ac_uki.h"
#include "actors/m_clip.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

// Classes 6 and 7 (the coelacanth, the arapaima, the marlin, the open sea's
// shadow) take class 5's offsets.
const f32 aGYR_hoseix[8] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.5f, 1.5f, 1.5f};
// release_move's shadow pass takes this off the z size while it adds aGYR_hoseix to the x size, so
// raising an entry makes the shadow narrower in z, not wider.
const f32 aGYR_hoseiz[8] = {3.0f, 2.5f, 2.5f, 2.5f, 2.5f, 7.0f, 7.0f, 7.0f};

namespace {

// Steps of the tail animation, held two draws each here and four each in frame_ptn2. release_draw
// halves a value and drops the fraction before it picks the model, so 0 and 1 both give model 0
// and 2 gives model 1.
const u8 frame_ptn1[8] = {1, 1, 0, 0, 2, 2, 0, 0};
const u8 frame_ptn2[16] = {1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0};

bool water_under(const Actor* a) {
    return mCoBG_CheckWaterAttribute(mCoBG_Wpos2BgAttribute_Original(a->world.position)) != 0;
}

// The heading is measured from +z toward +x, which is why z goes in first. release_ct relies on
// the same order when it turns the heading back into x by sine and z by cosine.
s16 flow_heading(xyz_t at) {
    xyz_t flow = {0.0f, 0.0f, 0.0f};
    mCoBG_GetWaterFlow(&flow, mCoBG_Wpos2Attribute(at));
    return atans_table(flow.z, flow.x);
}

// The position is a copy, so lifting it to the surface leaves the caller's actor where it is.
// Without the effect clip nothing is shown and the caller carries on.
void ripple(Game_play* play, xyz_t at, s32 kind) {
    Effect_clip* ef = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (ef == nullptr || ef->effect_make_proc == nullptr) return;
    const s16 flow = flow_heading(at);
    at.y = mCoBG_GetWaterHeight(at);
    ef->effect_make_proc(69, at, 1, flow, &play->game, 0, static_cast<s16>(kind), 0);
}

// The play's block numbers are narrowed to s8 before the compare, the same cast release_move uses
// when it creates the shadow.
bool off_current_block(const Actor* a, const Game_play* play) {
    return a->block_x != static_cast<s8>(play->block_table.block_x) ||
           a->block_z != static_cast<s8>(play->block_table.block_z);
}

// The fish-shadow manager while it exists.
Actor* fish_manager(Game_play*) { return aGYO_ctrlActor; }

// ---- the escaping shadow

void kage_ct(Actor* actor, Game_play* play) {
    // The Actor is the first member of the struct, so the same address serves as both. This holds
    // only while the actor member stays first.
    Gyo_Kage_actor* k = reinterpret_cast<Gyo_Kage_actor*>(actor);
    actor->drawn = 1;
    actor->shape_info.shadow_on = 0;
    // An arg outside the table falls back to class 0, so it can't index past aGYO_shadow_scale.
    // kage_move repeats the test for its own table.
    const s32 cls = actor->arg >= 0 && actor->arg < aGYO_SIZE_CLASS_NUM ? actor->arg : 0;
    const f32 s = 0.02f * aGYO_shadow_scale[cls];
    actor->scale = {s, s, s};
    actor->speed = 2.0f;
    actor->shape_info.rot.y = actor->world.angle.y;
    // The timer is both the lifetime in moves and the source of the fade in kage_draw, so changing
    // it changes how dark the shadow starts.
    k->timer = 100;
    // Runs 38 down to 1 and starts over. Halved in kage_draw that gives animation frames 19 to 0.
    k->ripple_count = 38;
    k->alive = 1;
    k->wall_flag = 0;
    // The height is only looked up over water here. The shadow lies 8 units under the surface, and
    // kage_move sets the same depth again after each step.
    if (water_under(actor)) actor->world.position.y = mCoBG_GetWaterHeight(actor->world.position) - 8.0f;
    k->manager = fish_manager(play);
}

void kage_dt(Actor* actor, Game_play* play) {
    Gyo_Kage_actor* k = reinterpret_cast<Gyo_Kage_actor*>(actor);
    k->alive = 0;
    ClObjPipe_dt(play, &k->pipe);
}

void kage_move(Actor* actor, Game_play* play) {
    Gyo_Kage_actor* k = reinterpret_cast<Gyo_Kage_actor*>(actor);
    actor->flags &= ~static_cast<u32>(ACTOR_STATE_FRAME_CLEARED);
    actor->last_world_pos = actor->world.position;
    k->ripple_count--;
    if (k->ripple_count <= 0) k->ripple_count = 38;
    Actor_position_moveF(actor);
    actor->world.position.y = mCoBG_GetWaterHeight(actor->world.position) - 8.0f;
    mCoBG_BgCheckControll(nullptr, actor, 1, 0, 0, 40.0f, 0.0f);
    // The count starts at 100 and is tested before it is lowered, so the fifth move sees 96 and
    // makes the one ripple of this shadow's life. Classes 6 and 7 hold -1 and make none.
    if (k->timer == 96) {
        static const s8 kinds[aGYO_SIZE_CLASS_NUM] = {2, 2, 0, 1, 0, 0, -1, -1};
        const s32 cls = actor->arg >= 0 && actor->arg < aGYO_SIZE_CLASS_NUM ? actor->arg : 0;
        if (kinds[cls] >= 0) ripple(play, actor->world.position, kinds[cls]);
    }
    if (k->timer != 0) k->timer--;
    if (k->timer == 0) {
        Actor_delete(actor);
        return;
    }
    const u32 res = actor->bg_check.result;
    if ((res & 0x0080u) && (res & mCoBG_RES_WALL_COUNT_MASK)) {
        const u32 n = (res & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
        // At most two wall entries are looked at, and the first one of type 0 decides the turn.
        for (u32 i = 0; i < n && i < 2; i++) {
            const mCoBG_WallInfo& w = actor->bg_check.wall_info[i];
            if (w.type != 0) continue;
            // The s16 cast wraps the difference between the wall's angle and the reversed heading,
            // so its sign tells the side. With heading 0, a wall angle of 0x7000 gives a negative
            // d and a turn of +0x4000, while 0x9000 gives 0x1000 and a turn of -0x4000. Head on, d
            // is 0 and the turn is -0x4000.
            const s16 d = static_cast<s16>(w.angleY - actor->world.angle.y + 0x8000);
            actor->world.angle.y = static_cast<s16>(actor->world.angle.y + (d < 0 ? 0x4000 : -0x4000));
            actor->shape_info.rot.y = actor->world.angle.y;
            k->wall_flag = 1;
            break;
        }
    }
    chase_f(&actor->speed, 0.0f, 0.02f);
    k->wall_flag = 0;
    if (off_current_block(actor, play)) Actor_delete(actor);
}

void kage_draw(Actor* actor, Game_play* play) {
    Gyo_Kage_actor* k = reinterpret_cast<Gyo_Kage_actor*>(actor);
    // This works out to three times the halved timer less 10. Timer 100 gives (50 - 10) * 3 = 120,
    // timer 60 gives 60, and timer 21 gives 0. Below 20 the result is negative and is clamped, so
    // the shadow is fully faded before it is deleted.
    const s32 alpha = static_cast<s32>(6.0f * static_cast<f32>(static_cast<s32>(0.5f * k->timer) - 10) / 240.0f *
                                       120.0f);
    k->alpha = alpha < 0 ? 0 : alpha;
    s32 f = static_cast<s32>(0.5f * k->ripple_count);
    f = f < 0 ? 0 : f > 19 ? 19 : f;
    _texture_z_light_fog_prim_xlu(play->game.graph);
    Matrix_push();
    aGYO_draw_shadow(play, actor, f, k->alpha, static_cast<s16>(-0x8000));
    Matrix_pull();
}

// ---- the released fish

Gyoei_ctrl_actor* live_manager(Actor* m) {
    // The saved pointer is only compared, not read, until it matches the current manager. If the
    // manager has gone since the fish was made, the caller gets null and leaves the slots alone.
    return m != nullptr && m == aGYO_ctrlActor ? reinterpret_cast<Gyoei_ctrl_actor*>(m) : nullptr;
}

void release_ct(Actor* actor, Game_play* play) {
    Gyo_Release_actor* r = reinterpret_cast<Gyo_Release_actor*>(actor);
    // The arg carries an item number. The u16 cast reads it as unsigned before the base is taken
    // off to leave the fish kind.
    r->type = static_cast<u16>(actor->arg) - aGYO_ITEM_BASE;
    // Set ahead of the kind check, so a fish that is turned down there holds no slot number for
    // release_dt to clear.
    r->release_no = -1;
    // A kind without tables (a stray item, peer data) makes nothing.
    if (!aGYO_kind_valid(r->type)) {
        Actor_delete(actor);
        return;
    }
    r->manager = fish_manager(play);
    if (Gyoei_ctrl_actor* m = live_manager(r->manager)) {
        // Slot 2 is tried first, then 3. With both in use the fish takes slot 0 without looking at
        // what it holds. release_dt puts -1 back in whichever slot was taken.
        r->release_no = m->release_type[2] == -1 ? 2 : m->release_type[3] == -1 ? 3 : 0;
        m->release_type[r->release_no] = r->type;
    }
    actor->drawn = 1;
    actor->shape_info.shadow_on = 1;
    r->size_type = static_cast<s16>(aGYO_size_class(r->type));
    actor->scale = {0.0126f, 0.0126f, 0.0126f};
    const xyz_t goal = play->submenu.water_pos;
    const f32 dx = goal.x - actor->world.position.x;
    const f32 dz = goal.z - actor->world.position.z;
    const f32 level = mCoBG_GetWaterHeight(goal);
    const f32 t = std::sqrt(dx * dx + dz * dz);
    f32 u, v;
    // A long throw scales with the distance. At 90 units with the water level with the fish, u is
    // 90 / 60 / 0.5 = 3.0 and v is 450 / 60 = 7.5, which the 0.25 taken off per move brings to
    // zero after 30 moves. Water far below could make v negative, so it stops at 0.
    if (t > 40.0f) {
        u = t / 60.0f / 0.5f;
        v = (level - actor->world.position.y + 450.0f) / 60.0f;
        if (v < 0.0f) v = 0.0f;
    } else {
        // A short throw keeps a fixed forward speed and varies only the hop: 30 units give v =
        // 5.4, and a goal right under the fish gives 0.
        u = 2.5f;
        v = std::fabs(t) * 0.18f;
    }
    const s16 h = atans_table(dz, dx);
    actor->world.angle.y = h;
    actor->shape_info.rot.y = h;
    actor->velocity = {sin_s(h) * u, v, cos_s(h) * u};
    r->tilt = 0;
    r->wiggle = 0;
    r->wiggle_phase = 180;
    r->life = 0;
    r->shadow_rate = 1.0f;
    r->alive = 1;
}

void release_dt(Actor* actor, Game_play* play) {
    Gyo_Release_actor* r = reinterpret_cast<Gyo_Release_actor*>(actor);
    r->alive = 0;
    // The range test comes before the index, since the number is still -1 when no manager was
    // there at creation.
    if (Gyoei_ctrl_actor* m = live_manager(r->manager); m != nullptr && r->release_no >= 0 && r->release_no < 4) {
        m->release_type[r->release_no] = -1;
    }
    // The float that let this fish go still points at it: it must not keep
    // a pointer to a fish that is gone.
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
        // The list holds other kinds of actor as well, both fish of this program among them, so
        // the id is checked before the cast.
        if (a->id != UKI_PROFILE) continue;
        Uki_actor* uki = reinterpret_cast<Uki_actor*>(a);
        if (uki->fish_actor == actor) uki->fish_actor = nullptr;
    }
    ClObjPipe_dt(play, &r->pipe);
}

void shadow_size(Gyo_Release_actor* r) {
    Actor* a = &r->actor;
    const f32 h = a->world.position.y - mCoBG_GetBgY_AngleS_FromWpos(nullptr, a->world.position, 0.0f);
    // The shadow shrinks with height: 20 on the ground, 10 at a height of 50, 0 at 100. A fish
    // below the ground gets 0, which leaves only the offsets.
    const f32 d = h < 0.0f ? 0.0f : 10.0f + (50.0f - h) * 0.2f;
    const s32 cls = r->size_type >= 0 && r->size_type < aGYO_SIZE_CLASS_NUM ? r->size_type : 0;
    // Kind 26 has offsets of its own in place of those of its class.
    const f32 ox = r->type == 26 ? 9.0f : aGYR_hoseix[cls];
    const f32 oz = r->type == 26 ? 3.5f : aGYR_hoseiz[cls];
    const f32 base = r->shadow_rate * aGYO_shadow_scale[cls] * d;
    a->shape_info.shadow_size_x = base + ox;
    a->shape_info.shadow_size_z = base - oz;
}

void release_move(Actor* actor, Game_play* play) {
    Gyo_Release_actor* r = reinterpret_cast<Gyo_Release_actor*>(actor);
    actor->flags &= ~static_cast<u32>(ACTOR_STATE_FRAME_CLEARED);
    actor->last_world_pos = actor->world.position;
    // Gravity is applied to velocity here, before the step, because release_ct sets the throw as a
    // velocity and not as speed and heading.
    actor->velocity.y -= 0.25f;
    Actor_position_move(actor);
    if (r->water_timer > 0) r->water_timer--;
    if (water_under(actor)) {
        if (r->in_water == 0) {
            r->in_water = 1;
            // For the next two moves the fish may still cross the edge. From the third on the
            // timer is 0 and the branch below puts x and z back.
            r->water_timer = 3;
        }
    } else if (r->in_water == 1 && r->water_timer == 0) {
        // Once over water the fish cannot leave it sideways.
        actor->world.position.x = actor->last_world_pos.x;
        actor->world.position.z = actor->last_world_pos.z;
    }
    // The ground under a fish that lands short of the water.
    mCoBG_BgCheckControll(nullptr, actor, 0, 0, 0, 12.0f, 0.0f);
    chase_s(&r->tilt, 0x4000, 2048);
    r->life++;
    // A fish that has not reached the water shrinks away. From 0.0126 it takes seven moves at 0.89
    // to get under 0.006, then slows to 0.98 until it is deleted at life 161. The shadow rate
    // takes the same factor, so the shadow shrinks along with the body.
    if (r->life > 140) {
        const f32 k = actor->scale.x > 0.006f ? 0.89f : 0.98f;
        actor->scale = {actor->scale.x * k, actor->scale.y * k, actor->scale.z * k};
        r->shadow_rate *= k;
    }
    if (r->life > 160) {
        Actor_delete(actor);
        return;
    }
    // The fish must be over water and at or under its surface. The ripple, the sound and the new
    // shadow all read this actor's position, so they come before the delete. The heading and size
    // class are handed on, so the shadow swims on the way the fish flew.
    if (water_under(actor) && mCoBG_GetWaterHeight(actor->world.position) >= actor->world.position.y) {
        ripple(play, actor->world.position, 3);
        sAdo_OngenTrgStart(1079, &actor->world.position);
        Actor_info_make_actor(&play->actor_info, play, GYO_KAGE_PROFILE, actor->world.position.x,
                              actor->world.position.y, actor->world.position.z, 0, actor->world.angle.y, 0,
                              static_cast<s8>(play->block_table.block_x), static_cast<s8>(play->block_table.block_z),
                              -1, 0, r->size_type, -1, -1);
        Actor_delete(actor);
        return;
    }
    chase_s(&r->wiggle_phase, 180, 32);
    if (r->type == 15 || r->type == 26) {
        r->wiggle = 0;
    } else {
        r->wiggle = static_cast<s16>(30.0f * sin_s(static_cast<s16>(static_cast<s32>(182.04445f * r->wiggle_phase))) *
                                     182.04445f);
    }
    shadow_size(r);
    if (off_current_block(actor, play)) Actor_delete(actor);
}

void release_draw(Actor* actor, Game_play* play) {
    Gyo_Release_actor* r = reinterpret_cast<Gyo_Release_actor*>(actor);
    // The kind indexes the animation and model tables below, so one without tables must stop here.
    if (!aGYO_kind_valid(r->type)) return;
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim(graph);
    Matrix_push();
    Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
    Matrix_RotateX(static_cast<s16>(-r->tilt), 1);
    Matrix_RotateY(r->wiggle, 1);
    Matrix_RotateZ(r->tilt, 1);
    Matrix_scale(actor->scale.x * 1.2f, actor->scale.y, actor->scale.z, 1);
    s32 frame = 0;
    // On the ground the count stands still and frame stays 0, so a fish lying on land shows model
    // 0.
    if (!(actor->bg_check.result & mCoBG_RES_ON_GROUND)) {
        r->anime_count++;
        const s32 ptn = aGYO_anime_ptn[r->type];
        if (ptn == 1) {
            // The count goes back to 0 before the lookup, which keeps the index inside the 8
            // entries. Pattern 2 does the same for its 16.
            if (r->anime_count > 7) r->anime_count = 0;
            frame = frame_ptn1[r->anime_count];
        } else if (ptn == 2) {
            if (r->anime_count > 15) r->anime_count = 0;
            frame = frame_ptn2[r->anime_count];
        }
    }
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // With no matrix the model is left out, but Matrix_pull below still runs to match the push.
    if (mtx != nullptr) {
        THA_GA* buf = gfx_buf_opaque(graph);
        gfx_buf_append(buf, 0xDA380003u, gfx_addr(mtx));
        if (const Gfx* model = aGYO_model(r->type, static_cast<s32>(0.5f * frame))) {
            gfx_buf_append(buf, 0xDE000000u, gfx_addr(model));
        }
    }
    Matrix_pull();
    actor->shape_info.shadow_size_rate = 0.5f;
    const xyz_t zero = {0.0f, 0.0f, 0.0f};
    mAc_UnagiActorShadow(actor, play, &zero);
}

}  // namespace

// The size given is that of the whole Gyo_Kage_actor and not of Actor, which the casts in the
// procs depend on.
Actor_profile Gyo_Kage_Profile = {
    GYO_KAGE_PROFILE, ACTOR_PART_BG, 0, 0x30, 0, 3, {}, sizeof(Gyo_Kage_actor), kage_ct, kage_dt, kage_move,
    kage_draw,        nullptr,
};
Actor_profile Gyo_Release_Profile = {
    GYO_RELEASE_PROFILE, ACTOR_PART_BG, 0, 0x30, 0, 3, {}, sizeof(Gyo_Release_actor), release_ct, release_dt,
    release_move,        release_draw,  nullptr,
};
// The profile table's rows.
extern Actor_profile actor_profile_133 __attribute__((alias("Gyo_Kage_Profile")));
// An alias is a second name for the same object, not a copy, and it needs its target defined in
// this same source file.
extern Actor_profile actor_profile_129 __attribute__((alias("Gyo_Release_Profile")));
