// Small field services: fruits other than the town's, the shrine's position
// and the clearing of the path south of the station for a new player.
#include "m_field_services.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"

#include <initializer_list>

namespace {

constexpr Item_no FRUIT_FIRST = 0x2800;
constexpr Item_no FRUIT_LAST = 0x2804;

bool is_fruit(Item_no item) { return item >= FRUIT_FIRST && item <= FRUIT_LAST; }

// Trees and bushes of every kind and size; the stumps among them stay.
bool path_tree(Item_no item) {
    static const Item_no ranges[][2] = {
        {0x005E, 0x0061}, {0x0069, 0x0069}, {0x0078, 0x007A}, {0x007F, 0x0082}, {0x0801, 0x0804},
        {0x0806, 0x080C}, {0x080E, 0x0814}, {0x0816, 0x081C}, {0x081E, 0x0824}, {0x0826, 0x082C},
        {0x082E, 0x0831}, {0x0833, 0x0836}, {0x0838, 0x083B}, {0x0850, 0x0853}, {0x0855, 0x085B},
        {0x085E, 0x0861}, {0x0864, 0x0868},
    };
    for (const auto& r : ranges)
        if (item >= r[0] && item <= r[1]) return true;
    return false;
}

}  // namespace

Item_no mFI_GetOtherFruit(void) {
    Item_no r = (Item_no)(FRUIT_FIRST + (s32)(fqrand() * 4.0f));
    if (r >= Save_Get(town_fruit)) r++;
    return r;
}

Item_no mFI_GetOtherFruit_cancel(Item_no x) {
    const Item_no t = Save_Get(town_fruit);
    const s32 n = is_fruit(x) && x != t ? 3 : 4;
    s32 r = FRUIT_FIRST + (s32)(fqrand() * (f32)n);
    if (r >= t) {
        r++;
        if (n == 3 && r >= x) r++;
    } else if (n == 3 && r >= x) {
        r++;
        if (r >= t) r++;
    }
    return (Item_no)r;
}

s32 mFI_SetOyasiroPos(s16* pos) {
    s32 bx, bz;
    if (!mFI_BlockKind2BkNum(&bx, &bz, 0x4)) return 0;
    const Item_no* grid = mFI_BkNumtoUtFGTop(bx, bz);
    if (grid == nullptr) return 0;
    for (Item_no wanted : {(Item_no)0x5825, (Item_no)0xF116}) {
        for (s32 u = 0; u < 256; u++) {
            if (grid[u] != wanted) continue;
            pos[0] = (s16)(bx * 640 + (u & 15) * 40 + 20);
            pos[1] = (s16)(bz * 640 + (u >> 4) * 40 + 20);
            pos[2] = 0;
            return 1;
        }
    }
    return 0;
}

void mFI_PullTanukiPathTrees(void) {
    // Saved town block (3, 3): the grids count blocks 1-5 across, 1-6 down.
    Item_no* grid = common_data.save.save.fg[(3 - 1) * mFI_SAVED_BLOCKS_X + (3 - 1)];
    static const u8 units[6][2] = {{7, 0}, {8, 0}, {7, 1}, {8, 1}, {7, 2}, {8, 2}};
    for (const auto& u : units) {
        Item_no& item = grid[u[1] * 16 + u[0]];
        if (path_tree(item)) item = 0;
    }
}
