// Names, item names, numbers and texts kept in blank-padded buffers reach a
// talk window's sentence without their padding: the callers pass the length
// of the text, so the word after an inserted string follows at once.
#include "msg_rig.h"

#include "actor/quest/ac_quest_manager.h"
#include "actor/special_npcs/ac_npc_mask_cat.h"
#include "actor/special_npcs/ac_npc_p_sel2.h"
#include "actor/special_npcs/ac_shop_master.h"
#include "camera_events/m_demo.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_soncho.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_quest_items.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include "camera_events/m_event_records_types.h"
#include "player_records/m_home_info_types.h"

namespace {

enum Kind { FREE, ITEM, MAIL };
// One test message per string slot: the string between angle brackets.
constexpr s32 kFirstMsg = 21000;
s32 msg_of(Kind kind, s32 slot) { return kFirstMsg + (kind == FREE ? 0 : kind == ITEM ? 20 : 25) + slot; }

// Fills dst (n bytes) with text and blanks after it.
void padded(u8* dst, size_t n, const char* text) {
    std::memset(dst, ' ', n);
    std::memcpy(dst, text, std::strlen(text));
}

class PaddedStrings : public testing::Test {
protected:
    void SetUp() override {
        std::string json = "{";
        auto add = [&](Kind kind, s32 slot, const char* code) {
            char entry[96];
            std::snprintf(entry, sizeof entry, "%s\"%d\": [\"<\", [\"%s\", %d], \">\"]", json.size() > 1 ? ", " : "",
                          msg_of(kind, slot), code, slot);
            json += entry;
        };
        for (s32 k = 0; k < 20; k++) add(FREE, k, "FREE_STR");
        for (s32 k = 0; k < 5; k++) add(ITEM, k, "ITEM_STR");
        add(MAIL, 0, "MAIL_STR");
        json += "}";
        const std::string path = rig.dir.file("padded_msgs.json");
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fwrite(json.data(), 1, json.size(), f);
        std::fclose(f);
        w = rig.open({"--extra", path});
        ASSERT_FALSE(HasFailure());
        std::memcpy(saved_tool, itemName_tool[1], sizeof saved_tool);
    }
    void TearDown() override {
        std::memcpy(itemName_tool[1], saved_tool, sizeof saved_tool);
        rig.close();
    }
    // The page the window shows for the string in this slot.
    std::string shown(Kind kind, s32 slot) {
        mMsg_request_main_forceoff();
        if (mMsg_request_main_appear(w, nullptr, msg_of(kind, slot)) != 1) return "(no message)";
        for (s32 i = 0; i < 8; i++) mMsg_window_frame(w, 0);
        mMsg_window_frame(w, BUTTON_A);  // the rest of the page at once
        return std::string(reinterpret_cast<char*>(w->page), static_cast<size_t>(w->typed));
    }
    MsgRig rig;
    Msg_window* w = nullptr;
    u8 saved_tool[10];
};

// The callers the game's talks run, each with a padded source and the slot it
// fills; the page must hold the text alone.
TEST_F(PaddedStrings, TalkShowsTheTextWithoutItsPadding) {
    static Quest_work reward;
    static Animal_memory memory;
    struct Case {
        const char* caller;
        std::function<void()> set;
        Kind kind;
        s32 slot;
        const char* page;
    };
    const Case cases[] = {
        {"quest item name", [] { mQst_SetItemNameStr(0x2201, 1); }, ITEM, 1, "<AXE>"},
        {"quest item name as a free string", [] { mQst_SetItemNameFreeStr(0x2201, 4); }, FREE, 4, "<AXE>"},
        {"shop clerk item name", [] { aNSC_set_item_name_str(0x2201, 2); }, ITEM, 2, "<AXE>"},
        {"mayor item name", [] { mSC_item_string_set(0x2201, 3); }, ITEM, 3, "<AXE>"},
        {"quest reward bells",
         [] {
             reward = Quest_work{};
             reward.reward_kind = 5;
             reward.reward_money = 100;
             aQMgr_actor_set_free_str_reward(&reward);
         },
         FREE, 9, "<100>"},
        {"painter name",
         [] {
             padded(Save_Get(mask_cat).painter.player_name, PLAYER_NAME_LEN, "Ann");
             aNMC_set_painter_name_str();
         },
         FREE, 0, "<Ann>"},
        {"alarm owner name",
         [] {
             padded(Save_Get(homes)[1].personal_id.player_name, PLAYER_NAME_LEN, "Bo");
             padded(Save_Get(homes)[1].wobblet_text, sizeof(Home_info::wobblet_text), "Up, Bo!");
             mDemo_Alarm_Set_Msg(1);
         },
         FREE, 0, "<Bo>"},
        {"alarm text", [] { mDemo_Alarm_Set_Msg(1); }, MAIL, 0, "<Up, Bo!>"},
        {"remembered player name",
         [] {
             memory = Animal_memory{};
             padded(memory.player.player_name, PLAYER_NAME_LEN, "Al Cy");
             padded(memory.player.land_name, LAND_NAME_LEN, "Ivra");
             aQMgr_set_free_str_memory(&memory);
         },
         FREE, 15, "<Al Cy>"},
        {"card player name",
         [] {
             u8 name[PLAYER_NAME_LEN];
             padded(name, sizeof name, "Di");
             aNPS2_set_str_cpak_name(name);
         },
         FREE, 2, "<Di>"},
        {"name filling its field", [] {
             u8 name[PLAYER_NAME_LEN];
             padded(name, sizeof name, "Abcdef");
             aNPS2_set_str_cpak_name(name);
         },
         FREE, 2, "<Abcdef>"},
    };
    std::memcpy(itemName_tool[1], "AXE       ", 10);
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(shown(c.kind, c.slot), c.page) << c.caller;
    }
}

}  // namespace
