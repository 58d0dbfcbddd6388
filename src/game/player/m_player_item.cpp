// The player's held item: which item the hand shows during an action, the
// kind tables that map a held-item kind to its models and arm pose, loading
// the item skeleton through the double-buffered bank, the per-item state
// machine that runs after every action step, the umbrella handed to and from
// the tools manager, the net's catch requests, the fishing float link, the
// rod tip and the pocket operations.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/props/ac_t_umbrella.h"
#include "actor/furniture/ac_my_room.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "services/m_lib.h"
#include "frame/m_play.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"

#include "graphics/m_disc_store.h"
#include "pc_data_objects.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

// ---- which item the hand shows ----------------------------------------------------
namespace {
// Indexed by scene number. The bounds test in the lookup repeats the length 53, so the two must
// change together.
const u8 l_scene_able_out_item[53] = {1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,
                                      0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
bool title_demo() { return mEv_CheckTitleDemo() > 0; }
// Kinds 51 to 54 are left out on purpose of the range: an action that admits toys only will hide
// them, as it hides kinds 0 to 10.
bool is_toy(s32 kind) { return (kind >= 11 && kind <= 50) || (kind >= 55 && kind <= 89); }
}  // namespace

s32 Player_actor_CheckScene_AbleOutItem(s32 scene) {
    return scene >= 0 && scene < 53 ? l_scene_able_out_item[scene] : 0;
}

// During the title demo the item comes from the demo's controller data, so the saved equipment is
// neither read here nor changed by the setter below. Without a current player record the answer is
// item 0.
u16 Player_actor_Get_ItemNoSubmenu(void) {
    if (title_demo()) return mPlib_Get_controller_data_for_title_demo_p()->item;
    const Private_info* priv = common_data.now_private;
    return priv != nullptr ? priv->equip : 0;
}

void Player_actor_Set_ItemNoSubmenu(u16 item) {
    if (title_demo() || common_data.now_private == nullptr) return;
    common_data.now_private->equip = item;
}

s32 Player_actor_Get_ItemKind_from_submenu(void) { return mPlib_Get_ItemNoToItemKind(Player_actor_Get_ItemNoSubmenu()); }

// A scene that forbids items gives -1, the same value the rest of the file treats as an empty
// hand, whatever the player has equipped.
s32 Player_actor_Get_ItemKind_fromScene(void) {
    if (!Player_actor_CheckScene_AbleOutItem(Save_Get(scene_no))) return -1;
    return Player_actor_Get_ItemKind_from_submenu();
}

// The load rule of the action decides: 0 lets any kind through, 1 lets toys through, and other
// values empty the hand. With rule 1, kind 12 stays 12 while kind 9 becomes -1.
s32 Player_actor_Get_ItemKind(Player_actor* player, s32 main_index) {
    const s32 k = Player_actor_Get_ItemKind_fromScene();
    const s32 c = Player_actor_CheckPlayer_AbleLoadItem(main_index);
    // Tested before the flag that allows all items, so when both demo flags are set the hand stays
    // empty.
    if (player->unable_hand_item_in_demo) return -1;
    if (player->able_hand_all_item_in_demo || c == 0) return k;
    if (c == 1) return is_toy(k) ? k : -1;
    return -1;
}

// ---- kind tables ---------------------------------------------------------------------
namespace {
// One row ties a kind to the player's arm animation, to its shape and animation rows in the item
// data table, and to the item state that steps and draws it. A -1 means the kind has no such data.
struct Kind_row {
    s16 player_anime;
    s16 shape;
    s16 item_anime;
    s16 item_main;
};
// The tests run upwards and each relies on the ones before it, so their order matters. A negative
// kind would fall into the first row, which is why callers check the range first.
Kind_row kind_row(s32 kind) {
    if (kind <= 1) return {2, 0, -1, 1};
    if (kind <= 4) return {2, 1, -1, 1};
    if (kind <= 7) return {2, 2, -1, 1};
    if (kind == 8) return {2, 3, -1, 1};
    if (kind == 9) return {29, 4, 8, 2};
    if (kind == 10) return {29, 5, 8, 2};
    // Umbrellas have no shape row because a separate actor carries their model; state 10 creates
    // it and passes it the hand matrix.
    if (kind <= 50) return {18, -1, -1, 10};
    if (kind == 51) return {67, 13, 19, 11};
    if (kind == 52) return {67, 14, 19, 11};
    if (kind == 53) return {83, 21, -1, 20};
    if (kind == 54) return {83, 22, -1, 20};
    if (kind <= 62) return {131, static_cast<s16>(kind - 32), 32, 21};
    if (kind <= 70) return {131, static_cast<s16>(kind - 30), 41, 22};
    if (kind <= 78) return {139, static_cast<s16>(kind - 29), -1, 23};
    if (kind == 79) return {158, 50, -1, 24};
    // Kinds 80 to 89 land on rows 51 to 60, the last of the 61 data rows.
    if (kind <= 89) return {160, static_cast<s16>(kind - 29), -1, 25};
    return {0, 0, 0, 0};  // row 90
}
bool kind_in_table(s32 kind) { return kind >= 0 && kind < mPlayer_ITEM_KIND_ROWS; }
}  // namespace

s32 mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(s32 kind) { return kind_in_table(kind) ? kind_row(kind).player_anime : -1; }
s32 mPlib_Get_BasicItemShapeIndex_fromItemKind(s32 kind) { return kind_in_table(kind) ? kind_row(kind).shape : -1; }
s32 mPlib_Get_BasicItemAnimeIndex_fromItemKind(s32 kind) { return kind_in_table(kind) ? kind_row(kind).item_anime : -1; }
// Unlike the three lookups above, a bad or negative kind gives 0 and not -1, because 0 is the
// empty-hand state and can be stored directly as the item state.
s32 Player_actor_Get_BasicItemMainIndex_fromItemKind(s32 kind) {
    if (kind < 0) return 0;
    return kind_in_table(kind) ? kind_row(kind).item_main : 0;
}

// ---- the item data table (61 rows) ------------------------------------------------------
// The held items' models, skeletons and animations, filled from the disc
// (m_player.h); each list ends at once until it is.
#define mPlib_ITEM_MODEL(name)                                                        \
    alignas(16) Gfx name[mPlayer_ITEM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}}; \
    static const PCDataObjectRegistration name##_registration(name, static_cast<u32>(sizeof(name)), 0, #name);
// Static storage starts zeroed, so until the disc data arrives a skeleton or animation holds no
// usable counts. The loader checks both before it uses them.
#define mPlib_ITEM_SKELETON(name) \
    cKF_Skeleton_R name;          \
    static const PCDataObjectRegistration name##_registration(&name, static_cast<u32>(sizeof(name)), 0, #name);
#define mPlib_ITEM_ANIME(name) \
    cKF_Animation_R name;      \
    static const PCDataObjectRegistration name##_registration(&name, static_cast<u32>(sizeof(name)), 0, #name);
// The order of this list is the row number used by the kind table and by the type ranges below;
// moving an entry shifts all three. The sponge stays outside the list because it is drawn by name
// and needs no row.
mPlayer_ITEM_DATA(mPlib_ITEM_MODEL, mPlib_ITEM_SKELETON, mPlib_ITEM_ANIME)
mPlib_ITEM_MODEL(tol_sponge_1_model)
#undef mPlib_ITEM_ANIME
#undef mPlib_ITEM_SKELETON
#undef mPlib_ITEM_MODEL

namespace {
#define mPlib_ITEM_ROW(name) static_cast<void*>(&name),
void* const l_item_data[mPlayer_ITEM_DATA_ROWS] = {mPlayer_ITEM_DATA(mPlib_ITEM_ROW, mPlib_ITEM_ROW, mPlib_ITEM_ROW)};
#undef mPlib_ITEM_ROW
}  // namespace

// Types tell the untyped pointers apart: 0 is a plain model, 1 a skeleton, and 2 to 5 are
// animations grouped by the items they fit. A row out of range also gives 0, so 0 alone does not
// prove that the row exists.
s32 mPlib_Get_Item_DataPointerType(s32 row) {
    if (row < 0 || row >= mPlayer_ITEM_DATA_ROWS) return 0;
    if (row <= 3) return 0;
    if (row <= 5) return 1;
    if (row <= 12) return 2;
    if (row <= 14) return 1;
    if (row <= 20) return 3;
    if (row <= 22) return 0;
    if (row <= 30) return 1;
    if (row <= 32) return 4;
    if (row <= 40) return 1;
    if (row == 41) return 5;
    return 0;
}

// The caller must cast by the row's type, since the table stores models, skeletons and animations
// alike as void pointers.
void* mPlib_Get_Item_DataPointer(s32 row) {
    if (row < 0 || row >= mPlayer_ITEM_DATA_ROWS) return nullptr;
    return l_item_data[row];
}

// Kinds without a moving part accept only a negative animation row; the others need a row of their
// own group. Kind 9 with row 8 passes because that row is type 2, while kind 9 with -1 reads as
// type 0 and fails.
s32 Player_actor_Check_ItemAnimationToItemKind(s32 kind, s32 item_anime) {
    if ((kind >= 0 && kind <= 8) || (kind >= 11 && kind <= 50) || kind == 53 || kind == 54 ||
        (kind >= 71 && kind <= 89)) {
        return item_anime < 0 ? 1 : 0;
    }
    const s32 type = mPlib_Get_Item_DataPointerType(item_anime);
    if (kind == 9 || kind == 10) return type == 2 ? 1 : 0;
    if (kind == 51 || kind == 52) return type == 3 ? 1 : 0;
    if (kind >= 55 && kind <= 62) return type == 4 ? 1 : 0;
    if (kind >= 63 && kind <= 70) return type == 5 ? 1 : 0;
    return 0;
}

// ---- the item bank --------------------------------------------------------------------
void Player_actor_ItemBank_ct(void) {}

// Turns to the other slot and records the new rows there, so the slot last used still tells what
// was shown before. Returns 1 when both slots name the same valid animation, which lets the loader
// keep it running. The shapes are not compared.
s32 Player_actor_Change_ItemBank(Player_actor* player, s32 shape, s32 anime) {
    // The index must be 0 or 1 for this flip to stay inside the two slots.
    player->item_bank_idx ^= 1;
    Player_item_bank_slot& now = player->item_bank[player->item_bank_idx];
    const Player_item_bank_slot& other = player->item_bank[player->item_bank_idx ^ 1];
    if (shape >= 0) {
        if (now.shape != shape) now.shape = shape;
    } else {
        now.shape = -1;
        now.load[0] = 0;
    }
    if (anime >= 0) {
        if (now.anime != anime) now.anime = anime;
        return now.anime == other.anime ? 1 : 0;
    }
    now.anime = -1;
    // With no animation row there is nothing to carry over, so the result is 0 even if the other
    // slot has none either.
    now.load[1] = now.load[2] = 0;
    return 0;
}

// ---- loading and clearing -----------------------------------------------------------
void Player_actor_Item_DMA_Data(Player_actor* player, s32 shape, s32 item_anime, s32 mode, f32 speed, f32 morph,
                                f32 frame) {
    // The bank must change before the early return below: a plain model needs no skeleton work,
    // and drawing finds it through the shape recorded in this slot.
    const s32 same = Player_actor_Change_ItemBank(player, shape, item_anime);
    if (shape < 0 || mPlib_Get_Item_DataPointerType(shape) == 0) return;
    auto* skeleton = static_cast<cKF_Skeleton_R*>(mPlib_Get_Item_DataPointer(shape));
    cKF_SkeletonInfo_R& info = player->item_skeleton;
    // A skeleton the disc left out, or one its work tables and matrices
    // cannot hold, is not loaded: the hand shows nothing of it.
    if (!disc_skeleton_fits(skeleton, mPlayer_WORK_JOINT_NUM, mPlayer_WORK_JOINT_NUM)) {
        info.skeleton = nullptr;
        info.animation = nullptr;
        return;
    }
    // A frame of zero or more asks for a fresh skeleton that starts at that point, which is how a
    // windmill keeps its angle over a change of action. Passing -1 leaves the choice to the bank's
    // answer.
    if (frame >= 0.0f) {
        cKF_SkeletonInfo_R_ct(&info, skeleton, nullptr, &player->item_joint_table[0].x, &player->item_morph_table[0].x);
        info.frame_ctrl.current = frame;
    } else if (same) {
        // The animation row is unchanged, as when kind 9 gives way to kind 10 and both use row 8.
        // Only the skeleton is exchanged; the frame counter and the joint tables are kept, so the
        // motion does not jump.
        info.skeleton = skeleton;
        info.animation = nullptr;
    } else {
        cKF_SkeletonInfo_R_ct(&info, skeleton, nullptr, &player->item_joint_table[0].x, &player->item_morph_table[0].x);
    }
    // Types 0 and 1 are models and skeletons; casting one of them to an animation would read the
    // wrong layout.
    if (item_anime < 0 || mPlib_Get_Item_DataPointerType(item_anime) < 2) return;
    auto* anime = static_cast<cKF_Animation_R*>(mPlib_Get_Item_DataPointer(item_anime));
    // An animation that is still empty or does not suit this skeleton's joint count is not
    // started, and the skeleton stays without one.
    if (anime->frames <= 0 || !disc_animation_fits(anime, skeleton->num_joints)) return;
    // Starts from the frame already in the frame control, so the branches above must have settled
    // it first.
    cKF_SkeletonInfo_R_init_standard_setframeandspeedandmorphandmode(&info, anime, nullptr, info.frame_ctrl.current,
                                                                     speed, morph, mode);
}

namespace {
// Without a float the command is dropped, so callers need not look for one.
void float_command(Player_actor* player, s32 command) {
    if (player->bobber != nullptr) reinterpret_cast<Uki_actor*>(player->bobber)->command = command;
}
Tools_clip* tools_clip() { return static_cast<Tools_clip*>(CLIP(CLIP_TOOLS)); }
// The pointer is dropped together with the request, because a new umbrella is not born while one
// is still held. If the tools manager is absent both are left alone and the umbrella stays with
// the player.
void take_umbrella_away(Player_actor* player) {
    if (player->umbrella_actor != nullptr && tools_clip() != nullptr) {
        tools_clip()->chg_request_mode_proc(&player->actor, player->umbrella_actor, 3);
        player->umbrella_actor = nullptr;
    }
}
}  // namespace

// Brings skeleton, umbrella and float into line with the new kind. A negative kind loads nothing
// but still runs the clearing below, which is how the hand is emptied.
void Player_actor_LoadOrDestruct_Item(Player_actor* player, s32 kind, s32 item_anime, f32 speed, f32 morph, f32 frame,
                                      s32 mode) {
    if (kind >= 0) {
        Player_actor_Item_DMA_Data(player, mPlib_Get_BasicItemShapeIndex_fromItemKind(kind), item_anime, mode, speed,
                                   morph, frame);
    }
    if (kind >= 11 && kind <= 50) {
        // Umbrella kinds begin at 11, so kind 15 expects tool name 4. An umbrella that already
        // matches is kept, and it does not vanish and reappear between actions.
        if (player->umbrella_actor != nullptr &&
            reinterpret_cast<TUmbrella_actor*>(player->umbrella_actor)->prop.tool.tool_name != kind - 11) {
            take_umbrella_away(player);
            player->umbrella_request = 4;
        }
    } else {
        take_umbrella_away(player);
        player->umbrella_request = 4;
    }
    // Kinds 51 and 52 leave the float's command as it stands; changing to any other kind, or to
    // none, sets it back to 0.
    if (kind != 51 && kind != 52) float_command(player, 0);
}

void Player_actor_Item_Setup_main(Player_actor* player, s32 new_index, s32 old_index) {
    // Entering the state that is already running does not repeat its setup, so a balloon held
    // through several actions is not set up anew.
    if (new_index == old_index) return;
    // Only the balloon has its own setup.
    if (new_index == 21) Player_actor_Item_Setup_main_balloon_normal(player);
}

// A state out of range is ignored and the old one goes on. The old index is saved before the store
// because the setup compares the two.
void Player_actor_Set_now_item_main_index(Player_actor* player, s32 state) {
    if (state < 0 || state >= mPlayer_ITEM_MAIN_NUM) return;
    const s32 old = player->item_main_index;
    player->item_main_index = state;
    Player_actor_Item_Setup_main(player, state, old);
}

// Works from the action now running and only ever empties the hand; a kind that may still be shown
// is left to the other setup methods.
void Player_actor_SetupItem_common(Player_actor* player) {
    const s32 kind = Player_actor_Get_ItemKind(player, player->main_index);
    if (kind >= 0) return;
    Player_actor_LoadOrDestruct_Item(player, -1, -1, 0.0f, 0.0f, -1.0f, 0);
    Player_actor_Set_now_item_main_index(player, 0);
    player->held_item_kind = static_cast<s8>(kind);
}

void Player_actor_SetupItemScale(Player_actor* player, Game_play*) {
    // The takeout action keeps its own scale; in any other action a leftover scale is put back to
    // full size.
    if (player->main_index != mPlayer_INDEX_TAKEOUT_ITEM) player->item_scale = 1.0f;
}

// Uses the requested action, not the running one, since it prepares the item for an action about
// to begin. It loads the item, then sets its state, and hands back the animation and part table
// for the player's arms.
void Player_actor_SetupItem_Base0(Player_actor* player, s32 body_anime, s32 item_anime, s32* part_anime,
                                  s32* part_table, f32 speed, f32 morph, f32 frame) {
    const s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    // Compared before the held kind is overwritten below. The same balloon is not loaded again, so
    // its skeleton goes on from where it was; a balloon of another kind is.
    const bool balloon_kept = k >= 55 && k <= 62 && k == player->held_item_kind;
    if (!balloon_kept) Player_actor_LoadOrDestruct_Item(player, k, item_anime, speed, morph, frame, 0);
    *part_anime = k < 0 ? body_anime : mPlib_Get_BasicPlayerAnimeIndex_fromItemKind(k);
    // With an empty hand the kind is -1 and this selects state 0, while the arms follow the body
    // animation.
    Player_actor_Set_now_item_main_index(player, Player_actor_Get_BasicItemMainIndex_fromItemKind(k));
    player->held_item_kind = static_cast<s8>(k);
    *part_table = mPlib_Get_BasicPartTableIndex_fromAnimeIndex(*part_anime);
    // A missing part table falls back to table 0, so callers can use the result as an index.
    if (*part_table < 0) *part_table = 0;
}

// Returns 0 for any kind outside 63 to 70 without touching anything, and the caller then does the
// ordinary setup. For a windmill it does the whole setup itself and returns 1.
s32 Player_actor_SetupItem_Base_windmill(Player_actor* player, s32 kind, s32 prev_kind, s32 body_anime,
                                         s32* part_anime, s32* part_table, f32 morph) {
    if (kind < 63 || kind > 70) return 0;
    const bool turning = kind == prev_kind;
    // Speed and frame must be read before the setup call, which rebuilds the skeleton. The same
    // windmill goes on at its present speed and angle; a new one starts at frame 0 with speed 1.
    const f32 speed = turning ? player->item_skeleton.frame_ctrl.speed : 1.0f;
    const f32 frame = turning ? player->item_skeleton.frame_ctrl.current : 0.0f;
    Player_actor_SetupItem_Base0(player, body_anime, mPlib_Get_BasicItemAnimeIndex_fromItemKind(kind), part_anime,
                                 part_table, speed, morph, frame);
    return 1;
}

void Player_actor_SetupItem_Base1(Player_actor* player, s32 body_anime, s32* part_anime, s32* part_table, f32 morph) {
    // The held kind still names the previous item here, which is what lets the windmill setup tell
    // a kept windmill from a new one.
    const s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    if (Player_actor_SetupItem_Base_windmill(player, k, player->held_item_kind, body_anime, part_anime, part_table,
                                             morph)) {
        return;
    }
    Player_actor_SetupItem_Base0(player, body_anime, mPlib_Get_BasicItemAnimeIndex_fromItemKind(k), part_anime,
                                 part_table, 0.5f, morph, -1.0f);
}

void Player_actor_SetupItem_Base3(Player_actor* player, s32 body_anime, s32* part_anime, s32* part_table, f32 morph) {
    const s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    if (Player_actor_SetupItem_Base_windmill(player, k, player->held_item_kind, body_anime, part_anime, part_table,
                                             morph)) {
        return;
    }
    // Differs from the setup above only for kinds 51 and 52, which take row 16 in place of their
    // usual row 19. Both rows are type 3.
    const s32 anime = k == 51 || k == 52 ? 16 : mPlib_Get_BasicItemAnimeIndex_fromItemKind(k);
    Player_actor_SetupItem_Base0(player, body_anime, anime, part_anime, part_table, 0.5f, morph, -1.0f);
}

// Changes the item's animation and state in the middle of an action, without touching the player's
// arms. It does nothing unless the kind is still the one shown and the animation belongs to it, so
// a late call cannot bring back a put-away item.
void Player_actor_SetupItem_Base2(Player_actor* player, s32 kind, s32 item_anime, s32 item_state, s32 flag, f32 speed,
                                  f32 morph) {
    (void)flag;
    if (kind != Player_actor_Get_ItemKind(player, player->main_index)) return;
    if (!Player_actor_Check_ItemAnimationToItemKind(kind, item_anime)) return;
    Player_actor_LoadOrDestruct_Item(player, kind, item_anime, speed, morph, -1.0f, 0);
    Player_actor_Set_now_item_main_index(player, item_state);
    player->held_item_kind = static_cast<s8>(kind);
}

s32 Player_actor_CheckAbleSpeed_forItem(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 1;
    const s32 m = player->main_index;
    // Only these three actions can refuse, and only from a body animation speed of 0.5 upwards. A
    // missing player counts as able.
    if ((m == 8 || m == 9 || m == 10) && player->body_skeleton.frame_ctrl.speed >= 0.5f) return 0;
    return 1;
}

void Player_actor_Set_item_matrix_set(Player_actor* player) { player->item_matrix_set = 1; }
void Player_actor_Unset_item_matrix_set(Player_actor* player) { player->item_matrix_set = 0; }

// ---- the hand-over item ------------------------------------------------------------------
namespace {
HandOverItem_clip* hand_over_clip() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
}  // namespace

// The hand-over manager may be absent, so the methods of this group check it before use; a request
// then has no effect and the queries answer 0.
void Player_actor_CHange_TradingItemMode(Player_actor* player, s32 mode) {
    HandOverItem_clip* clip = hand_over_clip();
    if (clip != nullptr && clip->chg_request_mode_proc != nullptr) clip->chg_request_mode_proc(&player->actor, mode);
}
void Player_actor_Birth_TradingItem(Player_actor* player, u16 item, s32 kind, s32 value) {
    HandOverItem_clip* clip = hand_over_clip();
    if (clip == nullptr || clip->birth_proc == nullptr) return;
    // The mode is requested only after a successful birth, since otherwise it would reach whatever
    // item the manager had before.
    if (clip->birth_proc(item, kind, value, &player->actor) != nullptr) Player_actor_CHange_TradingItemMode(player, 1);
}
s32 Player_actor_Check_TradingItemMode(s32 mode) {
    HandOverItem_clip* clip = hand_over_clip();
    return clip != nullptr && clip->request_mode == mode ? 1 : 0;
}
void Player_actor_Change_ItemParent(Actor* actor, Game_play* play) {
    HandOverItem_clip* clip = hand_over_clip();
    Player_actor* player = Player_actor_get(play);
    if (clip == nullptr || clip->chg_master_proc == nullptr || player == nullptr) return;
    // As with the birth, the mode follows only when the manager accepted the new master.
    if (clip->chg_master_proc(actor) != nullptr) Player_actor_CHange_TradingItemMode(player, 4);
}
s32 Player_actor_Check_ItemParent(Actor* actor) {
    HandOverItem_clip* clip = hand_over_clip();
    return clip != nullptr && clip->holder == actor ? 1 : 0;
}

// ---- net catch requests --------------------------------------------------------------------
void Player_actor_Reset_Item_net_catch_request_table(Player_actor* player) {
    // A count of zero is enough to empty the table: the old entries stay in memory, but the next
    // request writes over them from slot 0.
    player->net_catch_count = 0;
    player->net_catch_force_actor = nullptr;
    player->net_catch_force_kind = 0;
}

// One request spans four parallel arrays at the same index, and the count rises last. Requests are
// taken only during the net swing, and the return value tells the caller whether there was room
// and the arguments were valid.
s32 Player_actor_Set_Item_net_catch_request_table(Player_actor* player, Game_play*, Actor* actor, s32 kind,
                                                  const xyz_t* position, f32 radius) {
    if (player->main_index != mPlayer_INDEX_SWING_NET) return 0;
    const s32 n = player->net_catch_count;
    if (n < 0 || n >= mPlayer_NET_CATCH_MAX || (kind != 0 && kind != 1) || position == nullptr || radius < 0.0f) {
        return 0;
    }
    player->net_catch_actor[n] = actor;
    player->net_catch_kind_byte[n] = static_cast<u8>(kind);
    // The position is copied, so the caller's own value may change or go away afterwards.
    player->net_catch_pos[n] = *position;
    player->net_catch_radius[n] = radius;
    player->net_catch_count = n + 1;
    return 1;
}

s32 Player_actor_Set_Item_net_catch_request_force(Player_actor* player, Game_play*, Actor* actor, s32 kind) {
    // There is a single forced slot and the first actor to claim it keeps it until the table is
    // reset; later callers get 0.
    if (player->main_index != mPlayer_INDEX_SWING_NET || player->net_catch_force_actor != nullptr) return 0;
    player->net_catch_force_actor = actor;
    player->net_catch_force_kind = static_cast<u8>(kind);
    return 1;
}

f32 Player_actor_Get_Item_net_catch_swing_timer(Player_actor* player, Game_play*) {
    // The timer is read only during the swing, the action it belongs to; otherwise 0 stands for no
    // swing.
    return player->main_index == mPlayer_INDEX_SWING_NET ? player->main_data.net.timer : 0.0f;
}

// ---- the float and the rod tip ---------------------------------------------------------------
void Player_actor_SetActorUki(Player_actor* player, Game_play* play) {
    // The item step calls this each time, so the search goes on until a float is found and then
    // stops for as long as the pointer is set.
    if (!Player_actor_CheckScene_AbleOutItem(Save_Get(scene_no)) || player->bobber != nullptr) return;
    player->bobber = Actor_info_name_search(&play->actor_info, 111, ACTOR_PART_BG);
}

void Player_actor_Get_ItemRodTopInitPos(Player_actor* player, xyz_t* out) {
    if (player->rod_top_valid) {
        *out = player->rod_top_init_pos;
        return;
    }
    // Before the rod was drawn: the tip's offset turned by the facing.
    const Actor& a = player->actor;
    // Angles are 16-bit, with 0x4000 a quarter turn. Facing 0 adds 25.5 to x and takes 21.7 from
    // z; a quarter turn takes 21.7 from x and 25.5 from z. The height offset does not depend on
    // the facing.
    const f32 s = sin_s(a.shape_info.rot.y);
    const f32 c = cos_s(a.shape_info.rot.y);
    const f32 ox = 25.5456f, oy = 271.9735f, oz = -21.69f;
    out->x = a.world.position.x + ox * c + oz * s;
    out->y = a.world.position.y + oy;
    out->z = a.world.position.z - ox * s + oz * c;
}

void Player_actor_Get_ItemRodVirtualTopPos(Player_actor* player, xyz_t* out) {
    // While no rod has been drawn, both tip queries fall back to the same estimate and so agree
    // with each other.
    if (player->rod_top_valid) *out = player->rod_top_virtual_pos;
    else Player_actor_Get_ItemRodTopInitPos(player, out);
}

// ---- pockets -------------------------------------------------------------------------------
void Player_actor_putin(s32 slot, u16 item) {
    // A negative slot, as from a search that found no room, is ignored, and so is a call without a
    // player record.
    if (slot < 0 || common_data.now_private == nullptr) return;
    mPr_SetPossessionItem(common_data.now_private, slot, item, 0);
}
// The pocket is filled before the ground cell is set to item 0. A null position leaves the ground
// alone, for items that did not come from there.
void Player_actor_putin_item(s32 slot, u16 item, const xyz_t* position) {
    Player_actor_putin(slot, item);
    if (position != nullptr) mFI_SetFG_common(0, *position, 1);
}
void Player_actor_putin_item_layer2(s32 slot, u16 item, const xyz_t* position) {
    Player_actor_putin(slot, item);
    if (position != nullptr) mFI_SetFG2(0, *position);
}
// The room manager is called for the excepted pieces too; only the write to the pockets is skipped
// for them.
void Player_actor_putin_furniture(Game_play* play, s32 slot, u16 item) {
    if ((item >= 7080 && item <= 7111) || (item >= 7624 && item <= 7655)) {
        // These pieces never go into the pockets.
    } else {
        Player_actor_putin(slot, item);
    }
    // The room manager empties the piece it gave into the pockets.
    auto* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip != nullptr && clip->furniture2itembag != nullptr) clip->furniture2itembag(play);
}

// ---- the per-frame item step -------------------------------------------------------------------
void Player_actor_Item_CulcAnimation_Base(Player_actor* player) { cKF_SkeletonInfo_R_play(&player->item_skeleton); }
// Hands on whether the playback reported its end. The item step returns it for state 4 and drops
// it for the other net states.
s32 Player_actor_Item_CulcAnimation_Base2(Player_actor* player) {
    return cKF_SkeletonInfo_R_play(&player->item_skeleton) ? 1 : 0;
}
void Player_actor_Item_SetAnimation_Base(Player_actor* player, f32 frame) {
    // Playing also moves the frame on, so it is written again afterwards: the joints show the
    // wanted frame and the counter still stands on it.
    player->item_skeleton.frame_ctrl.current = frame;
    cKF_SkeletonInfo_R_play(&player->item_skeleton);
    player->item_skeleton.frame_ctrl.current = frame;
}

// Does nothing while an umbrella exists, so it can be called on each step and simply tries again
// after a failed birth. Requests other than 1, 2 and 4 create nothing.
void Player_actor_birth_umbrella(Player_actor* player, Game_play* play) {
    Tools_clip* clip = tools_clip();
    if (player->umbrella_actor != nullptr || clip == nullptr) return;
    const s32 req = player->umbrella_request;
    if (req != 1 && req != 2 && req != 4) return;
    if (player->held_item_kind < 11 || player->held_item_kind > 50) return;
    Actor* u = clip->birth_proc(player->held_item_kind - 11, req, &player->actor, play, -1, nullptr);
    if (u == nullptr) return;
    player->umbrella_actor = u;
    // The umbrella starts at the player's position, before the first draw has given it a hand
    // matrix.
    u->world.position = player->actor.world.position;
    reinterpret_cast<TUmbrella_actor*>(u)->made_by_player = 1;
}

Actor* Player_actor_Get_umbrella_p(Player_actor* player, Game_play* play) {
    Player_actor_birth_umbrella(player, play);
    // Cleared on each fetch, so an umbrella born in this same call also leaves with 0; the 1 set
    // at birth remains only when the birth method is called by itself.
    if (player->umbrella_actor != nullptr) reinterpret_cast<TUmbrella_actor*>(player->umbrella_actor)->made_by_player = 0;
    return player->umbrella_actor;
}

void Player_actor_CorrectSomething_net(Player_actor* player, const xyz_t* position) {
    // Needs a labelled catch with its flag at 0, and accepts one correction: the first position
    // given stays until the mark is cleared.
    if (player->net_catch_label == nullptr || player->net_catch_flag != 0 || player->net_correct_set) return;
    player->net_correct_pos = *position;
    player->net_correct_set = 1;
}

namespace {
// Net bag targets, degrees (x, y, z).
struct Deg3 {
    f32 x, y, z;
};
constexpr Deg3 kReset = {0, 1, -40}, kReady = {0, 2, -65}, kZero = {0, 0, 0}, kTurn = {0, -25, -25},
               kSlip = {0, 0, -65}, kLeft = {0, -25, -25}, kRight = {0, 25, -25};
// 65536 units make a full turn, so one degree is about 182.04. The cast cuts towards zero: -40
// degrees become -7281.
s16 deg(f32 d) { return static_cast<s16>(d * 182.04444f); }

s_xyz blend_walk(Player_actor* player, const Deg3& start) {
    // Speed 0.22 gives 0 and speed 0.6 gives 1. At 0.41 the bag is halfway, so a start of -40
    // degrees on z has eased to about -20 before the turn is added.
    f32 t = (player->body_skeleton.frame_ctrl.speed - 0.22f) / 0.38f;
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    s32 v[3] = {static_cast<s32>(start.x + (kZero.x - start.x) * t), static_cast<s32>(start.y + (kZero.y - start.y) * t),
                static_cast<s32>(start.z + (kZero.z - start.z) * t)};
    f32 g = player->angle_step[1];
    // The turn step can cross the end of the 16-bit circle; wrapping takes the short way round. A
    // step of 65000 becomes -536, a slight turn one way and not almost a full circle the other.
    if (g > 32768.0f) g -= 65536.0f;
    else if (g < -32768.0f) g += 65536.0f;
    // 1820 units are close to 10 degrees, so a turn of that size or more counts as full. The -536
    // above gives about -0.29.
    g /= 1820.0f;
    g = g < -1.0f ? -1.0f : g > 1.0f ? 1.0f : g;
    const f32 s[3] = {start.x, start.y, start.z};
    const f32 l[3] = {kLeft.x, kLeft.y, kLeft.z};
    const f32 r[3] = {kRight.x, kRight.y, kRight.z};
    for (s32 i = 0; i < 3; i++) {
        // The lean is measured from the start pose and added to the walk blend. With no walk blend
        // and a full positive turn from the reset pose, y goes from 1 to -25 and z from -40 to
        // -25, exactly the left pose.
        if (g > 0.0f) v[i] += static_cast<s32>((l[i] - s[i]) * g);
        else if (g < 0.0f) v[i] += static_cast<s32>((r[i] - s[i]) * -g);
    }
    return {deg(static_cast<f32>(v[0])), deg(static_cast<f32>(v[1])), deg(static_cast<f32>(v[2]))};
}

// Picks the pose the bag should ease towards from the player's action alone; an action not listed
// gets the reset pose.
s_xyz net_target(Player_actor* player) {
    auto d = [](const Deg3& a) { return s_xyz{deg(a.x), deg(a.y), deg(a.z)}; };
    switch (player->main_index) {
    case 8: case 9: case 10: case 103: return blend_walk(player, kReset);
    case 11: case 12: case 46: case 47: case 48: case 106: return d(kZero);
    case 13: return d(kTurn);
    case 42: return d(kSlip);
    case 43: return d(kReady);
    case 44: return blend_walk(player, kReady);
    case 45: return player->body_skeleton.frame_ctrl.current >= 5.0f ? d(kZero) : d(kReady);
    // The bag stays in the ready pose until frame 5 of the body animation and then heads for zero.
    default: return d(kReset);
    }
}
}  // namespace

// The easing of the net bag is given for 30 frames a second; at 60 the
// fraction becomes 1 - sqrt(1 - f) and the step limits halve.
const f32 Player_net_bag_fraction = 1.0f - std::sqrt(1.0f - 0.2f);

// Only moves the angles part of the way on each call, so the bag trails behind a change of action.
// Two steps at this fraction leave 0.8 of the gap, as much as one step of 0.2 at 30 frames a
// second. Drawing adds the result to one joint of the net.
void Player_actor_Item_net_dummy_angle(Player_actor* player) {
    const s_xyz t = net_target(player);
    add_calc_short_angle2(&player->net_dummy_angle.x, t.x, Player_net_bag_fraction, 1365, 50);
    add_calc_short_angle2(&player->net_dummy_angle.y, t.y, Player_net_bag_fraction, 1365, 50);
    add_calc_short_angle2(&player->net_dummy_angle.z, t.z, Player_net_bag_fraction, 1365, 50);
}

s32 Player_actor_Item_main(Player_actor* player, Game_play* play) {
    const s32 index = player->item_main_index;
    if (index < 0 || index >= mPlayer_ITEM_MAIN_NUM) return 0;
    // Runs before the empty-hand case, so a float is found there too and then receives its command
    // 0.
    Player_actor_SetActorUki(player, play);
    if (index == 0) {
        float_command(player, 0);
        return 0;
    }
    switch (index) {
    // The net states share one step: play the animation, then ease the bag.
    case 2: case 3: case 5: case 6: case 7: case 8: case 9:
        Player_actor_Item_CulcAnimation_Base(player);
        Player_actor_Item_net_dummy_angle(player);
        return 0;
    case 4: {
        const s32 end = Player_actor_Item_CulcAnimation_Base2(player);
        Player_actor_Item_net_dummy_angle(player);
        return end;
    }
    // Fetching the umbrella also creates it if needed, so a birth that failed is tried again on
    // the next step.
    case 10: Player_actor_Get_umbrella_p(player, play); return 0;
    default: return Player_actor_Item_main_other(player, play, index);
    }
}

// ---- drawing the held item ------------------------------------------------------------
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"

namespace {
void call_model(Graph* graph, const void* model) {
    if (model != nullptr) gfx_buf_append(gfx_buf_opaque(graph), 0xDE000000u, gfx_addr(model));
}
// Reads the slot in use, where the loader left the shape. Rows 0 to 60 match the data table; a
// kind with no shape gives null, and then nothing is drawn.
const void* bank_model(Player_actor* player) {
    const s32 shape = player->item_bank[player->item_bank_idx].shape;
    if (shape < 0 || shape > 60) return nullptr;
    return mPlib_Get_Item_DataPointer(shape);
}
void draw_axe(Player_actor* player, Game_play* play) {
    // The head position is worked out from the current matrix, so this must run after the hand
    // matrix has been set and scaled. The scoop does the same.
    Matrix_Position_VecZ(&player->axe_head_pos, 1500.0f);
    call_model(play->game.graph, bank_model(player));
}
void draw_net(Player_actor* player, Game_play* play) {
    Matrix_push();
    // The extra turn serves the ring and head points alone; it is undone before the net is drawn.
    Matrix_RotateY(3000, 1);
    Matrix_Position_VecZ(&player->net_ring_pos[0], -2400.0f);
    Matrix_Position_VecZ(&player->net_ring_pos[1], 5500.0f);
    for (xyz_t& p : player->net_head_pos) Matrix_Position_VecZ(&p, 4000.0f);
    Matrix_pull();
    auto before = [](Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) -> int {
        // Joint 3 carries the bag, so the eased angle is added on top of what the animation gives
        // it. The function captures nothing and reaches the player through the argument passed to
        // the draw call.
        if (joint == 3) {
            const s_xyz& a = static_cast<Player_actor*>(arg)->net_dummy_angle;
            rotation->x = static_cast<s16>(rotation->x + a.x);
            rotation->y = static_cast<s16>(rotation->y + a.y);
            rotation->z = static_cast<s16>(rotation->z + a.z);
        }
        return 1;
    };
    // The two matrix sets alternate with the frame counter, so this frame does not overwrite the
    // set the last frame's drawing list points to.
    cKF_Si3_draw_R_SV(&play->game, &player->item_skeleton, player->item_mtx[play->game.frame_counter & 1], before,
                      nullptr, player);
}
// Draws no model here: it leaves the hand's matrix with the umbrella actor and marks it as set.
void draw_umbrella(Player_actor* player, Game_play* play) {
    Actor* u = Player_actor_Get_umbrella_p(player, play);
    if (u == nullptr) return;
    Tool_actor* umbrella = &reinterpret_cast<TUmbrella_actor*>(u)->prop.tool;
    Matrix_get(&umbrella->matrix);
    umbrella->matrix_set = 1;
}
void draw_scoop(Player_actor* player, Game_play* play) {
    Matrix_Position_VecZ(&player->scoop_head_pos, 2200.0f);
    call_model(play->game.graph, bank_model(player));
}
void draw_cracker(Player_actor* player, Game_play* play) {
    // From frame 19 of the pull the cracker is no longer shown in the hand.
    if (player->main_index == mPlayer_INDEX_PULL_CRACKER && player->body_skeleton.frame_ctrl.current >= 19.0f) return;
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xFA000000u, 0xFFFFFFFFu);
    call_model(play->game.graph, bank_model(player));
}
void draw_flower(Player_actor* player, Game_play* play) {
    // The flower appears in the hand only from frame 22 of the pickup.
    if (player->main_index == mPlayer_INDEX_PICKUP_FLOWER && player->body_skeleton.frame_ctrl.current < 22.0f) return;
    // The palette follows the equipped item, and the model is drawn only if one could be set, so
    // it does not take on the colours of whatever was drawn before.
    if (mPlib_Set_ItemFlowerPalletFromItemKind(play, Player_actor_Get_ItemKind_from_submenu())) {
        call_model(play->game.graph, bank_model(player));
    }
}
}  // namespace

void Player_actor_Item_draw(Player_actor* player, Game_play* play) {
    const s32 index = player->item_main_index;
    if (index < 0 || index >= mPlayer_ITEM_MAIN_NUM) return;
    Graph* graph = play->game.graph;
    if (index == 0) {
        // The car wash has no item state of its own, so the sponge is drawn here with an otherwise
        // empty hand.
        if (player->main_index == mPlayer_INDEX_WASH_CAR) {
            _texture_z_light_fog_prim(graph);
            Matrix_push();
            Matrix_put(&player->right_hand_mtx);
            TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
            if (mtx != nullptr) {
                gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(mtx));
                call_model(graph, tol_sponge_1_model);
            }
            Matrix_pull();
        }
        // No rod or windmill is drawn in this state, so their stored points are out of date;
        // clearing the mark sends the rod tip queries to the estimate.
        player->rod_top_valid = 0;
        player->windmill_pos_valid = 0;
        return;
    }
    Matrix_push();
    Matrix_put(&player->right_hand_mtx);
    // Scaling comes before the matrix is written out, so both the model and the points taken from
    // the matrix follow the item's size.
    if (player->item_scale != 1.0f) Matrix_scale(player->item_scale, player->item_scale, player->item_scale, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // If the frame's drawing memory has no room for the matrix, the item is left out for this
    // frame; the push and pull stay paired.
    if (mtx != nullptr) {
        _texture_z_light_fog_prim(graph);
        gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(mtx));
        // States 11 to 19, 21 and 22 are excepted from the clearing below and left to deal with
        // the two marks themselves. State 20 is not among them, so showing the scoop clears both.
        const bool own_part = (index >= 11 && index <= 19) || index == 21 || index == 22;
        if (!own_part) {
            player->rod_top_valid = 0;
            player->windmill_pos_valid = 0;
        }
        switch (index) {
        case 1: draw_axe(player, play); break;
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: draw_net(player, play); break;
        case 10: draw_umbrella(player, play); break;
        case 20: draw_scoop(player, play); break;
        case 23: call_model(graph, bank_model(player)); break;
        case 24: draw_cracker(player, play); break;
        case 25: draw_flower(player, play); break;
        default: Player_actor_Item_draw_other(player, play, index); break;
        }
    }
    Matrix_pull();
}
