// Clock furniture: skeletons whose looping animation swings a pendulum or a
// decoration and whose hands are turned at every draw to the game clock's
// hand angles. Four kinds tick in step with the room's 120-frame beat; the
// cuckoo clock calls the hours and the half hours.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actor/furniture/ac_ftr_clock.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

#include <cstdio>

namespace {

enum Hands { ROTATED, ROTATED_MODELS, REBUILT };
enum Move { PLAIN, TICKING, CUCKOO, NONE };

struct ClockKind {
    u16 index;
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    s8 hour_joint;
    s8 minute_joint;  // -1: an hour hand only
    s8 glass_joint;   // -1: none
    u8 hands;
    u8 move;
    Gfx* short_model;  // hour hand model
    Gfx* long_model;   // minute hand model
    Gfx* glass_model;
};

}  // namespace

#define CLOCK_DATA(data)                                    \
    aMR_DISC_DATA(cKF_Skeleton_R, cKF_bs_r_int_##data);    \
    aMR_DISC_DATA(cKF_Animation_R, cKF_ba_r_int_##data)

CLOCK_DATA(baf_ameclock);
CLOCK_DATA(baf_atqclock);
CLOCK_DATA(baf_blueclock);
CLOCK_DATA(baf_grclock);
CLOCK_DATA(baf_mimiclock);
CLOCK_DATA(baf_redclock);
CLOCK_DATA(baf_snowclock);
CLOCK_DATA(baf_waclock);
CLOCK_DATA(tix_tri_clock01);
CLOCK_DATA(dov_blue_clk);
CLOCK_DATA(dov_fruitclk);
CLOCK_DATA(dov_hal_clk01);
CLOCK_DATA(dov_log_hatoclk);
CLOCK_DATA(dov_mezaclock);
CLOCK_DATA(dov_oldclk01);
CLOCK_DATA(dov_roboclk);
CLOCK_DATA(dov_x_clk);
CLOCK_DATA(gur_turkey_watch);
#undef CLOCK_DATA

aMR_DISC_MODEL(int_baf_snowclock_short_model);
aMR_DISC_MODEL(int_baf_snowclock_long_model);
aMR_DISC_MODEL(int_dov_mezaclock_short_model);
aMR_DISC_MODEL(int_dov_mezaclock_long_model);
aMR_DISC_MODEL(int_dov_blue_clk_short_model);
aMR_DISC_MODEL(int_dov_blue_clk_long_model);
aMR_DISC_MODEL(int_dov_blue_clk_evw_model);
aMR_DISC_MODEL(int_dov_hal_clk01_short_model);
aMR_DISC_MODEL(int_dov_hal_clk01_long_model);
aMR_DISC_MODEL(int_dov_log_hatoclk_short_model);
aMR_DISC_MODEL(int_dov_log_hatoclk_long_model);
aMR_DISC_MODEL(int_dov_x_clk_short_model);
aMR_DISC_MODEL(int_dov_x_clk_long_model);
aMR_DISC_MODEL(int_dov_x_clk_evw_model);
alignas(32) u8 int_dov_roboclk_eye1_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_roboclk_eye1_TA_tex_txt);
alignas(32) u8 int_dov_roboclk_eye2_TA_tex_txt[512];
PC_DATA_OBJECT(int_dov_roboclk_eye2_TA_tex_txt);

// The skeleton pair the meza clock's profile carries: the room builds and
// plays it, the kind only draws the hands.
const Ftr_key_anime aDovMezaClock_sklkey = {&cKF_bs_r_int_dov_mezaclock, &cKF_ba_r_int_dov_mezaclock};

const u8 pappo_count_table[24] = {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

namespace {

#define SK(data) &cKF_bs_r_int_##data, &cKF_ba_r_int_##data
const ClockKind l_kinds[aMR_CLOCK_KIND_NUM] = {
    {931, SK(baf_ameclock), 3, 5, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {932, SK(baf_atqclock), 5, 7, -1, ROTATED, TICKING, nullptr, nullptr, nullptr},
    {939, SK(baf_blueclock), 3, 5, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {936, SK(baf_grclock), 3, 5, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {940, SK(baf_mimiclock), 3, 6, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {938, SK(baf_redclock), 3, 4, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {1006, SK(baf_snowclock), 6, 7, -1, ROTATED_MODELS, PLAIN, int_baf_snowclock_short_model,
     int_baf_snowclock_long_model, nullptr},
    {937, SK(baf_waclock), 2, -1, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {960, SK(tix_tri_clock01), 3, 4, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {341, SK(dov_blue_clk), 5, 7, 6, REBUILT, TICKING, int_dov_blue_clk_short_model, int_dov_blue_clk_long_model,
     int_dov_blue_clk_evw_model},
    {929, SK(dov_fruitclk), 3, 4, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {321, SK(dov_hal_clk01), 3, 4, -1, REBUILT, PLAIN, int_dov_hal_clk01_short_model, int_dov_hal_clk01_long_model,
     nullptr},
    {193, SK(dov_log_hatoclk), 7, 8, -1, REBUILT, CUCKOO, int_dov_log_hatoclk_short_model,
     int_dov_log_hatoclk_long_model, nullptr},
    {154, SK(dov_mezaclock), 3, 4, -1, ROTATED_MODELS, NONE, int_dov_mezaclock_short_model,
     int_dov_mezaclock_long_model, nullptr},
    {95, SK(dov_oldclk01), 5, 7, -1, ROTATED, TICKING, nullptr, nullptr, nullptr},
    // Its minute hand is joint 3 and its hour hand joint 4.
    {930, SK(dov_roboclk), 4, 3, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
    {923, SK(dov_x_clk), 3, 7, 6, REBUILT, TICKING, int_dov_x_clk_short_model, int_dov_x_clk_long_model,
     int_dov_x_clk_evw_model},
    {1228, SK(gur_turkey_watch), 3, 4, -1, ROTATED, PLAIN, nullptr, nullptr, nullptr},
};
#undef SK

u16 hour_angle() { return (u16)common_data.time.hour_angle; }
u16 minute_angle() { return (u16)common_data.time.minute_angle; }

bool quiet(const Ftr_record* piece) { return piece->state >= 12 && piece->state <= 15; }

void repeat_ct(Ftr_record* piece, const ClockKind& k) {
    aMR_KindSkeletonCt(piece, k.skeleton, k.animation);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, k.animation, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

void cuckoo_start(Ftr_record* piece, const ClockKind& k, f32 speed) {
    cKF_SkeletonInfo_R_init_standard_stop(&piece->keyframe, k.animation, nullptr);
    piece->keyframe.frame_ctrl.speed = speed;
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void plain_mv(Ftr_record* piece) { cKF_SkeletonInfo_R_play(&piece->keyframe); }

void ticking_mv(Ftr_record* piece, const ClockKind& k) {
    const My_Room_clip* clip = static_cast<const My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->clock_info == nullptr) return;
    const u32* info = clip->clock_info;  // on 30, on 90, on 0, phase
    if (info[2] != 0) {
        cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, k.animation, nullptr);
        cKF_SkeletonInfo_R_play(&piece->keyframe);
        piece->keyframe.frame_ctrl.speed = 0.5f;
        return;
    }
    if ((info[0] == 1 || info[1] == 1) && !quiet(piece)) aMR_sound_trg(301, &piece->position);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
}

void cuckoo_mv(Ftr_record* piece, const ClockKind& k) {
    const lbRTC_time& t = common_data.time.now_time;
    cKF_FrameControl& fc = piece->keyframe.frame_ctrl;
    switch (piece->work0) {
    case 0:
        if (t.min == 0)
            piece->work1 = pappo_count_table[t.hour % 24];
        else if (t.min == 30)
            piece->work1 = 1;
        else
            break;
        piece->work0 = 1;
        cuckoo_start(piece, k, 1.0f);
        fc.current = 1.0f;
        break;
    case 1: {
        // The call sounds on the second frame of each call.
        if (fc.current == 2.0f && !quiet(piece)) aMR_sound_trg(307, &piece->position);
        if (cKF_SkeletonInfo_R_play(&piece->keyframe) != 1) break;
        if (fc.speed != 0.0f) {
            fc.speed = 0.0f;
        } else {
            cuckoo_start(piece, k, 1.0f);
            fc.current = 1.0f;
            piece->work1--;
            if (piece->work1 <= 0) piece->work0 = 2;
        }
        break;
    }
    case 2:
        if (t.min != 0 && t.min != 30) piece->work0 = 0;
        break;
    default: break;
    }
}

const ClockKind* kind_of(const Ftr_record* piece) {
    for (const ClockKind& k : l_kinds)
        if (k.index == piece->name) return &k;
    return nullptr;
}

Game_play* play_of(Game* game) { return reinterpret_cast<Game_play*>(game); }

// The name a kind's refused data goes by: "room: clock 931", or with a
// model's part, "room: clock 931's hour hand".
struct KindName {
    char text[48];
    explicit KindName(const ClockKind& k, const char* part = nullptr) {
        if (part != nullptr)
            std::snprintf(text, sizeof text, "room: clock %d's %s", (int)k.index, part);
        else
            std::snprintf(text, sizeof text, "room: clock %d", (int)k.index);
    }
};

// A hand or glass model is called only when its list ends in its room.
void call_model(THA_GA* list, const ClockKind& k, Gfx* model, const char* part) {
    if (disc_model_fits(model, KindName(k, part).text)) gfx_buf_append(list, 0xDE000000, gfx_addr(model));
}
void load_current(Graph* g, THA_GA* list) {
    TarnMtx* m = _Matrix_to_Mtx_new(g);
    if (m != nullptr) gfx_buf_append(list, 0xDA380003, gfx_addr(m));
}

// The hand rebuilt upright in front of the face from the joint's position
// alone: the piece's facing, the hand's angle, one unit forward, the scale.
void rebuilt_matrix(const Ftr_record* piece, s16 z_angle, bool forward) {
    xyz_t pos;
    const xyz_t zero = {0.0f, 0.0f, 0.0f};
    Matrix_Position(&zero, &pos);
    Matrix_push();
    Matrix_translate(pos.x, pos.y, pos.z, 0);
    Matrix_RotateY(aMR_AngleS(piece->angle_y), 1);
    Matrix_RotateZ(z_angle, 1);
    if (forward) Matrix_translate(0.0f, 0.0f, 1.0f, 1);
    Matrix_scale(0.01f * piece->scale.x, 0.01f * piece->scale.y, 0.01f * piece->scale.z, 1);
}

}  // namespace

s32 aMR_ClockKindIndex(u16 name) {
    for (s32 i = 0; i < aMR_CLOCK_KIND_NUM; i++)
        if (l_kinds[i].index == name) return i;
    return -1;
}

int aMR_ClockDwBefore(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz* rotation,
                      xyz_t*) {
    const ClockKind* k = kind_of(static_cast<Ftr_record*>(arg));
    if (k == nullptr) return 1;
    if (k->hands == REBUILT) {
        if (joint == k->hour_joint || joint == k->minute_joint || joint == k->glass_joint) *model = nullptr;
        return 1;
    }
    if (joint == k->hour_joint) rotation->z = (s16)(u16)((u16)rotation->z - hour_angle());
    if (joint == k->minute_joint) rotation->z = (s16)(u16)((u16)rotation->z - minute_angle());
    return 1;
}

void aMR_ClockDwAfter(Game* game, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    const Ftr_record* piece = static_cast<const Ftr_record*>(arg);
    const ClockKind* k = kind_of(piece);
    if (k == nullptr || k->hands == ROTATED) return;
    Game_play* play = play_of(game);
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    const bool hour = joint == k->hour_joint;
    const bool minute = joint == k->minute_joint;
    if (k->hands == ROTATED_MODELS) {
        if (!hour && !minute) return;
        load_current(g, opa);
        call_model(opa, *k, hour ? k->short_model : k->long_model, hour ? "hour hand" : "minute hand");
        return;
    }
    if (hour || minute) {
        rebuilt_matrix(piece, (s16)(u16)(0x4000 - (hour ? hour_angle() : minute_angle())), true);
        load_current(g, opa);
        Matrix_pull();
        call_model(opa, *k, hour ? k->short_model : k->long_model, hour ? "hour hand" : "minute hand");
    } else if (joint == k->glass_joint) {
        THA_GA* xlu = gfx_buf_translucent(g);
        _texture_z_light_fog_prim_xlu(g);
        Setpos_HiliteReflect_xlu_init(&piece->position, play);
        rebuilt_matrix(piece, 0x4000, false);
        load_current(g, xlu);
        Matrix_pull();
        call_model(xlu, *k, k->glass_model, "glass");
    }
}

void aMR_ClockCt(Ftr_record* piece, u8*) {
    const ClockKind* k = kind_of(piece);
    if (k == nullptr) return;
    // A skeleton or animation that does not fit the piece's tables is
    // refused: the piece shows its profile's models only.
    if (!aMR_KindKeyframeFits(k->skeleton, k->animation, KindName(*k).text)) {
        aMR_KindSkeletonCt(piece, nullptr, nullptr);
        return;
    }
    if (k->move == CUCKOO) {
        aMR_KindSkeletonCt(piece, k->skeleton, k->animation);
        cuckoo_start(piece, *k, 1.0f);
        piece->work0 = 0;
        return;
    }
    repeat_ct(piece, *k);
}

void aMR_ClockMv(Ftr_record* piece, My_Room_actor*, Game_play*, u8*) {
    const ClockKind* k = kind_of(piece);
    if (k == nullptr) return;
    switch (k->move) {
    case PLAIN: plain_mv(piece); break;
    case TICKING: ticking_mv(piece, *k); break;
    case CUCKOO: cuckoo_mv(piece, *k); break;
    default: break;
    }
}

void aMR_ClockDw(Ftr_record* piece, My_Room_actor*, Game_play* play, u8*) {
    const ClockKind* k = kind_of(piece);
    if (k == nullptr) return;
    Graph* g = play->game.graph;
    if (k->index == 939 || k->index == 940) {
        _texture_z_light_fog_prim(g);
        _texture_z_light_fog_prim_xlu(g);
    } else if (k->index == 930) {
        static u8* const eyes[4] = {int_dov_roboclk_eye1_TA_tex_txt, int_dov_roboclk_eye1_TA_tex_txt,
                                    int_dov_roboclk_eye2_TA_tex_txt, int_dov_roboclk_eye2_TA_tex_txt};
        gfx_buf_append(gfx_buf_opaque(g), 0xDB060020, gfx_addr(eyes[play->game.frame_counter & 3]));
    }
    aMR_KindSkeletonDraw(piece, play, aMR_ClockDwBefore, aMR_ClockDwAfter);
}

void aMR_ClockDt(Ftr_record*, u8*) {}

// Every kind's callbacks under its own name.
#define CLOCK_FUNC(stem, before, after)                                                                         \
    void stem##_ct(Ftr_record* piece, u8* bank) { aMR_ClockCt(piece, bank); }                                  \
    void stem##_mv(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {                         \
        aMR_ClockMv(piece, room, play, bank);                                                                   \
    }                                                                                                           \
    void stem##_dw(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {                         \
        aMR_ClockDw(piece, room, play, bank);                                                                   \
    }                                                                                                           \
    void stem##_dt(Ftr_record* piece, u8* bank) { aMR_ClockDt(piece, bank); }                                  \
    int stem##_##before(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,   \
                        s_xyz* rotation, xyz_t* translation) {                                                  \
        return aMR_ClockDwBefore(game, info, joint, model, flags, arg, rotation, translation);                  \
    }                                                                                                           \
    void stem##_##after(Game* game, cKF_SkeletonInfo_R* info, int joint, Gfx** model, u8* flags, void* arg,   \
                        s_xyz* rotation, xyz_t* translation) {                                                  \
        aMR_ClockDwAfter(game, info, joint, model, flags, arg, rotation, translation);                         \
    }                                                                                                           \
    extern const Ftr_func stem##_func = {stem##_ct, stem##_mv, stem##_dw, stem##_dt, nullptr};

CLOCK_FUNC(aBafAmeclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafAtqclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafBlueclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafGrclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafMimiclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafRedclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafSnowclock, DwBefore, DwAfter)
CLOCK_FUNC(aBafWaclock, DwBefore, DwAfter)
CLOCK_FUNC(aTixTriClock01, DwBefore, DwAfter)
CLOCK_FUNC(aDovBlueClk, DwBefore, DwAfter)
CLOCK_FUNC(aDovfruitclk, DwBefore, DwAfter)
CLOCK_FUNC(aDovHalClk01, DwBefore, DwAfter)
CLOCK_FUNC(aDovLogHatoclk, DwBefore, DwAfter)
CLOCK_FUNC(aDovOldClk01, dwBefore, dwAfter)
CLOCK_FUNC(aDovroboclk, DwBefore, DwAfter)
CLOCK_FUNC(aDovXClk, DwBefore, DwAfter)
CLOCK_FUNC(fYTW, DwBefore, DwAfter)
#undef CLOCK_FUNC

// The meza clock draws its skeleton a second time, turning the hands.
void aDovMezaClock_Dw(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    aMR_ClockDw(piece, room, play, bank);
}
const Ftr_func aDovMezaClock_func = {nullptr, nullptr, aDovMezaClock_Dw, nullptr, nullptr};

const aMR_kind_binding aMR_clock_kinds[] = {
    {931, &aBafAmeclock_func},  {932, &aBafAtqclock_func},   {939, &aBafBlueclock_func},
    {936, &aBafGrclock_func},   {940, &aBafMimiclock_func},  {938, &aBafRedclock_func},
    {1006, &aBafSnowclock_func}, {937, &aBafWaclock_func},   {960, &aTixTriClock01_func},
    {341, &aDovBlueClk_func},   {929, &aDovfruitclk_func},   {321, &aDovHalClk01_func},
    {193, &aDovLogHatoclk_func}, {154, &aDovMezaClock_func}, {95, &aDovOldClk01_func},
    {930, &aDovroboclk_func},   {923, &aDovXClk_func},       {1228, &fYTW_func},
};

void aMR_BindClockKinds(void) {
    for (const aMR_kind_binding& b : aMR_clock_kinds) aMR_profile_part_table[b.index].func = b.func;
    aMR_profile_part_table[154].key_anime = &aDovMezaClock_sklkey;
}
