// The frame runner. Stepping the picture unit three dots at a time between
// CPU cycles costs more than the dots themselves, and the sound unit's
// cycles are mostly counting; run in longer stretches the same dots and
// cycles are several times cheaper, and the order of events the CPU can see
// is kept by catching up before each of them.
#include "frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "apu.h"
#include "boards/banking.h"
#include "boards/pmx3.h"
#include "cpu.h"
#include "mapper.h"
#include "mem.h"
#include "ppu.h"

namespace {

// Fetch handlers that only read an array.
bool plainFetch(memGet8Func h) {
    static const memGet8Func plain[] = {
        chr1getROM0, chr1getROM1, chr1getROM2, chr1getROM3, chr1getROM4, chr1getROM5,  chr1getROM6,
        chr1getROM7, chr2getROM0, chr2getROM1, chr2getROM2, chr2getROM3, chr4getROM0,  chr4getROM1,
        chr8getROM0, memChrGet8None, ppuGetVRAM0, ppuGetVRAM1, ppuGetVRAM2, ppuGetVRAM3, ppuGetPALRAM};
    return std::find(std::begin(plain), std::end(plain), h) != std::end(plain);
}

bool pmx3Fetch(memGet8Func h) {
    static const memGet8Func fetch[] = {pmx3chrGetROM0, pmx3chrGetROM1, pmx3chrGetROM2, pmx3chrGetROM3,
                                        pmx3chrGetROM4, pmx3chrGetROM5, pmx3chrGetROM6, pmx3chrGetROM7};
    return std::find(std::begin(fetch), std::end(fetch), h) != std::end(fetch);
}

// Calls that may be owed before the runner must catch up.
uint32_t quietCalls(uint8_t kind) {
    // Other call patterns than three dots each are not worth working out.
    if (ppu.dotPattern != 0x36DB) return 1;
    uint32_t dots = ppuQuietDots();
    if (kind == 2) dots = std::min(dots, pmx3IrqQuietDots());
    return dots / 3 + 1;
}

}  // namespace

uint8_t emuLazyKind() {
    // A board that steps with the CPU may look at or change what the
    // fetches leave; the PMX5 board watches every tile.
    if (mapperCycle != mapperNone || ppuMapper5) return 0;
    uint8_t kind = 1;
    memGet8Func last = nullptr;
    // False for a handler that rules lazy stepping out.
    auto allowed = [&](memGet8Func h, uint32_t a) {
        if (h == last) return true;
        last = h;
        if (plainFetch(h)) return true;
        if (a < 0x2000 && pmx3Fetch(h)) {
            kind = 2;
            return true;
        }
        return false;
    };
    // Boards install their handlers by the kilobyte or more, so most blocks
    // hold one handler throughout: each entry equal to the next.
    for (uint32_t block = 0; block < 0x4000; block += 0x400) {
        const memGet8Func* h = memPPUGet8ptr + block;
        if (memcmp(h, h + 1, (0x400 - 1) * sizeof(*h)) == 0) {
            if (!allowed(h[0], block)) return 0;
            continue;
        }
        for (uint32_t j = 0; j < 0x400; j++)
            if (!allowed(h[j], block + j)) return 0;
    }
    return kind;
}

bool emuRunFrame(uint64_t maxCycles, uint64_t* cycles) {
    ppuSync();
    uint8_t kind = emuLazyKind();
    memPPUFetchChanged = 0;
    uint64_t i = 0;
    bool done = false;
    if (kind == 0) {
        for (; i < maxCycles && !done;) {
            if (!cpuCycle()) break;
            ppuCycle();
            apuCycle();
            mapperCycle();
            i++;
            done = ppuDrawDone();
        }
    } else {
        ppuQuiet = quietCalls(kind);
        apuQuiet = apuQuietCycles();
        apuNextPut = cpu_odd_cycle ^ 1;
        bool ok = true;
        while (i < maxCycles && !done && ok) {
            // The processor runs until a unit must catch up. The sound unit
            // never looks at the picture unit, so the two may catch up in
            // either order; the board steps nothing with the CPU here.
            i += cpuRunOwed(static_cast<uint32_t>(std::min<uint64_t>(maxCycles - i, UINT32_MAX)), &ok);
            if (apuOwed >= apuQuiet) {
                apuCatchUp();
                apuQuiet = apuQuietCycles();
            }
            if (ppuOwed >= ppuQuiet) {
                ppuCatchUp();
                done = ppuDrawDone();
                // A board that put in other fetch handlers (through a
                // register, so this is the end of that cycle) may now need
                // watching, or stepping with every cycle.
                if (memPPUFetchChanged) {
                    memPPUFetchChanged = 0;
                    kind = emuLazyKind();
                }
                ppuQuiet = kind ? quietCalls(kind) : 1;
            }
        }
        ppuSync();
        apuSync();
    }
    if (cycles) *cycles = i;
    return done;
}
