// A replay of chosen `fqrand` values for the record tests: while a script is
// armed the draws take its values in order and are counted; otherwise the
// game's generator runs as always. test_save_records.cpp holds the one
// definition of `fqrand` that reads it.
#pragma once
#include "pc_types.h"

#include <initializer_list>
#include <vector>

namespace scripted_rand {

inline bool armed = false;
inline std::vector<f32> values;
inline size_t next = 0;
inline int drawn = 0;
inline bool overrun = false;

// Arms a script for the scope of the object.
class Script {
public:
    Script(std::initializer_list<f32> v) : Script(std::vector<f32>(v)) {}
    explicit Script(const std::vector<f32>& v) {
        values = v;
        next = 0;
        drawn = 0;
        overrun = false;
        armed = true;
    }
    ~Script() { armed = false; }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    int draws() const { return drawn; }
    int left() const { return static_cast<int>(values.size() - next); }
    bool overran() const { return overrun; }
};

}  // namespace scripted_rand
