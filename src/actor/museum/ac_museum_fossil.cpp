// The fossil room's plates: the talk button before a plate, facing it, has
// the room say which fossil stands there and who gave it.
#include "ac_museum_fossil.h"

#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_museum.h"
#include "player_records/m_private.h"
#include "player_records/m_room_type.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "pc_main.h"
#include "player_records/m_private_types.h"

// On a button press the room looks for a plate the player can read, picks a message from the
// fossil's donor state and requests a talk; while that talk runs, the player is turned toward the
// plate. The row number here is also the fossil's number: it selects the donor state and the item
// name, so the order of the rows matters. The message number and the facing angle are kept in the
// actor, where the talk callback and the later frames find them.
const aMF_fossil_data aMF_fossil_data_table[MUSEUM_FOSSIL_NUM] = {
    {6, 3, 0},  {2, 3, 0},  {4, 3, 0},  {9, 3, 0},   {13, 3, 0},  {11, 3, 0},  {6, 11, 0}, {2, 11, 0}, {4, 11, 0},
    {10, 6, 0}, {13, 6, 0}, {11, 6, 0}, {6, 6, 3},   {6, 5, 3},   {6, 7, 3},   {9, 11, 0}, {11, 11, 0}, {13, 11, 0},
    {3, 8, 1},  {3, 6, 1},  {6, 8, 0},  {7, 8, 0},   {8, 8, 0},   {9, 8, 0},   {10, 8, 0},
};
const u8 aMF_window_color[4] = {255, 255, 205, 255};

namespace {

enum : s32 { MSG_PLAYER = 12191, MSG_GONE = 12192, MSG_NONE = 12193 };
constexpr u16 FOSSIL_ITEM_FIRST = 0x1F2C;

Museum_Fossil_actor* mfo(Actor* a) { return reinterpret_cast<Museum_Fossil_actor*>(a); }

// A card's nibble beyond 5 has no player to name: it reads as one who has
// left, shown but unnamed.
s32 display_state(s32 fossil) {
    const s32 v = mMmd_FossilInfo(fossil);
    return v > 5 ? 5 : v;
}

void Museum_Fossil_Actor_ct(Actor*, Game_play*) {}
void Museum_Fossil_Actor_dt(Actor*, Game_play*) {}
void Museum_Fossil_Actor_draw(Actor*, Game_play*) {}

}  // namespace

xyz_t aMF_plate_position(s32 fossil) {
    const aMF_fossil_data& d = aMF_fossil_data_table[fossil];
    // Converts a unit to the middle of its 40-wide square: {6, 3} gives x = 260 and z = 140.
    return {20.0f + 40.0f * (d.unit_x & 0xF), 40.0f, 20.0f + 40.0f * (d.unit_z & 0xF)};
}

void aMF_SetTalkInfo(Actor* actor) {
    pc_log("[PC] fossil room: talk %d\n", (int)mfo(actor)->msg_no);
    mDemo_Set_msg_num(mfo(actor)->msg_no);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
    mDemo_Set_talk_window_color(aMF_window_color);
    mMsg_Set_continue_msg_num(mMsg_Get_base_window_p(), -1);
}

void Museum_Fossil_Actor_move(Actor* actor, Game_play* play) {
    Museum_Fossil_actor* room = mfo(actor);
    if (mDemo_Check(8, actor)) {
        if (auto* p = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play))) {
            // Eases a copy of the player's rotation by at most 0x800 a frame and hands it over as
            // a forced angle, leaving the position pointer null.
            s_xyz angle = p->actor.shape_info.rot;
            add_calc_short_angle2(&angle.y, room->face_angle, 0.16334f, 0x800, 0);
            Player_actor_Set_force_position_angle(p, nullptr, &angle, 0x20);
        }
        return;
    }
    // A press is ignored while some actor is already talking, so a running talk keeps its message.
    if (!chkTrigger(0x8000) || mDemo_Get_talk_actor() != nullptr) return;
    for (s32 i = 0; i < MUSEUM_FOSSIL_NUM; i++) {
        const xyz_t plate = aMF_plate_position(i);
        s16 angle = 0;
        if (!mRmTp_CheckTalkAble(&angle, &plate, aMF_fossil_data_table[i].facing, play, 42.5f)) continue;
        const s32 s = display_state(i);
        // State 0 means no fossil was given, 1 to 4 name a resident player, and 5 is a donor who
        // can't be named.
        room->msg_no = s == 0 ? MSG_NONE : (s == 5 ? MSG_GONE : MSG_PLAYER);
        room->face_angle = angle;
        // The message number is stored before this request because the callback reads it. A
        // refused request moves on to the next plate without touching the window's strings.
        if (!mDemo_Request(8, actor, aMF_SetTalkInfo)) continue;
        if (s >= 1) {
            Msg_window* win = mMsg_Get_base_window_p();
            // Item numbers lie four apart, so fossil 2 is 0x1F2C + 8 = 0x1F34.
            const Item_no item = static_cast<Item_no>(FOSSIL_ITEM_FIRST + 4 * i);
            u8 name[10];
            mIN_copy_name_str(name, item);
            mMsg_Set_item_str_art(win, 0, name, 10, mIN_get_item_article(item));
            // Donor states count from 1 and the save's players from 0; the test keeps state 5 from
            // indexing past the fourth player.
            if (s <= 4) mMsg_Set_free_str(win, 0, Save_Get(private_info)[s - 1].personal_id.player_name, 6);
        }
        return;
    }
}

Actor_profile actor_profile_192 = {
    MUSEUM_FOSSIL_PROFILE, ACTOR_PART_BG, 0, 0x20000030, 0, 3, {}, sizeof(Museum_Fossil_actor),
    Museum_Fossil_Actor_ct, Museum_Fossil_Actor_dt, Museum_Fossil_Actor_move, Museum_Fossil_Actor_draw, nullptr,
};
