// The save work record every multi-frame card procedure shares, the
// procedure driver, the ARAM save buffers, the card slot searches and the
// town save.
#pragma once
#include "pc_types.h"
#include "sdk/card.h"
#include "player_records/m_personal_id.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

struct mCD_proc_ctrl {
    s32 step;  // dispatched on its low 8 bits
    s32 work[10];
};

struct mCD_memMgr_card {
    CARDStatus status;
    u32 file_no;
    s32 free_bytes;
    s32 result;  // last card result on the slot
    s32 code;    // the slot's save error code; 22 before anything was tried
    void* workArea;
};

// The belongings a resident carries on a trip, kept while the town is saved
// without them.
struct mCD_private_keep {
    u16 pockets[mPr_POCKETS_NUM];
    u8 ticket_month;
    u8 ticket_count;
    u8 pocket_cond[mPr_POCKETS_NUM];
    u32 money;
    Quest_delivery delivery[mPr_DELIVERY_NUM];
    Quest_errand errand[mPr_ERRAND_NUM];
    Mail mailbox[MAIL_BOX_NUM];
    mPr_ftr_order_t ftr_order[5];
    u8 valid;
    Remail_info remail;
    mPr_animal_memory_t animal_memory;
};
struct mCD_memMgr {
    s32 slot;  // -1 none
    s32 drive;
    s32 part_row;
    u32 length;
    u8* buf;
    void* buf2;
    u8 tried;  // bit 0 slot A tried, bit 1 slot B
    mCD_proc_ctrl ctrl_a;
    mCD_proc_ctrl ctrl_b;
    mCD_memMgr_card cards[2];
    s32 area_tries;
    s32 saved_flag;  // the card-save flag before the procedure set it; -1 none
    s32 calls;
    s32 held;
    s32 held_result;
    s32 held_slot;
    s32 dummy;        // 1 when this procedure created the temporary town file
    s32 broken_part;  // 0 main, 1 backup; -1 none
    char file_name[32];
    s32 passport_done;  // 1 once a passport file was erased or written
    mCD_private_keep keep;  // a travelling resident's belongings
    s32 keep_taken;         // 1 once they were taken out of the player
};

extern mCD_memMgr l_memMgr;

using mCD_proc_step = s32 (*)(mCD_memMgr* mgr, mCD_proc_ctrl* ctrl);

// What a procedure is: its steps and how the driver answers for it.
struct mCD_proc_desc {
    const mCD_proc_step* steps;
    s32 step_num;
    s32 min_calls;
    s32 sound;        // looping sound stopped at the end; 0 none
    s32 busy;         // the answer while running
    s32 (*change)(s32 code);
    void (*end_hook)(s32 slot);
    void (*undo)(mCD_memMgr* mgr);
    // A procedure that succeeded, inside its batch just before the commit,
    // with its slot: what it writes is committed with the procedure's own
    // writes. May be null.
    void (*before_commit)(s32 slot);
};

s32 mCD_run_procedure(const mCD_proc_desc& desc, mCD_proc_ctrl* ctrl, s32* out_slot);

// What the town save writes into the town file within its own batch once
// its steps succeeded (the first save's hook); null for none.
void mCD_SetSaveHomeWriter(void (*writer)(s32 slot));

// A procedure's answer is held back until its 112th call. mCD_HeldAnswer,
// at the start of a call: 0 when nothing is held, 1 while the held answer
// waits (the call answers 25), 2 when it is due now (*answer and *out_slot
// set; the caller releases). mCD_HoldAnswer, once a step decided: true when
// the answer is held (the call answers 25).
constexpr s32 mCD_HELD_CALLS = 112;
s32 mCD_HeldAnswer(mCD_memMgr* m, s32* answer, s32* out_slot);
bool mCD_HoldAnswer(mCD_memMgr* m, s32 answer, s32 slot);

s32 mCD_bg_get_area_common(mCD_memMgr* mgr, mCD_proc_ctrl* ctrl, s32 row, s32 sound);
void mCD_ClearMemMgr_com(mCD_memMgr* mgr);
void mCD_ClearMemMgr_com2(mCD_memMgr* mgr);
void mCD_ClearMemMgr(void);
s32 mCD_GetHighPriority_common(mCD_memMgr* mgr, s32 code_a, s32 code_b);

constexpr s32 mCD_ARAM_NUM = 3;
constexpr u32 mCD_DIARY_SIZE = 53696;
extern const u32 l_aram_alloc_size_table[mCD_ARAM_NUM];
void mCD_save_data_aram_malloc(void);
u32 mCD_get_aram_save_data_max_size(void);
s32 mCD_save_data_main_to_aram(const void* data, u32 size, s32 index);
s32 mCD_save_data_aram_to_main(void* buf, u32 size, s32 index);
void mCD_set_aram_save_data(void);
// Empty design (52,352 bytes) and letter (29,856 bytes) records: blank
// folder names, cleared designs and letters. The checksum word is not set.
void mCD_set_init_original_data(u8* buf);
void mCD_set_init_mail_data(u8* buf);
// Empty diaries (53,696 bytes): 4 players x 12 diary records from offset 2,
// each cleared. The checksum word is not set.
void mCD_set_init_diary_data(u8* buf);

struct mCD_card_private_t {
    Personal_id pid;
    char name[32];
};
constexpr s32 mCD_CARD_PRIVATE_NUM = 14;
extern mCD_card_private_t l_mcd_card_private_table[mCD_CARD_PRIVATE_NUM];
extern mCD_card_private_t l_mcd_card_private;
extern u8 l_keepSave[];
extern s32 l_keepSave_set;
void mCD_ClearKeepLand(void);
void mCD_ClearCardPrivateTable_com(mCD_card_private_t* rows, s32 count);
void mCD_SetCardPrivateTable(mCD_card_private_t* row, const Personal_id* pid, const char* name);
// Empties a passport record: all zero, with a cleared player and villager.
void mCD_ClearForeignerFile(u8* record);
void mCD_InitAll(void);

// A town image's land id (bytes 28-29), and whether the image's save header
// is this game's for that id.
u16 mCD_GetImageLandId(const u8* image);
bool mCD_CheckImageHeader(const u8* image);

// Slot searches and the town-file repair.
s32 mCD_check_Land_exist_com(s32 slot);
s32 mCD_check_Land_exist(s32 slot, void* workArea);
s32 mCD_CheckPassportFile_slot(s32 slot, void* workArea);
s32 mCD_CheckThisLandSlot(s32* result, s32* code, s32 slot, u8* buf);
s32 mCD_get_this_land_slot_no(mCD_memMgr* mgr);
s32 mCD_get_this_land_slot_no_kestro(mCD_memMgr* mgr);
s32 mCD_get_this_land_slot_no_game_start(mCD_memMgr* mgr);
s32 mCD_GetSpaceSlot_bg2(mCD_memMgr* mgr, s32 needed);
s32 mCD_check_noLand_file(u16* mark, u8* buf, s32 slot);
s32 mCD_GetNoLandSlot_bg(mCD_memMgr* mgr);
s32 mCD_check_broken_land(mCD_memMgr* mgr);
s32 mCD_repair_load_land(mCD_memMgr* mgr);
s32 mCD_repair_land(mCD_memMgr* mgr);

// The town save.
// 1 when the town's save moved to an SD card (cast-off town), else 0.
s32 mCD_castingoff_mura_chk(void);
s32 mCD_SaveHome_bg(s32 mode, s32* out_slot);
s32 mCD_write_common(mCD_memMgr* mgr);
// A save step: part 0 of the town file (comments, pictures, the diary from
// its ARAM buffer with a good checksum) in the buffer, its length set.
s32 mCD_SaveHome_bg_set_others(mCD_memMgr* mgr, mCD_proc_ctrl* ctrl);
// Writes length bytes of the buffer at part row's place in the town file on
// the record's slot (under the temporary name while the file this procedure
// created is not renamed yet): 1 done, 0 busy, -1 failed. The slot record
// gets the card result and its code.
s32 mCD_write_land_part(mCD_memMgr* mgr, s32 row, u32 length);
// The same for the row's whole part.
s32 mCD_write_whole_land_part(mCD_memMgr* mgr, s32 row);
// The status of a file with the comments at 0 and one banner and one icon
// picture after them (64): the town, design and letter files.
void mCD_SetFileStatusOneIcon(CARDStatus* st);
void mCD_ClearResetCode(void);
struct Private_info;
s32 mCD_CheckResetCode(Private_info* priv);
void mCD_SetResetCode(Private_info* priv);
// At a game start: the scolding visit is due when the player's last game
// ended without a save (a reset code is left) and the setting allows it.
void mCD_SetResetInfo(Private_info* priv);
void mCD_create_ruvex_file(s32 slot);
void mCD_load_ruvex_file(void);
// Copies `frames` pictures of a texture resource (banner or icon) and then
// its palette to dst; the destination past them. With `random` every frame is
// the resource's first image but one drawn at random, its second image. A
// resource that is absent, or whose pictures run past its end, writes
// nothing (dst is returned as it was).
u8* mCD_set_bti_data(u8* dst, s32 resource, u32 image_size, s32 frames, u32 palette_size, s32 random);

// Card players and slots: foreground, each releases the work record.
// Passport files valid on the card that does not hold this town (0-14,
// entered in l_mcd_card_private_table); -1 without a buffer or a town file.
s32 mCD_GetPlayerNum(void);
// Directory entry `no` of the mounted card in `slot`, when it is a passport
// file, read whole into buf (zeroed first over the passport's size) with
// its status in *st: true when read.
bool mCD_ReadPassportNo(s32 slot, s32 no, u8* buf, CARDStatus* st);
// The player name (6 bytes) of a table row; 1, or 0 for a bad row or name.
s32 mCD_GetCardPrivateNameCopy(u8* name, s32 row);
// 0-3 resident of this town, 4 another town's player, -1 bad or empty row.
s32 mCD_CheckCardPlayerNative(s32 row);
// The slot (0, 1) of this town's file, else -1.
s32 mCD_GetThisLandSlotNo(void);
// The slot a town save goes to: this town's, the erased file with the kept
// mark, or the first with room for a town file; -1 none.
s32 mCD_GetSaveHomeSlotNo(void);
// The slot whose town file holds the town; the player's record index in
// it (-1 none) and each slot's card result (-2 wrong sector size, -3 not
// tried). Both outs may be null.
s32 mCD_GetLandSlotNo_code_com(const u8* land_name, u16 land_id, const Personal_id* pid, s32* player_index,
                               s32* card_results);
s32 mCD_GetThisLandSlotNo_code(s32* player_index, s32* card_results);

// The town load at the title and its recheck after a clock change.
s32 mCD_LoadLand(void);
enum { mCD_RECHECK_NO_TOWN = 19, mCD_RECHECK_TOWN = 27, mCD_RECHECK_CARD_PROBLEM = 28 };
// Loads again (keeping the scene number) and gives the title's next step:
// 28 card problem, 27 a valid town, 19 no town; stored in `next_step` too.
s32 mCD_ReCheckLoadLand(s32* next_step);
// Deletes every broken passport file (bad checksum, no player, unreadable
// or of another size) on the slot's card: 0 busy, 1 done, -1 error;
// answers from the 170th call on.
s32 mCD_ErasePassportFile_bg(s32 slot);
s32 mCD_CheckPassportFile(void);
s32 mCD_CheckBrokenPassportFile(s32 slot);
