// The falling weather: rain drops and their splashes, snow flakes, petals and
// leaves. Every particle lives around the camera's centre and wraps around it,
// so 100 records look like endless weather.
#include "ac_weather.h"
#include "ac_weather_internal.h"

#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "camera_events/m_event.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "libvinery/dlemu/dlemu.h"
#include "pc_data_objects.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"

// Only the first of the 32 commands is written out; the initialiser leaves the rest zero. The name
// is also handed to PC_DATA_OBJECT, so a new model needs just one line below.
#define aWeather_MODEL(name)                                              \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), 0}};     \
    PC_DATA_OBJECT(name)

aWeather_MODEL(ef_ame02_04_modelT);
aWeather_MODEL(ef_ame02_00_modelT);
aWeather_MODEL(ef_ame02_01_modelT);
aWeather_MODEL(ef_ame02_02_modelT);
aWeather_MODEL(ef_ame02_03_modelT);
aWeather_MODEL(ef_yuki01_00_model);
aWeather_MODEL(ef_hanabira01_00_modelT);
aWeather_MODEL(ef_otiba01_00_modelT);
aWeather_MODEL(ef_otiba01_01_modelT);
aWeather_MODEL(ef_otiba01_02_modelT);
aWeather_MODEL(ef_ame02_setmode);
aWeather_MODEL(ef_yuki01_setmode);
aWeather_MODEL(ef_hanabira01_00_setmode);
aWeather_MODEL(ef_otiba01_setmode);

namespace {

// Indexed by the splash frame that rain_draw clamps to 0 to 3, so the table and that clamp have to
// change together.
const Gfx* const aWeather_rain_picha_disp[4] = {ef_ame02_00_modelT, ef_ame02_01_modelT, ef_ame02_02_modelT,
                                                ef_ame02_03_modelT};
// Indexed by a leaf's work0, which leaf_ct draws from 0 to 2. Adding a model means changing that
// draw and the bound in leaf_draw too.
const Gfx* const ef_otiba_model_tbl[3] = {ef_otiba01_00_modelT, ef_otiba01_01_modelT, ef_otiba01_02_modelT};
// Over a hundred times taller than wide, which stretches the drop model into a thin streak.
const xyz_t rain_scale = {0.0003f, 0.035f, 0.01f};
const xyz_t picha_scale = {0.0033f, 0.0033f, 0.0033f};

// Null while no weather clip is set. The snow and drift moves then let a particle fall on without
// wrapping it.
Weather_actor* owner() {
    Weather_clip* c = static_cast<Weather_clip*>(CLIP(CLIP_WEATHER));
    return c != nullptr ? c->owner : nullptr;
}

THA_GA* xlu(Game_play* play) { return gfx_buf_translucent(play->game.graph); }

// A matrix made straight into the frame's buffer; none when it is full.
TarnMtx* frame_mtx(Game_play* play) {
    // The space comes from the opaque buffer although the particles are drawn through the
    // translucent one. The size is counted in Gfx units, hence the division.
    Gfx* m = gfx_buf_tail(gfx_buf_opaque(play->game.graph), sizeof(TarnMtx) / sizeof(Gfx));
    return reinterpret_cast<TarnMtx*>(m);
}

f32 player_y(Game_play* play) {
    Actor* player = get_player_actor_withoutCheck(play);
    return player != nullptr ? player->world.position.y : 0.0f;
}

// The ground under a drop, or the player's height in the title demo that
// has no ground under the sky.
f32 ground_y(Game_play* play, f32 x, f32 z) {
    if (mEv_CheckTitleDemo() == -9) return player_y(play);
    return mCoBG_GetBgY_OnlyCenter_FromWpos({x, 0.0f, z}, 0.0f);
}

// Tests a single projected point with no margin for the model's size. The right and bottom edges,
// 320 and 240, already count as outside.
bool on_screen(Game_play* play, const xyz_t& at) {
    xyz_t screen{};
    Game_play_Projection_Trans(play, &at, &screen);
    return screen.x >= 0.0f && screen.x < 320.0f && screen.y >= 0.0f && screen.y < 240.0f;
}

// ---- rain -----------------------------------------------------------------------

void rain_make(Weather_actor* w, Game_play* play) {
    // The level is the number of drops tried each frame, three at most. A free record is looked up
    // anew for each drop, because the one before may have taken the last.
    for (s32 n = 0; n < w->now_level && n < 3; n++) {
        const s32 index = aWeather_GetWeatherPrvNum(w);
        if (index < 0) continue;
        xyz_t pos;
        pos.x = w->camera_pos.x + 260.0f * fqrand() - 130.0f;
        pos.z = w->camera_pos.z + 360.0f * fqrand() - 200.0f;
        const xyz_t speed = {0.0f, -2.5f * fqrand() - 11.5f, 0.0f};
        // The start height is measured from the ground under this drop's own x and z, so rain
        // begins equally high over hills and hollows.
        pos.y = 190.0f + ground_y(play, pos.x, pos.z);
        if (Weather_prv* p = aWeather_GetWeatherPrv(aWeather_KIND_RAIN, 1000, &pos, &speed, w, index)) p->work0 = 0;
    }
}

void rain_ct(Weather_prv*) {}

// For rain work0 is a state and not an angle: 0 is a falling drop, 1 a splash. A drop falls while
// its timer reads 991 to 1000; at any other value it is given up and a splash takes its place.
void rain_move(Weather_prv* p, Game_play* play) {
    if (p->work0 != 0) return;  // splashes stay put
    const s16 life = p->timer;
    p->pos.x += p->speed.x;
    p->pos.y += p->speed.y;
    p->pos.z += p->speed.z;
    if (life >= 991 && life <= 1000) return;
    Weather_actor* w = owner();
    // The drop is given up before a free record is asked for, so its own place can serve the
    // splash when all others are taken. Its position is still read afterwards.
    aWeather_AbolishPrivate(w, p->id);
    const s32 index = aWeather_GetWeatherPrvNum(w);
    if (index < 0) return;
    // Copied out before the new record is filled, since that may be the very record p points to.
    // The height is the ground's, not the one the drop had reached.
    const xyz_t at = {p->pos.x, ground_y(play, p->pos.x, p->pos.z), p->pos.z};
    if (Weather_prv* s = aWeather_GetWeatherPrv(aWeather_KIND_RAIN, 8, &at, nullptr, w, index)) s->work0 = 1;
}

void rain_set(Graph* graph) {
    _texture_z_light_fog_prim_xlu(graph);
    gfx_buf_append(gfx_buf_translucent(graph), 0xDE000000u, gfx_addr(ef_ame02_setmode));
}

void rain_draw(Weather_prv* p, Game_play* play) {
    Weather_actor* w = owner();
    if (p->work0 == 0) {
        TarnMtx* m = frame_mtx(play);
        if (m == nullptr) return;
        // The drop turns only about the vertical axis with the camera and so stays upright at any
        // pitch; the splash below takes the whole billboard matrix.
        suMtxMakeSRT(m, rain_scale.x, rain_scale.y, rain_scale.z, 0, w != nullptr ? w->camera_angle : 0, 0, p->pos.x,
                     p->pos.y, p->pos.z);
        gfx_buf_append(xlu(play), 0xDA380003u, gfx_addr(m));
        gfx_buf_append(xlu(play), 0xDE000000u, gfx_addr(ef_ame02_04_modelT));
        return;
    }
    // Each picture lasts two timer values: 8 and 7 give frame 0, 6 and 5 give 1, 2 and 1 give 3.
    // Timer 0 would give 4, past the table, so it is held at 3.
    s32 frame = (8 - p->timer) / 2;
    if (frame < 0) frame = 0;
    if (frame > 3) frame = 3;
    Matrix_translate(p->pos.x, p->pos.y, p->pos.z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    Matrix_scale(picha_scale.x, picha_scale.y, picha_scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return;
    gfx_buf_append(xlu(play), 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu(play), 0xDE000000u, gfx_addr(aWeather_rain_picha_disp[frame]));
}

// ---- snow, petals and leaves ------------------------------------------------------

// Whether a falling kind makes a particle this frame.
bool falls_now(u32 frame, s16 level, u32 level1_mask, u32 higher_mask) {
    if (level == 1) return (frame & level1_mask) == 0;
    return (frame & higher_mask) == 0;
}

void snow_make(Weather_actor* w, Game_play* play) {
    const u32 frame = play->frame_counter;
    bool now;
    // Snow keeps its own test because it has three rates: one frame in eight, one in four, and
    // every odd frame for the remaining levels.
    if (w->now_level == 1) now = (frame & 7) == 0;
    else if (w->now_level == 2) now = (frame & 3) == 0;
    else now = (frame & 1) != 0;
    if (!now) return;
    // The speed is drawn before the free record is known.
    const s32 index = aWeather_GetWeatherPrvNum(w);
    // Falls 0.5 to 2.5 units a step. One random number is used up here even when no record is
    // free.
    const f32 vy = -2.0f * fqrand() - 0.5f;
    if (index < 0) return;
    // The ranges lie inside the window of aWeather_wrap (100 to each side, 200 and 180 in depth),
    // so a new flake is not moved across at once.
    const xyz_t pos = {w->camera_pos.x + 200.0f * fqrand() - 100.0f, w->camera_pos.y + 230.0f,
                       w->camera_pos.z + 380.0f * fqrand() - 200.0f};
    const xyz_t speed = {0.0f, vy, 0.0f};
    Weather_prv* p = aWeather_GetWeatherPrv(aWeather_KIND_SNOW, 280, &pos, &speed, w, index);
    if (p == nullptr) return;
    p->work0 = 0;
    // The step of the sway angle, 156 to 416 of the 65536 units in a turn, or about 0.9 to 2.3
    // degrees.
    p->work1 = static_cast<s16>(156.5f + 260.5f * fqrand());
    // Remembers the sky height the flake started from; aWeather_wrap measures against it when the
    // camera has changed height.
    p->base_y = w->camera_pos.y + 230.0f;
}

void snow_ct(Weather_prv*) {}

void snow_move(Weather_prv* p, Game_play* play) {
    Weather_actor* w = owner();
    p->pos.x += p->speed.x;
    p->pos.y += p->speed.y;
    p->pos.z += p->speed.z;
    p->work0 = static_cast<s16>(p->work0 + p->work1);
    if (w == nullptr) return;
    p->pos.x += w->wind[0];
    p->pos.y += w->wind[1];
    p->pos.z += w->wind[2];
    // Below 40 units over the player snow_draw has shrunk the flake to nothing, so its height can
    // be adjusted there unseen.
    aWeather_wrap(p, w->camera_pos, p->pos.y < player_y(play) + 40.0f);
}

void snow_set(Graph* graph) {
    _texture_z_light_fog_prim_xlu(graph);
    gfx_buf_append(gfx_buf_translucent(graph), 0xDE000000u, gfx_addr(ef_yuki01_setmode));
}

void snow_draw(Weather_prv* p, Game_play* play) {
    // The sway is a circle of radius 6 added only for drawing. The stored position stays on the
    // plain fall line, which is what the wrap tests.
    const xyz_t at = {p->pos.x + 6.0f * sin_s(p->work0), p->pos.y, p->pos.z + 6.0f * cos_s(p->work0)};
    if (!on_screen(play, at)) return;
    // The size fades with height over the player: full from 60 units up, zero at 40 and below. At
    // 50 units, above is 10, f is 0.5 and the scale 0.00098.
    f32 above = p->pos.y - (player_y(play) + 40.0f);
    if (above < 0.0f) above = 0.0f;
    f32 f = above / 20.0f;
    if (f > 1.0f) f = 1.0f;
    const f32 s = 0.00196f * f;
    TarnMtx* m = frame_mtx(play);
    if (m == nullptr) return;
    suMtxMakeTS(m, s, s, s, at.x, at.y, at.z);
    gfx_buf_append(xlu(play), 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu(play), 0xDA380001u, gfx_addr(play->billboard_mtx));
    gfx_buf_append(xlu(play), 0xDE000000u, gfx_addr(ef_yuki01_00_model));
}

void spin_ct(Weather_prv* p) {
    // The product goes through s32 because it can pass the s16 range; 40000 then becomes -25536,
    // which is the same angle.
    p->work0 = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    p->work1 = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    p->work2 = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
}

void leaf_ct(Weather_prv* p) {
    // For a leaf work0 picks the model, 0 to 2, and must not be turned like an angle; leaf_move
    // passes false for that reason.
    p->work0 = static_cast<s16>(3.0f * fqrand());
    p->work1 = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
    p->work2 = static_cast<s16>(static_cast<s32>(fqrand() * 65535.0f));
}

void drift_make(Weather_actor* w, Game_play* play, u8 kind, u32 level1_mask, u32 higher_mask) {
    if (!falls_now(play->frame_counter, w->now_level, level1_mask, higher_mask)) return;
    const s32 index = aWeather_GetWeatherPrvNum(w);
    const f32 vy = -0.099999964f * fqrand() - 0.8f;
    if (index < 0) return;
    const xyz_t pos = {w->camera_pos.x + 200.0f * fqrand() - 100.0f, w->camera_pos.y + 230.0f,
                       w->camera_pos.z + 380.0f * fqrand() - 200.0f};
    const xyz_t speed = {0.0f, vy, 0.0f};
    Weather_prv* p = aWeather_GetWeatherPrv(kind, 280, &pos, &speed, w, index);
    if (p == nullptr) return;
    // The kind's constructor runs here, once the record exists. Since work0 to work2 are its own,
    // the sway is kept in swing and swing_speed.
    aWeather_profile(kind)->ct(p);
    p->swing = 0;
    p->swing_speed = static_cast<s16>(156.5f + 260.5f * fqrand());
    p->base_y = w->camera_pos.y + 230.0f;
}

void sakura_make(Weather_actor* w, Game_play* play) { drift_make(w, play, aWeather_KIND_SAKURA, 7, 3); }
void leaf_make(Weather_actor* w, Game_play* play) { drift_make(w, play, aWeather_KIND_LEAF, 15, 7); }

void drift_move(Weather_prv* p, bool third_angle) {
    Weather_actor* w = owner();
    p->pos.x += p->speed.x;
    p->pos.y += p->speed.y;
    p->pos.z += p->speed.z;
    p->swing = static_cast<s16>(p->swing + p->swing_speed);
    // Petals and leaves move sideways by this fixed amount and do not read the actor's wind, as
    // snow does.
    p->pos.x += 0.45f;
    if (w != nullptr) aWeather_wrap(p, w->camera_pos, w->camera_pos.y > p->pos.y);
    if (third_angle) p->work0 = static_cast<s16>(p->work0 + 512);
    p->work1 = static_cast<s16>(p->work1 + 2268);
    p->work2 = static_cast<s16>(p->work2 + 1140);
}
void sakura_move(Weather_prv* p, Game_play*) { drift_move(p, true); }
void leaf_move(Weather_prv* p, Game_play*) { drift_move(p, false); }

void drift_draw(Weather_prv* p, Game_play* play, f32 scale, const Gfx* model) {
    const xyz_t at = {p->pos.x + 6.0f * sin_s(p->swing), p->pos.y, p->pos.z + 6.0f * cos_s(p->swing)};
    if (!on_screen(play, at)) return;
    TarnMtx* m = frame_mtx(play);
    if (m == nullptr) return;
    suMtxMakeSRT(m, scale, scale, scale, p->work2, p->work1, p->work2, at.x, at.y, at.z);
    gfx_buf_append(xlu(play), 0xDA380003u, gfx_addr(m));
    gfx_buf_append(xlu(play), 0xDE000000u, gfx_addr(model));
}
void sakura_draw(Weather_prv* p, Game_play* play) { drift_draw(p, play, 0.05f, ef_hanabira01_00_modelT); }
void leaf_draw(Weather_prv* p, Game_play* play) {
    const s32 model = p->work0 >= 0 && p->work0 < 3 ? p->work0 : 0;
    drift_draw(p, play, 0.005f, ef_otiba_model_tbl[model]);
}

void sakura_set(Graph* graph) {
    _texture_z_light_fog_prim_xlu(graph);
    gfx_buf_append(gfx_buf_translucent(graph), 0xDE000000u, gfx_addr(ef_hanabira01_00_setmode));
}
void leaf_set(Graph* graph) {
    _texture_z_light_fog_prim_xlu(graph);
    gfx_buf_append(gfx_buf_translucent(graph), 0xDE000000u, gfx_addr(ef_otiba01_setmode));
}

}  // namespace

void aWeather_wrap(Weather_prv* p, const xyz_t& centre, bool vertical) {
    // Each side is corrected by one window width per call: with the centre at x 500, a particle at
    // 399 goes to 599. After a longer camera jump it needs several calls to come back inside.
    if (p->pos.x < centre.x - 100.0f) p->pos.x += 200.0f;
    if (p->pos.x > centre.x + 100.0f) p->pos.x -= 200.0f;
    if (p->pos.z > centre.z + 180.0f) p->pos.z -= 380.0f;
    if (p->pos.z < centre.z - 200.0f) p->pos.z += 380.0f;
    if (vertical) {
        // Moves the particle by as much as the sky height has changed since base_y was stored,
        // keeping the distance fallen. With base_y 330, y 250 and the centre at 120, the result is
        // 250 - 330 + 350 = 270; with an unchanged centre y stays as it is.
        p->pos.y = p->pos.y - p->base_y + (centre.y + 230.0f);
        // Stored again so that the same change of height is not added a second time on the next
        // call.
        p->base_y = centre.y + 230.0f;
    }
}

// Fine weather has no callbacks at all, so whoever runs a profile has to test for null first.
const Weather_profile iam_weather_fine = {nullptr, nullptr, nullptr, nullptr, nullptr};
const Weather_profile iam_weather_rain = {rain_make, rain_ct, rain_move, rain_set, rain_draw};
const Weather_profile iam_weather_snow = {snow_make, snow_ct, snow_move, snow_set, snow_draw};
const Weather_profile iam_weather_sakura = {sakura_make, spin_ct, sakura_move, sakura_set, sakura_draw};
const Weather_profile iam_weather_leaf = {leaf_make, leaf_ct, leaf_move, leaf_set, leaf_draw};
