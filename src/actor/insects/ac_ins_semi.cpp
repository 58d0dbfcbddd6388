// Cicadas (kinds 4 to 7) and the bee as a catchable insect (kind 8): they
// cling to a tree trunk; the cicadas sing in bursts unless it rains. A
// shaken tree, an axe blow nearby, the ball, the net or the shovel send them
// off upward; the bee buzzes while it flies.
#include "actor/insects/ac_insect_programs.h"

#include "actors/actor_neighbours.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

namespace {

// These values index both tables at the end, and the first two share their functions.
enum {
    aISM_ACT_AVOID = 0,
    aISM_ACT_LET_ESCAPE = 1,
    aISM_ACT_WAIT = 2,
};

constexpr s32 kBee = 8;
// Songs of kinds 4 to 7.
constexpr u8 song[4] = {155, 154, 152, 151};

// Trees whose trunks hold the insect higher and further along z.
bool tall_tree(u16 item) {
    return item == 0x0861 || item == 0x0078 || item == 0x0079 || item == 0x007A || item == 0x0082;
}

// Any startle fills the patience; the net stopping on this very insect marks
// it netted instead. Above 90 counts as startled.
s32 aISM_check_patience(Insect_actor* insect, Game_play* play) {
    const Actor* a = &insect->actor;
    bool startled = mPlib_Check_tree_shaken(&a->world.position) != 0;
    // A blow counts only with the player within 150 units, so a distant one leaves the insect
    // singing.
    if (mPlib_Check_VibUnit_OneFrame(&a->world.position)) {
        const Actor* player = get_player_actor_withoutCheck(play);
        if (player != nullptr && aINSP_dist_xz_sq(player->world.position, a->world.position) < 150.0f * 150.0f) {
            startled = true;
        }
    }
    if (aINSP_ball_near(insect, 60.0f * 60.0f)) startled = true;
    const s32 net = aINSP_net_stop(insect, 70.0f * 70.0f);
    // Being netted does not startle; the mark silences the song in aISM_wait instead.
    if (net == aINSP_NET_ON_SELF) insect->s32_work3 = 1;
    else if (net == aINSP_NET_NEAR) startled = true;
    if (aINSP_dig_near(insect, 30.0f * 30.0f)) startled = true;
    if (startled) insect->patience = 100.0f;
    // Patience is read even when nothing happened in this call, so a value still above 90 counts
    // as startled again.
    return insect->patience > 90.0f ? 1 : 0;
}

// It serves both flight actions and tells them apart by insect->action, which must therefore be
// set before this runs.
void aISM_avoid_init(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    aINSP_set_fade_out(insect, insect->action == aISM_ACT_LET_ESCAPE);
    a->speed = 4.0f;
    a->max_fall_speed = 12.0f;
    // Gravity and speed limit are positive here, so the pull is upward.
    a->gravity = 0.06f;
    a->shape_info.rot.x = 0;
    a->shape_info.shadow_on = 1;
    if (insect->action == aISM_ACT_LET_ESCAPE) {
        aINSP_face_away_with_player(insect, play);
    } else {
        // Off to one side, never straight ahead or back.
        const f32 r = fqrand();
        // The gap of 4096 keeps the heading between 22.5 and 67.5 degrees to either side: r = 0.25
        // gives -8192, and r = 0.5 gives 4096.
        const f32 side = r >= 0.5f ? 4096.0f : -4096.0f;
        const s16 h = (s16)(s32)(side + 16384.0f * r - 8192.0f);
        a->world.angle.y = h;
        a->shape_info.rot.y = h;
    }
}

void aISM_avoid(Insect_actor* insect, Game_play*) {
    Actor* a = &insect->actor;
    aINSP_anime_step(insect, 0.5f);
    // The climb gathers pace by a tenth per call, from 0.06 to the limit of 12 in about 56 calls.
    a->gravity *= 1.1f;
    if (a->gravity > 12.0f) a->gravity = 12.0f;
    // bg_type stays 0 while the insect is in the unit it started from and changes to 2 once it has
    // left.
    if (insect->bg_type == 0) {
        s32 hx, hz, ux, uz;
        mFI_Wpos2UtNum(&hx, &hz, a->home.position);
        mFI_Wpos2UtNum(&ux, &uz, a->world.position);
        if (hx != ux || hz != uz) insect->bg_type = 2;
    }
    // The sound is requested at every call so that it follows the bee.
    if (insect->type == kBee) sAdo_OngenPos((s32)(uintptr_t)insect, 38, &a->world.position);
}

void aISM_wait_init(Insect_actor* insect, Game_play*) { insect->actor.shape_info.rot.y = (s16)0x8000; }

void aISM_wait(Insect_actor* insect, Game_play* play) {
    Actor* a = &insect->actor;
    if (aISM_check_patience(insect, play)) {
        if (insect->type != kBee) sAdo_OngenTrgStart(277, &a->world.position);
        aISM_setupAction(insect, aISM_ACT_AVOID, play);
        return;
    }
    // The bee has to leave here: its kind would read one past the end of song.
    if (insect->type == kBee || insect->s32_work3) return;
    if (insect->patience >= 50.0f) {
        // Unease holds the countdown at 60, so the song returns 60 calls after patience has fallen
        // below 50.
        insect->s32_work0 = 60;
        return;
    }
    // The countdown runs on while the weather keeps the insect silent, so the song can start as
    // soon as that ends.
    insect->s32_work0--;
    if (common_data.weather == 1) return;
    if (insect->s32_work0 < 0) {
        // Back at zero, the count is negative again at the next call, so the song is renewed at
        // each call until something interrupts it.
        insect->s32_work0 = 0;
        sAdo_OngenPos((s32)(uintptr_t)insect, song[insect->type - 4], &a->world.position);
        // The tremble is measured from home, not from the present x, so the insect does not creep
        // off its trunk.
        a->world.position.x = a->home.position.x + 0.4f * fqrand();
    }
}

constexpr aINS_action_proc act_proc[3] = {aISM_avoid, aISM_avoid, aISM_wait};
constexpr aINS_action_proc init_proc[3] = {aISM_avoid_init, aISM_avoid_init, aISM_wait_init};

}  // namespace

void aISM_setupAction(Insect_actor* insect, s32 action, Game_play* play) {
    // The action is stored before the init step because aISM_avoid_init reads it.
    insect->action = action;
    insect->action_proc = act_proc[action];
    init_proc[action](insect, play);
}

void aISM_actor_init(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    insect->item = (s16)(aINS_ITEM_BASE + insect->type);
    actor->move = aISM_actor_move;
    // A released insect takes flight at once and skips the placement on a trunk.
    if (actor->arg != 0) {
        if (insect->type != kBee) sAdo_OngenTrgStart(277, &actor->world.position);
        aISM_setupAction(insect, aISM_ACT_LET_ESCAPE, play);
        return;
    }
    s32 found;
    const u16 item = aINSP_unit_item(actor->world.position, &found);
    const bool tall = found && tall_tree(item);
    actor->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(actor->world.position, tall ? -30.0f : -35.0f);
    actor->world.position.z += tall ? 8.0f : -2.0f;
    // Home is taken after both offsets, since the tremble and the test for leaving the unit start
    // from it.
    actor->home.position = actor->world.position;
    actor->shape_info.shadow_on = 0;
    // A quarter turn of pitch sets the insect upright against the trunk; taking flight levels it
    // again.
    actor->shape_info.rot.x = 0x4000;
    aISM_setupAction(insect, aISM_ACT_WAIT, play);
}

void aISM_actor_move(Actor* actor, Game_play* play) {
    Insect_actor* insect = reinterpret_cast<Insect_actor*>(actor);
    // An expired life starts the escape once, because the escape flag it sets blocks this test
    // afterwards. Without that, each call would draw a new heading and reset the climb. In the net
    // the restart does repeat.
    if (aINSP_in_net(insect) ||
        ((insect->insect_flags & aINS_FLAG_LIFE_OVER) && !(insect->insect_flags & aINS_FLAG_ESCAPE))) {
        aISM_setupAction(insect, aISM_ACT_LET_ESCAPE, play);
        return;
    }
    insect->action_proc(insect, play);
}
