// The console's GX graphics interface as the game calls it.
#pragma once
#include "sdk/gx_enum.h"
#include "sdk/gx_frame.h"
#include "sdk/gx_light.h"
#include "sdk/gx_peek.h"
#include "sdk/gx_pixel.h"
#include "sdk/gx_tev.h"
#include "sdk/gx_texture.h"
#include "sdk/gx_transform.h"
#include "sdk/gx_vert.h"
