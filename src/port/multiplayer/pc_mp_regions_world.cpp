// What the town's regions read of and write to the running game: the town
// save image, the event places and areas, the event-flag word, the weather
// manager, the notice board's window and the game clock.
#include "pc_mp_regions.h"
#include "pc_mp_world_hooks.h"

#include "actor/insects/ac_weather.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/game.h"
#include "services/lb_rtc.h"
#include "submenu/m_submenu.h"

#include <cstring>


namespace {

// The copies below take their length from the local arrays, so a changed layout has to stop the
// build here rather than shift bytes against what the other side expects.
static_assert(sizeof(common_data.save.image) == PC_MP_TOWN_IMAGE, "the town image the regions lie in");
static_assert(sizeof(common_data.event.places) == PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE, "event places as sent");

// Hands out the live save image, not a copy: a write through the pointer changes the running town
// at once.
u8* image() { return common_data.save.image; }

void places(u8* out, u16* mask) {
    memcpy(out, common_data.event.places, sizeof common_data.event.places);
    *mask = common_data.event.place_mask;
}

void set_places(const u8* in, u16 mask) {
    memcpy(common_data.event.places, in, sizeof common_data.event.places);
    common_data.event.place_mask = mask;
}

void areas(u8* out) {
    // The mask goes out low byte first, 0x1234 as 0x34 then 0x12, and the areas follow from byte
    // 2, so out must hold two bytes more than the array.
    out[0] = static_cast<u8>(common_data.event.area_mask);
    out[1] = static_cast<u8>(common_data.event.area_mask >> 8);
    memcpy(out + 2, common_data.event.areas, sizeof common_data.event.areas);
}

u32 event_word() { return common_data.event.flags[1]; }
void set_event_word(u32 word) { common_data.event.flags[1] = word; }

Game_play* play() {
    // The cast below holds only while play_main runs; in another state gamePT points at a
    // different kind of game object.
    if (gamePT == nullptr || gamePT->exec != play_main) return nullptr;
    return reinterpret_cast<Game_play*>(gamePT);
}

void weather(u8 kind, u8 strength) {
    // Only scene 7 with a zero top digit in its field id takes the change; anywhere else the call
    // does nothing.
    if (Save_Get(scene_no) != 7 || (mFI_GetFieldId() & 0xF000) != 0) return;
    Weather_clip* clip = static_cast<Weather_clip*>(CLIP(CLIP_WEATHER));
    if (clip == nullptr || clip->owner == nullptr || clip->ChangeWeatherInstance == nullptr) return;
    clip->ChangeWeatherInstance(clip->owner, kind, strength);
}

bool board_open() {
    Game_play* p = play();
    return p != nullptr && p->submenu.overlay != nullptr && p->submenu.overlay->notice_ovl != nullptr;
}

void time(u8* out) {
    lbRTC_time t;
    lbRTC_GetTime(&t);
    out[0] = t.sec;
    out[1] = t.min;
    out[2] = t.hour;
    out[3] = t.day;
    out[4] = t.weekday;
    out[5] = t.month;
    // The year is split low byte first: 2024 is 0x07E8 and goes out as 0xE8, 0x07. set_time joins
    // the bytes in the same order.
    out[6] = static_cast<u8>(t.year);
    out[7] = static_cast<u8>(t.year >> 8);
}

void set_time(const u8* in) {
    lbRTC_time t{in[0], in[1], in[2], in[3], in[4], in[5], static_cast<u16>(in[6] | (in[7] << 8))};
    lbRTC_SetTime(&t);
}

s64 clock_offset() { return Save_Get(time_delta); }
void set_clock_offset(s64 offset) {
    Save_Set(time_delta, offset);
    // Read again after the offset is stored, so now_time does not keep a reading from before the
    // change.
    lbRTC_GetTime(&common_data.time.now_time);
}

}  // namespace

void pc_mp_regions_world_install(void) {
    // Filled by position. areas and time share a signature, so swapping them would still compile.
    g_pc_mp_region_world = PcMpRegionWorld{image,   places,    set_places, areas,        event_word,      set_event_word,
                                           weather, board_open, time,      set_time,     clock_offset,    set_clock_offset};
}
