// The player actor's life cycle, the request gate and the dispatch that runs
// one action at a time, the player's frame, and the start actions that bring
// the player into a scene and hand it to Wait.
#include "m_player.h"
#include "m_player_lib.h"

#include "collision/m_actor_shadow.h"
#include "sound/m_bgm_pscomp.h"
#include "camera_events/m_camera2.h"
#include "frame/m_common_data.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_move.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "frame/m_scene.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Above zero while Player_actor_move runs. Each raise needs its matching drop, so an early return
// added to that function must lower it too.
s32 pc_mp_fx_player = 0;

// ---- the profile and its four entries -------------------------------------------
// The player's code is linked with the rest of the program, so the entries
// call the actor functions directly; initfunc still stores them first.
namespace {
// All four stay null until the first construction; the wrappers for dt, move and draw skip the
// call in that state.
mActor_proc s_ct = nullptr;
mActor_proc s_dt = nullptr;
mActor_proc s_move = nullptr;
mActor_proc s_draw = nullptr;

// The casts treat an Actor pointer as a Player_actor pointer, which holds only while the Actor is
// the first member of Player_actor.
void initfunc() {
    s_ct = reinterpret_cast<mActor_proc>(Player_actor_ct);
    s_dt = reinterpret_cast<mActor_proc>(Player_actor_dt);
    s_move = reinterpret_cast<mActor_proc>(Player_actor_move);
    s_draw = reinterpret_cast<mActor_proc>(Player_actor_draw);
}
void Player_actor_ct_call(Actor* actor, Game_play* play) {
    initfunc();
    s_ct(actor, play);
}
void Player_actor_dt_call(Actor* actor, Game_play* play) {
    if (s_dt != nullptr) s_dt(actor, play);
}
void Player_actor_move_call(Actor* actor, Game_play* play) {
    if (s_move != nullptr) s_move(actor, play);
}
void Player_actor_draw_call(Actor* actor, Game_play* play) {
    if (s_draw != nullptr) s_draw(actor, play);
}
}  // namespace

Actor_profile Player_Profile = {0,
                                ACTOR_PART_PLAYER,
                                0,
                                0x26000035,
                                0,
                                3,
                                {},
                                sizeof(Player_actor),
                                Player_actor_ct_call,
                                Player_actor_dt_call,
                                Player_actor_move_call,
                                Player_actor_draw_call,
                                nullptr};
// A second name for the same object and not a copy. The alias attribute needs its target defined
// in this translation unit, so the two must stay together.
extern Actor_profile actor_profile_0 __attribute__((alias("Player_Profile")));

// ---- construction ----------------------------------------------------------------
namespace {
// Refuses the submenu from the start of construction and creates actor 4 at the player's position.
void Player_actor_ct_other_func1(Player_actor* player, Game_play* play) {
    play->submenu_refuse = 1;
    common_data.field_ctor_flag = 1;
    const xyz_t& p = player->actor.world.position;
    Actor_info_make_actor(&play->actor_info, play, 4, p.x, p.y, p.z, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
}
}  // namespace

// Gives indices the value -1 for "nothing yet", since 0 is a real animation index: the standing
// animation uses it. Construction calls this before it requests the first action, because the
// setup of that action works on these fields.
void Player_actor_init_value(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    actor->gravity = -1.0f;
    actor->max_fall_speed = -8.0f;
    actor->scale = {0.01f, 0.01f, 0.01f};
    const xyz_t& p = actor->world.position;
    player->balloon_actor =
        Actor_info_make_actor(&play->actor_info, play, 230, p.x, p.y, p.z, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    player->body_anime_index = -1;
    player->part_anime_index = -1;
    player->part_table_index = -1;
    for (s32& v : player->item_load_index) v = -1;
    player->held_item_kind = -1;
    player->item_scale = 1.0f;
    player->item_bank[0].shape = player->item_bank[0].anime = -1;
    player->item_bank[1].shape = player->item_bank[1].anime = -1;
    Player_actor_ct_forCorect(player, play);
    player->eye_pattern = 0;
    player->mouth_pattern = 0;
    Player_actor_fill_entry_table(player);
    // No unit has the coordinates -1, so these entries match no tree.
    for (auto& t : player->shake_tree_table) t.unit_x = t.unit_z = -1;
    // Sets each byte to 0xFF, which reads as -1 in signed elements of whatever width.
    std::memset(player->radio_exercise_command, 255, sizeof(player->radio_exercise_command));
    Player_actor_Set_old_sound_frame_counter(player);
}

// Ends by requesting Dma at priority 41 and changing to it at once, without waiting for the first
// frame. The values, face and shadow are set before that, so the action's setup finds them ready.
void Player_actor_ct(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    // The title demo gives the player the weight 255 instead of the usual 50.
    actor->col_status.weight = mEv_CheckTitleDemo() > 0 ? 255 : 50;
    Player_actor_init_value(player, play);
    common_data.player_present = 1;
    mPlib_Set_seamless_wade_frame(-1);
    Player_actor_Check_player_sunburn_for_ct(player, play);
    mPlib_change_player_face(play);
    Player_actor_ct_other_func1(player, play);
    Actor_world_to_eye(actor, 33.0f);
    Camera2_request_main_normal(play, 0, 1);
    Shape_Info_init(actor, 0.0f, mAc_ActorShadowCircle, 18.0f, 18.0f);
    actor->shape_info.ofs_y = 200.0f;
    // Drops an order left over from an earlier submenu, which the first frame would otherwise
    // carry out.
    mPlib_Clear_change_data_from_submenu();
    Player_actor_request_main_dma(play, 41);
    Player_actor_change_proc_index(player, play);
}

// Undoes what outlives the actor: the presence flag, a pending event warp, the bee chase and a
// changed music volume.
void Player_actor_dt(Player_actor* player, Game_play* play) {
    Player_actor_dt_forCorect(player, play);
    common_data.player_present = 0;
    mPlib_cancel_player_warp_forEvent();
    Player_actor_Reset_bee_chase(player);
    Player_actor_Check_player_sunburn_for_dt(player, play);
    // The volume mode remembers which of two changes is in force, so just the matching end call is
    // made; during the title demo the music is left alone.
    if (mEv_CheckTitleDemo() <= 0) {
        if (player->bgm_volume_mode == 1) mBGMPsComp_volume_collect_insects_end();
        else if (player->bgm_volume_mode == 2) mBGMPsComp_volume_fishing_end();
    }
}

// ---- drawing -----------------------------------------------------------------------
void Player_actor_draw(Player_actor* player, Game_play* play) {
    // An index outside the table has no row: nothing is drawn or placed.
    if (player->main_index < 0 || player->main_index >= mPlayer_MAIN_INDEX_NUM) return;
    // Kind 0 draws no body but still updates the tool lines, kind 1 does both, and other kinds do
    // neither.
    const s32 kind = Player_actor_Get_draw_kind(player->main_index);
    if (kind != 0 && kind != 1) return;
    if (kind == 1) Player_actor_draw_Normal(player, play);
    // The tool lines follow the hand positions this draw computed.
    Player_actor_SetPosition_OBJtoLine_forItem(player, play);
}

// ---- the request gate ------------------------------------------------------------
s32 Player_actor_check_able_request_main_index_for_reset(s32 main_index) {
    Private_info* priv = common_data.now_private;
    // The check matters only with the scold flag set and a reset count of exactly 4; in other
    // cases each action is allowed.
    if (common_data.reset_scold_flag == 0 || priv == nullptr || priv->reset_count != 4) return 1;
    // A nonzero answer leads to the refusal below, so the actions this function names are the ones
    // held back. Refusing also moves the visitor state to 3.
    if (!Player_actor_able_request_main_index_for_reset(main_index)) return 1;
    if (common_data.reset_visitor_state != 3) common_data.reset_visitor_state = 3;
    return 0;
}

// Positive means the priority would win. A missing player gives 0, which reads as not winning.
s32 Player_actor_check_request_main_priority(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    return priority - player->request_priority;
}

// The test that request functions run before they write anything. The index is checked first
// because the next call reads the action's table row.
s32 Player_actor_check_request_main_able(Game_play* play, s32 main_index, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // Nothing can ever set up an action without a row: refuse it rather than
    // leave it pending for good.
    if (main_index < 0 || main_index >= mPlayer_MAIN_INDEX_NUM) return 0;
    if (Player_actor_check_cancel_request_change_proc_index(main_index)) return 0;
    if (!Player_actor_check_able_request_main_index_for_reset(main_index)) return 0;
    // An equal priority loses: with 41 in force, a request at 41 is refused and one at 43 passes.
    if (priority - player->request_priority <= 0) return 0;
    return 1;
}

// Overwrites a pending request without a check, so callers first ask
// Player_actor_check_request_main_able. Because the new priority is stored at once, a later
// request in the same frame must beat it.
void Player_actor_request_main_index(Game_play* play, s32 main_index, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    player->requested_main_index = main_index;
    player->request_priority = priority;
    player->request_pending = 1;
}

// Outside an event warp nothing is cancelled; during one, the action's row decides. main_index
// must be a valid row.
s32 Player_actor_check_cancel_request_change_proc_index(s32 main_index) {
    if (!common_data.player_warp_for_event) return 0;
    return Player_actor_Get_action_row(main_index)->event_warp_cancel;
}

// The priority falls to -1 along with the request, so even a request at priority 0 can pass
// afterwards. The request's data is left as it is.
s32 Player_actor_cancel_request_change_proc_index(Player_actor* player) {
    if (!player->request_pending) return 0;
    if (!Player_actor_check_cancel_request_change_proc_index(player->requested_main_index)) return 0;
    player->request_priority = -1;
    player->request_pending = 0;
    return 1;
}

// a_consumed is cleared whether or not a request was dropped, so one press of the button affects
// one frame.
s32 Player_actor_cancel_request_change_proc_index_by_A_btn(Player_actor* player) {
    s32 cancelled = 0;
    if (player->a_consumed && player->request_pending &&
        Player_actor_Get_action_row(player->requested_main_index)->a_button_cancel) {
        player->request_priority = -1;
        player->request_pending = 0;
        cancelled = 1;
    }
    player->a_consumed = 0;
    return cancelled;
}

// A negative table value means the action has no entry priority of its own, and the one from the
// request stays.
void Player_actor_SetupRequestMainIndexPriority(Player_actor* player) {
    const s32 p = Player_actor_Get_SetupRequestMainIndexPriority(player->main_index);
    if (p >= 0) player->request_priority = p;
}

// Lowers the running action's hold so that ordinary requests can replace it, once per action. It
// does nothing while a request is pending, because request_priority then belongs to that request.
void Player_actor_SettleRequestMainIndexPriority(Player_actor* player) {
    const s32 settle = Player_actor_Get_SettleRequestMainIndexPriority(player->main_index);
    if (settle < 0 || player->priority_settled || player->request_pending) return;
    // Settles only from the priority the action started with; a value changed since then is kept.
    if (player->request_priority != Player_actor_Get_SetupRequestMainIndexPriority(player->main_index)) return;
    player->request_priority = settle;
    player->priority_settled = 1;
}

// ---- dispatch ----------------------------------------------------------------------
namespace {
void Player_actor_change_main_index_other_func1(Player_actor*, Game_play*) {}
void Player_actor_change_main_index_other_func2(Player_actor*, Game_play*) {}
// Runs after the action's settle function and still reads the row of the action being left.
void Player_actor_settle_main_other_func2(Player_actor* player, Game_play* play) {
    if (Player_actor_Get_action_row(player->main_index)->footprint_at_settle) {
        Player_actor_SetFootMark_for_settle_main(player, play);
    }
}
}  // namespace

// Works on main_index, so it has to run before the new action's setup replaces it. An index
// outside the table means there is no action to leave.
void Player_actor_settle_main(Player_actor* player, Game_play* play) {
    if (player->main_index < 0 || player->main_index >= mPlayer_MAIN_INDEX_NUM) return;
    if (Player_settle_proc[player->main_index] != nullptr) Player_settle_proc[player->main_index](player, play);
    Player_actor_settle_main_other_func2(player, play);
}

// Returns 1 if an action was set up and 0 if nothing changed. On the early returns the request
// stays pending, and its data with it.
s32 Player_actor_change_main_index(Player_actor* player, Game_play* play) {
    if (!player->request_pending) return 0;
    s32 x = player->requested_main_index;
    if (x < 0 || x >= mPlayer_MAIN_INDEX_NUM || Player_setup_proc[x] == nullptr) return 0;
    // Both calls may answer with another action than the one requested, which is why the range is
    // tested again below.
    x = Player_actor_CheckAndRequest_ItemInOut(player, play, x);
    x = Player_actor_CheckAndRequest_KnockDoor(player, play, x);
    if (x < 0 || x >= mPlayer_MAIN_INDEX_NUM) return 0;
    Player_actor_Set_bgm_volume(player, x);
    Player_actor_settle_main(player, play);
    // Moving from one demo action to another keeps these settings; the first action outside demo
    // mode clears them.
    if (!Player_actor_Check_is_demo_mode(x)) {
        player->unable_hand_item_in_demo = 0;
        player->able_hand_all_item_in_demo = 0;
        player->force_speak_label = nullptr;
    }
    Player_actor_change_main_index_other_func1(player, play);
    const s32 from = player->main_index;
    // Everything for the old action is finished by now. The setup also changes main_index, as the
    // log line relies on when it prints from and the new value.
    Player_setup_proc[x](player, play);
    Player_actor_change_main_index_other_func2(player, play);
    pc_log("[PC] player: action %d -> %d\n", from, player->main_index);
    return 1;
}

// The flag is rewritten each frame, so it is 1 only during the frame in which the action changed.
void Player_actor_change_proc_index(Player_actor* player, Game_play* play) {
    player->main_index_changed = Player_actor_change_main_index(player, play);
}

void Player_actor_request_main_change_from_submenu(Player_actor* player, Game_play* play) {
    Player_change_data* data = mPlib_Get_change_data_from_submenu_p();
    if (!data->order_set) return;
    const s32 x = data->main_index;
    if (x < 0 || x >= mPlayer_MAIN_INDEX_NUM || Player_order_proc[x] == nullptr) return;
    Player_order_proc[x](player, play);
    // Cleared after the order function has run, so that function can still read the order's data.
    mPlib_Clear_change_data_from_submenu();
}

// Requests the same movement again, at priority 16, when the item in hand is not the one that
// movement wants. A player who is walking gets a fresh walk, and its setup brings the item up to
// date.
void Player_actor_request_change_item(Game_play* play) {
    switch (Player_actor_check_request_change_item(play)) {
    case mPlayer_INDEX_WAIT: Player_actor_request_main_wait_all(play, 1, -5.0f, 16); break;
    case mPlayer_INDEX_WALK: Player_actor_request_main_walk_all(play, nullptr, -5.0f, 1, 16); break;
    case mPlayer_INDEX_RUN: Player_actor_request_main_run_all(play, -5.0f, 1, 16); break;
    case mPlayer_INDEX_DASH: Player_actor_request_main_dash_all(play, -5.0f, 1, 16); break;
    default: break;
    }
}

// Settles which action runs this frame. Requests made by the last frame's main function are still
// pending here, so they can be cancelled before they take effect.
void Player_actor_move_other_func1(Player_actor* player, Game_play* play) {
    // Comes before the new requests below, so the button can drop just a request left from before
    // this frame.
    Player_actor_cancel_request_change_proc_index_by_A_btn(player);
    Player_actor_request_main_change_from_submenu(player, play);
    Player_actor_request_change_item(play);
    // Follows the requests from the submenu and the item change, so an event warp can stop those
    // as well; after the next line it would be too late.
    Player_actor_cancel_request_change_proc_index(player);
    Player_actor_change_proc_index(player, play);
    Player_actor_Reset_excute_cancel_wade(player, play);
    Player_actor_Set_OldAngle(player);
    Player_actor_Culc_player_frame_counter(player);
    Player_actor_Check_player_sunburn(player, play);
    Player_actor_Check_player_change_color_for_main(player, play);
    Player_actor_Reset_item_net_catch_correct_pos(player);
}

// Runs after the action's main function, when the position of this frame is known, because the
// camera, block change, wading and pitfall checks all depend on it.
void Player_actor_move_other_func2(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    Actor_world_to_eye(actor, 33.0f);
    Player_actor_sound_SetStatus(player, play);
    Player_actor_Set_Indoor_Camera_Index(player, play);
    Player_actor_check_forward(player, play);
    Player_actor_SeamlessBlockChange(player, play);
    mFI_SetPlayerWade(play);
    Player_actor_Check_tree_shake(player, play);
    Player_actor_check_pitfall(player, play);
    Player_actor_Set_ripple(player, play);
    s16* dbg = common_data.player_debug;
    // These slots are 16 bits wide: positions lose their fraction, and larger values wrap.
    dbg[0] = static_cast<s16>(player->main_index);
    dbg[1] = static_cast<s16>(player->request_priority);
    dbg[2] = actor->world.angle.y;
    dbg[3] = actor->shape_info.rot.y;
    dbg[4] = static_cast<s16>(static_cast<s32>(actor->world.position.x));
    dbg[5] = static_cast<s16>(static_cast<s32>(actor->world.position.y));
    dbg[6] = static_cast<s16>(static_cast<s32>(actor->world.position.z));
    // Comes last, so during the next frame the stored counter is the one from the end of this
    // frame.
    Player_actor_Set_old_sound_frame_counter(player);
}

void Player_actor_move(Player_actor* player, Game_play* play) {
    pc_mp_fx_player++;
    Player_actor_move_other_func1(player, play);
    // Read after func1, which may have changed the action, so a new action runs its first main
    // step in the same frame as its setup.
    const s32 x = player->main_index;
    if (x >= 0 && x < mPlayer_MAIN_INDEX_NUM && Player_main_proc[x] != nullptr) {
        Player_main_proc[x](player, play);
        Player_actor_move_other_func2(player, play);
    }
    pc_mp_fx_player--;
}

// ---- the start actions -------------------------------------------------------------
s32 Player_actor_request_main_dma(Game_play* play, s32 priority) {
    // The usual shape of a request: ask the gate, write the request, return 1. A result of 0 means
    // nothing was changed for this request.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_DMA, priority)) return 0;
    Player_actor_request_main_index(play, mPlayer_INDEX_DMA, priority);
    return 1;
}

void Player_actor_setup_main_Dma(Player_actor* player, Game_play* play) { Player_actor_setup_main_Base(player, play); }

namespace {
// Whether object 14 and the six banks after it hold loaded objects. A scene
// without the bank, or a run past the end of the table, is not ready (said
// once, so a broken scene is visible without flooding the log).
bool Player_actor_Dma_banks_ready(Game_play* play) {
    static bool logged = false;
    Object_Bank* banks = play->object_exchange.banks;
    const s32 first = mSc_bank_regist_check(banks, 14);
    // Checks the whole run of seven banks before the loop reads it; a negative index means the
    // first bank is not registered.
    if (first < 0 || first + 6 >= OBJECT_EXCHANGE_BANK_NUM) {
        if (!logged) {
            pc_log("[PC] the player's object banks are missing; the player waits\n");
            logged = true;
        }
        return false;
    }
    for (s32 i = first; i <= first + 6; i++) {
        if (banks[i].id <= 0) return false;
    }
    return true;
}

// Called each frame of Dma and leaves at once until the banks are ready. After that it prepares
// the item banks and the skeleton, then requests the real start action, which takes over on the
// next frame.
void Player_actor_request_proc_index_fromDma(Player_actor* player, Game_play* play) {
    if (!Player_actor_Dma_banks_ready(play)) return;
    Player_actor_ItemBank_ct();
    // 41 is the priority construction used for Dma. Settling it lets start requests through that
    // would not beat 41.
    if (player->request_priority == 41) Player_actor_SettleRequestMainIndexPriority(player);
    cKF_SkeletonInfo_R_ct(&player->body_skeleton, mPlib_get_player_mdl_p(), nullptr, &player->joint_table[0].x,
                          &player->morph_table[0].x);
    // The copy must come after the skeleton is built, so the part skeleton starts with the same
    // model and tables.
    player->part_skeleton = player->body_skeleton;
    // The low three bits of the actor's argument choose the start; 0, 6 and 7 fall to the default.
    switch (player->actor.arg & 7) {
    case 1: mPlib_request_main_outdoor_type1(play, 1, 0); break;
    case 2: mPlib_request_main_outdoor_type1(play, 0, 0); break;
    case 3: mPlib_request_main_outdoor_type1(play, 0, 1); break;
    case 4: mPlib_request_main_hide_type1(play); break;
    case 5: mPlib_request_main_groundhog_type1(play); break;
    default:
        // Both requests use 43, which beats Dma's 41 even without settling.
        if (common_data.fail_emu_demo_pending == 1) {
            Player_actor_request_main_fail_emu(play, 43);
        } else {
            Player_actor_request_main_intro_all(play, 43);
        }
        break;
    }
    Camera2_request_main_normal(play, 0, 1);
}
}  // namespace

// Plays no animation, since the skeleton does not exist until the banks are loaded; it just
// applies a forced position and tries to go on.
void Player_actor_main_Dma(Player_actor* player, Game_play* play) {
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_request_proc_index_fromDma(player, play);
}

// Standing still with the standing animation, from frame 1 at speed 0.5.
void Player_actor_setup_stand(Player_actor* player, Game_play* play, f32 morph) {
    s32 part_anime = 0;
    s32 part_table = 0;
    // Fills part_anime and part_table for the item in hand, so it has to come before the animation
    // is started with them.
    Player_actor_SetupItem_Base1(player, 0, &part_anime, &part_table, morph);
    Player_actor_InitAnimation_Base1(player, play, 0, part_anime, 1.0f, 1.0f, 0.5f, morph, part_table);
}

s32 Player_actor_request_main_intro_all(Game_play* play, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_INTRO, priority)) return 0;
    Player_actor_request_main_index(play, mPlayer_INDEX_INTRO, priority);
    return 1;
}

// Unlike Player_actor_setup_stand, it starts with part animation 0 and a morph of 0.0, as there is
// no earlier pose to blend from.
void Player_actor_setup_main_Intro(Player_actor* player, Game_play* play) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, 0, &part_anime, &part_table, -5.0f);
    player->main_data.timed.timer = 0.0f;
    Player_actor_InitAnimation_Base1(player, play, 0, 0, 1.0f, 1.0f, 0.5f, 0.0f, part_table);
    Player_actor_setup_main_Base(player, play);
}

// The timer reaches 4 on the fourth frame, and wait is requested then. It repeats the steps of
// Player_actor_main_stand_common because the camera call has to fit in before the item step.
void Player_actor_main_Intro(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_begin(player, play, 0.32625f);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_ResetCameraPos_Intro(player, play);
    Player_actor_Item_main(player, play);
    player->main_data.timed.timer += 1.0f;
    if (player->main_data.timed.timer >= 4.0f) Player_actor_request_main_wait_all(play, 0, 0.0f, 1);
}

s32 Player_actor_request_main_refuse(Game_play* play, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_REFUSE, priority)) return 0;
    Player_actor_request_main_index(play, mPlayer_INDEX_REFUSE, priority);
    return 1;
}

void Player_actor_setup_main_Refuse(Player_actor* player, Game_play* play) {
    Player_actor_setup_stand(player, play, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

// The first half of a standing frame: brake, apply a forced position, animate, then straighten the
// lean. Player_actor_main_Intro uses it directly, the other standing actions through
// Player_actor_main_stand_common.
void Player_actor_main_stand_begin(Player_actor* player, Game_play* play, f32 braking) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, braking);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
}

void Player_actor_main_stand_common(Player_actor* player, Game_play* play, f32 braking, s32 bg_type) {
    Player_actor_main_stand_begin(player, play, braking);
    Player_actor_Excute_Corect_forStand(player, play);
    // Any value other than 1 selects the type 2 ground check.
    if (bg_type == 1) Player_actor_BGcheck_common_type1(player);
    else Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
}

// Asks for no next action, so the player stands here until another request wins.
void Player_actor_main_Refuse(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_common(player, play, 0.32625f, 2);
}

s32 Player_actor_request_main_refuse_pickup_all(Game_play* play, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_REFUSE_PICKUP, priority)) return 0;
    Player_actor_request_main_index(play, mPlayer_INDEX_REFUSE_PICKUP, priority);
    return 1;
}

// The demo calls this with just the actor, so the game comes from gamePT and the kind from the
// player. It starts the action at priority 19 and picks the message: a nonzero kind gives 15193,
// otherwise field type 0 gives 6061 and other types 6062.
void Player_actor_Refuse_pickup_demo_ct(Actor* actor) {
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Player_actor_request_main_refuse_pickup_all(play, 19);
    s32 msg = 6061;
    if (player->refuse_pickup_kind != 0) msg = 15193;
    else if (common_data.field_type != 0) msg = 6062;
    mDemo_Set_msg_num(msg);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    static const u8 color[4] = {255, 255, 20, 255};
    mDemo_Set_talk_window_color(color);
}

void Player_actor_Request_main_refuse_pickup_all(Game_play* play, s32 kind) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    // Stored before the demo request, because the callback reads it and has no parameter for it.
    player->refuse_pickup_kind = kind;
    mDemo_Request(mDemo_TYPE_REPORT, &player->actor, Player_actor_Refuse_pickup_demo_ct);
}

void Player_actor_setup_main_Refuse_pickup(Player_actor* player, Game_play* play) {
    Player_actor_setup_main_Refuse(player, play);
}

void Player_actor_main_Refuse_pickup(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_common(player, play, 0.23925f, 1);
    // While the report demo belongs to the player the action goes on. Once it is over, the
    // priority is settled so that wait can pass at 1.
    if (mDemo_Check(mDemo_TYPE_REPORT, &player->actor)) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

s32 Player_actor_request_main_return_demo_all(Game_play* play, s32 next_main_index, f32 duration, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_RETURN_DEMO, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    // Written only after the gate has accepted, so a refused request cannot spoil the data of one
    // that is pending. The gate also refuses without a player, so the pointer needs no check here.
    player->request.data.timed = {next_main_index, duration, -5.0f};
    Player_actor_request_main_index(play, mPlayer_INDEX_RETURN_DEMO, priority);
    return 1;
}

// Shared by the two outdoor returns, which differ from the demo return in that the caller chooses
// the morph.
static s32 request_return_outdoor(Game_play* play, s32 index, s32 next_main_index, f32 duration, f32 morph,
                                  s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    player->request.data.timed = {next_main_index, duration, morph};
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

s32 Player_actor_request_main_return_outdoor_all(Game_play* play, s32 next_main_index, f32 duration, f32 morph,
                                                 s32 priority) {
    return request_return_outdoor(play, mPlayer_INDEX_RETURN_OUTDOOR, next_main_index, duration, morph, priority);
}

s32 Player_actor_request_main_return_outdoor2_all(Game_play* play, s32 next_main_index, f32 duration, f32 morph,
                                                  s32 priority) {
    return request_return_outdoor(play, mPlayer_INDEX_RETURN_OUTDOOR2, next_main_index, duration, morph, priority);
}

// Copies the timing from the request into main_data, since a later request may overwrite the
// request's data while this action is still running.
static void Player_actor_setup_timed(Player_actor* player, Game_play* play, f32 morph) {
    Player_actor_setup_stand(player, play, morph);
    const Player_request_timed& req = player->request.data.timed;
    player->main_data.timed.timer = 0.0f;
    player->main_data.timed.duration = req.duration;
    player->main_data.timed.next_main_index = req.next_main_index;
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_setup_main_Return_demo(Player_actor* player, Game_play* play) {
    Player_actor_setup_timed(player, play, -5.0f);
}

// Counts the frames; true once the duration has passed.
static bool Player_actor_timed_over(Player_actor* player) {
    // Counts before it compares, so a duration of 3 ends on the third frame and a duration of 0 on
    // the first.
    player->main_data.timed.timer += 1.0f;
    return player->main_data.timed.timer >= player->main_data.timed.duration;
}

// Only a next action of demo wait is honoured, at priority 19; any other value leads to plain wait
// at priority 1.
static void Player_actor_request_next_after_return(Player_actor* player, Game_play* play) {
    if (player->main_data.timed.next_main_index == mPlayer_INDEX_DEMO_WAIT) {
        Player_actor_request_main_demo_wait_all(play, 0, nullptr, 19);
    } else {
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

void Player_actor_main_Return_demo(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_common(player, play, 0.32625f, 1);
    if (Player_actor_timed_over(player)) Player_actor_request_next_after_return(player, play);
}

void Player_actor_setup_main_Return_outdoor(Player_actor* player, Game_play* play) {
    Player_actor_setup_timed(player, play, player->request.data.timed.morph);
}

// First half of a two-step return: when its time is up it passes the wanted next action on to
// Return_outdoor2, which stands for 3 more frames before requesting it.
void Player_actor_main_Return_outdoor(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_common(player, play, 0.32625f, 1);
    if (Player_actor_timed_over(player)) {
        Player_actor_request_main_return_outdoor2_all(play, player->main_data.timed.next_main_index, 3.0f, -5.0f, 1);
    }
}

void Player_actor_setup_main_Return_outdoor2(Player_actor* player, Game_play* play) {
    Player_actor_setup_timed(player, play, player->request.data.timed.morph);
}

// Reads its timer and next action from the same main_data fields as Return_demo, so that main
// function serves both.
void Player_actor_main_Return_outdoor2(Player_actor* player, Game_play* play) {
    Player_actor_main_Return_demo(player, play);
}

// ---- small per-frame state ----------------------------------------------------------
#include "sound/s_audio.h"

// Returns the running action if it must be started again for another item, or -1. The range test
// relies on wait, walk, run and dash lying between mPlayer_INDEX_WAIT and mPlayer_INDEX_DASH.
s32 Player_actor_check_request_change_item(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return -1;
    const s32 m = player->main_index;
    if (m < mPlayer_INDEX_WAIT || m > mPlayer_INDEX_DASH) return -1;
    return Player_actor_Get_ItemKind(player, m) != player->held_item_kind ? m : -1;
}

// Stores how far each angle turned since the last call: steps 0 to 2 for the shape, 3 to 5 for the
// world angle. The cast to s16 takes the short way round, so going from 32767 to -32768 counts as
// 1 and not -65535.
void Player_actor_Set_OldAngle(Player_actor* player) {
    const Actor& a = player->actor;
    const s_xyz now[2] = {a.shape_info.rot, a.world.angle};
    for (s32 i = 0; i < 2; i++) {
        player->angle_step[i * 3 + 0] = static_cast<f32>(static_cast<s16>(now[i].x - player->old_angle[i].x));
        player->angle_step[i * 3 + 1] = static_cast<f32>(static_cast<s16>(now[i].y - player->old_angle[i].y));
        player->angle_step[i * 3 + 2] = static_cast<f32>(static_cast<s16>(now[i].z - player->old_angle[i].z));
        // Replaced only after its three steps are taken, since they need the old value.
        player->old_angle[i] = now[i];
    }
}

void Player_actor_Culc_player_frame_counter(Player_actor* player) { player->frame_counter++; }

void Player_actor_Set_old_sound_frame_counter(Player_actor* player) {
    player->old_sound_frame_counter = sAdo_GetSoundFrameCounter();
}

void Player_actor_ResetCameraPos_Intro(Player_actor*, Game_play* play) {
    // Requests the normal camera only while camera action 1 is running, so other camera actions
    // are left alone during the intro.
    if (Camera2_Check_main_index(play, 1)) Camera2_request_main_normal(play, 0, 1);
}

// With nothing pending the submenu may open; otherwise the row of the requested action decides,
// not that of the running one. A missing player gives 0.
s32 Player_actor_able_submenu_request_main_index(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    if (!player->request_pending) return 1;
    return Player_actor_Get_action_row(player->requested_main_index)->submenu_able;
}

// Looks at the running action, unlike the function above, and expects main_index to be a valid
// row.
s32 Player_actor_check_cancel_event_without_priority(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Get_action_row(player->main_index)->event_cancel_without_priority : 0;
}
