// The fishing tourney's stand on the structure bench: the ground each
// variant raises, what it draws (palette, model, shadow of its variant),
// its marker item, and its life with the player's block, which takes the
// record's clip with it.
#include "../structures/building_rig.h"

#include "actor/field_actors/ac_turi.h"
#include "actor/structures/ac_structure_data.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "pc_settings.h"

#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

// The stand's unit. SetUp puts the player in block 1, 1, which the life test treats as the stand's
// own block.
constexpr s32 kUx = 20, kUz = 20;

struct Unit {
    s16 dx, dz;
    struct mCoBG_unit_offset record;
};
// The first two arguments are the distance from home and the rest fill the record; the 100 is the
// same for every unit.
#define U(dx, dz, c, a, b, d, e, sl) {dx, dz, {100, {c, a, b, d, e}, sl}}

std::vector<bIT_shadow_data> g_shadow_copies;
void record_shadow(Game_play*, const bIT_shadow_data* d, s32 mode) {
    // The data is copied by value so that a test can still read it after the draw has returned.
    g_shadow_copies.push_back(*d);
    EXPECT_EQ(mode, 0);
}


class TuriStand : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        // The setting is global and outlives the fixture, so it is saved here and put back in
        // TearDown. It is off during a test unless the test turns it on, so that the block check
        // counts.
        seamless_ = g_pc_settings.seamless_blocks;
        g_pc_settings.seamless_blocks = 0;
        items_ = {};
        items_.draw_shadow = record_shadow;
        CLIP(CLIP_BG_ITEM) = &items_;
        g_shadow_copies.clear();
    }
    void TearDown() override {
        // items_ dies with the fixture, so the global clip table must stop pointing at it.
        CLIP(CLIP_BG_ITEM) = nullptr;
        CLIP(CLIP_TURI) = nullptr;
        g_pc_settings.seamless_blocks = seamless_;
        BuildingBench::TearDown();
    }
    Structure_actor* stand(s32 variant) {
        Structure_actor* s = build(variant == 0 ? aTUR_ITEM_L : aTUR_ITEM_R, kUx, kUz);
        EXPECT_NE(s, nullptr);
        return s;
    }
    bIT_clip items_{};
    s32 seamless_ = 0;
};

// Both words have to match in one command: the first word alone would also accept another model or
// palette.
bool has(const std::vector<Gfx>& list, u64 w0, u64 w1) {
    for (const Gfx& g : list) {
        if (g.w0 == w0 && g.w1 == w1) return true;
    }
    return false;
}

}  // namespace

// The 3 x 3 grid row by row from home z - 40, each variant passing over its
// two corners.
TEST_F(TuriStand, EachVariantRaisesItsOwnUnits) {
    // The stand raises 7 of the 9 units, and their order is compared too. The left one passes over
    // (-40, -40) and (40, 40), the right one over (40, -40) and (-40, 40).
    const std::vector<Unit> left = {
        U(0, -40, 10, 0, 10, 10, 10, 1),   U(40, -40, 10, 10, 10, 10, 0, 1), U(-40, 0, 10, 0, 10, 10, 10, 1),
        U(0, 0, 10, 10, 10, 10, 10, 0),    U(40, 0, 10, 10, 10, 0, 10, 1),   U(-40, 40, 10, 10, 0, 10, 10, 1),
        U(0, 40, 10, 10, 10, 0, 10, 1),
    };
    const std::vector<Unit> right = {
        U(-40, -40, 10, 0, 10, 10, 10, 1), U(0, -40, 10, 10, 10, 10, 0, 1), U(-40, 0, 10, 10, 0, 10, 10, 1),
        U(0, 0, 10, 10, 10, 10, 10, 0),    U(40, 0, 10, 10, 10, 10, 0, 1),  U(0, 40, 10, 10, 0, 10, 10, 1),
        U(40, 40, 10, 10, 10, 0, 10, 1),
    };
    const std::vector<Unit>* want[2] = {&left, &right};
    for (s32 v = 0; v < 2; v++) {
        SCOPED_TRACE(v);
        // The recorder is emptied so that index 0 is the first unit of this variant's stand.
        rec().clear();
        Structure_actor* s = stand(v);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->actor.id, aTUR_PROFILE);
        EXPECT_EQ(s->ivalue2, v);
        EXPECT_EQ(s->ivalue1, 78 + v) << "palette: item number - 22506";
        const xyz_t home = s->actor.home.position;
        // A fatal check, since the loop below indexes the recorded offsets by the expected count.
        ASSERT_EQ(rec().offsets.size(), want[v]->size());
        for (size_t i = 0; i < want[v]->size(); i++) {
            SCOPED_TRACE(i);
            const Unit& u = (*want[v])[i];
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.x, home.x + u.dx);
            EXPECT_FLOAT_EQ(rec().offsets[i].pos.z, home.z + u.dz);
            EXPECT_EQ(rec().offsets[i].value, aSTR_unit_offset_value(&u.record));
            EXPECT_EQ(rec().offsets[i].file, "src/actor/ac_turi_move");
        }
        move(s);
        EXPECT_EQ(item_at(kUx, kUz), aTUR_DOOR_ITEM);
        Actor_info_delete(info(), &s->actor, play());
    }
}
#undef U

TEST_F(TuriStand, DrawsItsVariantsModelPaletteAndShadow) {
    Gfx* const model[2] = {obj_e_turi_l_modelT, obj_e_turi_r_modelT};
    Gfx* const shadow[2] = {obj_e_turi_l_shadowT_model, obj_e_turi_r_shadowT_model};
    Vtx* const vertices[2] = {obj_e_turi_l_shadow_v, obj_e_turi_r_shadow_v};
    for (s32 season : {0, 3}) {
        common_data.time.season = static_cast<u8>(season);
        for (s32 v = 0; v < 2; v++) {
            SCOPED_TRACE(testing::Message() << "season " << season << " variant " << v);
            g_shadow_copies.clear();
            Structure_actor* s = stand(v);
            ASSERT_NE(s, nullptr);
            move(s);
            Graph* g = play()->game.graph;
            // The buffer's head is kept before the draw so that records() covers only what this
            // draw appended.
            const Gfx* start = THA_GA_getHeadPtr(gfx_buf_opaque(g));
            s->actor.draw(&s->actor, play());
            const std::vector<Gfx> opa = records(start, gfx_buf_opaque(g));
            // Season 3 takes the second palette set and season 0 the first; the right stand in
            // season 3 reads entry [1][79].
            const u16* pal = aSTR_palette_data[season == 3 ? 1 : 0][78 + v];
            EXPECT_TRUE(has(opa, 0xDB060020u, gfx_addr(pal))) << "the palette in segment 8";
            EXPECT_TRUE(has(opa, 0xDE000000u, gfx_addr(model[v])));
            EXPECT_FALSE(has(opa, 0xDE000000u, gfx_addr(model[1 - v])));
            ASSERT_EQ(g_shadow_copies.size(), 1u);
            EXPECT_EQ(g_shadow_copies[0].dl, shadow[v]);
            EXPECT_EQ(g_shadow_copies[0].vtx, vertices[v]);
            EXPECT_EQ(g_shadow_copies[0].vtx_num, 6);
            EXPECT_FLOAT_EQ(g_shadow_copies[0].shift_factor, 60.0f);
            // One flag for each of the six shadow vertices; 0, 3 and 5 have theirs set.
            const u8 flags[6] = {1, 0, 0, 1, 0, 1};
            for (s32 i = 0; i < 6; i++) EXPECT_EQ(g_shadow_copies[0].shift_flags[i], flags[i]) << i;
            Actor_info_delete(info(), &s->actor, play());
        }
    }
    common_data.time.season = 0;
    // A shadow list that runs past its object, or no bg-item clip: no
    // shadow is asked for.
    const Gfx end = shadow[0][0];
    // Every slot up to aSTR_MODEL_ROOM gets a command that does not end a list, so a search for
    // the end finds none within the object's room.
    for (s32 i = 0; i < aSTR_MODEL_ROOM; i++) shadow[0][i] = Gfx{0xE7000000ull, 0};
    g_shadow_copies.clear();
    Structure_actor* s = stand(0);
    ASSERT_NE(s, nullptr);
    move(s);
    s->actor.draw(&s->actor, play());
    EXPECT_TRUE(g_shadow_copies.empty());
    // Only the first command was saved, so the other slots go back to zero. With the list whole
    // again, the next draw can leave the shadow out only because the clip is gone.
    for (s32 i = 0; i < aSTR_MODEL_ROOM; i++) shadow[0][i] = Gfx{};
    shadow[0][0] = end;
    CLIP(CLIP_BG_ITEM) = nullptr;
    s->actor.draw(&s->actor, play());
    EXPECT_TRUE(g_shadow_copies.empty());
    Actor_info_delete(info(), &s->actor, play());
}

// The stand keeps itself in the player's block or while the field scrolls
// seamlessly; once it goes, the record's clip goes with it.
TEST_F(TuriStand, LivesWithThePlayersBlockAndTakesItsClip) {
    // No clip may exist beforehand, or the check after the first move would prove nothing about
    // the stand.
    EXPECT_EQ(aTRC_clip(), nullptr);
    Structure_actor* s = stand(1);
    ASSERT_NE(s, nullptr);
    move(s);
    EXPECT_NE(aTRC_clip(), nullptr);
    move(s);
    ASSERT_NE(s->actor.move, nullptr) << "stays in its own block";
    // Being outside the block is tried with the seamless setting on and then off, so the two moves
    // differ only in the setting that kept the stand.
    play()->block_table.block_x = 2;
    g_pc_settings.seamless_blocks = 1;
    move(s);
    ASSERT_NE(s->actor.move, nullptr) << "a seamless scroll keeps it";
    g_pc_settings.seamless_blocks = 0;
    move(s);
    EXPECT_EQ(s->actor.move, nullptr) << "gone once the player is in the next block";
    // The cleared move pointer only marks the stand as gone; the clip is checked after the actor
    // has been removed.
    Actor_info_delete(info(), &s->actor, play());
    EXPECT_EQ(aTRC_clip(), nullptr);
}
