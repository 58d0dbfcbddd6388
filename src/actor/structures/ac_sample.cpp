// The sample actor: skeleton, collision, a two-mode main function, a talk
// demo and a draw that sets the face texture and palette.
#include "ac_sample.h"
#include "ac_structure_data.h"

#include "actor/field_actors/ac_haniwa.h"
#include "camera_events/m_demo.h"
#include "frame/data_objects.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "message/m_msg.h"
#include "services/m_lib.h"

// The clay figure the sample stands as: the figure's skeleton, its dance,
// its face texture and palette, all filled by the game data.
extern cKF_Animation_R cKF_ba_r_hnw_move;
extern u8 hnw_tmem_txt[2048];
// The constructor reads the skeleton and animation pointers, so a change to them reaches figures
// made afterwards; the draw reads the two face pointers each frame.
cKF_Skeleton_R* aSMP_skeleton = &cKF_bs_r_hnw;
cKF_Animation_R* aSMP_anime = &cKF_ba_r_hnw_move;
u8* aSMP_face_tex = hnw_tmem_txt;
u16* aSMP_face_pal = reinterpret_cast<u16*>(hnw_face);

const ClObjPipeData aSMP_pipe_data = {{0x39, 0x20, 0x01}, 0x01, {30, 60, 0, {0, 0, 0}}};

namespace {

Sample_actor* as(Actor* a) { return reinterpret_cast<Sample_actor*>(a); }

// The sample strings, in the game's character set (plain letters share
// their ASCII codes there).
const u8 kSample6[6] = {'S', 'A', 'M', 'P', 'L', 'E'};
const u8 kSample5[5] = {'T', 'E', 'S', 'T', '!'};
const u8 kFree0[66] = "This is a sample of a free string that a message can show here...";
const u8 kFree9[5] = {'H', 'E', 'L', 'L', 'O'};
u8 mail_text[64];

void wait_demo_ct(Actor*) {
    Msg_window* w = mMsg_Get_base_window_p();
    mDemo_Set_msg_num(aSMP_MSG);
    // These arrays carry no terminator, so the length has to go with them.
    mMsg_Set_item_str(w, 0, kSample6, sizeof(kSample6));
    mMsg_Set_item_str(w, 4, kSample5, sizeof(kSample5));
    mMsg_Set_free_str(w, 0, kFree0, sizeof(kFree0));
    mMsg_Set_free_str(w, 9, kFree9, sizeof(kFree9));
    mMsg_Set_mail_str(w, 0, mail_text, sizeof(mail_text));
}

void base_step(Sample_actor* s, Game_play* play) {
    if (s->keyframe.skeleton != nullptr) cKF_SkeletonInfo_R_play(&s->keyframe);
    Actor_world_to_eye(&s->actor, 48.0f);
    // The pipe has to be moved to the figure before it is registered, or it would block the player
    // at its previous place.
    CollisionCheck_Uty_ActorWorldPosSetPipeC(&s->actor, &s->pipe);
    CollisionCheck_setOC(play, &play->collision_check, &s->pipe.base);
}

void main_wait(Sample_actor* s, Game_play*) {
    if (mDemo_Check(7, &s->actor)) {
        s->main_mode = aSMP_MAIN_TALK;
        return;
    }
    // Repeated each frame until the check above finds this actor's talk running.
    mDemo_Request(7, &s->actor, wait_demo_ct);
}

void main_talk(Sample_actor* s, Game_play*) {
    if (!mDemo_Check(7, &s->actor)) {
        s->main_mode = aSMP_MAIN_WAIT;
        return;
    }
    aSMP_turn(s, s->actor.player_angle_y);
    // Listening is allowed once the figure has turned far enough towards the player, and the first
    // test keeps it from being set again.
    if (!mDemo_Check_ListenAble() &&
        mDemo_Check_DiffAngle_forTalk((s16)(s->actor.player_angle_y - s->actor.shape_info.rot.y))) {
        mDemo_Set_ListenAble();
    }
}

// Indexed by main_mode, so the order must follow aSMP_MAIN_WAIT and aSMP_MAIN_TALK.
void (*const kMain[2])(Sample_actor*, Game_play*) = {main_wait, main_talk};

void sample_ct(Actor* a, Game_play* play) {
    Sample_actor* s = as(a);
    cKF_Skeleton_R* skeleton = aSMP_skeleton;
    // The skeleton may come back null. The figure is then neither animated nor drawn, but it still
    // blocks the player and talks.
    skeleton = aSTR_disc_skeleton(skeleton, aSMP_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, aSMP_anime, &s->work[0].x, &s->morph[0].x);
    if (skeleton != nullptr && aSMP_anime != nullptr) {
        cKF_SkeletonInfo_R_init_standard_stop(&s->keyframe, aSMP_anime, nullptr);
        // Half an animation frame per update, so each frame of the dance lasts two updates.
        s->keyframe.frame_ctrl.speed = 0.5f;
    }
    ClObjPipe_ct(play, &s->pipe);
    ClObjPipe_set5(play, &s->pipe, a, &aSMP_pipe_data);
    s->main_mode = aSMP_MAIN_WAIT;
    s->draw_mode = aSMP_DRAW_NORMAL;
    const s32 bank = a->bank_idx;
    // An index outside the bank table gives null instead of reading past its end.
    s->bank_data = bank >= 0 && bank < OBJECT_EXCHANGE_BANK_NUM ? play->object_exchange.banks[bank].ram : nullptr;
}

void sample_dt(Actor* a, Game_play* play) {
    Sample_actor* s = as(a);
    if (a->child != nullptr) Actor_delete(a->child);
    cKF_SkeletonInfo_R_dt(&s->keyframe);
    ClObjPipe_dt(play, &s->pipe);
}

void sample_main(Actor* a, Game_play* play) {
    Sample_actor* s = as(a);
    // Guards the index into kMain; in another mode the figure does not animate or block either.
    if (s->main_mode != aSMP_MAIN_WAIT && s->main_mode != aSMP_MAIN_TALK) return;
    base_step(s, play);
    kMain[s->main_mode](s, play);
}

void draw_normal(Sample_actor* s, Game_play* play) {
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim(graph);
    gfx_buf_append(opa, 0xDB06002Cu, gfx_addr(aSMP_face_tex));
    gfx_buf_append(opa, 0xFA000080u, 0xFFFFFFFFu);
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(aSMP_face_pal));
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, nullptr, nullptr, nullptr);
}

void sample_draw(Actor* a, Game_play* play) {
    Sample_actor* s = as(a);
    if (s->draw_mode == aSMP_DRAW_NORMAL) draw_normal(s, play);
}

}  // namespace

// A quarter turn from 0 to 16384 goes 5000, 10000, 15000, 16384 and so takes four frames. The
// world angle is copied from the shape so that both keep the same heading.
void aSMP_turn(Sample_actor* s, s16 target) {
    add_calc_short_angle2(&s->actor.shape_info.rot.y, target, 1.0f, 5000, 100);
    s->actor.world.angle.y = s->actor.shape_info.rot.y;
}

Actor_profile actor_profile_2 = {aSMP_PROFILE, ACTOR_PART_BG, 0, 0, 0x9000, 12, {}, sizeof(Sample_actor),
                                 sample_ct, sample_dt, sample_main, sample_draw, nullptr};
extern Actor_profile Sample_Profile __attribute__((alias("actor_profile_2")));
