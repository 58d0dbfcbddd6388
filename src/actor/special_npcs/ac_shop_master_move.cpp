// The clerk on the shop floor: the choice between standing, walking and
// running towards the player, the turn on the spot, and the walk from zone
// centre to zone centre.
#include "actor/special_npcs/ac_shop_master.h"

bool aNSC_beyond_quarter(s16 facing, s16 to_player) {
    const s16 diff = static_cast<s16>(static_cast<u16>(to_player) - static_cast<u16>(facing));
    return diff > 0x4000 || diff < -0x4000;
}

s32 aNSC_choose_move(const aNSC_move_view& v, s32* target) {
    *target = aNSC_TARGET_KEEP;
    if (v.contact) return 80;
    if (!v.has_player) return v.current;
    if (v.safe_zone) return 80;
    if (v.player_dist < 60.0f || v.talk_start_timer == 0) return 80;
    const bool walk = v.player_dist < 90.0f || v.forced_open;
    if (v.player_zone == v.zone) {
        *target = aNSC_TARGET_OWN;
        return walk ? 81 : 83;
    }
    if (v.current != 82 && v.current != 84) *target = aNSC_TARGET_NEXT;
    return walk ? 82 : 84;
}
