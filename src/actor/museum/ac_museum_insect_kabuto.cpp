// Beetles on the tree trunks: each sits at its spot and creeps a little up
// and down (within 2 of it) in pulses, resting between, with a fidget of
// its body now and then.
#include "ac_museum_insect_crawl_util.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_kanabun1T_model);
MINSECT_MODEL(act_m_mu_kabuto1T_model);
MINSECT_MODEL(act_m_mu_tamamushi1T_model);
MINSECT_MODEL(act_m_mu_gomadara1T_model);
MINSECT_MODEL(act_m_mu_hera1T_model);
MINSECT_MODEL(act_m_mu_hera2T_model);
MINSECT_DISP_TBL(m_kanabun_disp_tbl, act_m_mu_kanabun1T_model);
MINSECT_DISP_TBL(m_kabuto_disp_tbl, act_m_mu_kabuto1T_model);
MINSECT_DISP_TBL(m_tamamushi_disp_tbl, act_m_mu_tamamushi1T_model);
MINSECT_DISP_TBL(m_gomadara_disp_tbl, act_m_mu_gomadara1T_model);
MINSECT_DISP_TBL(m_hera_disp_tbl, act_m_mu_hera1T_model, act_m_mu_hera2T_model);

const xyz_t kabuto_base_pos[9] = {{429.5f, 66.5f, -14.5f}, {281.5f, 67.0f, -15.5f}, {205.0f, 81.5f, 0.5f},
                                  {129.0f, 64.0f, -15.5f}, {506.0f, 84.0f, 1.5f},   {211.0f, 64.5f, 5.5f},
                                  {359.0f, 81.0f, 1.0f},   {353.0f, 63.0f, 5.5f},   {63.0f, 67.0f, 401.0f}};

namespace {

// About seven degrees. swork[3] holds the pitch target and swork[2] the pitch that follows it.
constexpr s16 kNod = -1274;

// Types not named here share the ninth spot, so the result is a valid index into kabuto_base_pos
// for any type.
s32 place_of(s32 type) {
    switch (type) {
        case 19: return 0;
        case 20: return 1;
        case 21: return 2;
        case 22: return 3;
        case 23: return 4;
        case 29: return 5;
        case 30: return 6;
        case 31: return 7;
        default: return 8;
    }
}

s16 rest_time(const Museum_insect* insect) {
    // The longest rest stays under 3600 frames even after the tenfold stretch, well within s16.
    s32 t = 60 + trunc_rand(300.0f);
    if (insect->mind_flag == 0) t *= 10;
    return static_cast<s16>(t);
}

// At a limit of the creep range: rest there, remembering which.
void stop_at(Museum_insect* insect, f32 limit, u16 bit) {
    // Clearing 0x02 ends the creep, and the bit passed in (0x08 top, 0x04 bottom) tells the next
    // creep which way is open. The speed may keep its value, since position moves only in the
    // gait.
    insect->position.y = limit;
    insect->flags = static_cast<u16>((insect->flags & ~0x02) | bit);
    insect->swork[3] = kNod;
    insect->timer = rest_time(insect);
}

}  // namespace

void minsect_kabuto_gait(Museum_insect* insect, s16* pitch_target) {
    // A step of about 15 degrees makes one gait cycle last 24 frames.
    insect->swork[1] = static_cast<s16>(insect->swork[1] + 2730);
    const f32 s = sin_s(insect->swork[1]);
    insect->angle.z = static_cast<s16>(static_cast<s32>(s * 364.0f));
    // The pitch target flips near the sine's zero crossings. The window is about 11.5 degrees
    // wide, less than one step, so a crossing cannot flip it twice.
    if (fabs_f(s) <= 0.1f) *pitch_target = *pitch_target == 0 ? kNod : 0;
    // The factor swings between 0 and 1, which gives the pulses. At speed 0.05 one cycle covers
    // about 0.6 units, so reaching a limit from the middle takes roughly 80 frames.
    insect->position.y += insect->speed * (0.5f + 0.5f * cos_s(insect->swork[1]));
}

void minsect_kabuto_ct(Museum_insect* insect, Game_play*) {
    insect->swork[0] = static_cast<s16>(place_of(insect->type));
    insect->position = kabuto_base_pos[insect->swork[0]];
    // accel keeps the home spot; the limits of the creep are measured from its y, so it must not
    // be changed later.
    insect->accel = insect->position;
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->angle = {0, 0, 0};
    insect->speed = 0.05f;
    // A random phase keeps beetles created together from creeping in step.
    insect->swork[1] = static_cast<s16>(qrand());
    insect->timer = static_cast<s16>(60 + trunc_rand(120.0f));
    insect->swork[4] = static_cast<s16>(60 + trunc_rand(60.0f));
    insect->swork[5] = 0;
}

void minsect_kabuto_mv(Museum_insect* insect, Game_play*) {
    insect->mind_flag = static_cast<u16>(get_now_mind_flag(insect));
    insect->timer--;
    // Bit 0x02 divides creeping from resting; both share the timer, which is counted down above.
    if ((insect->flags & 0x02) != 0) {
        minsect_kabuto_gait(insect, &insect->swork[3]);
        // Time running out in mid-range leaves both limit bits clear, so the next direction is a
        // free draw. If a limit is passed in the same frame, stop_at below overrides this rest.
        if (insect->timer <= 0) {
            insect->speed = 0.0f;
            insect->flags = static_cast<u16>(insect->flags & ~0x02);
            insect->swork[3] = kNod;
            insect->timer = rest_time(insect);
        }
        if (insect->position.y > insect->accel.y + 2.0f) {
            stop_at(insect, insect->accel.y + 2.0f, 0x08);
        } else if (insect->position.y < insect->accel.y - 2.0f) {
            stop_at(insect, insect->accel.y - 2.0f, 0x04);
        }
    } else {
        if (insect->timer <= 0) {
            // From the bottom it can only go up and from the top only down; elsewhere the odds are
            // even.
            if ((insect->flags & 0x04) != 0) {
                insect->speed = 0.05f;
            } else if ((insect->flags & 0x08) != 0 || fqrand() < 0.5f) {
                insect->speed = -0.05f;
            } else {
                insect->speed = 0.05f;
            }
            // Both limit bits are dropped as the creep starts, so a remembered edge counts for one
            // start only.
            insect->flags = static_cast<u16>((insect->flags & ~0x0C) | 0x02);
            insect->swork[3] = kNod;
            insect->timer = static_cast<s16>(60 + trunc_rand(120.0f));
        }
        // Fidgets count down only while resting: each one nods and picks a new lean.
        if (--insect->swork[4] <= 0) {
            insect->swork[5]++;
            insect->swork[3] = kNod;
            insect->swork[4] = static_cast<s16>(60 + trunc_rand(60.0f));
            insect->swork[6] = static_cast<s16>(static_cast<s32>(30.0f * fqrand2() * 182.04445f));
            // The limit, 1 to 3, is drawn anew each time, so a burst ends at its second, third or
            // fourth fidget. The beetle then straightens and pauses for 300 frames or more, twice
            // that with mind_flag at 0.
            if (insect->swork[5] > static_cast<s32>(1.0f + 3.0f * fqrand())) {
                insect->swork[5] = 0;
                s32 t = 300 + 5 * trunc_rand(60.0f);
                if (insect->mind_flag == 0) t *= 2;
                insect->swork[4] = static_cast<s16>(t);
                insect->swork[6] = 0;
            }
        }
        // Once the pitch has reached the nod, the target returns to level. The gait does its own
        // flipping, so this is needed only at rest.
        if (insect->swork[2] == insect->swork[3]) insect->swork[3] = 0;
        // While creeping, the gait writes angle.z directly, so the lean is eased here alone.
        add_calc_short_angle2(&insect->angle.z, insect->swork[6], 0.1199f, 227, 45);
    }
    add_calc_short_angle2(&insect->swork[2], insect->swork[3], 0.1199f, 136, 45);
}

void minsect_kabuto_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    // The lean comes before the pitch, so the nod follows the leaning body.
    Matrix_rotateXYZ(0, 0, insect->angle.z, 1);
    Matrix_rotateXYZ(insect->swork[2], 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(0x4000, 0, static_cast<s16>(0x8000), 1);
    draw_body(play, insect, 0);
}
