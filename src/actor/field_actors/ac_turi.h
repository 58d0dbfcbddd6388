// The fishing tourney: the judging stand by the water and the day's record.
// While a stand lives it publishes Turi_clip in clip slot 57, through which
// the judge keeps the record: the biggest fish so far and who caught it, a
// villager's rival catch, the size of a new catch and the judge's comment
// on each fish. The record itself lives in the saved event area of the
// month's tourney (type 29 in June, 54 otherwise, id 0) and outlasts the
// stand; the judge reserves it when he is made.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "actor/structures/ac_structure.h"
#include "player_records/m_personal_id.h"

#define CLIP_TURI 57
#define aTUR_PROFILE 158
enum : u16 { aTUR_ITEM_L = 0x5838, aTUR_ITEM_R = 0x5839, aTUR_DOOR_ITEM = 0xF124 };
enum { aTRC_EVENT_JUNE = 29, aTRC_EVENT_OTHER = 54, aTRC_RECORD_ID = 0, aTRC_UNIT_STRING = 670,
       aTRC_OTHER_MSG = 4338 };

// The tourney record: the 40 data bytes of the saved event area.
struct aTRC_record {
    s32 top_size;       // the biggest fish of the day; 0 none
    Personal_id top;    // who caught it (a villager: the fixed land name, ids 0xFFFF)
    s16 judge_x;        // where the judge stood, whole units
    s16 judge_z;
    u8 entry_bits;      // bit n: player n (0-3) has entered
    u8 pad[15];
};
static_assert(__builtin_offsetof(aTRC_record, top) == 4, "record holder");
static_assert(__builtin_offsetof(aTRC_record, judge_x) == 20, "judge's place");
static_assert(__builtin_offsetof(aTRC_record, entry_bits) == 24, "entry bits");
static_assert(sizeof(aTRC_record) == 40, "one saved event area's data");

struct Turi_clip {
    s32 (*get_msgno)(u16 item);
    void (*random_topsize)(void);
    void (*set_topname)(void);
    s32 (*fish_rndsize)(s32 size_class);
};

// The tourney's event type this month: 29 in June, 54 in any other month.
s32 aTRC_event_type(void);
// The record of this month's tourney, or none.
aTRC_record* get_fish_save_area(void);
s32 get_top_of_angler_size(void);
void set_top_of_angler_size(s32 size);
Personal_id* getP_top_of_angler_pID(void);
void set_top_of_angler_pID(const Personal_id* id);

// The judge's comment on a fish item; any other item 4338.
s32 aTRC_clip_get_msgno(u16 item);
// A villager's catch of the day: it becomes the record only when bigger.
void aTRC_clip_random_topsize(void);
// Free string 0 := the holder's name, free string 1 := the size and its unit.
void aTRC_clip_set_topname(void);
s32 aTRC_clip_fish_rndsize(s32 size_class);
void aTRC_clip_ct(void);
void aTRC_clip_dt(void);
// The clip in slot 57, or none.
Turi_clip* aTRC_clip(void);

// The stand's model per variant (left, right); game data.
extern Gfx* aTUR_model[2];
extern Gfx obj_e_turi_l_modelT[], obj_e_turi_r_modelT[];
extern Gfx obj_e_turi_l_shadowT_model[], obj_e_turi_r_shadowT_model[];
extern Vtx obj_e_turi_l_shadow_v[6], obj_e_turi_r_shadow_v[6];
// Its shadow per variant: six vertices each, whose vertices and lists are
// game data.
extern const Structure_shadow_data aTUR_shadow_data_l, aTUR_shadow_data_r;
extern const Structure_shadow_data* const aTUR_shadow[2];
extern Actor_profile actor_profile_158;
