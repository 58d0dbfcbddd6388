// Commands per second of the display-list walk on a large synthetic frame
// (objects that set segments, call a shared material list, load a matrix and
// vertices and draw triangles), against a plain loop that only reads the
// same commands in the same order: the parsing limit. Draws go to a table
// back end that records each batch's primitive and size.
#include "../tests/static/libvinery/dl_encode.h"

#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "sdk/gx.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <vector>

// Times the display-list walker on lists built in memory, with a back end that only takes notes.
// Frame lays out the records and knows how many a walk executes, read_commands follows the same
// records as a baseline, and Setup installs the recording table for as long as a walk benchmark
// runs. Each benchmark reports executed commands as items, so their rates can be set side by side.
// The last benchmark walks a list without vertices or triangles to isolate control flow.
extern s32 g_pc_skip_draw;

namespace {

using namespace dlenc;

struct Batch {
    s32 prim;
    s32 count;
};
// Global because the back end's callbacks are plain functions with no context argument to carry a
// list.
std::vector<Batch> s_batches;

void record_draw(s32 prim, const PCGXVertex* v, s32 count, u32) {
    benchmark::DoNotOptimize(v);
    s_batches.push_back({prim, count});
}
s32 record_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void*, u64) {
    tex->width = static_cast<u32>(w);
    tex->height = static_cast<u32>(h);
    tex->format = static_cast<u32>(fmt);
    // Any non-null handle will do as no real texture is made; that is also why the free callback
    // has nothing to release.
    tex->backend = tex;
    return 1;
}
void record_tex_free(PCGfxTexture*) {}
void record_clear(s32, s32, const f32*, f32) {}

PCGfxBackend make_table() {
    PCGfxBackend t{};
    t.draw_gx = record_draw;
    t.tex_image = record_tex_image;
    t.tex_free = record_tex_free;
    t.clear = record_clear;
    return t;
}

// One frame: a root list calling `objects` object lists.
struct Frame {
    // The records hold raw addresses into these three vectors, so none may be resized once the
    // constructor is done, and a copied Frame would still point into the original.
    std::vector<Gfx> recs;
    std::vector<ListVtx> verts;
    std::vector<FixedMtx> mtx;
    Gfx* root = nullptr;
    size_t commands = 0;  // records the walk executes per frame

    explicit Frame(int objects) {
        // Counts the records pushed per object below, its end included. Adding or removing one
        // means changing this, or the command rate will be wrong.
        const int per_object = 12;
        const int material_len = 5;
        recs.reserve(static_cast<size_t>(objects) * (per_object + 1) + material_len + 4);
        verts.resize(8);
        for (int i = 0; i < 8; i++) {
            verts[i] = vertex(static_cast<s16>(i * 10), static_cast<s16>((i & 1) * 10), -50, 0, 0, 200, 100, 50, 255);
        }
        mtx.assign(1, fixed_identity());

        const size_t material = recs.size();
        recs.push_back(prim_color(255, 128, 64, 255));
        recs.push_back(env_color(10, 20, 30, 40));
        recs.push_back(geometry_mode(0, 0x4 | 0x400));
        recs.push_back(othermode_l(3, 29, 0x00552078));
        recs.push_back(end());

        std::vector<size_t> object_start;
        for (int o = 0; o < objects; o++) {
            // Starts are kept as indices while recs grows; they become pointers only after the
            // last push.
            object_start.push_back(recs.size());
            recs.push_back(segment(6, verts.data()));
            recs.push_back(call_addr(0));  // patched to the material below
            recs.push_back(matrix(mtx.data(), MTX_LOAD | MTX_NOPUSH));
            // Segment 6, offset 0: this resolves through the segment record at the top of the
            // object, which must therefore come first.
            recs.push_back(vtx_addr(0x06000000, 8, 0));
            recs.push_back(tri2(0, 1, 2, 2, 1, 3));
            recs.push_back(tri2(2, 3, 4, 4, 3, 5));
            recs.push_back(tri2(4, 5, 6, 6, 5, 7));
            recs.push_back(tri1(0, 2, 4));
            recs.push_back(cmd(G_RDPPIPESYNC));
            recs.push_back(noop());
            recs.push_back(spnoop());
            recs.push_back(end());
        }
        const size_t root_start = recs.size();
        for (int o = 0; o < objects; o++) recs.push_back(call(nullptr));
        recs.push_back(end());

        Gfx* base = recs.data();
        for (int o = 0; o < objects; o++) {
            // The material call is the second record of each object, hence the + 1. All objects
            // share the one material list.
            base[object_start[o] + 1] = call(base + material);
            base[root_start + o] = call(base + object_start[o]);
        }
        root = base + root_start;
        // Per object: its 12 records, the root's call and the 5 material records, plus one final
        // end for the root. 2000 objects make 36,001 commands.
        commands = static_cast<size_t>(objects) * (per_object + 1 + material_len) + 1;
    }
};

// The parsing limit: fetch every record in walk order, follow calls and
// ends, and do nothing else.
u64 read_commands(const Gfx* p) {
    const Gfx* stack[DL_STACK_SIZE];
    int depth = 0;
    u64 sum = 0;
    for (;;) {
        const u64 w0 = p->w0;
        const u64 w1 = p->w1;
        const u8 op = static_cast<u8>(w0 >> 24);
        // Mixing both words into the result keeps the compiler from dropping either load.
        sum += op + (w1 & 0xFF);
        // Only a call with a zero in this byte saves a return address and is followed, as a real
        // pointer rather than a segmented one. Frame nests two deep: root to object to material.
        if (op == G_DL && ((w0 >> 16) & 0xFF) == 0 && depth < DL_STACK_SIZE) {
            stack[depth++] = p + 1;
            p = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(w1));
            continue;
        }
        if (op == G_ENDDL) {
            // An end with nothing on the stack closes the root list. This is the only way out, so
            // the list must be properly terminated.
            if (depth == 0) break;
            p = stack[--depth];
            continue;
        }
        p++;
    }
    return sum;
}

class Setup {
public:
    Setup() {
        // The table goes in before pc_gx_init, so the recording callbacks are already in place
        // when graphics start up.
        pc_gfx_set_backend(&table_);
        pc_gfx_state_reset();
        g_pc_window_w = 640;
        g_pc_window_h = 480;
        g_pc_skip_draw = 0;
        pc_gx_init();
        pc_gx_begin_frame();
    }
    ~Setup() {
        pc_gx_shutdown();
        // Withdrawn here because table_ is destroyed right after this body; the shutdown above
        // still runs with the table installed.
        pc_gfx_set_backend(nullptr);
    }

private:
    PCGfxBackend table_ = make_table();
};

void BM_ReadCommands(benchmark::State& state) {
    Frame frame(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(read_commands(frame.root));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frame.commands));
}
BENCHMARK(BM_ReadCommands)->Arg(2000);

void BM_Walk(benchmark::State& state) {
    Setup setup;
    Frame frame(static_cast<int>(state.range(0)));
    // Room for eight batches per object, twice its four triangle commands, so that recording
    // should not allocate while timed.
    s_batches.reserve(static_cast<size_t>(state.range(0)) * 8);
    for (auto _ : state) {
        // Clearing keeps the capacity and leaves just the last frame's batches for the counter
        // below.
        s_batches.clear();
        dlemu_init();
        dlemu_taskstart(frame.root);
        dlemu_cleanup();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * frame.commands));
    state.counters["batches"] = static_cast<double>(s_batches.size());
}
BENCHMARK(BM_Walk)->Arg(2000);

// The walk's own share: list control and state commands only, no geometry.
void BM_WalkListControl(benchmark::State& state) {
    Setup setup;
    const int n = static_cast<int>(state.range(0));
    std::vector<Gfx> recs;
    recs.reserve(static_cast<size_t>(n) * 6 + 2);
    const size_t sub = recs.size();
    recs.push_back(rdphalf_1(0));
    recs.push_back(noop(0, 0x1234));
    recs.push_back(end());
    const size_t root_start = recs.size();
    for (int i = 0; i < n; i++) {
        // Cycles through 16 offsets, 0 to 60 in steps of 4, so successive records do not all write
        // the same entry.
        recs.push_back(segment_raw(static_cast<u16>((i & 15) * 4), 0x1000));
        recs.push_back(spnoop());
        recs.push_back(call(nullptr));
    }
    recs.push_back(end());
    // Each pass pushed three records with the call last, hence the + 2. The address of the shared
    // sublist is taken only now, when recs no longer grows.
    for (int i = 0; i < n; i++) recs[root_start + static_cast<size_t>(i) * 3 + 2] = call(&recs[sub]);
    // Three root records and three in the sublist per pass, plus the root's end: 24,001 for n =
    // 4000.
    const size_t commands = static_cast<size_t>(n) * 6 + 1;
    for (auto _ : state) {
        dlemu_init();
        benchmark::DoNotOptimize(dlemu_class.dlemu_taskstart_r(&recs[root_start]));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * commands));
}
BENCHMARK(BM_WalkListControl)->Arg(4000);

}  // namespace

PI_BENCH_MAIN();
