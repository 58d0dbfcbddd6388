// Letting go of an insect, a fish or a balloon: the player stands and follows
// the creature with the head for a moment, then goes back to waiting or to
// the golden-item demo.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_balloon.h"
#include "actor/field_actors/ac_uki.h"
#include "actor/fish/ac_gyo_release.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "pc_main.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>

namespace {

constexpr f32 kEnd = 84.0f;
constexpr f32 kLookFrames = 60.0f;
// A balloon that never comes down would hold the player for good: after this
// many frames the player gives up on it.
constexpr f32 kBalloonGiveUp = 1800.0f;

s16 clamp_angle(s32 value, s32 limit) {
    const s32 wrapped = static_cast<s16>(value);
    if (wrapped > limit) return static_cast<s16>(limit);
    if (wrapped < -limit) return static_cast<s16>(-limit);
    return static_cast<s16>(wrapped);
}

void head_toward(s16* angle, s16 target, f32 fraction, s32 max_step) {
    add_calc_short_angle2(angle, target, fraction, max_step, 0);
}

// A released fish is an ordinary actor that frees itself when it reaches the
// water: it is read only while it is still on the actor list.
bool fish_still_listed(Game_play* play, const Actor* c) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_BG].head; a != nullptr; a = a->next) {
        if (a == c) return a->id == Gyo_Release_Profile.id;
    }
    return false;
}

bool worth_looking(Game_play* play, const Player_main_release& d) {
    Actor* c = d.creature;
    switch (d.kind) {
    case 0: return (reinterpret_cast<Insect_actor*>(c)->insect_flags & aINS_FLAG_REMOVE) == 0;
    case 1: return fish_still_listed(play, c) && reinterpret_cast<Gyo_Release_actor*>(c)->alive != 0;
    case 2: {
        if (c->id != aBL_PROFILE_ID) return false;
        const auto* b = reinterpret_cast<const Balloon_actor*>(c);
        return b->mode == aBL_MODE_FLY || b->request_mode >= 0;
    }
    default: return false;
    }
}

// Turns the head toward the creature; reports whether the look is over.
bool look(Player_actor* player, Game_play* play) {
    Player_main_release& d = player->main_data.release;
    s16* pitch = &player->head_turn_angle[0];
    s16* yaw = &player->head_turn_angle[1];
    const bool balloon = d.kind == 2;
    s16 target_yaw = 0, target_pitch = 0;
    bool done = true;
    // A fish let go from the rod is the one the float still holds.
    if (d.kind == 1 && !d.made_here && player->bobber != nullptr) {
        d.creature = reinterpret_cast<Uki_actor*>(player->bobber)->fish_actor;
    }
    if (d.creature != nullptr && !worth_looking(play, d)) d.creature = nullptr;
    if (d.creature != nullptr) {
        done = !balloon;
        if (d.timer < kLookFrames) {
            const xyz_t& eye = player->actor.eye.position;
            const xyz_t& c = d.creature->world.position;
            const f32 dx = c.x - eye.x, dz = c.z - eye.z;
            const f32 l = std::sqrt(dx * dx + dz * dz);
            f32 h = c.y - eye.y;
            if (balloon) h += 50.0f;
            if (l >= (balloon ? 10.0f : 18.0f)) {
                target_yaw = clamp_angle(atans_table(dz, dx) - player->actor.shape_info.rot.y, 10922);
                target_pitch = clamp_angle(atans_table(l, h) - player->actor.shape_info.rot.x, 5461);
            }
        }
    }
    if (balloon && d.creature != nullptr) {
        head_toward(yaw, target_yaw, target_yaw != 0 ? 0.1339746f : 0.2928932f, 500);
        if (target_pitch != 0) head_toward(pitch, target_pitch, 0.1339746f, 500);
        else head_toward(pitch, 0, 0.2928932f, 200);
    } else {
        head_toward(yaw, target_yaw, 0.2928932f, 500);
        head_toward(pitch, target_pitch, 0.2928932f, 500);
    }
    return done;
}

Actor* make_creature(Player_actor* player, Game_play* play, s32 kind, const u8 (&record)[16]) {
    const Actor& a = player->actor;
    switch (kind) {
    case 0: {
        auto* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
        if (clip == nullptr || clip->make_actor == nullptr) return nullptr;
        s32 insect_kind = 0;
        xyz_t at{};
        std::memcpy(&at, record, sizeof(at));
        std::memcpy(&insect_kind, record + 12, sizeof(insect_kind));
        return clip->make_actor(play, insect_kind, at);
    }
    case 1: {
        s16 angle = 0, arg = 0;
        std::memcpy(&angle, record, sizeof(angle));
        std::memcpy(&arg, record + 2, sizeof(arg));
        return Actor_info_make_actor(&play->actor_info, play, 129, a.world.position.x, a.world.position.y,
                                     a.world.position.z, 0, angle, 0, -1, -1, -1, 0, arg, -1, -1);
    }
    case 2:
        // The balloon flies off by the balloon's own code; the player only
        // watches the balloon it held.
        return player->balloon_actor;
    default: return nullptr;
    }
}

}  // namespace

s32 Player_actor_request_main_release_creature_all(Game_play* play, s32 kind, s32 golden, const u8* record,
                                                   Actor* creature, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_RELEASE_CREATURE, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_release& r = player->request.data.release;
    r.kind = kind;
    r.golden = golden;
    if (record != nullptr) std::memcpy(r.record, record, sizeof(r.record));
    r.creature = creature;
    Player_actor_request_main_index(play, mPlayer_INDEX_RELEASE_CREATURE, priority);
    return 1;
}

// The inventory's order: kind, golden flag and the creature record as it left them.
void Player_actor_request_main_release_creature_from_submenu(Player_actor*, Game_play* play) {
    const Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    s32 kind = 0, golden = 0;
    std::memcpy(&kind, d->param, sizeof(kind));
    std::memcpy(&golden, d->param + 4, sizeof(golden));
    Player_actor_request_main_release_creature_all(play, kind, golden, d->param + 8, nullptr, 31);
}

void Player_actor_setup_main_Release_creature(Player_actor* player, Game_play* play) {
    const Player_request_release r = player->request.data.release;
    player->main_data.release = {};
    Player_main_release& d = player->main_data.release;
    d.kind = r.kind;
    d.golden = r.golden;
    if (r.creature != nullptr) {
        d.creature = r.creature;
    } else {
        d.creature = make_creature(player, play, r.kind, r.record);
        d.made_here = 1;
    }
    if (d.kind == 2 && d.made_here && d.creature != nullptr) {
        // The balloon leaves the hand from the inventory in its release pose.
        // One handed over got away in a fall and is already flying.
        s32 shape = 0;
        std::memcpy(&shape, r.record, sizeof(shape));
        const s_xyz angle = {0, player->actor.shape_info.rot.y, 0};
        xyz_t at = player->actor.world.position;
        at.y += 17.5f;
        Ac_Balloon_request_fly(d.creature, play, shape, &angle, 0, &at, -1.0f, 7.0f);
    }
    Player_actor_setup_stand(player, play, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_settle_main_Release_creature(Player_actor* player, Game_play*) {
    player->head_turn_angle[0] = 0;
    player->head_turn_angle[1] = 0;
}

void Player_actor_main_Release_creature(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    bool done = look(player, play);
    Player_actor_Item_main(player, play);
    Player_main_release& d = player->main_data.release;
    d.timer += 1.0f;
    if (!done && d.kind == 2 && d.timer >= kBalloonGiveUp) {
        pc_log("[PC] player: the released balloon never came down; the player stops watching it\n");
        d.creature = nullptr;
        done = true;
    }
    if (d.timer < kEnd || !done) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    if (d.golden) {
        Player_request_pass p{};
        p.values[0] = 3;
        Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, &p, 34);
    } else {
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
    d.timer = kEnd;
}
