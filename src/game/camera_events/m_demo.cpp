// The demo queue and the running demo: arbitration of the frame's requests,
// the talk flow with the player and the message window, the demo settings,
// the order table and the demo clip record.
#include "m_demo.h"
#include "services/m_lib.h"

#include "demo_neighbours.h"
#include "frame/game.h"
#include "actors/m_actor.h"
#include "m_camera2.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "m_event.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "frame/m_play.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "player_records/m_home_info_types.h"

static mDemo_Request_t stock[mDemo_STOCK_NUM];
static s32 stock_count = 0;
static s32 best_kind = 0;
static mDemo_Info demo;
static u16 order[mDemo_ORDER_ROWS][mDemo_ORDER_COLS];
static Game_play* demo_play = nullptr;

static Game_play* current_play(void) {
    if (demo_play != nullptr) return demo_play;
    return reinterpret_cast<Game_play*>(gamePT);
}

static bool actor_alive(Game_play* play, const Actor* actor) {
    if (play == nullptr || actor == nullptr) return false;
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (const Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
    }
    return false;
}

static bool talk_kind(s32 kind) {
    return kind == mDemo_TYPE_TALK || kind == mDemo_TYPE_SPEAK || kind == mDemo_TYPE_REPORT ||
           kind == mDemo_TYPE_SPEECH || kind == mDemo_TYPE_EVENTMSG || kind == mDemo_TYPE_EVENTMSG2 ||
           kind == mDemo_TYPE_ALARM;
}

// The talks that put the player in Talk; the others mark the speaker ready themselves.
static bool player_talk_kind(s32 kind) {
    return kind == mDemo_TYPE_TALK || kind == mDemo_TYPE_SPEAK || kind == mDemo_TYPE_SPEECH;
}

static bool camera_kind(s32 camera) {
    return camera == 1 || camera == 3 || camera == 5 || camera == 7 || camera == 8 || camera == 9;
}

static void clear_demo(void) {
    std::memset(&demo, 0, sizeof(demo));
    demo.state = mDemo_STATE_NONE;
    demo.msg_num = -1;
}

void mDemo_Init(Game_play* play) {
    demo_play = play;
    stock_count = 0;
    best_kind = 0;
    std::memset(stock, 0, sizeof(stock));
    clear_demo();
    std::memset(order, 0, sizeof(order));
}

void mDemo_stock_clear(void) {
    stock_count = 0;
    best_kind = 0;
}

// ---- requests ------------------------------------------------------------------

// Whether the player could start talking with the actor now, and the
// talk's weight (smaller is better).
static bool talk_allowed(Actor* actor, f32* weight) {
    Game_play* play = current_play();
    if (play == nullptr) return false;
    if (!chkTrigger(BUTTON_A)) return false;
    if (play->submenu.open_flag != 0) return false;
    if (play->change_request != 0 && play->change_request != PLAY_REQUEST_FADE_IN) return false;
    if (mEv_CheckTitleDemo() > 0) return false;
    if (!mPlib_check_request_main_talk_type1_priority(&play->game)) return false;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || player == actor) return false;
    const f32 dx = actor->world.position.x - player->world.position.x;
    const f32 dz = actor->world.position.z - player->world.position.z;
    const f32 distance = std::sqrt(dx * dx + dz * dz);
    const f32 reach = actor->talk_distance > 0.0f ? actor->talk_distance : 55.0f;
    if (!(distance <= reach)) return false;
    const s16 toward = search_position_angleY(&player->world.position, &actor->world.position);
    const s16 diff = static_cast<s16>(toward - player->shape_info.rot.y);
    const s32 off = std::abs(static_cast<s32>(diff));
    if (off > mDemo_TALK_CONE) return false;
    *weight = distance + static_cast<f32>(off) / 256.0f;
    return true;
}

s32 mDemo_Request(s32 kind, Actor* actor, void (*setup)(Actor*)) {
    if (actor == nullptr) return 0;
    if (stock_count >= mDemo_STOCK_NUM) return 0;
    if (kind < best_kind) return 0;
    f32 weight = 0.0f;
    if (kind == mDemo_TYPE_TALK && !talk_allowed(actor, &weight)) return 0;
    if (kind == mDemo_TYPE_SPEAK) {
        Game_play* play = current_play();
        if (play == nullptr || !mPlib_Check_able_force_speak_label(&play->game, actor)) return 0;
    }
    stock[stock_count++] = {kind, actor, setup, weight};
    if (kind > best_kind) best_kind = kind;
    return 1;
}

// ---- the running demo -----------------------------------------------------------

static void request_camera(Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    Actor* owner = demo.owner;
    const s32 p = mDemo_CAMERA_PRIORITY;
    switch (demo.camera) {
        case 1:
            Camera2_request_main_normal(play, 0, p);
            break;
        case 3:
            Camera2_request_main_talk(play, player, owner, p);
            break;
        case 5:
            Camera2_request_main_item(play, p);
            break;
        case 7:
            Camera2_request_main_door(play, owner, p);
            break;
        case 8:
            Camera2_request_main_needlework_talk(play, player, owner, p);
            break;
        case 9:
            Camera2_request_main_demo_fromNowPos2(play, &owner->world.position, p);
            break;
        default:  // 0 and 14: the actor keeps the camera
            break;
    }
}

static void restore_camera(Game_play* play) {
    Camera2_change_priority(play, 0);
    Camera2_request_main_normal(play, 0, 0);
}

// Ends the demo; owner_gone: its actor is no longer there.
static void end_demo(Game_play* play, bool owner_gone) {
    demo.state = mDemo_STATE_ENDING;
    const s32 kind = demo.kind;
    if (talk_kind(kind)) {
        Msg_window* w = mMsg_Get_base_window_p();
        // The window must not keep speaking for an actor that is gone.
        if (owner_gone && !mMsg_Check_MainHide(w)) mMsg_request_main_forceoff();
    }
    if (play != nullptr) {
        if (player_talk_kind(kind) && demo.change_player) {
            mPlib_request_main_talk_end_type1(&play->game, demo.return_demo_wait, demo.golden_axe);
        }
        if (owner_gone || (demo.keep_camera == 0 && (talk_kind(kind) || camera_kind(demo.camera)))) {
            restore_camera(play);
        }
    }
    clear_demo();
}

static void start_demo(Game_play* play, const mDemo_Request_t& r) {
    clear_demo();
    demo.kind = r.kind;
    demo.owner = r.actor;
    demo.state = mDemo_STATE_CHOSEN;
    demo.show_name = 1;
    demo.camera = player_talk_kind(r.kind) ? 3 : 0;
    demo.colour[0] = demo.colour[1] = demo.colour[2] = demo.colour[3] = 255;
    demo.talk_turn = 1;
    demo.change_player = 1;
    if (talk_kind(r.kind) && !player_talk_kind(r.kind)) demo.speaker_able = 1;
    if (r.setup != nullptr) r.setup(r.actor);
    request_camera(play);
    // A talk that does not switch over to the player (an NPC speaking to a
    // player it holds still, as on the train) leaves her where she is: she
    // is ready to listen at once. Switched into her talk action there, the
    // NPC's hold would take her out of it again before she had turned to
    // the speaker, and the window would never open.
    if (player_talk_kind(r.kind) && !demo.change_player) {
        demo.speaker_able = 1;
    } else if (player_talk_kind(r.kind) && mPlib_get_player_actor_main_index(play) != mPlib_TALK) {
        mPlib_request_main_talk_type1(&play->game, demo.owner, demo.talk_turn);
    }
    if (talk_kind(r.kind)) {
        demo.speaker = demo.owner;
        demo.listener = get_player_actor_withoutCheck(play);
    }
    demo.state = mDemo_STATE_RUNNING;
}

static void run_talk(Game_play* play) {
    Msg_window* w = mMsg_Get_base_window_p();
    if (demo.state == mDemo_STATE_RUNNING) {
        if (!demo.listen_able || !demo.speaker_able || !mMsg_Check_MainHide(w)) return;
        if (!mMsg_request_main_appear(w, demo.owner, demo.msg_num)) {
            std::fprintf(stderr, "[PC] demo: message %d of the talk did not load; the talk ends\n", (int)demo.msg_num);
            end_demo(play, false);
            return;
        }
        w->show_name = demo.show_name;
        std::memcpy(w->colour, demo.colour, sizeof(w->colour));
        w->zoom_sound = demo.zoom_sound;
        demo.state = mDemo_STATE_WINDOW_OPEN;
    } else if (demo.state == mDemo_STATE_WINDOW_OPEN && mMsg_Check_MainHide(w)) {
        end_demo(play, false);
    }
}

static bool door_kind(s32 kind) { return kind == mDemo_TYPE_DOOR || kind == mDemo_TYPE_DOOR2; }

// A building's door demo takes the player through its door: the walk is
// asked for every frame until the player has begun it, from where he stands
// at the door and as he faces it (the building has checked both before it
// asked for the demo). A door that wants a knock first turns the walk into
// the knock, which asks for the walk again itself; an action of the player's
// own that is stronger refuses the ask until it is over.
static void walk_through_door(Game_play* play) {
    if (demo.door_walk_begun) return;
    const s32 index = mPlib_get_player_actor_main_index(play);
    if (index == mPlib_DOOR || index == mPlib_KNOCK_DOOR) {
        demo.door_walk_begun = 1;
        return;
    }
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    mPlib_request_main_door_type2(play, &player->world.position, player->shape_info.rot.y, 1, demo.owner);
}

void mDemo_frame(Game_play* play) {
    demo_play = play;
    if (demo.state == mDemo_STATE_NONE) {
        // The best request: the highest kind; among talks the smallest
        // weight; otherwise the first filed. Requests of actors that are
        // gone are dropped.
        s32 chosen = -1;
        for (s32 i = 0; i < stock_count; i++) {
            const mDemo_Request_t& r = stock[i];
            if (!actor_alive(play, r.actor)) continue;
            if (chosen < 0 || r.kind > stock[chosen].kind ||
                (r.kind == stock[chosen].kind && r.kind == mDemo_TYPE_TALK && r.weight < stock[chosen].weight)) {
                chosen = i;
            }
        }
        if (chosen < 0) return;
        start_demo(play, stock[chosen]);
    } else if (!actor_alive(play, demo.owner)) {
        std::fprintf(stderr, "[PC] demo: the owner of demo %d is gone; the demo ends\n", (int)demo.kind);
        end_demo(play, true);
        return;
    }
    if (talk_kind(demo.kind)) run_talk(play);
    else if (door_kind(demo.kind) && demo.state == mDemo_STATE_RUNNING) walk_through_door(play);
}

void mDemo_End(Actor* actor) {
    if (demo.state == mDemo_STATE_NONE || actor == nullptr || actor != demo.owner) return;
    end_demo(current_play(), false);
}

s32 mDemo_Start(Actor*) { return 0; }

// ---- queries -------------------------------------------------------------------

s32 mDemo_Check(s32 kind, Actor* actor) {
    return demo.state != mDemo_STATE_NONE && demo.kind == kind && demo.owner == actor ? 1 : 0;
}
s32 mDemo_CheckDemo(void) { return demo.state != mDemo_STATE_NONE ? 1 : 0; }
s32 mDemo_CheckDemoType(void) { return demo.state != mDemo_STATE_NONE ? demo.kind : 0; }
s32 mDemo_CheckEventMsgDemo(void) {
    return demo.state != mDemo_STATE_NONE && (demo.kind == mDemo_TYPE_EVENTMSG || demo.kind == mDemo_TYPE_EVENTMSG2)
               ? 1
               : 0;
}
Actor* mDemo_Get_talk_actor(void) {
    return demo.state != mDemo_STATE_NONE && talk_kind(demo.kind) ? demo.owner : nullptr;
}
s32 mDemo_Get_Talk_Actors(Actor** speaker, Actor** listener) {
    const bool on = demo.state != mDemo_STATE_NONE && talk_kind(demo.kind);
    if (speaker != nullptr) *speaker = on ? demo.speaker : nullptr;
    if (listener != nullptr) *listener = on ? demo.listener : nullptr;
    return on ? 1 : 0;
}
void mDemo_Set_talk_speaker(Actor* speaker) {
    if (demo.state != mDemo_STATE_NONE && talk_kind(demo.kind) && speaker != nullptr) demo.speaker = speaker;
}
const mDemo_Info* mDemo_Get_info(void) { return &demo; }

// ---- settings ------------------------------------------------------------------

void mDemo_Set_msg_num(s32 msg_num) { demo.msg_num = msg_num; }
void mDemo_Set_talk_display_name(s32 flag) { demo.show_name = flag ? 1 : 0; }
void mDemo_Set_camera(s32 kind) { demo.camera = kind; }
void mDemo_Set_ListenAble(void) { demo.listen_able = 1; }
s32 mDemo_Check_ListenAble(void) { return demo.listen_able; }
void mDemo_Set_SpeakerAble(void) { demo.speaker_able = 1; }
s32 mDemo_Check_SpeakerAble(void) { return demo.speaker_able; }
s32 mDemo_Check_DiffAngle_forTalk(s16 difference) { return difference > -5000 && difference < 5000 ? 1 : 0; }
void mDemo_Set_talk_window_color(const u8* rgba) {
    if (rgba != nullptr) std::memcpy(demo.colour, rgba, sizeof(demo.colour));
}
void mDemo_Set_use_zoom_sound(s32 flag) { demo.zoom_sound = flag ? 1 : 0; }
void mDemo_Set_talk_turn(s32 flag) { demo.talk_turn = flag ? 1 : 0; }
s32 mDemo_Get_talk_turn(void) { return demo.talk_turn; }
void mDemo_Set_talk_change_player(s32 flag) { demo.change_player = flag ? 1 : 0; }
void mDemo_Set_talk_return_demo_wait(s32 flag) { demo.return_demo_wait = flag ? 1 : 0; }
void mDemo_Set_talk_return_get_golden_axe_demo(s32 flag) { demo.golden_axe = flag ? 1 : 0; }
void mDemo_KeepCamera(s32 kind) { demo.keep_camera = kind; }
void mDemo_Set_house_info(s32 door_kind, s32 value) {
    demo.house_info[0] = door_kind;
    demo.house_info[1] = value;
}

void mDemo_Alarm_Set_Msg(s32 house) {
    if (house < 0 || house >= 4) return;
    const Home_info& home = Save_Get(homes[house]);
    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_Set_mail_str(w, 0, home.wobblet_text,
                      mMsg_Get_Length_String(home.wobblet_text, static_cast<s32>(sizeof(home.wobblet_text))));
    mMsg_Set_free_str(
        w, 0, home.personal_id.player_name,
        mMsg_Get_Length_String(home.personal_id.player_name, static_cast<s32>(sizeof(home.personal_id.player_name))));
}

// ---- the order table -------------------------------------------------------------

void mDemo_Set_OrderValue(s32 row, s32 col, u16 value) {
    if (row >= 0 && row < mDemo_ORDER_ROWS && col >= 0 && col < mDemo_ORDER_COLS) order[row][col] = value;
}
u16 mDemo_Get_OrderValue(s32 row, s32 col) {
    if (row < 0 || row >= mDemo_ORDER_ROWS || col < 0 || col >= mDemo_ORDER_COLS) return 0;
    return order[row][col];
}

// ---- the demo clip ---------------------------------------------------------------

static bool demo_slot(s32 slot) { return slot == CLIP_DEMO || slot == CLIP_DEMO2; }

void mDemo_clip_publish(Demo_clip* clip, s32 slot, Actor* actor, s32 kind) {
    if (clip == nullptr || !demo_slot(slot)) return;
    std::memset(clip, 0, sizeof(*clip));
    clip->actor = actor;
    clip->kind = kind;
    CLIP(slot) = clip;
}

void mDemo_clip_withdraw(Demo_clip* clip, s32 slot) {
    if (!demo_slot(slot)) return;
    if (CLIP(slot) != nullptr && (clip == nullptr || CLIP(slot) == clip)) CLIP(slot) = nullptr;
}

Demo_clip* mDemo_clip_get(s32 slot) {
    return demo_slot(slot) ? static_cast<Demo_clip*>(CLIP(slot)) : nullptr;
}
