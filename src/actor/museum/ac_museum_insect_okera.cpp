// The mole cricket: it waits in its burrow, digs up, roams the garden in
// short walks, bolts from a player who disturbs it, and digs back in near
// its burrow once it has been out for a while.
#include "ac_museum_insect_crawl_util.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "sound/s_audio.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_okera1T_model);
MINSECT_DISP_TBL(m_okera_disp_tbl, act_m_mu_okera1T_model);

const xyz_t okera_base_pos = {275.0f, 45.0f, 445.0f};

namespace {

constexpr s16 kNod = -1820;
// Bits 0x02, 0x04, 0x08, 0x10 and 0x40. Bit 0x20 is left out, because the dig up reads it as the
// landing and it must not stop a walk.
constexpr s16 kContacts = 0x5E;

// swork: 0 target heading, 1 saved contact bits, 2 dig cooldown, 3 wiggle
// phase, 4 nod, 5 nod target, 6 scare.
void dig_mud(Museum_insect* insect, Game_play* play, const xyz_t& at, s16 arg1) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    clip->effect_make_proc(84, at, 2, insect->angle.y, &play->game, 0xFFFF, 0, arg1);
}

s16 walk_time() { return static_cast<s16>(trunc_rand(68.0f) + 24); }

// The scare loses 1 a call and gains while the player moves within 60 units: at distance 45 the
// gain is 6, so 5 are left. It is summed as an s32 and held between 0 and 900 before it goes back
// into the s16.
void check_player(Museum_insect* insect, Game_play* play) {
    const f32 d = player_dist(insect, play);
    s32 scare = insect->swork[6];
    if (d < 60.0f && player_speed(play) > 1.4f) scare += static_cast<s32>(d / 60.0f * 8.0f);
    scare--;
    insect->swork[6] = static_cast<s16>(scare < 0 ? 0 : (scare > 900 ? 900 : scare));
}

}  // namespace

void okera_dig_wait_process_init(Museum_insect* insect, Game_play*) {
    insect->position = okera_base_pos;
    insect->timer = static_cast<s16>(trunc_rand(600.0f) + 300);
    insect->proc = okera_dig_wait_process;
}

void okera_dig_up_process_init(Museum_insect* insect, Game_play*) {
    const s16 a = static_cast<s16>(qrand());
    const f32 r = fqrand();
    // The exit lies on the burrow's diagonal: the same offset in x and z.
    const f32 off = sin_s(a) * r * 25.0f;
    // Starts 2 units below the burrow's height with an upward speed of 0.75 that loses 0.05 a
    // step, so the hop peaks after about 15 steps.
    insect->position = {okera_base_pos.x + off, okera_base_pos.y - 2.0f, okera_base_pos.z + off};
    insect->velocity = {0.0f, 0.75f, 0.0f};
    insect->accel.y = -0.05f;
    insect->speed = 0.625f;
    insect->angle = {0, 0, 0};
    // An exit with a smaller z than the burrow limits the heading to 90 degrees either side of
    // zero; otherwise it may be anything.
    insect->angle.y = insect->position.z < okera_base_pos.z ? deg(180.0f * fqrand2()) : static_cast<s16>(qrand());
    insect->swork[0] = insect->angle.y;
    insect->swork[3] = 0;
    insect->proc = okera_dig_up_process;
}

void okera_normal_process_init(Museum_insect* insect, Game_play*) {
    insect->speed = 0.65f;
    insect->timer = walk_time();
    // Between 300 and 1799 steps have to pass before the cricket may dig in again.
    insect->swork[2] = static_cast<s16>(static_cast<s32>(300.0f + 1500.0f * fqrand()));
    insect->proc = okera_normal_process;
}

void okera_dig_down_process_init(Museum_insect* insect, Game_play*) {
    insect->swork[5] = 0;
    insect->timer = 10;
    insect->proc = okera_dig_down_process;
}

void okera_dig_wait_process(Museum_insect* insect, Game_play* play) {
    if (insect->timer-- >= 0) return;
    // The init moves the cricket to its exit, so it must run before the mud is thrown at
    // insect->position.
    okera_dig_up_process_init(insect, play);
    for (s16 k = 3; k <= 5; k++) dig_mud(insect, play, insect->position, static_cast<s16>(0x4000 + k));
}

void okera_dig_up_process(Museum_insect* insect, Game_play* play) {
    // The landing counts while falling, so a contact bit still set when the hop begins does not
    // end it at once.
    if ((insect->flags & 0x20) != 0 && insect->velocity.y < 0.0f) {
        insect->angle.x = 0;
        okera_normal_process_init(insect, play);
        return;
    }
    mID_insect_moveF(insect);
    insect->velocity.y += insect->accel.y;
    // The pitch follows the path of the hop, nose up while rising and down while falling.
    insect->angle.x = static_cast<s16>(-atans_table(insect->speed, insect->velocity.y));
}

// Walks and rests take turns, with speed 0 marking a rest, and the timer measures whichever is
// running.
void okera_normal_process(Museum_insect* insect, Game_play* play) {
    check_player(insect, play);
    // The scare builds up during a walk as well, but the bolt waits for the cricket to stand
    // still.
    if (insect->swork[6] >= 151 && insect->speed == 0.0f) {
        // Bolt, roughly the way the player faces.
        const Actor* p = player(play);
        insect->swork[6] = 0;
        insect->timer = walk_time();
        insect->speed = 1.615f;
        const s16 facing = p != nullptr ? p->shape_info.rot.y : insect->angle.y;
        // The spread is 15 degrees to either side.
        insect->swork[0] = static_cast<s16>(facing + static_cast<s32>(30.0f * fqrand2() * 182.04445f));
        return;
    }
    insect->timer--;
    if (insect->swork[2] > 0) insect->swork[2]--;
    if (insect->speed == 0.0f) {
        if (insect->timer < 0) {
            insect->speed = 0.95f;
            insect->timer = walk_time();
            // Without a saved contact the cricket digs in if its burrow is within 35 units and the
            // cooldown is over, or else turns by up to 60 degrees.
            if (insect->swork[1] == 0) {
                if (insect->swork[2] == 0 && search_position_distanceXZ(&insect->position, &okera_base_pos) < 35.0f) {
                    okera_dig_down_process_init(insect, play);
                } else {
                    insect->swork[0] = static_cast<s16>(insect->swork[0] +
                                                        static_cast<s32>(120.0f * fqrand2() * 182.04445f));
                }
            } else {
                if ((insect->swork[1] & 0x40) != 0) insect->swork[0] = static_cast<s16>(qrand());
                // Negating the heading mirrors it in x, and -0x8000 minus the heading mirrors it
                // in z: 45 degrees (0x2000) becomes -45 with the first and 135 (0x6000) with the
                // second. Both together turn the cricket around.
                if ((insect->swork[1] & 0x06) != 0) insect->swork[0] = static_cast<s16>(-insect->swork[0]);
                if ((insect->swork[1] & 0x18) != 0) insect->swork[0] = static_cast<s16>(-0x8000 - insect->swork[0]);
                insect->swork[1] = static_cast<s16>(insect->swork[1] & ~kContacts);
            }
        }
    } else {
        if (insect->swork[4] == insect->swork[5]) insect->swork[5] = insect->swork[5] == 0 ? kNod : 0;
        // It turns on the spot and moves off once the heading is reached. The timer runs
        // meanwhile, so a wide turn shortens the walk.
        if (add_calc_short_angle2(&insect->angle.y, insect->swork[0], 0.159104f, 910, 45) == 0) {
            insect->swork[3] = static_cast<s16>(insect->swork[3] + 2730);
            mID_insect_moveF(insect);
            insect->velocity.y += insect->accel.y;
        }
        if (insect->timer < 0) {
            insect->speed = 0.0f;
            insect->timer = static_cast<s16>(trunc_rand(76.0f) + 4);
        } else if ((insect->flags & kContacts) != 0) {
            insect->speed = 0.0f;
            insect->swork[1] = static_cast<s16>(insect->flags & kContacts);
        }
    }
    // Runs during rests too, so a nod that has begun is finished.
    add_calc_short_angle2(&insect->swork[4], insect->swork[5], 0.259917f, 227, 45);
}

void okera_dig_down_process(Museum_insect* insect, Game_play* play) {
    if (insect->timer-- < 0) {
        dig_mud(insect, play, {insect->position.x, 45.0f, insect->position.z},
                static_cast<s16>(0x4000 + static_cast<s32>(3.0f + 3.0f * fqrand())));
        insect->timer = 6;
    }
    // The nose goes down first, at no more than 5 degrees a step, and sinking starts when it
    // points straight down. From y 45 to below 40 at 0.2 a step takes about 25 steps; the wait
    // then puts the cricket back at the burrow.
    if (add_calc_short_angle2(&insect->angle.x, 0x4000, 0.159104f, 910, 227) == 0) {
        insect->position.y -= 0.2f;
        insect->swork[3] = static_cast<s16>(insect->swork[3] + 2275);
        if (insect->position.y < 40.0f) okera_dig_wait_process_init(insect, play);
    }
}

bool minsect_okera_walking(const Museum_insect* insect) { return insect->proc == okera_normal_process; }

void minsect_okera_ct(Museum_insect* insect, Game_play* play) { okera_dig_wait_process_init(insect, play); }

void minsect_okera_mv(Museum_insect* insect, Game_play* play) {
    // The action may change during this call, so the sound and the checks below go by the new one.
    if (insect->proc != nullptr) insect->proc(insect, play);
    const bool near = player_dist(insect, play) < 200.0f;
    if (insect->proc == okera_dig_wait_process) {
        if (near) sAdo_OngenPos(sound_id(insect), 68, &insect->position);
    } else if (insect->proc == okera_dig_up_process) {
        if (near) sAdo_OngenPos(sound_id(insect), 69, &insect->position);
    }
    // Waiting or digging in, the cricket goes without the collision checks, which would otherwise
    // work against its sinking into the ground.
    if (insect->proc == okera_dig_wait_process || insect->proc == okera_dig_down_process) return;
    minsect_tree_ObjCheck(insect);
    minsect_rock_ObjCheck(insect);
    minsect_kanban_BGCheck(insect);
    minsect_batta_ObjCheck(insect);
    minsect_garden_BGCheck(insect, 510.0f, 370.0f);
}

void minsect_okera_dw(Museum_insect* insect, Game_play* play) {
    if (insect->proc == okera_dig_wait_process) return;
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    const s32 wiggle = static_cast<s32>(sin_s(insect->swork[3]) * static_cast<s32>(182.04445f * 5.0f));
    // The wiggle of up to 5 degrees is added for drawing and does not touch angle.y, so the
    // walking direction stays straight.
    Matrix_rotateXYZ(insect->angle.x, static_cast<s16>(insect->angle.y + wiggle), insect->angle.z, 1);
    Matrix_rotateXYZ(insect->swork[4], 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    draw_body(play, insect, 0);
    if (insect->proc != okera_dig_down_process) minsect_draw_shadow(insect, play);
}
