// The goods display and the thrown items indoors: the throw's answers, its
// flight frame by frame (landing sound, bounce, only then the item), the
// furniture lock across two throws in the air, the end of the scene with
// items in the air, the stored angles of items on furniture and what the
// grid draws.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_goods.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/THA_GA.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "sound/s_audio.h"

#include <cstring>
#include <vector>

using namespace actor_test;

namespace {

// One landing sound as the recorder saw it, with the test's own frame count, so a test can check
// when a sound came as well as which one.
struct Sound {
    u16 num;
    xyz_t pos;
    s32 frame;
};
std::vector<Sound> g_sounds;
// Raised by frame() before the actors run, so a sound made during the first frame call carries 1,
// not 0.
s32 g_frame = 0;
// Stands in for the sound call through aSG_sound_trg. The position is copied here because the
// pointer is only known to be good during the call.
void record_sound(u16 num, const xyz_t* pos) { g_sounds.push_back({num, *pos, g_frame}); }

class ShopGoodsTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        field_->id(0x3004);
        // The array member has no initialiser, so without this the second layer would start with
        // indeterminate items and throws onto it could be refused.
        std::memset(layer1_, 0, sizeof(layer1_));
        layers_[0] = layer1_;
        // The first entry is the array that throws with layer 1 write to; the other two have no
        // array behind them.
        layers_[1] = layers_[2] = nullptr;
        field_->info().layer = layers_;
        room_ = std::make_unique<My_Room_actor>();
        room_clip_.room = room_.get();
        // The room is planted in the clip without being spawned as an actor. The goods reach its
        // throw_lock through this slot, and locked() reads the same object.
        CLIP(aMR_CLIP_SLOT) = &room_clip_;
        g_sounds.clear();
        g_frame = 0;
        aSG_sound_trg = record_sound;
        // The player stands at (100, 0, 100). Throws start from there, so the expected heights,
        // speeds and half-way points in the tests depend on these numbers.
        player_ = Actor_info_make_actor(info(), play(), FAKE_PLAYER, 100.0f, 0, 100.0f, 0, 0, 0, -1, -1, -1, 0, 0,
                                        -1, -1);
    }
    void TearDown() override {
        // The base fixture goes down first, while the room clip, the sound hook and the field are
        // still in place; they are undone only afterwards.
        PlayFixture::TearDown();
        CLIP(aMR_CLIP_SLOT) = nullptr;
        aSG_sound_trg = sAdo_OngenTrgStart;
        field_.reset();
        // The models are globals and the tests plant their own lists in them, so they are emptied
        // here to keep one test's lists out of the next.
        for (aSG_model& m : models()) m = {};
    }
    // Collects the models the table's rows name, leaving out the entries below 0 that stand for no
    // model. A model shared by two rows comes up twice, which does no harm because the callers
    // write the same value to each.
    static std::vector<std::reference_wrapper<aSG_model>> models() {
        std::vector<std::reference_wrapper<aSG_model>> out;
        for (s32 i = 0; i < aSG_CountPictureKind(); i++) {
            const aSG_goods_row& r = aSG_goods_table[i];
            for (s16 m : r.model)
                if (m >= 0) out.push_back(aSG_models[m]);
        }
        return out;
    }
    // Spawns the display with its mode in the actor's argument. The mode changes what is drawn:
    // item 0x2400 shows in mode 1 but not in mode 0.
    Shop_Goods_actor* make_goods(s16 mode) {
        return reinterpret_cast<Shop_Goods_actor*>(
            Actor_info_make_actor(info(), play(), aSG_PROFILE_ID, 100.0f, 0, 100.0f, 0, 0, 0, -1, -1, -1, 0, mode,
                                  -1, -1));
    }
    // Read afresh on each call, because the slot becomes null once the display has ended.
    Shop_Goods_clip* clip() { return static_cast<Shop_Goods_clip*>(CLIP(CLIP_SHOP_GOODS)); }
    void frame() {
        g_frame++;
        Actor_info_call_actor(play(), info());
    }
    // Units are stored row by row, 16 to a row: at(6, 5) reads entry 5 * 16 + 6 = 86 of the floor
    // layer.
    u16 at(s32 ux, s32 uz) { return mFI_BkNumtoUtFGTop(0, 0)[uz * 16 + ux]; }
    s32 locked() { return room_->throw_lock; }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    Item_no layer1_[256];
    // The field info is given a pointer to this array, not a copy, so it has to live as long as
    // the field does. TearDown drops the field before the fixture's members go.
    Item_no* layers_[3];
    std::unique_ptr<My_Room_actor> room_;
    My_Room_clip room_clip_{};
    Actor* player_ = nullptr;
};

TEST_F(ShopGoodsTest, AMoneyBagLandsOnFrame27BouncesAndOnlyThenIsWritten) {
    Shop_Goods_actor* sg = make_goods(0);
    ASSERT_NE(nullptr, sg);
    ASSERT_NE(nullptr, clip());
    // The arguments are the item, the unit's x and z, the layer and a wait in frames before the
    // flight. An accepted throw answers 1.
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2100, 6, 5, 0, 0));
    EXPECT_EQ(0xFFFF, at(6, 5)) << "the unit is reserved at once";
    EXPECT_EQ(1, locked());
    // With nothing else in the air the throw takes slot 0. The reference follows the slot through
    // the whole flight, including the moment its counter falls back to 0.
    const aSG_drop& d = sg->drops[0];
    EXPECT_EQ(1, d.counter);
    EXPECT_FLOAT_EQ(50.0f, d.start.y);  // the player raised by 50
    EXPECT_FLOAT_EQ(0.0f, d.scale);
    // The fall adds up over 28 steps as 1 + 2 + ... + 28 = 14 * 29 = 406 pulls of -0.6, or -243.6.
    // To end 50 lower, the start speed is (-50 + 243.6) / 28, about 6.91 upwards.
    EXPECT_FLOAT_EQ((0.0f - 50.0f - 14.0f * 29.0f * (-1.2f * 0.5f)) / 28.0f, d.speed_y);
    s32 bounce_frame = 0, written_frame = 0;
    // The 200 frames are only a cap. If the item is never written, written_frame stays 0 and the
    // comparison with bounce_frame after the loop fails.
    for (s32 f = 1; f <= 200 && written_frame == 0; f++) {
        frame();
        // Only the first frame with the bounce set is examined. By then the item has full size,
        // sits at the target height, and bit 0 of its flags is clear.
        if (bounce_frame == 0 && d.bounce == 1) {
            bounce_frame = f;
            EXPECT_FLOAT_EQ(1.0f, d.scale);
            EXPECT_FLOAT_EQ(d.target.y, d.pos.y);
            EXPECT_LE(d.speed_y, 3.0f);
            EXPECT_EQ(0, d.flags & 1);
        }
        if (at(6, 5) == 0x2100) {
            written_frame = f;
        } else {
            // Until the item itself appears, the unit must hold the reservation and the room must
            // stay locked, in each frame and through the bounce as well.
            ASSERT_EQ(0xFFFF, at(6, 5)) << f;
            ASSERT_EQ(1, locked()) << f;
        }
        if (f < 27) { EXPECT_TRUE(g_sounds.empty()) << f; }
        // The path across takes 30 frames, so frame 15 is the middle: x = 100 + 160 / 2 = 180 and
        // z = 100 + 120 / 2 = 160.
        if (f == 15) {
            // Half way across on a straight line from the player to the unit.
            EXPECT_FLOAT_EQ(100.0f + (260.0f - 100.0f) * 0.5f, d.pos.x);
            EXPECT_FLOAT_EQ(100.0f + (220.0f - 100.0f) * 0.5f, d.pos.z);
        }
        // At f = 14, k is 0.5 and the scale 0.1 + 0.75 * 0.9 = 0.775; at f = 28, k is 0 and the
        // scale 1. The curve begins at 0.1, so the scale of 0 checked before the loop holds only
        // until the first frame.
        if (d.counter != 0 && bounce_frame == 0 && f <= 28) {
            // Grows from nothing over the flight.
            const f32 k = 1.0f - static_cast<f32>(f) / 28.0f;
            EXPECT_NEAR(0.1f + (1.0f - k * k) * 0.9f, d.scale, 1e-5f) << f;
        }
    }
    // One sound for the whole throw: the bounce after the landing must not add a second.
    ASSERT_EQ(1u, g_sounds.size());
    EXPECT_EQ(1092, g_sounds[0].num);
    EXPECT_EQ(27, g_sounds[0].frame);
    EXPECT_GT(bounce_frame, 27);
    EXPECT_GT(written_frame, bounce_frame);
    EXPECT_EQ(0, d.counter);
    EXPECT_EQ(0, locked());
    // x and z follow a straight line reaching the target on frame 30.
    EXPECT_FLOAT_EQ(260.0f, d.target.x);
    // The target is the centre of the unit, with units 40 wide: 6 * 40 + 20 = 260 and 5 * 40 + 20
    // = 220.
    EXPECT_FLOAT_EQ(220.0f, d.target.z);
}

// Throws one item after another onto the same unit. The cases sit on both sides of the limits:
// 0x2804 and 0x2103 still have their group's sound, while 0x2805 and 0x2104 get 296 like 0x1000.
TEST_F(ShopGoodsTest, LandingSoundsByItem) {
    struct Case {
        u16 item;
        u16 sound;
    } const cases[] = {{0x2800, 295}, {0x2804, 295}, {0x2805, 296}, {0x2100, 1092}, {0x2103, 1092},
                       {0x2104, 296}, {0x1000, 296}};
    Shop_Goods_actor* sg = make_goods(0);
    ASSERT_NE(nullptr, sg);
    for (const Case& k : cases) {
        g_sounds.clear();
        ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), k.item, 3, 3, 0, 0));
        // Runs until the slot is free again, which is also when the item has been written. The
        // limit of 60 stops a throw that never ends from hanging the test.
        for (s32 f = 0; f < 60 && sg->drops[0].counter != 0; f++) frame();
        ASSERT_EQ(1u, g_sounds.size());
        EXPECT_EQ(k.sound, g_sounds[0].num) << std::hex << k.item;
        EXPECT_EQ(k.item, at(3, 3));
        // Empties the unit again; with the item left on it the next throw would be refused with
        // -1.
        mFI_BkNumtoUtFGTop(0, 0)[3 * 16 + 3] = 0;
    }
}

TEST_F(ShopGoodsTest, TwoThrowsInTheAirKeepTheFurnitureLockedUntilTheLastLands) {
    Shop_Goods_actor* sg = make_goods(1);
    ASSERT_NE(nullptr, sg);
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2800, 4, 4, 0, 0));
    // This one goes to the second layer with a wait of six frames. Its unit is reserved at once
    // all the same, in layer1_ rather than on the floor.
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2801, 8, 8, 1, 6));
    EXPECT_EQ(0xFFFF, at(4, 4));
    EXPECT_EQ(0xFFFF, layer1_[8 * 16 + 8]);
    s32 first = 0, second = 0;
    for (s32 f = 1; f <= 200 && second == 0; f++) {
        frame();
        if (first == 0 && at(4, 4) == 0x2800) first = f;
        if (second == 0 && layer1_[8 * 16 + 8] == 0x2801) second = f;
        // For six frames the first item is already down while the second still flies. A lock
        // released by the first landing would fail here.
        if (second == 0) { ASSERT_EQ(1, locked()) << "frame " << f; }
    }
    ASSERT_GT(first, 0);
    // The second waited six frames before it flew.
    EXPECT_EQ(first + 6, second);
    EXPECT_EQ(0, locked());
    EXPECT_EQ(0, at(8, 8)) << "the second-layer throw leaves the floor alone";
    ASSERT_EQ(2u, g_sounds.size());
    EXPECT_EQ(27, g_sounds[0].frame);
    // The wait moves the whole flight back: 27 + 6 = 33. The longer way to unit (8, 8) does not
    // change the time.
    EXPECT_EQ(33, g_sounds[1].frame);
}

TEST_F(ShopGoodsTest, ThrowAnswers) {
    Shop_Goods_actor* sg = make_goods(1);
    ASSERT_NE(nullptr, sg);
    // Onto a unit that is not empty: -1 and nothing changes.
    mFI_BkNumtoUtFGTop(0, 0)[2 * 16 + 2] = 0x2000;
    // Only the second layer of unit (3, 3) is filled, so the refusal below shows that a throw
    // looks at the layer it is meant for.
    layer1_[3 * 16 + 3] = 0xFE22;
    EXPECT_EQ(-1, clip()->player_drop_entry_proc(play(), 0x2800, 2, 2, 0, 0));
    EXPECT_EQ(-1, clip()->player_drop_entry_proc(play(), 0x2800, 3, 3, 1, 0));
    // The units of a row run from 0 to 15, so 16 is the first x outside.
    EXPECT_EQ(-1, clip()->player_drop_entry_proc(play(), 0x2800, 16, 3, 0, 0)) << "outside the field";
    EXPECT_EQ(0x2000, at(2, 2));
    EXPECT_EQ(0, locked());
    // A refused throw must not take a slot either, or the count of nine further down would no
    // longer hold.
    for (const aSG_drop& d : sg->drops) EXPECT_EQ(0, d.counter);
    // The second-layer throw clears that unit's stored angle.
    clip()->single_set_angle_y_proc(4, 5, 1, 0x1234);
    // The throw takes x before z, but the angle calls take z before x: (5, 4) here and (4, 5)
    // there are the same unit. Swapping them would read another unit's angle, which is 0 anyway,
    // and the check would prove nothing.
    EXPECT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2800, 5, 4, 1, 0));
    EXPECT_EQ(0, clip()->single_get_angle_y_proc(4, 5, 1));
    // Nine in the air: the tenth is refused without touching its unit.
    for (s32 i = 1; i < aSG_DROP_NUM; i++) ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2800, i, 10, 0, 0));
    // Unit (12, 12) is empty, so the full slots are the only reason to refuse. That answer is 0,
    // while a unit that cannot take the item answers -1.
    EXPECT_EQ(0, clip()->player_drop_entry_proc(play(), 0x2800, 12, 12, 0, 0));
    EXPECT_EQ(0, at(12, 12));
    // Straight down: no vertical start speed.
    for (s32 f = 0; f < 100; f++) frame();
    // The frames just run let the earlier throws land and free their slots. Standing at 3 * 40 +
    // 20 = 140 and 13 * 40 + 20 = 540 leaves the throw no distance to cover across.
    player_->world.position = {140.0f, 0.0f, 540.0f};  // the centre of unit (3, 13)
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2800, 3, 13, 0, 0));
    const aSG_drop* d = nullptr;
    // Looks for the one slot in use, so the test does not rely on which slot the new throw was
    // given.
    for (const aSG_drop& e : sg->drops)
        if (e.counter != 0) d = &e;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ(0.0f, d->speed_y);
}

TEST_F(ShopGoodsTest, SceneEndWritesItemsStillInTheAir) {
    Shop_Goods_actor* sg = make_goods(1);
    ASSERT_NE(nullptr, sg);
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2802, 1, 1, 0, 0));
    // With a wait of 30 this item has not begun to fly after the five frames below, yet it has to
    // be written as well.
    ASSERT_EQ(1, clip()->player_drop_entry_proc(play(), 0x2803, 2, 2, 1, 30));
    for (s32 f = 0; f < 5; f++) frame();
    Actor_delete(&sg->actor);
    // The checks come after one more frame, since the actor's end belongs to the frame that
    // follows the delete.
    frame();
    EXPECT_EQ(0x2802, at(1, 1));
    EXPECT_EQ(0x2803, layer1_[2 * 16 + 2]);
    EXPECT_EQ(nullptr, clip());
    EXPECT_EQ(0, locked());
}

TEST_F(ShopGoodsTest, AnglesAreKeptForTheSecondLayerOnlyAndTheRoomReachesThemThroughTheClip) {
    // The room's own calls must work with an empty clip: reading gives 0 and the write on the next
    // line is dropped.
    EXPECT_EQ(0, aMR_goods_angle_get(7, 8, 1)) << "no goods actor: every angle reads 0";
    aMR_goods_angle_set(7, 8, 1, 0x4000);
    Shop_Goods_actor* sg = make_goods(1);
    ASSERT_NE(nullptr, sg);
    EXPECT_EQ(0, aMR_goods_angle_get(7, 8, 1)) << "nothing was kept without it";
    EXPECT_EQ(0x2000, clip()->single_set_angle_y_proc(7, 8, 1, 0x2000));
    // The call gives back the angle it was handed even for layer 0, where nothing is kept. The
    // return value is therefore no sign that the angle was stored.
    EXPECT_EQ(0x3000, clip()->single_set_angle_y_proc(7, 9, 0, 0x3000));
    EXPECT_EQ(0x2000, aMR_goods_angle_get(7, 8, 1));
    EXPECT_EQ(0, aMR_goods_angle_get(7, 8, 0));
    // The write for layer 0 of this unit must not turn up on its second layer.
    EXPECT_EQ(0, aMR_goods_angle_get(7, 9, 1));
    // Angles are signed, so a negative one has to come back through the clip unchanged.
    aMR_goods_angle_set(7, 8, 1, -5);
    EXPECT_EQ(-5, clip()->single_get_angle_y_proc(7, 8, 1));
    EXPECT_EQ(0, clip()->single_get_angle_y_proc(16, 8, 1));
    clip()->single_set_angle_y_proc(7, 8, 1, 0);
}

// Checks which row an item finds, by the row's first item. The cases take the ends of ranges and
// the gaps between them: 0x2243 belongs to the row starting at 0x223D, and 0x2244 to none.
TEST_F(ShopGoodsTest, TableRowsAreFoundByFirstMatch) {
    struct Case {
        u16 item;
        u16 row_lo;  // 0: no row
    } const cases[] = {
        {0x2000, 0x2000}, {0x20FF, 0x2000}, {0xFE0F, 0xFE0F}, {0xFE10, 0},      {0xFE11, 0xFE11}, {0xFE1B, 0xFE11},
        {0xFE1C, 0},      {0x2645, 0},      {0x2400, 0x2400}, {0x24FF, 0},      {0x223D, 0x223D}, {0x2243, 0x223D},
        {0x2244, 0},      {0x2253, 0x2253}, {0x225B, 0x225B}, {0x2804, 0x2804}, {0x232F, 0x2300}, {0x2A8B, 0x2A46},
        {0x2C5F, 0x2C00}, {0x2513, 0},      {0x251A, 0x251A}, {0x2238, 0x2238}, {0x2B0F, 0x2B0F}, {0x1000, 0},
    };
    for (const Case& k : cases) {
        const aSG_goods_row* r = aSG_FindRow(k.item);
        if (k.row_lo == 0) {
            EXPECT_EQ(nullptr, r) << std::hex << k.item;
        } else {
            ASSERT_NE(nullptr, r) << std::hex << k.item;
            EXPECT_EQ(k.row_lo, r->lo) << std::hex << k.item;
        }
    }
    // Rows that share a model.
    EXPECT_EQ(aSG_FindRow(0xFE0F)->model[0], aSG_FindRow(0xFE15)->model[0]);
    EXPECT_EQ(aSG_FindRow(0x2201)->model[0], aSG_FindRow(0x2240)->model[0]);
    EXPECT_EQ(aSG_FindRow(0x2700)->model[0], aSG_FindRow(0x2400)->model[1]);
    // Row 0x2400 has no model in its first entry, only in its second. Code that uses a row's model
    // as an index has to test for -1 first, as models() does.
    EXPECT_EQ(-1, aSG_FindRow(0x2400)->model[0]);
    // Only the rows that turn by their unit's angle.
    EXPECT_EQ(1, aSG_FindRow(0x2600)->flags & 1);
    EXPECT_EQ(1, aSG_FindRow(0x2B05)->flags & 1);
    EXPECT_EQ(0, aSG_FindRow(0x2800)->flags & 1);
    EXPECT_EQ(0, aSG_FindRow(0x2310)->flags & 1);
}

// What the grid draws, by counting display-list calls of planted models.
TEST_F(ShopGoodsTest, GridDrawsClothingOnlyInHouseRoomsAndSoldOutSignsButNotTheClothingMarker) {
    alignas(8) static Gfx lists[8][1];
    // Each model gets the same single opaque list, so an ordinary item that is drawn counts as
    // exactly one opaque call.
    for (aSG_model& m : models()) m = {{lists[0], nullptr}, {nullptr, nullptr}};
    // Has to follow the loop, which would overwrite it. Two opaque lists and one translucent show
    // that each list present is called.
    aSG_models[aSG_FindRow(0x2203)->model[0]] = {{lists[1], lists[2]}, {lists[3], nullptr}};
    // Calls of the planted lists only (the presets call lists of their own).
    auto calls = [](THA_GA* buf, Gfx* from) {
        s32 n = 0;
        for (Gfx* g = from; g < THA_GA_getHeadPtr(buf); g++) {
            const u64 to = g->w1;
            // Counts a command only if its top byte is 0xDE, a list call, and its address lies
            // within the eight planted lists; the end address itself is outside.
            n += (g->w0 >> 24) == 0xDE && to >= gfx_addr(lists) && to < gfx_addr(lists + 8) ? 1 : 0;
        }
        return n;
    };
    struct Case {
        u16 item;
        s16 mode;
        s32 opa_calls, xlu_calls;
    } const cases[] = {
        {0x2400, 0, 0, 0}, {0x2400, 1, 1, 0}, {0xFE10, 0, 0, 0}, {0xFE0F, 0, 1, 0}, {0xFE1B, 0, 1, 0},
        {0x2203, 0, 2, 1}, {0x1000, 1, 0, 0}, {0xFFFF, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.item) + " mode " + std::to_string(k.mode));
        // A unit holding 0xFFFF draws nothing, as the last case confirms, so the counts come from
        // the one item planted next.
        for (s32 i = 0; i < 256; i++) mFI_BkNumtoUtFGTop(0, 0)[i] = 0xFFFF;
        mFI_BkNumtoUtFGTop(0, 0)[15 * 16 + 0] = k.item;  // the grid's last row, first column
        Shop_Goods_actor* sg = make_goods(k.mode);
        ASSERT_NE(nullptr, sg);
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
        // The positions are taken before the draw, so only the commands it adds are read, not
        // those of earlier cases in the same buffers.
        Gfx* o = THA_GA_getHeadPtr(opa);
        Gfx* x = THA_GA_getHeadPtr(xlu);
        actor_profile_53.draw(&sg->actor, play());
        EXPECT_EQ(k.opa_calls, calls(opa, o));
        EXPECT_EQ(k.xlu_calls, calls(xlu, x));
        // The goods are bracketed by the batch switch in both buffers.
        bool on = false, off = false;
        for (Gfx* g = o; g < THA_GA_getHeadPtr(opa); g++) {
            on |= g->w0 == 0xD5020001;
            // A switch off counts only after a switch on, so the order is checked too. Both must
            // be there even when no item is drawn.
            off |= on && g->w0 == 0xD5020000;
        }
        EXPECT_TRUE(on && off);
        // Each case needs a display with its own mode, so the old one is deleted and given a frame
        // to end before the next is made.
        Actor_delete(&sg->actor);
        frame();
    }
}

// The matrix a draw loads: items on furniture turn by their angle only for
// the rows that turn; fruit keeps angle 0 on any layer.
TEST_F(ShopGoodsTest, ItemsOnFurnitureTurnOnlyForTurningRows) {
    alignas(8) static Gfx lists[1][1];
    for (aSG_model& m : models()) m = {{lists[0], nullptr}, {nullptr, nullptr}};
    Shop_Goods_actor* sg = make_goods(1);
    ASSERT_NE(nullptr, sg);
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    // The bytes of the last matrix loaded into the opaque buffer since `from`.
    auto last_matrix = [&](Gfx* from) {
        const TarnMtx* m = nullptr;
        // Keeps the last match, because other matrices may be loaded before the item's own.
        for (Gfx* g = from; g < THA_GA_getHeadPtr(opa); g++)
            if (g->w0 == 0xDA380003) m = reinterpret_cast<const TarnMtx*>(static_cast<uintptr_t>(g->w1));
        std::vector<u8> out;
        // Copies the bytes, so two draws can be compared later. With no matrix the result is
        // empty; the callers check for that, since two empty results would look like an item that
        // did not turn.
        if (m != nullptr) out.assign(reinterpret_cast<const u8*>(m), reinterpret_cast<const u8*>(m) + sizeof(TarnMtx));
        return out;
    };
    const xyz_t pos = {100.0f, 0.0f, 100.0f};
    auto single = [&](u16 item, s32 layer, s16 angle) {
        Gfx* from = THA_GA_getHeadPtr(opa);
        clip()->single_draw_proc(play(), item, &pos, angle, layer, 0.01f);
        return last_matrix(from);
    };
    struct Case {
        u16 item;
        s32 layer;
        bool turned;
    } const cases[] = {{0x2600, 1, true}, {0x2600, 0, false}, {0x2B03, 1, true}, {0x2800, 1, false},
                       {0x2310, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.item) + " layer " + std::to_string(k.layer));
        const std::vector<u8> straight = single(k.item, k.layer, 0);
        ASSERT_FALSE(straight.empty());
        // 0x4000 is a quarter turn, as a full turn is 0x10000. The same item is drawn straight and
        // turned, and the matrices must differ exactly where the case says so.
        EXPECT_EQ(k.turned, single(k.item, k.layer, 0x4000) != straight);
    }
    // On the grid: the stored angle of the unit turns a carpet on furniture.
    for (s32 i = 0; i < 256; i++) mFI_BkNumtoUtFGTop(0, 0)[i] = 0xFFFF;
    // Row 5, column 6 of the second layer. The floor was filled with 0xFFFF and the rest of this
    // layer is 0, so the last matrix belongs to this item.
    layer1_[5 * 16 + 6] = 0x2600;
    auto grid_draw = [&]() {
        Gfx* from = THA_GA_getHeadPtr(opa);
        actor_profile_53.draw(&sg->actor, play());
        return last_matrix(from);
    };
    clip()->single_set_angle_y_proc(5, 6, 1, 0);
    const std::vector<u8> straight = grid_draw();
    ASSERT_FALSE(straight.empty());
    clip()->single_set_angle_y_proc(5, 6, 1, 0x4000);
    EXPECT_NE(straight, grid_draw());
    // The stored angle is still 0x4000 when the fruit replaces the carpet, so the first fruit draw
    // is with an angle and the second without.
    layer1_[5 * 16 + 6] = 0x2800;
    const std::vector<u8> fruit = grid_draw();
    clip()->single_set_angle_y_proc(5, 6, 1, 0);
    EXPECT_EQ(fruit, grid_draw());
}

}  // namespace

// The models a disc links: the display takes, when it is made, each list
// that starts and ends inside the program's data (the store), and draws the
// sold-out sign with it; a list outside the data or one that never ends is
// left undrawn, and a model the disc does not link keeps its lists.
TEST_F(ShopGoodsTest, TheDisplayTakesTheDiscsListsThatFitAndDrawsTheSoldOutSignWithThem) {
    // A complete list, so its place outside the store is the only reason to refuse it.
    alignas(16) static Gfx outside[1] = {{0xDF000000u, 0}};
    alignas(8) static Gfx kept[1][1];
    const s16 sign = aSG_FindRow(0xFE15)->model[0];
    const s16 first = aSG_FindRow(0x2000)->model[0];
    const s16 last = aSG_FindRow(0x2B0F)->model[0];
    const s16 unended = aSG_FindRow(0x2B00)->model[0];
    const s16 foreign = aSG_FindRow(0x2239)->model[0];
    const s16 unlinked = aSG_FindRow(0x251B)->model[0];
    // The first and the last model are both among the cases, so a loop over the models that misses
    // either end is noticed.
    ASSERT_EQ(0, first);
    ASSERT_EQ(aSG_MODEL_NUM - 1, last);
    // Emptied first so that only the three commands set below are there. From entry 5 on the store
    // is all zeros, with no end command for the unended list to meet.
    std::memset(aSG_model_store, 0, sizeof(aSG_model_store));
    // The list at entry 0 is one command and an end. Those at entries 1 and 4 are an end alone,
    // the shortest list that counts as complete.
    aSG_model_store[0] = {0xE7000000u, 0};
    aSG_model_store[1] = {0xDF000000u, 0};
    aSG_model_store[4] = {0xDF000000u, 0};
    Gfx* const store = aSG_model_store;
    // Each of the four lists in its own place.
    aSG_model_table[sign] = {{store, store + 1}, {nullptr, store + 4}};
    aSG_model_table[first] = {{nullptr, nullptr}, {store + 1, nullptr}};
    aSG_model_table[last] = {{store + 4, nullptr}, {nullptr, nullptr}};
    aSG_model_table[unended] = {{store + 5, nullptr}, {nullptr, nullptr}};
    aSG_model_table[foreign] = {{outside, nullptr}, {nullptr, nullptr}};
    // Planted in the live models and not in the table, so it shows that an empty table entry does
    // not wipe out what a model already has.
    aSG_models[unlinked] = {{kept[0], nullptr}, {nullptr, nullptr}};
    for (s32 i = 0; i < 256; i++) mFI_BkNumtoUtFGTop(0, 0)[i] = 0xFFFF;
    mFI_BkNumtoUtFGTop(0, 0)[3 * 16 + 5] = 0xFE15;
    // The table and the store must be filled before this, because the lists are taken while the
    // display is being made.
    Shop_Goods_actor* sg = make_goods(0);
    ASSERT_NE(nullptr, sg);
    auto lists = [](const aSG_model& m) { return std::vector<Gfx*>{m.opa[0], m.opa[1], m.xlu[0], m.xlu[1]}; };
    // The four places are taken one by one: the gap in the first translucent place stays null and
    // does not shift the list behind it.
    EXPECT_EQ((std::vector<Gfx*>{store, store + 1, nullptr, store + 4}), lists(aSG_models[sign]));
    EXPECT_EQ((std::vector<Gfx*>{nullptr, nullptr, store + 1, nullptr}), lists(aSG_models[first]));
    EXPECT_EQ((std::vector<Gfx*>{store + 4, nullptr, nullptr, nullptr}), lists(aSG_models[last]));
    EXPECT_EQ(nullptr, aSG_models[unended].opa[0]);
    EXPECT_EQ(nullptr, aSG_models[foreign].opa[0]);
    EXPECT_EQ(kept[0], aSG_models[unlinked].opa[0]);
    // The sign on its unit calls the disc's list once.
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    Gfx* from = THA_GA_getHeadPtr(opa);
    actor_profile_53.draw(&sg->actor, play());
    // Counts calls to the start of the store only; the sign's second opaque list starts one entry
    // later and is not included.
    s32 calls = 0;
    for (Gfx* g = from; g < THA_GA_getHeadPtr(opa); g++)
        calls += (g->w0 >> 24) == 0xDE && g->w1 == gfx_addr(aSG_model_store) ? 1 : 0;
    EXPECT_EQ(1, calls);
    // The display ends before the store and the table are wiped, so it never runs on cleared
    // lists.
    Actor_delete(&sg->actor);
    frame();
    std::memset(aSG_model_table, 0, sizeof(aSG_model_table));
    std::memset(aSG_model_store, 0, sizeof(aSG_model_store));
    // Leaves an end command at the start of the otherwise empty store.
    aSG_model_store[0] = {0xDF000000u, 0};
    aSG_models[sign] = aSG_models[first] = aSG_models[last] = aSG_models[unended] = aSG_models[foreign] = {};
}
