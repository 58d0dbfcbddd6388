// submenu/: the submenu manager and its overlay area (the full-screen menus of
// the play scene: which kind opens when, the five move steps, the chain of
// open menus, menu buttons with repeat, window slides), the shared drawing
// procs, the item checks and results menus hand back, the inventory, the tag
// chain, the hand cursor and the warning window.
//
// This header holds the records every menu program and every opener codes
// against: `Submenu` (inside the play scene), `Submenu_Overlay` (the one
// overlay area) and `Menu_info` (one per menu kind), the program table rows,
// the kind numbers, the menu sound numbers and the item-number helpers.
//
// Other descriptions of the same records use other words:
//   "menu kind, index of the programs"        -> `menu_kind`
//   "the open byte"                           -> `open_flag`
//   "the return byte" (15: wait for the tune) -> `hand_over_kind`
//   "two busy or refusal bytes near its end"  -> `open_lock`, `reopen_wait`
//   "move step 0 sliding / 1 play / 2 wait / 3 none / 4 end" of a Menu_info
//                                             -> `proc_status`
//   "slide offset x and y"                    -> `position`
//   "mode u32" of a Menu_info                 -> `param1`
//   "the value every overlay clears at start" -> `Submenu_Overlay::shared_flag`
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "villagers/m_mail.h"

struct Submenu;
struct Submenu_Overlay;
struct Menu_info;
struct Game_play;
struct Graph;

// ---- menu kinds (rows of mSM_program_dlftbl) ----
enum {
    mSM_OVL_NONE = 0,
    mSM_OVL_INVENTORY = 1,
    mSM_OVL_HBOARD = 2,
    mSM_OVL_TIMEIN = 3,
    mSM_OVL_LEDIT = 4,
    mSM_OVL_MAP = 5,
    mSM_OVL_NOTICE = 6,
    mSM_OVL_REPAY = 7,
    mSM_OVL_MSCORE = 8,
    mSM_OVL_BIRTHDAY = 9,
    mSM_OVL_EDITOR = 10,
    mSM_OVL_MAILBOX = 11,
    mSM_OVL_BOARD = 12,
    mSM_OVL_ADDRESS = 13,
    mSM_OVL_HANIWA = 14,
    mSM_OVL_EDITENDCHK = 15,
    mSM_OVL_WARNING = 16,
    mSM_OVL_CPMAIL = 17,
    mSM_OVL_CPWARNING = 18,
    mSM_OVL_CPEDIT = 19,
    mSM_OVL_CATALOG = 20,
    mSM_OVL_MUSIC = 21,
    mSM_OVL_BANK = 22,
    mSM_OVL_NEEDLEWORK = 23,
    mSM_OVL_CPORIGINAL = 24,
    mSM_OVL_DESIGN = 25,
    mSM_OVL_HBX = 26,
    mSM_OVL_DIARY = 27,
    mSM_OVL_CALENDAR = 28,
    mSM_OVL_PASSWORDMAKE = 29,
    mSM_OVL_PASSWORDCHK = 30,
    mSM_OVL_ALARMIN = 31,
    mSM_OVL_SHUTTER = 32,
    mSM_OVL_FILM = 33,
    mSM_OVL_NUM = 34
};

// Move steps of the Submenu (`move_step`).
enum { mSM_MOVE_WAIT, mSM_MOVE_PREWAIT, mSM_MOVE_LINKWAIT, mSM_MOVE_PLAY, mSM_MOVE_END };

// Steps of one menu program (`Menu_info::proc_status`).
enum { mSM_OVL_PROC_MOVE, mSM_OVL_PROC_PLAY, mSM_OVL_PROC_WAIT, mSM_OVL_PROC_OBEY, mSM_OVL_PROC_END };

// Side programs built with a kind (bits of its flag table entry).
enum { mSM_SIDE_TAG = 4, mSM_SIDE_HAND = 8, mSM_SIDE_PORTRAIT = 16 };

// Menu buttons in the overlay area's `trigger` word: the decide and cancel
// bits as the pad has them, the repeated directions in the low four bits.
enum {
    mSM_TRIG_RIGHT = 0x0001,
    mSM_TRIG_LEFT = 0x0002,
    mSM_TRIG_DOWN = 0x0004,
    mSM_TRIG_UP = 0x0008,
    mSM_TRIG_START = 0x1000,
    mSM_TRIG_B = 0x4000,
    mSM_TRIG_A = 0x8000
};

// System sound numbers the menus play.
enum mSM_sound {
    mSM_SE_CURSOR = 1,        // the warning window's yes / no move
    mSM_SE_MENU_OPEN = 0x30,  // the inventory opens
    mSM_SE_MENU_CLOSE = 49,   // the inventory closes
    mSM_SE_DROP = 0x60,       // something put down into an empty slot
    mSM_SE_BITE = 275,        // the player figure bites its food
    mSM_SE_GRAB = 0x41C,      // the hand takes something
    mSM_SE_YES = 0x435,       // the warning window closes on "yes"
    mSM_SE_REFUSE = 4099,     // a command is refused
    mSM_SE_MONEY_BAG = 0x1052,// a money bag opens into the wallet
    mSM_SE_MAILBOX_OPEN = 0x8004
};

// ---- records ----
typedef void (*mSM_MOVE_PROC)(Submenu* submenu);
typedef void (*mSM_DRAW_PROC)(Submenu* submenu, Game_play* play);

// One chosen thing handed back to the opener.
struct mSM_selected_item {
    u16 item;  // 0 nothing
    u8 slot;   // pocket slot, 15 none
};

#define mSM_SELECTED_MAX 15
#define mSM_SLOT_NONE 15

// The play scene's submenu record.
struct Submenu {
    s32 process_status;      // 0 closed, 1 capture next draw, 2 captured, 3 shows the capture
    s32 menu_kind;           // requested kind; 0 none
    s32 current_menu_kind;   // kind on top now; 0 none
    s32 move_step;           // mSM_MOVE_*
    s32 param1;
    s32 param2;
    void* param_data;
    u64 param3;
    s32 close_timer;         // 2 when a menu ends, counted down
    Submenu_Overlay* overlay;
    mSM_MOVE_PROC move_proc;
    mSM_DRAW_PROC draw_proc;
    Mail mail;
    u8 open_flag;            // 1 from LinkWait until End; openers wait for 0
    u8 hand_over_kind;       // 7 at opening; give / take / send 5, 7, 8, 14; 15 wait for the tune
    u8 item_flag;
    u8 open_lock;            // nonzero: the buttons open nothing
    u8 reopen_wait;          // 1 after a close, counted down
    u8 capture_last;         // 1: the capture goes into the frame's final list
    xyz_t water_pos;
    mSM_selected_item* selected_items;
    s16 selected_max;
    s16 selected_count;
    mSM_selected_item selected_list[mSM_SELECTED_MAX];
    s16 sent_mail_bits;
    s32 shutter_lock_label;  // 0 free
    // What a closed menu hands back besides the record it edited in place:
    // the film's outcome code and the item a typed song code names.
    s32 result_value;
    u16 result_item;
};

// One open (or once opened) menu kind.
struct Menu_info {
    s32 menu_kind;
    s32 proc_status;          // mSM_OVL_PROC_*
    s32 return_kind;          // kind that gets control back; 0 closes the submenu
    mSM_MOVE_PROC return_move_proc;
    mSM_DRAW_PROC return_draw_proc;
    s32 next_kind;            // child kind, 0 none
    f32 position[2];
    f32 speed[2];
    s32 play_started;
    s32 next_proc_status;
    s16 move_flags;           // bit 0 slide in, bit 1 negative side, bits 2+ axis
    s16 move_phase;
    s32 param1;
    s32 param2;
    void* param_data;
    u64 param3;
};

// One row of the program table and of the side tables.
struct Submenu_program {
    void (*construct)(Submenu* submenu);
    void (*destruct)(Submenu* submenu);
    void (*set_proc)(Submenu* submenu);
    s32 loaded;
};

struct Tag_Overlay;
struct Hand_Overlay;
struct Haniwa_Portrait_Overlay;
struct Inventory_Overlay;
struct Edit_Overlay;
struct Board_Overlay;
struct Address_Overlay;
struct Mailbox_Overlay;
struct Haniwa_Overlay;
struct TimeIn_Overlay;
struct EditEndChk_Overlay;
struct Warning_Overlay;
struct Repay_Overlay;
struct Mscore_Overlay;
struct Map_Overlay;
struct Notice_Overlay;
struct Birthday_Overlay;
struct Cpmail_Overlay;
struct Cpwarning_Overlay;
struct Cpedit_Overlay;
struct Catalog_Overlay;
struct Music_Overlay;
struct Bank_Overlay;
struct Needlework_Overlay;
struct Cporiginal_Overlay;
struct Design_Overlay;
struct Hbx_Overlay;
struct Diary_Overlay;
struct Calendar_Overlay;
struct PasswordMake_Overlay;
struct PasswordChk_Overlay;
struct Alarm_Overlay;
struct Shutter_Overlay;
struct Film_Overlay;

// Every program of the table plus the three side programs: the most an
// opening can construct, each at most once.
#define mSM_PROGRAM_ALL (mSM_OVL_NUM + 3)

typedef void (*mSM_RETURN_PROC)(Submenu* submenu, Menu_info* info);
typedef void (*mSM_CHG_BASE_PROC)(Menu_info* info, s16 flags);
typedef void (*mSM_GRAPH_PROC)(Graph* graph);
typedef void (*mSM_DRAW_ITEM_PROC)(Graph* graph, u16 item, s32 wrap, s32 selectable, s32 stage, s32 keep_combine,
                                   f32 x, f32 y, f32 scale, s32 marked);
typedef void (*mSM_DRAW_MAIL_PROC)(Graph* graph, Mail* mail, s32 selectable, s32 no_combine, s32 marked, f32 x, f32 y,
                                   f32 scale);
typedef void (*mSM_SETUP_VIEW_PROC)(Submenu* submenu, Graph* graph, s32 new_matrix);
typedef void (*mSM_CHANGE_VIEW_PROC)(Graph* graph, s16 angle, s32 width, s32 height, f32 distance, f32 height_ofs,
                                     f32 x, f32 y);

// The overlay area: one static instance, cleared at every opening.
struct Submenu_Overlay {
    // The inventory's player figure.
    s16 pl_main_anime;
    s16 pl_item_kind;
    s16 pl_change_req;
    s16 pl_change_wait;
    s16 pl_part_index;
    s16 pl_umbrella[2];
    u8 pl_part_table[27];
    s32 loaded_count;
    Submenu_program* loaded_list[mSM_PROGRAM_ALL];
    Menu_info menu_info[mSM_OVL_NUM];
    mSM_MOVE_PROC move_proc;
    mSM_DRAW_PROC draw_proc;
    mSM_MOVE_PROC hand_move_proc;
    mSM_DRAW_PROC hand_draw_proc;
    mSM_MOVE_PROC tag_move_proc;
    mSM_DRAW_PROC tag_draw_proc;
    s32 trigger;
    s32 last_trigger;
    s16 repeat_timer;
    f32 bg_scroll[2];
    // Shared procs.
    mSM_RETURN_PROC return_proc;
    mSM_RETURN_PROC move_Move_proc;
    mSM_RETURN_PROC move_End_proc;
    mSM_CHG_BASE_PROC chg_base_proc;
    mSM_GRAPH_PROC set_char_matrix_proc;
    mSM_GRAPH_PROC cbuf_copy_proc;
    mSM_GRAPH_PROC set_drawMode_proc;
    mSM_DRAW_ITEM_PROC draw_item_proc;
    mSM_DRAW_MAIL_PROC draw_mail_proc;
    mSM_SETUP_VIEW_PROC setup_view_proc;
    void* empty_proc;
    mSM_CHANGE_VIEW_PROC change_view_proc;
    // Work records of the programs, null until constructed.
    Tag_Overlay* tag_ovl;
    Hand_Overlay* hand_ovl;
    Haniwa_Portrait_Overlay* haniwa_portrait_ovl;
    Inventory_Overlay* inventory_ovl;
    Edit_Overlay* editor_ovl;
    Board_Overlay* board_ovl;
    Address_Overlay* address_ovl;
    Mailbox_Overlay* mailbox_ovl;
    Haniwa_Overlay* haniwa_ovl;
    TimeIn_Overlay* timeIn_ovl;
    EditEndChk_Overlay* editEndChk_ovl;
    Warning_Overlay* warning_ovl;
    Repay_Overlay* repay_ovl;
    Mscore_Overlay* mscore_ovl;
    Map_Overlay* map_ovl;
    Notice_Overlay* notice_ovl;
    Birthday_Overlay* birthday_ovl;
    Cpmail_Overlay* cpmail_ovl;
    Cpwarning_Overlay* cpwarning_ovl;
    Cpedit_Overlay* cpedit_ovl;
    Catalog_Overlay* catalog_ovl;
    Music_Overlay* music_ovl;
    Bank_Overlay* bank_ovl;
    Needlework_Overlay* needlework_ovl;
    Cporiginal_Overlay* cporiginal_ovl;
    Design_Overlay* design_ovl;
    Hbx_Overlay* hbx_ovl;
    Diary_Overlay* diary_ovl;
    Calendar_Overlay* calendar_ovl;
    PasswordMake_Overlay* passwordMake_ovl;
    PasswordChk_Overlay* passwordChk_ovl;
    Alarm_Overlay* alarmIn_ovl;
    Shutter_Overlay* shutter_ovl;
    Film_Overlay* film_ovl;
    u8 hboard_built;
    u8 ledit_built;
    u8 hboard_player;
    void* ortho_mtx;
    // Cleared by the editors and windows at their start; the alarm input
    // holds 1 in it while it plays.
    s32 shared_flag;
};

// ---- the submenu manager (play scene side) ----
void mSM_submenu_ct(Submenu* submenu);
void mSM_submenu_dt(Submenu* submenu);
void mSM_submenu_ovlptr_init(Game_play* play);
void mSM_submenu_ovlptr_cleanup(Submenu* submenu);
Submenu* mSM_open_submenu(Submenu* submenu, s32 kind, s32 param1, s32 param2);
Submenu* mSM_open_submenu_new(Submenu* submenu, s32 kind, s32 param1, s32 param2, void* data);
Submenu* mSM_open_submenu_new2(Submenu* submenu, s32 kind, s32 param1, s32 param2, void* data, u64 param3);
void mSM_submenu_ctrl(Game_play* play);
void mSM_submenu_move(Submenu* submenu);
void mSM_submenu_draw(Submenu* submenu, Game_play* play);
void load_player(Submenu* submenu);
s32 SubmenuArea_IsPlayer(void);
void* mSM_ovlptr_dllcnv(void* proc, Submenu* submenu, s32 area);
void mSM_load_player_anime(Game_play* play);
void none_proc1(Submenu* submenu);

// ---- the overlay area (menu programs) ----
extern Submenu_Overlay ovl_base;
extern Submenu_program mSM_program_dlftbl[mSM_OVL_NUM];
void mSM_menu_ovl_init(Submenu* submenu);
void mSM_menu_ovl_move(Submenu* submenu);
void mSM_menu_ovl_draw(Submenu* submenu, Game_play* play);
void mSM_return_func(Submenu* submenu, Menu_info* info);
void mSM_move_chg_base(Menu_info* info, s16 flags);
// The play scene the menus run over (null outside a play scene).
Game_play* mSM_play(void);

// ---- requests, results and item checks ----
s32 mSM_check_item_for_furniture(s32 slot);
s32 mSM_check_item_for_quest(s32 slot);
s32 mSM_check_item_for_sell(s32 slot);
s32 mSM_check_item_for_give(s32 slot);
s32 mSM_check_item_for_take(s32 slot, s32 which);
s32 mSM_check_item_for_minidisk(s32 slot);
s32 mSM_check_item_for_shrine1(s32 slot);
s32 mSM_check_item_for_shrine2(s32 slot);
s32 mSM_check_item_for_shrine(s32 slot);
s32 mSM_check_item_for_entrust(s32 slot);
s32 mSM_check_item_for_exchange(s32 slot, u16 new_item);
s32 mSM_check_item_for_curator(s32 slot);
u32 mSM_check_open_inventory_itemlist(s32 mode, s32 value);
s32 mSM_COLLECT_INSECT_GET(s32 kind);
void mSM_COLLECT_INSECT_SET(s32 kind);
s32 mSM_CHECK_ALL_INSECT_GET_SUB(void);
s32 mSM_CHECK_ALL_INSECT_GET(void);
s32 mSM_CHECK_LAST_INSECT_GET(s32 kind);
s32 mSM_COLLECT_FISH_GET(s32 kind);
void mSM_COLLECT_FISH_SET(s32 kind);
s32 mSM_CHECK_ALL_FISH_GET_SUB(void);
s32 mSM_CHECK_ALL_FISH_GET(void);
s32 mSM_CHECK_LAST_FISH_GET(s32 kind);
s32 mSM_Get_unable_shutter_label(Game_play* play);
s32 mSM_Check_unable_shutter_label(Game_play* play);
s32 mSM_CheckOwner_unable_shutter_label(Game_play* play, s32 label);
s32 mSM_CheckAbleChange_unable_shutter_label(Game_play* play, s32 label);
void mSM_Set_unable_shutter_label(Game_play* play, s32 label);
void* mSM_Object_Exchange_keep_new(Game_play* play, s16 bank_id, u32 size);
void mSM_Object_Exchange_keep_new_MenuTexAndPallet(Game_play* play, s32 index);
void mSM_Object_Exchange_keep_new_Menu(Game_play* play);
void* mSM_Get_ground_tex_p(Game_play* play);
void* mSM_Get_ground_pallet_p(Game_play* play);

// ---- drawing procs ----
void mSM_setup_view(Submenu* submenu, Graph* graph, s32 new_matrix);
void mSM_change_view(Graph* graph, s16 angle, s32 width, s32 height, f32 distance, f32 height_ofs, f32 x, f32 y);
void mSM_set_char_matrix(Graph* graph);
void mSM_cbuf_copy(Graph* graph);
void mSM_set_drawMode(Graph* graph);
void mSM_draw_item(Graph* graph, u16 item, s32 wrap, s32 selectable, s32 stage, s32 keep_combine, f32 x, f32 y,
                   f32 scale, s32 marked);
void mSM_draw_mail(Graph* graph, Mail* mail, s32 selectable, s32 no_combine, s32 marked, f32 x, f32 y, f32 scale);
void mSM_draw_original(Submenu* submenu, Graph* graph, u16 item, s32 mode, f32 x, f32 y, f32 scale);
s32 mSM_get_groupNo(u16 item);
