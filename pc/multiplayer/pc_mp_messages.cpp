// The game-message dispatcher: every message a peer sends is checked against
// its kind's rule (who may send it, its length, the town it is about) before
// anything reads it. The replication of the town stands behind these checks.
#include "pc_mp_fx.h"
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_internal.h"
#include "pc_mp_items.h"
#include "pc_mp_regions.h"
#include "pc_mp_villagers.h"

u32 pc_mp_game_my_town(void);
bool pc_mp_game_shared_town(void);

namespace {

enum Who : u8 { ANY, TO_HOST, TO_GUEST };

struct Rule {
    Who receiver;
    bool from_host;  // a guest takes it only from slot 0
    s32 min_len;
    bool shared;
    bool exact;
};

// By kind 1-18.
const Rule kRules[19] = {
    {},
    {TO_HOST, false, 13, false, false},  // unit request
    {TO_GUEST, false, 11, true, false},  // unit set
    {TO_HOST, false, 10, false, false},  // buried-flag request
    {TO_GUEST, false, 10, true, false},  // buried-flag set
    {TO_HOST, false, 5, false, false},   // field request
    {TO_GUEST, false, 550, true, false}, // whole block
    {TO_GUEST, false, 13, true, false},  // clock
    {TO_GUEST, true, 11, true, false},   // house part
    {TO_HOST, false, 5, false, false},   // house request
    {TO_GUEST, true, 6, true, false},    // villagers outdoors
    {ANY, false, 547, false, false},     // design
    {TO_GUEST, true, 8, true, false},    // villagers in a room
    {ANY, true, 12, true, false},        // region part
    {TO_HOST, false, 5, true, false},    // region request
    {TO_GUEST, false, 15, true, false},  // item refused
    {TO_GUEST, true, 529, true, true},   // event places
    {TO_HOST, false, 15, false, false},  // villager talk
    {ANY, true, 7, false, false},        // effect
};

}  // namespace

s32 pc_mp_game_message(s32 from, const u8* msg, s32 len) {
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr || msg == nullptr || len <= 4) return 0;
    const u8 kind = msg[0];
    if (kind < 1 || kind > 18) return 0;
    const Rule& r = kRules[kind];
    const bool host = pc_mp_mode(mp) == PC_MP_HOSTING;
    if (r.receiver == TO_HOST && !host) return 0;
    if (r.receiver == TO_GUEST && host) return 0;
    if (!host && r.from_host && from != 0) return 0;
    if (len < r.min_len || (r.exact && len != r.min_len)) return 0;
    // Designs are about players, not about a town: a guest sends its own
    // before it reaches the host's town, and they are kept for its puppet.
    if (kind != 11 && (mp_get32(msg + 1) != pc_mp_game_my_town() || pc_mp_game_my_town() == 0)) return 0;
    if (r.shared && !pc_mp_game_shared_town()) return 0;
    switch (kind) {
        case 6:
            if (msg[5] >= 30) return 0;
            break;
        case 10:
            if (len < 6 + 14 * msg[5]) return 0;
            break;
        case 11:
            if (msg[5] > 7 || msg[7] > 7 || (!host && msg[5] == pc_mp_my_slot(mp))) return 0;
            break;
        case 12:
            if (len < 8 + 14 * msg[7]) return 0;
            break;
        case 13: {
            const u32 n = mp_get16(msg + 10);
            if (msg[5] > 56 || n == 0 || static_cast<u32>(len) < n + 12) return 0;
            const PcMpRegion& row = g_pc_mp_regions[msg[5]];
            if (mp_get32(msg + 6) > row.length - n || n > row.length) return 0;
            if (host && row.rule == PC_MP_RULE_HOST) return 0;
            break;
        }
        case 17:
            if (msg[5] > 14 || from < 1 || from > 7) return 0;
            break;
        case 18:
            if (len > 102) return 0;
            pc_mp_fx_message(from, msg, len);
            break;
        default: break;
    }
    switch (kind) {
        case 7:
        case 13:
        case 14:
        case 16: pc_mp_regions_message(from, msg, len); break;
        case 8:
        case 9: pc_mp_home_message(from, msg, len); break;
        case 10:
        case 12:
        case 17: pc_mp_villagers_message(from, msg, len); break;
        case 11: pc_mp_design_message(from, msg, len); break;
        default:
            if (kind <= 6 || kind == 15) pc_mp_items_message(from, msg, len);
            break;
    }
    return kind;
}
