// The weather manager (profile 55): the weather kind and level of the play
// scene, their gradual changes, the day's draw, the rain sound, summer
// thunder, and the 100 falling particles of the current kind.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;
struct Graph;
struct Weather_actor;

#define WEATHER_PROFILE 55
#define CLIP_WEATHER 30

enum : s16 {
    aWeather_KIND_FINE = 0,
    aWeather_KIND_RAIN = 1,
    aWeather_KIND_SNOW = 2,
    aWeather_KIND_SAKURA = 3,
    aWeather_KIND_LEAF = 4,
    aWeather_KIND_NUM = 5,
};
#define aWeather_LEVEL_MAX 3
#define aWeather_PRV_NUM 100
#define aWeather_SE_NONE (-1000)
#define aWeather_LIFE_ENDLESS (-100)

// One falling particle (48 bytes).
typedef struct Weather_prv {
    xyz_t pos;
    xyz_t speed;
    f32 base_y;  // reference height of the vertical wrap
    s16 timer;   // frames left; aWeather_LIFE_ENDLESS until its kind frees it
    s16 work0;
    s16 work1;
    s16 work2;
    s16 swing;
    s16 swing_speed;
    u8 use;
    u8 id;
    u8 kind;
    u8 pad[5];
} Weather_prv;
static_assert(sizeof(Weather_prv) == 48, "particle records are 48 bytes");

// The routines of one weather kind's particles.
typedef struct Weather_profile {
    void (*make)(Weather_actor* weather, Game_play* play);
    void (*ct)(Weather_prv* prv);
    void (*move)(Weather_prv* prv, Game_play* play);
    void (*set)(Graph* graph);
    void (*draw)(Weather_prv* prv, Game_play* play);
} Weather_profile;

typedef struct Weather_clip {
    Weather_actor* owner;
    void (*RequestChangeWeather)(Weather_actor* owner, s16 kind, s16 level);
    s32 (*GetWeatherPrvNum)(Weather_actor* owner);
    void (*AbolishPrivate)(Weather_actor* owner, s32 index);
    Weather_prv* (*GetWeatherPrv)(u8 kind, s16 life, const xyz_t* position, const xyz_t* speed,
                                  Weather_actor* owner, s32 index);
    s32 (*StopSysLevSE)(void);
    void (*StartSysLevSE)(void);
    void (*ChangeWeatherInstance)(Weather_actor* owner, s16 kind, s16 level);
} Weather_clip;

typedef struct Weather_actor {
    Actor actor;
    const Weather_profile* profile;  // none indoors
    s16 now_kind;
    s16 next_kind;
    s16 level_timer;
    s16 now_level;
    s16 target_level;
    s16 next_level;
    xyz_t camera_pos;
    Weather_prv* particles;  // outdoors only
    u8 changing;
    Weather_clip clip;
    f32 wind[3];
    s16 thunder_timer;
    s16 thunder_time;
    s16 env_se;
    s16 umbrella;
    s16 camera_angle;
    s16 se_state;
    s16 se_start;
    s16 se_stop;
    s16 room;
} Weather_actor;

extern Actor_profile Weather_Profile;
// Title-demo weather (kind, level), demos 1 to 5.
extern const s16 DemoWeatherTbl[5][2];

// The particle routines of a kind; the fine weather's for a kind outside 0-4.
const Weather_profile* aWeather_profile(s32 kind);
// The title demo's starting weather; false outside demos 1-5.
bool aWeather_demo_weather(s32 demo, s16* kind, s16* level);

void aWeather_RequestChangeWeather(Weather_actor* owner, s16 kind, s16 level);
void aWeather_ChangeWeatherInstance(Weather_actor* owner, s16 kind, s16 level);
s32 aWeather_GetWeatherPrvNum(Weather_actor* owner);
void aWeather_AbolishPrivate(Weather_actor* owner, s32 index);
Weather_prv* aWeather_GetWeatherPrv(u8 kind, s16 life, const xyz_t* position, const xyz_t* speed,
                                    Weather_actor* owner, s32 index);
s32 aWeather_StopSysLevSE(void);
void aWeather_StartSysLevSE(void);
void aWeather_RequestChangeWeatherToIsland(void);
void aWeather_RequestChangeWeatherFromIsland(void);
s32 aWeather_ChangingWeather(void);

// The per-frame steps, open to tests.
void aWeather_MakeKaminari(Weather_actor* weather, Game_play* play);
void aWeather_ChangeEnvSE(Weather_actor* weather, Game_play* play, s16 kind, s16 level);
void aWeather_ChangeWeatherTime0(Weather_actor* weather, Game_play* play);
void aWeather_SysLevCall_MoveEnd(Weather_actor* weather);
void aWeather_EndEnvSE(Weather_actor* weather, Game_play* play);

// The particle kinds.
extern const Weather_profile iam_weather_fine;
extern const Weather_profile iam_weather_rain;
extern const Weather_profile iam_weather_snow;
extern const Weather_profile iam_weather_sakura;
extern const Weather_profile iam_weather_leaf;
