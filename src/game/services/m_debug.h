// The debug registers and the debug level as the frame loop reads them:
// 3,648 signed 16-bit registers in 38 groups of 96, and zuru mode (the
// development mode switch: 0 off, 2 on), with the debug screen that
// controller 2 drives while the level is on and the debug marker list.
#pragma once
#include "pc_types.h"
#include "libvinery/dlemu/dlemu.h"

struct Game;
struct Graph;
struct Pad_input;
struct gfxprint;

#define DEBUG_REG_GROUP_SIZE 96
#define DEBUG_REG_GROUP_NUM 38
#define DEBUG_REG_NUM (DEBUG_REG_GROUP_SIZE * DEBUG_REG_GROUP_NUM)
#define DEBUG_REG_PAGE_SIZE 16
#define DEBUG_REG_PAGE_NUM 6

struct Debug_mode {
    u8 page;    // 0: no page shown; 1-6
    u8 group;   // 0-37
    u8 cursor;  // 0-15
    u8 repeat_wait;
    s32 last_keys;
    s16 r[DEBUG_REG_NUM];
};

extern Debug_mode* debug_mode;
// Makes the record (once) with every register 0.
void new_Debug_mode(void);
void Debug_mode_input(Pad_input* pad);
void Debug_mode_output(Graph* graph);
s32 Debug_console(Pad_input* pad);
void debug_tolvane_move(void);
void debug_tolvane_draw(Graph* graph);

#define GETREG(group, index) (debug_mode->r[(group) * DEBUG_REG_GROUP_SIZE + (index)])
#define REG_GROUP_SREG 1
#define REG_GROUP_CRV 11
#define REG_GROUP_HREG 21
#define REG_GROUP_LOFREG 33
#define SREG(i) GETREG(REG_GROUP_SREG, i)
#define CRV(i) GETREG(REG_GROUP_CRV, i)
#define HREG(i) GETREG(REG_GROUP_HREG, i)
#define LOFREG(i) GETREG(REG_GROUP_LOFREG, i)

// The register groups: letter, name, and the controller 2 combination that
// selects each (buttons held, button newly pressed).
extern const char reg_name_data[DEBUG_REG_GROUP_NUM];
extern const char* const long_reg_name_data[DEBUG_REG_GROUP_NUM];
struct Debug_key {
    u16 held;
    u16 pressed;
};
extern const Debug_key key_data[DEBUG_REG_GROUP_NUM];

// Status switches of the debug screen.
extern s32 bg_draw_status;
extern s32 quest_draw_status;
extern s32 event_status;
extern s32 draw_status;
extern s32 shop_draw_status;
extern s32 brevik_malloc_status;
extern s32 ruvex_status;
extern s32 npc_draw_status;
extern s32 field_assessment_status;
extern s32 fuusen_DEBUG_mode_flag;
extern s32 debug_print_flg;
extern s32 debug_print2_count;

// Debug markers: arrows and sprites at world positions, rebuilt each frame.
struct Debug_Display_entry {
    f32 x, y, z;
    s16 rx, ry, rz;
    f32 sx, sy, sz;
    u8 r, g, b, a;
    s16 shape;
    Debug_Display_entry* next;
};
extern Debug_Display_entry* debug_display;
void Debug_Display_init(void);
Debug_Display_entry* Debug_Display_new(f32 x, f32 y, f32 z, s16 rx, s16 ry, s16 rz, f32 sx, f32 sy, f32 sz, u8 r,
                                       u8 g, u8 b, u8 a, s16 shape, Graph* graph);
// The markers' pictures, which the disc fills: the four 16 x 16 8-bit
// intensity sprites of shapes 0-3, the list that draws a sprite, and the
// arrow and camera models of shapes 4 and 5 (each list with room for
// DEBUG_MARKER_MODEL_GFX commands; a longer one calls into the disc's
// shared list store).
enum { DEBUG_MARKER_TEXTURE_BYTES = 16 * 16, DEBUG_MARKER_MODEL_GFX = 32 };
extern u8 no_txt[DEBUG_MARKER_TEXTURE_BYTES];
extern u8 nx_txt[DEBUG_MARKER_TEXTURE_BYTES];
extern u8 np_txt[DEBUG_MARKER_TEXTURE_BYTES];
extern u8 nt_txt[DEBUG_MARKER_TEXTURE_BYTES];
extern Gfx RCP_debug_texture_16x16_8[DEBUG_MARKER_MODEL_GFX];
extern Gfx darrow_model[DEBUG_MARKER_MODEL_GFX];
extern Gfx camera_model[DEBUG_MARKER_MODEL_GFX];

// Zuru mode: the debug level and the key check that switches it.
struct zuruKeyCheck {
    u8 step;             // inputs of the sequence done (0-11)
    u8 release_pending;  // all buttons must be let go before the next input
    u16 prev_buttons;
    u8 pair_half;        // the button of a split pair already pressed
    u8 switch_on;
};
#define ZURU_SEQUENCE_STEPS 11
extern s32 zurumode_flag;
extern u8 zurumode_initialized;
extern zuruKeyCheck zuru_keycheck;
void zurucheck_init(zuruKeyCheck* check);
u8 zurucheck_key_check(zuruKeyCheck* check, u16 buttons);
s32 zurumode_update(void);
void zurumode_callback(void* padmgr);
void zurumode_onFault(u16 buttons);
void zurumode_init(void);
void zurumode_cleanup(void);

// Debug text of the other subsystems, drawn on the debug screen.
void mFI_PrintNowBGNum(gfxprint* printer);
void mFI_PrintFgAttr(gfxprint* printer);
void mFAs_PrintFieldAssessment(gfxprint* printer);
void mAGrw_PrintFossilHaniwa_debug(gfxprint* printer);
s32 mPr_GetMoneyPower(void);
s32 mPr_GetGoodsPower(void);
void mPr_PrintMapInfo_debug(gfxprint* printer);
void mSP_PrintNowShopSalesSum(gfxprint* printer);
void mRmTp_DrawRuvexInfo(gfxprint* printer);
void mRmTp_MakeRuvex_Fdebug(void);
void mQst_PrintQuestInfo(gfxprint* printer);
void mNpc_PrintRemoveInfo(gfxprint* printer);
void mNpc_PrintRelation_fdebug(gfxprint* printer);
void mNpc_PrintFriendship_fdebug(gfxprint* printer);
void mEv_debug_print4f(gfxprint* printer);
void mEv_sp_debug_print4f(gfxprint* printer);
void mMsg_debug_draw(gfxprint* printer);
void mFont_KanjiLevel_debug(gfxprint* printer);
void mItemDebug_ItemDebugMain(void);
void mItemDebug_ItemDebugDraw(gfxprint* printer);
void mFRm_PrintSavedDebug(gfxprint* printer);
void mCD_PrintErrInfo(gfxprint* printer);
void mFRm_display_errInfo(gfxprint* printer);
