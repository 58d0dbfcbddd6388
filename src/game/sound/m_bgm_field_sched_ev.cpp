// The calendar's music outdoors: festival and contest music while an event
// runs, the new-year countdown in the last hour of the year, a minute of
// silence before midnight and the new-year music on 1 January. Each of the 24
// table entries keeps whether its condition holds and how close the player is
// to the event's block; the changes become fieldSchedEv requests on the music
// request stack. Main thread only.
#include "actors/actor_neighbours.h"
#include "frame/game.h"
#include "actors/m_actor.h"
#include "m_bgm_pscomp.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"

namespace {

constexpr u16 kNone = 0xFFFF;
constexpr u32 kMaskFull = 0x3FFFFFF;  // month to second
constexpr int kEntries = 24;

enum : s32 {
    kNow = 0x01,
    kWas = 0x02,
    kOutdoorsNow = 0x04,
    kOutdoorsWas = 0x08,
    kSilenceInBlock = 0x10,   // stood in the countdown block at 23:59:00
    kMidnightNear = 0x20,     // was near the countdown block at midnight
};

constexpr int kAttrNone = 3;  // no player or no block: never stored

struct SchedEntry {
    s16 event;  // -1: the rule does not use it
    u16 music;  // 0xFFFF: silence
    u8 kind;    // 0 everywhere, 1 the block and its four neighbours, 2 the block only
    u32 block_kind;
};

using SchedState = Bgm_sched_entry;
using RuleProc = void (*)(SchedState& st, const SchedEntry& e, Game* game, int edge);

const SchedEntry kTable[kEntries] = {
    {-1, kNone, 1, 0x8000}, {32, 55, 1, 0x8000}, {49, 53, 0, 0},      {66, 54, 0, 0},
    {20, 56, 1, 0x4},       {35, 27, 1, 0x4},    {43, 30, 1, 0x8000}, {56, 371, 1, 0x4},
    {13, 27, 1, 0x4},       {15, 28, 1, 0x4},    {12, 29, 1, 0x4},    {14, 60, 1, 0x4},
    {64, 31, 1, 0x8000},    {-1, 32, 1, 0x8000}, {-1, 33, 1, 0x8000}, {-1, 34, 1, 0x8000},
    {-1, 35, 1, 0x8000},    {-1, 57, 1, 0x8000}, {1, 59, 1, 0x4},     {-1, 373, 0, 0},
    {-1, 36, 0, 0},         {-1, 61, 0, 0},      {7, 369, 1, 0x4},    {37, 368, 1, 0x8000},
};

// Volume by kind and block attribute: 1 half, anything else full, 0 silent.
const u8 kVolumePattern[3][3] = {{2, 2, 2}, {0, 1, 2}, {0, 0, 2}};

constexpr u32 date(u32 month, u32 day, u32 h, u32 m, u32 s) {
    return (month << 22) | (day << 17) | (h << 12) | (m << 6) | s;
}
constexpr u32 kDec31_2300 = date(12, 31, 23, 0, 0);
constexpr u32 kDec31_2330 = date(12, 31, 23, 30, 0);
constexpr u32 kDec31_2350 = date(12, 31, 23, 50, 0);
constexpr u32 kDec31_2355 = date(12, 31, 23, 55, 0);
constexpr u32 kDec31_2359 = date(12, 31, 23, 59, 0);
constexpr u32 kJan1_0000 = date(1, 1, 0, 0, 0);
constexpr u32 kJan1_0001 = date(1, 1, 0, 1, 0);
constexpr u32 kJan1_0100 = date(1, 1, 1, 0, 0);
constexpr u32 kJan1_1800 = date(1, 1, 18, 0, 0);
constexpr u32 kJan2_0000 = date(1, 2, 0, 0, 0);

bool in_window(u32 t0, u32 t1) { return mBGMClock_range_time_check(&M_bgm, t0, t1, kMaskFull) != 0; }
bool passed(u32 t) { return mBGMClock_over_time_check(&M_bgm, t, kMaskFull) != 0; }
bool outdoors() { return mFI_CheckFieldData() && (mFI_GetFieldId() & 0xF000) == 0; }

void set_now(SchedState& st, bool on) {
    if (on)
        st.flags |= kNow;
    else
        st.flags &= ~kNow;
}

bool is_on(const SchedState& st) {
    return (st.flags & kNow) && (st.flags & kOutdoorsNow) && st.attr_now != 0;
}
bool was_on(const SchedState& st) {
    return (st.flags & kWas) && (st.flags & kOutdoorsWas) && st.attr_prev != 0;
}

}  // namespace

// The player's block, or 0 when there is none to be found.
static int mBGMFieldSchedEv_bl_attr_evdata_get(Game* game, s32* bx, s32* bz) {
    // Only a play scene with its field loaded has a player actor.
    if (game == nullptr || game->dlftbl_no != GAME_DLF_PLAY || !mFI_CheckFieldData()) return 0;
    Actor* player = get_player_actor_withoutCheck(reinterpret_cast<Game_play*>(game));
    if (player == nullptr) return 0;
    if (mFI_CheckPlayerWade(mFI_WADE_NONE) || mFI_CheckPlayerWade(mFI_WADE_END)) {
        xyz_t pos = player->world.position;
        s32 inform = M_bgm.force.inform_state;
        if (inform >= 3 && inform <= 6) {
            // An event is moving the player: where the next scene puts them.
            pos.x = common_data.event_start_pos[0];
            pos.y = common_data.event_start_pos[1];
            pos.z = common_data.event_start_pos[2];
        }
        return mFI_Wpos2BlockNum(bx, bz, pos) ? 1 : 0;
    }
    return mFI_GetNextBlockNum(bx, bz) ? 1 : 0;
}

// 0 away, 1 in a neighbouring block, 2 in the event's block (or everywhere
// for kind 0), 3 no player or no block.
static int mBGMFieldSchedEv_bl_attr_get(const SchedEntry& e, Game* game) {
    s32 px, pz;
    if (!mBGMFieldSchedEv_bl_attr_evdata_get(game, &px, &pz)) return kAttrNone;
    s32 ex, ez;
    if (e.kind == 0 || e.block_kind == 0 || !mFI_BlockKind2BkNum(&ex, &ez, e.block_kind)) return e.kind == 0 ? 2 : 0;
    if (px == ex && pz == ez) return 2;
    if (e.kind != 1) return 0;
    s32 dx = px > ex ? px - ex : ex - px, dz = pz > ez ? pz - ez : ez - pz;
    return dx + dz == 1 ? 1 : 0;
}

// ---- the rules: each sets or clears kNow

static void mBGMFieldSchedEv_Info_ev_now_set_standard(SchedState& st, const SchedEntry& e, Game*, int edge) {
    // A status change is only looked at in a frame that raised one.
    if (!edge && !(st.flags & kNow)) return;
    set_now(st, mEv_check_status(e.event, 1));
}

static void mBGMFieldSchedEv_Info_ev_now_set_Silence_0(SchedState& st, const SchedEntry& e, Game* game, int) {
    if (!in_window(kDec31_2359, kJan1_0000)) {
        st.flags &= ~kSilenceInBlock;
        set_now(st, false);
        return;
    }
    if ((st.flags & kOutdoorsNow) && passed(kDec31_2359) && mBGMFieldSchedEv_bl_attr_get(e, game) == 2)
        st.flags |= kSilenceInBlock;
    set_now(st, !(st.flags & kSilenceInBlock) || mEv_check_status(64, 8));
}

static void countdown(SchedState& st, u32 t0, u32 t1) { set_now(st, mEv_check_status(64, 1) && in_window(t0, t1)); }
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_1(SchedState& st, const SchedEntry&, Game*, int) {
    countdown(st, kDec31_2300, kDec31_2330);
}
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_2(SchedState& st, const SchedEntry&, Game*, int) {
    countdown(st, kDec31_2330, kDec31_2350);
}
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_3(SchedState& st, const SchedEntry&, Game*, int) {
    countdown(st, kDec31_2350, kDec31_2355);
}
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_4(SchedState& st, const SchedEntry&, Game*, int) {
    countdown(st, kDec31_2355, kJan1_0000);
}

// The first hour of the year: who was near the countdown block at midnight.
static bool midnight_near(SchedState& st, const SchedEntry& e, Game* game) {
    if (!in_window(kJan1_0000, kJan1_0100)) {
        st.flags &= ~kMidnightNear;
        return false;
    }
    if ((st.flags & kOutdoorsNow) && passed(kJan1_0000) && mBGMFieldSchedEv_bl_attr_get(e, game) != 0)
        st.flags |= kMidnightNear;
    else if ((st.flags & kMidnightNear) && mBGMFieldSchedEv_bl_attr_get(e, game) == 0)
        st.flags &= ~kMidnightNear;
    return true;
}
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_5(SchedState& st, const SchedEntry& e, Game* game, int) {
    bool inside = midnight_near(st, e, game);
    set_now(st, inside && (st.flags & kMidnightNear) && mEv_check_status(64, 1));
}
static void mBGMFieldSchedEv_Info_ev_now_set_CountDown_6(SchedState& st, const SchedEntry& e, Game* game, int) {
    bool inside = midnight_near(st, e, game);
    set_now(st, inside && !(st.flags & kMidnightNear) && mEv_check_status(64, 1));
}

static void mBGMFieldSchedEv_Info_ev_now_set_Hotaru(SchedState& st, const SchedEntry&, Game*, int) {
    set_now(st, in_window(kJan1_0000, kJan1_0100));
}
static void mBGMFieldSchedEv_Info_ev_now_set_NewYear01(SchedState& st, const SchedEntry&, Game*, int) {
    set_now(st, in_window(kJan1_0100, kJan1_1800));
}
static void mBGMFieldSchedEv_Info_ev_now_set_NewYear02(SchedState& st, const SchedEntry&, Game*, int) {
    set_now(st, in_window(kJan1_1800, kJan2_0000));
}

namespace {
const RuleProc kRules[kEntries] = {
    mBGMFieldSchedEv_Info_ev_now_set_Silence_0,   mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
    mBGMFieldSchedEv_Info_ev_now_set_CountDown_1, mBGMFieldSchedEv_Info_ev_now_set_CountDown_2,
    mBGMFieldSchedEv_Info_ev_now_set_CountDown_3, mBGMFieldSchedEv_Info_ev_now_set_CountDown_4,
    mBGMFieldSchedEv_Info_ev_now_set_CountDown_5, mBGMFieldSchedEv_Info_ev_now_set_CountDown_6,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_Hotaru,
    mBGMFieldSchedEv_Info_ev_now_set_NewYear01,   mBGMFieldSchedEv_Info_ev_now_set_NewYear02,
    mBGMFieldSchedEv_Info_ev_now_set_standard,    mBGMFieldSchedEv_Info_ev_now_set_standard,
};
}  // namespace

// ---- step 1: conditions and attributes

static void mBGMFieldSchedEv_Info_old_copy(SchedState& st) {
    st.flags = (st.flags & ~(kWas | kOutdoorsWas)) | ((st.flags & kNow) ? kWas : 0) |
               ((st.flags & kOutdoorsNow) ? kOutdoorsWas : 0);
    st.attr_prev = st.attr_now;
}

static void mBGMFieldSchedEv_Info_attr_now_set(SchedState& st, const SchedEntry& e, Game* game) {
    st.attr_now = 0;
    if ((st.flags & kNow) && (st.flags & kOutdoorsNow)) {
        int a = mBGMFieldSchedEv_bl_attr_get(e, game);
        if (a <= 2) st.attr_now = a;
    }
}

static void mBGMFieldSchedEv_info_set(Bgm_control* ctrl, Game* game) {
    int edge = mEv_check_status_edge(1);
    bool out = outdoors();
    for (int i = 0; i < kEntries; i++) {
        SchedState& st = ctrl->sched[i];
        mBGMFieldSchedEv_Info_old_copy(st);
        if (out)
            st.flags |= kOutdoorsNow;
        else
            st.flags &= ~kOutdoorsNow;
        kRules[i](st, kTable[i], game, edge);
        mBGMFieldSchedEv_Info_attr_now_set(st, kTable[i], game);
    }
}

// ---- step 2: requests

static void mBGMFieldSchedEv_Info_ps_delete(const SchedEntry& e, bool first) {
    mBGMPsComp_delete_ps_fieldSchedEv(e.music, 360);
    // The topmost event music going: the field music below fades back in.
    if (first && mBGMPsComp_execute_bgm_num_get() == e.music) mBGMPsComp_search_cf_set_field(e.music, 10);
}

static void mBGMFieldSchedEv_Info_ps_make(const SchedState& st, const SchedEntry& e, int index) {
    int entering = st.attr_now != 0 && st.attr_prev == 0;
    int half = kVolumePattern[e.kind][st.attr_now] == 1;
    int crossfade = mBGMPsComp_execute_bgm_num_get() >= 0;
    mBGMPsComp_make_ps_fieldSchedEv(e.music, entering, half, crossfade, index == 0 ? 2700 : 360,
                                    static_cast<u8>(index));
}

static void mBGMFieldSchedEv_Info_ps_volume_change(const SchedState& st, const SchedEntry& e) {
    u8 now = kVolumePattern[e.kind][st.attr_now], prev = kVolumePattern[e.kind][st.attr_prev];
    if (now != prev && now != 0 && prev != 0 && e.music != kNone)
        mBGMPsComp_volume_change_fieldSchedEv(e.music, 1, now == 1);
}

static void mBGMFieldSchedEv_ps_compose(Bgm_control* ctrl) {
    bool first = true;
    for (int i = 0; i < kEntries; i++) {
        const SchedState& st = ctrl->sched[i];
        bool on = is_on(st), was = was_on(st);
        if (was && !on) mBGMFieldSchedEv_Info_ps_delete(kTable[i], first);
        if (on && !was) mBGMFieldSchedEv_Info_ps_make(st, kTable[i], i);
        if (on && was) mBGMFieldSchedEv_Info_ps_volume_change(st, kTable[i]);
        if (was) first = false;
    }
}

// ---- step 3: the time signal keeps quiet at the countdown's midnight

static void mBGMFieldSchedEv_sp_flag(Bgm_control* ctrl) {
    if ((is_on(ctrl->sched[16]) || is_on(ctrl->sched[17])) && in_window(kJan1_0000, kJan1_0001))
        mBGMTime_new_year_ev_flag_set();
    else
        mBGMTime_new_year_ev_flag_clr();
}

void mBGMFieldSchedEv_ct(Bgm_control* ctrl) {
    for (auto& st : ctrl->sched) st = {};
}

void mBGMFieldSchedEv_move(Bgm_control* ctrl, Game* game) {
    mBGMFieldSchedEv_info_set(ctrl, game);
    mBGMFieldSchedEv_ps_compose(ctrl);
    mBGMFieldSchedEv_sp_flag(ctrl);
}
