// The villager house: construction from the villager's placement entry, the
// door processes, the away check behind a knock, the window light and the
// drawing with its two window passes.
#include "ac_house.h"
#include "services/m_lib.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"
#include "actor/controls/ac_event_manager.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_controller.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"
#include "villagers/m_npc_walk.h"

#include <cstdint>
#include <initializer_list>

// The third function is the update slot: aHUS_actor_init stands there first and passes
// aHUS_actor_move to aSTR_base_init as the update to use.
Actor_profile actor_profile_40 = {
    aHUS_PROFILE_ID, ACTOR_PART_ITEM, 0, 0, aHUS_ITEM_FIRST, 3, {}, sizeof(Structure_actor),
    aHUS_actor_ct,   aHUS_actor_dt,   aHUS_actor_init, aHUS_actor_draw, nullptr,
};
extern Actor_profile House_Profile __attribute__((alias("actor_profile_40")));

// The skeletons, door animations, window and shadow models come with the
// game data; until they are in, the skeletons have no joints and the lists
// only end. A skeleton's joint table is the plain house shape's until the
// data writes its own.
#define aHUS_MODEL(season, n)                                                                      \
    cKF_Skeleton_R cKF_bs_r_obj_##season##_house##n = {0, 0, aSTR_shape_joints[aSTR_SHAPE_HOUSE]}; \
    cKF_Animation_R cKF_ba_r_obj_##season##_house##n;                                              \
    cKF_Animation_R cKF_ba_r_obj_##season##_house##n##_out;
// Each use defines one skeleton and its two door animations, in and out, for one season and type.
// A further type also needs its PC_DATA_OBJECT lines below and its rows in the tables indexed by
// type.
aHUS_MODEL(s, 1) aHUS_MODEL(s, 2) aHUS_MODEL(s, 3) aHUS_MODEL(s, 4) aHUS_MODEL(s, 5)
aHUS_MODEL(w, 1) aHUS_MODEL(w, 2) aHUS_MODEL(w, 3) aHUS_MODEL(w, 4) aHUS_MODEL(w, 5)
#undef aHUS_MODEL
PC_DATA_OBJECT(cKF_bs_r_obj_s_house1);
PC_DATA_OBJECT(cKF_bs_r_obj_s_house2);
PC_DATA_OBJECT(cKF_bs_r_obj_s_house3);
PC_DATA_OBJECT(cKF_bs_r_obj_s_house4);
PC_DATA_OBJECT(cKF_bs_r_obj_s_house5);
PC_DATA_OBJECT(cKF_bs_r_obj_w_house1);
PC_DATA_OBJECT(cKF_bs_r_obj_w_house2);
PC_DATA_OBJECT(cKF_bs_r_obj_w_house3);
PC_DATA_OBJECT(cKF_bs_r_obj_w_house4);
PC_DATA_OBJECT(cKF_bs_r_obj_w_house5);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house1);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house2);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house3);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house4);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house5);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house1);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house2);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house3);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house4);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house5);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house1_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house2_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house3_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house4_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house5_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house1_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house2_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house3_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house4_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_house5_out);

// Window models: a left and a right one per type and season; type 2 has one.
// Until the disc's data fills them, the models are empty lists: each starts
// with its end command (a longer list the data leads elsewhere).
#define aHUS_DISC_MODEL(name) alignas(16) Gfx name[aHUS_MODEL_GFX] = {{(u64)0xDF000000, 0}}; PC_DATA_OBJECT(name)
#define aHUS_WINDOWS(season, n) aHUS_DISC_MODEL(obj_##season##_house##n##_windowL_model); aHUS_DISC_MODEL(obj_##season##_house##n##_windowR_model)
aHUS_WINDOWS(s, 1);
aHUS_WINDOWS(w, 1);
aHUS_DISC_MODEL(obj_s_house2_window_model);
aHUS_DISC_MODEL(obj_w_house2_window_model);
aHUS_WINDOWS(s, 3);
aHUS_WINDOWS(w, 3);
aHUS_WINDOWS(s, 4);
aHUS_WINDOWS(w, 4);
aHUS_WINDOWS(s, 5);
aHUS_WINDOWS(w, 5);
#undef aHUS_WINDOWS
// The shadows' vertices and models by shadow kind (type 1; types 2, 4, 5
// each; type 3), each with the vertices its shadow moves.
alignas(16) Vtx obj_house1_shadow_v[20] = {};
alignas(16) Vtx obj_s_house2_shadow_v[28] = {};
alignas(16) Vtx obj_s_house3_shadow_v[24] = {};
alignas(16) Vtx obj_s_house4_shadow_v[28] = {};
alignas(16) Vtx obj_s_house5_shadow_v[28] = {};
PC_DATA_OBJECT(obj_house1_shadow_v);
PC_DATA_OBJECT(obj_s_house2_shadow_v);
PC_DATA_OBJECT(obj_s_house3_shadow_v);
PC_DATA_OBJECT(obj_s_house4_shadow_v);
PC_DATA_OBJECT(obj_s_house5_shadow_v);
aHUS_DISC_MODEL(obj_house1_shadow_model);
aHUS_DISC_MODEL(obj_s_house2_shadow_model);
aHUS_DISC_MODEL(obj_s_house3_shadow_model);
aHUS_DISC_MODEL(obj_s_house4_shadow_model);
aHUS_DISC_MODEL(obj_s_house5_shadow_model);
#undef aHUS_DISC_MODEL

namespace {

// Indexed by house type, then 0 for seasons 0 to 2 and 1 for winter, as are the two animation
// tables.
cKF_Skeleton_R* const kSkeleton[aHUS_TYPE_NUM][2] = {
    {&cKF_bs_r_obj_s_house1, &cKF_bs_r_obj_w_house1}, {&cKF_bs_r_obj_s_house2, &cKF_bs_r_obj_w_house2},
    {&cKF_bs_r_obj_s_house3, &cKF_bs_r_obj_w_house3}, {&cKF_bs_r_obj_s_house4, &cKF_bs_r_obj_w_house4},
    {&cKF_bs_r_obj_s_house5, &cKF_bs_r_obj_w_house5},
};
cKF_Animation_R* const kAnimeIn[aHUS_TYPE_NUM][2] = {
    {&cKF_ba_r_obj_s_house1, &cKF_ba_r_obj_w_house1}, {&cKF_ba_r_obj_s_house2, &cKF_ba_r_obj_w_house2},
    {&cKF_ba_r_obj_s_house3, &cKF_ba_r_obj_w_house3}, {&cKF_ba_r_obj_s_house4, &cKF_ba_r_obj_w_house4},
    {&cKF_ba_r_obj_s_house5, &cKF_ba_r_obj_w_house5},
};
cKF_Animation_R* const kAnimeOut[aHUS_TYPE_NUM][2] = {
    {&cKF_ba_r_obj_s_house1_out, &cKF_ba_r_obj_w_house1_out},
    {&cKF_ba_r_obj_s_house2_out, &cKF_ba_r_obj_w_house2_out},
    {&cKF_ba_r_obj_s_house3_out, &cKF_ba_r_obj_w_house3_out},
    {&cKF_ba_r_obj_s_house4_out, &cKF_ba_r_obj_w_house4_out},
    {&cKF_ba_r_obj_s_house5_out, &cKF_ba_r_obj_w_house5_out},
};

// This table and the next are read with the same index, type * 2 + winter: the third type in
// winter is entry 5, alpha 3 with mode 0.
const u8 kEdgeAlpha[aHUS_TYPE_NUM * 2] = {64, 64, 91, 91, 63, 3, 92, 92, 48, 48};
const u8 kAdjustMode[aHUS_TYPE_NUM * 2] = {1, 1, 0, 0, 1, 0, 1, 1, 1, 1};

const u8 kShadowFix20[20] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
// Also used by the third type, whose vertex count is 24, so the last four entries do not belong to
// its shadow.
const u8 kShadowFix28[28] = {1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1};
const Structure_shadow_data kShadow[aHUS_TYPE_NUM] = {
    {20, kShadowFix20, 60.0f, obj_house1_shadow_v, obj_house1_shadow_model},
    {28, kShadowFix28, 60.0f, obj_s_house2_shadow_v, obj_s_house2_shadow_model},
    {24, kShadowFix28, 60.0f, obj_s_house3_shadow_v, obj_s_house3_shadow_model},
    {28, kShadowFix28, 60.0f, obj_s_house4_shadow_v, obj_s_house4_shadow_model},
    {28, kShadowFix28, 60.0f, obj_s_house5_shadow_v, obj_s_house5_shadow_model},
};

// The window models by type and season, the left one first; type 2 has no
// right one.
Gfx* const window_model_table[aHUS_TYPE_NUM][2][2] = {
    {{obj_s_house1_windowL_model, obj_s_house1_windowR_model}, {obj_w_house1_windowL_model, obj_w_house1_windowR_model}},
    {{obj_s_house2_window_model, nullptr}, {obj_w_house2_window_model, nullptr}},
    {{obj_s_house3_windowL_model, obj_s_house3_windowR_model}, {obj_w_house3_windowL_model, obj_w_house3_windowR_model}},
    {{obj_s_house4_windowL_model, obj_s_house4_windowR_model}, {obj_w_house4_windowL_model, obj_w_house4_windowR_model}},
    {{obj_s_house5_windowL_model, obj_s_house5_windowR_model}, {obj_w_house5_windowL_model, obj_w_house5_windowR_model}},
};

// A 3 x 3 grid around the home unit: flat at 12, the middle of the front row
// (the door step) flat at 0.
const s16 kGroundList[9][2] = {{-40, 40}, {0, 40}, {40, 40}, {-40, 0}, {0, 0}, {40, 0}, {-40, -40}, {0, -40}, {40, -40}};
// Entry i goes with offset i of kGroundList, so the door step at (0, 40) is entry 1. The two
// tables and the count of 9 in make_family must change together.
const struct mCoBG_unit_offset kGround[9] = {
    {100, {12, 12, 12, 12, 12}, 0}, {100, {0, 0, 0, 0, 0}, 0},      {100, {12, 12, 12, 12, 12}, 0},
    {100, {12, 12, 12, 12, 12}, 0}, {100, {12, 12, 12, 12, 12}, 0}, {100, {12, 12, 12, 12, 12}, 0},
    {100, {12, 12, 12, 12, 12}, 0}, {100, {12, 12, 12, 12, 12}, 0}, {100, {12, 12, 12, 12, 12}, 0},
};

// Where the player goes on entering. The way back out is written by rewrite_out_data at the moment
// of entry.
const Door_data kEntryDoor = {6, 4, 0, 0, {160, 0, 300}, 0, 1};

// The change in the window light per update: a full fade between 0 and 1 takes about 52 updates.
constexpr f32 kLightStep = 0.019532442f;
constexpr f32 kDoorEnd = 51.0f;
// The joint that carries the windows. draw_before removes its model and draw_after draws the
// windows in its place.
constexpr s32 kWindowJoint = 7;
constexpr u16 kMusicWipe = 585;

u16 door_item_of(Structure_actor* s) { return aHUS_door_item(s->actor.fg_name); }

Structure_family make_family() {
    Structure_family f{};
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.list = kGroundList;
    f.ground.count = 9;
    f.ground.file = "../src/actor/ac_house.c";
    f.door_item_of = door_item_of;
    return f;
}
const Structure_family kFamily = make_family();

Structure_actor* house_of(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
// A type outside the tables counts as 0, so every table lookup that goes through here stays in
// range.
s32 house_type(const Structure_actor* s) { return s->ivalue0 >= 0 && s->ivalue0 < aHUS_TYPE_NUM ? s->ivalue0 : 0; }
// Points into the saved villager list, or is null when no villager belongs to this house; callers
// must check.
Animal_info* villager(const Structure_actor* s) { return static_cast<Animal_info*>(s->pvalue0); }
// The schedule kind is an integer stored in a pointer field. check_player writes it on each knock,
// and it is not kept up to date in between.
s32 schedule_kind(const Structure_actor* s) { return (s32)(intptr_t)s->pvalue1; }

// Picks the animation by the current request, so the request must be set first. At speed 0.5 the
// door runs from frame 1 to 51 in 100 steps; when the player comes out it starts at 25 and needs
// 52. Speed 0 just holds the first frame.
void setup_animation(Structure_actor* s, f32 speed) {
    const s32 w = winter(s);
    const s32 t = house_type(s);
    cKF_Animation_R* anime = kAnimeIn[t][w];
    f32 start = 1.0f;
    if (s->request == aHUS_REQUEST_VILLAGER_OUT) {
        anime = kAnimeOut[t][w];
    } else if (s->request == aHUS_REQUEST_PLAYER_OUT) {
        anime = kAnimeOut[t][w];
        start = 25.0f;
    }
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, start, kDoorEnd, start, speed, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
}

// Declared ahead because the processes, the table and setup_action refer to one another.
void setup_action(Structure_actor* s, s32 action);

void process_wait(Structure_actor* s, Game_play* play);
void process_open_door_wait(Structure_actor* s, Game_play* play);
void process_open_door(Structure_actor* s, Game_play* play);
// Does nothing on purpose: the player has gone in and the scene is being changed.
void process_inside(Structure_actor*, Game_play*) {}

// Indexed directly by the aHUS_ACTION_* values, so the order here must match theirs.
const aSTR_PROCESS_PROC kProcess[4] = {process_wait, process_open_door_wait, process_open_door, process_inside};

void setup_action(Structure_actor* s, s32 action) {
    s->action = action;
    s->process = kProcess[action];
}

// Called back for the talk at a shut door. It relies on the reason aHUS_odekake_check left in
// fvalue0; a sleeping villager's message is chosen by the looks number in ivalue2, so looks of 2
// gives the third message.
void set_talk_info_check_player(Actor* actor) {
    const Structure_actor* s = house_of(actor);
    aSTR_closed_door_talk_setup(s->fvalue0 == aHUS_ASLEEP ? aHUS_MSG_ASLEEP + s->ivalue2 : aHUS_MSG_AWAY);
}

void open_door_demo_ct(Actor*) {
    mDemo_Set_house_info(4, 40);
    mDemo_Set_camera(7);
}

// 2 when the knock opens the door; 0 otherwise (a shut door talks).
s32 check_player(Structure_actor* s, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    // A knock counts only when the item in front of the player is this very house's door and A was
    // pressed just now.
    if (player == nullptr || player->forward_item != aHUS_door_item(s->actor.fg_name) || !chkTrigger(BUTTON_A)) {
        return 0;
    }
    const Animal_info* v = villager(s);
    s32 kind = 0;
    // During the first job, or while the event status checked here holds, the kind stays 0, so the
    // villager is not taken to be asleep.
    if (v != nullptr && !mEv_CheckFirstJob() && !mEv_check_status(49, 1)) {
        const Npc_schedule* schedule = mNPS_get_schedule_area(v);
        kind = schedule != nullptr ? schedule->current_kind : 0;
    }
    // Must be stored before the next call, which reads it back through schedule_kind.
    s->pvalue1 = (void*)(intptr_t)kind;
    if (!aHUS_odekake_check(s, play)) return 2;
    mDemo_Request(mDemo_TYPE_SPEAK, &s->actor, set_talk_info_check_player);
    return 0;
}

// Returns 0 to keep waiting, 1 to open for a villager, 2 to wait for the player to open the door
// and 3 when the player is coming out. A door demo already granted to this house comes before any
// request.
s32 check_open(Structure_actor* s, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_DOOR, &s->actor)) return 2;
    switch (s->request) {
        case aHUS_REQUEST_NONE:
            // The demo is only requested here; a later update finds it granted through the check
            // at the top.
            if (check_player(s, play) == 2) mDemo_Request(mDemo_TYPE_DOOR, &s->actor, open_door_demo_ct);
            return 0;
        case aHUS_REQUEST_VILLAGER_IN:
        case aHUS_REQUEST_VILLAGER_OUT:
            return 1;
        case aHUS_REQUEST_PLAYER_IN:
            return 2;
        case aHUS_REQUEST_PLAYER_OUT:
            return 3;
        default:
            return 0;
    }
}

// Four sounds, numbered 6 to 9, are tied to animation frames, with different frames for going in
// and coming out. On the way in, passing frame 35 plays number 8. At most one sound starts per
// update.
void set_door_se(Structure_actor* s) {
    static const f32 kIn[4] = {10.0f, 14.0f, 35.0f, 50.0f};
    static const f32 kOut[4] = {2.0f, 8.0f, 33.0f, 40.0f};
    const bool in = s->request == aHUS_REQUEST_VILLAGER_IN || s->request == aHUS_REQUEST_PLAYER_IN;
    const f32* frames = in ? kIn : kOut;
    for (s32 i = 0; i < 4; i++) {
        if (cKF_FrameControl_passCheck_now(&s->keyframe.frame_ctrl, frames[i])) {
            if (aSTR_sound_trg != nullptr) aSTR_sound_trg((u16)(6 + i), &s->actor.world.position);
            return;
        }
    }
}

// Starts the animation for villagers and for the player coming out. When the player goes in the
// door stays still, and process_open_door_wait starts the animation later.
void enter_with_animation(Structure_actor* s, s32 action) {
    setup_action(s, action);
    if (s->request == aHUS_REQUEST_VILLAGER_IN || s->request == aHUS_REQUEST_VILLAGER_OUT ||
        s->request == aHUS_REQUEST_PLAYER_OUT) {
        setup_animation(s, 0.5f);
    }
}

void process_wait(Structure_actor* s, Game_play* play) {
    switch (check_open(s, play)) {
        case 1:
            enter_with_animation(s, aHUS_ACTION_OPEN_DOOR);
            break;
        case 2:
            enter_with_animation(s, aHUS_ACTION_OPEN_DOOR_WAIT);
            break;
        case 3:
            // The request is left pending until the player is ready to step out, so this is tried
            // again on each update.
            if (mPlib_check_player_outdoor_start(play)) enter_with_animation(s, aHUS_ACTION_OPEN_DOOR);
            break;
        default:
            break;
    }
}

void process_open_door_wait(Structure_actor* s, Game_play* play) {
    // Every waiting house may run this; only the one whose own address is the player's door label
    // goes on.
    if (aSTR_player_door_label(play) != static_cast<void*>(s)) return;
    mBGMPsComp_make_ps_wipe(kMusicWipe);
    // Set before setup_animation, which chooses the animation by it, and read again by
    // process_open_door at the end.
    s->request = aHUS_REQUEST_PLAYER_IN;
    setup_animation(s, 0.5f);
    setup_action(s, aHUS_ACTION_OPEN_DOOR);
}

// Stores who owns the room being entered and where the player will come out: 60 units in front of
// the house, at ground height, in the scene being left. Without a villager the owner is 0xFFFF.
void rewrite_out_data(Structure_actor* s, Game_play* play) {
    const Animal_info* v = villager(s);
    common_data.room_owner = v != nullptr ? aHUS_villager_id(s->actor.fg_name) : 0xFFFF;
    Door_data& d = common_data.structure_exit_door_data;
    const xyz_t exit = {s->actor.home.position.x, 0.0f, s->actor.home.position.z + 60.0f};
    // Clears whatever an earlier door left behind, so the fields not set below are zero.
    d = Door_data{};
    d.next_scene = play->scene_no;
    d.direction = 0;
    d.exit_kind = 0;
    d.arg = 2;
    d.pos[0] = (s16)exit.x;
    d.pos[1] = (s16)mCoBG_GetBgY_OnlyCenter_FromWpos2(exit, 0.0f);
    d.pos[2] = (s16)exit.z;
    d.door_actor = s->actor.fg_name;
    d.wipe_type = 1;
}

void process_open_door(Structure_actor* s, Game_play* play) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    // The door is still moving until the player function returns 1; everything below happens once,
    // on the last frame.
    if (s->keyframe_result != 1) return;
    switch (s->request) {
        case aHUS_REQUEST_PLAYER_IN:
            // The way back is written while play still describes the scene being left.
            rewrite_out_data(s, play);
            goto_other_scene(play, &kEntryDoor, 0);
            play->change_request = PLAY_REQUEST_HOUSE_DOOR;
            mDemo_End(&s->actor);
            setup_action(s, aHUS_ACTION_INSIDE);
            break;
        case aHUS_REQUEST_VILLAGER_IN:
        case aHUS_REQUEST_VILLAGER_OUT:
            // The villager engine let the house update always for the walk.
            s->actor.flags = actor_profile_40.flags;
            setup_action(s, aHUS_ACTION_WAIT);
            break;
        default:
            setup_action(s, aHUS_ACTION_WAIT);
            break;
    }
    // Only now can aNPC_house_door_request take another request; until the door has finished it
    // refuses them.
    s->request = aHUS_REQUEST_NONE;
}

// fvalue1 is the light's brightness from 0 to 1. The constructor sets it at once so that a lit
// house does not fade in when it appears; updates move it step by step.
void ctrl_light(Structure_actor* s, Game_play* play, bool at_once) {
    const f32 target = aHUS_light_target(s, play) ? 1.0f : 0.0f;
    if (at_once) {
        s->fvalue1 = target;
    } else {
        chase_f(&s->fvalue1, target, kLightStep);
    }
}

// ---- drawing ----

u32 prim(u32 lod) { return 0xFA000000u | lod; }
// Packs four bytes with red on top: (255, 255, 150, 0) gives 0xFFFF9600. Each value must be at
// most 255, or it spills into the next colour.
u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Passed through the skeleton drawing to both callbacks. It lives on aHUS_actor_draw's stack and
// must not be kept after the drawing returns.
struct DrawContext {
    Structure_actor* house;
    Game_play* play;
    u16* palette;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    if (joint == 1 || joint == 3) {
        const f32 l = c->house->fvalue1;
        // The colour goes from black to a warm yellow with the light; adding 0.5 rounds to the
        // nearest step, so half brightness gives 128, 128, 75.
        const u32 colour = rgba((u32)(255.0f * l + 0.5f), (u32)(255.0f * l + 0.5f), (u32)(150.0f * l + 0.5f), 255);
        gfx_buf_append(gfx_buf_opaque(c->play->game.graph), prim(0), colour);
    }
    // Clearing the model stops the skeleton drawing from adding it, while the joint itself is
    // still visited and draw_after still runs for it.
    if (joint == kWindowJoint) *model = nullptr;
    return 1;
}

void draw_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != kWindowJoint) return;
    auto* c = static_cast<DrawContext*>(arg);
    Graph* graph = c->play->game.graph;
    // The current matrix is the window joint's at this point, so it has to be copied here and not
    // after the skeleton is done.
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* buf = gfx_buf_shadow(graph);
    const f32 l = c->house->fvalue1;
    const bool lit = l > 0.0f;
    // At full light the value is 120 and the colour stays the same yellow; only this value follows
    // the fade. With no light both are 0.
    const u32 lod = lit ? (u32)(120.0f * l + 0.5f) : 0u;
    const u32 colour = lit ? rgba(255, 255, 150, 0) : 0u;
    _texture_z_light_fog_prim_shadow(graph);
    // The palette was put into the opaque list only; this is another list and needs its own.
    if (c->palette != nullptr) gfx_buf_append(buf, 0xDB060020u, gfx_addr(c->palette));
    gfx_buf_append(buf, prim(lod), colour);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    const s32 t = house_type(c->house);
    const s32 w = winter(c->house);
    // The windows are drawn twice, with modes that differ only in bit 0x10.
    static const u32 kGeometry[2] = {0x210455u, 0x210445u};
    for (u32 mode : kGeometry) {
        gfx_buf_append(buf, prim(lod), colour);
        gfx_buf_append(buf, 0xD9000000u, mode);
        Gfx* const* models = window_model_table[t][w];
        // The right window is optional, as the second type has none; the left one must be present
        // in every row.
        if (models[1] != nullptr) gfx_buf_append(buf, 0xDE000000u, gfx_addr(models[1]));
        gfx_buf_append(buf, 0xDE000000u, gfx_addr(models[0]));
    }
    gfx_buf_append(buf, 0xD9FFFFAFu, 0);
}

// Written to both lists because the house draws into the opaque one and its windows into the
// shadow one. aHUS_actor_draw calls it with the type's values before drawing and with 0 and 144
// afterwards, so that later models do not inherit the house's setting.
void draw_ta(Graph* graph, u32 mode, u32 alpha) {
    for (THA_GA* buf : {gfx_buf_opaque(graph), gfx_buf_shadow(graph)}) {
        gfx_buf_append(buf, 0xD5020000u | mode, 0);
        gfx_buf_append(buf, 0xCE000000u, alpha);
    }
}

}  // namespace

// The subtraction wraps to 16 bits: an item of 0x5000 would give 0xF005. The player's forward item
// is compared with this number.
u16 aHUS_door_item(u16 item) { return (u16)(item - 0x5FFB); }

// Returns 0 when the door may open and 1 when it stays shut, with the reason in fvalue0. On 0 the
// old reason is left there, so fvalue0 means something only after a 1. The schedule kind must have
// been stored by check_player beforehand.
s32 aHUS_odekake_check(Structure_actor* s, Game_play* play) {
    const Animal_info* v = villager(s);
    // A house whose villager has moved away reads nobody's record: shut as away.
    if (v == nullptr) {
        s->fvalue0 = aHUS_AWAY;
        return 1;
    }
    const u16 id = aHUS_villager_id(s->actor.fg_name);
    // Taking part in an event counts as away, wherever the villager's record says they are.
    if (mEvNM_CheckJointEvent(id)) {
        s->fvalue0 = aHUS_AWAY;
        return 1;
    }
    const bool asleep = schedule_kind(s) == 2;
    const bool home = v->in_house == 1;
    // This branch is for a villager who is in the block shown and has an actor there; otherwise
    // the record alone decides below.
    if (mNpc_CheckNpcExistBlock(s->ivalue3, play->block_table.block_x, play->block_table.block_z) &&
        Actor_info_fgName_search(&play->actor_info, id, ACTOR_PART_NPC) != nullptr) {
        if (home) {
            if (!asleep) return 0;
            s->fvalue0 = aHUS_ASLEEP;
            return 1;
        }
        u8 status = 0, way = 0;
        // A villager outdoors near the house still leaves the door open, unless the walk record
        // shows status 1 with way 3.
        if (mNpcW_GetWalkInfoStatusGoalAnimalIdx(&status, &way, s->ivalue3) && status == 1 && way == 3) {
            s->fvalue0 = aHUS_AWAY;
            return 1;
        }
        return 0;
    }
    if (!home) {
        s->fvalue0 = aHUS_AWAY;
        return 1;
    }
    if (!asleep) return 0;
    s->fvalue0 = aHUS_ASLEEP;
    return 1;
}

// The light is on only at night, with the villager at home and awake. Joining an event darkens the
// house except during the first job.
s32 aHUS_light_target(Structure_actor* s, Game_play*) {
    const Animal_info* v = villager(s);
    if (v == nullptr) return 0;
    const Npc_schedule* schedule = mNPS_get_schedule_area(v);
    if (schedule == nullptr) return 0;
    if (mEvNM_CheckJointEvent(aHUS_villager_id(s->actor.fg_name)) && !mEv_CheckFirstJob()) return 0;
    // The last condition turns the target to 0 as soon as the villager is asked to come out, while
    // the door is still opening.
    return schedule->current_kind != 2 && v->in_house == 1 && aSTR_is_night_house(common_data.time.now_sec) &&
           s->request != aHUS_REQUEST_VILLAGER_OUT;
}

void aHUS_actor_ct(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    const u16 id = aHUS_villager_id(actor->fg_name);
    Animal_info* animals = Save_Get(animals);
    // An id that is no villager's skips the search and gives -1, which leads to the empty house
    // below.
    const s32 index = mNpc_IsVillagerId(id) ? mNpc_SearchAnimalinfo(animals, id, ANIMAL_NUM_MAX) : -1;
    if (index >= 0 && index < ANIMAL_NUM_MAX) {
        const Npc_list& entry = common_data.npc_list[index];
        s->ivalue2 = mNpc_GetLooks(entry.npc_id);
        s->pvalue0 = &animals[index];
        s->ivalue3 = index;
        // The placement entry comes from the save: a type or colour off the
        // tables draws as the first one.
        const s32 type = entry.house_type < aHUS_TYPE_NUM ? entry.house_type : 0;
        const s32 colour = entry.house_color < aHUS_COLOR_NUM ? entry.house_color : 0;
        s->ivalue0 = type;
        // The palette's number, with the colours of each type in a row: with N colours, type 2 and
        // colour 1 give 2 * N + 1. aHUS_actor_draw passes it on to fetch the palette.
        s->ivalue1 = type * aHUS_COLOR_NUM + colour;
    } else {
        // A house without a villager is still built and drawn, as the first type in the first
        // colour; the null villager keeps it dark and its door shut.
        s->ivalue2 = 0;
        s->pvalue0 = nullptr;
        s->ivalue3 = 0;
        s->ivalue0 = 0;
        s->ivalue1 = 0;
    }
    // Needed before the skeleton is chosen, as winter reads it.
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = kSkeleton[house_type(s)][winter(s)];
    // One of no joints draws nothing and is kept: its animation still runs.
    if (skeleton != nullptr && skeleton->num_joints != 0) skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    aSTR_set_bgOffset(s, &kFamily, 1);
    // Undone with 0 in aHUS_actor_dt; the two calls must stay paired.
    aSTR_change_FGUnit(s, 1);
    setup_action(s, aHUS_ACTION_WAIT);
    // Speed 0 with the single step below gives the closed door's pose. It has to follow the
    // skeleton's setup, since it passes on the skeleton stored there.
    setup_animation(s, 0.0f);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
    ctrl_light(s, play, true);
}

void aHUS_actor_dt(Actor* actor, Game_play*) {
    Structure_actor* s = house_of(actor);
    aSTR_change_FGUnit(s, 0);
    cKF_SkeletonInfo_R_dt(&s->keyframe);
}

void aHUS_actor_init(Actor* actor, Game_play* play) {
    aSTR_base_init(house_of(actor), play, &kFamily, aHUS_actor_move);
}

void aHUS_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    // Comes before the process, so it looks at the frame reached in the previous update.
    set_door_se(s);
    if (s->process != nullptr) s->process(s, play);
    // Comes after the process, so a door request that has just been finished already counts for
    // the light.
    ctrl_light(s, play, false);
}

void aHUS_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // One matrix per drawn joint, at least one, taken from this frame's buffer. If there is no
    // room the house is skipped before anything has been added to the lists.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    const s32 ta = house_type(s) * 2 + winter(s);
    draw_ta(graph, kAdjustMode[ta], kEdgeAlpha[ta]);
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    // Null when the structure clip is not set up; both places that add the palette then leave it
    // out.
    u16* palette =
        (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment((s16)s->ivalue1) : nullptr;
    _texture_z_light_fog_prim_npc(graph);
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    DrawContext context = {s, play, palette};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, draw_after, &context);
    const auto* items = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    const Structure_shadow_data& sh = kShadow[house_type(s)];
    if (items != nullptr && items->draw_shadow != nullptr) {
        const bIT_shadow_data shadow = {(s32)sh.vtx_num, sh.vtx_fix, sh.size, sh.vtx, sh.dl};
        items->draw_shadow(play, &shadow, 1);
    }
    draw_ta(graph, 0, 144);
}

// The villager engine's door requests reach the villager's house or the
// island cottage here: taken only while the door has none pending.
s32 aNPC_house_door_request(Actor* house, s32 value) {
    if (house == nullptr || (house->id != aHUS_PROFILE_ID && house->id != aHUS_COTTAGE_NPC_PROFILE_ID)) return 0;
    Structure_actor* s = house_of(house);
    if (s->request != aHUS_REQUEST_NONE) return 0;
    // Only recorded here; process_wait acts on it in one of its next updates and process_open_door
    // clears it at the end.
    s->request = value;
    return 1;
}
