// House records and the house arrangement: clearing a house to its default
// rooms, giving houses to players, applying extension, basement and statue
// orders on a later day, and the state kept when an owner leaves by train.
#include "m_home.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_mail.h"
#include "message/m_string.h"

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Of the field model: cockroach states and the island record.
void mCkRh_InitGokiSaveData_1Room_ByHomeData(Home_info* home);
void mCkRh_InitGokiSaveData_IslandPlayerRoom(void* cottage);
void mISL_init(mISL_island* island);

// Indexed [z][x], so a unit lies at z * 16 + x of a room layer's items.
typedef u16 mHm_room_tmp[16][16];

// Builds a template from rows of a legend: '#' wall, 'D' opening, 'X', 'Y',
// 'E' the fixed pieces, '.' free.
struct mHm_tmp_builder {
    mHm_room_tmp units;
    // Units start at zero, and a row ends at its terminator, so anything right of or below the
    // drawn rows stays free. Since the templates are constexpr, more than 16 rows would fail to
    // compile.
    constexpr mHm_tmp_builder(const char* const* rows, int count) : units{} {
        for (int z = 0; z < count; z++) {
            for (int x = 0; x < 16 && rows[z][x] != '\0'; x++) {
                u16 v = 0;
                switch (rows[z][x]) {
                case '#': v = 0xFFFE; break;
                case 'D': v = 0xFE1E; break;
                case 'X': v = 0x4000; break;
                case 'Y': v = 0x4001; break;
                case 'E': v = 0x4080; break;
                default: break;
                }
                units[z][x] = v;
            }
        }
    }
};

// The walls enclose 4 x 4 free units here, 6 x 6 in the middle and upper-floor plans, and 8 x 8 in
// the large, cottage and basement plans. Dots outside the walls only pad a row.
static constexpr const char* s_rows[] = {"######", "#....#", "#....#", "#....#", "#....##",
                                         "##DD##X", ".#DD###", ".#EE#", ".####"};
static constexpr const char* m_rows[] = {"########", "#......#", "#......#", "#......#", "#......#", "#......#",
                                         "#......#", "###DD##X", "###DD###", "..#EE#", "..####"};
static constexpr const char* l_rows[] = {"##########", "#........#", "#........#", "#........#",
                                         "#........#", "#........#", "#........#", "#........#",
                                         "#........#", "#Y##DD##X#", "####DD####", "...#EE#", "...####"};
static constexpr const char* cottage_rows[] = {"##########", "#........#", "#........#", "#........#",
                                               "#........#", "#........#", "#........#", "#........#",
                                               "#........#", "####DD####", "...#EE#", "...####"};
static constexpr const char* floor2_rows[] = {"########", "#......#", "#......#", "#......#", "#......#", "#......#",
                                              "#......#", "X##DD###", "###DD#", "..####"};
static constexpr const char* bm_rows[] = {"##########", "#........#", "#........#", "#........#",
                                          "#........#", "#........#", "#........#", "#........#",
                                          "#........#", "####DD##X#", "...#DD####", "...####"};

// The row count comes from the array's size, so the argument must be the array itself and not a
// pointer to it.
#define TMP(rows) mHm_tmp_builder(rows, sizeof(rows) / sizeof(rows[0]))
static constexpr mHm_tmp_builder l_proom_s_tmp = TMP(s_rows);
static constexpr mHm_tmp_builder l_proom_m_tmp = TMP(m_rows);
static constexpr mHm_tmp_builder l_proom_l_tmp = TMP(l_rows);
static constexpr mHm_tmp_builder l_proom_cottage_tmp = TMP(cottage_rows);
static constexpr mHm_tmp_builder l_player_room_2_utinfo = TMP(floor2_rows);
static constexpr mHm_tmp_builder l_player_room_bm_utinfo = TMP(bm_rows);
#undef TMP

// Indices 0 to 2 are the main floor plans by growing size, 3 is the cottage.
static const mHm_room_tmp* const player_room_tmp_table[4] = {&l_proom_s_tmp.units, &l_proom_m_tmp.units,
                                                             &l_proom_l_tmp.units, &l_proom_cottage_tmp.units};
// House size to template index. Sizes 2 and 3 share the large plan, so growing from 2 to 3 leaves
// the main floor's walls as they are.
static const u8 room_size[6] = {0, 1, 2, 2, 0, 0};

struct mHm_default_room_c {
    u8 wallpaper;
    u8 carpet;
    u8 pad[2];
    s32 x;
    s32 z;
    u16 item;
    u8 pad2[2];
};
// One row per house. The item's unit (4, 1) is a free corner even in the smallest plan.
static const mHm_default_room_c l_mHm_player_room_default_data[4] = {
    {3, 38, {}, 4, 1, 0x1E98, {}},
    {41, 42, {}, 4, 1, 0x1E98, {}},
    {55, 5, {}, 4, 1, 0x1E98, {}},
    {42, 34, {}, 4, 1, 0x1E98, {}},
};

// Two bits per player, player 0 lowest: 228 is binary 11 10 01 00, which puts each player in the
// house of the same number.
void mHS_house_init(void) { Save_Set(house_arrange, 228); }

// For player 2 and the value 228 this is (228 >> 4) & 3 = 2. A valid player gets a house number
// even when the house has no owner.
s32 mHS_get_arrange_idx(s32 player_no) {
    if (player_no < 0 || player_no > 3) return -1;
    return (Save_Get(house_arrange) >> (2 * player_no)) & 3;
}

// Searches the arrangement, not the owners. The result 4 means no player number maps to this
// house.
s32 mHS_get_pl_no(s32 house) {
    for (s32 p = 0; p < 4; p++) {
        if (mHS_get_arrange_idx(p) == house) return p;
    }
    return 4;
}

// Goes by the owner's id stored in the house instead of the arrangement; -1 when the house is
// empty or its owner is not among the players.
s32 mHS_get_pl_no_detail(s32 house) {
    const Home_info* home = &Save_Get(homes)[house & 3];
    if (mPr_NullCheckPersonalID(&home->personal_id)) return -1;
    for (s32 p = 0; p < PLAYER_NUM; p++) {
        if (mPr_CheckCmpPersonalID(&Save_Get(private_info)[p].personal_id, &home->personal_id)) return p;
    }
    return -1;
}

// Changes one player's two bits only. Two players can share a house afterwards, so the caller must
// move the other one.
static void mHS_set_arrange(s32 player_no, s32 house) {
    const u8 mask = static_cast<u8>(3 << (2 * player_no));
    Save_Set(house_arrange, static_cast<u8>((Save_Get(house_arrange) & ~mask) | ((house & 3) << (2 * player_no))));
}

s32 mHS_set_use(s32 player_no, s32 house) {
    if (player_no < 0 || player_no > 3 || house < 0 || house > 3) return 0;
    Home_info* home = &Save_Get(homes)[house];
    // An owned house is refused, even to its own owner.
    if (!mPr_NullCheckPersonalID(&home->personal_id)) return 0;
    const s32 other = mHS_get_pl_no(house);
    // The two players swap houses, so the arrangement stays one house each. With 228, moving
    // player 0 to house 2 gives 230, and sending player 2 to house 0 gives 198. Both old values
    // must be read before the first write.
    if (other != player_no) {
        const s32 old = mHS_get_arrange_idx(player_no);
        mHS_set_arrange(player_no, house);
        if (other < 4) mHS_set_arrange(other, old);
    }
    mPr_CopyPersonalID(&home->personal_id, &Save_Get(private_info)[player_no].personal_id);
    return 1;
}

// Writes only the surfaces and three units of the main floor, and expects the walls to be laid
// already. The last two items share unit (1, 1), one on the floor layer and one on the furniture
// layer above it.
void mHm_SetDefaultPlayerRoomData(s32 house) {
    const mHm_default_room_c& d = l_mHm_player_room_default_data[house & 3];
    Player_room& room = Save_Get(homes)[house & 3].room[0];
    room.wallpaper = d.wallpaper;
    room.carpet = d.carpet;
    room.layer[0].items[d.z * 16 + d.x] = d.item;
    room.layer[0].items[1 * 16 + 1] = 0x3138;
    room.layer[1].items[1 * 16 + 1] = 0x2B00;
}

void mHm_ClearHomeInfo(s32 house) {
    house &= 3;
    Home_info* home = &Save_Get(homes)[house];
    std::memset(home, 0, sizeof(*home));
    mPr_ClearPersonalID(&home->personal_id);
    // Each of the three floors gets its walls now, on the floor layer only, even though a new
    // house has neither a larger size nor a basement.
    std::memcpy(home->room[0].layer[0].items, l_proom_s_tmp.units, sizeof(l_proom_s_tmp.units));
    std::memset(home->room[0].layer[0].switch_bits, 0, sizeof(home->room[0].layer[0].switch_bits));
    std::memcpy(home->room[2].layer[0].items, l_player_room_bm_utinfo.units, sizeof(l_player_room_bm_utinfo.units));
    std::memcpy(home->room[1].layer[0].items, l_player_room_2_utinfo.units, sizeof(l_player_room_2_utinfo.units));
    mMl_clear_mail_box(home->mailbox, MAIL_BOX_NUM);
    // Current and next colour start equal, so mHm_CheckRehouseOrder finds no repaint to apply.
    home->roof_color = static_cast<u8>(house);
    home->next_roof_color = static_cast<u8>(house);
    mCkRh_InitGokiSaveData_1Room_ByHomeData(home);
    // Must follow the template copy, which overwrites all 256 units of the floor layer and would
    // wipe the furniture.
    mHm_SetDefaultPlayerRoomData(house);
    mString_Load_StringFromRom(home->wobblet_text, sizeof(home->wobblet_text), 1372);
    home->alarm[0] = 0;
    home->alarm[1] = 0;
    home->alarm[2] = 0;
    home->alarm[3] = 5;
    Save_Get(keep_house)[house] = 0;
    home->flag_design = 0xFF;
    mISL_init(&home->island);
}

void mHm_ResetHomeForTitle(s32 house) {
    house &= 3;
    Home_info* home = &Save_Get(homes)[house];
    home->roof_color = static_cast<u8>(house);
    home->next_roof_color = static_cast<u8>(house);
    mMl_clear_mail_box(home->mailbox, MAIL_BOX_NUM);
}

void mHm_ClearAllHomeInfo(void) {
    for (s32 h = 0; h < 4; h++) mHm_ClearHomeInfo(h);
}

// The pointer is null for a player number outside 0 to 3. It does not follow later changes of the
// arrangement, so this has to run again after one.
void mHm_SetNowHome(void) {
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    common_data.now_home = house < 0 ? nullptr : &Save_Get(homes)[house];
}

// Only writes the owner's id: unlike mHS_set_use it neither checks for a present owner nor touches
// the arrangement.
void mHm_InitHomeInfo(Home_info* home, s32 player_no) {
    if (player_no < 0 || player_no > 3) return;
    mPr_CopyPersonalID(&home->personal_id, &Save_Get(private_info)[player_no].personal_id);
}

void mHm_ChangeWallDoorFG(u16* layer, s32 template_idx, s32 set) {
    if (template_idx < 0 || template_idx > 3) template_idx = 0;
    const mHm_room_tmp& t = *player_room_tmp_table[template_idx];
    for (s32 z = 0; z < 16; z++) {
        for (s32 x = 0; x < 16; x++) {
            // Units that are free in the template are skipped, so furniture standing inside the
            // walls survives both laying and erasing.
            if (t[z][x] != 0) layer[z * 16 + x] = set ? t[z][x] : 0;
        }
    }
}

void mHm_EraseWallDoor(u16* layer, s32 template_idx) { mHm_ChangeWallDoorFG(layer, template_idx, 0); }

void mHm_SetWallDoor(u16* layer, s32 template_idx) { mHm_ChangeWallDoorFG(layer, template_idx, 1); }

// Assumes the house grows by one step: size 2 erases template 1 and lays template 2. The old walls
// must go first, since the plans overlap and erasing afterwards would punch holes in the new ones.
void mHm_RehouseWallDoor(Home_info* home, s32 size) {
    if (size < 1 || size > 5) size = 1;
    for (s32 l = 0; l < 2; l++) {
        mHm_EraseWallDoor(home->room[0].layer[l].items, room_size[size - 1]);
        mHm_SetWallDoor(home->room[0].layer[l].items, room_size[size]);
    }
}

// Returns 1 only when the basement is newly marked as built; a second call changes nothing.
s32 mHm_SetBasement(s32 house) {
    if (house < 0 || house > 3) return 0;
    Home_info* home = &Save_Get(homes)[house];
    if (home->flags & 8) return 0;
    home->flags |= 8;
    return 1;
}

void mHm_CheckRehouseOrder(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (s32 h = 0; h < 4; h++) {
        Home_info* home = &Save_Get(homes)[h];
        if (mPr_NullCheckPersonalID(&home->personal_id)) continue;
        // An order is due on any date other than the one it was placed on, earlier dates included.
        const bool due = !(home->order_day == now.day && home->order_month == now.month && home->order_year == now.year);
        if (home->roof_color != home->next_roof_color) home->roof_color = home->next_roof_color;
        const s32 size = home->size_info & 7, ordered = (home->size_info >> 3) & 7;
        // A finished order leaves both sizes equal, which ends this branch. Size 1 with 2 ordered
        // is 17; once built it becomes 18, size 2 with 2 ordered. One kind of order is handled per
        // pass: size first, then basement, then statue.
        if (ordered != size && ordered <= 3) {
            if (due) {
                // The colour chosen with the extension replaces the one applied just above.
                home->roof_color = home->next_roof_color = home->order_roof_color;
                home->size_info = static_cast<u8>((home->size_info & ~7) | ordered);
                home->order_flags |= 1;
                mHm_RehouseWallDoor(home, ordered);
            }
        } else if (home->order_flags & 4) {
            if (due) {
                mHm_SetBasement(h);
                home->order_flags |= 1;
            }
        } else if (home->order_flags & 2) {
            // Stores 5 as the ordered size, turning 27 (size 3, ordered 3) into 43. The limit of 3
            // in the first test keeps later passes from reading it as an extension.
            if (due) home->size_info = static_cast<u8>((home->size_info & ~0x38) | (5 << 3));
        }
    }
    for (Private_info& priv : Save_Get(private_info)) priv.state_flags &= ~0x200u;
}

// Packs size, ordered size and the changed bit into seven bits: a size byte of 27 with the changed
// bit set gives 27 + 64 = 91.
static u8 mHm_house_state(const Home_info* home) {
    return static_cast<u8>((home->size_info & 0x07) | (home->size_info & 0x38) | ((home->order_flags & 1) << 6));
}

s32 mHm_KeepHouseSize(s32 player_no) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0) return 0;
    // Stored by house number, not by player, so the comparison later must see the same
    // arrangement.
    Save_Get(keep_house)[house] = mHm_house_state(&Save_Get(homes)[house]);
    return 1;
}

s32 mHm_CheckKeepHouseSize(s32 player_no) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0) return 0;
    // The top bit is masked off because the packed state never uses it. A result of 0 means either
    // a changed house or an invalid player number.
    return (Save_Get(keep_house)[house] & 0x7F) == mHm_house_state(&Save_Get(homes)[house]);
}

void mHm_SetDefaultCottageData(void* cottage_p) {
    if (cottage_p == nullptr) return;
    auto* cottage = static_cast<mISL_cottage*>(cottage_p);
    Player_room& room = cottage->room;
    room.carpet = 13;
    room.wallpaper = 13;
    // The four items stand at x and z of 3 and 6, inside the cottage's 8 x 8 free units. Other
    // units keep their contents.
    room.layer[0].items[3 * 16 + 3] = 0x1814;
    room.layer[0].items[6 * 16 + 3] = 0x1814;
    room.layer[0].items[3 * 16 + 6] = 0x1818;
    room.layer[0].items[6 * 16 + 6] = 0x1818;
}

void mHm_InitCottage(void* cottage_p) {
    if (cottage_p == nullptr) return;
    auto* cottage = static_cast<mISL_cottage*>(cottage_p);
    // The clear has to come first, since the walls, cockroach state and furniture are then written
    // into the emptied record.
    std::memset(cottage, 0, sizeof(*cottage));
    mHm_SetWallDoor(cottage->room.layer[0].items, 3);
    mCkRh_InitGokiSaveData_IslandPlayerRoom(cottage);
    mHm_SetDefaultCottageData(cottage);
}
