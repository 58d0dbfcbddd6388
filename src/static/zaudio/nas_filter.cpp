// The 8-tap filter tables and their selection by cutoff. The tables are game
// data (the relocation map fills them); until then they hold designed
// windowed-sinc filters that keep the game's known rows.
#include "pc_data_objects.h"
#include "sdk/os.h"
#include "zaudio/nas_engine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Builds rows of eight s16 taps at static initialization and copies the row for a requested cutoff
// into the caller's buffer. The two pair tables store one row per pair of cutoffs 1 to 15 with the
// first below the second, 105 in all. The constructor's loop order and nas_filter_row must agree
// on that numbering.
s16 LSF_TABLE[16][8];
s16 HSF_TABLE[15][8];
s16 EL_FILTER[105][8];
s16 BP_FILTER[105][8];
PC_DATA_OBJECT(LSF_TABLE);
PC_DATA_OBJECT(HSF_TABLE);
PC_DATA_OBJECT(EL_FILTER);
PC_DATA_OBJECT(BP_FILTER);

namespace {

constexpr double kPi = 3.14159265358979323846;

// Low-pass with cutoff n/32 cycles per sample, centred on tap 3, unit gain
// at DC (32767).
void low_pass(double out[8], int n) {
    // n must be at least 1: with 0 the taps and their sum are all zero and the scaling below
    // divides by zero.
    double sum = 0;
    for (int k = 0; k < 8; k++) {
        const double t = k - 3;
        const double fc = n / 32.0;
        const double ideal = t == 0 ? 2 * fc : std::sin(2 * kPi * fc * t) / (kPi * t);
        const double window = 0.54 + 0.46 * std::cos(kPi * t / 4.5);
        out[k] = ideal * window;
        sum += out[k];
    }
    for (int k = 0; k < 8; k++) out[k] = out[k] / sum * 32767.0;
}

void store(s16 row[8], const double v[8]) {
    for (int k = 0; k < 8; k++) {
        const long r = std::lround(v[k]);
        row[k] = static_cast<s16>(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
    }
}

void high_pass(double out[8], int n) {
    low_pass(out, n);
    // Subtracting the low-pass from a pure delay on tap 3 leaves the high part; the taps then sum
    // to zero, so a constant signal is blocked.
    for (int k = 0; k < 8; k++) out[k] = (k == 3 ? 32767.0 : 0.0) - out[k];
}

struct Designed {
    Designed() {
        // Row 0 passes the signal unchanged, delayed by the same three samples as the centre tap
        // of the designed filters.
        const s16 delay[8] = {0, 0, 0, 32767, 0, 0, 0, 0};
        std::memcpy(LSF_TABLE[0], delay, sizeof delay);
        double lp[8], hp[8], v[8];
        for (int n = 1; n < 16; n++) {
            low_pass(lp, n);
            store(LSF_TABLE[n], lp);
            high_pass(hp, n);
            store(HSF_TABLE[n - 1], hp);
        }
        int row = 0;
        for (int a = 1; a < 15; a++)
            for (int b = a + 1; b <= 15; b++, row++) {
                double la[8], lb[8], hb[8];
                low_pass(la, a);
                low_pass(lb, b);
                high_pass(hb, b);
                // Low-pass a plus high-pass b rejects the band between them; the difference
                // further down passes that band.
                for (int k = 0; k < 8; k++) v[k] = la[k] + hb[k];
                store(EL_FILTER[row], v);
                for (int k = 0; k < 8; k++) v[k] = lb[k] - la[k];
                store(BP_FILTER[row], v);
            }
        const s16 lsf1[8] = {3854, 4188, 4398, 4469, 4398, 4188, 3854, 3416};
        const s16 hsf1[8] = {-289, -291, -289, 30736, -289, -291, -289, -290};
        const s16 el0[8] = {-43, -716, -1205, 28210, -1205, -716, -43, 629};
        const s16 bp0[8] = {687, 4058, 6599, 7544, 6599, 4058, 687, -2532};
        // These copies come after the loops, which would otherwise overwrite the fixed rows.
        std::memcpy(LSF_TABLE[1], lsf1, sizeof lsf1);
        std::memcpy(HSF_TABLE[0], hsf1, sizeof hsf1);
        std::memcpy(EL_FILTER[0], el0, sizeof el0);
        std::memcpy(BP_FILTER[0], bp0, sizeof bp0);
    }
} designed;

void copy_row(s16* c, const s16 row[8]) {
    static bool told = false;
    if (!told) {
        told = true;
        OSReport("[AUDIO] filter tables: designed values, not bit-exact to the game's\n");
    }
    std::memcpy(c, row, 8 * sizeof(s16));
}

}  // namespace

s32 nas_filter_row(s32 a, s32 b) {
    // Skips the rows of smaller first cutoffs, 15 - k for each k. The pair (2, 3) gives 14 + 1 - 1
    // = 14, and (14, 15) gives 104, the last row. Needs 1 <= a < b <= 15.
    s32 r = 0;
    for (s32 k = 1; k < a; k++) r += 15 - k;
    return r + (b - a) - 1;
}

void Nas_SetLPFilter(s16* c, s32 n) {
    if (c && n >= 0 && n < 16) copy_row(c, LSF_TABLE[n]);
}

void Nas_SetHPFilter(s16* c, s32 n) {
    if (c && n >= 1 && n <= 15) copy_row(c, HSF_TABLE[n - 1]);
}

void Nas_SetBPFilter(s16* c, s32 low, s32 high) {
    if (!c || low < 0 || low > 15 || high < 0 || high > 15) return;
    if (low == 0 && high == 0) Nas_SetLPFilter(c, 0);
    else if (high == 0) Nas_SetLPFilter(c, low);
    else if (low == 0) Nas_SetHPFilter(c, high);
    else if (low < high) copy_row(c, EL_FILTER[nas_filter_row(low, high)]);
    else if (high < low) copy_row(c, BP_FILTER[nas_filter_row(high, low)]);
}
