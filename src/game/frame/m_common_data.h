// The one global record of the game: first the town's save data, laid out as
// the image the memory card holds, then the run-time state all game code
// shares. Each subsystem adds its own fields here; the save image stays a
// fixed-size prefix so saving never captures run-time state.
// The records it holds live in headers of their own, which a file that
// names a record without reading the global one includes instead.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "services/m_time_types.h"
#include "services/m_lib_types.h"
#include "villagers/m_npc_schedule_types.h"
#include "villagers/m_npc_walk_types.h"
#include "villagers/m_npc_list_types.h"
#include "save/m_save_types.h"
#include "frame/m_door_data_types.h"
#include "camera_events/m_event_runtime_types.h"
#include "actors/m_clip_types.h"

// Run-time records held in slots, as the image's records are: each reader
// includes the record's header (villagers/m_npc_added_types.h,
// villagers/m_npc_default_types.h).
struct Add_animal_info;
struct Mask_npc;

#define COMMON_DATA_PROFILE_NONE 260
#define COMMON_DATA_WIPE_NONE 255

// The train's whole state: the train control runs it once per play frame
// and the two train actors only copy from it. Run time only, not saved.
struct Train_data {
    u8 request;       // 0 none, 2 call to the platform, 3 demo arrival, 4 hold the timetable
    u8 cleared_byte;  // cleared at game start and when the locomotive goes; not read
    u8 hold;          // 1: the train does not leave the platform on its own
    u8 hold_request;  // wanted hold; a change at the platform sends the train off
    u8 standing;      // 1 from the stop at the platform until it starts to leave
    u8 day;           // day of the month depart_time was computed on
    u8 state;         // 0 none, 1 fast in, 2 slowing, 3 braking, 4 doors opening,
                      // 5 standing, 6 doors closing, 7 starting off, 8 running out
    u8 counter;       // frame countdown of states 4, 6 and 7
    s32 depart_time;  // seconds since midnight: next arrival, then earliest leaving
    f32 speed;        // the train moves by half of it per frame along +x
    xyz_t pos;        // the locomotive: x along the track, y track height, z 740
};

struct Common_data {
    Save_t save;
    // Run-time state from here on.
    u8 field_not_ready;     // 1 after init, cleared when field data is read
    s32 last_scene_no;      // scene before the last change; -1 after init
    Clip clip;
    u8 fade_in_wipe_type;   // wipe of the next scene's fade-in; 255 none
    s16 profile_no_a;       // 260 none
    s16 profile_no_b;       // 260 none
    u8 controller_connected;  // survives re-initialisation
    Game_time time;           // the game time, advanced once per frame
    u8 field_type;            // 0 outdoors, 1 own house room, 2 and 3 other interiors
    u8 wipe_rate;             // speed of wipe 1
    u8 fade_rate;             // fade length in steps
    s16 bg_item_profile;      // profile id of the season's bg-item actor; 0 none
    // Scene changes and the scene being played.
    Door_data door_data;      // the door the player came through; next_scene + 1, 0 none
    Door_data emu_return;     // where the 8-bit game returns to
    Door_data return_door;    // the way back out of a special scene (the exit marker 0x4080)
    u8 axe_damage;            // the axe's wear: +1 a cut, +3 a bounce; past 8 the axe wears a stage
    s16 event_start_pos[3];   // where the next scene puts a player an event moves
    s8 emu_game_no;           // the 8-bit game started from a scene; below 0 a card game
    u8 town_map_flag;         // 1 once the map select started a town
    u8 player_no;             // the current player (0-3; 4 a visitor)
    u8 furniture_saved_tempo; // the room-furniture manager's saved tempo
    s32 furniture_count;      // the scene's furniture count
    u8 item_info_kind;        // 0-3, from the scene's field command
    s16 item_info_profile;    // the item-info actor's profile number
    u8 lighting_kind;         // 0 outdoor field, 1 room, 2 train, 3 player select
    // 1: the room light is on. The carriage scenes clear it: there it is
    // the out-of-tunnel flag (0 while the train runs in the tunnel, 1 after),
    // which the companion sets and the carriage's light follows.
    u8 room_light_on;
    u8 wading_enabled;        // read by the player's wading code
    u8 event_demo_kind;       // kind of the event demo being played; 0 none
    u32 field_renewal_hold;   // 1: the field is not renewed during the event title
    s32 title_npc_pick;       // villager chosen for the second player-select scene
    // The decoded records of the added villagers, one per data slot, and a
    // bit per slot whose record is decoded.
    Save_slots<Add_animal_info, mNpc_ADDED_SLOTS, 6826, 2> add_animal_info;
    u32 add_animal_decoded;
    u8 mask_npc_cloth;        // the masked character's cloth (low byte), 0 none
    s16 weather;              // the weather code
    s32 start_kind;           // how the game was started; -1 none
    u8 submenu_first;         // one-shot flag for the next submenu construction
    u8 map_owned;             // 1: the current player owns the town map (the X button opens it)
    lbRTC_time time_entered;  // the time the player last entered
    lbRTC_time time_entered_clock;  // the game clock when it was entered
    u8 time_pending;          // 1: the entered time waits to be applied
    s16 staffroll_light_radius;  // set by the staff-roll character
    // The day's weather: kind (0 fine, 1 rain, 2 snow, 3 sakura) is `weather`;
    // intensity 1 light, 3 heavy, 0 none; when it was decided; the island's.
    s16 weather_intensity;
    lbRTC_time weather_time;
    s16 island_weather;
    s16 island_weather_intensity;
    s16 weather_rain_se;  // the rain sound carried into the next scene; -1000 none
    f32 rainbow_power;           // 0-1, read by the rainbow's drawing
    // Kept with the town's save data once its layout holds them: the rainbow
    // reservation.
    u8 rainbow_month;
    u8 rainbow_day;
    u8 rainbow_reserved;
    // The day's event bookkeeping; the title-demo number lives with the event
    // scheduler itself, so that it reads -1 until the first title demo.
    mEv_runtime event;
    // The owner of the room being played: a house number 0-3 in a player's
    // room, a villager id 0xE000-0xEFFF in a villager's room; 0xFFFF none.
    u16 room_owner;
    u8 new_bg_bit;  // one bit per ground display-list slot loaded this frame
    u16 last_field_id;    // the field id of the last scene played
    u8 floor_se_idx;      // the floor's step-sound index of the room played
    u8 field_ctor_flag;   // set by the villager and room constructors, cleared at field start
    u8 room_built;        // 1 once the room manager built the room's furniture; cleared at field start
    u8 start_block_flag;  // 1 until the player leaves the block the field started in (m_field_start_block)
    // The villagers' schedule records (working state, not saved).
    Npc_schedule npc_schedule[mNPS_RECORD_NUM];
    // The villagers walking between blocks, and a bit per villager record
    // that has walked since the bits were last reset.
    Npc_walk_info npc_walk[mNpcW_WALK_NUM];
    u16 npc_walk_used;
    // The villager record scene 27 shows as an event character.
    u8 scene_npc_idx;
    xyz_t snowball_pos;  // the remembered snowball position; (0, 0, 0) none
    // The ball actor's record: its world position, written every frame it
    // moves, then its flag byte (kind in the low 4 bits, 0x10 once it is gone).
    xyz_t ball_pos;
    u8 ball_flags;
    // The 8-bit game state: a byte cleared when it starts, and the status
    // word the room furniture reads (bit 0 not started or not loaded, bit 1
    // its clean-up failed).
    u8 emu_entry_byte;
    s32 emu_status;
    // The map select's remembered course and top line.
    u16 select_last_course_no;
    u16 select_last_top_no;
    // Read by the player's face selection and the save code.
    u8 player_bee_swell;      // 1 while the face shows a bee sting
    u8 player_decoy_flag;     // the substitute-data flag
    u8 load_condition;        // what the title's town load found (0 a town or room for one; 9 nothing usable)
    u8 land_slot;             // the card slot of the town, or of the slot the load condition is about
    s32 last_home_visit[2];   // the two words of the last house visited; -1 after a failed recheck
    // The current player's record and house (none for a visitor's house).
    Private_info* now_private;
    Home_info* now_home;
    u8 quest_not_save[8];    // quest work cleared at every start of play
    // The song item of the villager whose room is loaded (0x2A00 when it has
    // none), written by the field as it builds the room; 0 elsewhere.
    u16 room_npc_song;
    u16 npc_chg_cloth;       // the shirt the talking villager changes into once handed one
    Event_npc event_npc[mNpc_EVENT_NPC_NUM];  // event NPCs showing a villager
    Save_slots<Mask_npc, mNpc_MASK_NPC_NUM, 1672, 8> mask_npc;  // masked NPCs impersonating a villager
    // The registered bridge's position for the footstep check; null when none.
    struct xyz_t* pluss_bridge_pos;
    // 1 from 19:00 to 7:00 when the post office was entered (its music and staff).
    u8 post_office_night;
    // 1: the post office delivers at its next check whatever the time.
    u8 post_deliver_now;
    // The villagers of the current field: one entry per record slot, then the
    // island villager's; the house whose island is visited (null none). The
    // villager house the player is in is the room owner word above.
    Npc_list npc_list[mNpc_NPC_LIST_NUM];
    Npc_list island_npc_list;
    Home_info* island_home;
    // The present balloons: state (0 idle, 1 waiting, 2 out, 3 looked at, 4
    // retry making), the minute of the last check and the chance.
    s16 balloon_state;
    s16 balloon_last_minute;
    f32 balloon_chance;
    s16 goki_visible;  // cockroaches the current room shows (0-3)
    // The player library's shared state: the player record exists; an event
    // asked to warp the player; wading is forbidden; the two message demos
    // due; a bee is out; the scolding visitor's
    // state byte; the seven debug values of the player's frame (action,
    // priority, world and shape angle y, position x, y, z).
    u8 player_present;
    u8 player_warp_for_event;
    u8 unable_wade;
    u8 payment_demo_pending;
    u8 fail_emu_demo_pending;
    // Frames of midday sun counted toward the player's next tan; run time
    // only, and wide enough for the mainland's 54000.
    s32 sunburn_count;
    u8 bee_out;
    u8 reset_visitor_state;
    s16 player_debug[7];
    // Set once per game start by the start data.
    lbRTC_time start_time;      // the clock when the game started
    u8 fish_location;           // 0-2: where today's special fish swims
    u16 letter_scan_no[2];      // the letter scanner's two numbers; 0xFFFF none
    u8 start_clear_byte;        // cleared by a new game
    u8 goki_room_pending;       // the room pests' pending byte, cleared at each start
    u8 fish_spawn_flags;        // 0x40 once a coelacanth was made; cleared at each start
    // The island villager's beach unit (x, z in the island block), kept
    // between scenes so that it lies at the same place; 255 none.
    u8 island_npc_start_pos;    // 255: the island villager picks its start place
    u8 island_npc_start_pos_z;
    u8 newcomer_regist;         // 255: no newcomer registration pending
    u8 reset_scold_flag;        // 1: the scolding visit is due this game
    // The reset centre's two characters signal each other here (whose turn,
    // where to look, the departure camera, the joke in bits 10-11); the room
    // clears it when it is built.
    s16 reset_talk_word;
    // Why a press was taken from the player while that visit is due (1 a
    // house door, 3 the submenu, 4 a statue, 5 a mailbox); the visitor
    // reads and clears it.
    u8 reset_scold_reason;
    // The town a traveller left by train (filled by the station's save,
    // kept across the arrival): its name and id and its four residents.
    struct {
        u8 land_name[LAND_NAME_LEN];
        u16 land_id;
        Personal_id residents[4];
    } land_left;
    // The shop's status of the day (0 normal, 1 sale, 2 Halloween, 3 lottery,
    // 4 lucky bags, 5 crackers), set by the shop building.
    s32 shop_status;
    // The shop door knocked open with a tool (set by the door check, kept
    // until the next check starts), its value when the town scene started,
    // and whether the shop was entered so.
    u8 shop_door_knocked;
    u8 shop_door_knocked_before;
    u8 shop_forced_open;
    u8 payment_kind;  // 1 once the first job ended: the first payment is asked next
    // 1 once the summer-camp visitor has had its first talk with the player.
    u8 summercamp_met;
    // Feng-shui powers of the current player's house, computed at play start.
    s16 money_power;
    s16 goods_power;
    s32 snowman_msg;  // the standing snowmen's message choice of this play, 0-2
    // The automatic notices: the last one written (year and list index; year
    // 0 until set up), whether they ran in this visit of the town and when,
    // and whether the treasure check ran; the visit fields are cleared when
    // the player arrives in another town.
    u16 auto_nwrite_year;
    u8 auto_nwrite_idx;
    u8 auto_nwrite_ran;
    lbRTC_time auto_nwrite_ran_time;
    u8 treasure_checked;
    // The exit door record a building writes as the player walks in, by
    // which the player later leaves its interior; and the helicopter sound
    // a monument requests (bit 0 requested, bit 1 counting down) with its
    // position.
    Door_data structure_exit_door_data;
    u8 heli_se_flags;
    xyz_t heli_se_pos;
    // The special characters' talk marks of this visit, a bit each (bit 0:
    // the museum curator has greeted the player); never saved.
    u8 npc_talk_flags;
    // Item passwords accepted at any shop since the game was started.
    s32 pw_check_count;
    Train_data train_data;
    u8 train_setup;           // 1 while the two train actors still have to be made
    u8 train_arrival_signal;  // 1 in the frame a coming train's whistle is sent
    // A new player's first ride and arrival (the menu lock of the next scene
    // is `submenu_first`; the carriage's out-of-tunnel flag is
    // `room_light_on`): the day of July of the town's July event, the turnip
    // seller's time (all 0xFF none) and the reference time of the villagers'
    // moving in.
    u8 july_event_day;
    lbRTC_time kabu_seller_time;
    lbRTC_time npc_move_in_time;
    // 1 once the first-job guide has greeted the player since the game was
    // started (cleared with the rest of the run-time part).
    s32 guide2_met;
    // 1 while the shrine's reward character is visible; its light effect
    // turns it on and off.
    u8 spirit_shown;
};

extern Common_data common_data;

// A record held in a slot of the image is handed out as itself (its reader
// includes its header).
#define Save_Get(field) (save_field(common_data.save.save.field))
#define Save_Set(field, value) (save_field(common_data.save.save.field) = (value))
#define Common_Get(field) (common_data.field)
#define Common_Set(field, value) (common_data.field = (value))

void common_data_reinit(void);
void common_data_init(void);
void common_data_clear(void);

// Of the actor and save-data layers, used by the routines above.
void clip_clear(void);
void mFRm_ClearSaveCheckData(mFRm_chk_t* save_check);
