// The clock board of New Year's Eve: four split-flap digits (minutes and
// seconds). A changed digit's flap turns in eight steps before the new
// count stands; a second that passes during a flip is caught up after it.
#include "ac_count.h"
#include "ac_structure_data.h"

#include "actors/m_clip.h"
#include "frame/game_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_main.h"

// The board's skeleton, its animation and the ten digits' textures come
// with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_e_count02);
aSTR_DISC_ANIME(cKF_ba_r_obj_e_count02);
#define aCOU_DIGIT(n) aSTR_DISC_TEXTURE(obj_e_count02_digit##n##_tex)
aCOU_DIGIT(0);
aCOU_DIGIT(1);
aCOU_DIGIT(2);
aCOU_DIGIT(3);
aCOU_DIGIT(4);
aCOU_DIGIT(5);
aCOU_DIGIT(6);
aCOU_DIGIT(7);
aCOU_DIGIT(8);
aCOU_DIGIT(9);
#undef aCOU_DIGIT
cKF_Skeleton_R* aCOU_clock_skeleton = &cKF_bs_r_obj_e_count02;
cKF_Animation_R* aCOU_clock_anime = &cKF_ba_r_obj_e_count02;
u8* aCOU_digit_tex[10] = {obj_e_count02_digit0_tex, obj_e_count02_digit1_tex, obj_e_count02_digit2_tex,
                          obj_e_count02_digit3_tex, obj_e_count02_digit4_tex, obj_e_count02_digit5_tex,
                          obj_e_count02_digit6_tex, obj_e_count02_digit7_tex, obj_e_count02_digit8_tex,
                          obj_e_count02_digit9_tex};

namespace {

constexpr f32 kDigitX[4] = {-33.0f, -13.0f, 10.0f, 30.0f};

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// pvalue0 carries the count now on the flaps as a whole number of seconds, while ivalue2 holds the
// count being turned to.
s32 shown(const Structure_actor* s) { return (s32)(intptr_t)s->pvalue0; }
void set_shown(Structure_actor* s, s32 v) { s->pvalue0 = reinterpret_cast<void*>((intptr_t)v); }
aCOU_Clip* clip() { return static_cast<aCOU_Clip*>(CLIP(CLIP_COUNTDOWN)); }

void clock_init(Structure_actor* s, Game_play*);
void clock_wait(Structure_actor* s, Game_play*);

void setup_action(Structure_actor* s, s32 action) {
    s->action = action;
    s->process = action == 0 ? clock_init : clock_wait;
}

// The shown and target counts start equal, so the board comes up with the present time and no
// flip.
void clock_init(Structure_actor* s, Game_play*) {
    s->ivalue2 = aCOU_setNowTime();
    set_shown(s, s->ivalue2);
    s->fvalue1 = 0.0f;
    s->ivalue3 = 0;
    setup_action(s, 1);
}

void clock_wait(Structure_actor* s, Game_play*) {
    // A flip in progress freezes the target, so the new digit can't change half way. Afterwards
    // the present time is taken at once: if two seconds have passed, one flip covers both.
    if (s->fvalue1 != 0.0f) return;
    const s32 now = aCOU_setNowTime();
    if (now != s->ivalue2) pc_log("[PC] countdown: flips to %02d:%02d\n", (int)(now / 60), (int)(now % 60));
    s->ivalue2 = now;
    if (aCOU_Clip* c = clip()) {
        // With 2, the celebration starts at 23:59:58. With 0 it waits for the month to change,
        // because in December the count gets no lower than 1 (86400 - 86399). Testing <= rather
        // than == still catches the moment when a flip made the board miss a second.
        const s32 threshold = mCD_castingoff_mura_chk() ? 0 : 2;
        if (c->flag == 0 && now <= threshold && c->anime_play != nullptr) c->anime_play();
    }
    if (shown(s) == now) return;
    s->ivalue3 = aCOU_flip_mask(shown(s), now);
}

void clock_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aCOU_clock_skeleton;
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, aCOU_clock_anime, &s->work[0].x, &s->morph[0].x);
    // The animation is played once below and not again by clock_move, so the board keeps that
    // pose; the flaps turn only through draw_before.
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, aCOU_clock_anime, 1.0f, 10.0f, 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
    setup_action(s, 0);
    a->world.position.z += 40.0f;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
}

void clock_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }

void clock_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (!aEVS_stays(s, play)) {
        Actor_delete(a);
        return;
    }
    if (s->process != nullptr) s->process(s, play);
}

const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aCOU_CLOCK_DOOR_ITEM;
        return r;
    }();
    return f;
}

void clock_init_move(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), clock_move); }

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const Structure_actor* s = static_cast<const Structure_actor*>(arg);
    // fvalue0 is the mask bit of the digit being drawn, and zero leaves its flap still. A step of
    // 4096 is 22.5 degrees in 16-bit angles, so step 8 adds 32768, half a turn.
    if (joint == 2 && s->fvalue0 != 0.0f && rotation != nullptr)
        rotation->z = (s16)(rotation->z + (s32)(s->fvalue1 * 4096.0f));
    return 1;
}

// After the digits: the flap's step, or the new count once it has turned.
void advance_flip(Structure_actor* s) {
    // Called once per draw, so a flip is paced by draws: steps 0 to 8 are each drawn once, nine
    // draws in all, before the new count stands and clock_wait looks at the time again.
    if (shown(s) == s->ivalue2) return;
    if (s->fvalue1 < (f32)aCOU_FLIP_STEPS) {
        s->fvalue1 += 1.0f;
    } else {
        set_shown(s, s->ivalue2);
        s->ivalue3 = 0;
        s->fvalue1 = 0.0f;
    }
}

void clock_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    if (skeleton != nullptr) {
        u16* pal = aSTR_clip_pal_segment(aCOU_CLOCK_PAL);
        _texture_z_light_fog_prim_npc(graph);
        // One skeleton is drawn four times, left to right, starting with the minutes' tens. Each
        // pass takes its own matrices, so a later digit doesn't overwrite those an earlier one's
        // drawing commands refer to.
        for (s32 i = 0; i < 4; i++) {
            auto* matrices = static_cast<TarnMtx*>(THA_GA_alloc16(
                opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
            if (matrices == nullptr) break;
            const s32 digit = 3 - i;
            Matrix_push();
            gfx_buf_append(opa, 0xDB060028u, gfx_addr(pal));
            // Segment 8 takes the digit shown and segment 9 the one it turns to, so both are at
            // hand during a flip.
            gfx_buf_append(opa, 0xDB060020u, gfx_addr(aCOU_digit_tex[aCOU_getTime(shown(s), digit)]));
            gfx_buf_append(opa, 0xDB060024u, gfx_addr(aCOU_digit_tex[aCOU_getTime(s->ivalue2, digit)]));
            Matrix_translate(kDigitX[i] * 100.0f, 0.0f, 0.0f, 1);
            // Bit 8 belongs to the leftmost digit and bit 1 to the last. It must be set before the
            // draw because draw_before reads it.
            s->fvalue0 = (f32)(s->ivalue3 & (8 >> i));
            cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, nullptr, s);
            Matrix_pull();
        }
    }
    advance_flip(s);
}

}  // namespace

s32 aCOU_setNowTime(void) {
    if (common_data.time.now_time.month != 12) return 0;
    const s32 t = common_data.time.now_sec;
    if (t <= 82799) return 3599;
    // At 23:00:00 itself an hour remains, which the board cannot show as
    // minutes and seconds: it keeps 59:59 until the next second.
    const s32 left = 86400 - t;
    return left > 3599 ? 3599 : left;
}

// For example, 125 seconds is 02:05, giving 5, 0, 2 and 0 for digits 0 to 3.
s32 aCOU_getTime(s32 seconds, s32 digit) {
    const s32 sec = seconds % 60, min = (seconds / 60) % 60;
    switch (digit) {
    case 0: return sec % 10;
    case 1: return sec / 10;
    case 2: return min % 10;
    case 3: return min / 10;
    default: return 0;
    }
}

// From 320 to 319 (05:20 to 05:19) both minute digits match, so 15 is shifted twice to 3 and the
// two seconds digits flip. Equal counts shift it down to 0.
s32 aCOU_flip_mask(s32 shown_sec, s32 now) {
    s32 mask = 15;
    for (s32 d = 3; d >= 0; d--) {
        if (aCOU_getTime(now, d) != aCOU_getTime(shown_sec, d)) break;
        mask >>= 1;
    }
    return mask;
}

Actor_profile actor_profile_154 = {aCOU_CLOCK_PROFILE, ACTOR_PART_ITEM, 0, 0x830, aCOU_CLOCK_ITEM, 3, {},
                                   sizeof(Structure_actor), clock_ct, clock_dt, clock_init_move, clock_draw, nullptr};
extern Actor_profile Count02_Profile __attribute__((alias("actor_profile_154")));
