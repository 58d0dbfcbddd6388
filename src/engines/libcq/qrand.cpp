// The shared random numbers: a 32-bit linear congruential generator whose
// floats take the top 23 bits of the seed as a mantissa in [1, 2).
#include "libcq/qrand.h"

#include "sdk/os.h"

#include <cstring>

u32 __qrand_idum = 1;
u32 __qrand_itemp = 0;

u32 qrand(void) {
    __qrand_idum = __qrand_idum * 1664525u + 1013904223u;
    return __qrand_idum;
}

void sqrand(u32 seed) { __qrand_idum = seed; }

// The next value as a float in [1, 2).
static f32 next_unit_float(void) {
    qrand();
    __qrand_itemp = (__qrand_idum >> 9) | 0x3F800000u;
    f32 value;
    memcpy(&value, &__qrand_itemp, sizeof value);
    return value;
}

// Weak, so that a test can replay chosen values and count the draws.
__attribute__((weak)) f32 fqrand(void) { return next_unit_float() - 1.0f; }

f32 fqrand2(void) { return next_unit_float() - 1.5f; }

void init_rnd(void) { sqrand(static_cast<u32>(osGetCount())); }
