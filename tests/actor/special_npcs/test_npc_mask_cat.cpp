// The masked cat in town: which message each visit's talks use, the count
// and the talked flag, her leaving at the next build of the scene and the
// event told of it, and the painter's name as the window shows it.
#include "special_npc_scene.h"

#include "actor/special_npcs/ac_npc_mask_cat.h"
#include "camera_events/m_event.h"
#include "message/m_txt.h"

#include <cstring>

extern Actor_profile actor_profile_205;

using namespace special_npc_test;

TEST(MaskedCatTown, VisitGreetingsAndLaterLines) {
    // Visit k greets with 12772 + 4k; while she stays, later talks (the
    // count already raised to k + 1) use 12773 + 4k + int(3r).
    for (s32 k = 0; k <= 9; k++) {
        SCOPED_TRACE(k);
        EXPECT_EQ(aNMC_talk_msg(k, false, 0.5f), 12772 + 4 * k);
        const f32 draws[] = {0.0f, 0.3333f, 0.3334f, 0.6666f, 0.6667f, 0.9999f};
        const s32 want[] = {0, 0, 1, 1, 2, 2};
        for (s32 i = 0; i < 6; i++) EXPECT_EQ(aNMC_talk_msg(k + 1, true, draws[i]), 12773 + 4 * k + want[i]);
    }
    // A flag set while the count was 0 answers as with 1.
    EXPECT_EQ(aNMC_talk_msg(0, true, 0.0f), 12773);
    EXPECT_EQ(aNMC_talk_msg(0, true, 0.9999f), 12775);
    // After the tenth: 12809-12811.
    EXPECT_EQ(aNMC_talk_msg(10, true, 0.0f), 12809);
    EXPECT_EQ(aNMC_talk_msg(10, true, 0.9999f), 12811);
}

namespace {

class MaskCatTown : public SpecialNpcScene {
protected:
    void SetUp() override {
        SpecialNpcScene::SetUp();
        add_special(aNMC_PROFILE_ID, aNMC_NPC_ID, actor_profile_205);
        keep_ = Save_Get(mask_cat);
        std::memcpy(Save_Get(mask_cat).painter.player_name, "PAINTR", 6);
        Save_Get(mask_cat).painter.player_id = 0xF001;
    }
    void TearDown() override {
        Save_Get(mask_cat) = keep_;
        SpecialNpcScene::TearDown();
    }
    Mask_cat_info keep_;
};

std::string free_str(s32 n) {
    const mMsg_FreeStr& s = mMsg_Get_base_window_p()->free_str[n];
    return std::string(reinterpret_cast<const char*>(s.str), (size_t)s.len);
}

}  // namespace

TEST_F(MaskCatTown, TheFirstTalkCountsAndLaterOnesDoNot) {
    Npc_actor* n = spawn(aNMC_PROFILE_ID, aNMC_NPC_ID);
    ASSERT_NE(n, nullptr);
    Actor* cat = &n->actor;
    Save_Get(mask_cat).talk_count = 3;
    aNMC_set_talk_info(cat);
    EXPECT_EQ(mDemo_Get_info()->msg_num, 12784);
    EXPECT_EQ(Save_Get(mask_cat).talk_count, 4);
    EXPECT_EQ(free_str(0), "PAINTR");
    EXPECT_EQ(aNMC_talk_init(cat, play()), 1);
    EXPECT_NE(common_data.npc_talk_flags & aNMC_TALKED, 0);
    for (s32 i = 0; i < 20; i++) {
        aNMC_set_talk_info(cat);
        const s32 m = mDemo_Get_info()->msg_num;
        EXPECT_GE(m, 12785);
        EXPECT_LE(m, 12787);
    }
    EXPECT_EQ(Save_Get(mask_cat).talk_count, 4);
    EXPECT_EQ(aNMC_talk_end_chk(cat, play()), 1) << "no talk of hers runs";
}

TEST_F(MaskCatTown, APainterNameIsShownAsTextOnly) {
    u8* name = Save_Get(mask_cat).painter.player_name;
    name[1] = mFont_CONTROL;
    name[4] = mFont_TAG;
    aNMC_set_painter_name_str();
    EXPECT_EQ(free_str(0), "P IN R");
    EXPECT_EQ(name[1], mFont_CONTROL) << "the record itself is left as it is";
}

TEST_F(MaskCatTown, TalkedToSheIsGoneAtTheNextBuildAndTheEventHearsOfIt) {
    // Today's masked visitors' event, with her in town.
    common_data.event.today[0] = {};
    common_data.event.today[0].type = aNMC_EVENT;
    common_data.event.today[0].status = 1;
    common_data.event.today_count = 1;
    Npc_actor* n = spawn(aNMC_PROFILE_ID, aNMC_NPC_ID);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(mEv_check_status(aNMC_EVENT, mEv_STATUS_GONE), 0);
    aNMC_talk_init(&n->actor, play());
    // The scene is built again: the old one goes, the new one is refused.
    Actor_info_delete(info(), &n->actor, play());
    EXPECT_NE(mEv_check_status(aNMC_EVENT, mEv_STATUS_GONE), 0) << "her going is told to event 115";
    Npc_actor* again = spawn(aNMC_PROFILE_ID, aNMC_NPC_ID);
    frame();
    EXPECT_TRUE(again == nullptr || !alive(&again->actor)) << "refused at construction";
    // Once the flag is cleared (a new run) she may come again.
    common_data.npc_talk_flags = 0;
    EXPECT_NE(spawn(aNMC_PROFILE_ID, aNMC_NPC_ID), nullptr);
    common_data.event.today_count = 0;
    common_data.event.today[0] = {};
}
