// The player, house and shop records' services that the game framework
// uses, until those records are built. Weak, so their own definitions
// replace them.
#include "services/m_debug.h"
#include "frame/m_common_data.h"
#include "frame/game_neighbours.h"

#include "services/m_lib.h"

#define STANDIN __attribute__((weak))

// No room scene lays a step line until the room types are built.
STANDIN bool mRmTp_SoundStepWalkSE(const xyz_t*) { return false; }
// No seat has a sound of its own until the room types are built.
STANDIN s32 mRmTp_GetFtrActionSE(s32, s32) { return -1; }

// Debug text and the town's money and goods factors.
STANDIN s32 mPr_GetMoneyPower(void) { return common_data.money_power; }
STANDIN s32 mPr_GetGoodsPower(void) { return common_data.goods_power; }
STANDIN void mPr_PrintMapInfo_debug(gfxprint*) {}
STANDIN void mRmTp_DrawRuvexInfo(gfxprint*) {}
STANDIN void mRmTp_MakeRuvex_Fdebug(void) {}

// ---- player, house and shop records as the scene reads and writes them ----
#include "frame/play_neighbours.h"
__attribute__((weak)) s32 mLd_CheckCmpLand_trip(void) { return 0; }
__attribute__((weak)) u32 mPr_visit_flag_get(void) { return 0; }
__attribute__((weak)) void mPr_visit_flag_set(u32) {}
__attribute__((weak)) void mHsRm_GetHuusuiRoom(void*, s32) {}
__attribute__((weak)) void mPr_calendar_date_byte_set(u8) {}
__attribute__((weak)) s32 mPr_destiny_get(s32*, s32*, s32*) { return 0; }
__attribute__((weak)) void mPr_destiny_clear(void) {}
// The title demo's houses: reset by the house rating, not built yet.
__attribute__((weak)) void mHm_ResetHomeForTitle(s32) {}
// Room types: the light switches of the houses and rooms. Bit i of the
// switch word is light i: 2h and 2h + 1 the main floors and the basement of
// player house h, 8-11 the island cottage, 13 the villagers' houses, 14 and
// 15 two other rooms. Only lights 0-11 have a switch drawn. Not saved.
#include "frame/m_common_data.h"
static u32 l_mRmTp_switch_data;
static const u8 z_bottun_data[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
// Room owners come with the room types: until then no room has one.
__attribute__((weak)) s32 mRmTp_CheckExistMyRoomOwner(s32) { return 0; }
static bool mRmTp_is_night(void) {
    const s32 now = common_data.time.now_sec;
    return now > 64799 || now <= 17999;
}
__attribute__((weak)) s32 mRmTp_GetNowSceneLightSwitchIndex(void) {
    const s32 scene = Save_Get(scene_no);
    switch (scene) {
    case 6: case 48: return 13;
    case 47: return 8;  // no island is visited until the house records exist
    case 50: return 14;
    case 51: return 15;
    default: break;
    }
    const s32 field = mFI_GetFieldId();
    if ((field >> 12) == 6) return 2 * (field & 3) + (mFI_GetNowPlayerHouseFloorNo() == 2 ? 1 : 0);
    return -1;
}
__attribute__((weak)) s32 mRmTp_IndexLightSwitchON(s32 index) {
    if (index < 0 || index > 15) return 0;
    l_mRmTp_switch_data |= 1u << index;
    return 1;
}
__attribute__((weak)) s32 mRmTp_IndexLightSwitchOFF(s32 index) {
    if (index < 0 || index > 15) return 0;
    l_mRmTp_switch_data &= ~(1u << index);
    return 1;
}
__attribute__((weak)) s32 mRmTp_NowSceneLightSwitchON(void) {
    return mRmTp_IndexLightSwitchON(mRmTp_GetNowSceneLightSwitchIndex());
}
__attribute__((weak)) s32 mRmTp_NowSceneLightSwitchOFF(void) {
    return mRmTp_IndexLightSwitchOFF(mRmTp_GetNowSceneLightSwitchIndex());
}
__attribute__((weak)) s32 mRmTp_Index2LightSwitchStatus(s32 index) {
    if (index < 0 || index > 15) return 1;
    return (l_mRmTp_switch_data >> index) & 1;
}
__attribute__((weak)) s32 mRmTp_PleaseDrawLightSwitch(void) {
    const s32 index = mRmTp_GetNowSceneLightSwitchIndex();
    return index >= 0 && index <= 15 ? z_bottun_data[index] : 0;
}
__attribute__((weak)) s32 mRmTp_CheckMyRoomLightON(s32 house, s32 mode) {
    if (mode == 1) return mRmTp_CheckExistMyRoomOwner(house & 3) && mRmTp_is_night();
    return mRmTp_is_night();
}
__attribute__((weak)) s32 mRmTp_SetDefaultLightSwitchData(s32 mode) {
    if (mode < 0 || mode > 3) return 0;
    const bool resident = common_data.player_no < 4;
    // A visitor's arrival leaves the lights as they are.
    if (mode == 3 && !resident) return 1;
    l_mRmTp_switch_data = 0;
    const s32 own = mode == 3 ? mHS_get_arrange_idx(common_data.player_no) : -1;
    for (s32 house = 0; house < 4; house++) {
        const bool on = mode == 0 ? mRmTp_is_night() : house != own && mRmTp_CheckMyRoomLightON(house, 1);
        if (on) mRmTp_IndexLightSwitchON(2 * house);
    }
    return 1;
}

// ---- what the item numbers and names ask of the player and room records ----
#include "field/m_field_conv.h"
STANDIN s32 mRmTp_GetPlayerRoomCollisionIdx(u16, u16 bg) { return bg; }
// No room floor: outdoors, footsteps follow the ground.
STANDIN s32 mRmTp_GetCarpetSEIdx(void) { return -1; }

// Island action bits of the current player: nothing is recorded yet.
// How furniture comes into the game comes with the room types: no piece has
// a birth type yet.
STANDIN s32 mRmTp_birth_type(s32) { return 0; }

// Burying in a block of the town (the museum records own it): a unit is free
// when it is empty and its ground takes a hole.
#include "collision/m_collision_bg.h"
#include "field/m_field_shell.h"
#include "libcq/qrand.h"
namespace {
bool pc_deposit_free(Item_no item, u32 col) { return item == 0 && mCoBG_CheckHole_OrgAttr(mCoBG_ColAttr(col)); }
}  // namespace
__attribute__((weak)) s32 mMsm_GetDepositAbleNum(const Item_no* grid, const u32* col) {
    s32 n = 0;
    for (s32 u = 0; u < 256; u++) n += pc_deposit_free(grid[u], col[u]) ? 1 : 0;
    return n;
}
__attribute__((weak)) void mMsm_DepositItemBlock(Item_no* grid, Item_no item, s32 bx, s32 bz, u16* buried_rows,
                                                 s32 count) {
    s32 r = (s32)(fqrand() * (f32)count);
    for (s32 u = 0; u < 256; u++) {
        const s32 ux = u & 15, uz = u >> 4;
        if (!pc_deposit_free(grid[u], *mFI_UtNum2UtCol(bx * 16 + ux, bz * 16 + uz)) || r-- != 0) continue;
        if (item == 0x2512) {
            // A pitfall seed becomes an armed pitfall of the hole's shape.
            const s32 hole = mCoBG_BnumUnum2HoleNumber(bx, bz, ux, uz);
            if (hole != -1) grid[u] = (Item_no)(hole + 42);
        } else {
            grid[u] = item;
            buried_rows[uz] |= (u16)(1u << ux);
        }
        return;
    }
}

// ---- what the daily renewal asks of the museum, shop and snowman records ----
#include "field/m_all_grow.h"
#include "frame/m_common_data.h"
namespace {
bool pc_cancel_free(Item_no item, u32 col, const u16* cancel, s32 u) {
    return !((cancel[u >> 4] >> (u & 15)) & 1) && pc_deposit_free(item, col);
}
}  // namespace
// Burying at the n-th free unit (cancel bit clear, empty, hole-taking ground).
__attribute__((weak)) void mMsm_DepositItemBlock_cancel(Item_no* grid, Item_no item, const u32* cols,
                                                        u16* buried_rows, const u16* cancel, s32 count) {
    s32 n = (s32)(fqrand() * (f32)count);
    for (s32 u = 0; u < 256; u++) {
        if (!pc_cancel_free(grid[u], cols[u], cancel, u) || n-- != 0) continue;
        grid[u] = item;
        buried_rows[u >> 4] |= (u16)(1u << (u & 15));
        return;
    }
}
__attribute__((weak)) void mMsm_RecordDepositFossil(u8* columns, s32 block_x, Item_no item) {
    if (item == 0x2511) *columns |= (u8)(1u << block_x);
}
// Up to five buried fossils, one per block column, in blocks that take dig
// items; the museum's mails come with the museum records.
__attribute__((weak)) void mMsm_DepositFossil(u8 columns, s32 fossils, mAGrw_cancel_grid cancel, s32) {
    if (fossils > 4) return;
    for (s32 k = 0; k < 5 - fossils; k++) {
        s32 open = 0;
        for (s32 x = 1; x <= 5; x++) open += !((columns >> x) & 1);
        if (open == 0) return;
        s32 n = (s32)(fqrand() * (f32)open);
        s32 col = 0;
        for (s32 x = 1; x <= 5; x++)
            if (!((columns >> x) & 1) && n-- == 0) col = x;
        columns |= (u8)(1u << col);
        s32 free[6] = {};
        s32 blocks = 0;
        for (s32 z = 1; z <= 6; z++) {
            const u32* cols = mFI_GetBkNum2ColTop(col, z);
            if (cols == nullptr || mFI_CheckBlockKind_OR(col, z, 0x18025)) continue;
            const s32 b = (z - 1) * 5 + col - 1;
            for (s32 u = 0; u < 256; u++) free[z - 1] += pc_cancel_free(Save_Get(fg)[b][u], cols[u], cancel[b], u);
            blocks += free[z - 1] > 0;
        }
        if (blocks == 0) continue;
        s32 m = (s32)(fqrand() * (f32)blocks);
        for (s32 z = 1; z <= 6; z++) {
            if (free[z - 1] == 0 || m-- != 0) continue;
            const s32 b = (z - 1) * 5 + col - 1;
            mMsm_DepositItemBlock_cancel(Save_Get(fg)[b], 0x2511, mFI_GetBkNum2ColTop(col, z), Save_Get(deposit)[b],
                                         cancel[b], free[z - 1]);
            break;
        }
    }
}
// A snowman's record comes with the snowman records: the unit is emptied.
__attribute__((weak)) void mSN_ClearSnowman(Item_no* unit) {
    if (*unit >= 0xA008 && *unit <= 0xA010) *unit = 0;
}
// One melt stage per day in winter while the snowman has stages left, else
// it goes.
__attribute__((weak)) void mSN_MeltSnowman(Item_no* unit, s32 days) {
    if (*unit < 0xA008 || *unit > 0xA010) return;
    if (days < 0) days = 1;
    if (common_data.time.season == 3 && (*unit - 0xA008) % 3 + days < 3)
        *unit = (Item_no)(*unit + days);
    else
        mSN_ClearSnowman(unit);
}
// The island room's layout number.
STANDIN u16 mFM_island_room_layout(void) { return 743; }

// ---- the player steps of a game start: no mail, quests or designs yet ----
#include "save/start_neighbours.h"
STANDIN void mPr_ClearMotherMailInfo(u8*) {}
STANDIN void mPr_SendMailFromMother(void) {}
STANDIN void mPr_SendForeingerAnimalMail(Private_info*) {}
STANDIN void mPr_RenewalMapInfo(Private_map_info*, s32, const u8*) {}
// The museum's letters: the museum keeps no letter.
struct Mail;
STANDIN void mMsm_SendMuseumMail(Mail*) {}

// ---- the room furniture's services of the house records ----
#include "frame/m_common_data.h"
#include "player_records/m_home.h"
#include "services/lb_rtc.h"
#include "field/m_field_info.h"
#include <cstring>
static u8 l_mRmTp_melody[16];
// The town tune's sixteen 4-bit notes, high nibble first.
STANDIN void mRmTp_MakeMelodyData(void) {
    const u64 tune = common_data.save.save.town_tune;
    for (s32 i = 0; i < 16; i++) l_mRmTp_melody[i] = (u8)((tune >> (60 - 4 * i)) & 15);
}
STANDIN u8* mRmTp_GetMelodyData(void) { return l_mRmTp_melody; }
// The own-design bits of the current room (bit 0 the wallpaper, bit 1 the
// carpet); no room outside the player houses and the island cottage.
static Player_room* mRmTp_now_room(void) {
    const s32 scene = common_data.save.save.scene_no;
    if (scene == 47) return common_data.island_home != nullptr ? &common_data.island_home->island.cottage.room : nullptr;
    const s32 id = mFI_GetFieldId();
    const s32 floor = mFI_GetPlayerHouseFloorNo(scene);
    if (id < 0x6000 || id > 0x6003 || floor < 0 || floor > 2) return nullptr;
    return &common_data.save.save.homes[id & 3].room[floor];
}
static void mRmTp_set_design_bit(u8 bit, s32 flag) {
    if (Player_room* r = mRmTp_now_room()) r->design_bits = (u8)(flag ? (r->design_bits | bit) : (r->design_bits & ~bit));
}
STANDIN s32 mRmTp_GetNowSceneOriginalFloorStatus(void) {
    const Player_room* r = mRmTp_now_room();
    return r != nullptr && (r->design_bits & 2) != 0;
}
STANDIN s32 mRmTp_GetNowSceneOriginalWallStatus(void) {
    const Player_room* r = mRmTp_now_room();
    return r != nullptr && (r->design_bits & 1) != 0;
}
STANDIN void mRmTp_SetNowSceneOriginalFloorStatus(s32 flag) { mRmTp_set_design_bit(2, flag); }
STANDIN void mRmTp_SetNowSceneOriginalWallStatus(s32 flag) { mRmTp_set_design_bit(1, flag); }
// The player's own house is marked changed, with today's date.
STANDIN void mMkRm_ReportChangePlayerRoom(void) {
    const s32 scene = common_data.save.save.scene_no;
    if (common_data.field_type != 1 || common_data.player_no > 3 || scene == 47 || (scene >= 42 && scene <= 45))
        return;
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    if (house < 0 || house > 3) return;
    Home_info& home = common_data.save.save.homes[house];
    home.flags |= 1;
    home.mark_date.year = common_data.time.now_time.year;
    home.mark_date.month = common_data.time.now_time.month;
    home.mark_date.day = common_data.time.now_time.day;
}

// The room's carpet and wallpaper textures are not read from the disc yet:
// a bank is cleared (a missing bank is skipped).
STANDIN void mRmTp_CopyFloorData(u8* bank, s32) {
    if (bank != nullptr) std::memset(bank, 0, 8224);
}
STANDIN void mRmTp_CopyWallData(u8* bank, s32) {
    if (bank != nullptr) std::memset(bank, 0, 4128);
}

// Whether the room's wallpaper or carpet is the owner's own design, until
// the room types are built: never.
__attribute__((weak)) s32 mRmTp_CheckWallIsMyOriginalInThisScene(void) { return 0; }
__attribute__((weak)) s32 mRmTp_CheckFloorIsMyOriginalInThisScene(void) { return 0; }
// The furniture birth-type table, until the room types are built: none.
__attribute__((weak)) u8* mRmTp_CheckFtrBirthInfoTop(void) { return nullptr; }

// The museum takes no letters until its letter records are built.
#include "submenu/submenu_neighbours.h"
__attribute__((weak)) s32 mPr_CheckMuseumAddress(const Private_info*) { return 0; }
__attribute__((weak)) void mMsm_GetMuseumMailName(Mail_name*) {}

// A furniture's birth type comes with the room types: none has one yet.
__attribute__((weak)) s32 mRmTp_FurnitureIdx2FurnitureKind(s32) { return 0; }
