// Grasshoppers and crickets in the grass strip, and the flea on the floor:
// each turns, rests, waits and hops; the crickets sing in their hours (and
// out of them only while resting silent), the flea hops toward the player
// and is never still for long. A running player near one makes it hop away.
#include "ac_museum_insect_crawl_util.h"

#include "sound/s_audio.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_syouryou1T_model);
MINSECT_MODEL(act_m_mu_syouryou2_2T_model);
MINSECT_MODEL(act_m_mu_tonosama1T_model);
MINSECT_MODEL(act_m_mu_tonosama2_2T_model);
MINSECT_MODEL(act_m_mu_koorogi1T_model);
MINSECT_MODEL(act_m_mu_koorogi2_2T_model);
MINSECT_MODEL(act_m_mu_kirigirisu1T_model);
MINSECT_MODEL(act_m_mu_kirigirisu2_2T_model);
MINSECT_MODEL(act_m_mu_suzumushi1T_model);
MINSECT_MODEL(act_m_mu_suzumushi2_2T_model);
MINSECT_MODEL(act_m_mu_matumushi1T_model);
MINSECT_MODEL(act_m_mu_matumushi2_2T_model);
MINSECT_MODEL(act_m_mu_nomi1T_model);
MINSECT_MODEL(act_m_mu_nomi2T_model);
MINSECT_DISP_TBL(m_syouryou_disp_tbl, act_m_mu_syouryou1T_model, act_m_mu_syouryou2_2T_model);
MINSECT_DISP_TBL(m_tonosama_disp_tbl, act_m_mu_tonosama1T_model, act_m_mu_tonosama2_2T_model);
MINSECT_DISP_TBL(m_koorogi_disp_tbl, act_m_mu_koorogi1T_model, act_m_mu_koorogi2_2T_model);
MINSECT_DISP_TBL(m_kirigirisu_disp_tbl, act_m_mu_kirigirisu1T_model, act_m_mu_kirigirisu2_2T_model);
MINSECT_DISP_TBL(m_suzumushi_disp_tbl, act_m_mu_suzumushi1T_model, act_m_mu_suzumushi2_2T_model);
MINSECT_DISP_TBL(m_matumushi_disp_tbl, act_m_mu_matumushi1T_model, act_m_mu_matumushi2_2T_model);
MINSECT_DISP_TBL(m_nomi_disp_tbl, act_m_mu_nomi1T_model, act_m_mu_nomi2T_model);

// One entry for each of the kinds 15 to 18, indexed by type - 15; is_cricket must accept no type
// outside that range.
const u8 batta_sound_data[4] = {159, 158, 160, 157};

namespace {

constexpr s32 kFlea = 45;
constexpr s32 kSuzumushi = 17;
// About -7 degrees of pitch, the depth of the nod made when turning.
constexpr s16 kNod = -1274;

bool is_flea(const Museum_insect* insect) { return insect->type == kFlea; }
bool is_cricket(const Museum_insect* insect) { return insect->type >= 15 && insect->type <= 18; }

// The flea's waits are a twentieth of the others'.
s16 wait_time(const Museum_insect* insect, s32 active_factor, s32 resting_factor) {
    const s32 base = 120 + trunc_rand(360.0f);
    if (is_flea(insect)) return static_cast<s16>(base / 20);
    // The factors stretch the base wait by whether the insect is in its active hours: with factors
    // 1 and 5, a base of 200 stays 200 when active and becomes 1000 when resting.
    return static_cast<s16>(base * (insect->mind_flag != 0 ? active_factor : resting_factor));
}

}  // namespace

void minsect_batta_jump_wait_process_init(Museum_insect* insect, Game_play*) {
    // Clearing this allows one extra look around the next time the insect turns. The silent state
    // leaves it set, so a turn that follows silence goes straight on to a new wait.
    insect->swork[2] = 0;
    insect->timer = wait_time(insect, 1, 5);
    insect->swork[4] = 0;
    insect->proc = minsect_batta_jump_wait_process;
}

void minsect_batta_silent_process_init(Museum_insect* insect, Game_play*) {
    if (is_flea(insect)) {
        insect->timer = static_cast<s16>((120 + trunc_rand(360.0f)) / 20);
    } else if (insect->mind_flag != 0) {
        // Silence is longer in the active hours, from 600 frames up, than outside them, from 240
        // up. For the crickets this timer also sets the length of the song, as minsect_batta_mv
        // ties singing to this state.
        insect->timer = static_cast<s16>(600 + 5 * trunc_rand(360.0f));
    } else {
        insect->timer = static_cast<s16>(2 * (120 + trunc_rand(360.0f)));
    }
    insect->proc = minsect_batta_silent_process;
}

void minsect_batta_normal_process_init(Museum_insect* insect, Game_play* play) {
    s16 h = static_cast<s16>(qrand());
    if (is_flea(insect)) {
        const Actor* p = player(play);
        // Within 150 units the flea aims near the player, with a random offset on both axes;
        // further off, or with no player, it keeps the random heading.
        if (p != nullptr && player_dist_xz(insect, play) < 150.0f) {
            xyz_t aim = p->world.position;
            aim.x += 40.0f * fqrand2();
            aim.z += 40.0f * fqrand2();
            h = search_position_angleY(&insect->position, &aim);
        }
        // The flea snaps to its heading, so the turn in the normal step is finished as soon as it
        // is tested.
        insect->angle.y = h;
    } else {
        // Looks 30 units ahead and turns the insect back if that point leaves the strip. At x 460
        // facing +x the point is 490, past 470, so the new heading lies around 0xC000, towards -x.
        // The x tests come first, so in a corner z is not considered.
        const f32 x = insect->position.x + 30.0f * sin_s(h);
        const f32 z = insect->position.z + 30.0f * cos_s(h);
        if (x < 170.0f) {
            h = 0x4000;
        } else if (x > 470.0f) {
            h = static_cast<s16>(0xC000 + deg(90.0f * fqrand2()));
        } else if (z > 510.0f) {
            h = static_cast<s16>(0x8000 + deg(90.0f * fqrand2()));
        } else if (z < 370.0f) {
            h = deg(90.0f * fqrand2());
        }
    }
    insect->swork[0] = h;
    // Starts a nod and folds the wings, which also ends the wing drawing of a hop that has just
    // landed.
    insect->swork[4] = kNod;
    insect->swork[5] = 0;
    insect->proc = minsect_batta_normal_process;
}

void minsect_batta_jump_process_init(Museum_insect* insect, Game_play*) {
    if (is_flea(insect)) {
        // The flea takes off at 2.25 to about 3.5 units a frame against its stronger gravity, and
        // travels forward more slowly than the others.
        insect->velocity.y = 0.75f * (3.0f + 1.7f * fqrand());
        insect->speed = 0.6f * (1.0f + fqrand());
        sAdo_OngenTrgStart(1137, &insect->position);
        insect->swork[6] = 7;
    } else {
        // With gravity 0.05 this rises for 15 frames to about 6 units and is back at its starting
        // height after some 30 frames.
        insect->velocity.y = 0.75f;
        insect->speed = 1.0f + fqrand();
        // Four hops in ten are made with open wings; swork[6] starts their flap count.
        if (fqrand() < 0.4f) {
            insect->swork[5] = 1;
            insect->swork[6] = 7;
        }
    }
    insect->proc = minsect_batta_jump_process;
}

void minsect_batta_normal_process(Museum_insect* insect, Game_play* play) {
    // Once the pitch has reached the bottom of the nod, its target goes back to level, so each
    // turn gives a single dip.
    if (insect->swork[3] == kNod && insect->swork[4] != 0) insect->swork[4] = 0;
    // Nothing is decided until the turn has ended exactly on the wanted heading.
    if (add_calc_short_angle2(&insect->angle.y, insect->swork[0], 0.1591f, 2730, 45) != 0) return;
    if (insect->swork[2] == 0 && fqrand() < 0.7f) {
        // One more look around before settling.
        insect->swork[2] = 1;
        // Turns 20 to 50 degrees to either side. The state does not change, so the same step
        // carries out this second turn and then decides again.
        const s32 turn = 3640 + static_cast<s32>(30.0f * fqrand() * 182.04445f);
        insect->swork[0] = static_cast<s16>(insect->swork[0] + (fqrand() < 0.5f ? turn : -turn));
        insect->swork[4] = kNod;
    } else if (fqrand() < 0.2f) {
        minsect_batta_silent_process_init(insect, play);
    } else {
        minsect_batta_jump_wait_process_init(insect, play);
    }
}

void minsect_batta_silent_process(Museum_insect* insect, Game_play* play) {
    if (insect->timer-- >= 0) return;
    // After silence, four in ten hop at once and the others turn first.
    if (fqrand() < 0.4f) {
        minsect_batta_jump_process_init(insect, play);
    } else {
        minsect_batta_normal_process_init(insect, play);
    }
}

void minsect_batta_jump_wait_process(Museum_insect* insect, Game_play* play) {
    if (insect->timer-- < 0) minsect_batta_jump_process_init(insect, play);
}

void minsect_batta_jump_process(Museum_insect* insect, Game_play* play) {
    // Pitches the body along the flight path: speed 1 with a rise of 0.75 gives about 37 degrees
    // nose up, and the nose drops as the insect falls.
    insect->angle.x = static_cast<s16>(-atans_table(insect->speed, insect->velocity.y));
    // The ground bit still holds the last frame's result here. Asking for a fall as well keeps the
    // bit left from before take-off from ending the hop on its first frame.
    if (insect->velocity.y < 0.0f && (insect->flags & 0x20) != 0) {
        insect->speed = 0.0f;
        insect->angle.x = 0;
        minsect_batta_normal_process_init(insect, play);
    }
    mi_batta_hane_anime(insect);
    // Restarts the flap count when it runs out, so the wings beat for the whole hop.
    if (insect->swork[6] == 0) insect->swork[6] = 7;
}

void minsect_batta_ct(Museum_insect* insect, Game_play* play) {
    if (is_flea(insect)) {
        insect->position = {280.0f, 40.0f, 320.0f};
    } else {
        const f32 x = 320.0f + 300.0f * fqrand2();
        const f32 z = 440.0f + 140.0f * fqrand2();
        // The position has to be set before the normal state is entered below, since that probes
        // the strip's edges from it.
        insect->position = {x, 45.0f, z};
    }
    insect->angle = {0, 0, 0};
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->accel = {0.0f, is_flea(insect) ? -0.15f : -0.05f, 0.0f};
    insect->angle.y = static_cast<s16>(qrand());
    insect->swork[0] = insect->angle.y;
    insect->swork[1] = 0;
    insect->swork[2] = 0;
    insect->swork[5] = 0;
    insect->swork[6] = 0;
    insect->swork[9] = 0;
    insect->fwork[0] = 1.0f;
    minsect_batta_normal_process_init(insect, play);
}

void minsect_batta_mv(Museum_insect* insect, Game_play* play) {
    // The flea counts as active at any hour, so it also keeps the lower scare threshold below.
    insect->mind_flag = is_flea(insect) ? 1 : static_cast<u16>(get_now_mind_flag(insect));
    const bool hopping = insect->proc == minsect_batta_jump_process;

    mi_batta_check_player(insect, play);
    // The scare fades by one a frame and is held between 0 and 1600, so brief disturbances are
    // forgotten.
    s32 scare = insect->swork[7] - 1;
    insect->swork[7] = static_cast<s16>(scare < 0 ? 0 : (scare > 1600 ? 1600 : scare));
    // A resting insect needs a scare above 1000 to hop, an active one above 150. A hop in progress
    // is not restarted, and its counter is kept, so a lasting scare can set off another on
    // landing.
    if (insect->swork[7] > (insect->mind_flag != 0 ? 150 : 1000) && !hopping) {
        minsect_batta_jump_process_init(insect, play);
        insect->swork[7] = 0;
    }

    // The state is read again because the scare above may have just started a hop, which must stop
    // the song.
    if (is_cricket(insect) && insect->proc != minsect_batta_jump_process) {
        const bool silent = insect->proc == minsect_batta_silent_process;
        // True when active and not silent, or when resting and silent; the other two pairings make
        // no sound.
        if (silent != (insect->mind_flag != 0)) {
            if (insect->type == kSuzumushi) {
                mi_batta_suzumushi_hane_anime(insect);
                // This kind's wings beat as it sings, on a count separate from the one used in
                // hops.
                if (insect->swork[9] == 0) insect->swork[9] = 7;
            }
            if (player_dist_xz(insect, play) < 200.0f) {
                sAdo_OngenPos(sound_id(insect), batta_sound_data[insect->type - 15], &insect->position);
            }
        }
    }

    // The step sets the speeds, the move uses them and gravity is added last, so a hop's first
    // frame has its full take-off speed. The checks follow the move so that they correct the new
    // position, and their flags are read in the next frame.
    if (insect->proc != nullptr) insect->proc(insect, play);
    mID_insect_moveF(insect);
    insect->velocity.y += insect->accel.y;

    minsect_batta_ObjCheck(insect);
    minsect_tree_ObjCheck(insect);
    minsect_rock_ObjCheck(insect);
    minsect_kanban_BGCheck(insect);
    if (is_flea(insect)) {
        minsect_goki_BGCheck(insect);
    } else {
        // The same z limits as in the heading choice; changing one without the other would have
        // insects turn at the wrong place.
        minsect_garden_BGCheck(insect, 510.0f, 370.0f);
    }
    // Eases the drawn pitch towards the nod's target. The smallest step of 45 lets it land exactly
    // on the target, which the equality test in the normal step relies on.
    add_calc_short_angle2(&insect->swork[3], insect->swork[4], 0.1199f, 136, 45);
}

void minsect_batta_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    if (is_flea(insect)) {
        Matrix_translate(insect->position.x, insect->position.y + 2.0f, insect->position.z, 0);
        // The flea is turned to face the camera, so its heading and pitch play no part in how it
        // is drawn.
        Matrix_mult(&play->billboard_mtxf, 1);
        Matrix_rotateXYZ(0x4000, 0, 0, 1);
    } else {
        Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
        Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
        // The nod is a separate turn after the heading, so it tips the insect about its own side
        // axis and leaves the hop's pitch untouched.
        Matrix_rotateXYZ(insect->swork[3], 0, 0, 1);
    }
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    draw_entry(play, gfx_buf_opaque(play->game.graph), insect, 0, 0, false);
    // Wings appear in open-winged hops, and at all times for the kind that beats them while
    // singing; fwork[0] is their flap value.
    if (insect->swork[5] != 0 || insect->type == kSuzumushi) draw_wings(play, insect, 1, insect->fwork[0]);
    if (!is_flea(insect)) minsect_draw_shadow(insect, play);
}
