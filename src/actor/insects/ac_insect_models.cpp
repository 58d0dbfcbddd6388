// The insects' models by kind and part. The models are game data objects:
// each list only ends until the game data fills it. Each has a vertex block
// beside it, whose address the list's first word keeps, so that data giving
// a model its own vertices can load them from there.
#include "ac_insect.h"

#include "frame/m_gfx_buf.h"
#include "pc_data_objects.h"
#include "libvinery/dlemu/dlemu.h"

// Vertex room per model. The macro below sizes the block from this and registers it with sizeof,
// so a change here reaches the array and its registration together.
#define aINS_MODEL_VERTICES 16
// Defines one model as two writable, 16-byte aligned arrays: a zeroed vertex block and a list of
// 32 commands, of which the first is an end command and the rest are zero. The end command takes
// no operand, so its second half is free to carry the block's address; the block has to be defined
// before the list for that. The vertex block is registered under the model's name plus "_v", so
// act_m_ariT_model also yields "act_m_ariT_model_v". Both arrays have external linkage, so a name
// can be used only once in the whole program. The last line has no semicolon because each use
// supplies it.
#define aINS_MODEL(name)                                                                                \
    alignas(16) Vtx name##_v[aINS_MODEL_VERTICES] = {};                                                 \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)

// The definitions come before aINS_displayList because the table takes the arrays' addresses.
// Their order here has no effect on which kind or part uses them; a new model is not drawn until a
// table row names it.
aINS_MODEL(act_m_monshiro1T_model);
aINS_MODEL(act_m_monshiro2T_model);
aINS_MODEL(act_m_monki1T_model);
aINS_MODEL(act_m_monki2T_model);
aINS_MODEL(act_m_kiageha1T_model);
aINS_MODEL(act_m_kiageha2T_model);
aINS_MODEL(act_m_ohmurasaki1T_model);
aINS_MODEL(act_m_ohmurasaki2T_model);
// Three lists serve the four parts of kind 4: 1_1T is the first part of both frames, and 1_2T and
// 2_2T take turns as the second. The models down to kind 12 follow the same pattern.
aINS_MODEL(act_m_minmin1_1T_model);
aINS_MODEL(act_m_minmin1_2T_model);
aINS_MODEL(act_m_minmin2_2T_model);
aINS_MODEL(act_m_tukutuku1_1T_model);
aINS_MODEL(act_m_tukutuku1_2T_model);
aINS_MODEL(act_m_tukutuku2_2T_model);
aINS_MODEL(act_m_higurashi1_1T_model);
aINS_MODEL(act_m_higurashi1_2T_model);
aINS_MODEL(act_m_higurashi2_2T_model);
aINS_MODEL(act_m_abura1_1T_model);
aINS_MODEL(act_m_abura1_2T_model);
aINS_MODEL(act_m_abura2_2T_model);
aINS_MODEL(act_m_hachi1_1T_model);
aINS_MODEL(act_m_hachi1_2T_model);
aINS_MODEL(act_m_hachi2_2T_model);
aINS_MODEL(act_m_shiokara1_1T_model);
aINS_MODEL(act_m_shiokara1_2T_model);
aINS_MODEL(act_m_shiokara2_2T_model);
aINS_MODEL(act_m_akiakane1_1T_model);
aINS_MODEL(act_m_akiakane1_2T_model);
aINS_MODEL(act_m_akiakane2_2T_model);
aINS_MODEL(act_m_ginyanma1_1T_model);
aINS_MODEL(act_m_ginyanma1_2T_model);
aINS_MODEL(act_m_ginyanma2_2T_model);
aINS_MODEL(act_m_oniyanma1_1T_model);
aINS_MODEL(act_m_oniyanma1_2T_model);
aINS_MODEL(act_m_oniyanma2_2T_model);
aINS_MODEL(act_m_syouryou1T_model);
aINS_MODEL(act_m_syouryou2_2T_model);
aINS_MODEL(act_m_tonosama1T_model);
aINS_MODEL(act_m_tonosama2_2T_model);
// A single list fills all four parts of kind 15, so both of its frames show the same model.
aINS_MODEL(act_m_koorogi1T_model);
aINS_MODEL(act_m_kirigirisu1T_model);
aINS_MODEL(act_m_kirigirisu2_2T_model);
aINS_MODEL(act_m_suzumushi1T_model);
aINS_MODEL(act_m_suzumushi2_2T_model);
aINS_MODEL(act_m_matumushi1T_model);
aINS_MODEL(act_m_kanabun1T_model);
aINS_MODEL(act_m_kanabun2T_model);
aINS_MODEL(act_m_kabuto1T_model);
aINS_MODEL(act_m_kabuto2T_model);
aINS_MODEL(act_m_hirata1T_model);
aINS_MODEL(act_m_hirata2T_model);
aINS_MODEL(act_m_tamamushi1T_model);
aINS_MODEL(act_m_tamamushi2T_model);
aINS_MODEL(act_m_gomadara1T_model);
aINS_MODEL(act_m_gomadara2T_model);
aINS_MODEL(act_m_tentou1T_model);
aINS_MODEL(act_m_tentou2T_model);
aINS_MODEL(act_m_nanahoshi1T_model);
aINS_MODEL(act_m_nanahoshi2T_model);
aINS_MODEL(act_m_kamakiri1T_model);
aINS_MODEL(act_m_kamakiri2_2T_model);
// Kind 27 has a separate list for each of its four parts, since its second part is picked by
// anime_frame2 and not by the frame that picks the first.
aINS_MODEL(act_m_genji2_a_model);
aINS_MODEL(act_m_genji2_b_model);
aINS_MODEL(act_m_genji2_c_model);
aINS_MODEL(act_m_genji2_d_model);
aINS_MODEL(act_m_danna1T_model);
aINS_MODEL(act_m_danna2T_model);
aINS_MODEL(act_m_nokogiri1T_model);
aINS_MODEL(act_m_nokogiri2T_model);
aINS_MODEL(act_m_miyama1T_model);
aINS_MODEL(act_m_miyama2T_model);
aINS_MODEL(act_m_okuwa1T_model);
aINS_MODEL(act_m_okuwa2T_model);
aINS_MODEL(act_m_maimaiT_model);
aINS_MODEL(act_m_keraT_model);
aINS_MODEL(act_m_amenbo1T_model);
aINS_MODEL(act_m_amenbo2T_model);
aINS_MODEL(act_m_mino1_1T_model);
aINS_MODEL(act_m_mino2T_model);
aINS_MODEL(act_m_mino1_2T_model);
// The digits in a name do not give the frame: kind 36 uses dango2T for parts 0 and 1, and dango1T
// for parts 2 and 3. Go by the table row when replacing a model.
aINS_MODEL(act_m_dango2T_model);
aINS_MODEL(act_m_dango1T_model);
aINS_MODEL(act_m_kumo1_2T_model);
aINS_MODEL(act_m_kumo1_1T_model);
aINS_MODEL(act_m_kumo2T_model);
aINS_MODEL(act_m_ariT_model);
aINS_MODEL(act_m_ka1T_model);
aINS_MODEL(act_m_ka2_2T_model);
aINS_MODEL(act_m_ka2_1T_model);
aINS_MODEL(act_m_areku1T_model);
aINS_MODEL(act_m_areku2T_model);
// Kind 41 has three frames, in the order fun2T, fun1T, fun3T.
aINS_MODEL(act_m_fun2T_model);
aINS_MODEL(act_m_fun1T_model);
aINS_MODEL(act_m_fun3T_model);
aINS_MODEL(act_m_gengoro1T_model);
aINS_MODEL(act_m_gengoro2T_model);
aINS_MODEL(act_m_gengoro3T_model);
aINS_MODEL(act_m_hera1T_model);
aINS_MODEL(act_m_hera2T_model);
aINS_MODEL(act_m_kani1T_model);
aINS_MODEL(act_m_kani2T_model);
// The only list of kind 45, whose row has just two parts and therefore one frame.
aINS_MODEL(act_m_nomi1T_model);
aINS_MODEL(act_m_yado1T_model);
aINS_MODEL(act_m_yado2_1T_model);
aINS_MODEL(act_m_yado2_2T_model);
aINS_MODEL(act_m_yasigani1T_model);
aINS_MODEL(act_m_yasigani2T_model);
aINS_MODEL(act_m_hitodama_a_model);
aINS_MODEL(act_m_hitodama_b_model);

namespace {
struct Model_table {
    // Number of parts listed in the row, written by hand: 2, 4 or 6 for one, two or three frames.
    // It must match the list beside it, because a smaller count hides parts and one above 6 would
    // let aINS_model read past the array.
    s32 count;
    // Places a row does not list are null; kind 33 fills 0 and 1 and leaves 2 to 5 null. A name
    // repeated in a row is the same list, not a copy, so game data that fills it changes every
    // part that uses it.
    const Gfx* parts[6];
};
// Indexed by kind, so the position of a row is what counts and the number after it is only a
// label. Too many rows fail to compile, but a missing last row would be zeroed: its count of 0
// makes aINS_model return null for every part of that kind.
const Model_table aINS_displayList[aINS_KIND_NUM] = {
    {4, {act_m_monshiro1T_model, act_m_monshiro1T_model, act_m_monshiro2T_model, act_m_monshiro2T_model}},  // 0
    {4, {act_m_monki1T_model, act_m_monki1T_model, act_m_monki2T_model, act_m_monki2T_model}},  // 1
    {4, {act_m_kiageha1T_model, act_m_kiageha1T_model, act_m_kiageha2T_model, act_m_kiageha2T_model}},  // 2
    {4, {act_m_ohmurasaki1T_model, act_m_ohmurasaki1T_model, act_m_ohmurasaki2T_model, act_m_ohmurasaki2T_model}},  // 3
    {4, {act_m_minmin1_1T_model, act_m_minmin1_2T_model, act_m_minmin1_1T_model, act_m_minmin2_2T_model}},  // 4
    {4, {act_m_tukutuku1_1T_model, act_m_tukutuku1_2T_model, act_m_tukutuku1_1T_model, act_m_tukutuku2_2T_model}},  // 5
    {4, {act_m_higurashi1_1T_model, act_m_higurashi1_2T_model, act_m_higurashi1_1T_model, act_m_higurashi2_2T_model}},  // 6
    {4, {act_m_abura1_1T_model, act_m_abura1_2T_model, act_m_abura1_1T_model, act_m_abura2_2T_model}},  // 7
    {4, {act_m_hachi1_1T_model, act_m_hachi1_2T_model, act_m_hachi1_1T_model, act_m_hachi2_2T_model}},  // 8
    {4, {act_m_shiokara1_1T_model, act_m_shiokara1_2T_model, act_m_shiokara1_1T_model, act_m_shiokara2_2T_model}},  // 9
    {4, {act_m_akiakane1_1T_model, act_m_akiakane1_2T_model, act_m_akiakane1_1T_model, act_m_akiakane2_2T_model}},  // 10
    {4, {act_m_ginyanma1_1T_model, act_m_ginyanma1_2T_model, act_m_ginyanma1_1T_model, act_m_ginyanma2_2T_model}},  // 11
    {4, {act_m_oniyanma1_1T_model, act_m_oniyanma1_2T_model, act_m_oniyanma1_1T_model, act_m_oniyanma2_2T_model}},  // 12
    {4, {act_m_syouryou1T_model, act_m_syouryou1T_model, act_m_syouryou1T_model, act_m_syouryou2_2T_model}},  // 13
    {4, {act_m_tonosama1T_model, act_m_tonosama1T_model, act_m_tonosama1T_model, act_m_tonosama2_2T_model}},  // 14
    {4, {act_m_koorogi1T_model, act_m_koorogi1T_model, act_m_koorogi1T_model, act_m_koorogi1T_model}},  // 15
    {4, {act_m_kirigirisu1T_model, act_m_kirigirisu1T_model, act_m_kirigirisu1T_model, act_m_kirigirisu2_2T_model}},  // 16
    {4, {act_m_suzumushi1T_model, act_m_suzumushi1T_model, act_m_suzumushi1T_model, act_m_suzumushi2_2T_model}},  // 17
    {4, {act_m_matumushi1T_model, act_m_matumushi1T_model, act_m_matumushi1T_model, act_m_matumushi1T_model}},  // 18
    {4, {act_m_kanabun1T_model, act_m_kanabun1T_model, act_m_kanabun2T_model, act_m_kanabun2T_model}},  // 19
    {4, {act_m_kabuto1T_model, act_m_kabuto1T_model, act_m_kabuto2T_model, act_m_kabuto2T_model}},  // 20
    {4, {act_m_hirata1T_model, act_m_hirata1T_model, act_m_hirata2T_model, act_m_hirata2T_model}},  // 21
    {4, {act_m_tamamushi1T_model, act_m_tamamushi1T_model, act_m_tamamushi2T_model, act_m_tamamushi2T_model}},  // 22
    {4, {act_m_gomadara1T_model, act_m_gomadara1T_model, act_m_gomadara2T_model, act_m_gomadara2T_model}},  // 23
    {4, {act_m_tentou1T_model, act_m_tentou1T_model, act_m_tentou2T_model, act_m_tentou2T_model}},  // 24
    {4, {act_m_nanahoshi1T_model, act_m_nanahoshi1T_model, act_m_nanahoshi2T_model, act_m_nanahoshi2T_model}},  // 25
    {4, {act_m_kamakiri1T_model, act_m_kamakiri1T_model, act_m_kamakiri1T_model, act_m_kamakiri2_2T_model}},  // 26
    {4, {act_m_genji2_a_model, act_m_genji2_b_model, act_m_genji2_c_model, act_m_genji2_d_model}},  // 27
    {4, {act_m_danna1T_model, act_m_danna1T_model, act_m_danna2T_model, act_m_danna2T_model}},  // 28
    {4, {act_m_nokogiri1T_model, act_m_nokogiri1T_model, act_m_nokogiri2T_model, act_m_nokogiri2T_model}},  // 29
    {4, {act_m_miyama1T_model, act_m_miyama1T_model, act_m_miyama2T_model, act_m_miyama2T_model}},  // 30
    {4, {act_m_okuwa1T_model, act_m_okuwa1T_model, act_m_okuwa2T_model, act_m_okuwa2T_model}},  // 31
    {4, {act_m_maimaiT_model, act_m_maimaiT_model, act_m_maimaiT_model, act_m_maimaiT_model}},  // 32
    {2, {act_m_keraT_model, act_m_keraT_model}},  // 33
    {4, {act_m_amenbo1T_model, act_m_amenbo1T_model, act_m_amenbo1T_model, act_m_amenbo2T_model}},  // 34
    {6, {act_m_mino1_1T_model, act_m_mino1_1T_model, act_m_mino1_1T_model, act_m_mino2T_model, act_m_mino1_2T_model, act_m_mino1_2T_model}},  // 35
    {4, {act_m_dango2T_model, act_m_dango2T_model, act_m_dango1T_model, act_m_dango1T_model}},  // 36
    {4, {act_m_kumo1_2T_model, act_m_kumo1_2T_model, act_m_kumo1_1T_model, act_m_kumo2T_model}},  // 37
    {4, {act_m_ariT_model, act_m_ariT_model, act_m_ariT_model, act_m_ariT_model}},  // 38
    {4, {act_m_ka1T_model, act_m_ka2_2T_model, act_m_ka1T_model, act_m_ka2_1T_model}},  // 39
    {4, {act_m_areku1T_model, act_m_areku1T_model, act_m_areku2T_model, act_m_areku2T_model}},  // 40
    {6, {act_m_fun2T_model, act_m_fun2T_model, act_m_fun1T_model, act_m_fun1T_model, act_m_fun3T_model, act_m_fun3T_model}},  // 41
    {6, {act_m_gengoro1T_model, act_m_gengoro1T_model, act_m_gengoro2T_model, act_m_gengoro2T_model, act_m_gengoro1T_model, act_m_gengoro3T_model}},  // 42
    {4, {act_m_hera1T_model, act_m_hera1T_model, act_m_hera2T_model, act_m_hera2T_model}},  // 43
    {4, {act_m_kani1T_model, act_m_kani1T_model, act_m_kani2T_model, act_m_kani2T_model}},  // 44
    {2, {act_m_nomi1T_model, act_m_nomi1T_model}},  // 45
    {6, {act_m_yado1T_model, act_m_yado2_1T_model, act_m_yado1T_model, act_m_yado2_2T_model, act_m_yado1T_model, act_m_yado1T_model}},  // 46
    {4, {act_m_yasigani1T_model, act_m_yasigani1T_model, act_m_yasigani2T_model, act_m_yasigani2T_model}},  // 47
    {4, {act_m_hitodama_a_model, act_m_hitodama_a_model, act_m_hitodama_b_model, act_m_hitodama_b_model}},  // 48
};
}  // namespace

// The only way to the table from outside, as the table is local to this source. A kind out of
// range gives null just as a part does, so callers must test the result before drawing. The
// pointer stays valid for the whole run, and it is the same one before and after game data fills
// the list.
const Gfx* aINS_model(s32 kind, s32 part) {
    // Both ends are tested because kind is signed; -1 and 49 stop here, before they can index the
    // table.
    if (kind < 0 || kind >= aINS_KIND_NUM) return nullptr;
    const Model_table& t = aINS_displayList[kind];
    // Tested against the row's own count and not the array size of 6. For kind 45, parts 0 and 1
    // pass and part 2 gives null; for kind 46, parts up to 5 pass.
    if (part < 0 || part >= t.count) return nullptr;
    return t.parts[part];
}
