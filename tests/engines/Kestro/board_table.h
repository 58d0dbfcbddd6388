// Table-driven checks for the cartridge boards: a row loads a bank-stamped
// image built by tools/make_nes.py (4 KB PRG bank n reads n, 1 KB CHR bank n
// reads n), performs CPU and PPU writes and console resets, then compares
// reads at chosen addresses and the name-table arrangement.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "kestro_build.h"
#include "pi_test.h"

namespace board_table {

// Every cartridge the tables name, gathered as the rows are built, so that
// the first image asked for builds them all in one run of the tool.
inline std::vector<std::vector<std::string>>& registry() {
    static std::vector<std::vector<std::string>> r;
    return r;
}

struct Cart {
    int mapper;
    int prgKB, chrKB;
    std::vector<std::string> extra;  // further make_nes.py flags
    Cart(int m, int p, int c, std::vector<std::string> e = {}) : mapper(m), prgKB(p), chrKB(c), extra(std::move(e)) {
        registry().push_back(args());
    }
    std::vector<std::string> args() const {
        std::vector<std::string> a = {"--mapper", std::to_string(mapper), "--prg-kb", std::to_string(prgKB), "--chr-kb",
                                      std::to_string(chrKB)};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

inline std::string joinArgs(const std::vector<std::string>& args, const char* sep) {
    std::string s;
    for (const auto& a : args) s += (s.empty() ? "" : sep) + a;
    return s;
}

// Images built once per process, keyed by their make_nes.py arguments.
inline const std::vector<uint8_t>& image(const std::vector<std::string>& args) {
    static std::map<std::string, std::vector<uint8_t>> cache;
    const std::string key = joinArgs(args, " ");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::vector<std::vector<std::string>> todo = registry();
    todo.push_back(args);
    pi_test::ScratchDir dir;
    std::string list;
    std::vector<std::pair<std::string, std::string>> outs;  // key, file
    for (const auto& a : todo) {
        std::string k = joinArgs(a, " ");
        if (cache.count(k)) continue;
        bool listed = false;
        for (const auto& o : outs) listed = listed || o.first == k;
        if (listed) continue;
        std::string out = dir.file(std::to_string(outs.size()) + ".nes");
        outs.push_back({k, out});
        list += out + "\t" + joinArgs(a, "\t") + "\n";
    }
    std::string listFile = dir.file("carts.txt");
    pi_test::write_text(listFile, list);
    EXPECT_EQ(pi_test::run_tool("make_nes_batch.py", {listFile}), 0);
    for (const auto& o : outs) cache[o.first] = kestro_test::readFile(o.second);
    return cache[key];
}

// Loads the cartridge; returns the init's standard output.
inline std::string load(kestro_test::Machine& m, const Cart& c) {
    testing::internal::CaptureStdout();
    bool ok = m.load(image(c.args()));
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(ok) << "mapper " << c.mapper;
    interrupt = 0;
    return log;
}

enum OpKind { CPU_W, PPU_W, RESET, BUS };
struct Op {
    OpKind kind;
    uint16_t a;
    uint8_t v;
};
inline Op W(uint16_t a, uint8_t v) { return {CPU_W, a, v}; }
inline Op PW(uint16_t a, uint8_t v) { return {PPU_W, a, v}; }
inline Op Reset() { return {RESET, 0, 0}; }
// Puts a value on the CPU's open bus, so an unmapped read can be told apart.
inline Op Bus(uint8_t v) { return {BUS, 0, v}; }

enum CheckKind { CPU_R, PPU_R, NAMETABLES };
struct Check {
    CheckKind kind;
    uint16_t a;
    int v;
    std::vector<uint16_t> nt;
};
// A CPU or PPU byte.
inline Check Cpu(uint16_t a, int v) { return {CPU_R, a, v, {}}; }
inline Check Ppu(uint16_t a, int v) { return {PPU_R, a, v, {}}; }
// A PRG window of `kb` KB at `a` shows bank `bank` (both ends checked).
inline std::vector<Check> Prg(uint16_t a, int kb, int bank) {
    int first = bank * kb / 4;
    return {Cpu(a, first & 0xFF), Cpu((uint16_t)(a + kb * 1024 - 1), (first + kb / 4 - 1) & 0xFF)};
}
inline std::vector<Check> P4(uint16_t a, int bank) { return Prg(a, 4, bank); }
inline std::vector<Check> P8(uint16_t a, int bank) { return Prg(a, 8, bank); }
inline std::vector<Check> P16(uint16_t a, int bank) { return Prg(a, 16, bank); }
inline std::vector<Check> P32(uint16_t a, int bank) { return Prg(a, 32, bank); }
// A CHR window of `kb` KB at `a` shows bank `bank`.
inline std::vector<Check> Chr(uint16_t a, int kb, int bank) {
    int first = bank * kb;
    return {Ppu(a, first & 0xFF), Ppu((uint16_t)(a + kb * 1024 - 1), (first + kb - 1) & 0xFF)};
}
inline std::vector<Check> C1(uint16_t a, int bank) { return Chr(a, 1, bank); }
inline std::vector<Check> C2(uint16_t a, int bank) { return Chr(a, 2, bank); }
inline std::vector<Check> C4(uint16_t a, int bank) { return Chr(a, 4, bank); }
inline std::vector<Check> C8(uint16_t a, int bank) { return Chr(a, 8, bank); }
inline Check NT(std::vector<uint16_t> pages) { return {NAMETABLES, 0, 0, std::move(pages)}; }
inline const std::vector<uint16_t> kV = {0, 0x400, 0, 0x400};
inline const std::vector<uint16_t> kH = {0, 0, 0x400, 0x400};
inline const std::vector<uint16_t> kLower = {0, 0, 0, 0};
inline const std::vector<uint16_t> kUpper = {0x400, 0x400, 0x400, 0x400};

struct Checks {
    std::vector<Check> list;
    Checks(std::initializer_list<std::vector<Check>> groups) {
        for (const auto& g : groups) list.insert(list.end(), g.begin(), g.end());
    }
};
inline std::vector<Check> one(Check c) { return {std::move(c)}; }

struct Row {
    const char* name;
    Cart cart;
    std::vector<Op> ops;
    Checks checks;
};

inline void apply(const std::vector<Op>& ops) {
    for (const Op& o : ops) {
        if (o.kind == CPU_W)
            memSet8(o.a, o.v);
        else if (o.kind == PPU_W)
            memPPUSet8(o.a, o.v);
        else if (o.kind == BUS)
            memLastVal = o.v;
        else
            mapperReset();
    }
}

inline void verify(const std::vector<Check>& checks) {
    for (const Check& c : checks) {
        if (c.kind == CPU_R)
            EXPECT_EQ(memGet8ptr[c.a](c.a), c.v) << "CPU $" << std::hex << c.a;
        else if (c.kind == PPU_R)
            EXPECT_EQ(memPPUGet8(c.a), c.v) << "PPU $" << std::hex << c.a;
        else
            EXPECT_EQ(std::vector<uint16_t>(ppu.ntOffset, ppu.ntOffset + 4), c.nt) << "name tables";
    }
}

inline void runRow(const Row& r) {
    kestro_test::Machine m;
    load(m, r.cart);
    testing::internal::CaptureStdout();
    apply(r.ops);
    testing::internal::GetCapturedStdout();
    verify(r.checks.list);
}

inline std::string rowName(const testing::TestParamInfo<Row>& i) { return i.param.name; }

}  // namespace board_table
