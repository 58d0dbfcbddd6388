// The fossil room's plates, the front walls of the insect and aquarium
// rooms, and the painting gallery: reach and facing at their edges, the
// message and names by donor, and the wall fade.
#include "museum_rooms_rig.h"
#include "player_records/m_house_records_types.h"

#include "actor/museum/ac_museum_fossil.h"
#include "actor/museum/ac_museum_indoor.h"
#include "actor/museum/ac_museum_picture.h"
#include "field/m_field_conv.h"
#include "frame/m_gfx_buf.h"
#include "services/m_lib.h"
#include "libvinery/dlemu/dlemu.h"

#include <cmath>
#include <vector>

using museum_rooms_rig::Room;

// Declared here so that the gallery's table can be checked against it by address.
extern Gfx obj_art_dummy03_model[];

namespace {

// Names are a fixed ten bytes and are compared with memcmp over that length, not as terminated
// strings.
std::vector<u8> item_name(u16 item) {
    std::vector<u8> out(10);
    mIN_copy_name_str(out.data(), item);
    return out;
}

}  // namespace

// ---- the fossil room ---------------------------------------------------------------------------

class FossilRoom : public Room {
protected:
    void SetUp() override {
        Room::SetUp();
        // The actor table is pointed at this copy, so row is a member of the fixture: it has to
        // outlive make() and the calls that follow.
        row = actor_profile_192;
        actor_dlftbls[MUSEUM_FOSSIL_PROFILE].profile = &row;
        room = make(MUSEUM_FOSSIL_PROFILE);
    }
    s32 press() { return Room::press(room, Museum_Fossil_Actor_move); }
    // Before plate i, `back` units out on the side the player reads it from.
    void before(s32 i, f32 back, s16 facing) {
        // Out from the plate is +z, so a player placed here looks back at it with a facing near
        // 0x8000.
        const xyz_t p = aMF_plate_position(i);
        place_player(p.x, p.z + back, facing);
    }
    bool item_is(s32 fossil) {
        // Item numbers of neighbouring fossils are 4 apart: fossil 3 is 0x1F2C + 12 = 0x1F38.
        const std::vector<u8> want = item_name(static_cast<u16>(0x1F2C + 4 * fossil));
        return std::memcmp(win()->item_str[0].str, want.data(), 10) == 0;
    }
    Actor_profile row{};
    Actor* room = nullptr;
};

TEST_F(FossilRoom, PlatesStandOnTheirUnits) {
    EXPECT_EQ(row.part, ACTOR_PART_BG);
    EXPECT_EQ(row.flags, 0x20000030u);
    const struct {
        s32 fossil;
        f32 x, z;
    } cases[] = {{0, 260, 140}, {12, 260, 260}, {18, 140, 340}, {24, 420, 340}, {17, 540, 460}};
    for (const auto& c : cases) {
        const xyz_t p = aMF_plate_position(c.fossil);
        EXPECT_EQ(p.x, c.x) << c.fossil;
        EXPECT_EQ(p.y, 40.0f);
        EXPECT_EQ(p.z, c.z) << c.fossil;
    }
}

TEST_F(FossilRoom, ReachIsBelow42AndAHalfFacingThePlatesWay) {
    // The plate needs a shown fossil with a named donor, or the message would be another one than
    // 12191.
    show(Save_Get(museum_display).fossil, 0, 1);
    const struct {
        f32 back;
        s16 facing;
        s32 msg;
    } cases[] = {
        {42.4f, static_cast<s16>(0x8000), 12191}, {42.5f, static_cast<s16>(0x8000), -1},
        {0.0f, static_cast<s16>(0x7000), 12191},  {10.0f, static_cast<s16>(0x8FFF), 12191},
        {10.0f, static_cast<s16>(0x6FFF), -1},    {10.0f, static_cast<s16>(0x9000), -1},
        {10.0f, 0, -1},
    };
    // The distance limit is exclusive, 42.4 being in and 42.5 out, while the facing runs from
    // 0x7000 to 0x8FFF with both ends included.
    for (const auto& c : cases) {
        before(0, c.back, c.facing);
        EXPECT_EQ(press(), c.msg) << c.back << " " << c.facing;
        // Closes the talk so that the next press starts from a room that is not already talking.
        end_talk();
    }
    // Fossil 12's plate is read facing code 3 (the sixteenths 3 and 4).
    show(Save_Get(museum_display).fossil, 12, 2);
    const xyz_t p = aMF_plate_position(12);
    // 0x3000 is the lowest angle of sixteenth 3, so this tests the edge of the facing range.
    place_player(p.x + 20.0f, p.z, 0x3000);
    EXPECT_EQ(press(), 12191);
}

TEST_F(FossilRoom, MessageAndNamesByDonor) {
    const struct {
        s32 state, msg;
        const char* name;  // free string 0 afterwards
        bool item;
    } cases[] = {
        {0, 12193, "xxxxxx", false}, {1, 12191, "Tomas ", true}, {2, 12191, "Mirela", true},
        {5, 12192, "xxxxxx", true},  {11, 12192, "xxxxxx", true}, {6, 12192, "xxxxxx", true},
    };
    // Only states 1 and 2 put a donor's name into the message. For the others the preset text must
    // survive, which shows that the free string was not written. The item name is set for every
    // state here but 0.
    for (const auto& c : cases) {
        show(Save_Get(museum_display).fossil, 3, c.state);
        before(3, 20.0f, static_cast<s16>(0x8000));
        EXPECT_EQ(press(), c.msg) << c.state;
        EXPECT_TRUE(free_name(c.name)) << c.state;
        EXPECT_EQ(item_is(3), c.item) << c.state;
        EXPECT_EQ(item_untouched(), !c.item) << c.state;
        end_talk();
    }
}

TEST_F(FossilRoom, TwoPlatesInReachReadTheLowerNumber) {
    show(Save_Get(museum_display).fossil, 21, 2);
    // Between the plates of fossils 20 and 21, 36 from each.
    place_player(280.0f, 370.0f, static_cast<s16>(0x8000));
    // The lower number wins even though its place is empty and fossil 21 is on show, so what is
    // displayed plays no part in choosing the plate.
    EXPECT_EQ(press(), 12193) << "fossil 20 is not shown";
    EXPECT_TRUE(item_untouched());
    end_talk();
    show(Save_Get(museum_display).fossil, 20, 1);
    EXPECT_EQ(press(), 12191);
    EXPECT_TRUE(item_is(20));
    EXPECT_TRUE(free_name("Tomas "));
}

TEST_F(FossilRoom, TheTalkTurnsThePlayerToThePlate) {
    show(Save_Get(museum_display).fossil, 0, 1);
    before(0, 30.0f, static_cast<s16>(0x7400));
    const xyz_t plate = aMF_plate_position(0);
    // Moved 20 to the side, so the plate is no longer straight ahead and the angle to it differs
    // from a plain 0x8000.
    place_player(plate.x + 20.0f, plate.z + 30.0f, static_cast<s16>(0x7400));
    ASSERT_EQ(press(), 12191);
    auto* f = reinterpret_cast<Museum_Fossil_actor*>(room);
    // The arguments are the z and x differences from the player to the plate, in that order.
    EXPECT_EQ(f->face_angle, atans_table(-30.0f, -20.0f));
    Museum_Fossil_Actor_move(room, play());
    auto* p = reinterpret_cast<Player_actor*>(player);
    EXPECT_EQ(p->force_flags & 0x20, 0x20);
    s16 want = static_cast<s16>(0x7400);
    // The expected angle is eased the same way from the facing of 0x7400. The gap is about 9205
    // units and 0.16334 of it about 1503, below the cap of 0x800 (2048).
    add_calc_short_angle2(&want, f->face_angle, 0.16334f, 0x800, 0);
    EXPECT_EQ(p->force_angle[1], want);
    // No second talk is asked for while this one runs.
    play()->game.pads[0].pressed.button = 0x8000;
    // Zero serves as a marker: a second request would write a message number over it.
    f->msg_no = 0;
    Museum_Fossil_Actor_move(room, play());
    EXPECT_EQ(f->msg_no, 0);
}

// ---- the front walls ---------------------------------------------------------------------------

class MuseumIndoor : public Room {
protected:
    void SetUp() override {
        Room::SetUp();
        row = actor_profile_211;
        actor_dlftbls[MUSEUM_INDOOR_PROFILE].profile = &row;
    }
    Museum_Indoor_actor* build(s32 scene) {
        // The scene has to be set before the actor is made, because cull_index is expected to fit
        // it right after the build. That is why SetUp makes no actor here.
        Save_Get(scene_no) = scene;
        return reinterpret_cast<Museum_Indoor_actor*>(make(MUSEUM_INDOOR_PROFILE));
    }
    Actor_profile row{};
};

TEST_F(MuseumIndoor, EachRoomItsWallRule) {
    EXPECT_EQ(row.part, ACTOR_PART_CONTROL);
    const struct {
        s32 scene, index;
        s32 state;
        bool fades;
    } cases[] = {
        {38, 0, 0x01, true},  {38, 0, 0x08, true},  {38, 0, 0x02, false}, {38, 0, 0x20, false},
        {39, 1, 0x02, true},  {39, 1, 0x20, true},  {39, 1, 0x01, false}, {39, 1, 0x08, false},
        {38, 0, 4096, false}, {37, -1, 0x0F, false}, {35, -1, 0x2A, false},
    };
    // One move takes 24 off the wall's alpha, 255 to 231, when a camera state bit belonging to
    // that room is set. Rooms with index -1 keep the wall solid whatever bits are set, and the
    // obstruction's alpha does not change in these cases.
    for (const auto& c : cases) {
        Museum_Indoor_actor* m = build(c.scene);
        ASSERT_EQ(m->cull_index, c.index) << c.scene;
        play()->camera.normal_state = c.state;
        Museum_Indoor_Actor_move(&m->actor, play());
        EXPECT_EQ(m->wall_alpha, c.fades ? 231.0f : 255.0f) << c.scene << " " << c.state;
        EXPECT_EQ(m->jama_alpha, 255.0f);
        // Removed before the next case builds another one for a different scene.
        Actor_delete(&m->actor);
    }
}

TEST_F(MuseumIndoor, ElevenFramesToFadeFullyEitherWay) {
    Museum_Indoor_actor* m = build(39);
    play()->camera.normal_state = 0x02;
    for (s32 i = 0; i < 10; i++) Museum_Indoor_Actor_move(&m->actor, play());
    // 255 - 10 * 24 = 15, so the eleventh step would go below zero and has to stop at 0. On the
    // way back 10 * 24 = 240, and the eleventh stops at 255.
    EXPECT_EQ(m->wall_alpha, 15.0f);
    Museum_Indoor_Actor_move(&m->actor, play());
    EXPECT_EQ(m->wall_alpha, 0.0f);
    Museum_Indoor_Actor_move(&m->actor, play());
    EXPECT_EQ(m->wall_alpha, 0.0f) << "held at clear";
    play()->camera.normal_state = 0;
    for (s32 i = 0; i < 10; i++) Museum_Indoor_Actor_move(&m->actor, play());
    EXPECT_EQ(m->wall_alpha, 240.0f);
    Museum_Indoor_Actor_move(&m->actor, play());
    EXPECT_EQ(m->wall_alpha, 255.0f);
    // Both helpers are called close to their ends: 250 + 24 and 5 - 24 would leave the range and
    // must be clamped.
    f32 a = 250.0f;
    aMI_AlphaToON(&a);
    EXPECT_EQ(a, 255.0f);
    a = 5.0f;
    aMI_AlphaToOFF(&a);
    EXPECT_EQ(a, 0.0f);
}

namespace {

// The primitive colours and display lists the draw appended to a list.
struct Drawn {
    std::vector<u32> prims;
    std::vector<const void*> lists;
};
Gfx* head(THA_GA* buf) { return reinterpret_cast<Gfx*>(buf->tha.head); }
// Takes the buffer's head from before and after a draw and reads only the commands between them.
// Lists called from within other lists are not followed.
Drawn drawn(const Gfx* from, const Gfx* to) {
    Drawn d;
    for (const Gfx* g = from; g < to; g++) {
        const u32 w0 = static_cast<u32>(g->w0);
        // The command code is the top byte of the first word: 0xFA sets the primitive colour and
        // 0xDE calls a display list. The colour or the address is in the second word.
        if ((w0 >> 24) == 0xFA) d.prims.push_back(static_cast<u32>(g->w1));
        if ((w0 >> 24) == 0xDE) d.lists.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(g->w1)));
    }
    return d;
}

}  // namespace

TEST_F(MuseumIndoor, DrawsTheWallAndInTheInsectRoomTheObstruction) {
    const struct {
        s32 scene;
        std::vector<const void*> lists;
    } cases[] = {
        {38, {rom_museum4_wall_model, rom_museum4_pp_jama_modelT}},
        {39, {rom_museum5_wall_model}},
        {36, {}},
    };
    for (const auto& c : cases) {
        Museum_Indoor_actor* m = build(c.scene);
        m->wall_alpha = 100.7f;
        // Too large for a byte on purpose of the check below: 300 & 0xFF is 44, while the wall's
        // 100.7 becomes 100.
        m->jama_alpha = 300.0f;
        THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
        const Gfx* at = head(xlu);
        Museum_Indoor_Actor_draw(&m->actor, play());
        const Drawn d = drawn(at, head(xlu));
        std::vector<const void*> own;
        // Keeps just the three room models, so other lists the draw may call do not matter. Their
        // order is still compared, the wall coming before the obstruction.
        for (const void* l : d.lists) {
            if (l == rom_museum4_wall_model || l == rom_museum5_wall_model || l == rom_museum4_pp_jama_modelT)
                own.push_back(l);
        }
        EXPECT_EQ(own, c.lists) << c.scene;
        if (c.scene == 38) {
            // Has to stop the test on failure, because size() - 2 would wrap round with fewer than
            // two colours.
            ASSERT_GE(d.prims.size(), 2u);
            EXPECT_EQ(d.prims[d.prims.size() - 2] & 0xFF, 100u) << "the wall's alpha, truncated";
            EXPECT_EQ(d.prims.back() & 0xFF, 300u & 0xFF) << "the obstruction's alpha as a byte";
        }
        Actor_delete(&m->actor);
    }
}

// ---- the painting gallery ----------------------------------------------------------------------

class Gallery : public Room {
protected:
    void SetUp() override {
        Room::SetUp();
        row = actor_profile_184;
        // Changed in the copy only; the shared profile keeps its own bank.
        row.bank = 0;
        actor_dlftbls[MUSEUM_PICTURE_PROFILE].profile = &row;
        room = make(MUSEUM_PICTURE_PROFILE);
    }
    s32 press() { return Room::press(room, Museum_Picture_Actor_move); }
    bool item_is(s32 art) {
        // As with the fossils, items are 4 apart: painting 7 is 4780 + 28 = 4808.
        const std::vector<u8> want = item_name(static_cast<u16>(4780 + 4 * art));
        return std::memcmp(win()->item_str[0].str, want.data(), 10) == 0;
    }
    Actor_profile row{};
    Actor* room = nullptr;
};

TEST_F(Gallery, ReachIs33InclusiveFacing0x7000To0x8FFF) {
    show(Save_Get(museum_display).art, 0, 1);
    const xyz_t t = aMP_talk_position(0);
    EXPECT_EQ(t.x, 340.0f);
    EXPECT_EQ(t.z, 80.0f);
    const struct {
        f32 dx, dz;
        s16 facing;
        s32 msg;
    } cases[] = {
        {0, 33, static_cast<s16>(0x7000), 12191}, {0, 33.01f, static_cast<s16>(0x8000), -1},
        {33, 0, static_cast<s16>(0x8FFF), 12191}, {0, 10, static_cast<s16>(0x6FFF), -1},
        {0, 10, static_cast<s16>(0x9000), -1},    {0, 0, 0, -1},
    };
    // Unlike the fossil plates, the limit counts as in reach: exactly 33 along x or z talks and
    // 33.01 does not. Standing on the spot itself is no help when facing 0, away from the wall.
    for (const auto& c : cases) {
        place_player(t.x + c.dx, t.z + c.dz, c.facing);
        EXPECT_EQ(press(), c.msg) << c.dx << " " << c.dz << " " << c.facing;
        end_talk();
    }
}

TEST_F(Gallery, MessageAndNamesByDonor) {
    const struct {
        s32 state, msg;
        const char* name;
        bool item;
    } cases[] = {
        {0, 12193, "xxxxxx", false}, {1, 12191, "Tomas ", true}, {2, 12191, "Mirela", true},
        {5, 12192, "xxxxxx", true},  {6, 12192, "xxxxxx", true}, {10, 12192, "xxxxxx", true},
        {15, 12192, "xxxxxx", true},
    };
    const xyz_t t = aMP_talk_position(7);
    // Every state is tried on the same painting, so show() has to replace the one before it.
    for (const auto& c : cases) {
        show(Save_Get(museum_display).art, 7, c.state);
        place_player(t.x, t.z + 5.0f, static_cast<s16>(0x8000));
        EXPECT_EQ(press(), c.msg) << c.state;
        EXPECT_TRUE(free_name(c.name)) << c.state;
        EXPECT_EQ(item_is(7), c.item) << c.state;
        EXPECT_EQ(item_untouched(), !c.item) << c.state;
        end_talk();
    }
}

TEST_F(Gallery, TheTalkTurnsThePlayerToTheWall) {
    show(Save_Get(museum_display).art, 3, 1);
    const xyz_t t = aMP_talk_position(3);
    place_player(t.x, t.z, static_cast<s16>(0x7000));
    ASSERT_EQ(press(), 12191);
    Museum_Picture_Actor_move(room, play());
    auto* p = reinterpret_cast<Player_actor*>(player);
    EXPECT_EQ(p->force_flags & 0x20, 0x20);
    // The target is 0x8000. From 0x7000 the gap is 0x1000, and the turn is 4096 * 0.16334, cut to
    // 669.
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x7000 + static_cast<s32>(0x1000 * 0.16333997f)));
    // The facing is set by hand because each move eases from the current rotation, not from the
    // angle it forced last. The gap of 0x4000 would give 2676, so the cap of 0x800 applies.
    player->shape_info.rot.y = 0x4000;
    Museum_Picture_Actor_move(room, play());
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x4000 + 0x800)) << "at most 0x800 a frame";
    player->shape_info.rot.y = static_cast<s16>(0x7F00);
    Museum_Picture_Actor_move(room, play());
    // Close to the target the turn shrinks with the gap: 0x100 gives 41.
    EXPECT_EQ(p->force_angle[1], static_cast<s16>(0x7F00 + static_cast<s32>(0x100 * 0.16333997f)));
}

TEST_F(Gallery, DonatedPaintingsShowTheirModelOthersThePlaceholder) {
    // The three states differ (1, 5 and 12) to show that any of them brings up the painting's own
    // model.
    show(Save_Get(museum_display).art, 0, 1);
    show(Save_Get(museum_display).art, 4, 5);
    show(Save_Get(museum_display).art, 9, 12);
    THA_GA* opa = gfx_buf_opaque(play()->game.graph);
    const Gfx* at = head(opa);
    Museum_Picture_Actor_draw(room, play());
    const Drawn d = drawn(at, head(opa));
    // One list per painting and no others, so a list's index is the painting's number. The check
    // must stop the test, as the loop below indexes by it.
    ASSERT_EQ(d.lists.size(), static_cast<size_t>(MUSEUM_PICTURE_NUM));
    for (s32 i = 0; i < MUSEUM_PICTURE_NUM; i++) {
        const bool shown = i == 0 || i == 4 || i == 9;
        EXPECT_EQ(d.lists[i], shown ? aMP_art_data_table[i].model : aMP_art_data_table[i].dummy) << i;
    }
    EXPECT_EQ(aMP_art_data_table[1].dummy, obj_art_dummy03_model);
    const xyz_t p = aMP_art_position(2);
    EXPECT_EQ(p.x, 460.0f);
    EXPECT_EQ(p.z, 220.0f);
}
