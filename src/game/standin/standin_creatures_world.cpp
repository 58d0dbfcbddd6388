// The creatures and world managers as the environment asks them, until they
// are built: no weather change is under way (a test may say otherwise through
// aWeather_standin_changing). Weak, so their own definitions replace them.
#include "frame/play_neighbours.h"

__attribute__((weak)) s32 aWeather_standin_changing = 0;
__attribute__((weak)) s32 aWeather_ChangingWeather(void) { return aWeather_standin_changing; }

// No insect actor yet: a netted creature without one reads as kind 0.
struct Actor;
__attribute__((weak)) s32 aINS_GetInsectKind(Actor*) { return 0; }

// No fish or insect tables yet: nothing is catchable, and the quests that ask
// for one fall back to the first of the kind.
__attribute__((weak)) u16 aSOI_get_insect_now(void) { return 0; }
__attribute__((weak)) u16 aSOG_get_fish_now(void) { return 0; }
