// What full-touch play reads of the running game and the few things it does
// to it (the choice cursor, the player's facing, the pockets): the play
// scene, the player, the villagers, the item layer and the ground, the
// message and choice windows, the room's camera and light, the town's blocks,
// and the game's text in the menu font's UTF-8.
#include "pc_touch_full.h"
#include "pc_touch_world_hooks.h"

#include "actors/m_actor.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private_types.h"
#include "player_records/m_room_type.h"
#include "submenu/m_submenu.h"

#include <cmath>

// Gives full-touch play one table of functions, kReal, through which it reads and nudges the
// running game. Control starts at play_of or current_play, which yield the play scene or null;
// several of the other functions dereference the Game_play* they are given untested, so check it
// for null first. Nothing is cached here: windows, actors and the player's record are looked up
// again on each call. The changes made here go through choice_select, player_face and set_pocket,
// but submenu and pockets also hand out pointers into live game data. jp_text stands apart and
// only turns the game's bytes into UTF-8.
s32 aMR_RadioBgmNow(void);

namespace {

// Tells the play scene by its exec function, because the cast to Game_play only holds for a Game
// that runs play_main. With any other scene running the result is null, not a wrongly typed
// pointer.
Game_play* play_of(void* game) {
    Game* g = static_cast<Game*>(game);
    return g != nullptr && g->exec == play_main ? reinterpret_cast<Game_play*>(g) : nullptr;
}
Game_play* current_play() { return play_of(gamePT); }
bool title_demo(Game_play*) { return mEv_CheckTitleDemo() != 0; }
bool msg_open() {
    Msg_window* w = mMsg_Get_base_window_p();
    return w != nullptr && !mMsg_Check_main_hide(w);
}
// Index 3 is asked for through mMsg_Check_main_index first, and only when that says no is the raw
// field returned. A missing window gives 0, the same answer as a window whose main_index is 0.
s32 msg_main_index() {
    Msg_window* w = mMsg_Get_base_window_p();
    return w != nullptr && mMsg_Check_main_index(w, 3) ? 3 : (w ? w->main_index : 0);
}
// Only a window on the screen has a place; a closed one keeps an old one.
bool msg_window_pos(f32* x, f32* y) {
    Msg_window* w = mMsg_Get_base_window_p();
    if (w == nullptr || mMsg_Check_main_hide(w)) return false;
    *x = w->centre_x;
    *y = w->centre_y;
    return true;
}
// Fills the struct even when no choice is on the screen, so the state field has to be looked at
// before the position or the count is used. When there is no window, out is left untouched.
bool choice(PCTouchChoiceWin* out) {
    mChoice* c = mChoice_Get_base_window_p();
    if (c == nullptr) return false;
    out->state = mChoice_check_main_index(c);
    out->count = c->count;
    out->selected = c->selected;
    out->x = c->centre_x;
    out->y = c->centre_y;
    out->offset_x = c->offset_x;
    out->offset_y = c->offset_y;
    out->scale = c->scale;
    return true;
}
// An index outside the list is ignored and the old selection stays: with a count of 3 only 0 to 2
// are taken, and with a count of 0 nothing is.
void choice_select(s32 index) {
    mChoice* c = mChoice_Get_base_window_p();
    if (c != nullptr && index >= 0 && index < c->count) c->selected = index;
}
// Hands back a pointer to the window's own bytes, in the game's encoding, and their length; the
// text has to be used before the window changes. The test against 6 holds whatever count says.
// When 0 comes back for a refused index, *bytes has not been set.
s32 choice_text(s32 index, const u8** bytes) {
    mChoice* c = mChoice_Get_base_window_p();
    if (c == nullptr || index < 0 || index >= c->count || index >= 6) return 0;
    *bytes = c->text[index];
    // Keeps the length within 0 to 66, so a stored 70 is read as 66 and a negative one as an empty
    // text.
    return c->len[index] < 0 ? 0 : (c->len[index] > 66 ? 66 : c->len[index]);
}
s32 submenu_type(Game_play* play) {
    // Zero means that no submenu is under way. While move_step is nonzero but the kind is still 0,
    // the answer is 1, so a caller testing for nonzero also catches that stage.
    return play->submenu.move_step != 0 ? (play->submenu.current_menu_kind ? play->submenu.current_menu_kind : 1) : 0;
}
s32 submenu_move_step(Game_play* play) { return play->submenu.move_step; }
Submenu* submenu(Game_play* play) { return &play->submenu; }
// The letter board while a letter is read (its modes 1 and 4): the touch
// HUD offers only the close icon then.
bool board_reading(Game_play* play) {
    // Unlike its neighbours this one accepts a null play. The overlay is tested before menu_info
    // is read through it, and the kind is tested because param1 is read as the board's mode.
    const Submenu* s = play != nullptr ? &play->submenu : nullptr;
    if (s == nullptr || s->overlay == nullptr || s->current_menu_kind != mSM_OVL_BOARD) return false;
    const s32 mode = s->overlay->menu_info[mSM_OVL_BOARD].param1;
    return mode == 1 || mode == 4;
}
bool player(Game_play* play, PCTouchPlayerState* out) {
    Actor* a = get_player_actor_withoutCheck(play);
    if (a == nullptr) return false;
    out->x = a->world.position.x;
    out->y = a->world.position.y;
    out->z = a->world.position.z;
    // The signed angle is carried as an unsigned one with the same bits: -16384 becomes 49152.
    out->yaw = static_cast<u16>(a->shape_info.rot.y);
    out->main_index = mPlib_get_player_actor_main_index();
    Private_info* priv = common_data.now_private;
    // A player actor without a current record still counts as found; only the equipped item then
    // reads as 0.
    out->equipped = priv ? priv->equip : 0;
    out->handin = mPlib_Check_now_handin_item() != 0;
    return true;
}
void player_face(Game_play* play, u16 yaw) {
    Actor* a = get_player_actor_withoutCheck(play);
    if (a == nullptr) return;
    // Only the turn is handed over, with a null position, so no new place is asked for. The cast
    // undoes the one in player(): 49152 becomes -16384 again.
    s_xyz angle = {0, static_cast<s16>(yaw), 0};
    Player_actor_Set_force_position_angle(reinterpret_cast<Player_actor*>(a), nullptr, &angle, 0x20);
}
s32 item_kind(u16 item) { return mPlib_Get_ItemNoToItemKind(item); }
bool able_submenu(Game_play* play) { return mPlib_able_submenu_type1(play) != 0; }
bool indoors_field() { return common_data.field_type != 0; }
u32 field_id() { return static_cast<u32>(mFI_GetFieldId()); }
bool radio_bgm() { return aMR_RadioBgmNow() != 0; }
bool exercise_event() { return mEv_check_status(35, 16) || mEv_check_status(13, 16); }
// Finds the block of kind 4 and the block under the point, and compares the two. If either lookup
// fails the answer is no, so the zeros set at the start are never compared as if they were a real
// block.
bool shrine_block(f32 x, f32 z) {
    s32 sx = 0, sz = 0, bx = 0, bz = 0;
    if (!mFI_BlockKind2BkNum(&sx, &sz, 4)) return false;
    if (!mFI_Wpos2BlockNum(&bx, &bz, xyz_t{x, 0.0f, z})) return false;
    return sx == bx && sz == bz;
}
const f32* view_proj(Game_play* play) { return play->projection_view_mtx.m; }
u16 camera_yaw(Game_play* play) { return static_cast<u16>(getCamera2AngleY(reinterpret_cast<Game*>(play))); }
// The ground itself: a tree's or a fixture's collision column stands on it
// up to its top, which is no place a finger points at.
f32 ground_y(f32 x, f32 y, f32 z) {
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, xyz_t{x, y, z});
    s_xyz angle = {0, 0, 0};
    // The call also writes a slope into angle, which is dropped here; only the height is wanted.
    return mCoBG_GetBGHeight_Normal(&angle, &info);
}
u16 unit_item(f32 x, f32 z) {
    u16* u = mFI_GetUnitFG(xyz_t{x, 0.0f, z});
    // A place without a grid cell reads as 0, just like a cell that holds 0.
    return u ? *u : 0;
}
bool buried(f32 x, f32 z) { return mFI_Wpos2DepositGet(xyz_t{x, 0.0f, z}) != 0; }
// Copies villagers in list order until the list or the capacity ends; those beyond the capacity
// are left out without a sign. Each entry keeps a raw actor pointer, so the list should be read
// anew and not held after actors may have gone.
s32 npcs(Game_play* play, PCTouchNpc* out, s32 capacity) {
    s32 n = 0;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr && n < capacity; a = a->next) {
        out[n].actor = a;
        out[n].x = a->world.position.x;
        out[n].y = a->world.position.y;
        out[n].z = a->world.position.z;
        // An actor with no talk distance of its own (0 or less) gets 55 units, so that it can
        // still be reached.
        out[n].reach = a->talk_distance > 0.0f ? a->talk_distance : 55.0f;
        out[n].name = a->fg_name;
        n++;
    }
    return n;
}
// Looks for an actor with id 39 in a square around the point, each axis compared by itself and the
// height ignored. Offsets of 39 and 10 match, one of exactly 40 does not. The first match wins,
// and yaw is only written then.
bool mailbox_yaw(Game_play* play, f32 x, f32 z, u16* yaw) {
    for (Actor* a = play->actor_info.list[ACTOR_PART_ITEM].head; a != nullptr; a = a->next) {
        if (a->id != 39) continue;
        if (std::fabs(a->world.position.x - x) < 40.0f && std::fabs(a->world.position.z - z) < 40.0f) {
            *yaw = static_cast<u16>(a->shape_info.rot.y);
            return true;
        }
    }
    return false;
}
s32 scene() { return Save_Get(scene_no); }
bool reset_flag() { return common_data.reset_scold_flag != 0; }
s32 room_camera_level(Game_play* play, s32 zoom) {
    const s32 v = play->camera.normal_index[zoom ? 1 : 0];
    // Holds the stored index to the levels 0 to 2, whichever of the two entries zoom picked.
    return v < 0 ? 0 : (v > 2 ? 2 : v);
}
bool camera_changeable(Game_play*) { return mPlib_Check_scene_able_change_camera_pos() != 0; }
bool light_switch() { return mRmTp_PleaseDrawLightSwitch() != 0; }
// Writes at most four cells, so cols and rows each need room for four. A negative count from the
// furniture data becomes 0 and leaves both arrays untouched.
s32 footprint(u16 item, s32 ux, s32 uz, s32* cols, s32* rows) {
    mRmTp_FtrPlaceInfo_t info[4];
    const s32 n = mRmTp_GetFurnitureData(item, ux, uz, info);
    const s32 k = n < 0 ? 0 : (n > 4 ? 4 : n);
    for (s32 i = 0; i < k; i++) {
        cols[i] = info[i].ut_x;
        rows[i] = info[i].ut_z;
    }
    return k;
}
bool talk_demo() { return mDemo_Get_talk_actor() != nullptr; }
// The pointers lead straight into the current player's record: a write through them changes the
// pockets at once. Without a record null is returned and the two outputs are not set, so test the
// result first.
u16* pockets(u8** conditions, u16** equipped) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return nullptr;
    *conditions = priv->pocket_cond;
    *equipped = &priv->equip;
    return priv->pockets;
}
void set_pocket(s32 pocket, u16 item, u8 condition) {
    // Item and condition are set together through the game's own setter. The pocket number is not
    // checked here.
    if (common_data.now_private) mPr_SetPossessionItem(common_data.now_private, pocket, item, condition);
}
bool block_of(f32 x, f32 z, s32* bx, s32* bz) { return mFI_Wpos2BlockNum(bx, bz, xyz_t{x, 0.0f, z}) != 0; }
bool block_exists(s32 bx, s32 bz) { return mFI_BlockCheck(bx, bz) != 0; }
bool block_base(s32 bx, s32 bz, f32* x, f32* z, f32* h) {
    if (!mFI_BkNum2WposXZ(x, z, bx, bz)) return false;
    *h = mFI_BkNum2BaseHeight(bx, bz);
    return true;
}

// The Japanese text, code by code, through the kanji page its commands select.
s32 jp_text(const u8* bytes, s32 length, char* out, s32 n) {
    // at counts the bytes written to out and page the kanji page in force, 0 until a command
    // selects another. Every branch has to move i forward, or the loop would stay on one code. No
    // terminator is added here; the returned length marks the end.
    s32 at = 0, page = 0;
    for (s32 i = 0; i < length;) {
        const s32 size = mFont_CodeSize_get_n(bytes + i, length - i);
        const u8 c = bytes[i];
        if (c == 0x7F) {
            i += size;
        } else if (c == 0x80) {
            const u8 group = mFont_Get_TagGroup(bytes + i);
            const u16 id = mFont_Get_TagId(bytes + i);
            if (group == 1 && id == 5) {
                s32 level = 0, mode = 0;
                mFontTag_get_KanjiCom(bytes + i, &level, &mode);
                // The page depends on the player's kanji level: with level 1 against a command
                // asking for 2 the page is 0, while level 2 or more gives page 2 for mode 10 and
                // page 1 otherwise.
                page = mFont_GetPlayerKanjiLv() < level ? 0 : (mode == 10 ? 2 : 1);
                i += size;
            } else if (group == 255 && id == 2) {
                mFontTag_Ruby ruby;
                mFontTag_Get_Ruby(bytes + i, &ruby);
                const s32 base = i + size;
                // With page 0 the reading stored inside the command, from its byte 6 on, is
                // written in place of the base text. With a kanji page the base text after the
                // command is written and the reading is left out.
                if (page == 0) {
                    for (s32 k = 6; k < ruby.size && i + k < length; k++)
                        if (u32 cp = pc_jp_charset(0, bytes[i + k])) at = pc_utf8_put(out, at, n, cp);
                } else {
                    for (s32 k = 0; k < ruby.base_count && base + k < length; k++)
                        if (u32 cp = pc_jp_charset(page, bytes[base + k])) at = pc_utf8_put(out, at, n, cp);
                }
                // Steps over the command and its base text together, so the base is not met again
                // as plain letters. A command at 10 of size 9 with two base codes continues at 21;
                // a negative base count adds nothing.
                i = base + (ruby.base_count > 0 ? ruby.base_count : 0);
            } else {
                i += size;
            }
        } else if (c == 0xCD) {
            at = pc_utf8_put(out, at, n, ' ');
            i += size;
        } else {
            if (u32 cp = pc_jp_charset(0, c)) at = pc_utf8_put(out, at, n, cp);
            i += size;
        }
    }
    return at;
}

// The entries are matched to the fields of PCTouchWorld by position alone. Some share a signature,
// such as title_demo, able_submenu and camera_changeable, so swapping them would still compile and
// call the wrong one.
const PCTouchWorld kReal = {
    play_of,        current_play,  title_demo,   msg_open,          msg_main_index, msg_window_pos,
    choice,         choice_select, choice_text,  submenu_type,      submenu_move_step, submenu,
    board_reading,  player,        player_face,  item_kind,         able_submenu,   indoors_field,
    field_id,       radio_bgm,     exercise_event, shrine_block,    view_proj,      camera_yaw,
    ground_y,       unit_item,     buried,       npcs,              mailbox_yaw,    scene,
    reset_flag,     room_camera_level, camera_changeable, light_switch, footprint,  talk_demo,
    pockets,        set_pocket,    block_of,     block_exists,      block_base,     jp_text,
};

}  // namespace

const PCTouchWorld* pc_touch_world_real(void) { return &kReal; }
