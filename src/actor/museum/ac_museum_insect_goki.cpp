// The cockroach: it darts about the whole floor in one of sixteen
// directions, flees a moving player, takes to the air when the player runs
// at it and speaks once a visit when the player comes close.
#include "ac_museum_insect_crawl_util.h"

#include "camera_events/m_demo.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "frame/m_common_data.h"
#include "player_records/m_private_types.h"

using namespace mi_crawl;

// The kinds' models come with the game data.
MINSECT_MODEL(act_m_mu_goki1T_model);
MINSECT_MODEL(act_m_mu_goki2T_model);
MINSECT_DISP_TBL(m_goki_disp_tbl, act_m_mu_goki1T_model, act_m_mu_goki2T_model);

namespace {

constexpr s32 kGoki = 28;
const u8 window_color[4] = {255, 255, 205, 255};

// Runs last 40 to 159 on the timer and rests 180 to 599, so the insect spends longer still than
// moving.
s16 run_time() { return static_cast<s16>(trunc_rand(120.0f) + 40); }
s16 rest_time() { return static_cast<s16>(trunc_rand(420.0f) + 180); }

void goki_set_talk_info_init(Actor*) {
    const s32 donor = minsect_display_state(kGoki);
    s32 msg = 12197;
    // Only 1 to 4 name a player, stored one lower: donor 3 reads entry 2. With other values the
    // message that needs no name is used, and the table isn't read.
    if (donor >= 1 && donor <= 4) {
        mMsg_Set_free_str(mMsg_Get_base_window_p(), 0, Save_Get(private_info)[donor - 1].personal_id.player_name, 6);
        msg = 12196;
    }
    mDemo_Set_talk_window_color(window_color);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_msg_num(msg);
    mDemo_Set_use_zoom_sound(1);
    mDemo_Set_talk_turn(0);
}

void goki_talk_process_init(Museum_insect* insect) {
    if (MI_Control_Actor == nullptr) return;
    // An empty sign list: a continue code in its message ends the talk.
    MI_Control_Actor->talk_count = 0;
    MI_Control_Actor->talk_index = 0;
    // The request goes out in the name of the control actor, since the insect is a plain record.
    // goki_set_talk_info_init is handed over as the callback that fills in the talk.
    mDemo_Request(8, &MI_Control_Actor->actor, goki_set_talk_info_init);
    insect->proc = goki_talk_process;
}

// The direction pointing away from the wall the last check met: x low,
// x high, z low, z high; none without a contact.
bool wall_away(const Museum_insect* insect, s16* away) {
    if ((insect->flags & 0x02) != 0) {
        *away = 0x4000;
    } else if ((insect->flags & 0x04) != 0) {
        *away = static_cast<s16>(0xC000);
    } else if ((insect->flags & 0x08) != 0) {
        *away = 0;
    } else if ((insect->flags & 0x10) != 0) {
        *away = static_cast<s16>(0x8000);
    } else {
        // Without a contact the output is left unset, so callers must test the result before using
        // it.
        return false;
    }
    return true;
}

}  // namespace

void goki_talk_process(Museum_insect* insect, Game_play*) {
    if (MI_Control_Actor != nullptr && mDemo_Check(8, &MI_Control_Actor->actor)) {
        // Guards the setup below so that it runs once, while the conversation lasts longer than
        // one call.
        if (!mDemo_Check_ListenAble()) {
            mDemo_Set_ListenAble();
            mDemo_Set_camera(1);
            mPlib_Set_able_hand_all_item_in_demo(0);
        }
    } else {
        // When the check no longer holds, the insect drops this step and minsect_goki_mv carries
        // on alone.
        insect->proc = nullptr;
    }
}

bool goki_player_check(Museum_insect* insect, Game_play* play) {
    const Actor* p = player(play);
    // A player who is missing, standing still or 40 or more away leaves the heading untouched.
    if (p == nullptr || p->speed <= 0.0f || player_dist_xz(insect, play) >= 40.0f) return false;
    const s16 from_player = search_position_angleY(&p->world.position, &insect->position);
    insect->angle.y =
        static_cast<s16>((from_player + static_cast<s32>(180.0f * fqrand2() * 182.04445f)) & 0xF000);
    return true;
}

void goki_wall_hit_angle_corect(Museum_insect* insect) {
    s16 a;
    if (!wall_away(insect, &a)) return;
    const f32 r = fqrand();
    const s16 h = insect->angle.y;
    // All results here are a plus whole steps of 0x1000, so the insect stays on its sixteen
    // directions after a bounce.
    if (h == static_cast<s16>(a + 0x8000)) {
        // Straight into the wall.
        if (r >= 0.5f) {
            insect->angle.y = static_cast<s16>(a + static_cast<s32>(8.0f * fqrand2()) * 0x1000);
        } else if (r >= 0.25f) {
            insect->angle.y = static_cast<s16>(a + 0x4000);
        } else {
            insect->angle.y = static_cast<s16>(a - 0x4000);
        }
    } else if (static_cast<s32>(h) - static_cast<s32>(a) < 1) {
        insect->angle.y = static_cast<s16>(r >= 0.5f ? a + 0x4000 - static_cast<s32>(8.0f * fqrand()) * 0x1000
                                                     : a - 0x4000);
    } else {
        insect->angle.y = static_cast<s16>(r >= 0.5f ? a - 0x4000 + static_cast<s32>(8.0f * fqrand()) * 0x1000
                                                     : a + 0x4000);
    }
}

void minsect_goki_ct(Museum_insect* insect, Game_play*) {
    insect->position = {280.0f, 40.0f, 320.0f};
    insect->velocity = {0.0f, 0.0f, 0.0f};
    insect->speed = 0.0f;
    insect->accel = {0.0f, -0.225f, 0.0f};
    insect->angle = {0, 0, 0};
    insect->angle.y = static_cast<s16>(static_cast<s32>(16.0f * fqrand()) * 0x1000);
    insect->timer = rest_time();
    insect->fwork[0] = 1.0f;
    insect->swork[1] = 0;
    insect->swork[2] = 0;
    // Only cleared here, so the insect speaks once for each time it is set up.
    insect->swork[4] = 0;
}

void minsect_goki_mv(Museum_insect* insect, Game_play* play) {
    if (insect->proc != nullptr) insect->proc(insect, play);
    if (insect->swork[1] == 0) {
        const f32 d = player_dist_xz(insect, play);
        const f32 ps = player_speed(play);
        // Rolled on each call: 60 percent for a fast player within 20, and 10 percent for a
        // walking one within 15. The distance ignores height.
        if ((d < 20.0f && ps > 7.0f && fqrand() > 0.4f) || (d < 15.0f && ps > 1.0f && fqrand() > 0.9f)) {
            // Take-off.
            insect->swork[1] = 1;
            insect->speed = 2.0f + fqrand();
            insect->velocity.y = 3.25f;
            insect->swork[2] = 1;
            sAdo_OngenTrgStart(306, &insect->position);
            // Returning here starts the flight on the next call and skips both talk and the wall
            // check.
            return;
        }
        if (d < 15.0f && ps > 1.0f && insect->swork[4] == 0) {
            goki_talk_process_init(insect);
            insect->swork[4] = 1;
        }
        if (insect->speed <= 0.0f) {
            // The old timer value is tested before the decrement. Fleeing is tried only while the
            // rest still has time left.
            if (insect->timer-- < 0) {
                insect->timer = run_time();
                insect->speed = 3.5f;
                insect->angle.y = static_cast<s16>(qrand() & 0xF000);
            } else if (goki_player_check(insect, play)) {
                insect->timer = run_time();
                insect->speed = 3.5f;
            }
        } else {
            // Uses the contact flags left by the check at the end of an earlier call, so the
            // heading is corrected before the next step.
            goki_wall_hit_angle_corect(insect);
            mID_insect_moveF(insect);
            sAdo_OngenPos(sound_id(insect), 168, &insect->position);
            if (insect->timer-- < 0) {
                // Four times in five the insect stops. Otherwise it keeps running, away from a
                // nearby moving player if there is one, else in a random direction.
                if (fqrand() > 0.2f) {
                    insect->timer = rest_time();
                    insect->speed = 0.0f;
                } else {
                    insect->timer = run_time();
                    if (!goki_player_check(insect, play)) insect->angle.y = static_cast<s16>(qrand() & 0xF000);
                }
            }
        }
    } else {
        insect->angle.x = static_cast<s16>(-atans_table(insect->speed, insect->velocity.y));
        // Landing counts only on the way down; otherwise a ground contact left over from take-off
        // would end the flight at once.
        if (insect->velocity.y < 0.0f && (insect->flags & 0x20) != 0) {
            // Landed: it runs on at once.
            insect->angle.x = 0;
            insect->swork[1] = 0;
            insect->swork[2] = 0;
            insect->timer = run_time();
            insect->speed = 3.5f;
            return;
        }
        mID_insect_moveF(insect);
        insect->velocity.y += insect->accel.y;
        mi_batta_hane_anime(insect);
        // Set back to 7 whenever it has run to zero, so the wing step has a count to work with
        // throughout the flight.
        if (insect->swork[6] == 0) insect->swork[6] = 7;
    }
    // Comes last so that the contact flags belong to the new position.
    minsect_goki_BGCheck(insect);
}

void minsect_goki_dw(Museum_insect* insect, Game_play* play) {
    _texture_z_light_fog_prim(play->game.graph);
    Matrix_translate(insect->position.x, insect->position.y, insect->position.z, 0);
    Matrix_rotateXYZ(insect->angle.x, insect->angle.y, insect->angle.z, 1);
    Matrix_scale(insect->scale, insect->scale, insect->scale, 1);
    draw_body(play, insect, 0);
    // Must follow the body, since draw_wings scales the current matrix in x and would squash the
    // body too.
    if (insect->swork[2] != 0) draw_wings(play, insect, 1, insect->fwork[0]);
    minsect_draw_shadow(insect, play);
}
