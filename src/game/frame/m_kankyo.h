// The environment of the play scene.
#pragma once
#include "pc_types.h"
#include "m_lights.h"
#include "services/m_lib_types.h"

struct Game_play;
struct Actor;
struct Global_kankyo;
struct mEnv_base_light;

typedef struct mEnv_electric_light {
    f32 power;
    u8 color[3];
    s16 weather_now;
    s16 weather_next;
    f32 weather_rate;
    s16 switch_anim;
    s16 switch_anim_frame;
    s32 on_request;
    s32 off_request;
    f32 off_step;
    s16 torch;
    f32 staffroll_rate;
    f32 train_rate;
    f32 shadow_rate;
    f32 window_alpha;
    Light_list* room_light_node;
    Light_list* reserved_nodes[4];
    Light_data reserved_lights[4];
    s32 switch_status;
    f32 power_min;
    f32 diffuse_rate;
    s16 shadow_alpha_override;
    f32 room_light_factor;
    u8 room_shadow_alpha;
} mEnv_electric_light;

extern mEnv_electric_light l_mEnv_electric_light;
extern const s32 klight_chg_tim[9];

// The lighting term (0-7) of a second of the day and the fraction of it run.
void mEnv_term_of(s32 now, s32* term, f32* t);
void mEnv_SetBaseLight(Global_kankyo* kankyo);
void mEnv_MakeShadowInfo(Global_kankyo* kankyo);
// The time step: shadows, the effect light's lightening of them, the
// villagers' schedules.
void mEnv_set_time(Global_kankyo* kankyo);
// 1 at night while the villager of the room being played is at home.
s32 mEnv_CheckNpcRoomPointLightNiceStatus(void);
void mEnv_GetShadowPrimColor_Light(u8* r, u8* g, u8* b, Game_play* play);
void Global_kankyo_ct(Game_play* play, Global_kankyo* kankyo);
void Global_kankyo_set(Game_play* play, Global_kankyo* kankyo, Global_light* light);

typedef struct mEnv_wind {
    s32 change_timer;
    f32 target_angle;
    f32 angle;  // 65536 to the turn
    f32 angle_step;
    f32 power_max, power_min;
    f32 target_power;
    f32 power;
    f32 power_step;
    s32 gust_state;  // 0 steady, 1 gust, 2 lull, 3 returning
    s32 steady_timer;
    s16 gust_timer;
    f32 gust_power;
    f32 saved_power;
} mEnv_wind;

extern mEnv_wind mEnv_wind_info;

s32 mEnv_ReservePointLight(Game_play* play, const xyz_t* position, u8 r, u8 g, u8 b, s16 radius);
void mEnv_OperateReservedPointLight_Position(s32 slot, const xyz_t* position);
void mEnv_OperateReservedPointLight_Color(s32 slot, u8 r, u8 g, u8 b);
void mEnv_OperateReservedPointLight_Power(s32 slot, s16 radius);
void mEnv_OperateReservedPointLight(s32 slot, const xyz_t* position, u8 r, u8 g, u8 b, s16 radius);
// -1 once cancelled; a slot outside 0-3 is returned as it is.
s32 mEnv_CancelReservedPointLight(s32 slot, Game_play* play);
void mEnv_MakeWindowLightAlpha(s32 smooth);
f32 mKK_windowlight_alpha_get(void);
// The countdown value: the seconds to midnight of New Year's Eve as a byte.
u8 mEnv_countdown_value(s32 now, u8 month, s32 started);
s32 mEnv_GetWeatherChangeStep(void);
// The weather of a step for a draw f of 0-9.
void mEnv_weather_from_draw(s32 step, s32 f, s16* kind, s16* intensity);
void mEnv_RandomWeather(s16* kind, s16* intensity);
void mEnv_DecideTodayWindPowerRange(void);
void mEnv_InitWind(void);
void mEnv_ChangeWind(void);
void mEnv_WindMove(void);
s16 mEnv_GetWindAngleS(void);
f32 mEnv_GetWindPowerF(void);
f32 mEnv_GetWindPowerF_Windmill(void);
s16 mEnv_NowWeather(void);
// Starts the ten-second change of the weather's light; 0 while one runs.
s32 mEnv_ReqeustChangeWeatherEnviroment(s16 from, s16 to);
void mEnv_regist_nature(Global_kankyo* kankyo, void (*proc)(Actor*), void* arg);
s32 mEnv_unregist_nature(Global_kankyo* kankyo, void (*proc)(Actor*));
void mEnv_RoomTypePointLightSet(Game_play* play, Global_kankyo* kankyo);
void mEnv_ManagePointLight(Game_play* play, Global_kankyo* kankyo, Global_light* light);
void mEnv_TaimatuPointLightWaveMoveProc(Global_kankyo* kankyo);
void mEnv_GetRoomPrimColor(u8* r, u8* g, u8* b, Game_play* play);
void staffroll_light_init(Game_play* play);
void staffroll_light_proc_start(Game_play* play);
s32 staffroll_light_proc_end(Game_play* play);
void staffroll_light_dt(Game_play* play);

// The light switch: 1 when the scene has one (it is turned), else 0.
s32 mEnv_RequestChangeLightON(Game_play* play, s32 at_once, s32 with_sound);
s32 mEnv_RequestChangeLightOFF(Game_play* play, s32 stepped, f32 step);
s32 mEnv_PointLightMin(void);
s32 mEnv_Pointlight_on_check(void);
// Writes the room's primitive colour into the opaque, translucent and
// background lists.
void Global_kankyo_set_room_prim(Game_play* play);
void mEnv_countdown_init(Game_play* play);
void mEnv_countdown_proc(Game_play* play);
void mEnv_Rainbow_reserve(void);
void mEnv_rainbow_check_set(void);
void mEnv_rainbow_power_calc(void);
void mEnv_PreRainNowFine_Init(void);
void mEnv_DecideWeather_FirstGameStart(void);
void mEnv_DecideWeather_NormalGameStart(void);
