// The music controllers: each frame they decide which music requests the
// scene needs (hourly field music, rooms and shops, demo scenes, the island
// and first-job music, the silence around the time signal) and push them into
// the music request stack.
#include "frame/game_neighbours.h"
#include "m_bgm_pscomp.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "villagers/m_town_tune.h"
#include "s_audio.h"

// From the shop and player subsystems.
s32 mSP_force_opend(void);
s32 mSP_GetShopCloseTime_Bgm(void);
s32 mPlib_get_player_actor_main_index(void);

namespace {

constexpr u16 kNone = 0xFFFF;
// Masks cut a packed time down to the part being compared: kMaskMS keeps minute and second, so a
// check repeats hourly, and kMaskHMS adds the hour, so it repeats daily.
constexpr u32 kMaskMS = 0xFFF;
constexpr u32 kMaskHMS = 0x1FFFF;

Bgm_control& bgm() { return M_bgm; }

u32 hms(u32 h, u32 m, u32 s) { return ((h & 0x1F) << 12) | ((m & 0x3F) << 6) | (s & 0x3F); }

// The top four bits of the field id give the kind of scene: 0 is outdoors, and mBGM_init sends
// whatever is neither outdoors nor a room kind to the demo controller.
s32 scene_kind() { return mFI_GetFieldId() & 0xF000; }
bool outdoors() { return mFI_CheckFieldData() && scene_kind() == 0; }
bool is_room_kind(s32 kind) { return kind == 0x3000 || kind == 0x4000 || kind == 0x6000; }
// Keep these ids in step with the ones that use mBGMRoom_make_scene_bgm_shop_get: the closing
// times it compares against are computed for these ids alone.
bool is_shop(s32 id) { return id == 0x3001 || (id >= 0x3006 && id <= 0x3009); }

void time_move_wait(Bgm_control* ctrl);
void time_move_change(Bgm_control* ctrl);

}  // namespace

// ---- clock

u32 mBGMClock_pack(const lbRTC_time* t) {
    // Larger units sit in higher bits, so packed times compare as plain integers. 19:30:05 packs
    // its time part as 19*4096 + 30*64 + 5 = 79749. The year is left out, so checks must cope with
    // wrapping.
    return (t->sec & 0x3Fu) | ((t->min & 0x3Fu) << 6) | ((t->hour & 0x1Fu) << 12) | ((t->day & 0x1Fu) << 17) |
           ((t->month & 0xFu) << 22);
}
void mBGMClock_ct(Bgm_control* ctrl) {
    // With both samples equal, mBGMClock_over_time_check finds no crossing until the clock has
    // moved.
    ctrl->clock.now = ctrl->clock.prev = mBGMClock_pack(&common_data.time.now_time);
}
void mBGMClock_now_set(Bgm_control* ctrl) {
    ctrl->clock.prev = ctrl->clock.now;
    ctrl->clock.now = mBGMClock_pack(&common_data.time.now_time);
}
int mBGMClock_after_time_check(const Bgm_control* ctrl, u32 t, u32 mask) {
    return (ctrl->clock.now & mask) >= (t & mask);
}
// True in the frame where the clock reaches or passes t, that is, t lies after prev and up to now.
// A smaller now is taken as a wrap: with kMaskMS, going from 59:59 to 00:00 gives prev 3835 and
// now 0, so t = 0 counts as crossed.
int mBGMClock_over_time_check(const Bgm_control* ctrl, u32 t, u32 mask) {
    u32 now = ctrl->clock.now & mask, prev = ctrl->clock.prev & mask;
    t &= mask;
    if (now >= prev) return prev < t && t <= now;
    return prev < t || t <= now;
}
// The start is included and the end is not. An end below the start means the window wraps past
// zero; equal ends give an empty window.
int mBGMClock_range_time_check(const Bgm_control* ctrl, u32 t0, u32 t1, u32 mask) {
    u32 now = ctrl->clock.now & mask;
    t0 &= mask;
    t1 &= mask;
    if (t1 >= t0) return t0 <= now && now < t1;
    return now >= t0 || now < t1;
}

// ---- request setters

void mBGMTime_new_year_ev_flag_set(void) { bgm().time.new_year_flag = 1; }
void mBGMTime_new_year_ev_flag_clr(void) { bgm().time.new_year_flag = 0; }
void mBGMDemo_scene_bgm_make_req(void) { bgm().demo.make_req = 1; }
void mBGMDemo_scene_bgm_delete_req(void) { bgm().demo.delete_req = 1; }
void mBGMRoom_scene_bgm_make_req(void) { bgm().room.make_req = 1; }
void mBGMRoom_scene_bgm_delete_req(void) { bgm().room.delete_req = 1; }
void mBGMFieldNorm_make_req(void) { bgm().norm.make_req = 1; }
void mBGMFieldNorm_delete_req(void) { bgm().norm.delete_req = 1; }

// ---- force

static void _mBGMForce_room_nonstop_start(void) { bgm().force.room_nonstop_state = 1; }
void mBGMForce_room_nonstop_start(void) { _mBGMForce_room_nonstop_start(); }
void mBGMForce_inform_start(void) { bgm().force.inform_state = 1; }
void mBGMForce_inform_end(void) { bgm().force.inform_state = 5; }
int mBGMForce_wipe_ps_make_permit(void) { return bgm().force.room_nonstop_state == 0; }

// inform_state runs 1, 2, 3, 4 for the start and 5, 6, 7, 0 for the end. The steps 2 to 3 and 6 to
// 7 belong to mBGMForce_cleanup, so 3 and 7 mark the scene change itself and last until this
// function next runs.
static void mBGMForce_move(Bgm_control* ctrl) {
    auto& f = ctrl->force;
    switch (f.inform_state) {
        case 1:
            // With an outdoor field loaded the state stays at 1: neither the wipe nor inform_flag
            // is set until the scene is of another kind.
            if (!mFI_CheckFieldData() || scene_kind() != 0) {
                f.inform_flag = 1;
                mBGMPsComp_make_ps_wipe(405);
                f.inform_state = 2;
            }
            break;
        case 3: f.inform_state = 4; break;
        case 5:
            if (f.inform_flag) mBGMPsComp_make_ps_wipe(585);
            f.inform_state = 6;
            break;
        case 7:
            f.inform_state = 0;
            f.inform_flag = 0;
            break;
        default: break;
    }
    // The same pattern in short: 1 becomes 2 here, cleanup turns 2 into 3, and the next pass here
    // returns it to 0. The hold therefore covers a single scene change.
    if (f.room_nonstop_state == 1)
        f.room_nonstop_state = 2;
    else if (f.room_nonstop_state == 3)
        f.room_nonstop_state = 0;
}

static void mBGMForce_cleanup(Bgm_control* ctrl) {
    auto& f = ctrl->force;
    if (f.inform_state == 2) f.inform_state = 3;
    else if (f.inform_state == 6) f.inform_state = 7;
    if (f.room_nonstop_state == 2) f.room_nonstop_state = 3;
}

// ---- demo

static void mBGMDemo_make_scene_bgm(Bgm_control* ctrl) {
    // kNone means no demo music is held. A make request while one is held does nothing, so the
    // music is not requested twice.
    if (ctrl->demo.element.bgm_num != kNone || !mFI_CheckFieldData()) return;
    u16 num;
    switch (mFI_GetFieldId()) {
        case 0x5000:
        case 0x5001: num = 42; break;
        case 0x5002: num = common_data.save.save.scene_no == 34 ? 46 : 43; break;
        case 0x5003: num = 123; break;
        default: return;
    }
    mBGMElem_default_set(&ctrl->demo.element);
    ctrl->demo.element.bgm_num = num;
    mBGMPsComp_make_ps_demo(num, 360);
}

static void mBGMDemo_delete_scene_bgm(Bgm_control* ctrl) {
    if (ctrl->demo.element.bgm_num == kNone) return;
    mBGMPsComp_delete_ps_demo(ctrl->demo.element.bgm_num, 360);
    ctrl->demo.element.bgm_num = kNone;
}

static void mBGMDemo_move(Bgm_control* ctrl) {
    // Delete goes before make so that both requests in one frame replace the music. The other way
    // round, make would be refused because a number is still held, and delete would then leave
    // nothing.
    if (ctrl->demo.delete_req) mBGMDemo_delete_scene_bgm(ctrl);
    if (ctrl->demo.make_req) mBGMDemo_make_scene_bgm(ctrl);
    ctrl->demo.make_req = ctrl->demo.delete_req = 0;
}

// ---- room

static u16 mBGMRoom_make_scene_bgm_shop_get(const Bgm_control* ctrl, u16 early, u16 late) {
    // A forced opening wins over the time of day and gives the same music in every shop.
    if (mSP_force_opend()) return 126;
    if (!mEv_CheckRealArbeit() && mBGMClock_after_time_check(ctrl, ctrl->room.close_bgm_time, kMaskHMS))
        return late;
    return early;
}

static void mBGMRoom_make_scene_bgm(Bgm_control* ctrl) {
    if (ctrl->room.element.bgm_num != kNone || !mFI_CheckFieldData()) return;
    s32 id = mFI_GetFieldId();
    u16 num;
    u8 hour = common_data.time.now_time.hour;
    // Room kinds 0x4000 and 0x6000 match no id in this chain, so they return without a request and
    // leave the element unchanged.
    if (id == 0x3001) num = mBGMRoom_make_scene_bgm_shop_get(ctrl, 44, 79);
    else if (id == 0x3002) num = 25;
    // At night: before 7:00 or from 19:00.
    else if (id == 0x3003) num = (hour < 7 || hour >= 19) ? 62 : 41;
    else if (id == 0x3004) num = 45;
    else if (id == 0x3005) num = 26;
    else if (id == 0x3006) num = mBGMRoom_make_scene_bgm_shop_get(ctrl, 37, 80);
    else if (id == 0x3007) num = mBGMRoom_make_scene_bgm_shop_get(ctrl, 38, 81);
    else if (id == 0x3008 || id == 0x3009) num = mBGMRoom_make_scene_bgm_shop_get(ctrl, 39, 82);
    else if (id == 0x300A) num = 77;
    else if (id >= 0x300B && id <= 0x300F) num = 88;
    else if (id == 0x3010) num = 89;
    else if (id == 0x3011) num = 90;
    else if (id == 0x3012) num = 372;
    else if (id == 0x3013) num = 375;
    else return;
    mBGMElem_default_set(&ctrl->room.element);
    ctrl->room.element.bgm_num = num;
    mBGMPsComp_make_ps_room(num, 360);
}

static void mBGMRoom_delete_scene_bgm(Bgm_control* ctrl) {
    if (ctrl->room.element.bgm_num == kNone) return;
    mBGMPsComp_delete_ps_room(ctrl->room.element.bgm_num, 360);
    ctrl->room.element.bgm_num = kNone;
}

static void mBGMRoom_shop_close_time_set(Bgm_control* ctrl) {
    if (!mFI_CheckFieldData() || !is_shop(mFI_GetFieldId())) return;
    // Minutes and seconds start at zero, so both times count back from the full hour. Closing at
    // 22 gives 21:55:00 for the music change and 21:54:55 for the start of the quiet.
    lbRTC_time t = {};
    t.hour = static_cast<u8>(mSP_GetShopCloseTime_Bgm());
    lbRTC_Sub_mm(&t, 5);
    ctrl->room.close_bgm_time = hms(t.hour, t.min, t.sec);
    lbRTC_Sub_ss(&t, 5);
    ctrl->room.close_quiet_time = hms(t.hour, t.min, t.sec);
}

// Returns true in the one frame that crosses close_bgm_time. The quiet request covers the five
// seconds before it, and close_quiet_flag makes sure it is made and deleted once. Leaving the shop
// also ends the window, so the quiet does not outlive the visit.
static int mBGMRoom_shop_close_check(Bgm_control* ctrl) {
    bool quiet = false, passed = false;
    if (mFI_CheckFieldData() && is_shop(mFI_GetFieldId()) && !mEv_CheckRealArbeit()) {
        quiet = mBGMClock_range_time_check(ctrl, ctrl->room.close_quiet_time, ctrl->room.close_bgm_time, kMaskHMS);
        passed = mBGMClock_over_time_check(ctrl, ctrl->room.close_bgm_time, kMaskHMS);
    }
    if (quiet && !ctrl->room.close_quiet_flag) {
        mBGMPsComp_make_ps_quietRoom(5086);
        ctrl->room.close_quiet_flag = 1;
    } else if (!quiet && ctrl->room.close_quiet_flag) {
        mBGMPsComp_delete_ps_quietRoom();
        ctrl->room.close_quiet_flag = 0;
    }
    return passed;
}

static void mBGMRoom_move(Bgm_control* ctrl) {
    // Raising both requests at the crossing swaps the music: in shop 0x3006, 37 is deleted and the
    // make step, now past close_bgm_time, picks 80.
    if (mBGMRoom_shop_close_check(ctrl)) ctrl->room.make_req = ctrl->room.delete_req = 1;
    if (ctrl->room.delete_req) mBGMRoom_delete_scene_bgm(ctrl);
    if (ctrl->room.make_req) mBGMRoom_make_scene_bgm(ctrl);
    ctrl->room.make_req = ctrl->room.delete_req = 0;
}

// ---- time signal

static int mBGMTime_silent_check(const Bgm_control* ctrl) {
    if (ctrl->time.new_year_flag || mCD_castingoff_mura_chk()) return 0;
    // The masked window wraps over the hour, from 3828 (59:52) to 16 (00:16), so each hour has 24
    // seconds of silence.
    return mBGMClock_range_time_check(ctrl, hms(0, 59, 52), hms(0, 0, 16), kMaskMS);
}

static void mBGMTime_signal_melody(Bgm_control* ctrl) {
    // These tests drop just the melody; time_move_change still ends the silence by its own check.
    if (mEv_CheckFirstIntro() || mEv_CheckTitleDemo() == -9 || !mFI_CheckFieldData() ||
        scene_kind() == 0x5000 || ctrl->time.new_year_flag)
        return;
    s32 action = mPlib_get_player_actor_main_index();
    if (action >= 114 && action <= 119) return;
    mMld_GetMelody(ctrl->time.melody);
    sAdo_Inst(mFI_CheckInIsland() ? 0xFE : 0xFF, ctrl->time.melody);
}

namespace {
void time_move_wait(Bgm_control* ctrl) {
    if (mBGMTime_silent_check(ctrl)) {
        mBGMPsComp_make_ps_time();
        ctrl->time.proc = time_move_change;
    }
}
void time_move_change(Bgm_control* ctrl) {
    // The melody test comes before the end-of-silence test, so a frame that jumps from 59:58 to
    // 00:20 still plays the melody before the silence is removed.
    if (mBGMClock_over_time_check(ctrl, 0, kMaskMS)) mBGMTime_signal_melody(ctrl);
    if (!mBGMTime_silent_check(ctrl)) {
        mBGMPsComp_delete_ps_time();
        ctrl->time.proc = time_move_wait;
    }
}
}  // namespace

// ---- field sudden events

static void mBGMFieldSuddenEv_move(Bgm_control* ctrl) {
    auto& s = ctrl->sudden;
    // Requests follow changes between the two flag sets, bit i matching kMusic[i]. Going indoors
    // leaves now_flags at 0, which deletes whatever was on; coming back out makes it again.
    s.prev_flags = s.now_flags;
    s.now_flags = 0;
    if (outdoors()) {
        if (mFI_CheckInJustIslandOutdoor()) s.now_flags |= 1;
        if (mEv_CheckFirstJob()) s.now_flags |= 4;
    }
    static const u16 kMusic[3] = {376, kNone, 52};
    for (int i = 0; i < 3; i++) {
        bool was = (s.prev_flags >> i) & 1, is = (s.now_flags >> i) & 1;
        if (was && !is) mBGMPsComp_delete_ps_fieldSuddenEv(kMusic[i], 360);
        if (!was && is) mBGMPsComp_make_ps_fieldSuddenEv(kMusic[i], 360, static_cast<u8>(i));
    }
}

// ---- normal field music

static u16 mBGMFieldNorm_bgm_num_get(int hour) {
    static const u16 kHourly[24] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                    13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    // Hour 0 gives music 1 and hour 23 gives 24; the remainder keeps the index inside the table.
    return kHourly[hour % 24];
}

static void mBGMFieldNorm_move(Bgm_control* ctrl) {
    auto& n = ctrl->norm;
    // On the hour the music is replaced: at 14:00:00, 14 is deleted and 15 made. Indoors the
    // change is skipped, since the make request on returning outdoors reads the current hour.
    if (mBGMClock_over_time_check(ctrl, 0, kMaskMS) && outdoors()) n.make_req = n.delete_req = 1;
    if (n.delete_req && n.element.bgm_num != kNone) {
        mBGMPsComp_delete_ps_fieldNorm(n.element.bgm_num, n.element.stop_fade);
        n.element.bgm_num = kNone;
    }
    if (n.make_req && n.element.bgm_num == kNone) {
        mBGMElem_default_set(&n.element);
        n.element.bgm_num = mBGMFieldNorm_bgm_num_get(common_data.time.now_time.hour);
        mBGMPsComp_make_ps_fieldNorm(n.element.bgm_num, 360);
    }
    // Requests last one frame even when they had no effect, so a refused make does not fire later.
    n.make_req = n.delete_req = 0;
}

// ---- the framework's entry points

static void controllers_ct(Bgm_control* ctrl) {
    // Shared by mBGM_ct and mBGM_reset. It forgets the held numbers without deleting their
    // requests, so a caller with music in the stack must mark that first.
    mBGMElem_default_set(&ctrl->demo.element);
    ctrl->demo.make_req = ctrl->demo.delete_req = 0;
    mBGMElem_default_set(&ctrl->room.element);
    ctrl->room.make_req = ctrl->room.delete_req = ctrl->room.close_quiet_flag = 0;
    ctrl->room.close_quiet_time = ctrl->room.close_bgm_time = 0;
    ctrl->time.proc = time_move_wait;
    ctrl->time.new_year_flag = 0;
    ctrl->sudden = {};
    mBGMFieldSchedEv_ct(ctrl);
    mBGMElem_default_set(&ctrl->norm.element);
    ctrl->norm.make_req = ctrl->norm.delete_req = 0;
    ctrl->force = {};
}

void mBGM_ct(void) {
    mBGMClock_ct(&M_bgm);
    controllers_ct(&M_bgm);
    mBGMPsComp_ct(&M_bgm.Bgm_pscomp);
}

void mBGM_init(void) {
    Bgm_control* ctrl = &M_bgm;
    mBGMPsComp_delete_ps_wipe();
    if (!mFI_CheckFieldData()) return;
    s32 kind = scene_kind();
    const auto& f = ctrl->force;
    if (kind == 0) {
        if (mEv_CheckTitleDemo() > 0) {
            mBGMPsComp_make_ps_demo(70, 360);
            return;
        }
        // Ending an inform that never set inform_flag skips this request at state 7. mBGM_cleanup
        // skips the delete by the same test, so the field music carries on across the scene
        // change.
        if (!((f.inform_state == 3 || f.inform_state == 7) && !f.inform_flag)) mBGMFieldNorm_make_req();
        // This quiet is paired with the delete in mBGM_cleanup, which comes when the scene is left
        // at state 7.
        if (f.inform_state == 3 && f.inform_flag) mBGMPsComp_make_ps_quiet(360);
    } else if (is_room_kind(kind)) {
        // At state 3 the previous room's music was not deleted either, so it plays on, and the
        // closing times already stored stay in force.
        if (f.room_nonstop_state != 3) {
            mBGMRoom_shop_close_time_set(ctrl);
            mBGMRoom_scene_bgm_make_req();
        }
    } else {
        mBGMDemo_scene_bgm_make_req();
    }
}

void mBGM_cleanup(void) {
    Bgm_control* ctrl = &M_bgm;
    // This must come first: the tests below look for states 3 and 7, which it sets from 2 and 6.
    mBGMForce_cleanup(ctrl);
    if (!mFI_CheckFieldData()) return;
    s32 kind = scene_kind();
    const auto& f = ctrl->force;
    if (kind == 0) {
        if (mEv_CheckTitleDemo() > 0) {
            mBGMPsComp_delete_ps_demo(70, 360);
            return;
        }
        if (!((f.inform_state == 3 || f.inform_state == 7) && !f.inform_flag)) mBGMFieldNorm_delete_req();
        if (f.inform_state == 7 && f.inform_flag) mBGMPsComp_delete_ps_quiet();
    } else if (is_room_kind(kind)) {
        if (f.room_nonstop_state != 3) mBGMRoom_scene_bgm_delete_req();
    } else {
        mBGMDemo_scene_bgm_delete_req();
    }
}

void mBGM_reset(void) {
    Bgm_pscomp* ps = &M_bgm.Bgm_pscomp;
    for (int i = 0; i < ps->ps_num; i++) {
        // Entries are flagged rather than removed, so ps_num and the order of the stack do not
        // change during the loop.
        ps->ps[i].flags |= mBGM_FLAG_DELETE;
        ps->ps[i].element.stop_fade = 360;
    }
    if (ps->fishing_state != 0) mBGMPsComp_volume_fishing_end();
    if (ps->insects_state != 0) mBGMPsComp_volume_collect_insects_end();
    if (ps->talk_state != 0) mBGMPsComp_volume_talk_end();
    if (ps->boat_state != 0) mBGMPsComp_volume_boat_end();
    if (ps->pause_state != 0) mBGMPsComp_pause(5);
    // The controllers now hold no music, matching the stack marked for deletion. The clock samples
    // are kept.
    controllers_ct(&M_bgm);
}

static void mBGM_weather_set(void) {
    s16 w = common_data.weather;
    // Clamped to 0 to 3 before the cast; a negative value would otherwise turn into a large
    // unsigned one.
    sAdo_Tenki(static_cast<u8>(w >= 4 ? 3 : (w < 0 ? 0 : w)));
}

void mBGM_main(Game* game) {
    Bgm_control* ctrl = &M_bgm;
    // The clock is sampled once, ahead of the controllers, so they all see the same crossing in
    // the same frame. A second call would lose it.
    mBGMClock_now_set(ctrl);
    mBGMDemo_move(ctrl);
    mBGMRoom_move(ctrl);
    mBGMFieldSuddenEv_move(ctrl);
    // This has to run before time.proc: it sets or clears new_year_flag, which stops the time
    // signal and its silence in that same frame.
    mBGMFieldSchedEv_move(ctrl, game);
    mBGMFieldNorm_move(ctrl);
    if (ctrl->time.proc == nullptr) ctrl->time.proc = time_move_wait;
    ctrl->time.proc(ctrl);
    // Runs after the controllers above, so the stack already has this frame's deletes and makes.
    mBGM_main_control(ctrl);
    mBGMForce_move(ctrl);
    mBGM_weather_set();
}
