#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"
#include "pc_disc.h"
#include "pc_port_services.h"
#include "pc_rel_overlay.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using pi_test::read_file;
using pi_test::run_tool;
using pi_test::ScratchDir;
using Bytes = std::vector<unsigned char>;

namespace {

using pi_test::hex;

// Destinations the maps below write to.
alignas(16) u8 t_obj[64];
PC_DATA_OBJECT(t_obj);
alignas(16) u8 t_small[16];
PC_DATA_OBJECT(t_small);
u8 t_unregistered[16];
// Alone on its page, so a protection change shows as a successful write.
alignas(4096) const u8 t_ro_same[4096] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17};
PC_DATA_OBJECT(t_ro_same);
alignas(16) const u8 t_ro_diff[16] = {0};
PC_DATA_OBJECT(t_ro_diff);

std::string num(unsigned long long v) { return std::to_string(v); }
u32 low32(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

struct Rec {
    u32 module, section, kind, flags, source, size;
    const void* dest;
};

std::string quoted(const std::string& a) { return "'" + a + "'"; }

std::vector<std::string> map_args(const std::string& out, const std::vector<Rec>& recs, s64 anchor_shift) {
    std::vector<std::string> args = {out, "--anchor",
                                     num(static_cast<u32>(low32(&pc_rel_overlay_anchor) + anchor_shift))};
    for (const Rec& r : recs) {
        args.push_back("--record");
        args.push_back(num(r.module) + "," + num(r.section) + "," + num(r.kind) + "," + num(r.flags) + "," +
                       num(r.source) + "," + num(r.size) + "," + num(low32(r.dest)));
    }
    return args;
}

// Runs a tool once over a batch of argument lists (one output file each,
// named first) and reads the outputs back in order.
std::vector<Bytes> run_batch(const char* tool, const std::vector<std::vector<std::string>>& jobs) {
    std::string lines;
    for (const auto& job : jobs) {
        for (const auto& a : job) lines += quoted(a) + " ";
        lines += "\n";
    }
    pi_test::write_text("batch.txt", lines);
    EXPECT_EQ(run_tool(tool, {"--batch", "batch.txt"}), 0);
    std::vector<Bytes> out;
    for (const auto& job : jobs) out.push_back(read_file(job[0]));
    return out;
}

// Maps written by tools/make_relmap.py, one per record list.
std::vector<Bytes> make_maps(const std::vector<std::vector<Rec>>& maps, s64 anchor_shift = 0) {
    std::vector<std::vector<std::string>> jobs;
    for (size_t i = 0; i < maps.size(); i++) jobs.push_back(map_args("map" + num(i) + ".relmap", maps[i], anchor_shift));
    return run_batch("make_relmap.py", jobs);
}

// Writes PellavineIvra.relmap into the current folder and returns its bytes.
Bytes make_map(const std::vector<Rec>& recs, s64 anchor_shift = 0) {
    EXPECT_EQ(run_tool("make_relmap.py", map_args("PellavineIvra.relmap", recs, anchor_shift)), 0);
    return read_file("PellavineIvra.relmap");
}

// Modules written by tools/make_rel.py, one per argument list.
std::vector<Bytes> make_rels(const std::vector<std::vector<std::string>>& mods) {
    std::vector<std::vector<std::string>> jobs;
    for (size_t i = 0; i < mods.size(); i++) {
        jobs.push_back({"module" + num(i) + ".rel"});
        jobs.back().insert(jobs.back().end(), mods[i].begin(), mods[i].end());
    }
    return run_batch("make_rel.py", jobs);
}

Bytes make_rel(const std::vector<std::string>& args) { return make_rels({args})[0]; }

// The main executable image, cut out of a test disc made by tools/make_disc.py.
Bytes make_main_image(const std::vector<std::string>& sections) {
    std::vector<std::string> a = {"dol.iso"};
    for (const auto& s : sections) {
        a.push_back("--dol-section");
        a.push_back(s);
    }
    EXPECT_EQ(run_tool("make_disc.py", a), 0);
    Bytes img = read_file("dol.iso");
    if (img.size() < 0x424) return {};
    return Bytes(img.begin() + pc_be32(&img[0x420]), img.end());
}

// Module bytes served from memory.
struct MemSource {
    std::map<u32, Bytes> modules;
    std::vector<u32> loaded;

    static u8* load(void* ctx, u32 module, const char*, u32* size) {
        auto* self = static_cast<MemSource*>(ctx);
        self->loaded.push_back(module);
        auto it = self->modules.find(module);
        if (it == self->modules.end()) return nullptr;
        *size = static_cast<u32>(it->second.size());
        u8* p = static_cast<u8*>(malloc(it->second.size() ? it->second.size() : 1));
        memcpy(p, it->second.data(), it->second.size());
        return p;
    }
    PCRelSource source() { return PCRelSource{load, this}; }
};

s32 run(const Bytes& map, MemSource& src, s32 ko, PCRelStats* st) {
    PCRelSource s = src.source();
    testing::internal::CaptureStdout();
    s32 r = pc_rel_overlay_run(map.data(), map.size(), &s, ko, st);
    testing::internal::GetCapturedStdout();
    return r;
}

const char kSection16[] = "hex:000102030405060708090a0b0c0d0e0f";

class RelOverlay : public testing::Test {
protected:
    void SetUp() override {
        // A fatal error shows a message box that waits for a click when a
        // display is reachable (the test X server); the tests only read the
        // text and the exit status.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        memset(t_obj, 0xEE, sizeof t_obj);
        memset(t_small, 0xEE, sizeof t_small);
        memset(t_unregistered, 0xEE, sizeof t_unregistered);
    }
    ScratchDir dir;
};

// Which records take part: assets always; modules 2-4 apply everything;
// in Korean mode kinds 0 and 1 of the other modules as well.
struct RuleCase {
    const char* name;
    u32 module, kind, flags;
    s32 ko;
    bool applied;
};

TEST_F(RelOverlay, RecordSelectionRules) {
    const RuleCase cases[] = {
        {"module1 asset", 1, 0, 1, 0, true},
        {"module1 plain bytes", 1, 0, 0, 0, false},
        {"module1 plain bytes korean", 1, 0, 0, 1, true},
        {"module1 plain u16 korean", 1, 1, 0, 1, true},
        {"module1 plain u32 korean", 1, 2, 0, 1, false},
        {"module2 plain", 2, 2, 0, 0, true},
        {"module3 plain", 3, 3, 0, 0, true},
        {"module4 plain", 4, 1, 0, 0, true},
        {"main asset", 0, 2, 1, 0, true},
        {"main plain", 0, 2, 0, 0, false},
        {"main plain u16 korean", 0, 1, 0, 1, true},
    };
    MemSource src;
    const Bytes rel = make_rel({std::string("--section=") + kSection16});
    for (u32 m = 1; m <= 4; m++) src.modules[m] = rel;
    src.modules[0] = make_main_image({std::string("data0=0x80001000:") + kSection16});
    std::vector<std::vector<Rec>> recs;
    for (const RuleCase& c : cases)
        recs.push_back({{c.module, 0, c.kind, c.flags, c.module == 0 ? 0x80001000u : 0u, 16, t_small}});
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const RuleCase& c = cases[i];
        SCOPED_TRACE(c.name);
        memset(t_small, 0xEE, sizeof t_small);
        PCRelStats st;
        const s32 r = run(maps[i], src, c.ko, &st);
        EXPECT_EQ(r, PC_REL_OK);
        EXPECT_EQ(st.applied, c.applied ? 1u : 0u);
        if (c.applied) {
            EXPECT_NE(t_small[15], 0xEE);
        } else {
            EXPECT_EQ(hex(t_small, 16), std::string(32, 'e'));
        }
    }
}

struct ConvertCase {
    u32 kind, size;
    const char* expect;  // t_obj's first 20 bytes afterwards
};

TEST_F(RelOverlay, ConvertsEachKindWholeElementsOnly) {
    const ConvertCase cases[] = {
        {0, 16, "000102030405060708090a0b0c0d0e0feeeeeeee"},
        {1, 16, "010003020504070609080b0a0d0c0f0eeeeeeeee"},
        {2, 16, "03020100070605040b0a09080f0e0d0ceeeeeeee"},
        // A trailing partial word stays as the program has it.
        {2, 10, "0302010007060504eeeeeeeeeeeeeeeeeeeeeeee"},
        {1, 5, "01000302eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
        // Vertex: six 16-bit fields swapped, the last four bytes copied.
        {3, 20, "010003020504070609080b0a0c0d0e0feeeeeeee"},
        {9, 3, "000102eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"},
    };
    MemSource src;
    src.modules[2] = make_rel({"--section=hex:000102030405060708090a0b0c0d0e0f1011121314"});
    std::vector<std::vector<Rec>> recs;
    for (const ConvertCase& c : cases) recs.push_back({{2, 0, c.kind, 0, 0, c.size, t_obj}});
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const ConvertCase& c = cases[i];
        SCOPED_TRACE("kind " + num(c.kind) + " size " + num(c.size));
        memset(t_obj, 0xEE, sizeof t_obj);
        PCRelStats st;
        EXPECT_EQ(run(maps[i], src, 0, &st), PC_REL_OK);
        EXPECT_EQ(st.applied, 1u);
        EXPECT_EQ(hex(t_obj, 20), c.expect);
    }
}

// Elements holding a byte that a relocation of the module patches keep the
// program's value, even when only one of their bytes is patched.
struct MaskCase {
    const char* relocs;
    u32 kind;
    const char* expect;  // 16 bytes of t_small
};

TEST_F(RelOverlay, RelocatedElementsKeepProgramValue) {
    const MaskCase cases[] = {
        // type 1 patches four bytes at offset 4
        {"4:1:0", 2, "03020100eeeeeeee0b0a09080f0e0d0c"},
        {"4:1:0", 1, "01000302eeeeeeee09080b0a0d0c0f0e"},
        // a two-byte patch at offset 3 touches the first and the second word
        {"3:5:0", 2, "eeeeeeeeeeeeeeee0b0a09080f0e0d0c"},
        {"3:5:0", 0, "000102eeee05060708090a0b0c0d0e0f"},
        // 201 only advances: 8 + 4 = 12, type 2 marks 12..15
        {"8:201:0,4:2:0", 2, "03020100070605040b0a0908eeeeeeee"},
        // entries after the end mark nothing
        {"0:203:0,4:1:0", 2, "0302010007060504" "0b0a09080f0e0d0c"},
        // 202 selects section 1 and restarts the offset: only 8..11 of section 0 marked
        {"8:1:0,0:202:1,0:1:0", 2, "0302010007060504eeeeeeee0f0e0d0c"},
        // a mark past the section's end is dropped
        {"14:1:0", 1, "01000302050407060908" "0b0a0d0c0f0e"},
        // a section number beyond the module's sections is ignored
        {"0:202:9,0:1:0", 2, "03020100070605040b0a09080f0e0d0c"},
    };
    std::vector<std::vector<std::string>> mods;
    std::vector<std::vector<Rec>> recs;
    for (const MaskCase& c : cases) {
        mods.push_back({std::string("--section=") + kSection16, "--section=zero:8", std::string("--relocs=") + c.relocs});
        recs.push_back({{2, 0, c.kind, 0, 0, 16, t_small}});
    }
    const std::vector<Bytes> rels = make_rels(mods);
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const MaskCase& c = cases[i];
        SCOPED_TRACE(std::string(c.relocs) + " kind " + num(c.kind));
        MemSource src;
        src.modules[2] = rels[i];
        memset(t_small, 0xEE, sizeof t_small);
        PCRelStats st;
        EXPECT_EQ(run(maps[i], src, 0, &st), PC_REL_OK);
        EXPECT_EQ(hex(t_small, 16), c.expect);
    }
}

TEST_F(RelOverlay, LoadRelRejectsBrokenModules) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
    };
    const Case cases[] = {
        {"sound", {"--section=zero:8"}, true},
        {"too many sections", {"--section=zero:8", "--sections=33"}, false},
        {"section table past the end", {"--section=zero:8", "--section-table=0x7ffffff0"}, false},
    };
    std::vector<std::vector<std::string>> mods;
    for (const Case& c : cases) mods.push_back(c.args);
    const std::vector<Bytes> rels = make_rels(mods);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const Bytes& b = rels[i];
        u8* copy = static_cast<u8*>(malloc(b.size()));
        memcpy(copy, b.data(), b.size());
        PCRelModule mod;
        EXPECT_EQ(load_rel(copy, static_cast<u32>(b.size()), &mod), c.ok ? 1 : 0);
        if (c.ok) free_rel(&mod);
    }
    // Shorter than a header.
    u8* tiny = static_cast<u8*>(calloc(63, 1));
    PCRelModule mod;
    EXPECT_EQ(load_rel(tiny, 63, &mod), 0);
}

TEST_F(RelOverlay, RecordsOutsideTheirSourceAreSkipped) {
    MemSource src;
    src.modules[2] = make_rel({std::string("--section=") + kSection16, "--section=bss:32", "--section=none"});
    src.modules[0] = make_main_image({std::string("data0=0x80001000:") + kSection16});
    const Rec cases[] = {
        {2, 0, 0, 0, 8, 9, t_small},   // past the section's end
        {2, 1, 0, 0, 0, 4, t_small},   // section without bytes in the file
        {2, 2, 0, 0, 0, 0, t_small},   // empty entry
        {2, 7, 0, 0, 0, 4, t_small},   // no such section
        {0, 0, 0, 0, 0x80000ff0u, 4, t_small},  // before every section (main image)
        {0, 0, 0, 0, 0x8000100cu, 8, t_small},  // runs past the section's end
    };
    std::vector<std::vector<Rec>> recs;
    for (const Rec& r : cases) {
        recs.push_back({r});
        // The same record as an asset leaves an asset missing.
        Rec asset = r;
        asset.flags = 1;
        recs.push_back({asset});
    }
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Rec& r = cases[i];
        SCOPED_TRACE("module " + num(r.module) + " section " + num(r.section) + " src " + num(r.source));
        PCRelStats st;
        EXPECT_EQ(run(maps[2 * i], src, 1, &st), PC_REL_OK);
        EXPECT_EQ(st.applied, 0u);
        EXPECT_EQ(hex(t_small, 16), std::string(32, 'e'));
        EXPECT_EQ(run(maps[2 * i + 1], src, 0, &st), PC_REL_ASSETS_MISSING);
        EXPECT_EQ(st.assets_total, 1u);
        EXPECT_EQ(st.assets_applied, 0u);
    }
}

TEST_F(RelOverlay, MainImageTakesTheSectionHoldingTheObject) {
    MemSource src;
    src.modules[0] = make_main_image({"text0=0x80003000:hex:aabbccdd",
                                      "data2=0x80002000:hex:11223344556677889900"});
    PCRelStats st;
    EXPECT_EQ(run(make_map({{0, 0, 2, 1, 0x80002004u, 4, t_small}, {0, 0, 0, 1, 0x80003001u, 2, t_small + 4}}), src,
                  0, &st),
              PC_REL_OK);
    EXPECT_EQ(st.applied, 2u);
    EXPECT_EQ(hex(t_small, 8), "88776655bbcceeee");
}

// A map whose destinations are not the program's data objects is never
// written from: as a whole when one of its assets is foreign, per record for
// the others.
TEST_F(RelOverlay, RefusesDestinationsOutsideDataObjects) {
    MemSource src;
    src.modules[2] = make_rel({std::string("--section=") + kSection16});
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        s64 anchor_shift;
        s32 result;
        u32 applied;
    };
    const Case cases[] = {
        {"plain record into unknown memory", {{2, 0, 0, 0, 0, 16, t_unregistered}}, 0, PC_REL_OK, 0},
        {"plain record inside, one outside", {{2, 0, 0, 0, 0, 4, t_small}, {2, 0, 0, 0, 0, 4, t_unregistered}}, 0,
         PC_REL_OK, 1},
        {"asset into unknown memory stops everything",
         {{2, 0, 0, 0, 0, 16, t_small}, {2, 0, 0, 1, 0, 16, t_unregistered}}, 0, PC_REL_MAP_FOREIGN, 0},
        {"stale anchor", {{2, 0, 0, 1, 0, 16, t_small}}, 0x100000, PC_REL_MAP_FOREIGN, 0},
    };
    std::vector<std::vector<std::string>> jobs;
    for (const Case& c : cases) jobs.push_back(map_args("map" + num(jobs.size()), c.recs, c.anchor_shift));
    const std::vector<Bytes> maps = run_batch("make_relmap.py", jobs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        memset(t_small, 0xEE, sizeof t_small);
        memset(t_unregistered, 0xEE, sizeof t_unregistered);
        PCRelStats st;
        EXPECT_EQ(run(maps[i], src, 0, &st), c.result);
        EXPECT_EQ(st.applied, c.applied);
        EXPECT_EQ(hex(t_unregistered, 16), std::string(32, 'e'));
        if (c.applied == 0) {
            EXPECT_EQ(hex(t_small, 16), std::string(32, 'e'));
        }
    }
}

// A pointer record turns the disc address it holds into the host address
// the same distance into the destination of the main-executable record
// whose source holds it; any other address, width or field writes nothing.
TEST_F(RelOverlay, PointersLandInsideTheRecordTheirAddressFallsIn) {
    alignas(16) static u8 t_ptr[32];
    static const PCDataObjectRegistration reg(t_ptr, sizeof t_ptr, 0);
    MemSource src;
    src.modules[0] = make_main_image({"data0=0x80001000:hex:000102030405060708090a0b0c0d0e0f"
                                      "8000100400000000"    // +0x10: 4 into the numbers
                                      "0000000000000000"    // +0x18: no pointer
                                      "8000101000000000"    // +0x20: just past them
                                      "8000100400000001"    // +0x28: wider than an address
                                      "8000100f00000000"    // +0x30: their last byte
                                      "7fffffff00000000"}); // +0x38: before the image
    src.modules[2] = make_rel({"--section=hex:8000100400000000"});
    const Rec numbers = {0, 0, 0, 1, 0x80001000u, 16, t_obj};
    struct Case {
        const char* name;
        Rec pointer;
        bool numbers_in_map;
        s64 offset;  // from t_obj where the pointer lands, -1 none written, -2 null written
    };
    const Case cases[] = {
        {"inside", {0, 0, 4, 1, 0x80001010u, 8, t_ptr}, true, 4},
        {"the last byte", {0, 0, 4, 1, 0x80001030u, 8, t_ptr}, true, 15},
        {"zero is no pointer", {0, 0, 4, 1, 0x80001018u, 8, t_ptr}, true, -2},
        {"just past the record", {0, 0, 4, 1, 0x80001020u, 8, t_ptr}, true, -1},
        {"an address in no record", {0, 0, 4, 1, 0x80001038u, 8, t_ptr}, true, -1},
        {"wider than an address", {0, 0, 4, 1, 0x80001028u, 8, t_ptr}, true, -1},
        {"a field of four bytes", {0, 0, 4, 1, 0x80001010u, 4, t_ptr}, true, -1},
        {"a field not aligned", {0, 0, 4, 1, 0x80001010u, 8, t_ptr + 4}, true, -1},
        {"the record pointed into is not in the map", {0, 0, 4, 1, 0x80001010u, 8, t_ptr}, false, -1},
        {"a relocatable module's", {2, 0, 4, 0, 0, 8, t_ptr}, true, -1},
    };
    std::vector<std::vector<Rec>> recs;
    for (const Case& c : cases) {
        recs.push_back(c.numbers_in_map ? std::vector<Rec>{numbers, c.pointer} : std::vector<Rec>{c.pointer});
    }
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        memset(t_ptr, 0xEE, sizeof t_ptr);
        PCRelStats st;
        const s32 r = run(maps[i], src, 0, &st);
        void* landed = nullptr;
        memcpy(&landed, c.pointer.dest, sizeof landed);
        if (c.offset == -1) {
            EXPECT_EQ(hex(t_ptr, 32), std::string(64, 'e'));
            // A refused pointer record that is an asset leaves an asset missing.
            EXPECT_EQ(r, c.pointer.flags ? PC_REL_ASSETS_MISSING : PC_REL_OK);
        } else {
            EXPECT_EQ(r, PC_REL_OK);
            EXPECT_EQ(st.applied, 2u);
            EXPECT_EQ(landed, c.offset == -2 ? nullptr : static_cast<void*>(t_obj + c.offset));
            EXPECT_EQ(hex(t_ptr + 8, 24), std::string(48, 'e'));
        }
    }
}

// A record that starts inside an object and runs past its end is this
// build's but too long: it alone is left out, named once on standard error
// with the object's name and both sizes, and the rest of the map is applied.
// A map that is another build's (an asset starting in no object, or a stale
// anchor) is refused whole, and its too long records are not named.
TEST_F(RelOverlay, RecordLongerThanItsObjectIsLeftOutAlone) {
    MemSource src;
    src.modules[2] = make_rel({"--section=hex:000102030405060708090a0b0c0d0e0f101112131415161718191a1b"});
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        s64 anchor_shift;
        s32 result;
        u32 applied, refused;
        const char* line;  // the one line on standard error, or none
    };
    const std::string small_line =
        "[PC] relocation map: t_small (16 bytes) cannot take a record of 20 bytes at +0; the record is left out\n";
    const std::string inside_line =
        "[PC] relocation map: t_small (16 bytes) cannot take a record of 8 bytes at +12; the record is left out\n";
    const Case cases[] = {
        {"an asset longer than its object, one that fits",
         {{2, 0, 0, 1, 0, 20, t_small}, {2, 0, 0, 1, 0, 16, t_obj}}, 0, PC_REL_OK, 1, 1, small_line.c_str()},
        {"a plain record from inside the object past its end", {{2, 0, 0, 0, 0, 8, t_small + 12}}, 0, PC_REL_OK, 0, 1,
         inside_line.c_str()},
        {"one byte too many", {{2, 0, 1, 1, 0, 17, t_small}}, 0, PC_REL_OK, 0, 1,
         "[PC] relocation map: t_small (16 bytes) cannot take a record of 17 bytes at +0; the record is left out\n"},
        {"exactly the object", {{2, 0, 0, 1, 0, 16, t_small}}, 0, PC_REL_OK, 1, 0, nullptr},
        {"too long beside an asset in no object", {{2, 0, 0, 1, 0, 20, t_small}, {2, 0, 0, 1, 0, 4, t_unregistered}},
         0, PC_REL_MAP_FOREIGN, 0, 0, nullptr},
        {"another build's anchor", {{2, 0, 0, 1, 0, 16, t_small}, {2, 0, 0, 1, 0, 20, t_obj}}, 0x100000,
         PC_REL_MAP_FOREIGN, 0, 0, nullptr},
    };
    std::vector<std::vector<std::string>> jobs;
    for (const Case& c : cases) jobs.push_back(map_args("map" + num(jobs.size()), c.recs, c.anchor_shift));
    const std::vector<Bytes> maps = run_batch("make_relmap.py", jobs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        memset(t_small, 0xEE, sizeof t_small);
        memset(t_obj, 0xEE, sizeof t_obj);
        PCRelStats st;
        testing::internal::CaptureStderr();
        const s32 r = run(maps[i], src, 0, &st);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(st.applied, c.applied);
        EXPECT_EQ(st.refused, c.refused);
        EXPECT_EQ(err, c.line ? c.line : "");
        // The record left out writes nothing, not even the part that fits.
        if (c.refused) {
            EXPECT_EQ(hex(t_small, 16), std::string(32, 'e'));
        }
        if (c.result == PC_REL_MAP_FOREIGN) {
            EXPECT_EQ(hex(t_obj, 16), std::string(32, 'e'));
            EXPECT_EQ(hex(t_small, 16), std::string(32, 'e'));
        }
    }

    // At start-up the program goes on with the rest of the map.
    make_map({{2, 0, 0, 1, 0, 20, t_small}, {2, 0, 0, 1, 0, 16, t_obj}});
    PCRelSource s = src.source();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pc_rel_overlay_apply_from(&s);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PC] loaded 1 data objects from the disc (1 of 2 assets)\n");
    EXPECT_EQ(err, small_line);
    EXPECT_EQ(hex(t_obj, 4), "00010203");
}

// A lead: what the disc gives an object is longer than it, so the map
// places it in a store (a record of its own) and leads the object there. A
// list leads by a branch written as its first command; any other object
// through the registry, which the display-list walk follows. A lead whose
// copy is not in place, too short for it, or a list with no room for the
// branch, is refused with one line and leaves the object as it was.
TEST_F(RelOverlay, ObjectsLeadToTheirCopiesInAStore) {
    alignas(16) static Gfx l_list[2];
    static const PCDataObjectRegistration list_reg(l_list, sizeof l_list, 0, "l_list");
    alignas(16) static u8 l_tex[16];
    PC_DATA_OBJECT(l_tex);
    alignas(16) static u8 l_store[128];
    PC_DATA_OBJECT(l_store);
    MemSource src;
    // 48 bytes at 0x80001000 (a list of three commands, or a texture), the
    // same in module 2's section 1.
    const std::string bytes = "hex:000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"
                              "202122232425262728292a2b2c2d2e2f";
    alignas(16) static void* l_ptr;
    PC_DATA_OBJECT(l_ptr);
    src.modules[0] = make_main_image({"data0=0x80001000:" + bytes, "data1=0x80003000:hex:8000100000000000"});
    src.modules[2] = make_rel({"--section=zero:8", "--section=" + bytes});
    const Rec copy = {0, 0, 2, 1, 0x80001000u, 48, l_store + 32};
    const Rec module_copy = {2, 1, 0, 1, 0, 48, l_store + 32};
    struct Case {
        const char* name;
        std::vector<Rec> recs;
        s32 result;
        s32 branch_at;        // the command of l_list that becomes a branch, -1 none
        s64 list_to, tex_to;  // offsets into l_store where they lead
        const char* line;
    };
    const Case cases[] = {
        {"a list leads by a branch", {copy, {0, 0, 5, 1, 0x80001000u, 32, l_list}}, PC_REL_OK, 0, 32, -1, nullptr},
        {"a list leads from one command's room", {copy, {0, 0, 5, 1, 0x80001010u, 16, l_list + 1}}, PC_REL_OK, 1,
         48, -1, nullptr},
        {"a texture leads through the registry", {copy, {0, 0, 5, 1, 0x80001010u, 16, l_tex}}, PC_REL_OK, -1, -1,
         48, nullptr},
        {"a copy that holds just the room", {copy, {0, 0, 5, 1, 0x80001020u, 16, l_tex}}, PC_REL_OK, -1, -1, 64,
         nullptr},
        {"two halves led side by side", {copy, {0, 0, 5, 1, 0x80001000u, 8, l_tex}, {0, 0, 5, 1, 0x80001018u, 8, l_tex + 8}},
         PC_REL_OK, -1, -1, 32, nullptr},
        {"a lead of a module's object", {module_copy, {2, 1, 5, 1, 0, 16, l_tex}}, PC_REL_OK, -1, -1, 32, nullptr},
        {"its copy is not in the map", {{0, 0, 5, 1, 0x80001000u, 16, l_tex}}, PC_REL_ASSETS_MISSING, -1, -1, -1,
         "[PC] relocation map: l_tex+0 leads to 0x80001000, where no applied record holds 16 bytes\n"},
        {"its copy is shorter than the room", {copy, {0, 0, 5, 1, 0x80001028u, 16, l_tex}}, PC_REL_ASSETS_MISSING, -1,
         -1, -1, "[PC] relocation map: l_tex+0 leads to 0x80001028, where no applied record holds 16 bytes\n"},
        {"its copy's bytes were not on the disc", {{0, 0, 2, 1, 0x80002000u, 48, l_store + 32},
                                                   {0, 0, 5, 1, 0x80002000u, 16, l_tex}},
         PC_REL_ASSETS_MISSING, -1, -1, -1,
         "[PC] relocation map: l_tex+0 leads to 0x80002000, where no applied record holds 16 bytes\n"},
        {"a copy in another section", {module_copy, {2, 0, 5, 1, 0, 16, l_tex}}, PC_REL_ASSETS_MISSING, -1, -1, -1,
         "[PC] relocation map: l_tex+0 leads to 0x00000000, where no applied record holds 16 bytes\n"},
        {"a list without room for the branch", {copy, {0, 0, 5, 1, 0x80001000u, 8, l_list}}, PC_REL_ASSETS_MISSING,
         -1, -1, -1, "[PC] relocation map: l_list+0 cannot lead by a branch (8 bytes of room)\n"},
        {"a list led from the middle of a command", {copy, {0, 0, 5, 1, 0x80001000u, 16, reinterpret_cast<u8*>(l_list) + 8}},
         PC_REL_ASSETS_MISSING, -1, -1, -1, "[PC] relocation map: l_list+8 cannot lead by a branch (16 bytes of room)\n"},
        {"a copy not on a command's boundary", {copy, {0, 0, 5, 1, 0x80001008u, 16, l_list}}, PC_REL_ASSETS_MISSING,
         -1, -1, -1, "[PC] relocation map: l_list+0 cannot lead by a branch (16 bytes of room)\n"},
        {"a list's copy need only start in its record", {copy, {0, 0, 5, 1, 0x80001020u, 32, l_list}}, PC_REL_OK, 0,
         64, -1, nullptr},
        {"a list's copy past its record", {copy, {0, 0, 5, 1, 0x80001030u, 32, l_list}}, PC_REL_ASSETS_MISSING, -1,
         -1, -1, "[PC] relocation map: l_list+0 leads to 0x80001030, which no applied record holds\n"},
        {"a lead before its copy's record, and a pointer into the copy",
         {{0, 0, 5, 1, 0x80001000u, 16, l_tex}, copy, {0, 0, 4, 1, 0x80003000u, 8, &l_ptr}}, PC_REL_OK, -1, -1, 32,
         nullptr},
        {"a room that overlaps a later lead", {copy, {0, 0, 5, 1, 0x80001000u, 8, l_tex + 8}, {0, 0, 5, 1, 0x80001010u, 16, l_tex}},
         PC_REL_ASSETS_MISSING, -1, -1, -1, "[PC] relocation map: l_tex+0 leads twice\n"},
        {"a texture led twice", {copy, {0, 0, 5, 1, 0x80001000u, 16, l_tex}, {0, 0, 5, 1, 0x80001010u, 8, l_tex + 8}},
         PC_REL_ASSETS_MISSING, -1, -1, 32, "[PC] relocation map: l_tex+8 leads twice\n"},
        {"a lead of no room", {copy, {0, 0, 5, 1, 0x80001000u, 0, l_tex}}, PC_REL_ASSETS_MISSING, -1, -1, -1,
         "[PC] relocation map: l_tex+0 leads no room\n"},
        // A list's room leads once too: the first branch stays.
        {"a list led twice", {copy, {0, 0, 5, 1, 0x80001000u, 16, l_list}, {0, 0, 5, 1, 0x80001010u, 16, l_list}},
         PC_REL_ASSETS_MISSING, 0, 32, -1, "[PC] relocation map: l_list+0 leads twice\n"},
        {"a list's command inside a room that leads", {copy, {0, 0, 5, 1, 0x80001000u, 32, l_list},
                                                      {0, 0, 5, 1, 0x80001010u, 16, l_list + 1}},
         PC_REL_ASSETS_MISSING, 0, 32, -1, "[PC] relocation map: l_list+16 leads twice\n"},
    };
    std::vector<std::vector<Rec>> recs;
    for (const Case& c : cases) recs.push_back(c.recs);
    const std::vector<Bytes> maps = make_maps(recs);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        memset(l_list, 0xEE, sizeof l_list);
        memset(l_tex, 0xEE, sizeof l_tex);
        memset(l_store, 0, sizeof l_store);
        PCRelStats st;
        testing::internal::CaptureStderr();
        const s32 r = run(maps[i], src, 0, &st);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line ? c.line : "");
        EXPECT_EQ(r, c.result);
        for (s32 k = 0; k < 2; k++) {
            if (k == c.branch_at) {
                EXPECT_EQ(l_list[k].w0, 0xDE010000u);
                EXPECT_EQ(l_list[k].w1, reinterpret_cast<uintptr_t>(l_store + c.list_to));
            } else {
                EXPECT_EQ(hex(&l_list[k], 16), std::string(32, 'e')) << "command " << k;
            }
        }
        // A pointer at the copy's disc address finds the copy, not the
        // object that leads there.
        if (c.recs.size() == 3 && c.recs[2].kind == 4) {
            EXPECT_EQ(l_ptr, static_cast<void*>(l_store + 32));
        }
        // A texture keeps its own bytes; the walk finds the copy's.
        EXPECT_EQ(hex(l_tex, 16), std::string(32, 'e'));
        if (std::string(c.name) == "a room that overlaps a later lead") {
            EXPECT_EQ(pc_data_object_follow(l_tex + 8), l_store + 32) << "the first lead stays";
        }
        if (std::string(c.name) == "two halves led side by side") {
            EXPECT_EQ(pc_data_object_follow(l_tex + 7), l_store + 32 + 7);
            EXPECT_EQ(pc_data_object_follow(l_tex + 8), l_store + 32 + 0x18);
            EXPECT_EQ(pc_data_object_follow(l_tex + 15), l_store + 32 + 0x1F);
        } else if (c.tex_to >= 0) {
            EXPECT_EQ(pc_data_object_follow(l_tex), l_store + c.tex_to);
            EXPECT_EQ(pc_data_object_follow(l_tex + 15), l_store + c.tex_to + 15);
        } else {
            EXPECT_EQ(pc_data_object_follow(l_tex), l_tex);
        }
        EXPECT_EQ(pc_data_object_follow(l_tex + 16), l_tex + 16) << "past the led room";
        // A list that leads is walked from its own first command, the branch.
        EXPECT_EQ(pc_data_object_follow(l_list), l_list);
        EXPECT_EQ(pc_data_object_follow(l_list + 1), l_list + 1);
    }
    // The next map's leads replace the last's.
    run(make_map({}), src, 0, nullptr);
    EXPECT_EQ(pc_data_object_follow(l_tex), l_tex);
}

TEST_F(RelOverlay, UnchangedObjectKeepsItsPageProtection) {
    MemSource src;
    src.modules[2] = make_rel({"--section=hex:1011121314151617"});
    PCRelStats st;
    EXPECT_EQ(run(make_map({{2, 0, 0, 1, 0, 8, t_ro_same}}), src, 0, &st), PC_REL_OK);
    EXPECT_EQ(st.applied, 1u);
    // Still read-only: a write faults.
    volatile u8* p = const_cast<volatile u8*>(t_ro_same);
    EXPECT_DEATH(p[0] = 1, "");
}

TEST_F(RelOverlay, ChangedReadOnlyObjectIsWritten) {
    MemSource src;
    src.modules[2] = make_rel({"--section=hex:a1a2a3a4"});
    PCRelStats st;
    EXPECT_EQ(run(make_map({{2, 0, 2, 1, 0, 4, t_ro_diff}}), src, 0, &st), PC_REL_OK);
    const volatile u8* p = t_ro_diff;
    EXPECT_EQ(p[0], 0xa4);
    EXPECT_EQ(p[3], 0xa1);
}

TEST_F(RelOverlay, ModulesAreLoadedOnlyWhenARecordNeedsThem) {
    MemSource src;
    src.modules[3] = make_rel({std::string("--section=") + kSection16});
    PCRelStats st;
    run(make_map({{3, 0, 0, 0, 0, 4, t_small}, {1, 0, 2, 0, 0, 4, t_small}}), src, 0, &st);
    EXPECT_EQ(src.loaded, std::vector<u32>{3});
}

TEST_F(RelOverlay, DebugLinePerChangedRecordAtFirstDifference) {
    MemSource src;
    src.modules[2] = make_rel({std::string("--section=") + kSection16});
    memcpy(t_obj, "\x00\x01\x02", 3);  // the first difference is at +0x3
    memcpy(t_small, "\x00\x01\x02\x03", 4);  // nothing differs
    const Bytes map = make_map({{2, 0, 0, 0, 0, 8, t_obj}, {2, 0, 0, 0, 0, 4, t_small}});
    setenv("PC_RELOVL_DEBUG", "", 1);
    PCRelSource s = src.source();
    testing::internal::CaptureStdout();
    pc_rel_overlay_run(map.data(), map.size(), &s, 0, nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("PC_RELOVL_DEBUG");
    char want[256];
    snprintf(want, sizeof want, "[RELOVL] size 0x8 kind 0 dst %p differs at +0x3\n", static_cast<void*>(t_obj));
    EXPECT_EQ(out, std::string(want) + "[PC] loaded 2 data objects from the disc (0 of 0 assets)\n");
}

TEST_F(RelOverlay, EmptyMapReportsThreeZeros) {
    make_map({});
    MemSource src;
    PCRelSource s = src.source();
    testing::internal::CaptureStdout();
    pc_rel_overlay_apply_from(&s);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[PC] loaded 0 data objects from the disc (0 of 0 assets)\n");
    EXPECT_TRUE(src.loaded.empty());
}

TEST_F(RelOverlay, FatalWhenTheMapOrItsAssetsFail) {
    // The message names the map with its folder, says what is wrong and how
    // to get one, in Korean and in English.
    char cwd[2048];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string path = std::string(cwd) + "/PellavineIvra\\.relmap";
    const std::string how = "\\.\n'make run' writes an empty one \\(or: python3 tools/make_relmap\\.py " + path + "\\)";
    const std::string prefix = "The relocation map " + path + " ";
    MemSource src;
    PCRelSource s = src.source();
    EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1),
                "재배치 맵 " + path + ": 파일이 없습니다\\.\n빈 맵은 'make run'이 만들어 줍니다 .*" + prefix + "is missing" + how);

    const Bytes good = make_map({{2, 0, 0, 1, 0, 4, t_small}});
    struct Case {
        const char* name;
        Bytes map;
        const char* reason;
    };
    Bytes bad_magic = good;
    bad_magic[0] = 'X';
    Bytes short_records = good;
    short_records.resize(good.size() - 1);
    Bytes huge_count = good;
    huge_count[8] = huge_count[9] = huge_count[10] = huge_count[11] = 0xFF;
    const Case cases[] = {
        {"wrong magic", bad_magic, "is damaged"},
        {"short header", Bytes(good.begin(), good.begin() + 12), "is damaged"},
        {"fewer records than counted", short_records, "is damaged"},
        {"absurd count", huge_count, "is damaged"},
        {"asset's module missing", good, "names data objects that the disc image does not hold"},
        {"asset outside the program", make_map({{2, 0, 0, 1, 0, 4, t_unregistered}}),
         "does not belong to this program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pi_test::write_file("PellavineIvra.relmap", c.map);
        EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1), prefix + c.reason + how);
    }

    // A folder with the map's name is no map: said as such, not as damage.
    ASSERT_EQ(std::remove("PellavineIvra.relmap"), 0);
    ASSERT_EQ(mkdir("PellavineIvra.relmap", 0755), 0);
    EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1),
                "재배치 맵 " + path + ": 일반 파일이 아닙니다\\.\n.*" + prefix + "is not a regular file" + how);
    rmdir("PellavineIvra.relmap");

    // In a folder `make demo` set up, the fix is `make demo`: an empty map
    // would blank the test disc's scenes.
    pi_test::write_file("arrival.txt", Bytes{'#'});
    pi_test::write_file("clock.txt", Bytes{'\n'});
    const std::string demo = "\\.\n'make demo' makes the test disc and its map again for this build\\.";
    EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1),
                "재배치 맵 " + path + ": 파일이 없습니다\\.\n'make demo'가 .*" + prefix + "is missing" + demo);
    pi_test::write_file("PellavineIvra.relmap", bad_magic);
    EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1), prefix + "is damaged" + demo);
    std::remove("PellavineIvra.relmap");
    std::remove("clock.txt");
    EXPECT_EXIT(pc_rel_overlay_apply_from(&s), testing::ExitedWithCode(1), prefix + "is missing" + how)
        << "the arrival script alone is no demo folder";
    std::remove("arrival.txt");
}

// From a disc image: the main executable and a Yaz0-compressed module.
TEST_F(RelOverlay, AppliesFromTheDiscImage) {
    ASSERT_EQ(run_tool("make_rel.py", {"vineryd.rel.szs", "--yaz0", "--section=hex:0102030405060708",
                                       "--relocs=4:1:0"}),
              0);
    ASSERT_EQ(run_tool("make_disc.py", {"game.iso", "--file=vineryd.rel.szs=vineryd.rel.szs",
                                        "--dol-section=data1=0x80004000:hex:cafef00d"}),
              0);
    make_map({{0, 0, 2, 1, 0x80004000u, 4, t_small}, {2, 0, 1, 1, 0, 8, t_small + 4}});
    ASSERT_EQ(pc_disc_init(), 1);
    testing::internal::CaptureStdout();
    pc_rel_overlay_apply();
    const std::string out = testing::internal::GetCapturedStdout();
    pc_disc_shutdown();
    EXPECT_EQ(out, "[PC] loaded 2 data objects from the disc (2 of 2 assets)\n");
    EXPECT_EQ(hex(t_small, 12), "0df0feca02010403eeeeeeee");
}

// The registry that decides where data may go.
TEST(DataObjects, FindsOnlyRangesInsideOneObject) {
    alignas(16) static u8 outer[64];
    static u8 second[8];
    static const bool registered = pc_data_object_register(outer, sizeof outer, 0) &&
                                   pc_data_object_register(outer + 16, 8, 0) &&  // nested
                                   pc_data_object_register(second, sizeof second, PC_DATA_OBJECT_READONLY);
    ASSERT_TRUE(registered);
    struct Case {
        const void* p;
        u64 size;
        const void* found;  // start of the object found, or null
    };
    const Case cases[] = {
        {outer, 64, outer},
        {outer + 20, 40, outer},   // starts in the nested object, ends in the outer one
        {outer + 16, 8, nullptr},  // either holds it; check below
        {outer + 60, 8, nullptr},
        {outer + 64, 0, outer},    // empty range at the end
        {outer - 1, 2, nullptr},
        {second, 8, second},
        {second + 1, 8, nullptr},
        {outer, UINT64_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.p) - reinterpret_cast<uintptr_t>(outer));
        PCDataObject o;
        const s32 hit = pc_data_object_find(c.p, c.size, &o);
        if (c.p == outer + 16 && c.size == 8) {
            EXPECT_EQ(hit, 1);
            continue;
        }
        EXPECT_EQ(hit, c.found ? 1 : 0);
        if (hit && c.found) {
            EXPECT_EQ(o.addr, c.found);
        }
    }
    PCDataObject o;
    ASSERT_TRUE(pc_data_object_find(second, 1, &o));
    EXPECT_EQ(o.flags, static_cast<u32>(PC_DATA_OBJECT_READONLY));

    // The object a byte lies in: of nested ones the outer, which reaches
    // farthest; its end is outside it.
    const Case holding[] = {{outer, 0, outer}, {outer + 17, 0, outer}, {outer + 63, 0, outer},
                            {outer + 64, 0, nullptr}, {second + 7, 0, second}, {second + 8, 0, nullptr}};
    for (const Case& c : holding) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.p) - reinterpret_cast<uintptr_t>(outer));
        const s32 hit = pc_data_object_holding(c.p, &o);
        EXPECT_EQ(hit, c.found ? 1 : 0);
        if (hit && c.found) {
            EXPECT_EQ(o.addr, c.found);
        }
    }
    // An object registered by the macro carries its name.
    ASSERT_TRUE(pc_data_object_holding(t_small + 3, &o));
    EXPECT_STREQ(o.name, "t_small");
    EXPECT_EQ(o.size, 16u);
}

}  // namespace
