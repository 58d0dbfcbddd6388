// What the river and the sea programs share: the water under a fish, the
// float search, the player check, the effects, the hand-over to an escaping
// shadow and the tables by size class.
#pragma once
#include "ac_gyoei.h"
#include "actor/field_actors/ac_uki.h"

struct Game_play;

namespace gyo {

extern const f32 speed[aGYO_SIZE_CLASS_NUM];
extern const f32 back_speed[aGYO_SIZE_CLASS_NUM];
extern const s32 touch_count[aGYO_SIZE_CLASS_NUM];
extern const f32 touch_distance[aGYO_SIZE_CLASS_NUM];
extern const f32 splash_rr[aGYO_SIZE_CLASS_NUM];
extern const f32 hosei[aGYO_SIZE_CLASS_NUM];
extern const f32 bite_rr[aGYO_SIZE_CLASS_NUM];
extern const s16 eff_arg[aGYO_SIZE_CLASS_NUM];
extern const s32 gomi[aGYO_SIZE_CLASS_NUM];

s32 size_class(const Gyoei_actor* f);
f32 water_level(const Gyoei_actor* f);
s16 upstream(const Gyoei_actor* f);
// True when fqrand() x n < 1.
bool random_check(f32 n);
xyz_t offset_point(Game_play* play, s16 heading, f32 x, f32 z, f32 forward, f32 side);
void splash(Gyoei_actor* f, Game_play* play, s32 kind);
void ripple(Gyoei_actor* f, Game_play* play, s32 kind);
void set_heading(Gyoei_actor* f, s16 heading);
// Hands the picture over to an escaping shadow; unless `keep` the record goes.
void kage_make_actor(Gyoei_actor* f, Game_play* play, bool keep);
// The float search; a landing too close sets up `escape_action`.
s32 search_uki(Gyoei_actor* f, Game_play* play, void (*setup)(Gyoei_actor*, Game_play*, s32), s32 escape_action);
// The player check: the fish flees (and is handed over) when it returns 1.
s32 player_near(Gyoei_actor* f, Game_play* play);
// Turns at the first plain wall listed; 1 when it turned.
s32 check_wall(Gyoei_actor* f, bool take_wall_angle);
// The speed wave toward a phase; 1 when the phase reached it.
bool speed_wave(Gyoei_actor* f, f32 target, f32 step, f32 amplitude);
// The released fish a let-go fish becomes; the float then points at it.
void make_release(Gyoei_actor* f, Game_play* play, Uki_actor* uki);
// The approach, the nibbles, the bite and the way back with the float,
// as both programs run them.
void near_init(Gyoei_actor* f, Game_play* play);
s32 near_step(Gyoei_actor* f, Game_play* play);  // 0 on, 1 gave up, 2 touched
void touch_init(Gyoei_actor* f, Game_play* play);
// 0 on, 1 warp (escape), 2 bites, 3 fled.
s32 touch_step(Gyoei_actor* f, Game_play* play, bool (*fall_check)(const Gyoei_actor*));
void behind_float(Gyoei_actor* f);
void bite_init(Gyoei_actor* f, s32 splash_every);
void comeback_init(Gyoei_actor* f, Game_play* play);
void comeback_step(Gyoei_actor* f, Game_play* play, bool (*escapes)(s32 kind), u16 flap_sound);
// The first update of both programs.
void program_init(Gyoei_actor* f, mActor_proc move);
// The looping and one-shot sounds at a fish (the game's by default).
extern void (*sound_pos)(s32 key, u8 num, const xyz_t* pos);
extern void (*sound_trg)(u16 num, const xyz_t* pos);

}  // namespace gyo
