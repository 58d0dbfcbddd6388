// The built-in draw data of the four bg-item variants: the models of every
// kind (registered data objects, filled from the disc), their draw lists and
// shadows, the draw-part tables, the type-data tables that map item numbers
// to draw types, and the tree cut counts.
#include "bg_item.h"
#include "pc_data_objects.h"

// Registers a data object from inside a macro that makes several per line.
#define BIT_DATA_OBJECT(obj) \
    static const PCDataObjectRegistration obj##_registration(&(obj), static_cast<u32>(sizeof(obj)), 0u, #obj)

#include <array>
#include <cstdint>
#include <string_view>

// Unit centres along a block of sixteen units of 40: unit 3 lies at 3 * 40 + 20 = 140.
constexpr f32 pos_table[16] = {20.0f,  60.0f,  100.0f, 140.0f, 180.0f, 220.0f, 260.0f, 300.0f,
                               340.0f, 380.0f, 420.0f, 460.0f, 500.0f, 540.0f, 580.0f, 620.0f};
// The same units measured at their lower edge, 20 less than the centre. Rows marked west use it
// for models that stand on the line between two units.
constexpr f32 pos_table2[16] = {0.0f,   40.0f,  80.0f,  120.0f, 160.0f, 200.0f, 240.0f, 280.0f,
                                320.0f, 360.0f, 400.0f, 440.0f, 480.0f, 520.0f, 560.0f, 600.0f};
// Read together with rnd_data_z as a four by four pattern of units. No value goes beyond 10 either
// way, and a unit reaches 20 from its centre, so a moved item's position stays inside its own
// unit.
constexpr f32 rnd_data_x[16] = {7.5f, 0.0f,  -5.0f, 5.0f,  -5.0f, -7.5f, 2.5f, -2.5f,
                                7.5f, 10.0f, -2.5f, 5.0f,  -2.5f, 5.0f,  7.5f, -2.5f};
constexpr f32 rnd_data_z[16] = {-5.0f, 0.0f, 5.0f, 0.0f, -5.0f, 2.5f,  0.0f,  5.0f,
                                -2.5f, 0.0f, 7.5f, 5.0f, 7.5f,  -7.5f, -2.5f, -5.0f};

// Writable, because the registration lets the disc's data be copied over it. Until then the
// constructor below supplies the first commands.
Gfx bIT_shape_model[bIT_SHAPE_NUM][bIT_SHAPE_COMMANDS];
BIT_DATA_OBJECT(bIT_shape_model);
Vtx bIT_shape_model_v[bIT_SHAPE_NUM][bIT_SHAPE_VERTICES];
BIT_DATA_OBJECT(bIT_shape_model_v);

namespace {
// Each shape's first command loads its vertices (an empty shape only ends).
struct ShapeLinks {
    ShapeLinks() {
        for (s32 i = 0; i < bIT_SHAPE_NUM; i++) {
            // An end command comes first, so a shape that was never filled draws nothing when
            // called. The second word already carries the address of the shape's own vertex row,
            // which an end command does not use.
            bIT_shape_model[i][0].w0 = static_cast<u64>(G_ENDDL) << 24;
            bIT_shape_model[i][0].w1 = reinterpret_cast<uintptr_t>(bIT_shape_model_v[i]);
        }
    }
} const shape_links;
}  // namespace

s32 bIT_shape_of(const char* part_name) {
    if (part_name == nullptr) return -1;
    const std::string_view name(part_name);
    for (const char* none : {"hole", "crack", "honycomb"})
        if (name.find(none) != std::string_view::npos) return -1;
    // Stumps carry their tree's name too, so palm_stump002_part would count as a tree without this
    // test. It falls through to the plain thing shape instead.
    if (name.find("stump") == std::string_view::npos)
        for (const char* tree : {"tree", "palm", "cedar"})
            if (name.find(tree) != std::string_view::npos) return bIT_SHAPE_TREE;
    for (const char* plant : {"grass", "flower"})
        if (name.find(plant) != std::string_view::npos) return bIT_SHAPE_PLANT;
    return bIT_SHAPE_THING;
}

namespace {

// A kind's display lists: list 0 its material, then one model per variant,
// then (with a shadow) the shadow's material and model. Until the disc's
// data is written over them each model calls its kind's plain shape and
// every other list only ends.
template <int N>
struct Lists {
    Gfx l[N][2];
    Lists(const char* name, int variants) : l{} {
        // Every list gets an end command first, so material and shadow lists, and whole kinds
        // without a shape, can be run before the disc's data arrives.
        for (int i = 0; i < N; i++) l[i][0].w0 = static_cast<u64>(G_ENDDL) << 24;
        const s32 shape = bIT_shape_of(name);
        if (shape < 0) return;
        for (int v = 1; v <= variants && v < N; v++) {
            // Calls the shared shape rather than copying it, so all kinds of one shape follow
            // whatever is written into bIT_shape_model.
            l[v][0] = {static_cast<u64>(G_DL) << 24, reinterpret_cast<uintptr_t>(bIT_shape_model[shape])};
            l[v][1].w0 = static_cast<u64>(G_ENDDL) << 24;
        }
    }
};

// Which shadow vertices follow the sun's stretch: the far edge of each quad.
constexpr u8 kShadowFlags[12] = {0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0};

// Material list 0, then the model lists from number 1 on. All kinds made by BIT_PART share this
// one entry, whatever their number of variants.
constexpr bIT_draw_list kModelList = {bg_item_common_draw_loop_type1, nullptr, 0, 1};
const bIT_draw_list* const kModelLists[1] = {&kModelList};
// The shadow's material and model come right after the last variant, at 1 + nv and 2 + nv. One
// variant gives 2 and 3; five variants give 6 and 7.
constexpr bIT_draw_list kShadowList1 = {nullptr, bg_item_common_s_draw_loop_type1, 2, 3};
constexpr bIT_draw_list kShadowList5 = {nullptr, bg_item_common_s_draw_loop_type1, 6, 7};

// Knows only one and five variants. A kind with a shadow and, say, three variants would need lists
// 4 and 5 and an entry of its own, or it would be drawn from the wrong lists. Shadows may have up
// to twelve vertices, the length of kShadowFlags.
constexpr const bIT_draw_list* shadow_list(int nv) { return nv == 5 ? &kShadowList5 : &kShadowList1; }

}  // namespace

// One model kind: name, variants, shadow vertices and stretch length.
#define BIT_PART(name, nv, sh, len)                                                                     \
    static Lists<1 + (nv) + ((sh) ? 2 : 0)> name##_model(#name, (nv));                                 \
    BIT_DATA_OBJECT(name##_model);                                                                       \
    static Vtx name##_shadow_vtx[(sh) ? (sh) : 1];                                                      \
    BIT_DATA_OBJECT(name##_shadow_vtx);                                                                  \
    const bIT_draw_part name = {name##_model.l, 1 + (nv) + ((sh) ? 2 : 0), 1, kModelLists, (sh),        \
                                (sh) ? name##_shadow_vtx : nullptr, (f32)(len), kShadowFlags,          \
                                (sh) ? shadow_list(nv) : nullptr};

// The kinds every variant shares.
#define BIT_COMMON_PARTS(X)                                                                                \
    X(honycomb_part, 1, 0, 0) X(hole00_g_part, 25, 0, 0) X(hole00_s_part, 25, 0, 0)                        \
    X(crack00_g_part, 25, 0, 0) X(crack00_s_part, 25, 0, 0) X(stone_a_part, 5, 10, 30)                     \
    X(stone_b_part, 5, 12, 20) X(stone_c_part, 5, 12, 20) X(stone_d_part, 5, 8, 20)                        \
    X(stone_e_part, 5, 10, 20) X(tane_part, 1, 0, 0) X(c_stone_a_part, 5, 10, 30)                          \
    X(c_stone_b_part, 5, 12, 20) X(c_stone_c_part, 5, 12, 20) X(c_stone_d_part, 5, 8, 20)                  \
    X(c_stone_e_part, 5, 10, 20) X(resethole_part, 1, 0, 0) X(sp_flower_part, 1, 0, 0)                     \
    X(apple_part, 1, 0, 0) X(orange_part, 1, 0, 0) X(peach_part, 1, 0, 0) X(pear_part, 1, 0, 0)            \
    X(nuts_part, 1, 0, 0) X(matutake_part, 1, 0, 0) X(kabu_part, 1, 0, 0) X(fish_part, 1, 0, 0)            \
    X(bag_part, 1, 0, 0) X(leaf_part, 1, 0, 0) X(roll_part, 1, 0, 0) X(box_part, 1, 0, 0)                  \
    X(pack_part, 1, 0, 0) X(present_part, 1, 0, 0) X(seed_part, 1, 0, 0) X(haniwa_part, 1, 0, 0)           \
    X(other_part, 1, 0, 0) X(tool_part, 1, 0, 0) X(fossil_part, 1, 0, 0) X(trash_part, 1, 0, 0)            \
    X(otosi_part, 1, 0, 0) X(shell_a_part, 1, 0, 0) X(shell_b_part, 1, 0, 0) X(shell_c_part, 1, 0, 0)      \
    X(candy_part, 1, 0, 0) X(coconut_part, 1, 0, 0) X(cloth_part, 1, 0, 0) X(carpet_part, 1, 0, 0)         \
    X(wall_part, 1, 0, 0) X(axe_part, 1, 0, 0) X(net_part, 1, 0, 0) X(rod_part, 1, 0, 0)                   \
    X(scoop_part, 1, 0, 0) X(gold_axe_part, 1, 0, 0) X(gold_net_part, 1, 0, 0) X(gold_rod_part, 1, 0, 0)   \
    X(gold_scoop_part, 1, 0, 0) X(umbrella_part, 1, 0, 0) X(pinwheel_part, 1, 0, 0) X(fan_part, 1, 0, 0)   \
    X(paper_part, 1, 0, 0) X(seedbag_part, 1, 0, 0) X(luckbag_part, 1, 0, 0) X(gymcard_part, 1, 0, 0)      \
    X(music_part, 1, 0, 0) X(lottery_part, 1, 0, 0) X(bone_part, 1, 0, 0) X(diary_part, 1, 0, 0)           \
    X(fork_part, 1, 0, 0) X(live_music_part, 1, 0, 0) X(cracker_part, 1, 0, 0) X(medicin_part, 1, 0, 0)

// The kinds each season draws with its own models (prefix P: none, c_, w_).
#define BIT_SEASON_PARTS(X, P)                                                                             \
    X(P##stump_part1, 1, 0, 0) X(P##stump_part2, 1, 4, 30) X(P##stump_part3, 1, 4, 45)                     \
    X(P##stump_part4, 1, 4, 50) X(P##fence_part, 1, 4, 40) X(P##notice_part, 1, 4, 60)                     \
    X(P##grass_part, 3, 0, 0) X(P##mapboard_part, 1, 4, 60) X(P##melody_part, 1, 4, 60)                    \
    X(P##fences_part, 1, 4, 40) X(P##tree0_part, 1, 0, 0) X(P##tree1_part, 1, 0, 0)                        \
    X(P##tree2_part, 1, 4, 30) X(P##tree3_part, 1, 4, 45) X(P##tree4_part, 1, 4, 60)                       \
    X(P##tree4_ap_part, 1, 4, 60) X(P##tree4_or_part, 1, 4, 60) X(P##tree4_ph_part, 1, 4, 60)              \
    X(P##tree4_pr_part, 1, 4, 60) X(P##tree4_nt_part, 1, 4, 60) X(P##tree4_bg_part, 1, 4, 60)              \
    X(P##flower_leaf_part, 1, 0, 0) X(P##flower_part00, 3, 0, 0) X(P##flower_part01, 3, 0, 0)              \
    X(P##flower_part02, 3, 0, 0) X(P##tree0_dead_part, 1, 0, 0) X(P##palm000_part, 1, 0, 0)                \
    X(P##palm001_part, 1, 0, 0) X(P##palm002_part, 1, 4, 30) X(P##palm003_part, 1, 4, 45)                  \
    X(P##palm004_part, 1, 4, 60) X(P##palm004_cc_part, 1, 4, 60) X(P##palm_stump001_part, 1, 0, 0)         \
    X(P##palm_stump002_part, 1, 4, 30) X(P##palm_stump003_part, 1, 4, 45)                                  \
    X(P##palm_stump004_part, 1, 4, 50) X(P##palm000_dead_part, 1, 0, 0) X(P##cedar000_part, 1, 0, 0)       \
    X(P##cedar001_part, 1, 0, 0) X(P##cedar002_part, 1, 4, 30) X(P##cedar003_part, 1, 4, 45)               \
    X(P##cedar004_part, 1, 4, 60) X(P##cedar_stump001_part, 1, 0, 0) X(P##cedar_stump002_part, 1, 4, 30)   \
    X(P##cedar_stump003_part, 1, 4, 45) X(P##cedar_stump004_part, 1, 4, 50)                                \
    X(P##cedar000_dead_part, 1, 0, 0) X(P##gold_tree000_part, 1, 0, 0) X(P##gold_tree001_part, 1, 0, 0)    \
    X(P##gold_tree002_part, 1, 4, 30) X(P##gold_tree003_part, 1, 4, 45) X(P##gold_tree004_part, 1, 4, 60)  \
    X(P##gold_tree_stump001_part, 1, 0, 0) X(P##gold_tree_stump002_part, 1, 4, 30)                         \
    X(P##gold_tree_stump003_part, 1, 4, 45) X(P##gold_tree_stump004_part, 1, 4, 50)                        \
    X(P##gold_tree000_dead_part, 1, 0, 0)

// Defines each shared kind once and each season kind three times. Every kind has its own lists and
// shadow vertices, registered under its own name, so c_tree4_part and w_tree4_part are filled
// separately. The parts must stand before the tables below, which take their addresses.
BIT_COMMON_PARTS(BIT_PART)
BIT_SEASON_PARTS(BIT_PART, )
BIT_SEASON_PARTS(BIT_PART, c_)
BIT_SEASON_PARTS(BIT_PART, w_)

// The two lit trees of the Christmas variant: the lights (drawn one colour
// per unit) and then the tree itself.
namespace {
// The six lists of a lit tree go in pairs of material and model: lights 0 and 1, tree 2 and 3,
// shadow 4 and 5. The lights need their own loop for the colours; the tree uses the ordinary one.
constexpr bIT_draw_list kLightList = {bXI_draw_loop_type1_xtree, nullptr, 0, 1};
constexpr bIT_draw_list kLitTreeList = {bg_item_common_draw_loop_type1, nullptr, 2, 3};
const bIT_draw_list* const kLightLists[2] = {&kLightList, &kLitTreeList};
constexpr bIT_draw_list kLightShadowList = {nullptr, bg_item_common_s_draw_loop_type1, 4, 5};
}  // namespace
#define BIT_LIGHT_PART(name)                                                                              \
    static Lists<6> name##_model(nullptr, 0);                                                             \
    BIT_DATA_OBJECT(name##_model);                                                                         \
    static Vtx name##_shadow_vtx[4];                                                                      \
    BIT_DATA_OBJECT(name##_shadow_vtx);                                                                    \
    const bIT_draw_part name = {name##_model.l, 6, 2, kLightLists, 4, name##_shadow_vtx, 60.0f, kShadowFlags, \
                                &kLightShadowList};
BIT_LIGHT_PART(tree4_light_part)
BIT_LIGHT_PART(cedar004_light_part)

// ---- draw-part tables -------------------------------------------------------------

#define R(part) {&part, 0}
#define RS(part) {&part, 2}
#define NONE {nullptr, 0}

// The item kinds: types item_base + 1 ... + 56, the dummy and the nothing
// type. Table numbers 18, 22 and 29 have no model of their own: they show the
// dummy model, so no type without a part is ever drawn.
#define BIT_ITEM_ROWS                                                                                     \
    R(apple_part), R(orange_part), R(peach_part), R(pear_part), R(nuts_part), R(matutake_part),           \
        R(kabu_part), R(fish_part), R(bag_part), R(leaf_part), R(roll_part), R(box_part), R(pack_part),   \
        R(present_part), R(seed_part), R(haniwa_part), R(other_part), R(fish_part), R(tool_part),         \
        R(fossil_part), R(trash_part), R(fish_part), R(otosi_part), RS(shell_a_part), RS(shell_b_part),   \
        RS(shell_c_part), R(candy_part), R(coconut_part), R(fish_part), R(cloth_part), R(carpet_part),    \
        R(wall_part), R(axe_part), R(net_part), R(rod_part), R(scoop_part), R(gold_axe_part),             \
        R(gold_net_part), R(gold_rod_part), R(gold_scoop_part), R(umbrella_part), R(pinwheel_part),       \
        R(fan_part), R(paper_part), R(seedbag_part), R(luckbag_part), R(gymcard_part), R(music_part),     \
        R(lottery_part), R(bone_part), R(diary_part), R(fork_part), R(live_music_part), R(cracker_part),  \
        R(present_part), R(medicin_part), R(fish_part), NONE

#define BIT_ROWS_0_32(P)                                                                                  \
    R(P##stump_part1), R(P##stump_part2), R(P##stump_part3), R(P##stump_part4), R(P##fence_part),         \
        R(P##notice_part), RS(P##grass_part), R(P##mapboard_part), R(P##melody_part), R(P##fences_part),  \
        R(honycomb_part), R(hole00_g_part), R(hole00_s_part), R(crack00_g_part), R(crack00_s_part),       \
        R(hole00_g_part), R(stone_a_part), R(stone_b_part), R(stone_c_part), R(stone_d_part),             \
        R(stone_e_part), R(tane_part), R(P##tree0_part), R(P##tree1_part), R(P##tree2_part),              \
        R(P##tree3_part), R(P##tree4_part), R(P##tree4_ap_part), R(P##tree4_or_part),                     \
        R(P##tree4_ph_part), R(P##tree4_pr_part), R(P##tree4_nt_part), R(P##tree4_bg_part)
#define BIT_ROWS_33_53(P)                                                                                 \
    R(P##flower_leaf_part), R(P##flower_part00), R(P##flower_part01), R(P##flower_part02),                \
        R(P##tree0_dead_part), R(P##palm000_part), R(P##palm001_part), R(P##palm002_part),                \
        R(P##palm003_part), R(P##palm004_part), R(P##palm004_cc_part), R(P##palm_stump001_part),          \
        R(P##palm_stump002_part), R(P##palm_stump003_part), R(P##palm_stump004_part),                     \
        R(P##palm000_dead_part), R(P##cedar000_part), R(P##cedar001_part), R(P##cedar002_part),           \
        R(P##cedar003_part), R(P##cedar004_part)
#define BIT_ROWS_54_75(P)                                                                                 \
    R(P##cedar_stump001_part), R(P##cedar_stump002_part), R(P##cedar_stump003_part),                      \
        R(P##cedar_stump004_part), R(P##cedar000_dead_part), R(P##gold_tree000_part),                     \
        R(P##gold_tree001_part), R(P##gold_tree002_part), R(P##gold_tree003_part),                        \
        R(P##gold_tree004_part), R(P##gold_tree_stump001_part), R(P##gold_tree_stump002_part),            \
        R(P##gold_tree_stump003_part), R(P##gold_tree_stump004_part), R(P##gold_tree000_dead_part),       \
        R(c_stone_a_part), R(c_stone_b_part), R(c_stone_c_part), R(c_stone_d_part), R(c_stone_e_part),    \
        R(resethole_part), R(sp_flower_part)

const bIT_draw_part_row draw_part_table_a[134] = {BIT_ROWS_0_32(), BIT_ROWS_33_53(), BIT_ROWS_54_75(),
                                                  BIT_ITEM_ROWS};
// A row's place is its draw type, so this table must keep the order of draw_part_table_a: 33 + 21
// + 22 rows for types 0 to 75, then 58 item rows up to 133. Only the season kinds differ. A row
// added to one table has to be added to all four, and the type numbers behind it moved.
const bIT_draw_part_row draw_part_table_c[134] = {BIT_ROWS_0_32(c_), BIT_ROWS_33_53(c_), BIT_ROWS_54_75(c_),
                                                  BIT_ITEM_ROWS};
const bIT_draw_part_row draw_part_table_w[134] = {BIT_ROWS_0_32(w_), BIT_ROWS_33_53(w_), BIT_ROWS_54_75(w_),
                                                  BIT_ITEM_ROWS};
// The winter models with two rows pushed in: the lit tree at 33 and the lit cedar at 55.
// Everything behind them moves up, so the items start at 78 and not 76, and the table has 136
// rows. xmas_type makes the same shift for the type data, and the two must agree.
const bIT_draw_part_row draw_part_table_x[136] = {BIT_ROWS_0_32(w_),     R(tree4_light_part), BIT_ROWS_33_53(w_),
                                                  R(cedar004_light_part), BIT_ROWS_54_75(w_),  BIT_ITEM_ROWS};

// ---- type data ------------------------------------------------------------------------

namespace {

// The last row of an ordinary table, which has no part. xmas_type turns it into 135, the last row
// of the Christmas table.
constexpr s16 kNothing = 133;

// Ordinary type numbers move up by one after the first lit tree (33) and
// by two after the second (55) in the Christmas variant.
constexpr s16 xmas_type(s16 t) { return t < 33 ? t : (t < 54 ? (s16)(t + 1) : (s16)(t + 2)); }

// Makes one row for an item number. A west row swaps only the first position table, so its model
// stands 20 lower on that axis: unit 3 gives 120, not 140. The second axis always uses the
// centres.
constexpr bIT_type_data row(s16 type, s32 variant = 0, bool west = false) {
    return bIT_type_data{(u8)variant, type, west ? pos_table2 : pos_table, pos_table};
}

// Rows for item numbers 0x000 to 0x092, built at compile time. The array index is the item number
// itself.
constexpr std::array<bIT_type_data, 147> make_bg_item(bool xmas) {
    std::array<bIT_type_data, 147> t{};
    // Everything starts as nothing, so numbers left unset below, such as 0x000, 0x006 and 0x06F,
    // draw no model. Without this they would be type 0, a stump.
    for (auto& r : t) r = row(kNothing);
    for (int i = 0; i < 4; i++) t[0x001 + i] = row((s16)i);
    t[0x005] = row(4, 0, true);
    t[0x007] = row(5, 0, true);
    // The three weeds share one type and differ by variant. The Christmas table uses variant 0 for
    // all three.
    for (int i = 0; i < 3; i++) t[0x008 + i] = row(6, xmas ? 0 : i);
    t[0x00C] = row(7, 0, true);
    t[0x00E] = row(8, 0, true);
    t[0x010] = row(9);
    // Three runs of 25 numbers, each choosing one of the 25 models by variant. The second and
    // third runs give the same rows: 0x02C and 0x045 are both type 13, variant 2.
    for (int i = 0; i < 25; i++) {
        t[0x011 + i] = row(11, i);
        t[0x02A + i] = row(13, i);
        t[0x043 + i] = row(13, i);
    }
    t[0x05D] = row(15);
    for (int i = 0x05E; i <= 0x061; i++) t[i] = row(26);
    t[0x062] = row(10);
    // Each stone has its own type, with a variant of the same index. The rows from 0x063, 0x06A
    // and 0x083 are alike, so a money rock looks like the stone seven numbers lower: 0x06C and
    // 0x065 are both type 18, variant 2. Those from 0x088 use the c_stone parts.
    for (int i = 0; i < 5; i++) {
        t[0x063 + i] = row((s16)(16 + i), i);
        t[0x06A + i] = row((s16)(16 + i), i);
        t[0x083 + i] = row((s16)(16 + i), i);
        t[0x088 + i] = row((s16)(69 + i), i);
    }
    t[0x068] = row(21);
    t[0x069] = row(26);
    // Stumps in four sizes for palm, cedar and golden tree. Ordinary stumps are types 0 to 3, set
    // at the top.
    for (int i = 0; i < 4; i++) {
        t[0x070 + i] = row((s16)(44 + i));
        t[0x074 + i] = row((s16)(54 + i));
        t[0x07B + i] = row((s16)(64 + i));
    }
    // Several numbers for full-grown trees share one model here: cedars are type 53 and golden
    // trees type 63.
    for (int i = 0x078; i <= 0x07A; i++) t[i] = row(53);
    for (int i = 0x07F; i <= 0x081; i++) t[i] = row(63);
    t[0x082] = row(53);
    for (int i = 0x08D; i <= 0x091; i++) t[i] = row(74);
    t[0x092] = row(75);
    if (xmas) {
        // The shift runs once over the finished table, so every row above is written in ordinary
        // type numbers, the nothing rows included.
        for (auto& r : t) r.type = xmas_type(r.type);
        // The lit trees are set after the shift and already in Christmas numbers. Set before it,
        // 33 would become 34 and 55 would become 57, which are other models. In the ordinary
        // tables these two items are plain full-grown trees.
        t[0x060].type = 33;
        t[0x082].type = 55;
    }
    return t;
}

// Rows for item numbers 0x800 to 0x869. Unlike make_bg_item it has no filling loop, so a number
// left out would stay all zero: type 0 with null position tables. As it stands, the steps below
// cover all 106 numbers; keep it so when changing a range.
constexpr std::array<bIT_type_data, 106> make_bg_item2(bool xmas) {
    std::array<bIT_type_data, 106> t{};
    // Lets the rows be written by item number: 0x805 becomes index 5. A number outside the range
    // in a constant table stops the build.
    auto at = [&](int n) -> bIT_type_data& { return t[n - 0x800]; };
    for (int i = 0; i < 5; i++) at(0x800 + i) = row((s16)(22 + i));
    // Eight numbers for each of five fruit trees: four growth stages, three full-grown numbers
    // that show the bare tree, and last the tree with its fruit. For f = 2 the run starts at
    // 0x815, and 0x81C is type 29, the tree4_ph part.
    for (int f = 0; f < 5; f++) {
        int b = 0x805 + 8 * f;
        for (int i = 0; i < 4; i++) at(b + i) = row((s16)(22 + i));
        for (int i = 4; i < 7; i++) at(b + i) = row(26);
        at(b + 7) = row((s16)(27 + f));
    }
    // Four more trees take five numbers each: four growth stages, then type 32 in place of the
    // bare tree.
    for (int b : {0x82D, 0x832, 0x837, 0x84F}) {
        for (int i = 0; i < 4; i++) at(b + i) = row((s16)(22 + i));
        at(b + 4) = row(32);
    }
    for (int n = 0x83C; n <= 0x844; n++) at(n) = row(33);
    // The type goes round the three flower kinds while the variant rises after each round: 0x849
    // is i = 4, so type 35, variant 1.
    for (int i = 0; i < 9; i++) at(0x845 + i) = row((s16)(34 + i % 3), i / 3);
    at(0x84E) = row(37);
    // Palms follow the same plan as the fruit trees: growth stages, three numbers for the bare
    // tree, one with coconuts, then the dead sapling.
    for (int i = 0; i < 4; i++) at(0x854 + i) = row((s16)(38 + i));
    for (int n = 0x858; n <= 0x85A; n++) at(n) = row(42);
    at(0x85B) = row(43);
    at(0x85C) = row(48);
    // Cedars have a single full-grown number in this range; their other numbers lie in
    // make_bg_item.
    for (int i = 0; i < 5; i++) at(0x85D + i) = row((s16)(49 + i));
    at(0x862) = row(58);
    for (int i = 0; i < 4; i++) at(0x863 + i) = row((s16)(59 + i));
    // Both full-grown golden numbers show the same model, so draw type alone cannot tell them
    // apart.
    at(0x867) = row(63);
    at(0x868) = row(63);
    at(0x869) = row(68);
    // There is no lit tree in this range, so the shift is all that Christmas needs.
    if (xmas)
        for (auto& r : t) r.type = xmas_type(r.type);
    return t;
}

// The ordinary rows, kept for working out the cut counts. Christmas rows would not do, because
// cut_count knows only ordinary type numbers.
constexpr auto kBgItemRows = make_bg_item(false);
constexpr auto kBgItem2Rows = make_bg_item2(false);

// The cut count of a tree of an ordinary draw type, 0 for no tree.
constexpr u8 cut_count(s16 type) {
    // The count grows with the tree: 1 for the first size above a sapling, 2 for the next, 3 for
    // the two largest, with or without fruit. Saplings (22, 38, 49, 59), dead saplings and stumps
    // give 0.
    switch (type) {
    case 23: case 39: case 50: case 60: return 1;
    case 24: case 40: case 51: case 61: return 2;
    case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32:
    case 41: case 42: case 43: case 52: case 53: case 62: case 63: return 3;
    default: return 0;
    }
}

// Gathers the cuttable trees in rising order of item number, from 0x05E to 0x868, each with a
// count of 3 at those two ends. Entries are keyed by item number, not by draw type, so the one
// table serves Christmas too, where types are shifted.
constexpr std::array<bIT_tree_cut, 83> make_tree_cut() {
    std::array<bIT_tree_cut, 83> t{};
    int n = 0;
    for (int i = 0; i < 147; i++)
        if (u8 c = cut_count(kBgItemRows[i].type); c != 0 && n < 83) t[n++] = {(u16)i, c};
    for (int i = 0; i < 106; i++)
        if (u8 c = cut_count(kBgItem2Rows[i].type); c != 0 && n < 83) t[n++] = {(u16)(0x800 + i), c};
    return t;
}

// Counts with the same test as make_tree_cut but without its bound, so it also sees trees the
// table has no room for.
constexpr int count_trees() {
    int n = 0;
    for (int i = 0; i < 147; i++) n += cut_count(kBgItemRows[i].type) != 0;
    for (int i = 0; i < 106; i++) n += cut_count(kBgItem2Rows[i].type) != 0;
    return n;
}
// Twelve trees come from the first range and 71 from the second. If a change to the rows alters
// the sum, the build stops here; the array sizes, the bounds and the T list must then change with
// it.
static_assert(count_trees() == 83, "83 numbers stand for cuttable trees");

}  // namespace

constexpr auto kTreeCut = make_tree_cut();
// Written out entry by entry because a plain array cannot be initialised from a std::array.
const bIT_tree_cut tree_cut_tbl[83] = {
#define T(i) kTreeCut[i]
    T(0),  T(1),  T(2),  T(3),  T(4),  T(5),  T(6),  T(7),  T(8),  T(9),  T(10), T(11), T(12), T(13),
    T(14), T(15), T(16), T(17), T(18), T(19), T(20), T(21), T(22), T(23), T(24), T(25), T(26), T(27),
    T(28), T(29), T(30), T(31), T(32), T(33), T(34), T(35), T(36), T(37), T(38), T(39), T(40), T(41),
    T(42), T(43), T(44), T(45), T(46), T(47), T(48), T(49), T(50), T(51), T(52), T(53), T(54), T(55),
    T(56), T(57), T(58), T(59), T(60), T(61), T(62), T(63), T(64), T(65), T(66), T(67), T(68), T(69),
    T(70), T(71), T(72), T(73), T(74), T(75), T(76), T(77), T(78), T(79), T(80), T(81), T(82),
#undef T
};

// Each variant's own tables of the same shapes.
constexpr auto typeData_table_bgItem = make_bg_item(false);
// Cherry and winter items have the same types as normal ones. The change of look comes from the
// draw-part table alone, where the same type leads to a c_ or w_ model.
constexpr auto typeData_table_bgCherryItem = make_bg_item(false);
constexpr auto typeData_table_bgWinterItem = make_bg_item(false);
// The only variant whose types are shifted, to match the two extra rows of draw_part_table_x.
constexpr auto typeData_table_bgXmasItem = make_bg_item(true);
constexpr auto typeData_table_bgItem2 = make_bg_item2(false);
constexpr auto typeData_table_bgCherryItem2 = make_bg_item2(false);
constexpr auto typeData_table_bgWinterItem2 = make_bg_item2(false);
constexpr auto typeData_table_bgXmasItem2 = make_bg_item2(true);
// These groups need a single row each, because they do not tell their items apart by type. An
// index above 0 would read past the end.
constexpr bIT_type_data typeData_table_ftr[1] = {row(0)};
constexpr bIT_type_data typeData_table_item1[1] = {row(0)};
constexpr bIT_type_data typeData_table_crack[1] = {row(13)};
constexpr bIT_type_data typeData_table_dummy[1] = {row(132)};
// The dummy row moves from 132 to 134 with the Christmas table. The crack row needs no second
// form, since type 13 lies below the first lit tree.
constexpr bIT_type_data typeData_table_dummy_x[1] = {row(134)};

const bIT_type_data_set type_data_table_p_a = {typeData_table_bgItem.data(), typeData_table_bgItem2.data(),
                                               typeData_table_ftr, typeData_table_item1, typeData_table_crack,
                                               typeData_table_dummy};
const bIT_type_data_set type_data_table_p_c = {typeData_table_bgCherryItem.data(),
                                               typeData_table_bgCherryItem2.data(), typeData_table_ftr,
                                               typeData_table_item1, typeData_table_crack, typeData_table_dummy};
const bIT_type_data_set type_data_table_p_w = {typeData_table_bgWinterItem.data(),
                                               typeData_table_bgWinterItem2.data(), typeData_table_ftr,
                                               typeData_table_item1, typeData_table_crack, typeData_table_dummy};
// Combines the shifted tables with the shifted dummy. Using an ordinary table here would pick
// models one or two rows off from type 33 on.
const bIT_type_data_set type_data_table_p_x = {typeData_table_bgXmasItem.data(), typeData_table_bgXmasItem2.data(),
                                               typeData_table_ftr, typeData_table_item1, typeData_table_crack,
                                               typeData_table_dummy_x};

// ---- talk limits ------------------------------------------------------------------------

s32 bg_item_talking_display_limit_check(s32 t) {
    // The argument is a draw type, not an item number. It covers the notice, the map board, the
    // melody part and the trees from the third size up. Saplings, the first size above them and
    // all stumps are left out, so type 23 gives 0 and type 24 gives 1.
    return t == 5 || t == 7 || t == 8 || (t >= 24 && t <= 32) || (t >= 40 && t <= 43) || (t >= 51 && t <= 53) ||
           (t >= 61 && t <= 63);
}
s32 bg_cherry_item_talking_display_limit_check(s32 t) { return bg_item_talking_display_limit_check(t); }
s32 bg_winter_item_talking_display_limit_check(s32 t) { return bg_item_talking_display_limit_check(t); }
// The same models in Christmas numbers, plus the two lit trees: 24 to 32 gains 33, 40 to 43
// becomes 41 to 44, 51 to 53 becomes 52 to 54 and gains 55, and 61 to 63 becomes 63 to 65.
s32 bg_xmas_item_talking_display_limit_check(s32 t) {
    return t == 5 || t == 7 || t == 8 || (t >= 24 && t <= 33) || (t >= 41 && t <= 44) || (t >= 52 && t <= 55) ||
           (t >= 63 && t <= 65);
}

// The type numbers must fit the draw-part table beside them: 133 is its last row, 132 the dummy,
// and 75 the last type before the item kinds, so the first item kind is 76.
const bIT_variant bIT_variant_normal = {1,  133, 133, 132, 75, draw_part_table_a, &type_data_table_p_a,
                                        bg_item_talking_display_limit_check, 0, 0};
const bIT_variant bIT_variant_cherry = {79, 133, 133, 132, 75, draw_part_table_c, &type_data_table_p_c,
                                        bg_cherry_item_talking_display_limit_check, 0, 0};
const bIT_variant bIT_variant_winter = {80, 133, 133, 132, 75, draw_part_table_w, &type_data_table_p_w,
                                        bg_winter_item_talking_display_limit_check, 0, 1};
// Each type number is two higher than in the other variants, for the two lit-tree rows. Table,
// type data and limit check all use the shifted numbers and must be exchanged together.
const bIT_variant bIT_variant_xmas = {81, 135, 135, 134, 77, draw_part_table_x, &type_data_table_p_x,
                                      bg_xmas_item_talking_display_limit_check, 1, 0};

const bIT_draw_part* bIT_type_part(const bIT_variant* v, s32 type) {
    // The nothing type is still in range, but its row holds a null part, so callers get null for
    // it as well. Type 134 is refused for a normal variant, while for Christmas it is the dummy.
    if (v == nullptr || type < 0 || type > v->nothing_type) return nullptr;
    return v->draw_part_table[type].part;
}
