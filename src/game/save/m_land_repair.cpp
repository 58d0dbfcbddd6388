// Bringing a loaded town's records back within the game's own limits.
#include "m_land_repair.h"

#include "frame/m_common_data.h"
#include "message/m_txt.h"
#include "pc_main.h"

namespace {

// The kinds of change, each named once a load.
enum Change { kWallet, kLoan, kSavings, kPocket, kHome, kCount, kHouse, kName, kChangeNum };
const char* const kChangeText[kChangeNum] = {
    "a wallet above 99,999 bells",
    "a loan above 998,000 bells",
    "savings above 999,999,999 bells",
    "pocket items no game makes (dropped)",
    "villager homes outside the town (cleared)",
    "a villager count beyond the villager records (recounted)",
    "house sizes beyond the largest (clamped)",
    "text-command bytes in names (made spaces)",
};

struct Mend {
    s32 count[kChangeNum] = {};
    void note(Change c) { count[c]++; }
};

void clamp(u32& value, u32 cap, Change c, Mend& m) {
    if (value <= cap) return;
    value = cap;
    m.note(c);
}

void name(u8* text, s32 length, Mend& m) {
    if (mFRm_MendName(text, length)) m.note(kName);
}

void mend_player(Private_info& p, Mend& m) {
    clamp(p.money, mFRm_WALLET_MAX, kWallet, m);
    clamp(p.loan, mFRm_LOAN_MAX, kLoan, m);
    clamp(p.bank, mFRm_SAVINGS_MAX, kSavings, m);
    for (s32 k = 0; k < mPr_POCKETS_NUM; k++) {
        if (mFRm_PocketItemOk(p.pockets[k])) continue;
        p.pockets[k] = 0;
        p.pocket_cond[k] = 0;
        m.note(kPocket);
    }
    name(p.personal_id.player_name, PLAYER_NAME_LEN, m);
    name(p.personal_id.land_name, LAND_NAME_LEN, m);
}

void mend_villager(Animal_info& a, Mend& m) {
    // Blocks 0-5 across and 0-6 down, units 0-15; 0xFF where there is no
    // house.
    const auto within = [](u8 v, u8 last) { return v <= last || v == 0xFF; };
    if (!within(a.home_block_x, 5) || !within(a.home_block_z, 6) || !within(a.home_ut_x, 15) ||
        !within(a.home_ut_z, 15)) {
        a.home_block_x = a.home_block_z = a.home_ut_x = a.home_ut_z = 0xFF;
        m.note(kHome);
    }
    name(a.id.name, ANIMAL_NAME_LEN, m);
    name(a.id.land_name, LAND_NAME_LEN, m);
}

u8 clamp3(u8 bits) { return bits > mFRm_HOUSE_SIZE_MAX ? mFRm_HOUSE_SIZE_MAX : bits; }

void mend_house(Home_info& h, Mend& m) {
    const u8 size = clamp3(h.size_info & 7), ordered = clamp3((h.size_info >> 3) & 7);
    const u8 mended = static_cast<u8>(size | ordered << 3);
    if (mended == h.size_info) return;
    h.size_info = mended;
    m.note(kHouse);
}

}  // namespace

bool mFRm_MendName(u8* text, s32 length) {
    bool changed = false;
    for (s32 i = 0; i < length; i++) {
        if (mFont_char_save_data_check_unshort(text[i])) {
            text[i] = mFont_SPACE;
            changed = true;
        }
    }
    return changed;
}

// Empty, or an item of kinds 1-3 whose number lies inside its kind's table
// (kind 2's tables by their last numbers).
bool mFRm_PocketItemOk(u16 n) {
    static const u8 last[16] = {255, 3, 103, 47, 254, 48, 68, 68, 7, 10, 139, 15, 95, 52, 1, 3};
    const u16 kind = n >> 12;
    if (n == 0 || kind == 1 || kind == 3) return true;
    if (kind == 2) return (n & 0xFF) <= last[(n >> 8) & 15] && n != 0x222C;
    return false;
}

s32 mFRm_RepairLand(Save* save) {
    if (save == nullptr) return 0;
    Mend m;
    for (Private_info& p : save->private_info) mend_player(p, m);
    s32 villagers = 0;
    for (Animal_info& a : save->animals) {
        mend_villager(a, m);
        if (a.id.npc_id != 0) villagers++;
    }
    if (save->now_npc_max > ANIMAL_NUM_MAX) {
        save->now_npc_max = static_cast<u8>(villagers);
        m.note(kCount);
    }
    for (Home_info& h : save->homes) mend_house(h, m);
    name(save->land_name, LAND_NAME_LEN, m);
    s32 total = 0;
    for (s32 c = 0; c < kChangeNum; c++) {
        if (m.count[c] == 0) continue;
        total += m.count[c];
        pc_warn("[CARD] The town read from the card held %s: %d record(s) mended.\n", kChangeText[c], m.count[c]);
    }
    return total;
}
