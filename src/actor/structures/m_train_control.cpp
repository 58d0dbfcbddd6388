// The train control. Train_data lives through every scene change; only the
// train actors come and go with the scenes, so everything the train does is
// decided here, once per play frame.
#include "m_train_control.h"

#include "ac_structure.h"
#include "actor/controls/ac_arrival.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

Actor* get_player_actor_withoutCheck(Game_play* play);

// Both sound hooks may be null; the callers test them first.
void (*mTRC_status_trg)(u8 status) = sAdos_KishaStatusTrg;
void (*mTRC_status_level)(s32, u16, s32, u16, f32, f32, f32) = sAdos_KishaStatusLevel;

// 00:19:00 and every hour after it up to 24:19:00: the entry after midnight
// lets a search from any time of day end inside the table.
const u32 mTRC_time_table[mTRC_TIMETABLE_NUM] = {
    1140,  4740,  8340,  11940, 15540, 19140, 22740, 26340, 29940, 33540, 37140, 40740, 44340,
    47940, 51540, 55140, 58740, 62340, 65940, 69540, 73140, 76740, 80340, 83940, 87540,
};

namespace {

// The two sound sources; any two distinct identities that stay put will do.
constexpr s32 kLocoSoundId = 1;
constexpr s32 kCarSoundId = 2;

// Braking ends below this speed instead of at an exact zero, and the speed is then set to 0.
constexpr f32 kStopSpeed = 0.008f;
constexpr f32 kFastSpeed = 6.0f;
constexpr f32 kPlatformSpeed = 2.0f;
constexpr u8 kDoorsOpenFrames = 48;
constexpr u8 kDoorsCloseFrames = 84;
constexpr u8 kStartOffFrames = 180;
// Added to depart_time once the doors have opened. With kLeadSeconds, the 00:19:00 train starts in
// at 890 and may leave from 890 + 310 = 1200, which is 00:20:00.
constexpr s32 kStandSeconds = 310;  // a stopped train may leave this long after its arrival time
constexpr s32 kLeadSeconds = 250;   // a scheduled train starts this long before its timetable time
// The demo's depart_time is set this far in the past, so after kStandSeconds is added the train
// may leave from 20 seconds after the demo began.
constexpr s32 kDemoLeadSeconds = 290;
constexpr s32 kDaySeconds = 86400;

Train_data& train() { return common_data.train_data; }

s32 now_of_day() {
    const lbRTC_time& t = common_data.time.now_time;
    return t.hour * 3600 + t.min * 60 + t.sec;
}

f32 track_height() { return mRF_CheckFieldStep3() ? 300.0f : 180.0f; }

// Raising train_setup asks mTRC_trainSet to put the locomotive and car at the new position.
void place(f32 x) {
    common_data.train_setup = 1;
    train().pos = xyz_t{x, track_height(), mTRC_TRACK_Z};
}

// Stays at 0 instead of wrapping round to 255, which would hold up the state waiting for it.
void count_down(u8* counter) {
    if (*counter != 0) (*counter)--;
}

s32 block_x_of(f32 x, f32 z) {
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, xyz_t{x, 0.0f, z});
    return bx;
}

Actor* find_structure(Game_play* play, u16 item) {
    return Actor_info_fgName_search(&play->actor_info, item, ACTOR_PART_ITEM);
}

// The locomotive or the car at x: moved there when it exists, else made.
Actor* place_actor(Game_play* play, Structure_clip* clip, u16 item, f32 x) {
    Actor* actor = find_structure(play, item);
    if (actor != nullptr) {
        xyz_t pos = {x, 0.0f, mTRC_TRACK_Z};
        // An existing actor takes its height from the ground below it, not from the track height
        // kept in Train_data.
        pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, 0.0f);
        actor->world.position = pos;
        return actor;
    }
    if (clip->setupActor_proc == nullptr) return nullptr;
    return clip->setupActor_proc(play, item, -1, x, mTRC_TRACK_Z);
}

}  // namespace

void mTRC_init(void) {
    Train_data& t = train();
    t.depart_time = mTRC_get_depart_time();
    t.request = 0;
    t.cleared_byte = 0;
    t.hold = 0;
    t.hold_request = 0;
    t.standing = 0;
    t.state = mTRC_STATE_NONE;
    t.counter = 0;
    t.speed = 0.0f;
    t.pos = xyz_t{0.0f, 0.0f, 0.0f};
    common_data.train_arrival_signal = 0;
    common_data.train_setup = 0;
}

// Title demo values 0, 1 and -9 let the train run; others freeze it, as do item_info_kind 2 and 3.
s32 mTRC_go_process(void) {
    const s32 demo = mEv_CheckTitleDemo();
    if (demo != 0 && demo != 1 && demo != -9) return 0;
    return common_data.item_info_kind != 2 && common_data.item_info_kind != 3;
}

void mTRC_move(Game_play* play) {
    // Cleared ahead of the early return, so the signal lasts until the next call even if the train
    // is then frozen. The order below matters: the schedule may restart the train, the control
    // moves it, and the actors are placed from the result.
    common_data.train_arrival_signal = 0;
    if (play == nullptr || !mTRC_go_process() || get_player_actor_withoutCheck(play) == nullptr) return;
    mTRC_trainControl(play, mTRC_schedule(play));
    mTRC_trainSet(play);
}

// Finds the first entry not before now and takes off the lead. At 06:00:00, 21600 leads to 22740
// and so 22490. At 00:16:00 the result is 890, already past, so a train may start at once. After
// 23:19:00 the result is 87290, beyond the day's end, and mTRC_trainControl takes a day off when
// the date changes. It also records today's date for that test.
s32 mTRC_get_depart_time(void) {
    const u32 now = (u32)now_of_day();
    u32 time = mTRC_time_table[mTRC_TIMETABLE_NUM - 1];
    for (u32 entry : mTRC_time_table) {
        if (entry >= now) {
            time = entry;
            break;
        }
    }
    train().day = common_data.time.now_time.day;
    return (s32)(time - kLeadSeconds);
}

// Until the train stops, depart_time is when it should start in; mTRC_trainControl then turns it
// into the time it may leave.
s32 mTRC_time_check(void) { return (u32)now_of_day() >= (u32)train().depart_time; }

// With hold at 0 the train leaves by the clock. depart_time is kept as the timetable set it, since
// the leaving time is counted from it.
void mTRC_norm_init(void) {
    place(mTRC_START_X);
    train().state = mTRC_STATE_FAST_IN;
    train().speed = 0.0f;
    train().hold = 0;
    train().hold_request = 0;
}

// hold and hold_request start equal at 1, so the clock cannot send the train off; it stands until
// hold_request changes.
void mTRC_call_init(void) {
    place(mTRC_CALL_X);
    train().state = mTRC_STATE_SLOW_IN;
    train().speed = 0.0f;
    train().hold = 1;
    train().hold_request = 1;
}

void mTRC_demo_init(void) {
    place(mTRC_DEMO_X);
    train().state = mTRC_STATE_SLOW_IN;
    train().speed = kPlatformSpeed;
    train().hold = 0;
    train().hold_request = 0;
    train().depart_time = now_of_day() - kDemoLeadSeconds;
    train().day = common_data.time.now_time.day;
}

// Puts the train straight into the standing state, held, with no run in and no arrival trigger.
void mTRC_mati_init(void) {
    place(mTRC_STAND_X);
    train().state = mTRC_STATE_STANDING;
    train().hold = 1;
    train().hold_request = 1;
    train().standing = 1;
}

// True in the player's block and in the ones directly to its left and right; a different row fails
// even when it is next to it.
s32 aTRC_area_check(Game_play* play, xyz_t pos) {
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, pos);
    const s32 dx = bx - (s32)play->block_table.block_x;
    return bz == (s32)play->block_table.block_z && dx >= -1 && dx <= 1;
}

// Returns the trigger for mTRC_trainControl, or -1 for none. Several tests compare states by
// order, so the states from FAST_IN to STANDING must stay together with the leaving ones after
// them.
s32 mTRC_schedule(Game_play* play) {
    Train_data& t = train();
    if (mEv_CheckTitleDemo() == 1) {
        if (t.state == mTRC_STATE_NONE) mTRC_mati_init();
        return -1;
    }
    switch (t.request) {
        case mTRC_REQUEST_CALL:
            // A leaving train out of the area can be moved back without being seen. The request
            // stays set here and is dropped on the next frame, when the state lies between FAST_IN
            // and STANDING.
            if (!aTRC_area_check(play, t.pos) && t.state > mTRC_STATE_STANDING) {
                mTRC_call_init();
                return mTRC_TRG_COMING;
            }
            if (t.state >= mTRC_STATE_FAST_IN && t.state <= mTRC_STATE_STANDING) {
                t.request = mTRC_REQUEST_NONE;
                // Both are set together so that the standing state sees no change; otherwise it
                // would shut the doors at once.
                t.hold = 1;
                t.hold_request = 1;
                return -1;
            }
            if (t.state == mTRC_STATE_NONE) {
                mTRC_call_init();
                return mTRC_TRG_COMING;
            }
            // Leaving and still in view: called again once out of the area.
            return -1;
        case mTRC_REQUEST_DEMO:
            // Dropped first, or the demo would start over on every frame.
            t.request = mTRC_REQUEST_NONE;
            mTRC_demo_init();
            return mTRC_TRG_DEMO_ARRIVAL;
        // This request stays set and keeps timetable trains from starting, while a train already
        // running carries on.
        case mTRC_REQUEST_HOLD:
            return -1;
        default:
            if (t.state == mTRC_STATE_NONE && !mEv_CheckArbeit() && mTRC_time_check()) {
                mTRC_norm_init();
                return mTRC_TRG_COMING;
            }
            return -1;
    }
}

// Works on local copies and writes them back at the end. hold_request and request are not among
// those written back, so what other code puts there is kept.
void mTRC_trainControl(Game_play* play, s32 trigger) {
    Train_data& t = train();
    u8 state = t.state;
    u8 counter = t.counter;
    u8 standing = t.standing;
    u8 hold = t.hold;
    s32 depart = t.depart_time;
    f32 speed = t.speed;
    xyz_t pos = t.pos;
    u8 day = t.day;

    const u8 today = common_data.time.now_time.day;
    if (day != today) {
        // Brings a time beyond midnight into the new day: 87290 becomes 890. Without it the time
        // of day could never reach the value.
        if (depart > kDaySeconds - 1) depart -= kDaySeconds;
        day = today;
    }

    switch (state) {
        case mTRC_STATE_FAST_IN:
            speed = kFastSpeed;
            if (block_x_of(pos.x, pos.z) > 1) state = mTRC_STATE_SLOW_IN;
            break;
        case mTRC_STATE_SLOW_IN:
            chase_f(&speed, kPlatformSpeed, 0.01f);
            if (pos.x > mTRC_BRAKE_X) {
                // Set exactly, so that braking begins from the same speed whether the train came
                // in fast or was called from rest.
                speed = kPlatformSpeed;
                state = mTRC_STATE_BRAKE;
            }
            break;
        case mTRC_STATE_BRAKE:
            chase_f(&speed, 0.0f, 0.005f);
            if (std::fabs(speed) < kStopSpeed) {
                speed = 0.0f;
                standing = 1;
                counter = kDoorsOpenFrames;
                trigger = mTRC_TRG_STOPPED;
                state = mTRC_STATE_STOPPED;
            }
            break;
        case mTRC_STATE_STOPPED:
            count_down(&counter);
            if (counter == 0) {
                // Turns the starting time into the leaving time, once per stop, as the state
                // changes in the same step.
                depart += kStandSeconds;
                state = mTRC_STATE_STANDING;
            }
            break;
        case mTRC_STATE_STANDING: {
            // A held train leaves when the request differs from hold, in either direction. A train
            // that is not held leaves when the clock reaches depart.
            if (hold != t.hold_request) {
                hold = t.hold_request;
                standing = 0;
            } else if (hold == 0 && (u32)now_of_day() >= (u32)depart) {
                standing = 0;
            }
            if (standing == 0) {
                counter = kDoorsCloseFrames;
                state = mTRC_STATE_DOORS_CLOSE;
            }
            break;
        }
        case mTRC_STATE_DOORS_CLOSE:
            count_down(&counter);
            if (counter == 0) {
                // The counter is shared by the states, so it must be loaded for the start-off
                // before the state changes.
                counter = kStartOffFrames;
                trigger = mTRC_TRG_START_OFF;
                state = mTRC_STATE_START_OFF;
            }
            break;
        case mTRC_STATE_START_OFF:
            chase_f(&speed, kPlatformSpeed, 0.00345f);
            count_down(&counter);
            if (counter == 0) state = mTRC_STATE_RUN_OUT;
            break;
        case mTRC_STATE_RUN_OUT:
            chase_f(&speed, kFastSpeed, 0.00345f);
            if (pos.x > mTRC_GONE_X) {
                // Worked out from the present time, so trains whose times passed during this run
                // are skipped and not made up.
                depart = mTRC_get_depart_time();
                common_data.train_setup = 0;
                trigger = mTRC_TRG_GONE;
                state = mTRC_STATE_NONE;
            }
            break;
        default:
            break;
    }

    if (state != mTRC_STATE_NONE) {
        // The locomotive is no longer there though the train still runs, so its actors are asked
        // for again; train_setup is checked first to spare the search.
        if (common_data.train_setup == 0 && find_structure(play, mTRC_LOCO_ITEM) == nullptr) {
            common_data.train_setup = 1;
        }
        // The train moves half its speed each frame: 3 units at the fast speed of 6. This follows
        // the switch, so a train that has just gone neither moves nor sounds.
        pos.x += 0.5f * speed;
        mTRC_KishaStatusLevel(play, speed, &pos);
    }

    t.state = state;
    t.counter = counter;
    t.standing = standing;
    t.hold = hold;
    t.depart_time = depart;
    t.speed = speed;
    t.pos = pos;
    t.day = day;

    // One trigger at most per frame: a state change above replaces the one handed in by the
    // schedule.
    if (trigger >= 0) mTRC_KishaStatusTrg(trigger);
}

void mTRC_trainSet(Game_play* play) {
    // train_setup stays raised through the early returns below, so placing is tried each frame
    // until the train is in the area and both actors exist.
    if (common_data.field_type != 0 || common_data.train_setup == 0) return;
    Structure_clip* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    if (clip == nullptr) return;
    const xyz_t at = {train().pos.x, 0.0f, mTRC_TRACK_Z};
    if (!aTRC_area_check(play, at)) return;

    Actor* loco = place_actor(play, clip, mTRC_LOCO_ITEM, at.x);
    if (loco == nullptr) return;
    Actor* car = place_actor(play, clip, mTRC_CAR_ITEM, at.x - mTRC_CAR_DISTANCE);
    if (car == nullptr) {
        // Both are tried again next frame.
        Actor_delete(loco);
        return;
    }
    common_data.train_setup = 0;
    loco->block_x = loco->block_z = -1;
    car->block_x = car->block_z = -1;
    // Links the pair both ways, with the locomotive as parent.
    loco->child = car;
    car->parent = loco;
}

// With a non-zero field_type the listening point is the exit door's position, otherwise the
// player's, or the origin if there is none. The same offset is then added in each case.
xyz_t mTRC_SetMicPos(Game_play* play) {
    xyz_t mic = {0.0f, 0.0f, 0.0f};
    if (common_data.field_type != 0) {
        const s16* exit = common_data.structure_exit_door_data.pos;
        mic = xyz_t{(f32)exit[0], (f32)exit[1], (f32)exit[2]};
    } else {
        Actor* player = get_player_actor_withoutCheck(play);
        if (player != nullptr) mic = player->world.position;
    }
    mic.y += 240.0f;
    mic.z += 77.0f;
    return mic;
}

// Works from the position in Train_data and not from the actors, so the train can be heard before
// they are placed. The car counts as a second source, mTRC_CAR_DISTANCE behind in x.
void mTRC_KishaStatusLevel(Game_play* play, f32 speed, const xyz_t* pos) {
    const xyz_t mic = mTRC_SetMicPos(play);
    const xyz_t car = {pos->x - mTRC_CAR_DISTANCE, pos->y, pos->z};
    const u16 loco_angle = (u16)atans_table(pos->z - mic.z, pos->x - mic.x);
    const u16 car_angle = (u16)atans_table(car.z - mic.z, car.x - mic.x);
    const f32 loco_distance = search_position_distance(&mic, pos);
    const f32 car_distance = search_position_distance(&mic, &car);
    if (mTRC_status_level != nullptr) {
        mTRC_status_level(kLocoSoundId, loco_angle, kCarSoundId, car_angle, speed, loco_distance, car_distance);
    }
}

void mTRC_KishaStatusTrg(s32 code) {
    // Raised whether or not a sound hook is set; mTRC_move lowers it at the start of the next
    // frame.
    if (code == mTRC_TRG_COMING) common_data.train_arrival_signal = 1;
    if (mTRC_status_trg != nullptr) mTRC_status_trg((u8)code);
}

// Only stores the request; mTRC_schedule acts on it at its next run, and a later call replaces one
// not yet taken.
void mTRC_set_request(s32 request) { common_data.train_data.request = (u8)request; }
