// What the shop clerk's scene tests share: the town of the counter tests
// (player 0 "Ivra" of "Pella" with his house, an empty item layer, no
// monuments) and the talk helpers that play frames until the clerk has
// reached a point, pressing A and answering choices as a player would.
#pragma once
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_shop_master.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "villagers/m_town_tune.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace shop_scene {

inline const u8 kTown[6] = {'P', 'e', 'l', 'l', 'a', ' '};
inline const u8 kOther[6] = {'O', 't', 'h', 'e', 'r', ' '};
inline const u8 kMe[6] = {'I', 'v', 'r', 'a', ' ', ' '};

// Players, houses, the item layer and the monuments all cleared.
inline void clear_town() {
    std::memset(Save_Get(private_info), 0, sizeof Save_Get(private_info));
    for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
    std::memset(Save_Get(homes), 0, sizeof Save_Get(homes));
    std::memset(Save_Get(fg), 0, sizeof Save_Get(fg));
    Save_Set(monument_num, 0);
    Save_Set(house_place_num, 22);
    Save_Set(monument_set, 0);
    Save_Set(statue_order_count, 0);
    mMM_clear_order();
}

// Player 0 of this town, with 50,000 bells, playing on 17 February 2004 in
// a shop of level 2.
inline void set_up_town() {
    clear_town();
    common_data.player_no = 0;
    common_data.pw_check_count = 0;
    common_data.shop_status = 0;
    common_data.shop_forced_open = 0;
    common_data.door_data.door_actor = 0xFFFF;
    common_data.time.now_time = {0, 0, 12, 17, 3, 2, 2004};
    Private_info& me = Save_Get(private_info)[0];
    std::memcpy(me.personal_id.player_name, kMe, 6);
    std::memcpy(me.personal_id.land_name, kTown, 6);
    me.personal_id.player_id = 0xF000;
    me.personal_id.land_id = 0x3001;
    me.money = 50000;
    common_data.now_private = &me;
    std::memcpy(Save_Get(land_name), kTown, 6);
    Save_Set(house_arrange, static_cast<u8>(0 | 1 << 2 | 2 << 4 | 3 << 6));
    Save_Get(homes)[0].personal_id = me.personal_id;
    mSP_set_level(mSP_GetShopInfo(), 2);
}

// A unit of the town's item layer (block x 1-5, z 1-6).
inline Item_no& unit(s32 bx, s32 bz, s32 ux, s32 uz) {
    return Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)][uz * 16 + ux];
}
inline void put(s32 bx, s32 bz, s32 ux, s32 uz, u16 item) { unit(bx, bz, ux, uz) = item; }
inline u16 at(s32 bx, s32 bz, s32 ux, s32 uz) { return unit(bx, bz, ux, uz); }

// A scene whose tests talk with the clerk.
class ShopTalkScene : public special_npc_test::SpecialNpcScene {
protected:
    // Frames (A pressed every fourth when asked) until the condition holds;
    // the player listens as soon as the clerk speaks.
    bool run(const std::function<bool()>& done, s32 limit = 400, bool press_a = false) {
        for (s32 f = 0; f < limit; f++) {
            if (done()) return true;
            if (mDemo_Check_ListenAble()) mDemo_Set_SpeakerAble();
            frame(press_a && f % 4 == 3 ? BUTTON_A : 0);
        }
        return done();
    }
    bool shows(s32 msg) { return mMsg_Get_msg_num(w_) == msg; }
    // Presses A every fourth frame until the condition holds.
    bool press(const std::function<bool()>& done, s32 limit = 600) { return run(done, limit, true); }
    // Waits for the choice window, moves the cursor down n times, then A.
    void answer(s32 n) {
        mChoice* cw = mChoice_Get_base_window_p();
        ASSERT_TRUE(run([&] { return mChoice_check_main_normal(cw) != 0; }, 300)) << mMsg_Get_msg_num(w_);
        for (s32 i = 0; i < n; i++) {
            frame(BUTTON_DDOWN);
            frame();
        }
        frame(BUTTON_A);
        frame();
    }
};

}  // namespace shop_scene
