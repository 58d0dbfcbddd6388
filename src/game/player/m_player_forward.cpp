// One step ahead of the player, every frame: the item on the ground there,
// a new press of A, and whether the item ahead is a scene exit; a hole under
// the player swallows it. The door demos that the exits start ask the scene
// for the change when they begin.
#include "m_player.h"
#include "services/m_lib.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "services/m_controller.h"
#include "sdk/os.h"
#include "sound/m_bgm_pscomp.h"

// Finds the point 20 units ahead of the player each frame, stores it with the item there, and from
// that item decides whether to request a scene-change demo. If no exit is ahead, the unit under
// the player is checked for a hole. The set-up functions passed to the demo requests run later,
// ask for the actual scene change, and end the demo if it is refused. They share forward_item,
// goto_music_pending and the stored exit door with the frame check.
void aMR_SaveWaltzTempo2(void);

// The destination type2 gives to goto_other_scene; the way back is written separately into
// structure_exit_door_data.
const Door_data Player_secretbase_door = {52, 6, 0, 0, {340, 0, 160}, 0, 1};

namespace {
// The demo set-ups receive only an actor, so they get the play from the global game pointer.
Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }

// Only the top four bits of the field id count, so 0x6000 to 0x6FFF all match.
bool in_house_room() { return (mFI_GetFieldId() & 0xF000) == 0x6000; }

// Whether the unit under a position has corners of differing heights.
bool unit_is_slope(const xyz_t& pos) {
    const u32* col = mFI_GetUnitCol(pos);
    // A place without collision data counts as flat.
    if (col == nullptr) return false;
    const u32 w = *col;
    const u32 c = mCoBG_ColCenter(w);
    return mCoBG_ColUL(w) != c || mCoBG_ColDL(w) != c || mCoBG_ColDR(w) != c || mCoBG_ColUR(w) != c;
}

bool scene_change_requested(Game_play* play) {
    // Wipe states 0 and 1 leave the way free; any other one means a change is already under way.
    return play->change_request == PLAY_REQUEST_DOOR || (play->wipe_state != 0 && play->wipe_state != 1);
}
}  // namespace

// Inside a house, exits 0x4000 to 0x407F work only while the player stands on a slope. The unit
// tested is the one under him, not the one ahead. Everything else passes.
s32 Player_actor_check_bg_for_next_goto(Player_actor* player, u16 item) {
    if (!in_house_room() || item < 0x4000 || item > 0x407F) return 1;
    return unit_is_slope(player->actor.world.position) ? 1 : 0;
}

void Player_actor_check_nextgoto(Player_actor* player, Game_play* play) {
    const u16 item = player->forward_item;
    // An exit refused by this check does not return; it falls through to the hole check below.
    if ((item >> 12) == 4 && Player_actor_check_bg_for_next_goto(player, item)) {
        if (mEv_CheckTitleDemo() > 0 || scene_change_requested(play)) return;
        if (item == 0x4080) {
            mDemo_Request(mDemo_TYPE_SCENE_CHANGE, &player->actor, Player_actor_set_nextgoto_info_type0);
            // Type0 raises this flag and it is dropped here, so the scene mode is set once for
            // each such exit.
            if (player->goto_music_pending) {
                mBGMPsComp_scene_mode(14);
                player->goto_music_pending = 0;
            }
        } else if (item < 0x4080) {
            if (unit_is_slope(player->actor.world.position) && in_house_room()) {
                aMR_SaveWaltzTempo2();
                mBGMPsComp_make_ps_wipe(270);
            }
            mDemo_Request(mDemo_TYPE_SCENE_CHANGE, &player->actor, Player_actor_set_nextgoto_info_type1);
        }
        // Items 0x4081 to 0x4FFF request nothing, but they too end the check here, before the hole
        // is looked at.
        return;
    }
    const xyz_t& p = player->actor.world.position;
    const u16* under = mFI_GetUnitFG(p);
    if (under == nullptr || *under == 0) return;
    if (common_data.player_warp_for_event || common_data.reset_scold_flag) return;
    if (!Player_actor_Get_action_row(player->main_index)->pitfall_able) return;
    // Both ends belong to the range: 141 and 145 are holes, 140 and 146 are not.
    if (*under < 141 || *under > 145) return;
    // Units are 40 wide, so 20 more than the unit's corner is its middle: unit 3 gives 140.
    const xyz_t centre = {20.0f + 40.0f * static_cast<f32>(mFI_WposX2UtNumX(p.x)), p.y,
                          20.0f + 40.0f * static_cast<f32>(mFI_WposZ2UtNumZ(p.z))};
    Player_actor_request_main_ready_secretbase_all(play, &centre, 26);
}

void Player_actor_check_forward(Player_actor* player, Game_play* play) {
    const Actor& a = player->actor;
    const u16 angle = static_cast<u16>(a.shape_info.rot.y);
    // 0.0006103702 is 20 / 32767: the table's sine scaled to the step.
    xyz_t ahead = {a.world.position.x + static_cast<f32>(sins(angle)) * 0.0006103702f, 0.0f,
                   a.world.position.z + static_cast<f32>(coss(angle)) * 0.0006103702f};
    // The height is filled in second because it is looked up from the x and z just worked out. At
    // a full sine of 32767 the step is 20 units, half a unit square.
    ahead.y = mCoBG_GetBgY_OnlyCenter_FromWpos(ahead, 0.0f);
    player->forward_pos = ahead;
    const u16* item = mFI_GetUnitFG(ahead);
    // This must be stored before check_nextgoto, which reads it; a place without an item field
    // counts as empty.
    player->forward_item = item != nullptr ? *item : 0;
    Player_actor_check_nextgoto(player, play);
    player->a_pressed = chkTrigger(0x8000) ? 1 : 0;
}

// ---- the door demos' set-ups ----------------------------------------------------------------
void Player_actor_set_nextgoto_info_type0(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Game_play* play = live_play();
    if (goto_other_scene(play, &common_data.structure_exit_door_data, 1) == 1) {
        aMR_SaveWaltzTempo2();
        mBGMPsComp_make_ps_wipe(405);
    } else {
        // Without this a refused change would leave the demo running with nothing to finish it.
        mDemo_End(actor);
    }
    player->goto_music_pending = 1;
}

void Player_actor_set_nextgoto_info_type1(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Game_play* play = live_play();
    // The exit's number is its distance from 0x4000, so 0x4003 is exit 3. It is read from
    // forward_item when the demo begins, not when it was requested.
    if (goto_next_scene(play, player->forward_item - 0x4000, 1) == 1) {
        const s32 scene = Save_Get(scene_no);
        if (scene == 30 || (scene >= 36 && scene <= 40)) {
            // The scene changes as soon as the wipe ends, not after the music.
            play->change_request = PLAY_REQUEST_NEXT_GOTO;
            mBGMForce_room_nonstop_start();
        } else {
            mBGMPsComp_make_ps_wipe(585);
        }
    } else {
        mDemo_End(actor);
    }
}

void Player_actor_set_nextgoto_info_type2(Player_actor* player, s32 end_on_failure, s32* done) {
    // Lets a caller run this every frame: the flag is set after the first try, whether it
    // succeeded or not. With a null pointer each call tries again.
    if (done != nullptr && *done) return;
    Game_play* play = live_play();
    if (goto_other_scene(play, &Player_secretbase_door, 1) == 1) {
        const Actor& a = player->actor;
        Door_data& back = common_data.structure_exit_door_data;
        back.next_scene = Save_Get(scene_no);
        back.direction = 0;
        back.exit_kind = 0;
        back.arg = 0;
        // The way back leads to a point 40 units behind the player, cut to whole numbers: facing
        // angle 0 at z 500, he returns at z 460. Type0 later uses this same record to leave.
        back.pos[0] = static_cast<s16>(a.world.position.x - 40.0f * sin_s(a.shape_info.rot.y));
        back.pos[1] = static_cast<s16>(a.world.position.y);
        back.pos[2] = static_cast<s16>(a.world.position.z - 40.0f * cos_s(a.shape_info.rot.y));
        back.door_actor = 0x5827;
        back.wipe_type = 1;
        mBGMPsComp_make_ps_wipe(8552);
    } else if (end_on_failure == 1) {
        mDemo_End(&player->actor);
    }
    if (done != nullptr) *done = 1;
}

void Player_actor_set_nextgoto_info_type3(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    s32* done = nullptr;
    // main_data is shared by the actions, so done_flag is only looked at under these three
    // indices; elsewhere its bytes could belong to other data.
    if (player->main_index >= 124 && player->main_index <= 126) done = &player->main_data.pass.done_flag;
    Player_actor_set_nextgoto_info_type2(player, 1, done);
}
