// The April-fool control (see ac_aprilfool_control.h).
//
// The saved area holds one 16-bit word of told marks per resident player,
// a bit per row of the joke table. The area carries the date it was taken
// on; an area left from another year's April-fool day is cleared before it
// is read. When every saved area is taken the marks are kept for the run
// instead, so a joke is still told only once.
#include "ac_aprilfool_control.h"

#include "ac_event_ctrl_log.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "pc_data_objects.h"

#include <cstddef>
#include <cstring>

aAPC_joke aAPC_jokes[aAPC_JOKE_NUM] = {
    {0xD008, -1},     // every shop clerk
    {0xD00D, -1}, {0xD00E, -1}, {0xD010, -1}, {0xD011, -1},
    {0xD06D, 15280},  // the curator
    {0xD070, -1}, {0xD071, -1}, {0xD072, -1},
    {0xD003, -1},     // the post office clerk, by day
    {0xD012, -1},     // and by night
};
PC_DATA_OBJECT(aAPC_jokes);

namespace {

constexpr s32 kResidents = PLAYER_NUM;
u16 l_fallback[kResidents];
lbRTC_ymd l_fallback_day = {0, 0, 0};

bool same_day(const lbRTC_ymd& a, const lbRTC_time& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The told marks of the current player, or null for a visitor.
u16* marks() {
    const s32 player = common_data.player_no;
    if (player < 0 || player >= kResidents) return nullptr;
    const lbRTC_time& now = common_data.time.now_time;
    if (u8* data = mEv_reserve_save_area(aAPC_EVENT, 0)) {
        mEv_save_area* area = reinterpret_cast<mEv_save_area*>(data - offsetof(mEv_save_area, data));
        if (!same_day(area->start, now)) {
            std::memset(area->data, 0, sizeof(area->data));
            area->start = {now.year, now.month, now.day};
        }
        return reinterpret_cast<u16*>(data) + player;
    }
    if (!same_day(l_fallback_day, now)) {
        std::memset(l_fallback, 0, sizeof(l_fallback));
        l_fallback_day = {now.year, now.month, now.day};
    }
    return &l_fallback[player];
}

// The row of a character with a joke, -1 none.
s32 row_of(u16 npc_id) {
    for (s32 i = 0; i < aAPC_JOKE_NUM; i++) {
        if (aAPC_jokes[i].npc_id == npc_id && aAPC_jokes[i].msg >= 0) return i;
    }
    return -1;
}

void aAPC_actor_ct(Actor* actor, Game_play*) {
    Aprilfool_Control_actor* a = reinterpret_cast<Aprilfool_Control_actor*>(actor);
    a->clip = {aAPC_talk_chk_proc, aAPC_talk_set_proc, aAPC_get_msg_num_proc};
    CLIP(CLIP_APRILFOOL) = &a->clip;
    aEvCtrl_log_made(aAPC_PROFILE_ID, aAPC_EVENT);
}

void aAPC_actor_dt(Actor* actor, Game_play*) {
    Aprilfool_Control_actor* a = reinterpret_cast<Aprilfool_Control_actor*>(actor);
    if (CLIP(CLIP_APRILFOOL) == &a->clip) CLIP(CLIP_APRILFOOL) = nullptr;
    aEvCtrl_log_removed(aAPC_PROFILE_ID);
}

// It only answers its clip; a null move would remove it.
void aAPC_actor_move(Actor*, Game_play*) {}

}  // namespace

s32 aAPC_talk_chk_proc(u16 npc_id) {
    const s32 row = row_of(npc_id);
    if (row < 0) return 1;
    const u16* m = marks();
    if (m == nullptr) return 1;
    return (*m >> row) & 1;
}

void aAPC_talk_set_proc(u16 npc_id) {
    const s32 row = row_of(npc_id);
    if (row < 0) return;
    if (u16* m = marks()) *m = static_cast<u16>(*m | (1u << row));
}

s32 aAPC_get_msg_num_proc(u16 npc_id, s32 mark) {
    const s32 row = row_of(npc_id);
    if (row < 0) return -1;
    if (mark == 1) aAPC_talk_set_proc(npc_id);
    return aAPC_jokes[row].msg;
}

Actor_profile actor_profile_120 = {
    aAPC_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Aprilfool_Control_actor), aAPC_actor_ct, aAPC_actor_dt, aAPC_actor_move, nullptr, nullptr,
};
