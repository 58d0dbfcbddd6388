// Item names: ten characters of the game's character set, space-padded, no
// terminator, copied from the name tables of the game's data.
#include "m_field_conv.h"
#include "frame/data_objects.h"
#include "pc_data_objects.h"

#include <cstring>

// An item number becomes a ten-byte name here. mIN_copy_name_str first converts the item to its
// base number, then its top four bits choose a furniture table or one of sixteen category tables.
// The cloth version handles two design numbers itself and passes the rest on. Buffers need room
// for ten bytes, and callers must not expect an end mark.
#define NAME_TABLE(name, count) \
    u8 name[count][10];         \
    PC_DATA_OBJECT(name)

NAME_TABLE(ftrName_table, 1024);
NAME_TABLE(ftrName2_table, 280);
NAME_TABLE(itemName_paper, 256);
NAME_TABLE(itemName_money, 4);
NAME_TABLE(itemName_tool, 104);
NAME_TABLE(itemName_fish, 48);
NAME_TABLE(itemName_cloth, 255);
NAME_TABLE(itemName_etc, 49);
NAME_TABLE(itemName_carpet, 69);
NAME_TABLE(itemName_wall, 69);
NAME_TABLE(itemName_fruit, 8);
NAME_TABLE(itemName_plant, 11);
NAME_TABLE(itemName_minidisk, 140);
NAME_TABLE(itemName_dummy, 16);
NAME_TABLE(itemName_ticket, 96);
NAME_TABLE(itemName_insect, 53);
NAME_TABLE(itemName_hukubukuro, 2);
NAME_TABLE(itemName_kabu, 4);

// The order is the number's second hex digit, so it must not change: 0x2805 reads entry 5 of
// itemName_fruit.
static u8 (*const itemName_table[16])[10] = {
    itemName_paper,    itemName_money,   itemName_tool,  itemName_fish,   itemName_cloth, itemName_etc,
    itemName_carpet,   itemName_wall,    itemName_fruit, itemName_plant,  itemName_minidisk,
    itemName_dummy,    itemName_ticket,  itemName_insect, itemName_hukubukuro, itemName_kabu,
};

static const u8 unknown_ftr_str[10] = {0x05, 0xE9, 0x3F, ' ', ' ', ' ', ' ', ' ', ' ', ' '};
static const u8 spaces[10] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// The staging copy makes it harmless for source and destination to overlap.
void mIN_dma_itemName(u8* dst, const u8* src) {
    u8 staging[10];
    std::memcpy(staging, src, 10);
    std::memcpy(dst, staging, 10);
}

void mIN_copy_name_str(u8* buffer, Item_no item) {
    Item_no e = mRmTp_FtrItemNo2Item1ItemNo(item, 0);
    switch (e >> 12) {
    case 1:
        // Four numbers in a row share one name, as the low two bits are dropped: 0x1004 to 0x1007
        // all read entry 1.
        mIN_dma_itemName(buffer, aMR_check_valid_furniture(e) ? ftrName_table[(e >> 2) & 0x3FF] : unknown_ftr_str);
        return;
    case 3: {
        s32 idx = (e >> 2) & 0x3FF;
        // Furniture past the last named index has no entry to read.
        bool named = idx < 280 && aMR_check_valid_furniture(e);
        mIN_dma_itemName(buffer, named ? ftrName2_table[idx] : unknown_ftr_str);
        return;
    }
    case 2: {
        s32 cat = (e >> 8) & 15, i = e & 0xFF;
        // A number past its category's items has no entry: spaces.
        mIN_dma_itemName(buffer, i < item1_kinds[cat] ? itemName_table[cat][i] : spaces);
        return;
    }
    default:
        // All 33 numbers share one name. Anything else reaching this case, apart from 0, leaves
        // the buffer untouched.
        if (e >= 0x0900 && e <= 0x0920) mIN_dma_itemName(buffer, itemName_etc[30]);
        else if (e == 0) mIN_dma_itemName(buffer, spaces);
        return;
    }
}

void mIN_copy_cloth_name_str(u8* buffer, Item_no item, s32 design) {
    Item_no e = mRmTp_FtrItemNo2Item1ItemNo(item, 0);
    // The second number selects the other kind of design record. The slot is cut to 0 to 7, and a
    // null record leaves the buffer as it was.
    if (e == 0xFE23 || e == 0xFE24) {
        const u8* d = mNT_design_record(e == 0xFE24, design & 7);
        if (d != nullptr) mIN_dma_itemName(buffer, d);
        return;
    }
    mIN_copy_name_str(buffer, item);
}

// Takes any arguments and ignores them.
s32 mIN_get_item_article(...) { return 0; }
