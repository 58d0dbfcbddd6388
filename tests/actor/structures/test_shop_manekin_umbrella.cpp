// The shop's mannequins and umbrella stand: the entries they build from the
// room's grid, their collisions, the bare look of a sold piece of clothing
// and the ten-frame shrink of a sold umbrella; the draw of an umbrella with
// no stand model.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/structures/ac_shop_manekin.h"
#include "actor/structures/ac_shop_umbrella.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/THA_GA.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"

#include <cstring>
#include <vector>

// The clothing textures of the disc's resources 2 (textures) and 1
// (palettes), filled with the clothing index so each load shows its source.
namespace design_res {
extern std::vector<u8> res1, res2;
// The clothing test fills both vectors before it sets this and empties them after clearing it, so
// no load is served from an empty vector.
extern bool active;
}  // namespace design_res

using namespace actor_test;

namespace {

// A stand reads the room's grid when it is created, so a test fills grid() first and calls make()
// after that. From then on it acts through the stand's clip, as a sale would, steps time with
// frames() and looks at the entries in the actor. The collisions are checked through the global
// table, which points into those entries.
class ShopStandTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Empties the table of moving collisions here and again after the test, so slots from one
        // test do not show up in the next.
        mCoBG_InitMoveBgData();
        // A room of 2 x 1 blocks: the stands work on the block they stand in.
        field_ = std::make_unique<terrain_test::FieldBuilder>(2, 1);
        field_->id(0x3001);
    }
    void TearDown() override {
        PlayFixture::TearDown();
        field_.reset();
        mCoBG_InitMoveBgData();
    }
    // Returns the 256 units of a block, with unit (ux, uz) at index uz * 16 + ux.
    Item_no* grid(s32 bx) { return mFI_BkNumtoUtFGTop(bx, 0); }
    // The position picks the block: blocks are 16 * 40 = 640 wide, so x 100 lies in block 0 and x
    // 700 in block 1.
    Actor* make(s16 profile, f32 x) {
        return Actor_info_make_actor(info(), play(), profile, x, 0, 100.0f, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1);
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) Actor_info_call_actor(play(), info());
    }
    // The frame after the delete request lets the actor system finish the removal. The checks for
    // a null clip and freed collision slots depend on it, and the actor's pointer must not be used
    // afterwards.
    void remove(Actor* a) {
        Actor_delete(a);
        frames(1);
    }
    // Read from the slot on each call, because the slot becomes null when the actor is removed.
    Shop_Manekin_clip* mclip() { return static_cast<Shop_Manekin_clip*>(CLIP(CLIP_SHOP_MANEKIN)); }
    Shop_Umbrella_clip* uclip() { return static_cast<Shop_Umbrella_clip*>(CLIP(CLIP_SHOP_UMBRELLA)); }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

// Of the five items placed in block 1, three give a mannequin: two pieces of clothing and the
// sold-out marker. 0x24FE is still accepted and 0x24FF is not.
TEST_F(ShopStandTest, MannequinsStandOnClothingUnitsAndABareOneOnTheSoldOutMarker) {
    grid(1)[2 * 16 + 5] = 0x2410;
    grid(1)[1 * 16 + 9] = 0xFE10;   // sold before the room was entered
    grid(1)[3 * 16 + 0] = 0x24FE;
    grid(1)[3 * 16 + 1] = 0x24FF;   // not clothing for a mannequin
    grid(1)[4 * 16 + 1] = 0x2204;   // an umbrella
    grid(0)[5 * 16 + 5] = 0x2400;   // another block
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(make(aSM_PROFILE_ID, 700.0f));
    ASSERT_NE(nullptr, sm);
    EXPECT_EQ(1, sm->block_x);
    EXPECT_EQ(0, sm->block_z);
    ASSERT_EQ(3, sm->count);
    // Entries follow the grid row by row, so unit (9, 1) comes before (5, 2) whatever the order of
    // writing. The marker 0xFE10 gives an entry with item 0x2400 that is bare from the start.
    struct Want {
        s32 ux, uz;
        u16 item;
        s32 naked;
    } const want[] = {{9, 1, 0x2400, 1}, {5, 2, 0x2410, 0}, {0, 3, 0x24FE, 0}};
    for (s32 i = 0; i < 3; i++) {
        const aSM_manekin& e = sm->entries[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(want[i].ux, e.ux);
        EXPECT_EQ(want[i].uz, e.uz);
        EXPECT_EQ(want[i].item, e.item);
        EXPECT_EQ(want[i].naked, e.naked);
        // The middle of a 40-wide unit, counted from the block's edge at 640. Unit (9, 1) gives
        // 640 + 360 + 20 = 1020 and z 60.
        EXPECT_FLOAT_EQ(640.0f + want[i].ux * 40.0f + 20.0f, e.pos.x);
        EXPECT_FLOAT_EQ(want[i].uz * 40.0f + 20.0f, e.pos.z);
        ASSERT_GE(e.move_bg_idx, 0);
        const mCoBG_MoveBg* bg = mCoBG_Idx2RegistPointer(e.move_bg_idx);
        // The table holds a pointer to the entry's own data and no copy, so the slot has to be
        // released before the actor goes away.
        ASSERT_EQ(&e.move_bg, bg);
        for (s32 s = 0; s < 4; s++) EXPECT_FLOAT_EQ(16.0f, bg->size[s]);
        // Textures in the shared blocks, the bare look in their last pieces.
        EXPECT_EQ(sm->tex_block + i * aSM_TEX_SIZE, e.tex);
        EXPECT_EQ(sm->pal_block + i * aSM_PAL_SIZE, e.pal);
    }
    // The blocks hold one piece more than there are mannequins; with three of them the bare look
    // is piece 3.
    EXPECT_EQ(sm->tex_block + 3 * aSM_TEX_SIZE, sm->naked_tex);
    EXPECT_EQ(sm->pal_block + 3 * aSM_PAL_SIZE, sm->naked_pal);

    // Selling strips the mannequin of that unit (any block's unit numbers);
    // the clothing comes back on request; a unit without one changes nothing.
    ASSERT_NE(nullptr, mclip());
    mclip()->change2naked_proc(16 + 5, 2);
    EXPECT_EQ(1, sm->entries[1].naked);
    mclip()->naked2cloth_proc(5, 2);
    EXPECT_EQ(0, sm->entries[1].naked);
    mclip()->naked2cloth_proc(9, 1);
    EXPECT_EQ(0, sm->entries[0].naked);
    // All three are dressed at this point, so a wrongly stripped one would show.
    mclip()->change2naked_proc(4, 4);
    for (s32 i = 0; i < 3; i++) EXPECT_EQ(0, sm->entries[i].naked);

    // Copied now, since the entries are gone after the removal.
    const s32 slots[3] = {sm->entries[0].move_bg_idx, sm->entries[1].move_bg_idx, sm->entries[2].move_bg_idx};
    remove(&sm->actor);
    EXPECT_EQ(nullptr, mclip());
    for (s32 s : slots) EXPECT_EQ(nullptr, mCoBG_Idx2RegistPointer(s));
}

// Block 0 is left empty. The clip still exists, and its procedures must cope with a count of 0.
TEST_F(ShopStandTest, ABlockWithoutClothingHasNoMannequinsButStillAClip) {
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(make(aSM_PROFILE_ID, 100.0f));
    ASSERT_NE(nullptr, sm);
    EXPECT_EQ(0, sm->count);
    ASSERT_NE(nullptr, mclip());
    mclip()->change2naked_proc(3, 3);  // nothing to strip
    mclip()->dma_again_proc();
}

// Items 0x2204 to 0x222B count as umbrellas, 0x222C no longer does. The sold marker 0xFE18 gives
// no entry here, unlike the mannequins' marker, so three entries remain.
TEST_F(ShopStandTest, SoldUmbrellaShrinksInTenFramesThenLosesItsCollision) {
    grid(0)[1 * 16 + 2] = 0x2204;
    grid(0)[1 * 16 + 3] = 0x222B;  // an umbrella without a stand model
    grid(0)[6 * 16 + 0] = 0x2210;
    grid(0)[6 * 16 + 1] = 0x222C;  // not an umbrella
    grid(0)[7 * 16 + 1] = 0xFE18;  // sold before
    auto* su = reinterpret_cast<Shop_Umbrella_actor*>(make(aShopUmbrella_PROFILE_ID, 100.0f));
    ASSERT_NE(nullptr, su);
    ASSERT_EQ(3, su->count);
    // The index is the item minus 0x2204: 0x222B gives 39 and 0x2210 gives 12.
    const s32 idx[3] = {0, 0x222B - 0x2204, 0x0C};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_EQ(idx[i], su->entries[i].index);
        EXPECT_EQ(aShopUmbrella_PROC_WAIT, su->entries[i].process);
        EXPECT_FLOAT_EQ(0.01f, su->entries[i].scale);
        const mCoBG_MoveBg* bg = mCoBG_Idx2RegistPointer(su->entries[i].move_bg_idx);
        ASSERT_EQ(&su->entries[i].move_bg, bg);
        for (s32 s = 0; s < 4; s++) EXPECT_FLOAT_EQ(13.0f, bg->size[s]);
    }
    EXPECT_EQ(0, su->entries[2].ux);
    EXPECT_EQ(6, su->entries[2].uz);

    ASSERT_NE(nullptr, uclip());
    uclip()->delete_umbrella_proc(2 + 32, 1 + 16);  // unit numbers are taken modulo the block
    // Kept for the check after the tenth frame, when this slot must be empty.
    const s32 slot = su->entries[0].move_bg_idx;
    // Each frame takes 0.001 off the scale of 0.01. After the ninth 0.001 is left, and the tenth
    // ends the shrinking and releases the collision.
    for (s32 f = 1; f <= 10; f++) {
        frames(1);
        SCOPED_TRACE(f);
        if (f < 10) {
            EXPECT_EQ(aShopUmbrella_PROC_DELETE, su->entries[0].process);
            EXPECT_NEAR(0.01f - 0.001f * f, su->entries[0].scale, 1e-6f);
            EXPECT_EQ(&su->entries[0].move_bg, mCoBG_Idx2RegistPointer(slot)) << "collision kept while it shrinks";
        }
        // The other two must not shrink along with the sold one.
        EXPECT_FLOAT_EQ(0.01f, su->entries[1].scale);
        EXPECT_FLOAT_EQ(0.01f, su->entries[2].scale);
    }
    EXPECT_EQ(aShopUmbrella_PROC_NONE, su->entries[0].process);
    EXPECT_EQ(nullptr, mCoBG_Idx2RegistPointer(slot));
    frames(1);
    EXPECT_EQ(0.0f, su->entries[0].scale);
    EXPECT_EQ(3, su->count) << "the gone umbrella keeps its entry";

    // The first entry is left out, as its slot was already released when it finished shrinking.
    const s32 slots[2] = {su->entries[1].move_bg_idx, su->entries[2].move_bg_idx};
    remove(&su->actor);
    EXPECT_EQ(nullptr, uclip());
    for (s32 s : slots) EXPECT_EQ(nullptr, mCoBG_Idx2RegistPointer(s));
}

// The items lie on both sides of the limit: 0x2223 has index 31 and is drawn, 0x2224 has index 32
// and is not. Umbrellas without a model still get an entry and a collision.
TEST_F(ShopStandTest, UmbrellaPastTheStandModelsDrawsNothingButKeepsItsCollision) {
    // Each umbrella's own two lists, none of them another's.
    for (s32 i = 0; i < aShopUmbrella_MODEL_NUM; i++) {
        EXPECT_NE(aShopUmbrella_model[i][0], aShopUmbrella_model[i][1]);
        if (i > 0) {
            EXPECT_NE(aShopUmbrella_model[i][0], aShopUmbrella_model[i - 1][0]);
        }
    }
    struct Case {
        u16 item;
        bool drawn;
    } const cases[] = {{0x2204, true}, {0x2223, true}, {0x2224, false}, {0x222B, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.item);
        // Removes the umbrella of the case before, so the actor finds exactly one.
        for (s32 i = 0; i < 256; i++) grid(0)[i] = 0;
        grid(0)[3 * 16 + 3] = k.item;
        auto* su = reinterpret_cast<Shop_Umbrella_actor*>(make(aShopUmbrella_PROFILE_ID, 100.0f));
        ASSERT_NE(nullptr, su);
        ASSERT_EQ(1, su->count);
        EXPECT_GE(su->entries[0].move_bg_idx, 0);
        THA_GA* opa = gfx_buf_opaque(play()->game.graph);
        THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
        // The commands between this head and the one after the draw are those of this single draw.
        Gfx* const opa_before = THA_GA_getHeadPtr(opa);
        Gfx* const xlu_before = THA_GA_getHeadPtr(xlu);
        // Called directly and not through a frame, so nothing else writes to the two buffers in
        // between.
        actor_profile_128.draw(&su->actor, play());
        EXPECT_EQ(k.drawn, THA_GA_getHeadPtr(opa) != opa_before);
        EXPECT_EQ(k.drawn, THA_GA_getHeadPtr(xlu) != xlu_before);
        // Its own two lists, each in its pass.
        const s32 index = k.item - 0x2204;
        // Counts the commands that call this umbrella's list for the given pass. The index is
        // tested before the table is read, because the items without a model would reach past its
        // end.
        auto calls = [&](THA_GA* buf, Gfx* from, s32 pass) {
            s32 n = 0;
            for (Gfx* g = from; g < THA_GA_getHeadPtr(buf); g++)
                n += g->w0 == 0xDE000000 && index < aShopUmbrella_MODEL_NUM &&
                             g->w1 == gfx_addr(aShopUmbrella_model[index][pass])
                         ? 1
                         : 0;
            return n;
        };
        // Drawn where it stands: the matrix's whole-unit translation.
        for (Gfx* g = opa_before; g < THA_GA_getHeadPtr(opa); g++) {
            if (g->w0 != 0xDA380003) continue;
            const TarnMtx* m = reinterpret_cast<const TarnMtx*>(static_cast<uintptr_t>(g->w1));
            // The upper half of word 6 is the whole part of x, that of word 7 the whole part of z.
            // The umbrella stands on unit (3, 3), so both are 3 * 40 + 20 = 140.
            EXPECT_EQ(140, static_cast<s16>(m->m[6] >> 16));
            EXPECT_EQ(140, static_cast<s16>(m->m[7] >> 16));
        }
        EXPECT_EQ(k.drawn ? 1 : 0, calls(opa, opa_before, 0));
        EXPECT_EQ(k.drawn ? 1 : 0, calls(xlu, xlu_before, 1));
        remove(&su->actor);
    }
}

// Every texture byte is the clothing index and every palette byte is 255 minus it, so a loaded
// piece tells where it came from and a mix-up of the two shows. The bare look therefore reads 255
// in its texture and 0 in its palette.
TEST_F(ShopStandTest, EachMannequinLoadsItsClothingAndTheBareLookIsIndex255) {
    design_res::res2.assign(256 * aSM_TEX_SIZE, 0);
    design_res::res1.assign(256 * aSM_PAL_SIZE, 0);
    for (s32 c = 0; c < 256; c++) {
        std::memset(&design_res::res2[c * aSM_TEX_SIZE], c, aSM_TEX_SIZE);
        std::memset(&design_res::res1[c * aSM_PAL_SIZE], 255 - c, aSM_PAL_SIZE);
    }
    // Set before the actor is made, because its creation already loads the textures.
    design_res::active = true;
    grid(0)[1 * 16 + 1] = 0x2437;
    grid(0)[1 * 16 + 2] = 0xFE10;
    grid(0)[1 * 16 + 3] = 0x24FE;
    auto* sm = reinterpret_cast<Shop_Manekin_actor*>(make(aSM_PROFILE_ID, 100.0f));
    ASSERT_NE(nullptr, sm);
    ASSERT_EQ(3, sm->count);
    // The low byte of the item is the index: 0x2437 loads 0x37. The sold-out marker stands as
    // 0x2400 and loads 0.
    const u8 cloth[3] = {0x37, 0x00, 0xFE};
    for (s32 i = 0; i < 3; i++) {
        EXPECT_EQ(cloth[i], sm->entries[i].tex[0]) << i;
        // The last byte shows that the piece was loaded over its full length.
        EXPECT_EQ(cloth[i], sm->entries[i].tex[aSM_TEX_SIZE - 1]) << i;
        EXPECT_EQ(255 - cloth[i], sm->entries[i].pal[aSM_PAL_SIZE - 1]) << i;
    }
    EXPECT_EQ(255, sm->naked_tex[0]);
    EXPECT_EQ(0, sm->naked_pal[0]);
    // Loaded again on request (after the banks were reloaded).
    std::memset(sm->entries[0].tex, 0xAA, aSM_TEX_SIZE);
    // Overwritten with a value that neither source holds at this place, so the check passes only
    // if the piece is loaded again.
    std::memset(sm->naked_tex, 0xAA, aSM_TEX_SIZE);
    mclip()->dma_again_proc();
    EXPECT_EQ(0x37, sm->entries[0].tex[5]);
    EXPECT_EQ(255, sm->naked_tex[5]);
    // The draw below is compared by address alone, so the contents are no longer needed.
    design_res::active = false;
    design_res::res1.clear();
    design_res::res2.clear();

    // The draw gives each mannequin its own texture, the bare one the bare look.
    const Gfx* const model = aSM_manekin_model;
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    Gfx* from = THA_GA_getHeadPtr(opa);
    actor_profile_50.draw(&sm->actor, play());
    std::vector<u64> seg8, seg9;
    s32 models = 0;
    // Picks the texture and palette addresses out of the draw's commands in order, so position i
    // in each vector belongs to mannequin i.
    for (Gfx* g = from; g < THA_GA_getHeadPtr(opa); g++) {
        if (g->w0 == 0xDB060020) seg8.push_back(g->w1);
        if (g->w0 == 0xDB060024) seg9.push_back(g->w1);
        models += g->w0 == 0xDE000000 && g->w1 == gfx_addr(model) ? 1 : 0;
    }
    EXPECT_EQ(3, models);
    // The middle mannequin is the sold one, so the shared bare texture stands in its place, not
    // the one loaded for its own entry.
    const std::vector<u64> want8 = {gfx_addr(sm->entries[0].tex), gfx_addr(sm->naked_tex),
                                    gfx_addr(sm->entries[2].tex)};
    const std::vector<u64> want9 = {gfx_addr(sm->entries[0].pal), gfx_addr(sm->naked_pal),
                                    gfx_addr(sm->entries[2].pal)};
    EXPECT_EQ(want8, seg8);
    EXPECT_EQ(want9, seg9);
}

}  // namespace
