// Riding the boat to the island: stepping down into it, sitting down, sitting
// while it moves (carried across block borders by the crossing demo),
// standing up at the landing and stepping out. While seated the boat places
// the player (forced position and angle) and rolls it (boat_angle_z).
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "field/m_field_start_block.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// One animation for each step of the ride; waiting and crossing a border share the seated one.
constexpr s32 kAnimeGeton = 134;
constexpr s32 kAnimeSitdown = 135;
constexpr s32 kAnimeSeated = 136;
constexpr s32 kAnimeStandup = 137;
constexpr s32 kAnimeGetoff = 138;
// Used for each change of action that this code files itself.
constexpr s32 kPriority = 19;
constexpr s32 kBoatDemoKind = 4;
// The share of the remaining gap closed in a step, before the limits passed with it apply.
constexpr f32 kSeatFraction = 0.5527864f;  // 1 - sqrt(1 - 0.8)
constexpr f32 kNoBoatSpeed = 0.625f;
// The length of the camera's move, and the limit the crossing's timer runs to.
constexpr s32 kCrossingFrames = 36;

const cKF_FrameControl& body(Player_actor* player) { return player->body_skeleton.frame_ctrl; }

bool passes(Player_actor* player, f32 before, f32 frame) {
    // The frame must have moved since the last step, or a sound tied to it would start again while
    // the animation stands still.
    return body(player).current != before && Player_actor_Check_AnimationFrame(&body(player), frame);
}

// The landing place and the eased roll of the actions that keep them; the
// drawing reads the roll from the same place.
Player_main_pass& run(Player_actor* player) { return player->main_data.pass; }

void start_root_motion(Player_actor* player, const xyz_t* base, s16 angle, f32 morph) {
    Actor* actor = &player->actor;
    // The base pose is set before the motion is started from it. Each action that comes through
    // here calls _dt in its settle function.
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, base, actor->shape_info.rot.y, angle,
                                             &player->body_skeleton, 7, morph);
}

void start_once(Player_actor* player, Game_play* play, s32 anime, f32 item_morph, f32 morph) {
    s32 part_anime = 0;
    s32 part_table = 0;
    // Must run before the animation starts: it fills in the part animation and table that suit
    // what the player holds, and both are passed on below.
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, item_morph);
    // STOP lets the animation end, which is the signal for the next action in the chain.
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, cKF_FRAMECONTROL_STOP,
                                     part_table);
}

void start_seated(Player_actor* player, Game_play* play) {
    // Unlike start_once there is no STOP mode here, since the seated pose has to last as long as
    // the ride does.
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeSeated, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, kAnimeSeated, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
}

void ease_roll(Player_actor* player, s16 target) {
    // The easing works on an s16 through a pointer, so the field goes through a local and is
    // written back.
    s16 roll = static_cast<s16>(run(player).eased_roll);
    // The step is held between 100 and 150. With a gap of 1000 the share would be about 553, so
    // the roll moves by 150.
    add_calc_short_angle2(&roll, target, kSeatFraction, 150, 100);
    run(player).eased_roll = roll;
}

xyz_t requested_pos(const Player_actor* player) {
    // The order matches pos_angle_request. A request made without a place reads back as 0, 0, 0.
    const Player_request_pass& r = player->request.data.pass;
    return {r.floats[0], r.floats[1], r.floats[2]};
}

void next(Player_actor* player, s32 (*request)(Game_play*, s32), Game_play* play) {
    // Comes before the new request, so that the priority of the action just finished does not
    // stand in its way.
    Player_actor_SettleRequestMainIndexPriority(player);
    request(play, kPriority);
}

// The boat's speed while its demo runs; a standard speed without one.
f32 boat_speed() {
    // CLIP_DEMO is looked at first. A slot that is empty, holds another kind of demo or has no
    // actor is passed over.
    for (s32 slot : {CLIP_DEMO, CLIP_DEMO2}) {
        const Demo_clip* d = static_cast<const Demo_clip*>(CLIP(slot));
        if (d != nullptr && d->kind == kBoatDemoKind && d->actor != nullptr) return d->actor->speed;
    }
    return kNoBoatSpeed;
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
namespace {
s32 pos_angle_request(Game_play* play, s32 index, const xyz_t* pos, s16 angle, s32 priority) {
    // Starts zeroed, so a null place is allowed and sends zeros. The place is copied, so the
    // caller's pointer need not outlive the call.
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    p.values[0] = angle;
    return Player_actor_request_main_pass(play, index, &p, priority);
}
}  // namespace

// The three requests with a place and an angle differ only in the action they name; their setups
// read the values back through requested_pos and values[0].
s32 Player_actor_request_main_demo_geton_boat_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    return pos_angle_request(play, mPlayer_INDEX_DEMO_GETON_BOAT, pos, angle, priority);
}
s32 Player_actor_request_main_demo_getoff_boat_standup_all(Game_play* play, const xyz_t* pos, s16 angle,
                                                           s32 priority) {
    return pos_angle_request(play, mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP, pos, angle, priority);
}
s32 Player_actor_request_main_demo_getoff_boat_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    return pos_angle_request(play, mPlayer_INDEX_DEMO_GETOFF_BOAT, pos, angle, priority);
}
// Carries no data: sitting down begins where stepping in ended, and the boat then supplies the
// seat.
s32 Player_actor_request_main_demo_geton_boat_sitdown_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN, nullptr, priority);
}
s32 Player_actor_request_main_demo_geton_boat_wait_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GETON_BOAT_WAIT, nullptr, priority);
}
s32 Player_actor_request_main_demo_geton_boat_wade_all(Game_play* play, s32 direction, s32 priority, f32 border) {
    Player_request_pass p{};
    // The setup of the crossing reads the same two slots, direction from values[0] and border from
    // floats[0].
    p.values[0] = direction;
    p.floats[0] = border;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GETON_BOAT_WADE, &p, priority);
}

// ---- the boat's crossing ------------------------------------------------------------------
void Player_actor_Init_ScrollDemo_forDemo_geton_boat_wade(Actor* actor) {
    // The demo system calls this with an actor alone, so the play comes from the global. The cast
    // below needs the actor to be the first member of the player.
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    // Uses the direction and border that Set_ScrollDemo left on the player when it asked for the
    // demo.
    Player_actor_request_main_demo_geton_boat_wade_all(play, player->wade_direction, kPriority,
                                                       player->boat_wade_border);
    mPlib_strength_request_main_demo_geton_boat_wade_priority(play);
}

// The boat crosses only north or south, when within the border of that edge
// with a block beyond.
s32 Player_actor_Set_ScrollDemo_forDemo_geton_boat_wade(Player_actor* player, s16 angle, f32 border) {
    xyz_t l;
    const xyz_t& pos = player->actor.world.position;
    // Edges are measured within the block, so a position that cannot be placed in one starts no
    // crossing.
    if (!mFI_WpostoLposInBK(&l, pos)) return 0;
    // The sign tells north from south: angle 0 gives 1, toward greater z and the south edge, and a
    // half turn gives -1. A boat heading exactly sideways would cross neither edge.
    const f32 c = cos_s(angle);
    s32 direction = 0;
    if (c < 0.0f && l.z <= border && mFI_ScrollCheck(3, pos)) {
        direction = 3;
    } else if (c > 0.0f && l.z >= mFI_BLOCK_SIZE - border && mFI_ScrollCheck(4, pos)) {
        direction = 4;
    }
    if (direction == 0) return 0;
    // Both are stored before the demo is requested, because the callback receives only the actor
    // and reads them from there.
    player->wade_direction = direction;
    player->boat_wade_border = border;
    mDemo_Request(mDemo_TYPE_SCROLL3, &player->actor, Player_actor_Init_ScrollDemo_forDemo_geton_boat_wade);
    // 1 means that the demo was asked for, not that the crossing has begun; that waits for the
    // callback.
    return 1;
}

// ---- Demo_geton_boat ----------------------------------------------------------------------
void Player_actor_setup_main_Demo_geton_boat(Player_actor* player, Game_play* play) {
    // The place and the angle are taken out of the request before anything else is set up.
    const xyz_t pos = requested_pos(player);
    const s16 angle = static_cast<s16>(player->request.data.pass.values[0]);
    // Clears what the previous action kept, the eased roll included.
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeGeton, &part_anime, &part_table, -5.0f);
    // The logical yaw is set at once; the drawn yaw is handed to the root motion, which starts
    // from it.
    player->actor.world.angle.y = angle;
    start_root_motion(player, &pos, angle, 5.0f);
    Player_actor_InitAnimation_Base2(player, play, kAnimeGeton, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
    common_data.sunburn_count = 0;
}

void Player_actor_main_Demo_geton_boat(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (passes(player, before, 15.0f)) Player_actor_sound_JUMP(player);
    Player_actor_DisappearShadow_fromAnimationFrame(player, 10.0f, 19.0f);
    Player_actor_move_by_root_motion(player);
    // A placement forced on the player is dropped here, not fed in as in the seated actions, so
    // root motion does the moving.
    Player_actor_Reset_force_position_angle(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (ended) next(player, Player_actor_request_main_demo_geton_boat_sitdown_all, play);
}

void Player_actor_settle_main_Demo_geton_boat(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    // Takes a quarter turn off the drawn yaw as the player goes from stepping in to sitting down.
    // The cast wraps it: -32768 becomes 16384.
    actor->shape_info.rot.y = static_cast<s16>(actor->shape_info.rot.y - 0x4000);
    actor->world.angle.y = actor->shape_info.rot.y;
    Player_actor_Reset_bee_chase(player);
    // The shadow stays off for the ride; Demo_getoff_boat brings it back.
    actor->shape_info.shadow_size_rate = 0.0f;
    actor->shape_info.shadow_alpha_rate = 0.0f;
    Player_actor_sound_LANDING(player);
}

// ---- Demo_geton_boat_sitdown --------------------------------------------------------------
void Player_actor_setup_main_Demo_geton_boat_sitdown(Player_actor* player, Game_play* play) {
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // No root motion is started for sitting down. The main function moves the player to the forced
    // seat instead, and the body starts without a morph.
    start_once(player, play, kAnimeSitdown, -5.0f, 0.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Demo_geton_boat_sitdown(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    // The seat is eased to only with all three axes forced.
    if ((player->force_flags & 14) == 14) {
        // Each axis moves at most 0.2 and at least 0.15 a frame until it arrives. A gap of 1.0 to
        // a seat at rest closes in about five frames.
        add_calc(&actor->world.position.x, player->force_pos[0], kSeatFraction, 0.2f, 0.15f);
        add_calc(&actor->world.position.y, player->force_pos[1], kSeatFraction, 0.2f, 0.15f);
        add_calc(&actor->world.position.z, player->force_pos[2], kSeatFraction, 0.2f, 0.15f);
        // The angles are taken over at once, for both the logical and the drawn rotation; only the
        // place is eased.
        actor->world.angle = {player->force_angle[0], player->force_angle[1], player->force_angle[2]};
        actor->shape_info.rot = actor->world.angle;
    }
    // Starts from 0, as the setup cleared it, so the player tilts gradually into the boat's roll.
    ease_roll(player, player->boat_angle_z);
    // Has to follow the code above, which still needs the flags and the forced values of this
    // frame.
    Player_actor_Reset_force_position_angle(player);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    // One test of the moved frame covers both sounds.
    if (body(player).current != before) {
        if (Player_actor_Check_AnimationFrame(&body(player), 15.0f)) Player_actor_sound_JUMP(player);
        if (Player_actor_Check_AnimationFrame(&body(player), 28.0f)) Player_actor_sound_SIT(player, -1);
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    if (ended) next(player, Player_actor_request_main_demo_geton_boat_wait_all, play);
}

// ---- Demo_geton_boat_wait -----------------------------------------------------------------
void Player_actor_setup_main_Demo_geton_boat_wait(Player_actor* player, Game_play* play) {
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_seated(player, play);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Demo_geton_boat_wait(Player_actor* player, Game_play* play) {
    // The boat's forced place and angle are applied before the border is tested below, so the test
    // works with this frame's position.
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    // The distance from the edge grows with the boat's speed, so a faster boat starts to cross
    // earlier. At the standard speed it is 0.625 * 0.5 * 36 * 0.05 = 0.5625.
    const f32 border = boat_speed() * 0.5f * 36.0f * 0.05f;
    // The seated player faces against the travel, so half a turn gives the heading. A drawn yaw of
    // 0 becomes -32768, which tests the north edge.
    Player_actor_Set_ScrollDemo_forDemo_geton_boat_wade(
        player, static_cast<s16>(player->actor.shape_info.rot.y + 0x8000), border);
}

// ---- Demo_geton_boat_wade -----------------------------------------------------------------
void Player_actor_setup_main_Demo_geton_boat_wade(Player_actor* player, Game_play* play) {
    const s32 direction = player->request.data.pass.values[0];
    const f32 border = player->request.data.pass.floats[0];
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_seated(player, play);
    Player_main_wade& w = player->main_data.wade;
    w.direction = direction;
    // Kept as the start from which the end place and the height of the camera's aim are worked
    // out.
    w.start_pos = player->actor.world.position;
    // The crossing codes 3 (north) and 4 (south) name the end's own numbering
    // by their low two bits.
    Player_actor_Culc_wade_end_pos(&w.start_pos, &w.end_pos, static_cast<Player_wade_end_direction>(direction & 3),
                                   border);
    w.timer = 0.0f;
    Player_actor_setup_main_Base(player, play);
    // The aim keeps the eye's height above the player: an eye 40 above the start is aimed for 40
    // above the end.
    const xyz_t aim = {w.end_pos.x, w.end_pos.y + (player->actor.eye.position.y - w.start_pos.y), w.end_pos.z};
    Camera2_request_main_wade(play, &aim, 9, kCrossingFrames);
    // The player is carried into the block it lands in.
    mFI_SetBearActor(play, 1, w.end_pos.x, w.end_pos.z);
    mFI_StartBlockLeave();
}

void Player_actor_main_Demo_geton_boat_wade(Player_actor* player, Game_play* play) {
    Player_main_wade& w = player->main_data.wade;
    Player_actor_ChangeFace_for_Wade(player, play, w.timer);
    // The boat goes on placing the player during the crossing. The end place serves the camera and
    // the choice of block and is not used here to move the player.
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    // The timer starts at 0 and grows by 1 a call, so it first exceeds 36 on the 38th call, when
    // it holds 37.
    if (w.timer > static_cast<f32>(kCrossingFrames)) {
        next(player, Player_actor_request_main_demo_geton_boat_wait_all, play);
    } else {
        w.timer += 1.0f;
    }
}

// Ends the scroll demo that Set_ScrollDemo asked for. It belongs to the settle function, so the
// demo is released when the crossing is left.
void Player_actor_settle_main_Demo_geton_boat_wade(Player_actor* player, Game_play*) { mDemo_End(&player->actor); }

// ---- Demo_getoff_boat_standup -------------------------------------------------------------
void Player_actor_setup_main_Demo_getoff_boat_standup(Player_actor* player, Game_play* play) {
    const xyz_t landing = requested_pos(player);
    const s16 angle = static_cast<s16>(player->request.data.pass.values[0]);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // The landing and its angle are not used for standing up. They are kept here, the angle in
    // talk_value, until the request to step out needs them.
    run(player).item_pos = landing;
    run(player).talk_value = angle;
    // Starts from the boat's present roll, so that the player straightens up smoothly instead of
    // snapping upright.
    run(player).eased_roll = player->boat_angle_z;
    const Actor* actor = &player->actor;
    // The height is fixed at 23 and does not follow the rocking boat; x and z stay where the
    // player sits.
    const xyz_t base = {actor->world.position.x, 23.0f, actor->world.position.z};
    start_root_motion(player, &base, actor->world.angle.y, 18.0f);
    // Both morphs have the same length as the one given to the root motion above.
    start_once(player, play, kAnimeStandup, -18.0f, -18.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Demo_getoff_boat_standup(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (body(player).current != before) {
        if (Player_actor_Check_AnimationFrame(&body(player), 6.0f)) Player_actor_sound_STANDUP(player, -1);
        if (Player_actor_Check_AnimationFrame(&body(player), 21.0f)) Player_actor_sound_LANDING(player);
    }
    Player_actor_move_by_root_motion(player);
    // Eased toward 0, since the player has to be level before stepping onto land.
    ease_roll(player, 0);
    Player_actor_Reset_force_position_angle(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (ended) {
        Player_actor_SettleRequestMainIndexPriority(player);
        // The place is copied into the request within this call, which matters because the next
        // setup clears main_data, where it is stored.
        Player_actor_request_main_demo_getoff_boat_all(play, &run(player).item_pos,
                                                       static_cast<s16>(run(player).talk_value), kPriority);
    }
}

void Player_actor_settle_main_Demo_getoff_boat_standup(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    // Makes the yaw reached by the animation the logical one, which the setup for stepping out
    // passes to its root motion.
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

// ---- Demo_getoff_boat ---------------------------------------------------------------------
void Player_actor_setup_main_Demo_getoff_boat(Player_actor* player, Game_play* play) {
    const xyz_t landing = requested_pos(player);
    const s16 a = static_cast<s16>(player->request.data.pass.values[0]);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // The animation ends 45 ahead, 2 aside and 18 up of where it starts.
    const f32 s = sin_s(a), c = cos_s(a);
    // Works back from the landing so that the animation ends on it. With angle 0 the base is x +
    // 2, y - 18, z - 45; with 16384 it is x - 45, y - 18, z - 2.
    const xyz_t base = {landing.x - (45.0f * s - 2.0f * c), landing.y - 18.0f, landing.z - (45.0f * c + 2.0f * s)};
    // The requested angle only shapes the offset above; the yaw handed over is the one the player
    // already has.
    start_root_motion(player, &base, player->actor.world.angle.y, 5.0f);
    start_once(player, play, kAnimeGetoff, -5.0f, -5.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_JUMP(player);
}

void Player_actor_main_Demo_getoff_boat(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    if (passes(player, before, 15.0f)) Player_actor_sound_LANDING(player);
    Player_actor_AppearShadow_fromAnimationFrame(player, 8.0f, 16.0f);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reset_force_position_angle(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    // Standing correction stays on while stepping out, as the player ends up on the ground.
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (ended) {
        Player_actor_SettleRequestMainIndexPriority(player);
        // Goes to the demo's waiting action and not to the ordinary one, so the player is still in
        // a demo action after landing.
        Player_actor_request_main_demo_wait_all(play, 0, nullptr, kPriority);
    }
}

void Player_actor_settle_main_Demo_getoff_boat(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    actor->world.angle.y = actor->shape_info.rot.y;
    // Restores in full the shadow that was set to 0 when the player stepped into the boat,
    // whatever the fade had reached.
    actor->shape_info.shadow_size_rate = 1.0f;
    actor->shape_info.shadow_alpha_rate = 1.0f;
}
