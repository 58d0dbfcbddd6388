// Making the field of a play scene from its field record, the block
// combination table, the ground records and the item layouts, and freeing
// it again at the scene's end.
#pragma once
#include "m_field_info.h"
#include "libvinery/dlemu/dlemu.h"

#define mFM_BG_DATA_NUM 294
#define mFM_LAYOUT_RECORD_SIZE 518

// A scene's field record.
struct mFM_fdd_c {
    u16 field_id;
    u8 blocks_x;
    u8 blocks_z;
    u16 combi[mFI_TOWN_BLOCKS];
    const u8* actable;  // the scene's roaming-actor table, null for none
    s32 pad[2];
};
extern const mFM_fdd_c data_fdd[53];

// A ground record: the block's display lists, collision and sound sources.
struct mFM_bg_data_c {
    u16 bg_num;
    void* dl;
    void* dl_xlu;
    void* tex_anim;
    u8 tex_anim_num;
    u32 rom_start;
    u32 rom_end;
    u32 unit_col[256];
    struct {
        u16 kind;
        u8 ut_x, ut_z;
    } sound_source[6];
};
extern mFM_bg_data_c data_bgd[mFM_BG_DATA_NUM];
extern const s32 data_bgd_number;

// The ground models the records point at: record n's opaque list is model
// n, so that a disc fills a block's ground with the record's bytes alone.
// A model addresses its own vertices through segment 10, which the field
// drawer points at the list it draws. Each starts empty (its end command).
#define mFM_GROUND_MODEL_GFX 32
extern Gfx mFM_ground_model[mFM_BG_DATA_NUM][mFM_GROUND_MODEL_GFX];

// An item layout as read (after the byte swap).
struct mFM_fg_data_c {
    u16 fg_num;
    Item_no items[256];
    u8 haniwa_step[4];
};
static_assert(sizeof(mFM_fg_data_c) == mFM_LAYOUT_RECORD_SIZE, "layout record size");

// A combination table entry.
struct mFM_combi_c {
    u16 bg_num;
    u16 fg_num;
    s8 type;
};
// The combination entry of a word's low 14 bits; false past the table.
bool mFM_GetCombi(mFM_combi_c* out, u16 word);
s32 mFM_CombiTableNumber(void);

mFM_field_info* mFM_MakeField(s32 scene, s32 bg_disp_size, s32 bg_disp_num);
void mFM_SetBlockInfo(mFM_field_info* field, const u16* words);
void mFM_BlockDataSet(u16 field_id, mFM_block_info* blocks, const u16* words, mFM_bg_data_c** bg_index,
                      mFM_fg_data_c** fg_index, s32 blocks_x, s32 blocks_z, s32 base, s32 slots);
void mFM_ByteSwapFGData(mFM_fg_data_c* records, s32 count);
void mFM_SortBGData(mFM_bg_data_c** index, mFM_bg_data_c* records, s32 count);
void mFM_SortFGData(mFM_fg_data_c** index, mFM_fg_data_c* records, s32 slots, s32 count, s32 base);
void mFM_SetFgUtPtoSaveData(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z, const s32* island_x);
void mFM_SetFgUtPtoHomeInfo(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z, s32 house, s32 floor);
void mFM_SetFgUtPtoCottageInfo(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z);
// Filling one block from its ground record and its layout record, and the
// data steps they take.
void mFM_SetBG(mFM_block_info* block, const mFM_bg_data_c* bg, s32 level, s32 type, s32 bg_num, s32 bx, s32 bz);
void mFM_SetFG(mFM_block_info* block, const mFM_fg_data_c* fg, s32 layout);
void mFM_SetFG2(Item_no* layer1, mFM_fg_data_c** fg_index, u16 field_id, s32 base);
void mFM_BgUtDataSet(u32* col, u8* keep_h, const mFM_bg_data_c* src);
void mFM_FgUtDataSet(Item_no* grid, const mFM_fg_data_c* src);
void mFM_SetSoundSource(mFM_sound_source* out, const mFM_bg_data_c* src, s32 n, s32 bx, s32 bz);
void mFM_SetFgDepositP(mFM_block_info* blocks, u16 field_id, s32 blocks_x, s32 blocks_z, const s32* island_x);
// The island villager's room layout number (scene 48).
u16 mFM_island_room_layout(void);
s32 mFM_ChangeFGName(u16 layout, u16 field_id, s32 block);
s32 mFM_ChangeBGName(u16 bg, u16 field_id);
void mFM_SetCombiTable(u16* dst, const u16* src, s32 w, s32 h);
// The records of item-layout file 0 or 4, read and byte-swapped into a
// 32-aligned buffer the caller frees with std::free; null when absent.
mFM_fg_data_c* mFM_ReadLayoutFile(s32 file, s32* count);
// The town's type and kind grids from its saved combination words.
void mFM_SetBlockKind(u8* types, u32* kinds, const u16* words, s32 count);
struct Game;
void mFM_SetBlockKindLoadCombi(Game* game);
void mFM_FreeField(mFM_field_info* field);

// A new game's town and the islands of new players.
s32 mFM_GetFgSearchBg(const u8* table, s32 bg);
void mFM_SetIslandFg(const u8* table, mFM_fg_data_c** index);
void mFM_InitFgCombiSaveData(Game* game);
void mFM_RenewalIslandFg(Game* game);
void mFM_SetIslandNpcRoomData(Game* game, s32 from_heap);

// The shared grid of blocks without items of their own: every unit 0xFFFF.
extern Item_no mFM_empty_fg[256];

struct Home_info;
// The house record whose island the boat goes to (the trip's, chosen at the
// boatman, else the house that holds an island), or null while none is set.
Home_info* island_host(void);

// The scene start and end of the field, and the boat trip's season switch.
void mFM_toSummer(void);
void mFM_returnSeason(void);
