// The quest manager's debug lines, shown at debug level 2: the last
// message number, the kanji level a debug register forces, the sick
// villager's house, the insect event's table, the dated rock of the day,
// the lost item's place; and the third controller's Z picks a villager to
// move out.
#include "ac_quest_manager.h"

#include "camera_events/m_event.h"
#include "field/m_all_grow_types.h"
#include "field/m_field_info.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "save/m_flashrom.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"
#include "villagers/m_npc_remove.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_lost.h"
#include "villagers/m_npc_record_types.h"

#include <cstdarg>
#include <cstdio>

namespace {

// The registers that force a kanji level: the first 0 and the second above
// 0 show the second less 1.
constexpr s32 kKanjiGate = 60, kKanjiLevel = 61;
constexpr s32 kInsectEvent = 114, kInsectArea = 55;

void colour(gfxprint* p, u32 r, u32 g, u32 b) { gfxprint_color(p, r, g, b, 255); }

// The SDK's formatter formats nothing here, so the lines are formatted
// first and handed to the printer as text.
__attribute__((format(printf, 2, 3))) void put_text(gfxprint* p, const char* fmt, ...) {
    char text[32];
    va_list args;
    va_start(args, fmt);
    const s32 n = vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n > 0) gfxprint_write(p, text, 1, static_cast<size_t>(n < static_cast<s32>(sizeof text) ? n : sizeof text - 1));
}

// The first lost item on the lost-item quest's block: its place, or false.
bool lost_item_place(s32* bx, s32* bz, s32* ux, s32* uz) {
    if (!mQst_GetLostBkNum(bx, bz)) return false;
    *ux = *uz = 0;
    const Item_no* items = mFI_BkNumtoUtFGTop(*bx, *bz);
    if (items == nullptr) return true;
    for (s32 u = 0; u < 256; u++) {
        if (mQst_IsLostItem(items[u])) {
            *ux = u & 15;
            *uz = u >> 4;
            break;
        }
    }
    return true;
}

bool is_today(const lbRTC_ymd& day) {
    const lbRTC_time& now = common_data.time.now_time;
    return day.year == now.year && day.month == now.month && day.day == now.day;
}

void print_lines(gfxprint* p) {
    colour(p, 245, 50, 50);
    gfxprint_locate8x8(p, 22, 3);
    put_text(p, "msg no :");
    gfxprint_locate8x8(p, 30, 3);
    put_text(p, "%5d", mFRm_get_msg_idx());
    if (debug_mode != nullptr && SREG(kKanjiGate) == 0 && SREG(kKanjiLevel) > 0) {
        gfxprint_locate8x8(p, 25, 4);
        put_text(p, "kanji : %d", SREG(kKanjiLevel) - 1);
    }
    const s32 sick = mNpc_GetSickAnimalIdx();
    if (sick >= 0 && sick < ANIMAL_NUM_MAX) {
        const Animal_info& a = Save_Get(animals)[sick];
        colour(p, 240, 255, 240);
        gfxprint_locate8x8(p, 30, 5);
        put_text(p, "%d %d", a.home_block_x, a.home_block_z);
    }
    if (const u8* area = mEv_get_common_area(kInsectEvent, kInsectArea)) {
        colour(p, 45, 250, 50);
        for (s32 i = 0; i < 5; i++) {
            gfxprint_locate8x8(p, 30, 19 + i);
            put_text(p, "%3d,%3d", area[i], area[i + 5]);
        }
    }
    colour(p, 250, 250, 250);
    const mAGrw_SSInfo& rocks = Save_Get(ss_info);
    if ((rocks.reset.block_x != 0 || rocks.reset.block_z != 0) && is_today(rocks.reset_day)) {
        gfxprint_locate8x8(p, 30, 25);
        put_text(p, "%3d,%3d", rocks.reset.block_x, rocks.reset.block_z);
    }
    gfxprint_locate8x8(p, 28, 26);
    s32 bx, bz, ux, uz;
    if (lost_item_place(&bx, &bz, &ux, &uz)) {
        put_text(p, "%1d,%1d,%02d,%02d", bx, bz, ux, uz);
    } else {
        put_text(p, "-,-,--,--");
    }
}

}  // namespace

void aQMgr_actor_debug_disp(Game_play* play) {
    Graph* graph = play->game.graph;
    if (graph == nullptr) return;
    // The nested list: the reserved command, the printer's set-up, its
    // colours and about sixty glyphs, the close and the end.
    Gfx* reserved = nullptr;
    Gfx* nested = gfx_overlay_nested_open(graph, static_cast<s32>(sizeof(Gfx) * 512), &reserved);
    if (nested == nullptr) return;
    gfxprint printer;
    printer.flags = 0;
    gfxprint_init(&printer);
    gfxprint_open(&printer, nested);
    print_lines(&printer);
    Gfx* end = gfxprint_close(&printer);
    gfxprint_cleanup(&printer);
    gfx_overlay_nested_close(graph, reserved, end);

    // The third controller's Z: another villager is picked to move out.
    if ((play->game.pads[2].pressed.button & BUTTON_Z) != 0) {
        const s32 previous = Save_Get(remove_animal_no);
        Save_Get(remove_animal_no) = 255;
        mNpc_SetRemoveAnimalNo(&Save_Get(remove_animal_no), Save_Get(animals), previous);
    }
}
