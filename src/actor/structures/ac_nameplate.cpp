// The nameplate (see ac_nameplate.h).
#include "ac_nameplate.h"

#include "ac_structure.h"
#include "actors/actor_neighbours.h"
#include "camera_events/m_demo.h"
#include "field/m_field_info.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player/m_player_lib.h"
#include "villagers/m_npc_name.h"

#include <cstring>

namespace {
void nothing(Actor*, Game_play*) {}
constexpr u8 kWindowColour[4] = {205, 120, 0, 255};
}  // namespace

Actor_profile actor_profile_165 = {
    aNP_PROFILE_ID, ACTOR_PART_ITEM, 0, 0x800, aNP_NAME, 3, {}, sizeof(Structure_actor),
    nothing,        nothing,         aNP_actor_init, nullptr, nullptr,
};
extern Actor_profile Nameplate_Profile __attribute__((alias("actor_profile_165")));

void aNP_set_talk_info(Actor* actor) {
    // No villager at the plate leaves the name blank; a name from the save
    // reaches the window as text only.
    u8 name[6];
    std::memset(name, mFont_SPACE, sizeof(name));
    mNpc_GetAnimalPlateName(name, actor->world.position.x, actor->world.position.z);
    mMsg_filter_free_str(name, sizeof(name));
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 0, name, mMsg_Get_Length_String(name, sizeof(name)));
    mDemo_Set_msg_num(aNP_MSG);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_talk_window_color(kWindowColour);
}

void aNP_actor_init(Actor* actor, Game_play* play) {
    pc_mp_fg_quiet++;
    mFI_SetFG_common(aNP_UNIT_ITEM, actor->home.position, 0);
    pc_mp_fg_quiet--;
    aNP_actor_move(actor, play);
    actor->move = aNP_actor_move;
}

void aNP_actor_move(Actor* actor, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_TALK, actor) || mDemo_Check(mDemo_TYPE_SPEAK, actor)) return;
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    if (player->world.position.z < actor->world.position.z) return;
    const s16 angle = actor->player_angle_y;
    if (angle < -aNP_TALK_ANGLE || angle > aNP_TALK_ANGLE) return;
    mDemo_Request(mDemo_TYPE_TALK, actor, aNP_set_talk_info);
}
