// The stick record and the rumble manager until they are built.
#include "game_neighbours.h"

void mCon_ct(Game*) {}
void mCon_dt(Game*) {}
void mVibctl_ct(void) {}
void mVibctl_init(void) {}
void mVibctl_cleanup(void) {}
void mVibctl_reset(void) {}
