// The item passwords per call: making a password (pack and scramble into 32
// characters) and reading one back (alphabet, unscramble, unpack).
#include "frame/m_common_data.h"
#include "player_records/m_password.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const u8 kLand[6] = {'I', 'v', 'r', 'a', ' ', ' '};
const u8 kName[6] = {'A', 'l', 'i', 'c', 'e', ' '};
const u8 kFrom[6] = {'B', 'o', 'b', ' ', ' ', ' '};

void BM_PasswordEncode(benchmark::State& state) {
    u8 text[32];
    u16 item = 0x2201;
    for (auto _ : state) {
        mMpswd_make_password(text, 4, 4, kLand, kName, kFrom, item, 0, 0);
        benchmark::DoNotOptimize(text);
        item = static_cast<u16>(item + 1);
    }
}
BENCHMARK(BM_PasswordEncode);

void BM_PasswordDecode(benchmark::State& state) {
    // Sixteen passwords, so the keys and exponents vary between calls.
    u8 texts[16][32];
    for (s32 i = 0; i < 16; i++) mMpswd_make_password(texts[i], 4, 4, kLand, kName, kFrom, 0x2201 + i * 37, 0, 0);
    s32 i = 0;
    for (auto _ : state) {
        u8 restored[25] = {1};
        const s32 ok = mMpswd_new_decode_code(restored + 1, texts[i++ & 15]);
        Mpswd_password pw;
        mMpswd_password(&pw, restored);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(pw);
    }
}
BENCHMARK(BM_PasswordDecode);

}  // namespace

BENCHMARK_MAIN();
