// The draw stream of the room: rows from the back, each piece's edge, the
// texture-coordinate bracket and the lighthouse model last.
#include "room_fixture.h"
#include "frame/m_gfx_buf.h"
#include "frame/graph.h"
#include "bg_item/bg_item.h"
#include "pc_data_objects.h"

#include <vector>

using namespace room_test;

namespace {

// The tests run the room's draw and read back the commands it appended to the graph's opaque and
// translucent buffers. A head pointer taken just before the draw marks where the new commands
// begin, and each scan stops at the current head. The marks helper reduces a buffer to its edge
// values and bracket switches, so one expected sequence can be compared with both buffers. The
// remaining tests ask the lookup functions directly for edges, bracket use and leaf icons.
class RoomDraw : public RoomFixture {
protected:
    // The edge and bracket commands of a list since `start`.
    std::vector<u64> marks(const Gfx* start, THA_GA* buf) {
        std::vector<u64> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) {
            const u32 w0 = (u32)(g->w0);
            if (w0 == 0xCE000000u) out.push_back(g->w1);
            // The low bit tells opening from closing: 0xD5020001 becomes 0xD501 and 0xD5020000
            // becomes 0xD500. Both lie far above the edge values expected here, so one vector can
            // hold both kinds.
            if ((w0 & 0xFFFF0000u) == 0xD5020000u) out.push_back(0xD500 | (w0 & 1));
        }
        return out;
    }
};

// A list holding just the end command is enough, because the test recognises a model by its
// address in the call.
Gfx model_a[1] = {{static_cast<u64>(0xDF000000u), 0}};
Gfx model_b[1] = {{static_cast<u64>(0xDF000000u), 0}};

}  // namespace

TEST_F(RoomDraw, RowsFromTheBackWithEdgesAndTheLighthouseLast) {
    set_row(65, 4);
    set_row(1046, 4);
    set_row(1068, 4);
    aMR_profile_part_table[1068].model_xlu = model_a;
    aMR_profile_part_table[ONE].model_xlu = model_b;
    aMR_RefreshProfiles(-1);
    put(ONE, 2, 3);
    put(65, 8, 3);
    put(1046, 5, 5);
    put(1068, 4, 1);
    put(ONE, 6, 12);
    make_room();
    Graph* g = play()->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    THA_GA* xlu = gfx_buf_translucent(g);
    const Gfx* o0 = THA_GA_getHeadPtr(opa);
    const Gfx* x0 = THA_GA_getHeadPtr(xlu);
    My_Room_Actor_draw(&room_actor_->actor, play());
    // The pair 0xD501, 0xD500 belongs to piece 1046 and the 11 to piece 65. The pair comes first
    // because row 5 is drawn before row 3.
    const std::vector<u64> want = {127, 127, 127, 0xD501, 0xD500, 127, 11, 144, 127, 127, 144};
    EXPECT_EQ(marks(o0, opa), want);
    EXPECT_EQ(marks(x0, xlu), want);
    // The translucent models in draw order: the row-12 piece, the row-3
    // piece, then the lighthouse.
    std::vector<u64> models;
    for (const Gfx* p = x0; p < THA_GA_getHeadPtr(xlu); p++)
        if ((u32)p->w0 == 0xDE000000u && (p->w1 == gfx_addr(model_a) || p->w1 == gfx_addr(model_b)))
            models.push_back(p->w1);
    const std::vector<u64> order = {gfx_addr(model_b), gfx_addr(model_b), gfx_addr(model_a)};
    EXPECT_EQ(models, order);
}

TEST_F(RoomDraw, AlphaEdgesAndSelkorIndices) {
    struct Case {
        s32 index, edge;
    };
    // Neighbouring indices pin the limits: 1036 and 1043 give 96, while 1035 and 1044 give 127.
    const Case cases[] = {{65, 11},  {288, 11},  {290, 11},  {291, 127}, {931, 250}, {932, 250}, {1035, 127},
                          {1036, 96}, {1043, 96}, {1044, 127}, {1244, 20}, {1289, 164}, {1299, 196}, {0, 127}};
    for (const Case& c : cases) EXPECT_EQ(aMR_GetAlphaEdge(c.index), c.edge) << c.index;
    // The refused indices are direct neighbours of accepted ones: 1045 lies below 1046, 1198 above
    // 1197, and 1246 and 1250 enclose 1247 to 1249.
    for (s32 i : {1046, 1197, 1247, 1248, 1249}) EXPECT_TRUE(aMR_DrawSelkorMode(i)) << i;
    for (s32 i : {1045, 1198, 1246, 1250}) EXPECT_FALSE(aMR_DrawSelkorMode(i)) << i;
}

TEST_F(RoomDraw, TheLeafIsDrawnOnceWhenAsked) {
    static Gfx leaf_a[1] = {{static_cast<u64>(0xDF000000u), 0}};
    static Gfx leaf_b[1] = {{static_cast<u64>(0xDF000000u), 0}};
    // The icon table outlives the test, so its pointers are put back at the end. An ASSERT failing
    // in between would return early and skip that.
    Gfx* const kept[2] = {aMR_icon_display_data[0][0], aMR_icon_display_data[0][1]};
    aMR_icon_display_data[0][0] = leaf_a;
    aMR_icon_display_data[0][1] = leaf_b;
    make_room();
    const xyz_t at = {100, 0, 100};
    EXPECT_EQ(aMR_SetLeaf(&at, 0.5f), 1);
    // A second request is refused while the first waits. The draw clears leaf_show, after which
    // the same request returns 1 again.
    EXPECT_EQ(aMR_SetLeaf(&at, 0.5f), 0);
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    const Gfx* o0 = THA_GA_getHeadPtr(opa);
    My_Room_Actor_draw(&room_actor_->actor, play());
    s32 calls = 0;
    for (const Gfx* p = o0; p < THA_GA_getHeadPtr(opa); p++)
        if ((u32)p->w0 == 0xDE000000u && p->w1 == gfx_addr(aMR_IconNo2Gfx1(0))) calls++;
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(room_actor_->leaf_show, 0);
    EXPECT_EQ(aMR_SetLeaf(&at, 0.5f), 1);
    aMR_icon_display_data[0][0] = kept[0];
    aMR_icon_display_data[0][1] = kept[1];
}

// A picked-up piece's leaf shows the shelf's handheld model of its kind:
// the leaf, or the clay figure, the cloth with the umbrella's shape, the
// umbrella, the bone or the diary, each a registered model of the disc.
TEST_F(RoomDraw, EachLeafIconIsTheShelfsModelOfItsKind) {
    struct Case {
        u16 item;
        // The two columns index different tables and may differ: icon 2 takes entry 30 of
        // mode_DL_table but entry 41 of vtx_DL_table, which icon 3 uses too.
        s32 icon, first, second;
    } cases[] = {{0x1000, 0, 10, 10}, {0x15B0, 1, 16, 16}, {0x17AB, 1, 16, 16}, {0x17AC, 2, 30, 41},
                 {0x1BC7, 2, 30, 41}, {0x1D48, 3, 41, 41}, {0x1F8F, 4, 50, 50}, {0x313C, 5, 51, 51},
                 {0x317C, 0, 10, 10}, {0x2201, 0, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const s32 icon = aMR_ItemNo2IconNo(c.item);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(aMR_IconNo2Gfx1(icon), mode_DL_table[c.first]);
        EXPECT_EQ(aMR_IconNo2Gfx2(icon), vtx_DL_table[c.second]);
        EXPECT_TRUE(pc_data_object_find(aMR_IconNo2Gfx1(icon), sizeof(Gfx), nullptr));
        EXPECT_TRUE(pc_data_object_find(aMR_IconNo2Gfx2(icon), sizeof(Gfx), nullptr));
    }
}
