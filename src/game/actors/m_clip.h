// The clip area: 64 slots in Common_data in which modules living inside
// actors publish their tables; a null slot means the owner is absent.
#pragma once

// The 64 slots of Common_data's clip area (common_data.clip.slots), reached
// through this pointer so that the actors which only publish or read a slot
// do not read the global record's header, nor rebuild with it.
extern void** const clip_slots;

#define CLIP_ARRANGE_MODE 8  // holds a number, not a pointer
#define CLIP_NPC 16
#define CLIP_BG_ITEM 29
#define CLIP_STRUCTURE 35
#define CLIP_EFFECT 36
#define CLIP_TITLE_LOGO 55
#define CLIP_BG_EFFECT 45

#define CLIP(slot) (clip_slots[(slot)])

// Sets all 64 slots to null.
void clip_clear(void);
