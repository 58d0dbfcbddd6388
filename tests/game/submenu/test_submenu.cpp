// The submenu manager: which buttons and requests open which kind, the frames
// of opening and closing, the menu buttons with repeat, the window slides and
// the chain of open menus (with stand-in programs put into the table).
#include "menu_bench.h"

#include "submenu/m_editor_ovl.h"
#include "submenu/m_submenu_programs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

using menu_bench::MenuBench;

namespace {

// Gives each test a newly opened bench. Some tests call the manager's functions directly to check
// one decision; others run whole frames to check its timing.
class Submenu_ : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }

    // Sets just one hindrance, by the id in the test's table. Several of them live in common_data
    // or the play, which mSM_submenu_ct does not put back, so the caller resets them before each
    // use.
    void apply_hold(s32 id) {
        switch (id) {
            case 0: submenu()->open_lock = 1; break;
            case 1: submenu()->reopen_wait = 1; break;
            case 2: common_data.reset_scold_flag = 1; break;
            case 3: rec().able_submenu = 0; break;
            case 4: play()->change_request = 1; break;
            case 5: play()->wipe_state = 1; break;
            case 6: submenu()->move_step = mSM_MOVE_PLAY; break;
            case 7: common_data.map_owned = 0; break;
            case 8: Save_Set(scene_no, 47); break;
            default: Save_Set(scene_no, 48); break;
        }
    }

    // Frames until the kind on top is built (the frame it happens on is
    // counted from 0); -1 when it never is.
    s32 frames_until_built(s32 kind, s32 limit = 10) {
        for (s32 i = 0; i < limit; i++) {
            frame();
            if (submenu()->current_menu_kind == kind) return i;
        }
        return -1;
    }
};

// ---- opening from the buttons ----
struct OpenCase {
    // Inputs and expected request for one press; an expect_kind of 0 means nothing opens, and
    // expect_param1 is then not looked at.
    const char* what;
    u16 pressed;
    s32 a_pressed;
    u16 forward_item;  // what A is pressed at
    u16 facing;
    s32 expect_kind;
    s32 expect_param1;
};

// Each case calls mSM_submenu_ctrl once and runs no frame, so what is checked is the request alone
// and not the building of the menu.
TEST_F(Submenu_, ButtonsOpenTheirKindsAndOnlyThose) {
    const OpenCase cases[] = {
        {"start", BUTTON_START, 0, 0, 0, 1, 0},
        {"Y", BUTTON_Y, 0, 0, 0, 1, 0},
        {"start and Z: the inventory comes first", BUTTON_START | BUTTON_Z, 0, 0, 0, 1, 0},
        {"X with the map", BUTTON_X, 0, 0, 0, 5, 1},
        {"A at the notice board (7)", 0, 1, 7, 0x8000, 6, 0},
        {"A at the notice board (11)", 0, 1, 11, 0x8000, 6, 0},
        {"A at the map board (12)", 0, 1, 12, 0x8000, 5, 0},
        {"A at the map board (13)", 0, 1, 13, 0x8000, 5, 0},
        {"A at the tune board (14)", 0, 1, 14, 0x8000, 8, 0},
        {"A at the tune board (15)", 0, 1, 15, 0x8000, 8, 0},
        {"A facing the edge of the window", 0, 1, 7, 0x8000 + 0x1FFF, 6, 0},
        {"A facing the other edge", 0, 1, 7, 0x8000 - 0x1FFF, 6, 0},
        {"A facing just outside", 0, 1, 7, 0x8000 + 0x2000, 0, 0},
        {"A facing the camera", 0, 1, 7, 0x0000, 0, 0},
        {"A at another label", 0, 1, 9, 0x8000, 0, 0},
        {"Z without an SD card", BUTTON_Z, 0, 0, 0, 0, 0},
        {"nothing", 0, 0, 0, 0, 0, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the request of the case before; otherwise a menu would already be under way and
        // hold back the next one.
        mSM_submenu_ct(submenu());
        common_data.map_owned = 1;
        player()->a_pressed = c.a_pressed;
        player()->forward_item = c.forward_item;
        // Cleared first, so that a 1 afterwards can only come from this case.
        player()->a_consumed = 0;
        // Angles cover a full turn in 0x10000 steps. The board opens within 0x1FFF either side of
        // 0x8000, just under 45 degrees, and 0x2000 away is already too far. The cast keeps the
        // bits, so 0x8000 becomes the most negative s16.
        player()->actor.shape_info.rot.y = static_cast<s16>(c.facing);
        play()->game.pads[0].pressed.button = c.pressed;
        mSM_submenu_ctrl(play());
        EXPECT_EQ(submenu()->menu_kind, c.expect_kind);
        if (c.expect_kind != 0) {
            EXPECT_EQ(submenu()->param1, c.expect_param1);
            // The press only files the request; the building follows over the next frames.
            EXPECT_EQ(submenu()->move_step, mSM_MOVE_PREWAIT);
            EXPECT_EQ(submenu()->process_status, 1);
            EXPECT_EQ(player()->a_consumed, 1) << "the A-button action is cancelled";
            if (c.a_pressed) { EXPECT_EQ(player()->a_pressed, 0); }
        } else {
            EXPECT_EQ(submenu()->move_step, mSM_MOVE_WAIT);
            // When nothing opens, the A press must stay as it was, so that other code can still
            // act on it.
            EXPECT_EQ(player()->a_pressed, c.a_pressed) << "the A request is left alone";
            EXPECT_EQ(player()->a_consumed, 0);
        }
    }
}

TEST_F(Submenu_, ButtonsOpenNothingWhileSomethingHoldsThemBack) {
    struct Hold {
        const char* what;
        s32 id;
        // True when the hold stops both the inventory and the map, false when it stops the map
        // alone.
        bool map_too;
    };
    const Hold holds[] = {
        {"open lock", 0, true},
        {"the frame after a close", 1, true},
        {"a reset visit is due", 2, true},
        {"the player library refuses", 3, true},
        {"a scene change is asked", 4, true},
        {"a wipe runs", 5, true},
        {"a menu already runs", 6, true},
        {"no map", 7, false},
        {"island cottage", 8, false},
        {"scene 48", 9, false},
    };
    for (const Hold& h : holds) {
        SCOPED_TRACE(h.what);
        for (u16 button : {BUTTON_START, BUTTON_X}) {
            // Each hold is tried once with START and once with X, and everything a former hold may
            // have changed is put back first.
            mSM_submenu_ct(submenu());
            common_data.map_owned = 1;
            common_data.reset_scold_flag = 0;
            // Replaces the 47 or 48 that the scene holds leave in the save.
            Save_Set(scene_no, 33);
            rec().able_submenu = 1;
            play()->change_request = 0;
            play()->wipe_state = 0;
            // This has to follow the constructor and the resets, which would wipe the hold out
            // again.
            apply_hold(h.id);
            play()->game.pads[0].pressed.button = button;
            mSM_submenu_ctrl(play());
            // With no map, START still gives kind 1, while X goes to the other branch and must
            // give 0.
            if (button == BUTTON_START && !h.map_too) {
                EXPECT_EQ(submenu()->menu_kind, 1) << "only the map is held back";
            } else {
                EXPECT_EQ(submenu()->menu_kind, 0) << "button " << button;
            }
        }
    }
    play()->change_request = 0;
    play()->wipe_state = 0;
}

TEST_F(Submenu_, MenuLockAtSceneStartIsTakenOnceIntoTheRecord) {
    // The flag works once: the first constructor turns it into open_lock and clears it, so the
    // second finds 0 and leaves the menu unlocked.
    common_data.submenu_first = 1;
    mSM_submenu_ct(submenu());
    EXPECT_EQ(submenu()->open_lock, 1);
    EXPECT_EQ(common_data.submenu_first, 0);
    mSM_submenu_ct(submenu());
    EXPECT_EQ(submenu()->open_lock, 0);
}

// ---- requests ----
TEST_F(Submenu_, RequestsOutsideTheKindsOrWithoutAPlayerAreRefused) {
    // The kinds run from 1 to 33, so 0 and 34 are the nearest values outside.
    for (s32 kind : {0, -1, 34, 40, 1000}) {
        mSM_submenu_ct(submenu());
        mSM_open_submenu(submenu(), kind, 0, 0);
        EXPECT_EQ(submenu()->menu_kind, 0) << kind;
        // A frame is run as well, to show that a refused request is not picked up later.
        frame();
        EXPECT_EQ(submenu()->move_step, mSM_MOVE_WAIT) << kind;
    }
    // The refused inventory leaves nothing behind, so the same submenu can take the warning window
    // straight after, without being constructed again.
    common_data.now_private = nullptr;
    mSM_open_submenu(submenu(), 1, 0, 0);
    EXPECT_EQ(submenu()->menu_kind, 0) << "the inventory reads the player's record";
    mSM_open_submenu(submenu(), 16, 3, 0);
    EXPECT_EQ(submenu()->menu_kind, 16) << "the warning window does not";
    EXPECT_EQ(submenu()->param1, 3);
}

TEST_F(Submenu_, OpenCallsStoreArgumentsAndClearTheFinalListCapture) {
    int data = 0;
    // Set to 1 beforehand so that the clearing can be seen.
    submenu()->capture_last = 1;
    mSM_open_submenu_new2(submenu(), 23, 2, 5, &data, 77);
    EXPECT_EQ(submenu()->menu_kind, 23);
    EXPECT_EQ(submenu()->param1, 2);
    EXPECT_EQ(submenu()->param2, 5);
    EXPECT_EQ(submenu()->param_data, &data);
    EXPECT_EQ(submenu()->param3, 77u);
    EXPECT_EQ(submenu()->capture_last, 0);
    // The short call has no data or third parameter, and sets them to null and 0 so that nothing
    // from the longer call lingers.
    mSM_open_submenu(submenu(), 16, 1, 0);
    EXPECT_EQ(submenu()->param_data, nullptr);
    EXPECT_EQ(submenu()->param3, 0u);
}

// ---- frames of opening and closing ----
TEST_F(Submenu_, AMenuIsBuiltAndDrawnOnTheFifthFrameAndTheSceneMovesAgainOnTheEndFrame) {
    mSM_open_submenu(submenu(), 16, 1, 0);
    std::vector<s32> steps, status, open;
    std::vector<bool> drawn;
    // The values are noted after each frame, so entry 0 is the state once the first frame has run.
    for (s32 i = 0; i < 5; i++) {
        frame();
        steps.push_back(submenu()->move_step);
        status.push_back(submenu()->process_status);
        open.push_back(submenu()->open_flag);
        drawn.push_back(!overlay_opcodes().empty());
    }
    // Read the four lists column by column. On the fourth frame the step reaches 3 and open_flag
    // rises, yet nothing is drawn; the overlay's first drawing comes on the fifth.
    EXPECT_EQ(steps, (std::vector<s32>{1, 1, 2, 3, 3}));
    EXPECT_EQ(status, (std::vector<s32>{2, 3, 3, 3, 3}));
    EXPECT_EQ(open, (std::vector<s32>{0, 0, 0, 1, 1}));
    EXPECT_EQ(drawn, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(submenu()->current_menu_kind, 16);
    // Let the window grow, then close it.
    for (s32 i = 0; i < 5; i++) frame();
    frame(BUTTON_A);
    s32 closed_after = -1;
    // Waits for the End step and then runs exactly one more frame, which must bring everything
    // back to rest. closed_after stays -1 if the step never comes, and the assertion below reports
    // that.
    for (s32 i = 0; i < 10 && closed_after < 0; i++) {
        frame();
        if (submenu()->move_step == mSM_MOVE_END) {
            frame();
            EXPECT_EQ(submenu()->move_step, mSM_MOVE_WAIT) << "the End step runs on the next frame";
            EXPECT_EQ(submenu()->open_flag, 0);
            EXPECT_EQ(submenu()->process_status, 0);
            EXPECT_EQ(submenu()->close_timer, 2);
            closed_after = i;
        }
    }
    ASSERT_GE(closed_after, 0);
    EXPECT_TRUE(SubmenuArea_IsPlayer()) << "the player's code set is linked again";
    // Buttons cannot reopen on the frame after the close; a request can.
    frame(BUTTON_START);
    // The START press meets reopen_wait still set and is ignored; that same frame counts the wait
    // down to 0.
    EXPECT_EQ(submenu()->menu_kind, 0);
    EXPECT_EQ(submenu()->reopen_wait, 0) << "counted down";
    mSM_open_submenu(submenu(), 16, 1, 0);
    // The wait is set again by hand after the request, and the request goes ahead all the same: it
    // holds back buttons only.
    submenu()->reopen_wait = 1;
    frame();
    EXPECT_EQ(submenu()->move_step, mSM_MOVE_PREWAIT);
}

TEST_F(Submenu_, LinkWaitChoosesTheSoundSetUpAndResetsTheResults) {
    struct Spec {
        s32 kind, param1, sex;
        bool keeps_results;
    };
    for (const Spec& s : {Spec{16, 0, 0, false}, Spec{16, 0, 1, false}, Spec{4, 0, 1, false}, Spec{4, 1, 1, false},
                          Spec{33, 0, 1, true}}) {
        mSM_submenu_ct(submenu());
        priv()->sex = static_cast<s8>(s.sex);
        // The 9 and the item are marks planted before opening. A reset turns them into 7 and an
        // empty slot; the kind that keeps its results must still show them.
        submenu()->hand_over_kind = 9;
        submenu()->selected_list[3] = {0x2200, 4};
        mSM_open_submenu(submenu(), s.kind, s.param1, 0);
        // open_flag rises on the fourth frame, so by then the results have been reset or kept.
        for (s32 i = 0; i < 4; i++) frame();
        EXPECT_EQ(submenu()->open_flag, 1);
        if (s.keeps_results) {
            EXPECT_EQ(submenu()->hand_over_kind, 9) << "the shutter and film keep the results";
            EXPECT_EQ(submenu()->selected_list[3].item, 0x2200);
        } else {
            EXPECT_EQ(submenu()->hand_over_kind, 7);
            EXPECT_EQ(submenu()->selected_max, 15);
            // The pointer must lead back to the submenu's own list, not to one that a former menu
            // supplied.
            EXPECT_EQ(submenu()->selected_items, submenu()->selected_list);
            for (const mSM_selected_item& e : submenu()->selected_list) {
                EXPECT_EQ(e.item, 0);
                EXPECT_EQ(e.slot, 15);
            }
        }
        // Kind 4 with param1 0 gives 5 whatever the sex; otherwise sex 0 gives 5 and sex 1 gives
        // 6. So {4, 0, 1} expects 5, and {4, 1, 1} and {16, 0, 1} expect 6.
        const bool spec5 = (s.kind == 4 && s.param1 == 0) || s.sex == 0;
        ASSERT_FALSE(rec().specs.empty());
        EXPECT_EQ(rec().specs.back(), spec5 ? 5 : 6) << "kind " << s.kind << " sex " << s.sex;
        // Close whatever runs: B closes the windows; the line editor's text
        // editor closes on START once something is typed.
        for (s32 i = 0; i < 80 && submenu()->move_step != 0; i++) {
            Edit_Overlay* ed = submenu()->overlay != nullptr ? submenu()->overlay->editor_ovl : nullptr;
            // The text editor may not exist, or have no text yet, so both pointers are checked
            // before a letter is put into an empty line.
            if (ed != nullptr && ed->text8 != nullptr && ed->length == 0) {
                ed->text8[0] = 'a';
                ed->length = 1;
            }
            // Buttons go down on odd frames only, which makes each one a new press.
            frame(i % 2 ? (ed != nullptr ? BUTTON_START : BUTTON_B) : 0);
        }
        // The next spec needs the submenu at rest, so a menu that will not close ends the test
        // here.
        ASSERT_EQ(submenu()->move_step, 0) << "kind " << s.kind;
    }
}

TEST_F(Submenu_, TheTuneMenuAsksThePlayerToWaitAtTheEnd) {
    Actor character{};
    mSM_open_submenu_new(submenu(), 8, 0, 0, &character);
    for (s32 i = 0; i < 6; i++) frame();
    // Set only after the menu is open, because opening resets hand_over_kind to 7.
    submenu()->hand_over_kind = 15;
    // R leaves the score at once once its first playing is over.
    for (s32 i = 0; i < 60 && submenu()->move_step != 0; i++) frame(i % 2 ? BUTTON_R : 0);
    ASSERT_EQ(submenu()->move_step, 0);
    ASSERT_EQ(rec().demo_waits.size(), 1u);
    // The actor handed over with the request is the one that must be asked to wait, so its address
    // is compared.
    EXPECT_EQ(rec().demo_waits[0], &character);
}

// ---- menu buttons ----
TEST_F(Submenu_, AHeldDirectionRepeatsOnFrames0_26_30_34) {
    mSM_open_submenu(submenu(), 16, 1, 0);
    for (s32 i = 0; i < 10; i++) frame();
    std::vector<s32> fired;
    for (s32 f = 0; f < 40; f++) {
        // The first argument is the newly pressed button, given on frame 0 only; the second is the
        // held one, given on every frame.
        frame(f == 0 ? 0x0001 : 0, 0x0001);
        if (ovl()->trigger & mSM_TRIG_RIGHT) fired.push_back(f);
    }
    // The first repeat comes after 26 frames and the later ones every 4, so 40 frames catch 26,
    // 30, 34 and 38.
    EXPECT_EQ(fired, (std::vector<s32>{0, 26, 30, 34, 38}));
    // The main stick past half way gives the direction of its sector.
    struct Stick {
        s16 angle;
        s32 bit;
    };
    // Each direction owns a quarter turn centred on its axis. 0x1FFF still counts as right, bit 1,
    // while 0x2000 already belongs to the next sector, bit 8.
    for (const Stick& s : {Stick{0, 1}, Stick{0x4000, 8}, Stick{(s16)0x8000, 2}, Stick{(s16)0xC000, 4},
                           Stick{0x1FFF, 1}, Stick{0x2000, 8}}) {
        frame();
        play()->game.mcon.magnitude = 0.6f;
        play()->game.mcon.angle = s.angle;
        frame();
        EXPECT_EQ(ovl()->trigger & 0xF, s.bit) << s.angle;
        play()->game.mcon.magnitude = 0.5f;
        // These frames with the stick at rest also let go of the direction, so the next angle
        // counts as a fresh push and does not wait for a repeat.
        frame();
        frame();
        EXPECT_EQ(ovl()->trigger & 0xF, 0) << "at half way the stick gives nothing";
    }
}

// ---- slides ----
TEST_F(Submenu_, WindowsSlideInAndOutAlongTheKnownPositions) {
    mSM_open_submenu(submenu(), 20, 0, 0);  // starts at x +300 (the catalog)
    // The menu is built on the fifth frame, so the first one noted below is already one step in
    // from 300.
    for (s32 i = 0; i < 4; i++) frame();
    std::vector<s32> in;
    Menu_info* info = nullptr;
    for (s32 i = 0; i < 16; i++) {
        frame();
        info = &ovl()->menu_info[20];
        in.push_back(static_cast<s32>(info->position[0]));
        if (info->proc_status == mSM_OVL_PROC_PLAY) break;
    }
    // The steps shrink as the window nears its place: 38 six times, 19 twice, 10 twice, 5 twice,
    // then 3 and 1.
    EXPECT_EQ(in, (std::vector<s32>{262, 224, 186, 148, 110, 72, 53, 34, 24, 14, 9, 4, 1, 0}));
    EXPECT_FLOAT_EQ(info->speed[0], 4.6875f);
    frame();  // the catalog's first frame in place opens its name tag
    frame(BUTTON_B);
    std::vector<s32> out;
    for (s32 i = 0; i < 16 && submenu()->move_step == mSM_MOVE_PLAY; i++) {
        frame();
        if (ovl() != nullptr && ovl()->menu_info[20].proc_status == mSM_OVL_PROC_MOVE) {
            out.push_back(static_cast<s32>(ovl()->menu_info[20].position[0]));
        } else {
            // The frame that ends the slide is noted too, which puts the final 300 into the list
            // once.
            out.push_back(static_cast<s32>(ovl()->menu_info[20].position[0]));
            break;
        }
    }
    // Leaving runs the other way: steps of 4, 9 and 18 twice each, then 37 six times. The last
    // step is only 16, since the window stops at 300.
    EXPECT_EQ(out, (std::vector<s32>{4, 8, 17, 26, 44, 62, 99, 136, 173, 210, 247, 284, 300}));
}

TEST_F(Submenu_, StartPositionsAndTheirTwoExceptions) {
    struct Start {
        s32 kind, param1;
        f32 x, y;
    };
    // After five frames one slide step is done, so a start at 300 reads 262, the sign giving the
    // side. Kinds 23 and 1 normally start at +x, but with param1 2 and 14 they come from the
    // opposite side. Kind 13 does not slide.
    for (const Start& s : {Start{22, 0, 0, 262}, Start{10, 0, 0, -262}, Start{27, 0, -262, 0}, Start{23, 0, 262, 0},
                           Start{23, 2, -262, 0}, Start{1, 14, -262, 0}, Start{1, 0, 262, 0}, Start{13, 0, 0, 0}}) {
        mSM_submenu_ct(submenu());
        mSM_open_submenu(submenu(), s.kind, s.param1, 0);
        for (s32 i = 0; i < 5; i++) frame();
        // The card-save inventory has already opened its card folder on top,
        // the card-copy needlework window its card designs.
        const s32 on_top = s.kind == 1 && s.param1 == 14 ? 17 : s.kind == 23 && s.param1 == 2 ? 24 : s.kind;
        ASSERT_EQ(submenu()->current_menu_kind, on_top);
        // The position is read from the requested kind's own entry, even when another menu already
        // lies on top of it.
        EXPECT_EQ(ovl()->menu_info[s.kind].position[0], s.x) << s.kind << "/" << s.param1;
        EXPECT_EQ(ovl()->menu_info[s.kind].position[1], s.y) << s.kind << "/" << s.param1;
        // B closes most menus; the text editor ends on START.
        for (s32 i = 0; i < 60 && submenu()->move_step != 0; i++) frame(close_button(i % 2 ? (i % 4 == 1 ? BUTTON_B : BUTTON_START) : 0));
        ASSERT_EQ(submenu()->move_step, 0);
    }
}

// ---- the chain, with stand-in programs ----
std::vector<std::string> chain_log;
std::map<s32, s32> chain_open_child;  // kind -> child to open on its next Play move
std::map<s32, bool> chain_end;        // kind -> end on its next move
std::map<s32, s32> chain_moves;       // kind -> moves run

template <s32 K>
void dummy_move(Submenu* submenu) {
    Menu_info* info = &submenu->overlay->menu_info[K];
    info->return_move_proc(submenu);
    chain_moves[K]++;
    if (chain_end[K]) {
        // Cleared before returning, so that the same kind, opened again later, does not end at
        // once. The return below keeps an ending menu from also opening a child.
        chain_end[K] = false;
        submenu->overlay->return_proc(submenu, info);
        return;
    }
    // count() looks without adding an entry, where operator[] would create a child of kind 0.
    // Erasing the entry makes the request happen once and not on every move.
    if (chain_open_child.count(K) != 0) {
        mSM_open_submenu(submenu, chain_open_child[K], 0, 0);
        chain_open_child.erase(K);
    }
}
// Draws nothing of its own and only passes the call on.
template <s32 K>
void dummy_draw(Submenu* submenu, Game_play* play) {
    submenu->overlay->menu_info[K].return_draw_proc(submenu, play);
}
// Makes this kind's move and draw the running ones. The construct calls it, and the table also
// holds it as an entry of its own.
template <s32 K>
void dummy_set_proc(Submenu* submenu) {
    submenu->overlay->move_proc = dummy_move<K>;
    submenu->overlay->draw_proc = dummy_draw<K>;
}
template <s32 K>
void dummy_construct(Submenu* submenu) {
    chain_log.push_back("c" + std::to_string(K));
    dummy_set_proc<K>(submenu);
}
template <s32 K>
void dummy_destruct(Submenu*) {
    chain_log.push_back("d" + std::to_string(K));
}

class SubmenuChain : public Submenu_ {
protected:
    void SetUp() override {
        Submenu_::SetUp();
        std::copy(std::begin(mSM_program_dlftbl), std::end(mSM_program_dlftbl), saved_);
        install<2>();
        install<18>();
        install<3>();
        install<4>();
        install<5>();
        install<6>();
        install<7>();
        install<8>();
        install<9>();
        install<10>();
        install<12>();
        install<13>();
        install<15>();
        // These globals outlive a test, so each one starts by emptying them.
        chain_log.clear();
        chain_open_child.clear();
        chain_end.clear();
        chain_moves.clear();
    }
    void TearDown() override {
        // The table is global, so the real programs must be back for the tests that follow.
        std::copy(std::begin(saved_), std::end(saved_), mSM_program_dlftbl);
        Submenu_::TearDown();
    }
    // K has to be known when compiling, which is why SetUp lists the kinds one by one instead of
    // looping.
    template <s32 K>
    void install() {
        mSM_program_dlftbl[K] = {dummy_construct<K>, dummy_destruct<K>, dummy_set_proc<K>, 0};
    }
    // Opens the first menu of a chain; five frames are enough for it to be built and become the
    // current one.
    void open_bottom(s32 kind) {
        mSM_open_submenu(submenu(), kind, 0, 0);
        for (s32 i = 0; i < 5; i++) frame();
        ASSERT_EQ(submenu()->current_menu_kind, kind);
    }
    Submenu_program saved_[mSM_OVL_NUM];
};

TEST_F(SubmenuChain, AChildIsBuiltAtTheNextMoveWithItsParentRunningBeneath) {
    open_bottom(3);
    chain_open_child[3] = 4;
    frame();
    EXPECT_EQ(submenu()->current_menu_kind, 3) << "asked this frame, built at the next area move";
    frame();
    EXPECT_EQ(submenu()->current_menu_kind, 4);
    // The link is kept on both sides: the child's return_kind names the parent and the parent's
    // next_kind the child. Both go back to 0 when the child ends.
    EXPECT_EQ(ovl()->menu_info[4].return_kind, 3);
    EXPECT_EQ(ovl()->menu_info[3].next_kind, 4);
    const s32 parent_moves = chain_moves[3];
    frame();
    frame();
    EXPECT_EQ(chain_moves[3], parent_moves + 2) << "the parent keeps moving beneath";
    chain_end[4] = true;
    frame();
    EXPECT_EQ(submenu()->current_menu_kind, 3);
    EXPECT_EQ(ovl()->menu_info[3].next_kind, 0);
    EXPECT_EQ(ovl()->menu_info[4].return_kind, 0);
    // No "d4" yet: a finished child is destructed only when the whole opening ends, and then the
    // last built goes first.
    EXPECT_EQ(chain_log, (std::vector<std::string>{"c3", "c4"}));
    chain_end[3] = true;
    frame();
    EXPECT_EQ(submenu()->move_step, mSM_MOVE_END);
    EXPECT_EQ(chain_log, (std::vector<std::string>{"c3", "c4", "d4", "d3"}));
}

TEST_F(SubmenuChain, AMenuEndingUnderItsOpenChildSplicesItselfOut) {
    open_bottom(3);
    chain_open_child[3] = 4;
    frame();
    frame();
    // Makes the chain 3, 4, 5, so that 4 has a neighbour on each side when it leaves.
    chain_open_child[4] = 5;
    frame();
    frame();
    ASSERT_EQ(submenu()->current_menu_kind, 5);
    // 4 ends beneath 5: call its return directly.
    ovl()->return_proc(submenu(), &ovl()->menu_info[4]);
    // With 4 gone, 3 and 5 point at each other, and the menu on top stays the same.
    EXPECT_EQ(ovl()->menu_info[5].return_kind, 3);
    EXPECT_EQ(ovl()->menu_info[3].next_kind, 5);
    EXPECT_EQ(submenu()->current_menu_kind, 5);
    chain_end[5] = true;
    frame();
    EXPECT_EQ(submenu()->current_menu_kind, 3) << "the child returns to the grandparent";
}

TEST_F(SubmenuChain, ASecondConstructInOneOpeningIsNotListedTwice) {
    open_bottom(3);
    // Both rounds open and end kind 4 within one opening. It is constructed each time, but listed
    // once, so the log has "c4" twice and "d4" once.
    for (s32 round = 0; round < 2; round++) {
        chain_open_child[3] = 4;
        frame();
        frame();
        ASSERT_EQ(submenu()->current_menu_kind, 4);
        chain_end[4] = true;
        frame();
    }
    chain_end[3] = true;
    frame();
    EXPECT_EQ(chain_log, (std::vector<std::string>{"c3", "c4", "c4", "d4", "d3"}));
}

TEST_F(SubmenuChain, TwelveProgramsInOneOpeningAreAllDestructedInReverse) {
    const s32 kinds[12] = {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 18};
    open_bottom(kinds[0]);
    for (s32 i = 1; i < 12; i++) {
        // Every menu asks for the next in the list: one frame makes the request, the second builds
        // the child.
        chain_open_child[kinds[i - 1]] = kinds[i];
        frame();
        frame();
        ASSERT_EQ(submenu()->current_menu_kind, kinds[i]);
    }
    EXPECT_EQ(ovl()->loaded_count, 12);
    // Ends the menus from the top down, one per frame; each must be on top when its turn comes.
    for (s32 i = 11; i >= 0; i--) {
        chain_end[kinds[i]] = true;
        frame();
    }
    EXPECT_EQ(submenu()->move_step, mSM_MOVE_END);
    std::vector<std::string> expected;
    for (s32 k : kinds) expected.push_back("c" + std::to_string(k));
    // The destructs follow all the constructs, since none runs before the last menu has ended.
    for (s32 i = 11; i >= 0; i--) expected.push_back("d" + std::to_string(kinds[i]));
    EXPECT_EQ(chain_log, expected);
    // The End step takes a frame of its own before the submenu is back at rest.
    frame();
    EXPECT_EQ(submenu()->move_step, mSM_MOVE_WAIT);
}

TEST_F(SubmenuChain, TheInventorysSideProgramsAreBuiltAfterItAndDestructedBeforeIt) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 5; i++) frame();
    ASSERT_NE(ovl(), nullptr);
    // Kind 1 runs its real program here. The three loaded are the inventory and its tag and hand
    // programs, with the inventory first in the list.
    ASSERT_EQ(ovl()->loaded_count, 3);
    EXPECT_EQ(ovl()->loaded_list[0], &mSM_program_dlftbl[1]);
    EXPECT_NE(ovl()->tag_ovl, nullptr);
    EXPECT_NE(ovl()->hand_ovl, nullptr);
    EXPECT_NE(ovl()->inventory_ovl, nullptr);
    for (s32 i = 0; i < 60 && submenu()->move_step != 0; i++) frame(i % 2 ? BUTTON_B : 0);
    EXPECT_EQ(submenu()->move_step, 0);
    // Closing must clear these pointers, so that nothing later takes a closed program for a
    // running one.
    EXPECT_EQ(ovl()->tag_ovl, nullptr);
    EXPECT_EQ(ovl()->hand_ovl, nullptr);
    EXPECT_EQ(ovl()->inventory_ovl, nullptr);
}

}  // namespace
