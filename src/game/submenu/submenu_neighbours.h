// What the submenu uses of the other menu overlays that their own headers do
// not declare (designs, card designs, handheld images) and of the tag
// windows' commands.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Submenu;
struct Graph;

void mNW_draw_original(Submenu* submenu, Graph* graph, s32 design, s32 mode, f32 x, f32 y, f32 scale);
void mCO_draw_cporiginal(Submenu* submenu, Graph* graph, s32 design, s32 mode, f32 x, f32 y, f32 scale);
void mGB_draw_hbx(Submenu* submenu, Graph* graph, s32 image, s32 mode, f32 x, f32 y, f32 scale);
s32 mNW_check_hide_flg(Submenu* submenu, s32 slot);
void mNW_clear_hide_flg(Submenu* submenu);
s32 mCO_check_hide_flg(Submenu* submenu, s32 slot);
void mCO_clear_hide_flg(Submenu* submenu);
// The card-design overlay: its buffer of a design file (52,352 bytes),
// whether the player left it with cancel, whether it replaced the design the
// player wears; the handheld-design overlay's replacement likewise.
void* mCO_get_card_data(void);
s32 mCO_get_cancel_flg(void);
s32 mCO_get_change_flg(void);
s32 mGB_get_change_flg(void);
u8 mNW_get_image_no(Submenu* submenu, s32 place);
// Swaps two design images named by their pseudo item numbers.
void mCO_swap_image(u16 a, u16 b);
// Copies a handheld or card image onto own design slot `slot`.
void mGB_copy_image(Submenu* submenu, u16 image, u16 slot);
void mNW_clear_mark_flg(Submenu* submenu);
// The music rack: whether a song is in it, and putting one in.
s32 mMU_md_rack_get(s32 song);
void mMU_md_rack_set_on(s32 song);
void mTG_move_func(Submenu* submenu);

// Of the player, quests and villagers.
struct Game_play;
struct Actor;
s32 mPlib_Check_scoop_after(Game_play* play, xyz_t* pos, u16* item, Actor** actor, s32 value);
s32 mQst_SetLostCondition_menu(void);
void mNpc_ClearTalkBee(void);

// Of the sign actor: the white sign board.
s32 aSIGN_set_white_sign(Game_play* play, xyz_t* pos);

// Of the room records: the owner's design on the wall or floor, and the
// house's note that a room changed.
s32 mRmTp_CheckWallIsMyOriginalInThisScene(void);
s32 mRmTp_CheckFloorIsMyOriginalInThisScene(void);
void mMkRm_ReportChangePlayerRoom(void);

// Of the room furniture: the birth-type table.
u8* mRmTp_CheckFtrBirthInfoTop(void);

// Of multiplayer: 1 while a room is open (players visit or are visited).
s32 pc_mp_room_open(void);

// Of the museum's letters: whether the player may write to the museum, and
// the museum's name record as a letter's addressee.
struct Private_info;
struct Mail_name;
s32 mPr_CheckMuseumAddress(const Private_info* priv);
void mMsm_GetMuseumMailName(Mail_name* name);

// Of the fishing tourney (the event calendar and the fishing records): up to
// five latest tourney days up to a time (the latest last, unused entries
// zero), a tourney's record holder and size, and the daily record upkeep.
struct lbRTC_ymd;
struct lbRTC_time;
struct Personal_id;
s32 mEv_fishday(lbRTC_ymd* out5, const lbRTC_time* time);
void mEv_fishRecord_holder(Personal_id* holder, s32* size, const lbRTC_ymd* day);
void mFR_fishmail(void);

// The SD card's picture services beyond the save layer: each steps once per
// call and answers 38 while busy.
s32 mSD_sdcard_format(void);
s32 mSD_tiff_picno_remove(s32 number);
// Converts a read picture into a resource image at dst that holds at most
// `capacity` bytes; false when it cannot.
bool mSD_TiffToRGB565(const void* tiff, void* dst, u32 capacity);
// The texture data of a resource image and its size in bytes.
void* mSD_Get_tex_p_inResTIMG(void* image);
u32 mSD_Get_tex_size_inResTIMG(const void* image);
