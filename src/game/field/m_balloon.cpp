// The present-balloon spawner of the play scene.
#include "m_balloon.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "camera_events/m_event.h"
#include "m_field_assessment.h"
#include "services/m_debug.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"

// Runs a small state machine, kept in common_data, that decides when a present-balloon actor is
// created. Balloon_move makes a draw only in certain clock minutes; a miss raises the chance,
// while a created actor sets kOut, which stops further draws until Balloon_kill or Balloon_look_up
// changes the state. If the actor can't be made, kRetry makes the next Balloon_move try again
// without a new draw.
enum : s16 { kIdle = 0, kWaiting = 1, kOut = 2, kLookedAt = 3, kRetry = 4 };

void Balloon_init(Game_play*) {
    common_data.balloon_state = kIdle;
    common_data.balloon_last_minute = 0;
    common_data.balloon_chance = 0.05f;
}

void Balloon_make_fuusen(Game_play* play) {
    Actor* a = Actor_info_make_actor(&play->actor_info, play, Balloon_PROFILE, 0.0f, 0.0f, 0.0f, 0, 0, 0, -1, -1, -1,
                                     0, 0, -1, -1);
    if (a == nullptr) {
        common_data.balloon_state = kRetry;
        return;
    }
    common_data.balloon_state = kOut;
    // The higher the chance was, the lower it restarts: 0.05 gives 0.095, 0.6 gives 0.04.
    common_data.balloon_chance = 0.1f * (1.0f - common_data.balloon_chance);
}

void Balloon_chk_make_fuusen(Game_play* play) {
    const f32 r = fqrand();
    if (common_data.balloon_chance > r) {
        Balloon_make_fuusen(play);
        return;
    }
    const f32 goods = (f32)mPr_GetGoodsPower();
    const f32 rank = (f32)mFAs_GetFieldRank();
    common_data.balloon_chance += 0.025f * goods / 50.0f + 0.025f + 0.025f * rank / 6.0f + 0.025f * fqrand();
}

void Balloon_move(Game_play* play) {
    if ((mFI_GetFieldId() & 0xF000) != 0 || mEv_CheckFirstIntro()) return;
    s16& state = common_data.balloon_state;
    if (state == kRetry) {
        Balloon_make_fuusen(play);
        return;
    }
    if (state != kIdle && state != kWaiting && state != kLookedAt) return;
    const s16 m = common_data.time.now_time.min;
    // Minutes 3, 8, 13 and so on up to 58 pass. The stored minute stops later frames of the same
    // minute from drawing again.
    if (m % 5 != 3 || m == common_data.balloon_last_minute) return;
    common_data.balloon_last_minute = m;
    // Added before the draw, so it already counts in this one.
    if (state == kLookedAt) common_data.balloon_chance += 0.25f;
    state = kWaiting;
    Balloon_chk_make_fuusen(play);
}

void Balloon_kill(void) { common_data.balloon_state = kIdle; }
void Balloon_look_up(void) { common_data.balloon_state = kLookedAt; }
