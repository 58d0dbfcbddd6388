// Fuzzes the item layer's message handlers as host and as guest over a town
// image of the test's own: any bytes as the messages of kinds 1-6 and 15 from
// any slot, mixed with the game's own writes and frames. Whatever arrives,
// units held or standing for an actor stay as they are, and every message
// sent has its kind's size.
#include "pc_mp_internal.h"
#include "pc_mp_items.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<u8> g_image(PC_MP_TOWN_IMAGE);
std::vector<u8> g_before(PC_MP_TOWN_IMAGE);
s32 g_role = 1;
u32 g_now = 1000;
u16 g_pockets[15];

void check_sent(s32, bool, const u8* m, s32 len) {
    s32 want = 0;
    switch (m[0]) {
        case 1: want = 13; break;
        case 2: want = 11; break;
        case 3:
        case 4: want = 10; break;
        case 6: want = PC_MP_BLOCK_MSG; break;
        case 15: want = 15; break;
        default: abort();
    }
    if (len != want) abort();
}

PcMpItemsWorld world() {
    PcMpItemsWorld w{};
    w.image = [] { return g_image.data(); };
    w.outside = [] { return true; };
    w.redraw = [] {};
    w.replaying = [] { return false; };
    w.autosave = [](u16, u16) {};
    w.actors = [](PcMpRealName* out, s32 cap) {
        // Two actors, one of them out of the saved area.
        if (cap < 2) return 0;
        out[0] = PcMpRealName{1, 1, 0, 0, 0x5003};
        out[1] = PcMpRealName{9, 1, 0, 0, 0x5004};
        return 2;
    };
    w.pockets = [] { return g_pockets; };
    w.pocket_set = [](s32 slot, u16 item) {
        if (slot < 0 || slot > 14) abort();
        g_pockets[slot] = item;
    };
    w.drop_at_feet = [](u16) { return true; };
    w.role = [] { return g_role; };
    w.shared = [] { return true; };
    w.town = [] { return 0x12345678u; };
    w.now = [] { return g_now; };
    w.verbose = [] { return false; };
    w.send = check_sent;
    return w;
}

bool untouchable(u16 v) { return (v >= 0xF000 && v <= 0xF149) || v == 0xFFFF || (v >= 0x8000 && v <= 0x8FFF); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_pc_mp_items_world = world();
    pc_mp_items_reset_for_test();
    memset(g_image.data(), 0, g_image.size());
    memset(g_pockets, 0, sizeof g_pockets);
    // A few units held or standing for actors, to be kept.
    mp_put16(g_image.data() + PC_MP_FG_GRIDS, 0xF001);
    mp_put16(g_image.data() + PC_MP_FG_GRIDS + 2, 0xFFFF);
    mp_put16(g_image.data() + PC_MP_FG_GRIDS + 512 * 29 + 510, 0x8001);
    g_role = size > 0 && (data[0] & 1) ? 2 : 1;
    size_t at = 1;
    u32 frame = 0;
    while (at + 2 <= size) {
        const u8 op = data[at], len = data[at + 1];
        at += 2;
        const size_t n = len < size - at ? len : size - at;
        std::vector<u8> msg(data + at, data + at + n);
        at += n;
        g_now += op & 0x3F;
        switch (op >> 6) {
            case 0: {
                // A message as the session hands it: up to a whole block.
                if (msg.empty()) break;
                msg.resize(op & 1 ? PC_MP_BLOCK_MSG : msg.size());
                memcpy(g_before.data(), g_image.data(), g_image.size());
                pc_mp_items_message(op >> 1 & 7, msg.data(), static_cast<s32>(msg.size()));
                for (u32 o : {PC_MP_FG_GRIDS, PC_MP_FG_GRIDS + 2, PC_MP_FG_GRIDS + 512 * 29 + 510}) {
                    const u16 was = mp_get16(g_before.data() + o);
                    if (untouchable(was) && mp_get16(g_image.data() + o) != was) abort();
                }
                break;
            }
            case 1:
                // The game's own write.
                if (msg.size() >= 8)
                    pc_mp_fg_written(msg[0] % 8, msg[1] % 8, msg[2] % 17, msg[3] % 17, mp_get16(msg.data() + 4),
                                     mp_get16(msg.data() + 6));
                break;
            case 2:
                if (msg.size() >= 5) pc_mp_deposit_written(msg[0] % 8, msg[1] % 8, msg[2] % 17, msg[3] % 17, msg[4]);
                if (msg.size() >= 2) g_pockets[msg[0] % 15] = mp_get16(msg.data());
                break;
            default:
                frame += 1 + (op & 31);
                if (g_role == 1) {
                    pc_mp_items_host_frame(frame);
                } else {
                    pc_mp_items_guest_frame();
                }
                if (op & 32) pc_mp_items_scene_changed();
                break;
        }
    }
    return 0;
}
