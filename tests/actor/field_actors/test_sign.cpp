// The sign actor: which signs it draws around the view point, reading from
// the south, the white sign's pop and a picked-up sign's shrink, and the
// boards the items show.
#include "actor/field_actors/ac_sign.h"
#include "../structures/building_rig.h"
#include "../structures/structure_bench.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"

#include <algorithm>
#include <cstring>
#include <vector>

using structure_bench::centre;

namespace {

// The list sits inside a function so that hear, a plain function pointer with no context, can
// reach it. It outlives each test, which is why SetUp empties it.
std::vector<u16>& sounds() {
    static std::vector<u16> s;
    return s;
}
// Takes the place of the sound trigger behind aSIGN_sound_trg. Only the number is kept, so a test
// compares which sounds were asked for and in what order, not where.
void hear(u16 num, const xyz_t*) { sounds().push_back(num); }

// Holds one sign actor as a member on the building bench. The constructor publishes it in
// CLIP(aSIGN_CLIP_SLOT), and requests such as aSIGN_set_white_sign, which get only the play and a
// position, depend on that slot being filled.
class Sign : public building_rig::BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        std::memset(&sign_, 0, sizeof(sign_));
        sign_.actor.id = aSIGN_PROFILE_ID;
        // Cleared before the constructor runs, so that a pointer found in the slot afterwards can
        // only be the one this constructor stored.
        CLIP(aSIGN_CLIP_SLOT) = nullptr;
        aSIGN_actor_ct(&sign_.actor, play());
        aSIGN_sound_trg = hear;
        sounds().clear();
        common_data.player_no = 0;
        // Every unit is on screen unless a test says otherwise.
        on_screen(true);
    }
    void TearDown() override {
        // sign_ dies with the fixture, so the slot must not keep pointing at it. The sound hook is
        // global as well and goes back to the real trigger.
        CLIP(aSIGN_CLIP_SLOT) = nullptr;
        aSIGN_sound_trg = sAdo_OngenTrgStart;
        BuildingBench::TearDown();
    }
    // A view-projection that puts everything at the origin (on screen) or
    // leaves world positions as they are (far off screen).
    void on_screen(bool yes) {
        std::memset(&play()->projection_view_mtx, 0, sizeof(MtxF));
        // For true only [3][3] is 1, so any position comes out as x = y = z = 0 with w = 1. For
        // false the matrix is the identity.
        for (s32 i = 0; i < 4; i++) play()->projection_view_mtx.mf[i][i] = (yes && i < 3) ? 0.0f : 1.0f;
    }
    // The camera looks so that the view point (80 ahead, towards -z) is the
    // centre of a unit.
    void view_at(s32 ux, s32 uz) {
        const xyz_t c = centre(ux, uz);
        play()->camera.now.center = {c.x, 0.0f, c.z + 80.0f};
    }
    // Searches the table that aSIGN_actor_set_draw fills. An entry covers one 16 x 16 block, with
    // a row for each z and a bit for each x: unit (40, 61) is block (2, 3), row 13, bit 8. A unit
    // whose block has no entry counts as not drawn.
    bool drawn(s32 ux, s32 uz) {
        for (const auto& row : sign_.area)
            for (const aSIGN_area& a : row)
                if (a.block_x == ux / 16 && a.block_z == uz / 16 && (a.rows[uz % 16] & (1u << (ux % 16))))
                    return true;
        return false;
    }
    Ac_Sign_actor sign_;
};

TEST_F(Sign, BoardsOfTheItems) {
    // The low byte is player * 8 + design: 0x17 is 23, so player 2 and design 7, and 0x1F is 31,
    // so player 3 and design 7. From 0x20 on no player's board is named and the answer is -1.
    struct {
        u16 item;
        s32 result, player, design;
    } cases[] = {{0x0917, 0, 2, 7}, {0x0900, 0, 0, 0}, {0x091F, 0, 3, 7}, {0x0920, -1, 0, 0},
                 {0x0940, -1, 0, 0}, {0x09FF, -1, 0, 0}, {0x08FF, -1, 0, 0}};
    for (const auto& c : cases) {
        s32 p = 0, d = 0;
        EXPECT_EQ(aSIGN_board_of(c.item, &p, &d), c.result) << std::hex << c.item;
        if (c.result == 0) {
            EXPECT_EQ(p, c.player) << std::hex << c.item;
            EXPECT_EQ(d, c.design) << std::hex << c.item;
        }
    }
    // The whole high byte decides. 0x09FF is a sign although aSIGN_board_of refuses it, and 0x1900
    // is none although its low twelve bits match.
    EXPECT_TRUE(aSIGN_is_sign(0x0900));
    EXPECT_TRUE(aSIGN_is_sign(0x09FF));
    EXPECT_FALSE(aSIGN_is_sign(0x0800));
    EXPECT_FALSE(aSIGN_is_sign(0x1900));
    EXPECT_EQ(aSIGN_talk_msg(), 12388);
    common_data.player_no = 4;
    EXPECT_EQ(aSIGN_talk_msg(), 12389) << "a visitor";
    common_data.player_no = 0;
}

TEST_F(Sign, NearSignsAlwaysFarOnesOnScreenOnly) {
    EXPECT_EQ(CLIP(aSIGN_CLIP_SLOT), &sign_);
    // This is unit (8, 8) of block (2, 3), so offsets from -8 to 7 stay in that block while dz = 8
    // falls into the next one.
    const s32 cx = 40, cz = 56;
    // Up to 5 units away on both axes a sign is drawn either way, at 6 and 7 it must be on screen,
    // and at 8 it is left out even then.
    struct {
        s32 dx, dz;
        bool on, off;  // drawn on screen, drawn off screen
    } cases[] = {{0, 5, true, true},  {5, -5, true, true},  {0, 6, true, false}, {7, 7, true, false},
                 {0, 8, false, false}, {-8, 0, false, false}, {6, 0, true, false}};
    for (const auto& c : cases) field_->item(cx + c.dx, cz + c.dz, 0x0900);
    view_at(cx, cz);
    for (bool screen : {true, false}) {
        on_screen(screen);
        // The second pass expects units to be gone that the first one drew, so each call has to
        // build the table anew and not add to it.
        aSIGN_actor_set_draw(&sign_, play());
        for (const auto& c : cases)
            EXPECT_EQ(drawn(cx + c.dx, cz + c.dz), screen ? c.on : c.off) << c.dx << " " << c.dz << " " << screen;
    }
    // An animated unit is the slot's to draw.
    xyz_t at = centre(cx, cz + 5);
    // The projection is still the off-screen one, but a sign 5 units away is drawn regardless of
    // it. Only the slot that now animates the unit can take it out of the table.
    ASSERT_EQ(aSIGN_erase_white_sign(play(), &at), 1);
    aSIGN_actor_set_draw(&sign_, play());
    EXPECT_FALSE(drawn(cx, cz + 5));
}

TEST_F(Sign, ReadFromTheSouthWithinReachWhileFacingIt) {
    field_->item(40, 56, 0x0920);
    view_at(40, 56);
    aSIGN_actor_set_draw(&sign_, play());
    const xyz_t c = centre(40, 56);
    // Facing 0x8000 looks towards -z, at the sign. The sideways case is about 36 away, well within
    // 55, and fails on its angle of some 56 degrees alone; the northern one faces the sign and
    // fails on the side alone.
    struct {
        xyz_t at;
        u16 facing;
        bool found;
    } cases[] = {
        {{c.x, 0, c.z + 40}, 0x8000, true},
        {{c.x, 0, c.z + 54}, 0x8000, true},
        {{c.x, 0, c.z + 56}, 0x8000, false},  // beyond 55
        {{c.x, 0, c.z + 40}, 0x4000, false},  // looking aside
        {{c.x + 30, 0, c.z + 20}, 0x8000, false},  // too far round to the side
        {{c.x, 0, c.z - 30}, 0x0000, false},  // from the north
    };
    for (const auto& k : cases) {
        player(k.at, static_cast<s16>(k.facing));
        EXPECT_EQ(aSIGN_actor_set_target(&sign_, play()) != 0, k.found) << k.at.x << " " << k.at.z;
    }
    player({c.x, 0, c.z + 40}, static_cast<s16>(0x8000));
    ASSERT_EQ(aSIGN_actor_set_target(&sign_, play()), 1);
    // The talk's partner stands at the sign, so the player's talk turns to
    // the board she reads.
    EXPECT_EQ(sign_.actor.world.position.x, c.x);
    EXPECT_EQ(sign_.actor.world.position.z, c.z);
    // No position is passed, so the unit comes from what aSIGN_actor_set_target left in sign_.
    // Board 8 * 2 + 7 is 23, which gives item 0x0900 + 0x17.
    aSIGN_change_my_original(&sign_, 8 * 2 + 7);
    EXPECT_EQ(item_at(40, 56), 0x0917);
    EXPECT_EQ(sounds(), std::vector<u16>{1121});
    // Another item takes the unit after the target was chosen. The change has to look at the layer
    // again, or it would overwrite that item.
    field_->item(40, 56, 0x2100);
    aSIGN_change_my_original(&sign_, 3);
    EXPECT_EQ(item_at(40, 56), 0x2100) << "no sign there any more";
}

TEST_F(Sign, AWhiteSignPopsUpOver38Frames) {
    xyz_t at = centre(40, 56);
    ASSERT_EQ(aSIGN_set_white_sign(play(), &at), 1);
    EXPECT_EQ(sounds(), std::vector<u16>{87});
    EXPECT_EQ(sign_.action, aSIGN_ACTION_SINGLE_BIRTH);
    // The request only set the action and played the sound. This frame turns it into a slot, puts
    // the marker on the layer and returns the action to waiting, ready for another request.
    sign_.process(&sign_, play());
    EXPECT_EQ(sign_.action, aSIGN_ACTION_WAIT);
    EXPECT_EQ(item_at(40, 56), aSIGN_MARKER);
    const aSIGN_slot& sl = sign_.slots[0];
    ASSERT_EQ(sl.state, 1);
    std::vector<s16> steps = {sl.phase_step};
    s32 frames = 0;
    // The limit of 100 keeps a slot that never frees from hanging the loop. Steps are noted only
    // while the slot is in use, so whatever it holds after being freed stays out of the list.
    while (sl.state != 0 && frames < 100) {
        aSIGN_single_all_check(&sign_, play());
        frames++;
        if (sl.state != 0 && sl.phase_step != steps.back()) steps.push_back(sl.phase_step);
    }
    EXPECT_EQ(frames, 38);
    EXPECT_EQ(steps, (std::vector<s16>{6000, 6750, 7500, 8250}));
    EXPECT_EQ(item_at(40, 56), aSIGN_WHITE);
}

TEST_F(Sign, SlotsRunOutAndBusyUnitsAreLeftAlone) {
    for (s32 i = 0; i < aSIGN_SLOT_NUM; i++) {
        field_->item(34 + i, 56, 0x0905);
        xyz_t at = centre(34 + i, 56);
        ASSERT_EQ(aSIGN_erase_white_sign(play(), &at), 1) << i;
        EXPECT_EQ(sign_.slots[i].item, 0x0905) << "the shrinking board keeps its design";
    }
    // This unit is none of those being animated, so the new sign can be refused only for want of a
    // slot.
    xyz_t more = centre(40, 58);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &more), 0) << "an 11th request";
    EXPECT_EQ(aSIGN_erase_white_sign(play(), &more), 0);
    // Shrinking ends; the slots free.
    for (s32 f = 0; f < 60; f++) aSIGN_single_all_check(&sign_, play());
    for (const aSIGN_slot& sl : sign_.slots) EXPECT_EQ(sl.state, 0);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &more), 1);
    sign_.process(&sign_, play());
    EXPECT_EQ(aSIGN_erase_white_sign(play(), &more), 0) << "the unit is animating";

    // The actor's end completes a rising sign and leaves the slot.
    aSIGN_actor_dt(&sign_.actor, play());
    // One frame had left just the marker here. No later frame will run, so the destructor itself
    // has to write the finished board.
    EXPECT_EQ(item_at(40, 58), aSIGN_WHITE);
    EXPECT_EQ(CLIP(aSIGN_CLIP_SLOT), nullptr);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &more), 0) << "no sign actor";
}

// The white sign leaves the pocket when the request is taken: every request
// the next frame could not turn into a sign is refused, so the pocket keeps it.
TEST_F(Sign, ARequestThatCouldMakeNoSignIsRefused) {
    xyz_t shrinking = centre(34, 56);
    field_->item(34, 56, 0x0905);
    ASSERT_EQ(aSIGN_erase_white_sign(play(), &shrinking), 1);
    xyz_t off_field = {-100000.0f, 0.0f, -100000.0f};
    EXPECT_EQ(aSIGN_set_white_sign(play(), &off_field), 0) << "off the field";
    EXPECT_EQ(aSIGN_set_white_sign(play(), &shrinking), 0) << "a slot animates the unit";
    // The list also covers the erase above, so neither the shrinking nor a refused request makes a
    // sound.
    EXPECT_TRUE(sounds().empty());

    xyz_t first = centre(40, 56), second = centre(42, 56);
    // One request can wait at a time. The second unit is free, so it is refused only because the
    // first has not yet been through process.
    ASSERT_EQ(aSIGN_set_white_sign(play(), &first), 1);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &second), 0) << "a second request before the first is made";
    sign_.process(&sign_, play());
    EXPECT_EQ(item_at(40, 56), aSIGN_MARKER);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &second), 1) << "once the first is made";
    sign_.process(&sign_, play());
    EXPECT_EQ(item_at(42, 56), aSIGN_MARKER);
}

TEST_F(Sign, NoWhiteSignOnAFinishedSnowman) {
    Actor snowman{};
    snowman.id = 88;
    // The distance is compared squared: 4 units off gives 16, below 20, and the later 4.5 gives
    // 20.25.
    snowman.world.position = centre(40, 56);
    snowman.world.position.x += 4.0f;
    Actor* const others = play()->actor_info.list[ACTOR_PART_BG].head;
    snowman.next = others;
    // A local actor is linked in at the head of the list, so the old head must be back before the
    // function returns. The checks in between are EXPECTs, which let the test go on to that step.
    play()->actor_info.list[ACTOR_PART_BG].head = &snowman;
    xyz_t at = centre(40, 56);
    EXPECT_EQ(aSIGN_set_white_sign(play(), &at), 0);
    snowman.world.position.x += 0.5f;
    EXPECT_EQ(aSIGN_set_white_sign(play(), &at), 1) << "20.25 is not below 20";
    play()->actor_info.list[ACTOR_PART_BG].head = others;
}

}  // namespace

TEST_F(Sign, DebugCommandsPlantAndClearSignsOnlyWhileSwitchedOn) {
    new_Debug_mode();
    auto is_design = [](u16 it) { return it >= aSIGN_FIRST && it < aSIGN_WHITE; };
    // r[2881] is the switch and r[2880] the command. A command that was carried out reads back as
    // 0, while one that was ignored keeps its number, so the return value tells the two apart.
    auto run = [&](s16 on, s16 command) {
        debug_mode->r[2881] = on;
        debug_mode->r[2880] = command;
        aSIGN_actor_move(&sign_.actor, play());
        return debug_mode->r[2880];
    };
    field_->item(40, 56, 0x0804);
    field_->item(41, 57, 0x0804);
    field_->item(43, 59, 0x2001);

    EXPECT_EQ(run(0, 1000), 1000) << "switched off: the command waits";
    EXPECT_EQ(item_at(40, 56), 0x0804);
    EXPECT_EQ(run(1, 7), 7) << "an unknown command is left";

    EXPECT_EQ(run(1, 1000), 0);
    EXPECT_TRUE(is_design(item_at(40, 56))) << std::hex << item_at(40, 56);
    EXPECT_TRUE(is_design(item_at(41, 57)));
    EXPECT_EQ(item_at(45, 57), 0) << "1000 only replaces the seed items";

    field_->item(40, 5, 0x0804);  // in the field's first block row
    EXPECT_EQ(run(1, 1000), 0);
    EXPECT_TRUE(is_design(item_at(40, 5)));

    EXPECT_EQ(run(1, 100), 0);
    // Designs are drawn from all 32 (both halves), never the blank board.
    u16 low = 0xFFFF, high = 0;
    // Command 100 plants where both coordinates are odd, so only those units are visited. The
    // starting values 0xFFFF and 0 make both checks below fail if nothing was planted.
    for (s32 uz = 1; uz < 16 * structure_bench::kBlocksZ; uz += 2) {
        for (s32 ux = 1; ux < 16 * structure_bench::kBlocksX; ux += 2) {
            const u16 it = item_at(ux, uz);
            if (!is_design(it)) continue;
            low = std::min(low, it);
            high = std::max(high, it);
        }
    }
    EXPECT_LT(low, 0x0910);
    EXPECT_GE(high, 0x0910);
    struct {
        s32 ux, uz;
        bool planted;
    } cases[] = {{45, 57, true}, {33, 49, true}, {44, 57, false}, {45, 58, false}, {42, 60, false}};
    for (const auto& c : cases) EXPECT_EQ(is_design(item_at(c.ux, c.uz)), c.planted) << c.ux << " " << c.uz;
    EXPECT_EQ(item_at(43, 59), 0x2001) << "an odd unit that holds an item keeps it";

    field_->item(46, 60, aSIGN_WHITE);
    field_->item(47, 60, 0x0921);
    EXPECT_EQ(run(1, 10), 0);
    // The planted units are emptied, and those that were never planted stay empty.
    for (const auto& c : cases) EXPECT_EQ(item_at(c.ux, c.uz), 0) << c.ux << " " << c.uz;
    EXPECT_EQ(item_at(40, 56), 0);
    EXPECT_EQ(item_at(46, 60), 0) << "the white board is a sign too";
    EXPECT_EQ(item_at(47, 60), 0x0921);
    EXPECT_EQ(item_at(43, 59), 0x2001);
    debug_mode->r[2881] = 0;
}
