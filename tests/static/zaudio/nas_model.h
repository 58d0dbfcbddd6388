// Runs a command list through the Python reference model of the interpreter
// (tools/nas_rsp_model.py) and through RspStart from the same work memory and
// host memory, and checks that both end the same, byte for byte.
#pragma once
#include "zaudio/nas_synth.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace nas_test {

// Host memory the lists point into; the model sees each block as a region.
struct Host {
    struct Block {
        u8* base;
        size_t size;
    };
    std::vector<Block> blocks;
    std::deque<std::vector<u8>> owned;
    u8* add(size_t size) {
        owned.emplace_back(size, 0);
        blocks.push_back({owned.back().data(), size});
        return owned.back().data();
    }
    // Memory that lives elsewhere (the engine's heap, a sample, a table).
    void view(const void* base, size_t size) { blocks.push_back({static_cast<u8*>(const_cast<void*>(base)), size}); }
    // The operand as the model reads it: region << 32 | offset.
    u64 translate(u64 address) const {
        for (size_t i = 0; i < blocks.size(); i++) {
            const uintptr_t base = reinterpret_cast<uintptr_t>(blocks[i].base);
            if (address >= base && address <= base + blocks[i].size) return static_cast<u64>(i) << 32 | (address - base);
        }
        ADD_FAILURE() << "host operand outside every block";
        return 0;
    }
};

inline bool host_operand(u8 op) {
    switch (op) {
    case NAS_OP_ADPCM:
    case NAS_OP_RESAMPLE:
    case NAS_OP_FILTER:
    case NAS_OP_LOADADPCM:
    case NAS_OP_SETLOOP:
    case NAS_OP_LOADBUFF:
    case NAS_OP_SAVEBUFF:
    case NAS_OP_PCM8:
    case NAS_OP_HOSTMAP: return true;
    default: return false;
    }
}

// Runs the list through the model and through RspStart from the same work
// memory and host blocks; both end states must be equal.
inline void expect_model_agrees(Host& host, const std::vector<NasCommand>& list) {
    pi_test::ScratchDir dir;
    std::vector<u8> in;
    auto put32 = [&](u32 v) {
        for (s32 k = 0; k < 4; k++) in.push_back(static_cast<u8>(v >> (8 * k)));
    };
    put32(static_cast<u32>(host.blocks.size()));
    for (const auto& b : host.blocks) {
        put32(static_cast<u32>(b.size));
        in.insert(in.end(), b.base, b.base + b.size);
    }
    put32(static_cast<u32>(list.size()));
    for (const NasCommand& c : list) {
        put32(c.w0);
        const u8 op = static_cast<u8>(c.w0 >> 24);
        const u64 w1 = host_operand(op) && c.w1 ? host.translate(c.w1) : c.w1;
        put32(static_cast<u32>(w1));
        put32(static_cast<u32>(w1 >> 32));
    }
    const u8* d = reinterpret_cast<const u8*>(nas_dmem());
    in.insert(in.end(), d, d + NAS_DMEM_BYTES);
    pi_test::write_file(dir.file("list.bin"), in);
    ASSERT_EQ(pi_test::run_tool("nas_rsp_model.py", {dir.file("list.bin"), dir.file("out.bin")}), 0);
    const std::vector<u8> expected = pi_test::read_file(dir.file("out.bin"));

    std::vector<NasCommand> copy = list;
    RspStart(copy.data(), static_cast<s32>(copy.size()));
    std::vector<u8> got(d, d + NAS_DMEM_BYTES);
    for (const auto& b : host.blocks) got.insert(got.end(), b.base, b.base + b.size);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); i += 2)
        if (got[i] != expected[i] || got[i + 1] != expected[i + 1]) {
            FAIL() << "first difference at byte " << i << " (work memory is bytes 0-4095, host blocks follow)";
        }
}

}  // namespace nas_test
