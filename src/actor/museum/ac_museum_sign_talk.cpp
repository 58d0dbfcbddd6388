// The museum's sign talks, shared by the aquarium and the insect room.
#include "ac_museum_sign_talk.h"

#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "services/m_lib.h"
#include "player_records/m_private_types.h"

namespace {
const u8 window_color[4] = {255, 255, 205, 255};
}

s32 museum_sign_exhibit_msg(Item_no item, s32 donor, bool more) {
    Msg_window* win = mMsg_Get_base_window_p();
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(win, 0, name, 10, mIN_get_item_article(item));
    const bool player = donor >= 1 && donor <= 4;
    if (player) mMsg_Set_free_str(win, 0, Save_Get(private_info)[donor - 1].personal_id.player_name, 6);
    if (more) return player ? MUSEUM_SIGN_MSG_MORE_PLAYER : MUSEUM_SIGN_MSG_MORE_GONE;
    return player ? MUSEUM_SIGN_MSG_LAST_PLAYER : MUSEUM_SIGN_MSG_LAST_GONE;
}

void museum_sign_set_talk_info(s32 msg) {
    mDemo_Set_msg_num(msg);
    mDemo_Set_talk_window_color(window_color);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mDemo_Set_use_zoom_sound(1);
}

void museum_sign_talk_frame(Game_play* play, bool (*next)(void* owner, s32* msg), void* owner) {
    if (auto* p = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play))) {
        s_xyz angle = p->actor.shape_info.rot;
        add_calc_short_angle2(&angle.y, static_cast<s16>(0x8000), 0.3f, 0x1000, 0);
        Player_actor_Set_force_position_angle(p, nullptr, &angle, 0x20);
    }
    Msg_window* win = mMsg_Get_base_window_p();
    if (!mMsg_Check_MainNormalContinue(win)) return;
    // The window stands at the stop until the answer's window has closed: a
    // stop already answered (its next message or its end set) is not read
    // again, or each frame of the closing would tell one more exhibit.
    if (win->continue_msg_num != -1 || win->cancel_normal_continue) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (choice == -1) return;
    s32 msg = MUSEUM_SIGN_MSG_NONE;
    if (choice == 0 && next(owner, &msg)) {
        mMsg_Set_continue_msg_num(win, msg);
    } else {
        // Another choice, or "next" with nothing left to tell: the talk ends here.
        mMsg_Set_CancelNormalContinue(win);
    }
    mMsg_Unset_LockContinue(win);
    // The press that chose moves the window on once the answers have closed;
    // no second press at an empty stop.
    mMsg_Set_ForceNext(win);
}
