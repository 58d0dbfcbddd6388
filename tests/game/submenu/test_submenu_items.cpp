// What the menus offer other code: the pocket checks of each inventory mode,
// the collections, the shutter lock, the cloth banks; and the icon geometry
// of the shared drawing procs.
#include "menu_bench.h"

#include "submenu/m_submenu_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "player_records/m_private_types.h"

using menu_bench::MenuBench;

namespace {

// Calls the submenu's helper functions directly and checks their answers, without opening a menu.
// The fixture's tests write pockets, collection bits, the shutter label or the object banks into
// the bench's player and play state, then read them back through the helpers. Later lines in a
// test often build on the state left by earlier ones, so their order matters. The icon tests use
// no bench, because those functions work from their arguments alone.
class SubmenuItems : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
};

// One row of the table: an item in pocket 0, the mode that asks about it, and whether its slot
// should be listed.
struct Selectable {
    s32 mode;
    u16 item;
    u8 cond;
    // Its meaning follows the mode. In mode 8 it is the kind of taker, with 0 accepting the insect
    // tried here; in mode 13 it is the item asked for in exchange. The other rows pass 0.
    s32 value;
    bool expect;
};

TEST_F(SubmenuItems, EachModeListsTheSlotsItsCheckAllows) {
    // Limits are tried from both sides: 0x2523 and 0x2530 are the ends of group A and are refused
    // in mode 4, while their neighbours 0x2522 and 0x2531 pass.
    const Selectable cases[] = {
        {2, 0, 0, 0, true},            // entrust lists empty slots
        {5, 0, 0, 0, false},           // sell never does
        {6, 0, 0, 0, false},
        {0x0D, 0, 0, 0x2200, false},
        {5, 0x2200, 0, 0, true},
        {5, 0x2200, 1, 0, false},      // a present is not sold
        {5, 0x251E, 0, 0, true},       // 9502 can be sold
        {6, 0x251E, 0, 0, true},       // and given
        {13, 0x251E, 0, 0x2200, false},// but not exchanged
        {13, 0x2D30, 0, 0x2201, true}, // glimmets are exchanged
        {15, 0x2D34, 0, 0, true},      // and given to the curator
        {5, 0x2D30, 0, 0, false},      // not sold
        {6, 0x2D32, 0, 0, false},      // not given
        {4, 0x2200, 4, 0, true},       // a quest item for a quest
        {5, 0x2200, 4, 0, false},
        {6, 0x2200, 4, 0, false},
        {8, 0x2200, 4, 0, false},
        {9, 0x2200, 4, 0, false},
        {15, 0x2200, 4, 0, false},
        {2, 0x2200, 4, 0, false},
        {4, 0x2523, 0, 0, false},      // group A
        {4, 0x2530, 0, 0, false},
        {4, 0x2531, 0, 0, true},
        {4, 0x2522, 0, 0, true},
        {6, 0x2523, 0, 0, false},
        {9, 0x2523, 0, 0, false},
        {15, 0x2523, 0, 0, false},
        {5, 0x2100, 0, 0, false},      // money is not sold
        {2, 0x2100, 0, 0, false},      // nor left with the Wobblet
        {6, 0x2100, 0, 0, true},       // but may be given
        {8, 0x2300, 0, 1, true},       // fish for a fish taker
        {8, 0x2300, 0, 2, false},
        {8, 0x2D00, 0, 2, true},       // insects for an insect taker
        {8, 0x2D00, 0, 1, false},
        {8, 0x2D00, 0, 0, true},
        {9, 0x2200, 0, 0, true},       // furniture takes kind-2 items
        {9, 0x2300, 0, 0, false},      // but no fish
        {9, 0x2D00, 0, 0, false},      // insects
        {9, 0x2F00, 0, 0, false},      // or turnips
        {9, 0x1000, 0, 0, false},      // and no furniture
        {10, 0x2A00, 0, 0, true},      // music
        {10, 0x2A00, 1, 0, false},
        {10, 0x2200, 0, 0, false},
        {13, 0x2300, 0, 0x2301, true}, // a fish for a fish needs no water
        {13, 0x2300, 0, 0x2D00, false},// a fish for an insect does, and none lies ahead
    };
    for (const Selectable& c : cases) {
        priv()->pockets[0] = c.item;
        priv()->pocket_cond[0] = static_cast<u8>(0x30 | c.cond);  // high bits are not tested
        const u32 mask = mSM_check_open_inventory_itemlist(c.mode, c.value);
        // Bit n of the mask stands for pocket n. Just bit 0 is looked at, so whatever the other
        // pockets hold does not disturb a row.
        EXPECT_EQ((mask & 1) != 0, c.expect) << "mode " << c.mode << " item " << std::hex << c.item << " cond "
                                             << int(c.cond);
    }
    // These modes do not filter. The mask has sixteen bits set, one more than the fifteen pockets
    // drawn on the page, so it is no count of pockets.
    for (s32 mode : {0, 1, 3, 7, 12, 14, 16}) {
        EXPECT_EQ(mSM_check_open_inventory_itemlist(mode, 0), 0xFFFFu) << mode;
    }
}

TEST_F(SubmenuItems, CollectionsCountTheLastKindAndTheWhole) {
    for (s32 k = 0; k < 48; k++) {
        if (k != 17) mSM_COLLECT_INSECT_SET(k);
    }
    EXPECT_EQ(mSM_CHECK_ALL_INSECT_GET_SUB(), 47);
    // A kind is the last when it is itself missing and all the others are caught. Kind 16 fails
    // because it is already caught, and 17 fails too once it has been set further down.
    EXPECT_TRUE(mSM_CHECK_LAST_INSECT_GET(17));
    EXPECT_FALSE(mSM_CHECK_LAST_INSECT_GET(16));
    EXPECT_FALSE(mSM_CHECK_ALL_INSECT_GET());
    mSM_COLLECT_INSECT_SET(17);
    EXPECT_TRUE(mSM_CHECK_ALL_INSECT_GET());
    EXPECT_FALSE(mSM_CHECK_LAST_INSECT_GET(17));
    // The bits are the catalogue's: insect k is bit 754 + k, fish k 802 + k.
    EXPECT_EQ((priv()->ftr_collect[754 / 32] >> (754 % 32)) & 1, 1u);
    EXPECT_EQ(mSM_CHECK_ALL_FISH_GET_SUB(), 0);
    mSM_COLLECT_FISH_SET(47);
    // Fish 47 is bit 802 + 47 = 849, which is word 26, bit 17.
    EXPECT_EQ((priv()->ftr_collect[849 / 32] >> (849 % 32)) & 1, 1u);
    EXPECT_TRUE(mSM_COLLECT_FISH_GET(47));
    EXPECT_FALSE(mSM_COLLECT_FISH_GET(46));
    EXPECT_FALSE(mSM_COLLECT_INSECT_GET(48)) << "kinds past 47 are none";
    // Neither call may write anything. Kind 48 would be bit 754 + 48 = 802, the bit of fish 0, and
    // kind -1 would be bit 753, just below the insects.
    mSM_COLLECT_INSECT_SET(48);
    mSM_COLLECT_INSECT_SET(-1);
    EXPECT_FALSE(mSM_COLLECT_FISH_GET(0)) << "an insect past 47 would be the first fish";
    EXPECT_EQ((priv()->ftr_collect[753 / 32] >> (753 % 32)) & 1, 0u);
}

TEST_F(SubmenuItems, TheShutterLockBelongsToOneOwner) {
    // Label 0 means unlocked, so anyone may take the lock. Once 5 holds it, 5 may still change it
    // but 6 may not.
    EXPECT_TRUE(mSM_CheckAbleChange_unable_shutter_label(play(), 5));
    mSM_Set_unable_shutter_label(play(), 5);
    EXPECT_TRUE(mSM_Check_unable_shutter_label(play()));
    EXPECT_EQ(mSM_Get_unable_shutter_label(play()), 5);
    EXPECT_TRUE(mSM_CheckOwner_unable_shutter_label(play(), 5));
    EXPECT_FALSE(mSM_CheckOwner_unable_shutter_label(play(), 6));
    EXPECT_TRUE(mSM_CheckAbleChange_unable_shutter_label(play(), 5));
    EXPECT_FALSE(mSM_CheckAbleChange_unable_shutter_label(play(), 6));
    // Writing 0 is how the lock is released.
    mSM_Set_unable_shutter_label(play(), 0);
    EXPECT_FALSE(mSM_Check_unable_shutter_label(play()));
    // With an SD card the Z button would open the shutter, but not while locked.
    rec().sd_card = 1;
    // The lock is set before the button is pressed, so the control step meets both at once and has
    // to leave the menu closed.
    mSM_Set_unable_shutter_label(play(), 5);
    play()->game.pads[0].pressed.button = BUTTON_Z;
    mSM_submenu_ctrl(play());
    EXPECT_EQ(submenu()->menu_kind, 0);
}

TEST_F(SubmenuItems, ClothBanksAreNoneBeforeSetUpAndTheSeventiethReservesNothing) {
    EXPECT_EQ(mSM_Get_ground_tex_p(play()), nullptr);
    EXPECT_EQ(mSM_Get_ground_pallet_p(play()), nullptr);
    std::vector<u8> area(4096);
    // Gives the exchange a small area of its own, with 60 banks counted as used, so that addresses
    // and bank numbers can be worked out exactly.
    Object_Exchange* ex = &play()->object_exchange;
    ex->next_free = area.data();
    ex->end = area.data() + area.size();
    ex->num = 60;
    // Takes four banks, 60 to 63, in two pairs of a 512-byte texture and a 32-byte palette. The
    // second pair therefore starts at 544.
    mSM_Object_Exchange_keep_new_Menu(play());
    EXPECT_EQ(ex->num, 64);
    EXPECT_EQ(mSM_Get_ground_tex_p(play()), area.data());
    EXPECT_EQ(mSM_Get_ground_pallet_p(play()), area.data() + 512);
    EXPECT_EQ(ex->banks[60].id, 14);
    EXPECT_EQ(ex->banks[61].id, 15);
    EXPECT_EQ(play()->menu_cloth_tex[1], area.data() + 512 + 32);
    play()->menu_cloth_bank = 1;
    EXPECT_EQ(mSM_Get_ground_tex_p(play()), area.data() + 544);
    // Leaves room for one more bank. The 17 bytes asked for round up to 32, and the count reaches
    // its limit of 69.
    ex->num = 68;
    u8* before = ex->next_free;
    EXPECT_EQ(mSM_Object_Exchange_keep_new(play(), 14, 17), before);
    EXPECT_EQ(ex->next_free, before + 32) << "sizes round up to 16 bytes";
    EXPECT_EQ(ex->num, 69);
    // Refused for the count and not for space: 1088 + 32 + 512 bytes would still fit in 4096. A
    // refusal leaves both the count and the free pointer as they were.
    EXPECT_EQ(mSM_Object_Exchange_keep_new(play(), 14, 512), nullptr) << "69 banks at most";
    EXPECT_EQ(ex->num, 69);
    EXPECT_EQ(ex->next_free, before + 32);
    play()->menu_cloth_bank = -1;
    EXPECT_EQ(mSM_Get_ground_tex_p(play()), nullptr);
}

// ---- icons ----
TEST(SubmenuIcons, RectangleAlphaAndFadeAtStages0_30_48) {
    struct Case {
        s32 wrap, selectable, stage;
        s32 alpha;
        bool faded;
    };
    // With a wrap set, the expected alphas fit a straight fall from 255 at stage 22 to 0 at stage
    // 48: 255 x 18 / 26 gives 176 at stage 30. Wrap 0 ignores the stage, and an icon that cannot
    // be selected keeps alpha 255.
    for (const Case& c : {Case{1, 1, 0, 255, false}, Case{1, 1, 22, 255, false}, Case{1, 1, 23, 245, true},
                          Case{1, 1, 30, 176, true}, Case{2, 1, 48, 0, true}, Case{0, 1, 48, 255, false},
                          Case{1, 0, 30, 255, true}}) {
        const mSM_icon_geometry g = mSM_item_icon_geometry(c.wrap, c.selectable, c.stage, 0.0f, 0.0f, 1.0f);
        EXPECT_EQ(g.alpha, c.alpha) << c.wrap << "/" << c.stage;
        EXPECT_EQ(g.faded, c.faded) << c.wrap << "/" << c.stage;
    }
    const mSM_icon_geometry dim = mSM_item_icon_geometry(0, 0, 0, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(dim.r, 100u);
    EXPECT_EQ(dim.g, 115u);
    EXPECT_EQ(dim.b, 160u);
    EXPECT_EQ(dim.lod, 100);
    const mSM_icon_geometry g = mSM_item_icon_geometry(0, 1, 0, -77.0f, -10.0f, 0.75f);
    // The x is narrowed by 0.975 and cut toward zero: -75.075 becomes -75, so the left edge is 160
    // - 75 - 9 = 76. The 9 is half of the 18-pixel icon.
    EXPECT_FLOAT_EQ(g.left, 160.0f + (s32)(0.975f * -77.0f) - 9.0f);
    // Menu y runs upward and screen y downward, so -10 becomes +10.
    EXPECT_FLOAT_EQ(g.top, 120.0f + 10.0f - 9.0f);
    EXPECT_FLOAT_EQ(g.size, 18.0f);
    EXPECT_NEAR(g.tex_step, 1820.44f, 0.01f) << "1024 a pixel at scale 0.75 in 1/..";
    // At scale 1 the icon is 24 wide. For x 163 the left edge is 160 + 158 - 12 = 306, still on
    // screen; for 177 it is 160 + 172 - 12 = 320, just off it.
    EXPECT_TRUE(mSM_item_icon_geometry(0, 1, 0, 163.0f, 0.0f, 1.0f).drawn);
    EXPECT_FALSE(mSM_item_icon_geometry(0, 1, 0, 177.0f, 0.0f, 1.0f).drawn) << "left edge at 320 or beyond";
    EXPECT_FALSE(mSM_item_icon_geometry(0, 1, 0, 0.0f, 0.0f, 0.049f).drawn);
    EXPECT_TRUE(mSM_item_icon_geometry(0, 1, 0, 0.0f, 0.0f, 0.05f).drawn);
}

TEST(SubmenuIcons, FramesOfPresentsBagsAndCategories) {
    EXPECT_EQ(mSM_item_icon_frame(0x2200, 1, 30), 11);
    EXPECT_EQ(mSM_item_icon_frame(0x2200, 2, 5), 5);
    // The low byte is 64 x 3 + 5 = 197, and each 64 numbers share a frame: 197 / 64 = 3.
    EXPECT_EQ(mSM_item_icon_frame(0x2000 + 64 * 3 + 5, 0, 0), 3);
    // 0x46 is 70 and 0x8B is 139, the two ends of the range that gives frame 1. At 140 the frame
    // is 0 again.
    EXPECT_EQ(mSM_item_icon_frame(0x2A46, 0, 0), 1);
    EXPECT_EQ(mSM_item_icon_frame(0x2A8B, 0, 0), 1);
    EXPECT_EQ(mSM_item_icon_frame(0x2A8C, 0, 0), 0);
    EXPECT_EQ(mSM_item_icon_frame(0x2412, 0, 0), 0);
    EXPECT_EQ(mSM_item_icon_frame(0x2E00, 0, 7), 7);
    EXPECT_EQ(mSM_item_icon_frame(0x2317, 0, 0), 0x17);
}

TEST(SubmenuIcons, MarksBlinkOverFortyFramesAndTheModelViewAvoidsStraightUp) {
    EXPECT_FLOAT_EQ(mSM_mark_blink(0), 0.0f);
    EXPECT_FLOAT_EQ(mSM_mark_blink(10), 0.5f);
    EXPECT_FLOAT_EQ(mSM_mark_blink(20), 1.0f);
    EXPECT_FLOAT_EQ(mSM_mark_blink(30), 0.5f);
    // Frame 60 is 20 frames into the second round of 40, so it matches frame 20.
    EXPECT_FLOAT_EQ(mSM_mark_blink(60), 1.0f);
    // Straight up, the view direction would be parallel to the up vector and leave the view
    // undefined. The angle 0x4000 is therefore treated as 0x4100, and its eye has to equal that
    // one's.
    const mSM_view_eye up = mSM_change_view_eye(0x4000, 100.0f, 0.0f);
    const mSM_view_eye near_up = mSM_change_view_eye(0x4100, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(up.eye.z, near_up.eye.z);
    EXPECT_LT(up.eye.z, 0.0f) << "0x4100 lies past the top";
    // The up vector turns over exactly at 0x4000, and it is upright again at -0x4000, so the
    // picture does not spin as the eye passes a pole.
    EXPECT_EQ(mSM_change_view_eye(0x3FFF, 1, 0).up.y, 1.0f);
    EXPECT_EQ(mSM_change_view_eye(0x4000, 1, 0).up.y, -1.0f);
    EXPECT_EQ(mSM_change_view_eye((s16)0x8000, 1, 0).up.y, -1.0f);
    EXPECT_EQ(mSM_change_view_eye(-0x4000, 1, 0).up.y, 1.0f) << "used as 0xC100";
    const mSM_view_eye side = mSM_change_view_eye(2304, 330.0f, 25.0f);
    // 2304 is about 12.66 degrees of a 65536-step turn, so the eye stands near 72.3 + 25 = 97.3.
    // The last argument raises eye and target alike.
    EXPECT_NEAR(side.eye.y, std::sin(2304 * 3.14159265f / 32768.0f) * 330.0f + 25.0f, 0.01f);
    EXPECT_FLOAT_EQ(side.target.y, 25.0f);
}

TEST(SubmenuIcons, LetterIcons) {
    Mail m;
    // The local letter starts with undefined contents. Clearing it also leaves no present, which
    // the first check relies on.
    mMl_clear_mail(&m);
    m.type = 0;
    EXPECT_EQ(mSM_mail_icon(&m), 0);
    m.present = 0x2200;
    EXPECT_EQ(mSM_mail_icon(&m), 1);
    m.type = 4;
    // Types 0 and 1 start at icons 0 and 2, with a present adding one to type 0. Type 4 does not
    // continue that doubling: with a present it gives 5, not 9.
    EXPECT_EQ(mSM_mail_icon(&m), 5);
    m.type = 1;
    m.present = 0;
    EXPECT_EQ(mSM_mail_icon(&m), 2);
}

}  // namespace
