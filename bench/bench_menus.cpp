// The menu layer's cost, without a window: a video frame with nothing shown
// (no ImGui frame is made), one frame of the settings page (counters: its
// vertices and draw calls), baking the menu fonts' atlas at start and on a
// scale change, restyling on a scale change, and the minimap: building its
// vertices and decoding its tile atlas after the town's tiles changed. Beside them, in the same run, one
// game frame to weigh them against: the submenu layer's frame with the
// inventory open, resting, on a small play scene.
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"
#include "pc_gfx_backend.h"
#include "pc_gui.h"
#include "pc_gx_vertex.h"
#include "pc_minimap_hooks.h"
#include "pc_port_menus.h"

#include "bench_play_scene.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void nothing_shown(benchmark::State& state) {
    // No window: the layer does not start, as with nothing wanted.
    for (auto _ : state) pc_gui_frame();
}
BENCHMARK(nothing_shown);

struct Context {
    Context() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        for (int k = 0; k < ImGuiKey_COUNT; k++) io.KeyMap[k] = k;
        io.Fonts->AddFontDefault();
        unsigned char* px;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
        gui::build_base_style(&ImGui::GetStyle());
    }
    ~Context() { ImGui::DestroyContext(); }
};

void settings_page(benchmark::State& state) {
    Context ctx;
    gui::MenuReset();
    g_pc_paused = 1;
    gui::MenuOpen();
    gui::MenuSetPage(1);
    gui::SettingsRequestTab(static_cast<s32>(state.range(0)));
    s64 vertices = 0, calls = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        gui::MenuDraw();
        ImGui::Render();
        const ImDrawData* d = ImGui::GetDrawData();
        vertices = d->TotalVtxCount;
        calls = 0;
        for (int i = 0; i < d->CmdListsCount; i++) calls += d->CmdLists[i]->CmdBuffer.Size;
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["draw_calls"] = static_cast<double>(calls);
    g_pc_paused = 0;
}
BENCHMARK(settings_page)->Arg(0)->Arg(2)->Arg(3);

// The menu fonts the build made, baked at a font scale (per cent): 100 at
// start in a 1280 x 720 window, 150 after a change to the cap. Counters: the
// atlas's size.
void font_atlas_build(benchmark::State& state) {
    gui::set_font_dir(PI_MENU_FONT_DIR);
    const float pixels = gui::kFontPixels * static_cast<float>(state.range(0)) / 100.0f;
    int w = 0, h = 0;
    for (auto _ : state) {
        ImFontAtlas atlas;
        if (!gui::load_fonts(&atlas, pixels)) state.SkipWithError("the menu fonts were not found");
        unsigned char* px;
        atlas.GetTexDataAsRGBA32(&px, &w, &h);
        benchmark::DoNotOptimize(px);
    }
    state.counters["atlas_width"] = w;
    state.counters["atlas_height"] = h;
    gui::set_font_dir(nullptr);
}
BENCHMARK(font_atlas_build)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

void restyle_on_scale_change(benchmark::State& state) {
    Context ctx;
    ImGuiStyle base;
    gui::build_base_style(&base);
    float scale = 1.0f;
    for (auto _ : state) {
        ImGuiStyle st = base;
        st.ScaleAllSizes(scale);
        ImGui::GetStyle() = st;
        scale = scale == 1.0f ? 1.5f : 1.0f;
    }
}
BENCHMARK(restyle_on_scale_change);

void minimap_vertices(benchmark::State& state) {
    pc_minimap_reset();
    PCMinimapTown town = {};
    town.player_x = town.player_z = 2000;
    town.house_count = 15;
    for (int i = 0; i < 15; i++) town.houses[i][0] = town.houses[i][1] = 900.0f + 100.0f * static_cast<float>(i);
    pc_minimap_store_town(&town);
    std::vector<PCGfxUIVertex> v(PC_MINIMAP_MAX_VERTICES);
    PCMinimapLayout l;
    pc_minimap_layout(1920, 1080, 0, &l);
    s32 n = 0;
    for (auto _ : state) {
        n = pc_minimap_build(&l, 1.0f, v.data());
        benchmark::DoNotOptimize(v.data());
    }
    state.counters["vertices"] = n;
}
BENCHMARK(minimap_vertices);

void minimap_atlas_decode(benchmark::State& state) {
    std::vector<u8> atlas(256 * 256 * 4);
    for (auto _ : state) {
        for (s32 i = 0; i < PC_MINIMAP_ACRES; i++)
            pc_minimap_decode_tile(pc_minimap_tile_data(i), i & 1, &atlas[((i / 5) * 32 * 256 + (i % 5) * 32) * 4], 1024);
        benchmark::DoNotOptimize(atlas.data());
    }
}
BENCHMARK(minimap_atlas_decode);

using pi_bench::PlayScene;

void game_frame_inventory(benchmark::State& state) {
    PlayScene scene;
    mSM_open_submenu(&scene.play->submenu, mSM_OVL_INVENTORY, 0, 0);
    for (int i = 0; i < 30; i++) scene.frame();  // opened, slid in, resting
    for (auto _ : state) scene.frame();
}
BENCHMARK(game_frame_inventory);

}  // namespace

PI_BENCH_MAIN();
