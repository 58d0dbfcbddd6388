// A rig for the furniture kinds' behaviours: a room with the kinds bound,
// pieces made by hand and stepped through their callbacks, synthetic
// skeletons of a chosen frame count, and recorders for the sounds, system
// sounds, instrument melodies, rhythm voices and room insects the kinds ask
// for, with a scripted rhythm counter and insect chirps.
#pragma once
#include "room_fixture.h"
#include "disc_block.h"
#include "actor/furniture/ac_ftr_kinds.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <cstring>
#include <set>
#include <vector>

namespace room_test {

// A chain of `count` joints, each with its own list, and a still animation
// whose last frame is `frames`, their tables where the disc's would lie.
struct KindSkeleton {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* animation;
    pi_test::DiscArray<cKF_Joint_R> joints{4};
    pi_test::DiscArray<Gfx> lists{4};
    pi_test::DiscArray<u8> flags{4};
    pi_test::DiscArray<s16> values{3 + 3 * 4};
    KindSkeleton(cKF_Skeleton_R* s, cKF_Animation_R* a, s16 frames, u8 count = 2) : skeleton(s), animation(a) {
        for (u8 i = 0; i < count; i++) {
            lists[i] = {static_cast<u64>(0xDF000000u), 0};
            joints[i] = {&lists[i], (u8)(i + 1 < count ? 1 : 0), 0, {0, (s16)(i == 0 ? 0 : 10), 0}};
        }
        *s = {count, count, joints};
        *a = {flags, nullptr, nullptr, values, 0, frames};
    }
    KindSkeleton(const KindSkeleton&) = delete;
    KindSkeleton& operator=(const KindSkeleton&) = delete;
    ~KindSkeleton() {
        *skeleton = {};
        *animation = {};
    }
};

struct KindCall {
    std::string what;
    s32 id;
    s32 a;
    s32 b;
    bool operator==(const KindCall& o) const { return what == o.what && id == o.id && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const KindCall& c) {
    return os << "{" << c.what << " " << c.id << " " << c.a << " " << c.b << "}";
}

struct KindSoundScript {
    std::vector<KindCall> calls;
    std::vector<u16> sys;
    std::map<s32, f32> counter;      // by identity; -2.0 for none
    std::map<s32, s32> delay;        // by identity; 255 for none
    std::set<s32> chirp;             // identities whose chirp starts in this call
};
inline KindSoundScript& kind_script() {
    static KindSoundScript s;
    return s;
}

inline void kind_inst(s32 id, u8 instrument, u8* melody, const xyz_t*) {
    kind_script().calls.push_back({"inst", id, instrument, melody != nullptr ? melody[0] : -1});
}
inline void kind_inst_pos(s32 id, const xyz_t*) { kind_script().calls.push_back({"inst_pos", id, 0, 0}); }
inline void kind_rhythm_start(s32 id, s8 voice, s8 step) { kind_script().calls.push_back({"start", id, voice, step}); }
inline void kind_rhythm_stop(s32 id) { kind_script().calls.push_back({"stop", id, 0, 0}); }
inline void kind_rhythm_pos(s32 id, u8 voice, const xyz_t*) { kind_script().calls.push_back({"pos", id, voice, 0}); }
inline f32 kind_counter(s32 id) {
    auto it = kind_script().counter.find(id);
    return it == kind_script().counter.end() ? -2.0f : it->second;
}
inline s32 kind_delay(s32 id) {
    auto it = kind_script().delay.find(id);
    return it == kind_script().delay.end() ? 255 : it->second;
}
inline s32 kind_insect(s32 id, u8 insect, const xyz_t*) {
    const s32 started = kind_script().chirp.count(id) ? 1 : 0;
    kind_script().calls.push_back({"insect", id, insect, started});
    return started;
}
inline void kind_sys(u16 num) { kind_script().sys.push_back(num); }

class KindRig : public RoomFixture {
protected:
    void SetUp() override {
        RoomFixture::SetUp();
        aMR_BindFurnitureKinds();
        kind_script() = {};
        aMR_kind_sound = {kind_inst,  kind_inst_pos, kind_rhythm_start, kind_rhythm_stop,
                          kind_rhythm_pos, kind_counter, kind_delay, kind_insect};
        aMR_sys_sound = kind_sys;
        make_room();
    }
    void TearDown() override {
        aMR_kind_sound = aMR_kind_sound_game;
        aMR_sys_sound = sAdo_SysTrgStart;
        std::memset(aMR_profile_part_table, 0, sizeof(aMR_profile_part_table));
        RoomFixture::TearDown();
    }
    const Ftr_func* func(u16 index) { return aMR_profile_part_table[index].func; }
    Ftr_record piece(u16 index, u8 switch_on = 0) {
        Ftr_record r{};
        r.name = index;
        r.made = 1;
        r.switch_on = switch_on;
        r.wobblet_step = 255;
        r.scale = {1.0f, 1.0f, 1.0f};
        r.position = {100.0f, 0.0f, 140.0f};
        return r;
    }
    void ct(Ftr_record* p) {
        if (func(p->name)->ct != nullptr) func(p->name)->ct(p, bank_);
    }
    void mv(Ftr_record* p) { func(p->name)->mv(p, room_actor_, play(), bank_); }
    void dt(Ftr_record* p) {
        if (func(p->name)->dt != nullptr) func(p->name)->dt(p, bank_);
    }
    // One frame of the manager's view of a piece: its callback, then the
    // one-frame switch signal cleared.
    void step(Ftr_record* p) {
        mv(p);
        p->switch_changed = 0;
    }
    void touch(Ftr_record* p) {
        p->switch_on = (u8)(p->switch_on ? 0 : 1);
        p->switch_changed = 1;
        step(p);
    }
    std::vector<u16> sound_nums() {
        std::vector<u16> out;
        for (const Sound& s : sounds()) out.push_back(s.num);
        return out;
    }
    std::vector<s32> effect_kinds() {
        std::vector<s32> out;
        for (const Effect& e : effects()) out.push_back(e.kind);
        return out;
    }
    void clear_records() {
        sounds().clear();
        effects().clear();
        kind_script().calls.clear();
        kind_script().sys.clear();
    }
    static s32 key(const Ftr_record* p) { return aMR_KindSoundKey(p); }
    THA_GA* opa() { return gfx_buf_opaque(play()->game.graph); }

    u8 bank_[aMR_BANK_SIZE] = {};
};

}  // namespace room_test
