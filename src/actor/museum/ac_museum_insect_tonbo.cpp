// The dragonflies of the insect room (insects 9 to 12). A dragonfly flies
// in legs of a few body lengths, hovering with a slight bob, now and then
// picks a perch (one of six rocks or the player's head), glides onto it and
// rests, and takes off again when its rest runs out, when the player scares
// it, or, on the player, when the player moves fast or walks beyond x 500.
// Outside its hours it starts perched on a rock.
//
// Slots: aim the leg's end or the perch point; fwork[0] the bob's height,
// fwork[1] the leg's top speed; timer the rest; swork[0] the heading to turn
// to, swork[1] the last boundary contacts, swork[2] the perch (0-5 rocks, 6
// the player), swork[3] the bob's phase, swork[4] the leg's phase (0 speed
// up, 1 brake, 2 turn), swork[5] set after a fright, swork[6] set once a
// whole leg was flown, swork[7] and swork[8] the tilt on the player's head,
// swork[9] the scare counter.
#include "ac_museum_insect.h"

#include "actors/actor_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"

#include <cmath>
#include "player_records/m_private_types.h"

MINSECT_MODEL(act_m_mu_shiokara1_1T_model);
MINSECT_MODEL(act_m_mu_shiokara1_2T_model);
MINSECT_MODEL(act_m_mu_shiokara2_2T_model);
MINSECT_MODEL(act_m_mu_akiakane1_1T_model);
MINSECT_MODEL(act_m_mu_akiakane1_2T_model);
MINSECT_MODEL(act_m_mu_akiakane2_2T_model);
MINSECT_MODEL(act_m_mu_ginyanma1_1T_model);
MINSECT_MODEL(act_m_mu_ginyanma1_2T_model);
MINSECT_MODEL(act_m_mu_ginyanma2_2T_model);
MINSECT_MODEL(act_m_mu_oniyanma1_1T_model);
MINSECT_MODEL(act_m_mu_oniyanma1_2T_model);
MINSECT_MODEL(act_m_mu_oniyanma2_2T_model);
// Entry 0 is the opaque body; entries 1 and 2 are the wing poses, drawn translucent and chosen by
// anime_frame.
MINSECT_DISP_TBL(m_shiokara_disp_tbl, act_m_mu_shiokara1_1T_model, act_m_mu_shiokara1_2T_model,
                 act_m_mu_shiokara2_2T_model);
MINSECT_DISP_TBL(m_akiakane_disp_tbl, act_m_mu_akiakane1_1T_model, act_m_mu_akiakane1_2T_model,
                 act_m_mu_akiakane2_2T_model);
MINSECT_DISP_TBL(m_ginyanma_disp_tbl, act_m_mu_ginyanma1_1T_model, act_m_mu_ginyanma1_2T_model,
                 act_m_mu_ginyanma2_2T_model);
MINSECT_DISP_TBL(m_oniyanma_disp_tbl, act_m_mu_oniyanma1_1T_model, act_m_mu_oniyanma1_2T_model,
                 act_m_mu_oniyanma2_2T_model);

// The index is the perch number kept in swork[2] and also the bit number in the shared
// reservation.
const xyz_t minsect_tonbo_rock_pos[6] = {{255, 68, 403}, {272, 60, 381}, {412, 65, 482},
                                         {430, 68, 469}, {368, 72, 501}, {391, 72, 501}};

void minsect_tonbo_ct(Museum_insect* insect, Game_play* play);
void minsect_tonbo_mv(Museum_insect* insect, Game_play* play);
void minsect_tonbo_dw(Museum_insect* insect, Game_play* play);

namespace {

constexpr s16 kPlayerPerch = 6;
// The tree counts as a boundary here, so hitting it turns a dragonfly round just as the edges of
// the room do.
constexpr u16 kBoundary = MINSECT_FLAG_X_MIN | MINSECT_FLAG_X_MAX | MINSECT_FLAG_Z_MIN | MINSECT_FLAG_Z_MAX |
                          MINSECT_FLAG_TREE;  // 0x9E
// Angle units per degree, 65536 / 360.
constexpr f32 kDegree = 182.04445f;

struct Kind {
    f32 speed;  // speed factor
    f32 leg;    // leg length factor
    f32 sag;    // height sag per unit of distance
};
// By type - 9. The last kind flies fastest and farthest and hardly sags.
const Kind kinds[4] = {{0.9f, 0.9f, 0.15f}, {1.0f, 1.0f, 0.15f}, {1.5f, 1.1f, 0.15f}, {1.7f, 1.7f, 0.01f}};
const Kind& kind_of(const Museum_insect* insect) {
    const s32 k = insect->type - 9;
    // A type outside 9 to 12 gets row 1, whose speed and leg factors are neutral.
    return kinds[k >= 0 && k < 4 ? k : 1];
}

// Declared ahead because perch_point compares the current process with two of them.
void normal_process(Museum_insect* insect, Game_play* play);
void aim_rock_process(Museum_insect* insect, Game_play* play);
void rock_process(Museum_insect* insect, Game_play* play);
void rock_wait_process(Museum_insect* insect, Game_play* play);
void fly_process(Museum_insect* insect, Game_play* play);

// One bit per perch, shared by the dragonflies through the control actor. It comes back as a
// reference so that callers can set and clear bits in place; without a control actor they write to
// a local stand-by word, and the reservations then still hold among them.
u16& rock_reserve() {
    static u16 none = 0;
    return MI_Control_Actor != nullptr ? MI_Control_Actor->rock_reserve : none;
}

// Goes through s32 so that angles past half a turn wrap: degrees(270) is 49152, which becomes
// -16384, the same direction.
s16 degrees(f32 d) { return static_cast<s16>(static_cast<s32>(d * kDegree)); }

// The perch offset above the player's head, by the current player's sex
// and the facing a.
xyz_t head_offset(s16 a) {
    // With facing 0 the offset is {0, 27, -12} for sex 1 and {0, 22, 1} otherwise, so the first
    // sits behind the head point and higher. Missing player data takes the second.
    const bool girl = common_data.now_private != nullptr && common_data.now_private->sex == 1;
    const f32 k = girl ? -12.0f : 1.0f;
    return {k * sin_s(a), girl ? 27.0f : 22.0f, k * cos_s(a)};
}

// The point of the insect's perch; on the player it also sets the tilt in
// the rock wait, keeps it in the glide and clears it otherwise.
xyz_t perch_point(Museum_insect* insect, Game_play* play) {
    const s16 perch = insect->swork[2];
    // Rocks return here, leaving the tilt slots untouched.
    if (perch >= 0 && perch < 6) return minsect_tonbo_rock_pos[perch];
    auto* p = reinterpret_cast<Player_actor*>(minsect_player(play));
    // With no player the perch is where the dragonfly already is, so the distance to it is 0.
    if (p == nullptr) return insect->position;
    const xyz_t o = head_offset(p->actor.shape_info.rot.y);
    const xyz_t at = {p->head_pos.x + o.x, p->head_pos.y + o.y, p->head_pos.z + o.z};
    if (insect->process == rock_wait_process) {
        // The line between the two head points gives the lean, split into a turn about X and one
        // about Z that minsect_tonbo_dw applies. Refreshing it while resting keeps the insect
        // fixed to a moving head.
        const xyz_t v = {p->feel_pos.x - p->head_pos.x, p->feel_pos.y - p->head_pos.y, p->feel_pos.z - p->head_pos.z};
        insect->swork[7] = atans_table(v.y, v.z);
        insect->swork[8] = atans_table(v.y, -v.x);
    } else if (insect->process != rock_process) {
        insect->swork[7] = 0;
        insect->swork[8] = 0;
    }
    return at;
}

void max_speed_set(Museum_insect* insect) {
    // The base lies between 1.75 and 2.75, so the last kind, at 1.7, reaches about 3.0 to 4.7.
    insect->fwork[1] = (1.75f + fqrand()) * kind_of(insect).speed;
    insect->timer = 0;
}

f32 aim_distance_set(const Museum_insect* insect) {
    const f32 base = insect->type == 12 ? 41.25f : 27.5f;
    // For type 9 a leg measures about 99 to 117 units, for type 12 about 280 to 315.
    return 4.0f * (base + 5.0f * fqrand()) * kind_of(insect).leg;
}

// The distance from the aim at which braking starts. Either register replaces it when nonzero,
// 2885 first; otherwise it is 49.5 for type 9 and 93.5 for type 12, well short of a leg, which
// leaves room to cruise.
f32 acc_change(const Museum_insect* insect) {
    if (minsect_reg(2885) != 0) return minsect_reg(2885);
    if (minsect_reg(2884) != 0) return minsect_reg(2884);
    return 55.0f * kind_of(insect).speed;
}

f32 clamp_height(f32 y) { return y < 100.0f ? 100.0f : (y > 125.0f ? 125.0f : y); }

// Lays the leg along the current facing, so the turn must be finished before this is called. Both
// callers arrive with speed 0, and phase 0 then speeds up from rest.
void new_leg(Museum_insect* insect) {
    max_speed_set(insect);
    const f32 l = aim_distance_set(insect);
    const s16 h = insect->angle.y;
    insect->aim = {insect->position.x + l * sin_s(h), 0.0f, insect->position.z + l * cos_s(h)};
    insect->aim.y = clamp_height(insect->position.y + 30.0f * fqrand2() + 5.0f);
    insect->swork[4] = 0;
}

void move_f(Museum_insect* insect) {
    xyz_t target = insect->aim;
    const u16 f = insect->flags;
    const bool level = (f & (MINSECT_FLAG_X_MIN | MINSECT_FLAG_X_MAX | MINSECT_FLAG_Z_MAX)) != 0 &&
                       (f & MINSECT_FLAG_Z_MIN) == 0;
    // Lowers the target in proportion to the distance left: 100 units away at 0.15 it lies 15
    // below the aim, and the gap closes on approach, so the path dips and rises into the aim.
    // Against the X edges or the far Z edge the path stays level, unless the near Z edge is
    // touched too.
    if (!level) target.y -= kind_of(insect).sag * search_position_distance(&insect->position, &insect->aim);
    chase_xyz_t(&insect->position, &target, insect->speed);
}

// Returns 1 when it has stopped the dragonfly and given it a new heading. The flags tell whether
// there is contact now; swork[1], saved by the last move, tells which edge to turn from.
s32 bg_check(Museum_insect* insect) {
    const u16 f = insect->flags;
    if ((f & kBoundary) == 0) return 0;
    const u16 last = static_cast<u16>(insect->swork[1]);
    if ((last & MINSECT_FLAG_TREE) != 0) {
        // Away from the tree by 90 to 180 degrees, to either side.
        const f32 turn = 90.0f + fqrand() * 90.0f;
        insect->swork[0] = static_cast<s16>(insect->swork[0] + degrees(fqrand() >= 0.5f ? turn : -turn));
    } else if ((f & MINSECT_FLAG_Z_MIN) != 0 && (f & (MINSECT_FLAG_X_MIN | MINSECT_FLAG_X_MAX)) == 0) {
        // The near Z edge alone is no bounce: the leg goes on, and the turn at its end heads back
        // into the room.
        return 0;
    } else if ((last & MINSECT_FLAG_X_MIN) != 0) {
        // Heading 0x4000 points along +X, so each case centres the new heading on the direction
        // away from its edge and spreads it at random: 0xC000 is -X, 0x8000 is -Z and 0 is +Z.
        insect->swork[0] = static_cast<s16>(0x4000 + degrees(90.0f * fqrand2()));
    } else if ((last & MINSECT_FLAG_X_MAX) != 0) {
        insect->swork[0] = static_cast<s16>(0xC000 + degrees(90.0f * fqrand2()));
    } else if ((last & MINSECT_FLAG_Z_MAX) != 0) {
        insect->swork[0] = static_cast<s16>(0x8000 + degrees(90.0f * fqrand2()));
    } else if ((last & MINSECT_FLAG_Z_MIN) != 0) {
        insect->swork[0] = degrees(90.0f * fqrand2());
    } else {
        insect->swork[0] = static_cast<s16>(insect->swork[0] + degrees(90.0f * fqrand2()));
    }
    // Handled, so forget the contact; minsect_tonbo_mv notes it again if it lasts.
    insect->swork[1] = 0;
    insect->speed = 0.0f;
    return 1;
}

// Looks 30 units ahead along the new heading and replaces it if that point leaves x 40 to 520 or z
// 80 to 560. From x 500 facing +X the point is 530, so it turns back towards -X. The tests are
// chained, so in a corner only the first edge found counts.
void aim_angle_check(Museum_insect* insect) {
    const f32 x = insect->position.x + 30.0f * sin_s(insect->swork[0]);
    const f32 z = insect->position.z + 30.0f * cos_s(insect->swork[0]);
    if (x < 40.0f) {
        insect->swork[0] = 0x4000;
    } else if (x > 520.0f) {
        insect->swork[0] = static_cast<s16>(0xC000 + degrees(90.0f * fqrand2()));
    } else if (z > 560.0f) {
        insect->swork[0] = static_cast<s16>(0x8000 + degrees(90.0f * fqrand2()));
    } else if (z < 80.0f) {
        insect->swork[0] = degrees(90.0f * fqrand2());
    }
}

void normal_process_init(Museum_insect* insect, Game_play*) {
    max_speed_set(insect);
    if (insect->swork[5] != 0) {
        // A frightened dragonfly gets half as much speed again and starts at a third of it: a draw
        // of 2.0 becomes 3.0, starting at 1.0. The flag is cleared below, so this holds for one
        // start. The aim is not set here; the one from before is flown to first.
        insect->fwork[1] *= 1.5f;
        insect->speed = insect->fwork[1] / 3.0f;
    } else {
        insect->speed = 0.0f;
    }
    insect->swork[5] = 0;
    insect->swork[4] = 0;
    insect->process = normal_process;
}

void aim_rock_process_init(Museum_insect* insect, Game_play*) {
    u16& reserve = rock_reserve();
    // A draw of 0 to 15: each rock has one chance in 16, the player the other ten. If the perch is
    // taken, the search steps upward and wraps from 5, or from the player, to rock 0, so it ends
    // on a rock.
    s16 perch = static_cast<s16>(static_cast<s32>(fqrand() * 16.0f));
    if (perch > 5) perch = kPlayerPerch;
    // Four dragonflies hold four perches at most and seven exist.
    for (s32 n = 0; n < 7 && ((reserve >> perch) & 1) != 0; n++) perch = perch >= 5 ? 0 : static_cast<s16>(perch + 1);
    // Reserved before the approach begins, so another dragonfly choosing later passes over it.
    reserve = static_cast<u16>(reserve | (1 << perch));
    insect->swork[2] = perch;
    insect->fwork[1] = 1.75f + fqrand();
    // Only type 12 gets its speed factor here; the others approach at the plain base speed.
    if (insect->type == 12) insect->fwork[1] *= 1.7f;
    insect->timer = 0;
    insect->speed = 0.0f;
    insect->swork[4] = 0;
    insect->process = aim_rock_process;
}

void near_target_set(Museum_insect* insect, Game_play* play) {
    // swork[2] still names the last perch. If somebody holds that one, no new perch is sought.
    if (((rock_reserve() >> insect->swork[2]) & 1) != 0) return;
    bool near = false;
    // Nearness only decides whether to look for a perch at all. The perch itself is then drawn at
    // random and need not be the one close by.
    for (const xyz_t& rock : minsect_tonbo_rock_pos) near = near || search_position_distance(&insect->position, &rock) < 80.0f;
    if (const Actor* p = minsect_player(play); !near && p != nullptr) {
        near = search_position_distance(&insect->position, &p->world.position) < 80.0f;
    }
    if (near) aim_rock_process_init(insect, play);
}

void rock_process_init(Museum_insect* insect, Game_play* play) {
    // Set before perch_point is called, which reads the process: seen as a glide, it keeps the
    // tilt instead of clearing it.
    insect->process = rock_process;
    insect->aim = perch_point(insect, play);
    // The heading is fixed once for the whole glide, even if the perch moves.
    insect->swork[0] = search_position_angleY(&insect->position, &insect->aim);
    insect->speed = 2.0f;
}

void rock_wait_process_init(Museum_insect* insect, Game_play*) {
    insect->anime_speed = 0.0f;
    // A rest of 60 to 599 calls with the wings still.
    insect->timer = static_cast<s16>(60 + static_cast<s32>(fqrand() * 540.0f));
    insect->process = rock_wait_process;
}

void fly_process_init(Museum_insect* insect, Game_play*) {
    u16& reserve = rock_reserve();
    // Frees the perch at once. swork[2] keeps its number for near_target_set.
    reserve = static_cast<u16>(reserve & ~(1 << insect->swork[2]));
    max_speed_set(insect);
    insect->fwork[1] *= 0.7f;
    const f32 l = aim_distance_set(insect);
    const s16 h = insect->angle.y;
    // Only three tenths of a leg: about 30 to 35 units for type 9.
    insect->aim = {insect->position.x + 0.3f * l * sin_s(h), 0.0f, insect->position.z + 0.3f * l * cos_s(h)};
    // The rocks lie between 60 and 72 high, so from there the clamp lifts the aim to 100.
    insect->aim.y = clamp_height(insect->position.y + 10.0f + 10.0f * fqrand());
    insect->timer = 0;
    insect->speed = 0.0f;
    insect->anime_speed = 0.5f;
    insect->swork[5] = 0;
    // Asks for a whole leg before the end of a leg may lead to a perch again.
    insect->swork[6] = 0;
    insect->process = fly_process;
}

// A dragonfly on the player's head takes off in a fright; elsewhere nothing.
void suprised_rest_player(Museum_insect* insect, Game_play* play) {
    if (insect->swork[2] != kPlayerPerch) return;
    fly_process_init(insect, play);
    // Must follow the init, which clears this flag; normal_process_init then turns it into the
    // faster start.
    insect->swork[5] = 1;
}

bool arrived_xz(const Museum_insect* insect) {
    const f32 tol = acc_change(insect);
    // Checks each axis by itself and ignores height, so a dragonfly can arrive while still
    // climbing.
    return std::fabs(insect->aim.x - insect->position.x) < tol && std::fabs(insect->aim.z - insect->position.z) < tol;
}

// The callers test for a speed of exactly 0, so they depend on this easing reaching its target and
// not just coming near it.
void brake(Museum_insect* insect) { add_calc(&insect->speed, 0.0f, 0.0513f, 0.25f, 0.05f); }

void normal_process(Museum_insect* insect, Game_play* play) {
    // Contact is ignored during the turn; otherwise a dragonfly resting against an edge would draw
    // a new heading on each call and never finish turning.
    if (insect->swork[4] != 2 && bg_check(insect)) {
        if (fqrand() < 0.1f) {
            aim_rock_process_init(insect, play);
            return;
        }
        // Set before the next draw, so that if near_target_set finds nothing, the dragonfly still
        // turns away from the edge on its next call.
        insect->swork[4] = 2;
        if (fqrand() < 0.1f) {
            near_target_set(insect, play);
            return;
        }
        insect->timer = 0;
    }
    switch (insect->swork[4]) {
        case 0:
            add_calc(&insect->speed, insect->fwork[1], 0.2929f, 0.3f, 0.05f);
            if (arrived_xz(insect)) insect->swork[4] = 1;
            break;
        case 1:
            brake(insect);
            if (insect->speed == 0.0f) {
                insect->swork[4] = 2;
                const s16 turn = degrees(90.0f * fqrand2());
                // At the near Z edge the turn is taken from heading 0, into the room, and not from
                // the old heading.
                insect->swork[0] = (insect->flags & MINSECT_FLAG_Z_MIN) != 0
                                       ? turn
                                       : static_cast<s16>(insect->swork[0] + turn);
                aim_angle_check(insect);
                // Without a whole leg flown no perch is sought here, which keeps one that has just
                // taken off from settling straight away.
                if (insect->swork[6] != 0) {
                    if (fqrand() < 0.1f) {
                        // The init resets the phase to 0, so the turn chosen above is dropped and
                        // the perch approach starts on the next call.
                        aim_rock_process_init(insect, play);
                    } else if (fqrand() < 0.1f) {
                        near_target_set(insect, play);
                    }
                }
                insect->swork[1] = 0;
            }
            break;
        default:
            // A result of 0 means the facing has reached the heading; only then is the next leg
            // laid along it.
            if (add_calc_short_angle2(&insect->angle.y, insect->swork[0], 0.2047f, 2730, 45) == 0) {
                new_leg(insect);
                insect->swork[6] = 1;
            }
            break;
    }
    move_f(insect);
}

void aim_rock_process(Museum_insect* insect, Game_play* play) {
    // Worked out on each call, because the player's head moves.
    const xyz_t perch = perch_point(insect, play);
    if (insect->swork[4] != 2 && bg_check(insect)) {
        insect->swork[4] = 2;
        insect->timer = 0;
    }
    switch (insect->swork[4]) {
        case 0:
            add_calc(&insect->speed, insect->fwork[1], 0.2929f, 0.3f, 0.05f);
            if (arrived_xz(insect)) insect->swork[4] = 1;
            break;
        case 1:
            brake(insect);
            if (insect->speed == 0.0f) {
                insect->swork[4] = 2;
                // At the near Z edge it first heads back into the room, whatever the direction of
                // the perch.
                if ((insect->flags & MINSECT_FLAG_Z_MIN) != 0) {
                    insect->swork[0] = degrees(90.0f * fqrand2());
                    aim_angle_check(insect);
                } else if (fqrand() < 0.2f) {
                    // The perch is given up.
                    rock_reserve() = static_cast<u16>(rock_reserve() & ~(1 << insect->swork[2]));
                    // The bit has to be freed before this switch, since free flight doesn't clear
                    // it and the perch would stay taken.
                    normal_process_init(insect, play);
                    return;
                } else {
                    // Steers towards the perch with some random spread, so it closes in over
                    // several legs instead of one straight line.
                    insect->swork[0] = static_cast<s16>(search_position_angleY(&insect->position, &perch) +
                                                        degrees(45.0f * fqrand2()));
                }
            }
            break;
        default:
            if (insect->timer > 0) insect->timer--;
            if (add_calc_short_angle2(&insect->angle.y, insect->swork[0], 0.2047f, 2730, 4) == 0 && insect->timer <= 0) {
                const f32 d = search_position_distanceXZ(&insect->position, &perch);
                // The glide starts within 50 units, and only if the height above the perch is less
                // than twice the flat distance. From 110 above a perch at 68, half of 42 is 21, so
                // the distance must lie between 21 and 50; nearer than that, it flies another leg.
                if (d < 50.0f && 0.5f * (insect->position.y - perch.y) < d) {
                    rock_process_init(insect, play);
                    return;
                }
                new_leg(insect);
            }
            break;
    }
    move_f(insect);
}

// The player moved: a dragonfly gliding onto (or sitting on) the player's
// head leaves.
bool player_moved(Game_play* play, f32 speed_limit) {
    // A missing player counts as not having moved.
    const Actor* p = minsect_player(play);
    return p != nullptr && (p->speed > speed_limit || p->world.position.x > 500.0f);
}

bool within(const xyz_t& a, const xyz_t& b, f32 e) {
    return std::fabs(a.x - b.x) <= e && std::fabs(a.y - b.y) <= e && std::fabs(a.z - b.z) <= e;
}

void rock_process(Museum_insect* insect, Game_play* play) {
    // Followed on each call, so the glide ends where the head is now.
    insect->aim = perch_point(insect, play);
    const bool on_player = insect->swork[2] == kPlayerPerch;
    if (on_player) {
        const Actor* p = minsect_player(play);
        // The glide is broken off by any movement, while a dragonfly already sitting puts up with
        // speeds to 1.9.
        if (p != nullptr && (p->speed != 0.0f || p->world.position.x > 500.0f)) {
            suprised_rest_player(insect, play);
            return;
        }
    }
    // Turns on the spot first; the position doesn't change until the facing is right.
    if (add_calc_short_angle2(&insect->angle.y, insect->swork[0], 0.2047f, 2730, 4) != 0) return;
    chase_xyz_t(&insect->position, &insect->aim, insect->speed);
    // Slows from 2.0 towards 0.25 and not 0, so the last stretch is still covered.
    add_calc(&insect->speed, 0.25f, 0.0513f, 0.25f, 0.05f);
    if (!on_player) {
        if (within(insect->position, insect->aim, 0.008f)) rock_wait_process_init(insect, play);
        return;
    }
    // The lean is matched only over the last 6 units.
    if (search_position_distance(&insect->position, &insect->aim) >= 6.0f) return;
    auto* p = reinterpret_cast<Player_actor*>(minsect_player(play));
    if (p == nullptr) return;
    const xyz_t v = {p->feel_pos.x - p->head_pos.x, p->feel_pos.y - p->head_pos.y, p->feel_pos.z - p->head_pos.z};
    const s16 tilt_x = atans_table(v.y, v.z);
    const s16 tilt_z = atans_table(v.y, -v.x);
    // At most 109 units per call, about 0.6 degrees: a lean of 10 degrees takes 17 calls. The X
    // tilt must be reached before the Z tilt starts, and both before the rest begins.
    if (!chase_s(&insect->swork[7], tilt_x, 109)) return;
    if (!chase_s(&insect->swork[8], tilt_z, 109)) return;
    if (within(insect->position, insect->aim, 0.008f)) rock_wait_process_init(insect, play);
}

void rock_wait_process(Museum_insect* insect, Game_play* play) {
    const xyz_t perch = perch_point(insect, play);
    insect->timer--;
    if (insect->anime_speed != 0.0f) {
        // A flutter stops only on the first wing pose, so the wings rest in the same position each
        // time.
        if (insect->anime_frame == 1.0f && insect->timer <= 0) {
            insect->anime_speed = 0.0f;
            s32 rest = 60 + static_cast<s32>(fqrand() * 540.0f);
            // Outside its hours it rests five times as long, at most about 3000 calls, which fits
            // the timer.
            if (!insect->active) rest *= 5;
            insect->timer = static_cast<s16>(rest);
        }
    } else if (insect->timer <= 0) {
        // When a rest runs out, an active dragonfly leaves one time in four; otherwise it flutters
        // for at least 16 calls and rests again. An inactive one leaves only through a scare or
        // the player's movement.
        if (insect->active && fqrand() < 0.25f) {
            fly_process_init(insect, play);
            return;
        }
        insect->anime_speed = 0.5f;
        insect->timer = 16;
    }
    mi_tonbo_check_player(insect, play);
    s32 scare = insect->swork[9] - 1;
    scare = scare < 0 ? 0 : (scare > 1600 ? 1600 : scare);
    insect->swork[9] = static_cast<s16>(scare);
    // The limit is ten times higher outside its hours, close to the cap of 1600, so only a lasting
    // scare drives it off.
    if (scare > (insect->active ? 150 : 1500)) {
        fly_process_init(insect, play);
        // Cleared so that the old scare does not chase it from its next perch as soon as it sits.
        insect->swork[9] = 0;
        return;
    }
    if (insect->swork[2] == kPlayerPerch) {
        if (player_moved(play, 1.9f)) {
            suprised_rest_player(insect, play);
            return;
        }
        // Turn with the player's body: its facing's change since the last frame.
        if (auto* p = reinterpret_cast<Player_actor*>(minsect_player(play))) {
            insect->angle.y = static_cast<s16>(insect->angle.y + static_cast<s32>(p->angle_step[1]));
        }
    }
    // Pinned to the perch on each call, which carries it along with the player's head.
    insect->position = perch;
}

void fly_process(Museum_insect* insect, Game_play* play) {
    // Contact cuts the take-off short and hands over to free flight with the height brought into
    // range.
    if (bg_check(insect)) {
        insect->aim.y = clamp_height(insect->aim.y);
        normal_process_init(insect, play);
        return;
    }
    move_f(insect);
    add_calc(&insect->speed, insect->fwork[1], 0.4523f, 0.5f, 0.0f);
    // For type 9 the short hop already lies within the arrival distance of 49.5, so it is the
    // climb to within 10 units of the aim that ends the take-off.
    if (std::fabs(insect->position.y - insect->aim.y) < 10.0f && arrived_xz(insect)) {
        normal_process_init(insect, play);
        // Set after the init, which leaves phase 0: the dragonfly brakes and turns here instead of
        // speeding up to an aim it has reached.
        insect->swork[4] = 1;
    }
}

}  // namespace

// The perch a dragonfly holds (approaching, gliding onto or sitting on it),
// or -1.
s32 minsect_tonbo_held_perch(const Museum_insect* insect) {
    // One in fly_process no longer counts, as its reservation was freed when the take-off began.
    const minsect_proc p = insect->process;
    return (p == aim_rock_process || p == rock_process || p == rock_wait_process) ? insect->swork[2] : -1;
}
// Whether it sits on its perch.
bool minsect_tonbo_perched(const Museum_insect* insect) { return insect->process == rock_wait_process; }
// Whether it glides onto its perch.
bool minsect_tonbo_landing(const Museum_insect* insect) { return insect->process == rock_process; }

void minsect_tonbo_ct(Museum_insect* insect, Game_play* play) {
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->angle = {0, 0, 0};
    insect->angle.y = static_cast<s16>(qrand());
    insect->swork[0] = static_cast<s16>(qrand());
    insect->swork[1] = 0;
    if (insect->active) {
        insect->position = {280.0f + 460.0f * fqrand2(), 100.0f + 30.0f * fqrand(), 440.0f + 280.0f * fqrand2()};
        // The aim is its own position, so it counts as arrived at once, brakes and turns into its
        // first leg.
        insect->aim = insect->position;
        insect->anime_speed = 0.5f;
        insect->anime_frame = 1.0f;
        insect->swork[2] = 0;
        insect->swork[3] = static_cast<s16>(qrand());
        normal_process_init(insect, play);
        return;
    }
    // Types 9 to 12 give rocks 0 to 3, so no two kinds start on the same one.
    const s16 perch = static_cast<s16>(insect->type - 9);
    insect->swork[2] = perch;
    // Reserved here as well, since this path does not go through aim_rock_process_init.
    rock_reserve() = static_cast<u16>(rock_reserve() | (1 << perch));
    insect->position = minsect_tonbo_rock_pos[perch >= 0 && perch < 6 ? perch : 0];
    insect->aim = insect->position;
    rock_wait_process_init(insect, play);
}

void minsect_tonbo_mv(Museum_insect* insect, Game_play* play) {
    insect->active = static_cast<u16>(get_now_mind_flag(insect));
    if (insect->process != nullptr) insect->process(insect, play);
    // Read after the call, which may have switched the process.
    const minsect_proc p = insect->process;
    if (p == rock_process || p == rock_wait_process || p == fly_process) {
        add_calc0(&insect->fwork[0], 0.1f, 0.1f);
        // With the phase back at 0, the bob starts again from the middle when free flight resumes,
        // without a jump.
        insect->swork[3] = 0;
    } else {
        // About 5 degrees per call, so one bob of 4 units up and down takes 72 calls.
        insect->swork[3] = static_cast<s16>(insect->swork[3] + 910);
        insect->fwork[0] = 4.0f * sin_s(insect->swork[3]);
    }
    minsect_tree_ObjCheck(insect);
    minsect_fly_BGCheck(insect, 600.0f, 280.0f);
    if ((insect->flags & MINSECT_FLAG_Z_MAX) != 0) insect->position.z = 600.0f;
    // Stored only on contact, so the last edge stays known after the flags clear, until a turn
    // uses it up.
    if ((insect->flags & kBoundary) != 0) insect->swork[1] = static_cast<s16>(insect->flags);
    insect->anime_frame += insect->anime_speed;
    // Running past the last model wraps to frame 1, not 0, which is the body. At 0.5 per call each
    // of the two wing poses shows for two calls.
    if (minsect_model(insect, static_cast<s32>(insect->anime_frame)) == nullptr) insect->anime_frame = 1.0f;
}

void minsect_tonbo_dw(Museum_insect* insect, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    _texture_z_light_fog_prim_xlu(g);
    _texture_z_light_fog_prim(g);
    const Actor* p = minsect_player(play);
    const xyz_t& pos = insect->position;
    if (insect->swork[2] == kPlayerPerch && p != nullptr &&
        (insect->process == rock_process || insect->process == rock_wait_process)) {
        // Tilted with the head, about the head point.
        const xyz_t o = head_offset(p->shape_info.rot.y);
        // Moves back by the offset to the head point, leans there, then goes out again along the
        // offset, so the perch swings with the head instead of the insect tipping in place. The
        // offset must be the one perch_point used.
        Matrix_translate(pos.x - o.x, pos.y - o.y + insect->fwork[0], pos.z - o.z, 0);
        Matrix_rotateXYZ(insect->swork[7], 0, insect->swork[8], 1);
        Matrix_translate(o.x, o.y, o.z, 1);
    } else {
        Matrix_translate(pos.x, pos.y + insect->fwork[0], pos.z, 0);
    }
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    // The wings go to the translucent list and the body to the opaque one. Each needs its matrix
    // loaded in its own list, and is skipped if that fails.
    if (minsect_load_matrix(play, xlu)) minsect_call(xlu, minsect_model(insect, static_cast<s32>(insect->anime_frame)));
    if (minsect_load_matrix(play, opa)) minsect_call(opa, minsect_model(insect, 0));
    minsect_draw_shadow(insect, play);
}
