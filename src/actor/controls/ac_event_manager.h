// The event manager: while it lives (clip slot 60) it places the day's event
// structures, event characters and event control actors from its layout
// table when an event starts and takes them away when it is over, makes the
// event characters whose place is shown, requests the event demo a scene
// was started for, and rings the house alarm.
#pragma once
#include "actors/m_actor.h"

// Its row is one no other kind has (the box mover has row 15).
#define aEvMN_PROFILE_ID 52
#define CLIP_EVENT_MANAGER 60

enum {
    mEvMN_ROW_STRUCTURE = 0,
    mEvMN_ROW_NPC = 1,
    mEvMN_ROW_CONTROL = 2,
};
enum {
    mEvMN_SITE_EVENT_BLOCK = 0,  // the town block with kind flag 0x8000
    mEvMN_SITE_FREE = 1,         // the event's place of id 81, else the first reserve plot
    mEvMN_SITE_FIXED = 2,        // the row's block
    mEvMN_SITE_HIDE = 3,         // a town block no event place uses, out of the player's sight
    // The home unit of the town villager whose slot the row's block x names;
    // the NPC is registered under that villager's name (an event the
    // villagers themselves join in costume).
    mEvMN_SITE_VILLAGER = 4,
};

// One row of the layout table (the disc's table replaces these rows).
struct mEvMN_layout_row {
    u8 event;     // calendar type; 0 ends the table
    u8 kind;      // mEvMN_ROW_*
    u8 site;      // mEvMN_SITE_*
    u8 block_x;   // fixed site
    u8 block_z;
    u8 unit_x;    // unit in the block (of the free site: offset from the plot)
    u8 unit_z;
    u8 pad;
    u16 name;     // structure item, NPC id, or control actor profile
    s16 angle;
};
static_assert(sizeof(mEvMN_layout_row) == 12, "layout rows are 12 bytes");
enum { mEvMN_LAYOUT_NUM = 32 };
extern mEvMN_layout_row mEvMN_layout[mEvMN_LAYOUT_NUM];

// The hiding turkey: its event and NPC id.
#define mEvMN_TURKEY_EVENT 108
#define mEvMN_TURKEY_NPC 0xD08D
// The returning villager's NPC id; it wears the looks of the villager who moved away.
#define mEvMN_RETURN_NPC 0xD077

// The place id an event's free site is kept under (the visitors' id).
#define mEvMN_FREE_SITE_ID 81

struct Event_Manager_actor;

// Clip slot 60: the manager and its scene.
struct Event_Manager_clip {
    Event_Manager_actor* manager;
    Game_play* play;
};

struct Event_Manager_actor {
    Actor actor;
    Event_Manager_clip clip;
    u8 started;  // the scene's pending demo was looked at
    u8 snow_checked;  // the snowman event's snowballs were looked at this scene
    u8 bridge_checked;  // the booked bridge was looked at this scene
    u8 effects_made;  // bit per row of the evening effects: made in this scene
};

// The effects an event keeps over the town while it runs (the firework
// show's switch, the harvest moon on the pool, the meteor shower's
// shooting-star controller): the kind and the event that keeps it. The
// disc's table replaces these rows: the meteor shower's calendar type
// comes with it.
enum {
    mEvMN_EFFECT_BY_HARVEST_RULE = -1,  // the type whose calendar row has the harvest-moon rule
    mEvMN_EFFECT_NONE = -2,             // an empty row
};
struct mEvMN_effect_row {
    s16 event;  // calendar type, or mEvMN_EFFECT_*
    s16 kind;
    u8 killed_at_end;
    u8 pad[3];
};
static_assert(sizeof(mEvMN_effect_row) == 8, "effect rows are 8 bytes");
enum { mEvMN_EFFECT_ROWS = 4 };
extern mEvMN_effect_row mEvMN_effect_rows[mEvMN_EFFECT_ROWS];
// Makes the running events' effects once a scene in the outdoor town (the
// player's position, priority 3, requester 65535) and kills those whose
// event is over; logs both in verbose mode.
void mEvMN_run_effects(Event_Manager_actor* manager, Game_play* play);

// The snowman event: its type, and the places of its two snowballs (the
// second is one more).
#define mEvMN_SNOW_EVENT 62
#define mEvMN_SNOW_PLACE 100
// Puts the two snowballs in a free block when the event runs, neither has a
// place, no snowman stands in the town and the last snowman's date allows;
// 1 when they were put.
s32 mEvMN_place_snowballs(void);
// No new snowballs from the hour a snowman was made until 5:00 next day.
s32 mEvMN_snowman_date_allows(void);
// A day count for comparing dates; -1 for a date that cannot be.
s32 mEvMN_day_number(s32 year, s32 month, s32 day);

// The bridge the chief booked: due from its build day on while booked and not
// built. Its site is the first unit of the block (rows north to south, units
// west to east, inside the block's border) over river water whose two ends
// lie on bank ground of one height and whose seven units hold no item, for
// the first diagonal that fits there. Building puts its item on that unit,
// marks it built and makes its actor when the block is in sight; a block
// without such a unit gets a log line, no bridge, and keeps the booking.
// Answers 1 built, 0 not due (or not the town), -1 refused.
s32 mEvMN_bridge_due(void);
s32 mEvMN_bridge_site(s32 block_x, s32 block_z, s32* unit_x, s32* unit_z, u16* item);
s32 mEvMN_build_bridge(Game_play* play);

// Alarm bytes of Common_data's event record: the ring state the manager keeps.
enum { mEvMN_ALARM_STATE, mEvMN_ALARM_HOUR, mEvMN_ALARM_MINUTE, mEvMN_ALARM_KIND };
enum { mEvMN_ALARM_UNARMED = 0, mEvMN_ALARM_ARMED = 1, mEvMN_ALARM_RUNG = 2 };

// Registers the masked cat as a masked NPC wearing its drawn face, once.
void regist_mask_maskcat(void);

void mEvMN_GetEventNpcName(u16* id, s32 event, s32 slot, s32 unused);
s32 mEvMN_GetJointEventRandomNpc(u16* npc);
s32 mEvNM_CheckJointEvent(u16 npc_id);
s32 mEvMN_GetEventTypeMap(void);
s32 mEvMN_GetMapIdx(s32 type);

extern Actor_profile actor_profile_52;
