// The radio, the reserved sites and the windmill on the structure bench:
// the radio's beat, its life bound to the player's block, reading a site
// from the front, the sites' messages and free strings, and the windmill's
// inert stand.
#include "building_rig.h"

#include "actor/structures/ac_radio.h"
#include "actor/structures/ac_windmill.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "pc_settings.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

// Builds the small structures on the bench, steps them with move() and reads the outcome from
// recorders. An effect clip holding record_effect adds each effect to the shared notes, from which
// the radio test works out the beat frames. The sites are judged by the talk they choose, and the
// windmill by the ground offsets the rig has recorded. Tests that walk many items delete each
// actor before building the next on the same unit.
struct Note {
    s32 kind;
    xyz_t pos;
    s16 angle;
    u16 item;
    s16 arg0;
};
std::vector<Note> notes;
// Keeps the fields the radio test compares and drops the third argument, the game and the last
// one.
void record_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16 item, s16 arg0, s16) {
    notes.push_back({kind, pos, angle, item, arg0});
}

class SmallStructures : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        notes.clear();
        effects_ = {};
        effects_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effects_;
        // Unit 20 lies in block 1 when a block is 16 units wide, so the player starts in the
        // structure's block. The radio needs this, as it goes when the blocks differ.
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
    }
    void TearDown() override {
        // The clip points at a member of this fixture and has to be taken out before the fixture
        // is gone.
        CLIP(CLIP_EFFECT) = nullptr;
        BuildingBench::TearDown();
    }
    Effect_clip effects_;
};

TEST_F(SmallStructures, RadioBeatsEvery36FramesFromThe37th) {
    Structure_actor* s = build(aRAD_ITEM, 20, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.id, aRAD_PROFILE);
    std::vector<s32> at;
    // Runs to frame 37 + 72 = 109, just long enough for the third beat.
    for (s32 frame = 1; frame <= 37 + 36 * 2; frame++) {
        // A frame counts as a beat when the list of notes grew during its move.
        const size_t before = notes.size();
        move(s);
        if (notes.size() != before) at.push_back(frame);
    }
    EXPECT_EQ(at, (std::vector<s32>{37, 73, 109}));
    EXPECT_EQ(item_at(20, 20), aRAD_DOOR_ITEM);
    ASSERT_FALSE(notes.empty());
    const xyz_t p = s->actor.world.position;
    EXPECT_EQ(notes[0].kind, aRAD_NOTE_EFFECT);
    EXPECT_FLOAT_EQ(notes[0].pos.x, p.x + 2.0f);
    EXPECT_FLOAT_EQ(notes[0].pos.z, p.z - 10.0f);
    EXPECT_EQ(notes[0].angle, 0x6000);
    EXPECT_EQ(notes[0].item, aRAD_ITEM);
    EXPECT_EQ(notes[0].arg0, 1);
}

TEST_F(SmallStructures, RadioGoesWhenThePlayerLeavesItsBlock) {
    Structure_actor* s = build(aRAD_ITEM, 20, 20);
    ASSERT_NE(s, nullptr);
    move(s);
    EXPECT_NE(s->actor.move, nullptr);
    const s32 seamless = g_pc_settings.seamless_blocks;
    // The global setting is turned off for the one move and then put back, so that later tests do
    // not inherit it.
    g_pc_settings.seamless_blocks = 0;
    play()->block_table.block_x = 2;
    move(s);
    g_pc_settings.seamless_blocks = seamless;
    // A cleared move pointer is the sign that the radio has asked to be deleted.
    EXPECT_EQ(s->actor.move, nullptr);
}

TEST(ReservedSites, MessagesByKind) {
    // The kind is the item less 0x5810. Kinds 0 to 20 give 11053 + kind, so 7 gives 11060. Kinds
    // 82 to 96 give 10530 + kind, so 82 gives 10612. Kinds 66 and 97 have messages of their own,
    // 11074 and 11075.
    const struct {
        s32 kind, msg;
    } cases[] = {{0, 11053}, {6, 11059}, {7, 11060}, {8, 11061}, {20, 11073}, {66, 11074},
                 {82, 10612}, {96, 10626}, {97, 11075}};
    for (const auto& c : cases) EXPECT_EQ(aRSV_message(c.kind), c.msg) << c.kind;
}

TEST_F(SmallStructures, SiteIsReadOnlyFromTheFront) {
    Structure_actor* s = build(aRSV_ITEM + 7, 20, 20);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->actor.id, aRSV_PROFILE);
    EXPECT_EQ(s->ivalue2, 7);
    move(s);
    EXPECT_EQ(item_at(20, 20), aRSV_DOOR_ITEM);
    const xyz_t w = s->actor.world.position;
    // The angle limit is exclusive: 8191 reads, while 8192, an eighth of a 65536 turn, does not. A
    // dz of 0 still counts as the front, but -1 does not, even at angle 0.
    const struct {
        f32 dx, dz;   // player from the site
        s16 angle;    // direction from the site to the player
        bool reads;
    } cases[] = {
        {0.0f, 30.0f, 0, true},      {0.0f, 30.0f, 8191, true},    {0.0f, 30.0f, -8191, true},
        {0.0f, 30.0f, 8192, false},  {0.0f, 30.0f, -8192, false},  {-30.0f, 0.0f, 0, true},
        {0.0f, -1.0f, 0, false},     {0.0f, -30.0f, -32768, false},
    };
    Player_actor* p = player({w.x, w.y, w.z});
    aRSV_set_shop_item(0x2A03);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " " << c.dz << " " << c.angle);
        p->actor.world.position.x = w.x + c.dx;
        p->actor.world.position.z = w.z + c.dz;
        // The player faces the site, so that a request is taken.
        p->actor.shape_info.rot.y = search_position_angleY(&p->actor.world.position, &w);
        // Set by hand, so a row can pair a position with an angle that does not belong to it, as
        // the one 30 to the side at angle 0 does.
        s->actor.player_angle_y = c.angle;
        EXPECT_EQ(aRSV_player_reads(&s->actor, &p->actor), c.reads ? 1 : 0);
        // The same row is run through the whole move with A pressed, so the rule and the talk it
        // leads to are checked against each other.
        play()->game.pads[0].pressed.button = BUTTON_A;
        move(s);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(chosen_talk(&s->actor), c.reads ? 11060 : -1);
    }
}

TEST_F(SmallStructures, EveryReservedItemMakesASite) {
    std::vector<u16> items;
    // Three runs of items share the profile: 21 from 0x5810, the single 0x5852 and 16 from 0x5862,
    // which makes 38 sites.
    for (u16 i = 0x5810; i <= 0x5824; i++) items.push_back(i);
    items.push_back(0x5852);
    for (u16 i = 0x5862; i <= 0x5871; i++) items.push_back(i);
    for (u16 item : items) {
        Structure_actor* s = build(item, 20, 20);
        ASSERT_NE(s, nullptr) << std::hex << item;
        EXPECT_EQ(s->actor.id, aRSV_PROFILE);
        EXPECT_EQ(s->ivalue2, item - 0x5810);
        Actor_info_delete(info(), &s->actor, play());
    }
}

TEST_F(SmallStructures, WindmillStandsInertAndFlattensItsGroundWhenItGoes) {
    for (u16 k = 0; k < aWIN_KINDS; k++) {
        SCOPED_TRACE(k);
        // Emptied for each kind, so that the nine offsets counted below come from this windmill
        // alone.
        rec().clear();
        Structure_actor* s = build((u16)(aWIN_ITEM + k), 20, 20);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.id, aWIN_PROFILE);
        for (s32 i = 0; i < 3; i++) move(s);
        EXPECT_EQ(item_at(20, 20), aWIN_DOOR_ITEM + k);
        s->actor.draw(&s->actor, play());
        // Standing, moving and drawing must leave the ground alone; the offsets are written when
        // the actor is deleted.
        EXPECT_TRUE(rec().offsets.empty());
        Actor_info_delete(info(), &s->actor, play());
        ASSERT_EQ(rec().offsets.size(), 9u);
        const xyz_t home = centre(20, 20);
        const struct mCoBG_unit_offset flat = {100, {0, 0, 0, 0, 0}, 0};
        // The nine units run along x first, then z, 40 apart around the centre. For i = 5 the
        // offset is x -40 + 80 = +40 and z -40 + 40 = 0.
        for (s32 i = 0; i < 9; i++) {
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x - 40.0f + 40.0f * (i % 3));
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z - 40.0f + 40.0f * (i / 3));
            EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&flat));
        }
    }
    // 0x5841 is just past the windmill items 0x583C to 0x5840, and falls back to the first door
    // item.
    EXPECT_EQ(aWIN_door_item(0x5841), aWIN_DOOR_ITEM);
}

}  // namespace

namespace {

// Every item of the kinds built here is made, as its own profile.
TEST_F(SmallStructures, ItemsMakeTheirProfiles) {
    const struct {
        u16 first, last;
        s16 profile;
    } rows[] = {
        {0x5810, 0x5824, 63},  {0x582C, 0x582C, 125}, {0x5832, 0x5832, 148}, {0x5833, 0x5833, 154},
        {0x583C, 0x5840, 169}, {0x5842, 0x5842, 172}, {0x5843, 0x5843, 173}, {0x5844, 0x5844, 175},
        {0x584B, 0x584C, 188}, {0x5852, 0x5852, 63},  {0x5853, 0x5861, 258}, {0x5862, 0x5871, 63},
    };
    // Both ends of a range are included, so a single item is written with first equal to last.
    for (const auto& r : rows) {
        for (u32 item = r.first; item <= r.last; item++) {
            SCOPED_TRACE(item);
            Structure_actor* s = build((u16)item, 20, 20);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->actor.id, r.profile);
            EXPECT_EQ(s->actor.fg_name, item);
            Actor_info_delete(info(), &s->actor, play());
        }
    }
}

}  // namespace
