// Making the current field: the block records of the scene's field, their
// grids and buried rows pointed at their homes, the ground and item layouts
// filled in, the display-list buffers allocated; and freeing exactly that.
#include "m_field_make.h"
#include "frame/m_common_data.h"
#include "frame/data_objects.h"
#include "Kervane/kervwrap.h"
#include "frame/brevik.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include "player_records/m_home_info_types.h"

// The ground records are game data: the disc fills them (a ground it lacks
// stays zero, number 0), and a block whose ground has no record is left empty.
// A record's opaque list is the program's own model of that record (below),
// which the disc's list fills or leads from; its translucent list and its
// material-animation records (with their count) are the disc's alone: the
// relocation map links them with pointer records into the stores of lists
// and material-animation records (docs/relocation_map.md), and a record the
// map links none of draws no translucent ground and no ground animation.
mFM_bg_data_c data_bgd[mFM_BG_DATA_NUM];
PC_DATA_OBJECT(data_bgd);
const s32 data_bgd_number = mFM_BG_DATA_NUM;

alignas(16) Gfx mFM_ground_model[mFM_BG_DATA_NUM][mFM_GROUND_MODEL_GFX] = {};
PC_DATA_OBJECT(mFM_ground_model);

namespace {
// The records' list pointers are the program's own: the disc's bytes go
// around them. They are set before any game code runs.
struct GroundModelLinks {
    GroundModelLinks() {
        for (s32 i = 0; i < mFM_BG_DATA_NUM; i++) {
            mFM_ground_model[i][0].w0 = (u64)0xDF000000;
            data_bgd[i].dl = mFM_ground_model[i];
        }
    }
} const ground_model_links;
}  // namespace
Item_no mFM_empty_fg[256];

// Of the neighbours.
void mFM_PC_RepairTown(void);
void mFM_SetMoveActorInfo(mFM_field_info* field, const u8* actable, s32 scene);
void mFM_set_pal_p(mFM_field_info* field);
void mFM_SetFieldPal(void);
s32 mSP_GetNowShopFgNum(void);
s32 mSP_GetNowShopBgNum(void);
s32 mRmTp_GetPlayerRoomCollisionIdx(u16 field_id, u16 bg);
s32 mNpc_GetRoomLayoutNo(u16 owner, s32 second);
u16 mNpc_GetMD(u16 owner);
s32 mNpc_GetIslandRoomFtrNum(void);
u16* mNpc_GetIslandRoomP(u16 npc_id);
void mNpc_ChangeIslandRoom(u16 cells[256]);
void mNpc_SetNpcFurnitureRandom(mFM_fg_data_c** fg_index, s32 slots);


const mFM_fdd_c data_fdd[53] = {
    /* 0 */ {0x0000, 4, 2, {0x1, 0x56, 0xe7, 0xb, 0xf1, 0xf1, 0xf5, 0xf6}, fd0_actable, {0, 0}},
    /* 1 */ {0x0000, 5, 6, {2, 2, 2, 0, 0, 3, 0x40, 3, 0, 0, 4, 4, 4, 0, 0}, fd1_actable, {0, 0}},
    /* 2 */ {0x0000, 5, 6, {0x54, 0x11c, 0x11d, 6, 6, 7, 0xc, 5, 0x109, 0x4006, 6, 0x17, 0x108, 0xd, 6,
                            0x54, 0xf3, 5, 5, 6, 0x115, 5, 5, 5, 6, 6, 6, 6, 6, 6}, fd2_actable, {0, 0}},
    /* 3 */ {0x0000, 4, 3, {0x15e, 0x15e, 0x15e, 0x15e, 0x15e, 0x129, 0x128, 0x15e, 0x15e, 0x15e, 0x15e, 0x15e},
             water_test_actable, {0, 0}},
    /* 4 */ {0x0000, 1, 1, {9}, nullptr, {0, 0}},
    /* 5 */ {0x0000, 5, 6, {0x25, 0x25, 0x4025, 0x4025, 0x4025, 0x25, 0x25, 0x28, 0x31, 0x4025,
                            0x25, 0x25, 0x25, 0x33, 0x4025, 0x4025, 0x67, 0x25, 0x66, 0x4025,
                            0x4025, 0x2c, 0x25, 0x34, 0x4025, 0x4025, 0x67, 0x25, 0x66, 0x4025}, fd4_actable, {0, 0}},
    /* 6 */ {0x4000, 1, 1, {0x15}, npcRoom001_actable, {0, 0}},
    /* 7 */ {0x0000, 7, 10, {}, fd_npc_land_actable, {0, 0}},
    /* 8 */ {0x0000, 2, 2, {2, 2, 2, 2}, fgout_actable, {0, 0}},
    /* 9 */ {0x3001, 1, 1, {0x19}, shop01_actable, {0, 0}},
    /* 10 */ {0x0000, 1, 1, {0x1d}, nullptr, {0, 0}},
    /* 11 */ {0x0000, 1, 1, {0x1f}, nullptr, {0, 0}},
    /* 12 */ {0x3002, 1, 1, {0x50}, broker_shop_actable, {0, 0}},
    /* 13 */ {0x4001, 1, 1, {0x15}, npcRoom001_actable, {0, 0}},
    /* 14 */ {0x3003, 1, 1, {0x51}, post_office_actable, {0, 0}},
    /* 15 */ {0x5000, 1, 1, {0x52}, start_demo1_actable, {0, 0}},
    /* 16 */ {0x5001, 1, 1, {0x53}, start_demo2_actable, {0, 0}},
    /* 17 */ {0x3004, 1, 1, {0x7e}, police_box_actable, {0, 0}},
    /* 18 */ {0x3005, 1, 1, {0xc0}, buggy_actable, {0, 0}},
    /* 19 */ {0x5002, 1, 1, {0xc1}, player_select_actable, {0, 0}},
    /* 20 */ {0x6000, 1, 1, {0xc2}, playerRMS_actable, {0, 0}},
    /* 21 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 22 */ {0x6000, 1, 1, {0x12}, playerRM_actable, {0, 0}},
    /* 23 */ {0x3006, 1, 1, {0xe3}, shop02_actable, {0, 0}},
    /* 24 */ {0x3007, 1, 1, {0xe6}, shop03_actable, {0, 0}},
    /* 25 */ {0x3008, 1, 1, {0xe4}, shop04_1_actable, {0, 0}},
    /* 26 */ {0x0000, 3, 3, {0xe2, 0xe2, 0xe2, 0xe2, 0xe2, 0xe2, 0xe2, 0xe2, 0xe2}, nullptr, {0, 0}},
    /* 27 */ {0x5002, 1, 1, {0xc1}, player_select2_actable, {0, 0}},
    /* 28 */ {0x5002, 1, 1, {0xc1}, player_select3_actable, {0, 0}},
    /* 29 */ {0x3009, 1, 1, {0xe5}, shop04_2_actable, {0, 0}},
    /* 30 */ {0x0000, 3, 3, {0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16, 0x16}, event_notification_actable, {0, 0}},
    /* 31 */ {0x300A, 1, 1, {0xef}, kamakura_actable, {0, 0}},
#define TITLE_DEMO_WORDS                                                                                          \
    {0x40d1, 0x40c9, 0x40c9, 0x40c9, 0x40c9, 0x40ca, 0x40d2, 0x40cd, 0x40dc, 0x40a8, 0x4055, 0x40dd, 0x401c, 0x40d0, \
     0x40cb, 0x4025, 0x4026, 0x40d6, 0x409d, 0x4040, 0x40ce, 0x40cb, 0x4a, 0x30, 0x403c, 0x4038, 0x403b, 0x40ce,    \
     0xcc, 0x2a, 0x35, 0x21, 0x22, 0x30, 0x40ce, 0xcb, 0xd9, 0xbb, 0x3b, 0xd3, 0x35, 0xcf,                          \
     0xed, 0xe8, 0xf5, 0xe9, 0xfc, 0xfd, 0xee, 0xc9, 0xc9, 0xc9, 0xc9, 0xc9, 0xc9, 0xc9}
    /* 32 */ {0x0000, 7, 8, TITLE_DEMO_WORDS, title_demo_actable, {0, 0}},
    /* 33 */ {0x0000, 7, 8, TITLE_DEMO_WORDS, title_demo_actable, {0, 0}},
    /* 34 */ {0x5002, 1, 1, {0xc1}, player_select4_actable, {0, 0}},
    /* 35 */ {0x300B, 1, 1, {0x116}, museum_entrance_actable, {0, 0}},
    /* 36 */ {0x300C, 1, 1, {0x117}, museum_picture_actable, {0, 0}},
    /* 37 */ {0x300D, 1, 1, {0x118}, museum_fossil_actable, {0, 0}},
    /* 38 */ {0x300E, 1, 1, {0x119}, museum_insect_actable, {0, 0}},
    /* 39 */ {0x300F, 1, 1, {0x11a}, museum_fish_actable, {0, 0}},
    /* 40 */ {0x6000, 1, 1, {0x12}, playerRM_actable, {0, 0}},
    /* 41 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 42 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 43 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 44 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 45 */ {0x6000, 1, 1, {0xc3}, playerRMM_actable, {0, 0}},
    /* 46 */ {0x3010, 1, 1, {0x11f}, needlework_actable, {0, 0}},
    /* 47 */ {0x6000, 1, 1, {0x12}, playerRMM_actable, {0, 0}},
    /* 48 */ {0x4000, 1, 1, {0x15}, npcRoom001_actable, {0, 0}},
    /* 49 */ {0x5003, 1, 1, {0x52}, start_demo3_actable, {0, 0}},
    /* 50 */ {0x3011, 1, 1, {0x164}, npcRoom001_actable, {0, 0}},
    /* 51 */ {0x3012, 1, 1, {0x16f}, tent_actable, {0, 0}},
    /* 52 */ {0x3013, 1, 1, {0x170}, reset_house_actable, {0, 0}},
};

namespace {

// The title-demo town's fixed item layouts inside its border ring.
const u16 kTitleDemoLayouts[6][5] = {
    {221, 171, 204, 229, 46}, {372, 48, 105, 136, 380}, {85, 374, 70, 377, 69},
    {373, 63, 41, 378, 381},  {106, 172, 376, 104, 382}, {97, 375, 98, 379, 100},
};

bool is_house_scene(s32 scene) {
    return scene == 20 || scene == 21 || scene == 22 || (scene >= 40 && scene <= 45) || scene == 47;
}

}  // namespace

// The house record whose island the boat goes to: the one the boatman's
// talk chose for this trip, else the house whose island record names its
// own house (the island the town's island row shows before any trip), or
// null while no house has one. The one rule of who the island's host is:
// the field, the island record and the villagers (the island villager's
// record, room and pieces) all ask it.
Home_info* island_host(void) {
    if (common_data.island_home != nullptr) return common_data.island_home;
    for (s32 i = 0; i < 4; i++) {
        Home_info& h = Save_Get(homes)[i];
        if (h.island.host_house == i) return &h;
    }
    return nullptr;
}

bool villager_owner(u16 owner) { return owner >= 0xE000 && owner <= 0xEFFF; }

// Field memory comes from the game heap while a play scene has made it (so
// it goes with the scene's arena), else from the C heap; the field record
// remembers which.
static bool use_arena(void) { return brevik_MallocIsInitalized() != 0; }
static void* field_calloc(bool arena, size_t n, size_t size, size_t align = 16) {
    size_t bytes = (n * size + align - 1) & ~(align - 1);
    if (bytes == 0) bytes = align;
    void* p = arena ? brevik_malloc_align((u32)bytes, (u32)align) : std::aligned_alloc(align, bytes);
    if (p != nullptr) std::memset(p, 0, bytes);
    return p;
}
static void field_free(bool arena, void* p) {
    if (p == nullptr) return;
    if (arena) brevik_free(p);
    else std::free(p);
}

// ---- combination table ----

s32 mFM_CombiTableNumber(void) {
    s32 n = (s32)pc_host32(data_combi_table_number);
    s32 cap = (s32)(sizeof(data_combi_table) / 6);
    return n < 0 ? 0 : (n > cap ? cap : n);
}

bool mFM_GetCombi(mFM_combi_c* out, u16 word) {
    s32 i = word & 0x3FFF;
    if (i >= mFM_CombiTableNumber()) return false;
    const u8* e = &data_combi_table[i * 6];
    out->bg_num = pc_host16(e);
    out->fg_num = pc_host16(e + 2);
    out->type = (s8)e[4];
    return true;
}

void mFM_SetCombiTable(u16* dst, const u16* src, s32 w, s32 h) { std::memcpy(dst, src, sizeof(u16) * w * h); }

// The block types and kind words of blocks from their combination words; a
// word past the table gives type 0 and no kind.
void mFM_SetBlockKind(u8* types, u32* kinds, const u16* words, s32 count) {
    for (s32 i = 0; i < count; i++) {
        mFM_combi_c combi;
        const bool known = mFM_GetCombi(&combi, words[i]);
        types[i] = known ? (u8)combi.type : 0;
        kinds[i] = known ? mRF_Type2BlockInfo(combi.type) : 0;
    }
}

void mFM_SetBlockKindLoadCombi(Game*) {
    mFM_SetBlockKind(mFI_town_block_type, mFI_town_block_kind, Save_Get(combi_table), mFI_TOWN_BLOCKS);
}

// ---- data steps ----

void mFM_ByteSwapFGData(mFM_fg_data_c* records, s32 count) {
    for (s32 i = 0; i < count; i++) {
        records[i].fg_num = pc_bswap16(records[i].fg_num);
        for (Item_no& it : records[i].items) it = pc_bswap16(it);
    }
}

void mFM_SortBGData(mFM_bg_data_c** index, mFM_bg_data_c* records, s32 count) {
    for (s32 i = 0; i < mFM_BG_DATA_NUM; i++) index[i] = nullptr;
    for (s32 i = 0; i < count; i++) {
        if (records[i].bg_num < mFM_BG_DATA_NUM) index[records[i].bg_num] = &records[i];
    }
}

// A record numbered outside base .. base + slots - 1 has no slot; it is
// skipped rather than written past the index.
void mFM_SortFGData(mFM_fg_data_c** index, mFM_fg_data_c* records, s32 slots, s32 count, s32 base) {
    for (s32 i = 0; i < slots; i++) index[i] = nullptr;
    for (s32 i = 0; i < count; i++) {
        s32 n = records[i].fg_num;
        s32 slot = n < base ? 0 : n - base;
        if (slot >= slots) {
            std::fprintf(stderr, "field: layout %d lies outside its file's index, skipped\n", n);
            continue;
        }
        index[slot] = &records[i];
    }
}

// ---- per-block work ----

// The island villager's room takes the layout of the villager's placement
// entry, which comes with the island being visited.
u16 mFM_island_room_layout(void) { return common_data.island_npc_list.room_layout; }

s32 mFM_ChangeFGName(u16 layout, u16 field_id, s32 block) {
    u16 owner = common_data.room_owner;
    s32 scene = Save_Get(scene_no);
    s32 out = layout;
    if (scene == 48) {
        out = mFM_island_room_layout();
        pc_log("[PC] field: island villager %04X's room, layout %d\n", common_data.island_npc_list.npc_id, out);
    } else if (field_id != 0x4000 || !villager_owner(owner)) {
        if (((field_id == 0x3001) || (field_id >= 0x3006 && field_id <= 0x3009))) out = mSP_GetNowShopFgNum();
        else if (scene == 32 || scene == 33) {
            s32 x = block % 7, z = block / 7;
            out = (x == 0 || x == 6 || z == 0 || z == 7) ? mFI_BORDER_LAYOUT : kTitleDemoLayouts[z - 1][x - 1];
        }
    } else {
        s32 n = mNpc_GetRoomLayoutNo(owner, 0);
        out = n < 0 ? 416 : n;
    }
    if (villager_owner(owner)) {
        u16 md = mNpc_GetMD(owner);
        common_data.room_music_item = md == 0 ? 0x2A00 : md;
    }
    return out;
}

s32 mFM_ChangeBGName(u16 bg, u16 field_id) {
    if (field_id == 0x3001 || (field_id >= 0x3006 && field_id <= 0x3009)) return mSP_GetNowShopBgNum();
    if ((field_id & 0xF000) == 0x6000) return mRmTp_GetPlayerRoomCollisionIdx(field_id, bg);
    return bg;
}

void mFM_BgUtDataSet(u32* col, u8* keep_h, const mFM_bg_data_c* src) {
    for (s32 u = 0; u < 256; u++) {
        col[u] = src->unit_col[u];
        keep_h[u] = (u8)((src->unit_col[u] >> 1) & 31);
    }
}

void mFM_SetSoundSource(mFM_sound_source* out, const mFM_bg_data_c* src, s32 n, s32 bx, s32 bz) {
    for (s32 i = 0; i < n && i < 6; i++) {
        out[i].kind = src->sound_source[i].kind;
        out[i].x = 640.0f * (f32)bx + 40.0f * (f32)src->sound_source[i].ut_x + 20.0f;
        out[i].y = 0.0f;
        out[i].z = 640.0f * (f32)bz + 40.0f * (f32)src->sound_source[i].ut_z + 20.0f;
    }
}

void mFM_SetBG(mFM_block_info* b, const mFM_bg_data_c* bg, s32 level, s32 type, s32 bg_num, s32 bx, s32 bz) {
    b->bg_num = (u16)((level << 14) | bg_num);
    b->bg_dl = bg->dl;
    b->bg_dl_xlu = bg->dl_xlu;
    b->tex_anim = bg->tex_anim;
    b->tex_anim_num = bg->tex_anim_num;
    b->block_type = (u8)type;
    b->block_kind = mRF_Type2BlockInfo(type);
    b->bg_rom = bg->rom_start;
    b->bg_rom_size = bg->rom_end - bg->rom_start;
    mFM_SetSoundSource(b->sound_source, bg, 6, bx, bz);
    mFM_BgUtDataSet(b->unit_col, b->keep_h, bg);
}

void mFM_FgUtDataSet(Item_no* grid, const mFM_fg_data_c* src) { std::memcpy(grid, src->items, sizeof(src->items)); }

// The island villager's room: once players have given it furniture, the
// room is its own template with the given pieces in their slots and the
// empty slots cleared; before that (or without a template) the plain layout.
// The return door's two units are the same either way.
static void mFM_SetIslandRoomFG(Item_no* grid, const mFM_fg_data_c* fg) {
    const Home_info* host = island_host();
    const u16 npc_id = host != nullptr ? host->island.animal.id.npc_id : 0;
    const s32 pieces = mNpc_GetIslandRoomFtrNum();
    const u16* room = pieces > 0 ? mNpc_GetIslandRoomP(npc_id) : nullptr;
    if (room != nullptr) {
        std::memcpy(grid, room, 256 * sizeof(Item_no));
        mNpc_ChangeIslandRoom(grid);
    } else {
        mFM_FgUtDataSet(grid, fg);
    }
    grid[131] = 0x4080;
    grid[132] = 0x4080;
    if (room == nullptr) return;
    char line[256];
    s32 len = std::snprintf(line, sizeof line, "[PC] field: island room of %04X from its record, %d given:", npc_id,
                            pieces);
    for (s32 u = 0; u < 256 && len > 0 && len < (s32)sizeof line - 16; u++) {
        const u16 item = grid[u];
        if ((item >> 12) != 1 && (item >> 12) != 3) continue;
        len += std::snprintf(line + len, sizeof line - len, " %04X at %d,%d", item, u % 16, u / 16);
    }
    pc_log("%s\n", line);
}

void mFM_SetFG(mFM_block_info* b, const mFM_fg_data_c* fg, s32 layout) {
    s32 scene = Save_Get(scene_no);
    b->fg_num = (u16)layout;
    b->move_actor_bit = 0;
    std::memcpy(b->haniwa_step, fg->haniwa_step, 4);
    if (scene == 7 || is_house_scene(scene) || b->fg_top == nullptr) return;
    if (scene == 48) {
        mFM_SetIslandRoomFG(b->fg_top, fg);
        return;
    }
    mFM_FgUtDataSet(b->fg_top, fg);
}

void mFM_BlockDataSet(u16 field_id, mFM_block_info* blocks, const u16* words, mFM_bg_data_c** bg_index,
                      mFM_fg_data_c** fg_index, s32 blocks_x, s32 blocks_z, s32 base, s32 slots) {
    common_data.room_music_item = 0;
    s32 missing = 0;
    for (s32 i = 0; i < blocks_x * blocks_z; i++) {
        mFM_combi_c combi;
        if (!mFM_GetCombi(&combi, words[i])) {
            missing++;  // a word past the table: the block stays zeroed
            continue;
        }
        s32 layout = mFM_ChangeFGName(combi.fg_num, field_id, i);
        s32 bg = mFM_ChangeBGName(combi.bg_num, field_id);
        if (bg < 0 || bg > 293) bg = 0;
        if (layout < 0 || layout > 951) layout = 0;
        s32 slot = layout < base ? 0 : layout - base;
        mFM_bg_data_c* bgd = bg_index[bg];
        mFM_fg_data_c* fgd = slot < slots ? fg_index[slot] : nullptr;
        if (bgd == nullptr || fgd == nullptr) continue;
        mFM_SetBG(&blocks[i], bgd, words[i] >> 14, combi.type, bg, i % blocks_x, i / blocks_x);
        mFM_SetFG(&blocks[i], fgd, layout);
    }
    if (missing > 0) std::fprintf(stderr, "field: %d combination words past the table, blocks left empty\n", missing);
}

// The item layouts of resource file 0 (or 4 for villager rooms), byte-swapped;
// null when the file is absent.
mFM_fg_data_c* mFM_ReadLayoutFile(s32 file, s32* count) {
    *count = 0;
    u32 size = ZW_GetResSizeFileNo(file);
    u32 addr = ZW_GetAramAddress(file);
    if (size < mFM_LAYOUT_RECORD_SIZE || addr == 0) return nullptr;
    u32 rounded = (size + 31) & ~31u;
    void* buf = std::aligned_alloc(32, rounded);
    if (buf == nullptr) return nullptr;
    _ZW_GetResourceAram(addr, static_cast<u8*>(buf), rounded);
    *count = (s32)(size / mFM_LAYOUT_RECORD_SIZE);
    mFM_fg_data_c* records = static_cast<mFM_fg_data_c*>(buf);
    mFM_ByteSwapFGData(records, *count);
    return records;
}

// The second layer of a villager's room: the second layout of the villager's
// placement entry (417 when the villager is not found).
void mFM_SetFG2(Item_no* layer1, mFM_fg_data_c** fg_index, u16 field_id, s32 base) {
    if (layer1 == nullptr || fg_index == nullptr || field_id != 0x4000 || !villager_owner(common_data.room_owner))
        return;
    const s32 slots = base == 416 ? 536 : 416;
    s32 n = mNpc_GetRoomLayoutNo(common_data.room_owner, 1);
    if (n < 0) n = 417;
    const s32 first = mNpc_GetRoomLayoutNo(common_data.room_owner, 0);
    pc_log("[PC] field: villager %04X's room, layouts %d and %d\n", common_data.room_owner, first < 0 ? 416 : first,
           n);
    const s32 slot = n - base;
    if (slot >= 0 && slot < slots && fg_index[slot] != nullptr) mFM_FgUtDataSet(layer1, fg_index[slot]);
}

void mFM_SetBlockInfo(mFM_field_info* field, const u16* words) {
    bool rooms = (field->field_id & 0xF000) == 0x4000;
    s32 file = rooms ? 4 : 0, base = rooms ? 416 : 0, slots = rooms ? 536 : 416;
    s32 count;
    mFM_fg_data_c* records = mFM_ReadLayoutFile(file, &count);
    mFM_bg_data_c* bg_index[mFM_BG_DATA_NUM];
    mFM_fg_data_c** fg_index = new (std::nothrow) mFM_fg_data_c*[slots];
    if (fg_index == nullptr) {
        std::free(records);
        return;
    }
    mFM_SortBGData(bg_index, data_bgd, data_bgd_number);
    mFM_SortFGData(fg_index, records, slots, count, base);
    mFM_BlockDataSet(field->field_id, field->block_info, words, bg_index, fg_index, field->block_x_max,
                     field->block_z_max, base, slots);
    mFM_SetFG2(field->layer == nullptr ? nullptr : field->layer[0], fg_index, field->field_id, base);
    if (rooms) mNpc_SetNpcFurnitureRandom(fg_index, base);
    delete[] fg_index;
    std::free(records);
}

// ---- grids and buried rows ----

// A house room's block takes the main layer of that house's floor; the
// island cottage's, the host's cottage room (nothing without a host).
void mFM_SetFgUtPtoHomeInfo(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z, s32 house, s32 floor) {
    if (blocks == nullptr || blocks_x * blocks_z < 1 || house < 0 || house > 3 || floor < 0 || floor > 2) return;
    blocks[0].fg_top = Save_Get(homes)[house].room[floor].layer[0].items;
}

void mFM_SetFgUtPtoCottageInfo(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z) {
    Home_info* host = island_host();
    if (blocks == nullptr || blocks_x * blocks_z < 1 || host == nullptr) return;
    blocks[0].fg_top = host->island.cottage.room.layer[0].items;
}

void mFM_SetFgUtPtoSaveData(mFM_block_info* blocks, s32 blocks_x, s32 blocks_z, const s32* island_x) {
    Home_info* host = island_host();
    for (Item_no& it : mFM_empty_fg) it = 0xFFFF;
    for (s32 bz = 0; bz < blocks_z; bz++) {
        for (s32 bx = 0; bx < blocks_x; bx++) {
            mFM_block_info& b = blocks[bx + bz * blocks_x];
            b.fg_top = mFM_empty_fg;
            if (bx <= 0 || bx >= 6 || bz <= 0 || bz >= 9) continue;
            if (bz == 8 && (bx == island_x[0] || bx == island_x[1])) {
                b.fg_top = host == nullptr ? nullptr : host->island.fg[bx == island_x[0] ? 0 : 1];
            } else if (bz <= 6) {
                b.fg_top = Save_Get(fg)[(bz - 1) * 5 + (bx - 1)];
            }
        }
    }
}

void mFM_SetFgDepositP(mFM_block_info* blocks, u16 field_id, s32 blocks_x, s32 blocks_z, const s32* island_x) {
    for (s32 i = 0; i < blocks_x * blocks_z; i++) blocks[i].deposit_top = nullptr;
    if (field_id > 0x0FFF) return;
    if (Save_Get(scene_no) == 7) {
        for (s32 bz = 1; bz <= 6 && bz < blocks_z; bz++)
            for (s32 bx = 1; bx <= 5 && bx < blocks_x; bx++)
                blocks[bx + bz * blocks_x].deposit_top = Save_Get(deposit)[(bz - 1) * 5 + (bx - 1)];
        Home_info* host = island_host();
        if (host != nullptr && blocks_z > 8) {
            for (s32 k = 0; k < 2 && island_x[0] + k < blocks_x; k++)
                blocks[island_x[0] + k + 8 * blocks_x].deposit_top = host->island.deposit[k];
        }
        return;
    }
    for (s32 i = 0; i < blocks_x * blocks_z && i < mFI_SAVED_BLOCKS; i++) blocks[i].deposit_top = Save_Get(deposit)[i];
}

// ---- make and free ----

void mFM_FreeField(mFM_field_info* field) {
    if (field == nullptr) return;
    bool arena = field->arena != 0;
    s32 n = field->block_x_max * field->block_z_max;
    // Blocks of the town, test and demo fields (id 0) and of house rooms
    // point at saved or house data; every other field owns its grids.
    if (field->block_info != nullptr && field->fg_owned) {
        for (s32 i = 0; i < n; i++) field_free(arena, field->block_info[i].fg_top);
    }
    if (field->layer != nullptr && field->layer1_owned) field_free(arena, field->layer[0]);
    field_free(arena, field->layer);
    field_free(arena, field->block_info);
    for (void* buf : field->bg_disp_buf) field_free(arena, buf);
    field_free(arena, field);
}

mFM_field_info* mFM_MakeField(s32 scene, s32 bg_disp_size, s32 bg_disp_num) {
    if (scene < 0 || scene >= 53) return nullptr;
    const mFM_fdd_c& fdd = data_fdd[scene];
    bool arena = use_arena();
    mFM_field_info* field = static_cast<mFM_field_info*>(field_calloc(arena, 1, sizeof(mFM_field_info)));
    if (field == nullptr) return nullptr;
    field->arena = arena ? 1 : 0;
    field->block_x_max = fdd.blocks_x;
    field->block_z_max = fdd.blocks_z;
    field->bg_disp_num = (u8)(bg_disp_num > 4 ? 4 : bg_disp_num);
    field->bg_disp_size = (u16)bg_disp_size;
    field->layer = static_cast<Item_no**>(field_calloc(arena, 3, sizeof(Item_no*)));
    s32 n = fdd.blocks_x * fdd.blocks_z;
    field->block_info = static_cast<mFM_block_info*>(field_calloc(arena, (size_t)n, sizeof(mFM_block_info)));
    if (field->layer == nullptr || field->block_info == nullptr) {
        field_free(arena, field->layer);
        field_free(arena, field->block_info);
        field_free(arena, field);
        return nullptr;
    }
    field->field_id = fdd.field_id;
    for (auto& d : field->bg_disp) d = {255, 255, 0};
    for (s32& i : field->old_item_table_idx) i = -1;

    s32 island_x[2] = {0, 0};
    if (scene == 7) mFI_GetIslandBlockNumX(island_x);
    u16 words[mFI_TOWN_BLOCKS];
    mFM_SetCombiTable(words, fdd.combi, 7, 10);
    if (scene == 7) {
        mFM_PC_RepairTown();
        mFM_SetCombiTable(words, Save_Get(combi_table), 7, 10);
        mFM_SetFgUtPtoSaveData(field->block_info, fdd.blocks_x, fdd.blocks_z, island_x);
    } else if (is_house_scene(scene)) {
        if (common_data.room_owner == 0xFFFF) common_data.room_owner = 0;
        s32 house = common_data.room_owner < 4 ? common_data.room_owner : 0;
        s32 floor = mFI_GetNowPlayerHouseFloorNo();
        if (floor < 0) floor = 0;
        field->field_id = (u16)(0x6000 + house);
        Player_room* room = nullptr;
        if (scene == 47) {
            Home_info* host = island_host();
            room = &(host != nullptr ? host : &Save_Get(homes)[house])->island.cottage.room;
            mFM_SetFgUtPtoCottageInfo(field->block_info, fdd.blocks_x, fdd.blocks_z);
        } else {
            room = &Save_Get(homes)[house].room[floor];
            mFM_SetFgUtPtoHomeInfo(field->block_info, fdd.blocks_x, fdd.blocks_z, house, floor);
        }
        for (s32 k = 1; k <= 3; k++) field->layer[k - 1] = room->layer[k].items;
    } else {
        field->fg_owned = 1;
        for (s32 i = 0; i < n; i++) {
            field->block_info[i].fg_top = static_cast<Item_no*>(field_calloc(arena, 256, sizeof(Item_no)));
            if (field->block_info[i].fg_top == nullptr) break;
        }
        if (scene == 6 || scene == 13) {
            field->layer[0] = static_cast<Item_no*>(field_calloc(arena, 256, sizeof(Item_no)));
            field->layer1_owned = 1;
            if (field->layer[0] == nullptr) {
                mFM_FreeField(field);
                return nullptr;
            }
        }
    }
    mFM_SetBlockInfo(field, words);
    mFM_SetMoveActorInfo(field, fdd.actable, scene);
    for (s32 i = 0; i < field->bg_disp_num; i++) {
        // Kept 16-byte aligned for the display lists built into them.
        field->bg_disp_buf[i] = field_calloc(arena, (size_t)bg_disp_size, 1, 16);
        if (field->bg_disp_buf[i] == nullptr) {
            mFM_FreeField(field);
            return nullptr;
        }
    }
    mFM_set_pal_p(field);
    mFM_SetFieldPal();
    mFM_SetFgDepositP(field->block_info, field->field_id, fdd.blocks_x, fdd.blocks_z, island_x);
    return field;
}
