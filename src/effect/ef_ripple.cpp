// The ripple ring on a water surface and the splash of something hitting
// water, with its crowns and thrown droplets.
#include "ef_kind_common.h"
#include "services/m_lib.h"

// Builds a splash out of small independent kinds that ask for one another by number. The splash
// (70) requests its ripple (69) and crown (71 or 72) when it starts and then releases droplets
// (73) at random moments; a droplet that meets water requests a ripple of its own. The ripple and
// the droplet keep their own data in the slot's velocity and acceleration, so those fields must
// not be read as motion. Draw functions scale with the timer that ct set.
EF_MODEL(ef_turi_hamon01_00_modelT);
EF_TEXTURE(ef_turi_hane01_0_int_i4, 512);
EF_TEXTURE(ef_turi_hane01_1_int_i4, 512);
EF_TEXTURE(ef_turi_hane01_2_int_i4, 512);
EF_TEXTURE(ef_turi_hane01_3_int_i4, 512);
EF_MODEL(ef_turi_hane01_00_modelT);
EF_TEXTURE(ef_turi_hane02_0_int_i4, 512);
EF_TEXTURE(ef_turi_hane02_1_int_i4, 512);
EF_TEXTURE(ef_turi_hane02_2_int_i4, 512);
EF_TEXTURE(ef_turi_hane02_3_int_i4, 512);
EF_MODEL(ef_turi_hane02_00_modelT);
EF_MODEL(ef_turi_suiteki01_00_modelT);

namespace {

// Four pictures are each listed twice, so a picture lasts two of the eight animation steps.
const u8* const eTuri_Hane0Ptn[8] = {ef_turi_hane01_0_int_i4, ef_turi_hane01_0_int_i4, ef_turi_hane01_1_int_i4,
                                     ef_turi_hane01_1_int_i4, ef_turi_hane01_2_int_i4, ef_turi_hane01_2_int_i4,
                                     ef_turi_hane01_3_int_i4, ef_turi_hane01_3_int_i4};
const u8* const eTuri_Hane1Ptn[8] = {ef_turi_hane02_0_int_i4, ef_turi_hane02_0_int_i4, ef_turi_hane02_1_int_i4,
                                     ef_turi_hane02_1_int_i4, ef_turi_hane02_2_int_i4, ef_turi_hane02_2_int_i4,
                                     ef_turi_hane02_3_int_i4, ef_turi_hane02_3_int_i4};

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}
s16 angle_of(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }

// The splash's parts are asked for with priority 1 and requester 0.
void part(s32 kind, const xyz_t& at, s16 angle, Game* game, s16 arg_a, s16 arg_b) {
    eEC_request(kind, at, 1, angle, game, 0, arg_a, arg_b);
}

// ---------------------------------------------------------------- ripple

struct eHM_work {
    s16 alpha;
    s16 life;
    s16 angle;
    s16 peak;
};

void eHM_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(69, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eHM_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eHM_work* w = eEC_work<eHM_work>(e);
    w->angle = angle_of(ct_arg);
    // These defaults serve the arg_a values that set no target of their own, where arg_b tunes the
    // size: 10 gives 0.026. The rates are one divided by the life, 1/32 or 1/52.
    f32 target = 0.02f + 0.0006f * e->arg_b, start = 0.001f, drift = 0.125f, rate = 0.03125f;
    s16 life = 32;
    switch (e->arg_a) {
    case 0: target = 0.036f; break;
    case 1: target = 0.032f; break;
    case 2: target = 0.024f; break;
    case 3: target = 0.02f; break;
    case 4:
        target = 0.014f;
        life = 52;
        start = 0.003f;
        drift = 0.35f;
        rate = 0.01923077f;
        break;
    case 6:
        life = 52;
        drift = 0.05f;
        rate = 0.01923077f;
        break;
    case 7: drift = 1.5f; break;
    default: break;
    }
    // Wide ripples start stronger: targets 0.036 and 0.032 get 200, while 0.024 gets 150.
    w->peak = target > 0.03f ? 200 : 150;
    w->alpha = w->peak;
    w->life = life;
    e->timer = life;
    e->scale = {start, start, start};
    // Packs three settings into velocity: x is the target scale, y the drift speed and z the
    // growth rate. Adding this vector to the position would be meaningless.
    e->velocity = {target, drift, rate};
}
void eHM_mv(eEC_Effect* e, Game*) {
    eHM_work* w = eEC_work<eHM_work>(e);
    // The square root splits the rate over two steps, as two factors of sqrt(1 - rate) multiply to
    // 1 - rate. For 1/32 one step's fraction is about 0.0157.
    add_calc2(&e->scale.x, e->velocity.x, 1.0f - std::sqrt(1.0f - e->velocity.z), 0.005f);
    e->scale.y = e->scale.z = e->scale.x;
    // The alpha is at its peak when the timer equals the life and reaches 0 with it.
    w->alpha = static_cast<s16>(eEC_adjust(e->timer, 0, w->life, 0.0f, w->peak));
    e->position.x += e->velocity.y * sin_s(w->angle);
    e->position.z += e->velocity.y * cos_s(w->angle);
}
void eHM_dw(eEC_Effect* e, Game* game) {
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_prim(game, 255, 255, 255, 255, static_cast<u8>(eEC_work<eHM_work>(e)->alpha));
    eEC_dl(game, ef_turi_hamon01_00_modelT);
}

// ---------------------------------------------------------------- splash

struct eTM_work {
    s16 drop_frame[4];
    s16 unused;
    s16 angle;
};

// The largest result, 4, is also the length of drop_frame; more droplets would need a longer
// array.
s32 drop_count(s16 pattern) { return pattern == 4 ? 3 : ((pattern == 7 || pattern == 8) ? 2 : 4); }

// Requests the ripple and crown only when a clip exists, but asks for the splash's own slot in
// either case. The parts are separate effects and do not depend on that slot being granted.
void eTMZ_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() != nullptr) {
        const xyz_t crown = {pos.x, pos.y + 3.0f, pos.z + 5.0f};
        switch (arg_a) {
        case 0:
            part(69, pos, angle, game, 0, 0);
            part(71, crown, angle, game, 0, 0);
            break;
        case 1: part(69, pos, angle, game, 1, 0); break;
        case 2: part(69, pos, angle, game, 0, 0); break;
        case 3:
            part(69, pos, angle, game, 0, 0);
            part(72, crown, angle, game, 0, 0);
            break;
        case 4: case 5: case 6: case 7: case 8: {
            // Patterns 4 to 8 are shifted to 0 to 4, which picks the ripple size here and the
            // crown scale in eTH_ct. Pattern 5, for example, gets ripple 0 and crown 1 with scale
            // 0.013.
            static const s16 sizes[5] = {1, 0, 0, 1, 2};
            part(69, pos, angle, game, sizes[arg_a - 4], 0);
            part(71, pos, angle, game, static_cast<s16>(arg_a - 4), 0);
            break;
        }
        default: break;
        }
    }
    eEC_make_slot(70, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eTMZ_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    eTM_work* w = eEC_work<eTM_work>(e);
    w->angle = angle_of(ct_arg);
    const s16 p = e->arg_a;
    if (p == 0 || p == 2) {
        e->timer = 16;
    } else if (p == 1 || (p >= 3 && p <= 8)) {
        e->timer = 20;
        // Draws the count at which each droplet leaves; several droplets may share one.
        for (s32 i = 0; i < drop_count(p); i++) w->drop_frame[i] = static_cast<s16>(static_cast<s32>(10.0f * fqrand()));
    }
}
void eTMZ_mv(eEC_Effect* e, Game* game) {
    // The splash counts play frames, not the slot's own steps.
    if (eEC_play(game)->frame_counter & 1) return;
    const eTM_work* w = eEC_work<eTM_work>(e);
    const s16 p = e->arg_a;
    if (p == 0 || p == 2) {
        // Patterns without droplets end with one more, smaller ripple.
        if (e->timer == 1) part(69, e->position, w->angle, game, 2, 0);
    } else if (p == 1 || (p >= 3 && p <= 8)) {
        const s32 n = drop_count(p);
        // The count starts at 16 - 20 = -4, so no droplet leaves during the first four counts; a
        // drawn 0 fires at timer 16 and a drawn 9 at timer 7. The droplet gets its index and the
        // total, from which it finds its heading.
        for (s32 i = 0; i < n; i++)
            if (w->drop_frame[i] == 16 - e->timer) part(73, e->position, 0, game, static_cast<s16>(i), static_cast<s16>(n));
    }
}

// ---------------------------------------------------------------- crowns

void eTH0_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16) {
    eEC_make_slot(71, pos, nullptr, game, nullptr, item, prio, arg_a, 0);
}
void eTH1_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16) {
    eEC_make_slot(72, pos, nullptr, game, nullptr, item, prio, arg_a, 0);
}
// Serves both crowns; only kind 71 has sizes chosen by arg_a, and kind 72 stays at 0.01.
void eTH_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 16;
    f32 s = 0.01f;
    if (e->name == 71) {
        switch (e->arg_a) {
        case 1: s = 0.013f; break;
        case 2: s = 0.014f; break;
        case 3: s = 0.009f; break;
        case 4: s = 0.007f; break;
        default: break;
        }
    }
    e->scale = {s, s, s};
}
void eTH_dw(eEC_Effect* e, Game* game) {
    // Two timer counts make one step: timer 16 gives 0 and timer 9 gives 3. Timer 0 would give 8,
    // one past the tables, so the step is held at 7.
    s32 frame = (16 - e->timer) >> 1;
    frame = frame < 0 ? 0 : (frame > 7 ? 7 : frame);
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    const bool crown0 = e->name == 71;
    eEC_seg8(game, crown0 ? eTuri_Hane0Ptn[frame] : eTuri_Hane1Ptn[frame]);
    eEC_dl(game, crown0 ? ef_turi_hane01_00_modelT : ef_turi_hane02_00_modelT);
}

// ---------------------------------------------------------------- droplets

constexpr s16 kArc = 13568;

void eTS_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(73, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eTS_ct(eEC_Effect* e, Game*, const void*) {
    e->scale = {0.0015f, 0.0015f, 0.0015f};
    // The droplet is back at its starting height after 10 * sin / 0.75, about 12.85 counts. Adding
    // 2 and cutting gives 14, doubled to 28, which leaves time to fall on to water lying lower.
    const s16 life = static_cast<s16>(2 * static_cast<s32>(2.0f + 10.0f * sin_s(kArc) / 0.75f));
    *eEC_work<s16>(e) = life;
    const f32 fx = 5.0f * fqrand();
    const f32 fz = 5.0f * fqrand();
    // Holds two constant level speeds, not an acceleration; eTS_dw multiplies them by the elapsed
    // count.
    e->acceleration.x = fx;
    e->acceleration.z = fz;
    e->timer = life;
}
// Tests the point that eTS_dw last stored in velocity, because position remains the launch point
// for the whole flight. Over ground that is not water nothing happens and the droplet lives until
// its timer ends.
void eTS_mv(eEC_Effect* e, Game* game) {
    const xyz_t& point = e->velocity;
    if (!eEC_water_attr(eEC_attr(point))) return;
    const f32 surface = mCoBG_GetWaterHeight(point);
    // The droplet must have reached the surface, and a surface 10 or more above the launch point
    // is not accepted. A hit leaves a small ripple and ends the droplet.
    if (surface >= point.y && surface < e->position.y + 10.0f) {
        part(69, point, 0, game, 3, 0);
        e->timer = 0;
    }
}
// Computes the whole path from the elapsed count instead of adding up steps, then stores the point
// for eTS_mv. At n = 6 the height is 28.9 - 13.5, about 15.4 above the launch.
void eTS_dw(eEC_Effect* e, Game* game) {
    const s16 life = *eEC_work<s16>(e);
    const f32 n = static_cast<f32>(life - e->timer);
    // Spreads the droplets evenly: index 1 of 4 gives 90 degrees. A total of 0 gives heading 0 and
    // avoids the division.
    const s16 heading = e->arg_b != 0 ? eEC_deg(360.0f * e->arg_a / e->arg_b) : 0;
    const f32 c = cos_s(kArc);
    e->velocity = {e->position.x + sin_s(heading) * c * e->acceleration.x * n,
                   e->position.y + 5.0f * n * sin_s(kArc) - 0.375f * n * n,
                   e->position.z + cos_s(heading) * c * e->acceleration.z * n};
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->velocity.x, e->velocity.y, e->velocity.z, 0);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    eEC_dl(game, ef_turi_suiteki01_00_modelT);
}

}  // namespace

EF_PROFILE(turi_hamon, eHM_init, eHM_ct, eHM_mv, eHM_dw, 65534, 255, 800.0f);
EF_PROFILE(turi_mizu, eTMZ_init, eTMZ_ct, eTMZ_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(turi_hane0, eTH0_init, eTH_ct, none_mv, eTH_dw, 65534, 255, 800.0f);
EF_PROFILE(turi_hane1, eTH1_init, eTH_ct, none_mv, eTH_dw, 65534, 255, 800.0f);
EF_PROFILE(turi_suiteki, eTS_init, eTS_ct, eTS_mv, eTS_dw, 65534, 255, 800.0f);
