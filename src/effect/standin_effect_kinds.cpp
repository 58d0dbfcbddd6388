// The effect kinds that are not built yet: each has its end-of-life values
// and an init that makes nothing, so requests for them are harmless.
#include "ef_effect_control.h"

// Do-nothing callbacks and a macro give each listed kind a complete profile, so code that calls
// through a profile finds a function in every slot.
static void eEC_standin_init(xyz_t, s32, s16, Game*, u16, s16, s16) {}
static void eEC_standin_ct(eEC_Effect*, Game*, const void*) {}
// One empty function serves as both the third and the fourth callback, since the two share a
// signature.
static void eEC_standin_proc(eEC_Effect*, Game*) {}

// A const object at namespace scope is local to its file in C++; the extern lets other files link
// to iam_ef_ plus the name. The last three arguments go into the profile unchanged.
#define STANDIN_KIND(name, kill, chain, dist) \
    extern const Effect_profile iam_ef_##name = {eEC_standin_init, eEC_standin_ct, eEC_standin_proc, \
                                                 eEC_standin_proc, kill, chain, dist};

// The names are pasted into symbols, so renaming a row breaks whatever refers to that profile.
STANDIN_KIND(hanabi_yanagi, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(hanabi_botan1, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(hanabi_botan2, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(hanabi_hoshi, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(hanabi_set, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(hanabi_switch, 65535, 255, eEC_NEVER_DIES)
STANDIN_KIND(night15_moon, 60, 255, eEC_NEVER_DIES)
STANDIN_KIND(night13_moon, 80, 255, eEC_NEVER_DIES)
STANDIN_KIND(ongen, 65534, 255, 800.0f)
STANDIN_KIND(hanabi_dummy, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(tape, 65534, 255, 800.0f)
STANDIN_KIND(clacker, 65534, 255, 800.0f)
STANDIN_KIND(kamifubuki, 65534, 255, 800.0f)
STANDIN_KIND(tamaire, 65534, 255, 800.0f)
STANDIN_KIND(goki, 65534, 255, 800.0f)
STANDIN_KIND(kyousou_onpu, 65534, 255, 800.0f)
STANDIN_KIND(halloween_smoke, 65534, 255, 800.0f)
STANDIN_KIND(halloween, 65534, 255, 800.0f)
STANDIN_KIND(taberu, 65534, 255, 800.0f)
STANDIN_KIND(uranai, 65534, 255, 800.0f)
STANDIN_KIND(yajirushi, 6, 255, 800.0f)
STANDIN_KIND(shooting, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(shooting_set, 65535, 255, eEC_NEVER_DIES)
STANDIN_KIND(shooting_kira, 65535, 255, 800.0f)
STANDIN_KIND(coin, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(make_hem, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(make_hem_kira, 65534, 255, eEC_NEVER_DIES)
STANDIN_KIND(make_hem_light, 195, 255, eEC_NEVER_DIES)
STANDIN_KIND(nomi, 65534, 255, 800.0f)
