// A play scene for the visiting merchants: the special-NPC scene with a
// shopper (wallet, money bags and pockets of player 0), a talk driven
// through the real message and choice windows, and the message numbers the
// window showed, in order.
#pragma once
#include "special_npc_scene.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"
#include "player_records/m_private.h"

#include <cstring>
#include <initializer_list>
#include <vector>
#include "player_records/m_private_types.h"

namespace merchant_test {

using namespace special_npc_test;

// A message that asks with `count` answers, going on to `then` unless the
// merchant sets another continue.
inline Msg ask(int n, int count, int then) {
    std::vector<MsgPart> parts = {text("?"), code("SET_CONTINUE", {then >> 8, then & 0xFF})};
    for (const MsgPart& p : choice(count)) parts.push_back(p);
    return {n, parts};
}
inline Msg line(int n) { return {n, {text("."), code("END")}}; }

class MerchantScene : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        SpecialNpcScene::SetUp();
        // The shopper is player 0, set up once the scene stands.
        common_data.player_no = 0;
        common_data.now_private = &Save_Get(private_info)[0];
        Private_info& p = me();
        std::memset(p.pockets, 0, sizeof(p.pockets));
        std::memset(p.pocket_cond, 0, sizeof(p.pocket_cond));
        std::memcpy(p.personal_id.player_name, "buyer ", 6);
        std::memcpy(p.personal_id.land_name, "town  ", 6);
        p.personal_id.player_id = 0xF000;
        p.personal_id.land_id = 0x3000;
        p.money = 0;
    }
    void TearDown() override {
        SpecialNpcScene::TearDown();
        std::memset(&common_data.event, 0, sizeof(common_data.event));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    }
    static Private_info& me() { return *common_data.now_private; }
    // The shopper: the wallet, the pockets from slot 0 (the rest filled with
    // `filler` unless `free` of them are left empty at the end).
    void shopper(u32 wallet, std::initializer_list<u16> items = {}, s32 free = mPr_POCKETS_NUM, u16 filler = 0x1001) {
        Private_info& p = me();
        p.money = wallet;
        s32 i = 0;
        for (u16 it : items) p.pockets[i++] = it;
        for (; i < mPr_POCKETS_NUM - free; i++) p.pockets[i] = filler;
        for (; i < mPr_POCKETS_NUM; i++) p.pockets[i] = 0;
        std::memset(p.pocket_cond, 0, sizeof(p.pocket_cond));
    }
    static s32 count(u16 item) {
        s32 n = 0;
        for (u16 it : me().pockets)
            if (it == item) n++;
        return n;
    }
    // One frame, noting a newly shown message.
    void step(u16 trigger = 0) {
        frame(trigger);
        const s32 m = mMsg_Get_msg_num(w_);
        if (m != -1 && (shown_.empty() || shown_.back() != m)) shown_.push_back(m);
    }
    // Begins a talk with the NPC standing 30 in front of the player.
    bool begin(Npc_actor* n) {
        shown_.clear();
        player_->world.position = n->actor.world.position;
        player_->world.position.z -= 30.0f;
        player_->shape_info.rot.y = 0;
        for (s32 f = 0; f < 10 && n->talk_state == 0; f++) step(BUTTON_A);
        if (n->talk_state == 0) return false;
        mDemo_Set_SpeakerAble();
        for (s32 f = 0; f < 120 && mMsg_Get_msg_num(w_) == -1; f++) step();
        return mMsg_Get_msg_num(w_) != -1;
    }
    // Waits for the choice window and takes answer n.
    bool answer(s32 n) {
        for (s32 f = 0; f < 300 && w_->choice.state != 2; f++) step(f % 4 == 3 ? BUTTON_A : 0);
        if (w_->choice.state != 2) return false;
        for (s32 i = 0; i < n; i++) step(BUTTON_DDOWN);
        step(BUTTON_A);
        return true;
    }
    // Presses on until the talk is over.
    bool finish() {
        for (s32 f = 0; f < 600; f++) {
            if (!mDemo_CheckDemo()) return true;
            step(f % 4 == 3 ? BUTTON_A : 0);
        }
        return false;
    }
    // ---- a talk stepped by hand ----
    // The window's state (2 normal, 6 waiting) and whether it stands at a
    // continue code.
    void window(s32 state, bool at_continue = false) {
        w_->main_index = state;
        w_->at_continue = at_continue ? 1 : 0;
    }
    void chose(s32 n) { w_->choice.chose_num = n; }
    // The pocket menu closed on this pick (item 0: cancelled).
    void picked(u16 item, u8 slot) {
        pick_ = {item, slot};
        play()->submenu.open_flag = 0;
        play()->submenu.menu_kind = 0;
        play()->submenu.selected_items = &pick_;
    }
    // A hand-over record in its clip slot for the talk to watch.
    void use_hand_over() { CLIP(CLIP_HAND_OVER_ITEM) = &hand_; }
    std::vector<s32> shown_;
    mSM_selected_item pick_{};
    HandOverItem_clip hand_{};
};

}  // namespace merchant_test
