// The footstep, turn, tumble, slide and pitfall kinds: requests rather than
// pictures. Each looks at the ground attribute under the feet, the season and
// the weather, makes the particle kinds that fit through the effect clip, and
// is gone after one move step (the pitfall's throws two bursts first).
#include "ef_kind_common.h"
#include "services/m_lib.h"

#include "frame/m_kankyo.h"

namespace {

// What a dispatcher passes on to the kinds it makes.
struct Request {
    xyz_t pos;
    s32 prio;
    // A full turn is 65536, so 16384 is a quarter turn and sums may wrap around freely.
    s16 angle;
    Game* game;
    u16 item;
    s16 attr;
    // Sends the request's own angle and ground attribute. make_as is for kinds that want something
    // else in those places, as petals does with the flower colour.
    void make(s32 kind, const xyz_t& at, s16 arg_b, s32 times = 1) const { make_as(kind, at, angle, attr, arg_b, times); }
    void make_as(s32 kind, const xyz_t& at, s16 a, s16 arg_a, s16 arg_b, s32 times = 1) const {
        for (s32 i = 0; i < times; i++) eEC_request(kind, at, prio, a, game, item, arg_a, arg_b);
    }
    // Angle 0 points along +z and 16384 along +x. A negative distance gives a point behind, which
    // the slide uses.
    xyz_t ahead(f32 d, f32 dy = 0.0f) const {
        return {pos.x + d * sin_s(angle), pos.y + dy, pos.z + d * cos_s(angle)};
    }
};

bool plain(s32 t) { return t >= 0 && t <= 3; }
// Only weather kind 1 takes the rain handlers; any other counts as fine.
bool raining(void) { return mEnv_NowWeather() == 1; }

// The colour is looked up at the feet even when the petals appear elsewhere; a negative index
// means no flower there and makes nothing.
void petals(const Request& r, const xyz_t& at, s16 arg_b, s32 times) {
    const s32 colour = eEC_flower_index(r.pos);
    if (colour >= 0) r.make_as(95, at, 0, static_cast<s16>(colour), arg_b, times);
}

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}
// Serves the kinds whose init has already made all its requests, so the slot has nothing left to
// do.
void gone_ct(eEC_Effect* e, Game*, const void*) { e->timer = 0; }
// The init passes the address of its own angle parameter, which is gone once the init returns. The
// value must therefore be copied at once; null counts as angle 0.
s16 angle_of(const void* ct_arg) { return ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0; }
Request request_of(eEC_Effect* e, Game* game, s16 angle) {
    return {e->position, e->prio, angle, game, e->item_name, e->arg_a};
}

// ---------------------------------------------------------------- dash

void dash_rain(const Request& r, s16) {
    const s32 t = r.attr;
    // Attribute 8 makes no particles in either dash handler.
    if (t == 8) return;
    if (t == 9) {
        xyz_t ahead = {0.0f, 0.0f, 10.0f};
        // Turns the angle into radians: 16384 gives about 1.571, a quarter turn. The offset of 10
        // along +z then points the way the feet face.
        sMath_RotateY(&ahead, r.angle * 9.58738e-5f);
        xyz_t_add(&r.pos, &ahead, &ahead);
        r.make(51, ahead, 1, 3);
    } else {
        r.make(5, r.pos, t == 11 ? 1 : 0);
    }
}

// The empty branch for attribute 8 matters, because without it 8 would reach the last case and
// make kind 1. Attributes with no case of their own look like plain ground outside winter,
// whatever the season.
void dash_fine(const Request& r, s16 arg_b) {
    const s32 t = r.attr;
    xyz_t ahead = {0.0f, 0.0f, 10.0f};
    sMath_RotateY(&ahead, r.angle * 9.58738e-5f);
    xyz_t_add(&r.pos, &ahead, &ahead);
    if (plain(t)) {
        if (eEC_winter()) r.make(49, r.pos, arg_b);
        else r.make(1, r.pos, 8);
    } else if (t == 8) {
    } else if (t == 9) {
        r.make(51, ahead, 1, 3);
        if (eEC_winter()) r.make(52, ahead, 0, 3);
    } else if (t == 11) {
        r.make(5, r.pos, 1);
    } else if (t == 22) {
        r.make(76, r.pos, 0);
    } else {
        r.make(1, r.pos, 8);
    }
}

typedef void (*asimoto_proc)(const Request& r, s16 arg_b);
// Row 1 is for rain. The callers use only rows 0 and 1.
const asimoto_proc dash_asimoto_func_table[5] = {dash_fine, dash_rain, dash_fine, dash_fine, dash_fine};

// The turn keeps its angle in the same work layout.
struct eDA_work {
    s16 angle;
};

// Unlike walk, turn, tumble and slide, the dash makes its particles in eDA_ct. The slot must
// therefore carry the attribute and arg_b, which request_of and the handler read back.
void eDA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(31, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eDA_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const s16 weather = mEnv_NowWeather();
    e->timer = 0;
    const Request r = request_of(e, game, angle_of(ct_arg));
    petals(r, r.pos, 0, 2);
    eEC_work<eDA_work>(e)->angle = r.angle;
    const asimoto_proc proc = weather == 1 ? dash_asimoto_func_table[1] : dash_asimoto_func_table[0];
    proc(r, e->arg_b);
}

// ---------------------------------------------------------------- walk and wait

void walk_leaves(const Request& r, s16 arg_b, bool snow) {
    if (r.attr != 9) return;
    const xyz_t ahead = r.ahead(10.0f);
    r.make(51, ahead, arg_b, 2);
    if (snow) r.make(52, ahead, 0, 2);
}
void walk_fine(const Request& r, s16 arg_b) { walk_leaves(r, arg_b, eEC_winter()); }
// False holds back kind 52 in rain even in winter.
void walk_rain(const Request& r, s16 arg_b) { walk_leaves(r, arg_b, false); }
const asimoto_proc walk_asimoto_func_table[5] = {walk_fine, walk_rain, walk_fine, walk_fine, walk_fine};

void eWA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // Without the clip no particles are asked for, but the slot is still made. It gets zeros and
    // no angle because gone_ct reads none of them.
    if (eEC_clip() != nullptr) {
        const Request r = {pos, prio, angle, game, item, arg_a};
        (raining() ? walk_asimoto_func_table[1] : walk_asimoto_func_table[0])(r, arg_b);
    }
    eEC_make_slot(68, pos, nullptr, game, nullptr, item, prio, 0, 0);
}

void eWait_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    const Request r = {pos, prio, angle, game, item, arg_a};
    if (arg_a == 11 || arg_a == 24) r.make_as(69, pos, 0, 3, 0);
    eEC_make_slot(96, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}

// ---------------------------------------------------------------- turn

void eTA_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    const s32 t = arg_a;
    const s16 f = arg_b;
    if (eEC_clip() != nullptr) {
        Request r = {pos, prio, angle, game, item, arg_a};
        // Marks which turn the drops belong to: with arg_b 0 they carry 4096 to 4100, otherwise
        // 8192 to 8196.
        const s16 row = f == 0 ? 4096 : 8192;
        // Attributes 9 and 22 are tested before the rain case, which would otherwise catch them.
        if (t == 9) {
            r.make(51, pos, 1, 4);
            if (eEC_winter()) r.make(52, pos, 0, 4);
        } else if (t == 22) {
            // This moves pos itself, so the slot made at the end also lies 5 ahead; r keeps the
            // original position.
            pos = r.ahead(5.0f);
            r.make_as(76, pos, angle, 2, 0);
        } else if (t == 11 || (eEC_winter() && plain(t)) || (t != 8 && raining())) {
            pos = r.ahead(5.0f, 5.0f);
            // Kind 60 needs both winter and plain ground. Attribute 11, and rain on other ground,
            // give kind 59.
            const s32 kind = (t != 11 && eEC_winter() && plain(t)) ? 60 : 59;
            for (s32 i = 0; i < 5; i++) r.make(kind, pos, static_cast<s16>(i + row));
        } else if (t == 8) {
        } else {
            r.make(56, pos, f == 0 ? 5 : 6);
            r.make(1, pos, f == 0 ? 1 : 2);
        }
    }
    eEC_make_slot(47, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eTA_ct(eEC_Effect* e, Game* game, const void* ct_arg) {
    const Request r = request_of(e, game, angle_of(ct_arg));
    eEC_work<eDA_work>(e)->angle = r.angle;
    // The petals appear 30 ahead of the slot, though their colour is taken at the slot.
    petals(r, r.ahead(30.0f), 4, 3);
    e->timer = 0;
}

// ---------------------------------------------------------------- tumble

void tumble_fan(const Request& r, s32 kind) {
    for (s32 i = 0; i < 5; i++) {
        // Five directions spread evenly around the facing angle: i = 2 is straight ahead, and the
        // outer two lie 13470, about 74 degrees, to each side.
        const s16 a = static_cast<s16>(r.angle - 13470 + 6735 * i);
        if (kind == 56) {
            // Kind 56 starts all five from one point and differs by angle and index; kind 76 is
            // set out on an arc of radius 20.
            r.make_as(56, r.ahead(15.0f, 10.0f), a, r.attr, static_cast<s16>(i));
        } else {
            const xyz_t at = {r.pos.x + 20.0f * sin_s(a), r.pos.y + 10.0f, r.pos.z + 20.0f * cos_s(a)};
            r.make_as(76, at, a, 1, 0);
        }
    }
}
void ten_drops(const Request& r, s32 kind, const xyz_t& at) {
    // Each of the ten gets its own number, 9 down to 0, in arg_b.
    for (s16 b = 9; b >= 0; b--) r.make(kind, at, b);
}

void eTB_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() != nullptr) {
        const Request r = {pos, prio, angle, game, item, arg_a};
        const s32 t = arg_a;
        // Only arg_b 1 counts as big, while the attribute 9 case below takes any value other than
        // 0 as the larger tumble.
        const bool big = arg_b == 1;
        if (plain(t) && eEC_winter()) {
            if (big) ten_drops(r, 60, r.ahead(7.0f, 5.0f));
            else r.make(49, pos, arg_b);
        } else if (t == 8) {
        } else if (t == 9) {
            const s32 n = arg_b != 0 ? 7 : 3;
            const xyz_t at = r.ahead(15.0f);
            r.make(51, at, arg_b != 0 ? 2 : 1, n);
            if (eEC_winter()) r.make(52, at, 0, n);
        } else if (t == 11) {
            ten_drops(r, 59, {pos.x, pos.y + 5.0f, pos.z});
        } else if (t == 22) {
            // A small tumble on attribute 22 makes nothing, and the same holds for the remaining
            // ground below.
            if (big) tumble_fan(r, 76);
        } else if (big) {
            if (raining()) ten_drops(r, 59, {pos.x, pos.y + 5.0f, pos.z});
            else tumble_fan(r, 56);
        }
    }
    eEC_make_slot(53, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eTB_ct(eEC_Effect* e, Game* game, const void*) {
    // The slot was made without an angle, and petals does not use one, so 0 will do.
    const Request r = request_of(e, game, 0);
    petals(r, r.pos, 1, 3);
    e->timer = 0;
}

// ---------------------------------------------------------------- slide

void eSlip_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    if (eEC_clip() != nullptr) {
        // Raised before r is built, so the particles and the slot are both 2 higher.
        pos.y += 2.0f;
        const Request r = {pos, prio, angle, game, item, arg_a};
        const s32 t = arg_a;
        // Lets only multiples of four through, which thins out the trail. With the limits below,
        // counting up from 0 gives particles at 0, 4 and 8, and also at 12 on winter ground.
        const bool quiet = (arg_b & 3) != 0;
        if (t == 22) {
            if (!quiet && arg_b <= 9) r.make_as(76, r.ahead(-13.0f, 6.0f), angle, 2, 0);
        } else if (eEC_winter() && t >= 0 && t <= 2) {
            if (!quiet && arg_b <= 13) r.make(49, r.ahead(-10.0f, 5.0f), 0);
        } else if (t == 9) {
        } else if (!quiet && arg_b <= 9) {
            if (raining() || t == 11) r.make(5, r.ahead(-13.0f, 6.0f), 0);
            else r.make(1, {pos.x, pos.y + 7.0f, pos.z}, 8);
        }
    }
    eEC_make_slot(55, pos, nullptr, game, nullptr, item, prio, 0, 0);
}

// ---------------------------------------------------------------- pitfall

const s16 angle_tbl[3] = {0, 24576, -16384};

void eOA_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(97, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eOA_ct(eEC_Effect* e, Game*, const void*) { e->timer = 16; }
// Acts only when the timer is a multiple of 8. Multiples of 16 turn the three directions by half a
// circle, so 24576 becomes -8192 and -16384 wraps to 16384; the other burst uses the table as it
// stands.
void eOA_mv(eEC_Effect* e, Game* game) {
    if (e->timer % 8 != 0) return;
    const s16 turn = (e->timer % 16 == 0) ? static_cast<s16>(-32768) : 0;
    for (s16 a : angle_tbl)
        eEC_request(84, e->position, e->prio, static_cast<s16>(a + turn), game, e->item_name, e->arg_a, 7);
}

}  // namespace

EF_PROFILE(dash_asimoto, eDA_init, eDA_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(walk_asimoto, eWA_init, gone_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(wait_asimoto, eWait_init, gone_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(turn_asimoto, eTA_init, eTA_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(tumble, eTB_init, eTB_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(slip, eSlip_init, gone_ct, none_mv, none_dw, 65534, 255, 800.0f);
// The only one of these profiles with a move step that does anything, since its bursts are spread
// over time.
EF_PROFILE(otosiana, eOA_init, eOA_ct, eOA_mv, none_dw, 65534, 255, 800.0f);
