// The Korean patch installer's naming rule, reached by its tests.
#pragma once
#include "pc_types.h"

#include <cstddef>

// The output file name from a given one: ASCII letters, digits, "-", "_" and
// "." (not first) kept, at most 255; anything shorter than 5 or not ending
// in ".iso" becomes "Pellavine-ivra-Korean.iso". Never a path separator.
void pc_ko_patch_output_name(const char* given, char* out, size_t size);
