// The butterflies of the insect room (insects 0, 1, 2, 3 and 40). A
// butterfly flutters over the garden on a cycle of headings, bobbing about a
// base height, and every few cycles picks a free flower (the tree
// butterflies 3 and 40 their own perch on a trunk), spirals in, settles with
// a 32-frame glide, opens and closes its wings now and then and flies off.
// Outside its hours it starts the day settled and never takes off.
//
// Slots: aim.y gravity; velocity.y the climb; start_pos where the glide
// began; fwork[0] the base height; timer the leg's or the rest's time;
// swork[0] the place in the heading cycle, swork[1] the heading to turn to,
// swork[2] the chosen flower, swork[3] the glide phase, swork[4] 1 for a
// tree butterfly, swork[5] its perch.
#include "ac_museum_insect.h"

#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"

#include <cmath>

// Runs each butterfly as a small state machine: `process` points at the current state, and the
// set-up functions prepare the slots before they switch it. The states steer by writing a wanted
// heading, a speed and a base height; the move entry then turns, moves, applies gravity, steps the
// wings and checks the bounds, in that order. Flight is a string of wing beats against gravity,
// while a settled butterfly is placed directly and skips the bounds. Flower butterflies share one
// reservation mask in the control actor, so a choice sets a bit and a take-off clears it.
MINSECT_MODEL(act_m_mu_monshiro1T_model);
MINSECT_MODEL(act_m_mu_monshiro2T_model);
MINSECT_MODEL(act_m_mu_monki1T_model);
MINSECT_MODEL(act_m_mu_monki2T_model);
MINSECT_MODEL(act_m_mu_kiageha1T_model);
MINSECT_MODEL(act_m_mu_kiageha2T_model);
MINSECT_MODEL(act_m_mu_ohmurasaki1T_model);
MINSECT_MODEL(act_m_mu_ohmurasaki2T_model);
MINSECT_MODEL(act_m_mu_areku1T_model);
MINSECT_MODEL(act_m_mu_areku2T_model);
MINSECT_DISP_TBL(m_monshiro_disp_tbl, act_m_mu_monshiro1T_model, act_m_mu_monshiro2T_model);
MINSECT_DISP_TBL(m_monki_disp_tbl, act_m_mu_monki1T_model, act_m_mu_monki2T_model);
MINSECT_DISP_TBL(m_ageha_disp_tbl, act_m_mu_kiageha1T_model, act_m_mu_kiageha2T_model);
MINSECT_DISP_TBL(m_ohmurasaki_disp_tbl, act_m_mu_ohmurasaki1T_model, act_m_mu_ohmurasaki2T_model);
MINSECT_DISP_TBL(m_areku_disp_tbl, act_m_mu_areku1T_model, act_m_mu_areku2T_model);

const xyz_t minsect_chou_flower_pos[9] = {{117, 66, 169},   {208, 66, 201}, {224, 66, 164},
                                          {135, 66, 224},   {151, 66, 234}, {164, 66, 193},
                                          {413.5f, 66, 154}, {519, 66, 159}, {530, 66, 185}};
// These points lie about 15 units in front (toward higher z) of the last two trunks in
// minsect_tree_pos.
const xyz_t minsect_chou_tree_pos[2] = {{480, 85, 260}, {66, 95, 413.5f}};

void minsect_chou_ct(Museum_insect* insect, Game_play* play);
void minsect_chou_mv(Museum_insect* insect, Game_play* play);
void minsect_chou_dw(Museum_insect* insect, Game_play* play);

namespace {

// One entry for each of the six legs, as 16-bit angles in which 0 is toward higher z and 16384
// toward higher x.
const s16 aim_angle_tbl[6] = {8192, 24576, 32767, 32767, 32767, 24576};
constexpr f32 kBaseHigh = 85.0f;
constexpr f32 kGravity = -0.075f;
constexpr f32 kDegree = 182.04445f;

void normal_process(Museum_insect* insect, Game_play* play);
void aim_flower_process(Museum_insect* insect, Game_play* play);
void flower_process(Museum_insect* insect, Game_play* play);
void fly_process(Museum_insect* insect, Game_play* play);

bool tree_butterfly(const Museum_insect* insect) { return insect->swork[4] == 1; }

const xyz_t& place_of(const Museum_insect* insect) {
    if (tree_butterfly(insect)) return minsect_chou_tree_pos[insect->swork[5] & 1];
    const s32 f = insect->swork[2];
    // An index outside the table falls back to flower 0.
    return minsect_chou_flower_pos[f >= 0 && f < 9 ? f : 0];
}

// Without a control actor the butterflies share a static mask, so callers can read and write
// without a test.
u16& flower_reserve() {
    static u16 none = 0;
    return MI_Control_Actor != nullptr ? MI_Control_Actor->flower_reserve : none;
}

// Gives a climb of 1.0 to 1.5. At 1.0, gravity of 0.075 a frame uses it up after 14 frames, about
// 7 units higher, which makes the bobbing.
void beat_up(Museum_insect* insect) { insect->velocity.y = 0.5f * (2.0f + fqrand()); }

s16 leg_timer() { return static_cast<s16>(static_cast<s32>(40.0f + 20.0f * fqrand())); }

// The timer is left alone. After a take-off it is already at or below 0, so the first frame of
// normal flight picks a new leg at once.
void normal_process_init(Museum_insect* insect, Game_play*) { insect->process = normal_process; }

void aim_flower_process_init(Museum_insect* insect, Game_play*) {
    if (!tree_butterfly(insect)) {
        u16& reserve = flower_reserve();
        // The draw gives 0 to 7; flower 8 is reached only by stepping on from a taken 7.
        s32 flower = static_cast<s32>(fqrand() * 8.0f);
        // Three butterflies hold at most two marks each, nine flowers exist:
        // the search ends within a turn of the flowers.
        for (s32 n = 0; n < 9 && ((reserve >> flower) & 1) != 0; n++) flower = flower >= 8 ? 0 : flower + 1;
        reserve = static_cast<u16>(reserve | (1 << flower));
        insect->swork[2] = static_cast<s16>(flower);
    }
    // place_of reads swork[2], so the flower must be stored before the heading is taken.
    insect->swork[1] = search_position_angleY(&insect->position, &place_of(insect));
    insect->timer = leg_timer();
    insect->process = aim_flower_process;
}

// Speed, velocity and gravity are cleared because flower_process sets the position itself, and the
// common move would otherwise add to it each frame. The start of the glide is copied from the
// current position, so that must be final before this call.
void flower_process_init(Museum_insect* insect, Game_play*) {
    insect->aim.y = 0.0f;
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->speed = 0.0f;
    insect->anime_frame = 0.0f;
    insect->anime_speed = 0.25f;
    insect->timer = 16;
    insect->start_pos = insect->position;
    insect->swork[3] = 0;
    insect->process = flower_process;
}

void fly_process_init(Museum_insect* insect, Game_play*) {
    // The approach lowered the base height toward the place, so it is raised again for free
    // flight.
    insect->fwork[0] = kBaseHigh;
    if (!tree_butterfly(insect)) {
        u16& reserve = flower_reserve();
        reserve = static_cast<u16>(reserve & ~(1 << insect->swork[2]));
    }
    insect->anime_speed = 0.25f;
    insect->speed = 0.75f;
    beat_up(insect);
    insect->aim.y = kGravity;
    // On its perch the butterfly sits behind the trunk's centre (z 240 against 245), where the
    // tree check would push it out at the back. Ten units forward make it 250, so the push brings
    // it out in front.
    if (tree_butterfly(insect)) insect->position.z += 10.0f + minsect_reg(2970) * 0.1f;
    insect->process = fly_process;
}

void normal_process(Museum_insect* insect, Game_play* play) {
    const s16 t = insect->timer;
    insect->timer--;
    const s16 leg = insect->swork[0];
    const bool cycle_start = leg == 0 || leg == 3;
    // The z flags come from the bounds check of the frame before. Legs 0 and 3 end early on Z_MAX,
    // the others on Z_MIN.
    if (t <= 0 || (!cycle_start && (insect->flags & MINSECT_FLAG_Z_MIN) != 0) ||
        (cycle_start && (insect->flags & MINSECT_FLAG_Z_MAX) != 0)) {
        insect->timer = leg_timer();
        if (insect->swork[0] > 4) {
            // After leg 5 there is one chance in five of heading for a place; otherwise the cycle
            // starts again. The leg is reset in both cases, so the next free flight begins from
            // leg 0.
            if (fqrand() < 0.2f) {
                insect->swork[0] = 0;
                aim_flower_process_init(insect, play);
                return;
            }
            insect->swork[0] = 0;
        } else {
            insect->swork[0]++;
        }
        // The cast wraps a sum above 32767 to a negative value, which is the same direction on a
        // 16-bit circle.
        insect->swork[1] = static_cast<s16>(aim_angle_tbl[insect->swork[0]] +
                                            static_cast<s32>(20.0f * fqrand2() * kDegree));
        // Legs 0 and 3 last longer: with the registers at 0, a draw of 50 becomes 110 frames, and
        // for type 40 at least 160.
        if (insect->swork[0] % 3 == 0) {
            if (insect->type == 40) {
                insect->timer = static_cast<s16>(2 * insect->timer + 2 * static_cast<s32>(fqrand() * 70.0f) + 60 +
                                                 2 * minsect_reg(2973));
            } else {
                insect->timer = static_cast<s16>(2 * insect->timer + 10 + 2 * minsect_reg(2972));
            }
        }
    }
    if (insect->position.y < insect->fwork[0]) beat_up(insect);
    add_calc(&insect->speed, 0.75f, 0.1056f, 0.05f, 0.0f);
}

void aim_flower_process(Museum_insect* insect, Game_play* play) {
    const xyz_t& place = place_of(insect);
    const s16 t = insect->timer;
    insect->timer--;
    if (t < 0) {
        // The random offset bends each leg off the direct line, and since the yaw follows swork[1]
        // only gradually, the path curves in toward the place.
        s16 heading = static_cast<s16>(search_position_angleY(&insect->position, &place) +
                                       static_cast<s32>(90.0f * fqrand2() * kDegree));
        insect->timer = leg_timer();
        // A tree butterfly circles to the front of its trunk.
        if (tree_butterfly(insect) && ((-0x3FFF <= heading && heading <= 0x3FFF) || insect->position.z < place.z)) {
            heading = static_cast<s16>(heading > 0 ? heading + 0x1555 : heading - 0x1555);
            insect->timer = static_cast<s16>(insect->timer + 10);
        }
        insect->swork[1] = heading;
    }
    if (insect->position.y < insect->fwork[0]) beat_up(insect);
    const f32 d = search_position_distanceXZ(&insect->position, &place);
    const f32 dy = insect->position.y - place.y;
    if (d < 30.0f || (tree_butterfly(insect) && d < 50.0f && insect->position.z > place.z)) {
        add_calc(&insect->speed, 0.2f, 0.0513f, 0.05f, 0.005f);
        // Lowering the base height stops the wing beats until the butterfly has sunk to the place;
        // from the usual 85, a flower at 66 would be out of reach of the 10-unit height test
        // below.
        add_calc(&insect->fwork[0], place.y, 0.2929f, 0.5f, 0.05f);
        // For a perch this is met only in front: the tree check keeps the butterfly 20 units from
        // the trunk's centre, and behind it that is some 35 from the perch.
        if (std::fabs(dy) < 10.0f && d < 10.0f + minsect_reg(3495)) flower_process_init(insect, play);
    }
}

void flower_process(Museum_insect* insect, Game_play* play) {
    const xyz_t& place = place_of(insect);
    insect->timer--;
    // The phase runs from 0 to 32768 and gives the fraction covered. At 16384, x and z are
    // halfway, and so is y, which eases in and out along a cosine.
    const f32 f = std::fabs(static_cast<f32>(insect->swork[3])) / 32768.0f;
    const xyz_t& s = insect->start_pos;
    // A tree butterfly ends 20 units behind its perch point, against the trunk.
    const f32 to_z = tree_butterfly(insect) ? place.z - 20.0f : place.z;
    if (insect->swork[3] == -32768) {
        // The glide is over: exactly on the place.
        insect->position = {place.x, place.y, to_z};
    } else {
        insect->position.x = s.x + f * (place.x - s.x);
        insect->position.z = s.z + f * (to_z - s.z);
        insect->position.y = s.y + 0.5f * (1.0f - cos_s(insect->swork[3])) * (place.y - s.y);
    }
    // With the register at 0, the step after 31744 wraps to -32768. That negative value marks the
    // end of the glide and stops the count.
    if (insect->swork[3] >= 0) insect->swork[3] = static_cast<s16>(insect->swork[3] + 1024 + minsect_reg(3497));
    if (insect->anime_speed != 0.0f) {
        // Steps of 0.25 from 0 are exact in floating point, so the wings can be stopped by an
        // equality test right as the second model comes up. Another step might pass over 1.0.
        if (insect->anime_frame == 1.0f && insect->timer <= 0) {
            insect->anime_speed = 0.0f;
            s32 rest = static_cast<s32>(60.0f + 540.0f * fqrand());
            // Five times the longest rest stays below 3000, well within the 16-bit timer.
            if (!insect->active) rest *= 5;
            insect->timer = static_cast<s16>(rest);
        }
    } else if (insect->timer <= 0) {
        // At the end of a rest, three times in four the wings just move for another 16 frames or
        // so. Outside its hours that is the only outcome.
        if (insect->active && fqrand() < 0.25f) {
            fly_process_init(insect, play);
        } else {
            insect->anime_speed = 0.25f;
            insect->timer = 16;
        }
    }
    if (tree_butterfly(insect)) {
        // Turns the butterfly to face the trunk and pitches it a quarter turn to lie along the
        // bark.
        add_calc_short_angle2(&insect->swork[1], static_cast<s16>(0x8000), 0.0853f, 455, 45);
        add_calc_short_angle2(&insect->angle.x, static_cast<s16>(0xC000), 0.0853f, 455, 45);
    }
}

void fly_process(Museum_insect* insect, Game_play* play) {
    if (tree_butterfly(insect)) {
        add_calc_short_angle2(&insect->swork[1], 0x4000, 0.1591f, 455, 45);
        add_calc_short_angle2(&insect->angle.x, 0, 0.1591f, 682, 91);
    }
    // Both conditions are needed: a tree butterfly may be high enough while still pitched, and
    // normal flight does not level it. A flower butterfly keeps a pitch of 0, so only its height
    // counts.
    if (insect->position.y > insect->fwork[0] && insect->angle.x == 0) {
        normal_process_init(insect, play);
    } else if (insect->velocity.y < 0.0f) {
        beat_up(insect);
    }
}

}  // namespace

// Whether a butterfly sits (or settles) on its place.
bool minsect_chou_settled(const Museum_insect* insect) { return insect->process == flower_process; }
// Whether it is flying in to its place.
bool minsect_chou_approaching(const Museum_insect* insect) { return insect->process == aim_flower_process; }

void minsect_chou_ct(Museum_insect* insect, Game_play* play) {
    insect->fwork[0] = kBaseHigh;
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->anime_frame = 0.0f;
    insect->anime_speed = 0.25f;
    insect->swork[0] = static_cast<s16>(static_cast<s32>(fqrand() * 5.0f));
    insect->aim.y = kGravity;
    const bool tree = insect->type == 3 || insect->type == 40;
    if (tree) {
        // Must be set before place_of is used below, which chooses between perch and flower by
        // this slot.
        insect->swork[4] = 1;
        insect->swork[5] = insect->type == 3 ? 0 : 1;
    }
    insect->angle = {0, 0, 0};
    if (insect->active) {
        insect->position = {280.0f, 100.0f, 180.0f};
        insect->angle.y = static_cast<s16>(qrand());
        insect->speed = 0.75f;
        normal_process_init(insect, play);
        if (tree) {
            insect->position = place_of(insect);
        } else {
            // Its own flower is marked as taken although it starts in flight.
            insect->swork[2] = static_cast<s16>(insect->type);
            flower_reserve() = static_cast<u16>(flower_reserve() | (1 << insect->type));
        }
        insect->position.x += 50.0f * fqrand2();
        insect->position.z += 40.0f * fqrand2();
        // Set last, because place_of may have replaced the height with that of the perch.
        insect->position.y = insect->fwork[0] + 5.0f * fqrand();
        return;
    }
    if (tree) {
        insect->angle.y = static_cast<s16>(0x8000);
        insect->swork[1] = static_cast<s16>(0x8000);
    } else {
        insect->swork[2] = static_cast<s16>(insect->type);
        flower_reserve() = static_cast<u16>(flower_reserve() | (1 << insect->type));
        insect->angle.y = static_cast<s16>(qrand());
        insect->swork[1] = insect->angle.y;
    }
    insect->speed = 0.0f;
    insect->position = place_of(insect);
    if (tree) insect->position.z -= 20.0f;
    flower_process_init(insect, play);
    // Must follow the set-up, which resets the phase to 0. The butterfly is already in place, so
    // the glide counts as finished.
    insect->swork[3] = static_cast<s16>(-32768);
}

void minsect_chou_mv(Museum_insect* insect, Game_play* play) {
    insect->active = static_cast<u16>(get_now_mind_flag(insect));
    // The state may change in this call. The rest of the function works with the new one, so a
    // landing butterfly skips the bounds in the same frame and one taking off is checked at once.
    if (insect->process != nullptr) insect->process(insect, play);
    add_calc_short_angle2(&insect->angle.y, insect->swork[1], 0.0853f, 227, 45);
    mID_insect_moveF(insect);
    insect->velocity.y += insect->aim.y;
    insect->anime_frame += insect->anime_speed;
    // With two models and steps of 0.25, a wing cycle takes 8 frames. With no models the frame
    // stays at 0.
    if (static_cast<s32>(insect->anime_frame) >= minsect_model_count(insect)) insect->anime_frame = 0.0f;
    // A perch lies inside the trunk's 20-unit circle, so the tree check would push a sitting
    // butterfly off it.
    if (insect->process == flower_process) return;
    minsect_tree_ObjCheck(insect);
    if (insect->type == 40) {
        minsect_fly_BGCheck(insect, 520.0f + minsect_reg(2973) * 0.1f, 280.0f + minsect_reg(2974) * 0.1f);
    } else {
        minsect_fly_BGCheck(insect, 360.0f + minsect_reg(2973) * 0.1f, 40.0f + minsect_reg(2974) * 0.1f);
    }
}

void minsect_chou_dw(Museum_insect* insect, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    _texture_z_light_fog_prim(g);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    // With these registers at 0 the factors are 1 and the size is unchanged.
    Matrix_scale(1.0f + minsect_reg(2880) * 0.01f, 1.0f + minsect_reg(2881) * 0.01f, 1.0f + minsect_reg(2882) * 0.01f, 1);
    if (minsect_load_matrix(play, opa)) {
        gfx_buf_append(opa, 0xFB000000u, 0x00FF9BFFu);
        minsect_call(opa, minsect_model(insect, static_cast<s32>(insect->anime_frame)));
    }
    // Drawn even when no matrix could be had for the body.
    minsect_draw_shadow(insect, play);
}
