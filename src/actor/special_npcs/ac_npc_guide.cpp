// What both train guides share: construction after the engine's, the
// frame's order, the carriage camera with its sway and rail jolts, the
// look down the carriage, the ride after the interview (stand up, walk to
// the deck, phone, come back, goodbye), the door requests, the face chosen
// from the interview's answers and the players brought over from the
// earlier edition's town save.
#include "ac_npc_guide.h"
#include "ac_npc_guide_camera.h"

#include "ac_npc_special.h"

#include "actor/field_actors/ac_tools.h"
#include "actor/structures/ac_train_door.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "player/m_player_lib.h"
#include "player_records/m_item_conv.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "services/lb_rtc.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "submenu/m_needlework.h"
#include "villagers/m_mail.h"
#include "pc_main.h"
#include "save/m_card_file.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The cast holds because npc is the first member of Npc_Guide, so the actor's address is also the
// guide's. It must stay first.
Npc_Guide* gd(Actor* a) { return reinterpret_cast<Npc_Guide*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

constexpr s32 kBlendFrames = aNGD_camera::kBlendFrames;
constexpr s32 kRunningSound = 141;
constexpr s32 kPhoneTool = 40;

// Without the engine's clip the call does nothing and the running animation goes on.
void anime_init(Actor* actor, s32 animation, s32 flag) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->Animation_init != nullptr) clip->Animation_init(actor, animation, flag);
}

s32 anime_ended(Npc_Guide* g) { return g->npc.anime_state == 1; }
// Asks whether the body's animation passes the given frame now, which ties door requests to a
// moment of the movement instead of to a separate timer.
s32 at_frame(Npc_Guide* g, f32 frame) {
    return cKF_FrameControl_passCheck_now(&g->npc.body_skeleton.frame_ctrl, frame);
}
s32 demo_runs(Actor* actor) { return mDemo_Check(aNS_DEMO_SPEAK, actor); }
// The body's facing; the engine's turn step keeps it as its target.
void set_facing(Actor* actor, s16 angle, bool world) {
    // With world false only the drawn body turns, and target_angle falls back to the unchanged
    // travel angle; sitdown2 uses it that way.
    actor->shape_info.rot.y = angle;
    if (world) actor->world.angle.y = angle;
    reinterpret_cast<Npc_actor*>(actor)->target_angle = actor->world.angle.y;
}
// Turns a ride step into the file's own action number. With a ride_base of 20, step 3 becomes
// action 23, and aNGD_setupAction subtracts the base again to find the table row.
s32 ride(Npc_Guide* g, s32 step) { return g->file->ride_base + step; }
// Relies on next_action_no having been filled already, which the init procs of the ride steps that
// end this way do.
void go_next(Actor* actor, Game_play* play) { aNGD_setupAction(actor, play, gd(actor)->next_action_no); }

// ---- the shared actions before the interview ----

void enter(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    // The door is asked to open partway through the entering animation; the walk down the carriage
    // waits for the animation's end.
    if (at_frame(g, 20.0f)) aNGD_door_request(g);
    if (anime_ended(g)) {
        g->look_ahead = 1;
        aNGD_setupAction(actor, play, aNGD_ACT_APPROACH);
    }
}

void approach(Actor* actor, Game_play* play) {
    // He walks from z 130 towards larger z and may step past 290. Putting him back on exactly 290
    // gives the talk the same starting place each time.
    if (actor->world.position.z >= 290.0f) {
        actor->world.position.z = 290.0f;
        aNGD_setupAction(actor, play, aNGD_ACT_TALK_START_WAIT);
    }
}

// The wait for a speak demo with the given set-up, then the turn to the
// player; 1 in the frame the guide faces the player (the window becomes
// listenable then).
s32 wait_and_face(Actor* actor, void (*setup)(Actor*)) {
    // The request is repeated every frame until the demo runs for this guide. Nothing turns before
    // that.
    if (!demo_runs(actor)) {
        mDemo_Request(aNS_DEMO_SPEAK, actor, setup);
        return 0;
    }
    // A demo that is already listenable is past the turning stage. Both callers make it listenable
    // only after this function has returned 1, so the turn below comes first.
    if (mDemo_Check_ListenAble()) return 0;
    s16 angle = actor->shape_info.rot.y;
    // A full circle is 65536 units, so a step of 1024 is about 5.6 degrees. The angle goes through
    // a local copy so that set_facing can write body, travel and target angles together.
    const s32 faced = chase_angle(&angle, actor->player_angle_y, 1024);
    set_facing(actor, angle, true);
    if (!faced) return 0;
    // Ends the look down the carriage that enter or return_approach_init began; from here the
    // guide looks at the player.
    gd(actor)->look_ahead = 0;
    return 1;
}

void talk_start_wait(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    if (wait_and_face(actor, g->file->talk_start_setup)) {
        // The next action, with its animation and init, is in place before the window becomes
        // listenable, so the talk does not advance under the old action.
        aNGD_setupAction(actor, play, g->file->first_action(g));
        mDemo_Set_ListenAble();
    }
}

// ---- the ride after the interview ----

void standup_start_wait(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    // The interview's demo has to end first. The camera then goes back from talk height to ride
    // height for the walk.
    if (!demo_runs(actor)) {
        g->camera_index = 0;
        aNGD_setupAction(actor, play, ride(g, aNGD_RIDE_STANDUP));
    }
}

void standup(Actor* actor, Game_play* play) {
    // This process serves two ride steps, standing up and putting the phone away. Where it leads
    // depends on the next_action_no that the step's own init stored.
    if (anime_ended(gd(actor))) go_next(actor, play);
}
void standup_init(Actor* actor, Game_play*) { gd(actor)->next_action_no = ride(gd(actor), aNGD_RIDE_MOVE_READY); }

// aNGD_setupAction starts the animation before it calls init, so clearing the counter here cancels
// any blend from the previous pose. The new pose must apply at once because move_ready shifts the
// guide's position in one jump.
void move_ready_init(Actor* actor, Game_play*) { gd(actor)->npc.body_skeleton.morph_counter = 0.0f; }
void move_ready(Actor* actor, Game_play* play) {
    // A one-frame step: the walk starts from this fixed point wherever the seat left him, so the
    // next two legs can use fixed targets.
    actor->world.position.x = 100.0f;
    actor->world.position.z = 300.0f;
    aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_MOVE_TO_AISLE));
}

void move_to_aisle(Actor* actor, Game_play* play) {
    // The heading is worked out anew each frame. From (100, 300) to (140, 290) the differences are
    // x 40 and z -10, about 104 degrees from +z. The leg ends on x alone, as the next one steers z
    // itself.
    aNGD_calc_body_angl(actor, 140.0f, 290.0f);
    if (actor->world.position.x > 140.0f) aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_MOVE_TO_DOOR));
}

void move_to_door(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    aNGD_calc_body_angl(actor, 140.0f, 130.0f);
    // The camera's side shift starts once his shadow is within 10 units of the stopping line at z
    // 130, while he is still walking. open_door takes it back with a step three times as large.
    if (g->npc.shadow_pos.z < 140.0f) {
        g->side_target = 0x4000;
        g->side_step = 512;
    }
    if (actor->world.position.z < 130.0f) aNGD_setupAction(actor, play, ride(g, aNGD_RIDE_MOVE_TO_DECK));
}

void move_to_deck_init(Actor* actor, Game_play* play) {
    // The previous leg ends a little beyond z 130. Stopping him and then fixing the position lines
    // him up with the door before the animation that passes through it.
    aNGD_set_stop_spd(actor, play);
    actor->world.position.x = 140.0f;
    actor->world.position.z = 130.0f;
    gd(actor)->next_action_no = ride(gd(actor), aNGD_RIDE_KEITAI_ON);
}
void move_to_deck(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    if (at_frame(g, 9.0f)) aNGD_door_request(g);
    if (anime_ended(g)) go_next(actor, play);
}

void phone_setup(Actor* actor) {
    // Handed to the demo request as its set-up; the message comes from the file's table, so both
    // rides share the phone scene with different words.
    aNS_set_talk_msg(actor, gd(actor)->file->phone_msg);
    aNGD_set_default_talk_info();
}

void keitai_on(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    // Called every frame: it returns 1 at once when the phone is in his hand and otherwise tries
    // again to create it. The talk is not requested until the phone exists.
    if (aNGD_make_keitai(actor, play)) {
        if (demo_runs(actor)) {
            if (!mDemo_Check_ListenAble()) mDemo_Set_ListenAble();
        } else {
            mDemo_Request(aNS_DEMO_SPEAK, actor, phone_setup);
        }
    }
    if (anime_ended(g)) aNGD_setupAction(actor, play, ride(g, aNGD_RIDE_KEITAI_TALK));
}

void keitai_talk(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    if (demo_runs(actor)) {
        // The step begins with animation 64. Whenever the current one reports its end while the
        // call still runs, 65 is started, so he keeps moving for as long as the text takes.
        if (anime_ended(g)) anime_init(actor, 65, 1);
    } else {
        aNGD_setupAction(actor, play, ride(g, aNGD_RIDE_KEITAI_OFF));
    }
}

void keitai_off_init(Actor* actor, Game_play*) {
    // The phone changes mode but stays in his hand; last_talk_end_wait_init is where it is let go.
    // This step's process is the shared standup.
    aNGD_chg_cond_keitai(actor, 2);
    gd(actor)->next_action_no = ride(gd(actor), aNGD_RIDE_OPEN_DOOR);
}

void open_door_init(Actor* actor, Game_play*) {
    gd(actor)->next_action_no = ride(gd(actor), aNGD_RIDE_RETURN_APPROACH);
}
void open_door(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    s16 angle = actor->shape_info.rot.y;
    // Angle 0 points along +z, so 0x8000, negative as an s16, points along -z, the way he walked
    // in. return_approach then sets the facing to 0 without a gradual turn.
    chase_angle(&angle, (s16)0x8000, 128);
    set_facing(actor, angle, true);
    if (at_frame(g, 22.0f)) {
        aNGD_door_request(g);
        if (g->npc.shadow_pos.z < 140.0f) {
            g->side_target = 0;
            g->side_step = 1536;
        }
    }
    if (anime_ended(g)) go_next(actor, play);
}

void return_approach_init(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    // Starts the look down the carriage again; wait_and_face ends it once he has turned to the
    // player.
    g->look_ahead = 1;
    aNGD_set_walk_spd2(actor, play);
    g->npc.body_skeleton.morph_counter = 0.0f;
}
void return_approach(Actor* actor, Game_play* play) {
    // Both x and the facing are fixed every frame, so he walks back in a straight line along +z
    // until he passes the 290 at which the first approach stopped.
    actor->world.position.x = 140.0f;
    set_facing(actor, 0, true);
    if (actor->world.position.z > 290.0f)
        aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_LAST_TALK_START_WAIT));
}

void last_talk_start_wait(Actor* actor, Game_play* play) {
    if (wait_and_face(actor, aNGD_set_talk_info_last_talk)) {
        aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_SITDOWN2_START_WAIT));
        mDemo_Set_ListenAble();
    }
}

// A cue left over from earlier talk would otherwise seat him in the first frame of the wait.
void sitdown2_start_wait_init(Actor*, Game_play*) { aNGD_clear_cue(); }
void sitdown2_start_wait(Actor* actor, Game_play* play) {
    if (aNGD_cue() != 0) {
        aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_SITDOWN2));
        // The cue is used up here, so a later wait does not see the same value again.
        aNGD_clear_cue();
    }
}

void sitdown2_init(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    g->npc.body_skeleton.morph_counter = 0.0f;
    g->next_action_no = ride(g, aNGD_RIDE_LAST_TALK_END_WAIT);
}
void sitdown2(Actor* actor, Game_play* play) {
    // The seat position is set in every frame of the animation. Only the body turns to 0: the
    // travel angle keeps the direction to the player from the last talk, and set_facing copies
    // that to target_angle.
    actor->world.position.x = 100.0f;
    actor->world.position.z = 280.0f;
    set_facing(actor, 0, false);
    if (anime_ended(gd(actor))) go_next(actor, play);
}

void last_talk_end_wait_init(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    // The mode change reads right_hand_item, so it must come before the pointer is cleared. When
    // an earlier save is in use the phone is left as it is.
    if (g->old_data_on == 0) {
        aNGD_chg_cond_keitai(actor, 3);
        g->npc.right_hand_item = nullptr;
    }
}
void last_talk_end_wait(Actor* actor, Game_play* play) {
    if (!demo_runs(actor)) aNGD_setupAction(actor, play, ride(gd(actor), aNGD_RIDE_SCENE_CHANGE));
}

// The arrival runs once, from init. This last step has no process, and aNGD_actor_move skips a
// null one, so no further action follows from here.
void scene_change_init(Actor* actor, Game_play* play) { gd(actor)->file->arrival(actor, play); }

// The three head tables are indexed by the shared action numbers 0 to 2 and must keep the same
// order. In the animation table each pair is the animation number and the flag given to
// anime_init.
const aNPC_actor_proc kHeadProcess[3] = {enter, approach, talk_start_wait};
const aNPC_actor_proc kHeadInit[3] = {nullptr, aNGD_set_walk_spd, aNGD_set_stop_spd};
const s32 kHeadAnime[3][2] = {{57, 0}, {1, 0}, {6, 1}};

// Indexed by the aNGD_RIDE_ steps, like the init and animation tables below; a step added or moved
// must change in all three and in the enum.
const aNPC_actor_proc kRideProcess[aNGD_RIDE_NUM] = {
    standup_start_wait, standup,          move_ready,
    move_to_aisle,      move_to_door,     move_to_deck,
    keitai_on,          keitai_talk,      standup,
    open_door,          return_approach,  last_talk_start_wait,
    sitdown2_start_wait, sitdown2,        last_talk_end_wait,
    nullptr,
};
const aNPC_actor_proc kRideInit[aNGD_RIDE_NUM] = {
    nullptr,         standup_init,         move_ready_init,      aNGD_set_walk_spd2,
    nullptr,         move_to_deck_init,    nullptr,              nullptr,
    keitai_off_init, open_door_init,       return_approach_init, aNGD_set_stop_spd,
    sitdown2_start_wait_init, sitdown2_init, last_talk_end_wait_init, scene_change_init,
};
const s32 kRideAnime[aNGD_RIDE_NUM][2] = {
    {59, 1}, {60, 0}, {6, 0},  {1, 0},  {1, 0},  {62, 0}, {63, 0}, {64, 1},
    {66, 0}, {61, 0}, {1, 0},  {6, 0},  {6, 1},  {58, 1}, {59, 1}, {59, 0},
};

// ---- the earlier edition ----

const u8* old_record(const Npc_Guide* g, s32 i) { return g->old_save + aNGD_OLD_HEAD + aNGD_OLD_RECORD_SIZE * i; }

const Personal_id* old_identity(const u8* record) { return reinterpret_cast<const Personal_id*>(record); }

// Copying the bytes avoids reading a u16 through a byte pointer that may be unaligned. The value
// is taken in the machine's own byte order.
u16 read16(const u8* p) {
    u16 v;
    std::memcpy(&v, p, 2);
    return v;
}

}  // namespace

// The current player record's layout is what the earlier edition's fields
// are copied into.
static_assert(__builtin_offsetof(Private_info, converted) == 18, "brought-over mark");
// aNGD_convert_osk_data writes to these offsets as plain numbers. If the record's layout moves,
// the build stops here instead of the copy landing in other fields.
static_assert(__builtin_offsetof(Private_info, first_job_hint) == 4083, "first-job hints");
static_assert(__builtin_offsetof(Private_info, cloth_idx) == 4084, "cloth index");
static_assert(__builtin_offsetof(Private_info, cloth) == 4086, "cloth item");
static_assert(__builtin_offsetof(Private_info, birthday) == 4118, "birthday");
static_assert(__builtin_offsetof(Private_info, old_data_byte) == 4162, "kept byte");
static_assert(__builtin_offsetof(Private_info, design) == 4544, "designs");

// ---- the arrival's log line ----

namespace {
// A six-character name of the game's set without its padding, bytes
// outside printable ASCII shown as '?'.
void printable_name(char* out, const u8* name) {
    // The output needs seven bytes, six characters and the terminator. "Bob" with three spaces
    // gives length 3; a name of spaces alone gives an empty string.
    s32 len = 6;
    while (len > 0 && name[len - 1] == ' ') len--;
    for (s32 i = 0; i < len; i++) out[i] = name[i] >= 0x20 && name[i] < 0x7F ? (char)name[i] : '?';
    out[len] = '\0';
}
}  // namespace

void aNGD_log_arrival(void) {
    const Private_info* p = aNGD_now_private();
    if (p == nullptr) return;
    char player[7], town[7];
    printable_name(player, p->personal_id.player_name);
    printable_name(town, p->personal_id.land_name);
    pc_log("[PC] arrival: player %s, sex %d, face %d, town %s, file %s\n", player, (int)p->sex, (int)p->face, town,
           l_mcd_file_table[mCD_FILE_LAND].name);
}

// ---- construction, destruction and the frame ----

void aNGD_ct_common(Actor* actor, Game_play* play, const aNGD_file* file) {
    Npc_Guide* g = gd(actor);
    // The file must be set before the aNGD_setupAction call below, which returns without doing
    // anything when it is null.
    g->file = file;
    g->npc.hide_now = 0;
    g->npc.condition_flags = 0x3FF;
    g->camera_blend_count = kBlendFrames;
    g->camera_index = 0;
    g->npc.eye_height = 30.0f;
    g->bounce_phase = 1;
    g->npc.greeting_timer = -1;
    // The file's own check runs only after the load has succeeded, since it is there to judge the
    // save that was found.
    if (mCD_CheckLoadOldData(g->old_save) == 1 && (file->old_data_check == nullptr || file->old_data_check(actor)))
        g->old_data_on = 1;
    // The search may find no door; aNGD_door_request tests the pointer and then leaves the request
    // out.
    g->train_door = Actor_info_fgName_search(&play->actor_info, aTRD_ITEM, ACTOR_PART_BG);
    actor->shape_info.shadow_on = 1;
    actor->world.position.z = 130.0f;
    Actor* player = get_player_actor_withoutCheck(play);
    mPlib_request_main_demo_wait_type1(play, 0, nullptr);
    if (player != nullptr) player->flags |= 0x80;
    aNGD_setupAction(actor, play, aNGD_ACT_ENTER);
    // The running sound is a level sound that goes on until stopped; aNGD_dt_common holds the
    // matching stop.
    sAdo_SysLevStart(kRunningSound);
}

void aNGD_dt_common(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    sAdo_SysLevStop(kRunningSound);
}

void aNGD_draw_none(Actor*, Game_play*) {}

void aNGD_actor_move(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    // All three are tested before anything runs, so a frame is never left between the engine's
    // first and second half.
    if (clip == nullptr || clip->actor_move_show_before == nullptr || clip->actor_move_show_after == nullptr) return;
    clip->actor_move_show_before(actor, play);
    // The order of the frame counts. The talk is advanced first, then its message number is read
    // for the answers, and then the action runs. The camera follows the engine's second half so
    // that it works from this frame's position.
    if (demo_runs(actor) && clip->talk_demo_proc != nullptr) clip->talk_demo_proc(actor);
    aNGD_check_talk_msg_no(actor);
    if (gd(actor)->action_process != nullptr) gd(actor)->action_process(actor, play);
    clip->actor_move_show_after(actor, play);
    aNGD_set_camera(actor, play);
    aNGD_set_camera_eyes(actor);
    Actor* player = get_player_actor_withoutCheck(play);
    if (player != nullptr) mSC_change_player_freeze(player, &play->game);
}

void aNGD_setupAction(Actor* actor, Game_play* play, s32 action) {
    Npc_Guide* g = gd(actor);
    const aNGD_file* f = g->file;
    // An action outside the file's range is ignored and the current one keeps running.
    if (f == nullptr || action < 0 || action >= f->count) return;
    aNPC_actor_proc process, init;
    s32 anime, flag;
    // Picks one of three sources. With a ride_base of 20, action 1 comes from the head tables, 23
    // gives r = 3 and so move_to_aisle, and 10 comes from the file's tables. Those are indexed by
    // the whole action number, so their first three rows are not read.
    const s32 r = action - f->ride_base;
    if (action < 3) {
        process = kHeadProcess[action];
        init = kHeadInit[action];
        anime = kHeadAnime[action][0];
        flag = kHeadAnime[action][1];
    } else if (r >= 0 && r < aNGD_RIDE_NUM) {
        process = kRideProcess[r];
        init = kRideInit[r];
        anime = kRideAnime[r][0];
        flag = kRideAnime[r][1];
    } else {
        process = f->process[action];
        init = f->init_proc[action];
        anime = f->anime[action][0];
        flag = f->anime[action][1];
    }
    g->action_no = action;
    g->action_process = process;
    // Around the name menus the new-town guide stays in his seat; only the
    // clock menu's waits show him standing.
    if (f->seated_waits && (action == 4 || action == 7 || action == 8) && g->next_action_no != 5 &&
        g->next_action_no != 6) {
        // The same animation and flag as the ride's seated waits. The test above reads
        // next_action_no as the previous action left it, so it has to come before init, which may
        // change it.
        anime = 59;
        flag = 1;
    }
    // The animation starts before init because several inits adjust what the start has set, such
    // as the morph counter.
    anime_init(actor, anime, flag);
    if (init != nullptr) init(actor, play);
}

// ---- the carriage camera ----

void aNGD_calc_camera(Npc_Guide* g, s32 talking, f32 ground, xyz_t* center, xyz_t* eye) {
    aNGD_carriage_camera<true>(g, talking, ground, center, eye);
}

void aNGD_set_camera(Actor* actor, Game_play* play) {
    aNGD_carriage_set_camera(gd(actor), play, demo_runs(actor), aNGD_calc_camera);
}

void aNGD_set_camera_eyes(Actor* actor) { aNGD_carriage_look_ahead(gd(actor), actor->eye.position.y); }

// ---- answers and the face ----

const s32 aNGD_face_type_table[16] = {5, 6, 1, 4, 0, 2, 7, 3, 0, 5, 2, 6, 4, 7, 3, 1};

void aNGD_check_talk_msg_no(Actor* actor) {
    Npc_Guide* g = gd(actor);
    if (!demo_runs(actor) || g->file == nullptr) return;
    // Read every frame while the guide's demo runs. The bits are only added with OR, so a message
    // that stays up for many frames counts once, and either of the first two messages sets bit 8.
    const s32 msg = mMsg_Get_msg_num(window());
    const s32* m = g->file->answer_msgs;
    if (msg == m[0] || msg == m[1]) g->answer_bits |= 8;
    if (msg == m[2]) g->answer_bits |= 4;
    if (msg == m[3]) g->answer_bits |= 2;
    if (msg == m[4]) g->answer_bits |= 1;
}

void aNGD_set_pl_face_type(Actor* actor) {
    Private_info* p = aNGD_now_private();
    if (p == nullptr) return;
    // Bit 1 decides whether the answers count at all; the other three form the column. Bits 8, 2
    // and 1 make 11, and (11 >> 1) & 7 is 5. For sex 1 that is entry 13, face 7; for sex 0 entry
    // 5, face 2. The sex must be settled before this runs, as it selects the half of the table.
    const s32 bits = gd(actor)->answer_bits;
    if (bits & 1) {
        const s32 sex = p->sex == 1 ? 1 : 0;
        p->face = (s8)aNGD_face_type_table[sex * 8 + ((bits >> 1) & 7)];
    } else {
        // Without bit 1 the face is drawn at random: a draw of 0.6 gives 4.8, cut to face 4. The
        // range is 0 to 7.
        p->face = (s8)(s32)(fqrand() * 8.0f);
    }
}

// ---- phone, body, talks, doors, speeds ----

s32 aNGD_make_keitai(Actor* actor, Game_play* play) {
    Npc_Guide* g = gd(actor);
    // Calling again with the phone in hand succeeds without creating a second one. A failed
    // attempt leaves the hand empty, so the caller can simply try in the next frame.
    if (g->npc.right_hand_item != nullptr) return 1;
    Tools_clip* clip = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    if (clip == nullptr || clip->birth_proc == nullptr) return 0;
    Actor* phone = clip->birth_proc(kPhoneTool, 1, actor, play, -1, nullptr);
    if (phone == nullptr) return 0;
    g->npc.right_hand_item = phone;
    return 1;
}

s32 aNGD_chg_cond_keitai(Actor* actor, s32 mode) {
    Npc_Guide* g = gd(actor);
    Tools_clip* clip = static_cast<Tools_clip*>(CLIP(CLIP_TOOLS));
    // Returns 0 when there is no phone to change, so callers need not test the hand first.
    if (clip == nullptr || clip->chg_request_mode_proc == nullptr || g->npc.right_hand_item == nullptr) return 0;
    return clip->chg_request_mode_proc(actor, g->npc.right_hand_item, mode);
}

void aNGD_calc_body_angl(Actor* actor, f32 x, f32 z) {
    // The z difference comes first, which makes 0 point along +z and 0x4000 along +x.
    const s16 target = atans_table(z - actor->world.position.z, x - actor->world.position.x);
    s16 angle = actor->shape_info.rot.y;
    chase_angle(&angle, target, 2048);
    set_facing(actor, angle, true);
}

void aNGD_set_default_talk_info(void) {
    mDemo_Set_camera(14);
    mDemo_Set_talk_change_player(0);
    mDemo_Set_use_zoom_sound(1);
}

void aNGD_set_talk_info_last_talk(Actor* actor) {
    aNS_set_talk_msg(actor, aNGD_MSG_LAST_TALK);
    aNGD_set_default_talk_info();
    // Set when the last talk is prepared, so the camera moves to talk height along with it.
    gd(actor)->camera_index = 1;
}

void aNGD_door_request(Npc_Guide* g) {
    if (g->train_door == nullptr) return;
    // Only a flag is raised here; the door actor does the opening itself.
    reinterpret_cast<Train_door_actor*>(g->train_door)->open_request = 1;
}

void aNGD_set_walk_spd(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    g->npc.speed_target = 1.0f;
    g->npc.speed_accel = 0.1f;
    g->npc.speed_decel = 0.2f;
}

void aNGD_set_walk_spd2(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    // Half as fast again as aNGD_set_walk_spd, with the same proportion in acceleration and
    // braking.
    g->npc.speed_target = 1.5f;
    g->npc.speed_accel = 0.15f;
    g->npc.speed_decel = 0.3f;
}

void aNGD_set_stop_spd(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    g->npc.speed_target = 0.0f;
    g->npc.speed_accel = 0.0f;
    g->npc.speed_decel = 0.0f;
    // With both rates at 0 the speed could not run down by itself, so it is cleared directly and
    // he stops at once.
    actor->speed = 0.0f;
}

// ---- the interview's reads ----

u16 aNGD_cue(void) { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9); }
void aNGD_clear_cue(void) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0); }
s32 aNGD_at_continue(void) { return mMsg_Check_MainNormalContinue(window()); }
s32 aNGD_choice(void) { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }

s32 aNGD_menu_closed(Game_play* play) { return play->submenu.menu_kind == 0 && play->submenu.open_flag == 0; }

Private_info* aNGD_now_private(void) { return common_data.now_private; }

void aNGD_set_sex_by_cue(s32 choice, u16 cue) {
    Private_info* p = aNGD_now_private();
    if (p == nullptr || (cue != 1 && cue != 2)) return;
    // The cue says which sex the first answer names.
    const s32 first = cue == 1 ? 0 : 1;
    // With cue 1, choice 0 gives sex 0 and choice 1 gives sex 1; with cue 2 the two are swapped.
    // Any choice other than 0 counts as the second answer.
    p->sex = (s8)(choice == 0 ? first : 1 - first);
}

// ---- the earlier edition ----

s32 aNGD_old_record_usable(const u8* record) {
    // One failed test drops the whole record. The listing and aNGD_set_osk_player_no both use this
    // function, and their counts agree only while it gives the same answer for the same record.
    if (!mPr_CheckPrivate(old_identity(record))) return 0;
    // A record the card carries whose looks or designs lie outside what this
    // edition can show is not offered: it would reach the face, cloth and
    // design tables as an index.
    if (record[aNGD_OLD_SEX] > 1 || record[aNGD_OLD_FACE] > 7) return 0;
    // Both ends of the range are allowed, 255 cloth items in all.
    const u16 cloth = read16(record + aNGD_OLD_CLOTH);
    if (cloth < 0x2400 || cloth > 0x24FE) return 0;
    lbRTC_ymd birthday;
    std::memcpy(&birthday, record + aNGD_OLD_BIRTHDAY, sizeof birthday);
    // Any year: February 29 is a birthday.
    if (birthday.month < 1 || birthday.month > 12 || birthday.day < 1 ||
        birthday.day > lbRTC_GetDaysByMonth(2000, birthday.month))
        return 0;
    for (s32 d = 0; d < mNW_ORIGINAL_NUM; d++) {
        const Original_data* od =
            reinterpret_cast<const Original_data*>(record + aNGD_OLD_DESIGNS + (s32)sizeof(Original_data) * d);
        // A single design with a palette above 15 is enough to refuse the player.
        if (od->palette > 15) return 0;
    }
    return 1;
}

void aNGD_select_player_osk_init(Actor* actor, Game_play*) {
    Npc_Guide* g = gd(actor);
    enum { kEntry = 66, kEnding = 1924, kSuffixFirst = 1920, kSuffixLen = 16 };
    // Room for the four players and the closing entry.
    u8 entries[5][kEntry];
    s32 lens[5] = {};
    s32 n = 0;
    for (s32 i = 0; i < aNGD_OLD_PLAYERS; i++) {
        const u8* rec = old_record(g, i);
        if (!aNGD_old_record_usable(rec)) continue;
        u8* e = entries[n];
        std::memset(e, ' ', kEntry);
        // The length leaves out the padding, so the suffix follows directly after the name's last
        // character.
        s32 len = mMl_strlen(rec + aNGD_OLD_NAME, PLAYER_NAME_LEN, ' ');
        std::memcpy(e, rec + aNGD_OLD_NAME, (size_t)len);
        // A name from a card is text only.
        mMsg_filter_free_str(e, len);
        u8 suffix[kSuffixLen];
        // The suffix goes by place in the list, not by record. If records 0 and 2 are usable, they
        // get strings 1920 and 1921 and the closing entry becomes number 2.
        mString_Load_StringFromRom(suffix, kSuffixLen, kSuffixFirst + n);
        const s32 slen = mMl_strlen(suffix, kSuffixLen, ' ');
        std::memcpy(e + len, suffix, (size_t)slen);
        lens[n] = len + slen;
        n++;
    }
    // Equals the choice number of the closing entry, which is how that choice can be told from a
    // player.
    g->old_player_count = n;
    u8* e = entries[n];
    std::memset(e, ' ', kEntry);
    mString_Load_StringFromRom(e, kSuffixLen, kEnding);
    // Without the string (no disc data) the closing entry stays choosable.
    lens[n] = mMl_strlen(e, kSuffixLen, ' ');
    if (lens[n] <= 0) lens[n] = 1;
    // The choice window takes six entries; those beyond the closing one stay null with length 0.
    const u8* t[6] = {};
    s32 l[6] = {};
    for (s32 i = 0; i <= n; i++) {
        t[i] = entries[i];
        l[i] = lens[i];
    }
    mChoice_Set_choice_data(mChoice_Get_base_window_p(), t[0], l[0], t[1], l[1], t[2], l[2], t[3], l[3], t[4], l[4],
                            t[5], l[5]);
}

void aNGD_set_osk_player_no(Actor* actor, s32 n) {
    Npc_Guide* g = gd(actor);
    // Stands for no player. It remains when n is the closing entry or beyond, and
    // aNGD_convert_osk_data refuses it.
    g->old_player_no = aNGD_OLD_PLAYERS;
    s32 seen = 0;
    for (s32 i = 0; i < aNGD_OLD_PLAYERS; i++) {
        if (!aNGD_old_record_usable(old_record(g, i))) continue;
        // Counts usable records only, to undo the listing. With records 0 and 2 usable and n = 1,
        // record 0 is counted as 0, record 1 is skipped and record 2 matches, so old_player_no
        // becomes 2.
        if (seen++ == n) {
            g->old_player_no = i;
            return;
        }
    }
}

void aNGD_convert_osk_data(Actor* actor) {
    Npc_Guide* g = gd(actor);
    Private_info* p = aNGD_now_private();
    if (p == nullptr || g->old_player_no < 0 || g->old_player_no >= aNGD_OLD_PLAYERS) return;
    const u8* rec = old_record(g, g->old_player_no);
    u8* dst = reinterpret_cast<u8*>(p);
    struct Field {
        s32 from, to, size;
    };
    // Offsets and sizes in bytes, from the earlier record into the current one. The first fields
    // sit at the same place in both; later ones differ, such as the cloth at 2760 and 4086. Bytes
    // 14 and 15 of the identity are not listed and keep the current record's values.
    static const Field kCopy[] = {
        {aNGD_OLD_NAME, 0, PLAYER_NAME_LEN},
        {aNGD_OLD_PLAYER_ID, 12, 2},
        {aNGD_OLD_SEX, 16, 1},
        {aNGD_OLD_FACE, 17, 1},
        {aNGD_OLD_HINT, 4083, 1},
        {aNGD_OLD_CLOTH_IDX, 4084, 2},
        {aNGD_OLD_CLOTH, 4086, 2},
        {aNGD_OLD_BIRTHDAY, 4118, 4},
        {aNGD_OLD_BYTE, 4162, 1},
        {aNGD_OLD_DESIGNS, 4544, aNGD_OLD_DESIGNS_SIZE},
    };
    // A raw byte copy without range checks: the record was tested by aNGD_old_record_usable when
    // it was chosen.
    for (const Field& f : kCopy) std::memcpy(dst + f.to, rec + f.from, (size_t)f.size);
    // The converted mark, whose offset is asserted above.
    dst[18] = 1;
    // Still reads the earlier record, so old_save must stay intact until this call is done.
    mRC_remove_collect_data_P_to_PP(p, rec);
}
