// Feng shui: the colours and places of the furniture in a player's house
// give the money and goods powers that payouts and goods picks read.
#include "player_records/m_huusui_room.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "pc_data_objects.h"
#include "player_records/m_home.h"
#include "player_records/m_room_type.h"
#include "field/m_field_conv.h"
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Turns the places of coloured furniture into two numbers, a money power and a goods power.
// mHsRm_GetHuusuiRoom is the entry: it either zeroes both or has mHsRm_HuusuiRoomOvl walk the
// rooms of the player's house, where kind-1 and kind-3 items are scored one by one and summed. The
// sums are stored in common_data. The two mPr_Get functions read them there later, add the
// player's current luck and clamp, so the stored values stay free of luck.
mHsRm_ftr_info_t mMkRm_fengshui_info[mRmTp_FTR_NUM];
PC_DATA_OBJECT(mMkRm_fengshui_info);

namespace {

struct mHsRm_power_t {
    u32 mask;  // bit d: the side d of the room
    s32 value;
};

// Rows are colour kinds and masks are sides: kind 1 earns 4 money at the left (bit 3), kind 2
// earns 8 goods at the right (bit 1). Row 5 is paid wherever the piece stands.
const mHsRm_power_t money_power_tbl[6] = {{0, 0}, {8, 4}, {0, 0}, {4, 2}, {1, 2}, {15, 4}};
const mHsRm_power_t goods_power_tbl[6] = {{0, 0}, {0, 0}, {2, 8}, {4, 4}, {1, 4}, {15, 8}};
const s32 mHsRm_unit_max[4] = {6, 8, 10, 10};
const s32 mHsRm_unit_value[3] = {1, 2, 4};

}  // namespace

void mHsRm_EvaluateHuusuiPoint_Single(u16 item, s32 x, s32 z, s32 room_max, s32* money, s32* goods) {
    *money = 0;
    *goods = 0;
    const s32 index = mNT_ftr_item_no_to_ftr_idx(item);
    if (index < 0 || index >= mRmTp_FTR_NUM) return;
    const s32 kind = mMkRm_fengshui_info[index].kind;
    const bool facing = mMkRm_fengshui_info[index].facing != 0;
    const s32 d = item & 3;
    mRmTp_FtrPlaceInfo_t place[4];
    const s32 shape = mRmTp_GetFurnitureData(item, x, z, place);
    if (shape < 0 || shape > 2) return;
    const s32 n = mHsRm_unit_value[shape];
    // Zones are two units deep, but a one-unit piece in the smallest room must stand right at the
    // wall. With room_max 8, m is 2, so a unit at x 6 passes 6 >= 5 and lies in the right zone.
    const s32 m = (room_max == 6 && n == 1) ? 1 : 2;
    // Per side (0 front, 1 right, 2 back, 3 left): units in its zone and
    // units touching it.
    s32 zone[4] = {}, touch[4] = {};
    for (s32 i = 0; i < n; i++) {
        const s32 ux = place[i].ut_x, uz = place[i].ut_z;
        if (uz <= m) {
            zone[2]++;
            if (uz <= 1) touch[2]++;
        } else if (uz >= room_max - m - 1) {
            zone[0]++;
            if (uz >= room_max - 2) touch[0]++;
        }
        if (ux <= m) {
            zone[3]++;
            if (ux <= 1) touch[3]++;
        } else if (ux >= room_max - m - 1) {
            zone[1]++;
            if (ux >= room_max - 2) touch[1]++;
        }
    }
    if (kind == 5) {
        *money += money_power_tbl[5].value;
        *goods += goods_power_tbl[5].value;
    }
    bool in_zone = false;
    // A side counts when all units of the piece lie in its zone, so a corner piece can count for
    // two sides. With no such side the wall penalty is skipped as well.
    for (s32 side = 0; side < 4; side++) in_zone = in_zone || zone[side] == n;
    if (!in_zone) return;
    if (kind >= 1 && kind <= 4) {
        for (s32 side = 0; side < 4; side++) {
            if (zone[side] != n) continue;
            if (money_power_tbl[kind].mask & (1u << side)) *money += money_power_tbl[kind].value;
            if (goods_power_tbl[kind].mask & (1u << side)) *goods += goods_power_tbl[kind].value;
        }
    }
    if (facing) {
        // The low two bits of the item number give the side the piece faces. A larger piece needs
        // two units against that wall; one unit touching it costs nothing.
        const bool touches = n > 1 ? touch[d] > 1 : touch[d] == 1;
        if (touches) {
            *money -= 10;
            *goods -= 5;
        }
    }
}

// Adds to the caller's sums without clearing them, which lets the rooms of a house be chained.
// Rows are 16 units apart whatever the room's size.
void mHsRm_EvaluateHuusuiPoint(const u16* layer0, const u16* layer1, s32 room_max, s32* money, s32* goods) {
    const u16* layers[2] = {layer0, layer1};
    for (const u16* layer : layers) {
        for (s32 z = 0; z < room_max && z < 16; z++) {
            for (s32 x = 0; x < room_max && x < 16; x++) {
                const u16 item = layer[z * 16 + x];
                if ((item >> 12) != 1 && (item >> 12) != 3) continue;
                s32 m = 0, g = 0;
                mHsRm_EvaluateHuusuiPoint_Single(item, x, z, room_max, &m, &g);
                *money += m;
                *goods += g;
            }
        }
    }
}

void mHsRm_HuusuiRoomOvl(s32 player_no) {
    const s32 house = mHS_get_arrange_idx(player_no);
    if (house < 0 || house > 3) return;
    const Home_info& home = Save_Get(homes)[house];
    s32 size = home.size_info & 7;
    if (size > 3) size = 3;
    s32 money = 0, goods = 0;
    mHsRm_EvaluateHuusuiPoint(home.room[0].layer[0].items, home.room[0].layer[1].items, mHsRm_unit_max[size], &money,
                              &goods);
    if (size == 3)
        mHsRm_EvaluateHuusuiPoint(home.room[1].layer[0].items, home.room[1].layer[1].items, 8, &money, &goods);
    if (home.flags & 8)
        mHsRm_EvaluateHuusuiPoint(home.room[2].layer[0].items, home.room[2].layer[1].items, 10, &money, &goods);
    // Capping before the halving keeps the stored goods power at 20 or less. A sum of 7 becomes 4,
    // and -5 becomes -3.
    if (goods > 40) goods = 40;
    // Halved away from zero.
    goods = goods >= 0 ? (goods + 1) / 2 : (goods - 1) / 2;
    common_data.money_power = static_cast<s16>(money);
    common_data.goods_power = static_cast<s16>(goods);
}

void mHsRm_GetHuusuiRoom(void*, s32 player_no) {
    if (mEv_CheckFirstJob() || player_no == 4) {
        common_data.money_power = 0;
        common_data.goods_power = 0;
        return;
    }
    mHsRm_HuusuiRoomOvl(player_no);
}

s32 mPr_GetMoneyPower(void) {
    s32 power = common_data.money_power;
    if (common_data.now_private != nullptr) {
        const s32 luck = common_data.now_private->destiny_kind;
        if (luck == 3) power -= 50;
        if (luck == 4) power += 100;
    }
    return power < -80 ? -80 : power;
}

// The upper limit of 50 is just what the best house (20) and luck 5 (30) give together. At the
// other end, -10 with luck 3 makes -40 and is raised to -30.
s32 mPr_GetGoodsPower(void) {
    s32 power = common_data.goods_power;
    if (common_data.now_private != nullptr) {
        const s32 luck = common_data.now_private->destiny_kind;
        if (luck == 3) power -= 30;
        if (luck == 5) power += 30;
    }
    return power < -30 ? -30 : power > 50 ? 50 : power;
}
