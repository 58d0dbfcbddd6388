// The town's other saved records in a shared town: 57 fixed regions of the
// town save image kept alike by diffs against shadow copies, the event
// places, the game clock and the weather. The host is their authority; a
// guest reports only the regions it can have changed where it stands.
#pragma once
#include "pc_mp.h"
#include "pc_mp_items.h"  // the town image's size
#include "pc_types.h"

constexpr s32 PC_MP_REGIONS = 57;
constexpr u32 PC_MP_REGION_BYTES = 79657;
constexpr u32 PC_MP_REGION_PIECE = 1000;
constexpr s32 PC_MP_EVPLACES = 524;
constexpr s32 PC_MP_PLACE_SIZE = 28;
constexpr s32 PC_MP_PLACE_NUM = 10;
// A guest's own place of this event type is never replaced by the host's.
constexpr u8 PC_MP_PLACE_KEPT_TYPE = 62;
// Region rows with a meaning of their own.
constexpr s32 PC_MP_ROW_WEATHER = 0;
constexpr s32 PC_MP_ROW_BOARD = 3;
constexpr s32 PC_MP_ROW_EVENT_FLAGS = 12;
// The bit of the saved event-flag word that stays each machine's own.
constexpr u32 PC_MP_EVENT_OWN_BIT = 1u << 26;

// Who may change a row: the host alone, a guest anywhere, a guest outdoors
// (or in scene A or B), or a guest in the given scene (or A or B).
enum : s32 { PC_MP_RULE_HOST = -1, PC_MP_RULE_OUTDOORS = -2, PC_MP_RULE_ANYWHERE = -3 };

struct PcMpRegion {
    u32 offset;
    u32 length;
    s32 rule;
    s32 scene_a;
    s32 scene_b;
};
extern const PcMpRegion g_pc_mp_regions[PC_MP_REGIONS];

// What the regions read of and write to the running game; the regions'
// world unit fills it, tests put their own.
struct PcMpRegionWorld {
    // The town save image (PC_MP_TOWN_IMAGE bytes), or null.
    u8* (*image)(void);
    // The run-time event places: 10 records of 28 bytes and their mask.
    void (*places)(u8 out[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16* mask);
    void (*set_places)(const u8 in[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16 mask);
    // The run-time event areas as sent: area mask u16, then 5 areas of 48.
    void (*areas)(u8 out[2 + 5 * 48]);
    // The run-time copy of the saved event-flag word.
    u32 (*event_word)(void);
    void (*set_event_word)(u32 word);
    // Changes the weather at once when outdoors with a weather manager.
    void (*weather)(u8 kind, u8 strength);
    // The notice board's window is open.
    bool (*board_open)(void);
    // The game clock: its time record (second, minute, hour, day, weekday,
    // month, year u16 little-endian), setting it, and the offset from the
    // machine's clock that setting it changes.
    void (*time)(u8 out[8]);
    void (*set_time)(const u8 in[8]);
    s64 (*clock_offset)(void);
    void (*set_clock_offset)(s64 offset);
};
extern PcMpRegionWorld g_pc_mp_region_world;

// ---- byte-buffer cores -------------------------------------------------------

// Whether a player in `scene` (outdoors in the town or not) may change the row.
bool pc_mp_region_rule_allows(s32 row, s32 scene, bool outdoors);
// Where the diff sends a piece: row, offset within the row, bytes.
typedef void (*PcMpRegionSink)(void* ctx, s32 row, u32 offset, const u8* bytes, u32 n);
// Cuts a stretch into pieces of at most 1,000 bytes.
void pc_mp_region_pieces(s32 row, u32 offset, const u8* bytes, u32 n, PcMpRegionSink sink, void* ctx);
// Compares the row of `image` with its shadow: stretches of differing bytes
// (kept open across fewer than 16 equal bytes) go to the sink and into the
// shadow. Returns the bytes sent.
u32 pc_mp_region_diff(s32 row, const u8* image, u8* shadow, PcMpRegionSink sink, void* ctx);
// The saved event-flag word as the host has it, with this machine's own bit.
u32 pc_mp_event_word_merge(u32 host_word, u32 own_word);
// The event places as a host sends them (524 bytes).
void pc_mp_evplaces_pack(const u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16 mask, const u8 areas[2 + 5 * 48],
                         u8 out[PC_MP_EVPLACES]);
// A guest's places after the host's: its own places of type 62 stay, the
// host's other places fill their own index or the lowest free one.
void pc_mp_evplaces_merge(const u8 host[PC_MP_EVPLACES], u8 places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE], u16* mask);
// Whether the notices of a board of 15 records that differ from `before`
// (every notice when it is null) are free (time all 0xFF) or carry a real
// date and time.
bool pc_mp_board_ok(const u8* board, const u8* before);
// Whether a time record (8 bytes) is a real date and time.
bool pc_mp_time_ok(const u8 t[8]);

// ---- the part's steps --------------------------------------------------------

// The region step of every multiplayer frame in a room.
void pc_mp_regions_frame(void);
// Shadows count as not filled, nothing received, no row was reported.
void pc_mp_regions_reset(void);
// Kinds 7, 13, 14 and 16, after the dispatcher's checks.
void pc_mp_regions_message(s32 from, const u8* msg, s32 len);
// The host's clock message, at most every 10,001 ms while it plays.
void pc_mp_clock_frame(bool play);
// The visit is over: the guest's own clock offset comes back while the town
// it was taken in is still loaded.
void pc_mp_clock_visit_end(void);
// Forgets everything (tests).
void pc_mp_regions_reset_for_test(void);
