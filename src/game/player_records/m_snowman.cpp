// The town's standing snowmen: up to three records, each owning three item
// numbers (one per melt stage) so the item on the unit names its record.
#include "player_records/m_snowman.h"

#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "libcq/qrand.h"
#include "field/m_field_info.h"
#include "villagers/m_post_office.h"

#include <cstring>

// Keeps the town's snowmen as saved records tied to the item standing on the map. Registration
// fills a free record and places that record's first item; melting moves the item along its three
// stages and shrinks the sizes, or clears both. Item and record must change together, since the
// item number alone leads back to the record.
s32 mFI_SetFG_common(u16 item, xyz_t pos, s32 set_update);
s32 mFI_Wpos2DepositOFF(xyz_t pos);

namespace {

constexpr u16 SNOWMAN_FIRST = 0xA008;
constexpr u16 SNOWMAN_LAST = 0xA010;
constexpr s32 SNOWMAN_NUM = 3;

bool is_snowman(u16 item) { return item >= SNOWMAN_FIRST && item <= SNOWMAN_LAST; }
// 0xA00C is 4 past the first number: record 1, stage 1.
s32 record_of(u16 item) { return (item - SNOWMAN_FIRST) / 3; }
s32 stage_of(u16 item) { return (item - SNOWMAN_FIRST) % 3; }

}  // namespace

void mSN_snowman_init(void) {
    std::memset(Save_Get(snowman), 0, sizeof(Save_Get(snowman)));
    mSN_decide_msg();
}

void mSN_decide_msg(void) { common_data.snowman_msg = static_cast<s32>(fqrand() * 3.0f); }

s32 mSN_get_free_space(void) {
    for (s32 i = 0; i < SNOWMAN_NUM; i++)
        if (Save_Get(snowman)[i].exists == 0) return i;
    return -1;
}

void mSN_regist_snowman_society(const mSN_regist_t* regist) {
    const u16* unit = mFI_GetUnitFG(regist->pos);
    // Read before the snowman's item is placed, which would overwrite it.
    const u16 held = unit != nullptr ? *unit : 0;
    const s32 r = mSN_get_free_space();
    // With all records in use nothing changes, and the item on the unit stays.
    if (r == -1) return;
    Snowman_info& s = Save_Get(snowman)[r];
    s.exists = regist->exists;
    s.body_size = regist->body_size;
    s.head_size = regist->head_size;
    s.grade = regist->grade;
    if (held != 0) {
        // Whatever lay under the snow is kept at the police box.
        mPB_keep_item(held);
        mFI_Wpos2DepositOFF(regist->pos);
    }
    mFI_SetFG_common(static_cast<u16>(SNOWMAN_FIRST + 3 * r), regist->pos, 1);
}

s32 mSN_check_life(const u16* unit, s32 days) {
    // Outside season 3 nothing survives. Within it, stage 1 plus one day survives, and stage 2
    // plus one day does not.
    return common_data.time.season == 3 && days + stage_of(*unit) < 3;
}

// An index out of range leaves the records alone but still empties the unit.
void mSN_ClearSnowmanData(u16* unit, s32 index) {
    if (index >= 0 && index < SNOWMAN_NUM) std::memset(&Save_Get(snowman)[index], 0, sizeof(Snowman_info));
    *unit = 0;
}

s32 mSN_ClearSnowman(u16* unit) {
    if (!is_snowman(*unit)) return 0;
    mSN_ClearSnowmanData(unit, record_of(*unit));
    return 1;
}

s32 mSN_MeltSnowman(u16* unit, s32 days) {
    if (!is_snowman(*unit)) return 0;
    // A negative count also clears the born times and then melts as one day.
    if (days < 0) {
        std::memset(Save_Get(snowman_born_time), 0, sizeof(Save_Get(snowman_born_time)));
        days = 1;
    }
    // Taken before the item changes, as clearing would lose it. mSN_check_life keeps stage plus
    // days below 3, so the raised number stays within the same record.
    const s32 r = record_of(*unit);
    if (mSN_check_life(unit, days)) {
        *unit = static_cast<u16>(*unit + days);
        Snowman_info& s = Save_Get(snowman)[r];
        for (s32 i = 0; i < days; i++) {
            // Fractions are dropped daily: 100 becomes 80, then 64.
            s.body_size = static_cast<u8>(static_cast<f32>(s.body_size) * 0.8f);
            s.head_size = static_cast<u8>(static_cast<f32>(s.head_size) * 0.8f);
        }
    } else {
        mSN_ClearSnowmanData(unit, r);
    }
    return 1;
}
