// The shared way of the buildings: construction, the first frame, one frame
// of behaviour, the door processes' common steps, the window lights, the
// raised ground, the exit record and the drawing with the window passes.
#include "ac_structure_base.h"
#include "ac_structure_data.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "bg_item/bg_item_neighbours.h"
#include "camera_events/m_demo.h"
#include "field/m_all_grow.h"
#include "field/m_field_conv.h"
#include "villagers/m_post_office.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_disc_store.h"
#include "graphics/sys_matrix.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"

// Drives a building from its Structure_family: aSTR_base_ct prepares skeleton, ground and first
// door action, aSTR_base_init places the door item and installs the move, aSTR_base_move advances
// it by a frame and aSTR_base_draw shows it. The door is a small state machine: aSTR_setup_action
// sets process and action together with the matching animation, and aSTR_door_moving waits on
// keyframe_result to go on to the next. The window light lives in fvalue0 or ivalue2, is chased
// during the move and is read through aSTR_light_level while drawing. Construction has to come
// first, because the later steps rely on the season, the keyframe and the action it sets.
void (*aSTR_set_offset)(xyz_t wpos, u64 value, const char* file, s32 line) = mCoBG_SetPluss5PointOffset_file;

namespace {

// The integer and the float light fade at the same rate: 320 / 16383 is about 0.0195324, so either
// needs a little over 51 steps from dark to full. LIGHT_FULL must stay equal to the divisor in
// aSTR_light_level, or full light would no longer be 1.0.
constexpr s16 LIGHT_FULL = 0x3FFF;
constexpr s16 LIGHT_STEP = 320;
constexpr f32 LIGHT_STEP_F = 0.019532442f;
// The player's query naming the structure its door action enters.
constexpr s32 PLAYER_DOOR_LABEL_ENTRY = 36;

s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Half light on a component of 255 gives 127.5, which becomes 127 truncated and 128 rounded.
u32 scaled(u8 full, f32 level, bool round) {
    const f32 v = (f32)full * level + (round ? 0.5f : 0.0f);
    // The limits are tested before the cast, since converting a negative or too large float to u32
    // is undefined and a value above 255 would spill into the neighbouring byte in rgba.
    return v <= 0.0f ? 0u : v >= 255.0f ? 255u : (u32)v;
}

// A scene change is under way from the request until the wipe has ended;
// the opening fade of a scene is none.
bool scene_changing(const Game_play* play) {
    return play->change_request != 0 && play->change_request != PLAY_REQUEST_FADE_IN;
}

struct DrawContext {
    Structure_actor* structure;
    const Structure_family* family;
    Game_play* play;
};

// Runs for a joint before its model is queued, so a colour appended here is already in force in
// the opaque buffer when the frame joint's own list is called.
int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    const Structure_family* f = c->family;
    if (joint == f->frame_joint) {
        const f32 level = aSTR_light_level(c->structure, f);
        const bool round = f->round_light != 0;
        const u32 colour = rgba(scaled(f->light_rgb[0], level, round), scaled(f->light_rgb[1], level, round),
                                scaled(f->light_rgb[2], level, round), f->frame_alpha);
        gfx_buf_append(gfx_buf_opaque(c->play->game.graph), f->frame_env ? 0xFB000000u : 0xFA000000u, colour);
    }
    // The window is drawn after its joint, in its own buffer.
    if (joint == f->window_joint) *model = nullptr;
    return 1;
}

// Runs while the current matrix is still that of the joint just handled, which is how the window
// follows its joint although it goes into another buffer. Without room for a matrix the window is
// left out of this frame.
void draw_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    const Structure_family* f = c->family;
    if (joint != f->window_joint) return;
    Graph* graph = c->play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* buf = f->window_xlu ? gfx_buf_translucent(graph) : gfx_buf_shadow(graph);
    if (f->window_preset != nullptr) f->window_preset(graph);
    const f32 level = aSTR_light_level(c->structure, f);
    const bool lit = level > 0.0f;
    // The fade of the window is carried by this low byte alone: level 0.5 gives 60 of 120. The
    // colour below does not scale, it only switches between lit and all zero.
    const u32 lod = scaled(120, level, f->round_light != 0);
    const u32 colour = lit ? rgba(255, 255, f->light_rgb[2], 0) : 0u;
    gfx_buf_append(buf, 0xFA000000u | lod, colour);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    Gfx* window = f->window_model[winter(c->structure)];
    if (disc_list_fits(window)) gfx_buf_append(buf, 0xDE000000u, gfx_addr(window));
}

}  // namespace

// ---------------------------------------------------------------- small rules

void aSTR_door7_table(aSTR_door_row out[aSTR_ACTION_DOOR7_NUM], const aSTR_PROCESS_PROC process[aSTR_ACTION_DOOR7_NUM],
                      f32 slow_speed) {
    // Columns are end, set and speed, and the rows must keep the order of the aSTR_ACTION indexes.
    // Opening runs from 1 to 16 and closing from 16 to 1, so at 0.5 a frame either covers its 15
    // frames in 30 steps. A speed of -1 is only a marker, replaced below by slow_speed.
    static const f32 frames[aSTR_ACTION_DOOR7_NUM][3] = {
        {1.0f, 1.0f, 0.0f},   {16.0f, 16.0f, 0.0f}, {1.0f, 16.0f, 0.5f}, {16.0f, 1.0f, 0.5f},
        {16.0f, 16.0f, 0.0f}, {16.0f, 1.0f, -1.0f}, {1.0f, 16.0f, -1.0f},
    };
    for (s32 i = 0; i < aSTR_ACTION_DOOR7_NUM; i++) {
        const f32 speed = frames[i][2] < 0.0f ? slow_speed : frames[i][2];
        out[i] = {process[i], frames[i][0], frames[i][1], speed, 0};
    }
}

// The night spans midnight, so the two tests are joined with "or": 64800 (18:00:00) and 0 are
// night, 18000 (5:00:00) is day.
s32 aSTR_is_night(s32 now_sec) { return (now_sec > 64799 || now_sec <= 17999) ? 1 : 0; }

s32 aSTR_is_night_house(s32 now_sec) { return (now_sec > 64799 || now_sec <= 18000) ? 1 : 0; }

f32 aSTR_light_level(const Structure_actor* s, const Structure_family* f) {
    if (f->float_light) return s->fvalue0;
    return (f32)s->ivalue2 / 16383.0f;
}

// Byte 0 is the attribute, bytes 1 to 5 the heights, and the slate starts at bit 48. Attribute
// 0x12, heights 1 to 5 and slate 1 give 0x0001050403020112. The u8 cast keeps a height within its
// own byte.
u64 aSTR_unit_offset_value(const struct mCoBG_unit_offset* r) {
    u64 value = r->attribute;
    for (s32 k = 0; k < 5; k++) value |= (u64)(u8)r->height[k] << (8 * (k + 1));
    value |= (u64)r->slate << 48;
    return value;
}

// Both sides are truncated because aSTR_rewrite_out_data stores the exit point in whole numbers: a
// player put at 1220 still matches an exit at 1220.5, where a float comparison would fail.
s32 aSTR_player_on_exit(const Structure_actor* s, Game_play* play, const Structure_family* f) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    const s32 ex = (s32)(s->actor.home.position.x + f->exit_x);
    const s32 ez = (s32)(s->actor.home.position.z + f->exit_z);
    return ((s32)player->world.position.x == ex && (s32)player->world.position.z == ez) ? 1 : 0;
}

// The table entry is untyped and is cast to the query's signature before the call. A missing
// player or an empty entry gives null, which can never equal a building in aSTR_into_wait.
void* aSTR_player_door_label(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->entry_table[PLAYER_DOOR_LABEL_ENTRY] == nullptr) return nullptr;
    auto query = reinterpret_cast<Door_data* (*)(Game_play*)>(player->entry_table[PLAYER_DOOR_LABEL_ENTRY]);
    return query(play);
}

// ---------------------------------------------------------------- pieces

void aSTR_closed_door_talk_setup(s32 msg_no) {
    static const u8 window[4] = {145, 60, 40, 255};
    mDemo_Set_msg_num(msg_no);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(window);
}

void aSTR_change_FGUnit(Structure_actor* s, s32 flag) {
    // This is two units of 40 from the world position, which aSTR_base_ct has shifted by the
    // family's offset. Holding and freeing must both see the same world position, or another unit
    // would be freed.
    const xyz_t front = {s->actor.world.position.x, 0.0f, s->actor.world.position.z + 80.0f};
    u16* unit = mFI_GetUnitFG(front);
    if (unit == nullptr) return;  // off the field: nothing to hold
    if (flag == 0) {
        *unit = 0;
        return;
    }
    const u16 item = *unit;
    // A unit already holding 0xFFFF is not kept as an item, so holding it twice stores nothing
    // false. The snowman test comes last and therefore runs only on a unit that has something in
    // it.
    if (item != 0 && item != 0xFFFF && !mSN_ClearSnowman(unit)) {
        const bool dug = (item >= 42 && item <= 66) || item == 92;
        mPB_keep_item(dug ? bg_item_fg_sub_dig2take_conv(item) : item);
    }
    mFI_Wpos2DepositOFF(front);
    *unit = 0xFFFF;
}

// Only the lowest bit of index picks the table. Places are counted from the home position, so the
// offset added to the world position does not move the raised ground.
void aSTR_set_bgOffset(Structure_actor* s, const Structure_family* f, s32 index) {
    const aSTR_ground& g = f->ground;
    const struct mCoBG_unit_offset* table = g.table[index & 1];
    if (table == nullptr || aSTR_set_offset == nullptr) return;
    const xyz_t home = s->actor.home.position;
    if (g.list != nullptr) {
        // Record k belongs to list entry k, so both arrays need at least count entries.
        for (s32 k = 0; k < g.count; k++) {
            const xyz_t at = {home.x + g.list[k][0], home.y, home.z + g.list[k][1]};
            aSTR_set_offset(at, aSTR_unit_offset_value(&table[k]), g.file, __LINE__);
        }
        return;
    }
    s32 k = 0;
    for (s32 r = 0; r < g.rows; r++) {
        // k steps in the loop header so that "continue" advances it too. With 3 columns and cell 4
        // skipped, row 1 column 1 sets nothing and column 2 still takes record 5. With x0 at -40
        // the columns lie at -40, 0 and 40.
        for (s32 c = 0; c < g.columns; c++, k++) {
            bool skipped = false;
            for (s32 i = 0; i < g.skip_num && g.skip != nullptr; i++) skipped |= g.skip[i] == r * g.columns + c;
            if (skipped) continue;
            const xyz_t at = {home.x + g.x0 + 40.0f * c, home.y, home.z + g.z0 + 40.0f * r};
            aSTR_set_offset(at, aSTR_unit_offset_value(&table[k]), g.file, __LINE__);
        }
    }
}

// An index outside the door table changes nothing: the running process, action and animation go
// on.
void aSTR_setup_action(Structure_actor* s, const Structure_family* f, s32 index) {
    if (f->door_table == nullptr || index < 0 || index >= f->door_num) return;
    const aSTR_door_row& row = f->door_table[index];
    // The animation is restarted from the row's set frame with no morph from the earlier pose. It
    // needs the skeleton already held by the keyframe, so the keyframe must have been constructed.
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, f->door_anime[winter(s)], 1.0f, row.end, row.set,
                            row.speed, 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
    if (row.se != 0 && aSTR_sound_trg != nullptr) aSTR_sound_trg(row.se, &s->actor.world.position);
    s->process = row.process;
    s->action = index;
}

// A family without a ctrl_light function has a dark target. The constructor passes at_once so that
// a building appears with its windows already lit or dark instead of fading in.
void aSTR_ctrl_light(Structure_actor* s, Game_play* play, const Structure_family* f, s32 at_once) {
    const bool lit = f->ctrl_light != nullptr && f->ctrl_light(s, play) != 0;
    if (f->float_light) {
        const f32 target = lit ? 1.0f : 0.0f;
        if (at_once) {
            s->fvalue0 = target;
        } else {
            chase_f(&s->fvalue0, target, LIGHT_STEP_F);
        }
        return;
    }
    const s16 target = lit ? LIGHT_FULL : 0;
    if (at_once) {
        s->ivalue2 = target;
        return;
    }
    // chase_s works on an s16 while ivalue2 is wider, hence the copy; the range 0 to 0x3FFF fits.
    s16 value = (s16)s->ivalue2;
    chase_s(&value, target, LIGHT_STEP);
    s->ivalue2 = value;
}

void aSTR_rewrite_out_data(Structure_actor* s, Game_play* play, const Structure_family* f) {
    // The first door of a scene change stays in force.
    if (scene_changing(play)) return;
    Door_data& d = common_data.structure_exit_door_data;
    const xyz_t exit = {s->actor.home.position.x + f->exit_x, 0.0f, s->actor.home.position.z + f->exit_z};
    // Clearing the whole record first keeps fields not set below from carrying over from the door
    // used before.
    d = Door_data{};
    d.next_scene = play->scene_no;
    d.direction = f->exit_direction;
    d.exit_kind = 0;
    d.arg = f->exit_arg;
    d.pos[0] = (s16)exit.x;
    // The exit's height is looked up from the ground at that point, so the y of 0 above is only a
    // placeholder for the query.
    d.pos[1] = (s16)mCoBG_GetBgY_OnlyCenter_FromWpos2(exit, 0.0f);
    d.pos[2] = (s16)exit.z;
    d.door_actor = s->actor.fg_name;
    d.wipe_type = 1;
    if (f->exit_music_wipe) mBGMPsComp_make_ps_wipe(aSTR_EXIT_MUSIC_WIPE);
}

// aSTR_base_move plays the animation before the process, so the result is this frame's. A family
// with play_in_process has to play it itself before coming here.
void aSTR_door_moving(Structure_actor* s, const Structure_family* f, s32 next_action) {
    if (s->keyframe_result == 1) aSTR_setup_action(s, f, next_action);
}

void aSTR_into_wait(Structure_actor* s, Game_play* play, const Structure_family* f) {
    if (aSTR_player_door_label(play) != static_cast<void*>(s)) return;
    // The exit record must be written before the scene change is asked for, because
    // aSTR_rewrite_out_data does nothing once a change is under way.
    aSTR_rewrite_out_data(s, play, f);
    if (f->entry_door != nullptr) goto_other_scene(play, f->entry_door, 0);
}

// A refusal leaves the action as it was, so the caller can ask again on a later frame. The
// building passes itself along, and aSTR_into_wait compares the player's label with that same
// pointer.
s32 aSTR_request_door_walk(Structure_actor* s, Game_play* play, const Structure_family* f, const xyz_t* pos,
                           s16 angle) {
    if (!mPlib_request_main_door_type1(play, pos, angle, 1, s)) return 0;
    aSTR_setup_action(s, f, aSTR_ACTION_INTO_WAIT);
    return 1;
}

// ---------------------------------------------------------------- the family bodies

void aSTR_base_ct(Structure_actor* s, Game_play* play, const Structure_family* f) {
    // The season is stored first because winter() reads it to choose the skeleton here and the
    // door animation and window model later.
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = f->skeleton[winter(s)];
    // The joint tables hold this many joints; a larger skeleton is not played.
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    aSTR_set_bgOffset(s, f, 1);
    s->actor.world.position.x += f->offset_x;
    s->actor.world.position.z += f->offset_z;
    s->actor.cull_width = f->cull_width;
    s->actor.cull_radius = f->cull_radius;
    s->actor.talk_distance = f->talk_distance;
    // A player standing on the exit point finds the door open even when the building itself is
    // closed.
    const bool open = (f->is_open != nullptr && f->is_open(s, play) != 0) || aSTR_player_on_exit(s, play, f) != 0;
    // This has to follow the keyframe's constructor, whose skeleton aSTR_setup_action hands on to
    // the animation.
    aSTR_setup_action(s, f, open ? aSTR_ACTION_OPEN_WAIT : aSTR_ACTION_CLOSE_WAIT);
    if (f->start_door_check != nullptr) f->start_door_check(s, play);
    aSTR_ctrl_light(s, play, f, 1);
    // One play here gives the joints a pose before the first move or draw.
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
}

void aSTR_base_dt(Structure_actor* s, Game_play* play, const Structure_family* f) {
    if (f->end_door_check != nullptr) f->end_door_check(s, play);
    cKF_SkeletonInfo_R_dt(&s->keyframe);
}

void aSTR_base_init(Structure_actor* s, Game_play* play, const Structure_family* f, mActor_proc move) {
    // The function wins over the constant whenever it is there, even when it returns 0, which
    // means that no item is placed.
    const u16 item = f->door_item_of != nullptr ? f->door_item_of(s) : f->door_item;
    if (item != 0) {
        // Each peer makes its own buildings: the door marker stays local.
        pc_mp_fg_quiet++;
        mFI_SetFG_common(item, s->actor.home.position, 0);
        pc_mp_fg_quiet--;
    }
    // The move is in place before it first runs: a building that deletes
    // itself in that first run stays deleted.
    s->actor.move = move;
    if (move != nullptr) move(&s->actor, play);
}

// The process comes after the play and may call aSTR_setup_action; the new animation is then first
// played on the next frame. The lights and the door check follow, so they see the state the
// process left.
void aSTR_base_move(Structure_actor* s, Game_play* play, const Structure_family* f) {
    if (!f->play_in_process) {
        s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
        // The fraction is dropped: at speed 0.5 the frames 1.0 and 1.5 both count as 1, so a
        // process comparing this number can meet the same value on two moves.
        s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    }
    if (s->process != nullptr) s->process(s, play);
    aSTR_ctrl_light(s, play, f, 0);
    if (f->run_door_check != nullptr) f->run_door_check(s, play);
}

void aSTR_base_draw(Structure_actor* s, Game_play* play, const Structure_family* f) {
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // One matrix for each drawn joint, and at least one so that the request is never for zero
    // bytes.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;  // tried again next frame
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(f->pal_no) : nullptr;
    if (f->preset != nullptr) f->preset(graph);
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    // The two buffers are separate command lists, so a segment set in the opaque one has to be set
    // again here for translucent models using the palette.
    if (palette != nullptr && f->palette_xlu) gfx_buf_append(gfx_buf_translucent(graph), 0xDB060020u, gfx_addr(palette));
    DrawContext context = {s, f, play};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, draw_after, &context);
    if (f->shadow == nullptr) return;
    // The lift changes the current matrix, so it comes after the skeleton has been drawn and
    // affects only what follows.
    if (f->shadow_lift != 0.0f) Matrix_translate(0.0f, f->shadow_lift, 0.0f, 1);
    aSTR_draw_shadow(play, *f->shadow, f->shadow_flag);
}
