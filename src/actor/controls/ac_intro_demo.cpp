// The intro demo (see ac_intro_demo.h).
//
// A house entered during the intro changes the scene: the house the player
// went into is remembered across it, so the next town scene makes the guide
// again in front of that house instead of staging another arrival. Crossing
// blocks stays forbidden only while this demo lives and a house is being
// chosen; its destruction always lifts the ban, so a scene change can never
// leave the player unable to leave a block.
#include "ac_intro_demo.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "services/m_time.h"
#include "villagers/m_npc.h"
#include "villagers/m_quest.h"
#include "villagers/m_quest_reserve.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {

struct LeftHouse {
    s32 free;  // 0 none, else the guide's argument
    s32 no;
};
LeftHouse l_left_house = {0, 0};

bool in_town_field() { return g_fdinfo != nullptr && common_data.field_type == 0; }

void hold_wade(Intro_Demo_actor* d, bool hold) {
    if (hold == (d->holds_wade != 0)) return;
    d->holds_wade = hold ? 1 : 0;
    mPlib_Set_unable_wade(hold ? 1 : 0);
}

u16 guide_id() {
    s32 level = mSP_GetShopLevel();
    if (level < 0 || level > 3) level = 0;
    return static_cast<u16>(aID_GUIDE_ID + level);
}

// Where the guide is made: the road below the station on arrival, else in
// front of the house the player came out of (false while that house is not
// there yet).
bool guide_place(Intro_Demo_actor* d, Game_play* play, xyz_t* pos) {
    if (d->guide_arg == aID_ARG_ARRIVAL) {
        *pos = {aID_GUIDE_X, 0.0f, aID_GUIDE_Z};
        return true;
    }
    Actor* house = Actor_info_fgName_search(&play->actor_info, static_cast<u16>(aID_HOUSE_ITEM + (d->house_no & 3)),
                                            ACTOR_PART_ITEM);
    if (house == nullptr) return false;
    *pos = house->world.position;
    pos->z += aID_HOUSE_FRONT;
    return true;
}

bool make_guide(Intro_Demo_actor* d, Game_play* play) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->setupActor_proc == nullptr) return false;
    xyz_t pos;
    if (!guide_place(d, play, &pos)) return false;
    s32 bx, bz, ux, uz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, pos) || !mFI_Wpos2UtNum_inBlock(&ux, &uz, pos)) return false;
    const u16 id = guide_id();
    if (!clip->setupActor_proc(play, id, -1, -1, static_cast<s16>(d->guide_arg), bx, bz, ux, uz)) return false;
    d->guide = Actor_info_fgName_search(&play->actor_info, id, ACTOR_PART_NPC);
    return d->guide != nullptr;
}

bool actor_alive(Game_play* play, const Actor* actor) {
    for (s32 part = 0; part < ACTOR_PART_NUM; part++) {
        for (const Actor* a = play->actor_info.list[part].head; a != nullptr; a = a->next) {
            if (a == actor) return true;
        }
    }
    return false;
}

void give_house(Intro_Demo_actor* d) {
    const s32 player = common_data.player_no;
    if (player < PLAYER_NUM) {
        mHS_set_use(player, d->house_no & 3);
        mHm_SetNowHome();
        Private_info* p = common_data.now_private;
        if (p != nullptr) p->loan = p->converted == 1 ? aID_LOAN_IMPORTED : aID_LOAN;
        mQst_SetFirstJobStart(mQst_GetFirstJobData());
    }
    mEv_UnSetFirstIntro();
}

// Whether the player is still on the walk after the guide: a talk of the
// guide's (or anything else) ends the walk, and then it has to be asked for
// again, or the player is left standing where the talk caught him, maybe a
// block short of the houses with crossing forbidden.
bool walking_after_guide(Game_play* play) {
    const s32 index = mPlib_get_player_actor_main_index(play);
    return index == mPlayer_INDEX_DEMO_WALK || index == mPlayer_INDEX_DEMO_WADE ||
           mPlib_get_player_actor_request_main_index(play) == mPlayer_INDEX_DEMO_WALK;
}

// guide_done: on the tour the player walks after the guide; after the
// payment he waits for the guide to leave.
void guide_done(Intro_Demo_actor* d, Game_play* play) {
    if (!d->guide_done) return;
    if (d->guide_arg != aID_ARG_ARRIVAL) {
        mPlib_request_main_demo_wait_type1(play, 0, d->guide);
        d->guide_done = 0;
        return;
    }
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr || d->guide == nullptr) return;
    const f32 dx = d->guide->world.position.x - player->world.position.x;
    const f32 dz = d->guide->world.position.z - player->world.position.z;
    const f32 dist = std::sqrt(dx * dx + dz * dz);
    if (dist > 60.0f) {
        const f32 k = (dist - 50.0f) / dist;
        const f32 gx = player->world.position.x + dx * k;
        const f32 gz = player->world.position.z + dz * k;
        if (!walking_after_guide(play)) d->following = 0;
        // Not while a talk holds the player: the walk is asked for after it.
        if (!d->following && !mDemo_CheckDemo()) {
            mPlib_request_main_demo_walk_type1(play, 0, gx, gz, 2.5f);
            d->following = 1;
        }
        mPlib_Set_goal_player_demo_walk(gx, gz, 2.5f);
    } else if (std::fabs(d->guide->speed) < 0.008f) {
        mPlib_request_main_wait_type3(play);
        d->guide_done = 0;
        d->following = 0;
    }
}

void choose(Intro_Demo_actor* d, Game_play* play) {
    // The house door took the player in: the next town scene starts at it.
    if (d->last_may_enter == 1 && d->may_enter == 0 && d->house_free != 0) {
        l_left_house = {d->house_free, d->house_no};
    }
    d->last_may_enter = d->may_enter;
    if (d->guide == nullptr) {
        give_house(d);
        hold_wade(d, false);
        // After the payment she stood waiting for his departure; he is gone,
        // so she is free to walk again (nothing else ends that wait).
        if (mPlib_get_player_actor_main_index(play) == mPlayer_INDEX_DEMO_WAIT) mPlib_request_main_wait_type3(play);
        d->step = aID_STEP_JOB;
        return;
    }
    // A guide gone without leaving properly is made again.
    if (!actor_alive(play, d->guide)) {
        d->guide = nullptr;
        d->step = aID_STEP_MAKE_GUIDE;
        return;
    }
    guide_done(d, play);
}

void aID_actor_ct(Actor* actor, Game_play*) {
    Intro_Demo_actor* d = reinterpret_cast<Intro_Demo_actor*>(actor);
    mDemo_clip_publish(&d->clip, CLIP_DEMO, actor, aID_DEMO_KIND);
    d->guide = nullptr;
    d->house_free = d->house_no = d->may_enter = d->guide_done = d->first_job_over = d->last_may_enter = 0;
    d->holds_wade = d->following = 0;
    d->guide_arg = aID_ARG_ARRIVAL;
    if (!mEv_CheckFirstIntro() || !in_town_field()) {
        d->step = aID_STEP_JOB;
    } else if (l_left_house.free == aID_ARG_HOUSE_FREE || l_left_house.free == aID_ARG_HOUSE_OWNED) {
        // The house's own rooms are scenes too: the memory waits for the town.
        d->guide_arg = l_left_house.free;
        d->house_no = l_left_house.no & 3;
        d->step = aID_STEP_MAKE_GUIDE;
        l_left_house = {0, 0};
    } else {
        d->step = aID_STEP_ARRIVAL;
        aROD_arrival_start(&d->arrival);
    }
}

void aID_actor_dt(Actor* actor, Game_play*) {
    Intro_Demo_actor* d = reinterpret_cast<Intro_Demo_actor*>(actor);
    mDemo_clip_withdraw(&d->clip, CLIP_DEMO);
    hold_wade(d, false);
}

void aID_actor_move(Actor* actor, Game_play* play) {
    Intro_Demo_actor* d = reinterpret_cast<Intro_Demo_actor*>(actor);
    if (d->first_job_over) {
        aID_first_job(play);
        return;
    }
    switch (d->step) {
        case aID_STEP_ARRIVAL:
            if (aROD_arrival_run(&d->arrival, play)) d->step = aID_STEP_MAKE_GUIDE;
            break;
        case aID_STEP_MAKE_GUIDE:
            if (make_guide(d, play)) {
                d->step = aID_STEP_CHOOSE;
                hold_wade(d, true);
            }
            break;
        case aID_STEP_CHOOSE:
            choose(d, play);
            break;
        default:
            break;
    }
}

}  // namespace

void aID_first_job(Game_play* play) {
    if (!mEv_CheckFirstJob()) return;
    if (Quest_errand* job = mQst_GetFirstJobData()) mQst_ClearErrand(job, 1);
    mEv_UnSetFirstJob();
    mTM_off_renew_time(1);
    if (common_data.player_no < PLAYER_NUM) mEv_EventON(mEv_FLAG_FIRST_JOB_DONE + common_data.player_no);
    common_data.payment_kind = 1;
    if (play != nullptr) {
        std::memset(&play->event, 0, sizeof(play->event));
        if (Actor* intro = Actor_info_name_search(&play->actor_info, aID_PROFILE_ID, ACTOR_PART_CONTROL)) {
            Actor_delete(intro);
        }
    }
}

Actor_profile actor_profile_91 = {
    aID_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_DRAW_WHILE_CULLED, 0, 3,
    {}, sizeof(Intro_Demo_actor), aID_actor_ct, aID_actor_dt, aID_actor_move, nullptr, nullptr,
};
