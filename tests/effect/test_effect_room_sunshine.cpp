// The room-sunshine actors: the patch sizes and alphas by hour and weather
// for the five kinds, the placement by argument, what a lit patch draws
// (and that an unlit one draws nothing), the police box's side check, and
// the insect room's background drawn exactly once a frame.
#include "effect_scene.h"

#include "effect/ef_room_sunshine.h"
#include "frame/m_kankyo.h"

#include <algorithm>

using namespace effect_test;

// The tests use these lists only by address: a list counts as drawn when a call command carries
// its gfx_addr.
extern Gfx light_floor01_mode[], light_floorL01_vtx[], light_floorR01_vtx[], light_shine01_mode[],
    light_shineL01_vtx[], light_shineR01_vtx[], obj_museum1_shine_model[], obj_museum1_shine_modelT[],
    obj_koban_shine_modelT[], obj_yubinkyoku_shine_modelT[], obj_museum4_pp_shine_l_model[],
    obj_museum4_pp_shine_r_modelT[], obj_museum4_pp_shine_l_modelT[], rom_museum4_pp_model[],
    rom_museum4_pp_ue_model[];

namespace {

// Seconds since midnight, so hms(16, 0, 0) is 57600.
s32 hms(s32 h, s32 m, s32 s) { return h * 3600 + m * 60 + s; }

// What sets one kind of patch apart from the others in the checks below.
struct Kind {
    const char* name;
    Actor_profile* profile;
    // The base scale. Scales y and z keep it as it is, while x multiplies it by a width that
    // follows the hour.
    f32 factor;
    // The x scale of a right patch is negated. At 8:00 the insect room's right patch expects
    // -1.0607 x 0.01, the plain one +1.0607.
    bool mirrored;
    f32 lift;  // y of a patch placed by argument 2 or 3, over the ground + 1
};
// The order matters: later tests pick rows by index, and the alpha functions in the first test are
// listed in the same order.
const Kind kKinds[] = {
    {"plain", &actor_profile_6, 1.0f, false, 0.0f},
    {"insect room", &actor_profile_191, 0.01f, true, 0.0f},
    {"museum hall", &actor_profile_189, 0.01f, true, -40.0f},
    {"police box", &actor_profile_118, 0.01f, true, -40.0f},
    {"post office", &actor_profile_117, 0.05f, true, 0.0f},
};

// One element of a display-list matrix.
f32 mtx_at(const TarnMtx* m, s32 e) {
    // The integer halves of the 16 elements fill words 0 to 7 and the fraction halves words 8 to
    // 15, two elements a word with the even one on top. Element 12 is therefore the upper half of
    // words 6 and 14.
    const u32 shift = (e & 1) ? 0 : 16;
    const u32 hi = (m->m[e / 2] >> shift) & 0xFFFF;
    const u32 lo = (m->m[8 + e / 2] >> shift) & 0xFFFF;
    // The halves are joined unsigned and only then read as signed, which keeps negative values
    // right: 0xFFFF and 0x8000 give 0xFFFF8000, that is -32768 / 65536 = -0.5.
    return static_cast<f32>(static_cast<s32>((hi << 16) | lo)) / 65536.0f;
}

// Counts the calls to one display list. The whole first word must match, so a branch command with
// other flag bits is not counted.
s32 count_dl(const std::vector<Cmd>& cmds, const void* list) {
    s32 n = 0;
    for (const Cmd& c : cmds) n += c.w0 == 0xDE000000u && c.w1 == gfx_addr(list);
    return n;
}

// Adds ground, window light and the two sunshine colours to the effect scene, and storage for a
// left and a right patch that can be alive together.
class SunshineScene : public EffectScene {
protected:
    void SetUp() override {
        // The base comes first because it creates and zeroes the play state; colours written
        // earlier would be lost.
        EffectScene::SetUp();
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        window(1.0f);
        // In hex the day colour is FA F0 C8 and the night colour 5A 6E C8, which is how they
        // appear in the expected commands below.
        const u8 day[3] = {250, 240, 200}, night[3] = {90, 110, 200};
        std::memcpy(play()->kankyo.base_light.sunshine_color1, day, 3);
        std::memcpy(play()->kankyo.base_light.sunshine_color2, night, 3);
        // A global, so without this a value left by an earlier test would carry over.
        eRS_draw_status = 0;
    }
    void TearDown() override {
        // The window light is a global too and outlives the fixture, so it is put back to dark.
        window(0.0f);
        field_.reset();
        EffectScene::TearDown();
    }
    // Sets how much light the windows let in. Draw scales the plain patch's alpha by it, and draws
    // no patch when it is close to zero.
    void window(f32 a) { l_mEnv_electric_light.window_alpha = a; }
    // Makes a patch of the kind through its profile as the actor system would.
    Room_Sunshine_actor* make(const Actor_profile* p, s16 arg, xyz_t pos, s32 i = 0) {
        // Each slot holds one patch: making another with the same index overwrites the first, so a
        // test that needs both sides passes 0 and 1.
        Room_Sunshine_actor* a = &actors_[i];
        // The fill makes a field that the constructor leaves unset show up as 0xA5 garbage instead
        // of a lucky zero. Only the Actor part is then cleared.
        std::memset(a, 0xA5, sizeof(*a));
        std::memset(&a->actor, 0, sizeof(Actor));
        a->actor.id = p->id;
        a->actor.arg = arg;
        a->actor.world.position = pos;
        a->actor.home.position = pos;
        a->actor.move = p->move;
        a->actor.draw = p->draw;
        // The constructor runs last because it places the patch from the argument and position set
        // above.
        p->ct(&a->actor, play());
        return a;
    }
    // Move and draw go through the pointers copied from the profile, so the tests also prove that
    // a profile names the right functions.
    void move(Room_Sunshine_actor* a) { a->actor.move(&a->actor, play()); }
    void draw(Room_Sunshine_actor* a) { a->actor.draw(&a->actor, play()); }
    Room_Sunshine_actor actors_[2];
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

}  // namespace

// Runs each kind through each hour, with a left patch (argument 0) and a right one (argument 1)
// side by side. Only one side has a width at a time, and at noon and midnight neither has.
TEST_F(SunshineScene, PatchSizeAndAlphaFollowTheHourAndTheWeather) {
    struct Case {
        s32 sec;
        s16 weather;
        f32 left;   // scale x over the kind's factor
        f32 right;  // the same, before the mirror
        s32 alpha;  // the plain kind's
    };
    // The width is 1.5 times the sine of an angle that goes from 0 at noon to 90 degrees at 20:00.
    // 16:00 is half way, so 1.5 x sin 45 = 1.0607.
    const f32 s45 = 1.5f * 0.70710677f;
    // By day alpha falls evenly from 255 at noon to 0 at 20:00, so 16:00 gives 127.5, cut to 127.
    // By night it peaks at 120 at midnight and is half of that at 2:00. Weather 1 and 2 take it to
    // 0.6: 127.5 becomes 76 and 60 becomes 36, while weather 3 leaves it alone. The rows one
    // second before 4:00 and 20:00 pin the moment the light changes sides.
    const Case cases[] = {
        {hms(12, 0, 0), 0, 0.0f, 0.0f, 255},   {hms(16, 0, 0), 0, s45, 0.0f, 127},
        {hms(8, 0, 0), 0, 0.0f, s45, 127},     {hms(4, 0, 0), 0, 0.0f, 1.5f, 0},
        {hms(20, 0, 0), 0, 0.0f, 1.5f, 0},     {hms(19, 59, 59), 0, 1.5f, 0.0f, 0},
        {hms(0, 0, 0), 0, 0.0f, 0.0f, 120},    {hms(2, 0, 0), 0, s45, 0.0f, 60},
        {hms(22, 0, 0), 0, 0.0f, s45, 60},     {hms(3, 59, 59), 0, 1.5f, 0.0f, 0},
        {hms(11, 59, 59), 0, 0.0f, 0.0f, 254}, {hms(8, 0, 0), 1, 0.0f, s45, 76},
        {hms(22, 0, 0), 2, 0.0f, s45, 36},     {hms(12, 0, 0), 3, 0.0f, 0.0f, 255},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            time_of_day(c.sec);
            weather(c.weather);
            Room_Sunshine_actor* left = make(k.profile, 0, {100, 0, 100}, 0);
            Room_Sunshine_actor* right = make(k.profile, 1, {100, 0, 100}, 1);
            move(left);
            move(right);
            const f32 mirror = k.mirrored ? -1.0f : 1.0f;
            // The tolerance shrinks with the factor; a fixed 2e-3 would let a kind of factor 0.01
            // pass with a width wrong by 0.2.
            EXPECT_NEAR(left->actor.scale.x, c.left * k.factor, 2e-3f * k.factor) << k.name << " " << c.sec;
            EXPECT_NEAR(right->actor.scale.x, mirror * c.right * k.factor, 2e-3f * k.factor) << k.name << " " << c.sec;
            EXPECT_EQ(left->actor.scale.y, k.factor) << k.name;
        }
    }
    // Listed in the order of kKinds, whose names label the failures. The functions take no
    // arguments and depend on the hour and weather set before the call, so no actor is needed.
    s32 (*const alphas[])(void) = {calc_alpha_Ef_Room_Sunshine, calc_alpha_Ef_Room_Sunshine_Minsect,
                                    calc_alpha_Ef_Room_Sunshine_Museum, calc_alpha_Ef_Room_Sunshine_Police,
                                    calc_alpha_Ef_Room_Sunshine_Posthouse};
    for (const Case& c : cases) {
        time_of_day(c.sec);
        weather(c.weather);
        for (s32 k = 0; k < 5; k++) EXPECT_EQ(alphas[k](), c.alpha) << kKinds[k].name << " " << c.sec << " weather " << c.weather;
    }
}

// Checks the constant part of each profile. make() hands the constructor a full
// Room_Sunshine_actor whatever class_size says, so a wrong size would show up only here.
TEST_F(SunshineScene, TheProfilesNameTheirKinds) {
    struct Case {
        const Actor_profile* profile;
        s16 id;
        u8 part;
        s16 bank;
    };
    const Case cases[] = {
        {&actor_profile_6, 6, ACTOR_PART_EFFECT, 5},     {&actor_profile_191, 191, ACTOR_PART_ITEM, 410},
        {&actor_profile_189, 189, ACTOR_PART_EFFECT, 409}, {&actor_profile_118, 118, ACTOR_PART_EFFECT, 44},
        {&actor_profile_117, 117, ACTOR_PART_EFFECT, 43},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.profile->id, c.id);
        EXPECT_EQ(c.profile->part, c.part) << c.id;
        EXPECT_EQ(c.profile->bank, c.bank) << c.id;
        EXPECT_EQ(c.profile->flags, 0x30u) << c.id;
        EXPECT_EQ(c.profile->class_size, sizeof(Room_Sunshine_actor)) << c.id;
        EXPECT_EQ(c.profile->save, nullptr) << c.id;
    }
}

TEST_F(SunshineScene, TheArgumentPlacesThePatch) {
    // Unit 0 is flat at height 0, unit 1 higher, so the ground is read
    // where the placement says.
    field_->set(1, 0, terrain_test::flat(7, 4));
    const f32 g0 = mCoBG_GetBgY_OnlyCenter_FromWpos({30, 0, 20}, 0.0f);
    const f32 g1 = mCoBG_GetBgY_OnlyCenter_FromWpos({42, 0, 20}, 0.0f);
    // With equal heights the y checks could not tell which unit was read, so the test stops here.
    ASSERT_NE(g0, g1);
    struct Case {
        const Kind* kind;
        s16 arg;
        bool left;
        f32 x;
        f32 y;
    };
    const Kind& plain = kKinds[0];
    const Kind& insect = kKinds[1];
    const Kind& hall = kKinds[2];
    const Kind& post = kKinds[4];
    // Patches start at x 38. Argument 2 of the plain kind ends at 36 but expects the height of
    // unit 1, so the ground is not read at the final x. The hall's lift comes on top: g1 + 1 - 40.
    // The insect room's argument 2 acts as a right patch one unit to the left, without the extra
    // 1.
    const Case cases[] = {
        {&plain, 0, true, 38, g0},          {&plain, 1, false, 37, g0},
        {&plain, 2, true, 36, g1 + 1},      {&plain, 3, false, 38, g0 + 1},
        {&hall, 2, true, 36, g1 + 1 - 40},  {&hall, 3, false, 38, g0 + 1 - 40},
        {&post, 2, true, 36, g1 + 1},       {&insect, 0, true, 37, g0},
        {&insect, 1, false, 38, g0},        {&insect, 2, false, 37, g0},
    };
    time_of_day(hms(16, 0, 0));  // only a left patch has a size
    for (const Case& c : cases) {
        Room_Sunshine_actor* a = make(c.kind->profile, c.arg, {38, 0, 20});
        // The slot was filled with 0xA5, so a zero here was written by the constructor.
        EXPECT_EQ(a->work, 0) << c.kind->name;
        EXPECT_FLOAT_EQ(a->actor.world.position.x, c.x) << c.kind->name << " arg " << c.arg;
        EXPECT_FLOAT_EQ(a->actor.world.position.y, c.y) << c.kind->name << " arg " << c.arg;
        EXPECT_FLOAT_EQ(a->actor.scale.z, c.kind->factor) << c.kind->name;
        move(a);
        // The side is not read from the actor but seen from its width: at 16:00 a left patch gets
        // one and a right patch stays at zero.
        EXPECT_EQ(a->actor.scale.x != 0.0f, c.left) << c.kind->name << " arg " << c.arg;
    }
    // The Actor part was zeroed before construction, so the radius comes from the constructor.
    EXPECT_EQ(make(insect.profile, 1, {38, 0, 20})->actor.cull_radius, 10000.0f);
}

// Follows the plain kind from move to the exact commands in the translucent buffer, by day, by
// night, at the two hours where the light changes sides, and without window light.
TEST_F(SunshineScene, ALitPlainPatchDrawsItsListsAndAnUnlitOneNothing) {
    time_of_day(hms(16, 0, 0));
    window(0.5f);
    Room_Sunshine_actor* left = make(&actor_profile_6, 0, {100, 0, 100}, 0);
    Room_Sunshine_actor* right = make(&actor_profile_6, 1, {100, 0, 100}, 1);
    move(left);
    move(right);
    // Starts empty buffers, so what is read back comes from the draws that follow.
    new_buffers();
    // The unlit patch goes first: once the left one has drawn, the buffer could no longer show
    // that the right one added nothing.
    draw(right);
    EXPECT_TRUE(translucent().empty()) << "the right patch has no size at 16:00";
    draw(left);
    const std::vector<Cmd> xlu = translucent();
    // A sync, a matrix, a colour and four list calls. The test stops on another size because the
    // checks below index into the vector.
    ASSERT_EQ(xlu.size(), 7u);
    EXPECT_EQ(xlu[0].w0, 0xE7000000u);
    EXPECT_EQ(xlu[1].w0, 0xDA380003u);
    const TarnMtx* m = reinterpret_cast<const TarnMtx*>(static_cast<uintptr_t>(xlu[1].w1));
    // Elements 12 and 13 are the x and y translation, element 0 the x scale.
    EXPECT_NEAR(mtx_at(m, 12), 100.0f, 1e-3f);
    EXPECT_NEAR(mtx_at(m, 13), 0.1f, 1e-3f) << "lifted off the floor";
    EXPECT_NEAR(mtx_at(m, 0), left->actor.scale.x, 1e-3f);
    // Day colour with the level (127 x 0.5) as its alpha.
    EXPECT_EQ(xlu[2], (Cmd{0xFA000000u, 0xFAF0C83Full}));
    const Cmd lists[4] = {{0xDE000000u, gfx_addr(light_floor01_mode)}, {0xDE000000u, gfx_addr(light_floorL01_vtx)},
                          {0xDE000000u, gfx_addr(light_shine01_mode)}, {0xDE000000u, gfx_addr(light_shineL01_vtx)}};
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(xlu[3 + i], lists[i]) << i;

    // At night the right patch draws its own lists in the night colour.
    time_of_day(hms(22, 0, 0));
    // With full light the night level at 22:00 stays 60, the 0x3C that ends the colour below.
    window(1.0f);
    // The width is worked out in move, so after a change of hour draw needs a move first.
    move(right);
    new_buffers();
    draw(right);
    const std::vector<Cmd> night = translucent();
    ASSERT_EQ(night.size(), 7u);
    EXPECT_EQ(night[2], (Cmd{0xFA000000u, 0x5A6EC83Cull}));
    EXPECT_EQ(count_dl(night, light_floorR01_vtx), 1);
    EXPECT_EQ(count_dl(night, light_shineR01_vtx), 1);

    // At 4:00 the right patch is full and transparent in the day colour;
    // at 20:00 the same in the night colour.
    const struct {
        s32 sec;
        u64 colour;
    } edges[] = {{hms(4, 0, 0), 0xFAF0C800ull}, {hms(20, 0, 0), 0x5A6EC800ull}};
    for (const auto& e : edges) {
        time_of_day(e.sec);
        move(right);
        EXPECT_FLOAT_EQ(right->actor.scale.x, 1.5f);
        new_buffers();
        draw(right);
        const std::vector<Cmd> edge = translucent();
        // Alpha is 0 at both hours, yet the seven commands are still there: a patch is skipped for
        // having no width or no window light, not for being transparent.
        ASSERT_EQ(edge.size(), 7u) << e.sec;
        EXPECT_EQ(edge[2], (Cmd{0xFA000000u, e.colour})) << e.sec;
    }

    // A window without light draws nothing.
    window(0.00009f);
    new_buffers();
    draw(right);
    EXPECT_TRUE(translucent().empty());
}

// These kinds put the level, 127 or 0x7F, in the low byte of the colour command's first word. The
// alpha byte of the colour itself is a constant of the kind.
TEST_F(SunshineScene, TheOtherKindsCarryTheLevelInTheCommandAndDrawTheirModels) {
    time_of_day(hms(8, 0, 0));  // alpha 127, the right patch lit
    window(1.0f);
    struct Case {
        const Kind* kind;
        u8 a;
        const Gfx* model;
    };
    const Case cases[] = {
        {&kKinds[2], 0x4B, obj_museum1_shine_modelT},
        {&kKinds[3], 0xFF, obj_koban_shine_modelT},
        {&kKinds[4], 0xFF, obj_yubinkyoku_shine_modelT},
    };
    camera(0, {0, 0, 0}, {50, 100, 300});  // the police box's right patch is seen from its left
    for (const Case& c : cases) {
        Room_Sunshine_actor* right = make(c.kind->profile, 1, {100, 0, 100});
        move(right);
        new_buffers();
        draw(right);
        const std::vector<Cmd> xlu = translucent();
        // The kinds differ in how many commands they draw, so this only secures the index used
        // below.
        ASSERT_GE(xlu.size(), 4u) << c.kind->name;
        EXPECT_EQ(xlu[2], (Cmd{0xFA00007Fu, 0xFAF0C800ull | c.a})) << c.kind->name;
        EXPECT_EQ(count_dl(xlu, c.model), 1) << c.kind->name;
    }
    // The hall calls a second list besides the one checked in the loop.
    Room_Sunshine_actor* hall = make(&actor_profile_189, 1, {100, 0, 100});
    move(hall);
    new_buffers();
    draw(hall);
    EXPECT_EQ(count_dl(translucent(), obj_museum1_shine_model), 1);
}

// The left patch shows only to an eye with a greater x, the right patch only to one with a smaller
// x. The comparison is strict: an eye exactly at the patch's own x sees nothing.
TEST_F(SunshineScene, APoliceBoxPatchHidesFromItsOwnSide) {
    struct Case {
        s32 sec;
        s16 arg;
        f32 eye_x;
        bool drawn;
    };
    // The left patch sits at x 100, the right at 99.
    const Case cases[] = {
        {hms(16, 0, 0), 0, 100.0f, false}, {hms(16, 0, 0), 0, 100.5f, true}, {hms(16, 0, 0), 0, 20.0f, false},
        {hms(8, 0, 0), 1, 99.0f, false},   {hms(8, 0, 0), 1, 98.5f, true},   {hms(8, 0, 0), 1, 300.0f, false},
    };
    for (const Case& c : cases) {
        time_of_day(c.sec);
        Room_Sunshine_actor* a = make(&actor_profile_118, c.arg, {100, 0, 100});
        move(a);
        camera(0, {100, 0, 100}, {c.eye_x, 100, 300});
        new_buffers();
        draw(a);
        // The hour gives the patch a width in each case, so a count of 0 comes from the side check
        // alone.
        EXPECT_EQ(count_dl(translucent(), obj_koban_shine_modelT), c.drawn ? 1 : 0) << c.arg << " eye " << c.eye_x;
    }
}

// The two patches share the job of drawing the room's background, so the counts cover both draws
// together. Whether a patch is lit, and which draws first, must not change them.
TEST_F(SunshineScene, TheInsectRoomDrawsItsBackgroundOnceAFrame) {
    struct Case {
        s32 sec;
        f32 window;
        bool right_first;
    };
    const Case cases[] = {
        {hms(12, 0, 0), 1.0f, false}, {hms(12, 0, 0), 1.0f, true},  // neither lit
        {hms(16, 0, 0), 0.0f, false}, {hms(16, 0, 0), 0.0f, true},  // no window light
        {hms(16, 0, 0), 1.0f, false}, {hms(16, 0, 0), 1.0f, true},  // the left lit
        {hms(8, 0, 0), 1.0f, false},  {hms(8, 0, 0), 1.0f, true},   // the right lit
    };
    for (const Case& c : cases) {
        time_of_day(c.sec);
        window(c.window);
        Room_Sunshine_actor* left = make(&actor_profile_191, 0, {100, 0, 100}, 0);
        Room_Sunshine_actor* right = make(&actor_profile_191, 1, {100, 0, 100}, 1);
        // Several frames in a row show whether the sharing also works from the state the previous
        // frame left; nothing here resets eRS_draw_status between frames or cases.
        for (s32 f = 0; f < 4; f++) {
            move(left);
            move(right);
            new_buffers();
            if (c.right_first) {
                draw(right);
                draw(left);
            } else {
                draw(left);
                draw(right);
            }
            // The upper room goes to the opaque buffer and the garden to the background buffer, so
            // each has its own count.
            EXPECT_EQ(count_dl(opaque(), rom_museum4_pp_ue_model), 1) << c.sec << " " << c.window << " frame " << f;
            EXPECT_EQ(count_dl(background(), rom_museum4_pp_model), 1) << c.sec << " " << c.window << " frame " << f;
        }
    }
}

// One left patch alone is enough to fill the four buffers looked at here.
TEST_F(SunshineScene, ALitInsectRoomPatchSetsUpTranslucentShadowAndDecal) {
    time_of_day(hms(16, 0, 0));
    window(1.0f);
    Room_Sunshine_actor* left = make(&actor_profile_191, 0, {100, 0, 100});
    move(left);
    new_buffers();
    draw(left);
    // The level 127 sits in the first word as 0x7F; the colour's own alpha is the constant 0x4B.
    const Cmd prim = {0xFA00007Fu, 0xFAF0C84Bull};
    const std::vector<Cmd> xlu = translucent();
    const std::vector<Cmd> shd = shadow();
    const std::vector<Cmd> opa = opaque();
    EXPECT_EQ(count_dl(xlu, obj_museum4_pp_shine_l_model), 1);
    EXPECT_EQ(count_dl(shd, obj_museum4_pp_shine_l_modelT), 1);
    EXPECT_EQ(std::count(xlu.begin(), xlu.end(), prim), 1);
    EXPECT_EQ(std::count(shd.begin(), shd.end(), prim), 1);
    EXPECT_EQ(std::count(opa.begin(), opa.end(), prim), 1) << "the decal";
    // Each list loads a matrix before what it draws: the patch (translucent
    // and shadow), the decal and the upper room (opaque), the garden (the
    // background list, in the room's colour).
    auto loads_before = [](const std::vector<Cmd>& cmds, const Cmd& what) {
        auto at = std::find(cmds.begin(), cmds.end(), what);
        if (at == cmds.end()) return false;
        return std::any_of(cmds.begin(), at, [](const Cmd& c) { return c.w0 == 0xDA380003u; });
    };
    EXPECT_TRUE(loads_before(xlu, prim));
    EXPECT_TRUE(loads_before(shd, prim));
    EXPECT_TRUE(loads_before(opa, prim));
    const std::vector<Cmd> bg = background();
    const Cmd garden = {0xDE000000u, gfx_addr(rom_museum4_pp_model)};
    auto at = std::find(bg.begin(), bg.end(), garden);
    ASSERT_NE(at, bg.end());
    // Keeps the two steps back from the garden inside the vector.
    ASSERT_GE(at - bg.begin(), 2);
    // Stricter than loads_before: the garden's matrix comes directly before its call, and the
    // colour directly before that.
    EXPECT_EQ((at - 1)->w0, 0xDA380003u);
    EXPECT_EQ((at - 2)->w0, 0xFA000080u) << "the room's colour";
    auto upper = std::find(opa.begin(), opa.end(), Cmd{0xDE000000u, gfx_addr(rom_museum4_pp_ue_model)});
    ASSERT_NE(upper, opa.end());
    EXPECT_EQ((upper - 1)->w0, 0xDA380003u);
}
