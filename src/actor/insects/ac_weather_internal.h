// The weather particles' shared step, open to tests.
#pragma once
#include "ac_weather.h"

// Keeps a particle inside the window around the centre (200 wide, 380
// deep); with `vertical` it is lifted back to the top of the sky as well.
void aWeather_wrap(Weather_prv* p, const xyz_t& centre, bool vertical);
