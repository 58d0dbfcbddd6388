// The hand-over item: who may start, take over and steer a hand-over, the
// animation of every mode against an independent transcription, the sound
// and the present's opening, the vanishing that ends a hand-over, and the
// drawing in the holder's hand.
#include "actor_fixture.h"
#include "pi_test.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actor/field_actors/ac_uki.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "sound/s_audio.h"

#include <cmath>
#include <fstream>
#include <sstream>

using namespace actor_test;

namespace {

// One recorded trigger of the item's sound. The position is copied out of the caller's pointer, so
// the record stays valid after the call returns.
struct Sound {
    u16 num;
    xyz_t pos;
};
std::vector<Sound> g_sounds;
void record_sound(u16 num, const xyz_t* pos) { g_sounds.push_back({num, *pos}); }

struct Effect {
    s32 kind;
    xyz_t pos;
    s16 angle;
    s16 arg0;
};
std::vector<Effect> g_effects;
// Takes the place of the clip's effect maker. It draws nothing and keeps just the arguments the
// tests compare; the unnamed parameters are dropped.
void record_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16, s16 arg0, s16) {
    g_effects.push_back({kind, pos, angle, arg0});
}

// Bench for the hand-over tests: a player, two villagers and the item actor whose clip they drive.
// npc_ talks with the player, while other_ stays outside the talk so that a stranger can try to
// take the item.
class HandOver : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_sounds.clear();
        g_effects.clear();
        // The sound trigger and the effect clip are replaced before any actor is made, so every
        // sound or effect from the first move onwards lands in the lists cleared above.
        aHOI_sound_trg = record_sound;
        effects_ = {};
        effects_.effect_make_proc = record_effect;
        CLIP(CLIP_EFFECT) = &effects_;
        Save_Get(scene_no) = 7;
        mDemo_Init(play());
        player_ = make(FAKE_PLAYER);
        npc_ = make(FAKE_NPC);
        other_ = make(FAKE_NPC);
        // The clip is fetched after this line because making the item actor is what registers it;
        // in a bench without the actor the lookup would have nothing to return.
        item_ = reinterpret_cast<HandOverItem_actor*>(make(HANDOVER_ITEM_PROFILE));
        ASSERT_NE(item_, nullptr);
        clip_ = static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM));
        ASSERT_NE(clip_, nullptr);
        // The message window outlives a single test, so its lock is released here. Without that, a
        // lock left by an earlier hand-over would spoil the tests that expect 0 before a birth.
        mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
    }
    void TearDown() override {
        // The talk is ended only if talk() got as far as starting one, and the demo frame after it
        // lets the end take effect before the actors go. The sound pointer is global and has to be
        // put back for later tests.
        if (talking_) mDemo_End(npc_);
        mDemo_frame(play());
        aHOI_sound_trg = sAdo_OngenTrgStart;
        PlayFixture::TearDown();
    }
    // A talk of the villager with the player.
    void talk() {
        ASSERT_EQ(mDemo_Request(mDemo_TYPE_REPORT, npc_, nullptr), 1);
        // The request alone starts nothing: this frame turns it into a running talk. Only then do
        // the talk actors exist, and birth_proc needs them to find the partner.
        mDemo_frame(play());
        Actor *speaker = nullptr, *listener = nullptr;
        ASSERT_EQ(mDemo_Get_Talk_Actors(&speaker, &listener), 1);
        ASSERT_EQ(speaker, npc_);
        ASSERT_EQ(listener, player_);
        talking_ = true;
    }
    // Runs the item's own move n times. A move advances the animation by half a frame, so 78 moves
    // make 39 frames.
    void move(s32 n = 1) {
        for (s32 i = 0; i < n; i++) item_->actor.move(&item_->actor, play());
    }
    u8 locked() { return mMsg_Get_base_window_p()->lock_continue; }

    Effect_clip effects_{};
    Actor* player_ = nullptr;
    Actor* npc_ = nullptr;
    Actor* other_ = nullptr;
    HandOverItem_actor* item_ = nullptr;
    HandOverItem_clip* clip_ = nullptr;
    bool talking_ = false;
};

TEST_F(HandOver, BirthOnlyInATalkWithNothingInHand) {
    // A refused birth must leave no trace: the holder stays null and the message lock stays open,
    // or the talk would wait for an item that never comes.
    EXPECT_EQ(clip_->birth_proc(0x2100, 7, 0, npc_), nullptr) << "no talk runs";
    EXPECT_EQ(clip_->holder, nullptr);
    EXPECT_EQ(locked(), 0);
    talk();
    // The partner is the other one of the talk, whichever side holds.
    ASSERT_EQ(clip_->birth_proc(0x2100, 5, 2, player_), &item_->actor);
    EXPECT_EQ(clip_->holder, player_);
    EXPECT_EQ(clip_->partner, npc_);
    EXPECT_EQ(clip_->item, 0x2100);
    EXPECT_EQ(clip_->wrapping, 2);
    EXPECT_EQ(locked(), 1) << "the talk waits for the item";
    EXPECT_EQ(clip_->birth_proc(0x2200, 6, 0, npc_), nullptr) << "one hand-over at a time";
    EXPECT_EQ(clip_->holder, player_);
    EXPECT_EQ(clip_->item, 0x2100);
    EXPECT_EQ(clip_->target_reaction, 5);
    // Clearing the holder is enough to free the clip for the next birth. The tests use this
    // shortcut in place of playing a hand-over to its end.
    clip_->holder = nullptr;
    ASSERT_EQ(clip_->birth_proc(0x2100, 7, 0, npc_), &item_->actor);
    EXPECT_EQ(clip_->partner, player_);

    // Reactions other than eat, change, put away, estimate and the second
    // change are stored as put away.
    for (s32 reaction = -1; reaction <= 16; reaction++) {
        clip_->holder = nullptr;
        ASSERT_NE(clip_->birth_proc(0x2100, reaction, 0, npc_), nullptr);
        const bool kept = (reaction >= 5 && reaction <= 8) || reaction == 14;
        EXPECT_EQ(clip_->target_reaction, kept ? reaction : 7) << reaction;
    }
}

TEST_F(HandOver, OnlyThePartnerTakesAndOnlyWhenOffered) {
    talk();
    // Tries every mode with every taker. The mode is written straight into the clip, so modes a
    // holder would reach only by playing are covered too. A take succeeds for the player in mode 2
    // or 10, swaps holder and partner and sets mode 3; a refusal must change none of the three
    // fields.
    for (s32 mode = 0; mode < aHOI_REQUEST_NUM; mode++) {
        for (Actor* taker : {player_, npc_, other_}) {
            clip_->holder = nullptr;
            ASSERT_NE(clip_->birth_proc(0x2100, 7, 0, npc_), nullptr);
            clip_->request_mode = static_cast<u8>(mode);
            const bool ok = taker == player_ && (mode == 2 || mode == 10);
            EXPECT_EQ(clip_->chg_master_proc(taker), ok ? &item_->actor : nullptr) << mode;
            EXPECT_EQ(clip_->holder, ok ? player_ : npc_) << mode;
            EXPECT_EQ(clip_->partner, ok ? npc_ : player_) << mode;
            EXPECT_EQ(clip_->request_mode, ok ? 3 : mode) << mode;
        }
    }
    // Only the holder sets a mode, and only one the animations know.
    clip_->request_mode = 0;
    // The player is the partner here, so the request is refused even though 2 is a valid mode. The
    // villager may set 14 but neither 15 nor -1, and a refused value leaves the 14 in place.
    EXPECT_EQ(clip_->chg_request_mode_proc(player_, 2), 0);
    EXPECT_EQ(clip_->chg_request_mode_proc(npc_, 14), 1);
    EXPECT_EQ(clip_->request_mode, 14);
    EXPECT_EQ(clip_->chg_request_mode_proc(npc_, 15), 0);
    EXPECT_EQ(clip_->chg_request_mode_proc(npc_, -1), 0);
    EXPECT_EQ(clip_->request_mode, 14);
    clip_->holder = nullptr;
    // A null actor equals the cleared holder, so comparing the two alone would let this request
    // through; the clip has to check for a missing holder as well.
    EXPECT_EQ(clip_->chg_request_mode_proc(nullptr, 1), 0) << "no hand-over: nobody steers";
}

TEST_F(HandOver, AnimationsFollowTheirKeys) {
    pi_test::ScratchDir dir;
    const std::string out = dir.file("handover.txt");
    // The tool writes one line per sampled frame: type, mode, frame, end frame, the three offsets
    // and the scale. The loop below evaluates the same point in the game code and compares.
    ASSERT_EQ(pi_test::run_tool("handover_oracle.py", {out}), 0);
    std::ifstream in(out);
    std::string line;
    s32 lines = 0;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        s32 type, mode, end;
        double frame, x, y, z, scale;
        ls >> type >> mode >> frame >> end >> x >> y >> z >> scale;
        SCOPED_TRACE(line);
        // The end frame is a whole number and is compared exactly. Offsets and scale are computed
        // in single precision against decimal text, hence the small tolerances.
        EXPECT_EQ(aHOI_end_frame(type, mode), static_cast<f32>(end));
        xyz_t o;
        aHOI_calc_trans(type, mode, static_cast<f32>(frame), &o);
        EXPECT_NEAR(o.x, x, 1e-5);
        EXPECT_NEAR(o.y, y, 1e-5);
        EXPECT_NEAR(o.z, z, 1e-5);
        EXPECT_NEAR(aHOI_calc_scale(type, mode, static_cast<f32>(frame)), scale, 1e-6);
        lines++;
    }
    // An empty or cut-off file would let the loop pass without checking anything, so more than 135
    // lines are demanded: over three frames on average for 3 types of 15 modes.
    EXPECT_GT(lines, 3 * 15 * 3);
}

TEST_F(HandOver, ItemTypes) {
    // The cases sit on the edges of the ranges. 0x2512 is ordinary and 0x2513 a letter; 0x2300 and
    // 0x23FF are fish while 0x2200 and 0x2400 are not. Scene 14 turns 0x2100 into a letter
    // whatever its number says.
    struct Case {
        u16 item;
        s32 scene, type;
    } cases[] = {
        {0x2513, 7, aHOI_TYPE_LETTER}, {0x2100, 14, aHOI_TYPE_LETTER}, {0x2300, 7, aHOI_TYPE_FISH},
        {0x23FF, 7, aHOI_TYPE_FISH},   {0x2200, 7, aHOI_TYPE_ORDINARY}, {0x2400, 7, aHOI_TYPE_ORDINARY},
        {0x1300, 7, aHOI_TYPE_ORDINARY}, {0x2512, 7, aHOI_TYPE_ORDINARY},
    };
    for (const Case& c : cases) {
        Save_Get(scene_no) = c.scene;
        EXPECT_EQ(aHOI_get_item_type(c.item), c.type) << std::hex << c.item << " in " << std::dec << c.scene;
    }
}

// A villager gives the player an item; the player takes it and puts it away.
TEST_F(HandOver, GiveTakePutAway) {
    talk();
    ASSERT_NE(clip_->birth_proc(0x2100, 7, 0, npc_), nullptr);
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 1), 1);
    // The sound plays once, on the move that takes the frame past 24.
    for (s32 m = 1; m <= 78; m++) {
        move();
        // The count is checked after each move, so a sound that comes early fails as surely as one
        // that repeats during the remaining 28 moves.
        EXPECT_EQ(g_sounds.size(), m < 50 ? 0u : 1u) << "move " << m;
    }
    ASSERT_EQ(g_sounds.size(), 1u);
    EXPECT_EQ(g_sounds[0].num, 86);
    EXPECT_EQ(item_->mode, 1);
    EXPECT_EQ(item_->frame, 39.0f);
    EXPECT_EQ(item_->scale, 1.0f);
    EXPECT_EQ(item_->draw_no, mNT_get_itemTableNo(0x2100));

    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 2), 1);
    // 40 moves would make 20 frames, three more than this mode has, so the frame has to stop at 17
    // and stay there until somebody takes the item.
    move(40);
    EXPECT_EQ(item_->frame, 17.0f) << "the wait holds at its end";
    EXPECT_EQ(clip_->holder, npc_) << "a scale of 1 never vanishes";
    ASSERT_EQ(clip_->chg_master_proc(player_), &item_->actor);
    move();
    EXPECT_EQ(item_->mode, 3);
    // Taking the item set mode 3 in the clip. The actor picks that up on its next move, restarts
    // the animation at 0 and advances it by half a frame at once.
    EXPECT_EQ(item_->frame, 0.5f);
    ASSERT_EQ(clip_->chg_request_mode_proc(player_, 4), 1);
    move();
    EXPECT_EQ(item_->chasing, 1);
    ASSERT_EQ(clip_->target_reaction, 7);
    // The reaction stored at birth is itself the number of the mode that finishes the hand-over,
    // which is why 7 is requested here.
    ASSERT_EQ(clip_->chg_request_mode_proc(player_, 7), 1);
    // Put away: the scale falls to 0 at key 13, the item vanishes at the end frame 31.
    move(61);
    EXPECT_EQ(clip_->holder, player_) << "frame 30.5: not yet at the end";
    EXPECT_EQ(locked(), 1);
    // The 62nd move brings the frame to 31. Both conditions now hold, a scale of 0 and the end
    // frame, so the item lets go of the clip, resets its own mode and model and unlocks the
    // message.
    move();
    EXPECT_EQ(clip_->holder, nullptr);
    EXPECT_EQ(clip_->request_mode, 0);
    EXPECT_EQ(item_->mode, 0);
    EXPECT_EQ(item_->draw_no, 0);
    EXPECT_EQ(locked(), 0) << "the talk goes on";
    EXPECT_EQ(g_sounds.size(), 1u) << "no other mode plays the sound";

    // A new transfer plays it again.
    ASSERT_NE(clip_->birth_proc(0x2100, 7, 0, npc_), nullptr);
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 1), 1);
    move(60);
    EXPECT_EQ(g_sounds.size(), 2u);
}

TEST_F(HandOver, PresentOpens) {
    talk();
    ASSERT_NE(clip_->birth_proc(0x2100, 6, aHOI_WRAP_PRESENT, npc_), nullptr);
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 1), 1);
    move();
    EXPECT_EQ(item_->draw_no, 14) << "the wrapped present's model";
    EXPECT_EQ(item_->item_type, aHOI_TYPE_ORDINARY);
    // Distinct values are planted in the actor so that the effect below can be shown to start from
    // the item's own place and heading and not from the holder's.
    item_->actor.world.position = {10.0f, 20.0f, 30.0f};
    item_->actor.world.angle.y = 0x1234;
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 12), 1);
    move();
    // Entering mode 12 does everything on its first move: one effect is made, the wrapping is
    // cleared, and the model changes from the parcel to the item inside.
    ASSERT_EQ(g_effects.size(), 1u);
    EXPECT_EQ(g_effects[0].kind, 131);
    EXPECT_EQ(g_effects[0].pos.x, 10.0f);
    EXPECT_EQ(g_effects[0].pos.z, 30.0f);
    EXPECT_EQ(g_effects[0].angle, 0x1234);
    EXPECT_EQ(g_effects[0].arg0, 1);
    EXPECT_EQ(clip_->wrapping, 0);
    EXPECT_EQ(item_->draw_no, mNT_get_itemTableNo(0x2100)) << "the real item shows";
    // The bounce, frame by frame from the entry (frame 0.5 after this move).
    const std::pair<f32, f32> bounce[] = {{15, 0}, {18, 1.2f}, {21, 0.92f}, {24, 1.1f}, {27, 0.96f}, {31, 1}, {33, 1}};
    // Steps of half a frame are exact in floating point, so the moves land on each listed frame
    // precisely. From 0.5 it takes 29 moves to reach 15, where the scale is 0, and the scale then
    // swings around 1 until it settles.
    for (const auto& [frame, scale] : bounce) {
        while (item_->frame < frame) move();
        EXPECT_FLOAT_EQ(item_->scale, scale) << frame;
    }
    // The count is still one after the whole bounce, so the effect belongs to entering the mode
    // and not to its frames. The scale ends at 1, so the holder keeps the item.
    EXPECT_EQ(g_effects.size(), 1u);
    EXPECT_EQ(clip_->holder, npc_);
}

TEST_F(HandOver, LetterSetGrowsToTheCounter) {
    // The scene is set before the birth because the item's type depends on it: the same 0x2100
    // counts as ordinary in the other tests, which run in scene 7.
    Save_Get(scene_no) = 14;
    talk();
    ASSERT_NE(clip_->birth_proc(0x2100, 7, 0, player_), nullptr);
    ASSERT_EQ(clip_->chg_request_mode_proc(player_, 1), 1);
    move(76);
    EXPECT_EQ(item_->item_type, aHOI_TYPE_LETTER);
    EXPECT_EQ(item_->frame, 38.0f);
    EXPECT_EQ(item_->scale, 1.0f);
    EXPECT_EQ(item_->offset.x, 24.0f);
    EXPECT_EQ(item_->offset.y, -3.0f);
    EXPECT_EQ(item_->offset.z, 2.5f);
}

// Searches the opaque display list from start up to the buffer's current head for a command with
// 0xDE000000 in the low half of w0 and the given address in w1. The caller must take start before
// drawing; null means the model was not emitted.
Gfx* emitted_from(Gfx* start, Game_play* play, u64 w1) {
    Gfx* end = reinterpret_cast<Gfx*>(gfx_buf_opaque(play->game.graph)->tha.head);
    for (Gfx* g = start; g < end; g++) {
        if (static_cast<u32>(g->w0) == 0xDE000000u && g->w1 == w1) return g;
    }
    return nullptr;
}

TEST_F(HandOver, DrawnInTheHoldersHand) {
    talk();
    ASSERT_NE(clip_->birth_proc(0x2100, 7, 0, npc_), nullptr);
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 1), 1);
    move(78);
    const u8 model = item_->draw_no;
    ASSERT_GT(model, 0);
    npc_->shape_info.rot.y = 0x4000;  // no turn of the offset
    // Draws once and tells whether the item's model was emitted. With hand set, it first supplies
    // a hand matrix that only moves, to (100, 50, -20), as the holder would. Either way the draw
    // must use up the flag and clear the matrix.
    auto draw = [&](bool hand) {
        if (hand) {
            MtxF_clear(&item_->hand_mtx);
            item_->hand_mtx.mf[3][0] = 100.0f;
            item_->hand_mtx.mf[3][1] = 50.0f;
            item_->hand_mtx.mf[3][2] = -20.0f;
            item_->hand_mtx_set = 1;
        }
        Gfx* start = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
        item_->actor.draw(&item_->actor, play());
        EXPECT_EQ(item_->hand_mtx_set, 0) << "the holder sets it again every frame";
        EXPECT_EQ(item_->hand_mtx.mf[3][0], 0.0f);
        return emitted_from(start, play(), gfx_addr(vtx_DL_table[model])) != nullptr;
    };
    EXPECT_TRUE(draw(true));
    // The offset is the position less the hand: 114 - 100 = 14, 40.5 - 50 = -9.5 and -14 + 20 = 6.
    EXPECT_EQ(item_->actor.world.position.x, 114.0f);
    EXPECT_EQ(item_->actor.world.position.y, 40.5f);
    EXPECT_EQ(item_->actor.world.position.z, -14.0f);
    // The holder turned a quarter: the offset turns with it.
    npc_->shape_info.rot.y = static_cast<s16>(0x8000);
    EXPECT_TRUE(draw(true));
    // After the quarter turn the offset (14, 6) in x and z becomes (6, -14), which gives 100 + 6 =
    // 106 and -20 - 14 = -34. The height is not affected.
    EXPECT_NEAR(item_->actor.world.position.x, 106.0f, 1e-3);
    EXPECT_NEAR(item_->actor.world.position.z, -34.0f, 1e-3);
    EXPECT_FALSE(draw(false)) << "transfer without the hand: hidden";
    // Mode 2 differs from the transfer when no hand matrix arrives: the item is still drawn, at
    // the place the last matrix gave it.
    ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 2), 1);
    move();
    EXPECT_TRUE(draw(false)) << "held out: hangs where it was";
    EXPECT_NEAR(item_->actor.world.position.x, 106.0f, 1e-3);
    clip_->holder = nullptr;
    EXPECT_FALSE(draw(true)) << "no hand-over";
}

TEST_F(HandOver, FishModelsByLowByte) {
    static Gfx fish_model[2];
    Gfx* const saved = aGYO_displayList[5];
    // Row 5 is replaced by a local list so that 0x2305, whose low byte is 5, has a known address
    // to look for. The list is never run, and the table is shared, so the saved entry goes back at
    // the end.
    aGYO_displayList[5] = fish_model;
    talk();
    for (u16 item : {0x2305, 0x23FF, 0x2335}) {
        SCOPED_TRACE(item);
        clip_->holder = nullptr;
        ASSERT_NE(clip_->birth_proc(item, 7, 0, npc_), nullptr);
        ASSERT_EQ(clip_->chg_request_mode_proc(npc_, 1), 1);
        move(78);
        ASSERT_EQ(item_->item_type, aHOI_TYPE_FISH);
        item_->draw_no = 8;  // whatever model row the item table gives a fish number
        item_->hand_mtx_set = 1;
        Gfx* start = reinterpret_cast<Gfx*>(gfx_buf_opaque(play()->game.graph)->tha.head);
        item_->actor.draw(&item_->actor, play());
        // A low byte past the fish models draws nothing rather than reading past them.
        EXPECT_EQ(emitted_from(start, play(), gfx_addr(fish_model)) != nullptr, item == 0x2305);
        EXPECT_EQ(item_->fish_model, item & 0xFF);
        // The low byte is latched even when it is out of range, as 255 is for 0x23FF. The range
        // has to be checked when drawing, not when latching.
        EXPECT_EQ(item_->fish_model_latched, 1);
        // Hidden for a frame: the next fish latches its own model.
        clip_->holder = nullptr;
        item_->actor.draw(&item_->actor, play());
        EXPECT_EQ(item_->fish_model_latched, 0);
        // Returning the clip to mode 0 and moving once makes the actor leave the transfer, so the
        // next fish enters mode 1 afresh.
        clip_->request_mode = 0;
        move();
    }
    aGYO_displayList[5] = saved;
}

TEST_F(HandOver, ASecondActorLeavesTheClipAlone) {
    Actor* second = make(HANDOVER_ITEM_PROFILE);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CLIP(CLIP_HAND_OVER_ITEM), clip_);
    EXPECT_EQ(clip_->item_actor, &item_->actor);
    talk();
    EXPECT_EQ(clip_->birth_proc(0x2100, 7, 0, npc_), &item_->actor);
    // The second actor is deleted first, while the first still owns the clip. Only the owner may
    // clear the clip pointer, or a stray actor would break a hand-over in progress.
    Actor_info_delete(info(), second, play());
    EXPECT_EQ(CLIP(CLIP_HAND_OVER_ITEM), clip_) << "the second one going takes nothing";
    Actor_info_delete(info(), &item_->actor, play());
    EXPECT_EQ(CLIP(CLIP_HAND_OVER_ITEM), nullptr);
}

}  // namespace
