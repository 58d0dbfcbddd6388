// Room types: which units a furniture piece covers, the occupancy maps the
// house rating and feng shui read, the floor, wallpaper and step sound of the
// current room, carpet and wallpaper loading, and the light switches.
#include "player_records/m_room_type.h"

#include "Kervane/kervwrap.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "pc_data_objects.h"
#include "player_records/m_home.h"
#include "sdk/os.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"
#include "submenu/m_needlework.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_town_tune.h"

#include <cmath>
#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Answers questions about the current room from the scene number, the field id and the saved house
// records, so most functions take no room argument. House lookups go through one bounds-checked
// helper, and the carpet, wallpaper and design-bit readers build on it; null or -1 marks a scene
// without such a room. Footprints are computed per piece and then stamped into a 16 by 16 map. The
// light switches share one unsaved bit mask, and setting the house defaults clears all of it, so
// the cottage light has to be decided afterwards.
Actor* get_player_actor_withoutCheck(Game_play* play);

// Holds a 1-based row of se_tables; 0 means the piece has no action sound.
u8 mRmTp_ftr_se_type[mRmTp_FTR_NUM];
PC_DATA_OBJECT(mRmTp_ftr_se_type);
u8 mRmTp_birth_type[mRmTp_FTR_NUM];
PC_DATA_OBJECT(mRmTp_birth_type);

namespace {

// One unit of a footprint, as an offset from the unit the item number is stored on. Entries left
// out of the tables below are zero, so their used flag ends up 0.
struct mRmTp_unit_t {
    s16 used, dx, dz;
};

const mRmTp_unit_t mRmTp_size_s_data[4] = {{1, 0, 0}};
const mRmTp_unit_t mRmTp_size_m_data_south[4] = {{1, 0, 0}, {1, 1, 0}};
// A two-unit piece turned this way reaches towards smaller z, so a piece at z 0 covers a unit at z
// -1 and users must clip it.
const mRmTp_unit_t mRmTp_size_m_data_east[4] = {{1, 0, 0}, {1, 0, -1}};
const mRmTp_unit_t mRmTp_size_m_data_north[4] = {{1, 0, 0}, {1, -1, 0}};
const mRmTp_unit_t mRmTp_size_m_data_west[4] = {{1, 0, 0}, {1, 0, 1}};
const mRmTp_unit_t mRmTp_size_l_data[4] = {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}};
// Indexed by the low two bits of the item number, so the order of the rows must stay 0 south, 1
// east, 2 north, 3 west.
const mRmTp_unit_t* const mRmTp_size_m_data_table[4] = {mRmTp_size_m_data_south, mRmTp_size_m_data_east,
                                                         mRmTp_size_m_data_north, mRmTp_size_m_data_west};

// In each pair the first sound belongs to action 0 and the second to action 1.
const s32 soft_chair_se_table[2] = {1055, 1058};
const s32 hard_chair_se_table[2] = {1056, 1059};
const s32 bubu_chair_se_table[2] = {1057, 1065};
const s32 toile_chair_se_table[2] = {1040, 114};
const s32* const se_tables[4] = {soft_chair_se_table, hard_chair_se_table, bubu_chair_se_table,
                                 toile_chair_se_table};

// Bit i is light i: 2h and 2h + 1 the main floors and the basement of player
// house h, 8-11 the island cottage, 13 the villagers' houses, 14 and 15 two
// other rooms. Not saved.
u32 l_mRmTp_switch_data;
// Indexed like the light bits: a switch is drawn for lights 0-11 and not for 12-15, although those
// still have a usable bit.
const u8 z_bottun_data[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};

u8 mRmTp_melody[16];
s32 mRmTp_ruvex_idx;

// Both sizes are a 32-byte palette plus 2048-byte tiles: 32 + 2 * 2048 = 4128 for a wall, 32 + 4 *
// 2048 = 8224 for a floor. The tile counts passed to copy_texture must agree with them.
constexpr s32 WALL_SIZE = 4128;
constexpr s32 FLOOR_SIZE = 8224;

// Night runs from 18:00:00 (second 64800) up to and including 04:59:59 (second 17999), so the test
// is two ranges around midnight.
bool is_night(void) {
    const s32 now = common_data.time.now_sec;
    return now > 64799 || now <= 17999;
}

bool house_room_scene(s32 scene) { return scene == 20 || scene == 21 || scene == 22 || scene == 40 || scene == 41; }

// Player houses are the fields 0x6000-0x6FFF; the low two bits of such an id give the house.
bool player_house_field(void) { return (mFI_GetFieldId() >> 12) == 6; }

Player_room* cottage_room(void) {
    return common_data.island_home != nullptr ? &common_data.island_home->island.cottage.room : nullptr;
}

// Gives light 8-11 from the island's host house, and light 8 when there is no island.
s32 cottage_light(void) {
    return common_data.island_home != nullptr ? 8 | (common_data.island_home->island.host_house & 3) : 8;
}

// The current floor of the player house the current field shows; none
// outside the house rooms.
Player_room* house_floor(s32 house, s32 floor) {
    // Floor lookups can give -1 outside the rooms, and that ends here as null instead of reading
    // before the array.
    if (house < 0 || house > 3 || floor < 0 || floor > 2) return nullptr;
    return &Save_Get(homes)[house].room[floor];
}

// Copies one texture record: the owner's design for 8 indexes, else a
// record of the archive in audio-side memory.
void copy_texture(u8* buffer, s32 index, s32 design_lo, s32 archive_max, s32 archive, s32 size, s32 copies) {
    if (buffer == nullptr) return;
    // An index in neither range falls back to record 0. For walls that includes 73, which lies
    // between the last archive record (72) and the first design (74); for floors it is 89.
    if (!(index >= design_lo && index < design_lo + 8) && !(index >= 0 && index <= archive_max)) index = 0;
    if (index >= design_lo && index < design_lo + 8) {
        // The design belongs to the player who owns the house being shown, who need not be the
        // current player. A house without a valid owner uses player 0's designs.
        s32 owner = mHS_get_pl_no_detail(mRmTp_GetPlayerRoomIdx());
        if (owner < 0 || owner > 3) owner = 0;
        const Original_data* design =
            reinterpret_cast<const Original_data*>(Save_Get(private_info)[owner].design[(index - design_lo) & 7]);
        mNW_CopyOriginalPalette(reinterpret_cast<u16*>(buffer), design);
        // The same design fills every tile, each 2048 bytes after the last, behind the 32-byte
        // palette.
        for (s32 i = 0; i < copies; i++) mNW_CopyOriginalTexture(buffer + 32 + i * 2048, design);
    } else {
        // Without the archive there is nothing to copy: an offset from 0
        // would read whatever else lies at that place in audio-side memory.
        const u32 base = ZW_GetAramAddress(archive);
        if (base != 0) _ZW_GetResourceAram(base + static_cast<u32>(index * size), buffer, static_cast<u32>(size));
        pc_bswap16_array(buffer, 16);
    }
    DCStoreRangeNoSync(buffer, static_cast<u32>(size));
}

}  // namespace

// ---- footprints and occupancy ----

void mRmTp_InitFtrPlaceInfo(mRmTp_FtrPlaceInfo_t* info) { std::memset(info, 0, 4 * sizeof(*info)); }

// Only the two-unit kind depends on the direction. The four-unit kind always spreads towards
// larger x and z, and every other kind is treated as one unit.
static const mRmTp_unit_t* mRmTp_GetFtrUnitPlaceData(s32 kind, s32 direction) {
    if (kind == 1) return mRmTp_size_m_data_table[direction & 3];
    if (kind == 2) return mRmTp_size_l_data;
    return mRmTp_size_s_data;
}

// Fills four entries with the units a piece covers when it stands at ut_x, ut_z, and returns its
// size kind, or -1 for a number that is not furniture. The entries are cleared first, so after -1
// none of them exists. Positions are not clipped to the room.
s32 mRmTp_GetFurnitureData(u16 item, s32 ut_x, s32 ut_z, mRmTp_FtrPlaceInfo_t* info) {
    mRmTp_InitFtrPlaceInfo(info);
    const s32 kind_of_item = item >> 12;
    if (kind_of_item != 1 && kind_of_item != 3) return -1;
    const s32 kind = aMR_GetFurnitureUnit(item);
    const mRmTp_unit_t* units = mRmTp_GetFtrUnitPlaceData(kind, item & 3);
    for (s32 i = 0; i < 4; i++) {
        info[i].exists = units[i].used;
        info[i].ut_x = ut_x + units[i].dx;
        info[i].ut_z = ut_z + units[i].dz;
    }
    return kind;
}

// Turns a layer that names each piece once into a map that names it on every unit it covers. A
// two-unit piece with direction 1 at x 5, z 3 is written to entries 53 and 37. Where footprints
// overlap, the piece found later in the scan wins.
void mRmTp_MakeFtrNoTable(u16* map, const u16* layer) {
    std::memset(map, 0, 256 * sizeof(u16));
    mRmTp_FtrPlaceInfo_t place[4];
    for (s32 z = 0; z < 16; z++) {
        for (s32 x = 0; x < 16; x++) {
            const u16 item = layer[z * 16 + x];
            if (mRmTp_GetFurnitureData(item, x, z, place) < 0) continue;
            for (const mRmTp_FtrPlaceInfo_t& p : place) {
                // Footprints can stick out of the 16 by 16 area; without this test x 16 would land
                // in the next row and z -1 before the map.
                if (!p.exists || p.ut_x < 0 || p.ut_x > 15 || p.ut_z < 0 || p.ut_z > 15) continue;
                map[p.ut_z * 16 + p.ut_x] = item;
            }
        }
    }
}

// An index outside the catalogue gets kind 16 instead of an error, so callers can use the result
// without a check.
s32 mRmTp_FurnitureIdx2FurnitureKind(s32 index) {
    if (index < 0 || index >= mRmTp_FTR_NUM) return 16;
    return mRmTp_birth_type[index];
}

// Hands out the live table of mRmTp_FTR_NUM entries, not a copy; the reader must keep its own
// index in range.
u8* mRmTp_CheckFtrBirthInfoTop(void) { return mRmTp_birth_type; }

// Returns -1 for a bad index or action and for a piece without a sound. Type 4 with action 1, for
// example, reads row 3 and gives 114.
s32 mRmTp_GetFtrActionSE(s32 index, s32 action) {
    if (index < 0 || index >= mRmTp_FTR_NUM || action < 0 || action > 1) return -1;
    const s32 type = mRmTp_ftr_se_type[index];
    if (type < 1 || type > 4) return -1;
    return se_tables[type - 1][action];
}

// ---- scenes, floors and walls ----

s32 mRmTp_GetPlayerRoomIdx(void) { return player_house_field() ? mFI_GetFieldId() & 3 : 0; }

// Picks the source by scene: the cottage record, the floor of the shown house, or the villager's
// floor. A missing record gives carpet 0.
s32 mRmTp_GetNowSceneCarpet(void) {
    const s32 scene = Save_Get(scene_no);
    if (scene == 47) {
        const Player_room* r = cottage_room();
        return r != nullptr ? r->carpet : 0;
    }
    if (house_room_scene(scene)) {
        const s32 floor = mFI_GetNowPlayerHouseFloorNo();
        // In a house scene with no known floor, control drops through to the villager lookup at
        // the end.
        if (floor != -1) {
            const Player_room* r = house_floor(mRmTp_GetPlayerRoomIdx(), floor);
            return r != nullptr ? r->carpet : 0;
        }
    }
    return mNpc_GetNpcFloorNo();
}

s32 mRmTp_GetWallIdx(void) {
    const s32 scene = Save_Get(scene_no);
    if (house_room_scene(scene)) {
        // Subtracting 0x6000, not masking, lets house_floor reject a field outside 0x6000-0x6003,
        // and the result is then -1.
        const Player_room* r = house_floor(mFI_GetFieldId() - 0x6000, mFI_GetNowPlayerHouseFloorNo());
        return r != nullptr ? r->wallpaper : -1;
    }
    if (scene == 47) {
        const Player_room* r = cottage_room();
        return r != nullptr ? r->wallpaper : -1;
    }
    if (scene == 6 || scene == 48) return mNpc_GetNpcWallNo();
    return -1;
}

// Does nothing, so the labels passed to it have no effect on the sound that is chosen.
void mRmTp_PrintCarpetIdx(const char*) {}

// In player rooms the carpet number is itself the sound number; the other scenes have a fixed
// sound, and an unlisted scene gives -1.
s32 mRmTp_GetCarpetSEIdx(void) {
    struct Row {
        s32 scene, se;
        const char* label;
    };
    static const Row rows[] = {
        {9, 69, "FLOOR_SHOP1"},          {12, 76, "FLOOR_BROKER_SHOP"},       {14, 73, "FLOOR_POST_OFFICE"},
        {17, 74, "FLOOR_POLICE_BOX"},    {18, 75, "FLOOR_BUGGY"},             {23, 70, "FLOOR_SHOP2"},
        {24, 71, "FLOOR_SHOP3"},         {25, 72, "FLOOR_SHOP4_2"},           {29, 72, "FLOOR_SHOP4_2"},
        {31, 77, "FLOOR_KAMAKURA"},      {35, 78, "FLOOR_MUSEUM_ENTRANCE"},   {36, 80, "FLOOR_MUSEUM_PICTURE"},
        {37, 79, "FLOOR_MUSEUM_FOSSIL"}, {38, 81, "FLOOR_MUSEUM_INSECT"},     {39, 82, "FLOOR_MUSEUM_FISH"},
        {46, 83, "FLOOR_MUSEUM_NEEDLEWORK"}, {50, 86, "FLOOR_LIGHTHOUSE_SE"}, {51, 87, "FLOOR_TENT_SE"},
        {52, 88, "FLOOR_RESETCENTER_SE"},
    };
    const s32 scene = Save_Get(scene_no);
    if (scene >= 42 && scene <= 45) {
        mRmTp_PrintCarpetIdx("FLOOR_BASEMENT");
        return 84;
    }
    if (house_room_scene(scene) || scene == 47) {
        const s32 carpet = mRmTp_GetNowSceneCarpet();
        if (carpet >= 0 && carpet <= 88) return carpet;
        // The eight player designs share one sound, 85, as they have no sound number of their own.
        // Whatever is left, such as 89, uses sound 0.
        if (carpet >= 90 && carpet <= 97) {
            mRmTp_PrintCarpetIdx("FLOOR_ORIGINAL_SE");
            return 85;
        }
        return 0;
    }
    if (scene == 6 || scene == 48) return mNpc_GetNpcFloorNo();
    for (const Row& r : rows) {
        if (r.scene != scene) continue;
        mRmTp_PrintCarpetIdx(r.label);
        return r.se;
    }
    return -1;
}

// Wallpapers 74-81 are the eight designs of the house owner. The -1 of a scene without wallpaper
// falls outside and gives 0.
s32 mRmTp_CheckWallIsMyOriginalInThisScene(void) {
    const s32 w = mRmTp_GetWallIdx();
    return w >= 74 && w <= 81;
}

s32 mRmTp_CheckFloorIsMyOriginalInThisScene(void) {
    const s32 c = mRmTp_GetNowSceneCarpet();
    return c >= 90 && c <= 97;
}

// Looks at the current player's own house, wherever the player is now. Visitors and players
// without a house get 0, and only rooms 0 and 1 are read.
static s32 own_house_has(bool wall) {
    if (common_data.player_no >= PLAYER_NUM) return 0;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    if (house < 0 || house > 3) return 0;
    for (s32 f = 0; f < 2; f++) {
        const Player_room& r = Save_Get(homes)[house].room[f];
        if (wall ? (r.wallpaper >= 74 && r.wallpaper <= 81) : (r.carpet >= 90 && r.carpet <= 97)) return 1;
    }
    return 0;
}

s32 mRmTp_CheckNowPlayerHouseWall_MyOriginal(void) { return own_house_has(true); }
s32 mRmTp_CheckNowPlayerHouseCarpet_MyOriginal(void) { return own_house_has(false); }

// Returns a pointer into the stored room record, so a write through it changes the record itself.
// Bit 0 is the wall status and bit 1 the floor status; rooms of neither the cottage nor a player
// house give null.
u8* mRmTp_GetNowSceneFloorBitInfoP(void) {
    const s32 scene = Save_Get(scene_no);
    if (scene == 47) {
        Player_room* r = cottage_room();
        return r != nullptr ? &r->design_bits : nullptr;
    }
    if (!player_house_field()) return nullptr;
    Player_room* r = house_floor(mFI_GetFieldId() & 3, mFI_GetPlayerHouseFloorNo(scene));
    return r != nullptr ? &r->design_bits : nullptr;
}

s32 mRmTp_GetNowSceneOriginalWallStatus(void) {
    const u8* b = mRmTp_GetNowSceneFloorBitInfoP();
    return b != nullptr ? *b & 1 : 0;
}

s32 mRmTp_GetNowSceneOriginalFloorStatus(void) {
    const u8* b = mRmTp_GetNowSceneFloorBitInfoP();
    return b != nullptr ? (*b >> 1) & 1 : 0;
}

// Changes just the given bit, so the wall and floor statuses never disturb each other; without a
// room record it does nothing.
static void set_design_bit(u8 bit, s32 status) {
    u8* b = mRmTp_GetNowSceneFloorBitInfoP();
    if (b != nullptr) *b = static_cast<u8>(status ? (*b | bit) : (*b & ~bit));
}

void mRmTp_SetNowSceneOriginalWallStatus(s32 status) { set_design_bit(1, status); }
void mRmTp_SetNowSceneOriginalFloorStatus(s32 status) { set_design_bit(2, status); }

void mRmTp_CopyWallData(u8* buffer, s32 index) { copy_texture(buffer, index, 74, 72, 8, WALL_SIZE, 2); }
void mRmTp_CopyFloorData(u8* buffer, s32 index) { copy_texture(buffer, index, 90, 88, 7, FLOOR_SIZE, 4); }

// Chooses the collision model by scene and by whether the house has the basement flag (8): scene
// 21 gives 286 with it and 260 without. Fields that are not player houses, and unlisted scenes,
// keep the caller's default.
s32 mRmTp_GetPlayerRoomCollisionIdx(u16 field_id, u16 def) {
    if (field_id < 0x6000 || field_id > 0x6FFF) return def;
    const bool basement = (Save_Get(homes)[field_id & 3].flags & 8) != 0;
    switch (Save_Get(scene_no)) {
    case 21: return basement ? 286 : 260;
    case 22: return basement ? 287 : 242;
    case 40: return basement ? 288 : 283;
    case 41: return 284;
    case 42: case 43: case 44: case 45: return 289;
    default: return def;
    }
}

// True once the position lies beyond the scene's z limit; the limit differs with the room, and a
// position exactly on it does not count.
bool mRmTp_SoundStepWalkSE(const xyz_t* pos) {
    switch (Save_Get(scene_no)) {
    case 22: case 40: case 42: case 43: case 44: case 45: return pos->z > 360.0f;
    case 21: case 41: return pos->z > 280.0f;
    case 20: return pos->z > 200.0f;
    default: return false;
    }
}

// Only scene 35 has a base position; for the rest the result is 0 and the position is left
// untouched.
s32 mRmTp_GetEntranceBasePosition(xyz_t* pos) {
    if (Save_Get(scene_no) != 35) return 0;
    pos->x = 80.0f;
    pos->y = 40.0f;
    pos->z = 0.0f;
    return 1;
}

s32 mRmTp_CheckTalkAble(s16* angle, const xyz_t* target, s32 direction, Game_play* play, f32 distance) {
    // One entry per sixteenth of a turn, with -1 for the diagonal ones. Each direction accepts the
    // two sixteenths around its axis: facing 0x0800 (entry 0) and 0xF800 (entry 15) both give 2,
    // while 0x1800 (entry 1) is refused.
    static const s8 direct_table[16] = {2, -1, -1, 3, 3, -1, -1, 0, 0, -1, -1, 1, 1, -1, -1, 2};
    *angle = 0;
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    // The unsigned cast turns negative angles into 0x8000-0xFFFF, so the division yields 0-15 and
    // never a negative index.
    const u16 facing = static_cast<u16>(player->shape_info.rot.y);
    if (direct_table[facing / 4096] != (direction & 3)) return 0;
    const f32 dx = target->x - player->world.position.x;
    const f32 dz = target->z - player->world.position.z;
    *angle = atans_table(dz, dx);
    // The angle has already been written here, so a target that is merely too far away still gets
    // one; a wrong facing leaves it 0.
    return distance > std::sqrt(dx * dx + dz * dz);
}

// ---- lights ----

s32 mRmTp_GetNowSceneLightSwitchIndex(void) {
    switch (Save_Get(scene_no)) {
    case 6: case 48: return 13;
    case 47: return cottage_light();
    case 50: return 14;
    case 51: return 15;
    default: break;
    }
    if (!player_house_field()) return -1;
    // Floor 2 has the odd bit and all other floors share the even one: house 3 uses light 6
    // upstairs and down, and light 7 in the basement.
    return 2 * (mFI_GetFieldId() & 3) + (mFI_GetNowPlayerHouseFloorNo() == 2 ? 1 : 0);
}

s32 mRmTp_PleaseDrawLightSwitch(void) {
    const s32 index = mRmTp_GetNowSceneLightSwitchIndex();
    return index >= 0 && index <= 15 ? z_bottun_data[index] : 0;
}

// Returns 0 and changes nothing for an index outside 0-15, which lets the scene helpers pass on
// the -1 of a scene without a switch.
s32 mRmTp_IndexLightSwitchON(s32 index) {
    if (index < 0 || index > 15) return 0;
    l_mRmTp_switch_data |= 1u << index;
    return 1;
}

s32 mRmTp_IndexLightSwitchOFF(s32 index) {
    if (index < 0 || index > 15) return 0;
    l_mRmTp_switch_data &= ~(1u << index);
    return 1;
}

s32 mRmTp_NowSceneLightSwitchON(void) { return mRmTp_IndexLightSwitchON(mRmTp_GetNowSceneLightSwitchIndex()); }
s32 mRmTp_NowSceneLightSwitchOFF(void) { return mRmTp_IndexLightSwitchOFF(mRmTp_GetNowSceneLightSwitchIndex()); }

s32 mRmTp_Index2LightSwitchStatus(s32 index) {
    // A place without a light bit reports as lit.
    if (index < 0 || index > 15) return 1;
    return (l_mRmTp_switch_data >> index) & 1;
}

s32 mRmTp_CheckExistMyRoomOwner(s32 house) {
    return !mPr_NullCheckPersonalID(&Save_Get(homes)[house & 3].personal_id);
}

// Mode 1 also requires that the house has an owner; any other mode looks at the time alone.
s32 mRmTp_CheckMyRoomLightON(s32 house, s32 mode) {
    if (mode == 1) return mRmTp_CheckExistMyRoomOwner(house) && is_night();
    return is_night();
}

// Mode 0 lights all four houses at night, modes 1 and 2 just the owned ones, and mode 3 the owned
// ones except the current player's. Other modes return 0.
s32 mRmTp_SetDefaultLightSwitchData(s32 mode) {
    if (mode < 0 || mode > 3) return 0;
    const bool resident = common_data.player_no < PLAYER_NUM;
    // A visitor's arrival leaves the lights as they are.
    if (mode == 3 && !resident) return 1;
    l_mRmTp_switch_data = 0;
    const s32 own = mode == 3 ? mHS_get_arrange_idx(common_data.player_no) : -1;
    for (s32 house = 0; house < 4; house++) {
        const bool on = mode == 0 ? is_night() : house != own && mRmTp_CheckMyRoomLightON(house, 1);
        // Only the even bits are set, so every basement starts dark.
        if (on) mRmTp_IndexLightSwitchON(2 * house);
    }
    return 1;
}

void mRmTp_DecideCottageDefaultLightSwitch(void) {
    if (common_data.island_home == nullptr) return;
    if (is_night())
        mRmTp_IndexLightSwitchON(cottage_light());
    else
        mRmTp_IndexLightSwitchOFF(cottage_light());
}

// ---- melody and debug ----

void mRmTp_MakeMelodyData(void) { mMld_TransformMelodyData_u64_2_u8(mRmTp_melody, Save_Get(town_tune)); }
u8* mRmTp_GetMelodyData(void) { return mRmTp_melody; }

// The furniture keys below place pieces into the room: only a developer's
// session may use them, whoever calls.
static u16 ruvex_buttons(void) {
    if (zurumode_flag < 2 || gamePT == nullptr) return 0;
    return gamePT->pads[0].now.button;
}

// Choices 0-19 are furniture 890-909 in a row; choice 20 stands apart at 1023.
static s32 ruvex_ftr_index(void) { return mRmTp_ruvex_idx == 20 ? 1023 : 890 + mRmTp_ruvex_idx; }

void mRmTp_DrawRuvexInfo(gfxprint* printer) {
    if (zurumode_flag < 2) return;
    if (ruvex_buttons() & 0x1000) {
        mRmTp_ruvex_idx++;
        if (mRmTp_ruvex_idx > 20) mRmTp_ruvex_idx = 0;
    }
    if (mRmTp_ruvex_idx < 0) mRmTp_ruvex_idx = 20;
    u8 name[11] = {};
    mIN_copy_name_str(name, mNT_ftr_idx_to_ftr_item_no(ruvex_ftr_index(), 0));
    gfxprint_color(printer, 200, 200, 250, 255);
    gfxprint_locate8x8(printer, 3, 26);
    gfxprint_printf(printer, "%d %s", mRmTp_ruvex_idx, reinterpret_cast<const char*>(name));
}

void mRmTp_MakeRuvex_Fdebug(void) {
    if (!(ruvex_buttons() & 0x2000)) return;
    My_Room_clip* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    // The clip and both its functions must be present, as they are called directly below.
    if (clip == nullptr || clip->judge_breed_new_furniture == nullptr || clip->reserve_furniture == nullptr) return;
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    const u16 index = static_cast<u16>(ruvex_ftr_index());
    s32 ux = 0, uz = 0, a = 0, b = 0;
    u16 dir = 0;
    const s32 r = clip->judge_breed_new_furniture(play, index, &ux, &uz, &dir, &a, &b);
    // A negative result means the piece was not accepted; otherwise the result and the position
    // found go on to the reservation.
    if (r >= 0) clip->reserve_furniture(play, index, r, ux, uz, dir, a, b);
}
