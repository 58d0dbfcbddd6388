// The 8-bit bridge's mixer in the sound library's mix callback.
#include "pc_tarvik_mix_hooks.h"

#include "zaudio/zaudio.h"

namespace {

// Installs a mixer in the sound library's mix callback and later puts back the callback and mode
// found there; that pair is read only while nothing is registered, so a repeated registration
// cannot overwrite it.
s32 s_registered = 0;
ZacMixCallback s_old_mixcall = nullptr;
u8 s_old_mixmode = 0;

}  // namespace

void pc_tarvik_mix_register(PCTarvikMix mix) {
    if (!s_registered) {
        s_old_mixcall = Zac_GetMixcallback(&s_old_mixmode);
        s_registered = 1;
    }
    Zac_RegisterMixcallback(mix, 3);
}

void pc_tarvik_mix_restore(void) {
    if (!s_registered) return;
    Zac_RegisterMixcallback(s_old_mixcall, s_old_mixmode);
    s_registered = 0;
}

s32 pc_tarvik_mix_registered(void) { return s_registered; }
