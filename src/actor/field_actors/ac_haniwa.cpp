// The clay figure at the player house (see ac_haniwa.h): the dance, the talk
// and its menus, the proceeds, and the walk to the save door.
#include "actor/field_actors/ac_haniwa.h"

#include "actor/controls/ac_intro_demo.h"
#include "actor/structures/ac_my_house.h"
#include "actor/structures/ac_structure.h"
#include "actor/structures/ac_structure_base.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_info.h"
#include "frame/data_objects.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "submenu/m_needlework_ovl.h"
#include "villagers/m_npc_friendship.h"

#include <cstdint>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Runs the clay figure as a state machine: aHNW_setupAction picks an action, its per-frame
// function and its dance speed, and aHNW_actor_move then plays the animation, runs that function
// and lets common_process settle facing and speed. A near player starts the dance, which requests
// a talk; aHNW_decide_msg_idx_dance chooses the first message and the action after it. The owner's
// branches go through message choices and submenus back to the owner's menu, to the end of the
// talk, or to the save walk. The constructor has to set house and setup_pending before the first
// set-up, because the home record and the door table are looked up by house.
void (*aHNW_sys_sound)(u16 se) = sAdo_SysTrgStart;

namespace {
// Serves as the draw function until aHNW_actor_init installs the real one, so nothing is drawn
// before the first set-up.
void aHNW_draw_none(Actor*, Game_play*) {}
}  // namespace

Actor_profile actor_profile_10 = {
    aHNW_PROFILE_ID, ACTOR_PART_BG, 0, 0, aHNW_NAME_FIRST, 12, {}, sizeof(Haniwa_actor),
    aHNW_actor_ct,   aHNW_actor_dt,   aHNW_actor_init, aHNW_draw_none, nullptr,
};
extern Actor_profile Haniwa_Profile __attribute__((alias("actor_profile_10")));

// The figure's skeleton, its dance and its face come with the game data;
// until they are in, the skeleton has no joints and the list only ends. Its
// joint table is the plain shape's until the data gives its own.
cKF_Skeleton_R cKF_bs_r_hnw = {0, 0, hnw_shape_joints};
cKF_Animation_R cKF_ba_r_hnw_move;
alignas(16) Gfx hnw_tex_model[2] = {{(u64)0xDF000000, 0}};
alignas(32) u8 hnw_tmem_txt[2048] = {};
alignas(16) u8 hnw_face[32];
PC_DATA_OBJECT(cKF_bs_r_hnw);
PC_DATA_OBJECT(cKF_ba_r_hnw_move);
PC_DATA_OBJECT(hnw_tex_model);
PC_DATA_OBJECT(hnw_tmem_txt);
PC_DATA_OBJECT(hnw_face);

namespace {

// The dance starts below 80 and stops above 90. The gap keeps the action from flipping each frame
// at the border: with the player at 85 the figure stays in whichever of the two actions it had.
constexpr f32 kNear = 80.0f;
constexpr f32 kFar = 90.0f;
constexpr f32 kCullSize = 43.0f;
constexpr f32 kEyeHeight = 50.0f;
constexpr s16 kTurnStep = 1536;
// Base steps by which the animation speed chases target_speed. Speeding up uses the larger step,
// so the figure livens up quickly and calms down slowly.
constexpr f32 kFaster = 0.05f;
constexpr f32 kSlower = 0.015f;
// This pair starts the save music in save_end_wait and removes it in the destructor; both calls
// have to use the same values.
constexpr u16 kSaveMusic = 65;
constexpr u16 kSaveMusicValue = 360;
constexpr u16 kMarkSe = 1121;
constexpr u8 kSaveSceneMode = 13;
constexpr f32 kWalkSpeed = 3.0f;
// The talk order slot this figure listens to. Nonzero means the running message has reached a
// point that needs an answer; the code that acts on it sets it back to 0.
constexpr s32 kOrderRow = 4, kOrderCol = 9;
constexpr s32 kDemoIntro = 1;
constexpr s32 kMenuInventory = 1, kMenuBoard = 2, kMenuDesign = 23, kMenuAlarm = 31;

// Message numbers. NoOwner, Guest, FirstJob, Proceeds and Master open a talk through
// aHNW_decide_msg_idx_dance; the others are queued as the next message of a talk already running.
enum : s32 {
    kMsgNoOwner = 2356,
    kMsgGuest = 2345,
    kMsgFirstJob = 2350,
    kMsgProceeds = 2357,
    kMsgMaster = 2341,
    kMsgPaid = 2358,
    kMsgNoSlots = 2359,
    kMsgAlarmOn = 2362,
    kMsgAlarmOff = 2360,
    kMsgAfterBoard = 2344,
    kMsgAfterMenu = 2343,
    kMsgNothingToSell = 2348,
    kMsgGuestBye = 2346,
    kMsgGuestMenu = 2347,
};

const ClObjPipeData kPipe = {{ClObj_OC_ON | 0x38, 0x20, ClObj_TYPE_PIPE}, 1, {20, 30, 0, {0, 0, 0}}};
const StatusData kStatus = {0, 0, 20, 30, 0, MASSTYPE_HEAVY};

// Door line x and the side's sign, and the two goals of the walk, per house.
struct DoorWay {
    // The x at which the walk switches from the first goal to the second. The first goal lies 3
    // units beyond it (2098 against 2095, 2382 against 2385), so walking there is sure to cross
    // the line.
    f32 line_x;
    // 1 where the player crosses the line towards larger x, -1 where towards smaller x, so that
    // one comparison serves both sides.
    f32 sign;
    xyz_t first, second;
};
const DoorWay kDoorWay[4] = {
    {2095.0f, 1.0f, {2098.0f, 0.0f, 1540.0f}, {2110.0f, 0.0f, 1474.0f}},
    {2385.0f, -1.0f, {2382.0f, 0.0f, 1540.0f}, {2369.0f, 0.0f, 1474.0f}},
    {2095.0f, 1.0f, {2098.0f, 0.0f, 1820.0f}, {2110.0f, 0.0f, 1755.0f}},
    {2385.0f, -1.0f, {2382.0f, 0.0f, 1820.0f}, {2369.0f, 0.0f, 1755.0f}},
};

Haniwa_actor* haniwa_of(Actor* a) { return reinterpret_cast<Haniwa_actor*>(a); }
// The home the figure stands at, which for a visitor is not the one player_home gives. The mask
// keeps the index within the four homes.
Home_info& home_of(const Haniwa_actor* h) { return Save_Get(homes)[h->house & 3]; }
bool has_owner(const Haniwa_actor* h) { return !mPr_NullCheckPersonalID(&home_of(h).personal_id); }
// The house of the current player, whose alarm the figure sets.
Home_info* player_home() {
    // A negative index means the player has no house here; callers get null and have to allow for
    // it.
    const s32 k = mHS_get_arrange_idx(common_data.player_no);
    return k < 0 ? nullptr : &Save_Get(homes)[k];
}
Msg_window* win() { return mMsg_Get_base_window_p(); }
// The number has to be in place before the window is forced on, since forcing is what makes it
// move to that message.
void continue_with(s32 msg) {
    mMsg_Set_continue_msg_num(win(), msg);
    mMsg_Set_ForceNext(win());
}
bool talking(Haniwa_actor* h) { return mDemo_Check(mDemo_TYPE_TALK, &h->actor) != 0; }

// digits is both the room given to the conversion and the width, so it must not exceed the 8 bytes
// of text. The callers pass 6 and 5.
void put_number(s32 slot, u32 value, s32 digits) {
    u8 text[8];
    const s32 n = mFont_UnintToString(text, digits, value, digits, 1, 0, 0);
    mMsg_Set_free_str(win(), slot, text, n);
}

Actor* house_actor(Haniwa_actor* h, Game_play* play) {
    return Actor_info_fgName_search(&play->actor_info, (u16)(aMHS_ITEM_FIRST + h->house), ACTOR_PART_ITEM);
}

// The figure stops reading the controllers for the walk to the door, and
// gives them back: at the door, when the house never takes the player in,
// and when the figure goes while no scene change has them.
void hold_pad(Haniwa_actor* h, Game_play* play) {
    play->game.pad_request = 0;
    h->pad_held = 1;
    // The give-up count starts afresh with each hold, so an earlier walk does not shorten this
    // one.
    h->pad_held_frames = 0;
}
void release_pad(Haniwa_actor* h, Game_play* play, const char* why) {
    // Makes a second release harmless: once given back, neither the controller request nor the
    // player's state is touched again.
    if (!h->pad_held) return;
    h->pad_held = 0;
    play->game.pad_request = 1;
    // Ends the demo walk for the player as well; reading the controllers again would not by itself
    // take the player out of it.
    if (Player_actor_get(play) != nullptr) mPlib_request_main_wait_type3(play);
    // One warning per figure is enough, however often its save walk is given up.
    if (!h->give_up_told) {
        h->give_up_told = 1;
        pc_warn("[PC] clay figure %d: %s; the controllers are read again\n", h->house, why);
    }
}

// ---- the talk's first message and the proceeds ----

void set_talk_info(Actor* actor) {
    Haniwa_actor* h = haniwa_of(actor);
    // Handed to mDemo_Request by dance. The following action is kept in the actor because dance
    // needs it in a later frame, once the talk is running.
    h->first_msg = aHNW_decide_msg_idx_dance(h, &h->first_action);
    mDemo_Set_msg_num(h->first_msg);
}

// ---- actions ----

void wait(Haniwa_actor* h, Game_play* play) {
    if (h->actor.player_dist_xz < kNear) aHNW_setupAction(h, play, aHNW_ACTION_DANCE);
}

// Each frame near the player asks for a talk until one is running. Then the first action is taken
// up once, guarded by the listen-able flag.
void dance(Haniwa_actor* h, Game_play* play) {
    if (h->actor.player_dist_xz > kFar) {
        aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
        return;
    }
    if (talking(h)) {
        if (mDemo_Check_ListenAble()) return;
        // -1 means set_talk_info has not chosen yet, so the choice is made here; otherwise there
        // would be no valid action to go to.
        if (h->first_action < 0) h->first_msg = aHNW_decide_msg_idx_dance(h, &h->first_action);
        mDemo_Set_ListenAble();
        // Read out before the reset, which makes the next talk decide from the state of that
        // moment.
        const s32 next = h->first_action;
        h->first_action = -1;
        aHNW_setupAction(h, play, next);
        return;
    }
    if (!aHNW_check_house_door(h, play)) {
        h->first_action = -1;
        mDemo_Request(mDemo_TYPE_TALK, &h->actor, set_talk_info);
    }
}

void check_proceeds(Haniwa_actor* h, Game_play* play) {
    // Waits until the message reaches its order point, so the money is not handed over before the
    // player has been told of it.
    if (mDemo_Get_OrderValue(kOrderRow, kOrderCol) == 0) return;
    if (aHNW_check_handOver_proceeds(h)) {
        // Cleared only after the payment went through. When the pockets lack room the sum stays on
        // the home and is offered again in a later talk.
        home_of(h).wobblet_proceeds = 0;
        continue_with(kMsgPaid);
        aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
    } else {
        continue_with(kMsgNoSlots);
        aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
    }
    mDemo_Set_OrderValue(kOrderRow, kOrderCol, 0);
}

// The owner's menu: 0 saves, 1 goes to the alarm, 2 to the design on the house, 3 opens the
// inventory. Other answers end the talk, and -1 means no answer yet.
void talk_with_master(Haniwa_actor* h, Game_play* play) {
    switch (aNNW_choise_check()) {
        case -1:
            break;
        case 0:
            aHNW_setupAction(h, play, aHNW_ACTION_SAVE_CHECK);
            break;
        case 1: {
            const Home_info* home = player_home();
            // A missing home counts as alarm off, and the text below then falls back to string
            // 1876.
            const bool on = home != nullptr && home->alarm[0] == 1;
            continue_with(on ? kMsgAlarmOn : kMsgAlarmOff);
            u8 text[16];
            mString_Load_StringFromRom(text, sizeof(text), home != nullptr && home->alarm[1] == 1 ? 1877 : 1876);
            mMsg_Set_item_str(win(), 0, text, mMsg_Get_Length_String(text, sizeof(text)));
            aHNW_setupAction(h, play, aHNW_ACTION_ALARM_1);
            break;
        }
        case 2:
            aHNW_setupAction(h, play, aHNW_ACTION_ROOF_CHECK);
            break;
        case 3:
            h->menu_kind = kMenuInventory;
            aHNW_setupAction(h, play, aHNW_ACTION_MENU_OPEN_WAIT);
            break;
        default:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            break;
    }
}

void talk_end_wait(Haniwa_actor* h, Game_play* play) {
    if (!talking(h)) aHNW_setupAction(h, play, aHNW_ACTION_DANCE);
}

void init_menu_open(Haniwa_actor*, Game_play*) { mMsg_request_main_disappear_wait_type1(win()); }

// The set-up of this action asked the window to vanish; the submenu opens only once it has, so the
// two do not overlap.
void menu_open_wait(Haniwa_actor* h, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    s32 first = 0;
    switch (h->menu_kind) {
        case kMenuInventory:
            // The owner opens the inventory with 2, while menu_open_wait_for_guest passes 3; this
            // value is what sets the two uses apart.
            first = 2;
            break;
        case kMenuAlarm:
            // The answer taken in alarm_2 decides how the alarm setting opens.
            first = h->alarm_kind;
            break;
        default:
            break;
    }
    mSM_open_submenu(&play->submenu, h->menu_kind, first, h->house);
    // Queued while the window is hidden, so that it comes back with the right text: after the
    // board a question for alarm_2, otherwise the owner's menu.
    mMsg_Set_continue_msg_num(win(), h->menu_kind == kMenuBoard ? kMsgAfterBoard : kMsgAfterMenu);
    mMsg_Set_ForceNext(win());
    aHNW_setupAction(h, play, aHNW_ACTION_MENU_END_WAIT);
}

void init_menu_end(Haniwa_actor*, Game_play*) { mMsg_request_main_appear_wait_type1(win()); }

void menu_end_wait(Haniwa_actor* h, Game_play* play) {
    // Both conditions are needed: the submenu has closed and the window is back. Going on earlier
    // would look for a choice in a window that is not ready.
    if (play->submenu.open_flag != 0 || !mMsg_Check_not_series_main_wait(win())) return;
    // Copied because menu_kind is cleared before the next action is chosen from it.
    const u8 kind = h->menu_kind;
    if (kind == kMenuDesign) {
        // The design chooser hands back 0xFFFF and the chosen place.
        const mSM_selected_item& chosen = play->submenu.selected_list[0];
        if (chosen.item == 0xFFFF) {
            // The submenu gives a place in its own list; it is turned into an image number before
            // being stored on the home.
            home_of(h).flag_design = mNW_get_image_no(&play->submenu, chosen.slot);
            if (aHNW_sys_sound != nullptr) aHNW_sys_sound(kMarkSe);
        }
    }
    h->menu_kind = 0;
    aHNW_setupAction(h, play, kind == kMenuBoard ? aHNW_ACTION_ALARM_2 : aHNW_ACTION_TALK_WITH_MASTER);
}

// Looks at four entries of 8 bytes, at offsets 0, 8, 16 and 24, whose first two bytes are the
// item. Zero means an empty entry.
bool holds_item(const Haniwa_actor* h) {
    const u8* keep = home_of(h).wobblet_keep;
    for (s32 i = 0; i < 4; i++) {
        u16 item;
        // Copied out because wobblet_keep is read as plain bytes. Only a test against zero
        // follows, so byte order does not matter.
        std::memcpy(&item, keep + 8 * i, sizeof(item));
        if (item != 0) return true;
    }
    return false;
}

void init_talk_with_guest(Haniwa_actor* h, Game_play*) {
    u8 name[PLAYER_NAME_LEN];
    // The filter works on this local copy, so the name stored in the home stays as it is.
    std::memcpy(name, home_of(h).personal_id.player_name, PLAYER_NAME_LEN);
    mMsg_filter_free_str(name, PLAYER_NAME_LEN);
    mMsg_Set_free_str(win(), 2, name, mMsg_Get_Length_String(name, PLAYER_NAME_LEN));
}

void talk_with_guest(Haniwa_actor* h, Game_play* play) {
    switch (aNNW_choise_check()) {
        case 0:
            if (holds_item(h)) {
                aHNW_setupAction(h, play, aHNW_ACTION_MENU_OPEN_WAIT_FOR_GUEST);
            } else {
                continue_with(kMsgNothingToSell);
                aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            }
            break;
        case 1:
            continue_with(kMsgGuestBye);
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            break;
        // Covers -1 as well: the figure simply stays in this action and asks again next frame.
        default:
            break;
    }
}

void menu_open_wait_for_guest(Haniwa_actor* h, Game_play* play) {
    if (!mMsg_Check_main_wait(win())) return;
    mSM_open_submenu(&play->submenu, kMenuInventory, 3, h->house);
    mMsg_Set_continue_msg_num(win(), kMsgGuestMenu);
    mMsg_Set_ForceNext(win());
    aHNW_setupAction(h, play, aHNW_ACTION_MENU_END_WAIT_FOR_GUEST);
}

void menu_end_wait_for_guest(Haniwa_actor* h, Game_play* play) {
    // The guest's path keeps menu_kind out of it and goes straight to the end of the talk, not
    // back to a menu.
    if (play->submenu.open_flag != 0 || !mMsg_Check_not_series_main_wait(win())) return;
    aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
}

void roof_check(Haniwa_actor* h, Game_play* play) {
    switch (aNNW_choise_check()) {
        case -1:
            break;
        case 0:
            h->menu_kind = kMenuDesign;
            aHNW_setupAction(h, play, aHNW_ACTION_MENU_OPEN_WAIT);
            break;
        case 1:
            // 0xFF takes the place of an image number, dropping the design chosen before.
            home_of(h).flag_design = 0xFF;
            if (aHNW_sys_sound != nullptr) aHNW_sys_sound(kMarkSe);
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
            break;
        case 2:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
            break;
        default:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            break;
    }
}

void save_check(Haniwa_actor* h, Game_play* play) {
    switch (aNNW_choise_check()) {
        case -1:
            break;
        case 0:
            mBGMPsComp_scene_mode(kSaveSceneMode);
            mDemo_Set_talk_return_demo_wait(1);
            mPlib_Set_able_force_speak_label(&h->actor);
            aHNW_setupAction(h, play, aHNW_ACTION_SAVE_END_WAIT);
            break;
        case 1:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
            break;
        default:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            break;
    }
}

void save_end_wait(Haniwa_actor* h, Game_play* play) {
    // The music waits for the window to vanish. save_music keeps it to one request and tells the
    // destructor that there is one to remove.
    if (!h->save_music && mMsg_Check_MainDisappear(win())) {
        mBGMPsComp_make_ps_demo(kSaveMusic, kSaveMusicValue);
        h->save_music = 1;
    }
    if (!talking(h)) {
        aHNW_setupAction(h, play, aHNW_ACTION_PL_APPROACH_DOOR);
        aHNW_set_save_permission(h);
    }
}

void init_pl_approach_door(Haniwa_actor* h, Game_play* play) {
    hold_pad(h, play);
    // No side equals -1, so the first frame of the walk always issues a walk request.
    h->approach_side = -1;
    h->counter = 0;
}

void pl_approach_door(Haniwa_actor* h, Game_play* play) {
    h->counter++;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const DoorWay& way = kDoorWay[h->house & 3];
    const bool past = (way.line_x - player->world.position.x) * way.sign <= 0.0f;
    const s32 side = past ? 1 : 0;
    const xyz_t& goal = past ? way.second : way.first;
    if (side != h->approach_side) {
        mPlib_request_main_demo_walk_type1(play, 0, goal.x, goal.z, kWalkSpeed);
        // The side is noted only when the player's requested state really is the demo walk. A
        // request that did not take is therefore repeated next frame.
        if (mPlib_get_player_actor_request_main_index(play) == mPlayer_INDEX_DEMO_WALK) h->approach_side = side;
    }
    mPlib_Set_goal_player_demo_walk(goal.x, goal.z, kWalkSpeed);
    // A walk that has not arrived by its 161st frame is ended here, provided the house actor is
    // found; without it the walk goes on.
    if (h->counter > 160) {
        if (Actor* house = house_actor(h, play)) {
            house->world.angle.z = 1;
            aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
            return;
        }
    }
    // Arrival means standing less than 3 units, the walk speed, from the second goal. The line
    // must be crossed too, so the first goal never counts as the door.
    if (past && search_position_distanceXZ(&player->world.position, &way.second) < kWalkSpeed) {
        aHNW_setupAction(h, play, aHNW_ACTION_DOOR_OPEN_WAIT);
    }
}

void door_open_wait(Haniwa_actor* h, Game_play* play) {
    Actor* house = house_actor(h, play);
    if (house == nullptr) return;
    // The save request goes to the house before the door label is checked, and the action repeats
    // each frame until the house actor exists.
    reinterpret_cast<Structure_actor*>(house)->request = aMHS_REQUEST_SAVE;
    if (aSTR_player_door_label(play) == static_cast<void*>(house)) {
        aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
    } else {
        h->counter = 0;
        aHNW_setupAction(h, play, aHNW_ACTION_DOOR_OPEN_TIMER);
    }
}

void door_open_timer(Haniwa_actor* h, Game_play* play) {
    Actor* house = house_actor(h, play);
    if (house != nullptr && aSTR_player_door_label(play) == static_cast<void*>(house)) {
        aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
        return;
    }
    h->counter++;
    // Gives the house 80 frames to become the player's door; on the 81st the figure stops waiting
    // and marks the house as the walk's own timeout does.
    if (h->counter > 80) {
        if (house != nullptr) house->world.angle.z = 1;
        aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
    }
}

// Answer 0 turns the alarm on and goes on to the message board, 1 only turns it on, 2 turns it
// off. The flag is stored at once, before any submenu opens.
void alarm_1(Haniwa_actor* h, Game_play* play) {
    Home_info* home = player_home();
    switch (aNNW_choise_check()) {
        case -1:
            break;
        case 0:
            if (home != nullptr) home->alarm[0] = 1;
            h->menu_kind = kMenuBoard;
            aHNW_setupAction(h, play, aHNW_ACTION_MENU_OPEN_WAIT);
            break;
        case 1:
            if (home != nullptr) home->alarm[0] = 1;
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
            break;
        case 2:
            if (home != nullptr) home->alarm[0] = 0;
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_WITH_MASTER);
            break;
        default:
            aHNW_setupAction(h, play, aHNW_ACTION_TALK_END_WAIT);
            break;
    }
}

void alarm_2(Haniwa_actor* h, Game_play* play) {
    const s32 choice = aNNW_choise_check();
    if (choice == -1) return;
    // Any other answer keeps the previous kind; the alarm setting opens in either case.
    if (choice == 0 || choice == 1) h->alarm_kind = (u8)choice;
    h->menu_kind = kMenuAlarm;
    aHNW_setupAction(h, play, aHNW_ACTION_MENU_OPEN_WAIT);
}

void none(Haniwa_actor*, Game_play*) {}

// Indexed by the aHNW_ACTION_ values, so the order has to match the enum. A new action needs an
// entry here and in kInit at the same place.
const aHNW_PROC kProc[aHNW_ACTION_NUM] = {
    wait,          dance,          check_proceeds,   talk_with_master, talk_end_wait,
    menu_open_wait, menu_end_wait, talk_with_guest,  menu_open_wait_for_guest, menu_end_wait_for_guest,
    roof_check,    save_check,     save_end_wait,    pl_approach_door, door_open_wait,
    door_open_timer, alarm_1,      alarm_2,
};
// Run once, inside aHNW_setupAction. Actions without a start step use none, since the entry is
// called without a null check.
const aHNW_PROC kInit[aHNW_ACTION_NUM] = {
    none, none, none, none, none, init_menu_open, init_menu_end, init_talk_with_guest, init_menu_open,
    init_menu_end, none, none, none, init_pl_approach_door, none, none, none, none,
};

bool idle_action(s32 action) { return action == aHNW_ACTION_WAIT || action == aHNW_ACTION_DANCE; }

void common_process(Haniwa_actor* h, Game_play* play) {
    cKF_FrameControl& fc = h->keyframe.frame_ctrl;
    const bool owner = has_owner(h);
    // Checked each frame because a home can get an owner while the figure stands there.
    if (owner && fc.mode == cKF_FRAMECONTROL_STOP) {
        // A house that got an owner restarts the dance.
        aHNW_setupAction(h, play, h->action);
        fc.mode = cKF_FRAMECONTROL_REPEAT;
    } else {
        // Without an owner the dance freezes only after its speed has sunk to 0.1. Until then the
        // mode goes back to repeat, so a figure leaving a talk slows down before it stops.
        fc.mode = (!owner && idle_action(h->action) && fc.speed <= 0.1f) ? cKF_FRAMECONTROL_STOP
                                                                        : cKF_FRAMECONTROL_REPEAT;
    }
    s16 target;
    if (owner || h->action > aHNW_ACTION_DANCE) {
        target = h->actor.player_angle_y;
    } else {
        // 57536 as s16 is -8000, so figures at even and odd houses rest at mirrored angles.
        target = (h->house & 1) == 0 ? (s16)8000 : (s16)57536;
    }
    // chase_angle scales the step to the game frame rate.
    chase_angle(&h->actor.shape_info.rot.y, target, kTurnStep);
    chase_f(&fc.speed, h->target_speed, fc.speed < h->target_speed ? kFaster : kSlower);
}

}  // namespace

void aHNW_setupAction(Haniwa_actor* h, Game_play* play, s32 action) {
    // An action outside the tables leaves the current one running and keeps both tables from being
    // read past their ends.
    if (action < 0 || action >= aHNW_ACTION_NUM) return;
    h->action = action;
    h->process = kProc[action];
    const bool owner = has_owner(h);
    if (action > aHNW_ACTION_DANCE) {
        h->target_speed = 0.3f;
    } else if (!owner) {
        // A target of 0 stays 0, so a figure that has never moved stays still. One coming from a
        // talk at 0.3 gets 0.075, low enough to pass the 0.1 at which common_process stops it.
        if (h->target_speed != 0.0f) h->target_speed = 0.075f;
    } else if (mHS_get_pl_no(h->house) != common_data.player_no) {
        h->target_speed = 0.1f;
    } else {
        h->target_speed = action == aHNW_ACTION_WAIT ? 0.3f : 0.45f;
    }
    // Only the first set-up after construction starts the animation. It has to follow the choice
    // of target_speed, which it takes as the starting speed; later set-ups change speed without
    // restarting the dance.
    if (h->setup_pending == 2) {
        cKF_SkeletonInfo_R_init(&h->keyframe, h->keyframe.skeleton, &cKF_ba_r_hnw_move, 1.0f, 9.0f, 1.0f,
                                h->target_speed, 0.0f, cKF_FRAMECONTROL_REPEAT, nullptr);
    }
    h->setup_pending = 0;
    kInit[action](h, play);
    // Set last, because the animation start above leaves the mode on repeat even at a house
    // without an owner.
    h->keyframe.frame_ctrl.mode =
        (!owner && idle_action(action)) ? cKF_FRAMECONTROL_STOP : cKF_FRAMECONTROL_REPEAT;
}

// The order of the tests decides: no owner, then visitor, then first job, then waiting money, then
// the plain menu. A later case is reached only when the earlier ones fail.
s32 aHNW_decide_msg_idx_dance(Haniwa_actor* h, s32* action) {
    const Home_info& home = home_of(h);
    if (mPr_NullCheckPersonalID(&home.personal_id)) {
        *action = aHNW_ACTION_TALK_END_WAIT;
        return kMsgNoOwner;
    }
    if (mHS_get_pl_no(h->house) != common_data.player_no) {
        *action = aHNW_ACTION_TALK_WITH_GUEST;
        return kMsgGuest;
    }
    const Home_info* mine = player_home();
    const Private_info* me = common_data.now_private;
    // Flag 0x02 is the one aHNW_set_save_permission sets, so after a save walk this refusal no
    // longer applies. One befriended villager is enough to lift it too.
    if ((mine == nullptr || (mine->flags & 0x02) == 0) && mEv_CheckFirstJob() &&
        (me == nullptr || mNpc_GetFriendAnimalNum(&me->personal_id) == 0)) {
        *action = aHNW_ACTION_TALK_END_WAIT;
        return kMsgFirstJob;
    }
    if (home.wobblet_proceeds != 0) {
        put_number(0, home.wobblet_proceeds, 6);
        *action = aHNW_ACTION_CHECK_PROCEEDS;
        return kMsgProceeds;
    }
    *action = aHNW_ACTION_TALK_WITH_MASTER;
    return kMsgMaster;
}

s32 aHNW_check_handOver_proceeds(Haniwa_actor* h) {
    Private_info* me = common_data.now_private;
    if (me == nullptr) return 0;
    // Wallet and proceeds are each 32 bits; their sum is taken in 64 so a
    // large sum can never wrap into a small one.
    const u64 total = (u64)me->money + (u64)home_of(h).wobblet_proceeds;
    if (total < aHNW_WALLET_MAX) {
        me->money = (u32)total;
        return 1;
    }
    // Takes just enough bags to bring the wallet below the limit. A total of 99999 gives 0 / 30000
    // + 1 = 1 bag and leaves 69999; 129998 still gives 1 and leaves 99998; 129999 gives 2 and
    // leaves 69999.
    const u64 bags = (total - aHNW_WALLET_MAX) / aHNW_BAG_VALUE + 1;
    s32 free_slots = 0;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (me->pockets[i] == 0) free_slots++;
    }
    // Decided before anything is written, so a refusal leaves wallet and pockets untouched.
    if ((u64)free_slots < bags) {
        put_number(1, bags > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)bags, 5);
        return 0;
    }
    u64 rest = total;
    u64 left = bags;
    for (s32 i = 0; i < mPr_POCKETS_NUM && left > 0; i++) {
        if (me->pockets[i] != 0) continue;
        mPr_SetPossessionItem(me, i, aHNW_MONEY_BAG, 0);
        rest -= aHNW_BAG_VALUE;
        left--;
    }
    // What is left lies between 69999 and 99998, so it fits both the wallet and 32 bits.
    me->money = (u32)rest;
    return 1;
}

// Clearing the order value uses the answer up: a second call in the same talk gives -1 until the
// message raises the value again.
s32 aNNW_choise_check(void) {
    if (mDemo_Get_OrderValue(kOrderRow, kOrderCol) == 0 || !mMsg_Check_MainNormalContinue(win())) return -1;
    mDemo_Set_OrderValue(kOrderRow, kOrderCol, 0);
    return mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
}

s32 aHNW_check_house_door(Haniwa_actor* h, Game_play* play) {
    if (common_data.reset_scold_flag) {
        Player_actor* player = Player_actor_get(play);
        if (mDemo_Get_talk_actor() == nullptr && player != nullptr && chkTrigger(BUTTON_A)) {
            // Zero when the player looks straight at the figure. With the player at angle 0x2000
            // as seen from the figure and turned to 0xA000, adding 0x8000 wraps to 0x2000 and the
            // difference is 0.
            const s16 diff = (s16)(h->actor.player_angle_y - (s16)(player->actor.shape_info.rot.y + 0x8000));
            if (mDemo_Check_DiffAngle_forTalk(diff)) common_data.reset_scold_reason = 4;
        }
        // The talk is refused for as long as the flag is set, whether or not the button was
        // pressed.
        return 1;
    }
    const auto* clip = static_cast<Demo_clip*>(CLIP(CLIP_DEMO));
    if (clip != nullptr && clip->kind == kDemoIntro && clip->actor != nullptr && mEv_CheckFirstIntro() &&
        reinterpret_cast<Intro_Demo_actor*>(clip->actor)->house_free != 0) {
        return 1;
    }
    return 0;
}

void aHNW_set_save_permission(Haniwa_actor*) {
    const s32 me = common_data.player_no;
    // Guards the index into the four saved players; with a player number beyond them nothing is
    // marked.
    if (me < 0 || me > 3) return;
    const Personal_id& id = Save_Get(private_info)[me].personal_id;
    if (mPr_NullCheckPersonalID(&id)) return;
    const s32 k = mHS_get_arrange_idx(me);
    if (k < 0) return;
    Home_info& home = Save_Get(homes)[k];
    // The owner's id is compared once more, so the flag never lands on a home that belongs to
    // someone else.
    if (mPr_CheckCmpPersonalID(&id, &home.personal_id)) home.flags |= 0x02;
}

void aHNW_actor_ct(Actor* actor, Game_play* play) {
    Haniwa_actor* h = haniwa_of(actor);
    cKF_Skeleton_R* skeleton = &cKF_bs_r_hnw;
    // The work tables hold eight entries, the root's place and seven joints;
    // a larger skeleton, or one whose tables or animation do not hold what
    // their counts ask, is not played (its pose would run past them).
    if (skeleton->num_joints != 0 &&
        !disc_keyframe_fits(skeleton, &cKF_ba_r_hnw_move, aHNW_JOINT_NUM, aHNW_JOINT_NUM, "Wobblet figure"))
        skeleton = nullptr;
    cKF_SkeletonInfo_R_ct(&h->keyframe, skeleton, nullptr, &h->work[0].x, &h->morph[0].x);
    ClObjPipe_ct(play, &h->col_pipe);
    ClObjPipe_set5(play, &h->col_pipe, actor, &kPipe);
    CollisionCheck_Status_set3(&actor->col_status, &kStatus);
    // Makes the first aHNW_setupAction start the animation; the skeleton is already in keyframe by
    // then.
    h->setup_pending = 2;
    // Names from 0xA004 on map to houses: 0xA004 gives 0 and 0xA007 gives 3.
    h->house = (u8)((actor->fg_name - 4) & 3);
    h->approach_side = -1;
    h->first_action = -1;
    actor->cull_radius = kCullSize;
}

void aHNW_actor_dt(Actor* actor, Game_play* play) {
    Haniwa_actor* h = haniwa_of(actor);
    if (h->save_music) mBGMPsComp_delete_ps_demo(kSaveMusic, kSaveMusicValue);
    // A scene change under way owns the controllers; otherwise the figure
    // gives back what it held.
    if (play->change_request == 0) release_pad(h, play, "gone before the house took the player in");
    cKF_SkeletonInfo_R_dt(&h->keyframe);
    ClObjPipe_dt(play, &h->col_pipe);
}

void aHNW_actor_init(Actor* actor, Game_play* play) {
    Haniwa_actor* h = haniwa_of(actor);
    // Each peer makes its own figures: the marker stays local.
    pc_mp_fg_quiet++;
    mFI_SetFG_common((u16)(aHNW_UNIT_ITEM + h->house), actor->world.position, 0);
    // The marker is a count, so every raise needs its drop; left raised, it would stay in force
    // beyond this one call.
    pc_mp_fg_quiet--;
    actor->move = aHNW_actor_move;
    actor->draw = aHNW_actor_draw;
    aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
    h->keyframe.morph_counter = 0.0f;
    // One full move at once gives the figure its pose, collision place and eye position before its
    // first draw.
    aHNW_actor_move(actor, play);
}

void aHNW_actor_move(Actor* actor, Game_play* play) {
    Haniwa_actor* h = haniwa_of(actor);
    // The pose advances before the action runs, so a speed or mode chosen in this frame shows from
    // the next one.
    cKF_SkeletonInfo_R_play(&h->keyframe);
    if (h->process != nullptr) h->process(h, play);
    common_process(h, play);
    if (h->pad_held) {
        // The house never took the player in: give the save walk up.
        if (++h->pad_held_frames >= aHNW_GIVE_UP_FRAMES) {
            release_pad(h, play, "the house never took the player in");
            aHNW_setupAction(h, play, aHNW_ACTION_WAIT);
        }
    }
    CollisionCheck_Uty_ActorWorldPosSetPipeC(actor, &h->col_pipe);
    CollisionCheck_setOC(play, &play->collision_check, &h->col_pipe.base);
    Actor_world_to_eye(actor, kEyeHeight);
}

void aHNW_actor_draw(Actor* actor, Game_play* play) {
    Haniwa_actor* h = haniwa_of(actor);
    cKF_Skeleton_R* skeleton = h->keyframe.skeleton;
    // The constructor drops a skeleton that does not fit; such a figure still talks and collides
    // but is not drawn.
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // One matrix for each joint that has a model, and at least one so that the request is never
    // for zero bytes.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim(graph);
    // The list is carried out in order, so the texture address and colour have to come before the
    // texture model and the joints that use them.
    gfx_buf_append(opa, 0xDB06002Cu, gfx_addr(hnw_tmem_txt));
    gfx_buf_append(opa, 0xFA000080u, 0xFFFFFFFFu);
    if (disc_model_fits(hnw_tex_model, "Wobblet figure's texture model"))
        gfx_buf_append(opa, 0xDE000000u, gfx_addr(hnw_tex_model));
    cKF_Si3_draw_R_SV(&play->game, &h->keyframe, matrices, nullptr, nullptr, h);
}
