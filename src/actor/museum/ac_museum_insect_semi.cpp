// Cicadas on the tree trunks: each clings at its spot, sings long songs
// with short silences between, lifting its body and pulsing its wings while
// it sings, and presses to the trunk in silence while a running player
// scares it.
#include "ac_museum_insect_crawl_util.h"

#include "sound/s_audio.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_minmin1_1T_model);
MINSECT_MODEL(act_m_mu_minmin1_2T_model);
MINSECT_MODEL(act_m_mu_tukutuku1_1T_model);
MINSECT_MODEL(act_m_mu_tukutuku1_2T_model);
MINSECT_MODEL(act_m_mu_higurashi1_1T_model);
MINSECT_MODEL(act_m_mu_higurashi1_2T_model);
MINSECT_MODEL(act_m_mu_abura1_1T_model);
MINSECT_MODEL(act_m_mu_abura1_2T_model);
MINSECT_DISP_TBL(m_minmin_disp_tbl, act_m_mu_minmin1_1T_model, act_m_mu_minmin1_2T_model);
MINSECT_DISP_TBL(m_tukutuku_disp_tbl, act_m_mu_tukutuku1_1T_model, act_m_mu_tukutuku1_2T_model);
MINSECT_DISP_TBL(m_higurashi_disp_tbl, act_m_mu_higurashi1_1T_model, act_m_mu_higurashi1_2T_model);
MINSECT_DISP_TBL(m_abura_disp_tbl, act_m_mu_abura1_1T_model, act_m_mu_abura1_2T_model);

// Indexed by type - 4, so types 4 to 7 take rows 0 to 3; type 6 clings at the third spot.
const xyz_t semi_init_pos[4] = {{137.0f, 85.0f, -18.5f}, {436.0f, 85.5f, -20.0f}, {511.5f, 65.5f, 4.5f},
                                {288.0f, 88.0f, -21.0f}};
// Shares its index with semi_init_pos, so both must keep the same order of kinds.
const u8 semi_sound_data[4] = {155, 154, 152, 151};

namespace {
// About -10 degrees, with 65536 to a full turn.
constexpr s16 kSongPitch = -1820;
}

// Starts silent: swork[4] is the singing flag, swork[2] the tilt that swork[1] eases to, swork[3]
// the scare counter.
void minsect_semi_ct(Museum_insect* insect, Game_play*) {
    insect->fwork[0] = 1.0f;
    insect->swork[0] = 0;
    insect->swork[2] = 0;
    insect->swork[3] = 0;
    insect->swork[4] = 0;
    insect->position = semi_init_pos[(insect->type - 4) & 3];
    insect->angle = {-12743, static_cast<s16>(0x8000), 0};
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->accel = {0.0f, 0.0f, 0.0f};
}

void minsect_semi_mv(Museum_insect* insect, Game_play* play) {
    insect->mind_flag = static_cast<u16>(get_now_mind_flag(insect));
    // A zero flag freezes the cicada whole: tilt, scare and song timer stay put and go on from
    // there later.
    if (insect->mind_flag == 0) return;
    mi_semi_hane_anime(insect);
    add_calc_short_angle2(&insect->swork[1], insect->swork[2], 0.1199f, 136, 45);

    mi_semi_check_player(insect, play);
    s32 scare = insect->swork[3] - 1;
    // Falls by one per call within 0 to 900. From 900, 400 calls without a new scare bring it to
    // 500 and end the hush.
    insect->swork[3] = static_cast<s16>(scare < 0 ? 0 : (scare > 900 ? 900 : scare));
    if (insect->swork[3] > 500) {
        // Pressed to the trunk and silent until the fright has worn off.
        insect->swork[2] = 0;
        return;
    }

    // A fright clears the tilt target but leaves swork[4] and the timer alone, so the interrupted
    // song lifts the body again here.
    if (insect->swork[4] != 0) insect->swork[2] = kSongPitch;
    insect->timer--;
    if (insect->timer <= 0) {
        if (insect->swork[4] != 0) {
            insect->swork[4] = 0;
            insect->swork[2] = 0;
            insect->timer = static_cast<s16>(360 + trunc_rand(360.0f));
        } else {
            insect->swork[4] = 1;
            insect->swork[2] = kSongPitch;
            // At most about 18000, which still fits the s16 timer.
            insect->timer = static_cast<s16>(12000 + trunc_rand(6000.0f));
        }
    }

    // Sound and wings wait until the body has reached its full lift, so a song that has just begun
    // stays mute while the tilt eases.
    if (insect->swork[4] != 0 && insect->swork[1] == insect->swork[2]) {
        if (player_dist(insect, play) < 200.0f) {
            sAdo_OngenPos(sound_id(insect), semi_sound_data[(insect->type - 4) & 3], &insect->position);
        }
        // Set only from 0, so a pulse still running is not restarted.
        if (insect->swork[0] == 0) insect->swork[0] = 7;
    }
}

void minsect_semi_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    // Applied ahead of the standing angles, so the lift turns about the room's X axis through the
    // cicada's spot, not the model's own.
    Matrix_rotateXYZ(insect->swork[1], 0, 0, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    draw_body(play, insect, 0);
    draw_wings(play, insect, 1, insect->fwork[0]);
}
