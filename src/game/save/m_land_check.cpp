// The check of a town image from outside (a host's town received over the
// network) before any of it is loaded: every count the loader and the
// town's start walk records by, and every index they look a table up with,
// within its records and tables. The offsets are the shared list's,
// asserted here against the records once.
#include "m_save_image_hooks.h"

#include "field/m_field_conv.h"
#include "field/m_field_make.h"
#include "frame/m_common_data.h"
#include "m_land_repair.h"
#include "player_records/m_private_types.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_record_types.h"

#include <cstddef>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "save/m_flashrom_types.h"

// Checks a raw town image in place: it reads fields by byte offset, changes nothing, and returns
// the text for the first rule that fails, or null when all pass. The asserts tie the mSI_ offsets
// and sizes to the real records, so a moved or resized field stops the build instead of making the
// checks read the wrong bytes. mFRm_LandIndexProblem runs the single-byte rules from a table
// first, then the checks that need loops or masks, sharing its house-size limit and pocket test
// with the repair of card towns.
static_assert(offsetof(Save, save_check) + offsetof(mFRm_chk_t, checksum) == mSI_CHECKSUM);
static_assert(offsetof(Save, land_name) == mSI_LAND_NAME && LAND_NAME_LEN == mSI_LAND_NAME_LEN);
static_assert(offsetof(Save, land_id) == mSI_LAND_ID);
static_assert(offsetof(Save, now_npc_max) == mSI_NOW_NPC_MAX);
static_assert(offsetof(Save, remove_animal_no) == mSI_REMOVE_ANIMAL_NO);
static_assert(offsetof(Save, sound_option) == mSI_SOUND_OPTION && offsetof(Save, voice_option) == mSI_VOICE_OPTION);
static_assert(offsetof(Save, insect_term_month) == mSI_INSECT_TERM_MONTH);
static_assert(offsetof(Save, fish_term_next) == mSI_FISH_TERM_NEXT);
static_assert(offsetof(Save, station_kind) == mSI_STATION_KIND);
static_assert(offsetof(Save, added_bridge) == mSI_ADDED_BRIDGE);
static_assert(offsetof(Save, monument_set) == mSI_MONUMENT_SET);
static_assert(offsetof(Save, monument_num) == mSI_MONUMENT_NUM);
static_assert(offsetof(Save, ground_tex_set) == mSI_GROUND_TEX_SET);
static_assert(offsetof(Save, private_info) == mSI_PLAYERS && sizeof(Private_info) == mSI_PLAYER_SIZE &&
              PLAYER_NUM == mSI_PLAYER_NUM);
static_assert(offsetof(Private_info, pockets) == mSI_PLAYER_POCKETS && mPr_POCKETS_NUM == mSI_POCKETS_NUM);
static_assert(offsetof(Save, homes) == mSI_HOMES && sizeof(Home_info) == mSI_HOME_SIZE &&
              offsetof(Home_info, size_info) == mSI_HOME_SIZE_INFO);
static_assert(offsetof(Save, animals) == mSI_ANIMALS && sizeof(Animal_info) == mSI_ANIMAL_SIZE &&
              ANIMAL_NUM_MAX == mSI_ANIMAL_NUM && offsetof(Animal_info, home_block_x) == mSI_ANIMAL_HOME);
// Grid units are 16-bit items, so a block takes twice mSI_FG_UNITS bytes; the walks below step by
// that amount.
static_assert(offsetof(Save, fg) == mSI_FG && mFI_SAVED_BLOCKS == mSI_FG_BLOCKS && sizeof(mFM_fg_block) == 2 * mSI_FG_UNITS);
static_assert(offsetof(Save, combi_table) == mSI_COMBI && mFI_TOWN_BLOCKS == mSI_COMBI_NUM);
static_assert(offsetof(Home_info, island) + offsetof(mISL_island, fg) == mSI_HOME_ISLAND_FG &&
              sizeof(mISL_island::fg) == mSI_ISLAND_FG_BLOCKS * sizeof(mFM_fg_block));
static_assert(offsetof(Home_info, flag_design) == mSI_HOME_FLAG_DESIGN && offsetof(Home_info, room) == mSI_HOME_ROOMS &&
              sizeof(Player_room) == mSI_ROOM_SIZE && sizeof(Home_info::room) == mSI_ROOM_NUM * mSI_ROOM_SIZE);
// Ties the house count and size to the next field, so a wrong mSI_HOME_NUM cannot send the house
// loops into the item grids.
static_assert(mSI_HOMES + mSI_HOME_NUM * mSI_HOME_SIZE == mSI_FG, "the houses end where the item grids begin");
static_assert(offsetof(Private_info, design) == mSI_PLAYER_DESIGNS && sizeof(Original_data) == mSI_DESIGN_SIZE &&
              sizeof(Private_info::design) == mSI_DESIGN_NUM * mSI_DESIGN_SIZE &&
              offsetof(Original_data, palette) == mSI_DESIGN_PALETTE && offsetof(Original_data, texture) == mSI_DESIGN_TEXTURE &&
              sizeof(Original_data::name) == mSI_DESIGN_NAME_LEN && sizeof(Original_data::texture) == mSI_DESIGN_TEXTURE_SIZE);
static_assert(SAVE_PRIVATE_OFFSET == mSI_PLAYERS && SAVE_HOMES_OFFSET == mSI_HOMES &&
              SAVE_ANIMALS_OFFSET == mSI_ANIMALS);

namespace {

// Builds the word from single bytes, low byte first, so the address need not be aligned: bytes 4B
// 58 give 0x584B.
u16 w16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }

// A place the game marks as "none" with 0xFF, else within 0-last.
bool place_ok(u8 v, u8 last) { return v <= last || v == 0xFF; }

// One byte field and the largest value its table holds (or its "none").
struct ByteRule {
    u32 offset;
    u8 last;
    // Zero can safely mean "no such value", since a byte of 0 never exceeds `last` anyway.
    u8 none;  // a value meaning "none" that is no index; 0 when there is none
    const char* what;
};

// The villager count may equal mSI_ANIMAL_NUM, but the villager moving out is an index and so
// stops one below it, with 0xFF also accepted.
const ByteRule kBytes[] = {
    {mSI_NOW_NPC_MAX, mSI_ANIMAL_NUM, 0, "a villager count beyond the villager records"},
    {mSI_REMOVE_ANIMAL_NO, mSI_ANIMAL_NUM - 1, 0xFF, "a villager moving out who is no villager record"},
    {mSI_SOUND_OPTION, 2, 0, "a sound option past the options"},
    {mSI_VOICE_OPTION, 2, 0, "a voice option past the options"},
    {mSI_INSECT_TERM_MONTH, 11, 0, "an insect month past the months"},
    {mSI_FISH_TERM_NEXT, 23, 0, "a fishing half-month past the half-months"},
    {mSI_STATION_KIND, 14, 0, "a station kind past the station models"},
    {mSI_MONUMENT_SET, 4, 0, "a monument row past the rows"},
    {mSI_GROUND_TEX_SET, 2, 0, "a ground texture set past the sets"},
};

bool grid_ok(const u8* grid) {
    for (u32 u = 0; u < mSI_FG_UNITS; u++)
        if (!mFRm_FieldItemOk(w16(grid + 2 * u))) return false;
    return true;
}

}  // namespace

// The top four bits choose the test. Kind 0 is allowed only in three ranges, so 0x0092 passes
// while 0x0093 and 0x086A fail; an empty unit, 0, passes. Kinds 1 to 3 are left to
// mNT_check_unknown, and kinds 4 and up pass without a further test.
bool mFRm_FieldItemOk(u16 item) {
    const u16 kind = item >> 12;
    if (kind == 0) return item <= 0x0092 || (item >= 0x0800 && item <= 0x0869) || (item >= 0x0900 && item <= 0x0920);
    if (kind <= 3) return mNT_check_unknown(item) == 0;
    return true;
}

// No length is passed, so the caller must hold a whole image, reaching at least past the last
// offset read here. The returned text is a string literal and must not be freed.
const char* mFRm_LandIndexProblem(const u8* image) {
    if (image == nullptr) return "no image";
    for (const ByteRule& r : kBytes) {
        const u8 v = image[r.offset];
        if (v > r.last && !(r.none != 0 && v == r.none)) return r.what;
    }
    // Copied out because the byte pointer promises no alignment; being signed, the count needs the
    // test below zero too.
    s32 monuments;
    memcpy(&monuments, image + mSI_MONUMENT_NUM, sizeof monuments);
    if (monuments < 0 || monuments > 5) return "a monument count past the monument places";
    // Bytes 0 and 1 are the block across and down, counted from 1. They are judged only when bit 0
    // of byte 2 is set, so a record without it passes whatever its block.
    const u8* bridge = image + mSI_ADDED_BRIDGE;
    if ((bridge[2] & 1) != 0 && (bridge[0] < 1 || bridge[0] > 5 || bridge[1] < 1 || bridge[1] > 6))
        return "a bridge outside the town's blocks";
    for (u32 p = 0; p < mSI_PLAYER_NUM; p++) {
        const u8* pockets = image + mSI_PLAYERS + p * mSI_PLAYER_SIZE + mSI_PLAYER_POCKETS;
        // An empty pocket, 0, passes. For kind 2 the second hex digit picks a table limit: 0x2103
        // passes and 0x2104 does not, as that limit is 3.
        for (u32 k = 0; k < mSI_POCKETS_NUM; k++)
            if (!mFRm_PocketItemOk(w16(pockets + 2 * k))) return "a pocket item no game makes";
    }
    for (u32 h = 0; h < mSI_HOME_NUM; h++) {
        // Two sizes share this byte, in bits 0-2 and 3-5, and each may be at most 5. 0x2D holds 5
        // and 5 and passes; 0x2E holds 6 in its low bits and fails. The top two bits are not
        // looked at.
        const u8 size = image[mSI_HOMES + h * mSI_HOME_SIZE + mSI_HOME_SIZE_INFO];
        if ((size & 7) > mFRm_HOUSE_SIZE_MAX || ((size >> 3) & 7) > mFRm_HOUSE_SIZE_MAX)
            return "a house size past the largest";
    }
    for (u32 a = 0; a < mSI_ANIMAL_NUM; a++) {
        // Four bytes in a row: block across, block down, then the two units within the block. Each
        // may be 0xFF on its own, and every villager record is tested, whatever the villager count
        // says.
        const u8* home = image + mSI_ANIMALS + a * mSI_ANIMAL_SIZE + mSI_ANIMAL_HOME;
        if (!place_ok(home[0], 5) || !place_ok(home[1], 6) || !place_ok(home[2], 15) || !place_ok(home[3], 15))
            return "a villager's house outside the town";
    }
    // The field builder looks each block's word up in the disc's block
    // table and lays the saved grids over it.
    const u32 words = static_cast<u32>(mFM_CombiTableNumber());
    // Only the low 14 bits are the table index, so 0xC005 is looked up as 5. The top two bits are
    // masked off first, or a valid word carrying them would be refused.
    for (u32 b = 0; b < mSI_COMBI_NUM; b++)
        if ((w16(image + mSI_COMBI + 2 * b) & 0x3FFF) >= words) return "a block's combination word past the block table";
    for (u32 b = 0; b < mSI_FG_BLOCKS; b++)
        if (!grid_ok(image + mSI_FG + b * 2 * mSI_FG_UNITS)) return "an item in the town's grids no game makes";
    for (u32 h = 0; h < mSI_HOME_NUM; h++) {
        // Each house record carries its own island grids, so the address steps by house first and
        // then by block.
        for (u32 b = 0; b < mSI_ISLAND_FG_BLOCKS; b++)
            if (!grid_ok(image + mSI_HOMES + h * mSI_HOME_SIZE + mSI_HOME_ISLAND_FG + b * 2 * mSI_FG_UNITS))
                return "an item in an island's grids no game makes";
    }
    return nullptr;
}
