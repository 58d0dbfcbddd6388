// actor/props/: the props characters hold or wear, each a child actor of
// its holder made through the tools manager (actor/field_actors/ac_tools.h):
// worn accessories and event hats (ac_t_accessory), the hand tools that grow
// in and shrink away (ac_t_tool), the phone (ac_t_keitai), the anglers' rod
// and float (ac_t_npcsao), the flag (ac_t_flag), the ball-toss balls
// (ac_t_tama) and the umbrellas (ac_t_umbrella).
//
// This header holds what they share: the record that follows the tools
// manager's head, the five modes, the mode set-up and the drawing steps
// every prop starts with.
#pragma once
#include "pc_types.h"
#include "actor/field_actors/ac_tools.h"
#include "actors/m_actor.h"
#include "libvinery/dlemu/dlemu.h"

struct Game_play;
struct Graph;

// What a holder asks of its prop.
enum : s32 {
    aTPR_MODE_NONE = 0,
    aTPR_MODE_TAKEOUT = 1,
    aTPR_MODE_PUTAWAY = 2,
    aTPR_MODE_DESTRUCT = 3,
    aTPR_MODE_HELD = 4,
    aTPR_MODE_NUM = 5,
};

struct Prop_actor;
typedef void (*Prop_proc)(Prop_actor* prop, Game_play* play);

// Every prop with modes: the manager's head, then the ball count, then the
// current mode's process and number.
struct Prop_actor {
    Tool_actor tool;
    s32 shown_count;  // the balls: 0 hides them, 1-3 pick the texture
    Prop_proc process;
    s32 mode;
};

// A model's display list as the disc gives it; until it is read, a list that
// only ends, so a missing model draws nothing.
struct Prop_model {
    Gfx l[2];
    constexpr Prop_model() : l{} { l[0].w0 = static_cast<u64>(G_ENDDL) << 24; }
};

// Stores mode m's process (when the table has one) and the mode; the
// requested mode too unless keep_request. A mode outside 0-4 is refused
// (false): no process is read past the table.
bool aTPR_setupAction(Prop_actor* prop, const Prop_proc table[aTPR_MODE_NUM], s32 mode, bool keep_request);
// The start of every move: a new request is set up through setup; then the
// process runs. False when the prop deleted itself.
bool aTPR_move_common(Prop_actor* prop, Game_play* play, bool (*setup)(Prop_actor*, s32, Game_play*));
// Mode 3's process: the prop deletes itself.
void aTPR_destruct(Prop_actor* prop, Game_play* play);
void aTPR_none(Prop_actor* prop, Game_play* play);
void aTPR_actor_none(Actor* actor, Game_play* play);

// The current matrix for a draw: the holder's when it wrote one since the
// last draw (the flag is cleared, the origin becomes the world position),
// else the prop's own place at the base scale 0.01. True when the holder's.
bool aTPR_draw_matrix(Tool_actor* tool);
// Loads the current matrix as the model-view matrix and calls the model;
// false when the frame's buffer has no room for the matrix.
bool aTPR_call_model(Graph* graph, const Gfx* model);
