// A looping ADPCM sample for the sequence engine's benchmarks: 1,024
// noise-like samples looping from the start (the cost of decoding does not
// depend on the codes), with a second-order, two-predictor codebook.
#pragma once

#include <cstring>
#include <random>
#include <vector>

#include "zaudio/nas_engine.h"

struct NasNoiseSample {
    std::vector<u8> data = std::vector<u8>(9 * 64);
    alignas(16) s16 book[8 + 32] = {};
    alignas(16) s16 loop[8 + 16] = {};
    NasWaveInfo info = {};

    NasNoiseSample() {
        std::mt19937 rng(3);
        for (u8& b : data) b = static_cast<u8>(rng());
        for (size_t f = 0; f < 64; f++) data[9 * f] = static_cast<u8>((rng() % 10) << 4 | (rng() & 1));
        const s32 order_predictors[2] = {2, 2};
        std::memcpy(book, order_predictors, 8);
        for (s32 j = 0; j < 8; j++) book[4 + 16 + j] = static_cast<s16>(-1024 >> j), book[4 + 24 + j] = 1800;
        const u32 loop_words[4] = {0, 1024, 0xFFFFFFFFu, 1024};
        std::memcpy(loop, loop_words, 16);
        info.word = static_cast<u32>(data.size()) | 1u << 24;
        info.data = data.data();
        info.loop = loop;
        info.book = book;
    }
    // The record points into the object itself.
    NasNoiseSample(const NasNoiseSample&) = delete;
    NasNoiseSample& operator=(const NasNoiseSample&) = delete;
};
