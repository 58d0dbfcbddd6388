// The returning villager (profile 208, npc id 0xD077): a villager who moved
// away comes back for a day as a masked NPC, wanders, tells the player how
// many days it has been away and goes once someone has talked to it: made
// again the same day after that talk, it deletes itself at once.
#include "ac_ev_npc.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "services/lb_rtc.h"
#include "villagers/m_npc_name.h"

#include <cstring>

namespace {

constexpr s32 kEvent = 115;
constexpr u8 kTalkedFlag = 2;
constexpr s32 kMaxDays = 9999;
constexpr s32 kDaysString = 5;
constexpr s32 kBufSize = 66;

bool talked_today() { return (common_data.event.once_flags & kTalkedFlag) != 0; }

void aGHN_set_talk_info(Actor* a) {
    const s32 looks = mNpc_GetNpcLooks(a);
    // The first talk of the day tells why it came; later ones choose among three.
    if (!talked_today()) mDemo_Set_msg_num(12827 + 4 * looks);
    else mDemo_Set_msg_num(12828 + 4 * looks + static_cast<s32>(fqrand() * 3.0f));
}
void aGHN_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aGHN_set_talk_info); }

// "N days" since it moved out, as free string 0.
void aGHN_set_free_str() {
    u8 buf[kBufSize];
    std::memset(buf, mFont_SPACE, sizeof(buf));
    s32 days = lbRTC_GetIntervalDays(&Save_Get(return_animal).move_time, &common_data.time.now_time);
    if (days > kMaxDays) days = kMaxDays;
    if (days < 0) days = 0;
    const s32 len = mFont_UnintToString(buf, 4, static_cast<u32>(days), 4, 1, 0, 0);
    mString_Load_StringFromRom(buf + len, kBufSize - len, kDaysString);
    mMsg_Set_free_str(mMsg_Get_base_window_p(), 0, buf, mMsg_Get_Length_String(buf, kBufSize));
}

s32 aGHN_talk_init(Actor*, Game_play*) {
    common_data.event.once_flags |= kTalkedFlag;
    const s32 player = common_data.player_no;
    if (player >= 0 && player < 8) Save_Get(return_animal).talk_bits |= static_cast<u8>(1u << player);
    aGHN_set_free_str();
    mDemo_Set_ListenAble();
    return 1;
}

void aGHN_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aGHN_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aGHN_ct_data = {aGHN_actor_move, aGHN_actor_draw, 3, aGHN_talk_request,
                                  aGHN_talk_init,  aEVN_talk_end_chk, 0};

void aGHN_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aGHN_ct_data, nullptr)) return;
    if (talked_today()) Actor_delete(a);
}
void aGHN_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, kEvent); }
void aGHN_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aGHN_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

Actor_profile actor_profile_208 = {
    208, ACTOR_PART_NPC, 0, 0, 0, 3, {}, sizeof(Npc_actor),
    aGHN_actor_ct, aGHN_actor_dt, aGHN_actor_init, none_proc1, aGHN_actor_save,
};
