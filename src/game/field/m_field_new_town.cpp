// The saved town of a new game: its combination words, block types and
// kinds, and the item grids of its 30 saved blocks and of the islands not
// yet given to a house, from the item layouts of the disc.
#include "m_field_make.h"
#include "frame/m_common_data.h"
#include "m_random_field.h"
#include "frame/data_objects.h"
#include <cstdlib>
#include <new>
#include "player_records/m_home_info_types.h"

void mNpc_IslandNpcRoomDataSet(mFM_fg_data_c** index, s32 base);

namespace {

constexpr s32 kTownSlots = 416;
constexpr s32 kRoomSlots = 536;
constexpr s32 kRoomBase = 416;

// A layout file read, swapped and indexed; empty when the file or memory is missing.
struct Layouts {
    mFM_fg_data_c* records = nullptr;
    mFM_fg_data_c** index = nullptr;
    Layouts(s32 file, s32 slots, s32 base) {
        s32 count = 0;
        records = mFM_ReadLayoutFile(file, &count);
        if (records == nullptr) return;
        index = new (std::nothrow) mFM_fg_data_c*[slots];
        if (index != nullptr) mFM_SortFGData(index, records, slots, count, base);
    }
    ~Layouts() {
        delete[] index;
        std::free(records);
    }
    Layouts(const Layouts&) = delete;
    Layouts& operator=(const Layouts&) = delete;
    bool ok() const { return index != nullptr; }
};

}  // namespace

s32 mFM_GetFgSearchBg(const u8* table, s32 bg) {
    const s32 count = mFM_CombiTableNumber();
    for (s32 i = 0; i < count; i++) {
        const u8* e = table + i * 6;
        if (pc_host16(e) == bg) return pc_host16(e + 2);
    }
    return 0;
}

void mFM_SetIslandFg(const u8* table, mFM_fg_data_c** index) {
    static const s32 kBase[2] = {116, 112};
    for (s32 h = 0; h < 4; h++) {
        mISL_island& island = Save_Get(homes)[h].island;
        if (island.host_house != -1) continue;
        for (s32 b = 0; b < 2; b++) {
            const s32 layout = mFM_GetFgSearchBg(table, kBase[b] + (island.bg_variant[b] & 3));
            if (layout == 0 || layout >= kTownSlots || index[layout] == nullptr) continue;
            mFM_FgUtDataSet(island.fg[b], index[layout]);
        }
    }
}

void mFM_InitFgCombiSaveData(Game*) {
    u16 words[mFI_TOWN_BLOCKS];
    mRF_MakeRandomField(words, data_combi_table, mFM_CombiTableNumber(), nullptr);
    mFM_SetBlockKind(mFI_town_block_type, mFI_town_block_kind, words, mFI_TOWN_BLOCKS);
    mFM_SetCombiTable(Save_Get(combi_table), words, mFI_TOWN_BLOCKS_X, mFI_TOWN_BLOCKS_Z);

    Layouts file(0, kTownSlots, 0);
    if (!file.ok()) return;
    s32 saved = 0;
    for (s32 z = 0; z < 8 && saved < mFI_SAVED_BLOCKS; z++) {
        for (s32 x = 0; x < mFI_TOWN_BLOCKS_X && saved < mFI_SAVED_BLOCKS; x++) {
            if (x < 1 || x > 5 || z < 1 || z > 6) continue;
            const s32 grid = saved++;
            mFM_combi_c combi;
            // A word past the table names no layout: its grid stays as it was.
            if (!mFM_GetCombi(&combi, words[z * mFI_TOWN_BLOCKS_X + x]) || combi.fg_num >= kTownSlots) continue;
            // Nor does a layout the disc lacks; the blocks after it still get theirs.
            if (file.index[combi.fg_num] == nullptr) continue;
            mFM_FgUtDataSet(Save_Get(fg)[grid], file.index[combi.fg_num]);
        }
    }
    mFM_SetIslandFg(data_combi_table, file.index);
}

void mFM_RenewalIslandFg(Game*) {
    Layouts file(0, kTownSlots, 0);
    if (file.ok()) mFM_SetIslandFg(data_combi_table, file.index);
}

void mFM_SetIslandNpcRoomData(Game*, s32) {
    Layouts file(4, kRoomSlots, kRoomBase);
    if (file.ok()) mNpc_IslandNpcRoomDataSet(file.index, kRoomBase);
}
