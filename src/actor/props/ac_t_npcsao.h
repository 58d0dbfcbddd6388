// The anglers' rod (profile 109): the rod in the hand and a float that
// bobs a little way ahead of the holder.
#pragma once
#include "ac_t_prop.h"

struct TNpcSao_actor {
    Prop_actor prop;
    s16 bob_angle;
    xyz_t float_pos;
};
