// Furniture profiles, the records of the built pieces, the place tables
// that map units to pieces, the furniture banks and the per-scene limits.
#include "actor/furniture/ac_my_room.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Turns furniture rows and parts into profiles, then builds the pieces of a room from the item
// numbers in its layers. A built piece takes one slot in l_aMR_work, where records and used run in
// parallel, and writes that slot number into the cells of aMR_place_table, so a unit leads to its
// piece. Pieces with the same furniture index share one bank through l_bank_index_table.
// l_aMR_work.len has to be set before aMR_SecureFurnitureRam and aMR_SecureFurnitureBank run,
// since both take their size from it. After that aMR_MakeFurnitureActor walks a layer and
// aMR_MakeOneFurniture checks, banks and constructs each item.
aMR_profile_row aMR_profile_rows[aMR_FTR_INDEX_NUM];
PC_DATA_OBJECT(aMR_profile_rows);
aMR_profile_parts aMR_profile_part_table[aMR_FTR_INDEX_NUM];
// Stands for "no such furniture". Callers compare against its address, so a lookup has to return
// this very object and not a copy.
const Ftr_profile iam_dummy = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0.0f, 0.01f,
                               0,       0,       0,       0,       0,       0,       0,       nullptr};

aMR_work_t l_aMR_work;
// One row per layer, indexed by x + 16 * z, so x 3, z 2 is cell 35. A cell holds aMR_PLACE_FREE,
// aMR_PLACE_WALL or the slot number of the piece standing there.
u8 aMR_place_table[2][256];
// Bank number for each furniture index; 255 means the index holds no bank.
u8 l_bank_index_table[aMR_FTR_INDEX_NUM];
// Points into room->bank_block and owns nothing; the block is freed as a whole.
u8* l_bank_address_table[aMR_BANK_MAX];

namespace {

Ftr_profile l_profiles[aMR_FTR_INDEX_NUM];
// Set only by a full rebuild. Refreshing one index leaves it false, so the first lookup still
// builds the whole table.
bool l_profiles_ready = false;

// Copies by value: a later change to a row or its parts stays unseen until aMR_RefreshProfiles
// runs for that index.
void build_profile(s32 i) {
    const aMR_profile_row& r = aMR_profile_rows[i];
    const aMR_profile_parts& p = aMR_profile_part_table[i];
    Ftr_profile& f = l_profiles[i];
    f.model_opa = p.model_opa;
    f.model_opa2 = p.model_opa2;
    f.model_xlu = p.model_xlu;
    f.model_xlu2 = p.model_xlu2;
    f.texture = nullptr;
    f.palette = nullptr;
    f.key_anime = p.key_anime;
    f.tex_anime = p.tex_anime;
    f.collision_height = r.collision_height;
    f.scale = r.scale;
    f.shape = r.shape;
    f.col_shape = r.col_shape;
    f.friction_kind = r.friction_kind;
    f.kankyo_kind = r.kankyo_kind;
    f.sit_kind = r.sit_kind;
    f.zero = 0;
    f.flags = r.flags;
    f.func = p.func;
}

}  // namespace

// An index inside the table refreshes that one profile; one outside it, such as -1, rebuilds them
// all. Profiles are rewritten in place, so pointers handed out earlier stay usable and see the new
// values.
void aMR_RefreshProfiles(s32 index) {
    if (index >= 0 && index < aMR_FTR_INDEX_NUM) {
        build_profile(index);
        return;
    }
    for (s32 i = 0; i < aMR_FTR_INDEX_NUM; i++) build_profile(i);
    l_profiles_ready = true;
}

// Never returns null: a bad index or an unusable row gives iam_dummy, so callers may read fields
// without a test.
const Ftr_profile* aMR_GetFurnitureProfile(s32 index) {
    if (index < 0 || index >= aMR_FTR_INDEX_NUM) return &iam_dummy;
    // Read before any room was built (the catalog opened outdoors): the
    // profiles carry their kinds' skeletons and functions all the same.
    if (!l_profiles_ready) {
        // The bind has to come before the refresh, because build_profile copies the parts as they
        // stand at that moment.
        aMR_BindFurnitureKinds();
        aMR_RefreshProfiles(-1);
    }
    const Ftr_profile* p = &l_profiles[index];
    // A row whose footprint is none of the three kinds is no furniture.
    if (p->shape != 3 && p->shape != 4 && p->shape != 5) return &iam_dummy;
    return p;
}

u8 aMR_GetLayerSetInfo(s32 index) {
    if (index < 0 || index >= aMR_FTR_INDEX_NUM) return 0;
    return aMR_profile_rows[index].layer_set;
}

// The top hex digit decides: 0x1004 and 0x3004 are furniture, 0x2A00 is not.
s32 aMR_IsFurnitureItem(u16 item) {
    const s32 kind = item >> 12;
    return kind == 1 || kind == 3;
}

s16 aMR_AngleS(f32 degrees) {
    // In single precision throughout: the quarter turns come out exactly.
    const f32 radians = degrees * 0.017453292f;
    // Turns radians into the 65536-step circle: 90 degrees gives 16384.
    const f32 angle = radians * 10430.378f;
    // Goes through s32 first because 270 degrees gives 49152, which does not fit s16; the second
    // cast wraps it to -16384, the same direction.
    return (s16)(s32)angle;
}

bool aMR_InShop(void) { return mFI_CheckShop() || mFI_GetFieldId() == 0x3002; }

// ---- limits and work

s32 aMR_GetSceneFurnitureMax(void) {
    // A scene without a case falls to 3, so a new scene that should hold more needs its own entry.
    switch (common_data.save.save.scene_no) {
    case 6:
    case 13:
    case 48: return 30;
    case 9:
    case 23:
    case 24:
    case 25:
    case 29:
    case 12:
    case 31: return 10;
    case 20: return 32;
    case 21:
    case 41: return 48;
    case 22:
    case 40:
    case 42:
    case 43:
    case 44:
    case 45:
    case 47: return 64;
    case 36: return 20;
    case 37: return 25;
    default: return 3;
    }
}

// Needs l_aMR_work.len set beforehand. The old pointers are dropped without being freed, so an
// earlier pair has to go through aMR_FreeFurnitureRam first.
void aMR_SecureFurnitureRam(void) {
    const s32 len = l_aMR_work.len;
    l_aMR_work.records = nullptr;
    l_aMR_work.used = nullptr;
    if (len <= 0) {
        l_aMR_work.len = 0;
        return;
    }
    l_aMR_work.records = static_cast<Ftr_record*>(brevik_malloc((u32)(sizeof(Ftr_record) * (size_t)len)));
    l_aMR_work.used = static_cast<u8*>(brevik_malloc((u32)len));
    // The arrays are indexed by the same slot and are of use only as a pair. If either allocation
    // fails the other is given back, and len 0 makes the slot loops run zero times.
    if (l_aMR_work.records == nullptr || l_aMR_work.used == nullptr) {
        if (l_aMR_work.records != nullptr) brevik_free(l_aMR_work.records);
        if (l_aMR_work.used != nullptr) brevik_free(l_aMR_work.used);
        l_aMR_work.records = nullptr;
        l_aMR_work.used = nullptr;
        l_aMR_work.len = 0;
        pc_log("[PC] room: no memory for the furniture; the room stays empty\n");
    }
}

// A null room still releases the records; the card names and the bank block are released only
// through a room.
void aMR_FreeFurnitureRam(My_Room_actor* room) {
    if (l_aMR_work.records != nullptr) brevik_free(l_aMR_work.records);
    if (l_aMR_work.used != nullptr) brevik_free(l_aMR_work.used);
    l_aMR_work.records = nullptr;
    l_aMR_work.used = nullptr;
    l_aMR_work.len = 0;
    if (room != nullptr) {
        if (room->card_game_names != nullptr) brevik_free(room->card_game_names);
        room->card_game_names = nullptr;
        if (room->bank_block != nullptr) brevik_free(room->bank_block);
        room->bank_block = nullptr;
        room->bank_block_count = 0;
    }
    // The addresses point into the bank block, so they must not outlive it. The index table is
    // filled with 255, not 0, because 0 is a valid bank number.
    std::memset(l_bank_address_table, 0, sizeof(l_bank_address_table));
    std::memset(l_bank_index_table, 255, sizeof(l_bank_index_table));
}

void aMR_SecureFurnitureBank(My_Room_actor* room) {
    // A piece may need a bank of its own, so the number of pieces is cut to the number of banks.
    if (l_aMR_work.len > aMR_BANK_MAX) l_aMR_work.len = aMR_BANK_MAX;
    const s32 count = l_aMR_work.len;
    std::memset(l_bank_address_table, 0, sizeof(l_bank_address_table));
    room->bank_block = nullptr;
    room->bank_block_count = count;
    if (count <= 0) return;
    room->bank_block = static_cast<u8*>(brevik_malloc_align((u32)(count * aMR_BANK_SIZE), 32));
    // The address table is already all null here. aMR_DmaFurniture_Common refuses a null bank, and
    // that is what stops each piece from being built.
    if (room->bank_block == nullptr) {
        pc_log("[PC] room: no memory for the furniture banks; no piece is built\n");
        return;
    }
    // One block is cut into equal strides: bank 2 starts at 2 * aMR_BANK_SIZE.
    for (s32 b = 0; b < count; b++) l_bank_address_table[b] = room->bank_block + aMR_BANK_SIZE * b;
}

void aMR_InitFurnitureBankTable(void) { std::memset(l_bank_index_table, 255, sizeof(l_bank_index_table)); }

// Units on row or column 0 and 15 form the wall: unit 31 is x 15, z 1 and a wall, unit 17 is x 1,
// z 1 and free.
static void init_place_tables_full(void) {
    for (s32 l = 0; l < 2; l++)
        for (s32 u = 0; u < 256; u++) {
            const s32 x = u & 15, z = u >> 4;
            aMR_place_table[l][u] = (x == 0 || x == 15 || z == 0 || z == 15) ? aMR_PLACE_WALL : aMR_PLACE_FREE;
        }
}

void aMR_InitFurnitureWork(void) {
    // The wall ring stays where it is; everything else is freed.
    static bool walls_set = false;
    // The full fill runs once per program run. Later calls free only the cells that are not wall,
    // which wipes the slot numbers of the previous room.
    if (!walls_set) {
        init_place_tables_full();
        walls_set = true;
    }
    for (s32 l = 0; l < 2; l++)
        for (s32 u = 0; u < 256; u++)
            if (aMR_place_table[l][u] != aMR_PLACE_WALL) aMR_place_table[l][u] = aMR_PLACE_FREE;
}

// Gives the lowest free slot, or -1 when all are taken or no memory is held. It reserves nothing:
// the caller has to set used itself.
s32 aMR_SearchFreeFurnitureActorNumber(void) {
    if (l_aMR_work.used == nullptr) return -1;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (l_aMR_work.used[i] == 0) return i;
    return -1;
}

s32 aMR_CountFurniture(void) {
    if (l_aMR_work.used == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < l_aMR_work.len; i++) n += l_aMR_work.used[i] ? 1 : 0;
    return n;
}

s32 aMR_CountAppointFurniture(s32 index) {
    if (l_aMR_work.used == nullptr) return 0;
    s32 n = 0;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (l_aMR_work.used[i] && l_aMR_work.records[i].name == index) n++;
    return n;
}

// The weight counts pieces. Each call here needs one aMR_MinusWeight when the piece goes, or
// aMR_WeightPossible drifts from the real number.
void aMR_PlussWeight(My_Room_actor* room, Ftr_record*) {
    if (room != nullptr) room->weight += 1;
}
void aMR_MinusWeight(My_Room_actor* room, Ftr_record*) {
    if (room != nullptr) room->weight -= 1;
}
// Asks whether one more piece fits: with len 10, weight 9 passes and weight 10 does not.
s32 aMR_WeightPossible(My_Room_actor* room, s32) { return room != nullptr && l_aMR_work.len >= room->weight + 1; }

// ---- banks

s32 aMR_CheckFurnitureBankExist(s32 index) {
    return index >= 0 && index < aMR_FTR_INDEX_NUM && l_bank_index_table[index] != 255;
}

// Returns -1 for a bad index as well as for one without a bank. aMR_BankNo2BankAddress turns -1
// into null, so aMR_FtrNo2BankAddress can chain the two without a test.
s32 aMR_GetFtrBankID(s32 index) {
    if (index < 0 || index >= aMR_FTR_INDEX_NUM || l_bank_index_table[index] == 255) return -1;
    return l_bank_index_table[index];
}

u8* aMR_BankNo2BankAddress(s32 bank) {
    if (bank < 0 || bank >= aMR_BANK_MAX) return nullptr;
    return l_bank_address_table[bank];
}

u8* aMR_FtrNo2BankAddress(s32 index) { return aMR_BankNo2BankAddress(aMR_GetFtrBankID(index)); }

// Answers yes or no, not a bank number. It counts indices that hold a bank, not pieces, as several
// pieces may share one.
s32 aMR_SearchFurnitureBankVacancy(void) {
    s32 held = 0;
    for (s32 i = 0; i < aMR_FTR_INDEX_NUM; i++) held += l_bank_index_table[i] != 255 ? 1 : 0;
    return held < l_aMR_work.len;
}

// Marks the bank numbers in use, then returns the lowest one left. Entries not below aMR_BANK_MAX
// are skipped, so taken is never indexed past its end.
s32 aMR_SearchFreeFurnitureBankIdx(void) {
    bool taken[aMR_BANK_MAX] = {};
    for (s32 i = 0; i < aMR_FTR_INDEX_NUM; i++)
        if (l_bank_index_table[i] < aMR_BANK_MAX) taken[l_bank_index_table[i]] = true;
    for (s32 b = 0; b < l_aMR_work.len && b < aMR_BANK_MAX; b++)
        if (!taken[b]) return b;
    return -1;
}

s32 aMR_DmaFurniture_Common(s32 index, u16 item, u8* bank, s32 bank_no) {
    if (bank == nullptr || index < 0 || index >= aMR_FTR_INDEX_NUM) return 0;
    // The table entry is written before the dma hook runs, because the hook's address is looked up
    // through that entry. A bank_no of -1 keeps the entry as it is.
    if (bank_no != -1) l_bank_index_table[index] = (u8)bank_no;
    const Ftr_profile* p = aMR_GetFurnitureProfile(index);
    if (p->func != nullptr && p->func->dma != nullptr) p->func->dma(item, aMR_FtrNo2BankAddress(index));
    return 1;
}

s32 aMR_GetFurnitureBank(s32 index, Game_play*, u16 item) {
    if (!aMR_SearchFurnitureBankVacancy()) return 0;
    const s32 b = aMR_SearchFreeFurnitureBankIdx();
    if (b < 0) return 0;
    return aMR_DmaFurniture_Common(index, item, aMR_BankNo2BankAddress(b), b);
}

// A second piece of the same index finds the bank present and returns at once, without running the
// dma hook again.
s32 aMR_GetFurnitureBank2(s32 index, Game_play* play, u16 item) {
    if (aMR_CheckFurnitureBankExist(index)) return 1;
    return aMR_GetFurnitureBank(index, play, item);
}

void aMR_DeleteFurnitureBank(s32 index) {
    if (index < 0 || index >= aMR_FTR_INDEX_NUM) return;
    // The bank goes only when no used slot still names this index, so the used flag of the last
    // piece has to be cleared before this call.
    if (aMR_CountAppointFurniture(index) == 0) l_bank_index_table[index] = 255;
}

// Runs the dma hooks again for the banks already held. The -1 keeps each index on its bank, and
// the item number is made with direction 0.
void aMR_RedmaFtrBank(void) {
    if (aMR_Room() == nullptr) return;
    for (s32 i = 0; i < aMR_FTR_INDEX_NUM; i++)
        if (l_bank_index_table[i] != 255)
            aMR_DmaFurniture_Common(i, mNT_ftr_idx_to_ftr_item_no(i, 0), aMR_FtrNo2BankAddress(i), -1);
}

// ---- units and tables

Item_no* aMR_GetLayerTopFg(s32 layer) { return mFI_BkNum2UtFGTop_layer(0, 0, layer); }

u8* aMR_GetLayerPlaceTable(s32 layer) {
    if (layer < 0 || layer > 1) return nullptr;
    return aMR_place_table[layer];
}

// Writes one value into every cell of the footprint. shape is the turned shape of the piece, not
// the one in its profile.
void aMR_SetInfoFurnitureTable(s32 shape, s32 unit, u8 value, s32 layer) {
    u8* t = aMR_GetLayerPlaceTable(layer);
    if (t == nullptr) return;
    s32 units[4];
    const s32 n = aMR_GetFurniturePoccessUnitNo(units, unit & 15, unit >> 4, shape);
    if (unit < 0 || unit > 255) return;
    for (s32 i = 0; i < n; i++) t[units[i]] = value;
}

// A unit is 40 wide and its centre lies 20 in: ux 3 gives x 140. Shape 5 is centred on a unit
// corner instead, giving 160. The height is asked for last, as the lookup takes the x and z just
// set.
void aMR_UnitNumber2Position(xyz_t* out, s32 shape, s32 ux, s32 uz) {
    out->x = 20.0f + 40.0f * (f32)ux;
    out->z = 20.0f + 40.0f * (f32)uz;
    if (shape == 5) {
        out->x += 20.0f;
        out->z += 20.0f;
    }
    out->y = mCoBG_GetBgY_AngleS_FromWpos(nullptr, *out, 0.0f);
}

s32 aMR_Wpos2PlaceNumber(s32* ux, s32* uz, s32 shape, f32 wx, f32 wz) {
    // Undoes the offset of shape 5: x 160 becomes 140 / 40 = 3.5 and is cut to 3, the ux it was
    // placed with. The outputs are written even when 0 is returned.
    if (shape == 5) {
        *ux = (s32)((wx - 20.0f) / 40.0f);
        *uz = (s32)((wz - 20.0f) / 40.0f);
    } else {
        *ux = (s32)(wx / 40.0f);
        *uz = (s32)(wz / 40.0f);
    }
    // Negative positions are off the grid as well as those past row 15.
    return (*ux < 0 || *uz < 0 || *ux > 15 || *uz > 15) ? 0 : 1;
}

// Steps one unit without a range check, so callers test the result against 0 to 15. An unknown
// direction changes nothing and returns 0.
s32 aMR_Direct2PlussUnit(s32* ux, s32* uz, s32 direction) {
    switch (direction) {
    case 0: *uz -= 1; return 1;
    case 1: *ux -= 1; return 1;
    case 2: *uz += 1; return 1;
    case 3: *ux += 1; return 1;
    default: return 0;
    }
}

s32 aMR_GetTypeBPlaceInfo(s32* x, s32* z, s32* x2, s32* z2, s32 shape, f32 wx, f32 wz) {
    *x = (s32)(wx / 40.0f);
    *z = (s32)(wz / 40.0f);
    *x2 = *x;
    *z2 = *z;
    // A two-unit shape tells where its second unit lies, in the same order as
    // aMR_Direct2PlussUnit. Position 140, 100 with shape 3 gives units 3,2 and 4,2. Other shapes
    // return 0 with both units equal.
    switch (shape) {
    case 0: *z2 = *z - 1; return 1;
    case 1: *x2 = *x - 1; return 1;
    case 2: *z2 = *z + 1; return 1;
    case 3: *x2 = *x + 1; return 1;
    default: return 0;
    }
}

s32 aMR_UnitNum2FtrItemNoFtrID(u16* item, s32* slot, s32 ux, s32 uz, s32 layer) {
    *item = 0xFFFF;
    *slot = 0;
    const u8* t = aMR_GetLayerPlaceTable(layer);
    if (t == nullptr || aMR_GetLayerTopFg(layer) == nullptr) return 0;
    // Masking wraps coordinates into the table, so 16 reads column 0; callers that care have to
    // test the range themselves.
    const u8 cell = t[(ux & 15) + 16 * (uz & 15)];
    if (cell == aMR_PLACE_FREE || cell == aMR_PLACE_WALL || l_aMR_work.records == nullptr) return 0;
    // A cell that names no slot of the current room must not index the records.
    if (cell >= l_aMR_work.len) return 0;
    *item = mNT_ftr_idx_to_ftr_item_no(l_aMR_work.records[cell].name, 0);
    *slot = cell;
    return 1;
}

s32 aMR_ftrID2Wpos(xyz_t* out, s32 slot) {
    if (l_aMR_work.used == nullptr || slot < 0 || slot >= l_aMR_work.len || !l_aMR_work.used[slot]) return 0;
    *out = l_aMR_work.records[slot].position;
    return 1;
}

// ---- building a piece

// The skeleton a profile carries, built on the piece's own tables and
// started looping (one step played, then speed 0.5). One that does not fit
// them is named once and refused: the piece's keyframe holds no skeleton,
// so the room neither plays nor draws it.
static void aMR_KeyAnimeCt(Ftr_record* piece, const Ftr_key_anime* key) {
    char kind[32];
    std::snprintf(kind, sizeof kind, "room: furniture %d", (int)piece->name);
    const bool fits = aMR_KindKeyframeFits(key->skeleton, key->animation, kind);
    cKF_SkeletonInfo_R_ct(&piece->keyframe, fits ? key->skeleton : nullptr, fits ? key->animation : nullptr,
                          &piece->joint[0].x, &piece->morph[0].x);
    if (!fits) return;
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, key->animation, nullptr);
    cKF_SkeletonInfo_R_play(&piece->keyframe);
    piece->keyframe.frame_ctrl.speed = 0.5f;
}

static s32 regist_move_bg(Ftr_record* piece, const Ftr_profile* p) {
    piece->move_bg_id = -1;
    // A flat piece outside a shop gets no collision, and that counts as success: move_bg_id stays
    // -1 while the result is 1.
    if ((p->flags & aMR_FLAG_FLAT) && !aMR_InShop()) return 1;
    // Only furniture with layer set 1 uses its own height; the rest gets a fixed 100.
    const f32 height = aMR_GetLayerSetInfo(piece->name) == 1 ? p->collision_height : 100.0f;
    piece->move_bg_id = mCoBG_RegistMoveBg(&piece->move_bg, &piece->position, &piece->last_position, &piece->angle_s,
                                           height, nullptr, &piece->collision_scale, 81.0f, &piece->move_bg_work,
                                           &piece->shape_offset, p->col_shape, 7);
    return piece->move_bg_id != -1;
}

s32 aMR_FurnitureCt(Ftr_record* piece, Game_play* play, s32 ux, s32 uz, u16 item, s32 slot, s16 state, s16 layer,
                    s16 placed_now) {
    // The record is cleared first, so later steps set only what differs from zero. The bank for
    // this index has to exist already, because the ct hook at the end is given its address.
    std::memset(piece, 0, sizeof(*piece));
    piece->placed_now = placed_now;
    piece->made = 1;
    piece->layer = layer;
    // The low two bits of the item number are quarter turns: an item ending in binary 10 stands at
    // 180 degrees.
    piece->angle_y = piece->target_angle_y = 90.0f * (f32)(item & 3);
    piece->angle_s = aMR_AngleS(piece->angle_y);
    piece->name = (u16)mNT_ftr_item_no_to_ftr_idx(item);
    piece->state = state;
    const Ftr_profile* p = aMR_GetFurnitureProfile(piece->name);
    // Turns profile shape 3 into the direction of the second unit. Turn 0 gives shape 3, the unit
    // at x + 1; turn 1 gives shape 0, the unit at z - 1.
    static const u8 two_unit[4] = {3, 0, 1, 2};
    piece->shape = p->shape == 3 ? two_unit[item & 3] : p->shape;
    piece->profile_shape = p->shape;
    const bool hidden = state == 12 || state == 13;
    // States 12 and 13 start at scale zero, so the piece is there but has no size yet.
    piece->scale = hidden ? xyz_t{0.0f, 0.0f, 0.0f} : xyz_t{1.0f, 1.0f, 1.0f};
    piece->bounce_amplitude = 0.5f;
    piece->bounce_phase = 0;
    piece->bounce_speed = 6000;
    piece->birth_frame = 0;
    aMR_UnitNumber2Position(&piece->position, piece->shape, ux, uz);
    // Starting equal to position keeps a new piece from looking as if it had just moved.
    piece->last_position = piece->position;
    piece->own_index = slot;
    piece->move_bg_id = -1;
    piece->wobblet_step = 255;
    My_Room_actor* room = aMR_Room();
    if (room != nullptr) aMR_SetSwitchStepData(piece, placed_now, room);
    // Has to be set before regist_move_bg, which hands over the address of this field.
    piece->collision_scale = state == 12 ? 0.6f : 1.0f;
    if (p->flags & aMR_FLAG_WOBBLET) piece->work3 = placed_now;
    if (p->flags & aMR_FLAG_MUSIC) aMR_MiniDiskCommonCt(piece, placed_now);
    if (p->flags & aMR_FLAG_RADIO) aMR_RadioCommonCt(piece);
    // Stops before the place table and the layer are written, so a refused piece leaves no slot
    // number in either.
    if (!regist_move_bg(piece, p)) return 0;
    aMR_SetInfoFurnitureTable(piece->shape, ux + 16 * uz, (u8)slot, layer);
    if (p->key_anime != nullptr) aMR_KeyAnimeCt(piece, p->key_anime);
    // The kind's own ct runs after the common fields and the keyframe are filled, so it can read
    // or override them.
    if (p->func != nullptr && p->func->ct != nullptr) p->func->ct(piece, aMR_FtrNo2BankAddress(piece->name));
    aMR_SetFurniture2FG(piece, 1, piece->position.x, piece->position.z);
    (void)play;
    return 1;
}

// Whether a piece read from a layer may be built at its unit: a known
// furniture index, a footprint inside the room's inner units and nothing
// built there yet. Layers come from saves and other players, so nothing in
// them is taken on trust.
static bool fits_in_room(u16 item, s32 ux, s32 uz, s32 layer) {
    const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
    if (index < 0 || index >= aMR_FTR_INDEX_NUM) return false;
    const Ftr_profile* p = aMR_GetFurnitureProfile(index);
    // Items with a known index but no usable profile are refused here as well.
    if (p == &iam_dummy) return false;
    // Has to match the table in aMR_FurnitureCt; otherwise the units tested here would not be the
    // ones marked there.
    static const u8 two_unit[4] = {3, 0, 1, 2};
    const s32 shape = p->shape == 3 ? two_unit[item & 3] : p->shape;
    s32 units[4];
    const s32 n = aMR_GetFurniturePoccessUnitNo(units, ux, uz, shape);
    if (n == 0) return false;
    const u8* t = aMR_GetLayerPlaceTable(layer);
    for (s32 i = 0; i < n; i++) {
        const s32 x = units[i] & 15, z = units[i] >> 4;
        if (x < 1 || x > 14 || z < 1 || z > 14) return false;
        if (t[units[i]] != aMR_PLACE_FREE) return false;
        // Its other units may hold only its fillers: writing the piece back
        // must not cover another item.
        const Item_no* fg = aMR_GetLayerTopFg(layer);
        // The first unit is skipped because it holds the item being built.
        if (i > 0 && fg != nullptr && fg[units[i]] != 0 && fg[units[i]] != aMR_FILLER) return false;
    }
    return true;
}

s32 aMR_MakeOneFurniture(My_Room_actor* room, u16 item, Game_play* play, s32 ux, s32 uz, s32 layer) {
    if (!aMR_IsFurnitureItem(item) || l_aMR_work.used == nullptr) return 0;
    if (aMR_CountFurniture() >= l_aMR_work.len) return 0;
    const s32 slot = aMR_SearchFreeFurnitureActorNumber();
    if (slot < 0) return 0;
    if (!fits_in_room(item, ux, uz, layer)) {
        pc_log("[PC] room: %04X at unit %d,%d of layer %d is not built\n", item, ux, uz, layer);
        return 0;
    }
    const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
    // Remembered so that a failure below gives back only a bank this call took. Another piece of
    // the same index may be using an older one.
    const bool had_bank = aMR_CheckFurnitureBankExist(index);
    if (!aMR_GetFurnitureBank2(index, play, item)) return 0;
    // Marked before construction, so scans over used that run meanwhile already count this piece.
    l_aMR_work.used[slot] = 1;
    if (!aMR_FurnitureCt(&l_aMR_work.records[slot], play, ux, uz, item, slot, 0, (s16)layer, 0)) {
        // No collision for it: the piece is not built and its item stays.
        l_aMR_work.used[slot] = 0;
        std::memset(&l_aMR_work.records[slot], 0, sizeof(Ftr_record));
        if (!had_bank) l_bank_index_table[index] = 255;
        pc_log("[PC] room: no collision left for %04X at unit %d,%d; it is not built\n", item, ux, uz);
        return 0;
    }
    // Counted only after success, so none of the failure paths has to take the weight back.
    aMR_PlussWeight(room, &l_aMR_work.records[slot]);
    return 1;
}

void aMR_MakeFurnitureActor(My_Room_actor* room, Game_play* play, s32 layer) {
    Item_no* fg = aMR_GetLayerTopFg(layer);
    if (fg == nullptr) return;
    // Goes row by row, x fastest. When slots or banks run out, the units later in this order are
    // the ones left unbuilt.
    for (s32 z = 0; z < 16; z++)
        for (s32 x = 0; x < 16; x++) aMR_MakeOneFurniture(room, fg[x + 16 * z], play, x, z, layer);
}

// ---- exported conversions

s32 aMR_GetFurnitureUnit(u16 item) {
    // The result is a size class, not a number of units: shape 4 gives 0, shape 5 gives 2, all
    // else 1. An unknown furniture item also gives 1, as iam_dummy has shape 0.
    if (!aMR_IsFurnitureItem(item)) return -1;
    const Ftr_profile* p = aMR_GetFurnitureProfile(mNT_ftr_item_no_to_ftr_idx(item));
    if (p->shape == 4) return 0;
    if (p->shape == 5) return 2;
    return 1;
}

s32 aMR_CorrespondFurniture(u16 a, u16 b) {
    if (!aMR_IsFurnitureItem(a) || !aMR_IsFurnitureItem(b)) return 0;
    return mNT_ftr_item_no_to_ftr_idx(a) == mNT_ftr_item_no_to_ftr_idx(b);
}

u16 aMR_FurnitureFg_to_FurnitureFgWithDirect(u16 item, s32 direction) {
    if (!aMR_IsFurnitureItem(item)) return item;
    // Replaces the turn in the low two bits: 0x1006 with direction 1 becomes 0x1005. The mask
    // makes direction 5 the same as 1.
    return (u16)((item & ~3u) | (u32)(direction & 3));
}

s32 aMR_check_valid_furniture(u16 item) {
    if (!aMR_IsFurnitureItem(item)) return 0;
    return aMR_GetFurnitureProfile(mNT_ftr_item_no_to_ftr_idx(item)) != &iam_dummy;
}
