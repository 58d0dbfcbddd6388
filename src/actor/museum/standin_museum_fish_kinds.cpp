// The aquarium's fish families that are not built yet, and the lily pad and
// the octopus pot: each fish is built (its skeleton and collision point set),
// then stays still and undrawn; the pad and pot do nothing.
#include "ac_museum_fish.h"

static void still_process(Museum_Fish_Prv_data*, Game_play*) {}
static void still_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->process = still_process;
    Museum_Fish_objchk_pos_set(fish);
    mfish_note_still(fish);
}
static void still_mv(Museum_Fish_Prv_data*, Game_play*) {}
static void still_dw(Museum_Fish_Prv_data*, Game_play*) {}

#define STANDIN_FAMILY(name)                                                                     \
    void mfish_##name##_ct(Museum_Fish_Prv_data* fish, Game_play* play) { still_ct(fish, play); } \
    void mfish_##name##_mv(Museum_Fish_Prv_data* fish, Game_play* play) { still_mv(fish, play); } \
    void mfish_##name##_dw(Museum_Fish_Prv_data* fish, Game_play* play) { still_dw(fish, play); }

STANDIN_FAMILY(namazu)
STANDIN_FAMILY(big_fish)
STANDIN_FAMILY(small_fish)
STANDIN_FAMILY(dojou)
STANDIN_FAMILY(ito)
STANDIN_FAMILY(kingyo)
STANDIN_FAMILY(unagi)
STANDIN_FAMILY(donko)
STANDIN_FAMILY(gupi)
STANDIN_FAMILY(zarigani)
STANDIN_FAMILY(kaeru)
STANDIN_FAMILY(medaka)
STANDIN_FAMILY(kurage)
STANDIN_FAMILY(hari)
STANDIN_FAMILY(hirame)
STANDIN_FAMILY(ika)
STANDIN_FAMILY(tako)
STANDIN_FAMILY(tatu)

void mfish_hasu_ct(Museum_Fish_Lily_pad*) {}
void mfish_hasu_mv(Museum_Fish_Lily_pad*, Game_play*) {}
void mfish_hasu_dw(Museum_Fish_Lily_pad*, Game_play*) {}
void mfish_takotubo_dw(Game_play*) {}
