// Lights: the node pool, the per-draw light set's bytes for tables of
// lights, and the commands that load a set.
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "graphics/sys_matrix.h"
#include "play_scene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Drives the light code against small in-memory command lists, with no scene. SetUp builds an
// empty light list and four empty command lists over the fixture's own buffers. A test then links
// lights into global_, gets a set with Global_light_read, fills it with LightsN_list_check and,
// where commands matter, emits it with LightsN_disp and LightsN_disp_BG. The set must be taken
// before it is filled, and filled before it is emitted.
class Lights : public ::testing::Test {
protected:
    // Also called by hand in the middle of a test to start over with no lights and empty lists.
    // The memset has to come first, since it would wipe the list pointers that THA_GA_ct stores.
    void SetUp() override {
        std::memset(&graph_, 0, sizeof(graph_));
        THA_GA_ct(&graph_.polygon_opaque_thaga, opaque_, sizeof(opaque_));
        THA_GA_ct(&graph_.polygon_translucent_thaga, xlu_, sizeof(xlu_));
        THA_GA_ct(&graph_.bg_opaque_thaga, bg_, sizeof(bg_));
        THA_GA_ct(&graph_.bg_translucent_thaga, bg_xlu_, sizeof(bg_xlu_));
        Global_light_ct(&global_);
    }
    // Copies the commands between start and the list's current head. start has to be the buffer
    // that this list was constructed over, otherwise the two pointers do not form a range.
    std::vector<Gfx> written(THA_GA* list, Gfx* start) {
        return std::vector<Gfx>(start, THA_GA_getHeadPtr(list));
    }
    Graph graph_;
    Gfx opaque_[64];
    Gfx xlu_[64];
    Gfx bg_[64];
    Gfx bg_xlu_[64];
    Global_light global_;
};

TEST_F(Lights, SceneDefaults) {
    EXPECT_EQ(global_.list, nullptr);
    EXPECT_EQ(global_.ambient_color[0], 80);
    EXPECT_EQ(global_.fog_near, 996);
    EXPECT_EQ(global_.fog_far, 1600);
}

TEST_F(Lights, LightSetBytesForATableOfLights) {
    const xyz_t actor = {0.0f, 0.0f, 0.0f};
    // One row gives a light and the set expected from it. With num 0 the later fields are not
    // compared, and kq is compared for positional rows only.
    struct Case {
        const char* what;
        Light_data light;
        bool positional;
        s32 num;
        u8 col0;
        s32 dir_or_pos[3];
        u8 kq;
    };
    Light_data dir, near, at_radius, zero, on_top, p100, p1000, p200;
    Light_diffuse_ct(&dir, 10, -20, 30, 1, 2, 3);
    // The factor is 1 - (50/100)², so red becomes 200 * 0.75 = 150. The direction is the offset
    // scaled to length 120: 50 * 120/50 = 120.
    Light_point_ct(&near, 50, 0, 0, 200, 100, 40, 100);       // distance 50 of 100: f = 0.75
    Light_point_ct(&at_radius, 100, 0, 0, 200, 100, 40, 100);  // exactly at the radius
    Light_point_ct(&zero, 10, 0, 0, 200, 100, 40, 0);
    Light_point_ct(&on_top, 0, 0, 0, 8, 9, 10, 100);           // distance below 1: scale 120
    // For this and the next two lights k is 4500000 / radius², held within 20 to 255 and cut to a
    // whole number.
    Light_point_ct(&p100, 1, 2, 3, 5, 6, 7, 100);              // k 450 -> 255
    Light_point_ct(&p1000, 1, 2, 3, 5, 6, 7, 1000);            // k 4.5 -> 20
    Light_point_ct(&p200, 1, 2, 3, 5, 6, 7, 200);              // k 112.5 -> 112
    const Case cases[] = {
        {"directional", dir, false, 1, 1, {10, -20, 30}, 0},
        {"point within reach", near, false, 1, 150, {120, 0, 0}, 0},
        {"point at its radius", at_radius, false, 0, 0, {0, 0, 0}, 0},
        {"radius 0", zero, false, 0, 0, {0, 0, 0}, 0},
        {"radius 0 positional", zero, true, 0, 0, {0, 0, 0}, 0},
        {"point on the actor", on_top, false, 1, 8, {0, 0, 0}, 0},
        {"positional r 100", p100, true, 1, 5, {1, 2, 3}, 255},
        {"positional r 1000", p1000, true, 1, 5, {1, 2, 3}, 20},
        {"positional r 200", p200, true, 1, 5, {1, 2, 3}, 112},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs an empty light list, or lights of earlier rows would be counted in num.
        // It also gives back the room that earlier sets took.
        SetUp();
        Light_data light = c.light;
        Global_light_list_new(nullptr, &global_, &light);
        LightsN* set = Global_light_read(&global_, &graph_);
        ASSERT_NE(set, nullptr);
        // The last argument chooses the form: with a position, point lights become directions seen
        // from there; with null they stay positional.
        LightsN_list_check(set, global_.list, c.positional ? nullptr : &actor);
        ASSERT_EQ(set->num, c.num);
        EXPECT_EQ(set->ambient.col[0], 80);
        EXPECT_EQ(set->ambient.colc[2], 80);
        if (c.num == 0) continue;
        // Looks at the slot as raw bytes because both forms share it: bytes 8 to 10 are a signed
        // direction in one, while bytes 8 to 13 are three s16 coordinates in the other.
        const u8* e = reinterpret_cast<const u8*>(&set->lights[0]);
        EXPECT_EQ(e[0], c.col0);
        EXPECT_EQ(e[4], c.col0);
        if (c.positional) {
            EXPECT_EQ(e[3], 8);
            EXPECT_EQ(e[7], 255);
            s16 pos[3];
            std::memcpy(pos, e + 8, 6);
            EXPECT_EQ(pos[0], c.dir_or_pos[0]);
            EXPECT_EQ(pos[2], c.dir_or_pos[2]);
            EXPECT_EQ(e[14], c.kq);
        } else {
            EXPECT_EQ((s8)e[8], c.dir_or_pos[0]);
            EXPECT_EQ((s8)e[9], c.dir_or_pos[1]);
            EXPECT_EQ((s8)e[10], c.dir_or_pos[2]);
        }
    }
    // Nearer than 1 the direction keeps the scale 120 (not 120 / distance).
    SetUp();
    Light_data close;
    Light_point_ct(&close, 1, 0, 0, 200, 100, 40, 100);
    Global_light_list_new(nullptr, &global_, &close);
    LightsN* set = Global_light_read(&global_, &graph_);
    ASSERT_NE(set, nullptr);
    const xyz_t half = {0.5f, 0.0f, 0.0f};
    LightsN_list_check(set, global_.list, &half);
    ASSERT_EQ(set->num, 1);
    // The offset is 1 - 0.5 = 0.5, and 0.5 * 120 = 60. Dividing by the distance would have given
    // 120.
    EXPECT_EQ((s8)reinterpret_cast<const u8*>(&set->lights[0])[8], 60);
}

TEST_F(Lights, OnlyTheSevenNewestLightsAreUsed) {
    Light_data lights[8];
    for (int i = 0; i < 8; i++) {
        // The red value i + 1 serves as a tag, so the checks can tell which light landed in which
        // slot: 8 down to 2, with 1 left out.
        Light_diffuse_ct(&lights[i], 0, 1, 0, (u8)(i + 1), 0, 0);
        Global_light_list_new(nullptr, &global_, &lights[i]);
    }
    LightsN* set = Global_light_read(&global_, &graph_);
    LightsN_list_check(set, global_.list, nullptr);
    ASSERT_EQ(set->num, 7);
    EXPECT_EQ(set->lights[0].col[0], 8) << "newest first";
    EXPECT_EQ(set->lights[6].col[0], 2) << "the oldest is dropped";
}

TEST_F(Lights, LoadCommandsOfASet) {
    Light_data a, b;
    Light_diffuse_ct(&a, 1, 0, 0, 1, 1, 1);
    Light_diffuse_ct(&b, 0, 1, 0, 2, 2, 2);
    Global_light_list_new(nullptr, &global_, &a);
    Global_light_list_new(nullptr, &global_, &b);
    LightsN* set = Global_light_read(&global_, &graph_);
    LightsN_list_check(set, global_.list, nullptr);
    LightsN_disp(set, &graph_);
    LightsN_disp_BG(set, &graph_);
    for (THA_GA* list : {&graph_.polygon_opaque_thaga, &graph_.polygon_translucent_thaga, &graph_.bg_opaque_thaga}) {
        Gfx* start = list == &graph_.polygon_opaque_thaga ? opaque_
                     : list == &graph_.polygon_translucent_thaga ? xlu_
                                                                 : bg_;
        const std::vector<Gfx> cmds = written(list, start);
        // One count command, two lights and the ambient light. The set takes its room from the
        // opaque list too, yet adds no command there.
        ASSERT_EQ(cmds.size(), 4u);
        EXPECT_EQ(cmds[0].w0, 0xDB020000u);
        // 24 for each light, so 2 * 24; the ambient light is not counted.
        EXPECT_EQ(cmds[0].w1, 48u);
        EXPECT_EQ(cmds[1].w0, 0xDC08060Au);
        EXPECT_EQ(cmds[1].w1, gfx_addr(&set->lights[0]));
        EXPECT_EQ(cmds[2].w0, 0xDC08090Au);
        EXPECT_EQ(cmds[3].w0, 0xDC080C0Au);
        // The ambient light is loaded into the slot right after the last light, so its command
        // word depends on how many lights the set has.
        EXPECT_EQ(cmds[3].w1, gfx_addr(&set->ambient));
    }
    const std::vector<Gfx> bg_xlu = written(&graph_.bg_translucent_thaga, bg_xlu_);
    ASSERT_EQ(bg_xlu.size(), 3u) << "no count command in the background translucent list";
    EXPECT_EQ(bg_xlu[0].w0, 0xDC08060Au);
}

TEST_F(Lights, WithoutRoomNoSetIsWritten) {
    // Rebuilds the opaque list with only 64 bytes, too few for a set. The calls below must then
    // accept a null set and write nothing.
    THA_GA_ct(&graph_.polygon_opaque_thaga, opaque_, 64);
    EXPECT_EQ(Global_light_read(&global_, &graph_), nullptr);
    LightsN_list_check(nullptr, global_.list, nullptr);
    LightsN_disp(nullptr, &graph_);
    EXPECT_EQ(THA_GA_getHeadPtr(&graph_.polygon_translucent_thaga), xlu_);
}

TEST_F(Lights, PoolSearchesOnFromTheLastFreedNode) {
    Light_data data;
    Light_diffuse_ct(&data, 0, 0, 0, 0, 0, 0);
    Light_list* nodes[LIGHT_LIST_BUF_NUM];
    for (int i = 0; i < LIGHT_LIST_BUF_NUM; i++) {
        nodes[i] = Global_light_list_new(nullptr, &global_, &data);
        ASSERT_NE(nodes[i], nullptr);
    }
    EXPECT_EQ(Global_light_list_new(nullptr, &global_, &data), nullptr) << "pool full";
    Global_light_list_delete(&global_, nodes[10]);
    // Freeing 31 after 10 is what the test turns on: a search from the start of the pool would
    // hand out 10 first.
    Global_light_list_delete(&global_, nodes[31]);
    EXPECT_EQ(Global_light_list_new(nullptr, &global_, &data), nodes[31]);
    EXPECT_EQ(Global_light_list_new(nullptr, &global_, &data), nodes[10]) << "wraps from 31 to 0";
    // Unlinking keeps the list whole.
    Global_light_list_delete(&global_, nodes[5]);
    int count = 0;
    for (Light_list* n = global_.list; n != nullptr; n = n->next) {
        EXPECT_NE(n, nodes[5]);
        // Checks the back links too, as a delete that mends only next would still pass the count.
        if (n->next != nullptr) { EXPECT_EQ(n->next->prev, n); }
        count++;
    }
    EXPECT_EQ(count, LIGHT_LIST_BUF_NUM - 1);
}

// Drawing the sprites takes a whole play state, so this fixture opens a scene first and then
// empties the light list inside it.
class GlowLights : public play_scene::PlaySceneTest {
protected:
    void SetUp() override {
        open_scene(1 << 20, 1 << 16);
        Global_light_ct(&play()->global_light);
    }
    void TearDown() override { close_scene(); }
};

TEST_F(GlowLights, OnlyGlowingPointLightsOfTheGlowKindAreDrawnAsSprites) {
    Light_data glowing, dull, plain;
    Light_point_ct(&glowing, 100, 200, -300, 10, 20, 30, 100);
    // Set after Light_point_ct, which makes a plain point light.
    glowing.type = LIGHT_TYPE_POINT_GLOW;
    glowing.lights.point.glow = 1;
    Light_point_ct(&dull, 0, 0, 0, 1, 1, 1, 50);
    dull.type = LIGHT_TYPE_POINT_GLOW;
    dull.lights.point.glow = 0;
    Light_point_ct(&plain, 0, 0, 0, 1, 1, 1, 50);
    plain.lights.point.glow = 1;  // a plain point light never glows
    // The glowing light goes in between the other two, so a light has to be skipped on either side
    // of it in the list.
    for (Light_data* l : {&plain, &glowing, &dull}) Global_light_list_new(play(), &play()->global_light, l);
    MtxF identity;
    MtxF_clear(&identity);
    Matrix_put(&identity);

    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    // Taken right before the draw, so commands already in the list are left out of cmds.
    Gfx* start = THA_GA_getHeadPtr(xlu);
    Light_list_point_draw(play());
    const std::vector<Gfx> cmds(start, THA_GA_getHeadPtr(xlu));
    ASSERT_GE(cmds.size(), 6u);
    // The set-up ends with the two mode commands and the glow set-up model,
    // then exactly one sprite: its colour at alpha 50, its matrix, its model.
    const Gfx* tail = &cmds[cmds.size() - 6];
    EXPECT_EQ(tail[0].w0, 0xE3001A01u);
    EXPECT_EQ(tail[0].w1, 32u);
    EXPECT_EQ(tail[1].w0, 0xE3001801u);
    EXPECT_EQ(tail[1].w1, 0u);
    EXPECT_EQ(tail[2].w0, 0xDE000000u);
    EXPECT_EQ(tail[2].w1, gfx_addr(point_light_init_model));
    EXPECT_EQ(tail[3].w0, 0xFA000000u);
    // The light's colour 10, 20, 30 in hex, followed by alpha 50 (0x32).
    EXPECT_EQ(tail[3].w1, 0x0A141E32u);
    // An ASSERT, because the second word is used as a matrix pointer just below and must not be
    // followed if this is some other command.
    ASSERT_EQ(tail[4].w0, 0xDA380003u);
    MtxF m;
    Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>((uintptr_t)tail[4].w1), &m);
    // 100 * 100 * 0.0000026 = 0.026 on each diagonal entry; a light of radius 50 would get a
    // quarter of that.
    for (int i = 0; i < 3; i++) EXPECT_NEAR(m.mf[i][i], 100.0f * 100.0f * 0.0000026f, 1e-4f) << "radius squared scale";
    // Row 3 holds the translation, which is the light's own position.
    EXPECT_NEAR(m.mf[3][0], 100.0f, 0.01f);
    EXPECT_NEAR(m.mf[3][1], 200.0f, 0.01f);
    EXPECT_NEAR(m.mf[3][2], -300.0f, 0.01f);
    EXPECT_EQ(tail[5].w0, 0xDE000000u);
    EXPECT_EQ(tail[5].w1, gfx_addr(point_light_model));
}

}  // namespace
