// The insect room on the actor fixture's play scene, for the room's tests and
// every insect kind's: the room's actor made from its real profile, a player
// actor (position, facing, speed, head and feet, the current player's
// record), the museum's display record set per insect, the clock, the camera
// state, the demo queue and the message window, recorders of the effects
// asked for through the effect clip and of the positional sounds, the
// scene's four reservable point lights, the debug registers and the real
// generator seeded per test.
//
//   class MyKind : public insect_room_rig::InsectRoom {};
//   TEST_F(MyKind, Something) {
//       show(28, 1);            // insect 28 donated by player 1
//       at_time(10 * 3600);     // 10:00
//       build();                // the room, as on entering it
//       frames(100);            // the room's move, 100 times
//       Museum_insect* r = insect(28);
//   }
#pragma once
#include "actor_fixture.h"
#include "museum_rig.h"
#include "actor/museum/ac_museum_insect.h"
#include "../insects/insect_rig.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_kankyo.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player_records/m_private.h"
#include "libcq/qrand.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

extern Actor* mPlib_fake_force_speak_actor;

namespace insect_room_rig {

using museum_rig::frame_now;
using museum_rig::Made;
using museum_rig::made;
using museum_rig::record_effect;

class InsectRoom : public actor_test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        add_profile(actor_test::FAKE_PLAYER, ACTOR_PART_PLAYER, 0x26000035, sizeof(Player_actor));
        row = actor_profile_187;
        row.bank = 0;
        actor_dlftbls[MUSEUM_INSECT_PROFILE].profile = &row;
        made.clear();
        frame_now = 0;
        std::memset(&effect_clip, 0, sizeof(effect_clip));
        effect_clip.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effect_clip;
        // The positional sounds are logged while the insect rig's fake is on.
        insect_rig::player_fake = insect_rig::PlayerFake{};
        insect_rig::player_fake.active = true;
        insect_rig::sounds.clear();
        saved_display = Save_Get(museum_display);
        std::memset(&Save_Get(museum_display), 0, sizeof(Museum_display));
        saved_time = common_data.time.now_sec;
        common_data.time.now_sec = 12 * 3600;
        std::memset(&priv, 0, sizeof(priv));
        common_data.now_private = &priv;
        new_Debug_mode();
        std::memset(debug_mode->r, 0, sizeof(debug_mode->r));
        play()->camera.main_index = 0;
        play()->camera.normal_state = 4096;
        play()->kankyo.shadow_alpha = 255;
        mDemo_Init(play());
        release_lights();
        player = make(actor_test::FAKE_PLAYER);
        place_player(280.0f, 700.0f, 0);  // beyond the terrarium's front
        sqrand(12345);
    }
    void TearDown() override {
        release_lights();
        mPlib_fake_force_speak_actor = nullptr;
        mDemo_Init(play());
        std::memset(debug_mode->r, 0, sizeof(debug_mode->r));
        insect_rig::player_fake = insect_rig::PlayerFake{};
        Save_Get(museum_display) = saved_display;
        common_data.time.now_sec = saved_time;
        common_data.now_private = nullptr;
        MI_Control_Actor = nullptr;
        PlayFixture::TearDown();
    }

    // ---- the world before the room is built ----
    // Display state of an insect as the card keeps it (a nibble an insect).
    static void show(s32 insect, s32 state) {
        u8* b = Save_Get(museum_display).insect;
        const s32 shift = (insect & 1) * 4;
        b[insect >> 1] = static_cast<u8>((b[insect >> 1] & ~(15 << shift)) | ((state & 15) << shift));
    }
    static void show_all(s32 state = 1) {
        for (s32 i = 0; i < MINSECT_NUM; i++) show(i, state);
    }
    static void at_time(s32 seconds) { common_data.time.now_sec = seconds; }
    static void reg(s32 n, s16 value) { debug_mode->r[n] = value; }

    // ---- the player ----
    void place_player(f32 x, f32 z, s16 facing, f32 y = 40.0f) {
        player->world.position = {x, y, z};
        player->world.angle.y = facing;
        player->shape_info.rot.y = facing;
        // The head joint, and the feel joint (where the marks over the
        // head appear) above it: an upright player.
        player_actor()->head_pos = {x, y + 30.0f, z};
        player_actor()->feel_pos = {x, y + 40.0f, z};
    }
    void player_speed(f32 speed) { player->speed = speed; }
    Player_actor* player_actor() { return reinterpret_cast<Player_actor*>(player); }

    // ---- the room ----
    Museum_insect_actor* build() {
        room = reinterpret_cast<Museum_insect_actor*>(make(MUSEUM_INSECT_PROFILE));
        return room;
    }
    void frame() {
        frame_now++;
        play()->frame_counter++;
        Museum_Insect_Actor_move(&room->actor, play());
    }
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) frame();
    }
    // The room's draw into fresh display lists.
    void draw() {
        mark(gfx_buf_opaque(play()->game.graph));
        mark(gfx_buf_translucent(play()->game.graph));
        mark(gfx_buf_shadow(play()->game.graph));
        Museum_Insect_Actor_draw(&room->actor, play());
    }
    Museum_insect* insect(s32 i) { return &room->insect[i]; }
    // One insect set up alone as the room's construction sets it up, on a
    // room already built.
    Museum_insect* lone(s32 i) {
        Museum_insect* r = &room->insect[i];
        std::memset(r, 0, sizeof(*r));
        r->light = -1;
        r->flags = MINSECT_FLAG_PRESENT;
        r->type = i;
        r->scale = minsect_scale_tbl[i];
        set_relax_active_time(r, play());
        if (minsect_proc_tbl[i].ct != nullptr) minsect_proc_tbl[i].ct(r, play());
        return r;
    }
    // One kind's move alone.
    void step(Museum_insect* r) {
        frame_now++;
        play()->frame_counter++;
        if (minsect_proc_tbl[r->type].mv != nullptr) minsect_proc_tbl[r->type].mv(r, play());
    }

    // ---- what the room asked for ----
    static std::vector<insect_rig::Sound>& sounds() { return insect_rig::sounds; }
    static s32 sounds_of(u16 number) {
        s32 n = 0;
        for (const insect_rig::Sound& s : insect_rig::sounds) n += s.number == number ? 1 : 0;
        return n;
    }
    static s32 effects_of(s32 kind) {
        s32 n = 0;
        for (const Made& m : made) n += m.kind == kind ? 1 : 0;
        return n;
    }
    // How many of the scene's four reservable point lights are free.
    s32 free_lights() {
        s32 got[4], n = 0;
        const xyz_t at{0, 0, 0};
        for (;;) {
            const s32 s = mEnv_ReservePointLight(play(), &at, 0, 0, 0, 0);
            if (s < 0) break;
            got[n++] = s;
            if (n == 4) break;
        }
        for (s32 k = 0; k < n; k++) mEnv_CancelReservedPointLight(got[k], play());
        return n;
    }
    void release_lights() {
        for (s32 s = 0; s < 4; s++) mEnv_CancelReservedPointLight(s, play());
    }
    // Commands appended to a display list by the last draw.
    static std::vector<Gfx> commands(THA_GA* list, Gfx* from) {
        std::vector<Gfx> out;
        for (Gfx* g = from; g < THA_GA_getHeadPtr(list); g++) out.push_back(*g);
        return out;
    }
    std::vector<Gfx> opaque() { return commands(gfx_buf_opaque(play()->game.graph), start[0]); }
    std::vector<Gfx> translucent() { return commands(gfx_buf_translucent(play()->game.graph), start[1]); }
    std::vector<Gfx> shadow() { return commands(gfx_buf_shadow(play()->game.graph), start[2]); }
    // Calls of one display list in a list of commands.
    static s32 calls_of(const std::vector<Gfx>& list, const void* dl) {
        s32 n = 0;
        for (const Gfx& g : list) n += (static_cast<u32>(g.w0) == 0xDE000000u && g.w1 == gfx_addr(dl)) ? 1 : 0;
        return n;
    }
    // Message window at a continue code with a choice taken.
    static Msg_window* win() { return mMsg_Get_base_window_p(); }
    static void at_continue(s32 choice) {
        win()->main_index = 2;
        win()->at_continue = 1;
        win()->continue_msg_num = -1;
        win()->lock_continue = 1;
        win()->cancel_normal_continue = 0;
        win()->force_next = 0;
        mChoice_Get_base_window_p()->chose_num = choice;
    }
    // A press of the talk button this frame at a sign, the demo queue run.
    void press_talk() {
        mPlib_fake_force_speak_actor = &room->actor;
        play()->game.pads[0].pressed.button = 0x8000;
        Museum_Insect_Talk_process(room, play());
        mDemo_frame(play());
        play()->game.pads[0].pressed.button = 0;
    }
    // Every record's position and work values are numbers.
    bool all_finite() const {
        for (const Museum_insect& r : room->insect) {
            if (!std::isfinite(r.position.x) || !std::isfinite(r.position.y) || !std::isfinite(r.position.z)) return false;
            if (!std::isfinite(r.speed) || !std::isfinite(r.frame)) return false;
            for (f32 f : r.fwork) {
                if (!std::isfinite(f)) return false;
            }
        }
        return true;
    }

    Actor_profile row{};
    Effect_clip effect_clip{};
    Museum_display saved_display{};
    s32 saved_time = 0;
    Private_info priv{};
    Actor* player = nullptr;
    Museum_insect_actor* room = nullptr;
    Gfx* start[3] = {};

private:
    void mark(THA_GA* list) {
        const s32 k = list == gfx_buf_opaque(play()->game.graph) ? 0 : list == gfx_buf_translucent(play()->game.graph) ? 1 : 2;
        start[k] = THA_GA_getHeadPtr(list);
    }
};

}  // namespace insect_room_rig
