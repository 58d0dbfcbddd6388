// Holding a piece of furniture in a house room, and what follows from it:
// pushing, pulling, turning, opening a storage piece, waiting at it and
// closing it. Hold asks the room manager every frame what the player's input
// means for the piece and turns the answer into the next action; the room
// manager moves the piece, the player only plays the matching animations and
// lets their root motion keep it at the piece's side.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "pc_main.h"
#include "services/m_lib.h"

namespace {

// These indices also serve as state: the player's running animation is compared with them to see
// whether a holding pose is already playing, and to carry the opening style (D, H or K) over into
// the waiting and closing animations. A pose started under another index during those actions
// would change what is chosen next.
constexpr s32 kAnimeHoldWait = 6;    // hold_wait1
constexpr s32 kAnimePush = 4;        // push1
constexpr s32 kAnimePull = 5;        // pull1
constexpr s32 kAnimeLturn = 8;       // Lturn1
constexpr s32 kAnimeRturn = 9;       // Rturn1
constexpr s32 kAnimeHoldWaitH = 62;  // hold_wait_h1
constexpr s32 kAnimeHoldWaitO = 63;  // hold_wait_o1
constexpr s32 kAnimeOpenD = 43, kAnimeOpenH = 44, kAnimeOpenK = 45;
constexpr s32 kAnimeCloseD = 51, kAnimeCloseH = 52, kAnimeCloseK = 53;
constexpr s32 kAnimeWaitD = 54, kAnimeWaitH = 55, kAnimeWaitK = 56;

// May come back null, and a clip may exist without a room; both users check the clip and its room
// before reading anything through them.
My_Room_clip* room_clip() { return static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

// The room manager's answer for the piece, or -1 when there is no manager
// that could answer. Both outputs are always given: the manager writes them
// whatever the answer.
s32 ask_room(s32 furniture, xyz_t* a, xyz_t* b) {
    My_Room_clip* clip = room_clip();
    // Every answer the reaction handles is zero or more, so -1 can stand for silence and callers
    // only test for a negative value.
    if (clip == nullptr || clip->room == nullptr || clip->judge_player_action == nullptr) return -1;
    return clip->judge_player_action(a, b, furniture);
}

// A room manager that cannot answer would hold the player at the piece for
// good: after a bounded wait the player lets go, and says so once.
bool waited_too_long(Player_actor* player, bool answered, const char* action) {
    // The count lives in the action's own data, which each furniture setup clears, so silence in
    // one action is not carried into the next. An answered frame also sets it back to zero, which
    // makes the limit one of consecutive frames.
    s32& n = player->main_data.furniture.unanswered;
    if (answered) {
        n = 0;
        return false;
    }
    // Counted before it is compared: with a limit of 3, the first two silent frames return false
    // and the third returns true.
    if (++n < mPlayer_ROOM_UNANSWERED_LIMIT) return false;
    pc_log("[PC] player: no answer from the room in %s for %d frames; letting go\n", action, n);
    // Starting over means that if the player is still in this action afterwards, a whole new wait
    // passes before the next attempt and log line, instead of one on every frame.
    n = 0;
    return true;
}

// Shared by the manager's answer 0 and by the bounded waits. Its priority of 34 is the highest
// used among the furniture requests, whose own steps file 21 or 22.
void let_go(Game_play* play) { Player_actor_request_main_wait_all(play, 0, -5.0f, 34); }

void start_hold_wait(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    Player_actor_InitAnimation_Base1(player, play, anime, anime, 1.0f, 1.0f, 0.5f, morph, 0);
}

// The stop mode plays the animation through once and holds it at its end. Push, Pull, Rotate, Open
// and Close depend on that end to move on, so they start their animations here rather than with
// the holding pose's starter.
void start_once(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, morph, cKF_FRAMECONTROL_STOP, 0);
}

// The root joint's rest pose a step in front of the body, which the root
// motion of the furniture animations is measured from.
void set_base_front(Player_actor* player) {
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 200.0f);
}

// Root motion in the ground plane from the present place and facing.
void start_root_motion_here(Player_actor* player, f32 morph) {
    Actor* actor = &player->actor;
    // The base shape goes in before the root motion is set up, because the motion is measured from
    // it. The place and facing are read from the actor at this moment, so an action that also uses
    // place_at must call that first, or the motion would start from the old spot.
    set_base_front(player);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, nullptr, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 1, morph);
}

// Writes the actor's position and facing from the root joint, so it has to follow the animation
// step of the same frame; called earlier it would use the previous frame's pose.
void apply_root_motion(Player_actor* player) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
}

// The counterpart of start_root_motion_here: each action whose setup starts root motion calls this
// from its settle. Hold, Hold_lock and Rotate_furniture start none, and their settles are empty.
void end_root_motion(Player_actor* player, Game_play*) { cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton); }

// Stand at the requested place, facing the requested way.
void place_at(Player_actor* player, s16 angle, const xyz_t& pos) {
    Actor* actor = &player->actor;
    // The angle of movement and the drawn facing are set together so that they agree from the
    // first frame. The height is left as it is; only x and z are taken from the request.
    actor->world.angle.y = actor->shape_info.rot.y = angle;
    actor->world.position.x = pos.x;
    actor->world.position.z = pos.z;
}

// What the furniture actions do each frame after moving.
void finish_frame(Player_actor* player, Game_play* play, bool ground) {
    // The common tail of a frame, run after movement and animation so that the corrections and the
    // item work on the new place. Only the wait at an open piece passes false for ground, and so
    // skips the background check.
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    if (ground) Player_actor_BGcheck_common_type3(player);
    Player_actor_Item_main(player, play);
}

s32 facing_index(Player_actor* player) { return Player_actor_Get_Index_fromAngle(player->actor.shape_info.rot.y); }

// Back to holding the piece where the player now stands.
void back_to_hold(Player_actor* player, Game_play* play, s32 furniture, s32 anime_flag) {
    // The facing goes out as a direction index and file_hold turns it back into an angle, so the
    // new hold always faces one of the indexed directions. The position is copied when the request
    // is filed; moving the player later does not change the hold's target.
    Player_actor_request_main_hold(play, furniture, facing_index(player), &player->actor.world.position, -12.0f,
                                   anime_flag, 22);
}

s32 file_hold(Game_play* play, s32 index, s32 furniture, s32 direction, const xyz_t* pos, f32 morph, s32 anime_flag,
              s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return 0;
    // All refusals come before the request record is touched, so a refused hold leaves the data of
    // an earlier request intact.
    if (!Player_actor_Check_able_request_main_hold(player->main_index)) return 0;
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_request_furniture& r = player->request.data.furniture;
    // Clearing removes fields left by another furniture request, such as a pull's shift. It also
    // happens before pos is read, so pos must not point into this record; the callers here pass
    // the actor's position, the action's data or a local.
    r = {};
    r.furniture = furniture;
    r.angle = Player_actor_Get_Angle_fromIndex(direction);
    r.pos = *pos;
    r.morph = morph;
    r.anime_flag = anime_flag;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

// The actions that only a player holding a piece may take.
Player_request_furniture* file_from_hold(Game_play* play, s32 index, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    // Hold_lock does not count as holding here, so while it runs a push, pull, turn or opening is
    // refused. That is the difference between the two holds, which otherwise share their setup and
    // their frame.
    if (player == nullptr || player->main_index != mPlayer_INDEX_HOLD) return nullptr;
    if (!Player_actor_check_request_main_able(play, index, priority)) return nullptr;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    // The index is filed while the record is still empty, and the caller fills it through the
    // returned pointer. Callers must therefore check their arguments before coming here: giving up
    // afterwards would leave a filed action with zeroed data.
    Player_actor_request_main_index(play, index, priority);
    return &r;
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------
s32 Player_actor_Check_able_request_main_hold(s32 main_index) {
    // Both tests rely on the order of the action indices. Push, Pull and Rotate_furniture return
    // to Hold through this check, so they must stay inside the second range, and an action
    // inserted into either range gains the right to start a hold.
    return (main_index >= mPlayer_INDEX_WAIT && main_index <= mPlayer_INDEX_DASH) ||
           (main_index >= mPlayer_INDEX_HOLD && main_index <= mPlayer_INDEX_ROTATE_FURNITURE);
}

s32 Player_actor_request_main_hold(Game_play* play, s32 furniture, s32 direction, const xyz_t* pos, f32 morph,
                                   s32 anime_flag, s32 priority) {
    return file_hold(play, mPlayer_INDEX_HOLD, furniture, direction, pos, morph, anime_flag, priority);
}

s32 Player_actor_request_main_hold_lock(Game_play* play, s32 furniture, s32 direction, const xyz_t* pos, f32 morph,
                                        s32 anime_flag, s32 priority) {
    return file_hold(play, mPlayer_INDEX_HOLD_LOCK, furniture, direction, pos, morph, anime_flag, priority);
}

// The library's hold entry: the angle it passes is turned back into the
// direction index the request takes.
s32 Player_actor_request_main_hold_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    // The layout of the pass: floats 0 to 2 are the position and float 3 the morph; value 0 is the
    // angle, value 1 the furniture and value 2 the animation flag.
    const xyz_t pos = {pass->floats[0], pass->floats[1], pass->floats[2]};
    return Player_actor_request_main_hold(play, pass->values[1], Player_actor_Get_Index_fromAngle(pass->values[0]),
                                          &pos, pass->floats[3], pass->values[2], priority);
}

s32 Player_actor_request_main_push(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos, s32 priority) {
    if (pos == nullptr) return 0;
    Player_request_furniture* r = file_from_hold(play, mPlayer_INDEX_PUSH, priority);
    if (r == nullptr) return 0;
    r->furniture = furniture;
    r->angle = angle;
    r->pos = *pos;
    return 1;
}

s32 Player_actor_request_main_pull(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos, const xyz_t* end_pos,
                                   const xyz_t* shift, s32 priority) {
    if (pos == nullptr || end_pos == nullptr || shift == nullptr) return 0;
    Player_request_furniture* r = file_from_hold(play, mPlayer_INDEX_PULL, priority);
    if (r == nullptr) return 0;
    r->furniture = furniture;
    r->angle = angle;
    r->pos = *pos;
    // The end place and the shift serve different moments: the shift is blended in while the
    // animation plays, and the end place is written once when the action settles.
    r->end_pos = *end_pos;
    r->shift = *shift;
    return 1;
}

s32 Player_actor_request_main_rotate_furniture(Game_play* play, s32 furniture, s16 angle, const xyz_t* pos,
                                               s32 turn_code, s32 priority) {
    if (pos == nullptr) return 0;
    Player_request_furniture* r = file_from_hold(play, mPlayer_INDEX_ROTATE_FURNITURE, priority);
    if (r == nullptr) return 0;
    r->furniture = furniture;
    r->angle = angle;
    r->pos = *pos;
    // The code field changes meaning with the request: here it is the room manager's answer, 4 or
    // 5, while for opening, waiting and closing it is an animation index.
    r->code = turn_code;
    return 1;
}

s32 Player_actor_request_main_open_furniture(Game_play* play, s16 angle, const xyz_t* pos, s32 anime, s32 priority) {
    if (pos == nullptr) return 0;
    Player_request_furniture* r = file_from_hold(play, mPlayer_INDEX_OPEN_FURNITURE, priority);
    if (r == nullptr) return 0;
    // No furniture index is stored, because the opening, waiting and closing actions do not ask
    // the manager about a particular piece.
    r->angle = angle;
    r->pos = *pos;
    r->code = anime;
    return 1;
}

// The three opening styles run through as one: the opening animation picks
// the waiting one, the waiting one the closing one.
s32 Player_actor_request_main_wait_open_furniture(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || !Player_actor_check_request_main_able(play, mPlayer_INDEX_WAIT_OPEN_FURNITURE, priority)) {
        return 0;
    }
    // The style is known only from the animation still playing, so this must be asked before
    // another one starts. Opening 43 gives waiting 54 and 44 gives 55; anything else, 45 included,
    // gives 56.
    const s32 now = player->body_anime_index;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    r.code = now == kAnimeOpenD ? kAnimeWaitD : now == kAnimeOpenH ? kAnimeWaitH : kAnimeWaitK;
    Player_actor_request_main_index(play, mPlayer_INDEX_WAIT_OPEN_FURNITURE, priority);
    return 1;
}

s32 Player_actor_request_main_close_furniture(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    // Closing is accepted only from the wait at the open piece. A request made while the piece is
    // still opening returns 0 and is not remembered, so the caller has to ask again.
    if (player == nullptr || player->main_index != mPlayer_INDEX_WAIT_OPEN_FURNITURE) return 0;
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_CLOSE_FURNITURE, priority)) return 0;
    const s32 now = player->body_anime_index;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    // The same chain one step on: waiting 54 gives closing 51 and 55 gives 52, while any other
    // animation gives 53.
    r.code = now == kAnimeWaitD ? kAnimeCloseD : now == kAnimeWaitH ? kAnimeCloseH : kAnimeCloseK;
    Player_actor_request_main_index(play, mPlayer_INDEX_CLOSE_FURNITURE, priority);
    return 1;
}

s32 Player_actor_request_main_close_furniture_slot(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_close_furniture(play, priority);
}

// ---- Hold, Hold_lock --------------------------------------------------------------------------
void Player_actor_setup_main_Hold(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    Player_main_furniture& d = player->main_data.furniture;
    d = {};
    d.furniture = req.furniture;
    d.angle = req.angle;
    d.pos = req.pos;
    // hold_wait1 starts again from its first frame even when it is running.
    if (req.anime_flag & 1) start_hold_wait(player, play, kAnimeHoldWait, req.morph);
    Player_actor_setup_main_Base(player, play);
}
void Player_actor_setup_main_Hold_lock(Player_actor* player, Game_play* play) {
    Player_actor_setup_main_Hold(player, play);
}

void Player_actor_Movement_Hold(Player_actor* player) {
    Actor* actor = &player->actor;
    const Player_main_furniture& d = player->main_data.furniture;
    // The player is eased to the requested facing and place rather than set there, so a hold may
    // begin a little way off the piece. The movement angle then copies the drawn one to keep the
    // two from drifting apart during the turn.
    add_calc_short_angle2(&actor->shape_info.rot.y, d.angle, 0.29289323f, 8192, 50);
    actor->world.angle.y = actor->shape_info.rot.y;
    add_calc(&actor->world.position.x, d.pos.x, 0.05131674f, 500.0f, 0.5f);
    add_calc(&actor->world.position.z, d.pos.z, 0.05131674f, 500.0f, 0.5f);
    Player_actor_Movement_Base_Stop(player, 0);
}

// Turns the room manager's answer into the next action.
void Player_actor_React_JudgePlayerAction(Player_actor* player, Game_play* play, s32 answer, const xyz_t& a,
                                          const xyz_t& b) {
    const Player_main_furniture& d = player->main_data.furniture;
    const s32 now = player->body_anime_index;
    switch (answer) {
    case 0: let_go(play); break;
    case 1:
        // The manager may repeat the same answer every frame. Without this comparison the pose
        // would restart each time and stay at its first frames; answers 9 and 10 are guarded for
        // the same reason.
        if (now != kAnimeHoldWait) start_hold_wait(player, play, kAnimeHoldWait, -4.0f);
        break;
    case 2: Player_actor_request_main_push(play, d.furniture, d.angle, &d.pos, 21); break;
    case 3: {
        // The pull's offset runs from a to b on the ground only: a at x 100, z 40 and b at x 60, z
        // 40 give a shift of -40, 0, 0. The place b itself also goes along, as the end position.
        const xyz_t shift = {b.x - a.x, 0.0f, b.z - a.z};
        Player_actor_request_main_pull(play, d.furniture, d.angle, &d.pos, &b, &shift, 21);
        break;
    }
    case 4:
    // The answer is passed on as the turn code, which later picks the animation and tells when the
    // turn is over.
    case 5: Player_actor_request_main_rotate_furniture(play, d.furniture, d.angle, &d.pos, answer, 21); break;
    // Answers 6, 7 and 8 mean styles K, D and H, which is not the order of the animation indices,
    // so the animation cannot be worked out by adding to the answer.
    case 6: Player_actor_request_main_open_furniture(play, d.angle, &d.pos, kAnimeOpenK, 21); break;
    case 7: Player_actor_request_main_open_furniture(play, d.angle, &d.pos, kAnimeOpenD, 21); break;
    case 8: Player_actor_request_main_open_furniture(play, d.angle, &d.pos, kAnimeOpenH, 21); break;
    case 9:
        if (now != kAnimeHoldWaitO) start_hold_wait(player, play, kAnimeHoldWaitO, -4.0f);
        break;
    case 10:
        if (now != kAnimeHoldWaitH) start_hold_wait(player, play, kAnimeHoldWaitH, -4.0f);
        break;
    case 11:
        // The flag is set only when hold_wait1 is already playing, which restarts it. From the
        // other holding poses it is 0, and the pose carries on unchanged into the locked hold.
        Player_actor_request_main_hold_lock(play, d.furniture, Player_actor_Get_Index_fromAngle(d.angle), &d.pos,
                                            -4.0f, now == kAnimeHoldWait ? 1 : 0, 22);
        break;
    // An unknown answer leaves the player holding. It still counts as an answer, so it also resets
    // the count of silent frames.
    default: break;
    }
}

void Player_actor_main_Hold(Player_actor* player, Game_play* play) {
    // Movement, animation and corrections are finished before the manager is asked, so it judges
    // the player's place in this frame and not the last one.
    Player_actor_Movement_Hold(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    finish_frame(player, play, true);
    xyz_t a = {0.0f, 0.0f, 0.0f}, b = a;
    const s32 answer = ask_room(player->main_data.furniture.furniture, &a, &b);
    // Called on answered frames too, since that is what clears the count. When the limit is
    // reached the frame ends here, so that letting go is the only request it files.
    if (waited_too_long(player, answer >= 0, player->main_index == mPlayer_INDEX_HOLD ? "Hold" : "Hold_lock")) {
        let_go(play);
        return;
    }
    if (answer >= 0) Player_actor_React_JudgePlayerAction(player, play, answer, a, b);
}
void Player_actor_main_Hold_lock(Player_actor* player, Game_play* play) { Player_actor_main_Hold(player, play); }

void Player_actor_settle_main_Hold(Player_actor*, Game_play*) {}
void Player_actor_settle_main_Hold_lock(Player_actor*, Game_play*) {}

// ---- Push, Pull -------------------------------------------------------------------------------
void Player_actor_setup_main_Push(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    Player_main_furniture& d = player->main_data.furniture;
    d = {};
    d.furniture = req.furniture;
    // Placing comes before the root motion, which takes its starting point from the actor.
    place_at(player, req.angle, req.pos);
    start_root_motion_here(player, 0.0f);
    start_once(player, play, kAnimePush, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_setup_main_Pull(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    Player_main_furniture& d = player->main_data.furniture;
    d = {};
    d.furniture = req.furniture;
    d.end_pos = req.end_pos;
    d.shift = req.shift;
    d.pull_timer = 0.0f;
    place_at(player, req.angle, req.pos);
    start_root_motion_here(player, 0.0f);
    start_once(player, play, kAnimePull, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

// Root motion puts the player afresh each frame; the pull's shift is blended
// in over frames 6 to 34 and then stays whole.
void Player_actor_Movement_Pull(Player_actor* player) {
    Player_main_furniture& d = player->main_data.furniture;
    // Needs the root motion applied first in the same frame: that rewrites the position, so the
    // shift is added to a fresh value and does not pile up. With a shift of -40 in x, timer 6 adds
    // 0, timer 20 adds half, -20, and timer 34 the whole -40. The cap keeps it there for as long
    // as the animation runs on.
    d.pull_timer += 1.0f;
    if (d.pull_timer < 6.0f) return;
    if (d.pull_timer > 34.0f) d.pull_timer = 34.0f;
    f32 f = (d.pull_timer - 6.0f) / 28.0f;
    if (f > 1.0f) f = 1.0f;
    player->actor.world.position.x += f * d.shift.x;
    player->actor.world.position.z += f * d.shift.z;
}

void Player_actor_main_Push_Pull(Player_actor* player, Game_play* play, bool pull) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    apply_root_motion(player);
    if (pull) Player_actor_Movement_Pull(player);
    Player_actor_Movement_Base(player);
    Player_actor_Reinput_force_position_angle(player, play);
    // Footprints are considered only when the animation frame has changed, so a stopped animation
    // does not leave marks again and again.
    if (player->body_skeleton.frame_ctrl.current != before) Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    finish_frame(player, play, true);
    // The flag 1 makes Hold start hold_wait1, because the body is still in the last pose of the
    // push or pull.
    if (ended) back_to_hold(player, play, player->main_data.furniture.furniture, 1);
}

void Player_actor_main_Push(Player_actor* player, Game_play* play) { Player_actor_main_Push_Pull(player, play, false); }
void Player_actor_main_Pull(Player_actor* player, Game_play* play) { Player_actor_main_Push_Pull(player, play, true); }

void Player_actor_settle_main_Push(Player_actor* player, Game_play* play) { end_root_motion(player, play); }
void Player_actor_settle_main_Pull(Player_actor* player, Game_play* play) {
    end_root_motion(player, play);
    // The blend only approximates the end, so the exact place from the manager is written last.
    // This also holds if the action settles before the shift is fully blended in.
    player->actor.world.position.x = player->main_data.furniture.end_pos.x;
    player->actor.world.position.z = player->main_data.furniture.end_pos.z;
}

// ---- Rotate_furniture -------------------------------------------------------------------------
void Player_actor_setup_main_Rotate_furniture(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    Player_main_furniture& d = player->main_data.furniture;
    d = {};
    d.furniture = req.furniture;
    d.turn_code = req.code;
    d.hold_pose = 0;
    place_at(player, req.angle, req.pos);
    // Only code 4 turns right; any other code plays the left turn.
    start_once(player, play, req.code == 4 ? kAnimeRturn : kAnimeLturn, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Rotate_furniture(Player_actor* player, Game_play* play) {
    Player_main_furniture& d = player->main_data.furniture;
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 ended = Player_actor_CulcAnimation_Base(player);
    // The manager may still be turning the piece when the player's animation is over. The player
    // then goes into the holding pose, and hold_pose lets this happen only once, so that the pose
    // is not restarted.
    if (ended && !d.hold_pose) {
        start_hold_wait(player, play, kAnimeHoldWait, -12.0f);
        d.hold_pose = 1;
    }
    finish_frame(player, play, true);
    xyz_t a = {0.0f, 0.0f, 0.0f}, b = a;
    const s32 answer = ask_room(d.furniture, &a, &b);
    if (waited_too_long(player, answer >= 0, "Rotate_furniture")) {
        let_go(play);
        return;
    }
    // While the manager repeats the code that began the turn, the turn is still going on. Any
    // other answer ends it, for example 1, or 5 after 4; that answer is not acted on here, since
    // Hold asks again in its own frame.
    if (answer < 0 || answer == d.turn_code) return;
    // If the holding pose already runs, flag 0 lets it continue without a jump; if the turn
    // animation is still playing, flag 1 has Hold replace it.
    back_to_hold(player, play, d.furniture, d.hold_pose ? 0 : 1);
}

void Player_actor_settle_main_Rotate_furniture(Player_actor*, Game_play*) {}

// ---- Open_furniture, Wait_open_furniture, Close_furniture -------------------------------------
void Player_actor_setup_main_Open_furniture(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    player->main_data.furniture = {};
    place_at(player, req.angle, req.pos);
    start_root_motion_here(player, 5.0f);
    start_once(player, play, req.code, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

// One frame at an opening or closing piece; true when its animation ended.
s32 open_close_frame(Player_actor* player, Game_play* play, bool keep_speed) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    apply_root_motion(player);
    // Closing keeps the common base movement, while opening brings the player's own movement to a
    // stop and leaves the root motion to place the body.
    if (keep_speed) {
        Player_actor_Movement_Base(player);
    } else {
        Player_actor_Movement_Base_Stop(player, 0);
    }
    Player_actor_Reinput_force_position_angle(player, play);
    if (player->body_skeleton.frame_ctrl.current != before) Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    finish_frame(player, play, true);
    return ended;
}

void Player_actor_main_Open_furniture(Player_actor* player, Game_play* play) {
    // The wait is filed while the opening animation is still the current one, which the request
    // needs to pick the matching waiting pose.
    if (open_close_frame(player, play, false)) Player_actor_request_main_wait_open_furniture(play, 22);
}

void Player_actor_setup_main_Wait_open_furniture(Player_actor* player, Game_play* play) {
    // The request chose this index from the opening animation, so the setup does not look at the
    // style again.
    const s32 anime = player->request.data.furniture.code;
    player->main_data.furniture = {};
    // Each of the three actions starts and ends a root motion of its own. The frames of this one
    // do not apply it, so the player keeps still beside the open piece.
    start_root_motion_here(player, 5.0f);
    Player_actor_InitAnimation_Base1(player, play, anime, anime, 1.0f, 1.0f, 0.5f, -5.0f, 0);
    Player_actor_setup_main_Base(player, play);
}

namespace {
// The room manager is at work with the open piece: its storage message or
// menu is running, or a demo is.
bool room_busy() {
    My_Room_clip* clip = room_clip();
    // Without a manager the answer is not busy, so the bounded wait runs on and the player is
    // released in the end.
    if (clip == nullptr || clip->room == nullptr) return false;
    const My_Room_actor* room = clip->room;
    return room->msg_now != 0 || room->demo_flag != 0 || mDemo_CheckDemo();
}
}  // namespace

void Player_actor_main_Wait_open_furniture(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    // The player does not move here, and the background check is left out.
    finish_frame(player, play, false);
    // Only the room manager closes the piece; one that is not at work never will.
    if (waited_too_long(player, room_busy(), "Wait_open_furniture")) let_go(play);
}

void Player_actor_setup_main_Close_furniture(Player_actor* player, Game_play* play) {
    const s32 anime = player->request.data.furniture.code;
    player->main_data.furniture = {};
    start_root_motion_here(player, 5.0f);
    start_once(player, play, anime, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Close_furniture(Player_actor* player, Game_play* play) {
    if (!open_close_frame(player, play, true)) return;
    // The priority is settled before the wait is filed, because that wait asks with 1, the lowest
    // priority used among these actions.
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -10.0f, 1);
}

void Player_actor_settle_main_Open_furniture(Player_actor* player, Game_play* play) { end_root_motion(player, play); }
void Player_actor_settle_main_Wait_open_furniture(Player_actor* player, Game_play* play) {
    end_root_motion(player, play);
}
void Player_actor_settle_main_Close_furniture(Player_actor* player, Game_play* play) { end_root_motion(player, play); }
