// A field for the terrain tests: blocks of 16 x 16 unit collision words laid
// out in memory and handed to the field model's stand-in. Units default to
// flat ground at offset 0 with attribute 7; tests set single units with
// unit(attr, centre, ul, dl, dr, ur, slate). The field is removed again when
// the builder goes out of scope.
#pragma once
#include "m_collision_bg.h"
#include "m_common_data.h"
#include "standin_field_model.h"

#include <vector>

namespace terrain_test {

inline u32 unit(u32 attr, u32 c, u32 ul, u32 dl, u32 dr, u32 ur, u32 slate = 0) {
    return mCoBG_MakeCol(attr, c, ul, dl, dr, ur, slate);
}
inline u32 flat(u32 attr, u32 h) { return unit(attr, h, h, h, h, h, 0); }

class FieldBuilder {
public:
    FieldBuilder(s32 blocks_x, s32 blocks_z, u32 fill = flat(7, 0))
        : bx_(blocks_x), bz_(blocks_z), cols_((size_t)(blocks_x * blocks_z * 256), fill),
          keep_((size_t)(blocks_x * blocks_z * 256), 0xFF), items_((size_t)(blocks_x * blocks_z * 256), 0),
          levels_((size_t)(blocks_x * blocks_z), 0), kinds_((size_t)(blocks_x * blocks_z), 0),
          types_((size_t)(blocks_x * blocks_z), 0) {
        install();
    }
    ~FieldBuilder() {
        mFI_standin_terrain = {};
        common_data.field_type = 0;
    }
    FieldBuilder(const FieldBuilder&) = delete;
    FieldBuilder& operator=(const FieldBuilder&) = delete;

    // Unit numbers are field-wide (x right, z down).
    u32& col(s32 ux, s32 uz) { return cols_[index(ux, uz)]; }
    FieldBuilder& set(s32 ux, s32 uz, u32 word) {
        col(ux, uz) = word;
        return *this;
    }
    FieldBuilder& keep(s32 ux, s32 uz, u8 h) {
        keep_[index(ux, uz)] = h;
        sync_keep();
        return *this;
    }
    FieldBuilder& item(s32 ux, s32 uz, u16 it) {
        items_[index(ux, uz)] = it;
        return *this;
    }
    FieldBuilder& level(s32 bx, s32 bz, u8 lv) {
        levels_[(size_t)(bz * bx_ + bx)] = lv;
        return *this;
    }
    FieldBuilder& kind(s32 bx, s32 bz, u32 k) {
        kinds_[(size_t)(bz * bx_ + bx)] = k;
        return *this;
    }
    FieldBuilder& type(s32 bx, s32 bz, u8 t) {
        types_[(size_t)(bz * bx_ + bx)] = t;
        return *this;
    }
    FieldBuilder& edge(u32 word) {
        mFI_standin_terrain.edge_word = word;
        return *this;
    }
    // A rectangle of units (inclusive) set to one word.
    FieldBuilder& fill(s32 x0, s32 z0, s32 x1, s32 z1, u32 word) {
        for (s32 z = z0; z <= z1; z++)
            for (s32 x = x0; x <= x1; x++) col(x, z) = word;
        return *this;
    }

private:
    size_t index(s32 ux, s32 uz) const {
        return (size_t)(((uz / 16) * bx_ + ux / 16) * 256 + (uz % 16) * 16 + ux % 16);
    }
    // Kept heights follow the centre offsets unless a test set one.
    void sync_keep() {
        keep_used_ = true;
        for (size_t i = 0; i < keep_.size(); i++) {
            if (keep_[i] == 0xFF) keep_[i] = (u8)((cols_[i] >> 1) & 31);
        }
        mFI_standin_terrain.keep_h = keep_.data();
    }
    void install() {
        mFI_standin_terrain = {};
        mFI_standin_terrain.cols = cols_.data();
        mFI_standin_terrain.items = items_.data();
        mFI_standin_terrain.levels = levels_.data();
        mFI_standin_terrain.block_kind = kinds_.data();
        mFI_standin_terrain.block_type = types_.data();
        mFI_standin_terrain.blocks_x = bx_;
        mFI_standin_terrain.blocks_z = bz_;
        common_data.field_type = 0;
    }

    s32 bx_, bz_;
    std::vector<u32> cols_;
    std::vector<u8> keep_;
    std::vector<u16> items_;
    std::vector<u8> levels_;
    std::vector<u32> kinds_;
    std::vector<u8> types_;
    bool keep_used_ = false;
};

}  // namespace terrain_test
