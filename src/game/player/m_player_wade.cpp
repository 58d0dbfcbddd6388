// Crossing a block border: when the player walks against the edge of its
// block toward a neighbour, the crossing demo scrolls the camera while Wade
// glides the player 18.00001 past the border; a refused crossing stays
// visible to villagers for a frame; with the seamless-blocks setting the
// player walks over instead and the block changes in the background.
#include "m_player.h"
#include "m_player_lib.h"
#include "m_player_wade.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_start_block.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "services/m_lib.h"

#include <cstdlib>

namespace {
// A crossing starts with a test of stick, facing, position and walls that yields a direction from
// 1 to 4, or 0 for none. The direction is stored in the player and a scroll demo is requested; the
// demo's callback then requests the glide, whose setup fixes both ends and whose main moves along
// them by a timer. The settle ends the demo and gives the camera back. Demo walks take a parallel
// path with their own test and callback. Seamless borders use no demo: a frame counter kept
// outside the player stands in for the timer.
constexpr f32 kNear = 18.00001f;  // the low band and how far past the border a crossing lands
constexpr f32 kFar = 622.0f;
constexpr f32 kModeInset = 40.0f;  // blocks of check mode 1 keep their bands further in

// Player_actor_Get_WadeEndPos reads main_data.wade while one of these is running, so an index
// belongs here only if its action fills that member.
bool crossing_action(s32 index) { return index == 15 || index == 81 || index == 105 || index == 117; }

// The inner cast wraps the difference, so angles on either side of the half turn count as close:
// 0x7F00 against -0x8000 gives -256, not 65280. The tolerance itself is outside the range.
bool facing_within(s16 facing, s16 direction, s32 tolerance) {
    return std::abs(static_cast<s32>(static_cast<s16>(facing - direction))) < tolerance;
}

Player_actor* live_player() { return Player_actor_get(reinterpret_cast<Game_play*>(gamePT)); }
}  // namespace

// Anything that is not east, west or north ends as South, including a direction of 0, so callers
// must have ruled out no crossing first.
Player_wade_end_direction Player_actor_WadeEndDirection_fromCross(s32 cross) {
    switch (cross) {
    case mPlayer_CROSS_EAST: return Player_wade_end_direction::East;
    case mPlayer_CROSS_WEST: return Player_wade_end_direction::West;
    case mPlayer_CROSS_NORTH: return Player_wade_end_direction::North;
    default: return Player_wade_end_direction::South;
    }
}

s32 Player_actor_Search_exist_npc_inCircle_forWade(Game_play* play, const xyz_t* point, f32 squared_radius) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) {
        // Height is left out and squares are compared, so the radius must come in squared: the 36
        // passed below means a circle of 6 units.
        const f32 dx = a->world.position.x - point->x;
        const f32 dz = a->world.position.z - point->z;
        if (dx * dx + dz * dz < squared_radius) return 1;
    }
    return 0;
}

s32 Player_actor_CheckAbleMoveWadeBG(Game_play* play, const xyz_t* pos, s32 direction, s32 check_villagers) {
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, *pos)) return 0;
    const f32 cx = mFI_BLOCK_SIZE * static_cast<f32>(bx), cz = mFI_BLOCK_SIZE * static_cast<f32>(bz);
    // Only the coordinate across the border is replaced below; the one along it stays the player's
    // own. In block column 2, going west lands at twice the block size minus 18.00001.
    xyz_t land = *pos;
    switch (direction) {
    case mPlayer_CROSS_EAST: land.x = cx + mFI_BLOCK_SIZE + kNear; break;
    case mPlayer_CROSS_WEST: land.x = cx - kNear; break;
    case mPlayer_CROSS_NORTH: land.z = cz - kNear; break;
    case mPlayer_CROSS_SOUTH: land.z = cz + mFI_BLOCK_SIZE + kNear; break;
    default: return 0;
    }
    // The villager test looks at the landing point, not at the way there, and is made for a value
    // of exactly 1.
    if (check_villagers == 1 && Player_actor_Search_exist_npc_inCircle_forWade(play, &land, 36.0f)) return 0;
    return mCoBG_ScrollCheck(pos->x, pos->z, land.x, land.z, 18.0f) ? 1 : 0;
}

s32 Player_actor_CheckAbleMoveWadeBlock(Game_play* play, const xyz_t* pos, s16 facing, s32 tolerance,
                                        s32 check_villagers, f32 threshold) {
    const f32 sx = Player_actor_GetController_move_percentX();
    const f32 sy = Player_actor_GetController_move_percentY();
    xyz_t l;
    if (!mFI_WpostoLposInBK(&l, *pos)) return 0;
    const f32 inset = mCoBG_GetBlockBgCheckMode() == 1 ? kModeInset : 0.0f;
    // With the mode 1 inset the bands begin at 58.00001 and 582 instead of 18.00001 and 622.
    const f32 low = kNear + inset, high = kFar - inset;
    s32 direction = 0;
    // The first case whose stick, facing and neighbour hold decides, even
    // when the player is not yet in its band.
    if (sx > threshold && facing_within(facing, 0x4000, tolerance) && mFI_ScrollCheck(1, *pos)) {
        // The bands include their limits, so a player standing exactly at the edge value can
        // cross.
        direction = l.x >= high ? 1 : 0;
    } else if (sx < -threshold && facing_within(facing, -0x4000, tolerance) && mFI_ScrollCheck(2, *pos)) {
        direction = l.x <= low ? 2 : 0;
    } else if (sy > threshold && facing_within(facing, static_cast<s16>(0x8000), tolerance) &&
               mFI_ScrollCheck(3, *pos)) {
        direction = l.z <= low ? 3 : 0;
    } else if (sy < -threshold && facing_within(facing, 0, tolerance) && mFI_ScrollCheck(4, *pos)) {
        direction = l.z >= high ? 4 : 0;
    }
    if (direction == 0) return 0;
    // This answers before walls and villagers are asked, so that the caller learns which way the
    // player pushed and can note the refusal.
    if (mPlib_Get_unable_wade()) return direction;
    return Player_actor_CheckAbleMoveWadeBG(play, pos, direction, check_villagers) ? direction : 0;
}

s32 Player_actor_SeamlessCrossing(void) {
    if (mPlib_Get_unable_wade() || mDemo_CheckDemo()) return 0;
    Player_actor* player = live_player();
    // A missing player counts as not crossing and gives 1.
    return player != nullptr && crossing_action(player->main_index) ? 0 : 1;
}

// The callback receives just the actor, so the direction has to reach it through wade_direction,
// which is set before the demo is requested. The priority is strengthened after the request it
// applies to.
void Player_actor_Init_ScrollDemo_forWade(Actor* actor) {
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Player_actor_request_main_wade_all(play, player->wade_direction, 2);
    mPlib_strength_request_main_wade_priority(play);
}

s32 Player_actor_Set_ScrollDemo_forWade(Player_actor* player, Game_play* play, s32 check_villagers) {
    const xyz_t& pos = player->actor.world.position;
    // The tolerance of 7281 is about 40 degrees to either side. Neighbouring directions are 90
    // degrees apart, so their ranges do not overlap and the facing fits one direction at most.
    const s32 direction =
        Player_actor_CheckAbleMoveWadeBlock(play, &pos, player->actor.shape_info.rot.y, 7281, check_villagers, 0.65f);
    if (direction == 0) return 0;
    // The sides are bits numbered by direction: east is 1 << 1 and south 1 << 4. A seamless side
    // ends here without a demo or a refusal. While wading is disabled
    // Player_actor_SeamlessCrossing gives 0, so a push against such a side goes on to be noted as
    // refused.
    if (Player_actor_SeamlessCrossing() && (mFI_SeamlessSides(pos.x, pos.z) & (1 << direction)) != 0) return 0;
    if (mPlib_Get_unable_wade()) {
        // The frame is stamped along with the flag so that Player_actor_Reset_excute_cancel_wade
        // can tell a fresh refusal from an old one.
        player->cancel_wade_time = player->frame_counter;
        player->cancel_wade = 1;
        return 0;
    }
    // This must be stored before the request, because the callback takes the direction from here.
    player->wade_direction = direction;
    mDemo_Request(mDemo_TYPE_SCROLL, &player->actor, Player_actor_Init_ScrollDemo_forWade);
    return 1;
}

// The crossing of a demo walk: the walk's own heading decides, at the same
// bands, with no stick, villagers or walls to ask.
s32 Player_actor_CheckAbleMoveDemoWadeBlock(Player_actor* player) {
    const Actor* actor = &player->actor;
    // A player standing still inside a band does not cross; without this the heading alone would
    // start it.
    if (actor->speed == 0.0f) return 0;
    xyz_t l;
    if (!mFI_WpostoLposInBK(&l, actor->world.position)) return 0;
    const f32 s = sin_s(actor->shape_info.rot.y), c = cos_s(actor->shape_info.rot.y);
    const xyz_t& pos = actor->world.position;
    // The signs of sine and cosine split the heading into halves, so a diagonal walk can fit two
    // cases; in a corner the east or west crossing wins because it is tested first. The inset of
    // check mode 1 is not applied here.
    if (s > 0.0f && l.x >= kFar && mFI_ScrollCheck(1, pos)) return 1;
    if (s < 0.0f && l.x <= kNear && mFI_ScrollCheck(2, pos)) return 2;
    if (c < 0.0f && l.z <= kNear && mFI_ScrollCheck(3, pos)) return 3;
    if (c > 0.0f && l.z >= kFar && mFI_ScrollCheck(4, pos)) return 4;
    return 0;
}

s32 Player_actor_request_main_demo_wade_all(Game_play* play, s32 direction, s32 priority) {
    Player_request_pass p{};
    p.values[0] = direction;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_WADE, &p, priority);
}

void Player_actor_Init_ScrollDemo_forDemo_wade(Actor* actor) {
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Player_actor_request_main_demo_wade_all(play, player->wade_direction, 19);
    mPlib_strength_request_main_demo_wade_priority(play);
}

s32 Player_actor_Set_ScrollDemo_forDemo_wade(Player_actor* player) {
    const s32 direction = Player_actor_CheckAbleMoveDemoWadeBlock(player);
    if (direction == 0) return 0;
    player->wade_direction = direction;
    mDemo_Request(mDemo_TYPE_SCROLL2, &player->actor, Player_actor_Init_ScrollDemo_forDemo_wade);
    return 1;
}

void Player_actor_Reset_excute_cancel_wade(Player_actor* player, Game_play*) {
    if (!player->cancel_wade) return;
    // A refusal at frame 100 survives a call in frame 100 and is cleared by one in frame 101,
    // unless a new push stamped it again. If wading has been enabled meanwhile, it is cleared at
    // once.
    if (mPlib_Get_unable_wade() && player->frame_counter == player->cancel_wade_time) return;
    player->cancel_wade = 0;
}

void Player_actor_CorrectWadeBlockBorder(Player_actor* player) {
    // The border wall is given the same answer that decides between walking over and the scroll
    // demo. It is asked anew on each call because a demo or a crossing can change it.
    mCoBG_UniqueWallCheckOpen(&player->actor, Player_actor_SeamlessCrossing(), 18.0f, 0.0f);
}

void Player_actor_ChangeFace_for_Wade(Player_actor* player, Game_play* play, f32 frame) {
    // The window is one frame wide, so a counter that goes up by one meets it once in a crossing,
    // at 18, halfway through the 36 frames of the glide.
    if (frame < 18.0f || frame >= 19.0f) return;
    // Both changes are run before either result is tested; joining the calls with a logical or
    // would skip the second whenever the first succeeded.
    const s32 up = Player_actor_Set_player_sunburn_rankup(player, play);
    const s32 down = Player_actor_Set_player_sunburn_rankdown(player, play);
    if (up || down) mPlib_change_player_face_pallet(play);
}

void Player_actor_SeamlessBlockChange(Player_actor* player, Game_play* play) {
    const bool busy = play->wipe_state != 0 && play->wipe_state != 1;
    const bool crossing = crossing_action(player->main_index);
    s32 f = mPlib_Get_seamless_wade_frame();
    // A negative counter means no seamless change is under way. From 0 it runs to 37 and then
    // returns to -1, which makes 38 calls, as many as main Wade takes when its walk request is
    // accepted at once.
    if (f >= 0) {
        Player_actor_ChangeFace_for_Wade(player, play, static_cast<f32>(f));
        f++;
        // A crossing action ends the count at once, while a busy wipe is let through on the first
        // call, where f has just become 1.
        if (f > 37 || crossing || (busy && f > 1)) f = -1;
        mPlib_Set_seamless_wade_frame(f);
        return;
    }
    // Wade sets the bearing and starts the block leave itself, so a crossing action must not start
    // them here a second time.
    if (busy || crossing) return;
    const xyz_t& p = player->actor.world.position;
    if (mFI_SeamlessSides(p.x, p.z) == 0) return;
    s32 bx, bz;
    if (!mFI_Wpos2BlockNum(&bx, &bz, p)) return;
    // The change starts when the player's own block differs from the one in the table, that is,
    // after the border has been passed.
    if (bx == play->block_table.block_x && bz == play->block_table.block_z) return;
    mFI_SetBearActor(play, 1, p.x, p.z);
    mFI_StartBlockLeave();
    mPlib_Set_seamless_wade_frame(0);
}

void Player_actor_Culc_wade_end_pos(const xyz_t* start, xyz_t* end, Player_wade_end_direction direction, f32 margin) {
    *end = *start;
    s32 bx, bz;
    // Outside the block grid the end stays equal to the start, so a glide built from it goes
    // nowhere.
    if (!mFI_Wpos2BlockNum(&bx, &bz, *start)) return;
    const f32 cx = mFI_BLOCK_SIZE * static_cast<f32>(bx), cz = mFI_BLOCK_SIZE * static_cast<f32>(bz);
    // This holds the coordinate along the border at least a margin away from the corners: going
    // east from 5 units inside the north edge, the player ends 18.00001 from it and drifts
    // sideways during the glide.
    auto clamp = [](f32 v, f32 lo, f32 hi) { return v < lo ? lo : v > hi ? hi : v; };
    switch (direction) {
    case Player_wade_end_direction::East:
        end->z = clamp(end->z, cz + margin, cz + mFI_BLOCK_SIZE - margin);
        end->x = cx + mFI_BLOCK_SIZE + margin;
        break;
    case Player_wade_end_direction::West:
        end->z = clamp(end->z, cz + margin, cz + mFI_BLOCK_SIZE - margin);
        end->x = cx - margin;
        break;
    case Player_wade_end_direction::North:
        end->x = clamp(end->x, cx + margin, cx + mFI_BLOCK_SIZE - margin);
        end->z = cz - margin;
        break;
    case Player_wade_end_direction::South:
        end->x = clamp(end->x, cx + margin, cx + mFI_BLOCK_SIZE - margin);
        end->z = cz + mFI_BLOCK_SIZE + margin;
        break;
    }
}

// The return value tells whether a crossing is under way, and the position is filled in either
// way: zero without a player, the landing point during a glide, otherwise where the player is now.
// A running seamless change returns 1 with the current position.
s32 Player_actor_Get_WadeEndPos(Game_play* play, xyz_t* out) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) {
        *out = {0.0f, 0.0f, 0.0f};
        return 0;
    }
    if (crossing_action(player->main_index)) {
        *out = player->main_data.wade.end_pos;
        return 1;
    }
    *out = player->actor.world.position;
    return mPlib_Get_seamless_wade_frame() >= 0 ? 1 : 0;
}

// ---- Wade ---------------------------------------------------------------------------------
s32 Player_actor_request_main_wade(Game_play* play, s32 direction, s32 priority) {
    // The check comes before the direction is written, so a refused request leaves the pending
    // request data untouched.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_WADE, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    player->request.data.wade.direction = direction;
    Player_actor_request_main_index(play, mPlayer_INDEX_WADE, priority);
    return 1;
}

s32 Player_actor_request_main_wade_all(Game_play* play, s32 direction, s32 priority) {
    return Player_actor_request_main_wade(play, direction, priority);
}

// The direction is an argument and not read from the request, so the glide does not depend on
// which kind of request carried it.
void Player_actor_begin_wade_glide(Player_actor* player, Game_play* play, s32 direction) {
    Actor* actor = &player->actor;
    Player_main_wade& w = player->main_data.wade;
    w.direction = direction;
    // The start is frozen here because each later step is measured from it and not from the moving
    // player.
    w.start_pos = actor->world.position;
    Player_actor_Culc_wade_end_pos(&w.start_pos, &w.end_pos, Player_actor_WadeEndDirection_fromCross(w.direction),
                                   kNear);
    w.timer = 0.0f;
    Player_actor_setup_main_Base(player, play);
    // The camera gets a copy raised by the eye's height above the player's position; raising
    // end_pos itself would lift the glide as well.
    xyz_t target = w.end_pos;
    target.y += actor->eye.position.y - actor->world.position.y;
    Camera2_request_main_wade(play, &target, 9, 36);
    // The player is carried into the block it lands in.
    mFI_SetBearActor(play, 1, w.end_pos.x, w.end_pos.z);
    mFI_StartBlockLeave();
}

void Player_actor_wade_glide_step(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const Player_main_wade& w = player->main_data.wade;
    Player_actor_ChangeFace_for_Wade(player, play, w.timer);
    const f32 p = get_percent_forAccelBrake(w.timer, 0.0f, 36.0f, 1.2f, 34.8f);
    // Each step works out the whole position from the two ends, so rounding does not build up and
    // the landing point is met exactly once p is 1.
    actor->world.position.x = w.start_pos.x + (w.end_pos.x - w.start_pos.x) * p;
    actor->world.position.y = w.start_pos.y + (w.end_pos.y - w.start_pos.y) * p;
    actor->world.position.z = w.start_pos.z + (w.end_pos.z - w.start_pos.z) * p;
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
}

void Player_actor_setup_main_Wade(Player_actor* player, Game_play* play) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, 0, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, 0, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    // The direction comes from the wade part of the request data, which
    // Player_actor_request_main_wade filled after its check.
    Player_actor_begin_wade_glide(player, play, player->request.data.wade.direction);
}

void Player_actor_main_Wade(Player_actor* player, Game_play* play) {
    Player_main_wade& w = player->main_data.wade;
    Player_actor_wade_glide_step(player, play);
    f32 before = 0.0f;
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
    // The test follows the step, so the frame with the timer at 36 is still drawn and one more
    // runs at 37 before the walk is requested. From then on the timer stands still, and the
    // request is repeated if the action has not changed.
    if (w.timer > 36.0f) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_walk_all(play, &w.end_pos, -5.0f, 6, 1);
    } else {
        w.timer += 1.0f;
    }
}

void Player_actor_end_wade(Player_actor* player, Game_play* play) {
    mDemo_End(&player->actor);
    // The glide held the camera at its own priority; a mode that took over
    // from it keeps the camera.
    if (play != nullptr && Camera2_Check_main_index(play, CAMERA2_MODE_WADE)) {
        // The priority is lowered first so that the normal mode, requested at 0, is not held off
        // by the higher one of the glide.
        Camera2_change_priority(play, 0);
        Camera2_request_main_normal(play, 0, 0);
    }
}

// The demo is ended here and not in the last step of main Wade, so its end is tied to leaving the
// action and not to the timer running out.
void Player_actor_settle_main_Wade(Player_actor* player, Game_play* play) { Player_actor_end_wade(player, play); }
