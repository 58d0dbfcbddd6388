// The insect manager: 33 insect records driven once a frame, drawn together,
// culled when they leave, and the clip through which everyone else makes,
// finds and frees them.
#include "ac_insect.h"
#include "ac_insect_internal.h"

#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_event.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>

// Filled in by aINS_actor_ct and handed out through CLIP(CLIP_INSECT). Its ant and player-action
// fields are mailboxes that the manager refreshes or clears at the end of each update.
Insect_clip aINS_clip;
// The live manager, or null outside its lifetime. Lookups that reach the records through manager()
// test for null and then find nothing.
Actor* aINS_ctrlActor = nullptr;

// kind:                                 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24
//                                      25 26 27 28 29 30 31 32 33 34 35 36 37 38 39 40 41 42 43 44 45 46 47 48
const u8 aINS_program_type[aINS_KIND_NUM] = {0, 0,  0,  0,  5, 5,  5, 5, 5, 2, 2, 2, 2,  1, 1, 1, 1,
                                             1, 1,  6,  6,  6, 6,  6, 3, 3, 3, 4, 7, 6,  6, 6, 3, 12,
                                             9, 13, 11, 13, 11, 10, 0, 11, 9, 6, 14, 15, 14, 14, 8};
// Index into catch_ME_data, the radius inside which movement disturbs the insect. A higher level
// means a smaller radius: kind 12 has 0 and reacts within 140, kind 9 has 3 and reacts within 100.
const u8 catch_lv_data[aINS_KIND_NUM] = {3, 3, 2, 2, 1, 1, 1, 2, 1, 3, 3, 2, 0, 1, 0, 2, 2, 2, 2, 3, 3, 3, 2, 2, 3,
                                         3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 1, 2, 2, 3, 3, 2};
// Chooses the rule in aINS_get_catch_range. Value 2 belongs to kind 28 alone and value 4 to kind
// 42 alone.
const u8 catch_range_type[aINS_KIND_NUM] = {0, 0, 3, 3, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 3,
                                            3, 3, 3, 2, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 1, 3, 3, 3, 3, 3};
const u8 shadow_type[aINS_KIND_NUM] = {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 3, 3, 3, 0, 0, 3, 3, 3,
                                       3, 3, 3, 0, 0, 0, 0, 1, 3, 3, 1, 1, 1, 2, 1, 0, 2, 3, 0, 3, 2, 1, 3, 3};
// 1 lets aINS_position_move drive the vertical speed from max_fall_speed and gravity; with 0 it
// leaves velocity.y as the program set it.
const u8 yspd_calc_flg[aINS_KIND_NUM] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                         1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0};
const f32 catch_ME_data[4] = {140.0f, 130.0f, 120.0f, 100.0f};
const f32 shadow_scale_table[4] = {8.0f, 4.0f, 2.0f, 6.0f};
const f32 calc_table[5] = {0.3f, 1.0f, 2.0f, 5.0f, 10.0f};

// Indexed by aINS_program_type: kind 9 has 2 there and runs aITB_actor_init. The order here and
// the numbers in that table must be changed together.
const mActor_proc aINS_program_dlftbl[aINS_PROGRAM_NUM] = {
    aICH_actor_init, aIBT_actor_init, aITB_actor_init, aITT_actor_init, aIHT_actor_init, aISM_actor_init,
    aIKB_actor_init, aIGK_actor_init, aIHD_actor_init, aIAB_actor_init, aIKA_actor_init, aIDG_actor_init,
    aIKR_actor_init, aIMN_actor_init, aIKN_actor_init, aINM_actor_init,
};

namespace {

Insect_ctrl_actor* manager() { return reinterpret_cast<Insect_ctrl_actor*>(aINS_ctrlActor); }

void nothing(Actor*, Game_play*) {}
void no_action(Insect_actor*, Game_play*) {}

// The profile every insect record is set up from: the manager alone drives it.
Actor_profile dummy_profile = {
    INSECT_PROFILE, ACTOR_PART_BG, 0, 0x30, 0, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};

// Ant requests made in one frame wait their turn here, in order.
constexpr s32 kAntQueue = 9;
struct Ant_request {
    Insect_make_data data;
    s8 block_x;
    s8 block_z;
};
Ant_request ant_queue[kAntQueue];
s32 ant_queue_num = 0;

// Finds a record by address. An ant actor or another outside pointer gives null, which is how
// aINS_destruct ignores actors that are not records.
Insect_actor* slot_of(Actor* actor) {
    Insect_ctrl_actor* m = manager();
    if (m == nullptr || actor == nullptr) return nullptr;
    for (Insect_actor& i : m->insects) {
        if (&i.actor == actor) return &i;
    }
    return nullptr;
}

bool in_net(const Insect_actor* insect) { return mPlib_Get_item_net_catch_label() == &insect->actor; }

// A netted ant or bee becoming an insect in the last slot: an insect there
// that is only flying off gives way rather than losing the catch.
bool catch_may_take_over(const Insect_make_data* data, const Insect_actor* occupant, Game_play* play) {
    // The cast matches what aINS_setupActor passes on as arg, so the test is on the value the new
    // insect will really carry.
    if ((data->kind != 38 && data->kind != 8) || static_cast<s16>(data->extra) != 0) return false;
    // An occupant that is held or in the net keeps the slot, even while it is escaping.
    if ((occupant->insect_flags & aINS_FLAG_ESCAPE) == 0 || occupant->held != 0) return false;
    (void)play;
    return !in_net(occupant);
}

}  // namespace

Insect_actor* aINS_searchRegistSpace(const Insect_make_data* data, s32 last_slot) {
    Insect_ctrl_actor* m = manager();
    if (m == nullptr) return nullptr;
    // The last slot is kept apart for requests that ask for it, such as releases through
    // aINS_make_actor. Ordinary births cannot use it up, and those requests do not take an
    // ordinary slot.
    if (last_slot) {
        Insect_actor* last = &m->insects[aINS_LAST_SLOT];
        if (last->exist == 0) return last;
        if (catch_may_take_over(data, last, data->game)) {
            // Gives back the old insect's light and collision pipe, which the memset in
            // aINS_setupActor would otherwise wipe without a trace.
            aINS_destruct(&last->actor, data->game);
            return last;
        }
        return nullptr;
    }
    // Eight ordinary insects at a time, or 32 when the seamless field is active. When they are all
    // in use the result is null and the birth is dropped.
    const s32 limit = mFI_SeamlessActive() ? 32 : 8;
    for (s32 i = 0; i < limit; i++) {
        if (m->insects[i].exist == 0) return &m->insects[i];
    }
    return nullptr;
}

void aINS_setupActor(Insect_actor* insect, const Insect_make_data* data) {
    Game_play* play = data->game;
    // Slots are reused, so everything from the last insect is wiped before any field is set. A
    // program therefore finds its work fields at zero.
    std::memset(insect, 0, sizeof(*insect));
    insect->exist = 1;
    insect->type = data->kind;
    // Serves until the program picks a state, so action_proc can be called even if the program's
    // init returned early.
    insect->action_proc = no_action;
    insect->life_time = 216000;
    insect->alpha = 255;
    insect->insect_flags = aINS_FLAG_EDGE_WALL;
    insect->bg_range = 12.0f;
    insect->bg_ut_x = -1;
    insect->bg_ut_z = -1;

    Actor* a = &insect->actor;
    const s8 bx = static_cast<s8>(play->block_table.block_x);
    const s8 bz = static_cast<s8>(play->block_table.block_z);
    Actor_init_actor_class(a, &dummy_profile, nullptr, play, 3, data->position.x, data->position.y,
                           data->position.z, 0, 0, 0, bx, bz, -1, 0, static_cast<s16>(data->extra));
    a->world = a->home;
    a->shape_info.rot = a->world.angle;
    Actor_world_to_eye(a, 0.0f);
    a->last_world_pos = a->world.position;
    a->scale = {0.01f, 0.01f, 0.01f};
    a->cull_width = 350.0f;
    a->cull_height = 700.0f;
    a->cull_distance = 1000.0f;
    a->cull_radius = 350.0f;
    const f32 shadow = shadow_scale_table[shadow_type[data->kind]];
    Shape_Info_init(a, 0.0f, mAc_ActorShadowCircle, shadow, shadow);
    a->shape_info.shadow_alpha_rate = 0.4f;
    // The first move of a new insect runs its kind's init. aITT_actor_init and aITB_actor_init
    // then put their own move proc here, so they run once.
    a->move = aINS_program_dlftbl[aINS_program_type[data->kind]];
    insect->position_proc = aINS_position_move;
    a->drawn = 1;
}

Actor* aINS_make_insect(Insect_make_data* data, s32 last_slot) {
    if (data == nullptr || data->game == nullptr) return nullptr;
    // A kind without tables makes nothing.
    if (data->kind < 0 || data->kind >= aINS_KIND_NUM) return nullptr;
    Insect_actor* insect = aINS_searchRegistSpace(data, last_slot);
    if (insect == nullptr) return nullptr;
    aINS_setupActor(insect, data);
    s32 ux = -1, uz = -1;
    mFI_Wpos2UtNum_inBlock(&ux, &uz, data->position);
    pc_log("[PC] insect: kind %d block %d,%d unit %d,%d slot %d\n", data->kind, insect->actor.block_x,
           insect->actor.block_z, ux, uz, static_cast<s32>(insect - manager()->insects));
    return &insect->actor;
}

Actor* aINS_make_actor(Game_play* play, s32 kind, xyz_t position) {
    Insect_make_data data{};
    data.kind = kind;
    data.position = position;
    // A nonzero extra becomes arg, which aITT_actor_init and aITB_actor_init take as being let go.
    // With exactly 1, aINS_cull_check also removes the insect once it leaves the view.
    data.extra = 1;
    data.game = play;
    return aINS_make_insect(&data, 1);
}

// Queues a copy and mirrors the head of the queue in the clip. With nine requests already waiting,
// a new one is dropped with no sign to the caller.
void aINS_make_ant(Insect_make_data* data, s8 block_x, s8 block_z) {
    if (data == nullptr) return;
    // A second request in the same frame waits behind the first.
    if (ant_queue_num >= kAntQueue) return;
    ant_queue[ant_queue_num++] = {*data, block_x, block_z};
    aINS_clip.ant_request = 1;
    aINS_clip.ant_make_data = ant_queue[0].data;
    aINS_clip.ant_block_x = ant_queue[0].block_x;
    aINS_clip.ant_block_z = ant_queue[0].block_z;
}

s32 aINS_ant_pending(void) { return ant_queue_num; }

void aINS_set_pl_act_tim(s32 action, s32 unit_x, s32 unit_z) {
    aINS_clip.pl_act = action;
    aINS_clip.pl_act_ut_x = unit_x;
    aINS_clip.pl_act_ut_z = unit_z;
}

// The table holds five block x bytes, then five block z bytes; 255 in both marks a free pair. One
// random block is entered for a spirit that has gone, and nothing happens when the area is missing
// or the pairs are all taken.
void aINS_regist_set_block_table(Insect_actor* insect) {
    u8* table = mEv_get_common_area(114, 55);
    if (table == nullptr) return;
    s32 free_entry = -1;
    for (s32 i = 0; i < 5; i++) {
        if (table[i] == 255 && table[5 + i] == 255) {
            free_entry = i;
            break;
        }
    }
    if (free_entry < 0) return;
    // A random value of 0.5 in both draws gives block 3, 4. There are 30 blocks to draw from and
    // at most five are barred, four listed ones and the current one, so the loop can find a free
    // block.
    for (;;) {
        const s32 bx = static_cast<s32>(1.0f + 5.0f * fqrand());
        const s32 bz = static_cast<s32>(1.0f + 6.0f * fqrand());
        if (bx == insect->actor.block_x && bz == insect->actor.block_z) continue;
        bool listed = false;
        for (s32 i = 0; i < 5; i++) {
            if (table[i] == bx && table[5 + i] == bz) listed = true;
        }
        if (listed) continue;
        table[free_entry] = static_cast<u8>(bx);
        table[5 + free_entry] = static_cast<u8>(bz);
        return;
    }
}

// A second call on the same insect does nothing, because exist is already 0. play may be null, but
// then the light and the collision pipe are not handed back.
void aINS_destruct(Actor* actor, Game_play* play) {
    Insect_actor* insect = slot_of(actor);
    if (insect == nullptr || insect->exist == 0) return;
    if (insect->type == aINS_KIND_SPIRIT) {
        // A netted spirit has been caught, so no new block is entered for it; one that merely
        // leaves gets a new entry.
        const bool netted = play != nullptr && get_player_actor_withoutCheck(play) != nullptr && in_net(insect);
        if (!netted) aINS_regist_set_block_table(insect);
    }
    if ((insect->type == 27 || insect->type == aINS_KIND_SPIRIT) && insect->light_state != 0) {
        if (play != nullptr) Global_light_list_delete(&play->global_light, insect->light_node);
        insect->light_state = 0;
    }
    insect->exist = 0;
    if (play != nullptr) ClObjPipe_dt(play, &insect->pipe);
    insect->actor.parent = nullptr;
}

// Ants are actors of their own in the BG list, not records, so both places are searched. The last
// slot is left out: an insect just let go does not make its block count as occupied.
s32 aINS_chk_live_insect(s32 block_x, s32 block_z, Game_play* play) {
    if (play != nullptr) {
        for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
            if (a->id == aINS_ANT_PROFILE && a->block_x == block_x && a->block_z == block_z) return 1;
        }
    }
    Insect_ctrl_actor* m = manager();
    if (m == nullptr) return 0;
    for (s32 i = 0; i < aINS_LAST_SLOT; i++) {
        const Insect_actor& ins = m->insects[i];
        if (ins.exist && ins.actor.block_x == block_x && ins.actor.block_z == block_z) return 1;
    }
    return 0;
}

Actor* aINS_search_near_insect(Game_play* play, f32 x, f32 z) {
    // A squared distance, equal to twice 640 squared, so anything beyond about 905 units is not
    // found. Equal distances keep the one met first, ants before records.
    f32 best = 819200.0f;
    Actor* found = nullptr;
    auto consider = [&](Actor* a) {
        const f32 dx = a->world.position.x - x;
        const f32 dz = a->world.position.z - z;
        const f32 d = dx * dx + dz * dz;
        if (d < best) {
            best = d;
            found = a;
        }
    };
    if (play != nullptr) {
        for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
            if (a->id == aINS_ANT_PROFILE) consider(a);
        }
    }
    if (Insect_ctrl_actor* m = manager()) {
        for (s32 i = 0; i < aINS_LAST_SLOT; i++) {
            Insect_actor& ins = m->insects[i];
            if (ins.exist && ins.type != 45) consider(&ins.actor);
        }
    }
    return found;
}

s32 aINS_GetInsectKind(Actor* actor) {
    Insect_actor* insect = slot_of(actor);
    if (insect == nullptr) insect = reinterpret_cast<Insect_actor*>(actor);
    if (insect == nullptr) return 0;
    return insect->type > 48 ? 1 : insect->type;
}

// One frame of movement: speed, direction, then height. speed_step and gravity are halved here, so
// a step of 0.2 changes the speed by 0.1 a frame. max_fall_speed is the signed vertical speed
// aimed for: positive climbs, negative falls.
void aINS_position_move(Insect_actor* insect) {
    Actor* a = &insect->actor;
    a->last_world_pos = a->world.position;
    chase_f(&a->speed, insect->target_speed, 0.5f * insect->speed_step);
    a->velocity.x = sin_s(a->world.angle.y) * a->speed;
    a->velocity.z = cos_s(a->world.angle.y) * a->speed;
    if (insect->type >= 0 && insect->type < aINS_KIND_NUM && yspd_calc_flg[insect->type] == 1) {
        chase_f(&a->velocity.y, a->max_fall_speed, 0.5f * a->gravity);
    }
    Actor_position_move(a);
}

// ---- the per-frame work around a program ----------------------------------------

void aINS_set_player_info(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) {
        a->player_dist_xz = 0.0f;
        a->player_dy = 0.0f;
        a->player_dist_sq = 0.0f;
        a->player_angle_y = 0;
        return;
    }
    a->player_dist_xz = search_position_distanceXZ(&a->world.position, &player->world.position);
    a->player_dy = player->world.position.y - a->world.position.y;
    a->player_dist_sq = a->player_dist_xz * a->player_dist_xz + a->player_dy * a->player_dy;
    a->player_angle_y = search_position_angleY(&a->world.position, &player->world.position);
}

void aINS_BGcheck(Insect_actor* insect) {
    Actor* a = &insect->actor;
    // Types 3 and 4 pass the same flags as 1 and 2 but leave out the column of unit bg_ut_x,
    // bg_ut_z. Other values skip the terrain check.
    switch (insect->bg_type) {
    case 1: mCoBG_BgCheckControll(nullptr, a, 1, 0, 1, insect->bg_range, insect->bg_offset); break;
    case 2: mCoBG_BgCheckControll(nullptr, a, 1, 0, 0, insect->bg_range, insect->bg_offset); break;
    case 3:
        mCoBG_BgCheckControll_RemoveDirectedUnitColumn(nullptr, a, 1, 0, 1, insect->bg_ut_x, insect->bg_range,
                                                       insect->bg_offset, insect->bg_ut_z);
        break;
    case 4:
        mCoBG_BgCheckControll_RemoveDirectedUnitColumn(nullptr, a, 1, 0, 0, insect->bg_ut_x, insect->bg_range,
                                                       insect->bg_offset, insect->bg_ut_z);
        break;
    default: break;
    }
    // An escaping insect skips this wall check, and so does one whose program has cleared
    // EDGE_WALL, as the dragonflies do.
    if ((insect->insect_flags & aINS_FLAG_ESCAPE) == 0 && (insect->insect_flags & aINS_FLAG_EDGE_WALL) != 0) {
        mCoBG_UniqueWallCheck(a, insect->bg_range, 0.0f);
    }
}

// Only movement counts, so a body standing still next to the insect adds nothing. The result is
// the single strongest disturbance, not a sum over the actors.
f32 aINS_get_stress(Insect_actor* insect, Game_play* play) {
    const f32 radius = catch_ME_data[catch_lv_data[insect->type]];
    f32 stress = 0.0f;
    static const s32 parts[] = {ACTOR_PART_UNUSED, ACTOR_PART_PLAYER, ACTOR_PART_NPC, ACTOR_PART_BG};
    for (s32 part : parts) {
        for (Actor* other = play->actor_info.list[part].head; other != nullptr; other = other->next) {
            const f32 d = search_position_distance(&insect->actor.world.position, &other->world.position);
            if (!(d < radius)) continue;
            f32 t = d - 40.0f;
            if (t < 0.0f) t = 0.0f;
            // Nearness in bands of 20, with everything under 40 treated alike. For radius 100, a
            // body at 50 gives (60 - 10) / 20 = 2 and weight 2; at 90 it gives 0 and weight 0.3.
            // Radius 100 reaches index 3 at most, the larger ones reach 4.
            s32 index = static_cast<s32>(radius - 40.0f - t) / 20;
            if (index > 4) index = 4;
            if (index < 0) index = 0;
            const f32 moved = search_position_distanceXZ(&other->world.position, &other->last_world_pos);
            const f32 candidate = moved * calc_table[index];
            if (candidate > stress) stress = candidate;
        }
    }
    return stress;
}

// A player 50 away moving 4 a frame, near a kind with radius 100, causes stress 8 and adds 4 a
// frame, which fills patience in 25 frames. Emptying it again takes 200 calm frames.
void aINS_calc_patience(Insect_actor* insect, Game_play* play) {
    const f32 stress = aINS_get_stress(insect, play);
    if (std::fabs(stress) < 0.008f) {
        insect->patience -= 0.5f;
        if (insect->patience < 0.0f) insect->patience = 0.0f;
    } else {
        insect->patience += 0.5f * stress;
        if (insect->patience > 100.0f) insect->patience = 100.0f;
    }
}

// Keeps the counter at 0 and sets the flag again on each later frame. Reacting to the flag is left
// to the programs; the fade in aINS_calc_alpha_time also waits for this zero.
void aINS_calc_life_time(Insect_actor* insect) {
    insect->life_time--;
    if (insect->life_time <= 0) {
        insect->life_time = 0;
        insect->insect_flags |= aINS_FLAG_LIFE_OVER;
    }
}

// The fade takes the last 24 counts: from 255 in steps of 11, 24 steps make 264 and reach zero
// just as the counter does. A higher alpha_time is a delay before it.
void aINS_calc_alpha_time(Insect_actor* insect) {
    if (insect->life_time != 0 || insect->alpha_time <= 0) return;
    insect->alpha_time--;
    if (insect->alpha_time > 23) return;
    // Kind 27 is drawn as two parts with separate alphas, so a growing amount in alpha3 is taken
    // from both at drawing time instead of lowering each.
    if (insect->type == 27) {
        insect->alpha3 += 11;
        if (insect->alpha3 > 254) {
            insect->alpha3 = 255;
            insect->alpha = 0;
            insect->alpha2 = 0;
            insect->insect_flags |= aINS_FLAG_REMOVE;
        }
    } else {
        insect->alpha -= 11;
        if (insect->alpha <= 0) {
            insect->alpha = 0;
            insect->insect_flags |= aINS_FLAG_REMOVE;
        }
    }
}

f32 aINS_get_catch_range(const Insect_actor* insect) {
    const s32 type = insect->type >= 0 && insect->type < aINS_KIND_NUM ? catch_range_type[insect->type] : -1;
    // 24 while the insect's heading lies within a quarter turn of the direction to the player,
    // otherwise 0, which means no request is made. The s16 difference wraps, so 30000 and -30000
    // are 5536 apart.
    auto facing = [&]() {
        const s16 d = static_cast<s16>(insect->actor.world.angle.y - insect->actor.player_angle_y);
        return (d < 0 ? -d : d) <= 16384 ? 24.0f : 0.0f;
    };
    switch (type) {
    case 0: return 24.0f;
    case 1: return facing();
    case 2: return insect->s32_work2 == 4 ? facing() : 8.0f;
    case 3: return 8.0f;
    case 4: return 14.0f;
    default: return 0.0f;
    }
}

void aINS_set_catch_range(Insect_actor* insect, Game_play* play) {
    if (insect->insect_flags & aINS_FLAG_NO_CATCH) return;
    const f32 range = aINS_get_catch_range(insect);
    if (std::fabs(range) < 0.008f) return;
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player == nullptr) return;
    Player_actor_Set_Item_net_catch_request_table(player, play, &insect->actor, 0, &insect->actor.world.position,
                                                  range);
}

void aINS_cull_check(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    // Done first, so that the culling test below works on this frame's projection.
    Skin_Matrix_PrjMulVector(&play->projection_view_mtx, &a->world.position, &a->projected_pos, &a->projected_w);
    const bool netted = in_net(insect);
    if ((insect->insect_flags & aINS_FLAG_REMOVE) && !netted) {
        aINS_destruct(a, play);
        return;
    }
    if (Actor_draw_actor_no_culling_check(a)) {
        a->flags |= ACTOR_STATE_NO_CULL;
        return;
    }
    // An insect let go is freed as soon as it is out of view, whatever the distance, unless the
    // net has it.
    if (a->arg == 1) {
        if (!netted) aINS_destruct(a, play);
        return;
    }
    if (!netted) a->flags &= ~static_cast<u32>(ACTOR_STATE_NO_CULL);
    Actor* player = get_player_actor_withoutCheck(play);
    const f32 dist = player != nullptr ? search_position_distanceXZ(&a->world.position, &player->world.position)
                                       : 0.0f;
    const bool current = a->block_x == static_cast<s8>(play->block_table.block_x) &&
                         a->block_z == static_cast<s8>(play->block_table.block_z);
    // With no player the distance is 0, so nothing is freed on this ground.
    if (dist > 600.0f && !current && !netted && !mFI_SeamlessNear(a->block_x, a->block_z)) aINS_destruct(a, play);
}

void aINS_check_birth_ant(Game_play* play) {
    if (ant_queue_num == 0) {
        aINS_clip.ant_request = 0;
        return;
    }
    const Ant_request& r = ant_queue[0];
    Actor* ant = Actor_info_make_actor(&play->actor_info, play, aINS_ANT_PROFILE, r.data.position.x,
                                       r.data.position.y, r.data.position.z, 0, 0, 0, r.block_x, r.block_z, -1, 0,
                                       -1, -1, -1);
    if (ant == nullptr) return;  // tried again next update
    for (s32 i = 1; i < ant_queue_num; i++) ant_queue[i - 1] = ant_queue[i];
    ant_queue_num--;
    aINS_clip.ant_request = ant_queue_num > 0 ? 1 : 0;
    if (ant_queue_num > 0) {
        aINS_clip.ant_make_data = ant_queue[0].data;
        aINS_clip.ant_block_x = ant_queue[0].block_x;
        aINS_clip.ant_block_z = ant_queue[0].block_z;
    }
}

namespace {

void aINS_actor_ct(Actor* actor, Game_play*) {
    aINS_ctrlActor = actor;
    std::memset(&aINS_clip, 0, sizeof(aINS_clip));
    aINS_clip.make_insect = aINS_make_insect;
    aINS_clip.make_ant = aINS_make_ant;
    aINS_clip.destruct = aINS_destruct;
    aINS_clip.make_actor = aINS_make_actor;
    aINS_clip.set_pl_act_tim = aINS_set_pl_act_tim;
    aINS_clip.chk_live_insect = aINS_chk_live_insect;
    aINS_clip.search_near_insect = aINS_search_near_insect;
    aINS_clip.position_move = aINS_position_move;
    aINS_clip.pl_act_ut_x = -1;
    aINS_clip.pl_act_ut_z = -1;
    ant_queue_num = 0;
    CLIP(CLIP_INSECT) = &aINS_clip;
    for (Insect_actor& i : manager()->insects) i.exist = 0;
}

void aINS_actor_dt(Actor* actor, Game_play* play) {
    Insect_ctrl_actor* m = reinterpret_cast<Insect_ctrl_actor*>(actor);
    // The records are freed while aINS_ctrlActor still points here. aINS_destruct finds them
    // through manager(), and with the pointer cleared first each call would return at once and
    // leave lights and pipes behind.
    for (Insect_actor& i : m->insects) {
        if (i.exist) aINS_destruct(&i.actor, play);
    }
    CLIP(CLIP_INSECT) = nullptr;
    ant_queue_num = 0;
    if (aINS_ctrlActor == actor) aINS_ctrlActor = nullptr;
}

// Each record moves first, then gets its player distance, terrain check, patience and timers, so
// its program acts on values from this frame.
void aINS_actor_move(Actor* actor, Game_play* play) {
    Insect_ctrl_actor* m = reinterpret_cast<Insect_ctrl_actor*>(actor);
    for (Insect_actor& insect : m->insects) {
        if (insect.exist != 1) continue;
        Actor* a = &insect.actor;
        a->flags &= ~static_cast<u32>(ACTOR_STATE_FRAME_CLEARED);
        if (a->flags & (ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_CULL)) {
            // A held insect gets its place from the held matrix when it is drawn, so it does not
            // move itself.
            if (insect.held == 0 && insect.position_proc != nullptr) insect.position_proc(&insect);
            aINS_set_player_info(&insect, play);
            aINS_BGcheck(&insect);
            aINS_calc_patience(&insect, play);
            aINS_calc_life_time(&insect);
            aINS_calc_alpha_time(&insect);
            if (a->move != nullptr) a->move(a, play);
            // A program that ended its insect leaves nothing more to do for the slot.
            if (insect.exist != 1) continue;
            Actor_world_to_eye(a, 0.0f);
            aINS_set_catch_range(&insect, play);
        }
        CollisionCheck_Status_Clear(&a->col_status);
        aINS_cull_check(&insect, play);
    }
    aINS_check_birth_ant(play);
    // A reported player action lasts for one update; the programs have had their turn to see it by
    // now.
    aINS_set_pl_act_tim(0, -1, -1);
}

void aINS_actor_draw(Actor* actor, Game_play* play) {
    Insect_ctrl_actor* m = reinterpret_cast<Insect_ctrl_actor*>(actor);
    Graph* graph = play->game.graph;
    Matrix_push();
    _texture_z_light_fog_prim(graph);
    _texture_z_light_fog_prim_xlu(graph);
    for (Insect_actor& insect : m->insects) {
        Actor* a = &insect.actor;
        if (insect.exist != 1 || a->drawn == 0) continue;
        if ((a->flags & (ACTOR_STATE_NO_DRAW_WHILE_CULLED | ACTOR_STATE_NO_CULL)) !=
            (ACTOR_STATE_NO_DRAW_WHILE_CULLED | ACTOR_STATE_NO_CULL)) {
            continue;
        }
        // Models come in pairs for each frame of animation: frame 3 uses parts 6 and 7, the second
        // drawn below as part + 1.
        s32 part = 2 * static_cast<s32>(insect.anime_frame);
        if (insect.held == 1 && insect.type != aINS_KIND_SPIRIT) part = 0;
        s32 alpha;
        if (insect.type == 27) {
            part = static_cast<s32>(insect.anime_frame);
            alpha = insect.alpha - insect.alpha3;
            if (alpha < 0) alpha = 0;
        } else {
            alpha = insect.alpha;
            if (!in_net(&insect) && Camera2_CheckCullingMode() &&
                Camera2_CheckEnterCullingArea(a->world.position.x, a->world.position.z, 60.0f)) {
                alpha = 0;
            }
        }
        aINS_actor_draw_sub(&insect, play, part, alpha);
        if (insect.type == 27) {
            s32 alpha2 = insect.alpha2 - insect.alpha3;
            if (alpha2 < 0) alpha2 = 0;
            aINS_actor_draw_sub(&insect, play, static_cast<s32>(insect.anime_frame2), alpha2);
        } else if (insect.type != aINS_KIND_SPIRIT) {
            aINS_actor_draw_sub(&insect, play, part + 1, alpha);
        }
        mAc_NormalActorShadow(a, play, 1.0f);
        // Holding has to be renewed: held must be set again before the next draw, or the insect
        // counts as loose and moves by itself.
        insect.held = 0;
    }
    Matrix_pull();
}

}  // namespace

void aINS_actor_draw_sub(Insect_actor* insect, Game_play* play, s32 part, s32 alpha) {
    Actor* a = &insect->actor;
    const s32 kind = insect->type;
    if (kind < 0 || kind >= aINS_KIND_NUM) return;
    const Gfx* list = aINS_model(kind, part);
    if (list == nullptr) return;
    if (insect->held == 1) {
        Matrix_put(&insect->held_mtx);
        // Copies the held matrix's position into the insect, so its shadow and the distance checks
        // follow whoever holds it.
        Matrix_Position_Zero(&a->world.position);
        Matrix_translate(a->world.position.x, a->world.position.y + 2.0f, a->world.position.z, 0);
        s16 pitch = 9384;
        s16 yaw = static_cast<s16>(0x8000);
        if (kind == 13 || kind == 14 || kind == 16) {
            pitch = -2000;
            yaw = static_cast<s16>(0xC000);
        } else if (kind == 27 || kind == aINS_KIND_SPIRIT) {
            pitch = -3000;
            yaw = 0;
        } else if (kind == 37) {
            yaw = 0;
        }
        Matrix_RotateX(pitch, 1);
        Matrix_RotateY(yaw, 1);
    } else {
        Matrix_translate(a->world.position.x, a->world.position.y + 2.0f, a->world.position.z, 0);
        const s_xyz& r = a->shape_info.rot;
        // These kinds turn by heading before they tilt, so the tilt follows the way they face.
        if (kind == 33 || kind == 41 || kind == 44 || kind == 46 || kind == 47) {
            Matrix_RotateY(r.y, 1);
            Matrix_RotateX(r.x, 1);
            Matrix_RotateZ(r.z, 1);
        } else {
            Matrix_RotateX(r.x, 1);
            if (!(kind == 37 && part == 2)) Matrix_RotateY(r.y, 1);
            Matrix_RotateZ(r.z, 1);
        }
    }
    Matrix_scale(a->scale.x, a->scale.y, a->scale.z, 1);
    if (kind == 46 && (part & 1)) {
        // s32_work1 is a percentage here: 50 draws the odd part at half size.
        const f32 s = static_cast<f32>(insect->s32_work1) * 0.01f;
        Matrix_scale(s, s, s, 1);
    }
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_translucent(graph);
    // For these kinds a solid model goes to the opaque buffer, and the translucent one is used
    // just while alpha is below 255. The other kinds use the translucent buffer even at full
    // alpha.
    if (kind == 44 || kind == 46 || kind == 47) {
        if (alpha >= 255) {
            buf = gfx_buf_opaque(graph);
            gfx_buf_append(buf, 0xE200001Cu, 0xC8113078u);
        } else {
            gfx_buf_append(buf, 0xE200001Cu, 0xC8104A50u);
        }
    }
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(mtx));
    auto env = [&](u8 r, u8 g, u8 b, s32 al) {
        gfx_buf_append(buf, 0xFB000000u,
                       (static_cast<u64>(r) << 24) | (static_cast<u64>(g) << 16) | (static_cast<u64>(b) << 8) |
                           static_cast<u8>(al));
    };
    if (kind == 27) {
        gfx_buf_append(buf, 0xDA380001u, gfx_addr(play->billboard_mtx));
        env(0, 255, 155, alpha);
    } else if (kind == aINS_KIND_SPIRIT) {
        gfx_buf_append(buf, 0xDA380001u, gfx_addr(play->billboard_mtx));
        env(255, 255, 255, alpha);
    } else if (kind == 42) {
        // Kind 42 crossfades its two parts, reading alpha as a percentage: at 50 the even part
        // gets 82 and the odd one 122, and at 0 just the odd one shows, at 245. Held or with its
        // life at zero it is drawn solid.
        if (insect->held == 1 || insect->life_time == 0) {
            env(255, 255, 255, 255);
        } else if ((part & 1) == 0) {
            env(255, 255, 255, static_cast<s32>(165.0f * static_cast<f32>(insect->alpha) * 0.01f));
        } else {
            env(255, 255, 255, static_cast<s32>(245.0f * (1.0f - static_cast<f32>(insect->alpha) * 0.01f)));
        }
    } else {
        env(255, 255, 255, alpha);
    }
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(list));
}

// The size covers the manager with its whole array of records, so making this one actor reserves
// the room for all the insects at once.
Actor_profile Insect_Profile = {
    INSECT_PROFILE, ACTOR_PART_CONTROL, 0, 0x30, 0, 3, {}, sizeof(Insect_ctrl_actor),
    aINS_actor_ct,  aINS_actor_dt,      aINS_actor_move, aINS_actor_draw, nullptr,
};
// The profile table's row.
extern Actor_profile actor_profile_59 __attribute__((alias("Insect_Profile")));
