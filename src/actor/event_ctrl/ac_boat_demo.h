// actor/event_ctrl/: the control actors of the town's events and outings:
// the boat trip to the island and back, the April-fool jokes, the lottery
// drum, the groundhog ceremony, the new-year shrine visit and the broker's
// tent floor. Each publishes its clip while it lives; the characters that
// take part read it.
//
// The boat demo: runs one boat trip between the town's pier and the island's.
// The boat makes it; it makes the boatman, and the three hand the trip on
// through its state number (`action`) and the command word the boat and the
// boatman write. It chooses the song, turns the music down and up, and
// switches the field between the town's and the island's climate. It
// announces itself in demo slot 41 with kind 4.
#pragma once
#include "actors/m_actor.h"
#include "camera_events/m_demo.h"

struct Game_play;

#define aBTD_PROFILE_ID 201
#define aBTD_DEMO_KIND 4
#define aBTD_BOATMAN_ID 0xD072
#define aBTD_BOAT_ITEM 0x584F
#define aBTD_ISLAND_BLOCK_KIND 0x200000u
#define aBTD_SONG_WAIT 930      // frames of the first verse's music before the words
#define aBTD_WHARF_SE_DELAY 190 // frames into the drawing up before the mooring sound
#define aBTD_WHARF_SE 357

// States (the boat and the boatman read them).
enum {
    aBTD_ACT_BIRTH,          // makes the boatman, finds the boat
    aBTD_ACT_RIDE_WAIT,      // command 1: the player gets on
    aBTD_ACT_SEAT_WAIT,      // command 2: the player is seated
    aBTD_ACT_SONG_WAIT,      // music quiet; command 3: the song begins
    aBTD_ACT_DEPART,         // the boat sets off on seeing this
    aBTD_ACT_SONG,           // the first verse's music
    aBTD_ACT_WORDS_WAIT,     // the window shows the song's first message
    aBTD_ACT_DIALOGUE,       // the dialogue line follows; the climate changes
    aBTD_ACT_SECOND_VERSE,   // the second verse follows
    aBTD_ACT_LAST_LEG_WAIT,  // command 4
    aBTD_ACT_DRAW_UP,        // command 5
    aBTD_ACT_ARRIVE_WAIT,    // command 6: the player gets off
    aBTD_ACT_ANCHOR_WAIT,    // command 7
    aBTD_ACT_ANCHORED,       // music back
};

struct Boat_demo_actor {
    Actor actor;
    Demo_clip clip;
    s32 action;        // aBTD_ACT_*
    s32 command;       // written by the boat and the boatman
    s32 return_flag;   // 1 when the trip starts at the island's pier
    s32 song_msg;      // the song's first message
    Actor* boat;       // the boat clears it when it goes
    Actor* boatman;    // the boatman clears it when he goes
    xyz_t passenger_offset;  // the seated player from the boat (the boat writes it)
    s32 timer;
    s32 dialogue_msg;
    s32 second_msg;
    s32 song_bgm;      // the verse's music that sounds; -1 none
    u8 quiet;          // 1 while the town's music is held down
};

// A song: its first message, its music, the verse index.
struct aBTD_song {
    s32 msg;
    s32 bgm;
    s32 verse;
};

// The ends of a trip: at the island's pier the visit's present, island
// furniture, room record, schedule and talk states are set up; back at the
// town's pier the present, talk states and schedule are let go.
void aBTD_arrive_island(void);
void aBTD_trip_back(void);

// Pattern = return flag x 2 + the player's sex. Draws the verse (never the
// one `last` names, when it names one of 0-4) and stores it in `last`.
aBTD_song aBTD_decide_song(s32 pattern, u8* last);

// The dialogue line of a pattern (one of ten).
s32 aBTD_decide_dialogue(s32 pattern);
// The second verse of a pattern: its message and music (one of ten; the
// verse index is the draw).
aBTD_song aBTD_decide_second_verse(s32 pattern);

// The field's climate, season, weather and item layer for the island
// (return 0) or back for the town (return 1).
void aBTD_change_season(Game_play* play, s32 return_flag);

// The sound at the boat when it draws up (the game's sound by default).
extern void (*aBTD_sound_trg)(u16 se, const xyz_t* pos);
// How a broken trip gives the player back his waiting pose (the player
// library's by default).
extern void (*aBTD_player_wait)(Game_play* play);

extern Actor_profile actor_profile_201;
