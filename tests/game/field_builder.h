// A field for the terrain tests: a field record with blocks of 16 x 16 unit
// collision words, laid out in memory and made the current field. Units
// default to flat ground at offset 0 with attribute 7; tests set single units
// with unit(attr, centre, ul, dl, dr, ur, slate). A unit's kept height
// follows the words a test sets until the test sets the kept height itself.
// The field is removed again when the builder goes out of scope.
#pragma once
#include "m_collision_bg.h"
#include "m_common_data.h"
#include "m_field_info.h"

#include <cstring>
#include <vector>

namespace terrain_test {

inline u32 unit(u32 attr, u32 c, u32 ul, u32 dl, u32 dr, u32 ur, u32 slate = 0) {
    return mCoBG_MakeCol(attr, c, ul, dl, dr, ur, slate);
}
inline u32 flat(u32 attr, u32 h) { return unit(attr, h, h, h, h, h, 0); }

class FieldBuilder {
public:
    FieldBuilder(s32 blocks_x, s32 blocks_z, u32 fill = flat(7, 0))
        : bx_(blocks_x), bz_(blocks_z), blocks_((size_t)(blocks_x * blocks_z)),
          items_((size_t)(blocks_x * blocks_z * 256), 0), keep_set_((size_t)(blocks_x * blocks_z * 256), false) {
        std::memset(&info_, 0, sizeof(info_));
        for (mFM_block_info& b : blocks_) {
            std::memset(&b, 0, sizeof(b));
            b.block_type = 39;
        }
        for (size_t i = 0; i < blocks_.size(); i++) blocks_[i].fg_top = &items_[i * 256];
        for (auto& d : info_.bg_disp) d = {255, 255, 0};
        info_.block_info = blocks_.data();
        info_.block_x_max = (u8)bx_;
        info_.block_z_max = (u8)bz_;
        for (s32 i = 0; i < 4; i++) info_.old_item_table_idx[i] = -1;
        for (s32 z = 0; z < 16 * bz_; z++)
            for (s32 x = 0; x < 16 * bx_; x++) set(x, z, fill);
        g_fdinfo = &info_;
        std::memset(mFI_town_block_type, 39, sizeof(mFI_town_block_type));
        common_data.field_type = 0;
    }
    ~FieldBuilder() {
        g_fdinfo = nullptr;
        mFI_edge_ut_col = mFI_EDGE_COL;
        std::memset(mFI_town_block_type, 0, sizeof(mFI_town_block_type));
        common_data.field_type = 0;
    }
    FieldBuilder(const FieldBuilder&) = delete;
    FieldBuilder& operator=(const FieldBuilder&) = delete;

    // Unit numbers are field-wide (x right, z down).
    u32& col(s32 ux, s32 uz) { return block(ux, uz).unit_col[local(ux, uz)]; }
    FieldBuilder& set(s32 ux, s32 uz, u32 word) {
        col(ux, uz) = word;
        if (!keep_set_[index(ux, uz)]) block(ux, uz).keep_h[local(ux, uz)] = (u8)((word >> 1) & 31);
        return *this;
    }
    FieldBuilder& keep(s32 ux, s32 uz, u8 h) {
        block(ux, uz).keep_h[local(ux, uz)] = h;
        keep_set_[index(ux, uz)] = true;
        return *this;
    }
    FieldBuilder& item(s32 ux, s32 uz, u16 it) {
        items_[index(ux, uz)] = it;
        return *this;
    }
    // Ground level 0-3 of a block (its base height is 120 per level).
    FieldBuilder& level(s32 bx, s32 bz, u8 lv) {
        u16& bg = blocks_[(size_t)(bz * bx_ + bx)].bg_num;
        bg = (u16)((bg & 0x3FFF) | (lv << 14));
        return *this;
    }
    FieldBuilder& kind(s32 bx, s32 bz, u32 k) {
        blocks_[(size_t)(bz * bx_ + bx)].block_kind = k;
        return *this;
    }
    // The town's type grid entry of a block.
    FieldBuilder& type(s32 bx, s32 bz, u8 t) {
        blocks_[(size_t)(bz * bx_ + bx)].block_type = t;
        if (bx < mFI_TOWN_BLOCKS_X && bz < mFI_TOWN_BLOCKS_Z) mFI_town_block_type[bz * mFI_TOWN_BLOCKS_X + bx] = t;
        return *this;
    }
    FieldBuilder& edge(u32 word) {
        mFI_edge_ut_col = word;
        return *this;
    }
    FieldBuilder& id(u16 field_id) {
        info_.field_id = field_id;
        return *this;
    }
    // A rectangle of units (inclusive) set to one word.
    FieldBuilder& fill(s32 x0, s32 z0, s32 x1, s32 z1, u32 word) {
        for (s32 z = z0; z <= z1; z++)
            for (s32 x = x0; x <= x1; x++) set(x, z, word);
        return *this;
    }
    mFM_field_info& info() { return info_; }
    mFM_block_info& block_info(s32 bx, s32 bz) { return blocks_[(size_t)(bz * bx_ + bx)]; }

private:
    mFM_block_info& block(s32 ux, s32 uz) { return blocks_[(size_t)((uz / 16) * bx_ + ux / 16)]; }
    static size_t local(s32 ux, s32 uz) { return (size_t)((uz % 16) * 16 + ux % 16); }
    size_t index(s32 ux, s32 uz) const {
        return (size_t)(((uz / 16) * bx_ + ux / 16) * 256 + (uz % 16) * 16 + ux % 16);
    }

    s32 bx_, bz_;
    mFM_field_info info_;
    std::vector<mFM_block_info> blocks_;
    std::vector<u16> items_;
    std::vector<bool> keep_set_;
};

}  // namespace terrain_test
