// The environment: the light of the time of day and the weather blended from
// the colour tables, the fog, the directional lights and the shadows.
#include "m_kankyo.h"
#include "services/m_lib.h"

#include "m_common_data.h"
#include "m_lights.h"
#include "m_play.h"
#include "m_gfx_buf.h"
#include "services/m_controller.h"
#include "graph.h"
#include "game_neighbours.h"
#include "libcq/qrand.h"
#include "services/m_debug.h"
#include "actors/actor_neighbours.h"
#include "play_neighbours.h"
#include "actors/m_clip.h"
#include "villagers/m_npc_schedule.h"
#include "effect/ef_effect_control.h"
#include "services/m_time.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>

// State that carries over between calls: the fade rates, the room light's power, the switch's
// progress, the weather pair being blended and the four reserved lights. Global_kankyo_ct zeroes
// it and then fills in the starting rates, so nothing kept here outlives a new scene set-up.
mEnv_electric_light l_mEnv_electric_light;

// Span borders in seconds of the day: 0, 4, 6, 8, 12, 16, 18, 20 and 24 o'clock. Nine borders make
// eight spans, one for each row of the colour tables.
const s32 klight_chg_tim[9] = {0, 14400, 21600, 28800, 43200, 57600, 64800, 72000, 86400};

// The two {73, 73, 73} entries only fill the direction fields. The blend does not read directions
// from a table, since diffuse_directions writes them straight into the result.
#define BL(a0, a1, a2, d10, d11, d12, d20, d21, d22, f0, f1, f2, n, fr, s0, s1, s2, r0, r1, r2, u0, u1, u2, c0, c1, c2) \
    {{a0, a1, a2}, {73, 73, 73}, {d10, d11, d12}, {73, 73, 73}, {d20, d21, d22}, {f0, f1, f2}, n, fr,              \
     {s0, s1, s2}, {r0, r1, r2}, {u0, u1, u2}, {230, 230, 120}, {c0, c1, c2}}

// Row i holds the colours reached exactly at klight_chg_tim[i], and the time between two borders
// is a mix of neighbouring rows. Row 0 is also the end point of the last span, so midnight joins
// up without a jump.
const mEnv_base_light l_mEnv_kcolor_fine_data[8] = {
    BL(20, 10, 120, 0, 0, 0, 120, 180, 80, 20, 20, 80, 1799, 1000, 0, 0, 50, 120, 160, 150, 120, 160, 150, 28, 32, 92),
    BL(0, 10, 120, 0, 20, 40, 150, 200, 100, 80, 100, 120, 1774, 1000, 0, 0, 60, 140, 190, 190, 150, 170, 170, 44, 52, 112),
    BL(60, 60, 120, 255, 255, 200, 10, 40, 60, 120, 150, 150, 1749, 950, 0, 10, 70, 180, 210, 210, 160, 180, 180, 60, 76, 120),
    BL(80, 80, 150, 180, 220, 220, 0, 10, 20, 80, 120, 150, 1749, 1000, 0, 20, 70, 210, 240, 240, 190, 220, 220, 56, 72, 140),
    BL(80, 80, 150, 200, 240, 240, 0, 0, 0, 80, 120, 150, 1749, 1000, 0, 30, 70, 220, 250, 250, 210, 240, 240, 52, 78, 144),
    BL(80, 80, 150, 200, 240, 240, 10, 0, 30, 80, 120, 150, 1749, 1000, 0, 30, 90, 220, 250, 250, 220, 240, 240, 48, 72, 140),
    BL(60, 60, 150, 200, 120, 0, 20, 0, 80, 20, 20, 80, 1774, 1000, 0, 10, 70, 190, 120, 120, 180, 120, 120, 32, 32, 92),
    BL(30, 30, 120, 60, 60, 0, 120, 180, 80, 20, 20, 80, 1774, 1000, 0, 0, 60, 130, 160, 160, 180, 120, 120, 28, 28, 92),
};

// The rain table and the insect tables derive from the fine table by
// scaling four of its colours.
static mEnv_base_light scaled(const mEnv_base_light& in, f32 factor) {
    // Starting from a full copy keeps the fog, shadow, sunshine and clear colours as they were;
    // only the four colours below are scaled. Results are cut, not rounded: 255 * 0.9 = 229.5
    // becomes 229.
    mEnv_base_light out = in;
    for (s32 c = 0; c < 3; c++) {
        out.ambient[c] = (u8)(s32)(in.ambient[c] * factor);
        out.diffuse1_color[c] = (u8)(s32)(in.diffuse1_color[c] * factor);
        out.diffuse2_color[c] = (u8)(s32)(in.diffuse2_color[c] * factor);
        out.room_color[c] = (u8)(s32)(in.room_color[c] * factor);
    }
    return out;
}

// These three tables hold zeros until build_tables has run, which is why both Global_kankyo_ct and
// mEnv_SetBaseLight call it before they look anything up.
mEnv_base_light l_mEnv_kcolor_rain_data[8];
mEnv_base_light l_mEnv_kcolor_insect_fine_data[8];
mEnv_base_light l_mEnv_kcolor_insect_rain_data[8];

// Fills the derived tables on the first call and returns at once on later ones, so it costs next
// to nothing to call it before each use.
static void build_tables(void) {
    static bool built = false;
    if (built) return;
    built = true;
    for (s32 i = 0; i < 8; i++) {
        // The rain row has to be written before the insect rain row, which is scaled from it. In
        // row 2 a red of 255 becomes 229 for rain and then 137 for insect rain.
        l_mEnv_kcolor_rain_data[i] = scaled(l_mEnv_kcolor_fine_data[i], 0.9f);
        // Rows 0 to 2 and 6 to 7 are the keys for midnight, 4, 6, 18 and 20 o'clock. The rows for
        // 8, 12 and 16 o'clock stay at full strength, so between 6 and 8 the blend itself fades
        // the dimming out.
        const bool dark = i <= 2 || i >= 6;
        l_mEnv_kcolor_insect_fine_data[i] = dark ? scaled(l_mEnv_kcolor_fine_data[i], 0.6f) : l_mEnv_kcolor_fine_data[i];
        l_mEnv_kcolor_insect_rain_data[i] = dark ? scaled(l_mEnv_kcolor_rain_data[i], 0.6f) : l_mEnv_kcolor_rain_data[i];
    }
}

// Kinds 1 and 2 take the rain table and any other value falls back to the fine one. same_tables
// relies on the result being a pointer to one of two fixed arrays, so two kinds can be compared by
// address.
static const mEnv_base_light* normal_table(s32 weather) {
    return (weather == 1 || weather == 2) ? l_mEnv_kcolor_rain_data : l_mEnv_kcolor_fine_data;
}
static const mEnv_base_light* insect_table(s32 weather) {
    return (weather == 1 || weather == 2) ? l_mEnv_kcolor_insect_rain_data : l_mEnv_kcolor_insect_fine_data;
}

// A light that does not change with the time of day. f and c are flags, not colours: f turns on
// the fog colour 100, 100, 120 and c the clear colour 22, 27, 94, with black when they are 0. Both
// sunshine colours are black.
#define SINGLE(a0, a1, a2, d10, d11, d12, d20, d21, d22, f, s0, s1, s2, r0, r1, r2, c)                               \
    {{a0, a1, a2}, {73, 73, 73}, {d10, d11, d12}, {73, 73, 73}, {d20, d21, d22},                                   \
     {(u8)(f ? 100 : 0), (u8)(f ? 100 : 0), (u8)(f ? 120 : 0)}, 2000, 1280, {s0, s1, s2}, {r0, r1, r2}, {0, 0, 0}, \
     {0, 0, 0}, {(u8)(c ? 22 : 0), (u8)(c ? 27 : 0), (u8)(c ? 94 : 0)}}

// One fixed light together with the shadow alpha that goes with it. mEnv_MakeShadowInfo uses that
// alpha in place of the one it works out from time and weather.
struct Single_light {
    mEnv_base_light light;
    s16 shadow_override;
};
static const Single_light l_player_select = {SINGLE(30, 30, 80, 255, 255, 200, 0, 0, 0, 1, 0, 30, 70, 255, 255, 255, 1), 200};
static const Single_light l_shop = {SINGLE(20, 10, 100, 150, 160, 130, 50, 40, 20, 1, 0, 30, 70, 255, 255, 255, 1), 150};
static const Single_light l_buggy = {SINGLE(30, 30, 30, 0, 0, 0, 0, 60, 90, 1, 0, 20, 30, 175, 175, 155, 1), 150};
static const Single_light l_kamakura = {SINGLE(50, 25, 20, 50, 40, 5, 50, 80, 85, 1, 40, 50, 80, 250, 240, 160, 1), 150};
static const Single_light l_broker = {SINGLE(20, 30, 40, 100, 80, 80, 20, 10, 0, 1, 0, 0, 20, 140, 120, 120, 1), 150};
static const Single_light l_museum_fish = {SINGLE(40, 50, 60, 20, 30, 40, 0, 10, 20, 0, 0, 20, 30, 120, 90, 100, 1), 150};
static const Single_light l_museum_fossil = {SINGLE(50, 50, 60, 60, 60, 80, 20, 10, 0, 0, 0, 10, 60, 255, 255, 255, 1), 150};
static const Single_light l_museum_picture = {SINGLE(30, 30, 60, 120, 100, 80, 0, 10, 20, 0, 0, 10, 50, 255, 255, 255, 1), 150};
static const Single_light l_basement = {SINGLE(35, 30, 25, 0, 0, 0, 0, 0, 0, 0, 0, 5, 10, 53, 53, 33, 1), 150};
static const Single_light l_lighthouse = {SINGLE(35, 30, 25, 0, 0, 0, 0, 0, 0, 0, 0, 20, 30, 85, 85, 85, 0), 115};
static const Single_light l_reset = {SINGLE(125, 125, 125, 0, 0, 0, 0, 0, 0, 0, 0, 20, 30, 185, 185, 205, 0), 115};

// Returns nullptr for a scene that follows the time-of-day tables. l_player_select is missing from
// the switch because lighting_kind 3 selects it, not a scene number. A scene added here also needs
// an entry in the rooms list of diffuse_directions, which names the same scenes, or its lights
// would turn with the sun.
static const Single_light* single_for_scene(s32 scene) {
    switch (scene) {
        case 23: case 24: case 25: case 29: return &l_shop;
        case 18: return &l_buggy;
        case 31: return &l_kamakura;
        case 12: return &l_broker;
        case 39: return &l_museum_fish;
        case 37: return &l_museum_fossil;
        case 36: return &l_museum_picture;
        case 42: case 43: case 44: case 45: return &l_basement;
        case 50: return &l_lighthouse;
        case 52: return &l_reset;
        default: return nullptr;
    }
}

static s32 now_seconds(void) { return common_data.time.now_sec; }

// The scene's light switch (-1 none) and whether it is on; a scene without a
// switch reads as lit.
static s32 scene_switch(void) { return mRmTp_GetNowSceneLightSwitchIndex(); }
static bool scene_has_switch(void) { return scene_switch() >= 0; }
static bool scene_switch_on(void) { return mRmTp_Index2LightSwitchStatus(scene_switch()) != 0; }

// Finds the span that now lies in and how far through it is, from 0 to 1. The comparison is
// strict, so a time exactly on a border belongs to the span that ends there: 14400 gives term 0
// with t = 1. 18000 gives term 1 with t = 3600 / 7200 = 0.5. The search stops at 7, which keeps i
// + 1 inside the table.
void mEnv_term_of(s32 now, s32* term, f32* t) {
    s32 i = 0;
    while (i < 7 && now > klight_chg_tim[i + 1]) i++;
    *term = i;
    f32 f = (f32)(now - klight_chg_tim[i]) / (f32)(klight_chg_tim[i + 1] - klight_chg_tim[i]);
    // The clamps cover a time below 0 or above 86400, which would otherwise push the colours past
    // the rows they are blended from.
    if (f < 0.0f) f = 0.0f;
    if (f > 1.0f) f = 1.0f;
    *t = f;
}

// Two blends in one: n0 to n1 and w0 to w1 by t for the time of day, then the first pair against
// the second by w. With n 100 to 200, w0 and w1 both 50, t = 0.5, k = 1 and w = 0.25 the result is
// 150 * 0.25 + 50 * 0.75 = 75. While t, k and w stay within 0 to 1 the result fits a byte.
static u8 blend(u8 n0, u8 n1, u8 w0, u8 w1, f32 t, f32 k, f32 w) {
    const f32 v = (((f32)n1 - n0) * t + n0) * k * w + (((f32)w1 - w0) * t + w0) * k * (1.0f - w);
    return (u8)(s32)v;
}

static void blend3(u8* out, const u8* n0, const u8* n1, const u8* w0, const u8* w1, f32 t, f32 k, f32 w) {
    for (s32 c = 0; c < 3; c++) out[c] = blend(n0[c], n1[c], w0[c], w1[c], t, k, w);
}

// The dimming of the directional lights in a room with a light switch: 0.7
// except in the basements, the lighthouse and the reset centre.
static f32 switch_room_rate(void) {
    const s32 scene = Save_Get(scene_no);
    const bool dimmed = scene_has_switch() && !(scene >= 42 && scene <= 45) && !(scene >= 50 && scene <= 52);
    // diffuse_rate is set to 1 by the constructor, so a room outside the dimmed group keeps its
    // full directional light. mEnv_GetRoomPrimColor uses the same rate, which keeps the room's own
    // colour in step with its lights.
    return dimmed ? 0.7f : l_mEnv_electric_light.diffuse_rate;
}

// Sets the directions of both lights. A room with a fixed light gets fixed directions, and
// elsewhere the two lights sit opposite each other on a circle that turns once a day.
static void diffuse_directions(mEnv_base_light* out, s32 now) {
    static const s32 rooms[] = {12, 18, 23, 24, 25, 29, 31, 36, 37, 39, 42, 43, 44, 45, 50, 52};
    const s32 scene = Save_Get(scene_no);
    for (s32 r : rooms) {
        if (r == scene) {
            const s8 d1[3] = {0, 69, 97}, d2[3] = {0, -33, 115};
            std::memcpy(out->diffuse1_dir, d1, 3);
            std::memcpy(out->diffuse2_dir, d2, 3);
            return;
        }
    }
    // The values used as they are for kinds 2 and 3. They equal the noon position, giving (0, 90,
    // 80) and (0, -30, -40).
    f32 s = 0.0f, c = 60.0f;
    const u8 kind = common_data.lighting_kind;
    if (kind != 2 && kind != 3) {
        // The angle is 0 at noon and half a turn away at midnight, counted in units of 65536 to
        // the turn and converted to radians on the next line. At 6 o'clock it is -16384, a quarter
        // turn.
        const f32 a = (f32)(now - 43200) / 43200.0f * 32768.0f;
        const f32 rad = a * (3.14159265358979f / 32768.0f);
        s = 60.0f * std::sin(rad);
        c = 60.0f * std::cos(rad);
    }
    // c enters the two lights with opposite signs, so at midnight, when c is -60, they have traded
    // places: the first points along (0, -30, -40) and the second along (0, 90, 80). The
    // components stay between -60 and 90 and so fit a signed byte.
    out->diffuse1_dir[0] = (s8)(s32)(-s);
    out->diffuse1_dir[1] = (s8)(s32)(30.0f + c);
    out->diffuse1_dir[2] = (s8)(s32)(20.0f + c);
    out->diffuse2_dir[0] = (s8)(s32)(s);
    out->diffuse2_dir[1] = (s8)(s32)(30.0f - c);
    out->diffuse2_dir[2] = (s8)(s32)(20.0f - c);
}

// The directional lights: their directions, the train's light easing in
// or out with the room-light flag, the colours blended and dimmed by a
// room's switch and its light's power.
static void mEnv_ChangeDiffuseLight(mEnv_base_light* out, const mEnv_base_light& N0, const mEnv_base_light& N1,
                                    const mEnv_base_light& W0, const mEnv_base_light& W1, f32 t, s32 now) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    diffuse_directions(out, now);
    // train_rate moves a little towards 1 or 0 with each call, so this function should run once
    // per frame; a second call would speed the fade up.
    add_calc(&e.train_rate, common_data.room_light_on == 1 ? 1.0f : 0.0f, 0.29289323f, 0.1f, 0.005f);
    const f32 w = e.weather_rate;
    const f32 k = e.staffroll_rate * e.train_rate * switch_room_rate();
    blend3(out->diffuse1_color, N0.diffuse1_color, N1.diffuse1_color, W0.diffuse1_color, W1.diffuse1_color, t, k, w);
    blend3(out->diffuse2_color, N0.diffuse2_color, N1.diffuse2_color, W0.diffuse2_color, W1.diffuse2_color, t, k, w);
    if (!scene_has_switch()) return;
    // The brighter the room light, the weaker the light from outside. With room_light_factor 0.4
    // the factor is 1 at power 0, about 0.92 at power 0.14 and 0.4 at full power.
    const f32 factor = 1.0f + (e.room_light_factor - 1.0f) * e.power;
    for (s32 c = 0; c < 3; c++) {
        out->diffuse1_color[c] = (u8)(s32)(out->diffuse1_color[c] * factor);
        out->diffuse2_color[c] = (u8)(s32)(out->diffuse2_color[c] * factor);
    }
}

// Blends a complete light from four table rows. N0 and N1 are the weather being approached, W0 and
// W1 the weather being left, and weather_rate is the share of the N pair. A caller with no weather
// change to show passes the same rows for both pairs.
static void mEnv_CalcSetLight(mEnv_base_light* out, const mEnv_base_light& N0, const mEnv_base_light& N1,
                              const mEnv_base_light& W0, const mEnv_base_light& W1, f32 t, s32 now) {
    const mEnv_electric_light& e = l_mEnv_electric_light;
    const f32 w = e.weather_rate;
    // The table colours' scale as the frame found it: the directional
    // lights take the train's light after its easing.
    const f32 k = e.staffroll_rate * e.train_rate;
    blend3(out->ambient, N0.ambient, N1.ambient, W0.ambient, W1.ambient, t, k, w);
    const s32 scene = Save_Get(scene_no);
    // k holds train_rate as a factor, so at rate 0 the blend above has left the ambient light
    // black. This puts back a floor of 35, 30, 40, in proportion to how far the light is down: at
    // rate 0.5 it adds 17, 15 and 20.
    if ((scene == 15 || scene == 49) && e.train_rate < 1.0f) {
        const f32 d = 1.0f - e.train_rate;
        out->ambient[0] = (u8)(out->ambient[0] + (s32)(35.0f * d));
        out->ambient[1] = (u8)(out->ambient[1] + (s32)(30.0f * d));
        out->ambient[2] = (u8)(out->ambient[2] + (s32)(40.0f * d));
    }
    mEnv_ChangeDiffuseLight(out, N0, N1, W0, W1, t, now);
    // The scale is 1 here, so the fog colour is not darkened by the staff roll or the train's
    // light as the other colours are.
    blend3(out->fog_color, N0.fog_color, N1.fog_color, W0.fog_color, W1.fog_color, t, 1.0f, w);
    // Only the low ten bits of fog_near count as a distance: 1799 reads as 775 and 1749 as 725.
    // The mask has to come off each row before blending, since mixing the raw values would give a
    // different distance. fog_far is used whole.
    const f32 near = (((f32)(N1.fog_near & 0x3FF) - (N0.fog_near & 0x3FF)) * t + (N0.fog_near & 0x3FF)) * w +
                     (((f32)(W1.fog_near & 0x3FF) - (W0.fog_near & 0x3FF)) * t + (W0.fog_near & 0x3FF)) * (1.0f - w);
    const f32 far = (((f32)N1.fog_far - N0.fog_far) * t + N0.fog_far) * w +
                    (((f32)W1.fog_far - W0.fog_far) * t + W0.fog_far) * (1.0f - w);
    out->fog_near = (s16)(s32)near;
    out->fog_far = (s16)(s32)far;
    blend3(out->shadow_color, N0.shadow_color, N1.shadow_color, W0.shadow_color, W1.shadow_color, t, k, w);
    blend3(out->room_color, N0.room_color, N1.room_color, W0.room_color, W1.room_color, t, k, w);
    blend3(out->sunshine_color1, N0.sunshine_color1, N1.sunshine_color1, W0.sunshine_color1, W1.sunshine_color1, t, k, w);
    blend3(out->sunshine_color2, N0.sunshine_color2, N1.sunshine_color2, W0.sunshine_color2, W1.sunshine_color2, t, k, w);
    blend3(out->clear_color, N0.clear_color, N1.clear_color, W0.clear_color, W1.clear_color, t, k, w);
}

// Works out base_light for this moment by choosing the rows to blend. lighting_kind is tested
// first, then the scenes with a fixed light, and what remains uses the time-of-day tables.
void mEnv_SetBaseLight(Global_kankyo* kankyo) {
    build_tables();
    mEnv_electric_light& e = l_mEnv_electric_light;
    const s32 now = now_seconds();
    s32 term;
    f32 t;
    mEnv_term_of(now, &term, &t);
    // The last span, from 20 o'clock on, blends from row 7 back to row 0.
    const s32 next = (term + 1) % 8;
    const s32 scene = Save_Get(scene_no);
    mEnv_base_light* out = &kankyo->base_light;
    const u8 kind = common_data.lighting_kind;
    // Cleared on each call so that an override from an earlier choice does not linger.
    // mEnv_set_time runs before this function in both callers, so a value set below first reaches
    // the shadow alpha on the following call.
    e.shadow_alpha_override = 0;
    if (kind == 2) {
        // The same table goes into both pairs, so here a weather change shows no gradual blend;
        // the colours switch when weather_now does.
        const mEnv_base_light* table = normal_table(e.weather_now);
        mEnv_CalcSetLight(out, table[term], table[next], table[term], table[next], t, now);
    } else if (kind == 3) {
        // All four rows are the same, so the 0.5 has no effect on the colours. The call is still
        // needed for the scaling, the directions and the train_rate easing.
        mEnv_CalcSetLight(out, l_player_select.light, l_player_select.light, l_player_select.light,
                          l_player_select.light, 0.5f, now);
        e.shadow_alpha_override = 200;
    } else if (const Single_light* single = single_for_scene(scene)) {
        mEnv_CalcSetLight(out, single->light, single->light, single->light, single->light, 0.5f, now);
        e.shadow_alpha_override = single->shadow_override;
    } else {
        // The next weather has to be the first pair: weather_rate runs from 0 to 1 and is the
        // weight of that pair. Swapping the two would start a change at its end.
        const mEnv_base_light* n = scene == 38 ? insect_table(e.weather_next) : normal_table(e.weather_next);
        const mEnv_base_light* w = scene == 38 ? insect_table(e.weather_now) : normal_table(e.weather_now);
        mEnv_CalcSetLight(out, n[term], n[next], w[term], w[next], t, now);
    }
    // Replaces the blended fog with black. Global_kankyo_set later limits the distances, so 2020
    // and 1000 arrive at the light as 996 and 1000, a very thin band at the far end.
    if (common_data.field_type != 0 || kind == 2 || kind == 3) {
        std::memset(out->fog_color, 0, 3);
        out->fog_near = 2020;
        out->fog_far = 1000;
    }
}

// Computes the shadow's strength and its sideways position from the time. Strength is a product of
// time, weather, staff roll and shadow_rate factors, and a room's light or a fixed value can then
// take over.
void mEnv_MakeShadowInfo(Global_kankyo* kankyo) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    const s32 now = now_seconds();
    f32 f;
    bool night_window = false;
    // Strength by time: 1 in the day, 0.4 at night, with ramps between 4 and 6 and between 18 and
    // 20 o'clock. At 18000 the ramp gives 0.4 + 0.6 * 3597 / 7197, about 0.7.
    if (now >= 21601 && now <= 64799) {
        f = 1.0f;
    } else if (now < 14370 || now > 72003) {
        f = 0.4f;
    } else if (now >= 14403 && now <= 21600) {
        f = 0.4f + 0.6f * (f32)(now - 14403) / 7197.0f;
    } else if (now >= 64800 && now <= 71970) {
        f = 0.4f + 0.6f * (1.0f - (f32)(now - 64800) / 7170.0f);
    } else {
        // What is left are the short gaps around 14400 and 72000, from 14370 to 14402 and from
        // 71971 to 72003. At those two times shadow_pos jumps from one end to the other, so the
        // shadow is faded out there to hide the jump.
        f = 0.4f;
        night_window = true;
    }
    if (!night_window) {
        add_calc(&e.shadow_rate, 1.0f, 0.051316738f, 0.0005f, 0.00005f);
    } else if ((now >= 14396 && now <= 14402) || (now >= 71996 && now <= 72002)) {
        // The few seconds right at the jump use larger easing values, so that a shadow still
        // visible by then goes quickly.
        add_calc(&e.shadow_rate, 0.0f, 0.29289323f, 0.005f, 0.005f);
    } else {
        add_calc(&e.shadow_rate, 0.0f, 0.051316738f, 0.0006f, 0.0004f);
    }
    // Rain and snow weaken shadows to three quarters, and weather_rate slides between the old
    // weather's factor g and the new one's h. On a fine day at full rates the alpha is 255 * 0.75
    // = 191, in rain 143, and on a fine night 76.
    const f32 g = (e.weather_now == 1 || e.weather_now == 2) ? 0.75f : 1.0f;
    const f32 h = (e.weather_next == 1 || e.weather_next == 2) ? 0.75f : 1.0f;
    const f32 w = e.weather_rate;
    s32 alpha = (s32)(e.staffroll_rate * ((h - g) * w + g) * f * 255.0f * e.shadow_rate * 0.75f);
    const s32 scene = Save_Get(scene_no);
    // A fixed alpha ignores everything computed above, the staff roll's fade included. Otherwise
    // the value moves towards the room's own by the light's power: from 76 towards 150 at power
    // 0.5 gives 113. At power 0 it is unchanged.
    if (e.shadow_alpha_override != 0) {
        alpha = e.shadow_alpha_override;
    } else if (scene != 7 && scene != 38) {
        alpha = (s32)((e.room_shadow_alpha - alpha) * e.power + alpha);
    }
    kankyo->shadow_alpha = (u8)(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    f32 o;
    // The shadow crosses from -100 to 100 twice a day, over 57600 seconds from 4 to 20 o'clock and
    // over 28800 seconds through the night. Adding 86400 after midnight keeps the night count
    // running: at 0 o'clock o is 14400 / 28800 = 0.5, the middle.
    if (now >= 14400 && now < 72000) {
        o = (f32)(now - 14400) / 57600.0f;
    } else {
        o = (f32)((now > 71999 ? now : now + 86400) - 72000) / 28800.0f;
    }
    kankyo->shadow_pos = 200.0f * o - 100.0f;
}

// Rebuilds an existing light in place with new values. It adds nothing to the scene's light list,
// so it can run on every call.
static void set_diffuse(Light_data* light, const s8* dir, const u8* colour) {
    Light_diffuse_ct(light, dir[0], dir[1], dir[2], colour[0], colour[1], colour[2]);
    // A light without a direction would light nothing.
    if (dir[0] == 0 && dir[1] == 0 && dir[2] == 0) light->lights.diffuse.x = 1;
}

void mEnv_MakeWindowLightAlpha(s32 smooth);
void mEnv_InitWind(void);
void mEnv_RoomTypePointLightSet(Game_play* play, Global_kankyo* kankyo);
void mEnv_TaimatuPointLightWaveMoveProc(Global_kankyo* kankyo);
static void mEnv_JudgeSwitchStatus(void);
static void mEnv_ManageChangeWeatherEnvRate(void);

// The time step: the shadows, lightened while an effect (a firework, a
// flash) lights the scene, then the villagers' schedules.
void mEnv_set_time(Global_kankyo* kankyo) {
    // This has to come first, because the effect's light below is added on top of the alpha it
    // computes.
    mEnv_MakeShadowInfo(kankyo);
    const Effect_clip* effect = static_cast<const Effect_clip*>(CLIP(CLIP_EFFECT));
    if (effect != nullptr && effect->effect_light_status != nullptr) {
        // The zeroed colour and tag mean that an effect that reports nothing changes nothing. Only
        // tag 1 acts on the shadows.
        u8 light[4] = {0, 0, 0, 0};
        u32 tag = 0;
        effect->effect_light_status(light, &tag);
        if (tag == 1) {
            // The effect's brightness raises the shadow alpha by up to 110, reached when the three
            // channels add up to 200. A sum of 100 adds 55, so a night alpha of 76 becomes 131.
            const s32 sum = light[0] + light[1] + light[2];
            f32 alpha = kankyo->shadow_alpha + (sum < 200 ? sum : 200) / 200.0f * 110.0f;
            alpha = alpha < 0.0f ? 0.0f : alpha > 255.0f ? 255.0f : alpha;
            kankyo->shadow_alpha = (u8)(s32)alpha;
        }
    }
    mNPS_schedule_manager();
}

// Sets up the environment for a new scene. The order matters: the rates come before the first
// shadow and light are computed, and the room light comes before the window alpha and the switch
// state, since both depend on its power.
void Global_kankyo_ct(Game_play* play, Global_kankyo* kankyo) {
    build_tables();
    mEnv_electric_light& e = l_mEnv_electric_light;
    // Also empties the four reserved slots: a null node marks a slot as free, so slot numbers
    // handed out before this point no longer refer to anything.
    std::memset(&e, 0, sizeof(e));
    // A villager's room starts dark; its set-up turns it on when the villager is home.
    mRmTp_IndexLightSwitchOFF(13);
    const s32 scene = Save_Get(scene_no);
    e.staffroll_rate = e.shadow_rate = e.train_rate = 1.0f;
    e.room_light_factor = scene == 38 ? 0.5f : 0.4f;
    e.room_shadow_alpha = scene == 38 ? 100 : 150;
    e.weather_rate = 0.0f;
    e.power_min = 0.14f;
    e.diffuse_rate = 1.0f;
    // Equal values mean that no weather change is under way, so the scene opens directly in the
    // current weather.
    e.weather_now = e.weather_next = common_data.weather;
    std::memset(kankyo, 0, sizeof(*kankyo));
    mEnv_set_time(kankyo);
    mEnv_countdown_init(play);
    mEnv_RoomTypePointLightSet(play, kankyo);
    // Both directional lights join the scene's light list.
    Light_diffuse_ct(&kankyo->diffuse1, 1, 0, 0, 0, 0, 0);
    // Both lights start black with a placeholder direction. Their real values are written by
    // set_diffuse in Global_kankyo_set; the mEnv_SetBaseLight call below fills only base_light.
    Light_diffuse_ct(&kankyo->diffuse2, 1, 0, 0, 0, 0, 0);
    Global_light_list_new(play, &play->global_light, &kankyo->diffuse1);
    Global_light_list_new(play, &play->global_light, &kankyo->diffuse2);
    kankyo->nature_proc = nullptr;
    mEnv_MakeWindowLightAlpha(0);
    mEnv_InitWind();
    // Starts in one of the two settled states, so entering a room does not itself count as a
    // switch having just been turned.
    e.switch_status = e.power > e.power_min ? 2 : 3;
    mEnv_rainbow_check_set();
    mEnv_SetBaseLight(kankyo);
    std::memcpy(kankyo->clear_color, kankyo->base_light.clear_color, 3);
}

// The per-frame update. The switch and weather rates advance first, then shadows and base light
// are computed from them, and the results are copied into the scene's lights and fog. The torch,
// countdown, window light and rainbow follow.
void Global_kankyo_set(Game_play* play, Global_kankyo* kankyo, Global_light* light) {
    mEnv_JudgeSwitchStatus();
    mEnv_ManageChangeWeatherEnvRate();
    mEnv_set_time(kankyo);
    mEnv_SetBaseLight(kankyo);
    const mEnv_base_light& b = kankyo->base_light;
    Global_light_ambient_set(light, b.ambient[0], b.ambient[1], b.ambient[2]);
    set_diffuse(&kankyo->diffuse1, b.diffuse1_dir, b.diffuse1_color);
    set_diffuse(&kankyo->diffuse2, b.diffuse2_dir, b.diffuse2_color);
    // Read back from the light after set_diffuse, so it includes the x of 1 that stands in for an
    // all-zero direction.
    kankyo->sun_direction[0] = kankyo->diffuse1.lights.diffuse.x;
    kankyo->sun_direction[1] = kankyo->diffuse1.lights.diffuse.y;
    kankyo->sun_direction[2] = kankyo->diffuse1.lights.diffuse.z;
    // Upper limits for the fog distances. The time-of-day rows, with near between 725 and 775 and
    // far at most 1000, pass through unchanged.
    s16 near = b.fog_near < 996 ? b.fog_near : 996;
    s16 far = b.fog_far < 1600 ? b.fog_far : 1600;
    // In fields whose id has any of the top four bits set, both distances are 1000 whatever the
    // table says.
    if ((mFI_GetFieldId() & 0xF000) != 0) near = far = 1000;
    Global_light_fog_set(light, b.fog_color[0], b.fog_color[1], b.fog_color[2], near, far);
    std::memcpy(kankyo->clear_color, b.clear_color, 3);
    mEnv_TaimatuPointLightWaveMoveProc(kankyo);
    mEnv_countdown_proc(play);
    mEnv_MakeWindowLightAlpha(1);
    mEnv_rainbow_power_calc();
}

// ---- the light switch ------------------------------------------------------------------------

// 0 just switched on, 1 just switched off, 2 on, 3 off.
static void mEnv_JudgeSwitchStatus(void) {
    // States 0 and 1 last for a single call and then settle into 2 or 3, so code that reacts to a
    // change sees it once. A switch turned again during that one call is noticed on the next, when
    // the settled state is compared afresh.
    mEnv_electric_light& e = l_mEnv_electric_light;
    switch (e.switch_status) {
    case 0: e.switch_status = 2; break;
    case 1: e.switch_status = 3; break;
    case 2: if (!scene_switch_on()) e.switch_status = 1; break;
    case 3: if (scene_switch_on()) e.switch_status = 0; break;
    default: break;
    }
}

// Returns 0 and changes nothing in a scene without a switch. With at_once 0 the light flickers on,
// with sound if with_sound is 1. Any other value skips both and lets the power ease up, with 2
// selecting the slower easing in mEnv_ManagePointLight.
s32 mEnv_RequestChangeLightON(Game_play*, s32 at_once, s32 with_sound) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    if (!scene_has_switch()) return 0;
    mRmTp_NowSceneLightSwitchON();
    e.on_request = at_once;
    if (!at_once) {
        e.switch_anim = 1;
        e.switch_anim_frame = 0;
        if (with_sound == 1) sAdo_SysTrgStart(22);
    }
    return 1;
}

// Only flips the switch and notes how to dim; mEnv_ManagePointLight lowers the power over the
// following calls. A nonzero stepped dims silently by a fixed amount per call, while 0 eases down
// and plays the sound. The sign of step does not matter.
s32 mEnv_RequestChangeLightOFF(Game_play*, s32 stepped, f32 step) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    if (!scene_has_switch()) return 0;
    mRmTp_NowSceneLightSwitchOFF();
    e.off_request = stepped;
    e.off_step = std::fabs(step);
    if (!stepped) sAdo_SysTrgStart(23);
    return 1;
}

// True at the dimmest level a switched-off light keeps, not just at zero. It also holds in a scene
// without a room light, where the power is 0.
s32 mEnv_PointLightMin(void) { return l_mEnv_electric_light.power <= l_mEnv_electric_light.power_min; }
s32 mEnv_Pointlight_on_check(void) { return !mEnv_PointLightMin(); }

// ---- the weather's lighting change -----------------------------------------------------------

static void mEnv_ManageChangeWeatherEnvRate(void) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    // With no change under way, the lighting simply follows the current weather. A new weather
    // that did not go through mEnv_ReqeustChangeWeatherEnviroment is therefore taken over in one
    // step.
    if (e.weather_now == e.weather_next) {
        e.weather_rate = 0.0f;
        if (!aWeather_ChangingWeather()) e.weather_now = e.weather_next = common_data.weather;
        return;
    }
    // A full change takes about 600 calls.
    e.weather_rate += 1.0f / 600.0f;
    if (e.weather_rate >= 1.0f) {
        e.weather_rate = 1.0f;
        // The rate waits at 1 until the weather itself has finished changing. Making the next
        // weather the current one and dropping the rate to 0 in the same step leaves the picture
        // as it was, because both combinations select the same table.
        if (!aWeather_ChangingWeather()) {
            e.weather_now = e.weather_next;
            e.weather_rate = 0.0f;
        }
    }
}

// ---- reserved point lights ----------------------------------------------------------

s32 mEnv_ReservePointLight(Game_play* play, const xyz_t* position, u8 r, u8 g, u8 b, s16 radius) {
    // Claims one of four point lights and returns its slot number, or -1 if none could be had. The
    // caller keeps the number for the mEnv_OperateReservedPointLight functions and gives the slot
    // back with mEnv_CancelReservedPointLight.
    mEnv_electric_light& e = l_mEnv_electric_light;
    for (s32 slot = 0; slot < 4; slot++) {
        if (e.reserved_nodes[slot] != nullptr) continue;
        Light_point_ct(&e.reserved_lights[slot], (s16)(s32)position->x, (s16)(s32)position->y, (s16)(s32)position->z,
                       r, g, b, radius);
        e.reserved_nodes[slot] = Global_light_list_new(play, &play->global_light, &e.reserved_lights[slot]);
        // If the light list gives no node, the slot still counts as free and the next one is
        // tried.
        if (e.reserved_nodes[slot] != nullptr) return slot;
    }
    return -1;
}

// Changes the light in place. A slot outside 0 to 3 is ignored, so the -1 of a failed reservation
// can be passed on without a check; whether the slot is currently reserved is not tested.
void mEnv_OperateReservedPointLight_Position(s32 slot, const xyz_t* position) {
    if (slot < 0 || slot > 3) return;
    Light_point* p = &l_mEnv_electric_light.reserved_lights[slot].lights.point;
    p->x = (s16)(s32)position->x;
    p->y = (s16)(s32)position->y;
    p->z = (s16)(s32)position->z;
}

void mEnv_OperateReservedPointLight_Color(s32 slot, u8 r, u8 g, u8 b) {
    if (slot < 0 || slot > 3) return;
    Light_point* p = &l_mEnv_electric_light.reserved_lights[slot].lights.point;
    p->color[0] = r;
    p->color[1] = g;
    p->color[2] = b;
}

void mEnv_OperateReservedPointLight_Power(s32 slot, s16 radius) {
    if (slot < 0 || slot > 3) return;
    l_mEnv_electric_light.reserved_lights[slot].lights.point.radius = radius;
}

void mEnv_OperateReservedPointLight(s32 slot, const xyz_t* position, u8 r, u8 g, u8 b, s16 radius) {
    mEnv_OperateReservedPointLight_Position(slot, position);
    mEnv_OperateReservedPointLight_Color(slot, r, g, b);
    mEnv_OperateReservedPointLight_Power(slot, radius);
}

// Returns -1 once the slot is released, so a caller can store the result back into its slot
// variable. A number outside 0 to 3 comes back unchanged.
s32 mEnv_CancelReservedPointLight(s32 slot, Game_play* play) {
    if (slot < 0 || slot > 3) return slot;
    mEnv_electric_light& e = l_mEnv_electric_light;
    Global_light_list_delete(&play->global_light, e.reserved_nodes[slot]);
    e.reserved_nodes[slot] = nullptr;
    return -1;
}

// ---- window light ----------------------------------------------------------------------

static bool near_signed16(s32 now, s32 offset) {
    // The difference is cut to a signed 16-bit value and so wraps every 65536 seconds. Offset
    // -22336 matches noon, as 43200 + 22336 = 65536 becomes 0, and offset 20864 matches 86400, as
    // 86400 - 20864 is 65536 too. The match covers 119 seconds on either side.
    const s16 v = (s16)(now - offset);
    return (v < 0 ? -v : v) <= 119;
}

// Eases the brightness of light falling through windows, for lighting_kind 1 only. With smooth 0
// it restarts from 0 with easing limits a hundred times larger, for use when a scene is set up.
void mEnv_MakeWindowLightAlpha(s32 smooth) {
    if (common_data.lighting_kind != 1) return;
    mEnv_electric_light& e = l_mEnv_electric_light;
    f32 b = 0.01f;
    if (smooth == 0) {
        e.window_alpha = 0.0f;
        b = 1.0f;
    }
    const s32 now = now_seconds();
    f32 target;
    if (near_signed16(now, 0) || near_signed16(now, 20864) || near_signed16(now, -22336)) {
        target = 0.0f;
    } else if (!scene_has_switch()) {
        // Without a switch the windows are simply bright from 5 until 18 o'clock.
        target = (now >= 18000 && now <= 64799) ? 1.0f : 0.0f;
    } else {
        // With a switch the window light answers to the room light instead of the clock: 0.22 at
        // full power, about 0.89 at power 0.14 and 1 at power 0.
        target = 0.22f + 0.78f * (1.0f - e.power);
    }
    add_calc(&e.window_alpha, target, 0.10557282f, 0.5f * b, 0.5f * b);
}

f32 mKK_windowlight_alpha_get(void) { return l_mEnv_electric_light.window_alpha; }

// ---- countdown -----------------------------------------------------------------------------

u8 mEnv_countdown_value(s32 now, u8 month, s32 started) {
    if (!started || month != 12) return 0;
    // The seconds left until midnight, from byte arithmetic: 86400 leaves 128 when divided by 256,
    // so -128 - now has the same low byte as 86400 - now. 86390 gives 10 and 86340 gives 60. Above
    // 255 seconds the byte would wrap, so the result relies on started being set late in the
    // evening.
    return (u8)(-128 - now);
}

// New Year's Eve: the countdown runs outside the train and the player select
// while the event is on, and starts in the last minute unless the player
// stands in the block of kind 0x8000.
static constexpr s32 kNewYearEvent = 64;

static u8 countdown_now(Game_play* play) {
    const u8 kind = common_data.lighting_kind;
    if (kind == 2 || kind == 3 || !mEv_check_status(kNewYearEvent, 1)) return 0;
    const s32 now = now_seconds();
    if (!mEv_check_status(kNewYearEvent, 8)) {
        s32 bx = 0, bz = 0;
        // Without a play there is no block to compare, so the player counts as being elsewhere.
        const bool in_block = mFI_BlockKind2BkNum(&bx, &bz, 0x8000) != 0 && play != nullptr &&
                              play->block_table.block_x == bx && play->block_table.block_z == bz;
        // Sets the started flag from 86340 on, 60 seconds before midnight. The status is read
        // again below, so the count already shows in the same call. Once set, the block is not
        // tested again and walking into it does not stop the count.
        if (!in_block && now > 86339) mEv_set_status(kNewYearEvent, 8);
    }
    return mEnv_countdown_value(now, common_data.time.now_time.month, mEv_check_status(kNewYearEvent, 8));
}

// Stores the starting value without a sound, so entering a scene in the middle of the count does
// not set one off.
void mEnv_countdown_init(Game_play* play) { play->kankyo.countdown = countdown_now(play); }

void mEnv_countdown_proc(Game_play* play) {
    const u8 value = countdown_now(play);
    // A sound plays only when the value changes, which is once a second while counting. The change
    // to 0, as when the month turns, has its own sound, and so do the last ten seconds. The stored
    // value is updated after the comparison.
    if (value != play->kankyo.countdown) {
        sAdo_SysTrgStart(value == 0 ? 0x151 : value <= 10 ? 0x150 : 0x431);
    }
    play->kankyo.countdown = value;
}

// ---- the rainbow -----------------------------------------------------------------------------

void mEnv_Rainbow_reserve(void) {
    // The reservation is stamped with today's date, and the checks below honour it on that day
    // only.
    common_data.rainbow_reserved = 1;
    common_data.rainbow_month = common_data.time.now_time.month;
    common_data.rainbow_day = common_data.time.now_time.day;
}

static bool rainbow_day_today(void) {
    return common_data.rainbow_month == common_data.time.now_time.month &&
           common_data.rainbow_day == common_data.time.now_time.day;
}
static bool in_town_outside_demo(void) {
    return (mFI_GetFieldId() & 0xF000) == 0 && mFI_CheckFieldData() && mEv_CheckTitleDemo() <= 0;
}
static bool summer(void) { return common_data.time.season == 1; }

// Settles the rainbow when a scene is set up. A reservation from another day is dropped. One for
// today, between 9 and 15 o'clock, is used up and shows the rainbow at full strength at once, if
// the season is 1. Before 9 it is kept for later.
void mEnv_rainbow_check_set(void) {
    if (!in_town_outside_demo()) return;
    const s32 now = now_seconds();
    if (common_data.rainbow_reserved) {
        if (!rainbow_day_today()) {
            common_data.rainbow_reserved = 0;
        } else if (now >= 32400 && now <= 53999) {
            common_data.rainbow_reserved = 0;
            if (summer()) common_data.rainbow_power = 1.0f;
        }
    } else if (common_data.rainbow_power > 0.0f &&
               !(rainbow_day_today() && now >= 32400 && now <= 55799 && summer())) {
        // A rainbow already fading is removed when the scene changes after 15:30, on another day
        // or in another season, rather than being left to fade out slowly.
        common_data.rainbow_power = 0.0f;
    }
}

void mEnv_rainbow_power_calc(void) {
    const s32 now = now_seconds();
    if (common_data.rainbow_reserved && in_town_outside_demo() && rainbow_day_today() && now >= 32400 &&
        now <= 53999 && summer()) {
        // Seen as it happens, the rainbow grows over about 1800 calls. On reaching full strength
        // the reservation is cleared, which sends the next call into the other branch, where it
        // fades sixty times more slowly.
        chase_f(&common_data.rainbow_power, 1.0f, 1.0f / 1800.0f);
        if (common_data.rainbow_power >= 1.0f) common_data.rainbow_reserved = 0;
    } else {
        chase_f(&common_data.rainbow_power, 0.0f, 1.0f / 108000.0f);
    }
}

// ---- weather at game start -----------------------------------------------------------------

static const u8 weather_step_end[20][2] = {
    {1, 7},  {2, 24}, {3, 31},  {4, 4},   {4, 7},   {4, 8},   {4, 19},  {4, 20},  {6, 28},  {7, 15},
    {8, 31}, {9, 30}, {10, 30}, {10, 31}, {11, 15}, {12, 9},  {12, 10}, {12, 23}, {12, 30}, {12, 31},
};
// Shares in tenths: fine, light rain, heavy rain, light snow, heavy snow,
// light sakura, heavy sakura.
static const u8 weather_shares[20][7] = {
    {10, 0, 0, 0, 0, 0, 0}, {7, 0, 0, 2, 1, 0, 0}, {8, 2, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 10, 0}, {0, 0, 0, 0, 0, 0, 10}, {8, 2, 0, 0, 0, 0, 0}, {10, 0, 0, 0, 0, 0, 0},
    {7, 2, 1, 0, 0, 0, 0},  {2, 5, 3, 0, 0, 0, 0},  {9, 0, 1, 0, 0, 0, 0}, {6, 0, 4, 0, 0, 0, 0},
    {8, 2, 0, 0, 0, 0, 0},  {10, 0, 0, 0, 0, 0, 0}, {8, 1, 0, 1, 0, 0, 0}, {7, 0, 0, 3, 0, 0, 0},
    {0, 0, 0, 0, 10, 0, 0}, {4, 0, 0, 4, 2, 0, 0},  {0, 0, 0, 6, 4, 0, 0}, {10, 0, 0, 0, 0, 0, 0},
};

// Returns the first period whose last day is not before today; the end dates are inclusive and
// must stay in calendar order. 5 April is past {4, 4} but not {4, 7}, so it gives 4, a period of
// light sakura only.
s32 mEnv_GetWeatherChangeStep(void) {
    const lbRTC_time& now = common_data.time.now_time;
    for (s32 i = 0; i < 20; i++) {
        if (now.month < weather_step_end[i][0] ||
            (now.month == weather_step_end[i][0] && now.day <= weather_step_end[i][1])) {
            return i;
        }
    }
    return 19;
}

void mEnv_weather_from_draw(s32 step, s32 f, s16* kind, s16* intensity) {
    static const s16 result[6][2] = {{0, 1}, {1, 1}, {1, 3}, {2, 1}, {2, 3}, {3, 1}};
    // Adds up the shares until the sum passes f, which runs from 0 to 9. In step 1 the sums are 7,
    // 7, 7, 9, 10: f = 6 gives fine weather, 7 and 8 light snow and 9 heavy snow. The seventh
    // share needs no test, since whatever is left over is heavy sakura.
    s32 sum = 0;
    for (s32 i = 0; i < 6; i++) {
        sum += weather_shares[step][i];
        if (sum > f) {
            *kind = result[i][0];
            *intensity = result[i][1];
            return;
        }
    }
    *kind = 3;
    *intensity = 3;
}

void mEnv_RandomWeather(s16* kind, s16* intensity) {
    mEnv_weather_from_draw(mEnv_GetWeatherChangeStep(), (s32)(fqrand() * 10.0f), kind, intensity);
}

// For a day that turns dry after a wet one. The date must already be the new day's, since the
// rainbow is reserved for the date current at this call.
void mEnv_PreRainNowFine_Init(void) {
    mAGrw_OrderSetHaniwa();
    mEnv_Rainbow_reserve();
}

// Packs both into the one byte that is saved, kind in the high half and intensity in the low: kind
// 1 with intensity 3 is 0x13. mEnv_DecideWeather_NormalGameStart unpacks it the same way.
static u8 weather_byte(s16 kind, s16 intensity) { return (u8)((intensity & 0xF) | ((kind & 0xF) << 4)); }
static bool wet(s32 kind) { return kind == 1 || kind == 2; }

static void mEnv_DecideWeather_GameStart(void) {
    s16 kind, intensity;
    mEnv_RandomWeather(&kind, &intensity);
    s16 event_kind, event_intensity;
    mEv_GetEventWeather(&event_kind, &event_intensity);
    // An event's weather replaces the drawn one; -1 means that no event has a say.
    if (event_kind != -1) {
        kind = event_kind;
        intensity = event_intensity;
    }
    // Tested last, so it also turns an event's rain into fine weather. Only kind 1 is affected;
    // snow stays.
    if (mEv_CheckRealArbeit() == 1 && kind == 1) {
        kind = 0;
        intensity = 0;
    }
    common_data.weather = kind;
    common_data.weather_intensity = intensity;
    common_data.weather_time = common_data.time.now_time;
}

void mEnv_DecideWeather_FirstGameStart(void) {
    mEnv_DecideWeather_GameStart();
    common_data.save.save.saved_weather = weather_byte(common_data.weather, common_data.weather_intensity);
    // Clears the pending day change, so that the next normal start does not take it for a new day
    // and draw again.
    if (mTM_check_renew_time(0)) mTM_off_renew_time(0);
}

void mEnv_DecideWeather_NormalGameStart(void) {
    if (mTM_check_renew_time(0)) {
        // Yesterday's kind has to be read before the saved byte is overwritten below, or the
        // change from wet to dry could not be seen.
        const s32 saved_kind = common_data.save.save.saved_weather >> 4;
        mEnv_DecideWeather_GameStart();
        mTM_off_renew_time(0);
        if ((common_data.weather == 0 || common_data.weather == 3) && wet(saved_kind)) mEnv_PreRainNowFine_Init();
        common_data.save.save.saved_weather = weather_byte(common_data.weather, common_data.weather_intensity);
        pc_log("[PC] weather: a new day's, kind %d level %d (step %d)\n", common_data.weather,
               common_data.weather_intensity, (int)mEnv_GetWeatherChangeStep());
    } else {
        // On the same day the saved weather is restored, so starting the game again does not
        // change it.
        s16 kind = (s16)(common_data.save.save.saved_weather >> 4);
        s16 intensity = (s16)(common_data.save.save.saved_weather & 0xF);
        if (mEv_CheckRealArbeit() == 1 && kind == 1) {
            kind = 0;
            intensity = 0;
            // The saved byte is cleared as well, so the rain does not return at a later start on
            // the same day.
            common_data.save.save.saved_weather = 0;
        }
        common_data.weather = kind;
        common_data.weather_intensity = intensity;
        pc_log("[PC] weather: the day's, kind %d level %d, kept\n", kind, intensity);
    }
    static_assert(DEBUG_REG_NUM > 3516, "the island weather register");
    const s16 reg = debug_mode != nullptr ? debug_mode->r[3516] : 0;
    // The island's weather is drawn at each normal start, even when the town's is kept. With the
    // register at 0 it is fine in 80 of 100 cases, each step of the register adds 10, and
    // otherwise it is kind 1 with intensity 3.
    if (0.8f + 0.1f * (f32)reg > fqrand()) {
        common_data.island_weather = 0;
        common_data.island_weather_intensity = 0;
    } else {
        common_data.island_weather = 1;
        common_data.island_weather_intensity = 3;
    }
}

// ---- wind --------------------------------------------------------------------------------------

mEnv_wind mEnv_wind_info = {0, 8192.0f, 8192.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0, 0, 0, 0.0f, 0.0f};

// Picks the day's range of wind strength, which wind_targets then draws from. The date selects one
// of five periods, the last being October to December. The shares are percentages for weak and
// medium wind, and the rest is strong: {0, 70} has no weak days and 30 percent strong ones.
void mEnv_DecideTodayWindPowerRange(void) {
    static const u8 term_end[4][2] = {{1, 7}, {4, 5}, {8, 19}, {9, 30}};
    static const u8 shares[5][2] = {{10, 80}, {0, 70}, {10, 80}, {0, 70}, {33, 33}};
    const lbRTC_time& now = common_data.time.now_time;
    s32 term = 4;
    for (s32 i = 0; i < 4; i++) {
        if (now.month < term_end[i][0] || (now.month == term_end[i][0] && now.day <= term_end[i][1])) {
            term = i;
            break;
        }
    }
    const s32 d = (s32)(fqrand() * 100.0f);
    mEnv_wind& w = mEnv_wind_info;
    if (d < shares[term][0]) {
        w.power_min = 0.0f;
        w.power_max = 0.4f;
    } else if (d < shares[term][0] + shares[term][1]) {
        w.power_min = 0.4f;
        w.power_max = 0.6f;
    } else {
        w.power_min = 0.6f;
        w.power_max = 1.0f;
    }
}

// Chooses where the wind is heading. With at_once the direction may be anything; otherwise it
// shifts from the present one and steps are set so that the change is spread out. The strength
// comes from power_min to power_max.
static void wind_targets(mEnv_wind& w, bool at_once) {
    if (mEv_check_schedule(117)) {
        // While schedule 117 runs the wind is fixed at full strength and 0x6000, which is three
        // eighths of a turn at 65536 to the full turn.
        w.target_angle = (f32)0x6000;
        w.target_power = 1.0f;
        if (at_once) {
            w.angle = w.target_angle;
            w.power = w.target_power;
        }
        return;
    }
    if (at_once) {
        w.target_angle = fqrand() * 65536.0f;
    } else {
        // A shift of at most 2730.5 units, about 15 degrees, to either side. Dividing by 36000
        // spreads it over as many steps, the same number that change_timer counts. The angle may
        // run past a full turn, which the cast in mEnv_GetWindAngleS wraps.
        w.target_angle = w.angle + (5461.0f * fqrand() - 2730.5f);
        w.angle_step = (w.target_angle - w.angle) / 36000.0f;
    }
    w.target_power = w.power_min + (w.power_max - w.power_min) * fqrand();
    if (!at_once) w.power_step = (w.target_power - w.power) / 36000.0f;
}

// Starts the wind at its target with both steps at 0, so it holds steady until change_timer runs
// out. It draws from power_min and power_max as they stand, so a new day's range has to be decided
// beforehand to count.
void mEnv_InitWind(void) {
    mEnv_wind& w = mEnv_wind_info;
    wind_targets(w, true);
    w.gust_state = 0;
    w.change_timer = 36000;
    w.angle = w.target_angle;
    w.power = w.target_power;
    w.angle_step = 0.0f;
    w.power_step = 0.0f;
}

void mEnv_ChangeWind(void) { wind_targets(mEnv_wind_info, false); }

static void step_toward(f32* value, f32* step, f32 target) {
    // Turns the step round if it leads away from the target, as can happen when the target has
    // moved since the step was set. With value 0.5, step 0.1 and target 0.3 the step becomes -0.1
    // and the value 0.4.
    if ((*step > 0.0f && *value > target) || (*step < 0.0f && *value < target)) *step = -*step;
    // A step of 0 means there is nothing left to do, so the value stays where it is even if it
    // differs from the target.
    if (*step == 0.0f) return;
    *value += *step;
    // Stops exactly on the target instead of overshooting, and the zero step ends the movement.
    if ((*step > 0.0f && *value >= target) || (*step < 0.0f && *value <= target)) {
        *value = target;
        *step = 0.0f;
    }
}

// Moves the wind by one step. State 0 is the steady drift, 1 a gust, 2 a lull and 3 the return to
// the strength before either. Gusts ride on top of the slow change, which pauses meanwhile.
void mEnv_WindMove(void) {
    mEnv_wind& w = mEnv_wind_info;
    switch (w.gust_state) {
        case 0:
            step_toward(&w.angle, &w.angle_step, w.target_angle);
            step_toward(&w.power, &w.power_step, w.target_power);
            if (w.steady_timer > 0) {
                w.steady_timer--;
                if (w.change_timer <= 0) {
                    mEnv_ChangeWind();
                    w.change_timer = 36000;
                }
            } else {
                // A gust or a lull with even odds, except that a range starting at 0 allows only
                // gusts, because a lull aims at least 0.3 below power_min and would go negative.
                const bool gust = ((s32)(100.0f * fqrand()) & 1) || w.power_min == 0.0f;
                w.gust_state = gust ? 1 : 2;
                // Remembered so that state 3 can bring the strength back and the slow drift can
                // carry on where it stopped.
                w.saved_power = w.power;
                w.gust_timer = (s16)(s32)(200.0f + 100.0f * fqrand());
                // Aims 0.3 to 0.4 outside the day's range. With power_max 1 a gust can reach 1.4,
                // which is why mEnv_GetWindPowerF limits its result, while the windmill's version
                // hands on the raw value.
                w.gust_power = gust ? w.power_max + 0.3f + 0.1f * fqrand() : w.power_min - 0.3f - 0.1f * fqrand();
            }
            break;
        case 1:
        case 2:
            add_calc(&w.power, w.gust_power, 0.05f, 0.05f, 0.0001f);
            if (w.gust_timer <= 0) {
                w.gust_state = 3;
            } else {
                w.gust_timer--;
            }
            break;
        case 3:
            add_calc(&w.power, w.saved_power, 0.032f, 0.032f, 0.000005f);
            // The comparison is exact, so leaving this state depends on add_calc ending precisely
            // on saved_power.
            if (w.power == w.saved_power) {
                w.steady_timer = (s32)(150.0f + 450.0f * fqrand());
                w.gust_state = 0;
            }
            break;
        default:
            break;
    }
    // Counts in every state, but only state 0 acts on it, so a change that falls due during a gust
    // waits until the wind is steady again.
    if (w.change_timer > 0) w.change_timer--;
}

s16 mEnv_GetWindAngleS(void) { return (s16)(s32)mEnv_wind_info.angle; }
f32 mEnv_GetWindPowerF(void) {
    const f32 p = mEnv_wind_info.power;
    return p < 0.0f ? 0.0f : p > 1.0f ? 1.0f : p;
}
f32 mEnv_GetWindPowerF_Windmill(void) { return mEnv_wind_info.power; }

// ---- weather as the scene sees it -------------------------------------------------------

s16 mEnv_NowWeather(void) {
    static const s16 demo_weather[5] = {3, 1, 0, 0, 2};
    const s32 demo = mEv_CheckTitleDemo();
    // Each title demo has its own weather, and common_data.weather is left alone. Demo 1 gives 3,
    // demo 2 gives 1, demos 3 and 4 give 0 and demo 5 gives 2.
    if (demo >= 1 && demo <= 5) return demo_weather[demo - 1];
    // Fields with any of the top four id bits set report fine weather, whatever the town has.
    if ((mFI_GetFieldId() & 0xF000) != 0) return 0;
    return common_data.weather;
}

// Fine and sakura share the fine tables, rain and snow the rain tables.
static bool same_tables(s32 a, s32 b) { return normal_table(a) == normal_table(b); }

s32 mEnv_ReqeustChangeWeatherEnviroment(s16 from, s16 to) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    // A change still in progress is not interrupted: 0 tells the caller to ask again later.
    if (e.weather_now != e.weather_next) return 0;
    // Reported as done with nothing started, since the two kinds light the scene alike. Going from
    // rain to snow, for example, needs no blend.
    if (same_tables(from, to)) return 1;
    e.weather_now = from;
    e.weather_next = to;
    e.weather_rate = 0.0f;
    return 1;
}

// There is room for one procedure, and a new one replaces the last.
void mEnv_regist_nature(Global_kankyo* kankyo, void (*proc)(Actor*), void* arg) {
    kankyo->nature_proc = proc;
    kankyo->nature_arg = arg;
}

s32 mEnv_unregist_nature(Global_kankyo* kankyo, void (*proc)(Actor*)) {
    // Only the procedure now registered can be removed, so a late call from one that has been
    // replaced does not take out its successor.
    if (kankyo->nature_proc != proc) return 0;
    kankyo->nature_proc = nullptr;
    kankyo->nature_arg = nullptr;
    return 1;
}

// ---- the room light -------------------------------------------------------------------------

struct Room_light_row {
    // Position, colour at full power and radius of a room's light. torch marks a light whose red
    // and green are moved by the flicker and whose colour mEnv_GetRoomPrimColor mixes differently.
    s16 x, y, z;
    u8 r, g, b;
    s16 radius;
    u8 torch;
};

// Does not return null: a scene without a row of its own gets a high, wide light. The rows are
// static, so the pointer stays valid.
static const Room_light_row* room_light_row(s32 scene) {
    static const Room_light_row house = {160, 180, 240, 220, 220, 200, 1000, 0};
    static const Room_light_row big = {200, 220, 300, 220, 220, 200, 1000, 0};
    static const Room_light_row small = {120, 180, 180, 220, 220, 200, 1000, 0};
    static const Room_light_row museum = {240, 220, 280, 220, 220, 200, 1000, 0};
    static const Room_light_row needle = {200, 160, 280, 220, 220, 200, 1000, 0};
    static const Room_light_row buggy = {160, 80, 200, 205, 165, 110, 155, 1};
    static const Room_light_row kamakura = {160, 80, 38, 250, 240, 120, 300, 1};
    static const Room_light_row picture = {320, 220, 280, 180, 180, 150, 800, 0};
    static const Room_light_row fossil = {320, 220, 280, 200, 200, 180, 800, 0};
    static const Room_light_row insect = {280, 220, 320, 50, 50, 50, 1000, 0};
    static const Room_light_row fish = {320, 220, 320, 100, 120, 130, 1000, 0};
    static const Room_light_row basement = {200, 220, 300, 220, 190, 190, 1000, 0};
    static const Room_light_row lighthouse = {120, 80, 160, 235, 190, 185, 6000, 0};
    static const Room_light_row tent = {120, 80, 120, 235, 190, 185, 6000, 0};
    static const Room_light_row reset = {120, 80, 160, 95, 95, 105, 6000, 0};
    static const Room_light_row broker = {250, 1000, 378, 170, 170, 160, 8000, 0};
    static const Room_light_row other = {250, 1000, 378, 160, 160, 160, 8000, 0};
    switch (scene) {
        case 6: case 48: case 9: case 14: case 21: case 41: return &house;
        case 17: case 22: case 40: case 47: return &big;
        case 20: return &small;
        case 35: return &museum;
        case 46: return &needle;
        case 18: return &buggy;
        case 31: return &kamakura;
        case 36: return &picture;
        case 37: return &fossil;
        case 38: return &insect;
        case 39: return &fish;
        case 42: case 43: case 44: case 45: return &basement;
        case 50: return &lighthouse;
        case 51: return &tent;
        case 52: return &reset;
        case 12: return &broker;
        default: return &other;
    }
}

static void add_room_light(Game_play* play, Global_kankyo* kankyo, s16 x, s16 y, s16 z, u8 r, u8 g, u8 b,
                           s16 radius) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    Light_point_ct(&kankyo->room_light, x, y, z, r, g, b, radius);
    // Keeps the full-power colour apart from the light itself. mEnv_ManagePointLight writes a
    // scaled copy into the light on each call, and scaling the light's own colour repeatedly would
    // drive it to black.
    e.color[0] = r;
    e.color[1] = g;
    e.color[2] = b;
    e.room_light_node = Global_light_list_new(play, &play->global_light, &kankyo->room_light);
    // The power starts where the switch stands, without a flicker or a fade. A scene without a
    // switch counts as on and starts at 1.
    e.power = scene_switch_on() ? 1.0f : e.power_min;
}

// True from 18 until 5 o'clock when the villager's schedule has it in the house. A missing
// villager or schedule counts as not at home.
s32 mEnv_CheckNpcRoomPointLightNiceStatus(void) {
    const s32 now = now_seconds();
    if (now >= 18000 && now <= 64799) return 0;
    // The island villager's record is the one its schedule (the 16th) holds.
    const Animal_info* villager = Save_Get(scene_no) == 48
                                      ? common_data.npc_schedule[mNPS_ISLAND_RECORD].villager
                                      : mNpc_GetAnimalInfoP(common_data.room_owner);
    if (villager == nullptr) return 0;
    const Npc_schedule* schedule = mNPS_get_schedule_area(villager);
    return schedule != nullptr && schedule->current_kind == mNPS_KIND_IN_HOUSE;
}

// Sets the switches first and adds the light after, since add_room_light takes its starting power
// from the switch.
void mEnv_RoomTypePointLightSet(Game_play* play, Global_kankyo* kankyo) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    const s32 scene = Save_Get(scene_no);
    if (scene == 33) {
        // The title demo's town lights its houses by the time of day.
        mRmTp_SetDefaultLightSwitchData(0);
        mRmTp_IndexLightSwitchOFF(12);
    } else if (scene == 6 || scene == 48) {
        // A villager's room is lit while its villager is at home at night.
        if (mEnv_CheckNpcRoomPointLightNiceStatus()) {
            mRmTp_IndexLightSwitchON(13);
        } else {
            mRmTp_IndexLightSwitchOFF(13);
        }
    }
    e.torch = 0;
    // The value that remains when neither case below adds a light. Power 0 then leaves the shadow
    // alpha and the directional lights as computed.
    e.power = 0.0f;
    const u8 kind = common_data.lighting_kind;
    // The train starts with its light off: train_rate goes straight to 0, overriding the
    // constructor's 1, and rises once room_light_on becomes 1.
    if (kind == 2 && (scene == 15 || scene == 49)) {
        common_data.room_light_on = 0;
        e.train_rate = 0.0f;
        add_room_light(play, kankyo, 80, 120, 510, 255, 255, 160, 1200);
    } else if (kind == 1) {
        const Room_light_row* row = room_light_row(scene);
        e.torch = row->torch;
        add_room_light(play, kankyo, row->x, row->y, row->z, row->r, row->g, row->b, row->radius);
    }
}

// The buttons that turn a shown light switch: 0x0800, 0x0400, 0x0200, 0x0100.
static constexpr u16 kSwitchButtons = 0x0F00;

void mEnv_ManagePointLight(Game_play* play, Global_kankyo* kankyo, Global_light*) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    // The flicker of a lamp coming on, one entry per call, as a share of the way from power_min to
    // full. It climbs to 0.3, dips to 0.1, reaches 0.5 and sinks to 0.3, and the normal easing
    // finishes the rise. With power_min 0.14, 0.3 means a power of about 0.4.
    static const f32 switch_on_anime_percent_table[20] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f, 0.3f,
                                                          0.25f, 0.2f, 0.15f, 0.1f, 0.3f, 0.35f, 0.4f,
                                                          0.45f, 0.5f, 0.45f, 0.4f, 0.35f, 0.3f};
    const bool has_switch = scene_has_switch();
    if (scene_switch_on()) {
        if (e.switch_anim) {
            if (e.switch_anim_frame < 20) {
                e.power = switch_on_anime_percent_table[e.switch_anim_frame] * (1.0f - e.power_min) + e.power_min;
                e.switch_anim_frame++;
            } else {
                e.switch_anim = 0;
            }
        } else if (e.on_request == 2) {
            add_calc(&e.power, 1.0f, 0.02f, 0.02f, 0.00007f);
        } else {
            add_calc(&e.power, 1.0f, 0.01f, 0.01f, 0.01f);
        }
        // The buttons count only while mRmTp_PleaseDrawLightSwitch says so. Both branches sit in
        // one if and else, so a single press turns the switch once.
        if ((getTrigger() & kSwitchButtons) != 0 && mRmTp_PleaseDrawLightSwitch()) {
            mEnv_RequestChangeLightOFF(play, 0, 0.0f);
        } else if (scene_switch() == 13 && !mEnv_CheckNpcRoomPointLightNiceStatus()) {
            // The villager has gone out or to bed: its light goes off by itself.
            mEnv_RequestChangeLightOFF(play, 0, 0.0f);
        }
    } else {
        if (e.off_request) {
            // The requested fixed step, held at power_min: a switched-off room keeps a faint light
            // instead of going black.
            e.power -= e.off_step;
            if (e.power < e.power_min) e.power = e.power_min;
            if (e.power > 1.0f) e.power = 1.0f;
        } else {
            add_calc(&e.power, e.power_min, 0.2f, 0.2f, 0.02f);
        }
        if ((getTrigger() & kSwitchButtons) != 0 && mRmTp_PleaseDrawLightSwitch()) {
            mEnv_RequestChangeLightON(play, 0, 1);
        }
    }
    if (has_switch) {
        // Written from the stored full colour each time. At power 0.14 a channel of 220 becomes
        // 30. Without a switch the light keeps its colour.
        for (s32 c = 0; c < 3; c++) kankyo->room_light.lights.point.color[c] = (u8)(s32)(e.power * e.color[c]);
    }
}

// The torch's flicker: a wave over the room light's red and green.
static u16 l_mEnv_wave_counter;
void mEnv_TaimatuPointLightWaveMoveProc(Global_kankyo* kankyo) {
    // Runs on even without a torch. At 400 per call the 16-bit counter wraps after about 164
    // calls, and the absolute value below makes two flickers of each turn.
    l_mEnv_wave_counter = (u16)(l_mEnv_wave_counter + 400);
    if (!l_mEnv_electric_light.torch) return;
    // f swings between 40 and 80, so red moves between 215 and 175 and green between 200 and 160,
    // always together. Blue keeps the value it was given.
    const f32 f = 40.0f + 40.0f * std::fabs(sin_s((s16)l_mEnv_wave_counter));
    kankyo->room_light.lights.point.color[0] = (u8)(s32)(255.0f - f);
    kankyo->room_light.lights.point.color[1] = (u8)(s32)(240.0f - f);
}

// Works out the colour a room is drawn in from the table's room colour and the room light, so that
// walls and floor follow the lamp.
void mEnv_GetRoomPrimColor(u8* r, u8* g, u8* b, Game_play*) {
    const mEnv_electric_light& e = l_mEnv_electric_light;
    const u8* room = nullptr;
    static mEnv_base_light none;
    // The game may be read as a Game_play only while play_main is running; for anything else the
    // cast would be wrong, and black stands in.
    room = gamePT != nullptr && gamePT->exec == play_main
               ? reinterpret_cast<Game_play*>(gamePT)->kankyo.base_light.room_color
               : none.room_color;
    const f32 rate = switch_room_rate();
    u8* out[3] = {r, g, b};
    for (s32 c = 0; c < 3; c++) {
        f32 v;
        if (e.torch) {
            // By torchlight the two colours are averaged, whatever the power: 175 and 205 give 87
            // + 102 = 189.
            v = (f32)(room[c] / 2 + e.color[c] / 2);
        } else {
            // More power lowers the share of the room colour and raises that of the lamp. At power
            // 1, rate 0.7, room 200 and lamp 220 it is 98 + 132, about 230. The sum can pass 255,
            // so it is limited before it is stored.
            v = room[c] * (1.0f - 0.3f * e.power) * rate + e.color[c] * 0.6f * e.power;
        }
        *out[c] = (u8)(s32)(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v);
    }
}

void Global_kankyo_set_room_prim(Game_play* play) {
    u8 r, g, b;
    mEnv_GetRoomPrimColor(&r, &g, &b, play);
    // Red sits in the highest of the four bytes and the lowest is a constant 255.
    const u64 colour = ((u64)r << 24) | ((u64)g << 16) | ((u64)b << 8) | 255u;
    Graph* graph = play->game.graph;
    if (graph == nullptr) return;
    // The same two commands go into each of the three lists, as a colour set in one would not
    // carry over to the others' drawing.
    THA_GA* lists[3] = {gfx_buf_opaque(graph), gfx_buf_translucent(graph), gfx_buf_bg(graph)};
    for (THA_GA* list : lists) {
        gfx_buf_append(list, 0xE7000000u, 0);
        gfx_buf_append(list, 0xFA000080u, colour);
    }
}

// ---- the staff roll's spotlight ----------------------------------------------------------------

static void mEnv_PointLightSet(Game_play* play, f32 t) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    Actor* player = get_player_actor_withoutCheck(play);
    xyz_t pos = {0.0f, 0.0f, 0.0f};
    // Without a player the light stays at the origin.
    if (player != nullptr) pos = player->world.position;
    // The light follows the player at 25 units less in z. Its radius grows as t falls, so the
    // circle opens while the scene around it darkens; at t = 1 the radius is 0.
    Light_point_ct(&play->kankyo.room_light, (s16)(s32)pos.x, (s16)(s32)pos.y, (s16)(s32)(pos.z - 25.0f), 255, 255,
                   220, (s16)(s32)((1.0f - t) * common_data.staffroll_light_radius));
    e.color[0] = 255;
    e.color[1] = 255;
    e.color[2] = 220;
}

// Builds the light with radius 0 before it joins the list, so nothing is visible until
// staffroll_light_proc_start has run. staffroll_light_dt takes it out again.
void staffroll_light_init(Game_play* play) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    e.staffroll_rate = 1.0f;
    mEnv_PointLightSet(play, 1.0f);
    e.room_light_node = Global_light_list_new(play, &play->global_light, &play->kankyo.room_light);
}

// The share of the fade done per call. With the register at 0 it is 1 / (2.8 * 60), so a whole
// fade takes about 168 calls; a register of 20 makes it 180.
static f32 staffroll_step(void) { return 1.0f / (((f32)CRV(91) * 0.01f + 2.8f) * 60.0f); }

// To be called repeatedly: each call darkens the scene a little and widens the spotlight.
// staffroll_rate scales the table colours and the computed shadow alpha, which is how the whole
// scene dims.
void staffroll_light_proc_start(Game_play* play) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    e.staffroll_rate -= staffroll_step();
    if (e.staffroll_rate < 0.0f) e.staffroll_rate = 0.0f;
    mEnv_PointLightSet(play, e.staffroll_rate);
}

// The reverse, also one step per call. It returns 1 when the scene is back at full light, the
// moment the spotlight has shrunk to nothing and can be removed.
s32 staffroll_light_proc_end(Game_play* play) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    e.staffroll_rate += staffroll_step();
    if (e.staffroll_rate > 1.0f) e.staffroll_rate = 1.0f;
    mEnv_PointLightSet(play, e.staffroll_rate);
    return e.staffroll_rate >= 1.0f;
}

void staffroll_light_dt(Game_play* play) {
    mEnv_electric_light& e = l_mEnv_electric_light;
    // Only the spotlight goes; staffroll_rate keeps its value, so the scene stays as bright as the
    // last fade left it.
    Global_light_list_delete(&play->global_light, e.room_light_node);
    e.room_light_node = nullptr;
}

// The colour shadows take under the current light.
void mEnv_GetShadowPrimColor_Light(u8* r, u8* g, u8* b, Game_play* play) {
    // Already blended for time and weather and scaled by the staff roll and train rates, so it
    // matches the latest mEnv_SetBaseLight.
    const u8* c = play->kankyo.base_light.shadow_color;
    *r = c[0];
    *g = c[1];
    *b = c[2];
}
