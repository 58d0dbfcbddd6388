// The station master on the special NPC frame (field engine), in the
// think-table style: every step is a row of main, init, talk kind, talk row
// and the step a talk resumes with. The station's talk procedures share his
// talk record and may change that resume step; he follows it when a talk
// ends.
#include "ac_npc_station_master.h"

#include "ac_npc_special.h"
#include "actor/controls/ac_intro_demo.h"
#include "actor/controls/ac_ride_off_demo.h"
#include "actor/event_ctrl/ac_aprilfool_control.h"
#include "actor/structures/ac_station.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/m_train_control.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "villagers/m_npc_house.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"

#include <cmath>

namespace {

// A step number picks a row of aSTM_dt_tbl, and aSTM_setup_think_proc copies that row into the
// actor and runs its init; the row's main then runs from think_proc and decides when to enter the
// next step. One chain of steps meets an arriving player and takes the master to his post, another
// calls the train, walks the player to it and sees it off. Talks leave a step through the request
// its row installs, and aSTM_talk_end_chk comes back through talk.next_think. That field is
// refilled from the row on every step change, so an override must be written after the change. The
// train is steered through the shared common_data.train_data, and music through the two track
// numbers kept in the talk record.
constexpr aNS_variant kVariant = aNS_FIELD;
// Equal to the frame's own priority, and equal requests replace each other, so the last one made
// in a frame is the one that counts.
constexpr u8 kPriority = 4;
constexpr u16 kFade = 360;
// His post lies 40 units along x from his home position. He is either placed there at the start or
// walks there after meeting the player.
constexpr f32 kPostOffset = 40.0f;
constexpr f32 kBoardOffsetZ = 80.0f;
constexpr f32 kBoardOffsetY = 20.0f;
constexpr f32 kSeeOffBase = 315.5f;
constexpr f32 kMusicEndZ = 970.0f;
constexpr f32 kEnterX = 2180.0f, kEnterZ = 820.0f;
constexpr s32 kVisitorFrom = 4;  // player numbers above 3 are visitors
constexpr u8 kCallDelay = 60;
constexpr u16 kTrainMusic = 63;
constexpr u16 kGameEndWipe = 12938;

// Engine actions of the field variant and player actions he waits on.
enum { ACT_WAIT = 0, ACT_WALK = 1, ACT_SEARCH_TURN = 4 };
enum { PLAYER_GET_OFF_TRAIN = 79, PLAYER_DEMO_WALK = 76, PLAYER_GET_ON_TRAIN = 77 };
enum { COND_NO_ANIME_SE = 0x800 };

Npc_Station_Master* stm(Actor* a) { return reinterpret_cast<Npc_Station_Master*>(a); }
bool visitor() { return common_data.player_no >= kVisitorFrom; }
Actor* player_of(Game_play* play) { return get_player_actor_withoutCheck(play); }
f32 home_x(Actor* a) { return a->home.position.x; }

// ---- menus and sound -------------------------------------------------------------

void menu_lock(Game_play* play, u8 value) { play->submenu.open_lock = value; }

void ban_shutter(Actor*, Game_play* play) {
    // The label is taken only while it can be changed, and release_shutter gives it back only if
    // it is still his, so another owner's ban is not disturbed.
    if (mSM_CheckAbleChange_unable_shutter_label(play, aSTM_SHUTTER_LABEL))
        mSM_Set_unable_shutter_label(play, aSTM_SHUTTER_LABEL);
}
void release_shutter(Game_play* play) {
    if (mSM_CheckOwner_unable_shutter_label(play, aSTM_SHUTTER_LABEL)) mSM_Set_unable_shutter_label(play, 0);
}

bool happening_music(u16 bgm) { return bgm == 47 || bgm == 72; }

// ---- looking and action requests ----------------------------------------------------

void request(Npc_Station_Master* m, u8 act, u8 type, s16 a, s16 b, s16 c) {
    aSTM_set_request_act(m, kPriority, act, type, a, b, c);
}

void look_player(Actor* a, Game_play*) {
    Npc_Station_Master* m = stm(a);
    // think_proc also calls the mains during a wait. Without this test the wait would be requested
    // anew every frame.
    if (m->npc.action_step != 255) return;
    // The cut to 16 bits gives the short way round: 0x7000 minus -0x7000 is 0xE000, which becomes
    // -0x2000, so he stays as he is and does not turn.
    const s16 d = (s16)(a->player_angle_y - a->shape_info.rot.y);
    // 0x2FFF is about 67 degrees of a full turn of 0x10000. The widening to s32 keeps the absolute
    // value right for -0x8000 too.
    if (std::abs((s32)d) > 0x2FFF) {
        m->npc.condition_flags |= COND_NO_ANIME_SE;
        request(m, ACT_SEARCH_TURN, 2, 1, 0, 0);
    } else {
        request(m, ACT_WAIT, 2, 1, 0, 0);
    }
}

// ---- the demo clip: who brings the player ------------------------------------------

// The car the running arrival demo brought the player in; null none.
Actor* arrival_car(const Demo_clip* clip) {
    if (clip == nullptr || clip->actor == nullptr) return nullptr;
    // The kind has to be tested before the cast, since the two demos are different actor types and
    // each keeps its arrival record in its own place.
    if (clip->kind == aID_DEMO_KIND) return reinterpret_cast<Intro_Demo_actor*>(clip->actor)->arrival.train_car;
    if (clip->kind == aROD_DEMO_KIND) return reinterpret_cast<Ride_Off_Demo_actor*>(clip->actor)->arrival.train_car;
    return nullptr;
}

// The player has left the car: its passenger flag is down and the player is
// no longer getting off.
bool player_off(Actor* car) {
    // Both tests are needed: the flag alone may drop while the player's getting-off action is
    // still playing.
    return car != nullptr && reinterpret_cast<Structure_actor*>(car)->ivalue2 == 0 &&
           mPlib_get_player_actor_main_index() != PLAYER_GET_OFF_TRAIN;
}

Actor* passenger_car(Game_play* play) {
    return Actor_info_fgName_search(&play->actor_info, mTRC_CAR_ITEM, ACTOR_PART_ITEM);
}
// The value -1 stands for no car, which lets train_arrive_wait compare the state without testing
// the pointer.
s32 car_action(Actor* car) { return car != nullptr ? reinterpret_cast<Structure_actor*>(car)->action : -1; }

void arrival_sound(Npc_Station_Master* m) {
    // Called every frame while the signal is up; aSTM_Change_sound ignores the repeats, so the
    // music starts once.
    if (common_data.train_arrival_signal == 1) aSTM_Change_sound(m, kTrainMusic);
}

// ---- row inits ------------------------------------------------------------------------

void get_off_wait_init(Actor* a, Game_play*) {
    Npc_Station_Master* m = stm(a);
    m->npc.condition_flags |= COND_NO_ANIME_SE;
    request(m, ACT_SEARCH_TURN, 2, 1, 0, 0);
}
void intro_demo_wait_init(Actor* a, Game_play* p) {
    get_off_wait_init(a, p);
    mCoBG_SetAttribute(xyz_t{kEnterX, 0.0f, kEnterZ}, 32);
}
void interrupt_turn_init(Actor* a, Game_play*) {
    Npc_Station_Master* m = stm(a);
    m->npc.condition_flags |= COND_NO_ANIME_SE;
    // He turns towards the spot that interrupt_move_init then walks to. Turning does not move him,
    // so both inits work out the same target from his present position.
    request(m, ACT_SEARCH_TURN, 3, 0, (s16)(a->world.position.x + kPostOffset), (s16)a->world.position.z);
}
void interrupt_move_init(Actor* a, Game_play*) {
    Npc_Station_Master* m = stm(a);
    m->npc.condition_flags = 0x28;
    request(m, ACT_WALK, 3, 0, (s16)(a->world.position.x + kPostOffset), (s16)a->world.position.z);
    m->npc.condition_flags &= ~(u32)COND_NO_ANIME_SE;
}
void make_train_bf_init(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    // The main counts this down by one per call: with 60, the first 60 calls only wait and the
    // next one looks for a car.
    m->call_delay = kCallDelay;
    menu_lock(p, 1);
    ban_shutter(a, p);
    request(m, ACT_WAIT, 0, 0, 0, 0);
}
void make_train_init(Actor* a, Game_play* p) {
    menu_lock(p, 1);
    ban_shutter(a, p);
    common_data.train_data.request = mTRC_REQUEST_CALL;
}
void move_turn_init(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    menu_lock(p, 1);
    ban_shutter(a, p);
    // The sign of the player's angle picks one of two waiting places. With home x at 100, a
    // negative angle gives 100 + 40 + 40 = 180, any other gives 100 + 40 - 40 = 100, so he stands
    // 40 to one side of the player's spot at 140.
    const f32 side = a->player_angle_y < 0 ? 1.0f : -1.0f;
    const f32 car_z = m->talk.train_car != nullptr ? m->talk.train_car->world.position.z : a->world.position.z;
    // The point is kept in the actor because move_init walks to it one step later and must not
    // choose the side a second time.
    m->point_x = home_x(a) + kPostOffset + kPostOffset * side;
    m->point_z = car_z + kBoardOffsetZ;
    request(m, ACT_SEARCH_TURN, 3, 0, (s16)m->point_x, (s16)m->point_z);
}
void move_init(Actor* a, Game_play*) {
    Npc_Station_Master* m = stm(a);
    request(m, ACT_WALK, 3, 0, (s16)m->point_x, (s16)m->point_z);
    m->npc.condition_flags &= ~(u32)COND_NO_ANIME_SE;
}
void in_train_init(Actor* a, Game_play* p) { ban_shutter(a, p); }
void see_off_init(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    // Raises the passenger flag that player_off tests on arrival: the player now counts as being
    // in this car.
    if (m->talk.train_car != nullptr) reinterpret_cast<Structure_actor*>(m->talk.train_car)->ivalue2 = 1;
    // Dropped only now that the player is aboard, so that the train is no longer held at the
    // station.
    common_data.train_data.hold = 0;
    get_off_wait_init(a, p);
    a->flags |= 0x10;
}
void game_end_init(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    // A result of 1 leads into the carriage scene; any other value ends the game through the play
    // scene's own request.
    if (m->talk.check_result == 1) {
        aNPS2_setup_game_start(p);
    } else {
        mBGMPsComp_make_ps_wipe(kGameEndWipe);
        p->change_request = PLAY_REQUEST_GAME_END;
        p->wipe_type = 5;
        mPlib_request_main_invade_type1(p);
    }
    mBGMPsComp_scene_mode(11);
}

// ---- row mains ------------------------------------------------------------------------

void get_off_wait(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    look_player(a, p);
    const Demo_clip* clip = mDemo_clip_get(CLIP_DEMO);
    // No demo may be running yet, or its actor may be gone; he then just keeps looking at the
    // player.
    if (clip == nullptr || clip->actor == nullptr) return;
    if (clip->kind == aID_DEMO_KIND) {
        if (mEv_CheckFirstIntro() == 1 && player_off(arrival_car(clip))) aSTM_setup_think_proc(a, p, aSTM_STEP_TURN);
    } else if (clip->kind == aROD_DEMO_KIND) {
        // Recorded again each frame until the player is off, so the number kept is the track
        // playing at that moment. talk_wait and the destructor need it to end that music.
        m->talk.keep_bgm = (u16)mBGMPsComp_execute_bgm_num_get();
        if (player_off(arrival_car(clip))) {
            aSTM_setup_think_proc(a, p, aSTM_STEP_TURN);
            mBGMPsComp_scene_mode(1);
            // Has to follow the step change, which has just filled next_think from the row. The
            // intro branch above makes no override and keeps the row's own step 2.
            m->talk.next_think = common_data.player_no == kVisitorFrom ? aSTM_STEP_GREET_VISITOR : aSTM_STEP_GREET_BACK;
        }
    }
}
// Reached only when his action has ended or he is waiting, as think_proc holds the mains back
// until then; next_think still carries what get_off_wait chose.
void turn(Actor* a, Game_play* p) { aSTM_setup_think_proc(a, p, stm(a)->talk.next_think); }
// Goes to the following row of the table, so the rows that use this main depend on their order: 7
// leads to 8, 15 to 16 and 17 to 18.
void interrupt_turn(Actor* a, Game_play* p) { aSTM_setup_think_proc(a, p, stm(a)->think_step + 1); }
void interrupt_move(Actor* a, Game_play* p) {
    mEv_UnSetGateway();
    const s32 next = mEv_CheckFirstIntro() == 1 ? aSTM_STEP_POST_FIRST : visitor() ? aSTM_STEP_POST_VISITOR : aSTM_STEP_POST;
    // Clears the flags that the walk to the post had set.
    stm(a)->npc.condition_flags = 0;
    // Menus can be opened again from here on; the inits that call the train lock them once more.
    menu_lock(p, 0);
    aSTM_setup_think_proc(a, p, next);
}
void talk_wait(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    look_player(a, p);
    const Actor* player = player_of(p);
    // The special track plays on until the player's z reaches 970, and nothing happens for other
    // tracks.
    if (!happening_music(m->talk.keep_bgm) || player == nullptr || player->world.position.z < kMusicEndZ) return;
    if (m->talk.keep_bgm == 47) mBGMPsComp_delete_ps_happening(47, 900);
    else mBGMPsComp_delete_ps_happening(72, 21130);
    mBGMPsComp_make_ps_co_quiet(900, 300);
    // Clearing the number makes this run once, and it also tells the destructor that there is no
    // such track left to end.
    m->talk.keep_bgm = 0;
}
void make_train_bf(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    if (m->call_delay > 0) {
        m->call_delay--;
        return;
    }
    Actor* car = passenger_car(p);
    // A car in a state below 6 is one he can still wait for. A missing car or one in a later state
    // sends him to the step that keeps calling until a fitting car turns up.
    if (car != nullptr && car_action(car) < 6) {
        m->talk.train_car = car;
        common_data.train_data.request = mTRC_REQUEST_CALL;
        aSTM_setup_think_proc(a, p, aSTM_STEP_ARRIVE_WAIT);
        aSTM_Change_sound(m, kTrainMusic);
    } else {
        m->talk.train_car = nullptr;
        aSTM_setup_think_proc(a, p, aSTM_STEP_CALL_TRAIN);
    }
}
void make_train(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    Actor* car = passenger_car(p);
    if (car != nullptr && car_action(car) <= 5) {
        m->talk.train_car = car;
        aSTM_setup_think_proc(a, p, aSTM_STEP_ARRIVE_WAIT);
    } else {
        // Until a car exists the call stays up.
        common_data.train_data.request = mTRC_REQUEST_CALL;
    }
    arrival_sound(m);
}
void train_arrive_wait(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    // He waits for the car to stand still before he moves, because move_turn_init takes the car's
    // z for the boarding point.
    if (car_action(m->talk.train_car) == mTRC_STATE_STANDING) aSTM_setup_think_proc(a, p, aSTM_STEP_BOARD_TURN);
    arrival_sound(m);
}
void move_turn_bf(Actor* a, Game_play* p) { aSTM_setup_think_proc(a, p, aSTM_STEP_BOARD_TURN); }
// Without a car his own position stands in, so the walk and boarding targets stay defined.
f32 car_z(const Npc_Station_Master* m) {
    return m->talk.train_car != nullptr ? m->talk.train_car->world.position.z : m->npc.actor.world.position.z;
}
f32 car_y(const Npc_Station_Master* m) {
    return m->talk.train_car != nullptr ? m->talk.train_car->world.position.y : m->npc.actor.world.position.y;
}
void move(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    // The walk is asked for every frame until the player's action shows that it was taken up; only
    // then does the step change. He himself has arrived by now, since this main does not run
    // during his walk.
    if (mPlib_get_player_actor_main_index() == PLAYER_DEMO_WALK) {
        aSTM_setup_think_proc(a, p, aSTM_STEP_FACE_PLAYER);
        return;
    }
    mPlib_request_main_demo_walk_type1(p, 0, home_x(a) + kPostOffset, car_z(m) + kBoardOffsetZ, 2.0f);
}
void in_train(Actor* a, Game_play* p) {
    Npc_Station_Master* m = stm(a);
    look_player(a, p);
    // Seeing the action begin is one step and seeing it end is the next. A single test for "not
    // getting on" would already be true before the player has started.
    if (mPlib_get_player_actor_main_index() == PLAYER_GET_ON_TRAIN) {
        aSTM_setup_think_proc(a, p, aSTM_STEP_IN_TRAIN2);
        return;
    }
    const xyz_t door = {home_x(a) + kPostOffset, car_y(m) + kBoardOffsetY, car_z(m) + kBoardOffsetZ};
    mPlib_request_main_demo_geton_train_type1(p, &door);
}
void in_train2(Actor* a, Game_play* p) {
    look_player(a, p);
    if (mPlib_get_player_actor_main_index() != PLAYER_GET_ON_TRAIN) aSTM_setup_think_proc(a, p, aSTM_STEP_SEE_OFF);
}
void see_off(Actor* a, Game_play* p) {
    // The limit shrinks by the distance he stands from home: at home x it is 315.5, and 80 further
    // along it is 235.5. The point at which the player is out of reach thus stays about the same
    // for both waiting places.
    const f32 limit = kSeeOffBase - (a->world.position.x - home_x(a));
    look_player(a, p);
    const Actor* player = player_of(p);
    if (player == nullptr) return;
    const f32 dx = player->world.position.x - a->world.position.x;
    const f32 dz = player->world.position.z - a->world.position.z;
    if (std::sqrt(dx * dx + dz * dz) > limit) aSTM_setup_think_proc(a, p, aSTM_STEP_END);
}

// The indexes are the first number of a row in aSTM_dt_tbl, so entries may be added at the end but
// not moved. Entry 0 is for steps that only wait for their talk.
const aNPC_actor_proc proc_table[15] = {
    nullptr,      get_off_wait, turn,     look_player,  interrupt_turn, interrupt_move, make_train_bf, make_train,
    train_arrive_wait, move_turn_bf, move, in_train, in_train2, see_off, talk_wait,
};
// Indexed by the second number of a row. look_player serves here as an init and in proc_table as a
// main.
const aNPC_actor_proc init_table[13] = {
    nullptr,        get_off_wait_init, intro_demo_wait_init, interrupt_turn_init, interrupt_move_init,
    make_train_init, make_train_bf_init, move_turn_init,      move_init,           look_player,
    see_off_init,   game_end_init,     in_train_init,
};
// Indexed by the talk kind: 0 asks for no talk, 1 for one the player starts, 2 for one he starts
// himself.
const aNPC_actor_proc talk_request_table[3] = {nullptr, aSTM_norm_talk_request, aSTM_force_talk_request};

// Talk rows: message and the station talk procedure, and for speaking the camera.
struct Talk_row {
    s32 msg;
    s32 proc;
    // Read only for the talks he starts himself; aSTM_set_norm_talk_info passes camera 3 directly.
    s32 camera;
};
// Picked by the row's talk number: step 3 has kind 2 and number 1, which gives message 2406 with
// camera 1.
const Talk_row force_talk[4] = {
    {2013, aSTM_PROC_NONE, 1}, {2406, aSTM_PROC_NONE, 1}, {2095, aSTM_PROC_NONE, 1}, {2405, aSTM_PROC_SAYONARA, 3}};
const Talk_row norm_talk[4] = {
    {2097, aSTM_PROC_NONE, 3}, {2029, aSTM_PROC_NONE, 3}, {2371, aSTM_PROC_CHK_LEAVE, 3}, {2396, aSTM_PROC_CHK_LEAVE, 3}};
constexpr s32 kUnsavedTownMsg = 2373;
constexpr s32 kMusicGiftMsg = 634;
constexpr s32 kMusicGiver = 10;

// The talk procedure the station installs, or none when it is not there.
void install_talk_proc(Npc_Station_Master* m, s32 index) {
    // Cleared first, so that the procedure of an earlier talk cannot run on when no station is
    // there to install another.
    m->talk.talk_proc = nullptr;
    const Station_clip* clip = static_cast<const Station_clip*>(CLIP(CLIP_STATION));
    if (clip != nullptr && clip->change_talk_proc != nullptr) clip->change_talk_proc(&m->talk, index);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase);

void think_init(Actor* a, Game_play* p) {
    s32 step;
    // Either an intro or a ride-off demo actor means that the player is still to arrive by train.
    if (mEv_CheckFirstIntro() == 1 || Actor_info_name_search(&p->actor_info, aROD_PROFILE_ID, ACTOR_PART_CONTROL) != nullptr) {
        // Both angles get the same quarter turn, so that the way he faces and the way he moves
        // agree.
        a->world.angle.y -= 0x4000;
        a->shape_info.rot.y -= 0x4000;
        ban_shutter(a, p);
        step = aSTM_STEP_GET_OFF_WAIT;
    } else if (mEv_CheckFirstJob() == 1) {
        step = aSTM_STEP_POST_FIRST_JOB;
    } else {
        // Only the world position moves and the home position stays, which is why later steps can
        // count their targets from home_x.
        if (mEv_CheckTitleDemo() <= 0) a->world.position.x += kPostOffset;
        step = visitor() ? aSTM_STEP_POST_VISITOR : aSTM_STEP_POST;
    }
    // Keeps him from being pushed off his spot by whoever walks into him.
    a->col_status.weight = MASSTYPE_IMMOVABLE;
    // schedule_proc passes show as false, so he is made visible here, after his place and angle
    // are set.
    stm(a)->npc.hide_request = 0;
    aSTM_setup_think_proc(a, p, step);
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) {
        think_init(a, p);
        return;
    }
    Npc_Station_Master* m = stm(a);
    // The engine's wait never ends by itself: a waiting master is as free
    // as one whose action has ended.
    const bool free = m->npc.action_step == 255 || m->npc.action == ACT_WAIT;
    // The seeing-off step is let through even while he turns. Its distance check has to go on
    // while the train leaves, or the end of the scene would wait for his animation.
    if (!free && m->think_step != aSTM_STEP_SEE_OFF) return;
    const aNPC_actor_proc main = proc_table[m->think_main];
    if (main != nullptr) main(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, kVariant, false);
    else aNS_schedule_main(a, p);
}

void draw_none(Actor*, Game_play*) {}

// Move and draw reach the engine through this record. The kind 5 in it makes aNS_actor_ct install
// schedule_proc before the engine's constructor runs.
const Npc_ct_data ct_data = {aSTM_actor_move, aSTM_actor_draw, 5, nullptr, aSTM_talk_init, aSTM_talk_end_chk, 0};

}  // namespace

const aSTM_think_row aSTM_dt_tbl[aSTM_STEP_NUM] = {
    {1, 1, 0, 0, 0},   {2, 0, 0, 0, 2},    {0, 0, 2, 0, 7},    {0, 0, 2, 1, 7},   {0, 0, 2, 2, 7},
    {14, 2, 1, 0, 5},  {14, 1, 1, 1, 6},   {4, 3, 0, 0, 7},    {5, 4, 0, 0, 8},   {14, 1, 1, 2, 9},
    {14, 1, 1, 3, 10}, {6, 6, 0, 0, 11},   {7, 5, 0, 0, 12},   {8, 0, 0, 0, 13},  {9, 5, 0, 0, 15},
    {4, 7, 0, 0, 15},  {10, 8, 0, 0, 16},  {4, 9, 0, 0, 17},   {0, 0, 2, 3, 19},  {11, 12, 0, 0, 19},
    {12, 0, 0, 0, 20}, {13, 10, 0, 0, 21}, {3, 11, 0, 0, 22},
};

s32 aSTM_set_request_act(Npc_Station_Master* m, u8 priority, u8 act, u8 type, s16 a, s16 b, s16 c) {
    // A refused request returns before the data below is touched, so the stronger request keeps
    // its own target.
    if (!aNS_set_request_act(&m->npc, priority, act, type)) return 0;
    // A wait lasts one loop of its animation, so that he looks again.
    if (act == ACT_WAIT) m->npc.wait_loops = 1;
    Npc_request_data& d = m->npc.request_data;
    d = {};
    // The first value is split into two bytes: 1 gives a kind of 1 and a zero byte of 0. The other
    // two values are the target's x and z in whole units.
    d.kind = (u8)a;
    d.zero = (u8)((u16)a >> 8);
    d.x = b;
    d.z = c;
    return 1;
}

void aSTM_setup_think_proc(Actor* actor, Game_play* play, s32 step) {
    // Also covers a resume step changed by a station procedure: a number past the table changes
    // nothing.
    if (step < 0 || step >= aSTM_STEP_NUM) return;
    Npc_Station_Master* m = stm(actor);
    const aSTM_think_row& row = aSTM_dt_tbl[step];
    if (m->think_step != (u8)step) pc_log("[PC] station master: step %d\n", (int)step);
    m->think_step = (u8)step;
    m->think_main = row.main;
    m->talk_kind = row.talk_kind;
    m->npc.talk_request_proc = talk_request_table[row.talk_kind];
    m->talk_row = row.talk_row;
    // Overwrites any earlier override, so callers read next_think before this call and set a new
    // one after it.
    m->talk.next_think = row.resume;
    // Last, because inits such as look_player and move_init make requests for the step just
    // entered.
    if (init_table[row.init] != nullptr) init_table[row.init](actor, play);
}

void aSTM_Change_sound(Npc_Station_Master* m, u16 music) {
    // The early return lets callers ask every frame without starting the track again.
    if (music == m->talk.demo_bgm) return;
    mBGMPsComp_make_ps_demo(music, kFade);
    // Track number 1 is paired with a quiet request, which has to be lifted when another track
    // takes over.
    if (m->talk.demo_bgm == 1) mBGMPsComp_delete_ps_quiet();
    m->talk.demo_bgm = music;
}

void aSTM_train_go_ok(void) {
    common_data.train_data.hold = 0;
    common_data.train_data.hold_request = 0;
}

s32 aNPS2_setup_game_start(Game_play* play) {
    // The trip's carriage, entered from its far end.
    Door_data door = {};
    door.next_scene = 49;
    door.direction = 4;
    door.exit_kind = 0;
    door.arg = 0;
    door.pos[0] = 120;
    door.pos[1] = 0;
    door.pos[2] = 340;
    door.door_actor = 0;
    door.wipe_type = 5;
    common_data.fade_in_wipe_type = 3;
    // The wipe sound starts only if the scene change was accepted.
    if (goto_other_scene(play, &door, 1) != 1) return 0;
    mBGMPsComp_make_ps_wipe(kGameEndWipe);
    return 1;
}

// ---- talks ------------------------------------------------------------------------

void aSTM_norm_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_TALK, actor, aSTM_set_norm_talk_info); }
void aSTM_force_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aSTM_set_force_talk_info);
}

void aSTM_set_norm_talk_info(Actor* actor) {
    Npc_Station_Master* m = stm(actor);
    const Aprilfool_Control_clip* fool = static_cast<const Aprilfool_Control_clip*>(CLIP(CLIP_APRILFOOL));
    const Item_no music = mNT_get_new_music_live_version(kMusicGiver);
    // The order sets what comes first: the April fool line, then a song to give, then the
    // unsaved-town line for talk row 2, and last the row's own message. A song is therefore still
    // offered on a step that would ask about leaving.
    if (fool != nullptr && fool->talk_chk_proc != nullptr && fool->get_msg_num_proc != nullptr &&
        fool->talk_chk_proc(aSTM_NPC_ID) == 0) {
        aNS_set_talk_msg(actor, fool->get_msg_num_proc(aSTM_NPC_ID, 1));
        install_talk_proc(m, aSTM_PROC_NONE);
    } else if (music != 0) {
        u8 name[10];
        mIN_copy_name_str(name, music);
        mMsg_Set_item_str_art(mMsg_Get_base_window_p(), 0, name, mMsg_Get_Length_String(name, 10),
                              mIN_get_item_article(music));
        aNS_set_talk_msg(actor, kMusicGiftMsg);
        install_talk_proc(m, aSTM_PROC_GIVE_MUSIC);
    } else if (m->talk_row == 2 && Save_Get(card_save_flag) == 0) {
        aNS_set_talk_msg(actor, kUnsavedTownMsg);
        // No procedure runs with this message, so the leaving check that row 2 normally brings is
        // left out.
        m->talk.talk_proc = nullptr;
    } else {
        // The mask keeps the index inside the four rows.
        const Talk_row& row = norm_talk[m->talk_row & 3];
        aNS_set_talk_msg(actor, row.msg);
        install_talk_proc(m, row.proc);
    }
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
}

void aSTM_set_force_talk_info(Actor* actor) {
    Npc_Station_Master* m = stm(actor);
    const Talk_row& row = force_talk[m->talk_row & 3];
    install_talk_proc(m, row.proc);
    aNS_set_talk_msg(actor, row.msg);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(row.camera);
    mDemo_Set_talk_return_demo_wait(1);
    // The set-up function is given only the actor, so the play scene comes from the global game
    // pointer. The shutter is released only if the ban is his.
    if (Game_play* play = reinterpret_cast<Game_play*>(gamePT)) release_shutter(play);
    if (m->talk_row == 3) {
        // The goodbye shows no name in the window.
        if (m->npc.name_id != 0) m->saved_name_id = m->npc.name_id;
        m->npc.name_id = 0;
    }
}

s32 aSTM_talk_init(Actor* actor, Game_play*) {
    Npc_Station_Master* m = stm(actor);
    // Stops him from asking for another talk while this one runs. The step change at the end of
    // the talk installs the request again.
    m->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    mDemo_Start(actor);
    // Only a talk the player starts records the track here; for the arrival, get_off_wait has
    // already done it.
    if (m->talk_kind == aSTM_TALK_NORM && mEv_CheckFirstJob() != 1)
        m->talk.keep_bgm = (u16)mBGMPsComp_execute_bgm_num_get();
    return 1;
}

s32 aSTM_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_Station_Master* m = stm(actor);
    // Runs before the end check, so the procedure can still change the resume step in the talk's
    // last frame.
    if (m->talk.talk_proc != nullptr) m->talk.talk_proc(&m->talk, play);
    if (aNS_talk_running(actor)) return 0;
    const u8 next = m->talk.next_think;
    // Going back to the post means that nobody boards now, so the hold on the train and any
    // request for one are dropped.
    if (next == aSTM_STEP_POST || next == aSTM_STEP_POST_VISITOR) aSTM_train_go_ok();
    aSTM_setup_think_proc(actor, play, next);
    if (m->saved_name_id != 0) {
        // Put back once the goodbye is over; a saved id of 0 means that no name was hidden.
        m->npc.name_id = m->saved_name_id;
        m->saved_name_id = 0;
    }
    return 1;
}

// ---- the frame's entries ---------------------------------------------------------------

void aSTM_actor_ct(Actor* actor, Game_play* play) {
    // On a refusal the actor may already be gone, so none of his own fields are written.
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Station_Master* m = stm(actor);
    m->talk = {};
    m->talk.actor = actor;
    m->talk.sd_land_index = -1;
    m->saved_name_id = 0;
    m->npc.greeting_timer = -1;
}

void aSTM_actor_dt(Actor* actor, Game_play* play) {
    Npc_Station_Master* m = stm(actor);
    // Ends the music he started or took over before the engine's part goes, since his record holds
    // the only track numbers this code can use for it.
    if (m->talk.demo_bgm != 0) mBGMPsComp_delete_ps_demo(m->talk.demo_bgm, kFade);
    if (happening_music(m->talk.keep_bgm)) mBGMPsComp_delete_ps_happening(m->talk.keep_bgm, kFade);
    aNS_actor_dt(actor, play);
}

void aSTM_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
// Saves through the NPC list instead of the frame's aNS_actor_save.
void aSTM_actor_save(Actor* actor, Game_play*) { mNpc_RenewalSetNpc(actor); }
void aSTM_actor_move(Actor* actor, Game_play* play) { aNS_move_plain(actor, play); }
void aSTM_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

// The profile carries draw_none because the real move and draw are handed to the engine in
// ct_data.
Actor_profile actor_profile_74 = {
    aSTM_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aSTM_NPC_ID, 3, {}, sizeof(Npc_Station_Master),
    aSTM_actor_ct,   aSTM_actor_dt,  aSTM_actor_init, draw_none, aSTM_actor_save,
};
