// Model-table and fixed-model pieces: for each index, the commands its draw
// appends to the opaque and translucent lists, in order.
#include "kind_rig.h"
#include "pi_test.h"

// The list is written once and expanded into one extern array per name. The tests here take only
// the addresses of these arrays, so the bound of 128 does not have to match a model's real length.
#define MT_MODEL(name) extern Gfx name[128];
#define MT_MODELS(X)                                                                                              \
    X(obj_net2T_mat_model) X(obj_net2T_gfx_model) X(obj_axe2T_mat_model) X(obj_axe2T_gfx_model)                   \
    X(obj_shovel2T_mat_model) X(obj_shovel2T_gfx_model) X(obj_rod2_lineT_mat_model) X(obj_rod2_lineT_gfx_model) \
    X(obj_rod2T_mat_model) X(obj_rod2T_gfx_model) X(obj_netT_mat_model) X(obj_netT_gfx_model)                     \
    X(obj_rod_lineT_mat_model) X(obj_rod_lineT_gfx_model) X(obj_rodT_mat_model) X(obj_rodT_gfx_model)             \
    X(obj_shovelT_mat_model) X(obj_shovelT_gfx_model)                                                             \
    X(obj_shop_utiwa1_mat_model) X(obj_shop_utiwa1_gfx_model) X(obj_shop_utiwa8_mat_model)                        \
    X(obj_shop_utiwa8_gfx_model) X(obj_shop_kaza1_model) X(obj_shop_kaza8_model) X(obj_shop_kaza4_model)          \
    X(int_tix_pansy_model) X(int_tix_pansyT_model) X(int_tix_cosmos_model) X(int_tix_cosmosT_model)               \
    X(int_tix_turip_model) X(int_tix_turipT_model) X(obj_shop_cracker_1T_mat_model)                               \
    X(obj_shop_cracker_1T_gfx_model) X(int_fol_fish_trophy_cup_model) X(int_fol_fish_trophy_base_model)           \
    X(int_dov_doll01_offT_model) X(int_mep_megami_on_model) X(int_mep_megami_onT_model)                           \
    X(int_mep_megami_offT_model)
MT_MODELS(MT_MODEL)
#undef MT_MODEL
extern u16 int_tix_flower_a_pal[16];
extern u16 int_tix_flower_b_pal[16];
extern u16 int_tix_flower_c_pal[16];
extern u16 int_fol_fish_trophy_pal[16];
extern u16 int_fol_fish_trophy2_pal[16];

using namespace room_test;

namespace {

// One command as the test names it: 'M' a matrix load, 'S' segment 8 set to
// the address, 'D' a call of the list, 'C' any other command.
struct Cmd {
    char what;
    u64 addr;
    bool operator==(const Cmd& o) const { return what == o.what && addr == o.addr; }
};
std::ostream& operator<<(std::ostream& os, const Cmd& c) { return os << c.what << std::hex << c.addr << std::dec; }

// The address is fixed at zero, and read() also stores zero for a matrix load. A matching 'M'
// therefore proves that a matrix is loaded at that place in the list, not which matrix it is.
Cmd M() { return {'M', 0}; }
Cmd S(const void* a) { return {'S', gfx_addr(a)}; }
Cmd D(const Gfx* a) { return {'D', gfx_addr(a)}; }

// Walks the half-open range between two list heads, one entry per command, so equal heads give an
// empty vector. Commands of no interest are kept as 'C' with address 0 instead of being dropped,
// which makes an extra command between two expected ones fail the comparison.
std::vector<Cmd> read(const Gfx* from, const Gfx* to) {
    std::vector<Cmd> out;
    for (const Gfx* g = from; g < to; g++) {
        // The whole first word is compared, parameters included. A write to another segment or a
        // list branch that does not return has a different word and comes out as 'C'.
        const u32 w0 = (u32)g->w0;
        if (w0 == 0xDA380003u)
            out.push_back(M());
        else if (w0 == 0xDB060020u)
            out.push_back({'S', g->w1});
        else if (w0 == 0xDE000000u)
            out.push_back({'D', g->w1});
        else
            out.push_back({'C', 0});
    }
    return out;
}

class RoomModelTables : public KindRig {};

}  // namespace

TEST_F(RoomModelTables, EachIndexDrawsItsRowInOrder) {
    // Most rows leave the translucent list empty. 1122 and 1142 fill both lists, and each list
    // needs its own matrix load. Rows such as 1262 and 1264 share their models and differ only in
    // the palette put in segment 8, which has to be set before the first model is called.
    const struct {
        u16 index;
        std::vector<Cmd> opa;
        std::vector<Cmd> xlu;
    } cases[] = {
        {1119, {M(), D(obj_net2T_mat_model), D(obj_net2T_gfx_model)}, {}},
        {1120, {M(), D(obj_axe2T_mat_model), D(obj_axe2T_gfx_model)}, {}},
        {1121, {M(), D(obj_shovel2T_mat_model), D(obj_shovel2T_gfx_model)}, {}},
        {1122,
         {M(), D(obj_rod2_lineT_mat_model), D(obj_rod2_lineT_gfx_model)},
         {M(), D(obj_rod2T_mat_model), D(obj_rod2T_gfx_model)}},
        {1139, {M(), D(obj_netT_mat_model), D(obj_netT_gfx_model)}, {}},
        {1141, {M(), D(obj_shovelT_mat_model), D(obj_shovelT_gfx_model)}, {}},
        {1142,
         {M(), D(obj_rod_lineT_mat_model), D(obj_rod_lineT_gfx_model)},
         {M(), D(obj_rodT_mat_model), D(obj_rodT_gfx_model)}},
        {1123, {M(), D(obj_shop_utiwa1_mat_model), D(obj_shop_utiwa1_gfx_model)}, {}},
        {1130, {M(), D(obj_shop_utiwa8_mat_model), D(obj_shop_utiwa8_gfx_model)}, {}},
        {1131, {M(), D(obj_shop_kaza1_model)}, {}},
        {1134, {M(), D(obj_shop_kaza4_model)}, {}},
        {1138, {M(), D(obj_shop_kaza8_model)}, {}},
        {1262, {M(), S(int_tix_flower_a_pal), D(int_tix_pansy_model), D(int_tix_pansyT_model)}, {}},
        {1264, {M(), S(int_tix_flower_c_pal), D(int_tix_pansy_model), D(int_tix_pansyT_model)}, {}},
        {1265, {M(), S(int_tix_flower_a_pal), D(int_tix_cosmos_model), D(int_tix_cosmosT_model)}, {}},
        {1267, {M(), S(int_tix_flower_c_pal), D(int_tix_cosmos_model), D(int_tix_cosmosT_model)}, {}},
        {1269, {M(), S(int_tix_flower_b_pal), D(int_tix_turip_model), D(int_tix_turipT_model)}, {}},
        {1270, {M(), S(int_tix_flower_c_pal), D(int_tix_turip_model), D(int_tix_turipT_model)}, {}},
        {1281, {M(), D(obj_shop_cracker_1T_mat_model), D(obj_shop_cracker_1T_gfx_model)}, {}},
        {1172,
         {M(), S(int_fol_fish_trophy_pal), D(int_fol_fish_trophy_cup_model), D(int_fol_fish_trophy_base_model)},
         {}},
        {1261,
         {M(), S(int_fol_fish_trophy2_pal), D(int_fol_fish_trophy_cup_model), D(int_fol_fish_trophy_base_model)},
         {}},
        {1044, {M(), D(int_mep_megami_on_model), D(int_mep_megami_onT_model), D(int_mep_megami_offT_model)}, {}},
    };
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ASSERT_NE(func(c.index), nullptr);
        Ftr_record p = piece(c.index);
        // Both heads are taken before the constructor and the move run. A stray translucent
        // command from either of them would then show up in the comparison with c.xlu.
        const Gfx* o = THA_GA_getHeadPtr(opa());
        const Gfx* x = THA_GA_getHeadPtr(xlu);
        // Constructor and move are optional for a piece, but the draw is called without a check,
        // so every index in the table must have one.
        if (func(c.index)->ct != nullptr) ct(&p);
        if (func(c.index)->mv != nullptr) step(&p);
        // Neither the constructor nor the move may append to the opaque list; that is left to the
        // draw.
        EXPECT_EQ(THA_GA_getHeadPtr(opa()), o);
        func(c.index)->dw(&p, room_actor_, play(), bank_);
        EXPECT_EQ(read(o, THA_GA_getHeadPtr(opa())), c.opa);
        EXPECT_EQ(read(x, THA_GA_getHeadPtr(xlu)), c.xlu);
        // The sound log is not cleared between rows, so a sound made by one row also fails the
        // rows after it.
        EXPECT_TRUE(sounds().empty());
    }
}

// The draw runs without constructor or move, and only the tail of the list is pinned: a matrix
// load followed by the translucent model, both in the opaque list. The first command must not be a
// matrix load, so something else has to come ahead of the piece's own drawing.
TEST_F(RoomModelTables, DollAddsItsTranslucentPartUnderTheLitCombiner) {
    Ftr_record p = piece(57);
    const Gfx* o = THA_GA_getHeadPtr(opa());
    func(57)->dw(&p, room_actor_, play(), bank_);
    const std::vector<Cmd> cmds = read(o, THA_GA_getHeadPtr(opa()));
    // With at least three commands the index size() - 2 cannot wrap around, and the first command
    // is a different one from the two checked at the end.
    ASSERT_GE(cmds.size(), 3u);
    EXPECT_NE(cmds.front(), M());
    EXPECT_EQ(cmds[cmds.size() - 2], M());
    EXPECT_EQ(cmds.back(), D(int_dov_doll01_offT_model));
}
