// The train arrival's steps. A step that waits for an actor (the car, the
// station master, the player) simply waits: the player stays in the car
// until the car appears.
#include "ac_arrival.h"

#include "actors/m_actor.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "sound/m_bgm_pscomp.h"

#include <cmath>

namespace {

// Runs the arrival as a state machine that is called once a frame. aROD_arrival_run first lets
// enter_step do the set-up of a newly entered step, then makes that step's own check in the same
// call. go changes the step and clears entered, so the next step's set-up waits for the next call.
// All progress lives in aROD_arrival, which aROD_arrival_start has to reset before the first run.
constexpr f32 kDoorX = 2180.0f, kDoorZ = 820.0f;
constexpr f32 kGoalX = 2220.0f, kGoalZ = 840.0f;
constexpr f32 kWalkSpeed = 2.5f;
constexpr s32 kStandingInTrain = 80;
constexpr s32 kReleasePriority = 19;  // mPlib_request_main_wait_type3's

// Called on each frame of the steps inside the train, but sends a request only when the player's
// main index is not already the standing one.
void keep_standing(Game_play* play) {
    if (mPlib_get_player_actor_main_index() != kStandingInTrain) mPlib_request_main_demo_standing_train_type1(play);
}

void go(aROD_arrival* a, s32 step) {
    a->step = step;
    a->entered = 0;
}

void enter_step(aROD_arrival* a, Game_play* play) {
    a->entered = 1;
    switch (a->step) {
        case aROD_STEP_FIRST_SET:
            mBGMPsComp_make_ps_happening(47, 360);
            if (play->player_data != nullptr) {
                play->player_data->position.x = 1970;
                play->player_data->position.z = 760;
            }
            break;
        case aROD_STEP_TRAIN_BIRTH_WAIT: {
            xyz_t door = {kDoorX, 0.0f, kDoorZ};
            // The height is looked up from the door's x and z, so those must be set before y is
            // replaced.
            door.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(door, -35.0f);
            Camera2_request_main_demo_fromNowPos2(play, &door, 9);
            break;
        }
        case aROD_STEP_RIDE_OFF_PLAYER: {
            // Looked up once for the whole step; a null result makes the run skip the greeting.
            a->station_master = Actor_info_fgName_search(&play->actor_info, aROD_STATION_MASTER, ACTOR_PART_NPC);
            // Takes back the flag that was set to 1 when the car was found.
            aTRC_car_set_ride_in(a->train_car, 0);
            mPlib_request_main_demo_getoff_train_type1(play);
            a->greeted = 0;
            mCoBG_SetAttribute(xyz_t{kDoorX, 0.0f, kDoorZ}, 7);
            break;
        }
        case aROD_STEP_WALK_ONE_UNIT:
            mPlib_request_main_demo_walk_type1(play, 0, kGoalX, kGoalZ, kWalkSpeed);
            break;
        default:
            break;
    }
}

}  // namespace

void aROD_arrival_start(aROD_arrival* arrival) { *arrival = {aROD_STEP_FIRST_SET, 0, nullptr, nullptr, 0}; }

// A null argument gives 0, the same answer as an arrival still under way.
s32 aROD_arrival_run(aROD_arrival* a, Game_play* play) {
    if (a == nullptr || play == nullptr) return 0;
    if (a->step == aROD_STEP_DONE) return 1;
    if (!a->entered) enter_step(a, play);
    switch (a->step) {
        case aROD_STEP_FIRST_SET:
            mTRC_set_request(aROD_TRAIN_DEMO_ARRIVAL);
            keep_standing(play);
            go(a, aROD_STEP_TRAIN_BIRTH_WAIT);
            break;
        case aROD_STEP_TRAIN_BIRTH_WAIT:
            keep_standing(play);
            a->train_car = Actor_info_fgName_search(&play->actor_info, aROD_CAR_ITEM, ACTOR_PART_ITEM);
            if (a->train_car != nullptr) {
                aTRC_car_set_ride_in(a->train_car, 1);
                go(a, aROD_STEP_RIDE_TRAIN);
            }
            break;
        case aROD_STEP_RIDE_TRAIN:
            keep_standing(play);
            // The car may go with the scene's blocks; then wait for it again.
            if (Actor_info_fgName_search(&play->actor_info, aROD_CAR_ITEM, ACTOR_PART_ITEM) != a->train_car) {
                // A vanished car and a different one both lead here. The stored pointer is only
                // compared until it matches the fresh search, so aTRC_car_action never gets a
                // stale car. Going back also repeats the camera request at the door.
                go(a, aROD_STEP_TRAIN_BIRTH_WAIT);
            } else if (aTRC_car_action(a->train_car) == aROD_CAR_DOORS_OPEN) {
                go(a, aROD_STEP_RIDE_OFF_PLAYER);
            }
            break;
        case aROD_STEP_RIDE_OFF_PLAYER: {
            // Without a station master there is no greeting to wait for.
            if (a->station_master == nullptr) {
                go(a, aROD_STEP_WALK_ONE_UNIT);
                break;
            }
            const bool talking = mDemo_Check(mDemo_TYPE_SPEAK, a->station_master) != 0;
            // Silence counts as the end only after talk has been seen. With talking at 0, 1, 1, 0
            // over four frames, greeted is set on the second and the step ends on the fourth.
            if (!a->greeted) {
                if (talking) a->greeted = 1;
            } else if (!talking) {
                go(a, aROD_STEP_WALK_ONE_UNIT);
            }
            break;
        }
        case aROD_STEP_WALK_ONE_UNIT: {
            Actor* player = get_player_actor_withoutCheck(play);
            if (player == nullptr) break;
            // Only z decides arrival: at 839.9 the goal is set again and the step goes on, at 840
            // it passes.
            if (player->world.position.z < kGoalZ) {
                mPlib_Set_goal_player_demo_walk(kGoalX, kGoalZ, kWalkSpeed);
                break;
            }
            // Searched again instead of using the stored pointer, so a station master who has gone
            // gives null and holds nothing up.
            Actor* master = Actor_info_fgName_search(&play->actor_info, aROD_STATION_MASTER, ACTOR_PART_NPC);
            if (master != nullptr && std::fabs(master->speed) >= 0.008f) break;
            // The walk's own end asks for the demo wait at the same
            // priority in the frame it arrives; a release asked beside it
            // would be refused and the player left standing for good.
            if (Player_actor_get(play) != nullptr &&
                !Player_actor_check_request_main_able(play, mPlayer_INDEX_RETURN_DEMO, kReleasePriority)) {
                // The step stays entered, so the next frame repeats these checks without asking
                // for the walk again.
                break;
            }
            mPlib_request_main_wait_type3(play);
            Camera2_request_main_normal(play, 0, 9);
            // From the next call on, the test at the top returns 1 at once, so the player and
            // camera are released only once.
            go(a, aROD_STEP_DONE);
            return 1;
        }
        default:
            break;
    }
    return 0;
}
