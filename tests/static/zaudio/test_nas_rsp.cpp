// The command interpreter against the Python reference model
// (tools/nas_rsp_model.py), bit for bit, and the behaviours the mixing relies
// on: resampler delay, decoder states, final resampler consumption, filter
// taps, mixing gains and operands that reach outside the work memory.
#include "nas_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using nas_test::Host;
using nas_test::expect_model_agrees;

namespace {

// Work memory is addressed in bytes throughout, as the commands do, but stored as 16-bit samples,
// so the address is halved: 0x380 is sample 448. An odd address falls on the sample that contains
// it.
s16 dm(s32 byte_address) { return nas_dmem()[byte_address / 2]; }
void set_dm(s32 byte_address, s16 v) { nas_dmem()[byte_address / 2] = v; }

// Commands carry host addresses as 64-bit operands. They are raw, so the block behind one must
// outlive the run of the list.
u64 ptr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// The reset before each test matters as much as the assertions: several tests expect untouched
// work memory to read zero, and decoder or resampler settings from one list must not reach the
// next.
struct Rsp : ::testing::Test {
    void SetUp() override { nas_rsp_reset(); }
    void TearDown() override { nas_rsp_reset(); }
};

// A codebook of four predictors with stable two-tap coefficients.
void fill_book(s16* book, s32 predictors) {
    const s32 taps[4][2] = {{0, 0}, {-1024, 2048}, {-1536, 3584}, {-2560, 4608}};
    for (s32 p = 0; p < predictors; p++) {
        const s32 c0 = taps[p % 4][0], c1 = taps[p % 4][1];
        s16* row = book + 16 * p;
        // c1 row: the prediction from the previous sample carried through the
        // frame's first samples, as an encoder derives it.
        s32 r0 = c0, r1 = c1;
        for (s32 j = 0; j < 8; j++) {
            row[j] = static_cast<s16>(r0);
            row[8 + j] = static_cast<s16>(r1);
            // n1 needs the old r0, so it is computed before r0 is overwritten, and r1 is replaced
            // last because r0 is derived from it.
            const s32 n1 = (r1 * c1 >> 11) + r0;
            r0 = r1 * c0 >> 11;
            r1 = n1;
        }
    }
}

}  // namespace

TEST_F(Rsp, EveryOperationMatchesTheReferenceModel) {
    struct Case {
        const char* name;
        // Fills host blocks and work memory at once but only returns the commands. Nothing runs
        // until the list reaches expect_model_agrees, so data may be written before or after the
        // commands that use it.
        std::function<std::vector<NasCommand>(Host&, std::mt19937&)> build;
    };
    // Both bounds are included, whereas fill_dmem stops before its end address.
    auto noise = [](std::mt19937& rng, s32 lo, s32 hi) { return std::uniform_int_distribution<s32>(lo, hi)(rng); };
    auto fill_dmem = [&](std::mt19937& rng, s32 from, s32 to, s32 amp) {
        for (s32 a = from; a < to; a += 2) set_dm(a, static_cast<s16>(noise(rng, -amp, amp)));
    };
    const Case cases[] = {
        {"four-bit and two-bit ADPCM: fresh, continued, looped, a predictor past the book",
         [&](Host& h, std::mt19937& rng) {
             u8* book = h.add(4 * 32 + 512);  // a long book: LOADADPCM keeps 256 bytes
             fill_book(reinterpret_cast<s16*>(book), 4);
             u8* data = h.add(9 * 40);
             for (s32 i = 0; i < 9 * 40; i++) data[i] = static_cast<u8>(noise(rng, 0, 255));
             // Runs after the noise fill to overwrite the first byte of each nine-byte frame with
             // a valid header: scale in the high four bits, predictor in the low four. Predictor 4
             // is one past the four that are loaded.
             for (s32 f = 0; f < 40; f++) data[9 * f] = static_cast<u8>((noise(rng, 0, 11) << 4) | noise(rng, 0, 4));
             u8* state = h.add(32);
             u8* loop = h.add(32);
             for (s32 i = 0; i < 32; i++) loop[i] = static_cast<u8>(noise(rng, 0, 255));
             // Sized up front because p points into the vector and growth would invalidate it. The
             // final resize only trims the unused tail, so a case that needs more than 32 commands
             // must raise this number.
             std::vector<NasCommand> l(32);
             NasCommand* p = l.data();
             p = nas_cmd(p, NAS_OP_LOADADPCM, 0, 4 * 32, ptr(book));
             // The map length counts units of 16 bytes: 40 frames make 360 bytes, rounded up to
             // 0x170, or 23 units, placed to end at 0x900.
             p = nas_cmd(p, NAS_OP_HOSTMAP, 0x170 / 16, 0x900 - 0x170, ptr(data));
             p = Nas_SetBuffer(p, 0, 0x900 - 0x170, 0x540, 2 * 64);
             p = nas_cmd(p, NAS_OP_ADPCM, NAS_A_INIT, 0, ptr(state));
             // The first decode made 64 samples from four frames of nine bytes, so starting 36
             // bytes in continues the stream with the state that decode saved.
             p = Nas_SetBuffer(p, 0, 0x900 - 0x170 + 36, 0x600, 2 * 48);
             p = nas_cmd(p, NAS_OP_ADPCM, 0, 0, ptr(state));
             p = nas_cmd(p, NAS_OP_SETLOOP, 0, 0, ptr(loop));
             p = Nas_SetBuffer(p, 0, 0x900 - 0x170 + 90, 0x680, 2 * 32);
             p = nas_cmd(p, NAS_OP_ADPCM, NAS_A_LOOP, 0, ptr(state));
             // Offset 200 is not a multiple of nine, so this decode starts on a noise byte instead
             // of one of the prepared headers.
             p = Nas_SetBuffer(p, 0, 0x900 - 0x170 + 200, 0x700, 2 * 40);
             p = nas_cmd(p, NAS_OP_ADPCM, NAS_A_TWOBIT, 0, ptr(state));
             // Frames reaching past the mapped bytes decode from zeros.
             p = Nas_SetBuffer(p, 0, 0x900 - 0x40, 0x780, 2 * 64);
             p = nas_cmd(p, NAS_OP_ADPCM, 0, 0, ptr(state));
             l.resize(static_cast<size_t>(p - l.data()));
             return l;
         }},
        {"eight-bit PCM and the resamplers at several pitches",
         [&](Host& h, std::mt19937& rng) {
             u8* data = h.add(256);
             for (s32 i = 0; i < 256; i++) data[i] = static_cast<u8>(noise(rng, 0, 255));
             u8* state = h.add(32);
             u8* rs = h.add(16);
             fill_dmem(rng, 0x3A0, 0x3A0 + 0x1A0, 30000);
             std::vector<NasCommand> l(32);
             NasCommand* p = l.data();
             p = nas_cmd(p, NAS_OP_HOSTMAP, 256 / 16, 0x900 - 256, ptr(data));
             p = Nas_SetBuffer(p, 0, 0x900 - 256, 0x540, 2 * 100);
             p = Nas_PCM8dec(p, NAS_A_INIT, state);
             // A decoder puts its 16 state samples first, so the new samples begin 32 bytes into
             // the output, and the resampler reads from there.
             p = Nas_SetBuffer(p, 0, 0x540 + 32, 0x380, 2 * 100);
             p = nas_cmd(p, NAS_OP_RESAMPLE, NAS_A_INIT, 0x8000, ptr(rs));
             p = Nas_SetBuffer(p, 0, 0x3A0, 0x380, 2 * 200);
             // 0x8000 is unit pitch, so 0x5A3C steps about 0.705 inputs per output and 200 outputs
             // use about 141 inputs. Without the init flag it continues from the history the
             // previous resampler saved in rs.
             p = nas_cmd(p, NAS_OP_RESAMPLE, 0, 0x5A3C, ptr(rs));
             p = Nas_SetBuffer(p, 0, 0x3A0, 0x6E0, 2 * 96);
             // Close to the top of the 16-bit range: almost two inputs per output, so 96 outputs
             // use about 192 inputs.
             p = nas_cmd(p, NAS_OP_RESAMPLE, 0, 0xFFF0, ptr(rs));
             p = Nas_SetBuffer(p, 0, 0x3A0, 0xC40, 2 * 150);
             p = nas_cmd(p, NAS_OP_RESAMPLE_HOLD, 0, 0x7123, 0x1234);
             l.resize(static_cast<size_t>(p - l.data()));
             return l;
         }},
        {"filter, mixes, envelope mixer, half cut, moves and copies",
         [&](Host& h, std::mt19937& rng) {
             s16* table = reinterpret_cast<s16*>(h.add(16));
             for (s32 j = 0; j < 8; j++) table[j] = static_cast<s16>(noise(rng, -20000, 20000));
             u8* fstate = h.add(32);
             u8* save = h.add(0x200);
             for (s32 i = 0; i < 0x200; i++) save[i] = static_cast<u8>(noise(rng, 0, 255));
             fill_dmem(rng, 0x380, 0x380 + 0x1A0, 32767);
             fill_dmem(rng, 0x900, 0xF80, 20000);
             std::vector<NasCommand> l(32);
             NasCommand* p = l.data();
             p = Nas_FirLoadTable(p, 2 * 200, table);
             p = Nas_FirFilter(p, NAS_A_INIT, 0x380, fstate);
             // Filters the same buffer in place a second time, now starting from the history the
             // first pass left in fstate. Both passes use the length and taps set by the table
             // load.
             p = Nas_FirFilter(p, 0, 0x380, fstate);
             p = Nas_Mix(p, 0x34, 0x8000, 0x380, 0x900);
             p = Nas_Mix(p, 0x10, 0x6543, 0x380, 0xAA0);
             p = nas_cmd(p, NAS_OP_MIX4, 8, 0x7FFF, nas_pair(0x380, 0xC40));
             p = Nas_SetEnvParam(p, 0x9A, 0x0123, 0xFE00, 0x0480);
             p = Nas_SetEnvParam2(p, 0xF000, 0x1234);
             p = nas_cmd(p, NAS_OP_ENVMIXER, 0x38, 199 << 8 | 0x1F, 0x90AAC4DE);
             p = nas_cmd(p, NAS_OP_ENVMIXER, 0x38, 200 << 8 | 0x01, 0x58AAC4DE);
             p = Nas_HalfCut(p, 0x380, 0x6E0, 96);
             p = Nas_DMEMMove(p, 0x380, 0x390, 0x1A0);  // overlapping
             p = nas_cmd(p, NAS_OP_COPY128, 2, 0x900, nas_pair(0x580, 0));
             p = nas_cmd(p, NAS_OP_COPYN, 3, 0xAA0, nas_pair(0x200, 48));
             p = Nas_LoadBuffer2(p, 0x480, 0x100, save);
             // Offset 0xE0 plus 0x120 bytes ends exactly at the 0x200-byte block's end. The load
             // above must come first, since this overwrites the last 0x20 bytes it reads.
             p = Nas_SaveBuffer2(p, 0xC40, 0x120, save + 0xE0);
             p = Nas_ClearBuffer(p, 0xDE0, 0x40);
             l.resize(static_cast<size_t>(p - l.data()));
             return l;
         }},
        {"final resampler over three updates, its state carried",
         [&](Host&, std::mt19937& rng) {
             std::vector<NasCommand> l;
             for (s32 u = 0; u < 3; u++) {
                 NasCommand c[2];
                 // Each update starts its input 16 samples further on, while the resampler state
                 // passes from one command to the next within the single list.
                 nas_cmd(c, NAS_OP_FINAL, 2 * 200 / 16, 0x380, nas_pair(0x900 + 32 * u, 0xAA0));
                 l.push_back(c[0]);
             }
             fill_dmem(rng, 0x900, 0xC40, 32767);
             return l;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nas_rsp_reset();
        // Reseeded for each case, so adding or changing a case leaves the data of the others as it
        // was.
        std::mt19937 rng(0x5EED);
        // Owns the blocks whose addresses the list holds, so it must live until the comparison is
        // done.
        Host host;
        const std::vector<NasCommand> list = c.build(host, rng);
        expect_model_agrees(host, list);
    }
}

TEST_F(Rsp, ResamplerAtUnitPitchSmoothsAndDelaysByThreeSamples) {
    alignas(16) u8 state[16] = {};
    for (s32 i = 0; i < 16; i++) set_dm(0x3A0 + 2 * i, static_cast<s16>(1000 * (i + 1)));
    NasCommand l[2];
    // The output lies just below the input: 16 samples from 0x380 end at 0x3A0, so no input is
    // overwritten.
    Nas_SetBuffer(l, 0, 0x3A0, 0x380, 2 * 16);
    nas_cmd(l + 1, NAS_OP_RESAMPLE, NAS_A_INIT, 0x8000, ptr(state));
    RspStart(l, 2);
    // At unit pitch from a zero phase the fraction stays zero, so one filter row serves every
    // output. Output 2, for example, is (row[2] * 1000 + row[3] * 2000) >> 15, its other two taps
    // falling on the zero history.
    const s16* row = RES_FILTER[0];
    // Output k weights inputs k-4 .. k-1 (history zeros before the start).
    for (s32 k = 0; k < 16; k++) {
        s64 y = 0;
        for (s32 t = 0; t < 4; t++) {
            const s32 idx = k - 4 + t;
            y += static_cast<s64>(row[t]) * (idx >= 0 ? 1000 * (idx + 1) : 0);
        }
        EXPECT_EQ(dm(0x380 + 2 * k), static_cast<s16>(y >> 15)) << k;
    }
    EXPECT_EQ(dm(0x380), 0);  // the first output sees only the zero history
}

TEST_F(Rsp, DecodersWithNothingToDecodeStillLoadAndSaveTheirState) {
    alignas(16) s16 state[16];
    for (s32 i = 0; i < 16; i++) state[i] = static_cast<s16>(i * 7 - 40);
    alignas(16) s16 loop[16];
    for (s32 i = 0; i < 16; i++) loop[i] = static_cast<s16>(300 + i);
    // With a length of zero the decoder still picks its starting state: the saved one (-40), the
    // loop's (300) or zeros. Neighbouring cases expect different values, so a decoder that wrote
    // nothing would leave the previous result at 0x540 and fail.
    struct Case {
        u8 op, flags;
        s16 expect_first;
    } cases[] = {
        {NAS_OP_ADPCM, 0, -40},
        {NAS_OP_ADPCM, NAS_A_LOOP, 300},
        {NAS_OP_ADPCM, NAS_A_INIT, 0},
        {NAS_OP_PCM8, 0, -40},
    };
    for (const Case& c : cases) {
        // Each case works on a fresh copy, because the command writes its state back to the
        // address it was given.
        s16 copy[16];
        std::memcpy(copy, state, sizeof copy);
        NasCommand l[3];
        nas_cmd(l, NAS_OP_SETLOOP, 0, 0, ptr(loop));
        Nas_SetBuffer(l + 1, 0, 0x800, 0x540, 0);
        nas_cmd(l + 2, c.op, c.flags, 0, ptr(copy));
        RspStart(l, 3);
        EXPECT_EQ(copy[0], c.expect_first) << int(c.op) << "/" << int(c.flags);
        EXPECT_EQ(dm(0x540), c.expect_first);
    }
}

TEST_F(Rsp, EnvelopeMixerWithAnOddCountLeavesTheLastSample) {
    for (s32 i = 0; i < 8; i++) set_dm(0x380 + 2 * i, 8000);
    NasCommand l[3];
    Nas_SetEnvParam(l, 0, 0, 0, 0);
    Nas_SetEnvParam2(l + 1, 0x8000, 0x8000);
    // Addresses are packed as bytes in units of 16: 0x38 reads from 0x380, and 0x90, 0xAA, 0xC4
    // and 0xDE name 0x900, 0xAA0, 0xC40 and 0xDE0. Samples are handled in pairs, so a count of 7
    // mixes six. The gain 0x8000 is one half here, turning 8000 into 4000.
    nas_cmd(l + 2, NAS_OP_ENVMIXER, 0x38, 7 << 8, 0x90AAC4DE);
    RspStart(l, 3);
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(dm(0x900 + 2 * i), 4000) << i;
    EXPECT_EQ(dm(0x900 + 12), 0);
}

TEST_F(Rsp, FinalResamplerTakesTwoHundredInputsPerCallAndCarriesItsState) {
    // Inputs numbered by their index: the ring kept after a call ends with
    // the last input consumed.
    struct Case {
        u16 phase;
        s32 reset;
        s32 consumed;
    } cases[] = {{0, 1, 200}, {20, 0, 200}, {0xFFF0, 0, 200}};
    for (const Case& c : cases) {
        // Nine inputs more than the 200 to be consumed, so reading too far shows up as a state
        // value above 200 instead of running off the array.
        s16 left[209], right[209], out[280];
        s16 state[16] = {};
        // The right channel is the negated left, so swapped channels would fail the checks on
        // state[3] and state[11].
        for (s32 k = 0; k < 209; k++) left[k] = static_cast<s16>(k + 1), right[k] = static_cast<s16>(-k - 1);
        u16 phase = c.phase;
        Zac_Resample16(left, right, out, 200, 140, state, &phase, c.reset);
        EXPECT_EQ(state[3], c.consumed) << c.phase;
        EXPECT_EQ(state[11], -c.consumed) << c.phase;
    }
    // The phase and the last four inputs carry into the next call: the step
    // is retuned each call so that the phase creeps by 20 and no input is
    // lost or read twice.
    s16 left[209], right[209], out[280];
    // Needs no initial values, because the first call passes the reset flag. Later calls depend on
    // what the one before stored.
    s16 state[16];
    u16 phase = 0;
    for (s32 call = 0; call < 5; call++) {
        // Values run on across calls: call 0 consumes 0 to 199 and call 1 starts at 200. The nine
        // extra inputs equal the first nine of the next call, as in a continuous stream.
        for (s32 k = 0; k < 209; k++) left[k] = right[k] = static_cast<s16>(200 * call + k);
        Zac_Resample16(left, right, out, 200, 140, state, &phase, call == 0 ? 1 : 0);
        EXPECT_EQ(phase, 20 * (call + 1));
        for (s32 k = 0; k < 4; k++) EXPECT_EQ(state[k], 200 * call + 196 + k);
    }
}

TEST_F(Rsp, MixGainsAndFilterTaps) {
    struct MixCase {
        s16 gain, in, out, expect;
    } mixes[] = {
        {static_cast<s16>(0x8000), 1000, 5000, 4000},  // -1.0 subtracts
        {0x7FFF, 30000, 10000, 32767},                  // clamps
        {0x4000, -2000, 0, -1000},
    };
    for (const MixCase& c : mixes) {
        set_dm(0x380, c.in);
        set_dm(0x900, c.out);
        NasCommand l[1];
        Nas_Mix(l, 1, c.gain, 0x380, 0x900);
        RspStart(l, 1);
        EXPECT_EQ(dm(0x900), c.expect) << c.gain;
    }
    struct FilterCase {
        s16 last;
        s32 num;  // output t = input t-1 x num / 4096
    } filters[] = {{0, 0}, {0x7FF8, 4095}};
    // Only the last tap is set, and it weights the previous input. 0x7FF8 is 32760, and 32760 /
    // 32768 equals 4095 / 4096, so output 1 is 4095 from an input of 4096. The zero tap must give
    // silence.
    for (const FilterCase& c : filters) {
        alignas(16) s16 table[8] = {0, 0, 0, 0, 0, 0, 0, c.last};
        alignas(16) s16 state[16] = {};
        // Refilled for each case, because the filter works in place and has replaced the earlier
        // input.
        for (s32 i = 0; i < 16; i++) set_dm(0x380 + 2 * i, static_cast<s16>(4096 + 512 * i));
        NasCommand l[2];
        Nas_FirLoadTable(l, 2 * 16, table);
        Nas_FirFilter(l + 1, NAS_A_INIT, 0x380, state);
        RspStart(l, 2);
        EXPECT_EQ(dm(0x380), 0);
        for (s32 t = 1; t < 16; t++)
            EXPECT_EQ(dm(0x380 + 2 * t), static_cast<s16>((4096 + 512 * (t - 1)) * c.num / 4096)) << t;
    }
}

TEST_F(Rsp, OperandsOutsideTheWorkMemoryTouchNothingElse) {
    // Host blocks with guards on both sides: no command may write past them.
    alignas(16) u8 host[64 + 512 + 64];
    std::memset(host, 0xAB, sizeof host);
    u8* book = host + 64;
    std::memset(book, 0, 512);
    reinterpret_cast<s16*>(book)[8] = 2048;
    std::vector<u8> data(9 * 4, 0x77);
    data[0] = 0x0F;  // predictor 15: the book holds 8 at most
    NasCommand l[12];
    NasCommand* p = l;
    p = nas_cmd(p, NAS_OP_LOADADPCM, 0, 512, ptr(book));  // cut to 256 bytes
    p = Nas_ClearBuffer(p, 0xFF0, 0x340);
    p = Nas_DMEMMove(p, 0x380, 0xFFF0, 0x340);
    p = Nas_Mix(p, 0xFF, 0x7FFF, 0xF00, 0xF80);
    p = nas_cmd(p, NAS_OP_HOSTMAP, 2, 0x900 - 32, ptr(data.data()));
    p = Nas_SetBuffer(p, 0, 0x900 - 32, 0xFF0, 2 * 16);
    p = nas_cmd(p, NAS_OP_ADPCM, NAS_A_INIT, 0, ptr(host + 64 + 256));
    // Work memory ends at 0x1000, so of the 0x200 bytes asked for only those from 0xFE0 exist.
    p = Nas_SaveBuffer2(p, 0xFE0, 0x200, book);
    p = nas_cmd(p, NAS_OP_FINAL, 0xFF, 0xF00, nas_pair(0xFF0, 0xFFF0));
    RspStart(l, static_cast<s32>(p - l));
    for (s32 i = 0; i < 64; i++) {
        EXPECT_EQ(host[i], 0xAB);
        EXPECT_EQ(host[64 + 512 + i], 0xAB);
    }
    // Only the 32 bytes inside the work memory were saved.
    EXPECT_EQ(book[32], 0);
    // Predictor 15 decodes from zero coefficients: the codes alone.
    const s32 expect0 = (0x7 << 0);  // scale 0, first code 7
    // Drops the book and samples left by the first list, so the second decode starts from zeroed
    // work memory.
    nas_rsp_reset();
    NasCommand l2[4];
    p = l2;
    alignas(16) u8 st[32];
    p = nas_cmd(p, NAS_OP_LOADADPCM, 0, 512, ptr(book));
    p = nas_cmd(p, NAS_OP_HOSTMAP, 2, 0x900 - 32, ptr(data.data()));
    p = Nas_SetBuffer(p, 0, 0x900 - 32, 0x540, 2 * 16);
    p = nas_cmd(p, NAS_OP_ADPCM, NAS_A_INIT, 0, ptr(st));
    // Takes effect although the list is already built: the command holds the address, and the
    // bytes are read when it runs. The book holds 256 / 32 = 8 predictors, numbered 0 to 7.
    data[0] = 0x08;  // predictor 8: one past the 256-byte book
    RspStart(l2, 4);
    // The first 32 output bytes are the zero starting state, so decoded samples begin here. Each
    // byte 0x77 holds two codes of 7, which scale 0 leaves unchanged.
    EXPECT_EQ(dm(0x540 + 32), expect0);
    EXPECT_EQ(dm(0x540 + 34), expect0);
}

TEST_F(Rsp, EndStopsTheListAndTheSecondStartResumesAfterIt) {
    NasCommand l[4];
    Nas_ClearBuffer(l, 0x380, 2);
    nas_cmd(l + 1, NAS_OP_END, 0, 0, 0);
    nas_cmd(l + 2, NAS_OP_SETBUFF, 0, 0x10, 0);
    Nas_Mix(l + 3, 1, 0x7FFF, 0x400, 0x380);
    set_dm(0x380, 55);
    set_dm(0x400, 100);
    // The count includes the end command. A zero at 0x380 shows that the clear ran and that the
    // mix after the end did not.
    EXPECT_EQ(RspStart2(l, 4, 0), 2);
    EXPECT_EQ(dm(0x380), 0);
    // The resumed start takes no list and goes on in the earlier one, so l must still be alive.
    // The mix adds 100 * 0x7FFF >> 15, which truncates to 99.
    EXPECT_EQ(RspStart2(nullptr, 0, 1), 2);
    EXPECT_EQ(dm(0x380), 99);
    // With the list used up, another resume runs nothing and returns zero.
    EXPECT_EQ(RspStart2(nullptr, 0, 1), 0);
}
