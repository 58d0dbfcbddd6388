// Every sound the player makes goes through one function per sound, so the
// actions never name sound numbers: one-shot positional sounds at the player
// (or at the point named), footsteps picked from the ground or the room's
// floor, the movement status reported each frame, and the fanfare numbers.
#include "m_player.h"

#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"

#include <cmath>
#include "player_records/m_private_types.h"

// Turns the player's actions into calls on the audio layer. Most of the functions end in one of
// two small wrappers, which differ only in whether the sound is placed at a given point or at the
// player's world position. Footsteps, the movement status and the two camera sounds call the audio
// layer directly instead. A footstep starts in the second footstep function, which tells a room
// floor from open ground and passes open ground on to the first. Nothing is kept between calls:
// the sound follows from the arguments, the player's current state and the shared common data.
bool mRmTp_SoundStepWalkSE(const xyz_t* position);
s32 mRmTp_GetFtrActionSE(s32 furniture, s32 action);

void Player_actor_set_sound_common1(const xyz_t* position, u16 sound) { sAdo_OngenTrgStart(sound, position); }
void Player_actor_set_sound_common2(Player_actor* player, u16 sound) {
    sAdo_OngenTrgStart(sound, &player->actor.world.position);
}

// An action outside the listed ones still reports, with status 0, so the audio side also hears
// that walking has ended. The level is the body animation's speed over 0.6, clamped to 0 to 1: a
// speed of 0.3 gives 0.5, and 0.6 or more gives 1.
void Player_actor_sound_SetStatus(Player_actor* player, Game_play*) {
    u8 status = 0;
    switch (player->main_index) {
    case mPlayer_INDEX_WALK:
    case 44:  // Ready_walk_net
    case mPlayer_INDEX_DEMO_WALK: status = 1; break;
    case mPlayer_INDEX_RUN: status = 2; break;
    case mPlayer_INDEX_DASH: status = 3; break;
    default: break;
    }
    f32 level = player->body_skeleton.frame_ctrl.speed / 0.6f;
    if (level < 0.0f) level = 0.0f;
    if (level > 1.0f) level = 1.0f;
    sAdo_PlayerStatusLevel(status, level);
}

// The bridge test comes after the label is chosen and replaces it, so on the bridge the caller's
// ground label has no effect.
void Player_actor_sound_FootStep1(Player_actor* player, u16 label) {
    const xyz_t& p = player->actor.world.position;
    if (sAdo_CheckOnPlussBridge(&p, static_cast<s32>(mCoBG_Wpos2Attribute(p)))) label = 16906;
    sAdo_PlyWalkSe(label, &p);
}

void Player_actor_sound_FootStep2(Player_actor* player) {
    // The cast to signed makes stored values from 128 to 255 negative, and a negative floor means
    // the ground under the player decides the sound.
    const s8 floor = static_cast<s8>(common_data.floor_se_idx);
    const xyz_t& p = player->actor.world.position;
    if (floor < 0) {
        Player_actor_sound_FootStep1(player, sAdo_Get_WalkLabel(Player_actor_Get_ground_attribute(player)));
        return;
    }
    // The room's own test goes first and replaces the floor number with 255. Otherwise 0 to 88 is
    // passed on as it is, and 89 to 127 plays nothing.
    if (mRmTp_SoundStepWalkSE(&p)) sAdo_PlyWalkSeRoom(255, &p);
    else if (floor <= 88) sAdo_PlyWalkSeRoom(static_cast<u8>(floor), &p);
}

void Player_actor_sound_Tumble(Player_actor* player) {
    Player_actor_set_sound_common2(player, sAdo_Get_KokeruLabel(Player_actor_Get_ground_attribute(player)));
}

// With no current private record the sound is 344, the same as for a sex of 0.
void Player_actor_sound_araiiki(Player_actor* player) {
    const Private_info* priv = common_data.now_private;
    Player_actor_set_sound_common2(player, priv != nullptr && priv->sex != 0 ? 346 : 344);
}

s32 Player_actor_sound_Get_bgm_num_forDemoGetGoldenItem(s32 tool) {
    switch (tool) {
    case 0: return 73;
    case 1: return 75;
    case 2: return 76;
    // Tool 3 and any value out of range share this number.
    default: return 74;
    }
}

void Player_actor_sound_AXE_HIT(Player_actor* player, const xyz_t* unit) {
    // Height comes from the player, 20 above its position; the unit's own y is ignored, so callers
    // need only a valid x and z.
    const xyz_t p = {unit->x, player->actor.world.position.y + 20.0f, unit->z};
    Player_actor_set_sound_common1(&p, 1053);
}
void Player_actor_sound_AXE_CUT(Player_actor* player, const xyz_t* unit) {
    const xyz_t p = {unit->x, player->actor.world.position.y + 20.0f, unit->z};
    Player_actor_set_sound_common1(&p, 1054);
}

// The sounds at the player.
#define PLAYER_SOUND(name, number) \
    void Player_actor_sound_##name(Player_actor* player) { Player_actor_set_sound_common2(player, number); }
// Each entry defines one function by pasting the name, so JUMP becomes Player_actor_sound_JUMP. A
// search for the full name will not find its definition here.
PLAYER_SOUND(GASAGOSO, 105)
PLAYER_SOUND(AXE_FURI, 90)
PLAYER_SOUND(JUMP, 1066)
PLAYER_SOUND(LANDING, 1067)
PLAYER_SOUND(ITEM_GET, 64)
PLAYER_SOUND(BED_IN, 1045)
PLAYER_SOUND(BED_NEGAERI, 1046)
PLAYER_SOUND(BED_OUT, 1047)
PLAYER_SOUND(ROD_STROKE, 265)
PLAYER_SOUND(ROD_STROKE_small, 1093)
PLAYER_SOUND(ROD_BACK, 266)
PLAYER_SOUND(scoop1, 286)
PLAYER_SOUND(scoop_umeru, 288)
PLAYER_SOUND(scoop_hit, 289)
PLAYER_SOUND(scoop_shigemi, 1025)
PLAYER_SOUND(ITEM_HORIDASHI, 87)
PLAYER_SOUND(slip, 16681)
PLAYER_SOUND(kirikabu_scoop, 328)
PLAYER_SOUND(kirikabu_out, 1150)
PLAYER_SOUND(knock, 330)
PLAYER_SOUND(coin_gasagoso, 1125)
PLAYER_SOUND(hachi_sasareru, 352)
PLAYER_SOUND(wear, 284)
PLAYER_SOUND(dai_ue_kakunou, 1072)
PLAYER_SOUND(umbrella_rotate, 1074)
PLAYER_SOUND(karaburi, 1082)
PLAYER_SOUND(scoop_tree_hit, 1096)
PLAYER_SOUND(scoop_item_hit, 1097)
PLAYER_SOUND(axe_ball_hit, 1097)
PLAYER_SOUND(axe_broken1, 116)
PLAYER_SOUND(axe_broken2, 117)
PLAYER_SOUND(axe_broken3, 118)
PLAYER_SOUND(uchiwa, 359)
PLAYER_SOUND(cracker, 335)
PLAYER_SOUND(ResetKanshiCenterIn, 1140)
PLAYER_SOUND(FlowerGet, 85)
PLAYER_SOUND(SE_HitScoopShell, 305)
#undef PLAYER_SOUND

// Sitting down on and getting up from a seat sound as the seat does; the
// common sounds serve a seat without its own (and the boat, which names none).
void Player_actor_sound_SIT(Player_actor* player, s32 furniture) {
    // A negative answer means the seat has no sound of its own, so it must be tested before the
    // cast to an unsigned number.
    const s32 se = mRmTp_GetFtrActionSE(furniture, 0);
    Player_actor_set_sound_common2(player, se < 0 ? 1056 : static_cast<u16>(se));
}
void Player_actor_sound_STANDUP(Player_actor* player, s32 furniture) {
    const s32 se = mRmTp_GetFtrActionSE(furniture, 1);
    Player_actor_set_sound_common2(player, se < 0 ? 1059 : static_cast<u16>(se));
}

// The sounds at a point the caller names.
#define POINT_SOUND(name, number) \
    void Player_actor_sound_##name(const xyz_t* position) { Player_actor_set_sound_common1(position, number); }
// The pointer is handed straight on, and the player's position plays no part.
POINT_SOUND(AMI_FURI, 90)
POINT_SOUND(AMI_HIT, 92)
POINT_SOUND(AMI_GET, 93)
POINT_SOUND(tree_touch, 308)
POINT_SOUND(tree_yurasu, 309)
POINT_SOUND(zassou_nuku, 351)
#undef POINT_SOUND

void Player_actor_sound_camera_move1(void) { sAdo_SysTrgStart(1037); }
void Player_actor_sound_camera_move2(void) { sAdo_SysTrgStart(1038); }
