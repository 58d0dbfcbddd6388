// The island flag: a waving skeleton on the structure pattern, a talk with
// the owner, the lowering and raising curves and the design chooser.
#include "ac_flag.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"
#include "services/m_debug.h"
#include "services/m_lib.h"
#include "submenu/m_needlework.h"
#include "submenu/m_submenu.h"
#include "submenu/submenu_neighbours.h"

#include <cstddef>
#include <cstring>
#include "player_records/m_home_info_types.h"

// The flag's summer and winter skeletons and their waving, its shadow and
// the blank design it shows without one of the owner's come with the game
// data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_flag);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_flag);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_flag);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_flag);
aSTR_DISC_SHADOW(aFLAG_shadow_data, 40.0f);
cKF_Skeleton_R* aFLAG_skeleton[2] = {&cKF_bs_r_obj_s_flag, &cKF_bs_r_obj_w_flag};
cKF_Animation_R* aFLAG_anime[2] = {&cKF_ba_r_obj_s_flag, &cKF_ba_r_obj_w_flag};
alignas(32) u16 aFLAG_blank_palette[16] = {};
alignas(32) u8 aFLAG_blank_texture[512] = {};
PC_DATA_OBJECT(aFLAG_blank_palette);
PC_DATA_OBJECT(aFLAG_blank_texture);

// The island record keeps no named place for the flag's design; it lives in
// the record's unnamed bytes between the cottage and the island villager.
static_assert(offsetof(mISL_island, rest_3304) + sizeof(aFLAG_design) <= offsetof(mISL_island, animal),
              "the flag's design fits the island record's free bytes");

namespace {

// Equal to the curve's default high end, so a newly built flag hangs where raising it ends.
constexpr f32 kStartHeight = 132.5f;

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
// The frame counter of the lowering and raising is a plain integer kept in a pointer field; it
// must never be followed as an address.
s32 counter(const Structure_actor* s) { return (s32)(intptr_t)s->pvalue0; }
void set_counter(Structure_actor* s, s32 n) { s->pvalue0 = reinterpret_cast<void*>((intptr_t)n); }
Msg_window* win() { return mMsg_Get_base_window_p(); }

// A register holding 0 counts as unset, so a register cannot set a value to 0; the default given
// by the caller is used instead.
f32 reg_f(s32 index, f32 value) {
    if (debug_mode != nullptr && debug_mode->r[index] != 0) return (f32)debug_mode->r[index];
    return value;
}
s32 reg_i(s32 index, s32 value) {
    if (debug_mode != nullptr && debug_mode->r[index] != 0) return debug_mode->r[index];
    return value;
}

// low, high and pause are heights. raise_len and lower_len are the lengths in frames, pause_frame
// is the frame at which raising reaches the pause height, and push, push2 and lower_push are the
// frames at which speeding up turns into slowing down.
struct Curve {
    f32 low, high, pause;
    s32 raise_len, pause_frame, push, push2, lower_len, lower_push;
};
// Built anew on each call, so a register changed while the flag moves takes effect on the next
// frame.
Curve curve() {
    return {reg_f(2890, 72.5f), reg_f(2891, 132.5f), reg_f(2892, 110.0f), reg_i(2893, 100), reg_i(2894, 55),
            reg_i(2895, 15),    reg_i(2896, 70),      reg_i(2897, 40),     reg_i(2898, 16)};
}
// A bad register pair must not divide by zero.
f32 ratio(f32 num, s32 den) { return den == 0 ? 0.0f : num / (f32)den; }

void sound(Structure_actor* s, u16 se) {
    if (aSTR_sound_trg != nullptr) aSTR_sound_trg(se, &s->actor.world.position);
}


// Handed to mDemo_Request by st_wait to set up the talk: message, window colour and camera.
void set_talk_info(Actor*) {
    static const u8 window[4] = {185, 60, 40, 255};
    mDemo_Set_msg_num(aFLAG_MSG);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(window);
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
}

// The request is repeated each frame while the current player owns the island; once mDemo_Check
// reports the talk as this actor's, the flag moves on to st_talk.
void st_wait(Structure_actor* s, Game_play* play) {
    if (!aFLAG_is_owner()) return;
    if (mDemo_Check(7, &s->actor)) {
        aFLAG_setup_action(s, aFLAG_ACTION_TALK);
    } else if (get_player_actor_withoutCheck(play) != nullptr) {
        mDemo_Request(7, &s->actor, set_talk_info);
    }
}

// Turns the player toward the pole while the talk runs and reads the choice once the message waits
// to be continued. Choice 0 lowers the flag and 1 ends the talk; any other value stays here.
// Losing the talk returns the flag to waiting.
void st_talk(Structure_actor* s, Game_play* play) {
    if (!mDemo_Check(7, &s->actor)) {
        aFLAG_setup_action(s, aFLAG_ACTION_WAIT);
        return;
    }
    if (Player_actor* p = Player_actor_get(play)) {
        // A copy of the player's rotation is eased toward the pole and then handed over, so the
        // player turns over several frames instead of snapping round.
        s_xyz angle = p->actor.shape_info.rot;
        add_calc_short_angle2(&angle.y, search_position_angleY(&p->actor.world.position, &s->actor.world.position),
                              0.3f, 4096, 256);
        Player_actor_Set_force_position_angle(p, nullptr, &angle, 32);
    }
    if (!mMsg_Check_MainNormalContinue(win())) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (choice == 0) {
        // The window is only asked to go into its waiting state here; st_down and st_talk_end hold
        // still until mMsg_Check_main_wait confirms it.
        mMsg_request_main_disappear_wait_type1(win());
        aFLAG_setup_action(s, aFLAG_ACTION_DOWN);
    } else if (choice == 1) {
        mMsg_request_main_disappear_wait_type1(win());
        aFLAG_setup_action(s, aFLAG_ACTION_TALK_END);
    }
}

void st_talk_end(Structure_actor* s, Game_play*) {
    if (!mMsg_Check_main_wait(win())) return;
    mMsg_request_main_forceoff();
    aFLAG_setup_action(s, aFLAG_ACTION_WAIT);
}

// Nothing moves until the message window is out of the way. With the default 40 frames n runs from
// 0 to 39, so the last height set is 72.5625, and st_up then starts from 72.5.
void st_down(Structure_actor* s, Game_play*) {
    if (!mMsg_Check_main_wait(win())) return;
    const s32 n = counter(s);
    // The counter passes each number once, so the sound starts once per lowering.
    if (n == 2) sound(s, aFLAG_SE_DOWN);
    s->fvalue1 = aFLAG_down_height(n);
    set_counter(s, n + 1);
    if (n + 1 >= curve().lower_len) {
        // st_up uses the same counter and relies on finding it at 0.
        set_counter(s, 0);
        aFLAG_setup_action(s, aFLAG_ACTION_MENU_OPEN_WAIT);
    }
}

void st_menu_open_wait(Structure_actor* s, Game_play* play) {
    mSM_open_submenu(&play->submenu, aFLAG_DESIGN_MENU, 0, common_data.player_no);
    aFLAG_setup_action(s, aFLAG_ACTION_MENU_END_WAIT);
}

void st_menu_end_wait(Structure_actor* s, Game_play* play) {
    // Waits here for as long as the submenu is open; the selection is read only after it has
    // closed.
    if (play->submenu.open_flag != 0) return;
    const mSM_selected_item& chosen = play->submenu.selected_list[0];
    aFLAG_design* d = aFLAG_design_of(common_data.island_home);
    Private_info* me = common_data.now_private;
    // Only an item of 0xFFFF together with both records puts a design on the flag. In every other
    // case the old design stays, and the flag is raised all the same.
    if (chosen.item == 0xFFFF && d != nullptr && me != nullptr) {
        const s32 n = aFLAG_design_no(mNW_get_image_no(&play->submenu, chosen.slot));
        const auto* design = reinterpret_cast<const Original_data*>(me->design[n]);
        // The texture is copied into the island record, so the flag does not depend on the
        // player's design record afterwards.
        std::memcpy(d->texture, design->texture, sizeof(d->texture));
        d->design_set = 1;
        d->palette = design->palette;
        sound(s, aFLAG_SE_DESIGN);
        if (mFI_CheckInIsland() == 1) mISL_SetNowPlayerAction(aFLAG_ISLAND_ACTION);
    }
    sound(s, aFLAG_SE_UP);
    aFLAG_setup_action(s, aFLAG_ACTION_UP);
}

void st_up(Structure_actor* s, Game_play*) {
    const s32 n = counter(s);
    const Curve c = curve();
    // The second raising sound, after the one st_menu_end_wait plays at the start: it marks the
    // frame where the flag has come to rest at the pause height and sets off again.
    if (n == c.pause_frame) sound(s, aFLAG_SE_UP);
    s->fvalue1 = aFLAG_up_height(n);
    set_counter(s, n + 1);
    if (n + 1 >= c.raise_len) {
        set_counter(s, 0);
        // Closes the message window, which has been kept waiting since the choice was made.
        mMsg_request_main_forceoff();
        aFLAG_setup_action(s, aFLAG_ACTION_WAIT);
    }
}

// Ordered by the aFLAG_ACTION_* values, not by the order in which they run: a design change goes
// through 0, 1, 6, 3, 4, 5 and back to 0.
const aSTR_PROCESS_PROC kProcess[7] = {st_wait,  st_talk, st_talk_end, st_menu_open_wait, st_menu_end_wait,
                                       st_up,    st_down};


void flag_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    s->fvalue0 = mEnv_GetWindPowerF();
    // Set before the animation is played so that this frame already waves at the current wind's
    // speed.
    s->keyframe.frame_ctrl.speed = aFLAG_wave_speed(s->fvalue0);
    s->fvalue2 = (f32)mEnv_GetWindAngleS();
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    if (s->process != nullptr) s->process(s, play);
}

const Structure_family& family() {
    // Built once, on the first call, and shared by every flag actor.
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aFLAG_DOOR_ITEM;
        return r;
    }();
    return f;
}

// The season is read once here, so skeleton and animation stay the same for the actor's lifetime.
// The animation is started only when a skeleton was obtained, and one step is played at the end so
// that there is a pose before the first update.
void flag_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aFLAG_skeleton[winter(s)];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    if (skeleton != nullptr && aFLAG_anime[winter(s)] != nullptr) {
        cKF_SkeletonInfo_R_init_standard_repeat(&s->keyframe, aFLAG_anime[winter(s)], nullptr);
    }
    s->fvalue1 = kStartHeight;
    set_counter(s, 0);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    aFLAG_setup_action(s, aFLAG_ACTION_WAIT);
}

void flag_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }
void flag_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), flag_move); }

int before_draw(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t* translation) {
    if (joint == aFLAG_FLAG_JOINT && translation != nullptr) {
        // The joint's own offset is replaced by the current height in model units, a hundred to
        // one: a height of 132.5 becomes 13250.
        translation->x = 100.0f * static_cast<Structure_actor*>(arg)->fvalue1;
    }
    return 1;
}

void flag_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // One matrix per drawn joint, and at least one, so that a skeleton without drawn joints does
    // not ask for zero bytes. The memory comes from this frame's opaque buffer and is not freed
    // here.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    _texture_z_light_fog_prim_xlu(graph);
    const aFLAG_design* d = aFLAG_design_of(common_data.island_home);
    const bool own = d != nullptr && d->design_set != 0;
    const void* texture = own ? static_cast<const void*>(d->texture) : aFLAG_blank_texture;
    // Palette and texture must go into the list before the skeleton, whose flag model draws with
    // them. A stored design whose palette number is out of range keeps its own texture and gets
    // only the blank palette.
    gfx_buf_append(opa, 0xDB060020u, gfx_addr(aFLAG_palette(d)));
    gfx_buf_append(opa, 0xDB060024u, gfx_addr(texture));
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, before_draw, nullptr, s);
    aSTR_draw_shadow(play, aFLAG_shadow_data, 0);
}

}  // namespace

// An index outside 0 to 6 is ignored and the running process goes on. The frame counter is not
// touched, so the process that ends a movement resets it.
void aFLAG_setup_action(Structure_actor* s, s32 index) {
    if (index < 0 || index >= 7) return;
    s->process = kProcess[index];
    s->action = index;
}

// The result points into the house's own record, so writing through it changes the saved design.
aFLAG_design* aFLAG_design_of(Home_info* home) {
    if (home == nullptr) return nullptr;
    return reinterpret_cast<aFLAG_design*>(home->island.rest_3304);
}

// Four parabolas: speed up to frame A, slow down to rest at height M on frame S, speed up again to
// P, slow down to H on T. They join without a jump: with the defaults, both pieces around frame 15
// give 82.73 and both around frame 70 give 117.5.
f32 aFLAG_up_height(s32 n) {
    const Curve c = curve();
    const f32 L = c.low, H = c.high, M = c.pause;
    const s32 T = c.raise_len, S = c.pause_frame, A = c.push, P = c.push2;
    const f32 nf = (f32)n;
    if (n <= A) return L + ratio(nf * nf * (M - L), A * S);
    if (n <= S) {
        const f32 d = (f32)(n - S);
        return M + ratio(d * d * (M - L), (A - S) * S);
    }
    if (n <= P) {
        const f32 d = (f32)(n - S);
        return M + ratio(d * d * (H - M), (T - S) * (P - S));
    }
    const f32 d = (f32)(n - T);
    return H + ratio(d * d * (H - M), (T - S) * ((P - S) - (T - S)));
}

// Two parabolas meeting at frame G. With the defaults, frame 16 gives 132.5 - 24 = 108.5 from the
// first, and the second gives 72.5 + 36 = 108.5.
f32 aFLAG_down_height(s32 n) {
    const Curve c = curve();
    const f32 L = c.low, H = c.high;
    const s32 F = c.lower_len, G = c.lower_push;
    const f32 nf = (f32)n;
    if (n <= G) return H - ratio(nf * nf * (H - L), G * F);
    const f32 d = (f32)(n - F);
    return L - ratio(d * d * (H - L), (G - F) * F);
}

// Even without wind the flag waves at half speed; full wind gives 1.0.
f32 aFLAG_wave_speed(f32 wind) { return 0.5f + 0.5f * wind; }

s32 aFLAG_is_owner(void) {
    const Home_info* home = common_data.island_home;
    const Private_info* me = common_data.now_private;
    if (home == nullptr || me == nullptr) return 0;
    return mPr_CheckCmpPersonalID(&home->personal_id, &me->personal_id) ? 1 : 0;
}

// The remainder keeps the sign of a negative number, hence the added 8: -1 becomes 7, and 9
// becomes 1.
s32 aFLAG_design_no(s32 image_no) { return ((image_no % 8) + 8) % 8; }

const u16* aFLAG_palette(const aFLAG_design* d) {
    // The palette byte comes from the save data: one out of range draws the
    // blank design's palette instead of reading past the table.
    if (d == nullptr || d->design_set == 0 || d->palette > 15) return aFLAG_blank_palette;
    const u16* p = mNW_PaletteIdx2Palette(d->palette);
    return p != nullptr ? p : aFLAG_blank_palette;
}

Actor_profile actor_profile_197 = {aFLAG_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aFLAG_ITEM, 3, {}, sizeof(Structure_actor),
                                   flag_ct, flag_dt, flag_init, flag_draw, nullptr};
extern Actor_profile Flag_Profile __attribute__((alias("actor_profile_197")));
