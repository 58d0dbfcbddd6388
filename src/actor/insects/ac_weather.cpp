// The weather manager: kind and level, their slow changes, the day's draw at
// renewal, the rain sound and summer thunder.
#include "ac_weather.h"
#include "services/m_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "frame/brevik.h"
#include "graphics/sys_matrix.h"
#include "frame/m_common_data.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "libcq/qrand.h"
#include "player/m_player_lib.h"
#include "services/m_time.h"
#include "sound/s_audio.h"
#include "pc_main.h"

#include <cstring>

// Keeps one weather actor's kind and level and moves them slowly toward what was asked for. A
// request passes through request_change, the level then falls to 0 in weather_move, and
// change_weather swaps the kind once the old particles are gone. Sounds are not played where they
// are chosen: they go into se_start and se_stop, and aWeather_SysLevCall_MoveEnd sends them at the
// end of the frame. Other code can reach the actor through the clip, which weather_ct publishes
// and weather_dt clears. The saved byte holds the town's weather, while the common data record
// holds what the scene shows or is heading for.
const s16 DemoWeatherTbl[5][2] = {{3, 1}, {1, 2}, {0, 0}, {0, 0}, {2, 1}};

namespace {

const Weather_profile* const aWeather_profile_tbl[aWeather_KIND_NUM] = {
    &iam_weather_fine, &iam_weather_rain, &iam_weather_snow, &iam_weather_sakura, &iam_weather_leaf,
};

Weather_clip* clip() { return static_cast<Weather_clip*>(CLIP(CLIP_WEATHER)); }

bool valid_kind(s32 kind) { return kind >= 0 && kind < aWeather_KIND_NUM; }
bool valid_level(s32 level) { return level >= 0 && level <= aWeather_LEVEL_MAX; }

// 7 to 9 are rain levels 1 to 3, and 18 to 20 the same levels under an open umbrella, as
// aWeather_ChangeEnvSE works them out.
bool rain_se(s16 se) { return (se >= 7 && se <= 9) || (se >= 18 && se <= 20); }
bool closed_scene(s32 scene) { return scene == 15 || scene == 16 || scene == 49; }
bool basement(s32 scene) { return scene >= 42 && scene <= 45; }
bool outdoors() { return (mFI_GetFieldId() & 0xF000) == 0; }

// The current weather record: leaves read as fine weather.
void write_record(s16 kind, s16 level) {
    common_data.weather = kind >= aWeather_KIND_LEAF ? 0 : kind;
    common_data.weather_intensity = level;
}

// The town's weather byte, or fine weather when it holds no weather (a bad
// card or peer byte).
void stored_weather(s16* kind, s16* level) {
    // The kind is in the high four bits and the level in the low four: 0x12 is rain at level 2,
    // while 0x52 names no valid kind and reads as fine at level 0.
    const u8 byte = common_data.save.save.saved_weather;
    *kind = static_cast<s16>(byte >> 4);
    *level = static_cast<s16>(byte & 0xF);
    if (!valid_kind(*kind) || !valid_level(*level)) {
        *kind = 0;
        *level = 0;
    }
}
void island_weather(s16* kind, s16* level) {
    *kind = common_data.island_weather;
    *level = common_data.island_weather_intensity;
    if (!valid_kind(*kind) || !valid_level(*level)) {
        *kind = 0;
        *level = 0;
    }
}

bool island_check() {
    if (!mFI_CheckBeforeScenePerpetual() && mFI_GetClimate() != 1) return false;
    s16 kind = 0, level = 0, town = 0;
    island_weather(&kind, &level);
    stored_weather(&town, &level);
    return kind != town;
}
bool basement_check(const Weather_actor* w) { return w->room == 1 || w->room == 2; }

void schedule_start(Weather_actor* w, s16 se) { w->se_start = se; }
// Cancels a start of the same sound that has not been sent yet; otherwise it asks for a stop. Each
// request has a single slot, so a later one in the frame replaces it.
void schedule_stop(Weather_actor* w, s16 se) {
    if (w->se_start == se) w->se_start = 0;
    else w->se_stop = se;
}

// A wind direction is drawn every frame and not used: the draws keep the
// random sequence of the frame.
void decide_wind_direct_unused() {
    (void)fqrand();
    (void)fqrand();
}

// Swaps the kind only at level 0 and with no particle in use, because weather_draw uses one
// profile for all particles. The new kind starts at level 1 and climbs, so rain at level 3 gets
// there in two more steps of 180 frames.
void change_weather(Weather_actor* w, Game_play* play) {
    if (w->changing != 1 || w->now_level != 0) return;
    if (w->particles != nullptr) {
        for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
            if (w->particles[i].use) return;
        }
        w->now_kind = w->next_kind;
        w->profile = aWeather_profile(w->now_kind);
    } else {
        w->now_kind = w->next_kind;
    }
    write_record(w->now_kind, w->next_level);
    w->now_level = 1;
    w->target_level = w->next_level;
    aWeather_ChangeEnvSE(w, play, w->now_kind, 1);
    w->changing = 0;
}

void weather_move(Actor* actor, Game_play* play);

}  // namespace

const Weather_profile* aWeather_profile(s32 kind) {
    return valid_kind(kind) ? aWeather_profile_tbl[kind] : &iam_weather_fine;
}

bool aWeather_demo_weather(s32 demo, s16* kind, s16* level) {
    if (demo < 1 || demo > 5) return false;
    *kind = DemoWeatherTbl[demo - 1][0];
    *level = DemoWeatherTbl[demo - 1][1];
    return true;
}

namespace {
// False when the request is not taken (no weather, or the lighting refuses).
bool request_change(Weather_actor* w, s16 kind, s16 level) {
    if (w == nullptr || !valid_kind(kind) || !valid_level(level)) return false;
    // The lighting is asked before anything is written, so a refusal leaves the actor as it was
    // and aWeather_ChangeWeatherTime0 can try again.
    if (!mEnv_ReqeustChangeWeatherEnviroment(w->now_kind, kind)) return false;
    if (kind == w->now_kind) {
        w->target_level = level;
        return true;
    }
    w->next_kind = kind;
    w->next_level = level;
    w->changing = 1;
    w->target_level = 0;
    return true;
}
}  // namespace

void aWeather_RequestChangeWeather(Weather_actor* w, s16 kind, s16 level) { (void)request_change(w, kind, level); }

// Skips the fade and does not ask the lighting. If particles are still in use it stops with
// changing at 1 and the level at 0, the state change_weather looks for; otherwise the new kind
// takes over at its full level at once.
void aWeather_ChangeWeatherInstance(Weather_actor* w, s16 kind, s16 level) {
    if (w == nullptr || !valid_kind(kind) || !valid_level(level)) return;
    w->next_kind = kind;
    w->now_kind = kind;
    w->next_level = level;
    w->now_level = 0;
    w->changing = 1;
    if (w->particles != nullptr) {
        for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
            if (w->particles[i].use) return;
        }
    }
    w->profile = outdoors() && w->particles != nullptr ? aWeather_profile(kind) : nullptr;
    write_record(kind, level);
    w->now_level = level;
    w->target_level = level;
    w->changing = 0;
}

// Gives -1 when no slot is free or there are no particles. aWeather_GetWeatherPrv turns that index
// down and returns null, so the result can be passed straight on.
s32 aWeather_GetWeatherPrvNum(Weather_actor* w) {
    if (w == nullptr || w->particles == nullptr) return -1;
    for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
        if (!w->particles[i].use) return i;
    }
    return -1;
}

void aWeather_AbolishPrivate(Weather_actor* w, s32 index) {
    if (w == nullptr || w->particles == nullptr || index < 0 || index >= aWeather_PRV_NUM) return;
    w->particles[index].use = 0;
}

// Claims a free slot and never takes over one in use. A null position or speed leaves the slot's
// old value in place, and the work fields also keep what the last particle left, so a kind that
// relies on them must set them.
Weather_prv* aWeather_GetWeatherPrv(u8 kind, s16 life, const xyz_t* position, const xyz_t* speed,
                                    Weather_actor* w, s32 index) {
    if (w == nullptr || w->particles == nullptr || index < 0 || index >= aWeather_PRV_NUM) return nullptr;
    Weather_prv* p = &w->particles[index];
    if (p->use) return nullptr;
    p->use = 1;
    p->kind = kind;
    p->timer = life;
    p->id = static_cast<u8>(index);
    if (position != nullptr) p->pos = *position;
    if (speed != nullptr) p->speed = *speed;
    return p;
}

// Moves se_state from 0 to 1, which makes aWeather_ChangeEnvSE do nothing until
// aWeather_StartSysLevSE moves it to 2 and weather_move back to 0. A second call in between
// returns 0.
s32 aWeather_StopSysLevSE(void) {
    Weather_clip* c = clip();
    if (c == nullptr || c->owner == nullptr) return 0;
    Weather_actor* w = c->owner;
    if (w->se_state != 0) return 0;
    if (rain_se(w->env_se)) schedule_stop(w, w->env_se);
    w->se_state = 1;
    return 1;
}

void aWeather_StartSysLevSE(void) {
    Weather_clip* c = clip();
    if (c == nullptr || c->owner == nullptr) return;
    Weather_actor* w = c->owner;
    if (w->se_state != 1) return;
    s16 kind = 0, level = 0;
    stored_weather(&kind, &level);
    if (kind == aWeather_KIND_RAIN && level >= 1) {
        // Picks the sound for the saved town weather, not the actor's present level, and in the
        // form without an umbrella: level 2 gives 8.
        const s16 se = static_cast<s16>(6 + level);
        schedule_start(w, se);
        w->env_se = se;
    }
    w->se_state = 2;
}

void aWeather_RequestChangeWeatherToIsland(void) {
    Weather_clip* c = clip();
    if (c == nullptr || c->owner == nullptr) return;
    s16 kind = 0, level = 0;
    island_weather(&kind, &level);
    c->RequestChangeWeather(c->owner, kind, level);
}

void aWeather_RequestChangeWeatherFromIsland(void) {
    Weather_clip* c = clip();
    if (c == nullptr || c->owner == nullptr) return;
    s16 kind = 0, level = 0;
    stored_weather(&kind, &level);
    c->RequestChangeWeather(c->owner, kind, level);
}

s32 aWeather_ChangingWeather(void) {
    Weather_clip* c = clip();
    return c != nullptr && c->owner != nullptr && c->owner->changing == 1 ? 1 : 0;
}

// Counts frames only in level 3 rain from June to August. Within a thousand frames the light
// flashes at thunder_time and 20 frames later, and the sound follows 65 frames after the first
// flash. With the starting value of 30 that is 30, 50 and 95.
void aWeather_MakeKaminari(Weather_actor* w, Game_play* play) {
    const s32 scene = Save_Get(scene_no);
    if (w->room == 1 || closed_scene(scene)) return;
    const s32 month = common_data.time.now_time.month;
    if (month < 6 || month > 8 || w->now_kind != aWeather_KIND_RAIN || w->now_level != 3) return;
    const s32 m = w->thunder_timer % 1000;
    if (m == w->thunder_time || m == w->thunder_time + 20) {
        Effect_clip* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
        const bool dark_room = scene == 36 || scene == 37 || scene == 39 || basement(scene);
        if (effect != nullptr && effect->regist_effect_light != nullptr && !dark_room) {
            effect->regist_effect_light(70u | (70u << 8) | (160u << 16) | (255u << 24), 2, 35, 0);
        }
    }
    if (m == w->thunder_time + 65) {
        sAdo_SysTrgStart(1060);
        // Drawn between 100 and 600, so the sound at +65 still falls inside the same thousand
        // frames. A value already passed waits for the next thousand.
        w->thunder_time = static_cast<s16>(100.0f + 500.0f * fqrand());
    }
    w->thunder_timer++;
    (void)play;
}

void aWeather_ChangeEnvSE(Weather_actor* w, Game_play* play, s16 kind, s16 level) {
    if (w->se_state == 1 || w->se_state == 2) return;
    // The old sound is stopped and env_se cleared first, since the test below gives up while
    // env_se still holds a sound. Opening an umbrella at level 2 thus schedules a stop of 8 and a
    // start of 19.
    if (rain_se(w->env_se)) {
        schedule_stop(w, w->env_se);
        w->env_se = aWeather_SE_NONE;
    }
    if (mEv_CheckTitleDemo() > 0 || closed_scene(Save_Get(scene_no)) || kind != aWeather_KIND_RAIN ||
        w->env_se != aWeather_SE_NONE || level < 1 || level > 3) {
        return;
    }
    const bool umbrella = play != nullptr && mPlib_check_player_open_umbrella(play);
    const s16 se = static_cast<s16>((umbrella ? 17 : 6) + level);
    schedule_start(w, se);
    w->env_se = se;
}

void aWeather_ChangeWeatherTime0(Weather_actor* w, Game_play* play) {
    const s32 demo = mEv_CheckTitleDemo();
    if (demo > 0 || closed_scene(Save_Get(scene_no))) return;
    if (mFI_BkNum2BlockKind(play->block_table.block_x, play->block_table.block_z) & 0x400000) return;
    if (!mTM_check_renew_time(0)) return;
    s16 kind = 0, level = 0;
    mEnv_RandomWeather(&kind, &level);
    s16 event_kind = -1, event_level = 0;
    mEv_GetEventWeather(&event_kind, &event_level);
    if (event_kind != -1) {
        kind = event_kind;
        level = event_level;
    }
    // Runs after the event's choice, so it overrides rain from either source.
    if (mEv_CheckRealArbeit() && kind == aWeather_KIND_RAIN) {
        kind = 0;
        level = 0;
    }
    if (!valid_kind(kind) || !valid_level(level)) {
        kind = 0;
        level = 0;
    }
    s16 stored = 0, stored_level = 0;
    stored_weather(&stored, &stored_level);
    // This has to come before saved_weather is overwritten, as it compares the new day with the
    // old one.
    if ((kind == aWeather_KIND_FINE || kind == aWeather_KIND_SAKURA) &&
        (stored == aWeather_KIND_SNOW || stored == aWeather_KIND_RAIN)) {
        mEnv_PreRainNowFine_Init();
    }
    // When skipped, the saved weather and the renewal flag are not touched here, so the draw can
    // be made again on a later frame.
    const bool skip = (demo == -9 && w->se_state == 1) || mFI_CheckInIsland() || mFI_GetClimate() == 1;
    if (!skip) {
        // A draw the lighting refuses is not taken: the renewal flag stays set
        // and the draw is made again next frame.
        if (request_change(w, kind, level)) {
            common_data.save.save.saved_weather = static_cast<u8>((kind << 4) | level);
            mTM_off_renew_time(0);
            pc_log("[PC] weather: the new day's, kind %d level %d\n", kind, level);
        }
    }
    common_data.weather_time = common_data.time.now_time;
}

// Stops before it starts, so a sound scheduled for both is restarted rather than silenced. In room
// 1 nothing is sent, but the requests are still cleared and do not wait for a later frame.
void aWeather_SysLevCall_MoveEnd(Weather_actor* w) {
    if (w->room != 1) {
        if (w->se_stop != 0) sAdo_SysLevStop(static_cast<u8>(w->se_stop));
        if (w->se_start != 0) sAdo_SysLevStart(static_cast<u8>(w->se_start));
    }
    w->se_stop = 0;
    w->se_start = 0;
}

void aWeather_EndEnvSE(Weather_actor* w, Game_play* play) {
    (void)play;
    const u8 end = sAdo_GameframeEnd_Check();
    // A result of 1 ends the rain sound. On 2 it is left playing and its number is stored for the
    // next weather_ct, unless island_check or basement_check holds, when it ends too.
    if (end == 1 || (end == 2 && (island_check() || basement_check(w)))) {
        if (rain_se(w->env_se)) schedule_stop(w, w->env_se);
        w->env_se = aWeather_SE_NONE;
        common_data.weather_rain_se = aWeather_SE_NONE;
    } else if (end == 2) {
        common_data.weather_rain_se = w->env_se;
    }
    aWeather_SysLevCall_MoveEnd(w);
}

namespace {

void weather_move(Actor* actor, Game_play* play) {
    Weather_actor* w = reinterpret_cast<Weather_actor*>(actor);
    aWeather_MakeKaminari(w, play);
    decide_wind_direct_unused();
    if (w->now_level != 0 && w->profile != nullptr && w->profile->make != nullptr && w->particles != nullptr) {
        w->profile->make(w, play);
    }
    if (w->now_level != w->target_level) {
        w->level_timer++;
        if (w->level_timer > 179) {
            w->level_timer = 0;
            w->now_level += w->now_level < w->target_level ? 1 : -1;
            aWeather_ChangeEnvSE(w, play, w->now_kind, w->now_level);
        }
    }
    if (w->particles != nullptr) {
        for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
            Weather_prv* p = &w->particles[i];
            if (!p->use) continue;
            const Weather_profile* kind = aWeather_profile(p->kind);
            if (kind->move != nullptr) kind->move(p, play);
            // The particle moves before its life is counted, so a life of 1 still gives one move.
            // Endless ones stay until something else clears use.
            if (p->timer != aWeather_LIFE_ENDLESS) {
                p->timer--;
                if (p->timer <= 0) p->use = 0;
            }
        }
    }
    change_weather(w, play);
    if (const xyz_t* c = Camera2_getCenterPos_p(&play->game)) w->camera_pos = *c;
    aWeather_ChangeWeatherTime0(w, play);
    if (common_data.weather == aWeather_KIND_RAIN) {
        const s16 open = static_cast<s16>(mPlib_check_player_open_umbrella(play) ? 1 : 0);
        if (outdoors() && open != w->umbrella) aWeather_ChangeEnvSE(w, play, w->now_kind, w->now_level);
        w->umbrella = open;
        w->camera_angle = play->camera.angle_y;
    }
    // State 2 lasts past the aWeather_ChangeEnvSE calls above, so the sound aWeather_StartSysLevSE
    // has just scheduled is not stopped and scheduled anew.
    if (w->se_state == 2) w->se_state = 0;
    aWeather_EndEnvSE(w, play);
}

void weather_ct(Actor* actor, Game_play* play) {
    Weather_actor* w = reinterpret_cast<Weather_actor*>(actor);
    w->clip.owner = w;
    w->clip.RequestChangeWeather = aWeather_RequestChangeWeather;
    w->clip.GetWeatherPrvNum = aWeather_GetWeatherPrvNum;
    w->clip.AbolishPrivate = aWeather_AbolishPrivate;
    w->clip.GetWeatherPrv = aWeather_GetWeatherPrv;
    w->clip.StopSysLevSE = aWeather_StopSysLevSE;
    w->clip.StartSysLevSE = aWeather_StartSysLevSE;
    w->clip.ChangeWeatherInstance = aWeather_ChangeWeatherInstance;
    CLIP(CLIP_WEATHER) = &w->clip;

    s16 kind = 0, level = 0;
    if (aWeather_demo_weather(mEv_CheckTitleDemo(), &kind, &level)) {
        w->now_kind = w->next_kind = kind;
        w->now_level = w->target_level = level;
    } else if (mFI_GetClimate() == 1) {
        island_weather(&kind, &level);
        w->now_kind = w->next_kind = kind;
        w->now_level = w->target_level = level;
    } else {
        stored_weather(&kind, &level);
        w->now_kind = w->next_kind = kind;
        w->now_level = level;
        // In town the level starts at the saved value but heads for the running record, which may
        // differ after a change in an earlier scene. A record outside 0 to 3 is ignored.
        const s16 record = common_data.weather_intensity;
        w->target_level = valid_level(record) ? record : level;
    }
    write_record(w->now_kind, w->target_level);
    pc_log("[PC] weather: kind %d level %d\n", w->now_kind, w->now_level);

    w->changing = 0;
    w->particles = nullptr;
    if (const xyz_t* c = Camera2_getCenterPos_p(&play->game)) w->camera_pos = *c;
    w->thunder_timer = 0;
    w->thunder_time = 30;
    w->se_state = 0;
    const f32 power = mEnv_GetWindPowerF() * 0.01f;
    const s16 angle = mEnv_GetWindAngleS();
    w->wind[0] = sin_s(angle) * power;
    w->wind[1] = 0.0f;
    w->wind[2] = cos_s(angle) * power;

    const bool out = outdoors();
    if (out) {
        w->particles = static_cast<Weather_prv*>(brevik_malloc(sizeof(Weather_prv) * aWeather_PRV_NUM));
        if (w->particles != nullptr) std::memset(w->particles, 0, sizeof(Weather_prv) * aWeather_PRV_NUM);
    }
    w->profile = out ? aWeather_profile(w->now_kind) : nullptr;

    const s32 scene = Save_Get(scene_no);
    if (basement(scene)) w->room = 1;
    else if (basement(common_data.last_scene_no) && play->wipe_type == 6) w->room = 2;
    else w->room = 0;
    w->env_se = aWeather_SE_NONE;
    w->se_start = w->se_stop = 0;

    if (w->now_kind == aWeather_KIND_SNOW || w->now_kind == aWeather_KIND_SAKURA) {
        // The sky is already full when the scene opens.
        for (s32 i = 0; i < 40; i++) {
            w->camera_pos.y -= 50.0f;
            weather_move(actor, play);
            w->camera_pos.y += 50.0f;
        }
    }

    const s16 carried = common_data.weather_rain_se;
    // A carried sound was left playing by aWeather_EndEnvSE, so only its number is taken over.
    // Otherwise the sound is chosen here and sent at once, without waiting for the first
    // weather_move.
    if (play->wipe_type == 6 && !island_check() && !basement_check(w) && rain_se(carried)) {
        w->env_se = carried;
    } else {
        w->env_se = aWeather_SE_NONE;
        aWeather_ChangeEnvSE(w, play, w->now_kind, w->now_level);
        aWeather_SysLevCall_MoveEnd(w);
    }
}

void weather_dt(Actor* actor, Game_play*) {
    Weather_actor* w = reinterpret_cast<Weather_actor*>(actor);
    if (w->particles != nullptr) brevik_free(w->particles);
    w->particles = nullptr;
    // With the clip gone, the functions that look the actor up through it return early instead of
    // reaching a deleted actor.
    CLIP(CLIP_WEATHER) = nullptr;
}

void weather_draw(Actor* actor, Game_play* play) {
    Weather_actor* w = reinterpret_cast<Weather_actor*>(actor);
    _texture_z_light_fog_prim_xlu(play->game.graph);
    if (w->profile == nullptr || w->particles == nullptr) return;
    if (w->profile->set != nullptr) w->profile->set(play->game.graph);
    if (w->profile->draw == nullptr) return;
    for (s32 i = 0; i < aWeather_PRV_NUM; i++) {
        if (w->particles[i].use) w->profile->draw(&w->particles[i], play);
    }
}

}  // namespace

Actor_profile Weather_Profile = {
    WEATHER_PROFILE, ACTOR_PART_CONTROL, 0, 0x20000030, 0, 3, {}, sizeof(Weather_actor),
    weather_ct,      weather_dt,         weather_move, weather_draw, nullptr,
};
extern Actor_profile actor_profile_55 __attribute__((alias("Weather_Profile")));
