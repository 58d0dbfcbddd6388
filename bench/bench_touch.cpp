// Full touch's cost, without a window: one frame of the touch HUD with every
// kind of icon (64 icons and the tool strip; counters: vertices and the heap
// allocations a frame makes, which should be none), and the upright layout's
// far-view block list asked by several drawers in a frame (it is built once
// and copied after). Beside them, in the same run, one game frame to weigh
// them against: the submenu layer's frame with the inventory open, resting,
// on a small play scene.
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "submenu/m_submenu.h"
#include "menus/pc_touch_full.h"
#include "pc_touch_world_hooks.h"
#include "pc_gui.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/vi.h"

#include "bench_play_scene.h"
#include "bench_heap_count.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstring>
#include <memory>
#include <vector>


namespace gui {
void DrawIcon(ImDrawList* dl, const PCTouchHudIcon& icon, float W, float H, float m);
}

namespace {

struct Context {
    Context() {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->AddFontDefault();
        unsigned char* px;
        int w, h;
        io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    }
    ~Context() { ImGui::DestroyContext(); }
};

// Every icon kind and picture: kinds 0-20 (20 with each key glyph), the held
// tool with each glyph, plain and gold, filling the HUD's 64.
s32 all_icons(PCTouchHudIcon* icons) {
    s32 n = 0;
    auto add = [&](s32 kind, s32 glyph, s32 gold) {
        PCTouchHudIcon& ic = icons[n];
        ic = {};
        ic.kind = kind;
        ic.glyph = glyph;
        ic.gold = gold;
        ic.label = "OK";
        ic.pressed = n % 5 == 0;
        ic.lit = n % 7 == 0;
        ic.x = (0.5f + static_cast<f32>(n % 11)) / 11.0f;
        ic.y = (0.5f + static_cast<f32>(n / 11)) / 6.0f;
        ic.radius = 0.045f;
        n++;
    };
    for (s32 k = 0; k <= 19; k++) add(k, k >= 7 && k <= 9 ? k - 6 : 0, 0);
    for (s32 g = 0; g <= 6; g++) add(20, g, 0);
    for (s32 g = 0; g <= 12; g++) add(7, g, 0);
    for (s32 g = 0; g <= 12 && n < PC_HUD_CAPACITY; g++) add(8, g, 1);
    while (n < PC_HUD_CAPACITY) add(9, n % 12, n % 2);
    return n;
}

void touch_hud_all_icons(benchmark::State& state) {
    Context ctx;
    static PCTouchHudIcon icons[PC_HUD_CAPACITY];
    const s32 n = all_icons(icons);
    s64 vertices = 0;
    u64 allocations = 0;
    for (auto _ : state) {
        g_heap_calls = 0;
        g_count_heap = true;
        ImGui::NewFrame();
        ImDrawList* dl = ImGui::GetBackgroundDrawList();
        for (s32 i = 0; i < n; i++) gui::DrawIcon(dl, icons[i], 1280.0f, 720.0f, 720.0f);
        ImGui::Render();
        g_count_heap = false;
        allocations = g_heap_calls;
        vertices = ImGui::GetDrawData()->TotalVtxCount;
    }
    state.counters["icons"] = static_cast<double>(n);
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(touch_hud_all_icons)->Unit(benchmark::kMicrosecond);

// A town seen from above around the player, every block there.
const f32 kTopDown[16] = {1.0f / 2000, 0, 0, 0, 0, 0, 0, 0, 0, -1.0f / 2000, 0, 0, -0.8f, 0.2f, 0, 1.0f};
int s_play;

void upright_blocks(benchmark::State& state) {
    static PCTouchWorld w = *pc_touch_world_real();
    w.field_id = []() -> u32 { return 0; };
    w.player = [](Game_play*, PCTouchPlayerState* p) {
        *p = {1600.0f, 0.0f, 2240.0f, 0, 7, 0, 0};
        return true;
    };
    w.view_proj = [](Game_play*) -> const f32* { return kTopDown; };
    w.block_of = [](f32 x, f32 z, s32* bx, s32* bz) {
        *bx = static_cast<s32>(x / 640.0f);
        *bz = static_cast<s32>(z / 640.0f);
        return true;
    };
    w.block_exists = [](s32, s32) { return true; };
    w.block_base = [](s32 bx, s32 bz, f32* x, f32* z, f32* h) {
        *x = 640.0f * static_cast<f32>(bx);
        *z = 640.0f * static_cast<f32>(bz);
        *h = 0.0f;
        return true;
    };
    pc_touch_world_set(&w);
    const PCSettings saved = g_pc_settings;
    const s32 sw = g_pc_window_w, sh = g_pc_window_h;
    g_pc_settings.touch_controls = 2;
    g_pc_window_w = 720;
    g_pc_window_h = 1280;
    const s32 callers = static_cast<s32>(state.range(0));
    s32 x[48], z[48], blocks = 0;
    for (auto _ : state) {
        pc_frame_counter++;
        for (s32 c = 0; c < callers; c++) blocks = pc_portrait_view_blocks(reinterpret_cast<Game_play*>(&s_play), x, z, 48);
        benchmark::DoNotOptimize(x);
    }
    state.counters["blocks"] = static_cast<double>(blocks);
    pc_touch_world_set(nullptr);
    g_pc_settings = saved;
    g_pc_window_w = sw;
    g_pc_window_h = sh;
}
BENCHMARK(upright_blocks)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

using pi_bench::PlayScene;

void game_frame_inventory(benchmark::State& state) {
    PlayScene scene;
    mSM_open_submenu(&scene.play->submenu, mSM_OVL_INVENTORY, 0, 0);
    for (int i = 0; i < 30; i++) scene.frame();  // opened, slid in, resting
    for (auto _ : state) scene.frame();
}
BENCHMARK(game_frame_inventory)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
