// Skeleton furniture that keeps moving while it stands in a room: a folding
// screen with a glowing lamp, a toy train, a water bowl, an ice-block
// machine, a money piece that rolls when pushed at its sides, the moon, a
// lighthouse, an always-running wheel and a jumping flea.
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "libvinery/dlemu/dlemu.h"

#include <cmath>

// Each kind's skeleton and animation, and the room for what their pointers
// lead to: the joint table, one model with its vertices, and the animation's
// flags, key counts, keys and constants. The disc fills them and links them
// with its pointer records; the room and the catalog play a skeleton only
// when its counts stay within these tables.
#define aSKL_JOINT_MAX 16
#define aSKL_CHANNEL_MAX (3 + 3 * aSKL_JOINT_MAX)
#define aSKL_KEY_MAX 768
#define aSKL_OBJECT(type, name, n) \
    alignas(16) type name[n] = {}; \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name)
#define aSKL_DATA(data)                                                      \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_##data);                      \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_##data);                     \
    aSKL_OBJECT(cKF_Joint_R, aSKL_##data##_joints, aSKL_JOINT_MAX);          \
    aSKL_OBJECT(Gfx, aSKL_##data##_model, 128);                              \
    aSKL_OBJECT(Vtx, aSKL_##data##_model_v, 64);                             \
    aSKL_OBJECT(u8, aSKL_##data##_flags, aSKL_JOINT_MAX);                    \
    aSKL_OBJECT(s16, aSKL_##data##_key_counts, aSKL_CHANNEL_MAX);            \
    aSKL_OBJECT(s16, aSKL_##data##_keys, aSKL_KEY_MAX);                      \
    aSKL_OBJECT(s16, aSKL_##data##_consts, aSKL_CHANNEL_MAX);
aSKL_DATA(dov_genji)
aSKL_DATA(dov_kisha)
aSKL_DATA(dov_mizunomi)
aSKL_DATA(mep_ice)
aSKL_DATA(mep_money)
aSKL_DATA(mep_moon)
aSKL_DATA(mep_toudai)
aSKL_DATA(mep_ham1)
aSKL_DATA(rul_nomi)
#undef aSKL_DATA
aMR_DISC_MODEL(int_mep_ice_block_model);
aMR_DISC_MODEL(int_mep_ice_yuki_model);
aMR_DISC_MODEL(int_mep_toudai_evw_model);
aMR_DISC_MODEL(int_mep_toudai_right_model);
alignas(32) u8 int_mep_ham1_a1_tex_txt[512];
PC_DATA_OBJECT(int_mep_ham1_a1_tex_txt);
alignas(32) u8 int_mep_ham1_a2_tex_pic_ci4[512];
PC_DATA_OBJECT(int_mep_ham1_a2_tex_pic_ci4);

// The water bowl's skeleton is the room's to build, play and draw.
extern const Ftr_key_anime aDovMizunomi_sklkey;
const Ftr_key_anime aDovMizunomi_sklkey = {&cKF_bs_r_int_dov_mizunomi, &cKF_ba_r_int_dov_mizunomi};

// The folding screen's glow: alpha per frame of its 68-frame fade out and in.
extern const u8 prim_a_table[68];
const u8 prim_a_table[68] = {255, 255, 255, 255, 240, 225, 210, 195, 180, 165, 150, 135, 120, 105, 90, 75, 50,
                             35,  20,  5,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,  0,
                             0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   5,   20, 35,
                             50,  75,  90,  105, 120, 135, 150, 165, 180, 195, 210, 225, 240, 255, 255, 255, 255};
extern void* const mep_ham1_texture_table[2];
void* const mep_ham1_texture_table[2] = {int_mep_ham1_a1_tex_txt, int_mep_ham1_a2_tex_pic_ci4};

namespace {

struct Skel : aMR_KindSkel {
    // Built looping, one step played; false when the disc has none.
    bool ct(Ftr_record* piece) {
        if (!present()) return false;
        aMR_KindSkeletonCt(piece, skeleton, animation);
        cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, animation, nullptr);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        return true;
    }
    void play(Ftr_record* piece) {
        if (built(piece)) cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
    void draw(Ftr_record* piece, Game_play* play, cKF_joint_before_proc before = nullptr,
              cKF_joint_after_proc after = nullptr) {
        if (built(piece)) aMR_KindSkeletonDraw(piece, play, before, after);
    }
};

#define aSKL_ROW(data, name) {&cKF_bs_r_int_##data, &cKF_ba_r_int_##data, name, false}
Skel l_screen = aSKL_ROW(dov_genji, "folding screen");
Skel l_train = aSKL_ROW(dov_kisha, "toy train");
Skel l_ice = aSKL_ROW(mep_ice, "ice-block machine");
Skel l_money = aSKL_ROW(mep_money, "money piece");
Skel l_moon = aSKL_ROW(mep_moon, "moon");
Skel l_lighthouse = aSKL_ROW(mep_toudai, "lighthouse");
Skel l_ham1 = aSKL_ROW(mep_ham1, "wheel piece");
Skel l_flea = aSKL_ROW(rul_nomi, "flea");
#undef aSKL_ROW

void set_speed(Ftr_record* piece, f32 speed) { piece->keyframe.frame_ctrl.speed = speed; }

// Moves a value toward a target by a fixed step without passing it.
void approach(f32* value, f32 target, f32 step) {
    if (*value < target) {
        *value += step;
        if (*value > target) *value = target;
    } else if (*value > target) {
        *value -= step;
        if (*value < target) *value = target;
    }
}

void sound(const Ftr_record* piece, u16 num) {
    if (!aMR_KindQuiet(piece)) aMR_sound_trg(num, &piece->position);
}

void loop_sound(const Ftr_record* piece, u8 num) {
    if (!aMR_KindQuiet(piece)) aMR_KindLoopSound(piece, num);
}

Game_play* play_of(Game* game) { return reinterpret_cast<Game_play*>(game); }

void xlu_matrix(Graph* g) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(gfx_buf_translucent(g), 0xDA380003, gfx_addr(m));
}

u64 rgba(u32 r, u32 g, u32 b, u32 a) { return (u64)((r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF)); }

}  // namespace

// ---- folding screen: work0 the glow's frame counter.

Gfx* aDovgenji_GetPrimDisp(Game_play* play, u8 r, u8 g, u8 b, u8 a, u8 lod, u8 er, u8 eg, u8 eb, u8 ea) {
    Gfx* list = gfx_buf_tail(gfx_buf_opaque(play->game.graph), 4);
    if (list == nullptr) return nullptr;
    list[0] = {(u64)0xE7000000, 0};
    list[1] = {(u64)(0xFA000000u | lod), rgba(r, g, b, a)};
    list[2] = {(u64)0xFB000000, rgba(er, eg, eb, ea)};
    list[3] = {(u64)0xDF000000, 0};
    return list;
}

// The glow's frame: the counter's remainder by 68 with its sign dropped, so
// the fade runs backwards after the counter wraps; the table reads the same
// both ways.
s32 aDovgenji_GlowFrame(s16 counter) {
    const s32 g = (s32)counter % 68;
    return g < 0 ? -g : g;
}

void aDovgenji_ct(Ftr_record* piece, u8*) {
    piece->work0 = 0;
    if (l_screen.ct(piece)) set_speed(piece, 0.5f);
}

void aDovgenji_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (l_screen.built(piece)) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        set_speed(piece, 0.5f);
    }
    piece->work0 = (s16)(u16)((u16)piece->work0 + 1u);
}

void aDovgenji_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    Gfx* list = aDovgenji_GetPrimDisp(play, 255, 180, 0, prim_a_table[aDovgenji_GlowFrame(piece->work0)], 255, 0, 255,
                                      0, 255);
    if (list == nullptr) return;
    Graph* g = play->game.graph;
    gfx_buf_append(gfx_buf_opaque(g), 0xDB060020, gfx_addr(list));
    gfx_buf_append(gfx_buf_translucent(g), 0xDB060020, gfx_addr(list));
    l_screen.draw(piece, play);
}

void aDovgenji_dt(Ftr_record*, u8*) {}

// ---- toy train: fwork0 its running speed. It speeds up to half speed
// slowly and stops about twice as fast.

void aDovKisha_ControlSwitchSE(Ftr_record* piece) { aMR_sound_trg(piece->switch_on ? 22 : 23, &piece->position); }

void aDovKisha_ChangeSwitch(Ftr_record* piece) {
    if (piece->switch_changed) aDovKisha_ControlSwitchSE(piece);
}

void aDovKisha_ct(Ftr_record* piece, u8*) {
    if (l_train.ct(piece)) set_speed(piece, 0.5f);
    piece->fwork0 = piece->switch_on ? 0.5f : 0.0f;
}

void aDovKisha_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    aDovKisha_ChangeSwitch(piece);
    if (piece->switch_on) {
        add_calc(&piece->fwork0, 0.5f, 0.025320589542388916f, 0.25f, 0.0005f);
        loop_sound(piece, 3);
    } else {
        add_calc(&piece->fwork0, 0.0f, 0.05131673812866211f, 0.25f, 0.0005f);
    }
    if (l_train.built(piece)) {
        set_speed(piece, piece->fwork0);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
}

void aDovKisha_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    l_train.draw(piece, play);
}

void aDovKisha_dt(Ftr_record*, u8*) {}

// ---- water bowl: drips once in each loop of the animation the room plays.

void aDovMizunomi_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (piece->keyframe.skeleton != nullptr && piece->keyframe.frame_ctrl.current == 19.0f) sound(piece, 298);
}

// ---- ice-block machine: fwork0 its running level; a full start or stop
// takes 100 frames.

void fTIC_ct(Ftr_record* piece, u8*) {
    const bool on = piece->switch_on == 1;
    piece->fwork0 = on ? 1.0f : 0.0f;
    if (l_ice.ct(piece)) set_speed(piece, on ? 0.5f : 0.0f);
}

void fTIC_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    approach(&piece->fwork0, piece->switch_on ? 1.0f : 0.0f, 0.01f);
    if (l_ice.built(piece)) {
        set_speed(piece, 0.5f * piece->fwork0);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
    if (aMR_KindQuiet(piece)) return;
    if (piece->switch_changed) aMR_sound_trg(piece->switch_on == 1 ? 22 : 23, &piece->position);
    if (piece->fwork0 >= 0.01f && piece->switch_on == 1) aMR_KindLoopSound(piece, 81);
}

int fTIC_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == 3 || joint == 4) *model = nullptr;
    return 1;
}

void fTIC_DrawAfter(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    Graph* g = game->graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    if (joint == 3) {
        xlu_matrix(g);
        gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_mep_ice_block_model));
    } else if (joint == 4) {
        const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
        const u32 frame = aMR_KindCounter(piece, play_of(game));
        Gfx* list = two_tex_scroll_selkor(g, 0, 0, (s32)((8u * frame) & 0x1FFF), 8, 32, 1, 0, 0, 8, 32);
        const u8 alpha = (u8)(s32)(info->frame_ctrl.speed / 0.5f * 255.0f);
        if (list == gfx_empty_list) return;
        xlu_matrix(g);
        gfx_buf_append(xlu, 0xFA0000FF, rgba(255, 255, 255, alpha));
        gfx_buf_append(xlu, 0xDB060024, gfx_addr(list));
        gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_mep_ice_yuki_model));
    }
}

void fTIC_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    l_ice.draw(piece, play, fTIC_DrawBefore, fTIC_DrawAfter);
}

// ---- money piece: rolls with its movement when pushed or pulled at one of
// its two sides, stands still otherwise.

f32 fTMny_GetSpeed(const Ftr_record* piece) {
    const f32 dx = std::fabs(piece->position.x - piece->last_position.x);
    const f32 dz = std::fabs(piece->position.z - piece->last_position.z);
    return std::sqrt(dz * dz + dx * dx);
}

void fTMny_ct(Ftr_record* piece, u8*) {
    if (l_money.ct(piece)) set_speed(piece, 0.0f);
}

void fTMny_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (!l_money.built(piece)) return;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    const aMR_contact* c = aMR_GetContactInfoLayer1();
    fc.speed = 0.0f;
    if (c != nullptr && c->found) {
        const f32 s = 0.5f * (fTMny_GetSpeed(piece) / 1.55f + 0.1f);
        const f32 last = (f32)piece->keyframe.animation->frames;
        const bool pushing = piece->state >= 1 && piece->state <= 4;
        const bool pulling = piece->state >= 5 && piece->state <= 7;
        if ((pushing || pulling) && (c->part == 1 || c->part == 3)) {
            // Pushed at side 1 the piece rolls backwards, pulled forwards;
            // side 3 the other way round.
            const bool backwards = (c->part == 1) == pushing;
            fc.speed = s;
            fc.start = backwards ? last : 1.0f;
            fc.end = backwards ? 1.0f : last;
        }
    }
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void fTMny_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    l_money.draw(piece, play);
}

// ---- moon and lighthouse: fwork0 the switch level; the moon's fwork1 the
// turn of its joint 1, one turn every 36,000 frames.

namespace {
void level_ct(Skel& skel, Ftr_record* piece) {
    const f32 level = piece->switch_on == 1 ? 1.0f : 0.0f;
    piece->fwork0 = level;
    if (skel.ct(piece)) set_speed(piece, level);
}

void level_mv(Skel& skel, Ftr_record* piece) {
    add_calc(&piece->fwork0, piece->switch_on == 1 ? 1.0f : 0.0f, 0.3f, 0.3f, 0.0001f);
    if (!skel.built(piece)) return;
    set_speed(piece, 0.5f * piece->fwork0 * 2.0f);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}
}  // namespace

void fTMN_ct(Ftr_record* piece, u8*) {
    level_ct(l_moon, piece);
    const lbRTC_time& now = common_data.time.now_time;
    piece->fwork1 = (f32)(now.sec + 60 * now.min) / 600.0f;
}

void fTMN_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    level_mv(l_moon, piece);
    piece->fwork1 += 1.8204445f;
    if (piece->fwork1 >= 65535.0f) piece->fwork1 = 0.0f;
}

int fTMN_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    if (joint == 1) {
        const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
        rotation->z = (s16)(u16)((u32)(u16)rotation->z + (u32)(s32)piece->fwork1);
    }
    return 1;
}

void fTMN_DrawAfter(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) {}

void fTMN_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    l_moon.draw(piece, play, fTMN_DrawBefore, fTMN_DrawAfter);
}

void fTTD_ct(Ftr_record* piece, u8*) { level_ct(l_lighthouse, piece); }

void fTTD_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) { level_mv(l_lighthouse, piece); }

int fTTD_DrawBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == 3 || joint == 7) *model = nullptr;
    return 1;
}

void fTTD_DrawAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
    Graph* g = game->graph;
    THA_GA* xlu = gfx_buf_translucent(g);
    if (joint == 3) {
        xlu_matrix(g);
        gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_mep_toudai_evw_model));
    } else if (joint == 7) {
        const u8 a = (u8)(s32)(255.0f * piece->fwork0);
        gfx_buf_append(xlu, 0xFA000000u | a, rgba(255, 255, 150, 255));
        xlu_matrix(g);
        gfx_buf_append(xlu, 0xDE000000, gfx_addr(int_mep_toudai_right_model));
    }
}

void fTTD_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    l_lighthouse.draw(piece, play, fTTD_DrawBefore, fTTD_DrawAfter);
}

// ---- the always-running wheel: its picture changes every 5 frames.

void fTHM1_ct(Ftr_record* piece, u8*) { l_ham1.ct(piece); }

void fTHM1_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (l_ham1.built(piece)) {
        set_speed(piece, 1.0f);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
    }
    aMR_KindLoopSound(piece, 86);
}

void fTHM1_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    aMR_KindLoadMatrix(play);
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060020,
                   gfx_addr(mep_ham1_texture_table[(play->game.frame_counter / 5) & 1]));
    l_ham1.draw(piece, play);
}

// ---- flea: fwork0..fwork2 the heights of its joint 5 at the last three
// draws; it lands with a sound just after the lowest one.

void fIN_ct(Ftr_record* piece, u8*) {
    if (l_flea.ct(piece)) set_speed(piece, 0.5f);
}

void fIN_mv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    if (l_flea.built(piece)) {
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        set_speed(piece, 0.5f);
    }
    // Heights stay 0 while the piece is being born, so this cannot fire then.
    if (piece->fwork1 - piece->fwork0 < 0.0f && piece->fwork2 - piece->fwork1 > 0.0f)
        aMR_sound_trg(1141, &piece->position);
}

int fIN_DwBefore(Game*, cKF_SkeletonInfo_R*, int, Gfx**, u8*, void*, s_xyz*, xyz_t*) { return 1; }

void fIN_DwAfter(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    Ftr_record* piece = static_cast<Ftr_record*>(arg);
    if (joint != 5 || aMR_KindQuiet(piece)) return;
    const xyz_t tip = {10.0f, 0.0f, 0.0f};
    xyz_t p;
    Matrix_Position(&tip, &p);
    piece->fwork0 = piece->fwork1;
    piece->fwork1 = piece->fwork2;
    piece->fwork2 = p.y;
}

void fIN_dw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    l_flea.draw(piece, play, fIN_DwBefore, fIN_DwAfter);
}

void fIN_dt(Ftr_record*, u8*) {}

extern const Ftr_func aDovgenji_func = {aDovgenji_ct, aDovgenji_mv, aDovgenji_dw, aDovgenji_dt, nullptr};
extern const Ftr_func aDovKisha_func = {aDovKisha_ct, aDovKisha_mv, aDovKisha_dw, aDovKisha_dt, nullptr};
extern const Ftr_func aDovMizunomi_func = {nullptr, aDovMizunomi_mv, nullptr, nullptr, nullptr};
extern const Ftr_func fTIC_func = {fTIC_ct, fTIC_mv, fTIC_dw, nullptr, nullptr};
extern const Ftr_func fTMny_func = {fTMny_ct, fTMny_mv, fTMny_dw, nullptr, nullptr};
extern const Ftr_func fTMN_func = {fTMN_ct, fTMN_mv, fTMN_dw, nullptr, nullptr};
extern const Ftr_func fTTD_func = {fTTD_ct, fTTD_mv, fTTD_dw, nullptr, nullptr};
extern const Ftr_func fTHM1_func = {fTHM1_ct, fTHM1_mv, fTHM1_dw, nullptr, nullptr};
extern const Ftr_func fIN_func = {fIN_ct, fIN_mv, fIN_dw, fIN_dt, nullptr};

const aMR_kind_binding aMR_skeletal_kinds[] = {
    {781, &aDovgenji_func}, {194, &aDovKisha_func}, {195, &aDovMizunomi_func}, {1147, &fTIC_func},
    {1046, &fTMny_func},    {1079, &fTMN_func},     {1068, &fTTD_func},        {1197, &fTHM1_func},
    {799, &fIN_func},
};

void aMR_BindSkeletalKinds(void) {
    for (const aMR_kind_binding& b : aMR_skeletal_kinds) aMR_profile_part_table[b.index].func = b.func;
    aMR_profile_part_table[195].key_anime = &aDovMizunomi_sklkey;
}
