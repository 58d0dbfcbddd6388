// The screen string: one of two fixed lines near the bottom of the screen
// for 20 frames, in the message font. Any other string number draws
// nothing; a text is never drawn past its record or off the 320-unit line.
#include "ef_kind_common.h"
#include "frame/play_neighbours.h"
#include "scenes/scene_neighbours.h"
#include "pc_port_services.h"

// The two lines, in the game's font encoding, come with the game data.
EF_TEXTURE(eString_string1_text, 10);
EF_TEXTURE(eString_string2_text, 9);

namespace {

constexpr s16 kString = 48;
constexpr f32 kLine = 320.0f;

struct eString_class {
    const u8* text;
    u32 length;
    u8 colour[4];
};
const eString_class eString_string1_class = {eString_string1_text, 10, {255, 200, 200, 200}};
const eString_class eString_string2_class = {eString_string2_text, 9, {255, 200, 200, 200}};
const eString_class* const eString_string_table[2] = {&eString_string1_class, &eString_string2_class};
// Where the Korean patch's data section holds each record: its text pointer,
// then its length.
constexpr u32 kKoRecord[2] = {394428, 394452};

void eString_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 a, s16) {
    eEC_make_slot(kString, pos, nullptr, game, &a, item, prio, 0, 0);
}
void eString_ct(eEC_Effect* e, Game*, const void* ct_arg) {
    e->timer = 20;
    const s16 n = ct_arg != nullptr ? *static_cast<const s16*>(ct_arg) : 0;
    std::memcpy(e->effect_specific, &n, sizeof(n));
}
void eString_mv(eEC_Effect*, Game*) {}
void eString_dw(eEC_Effect* e, Game* game) {
    s16 n;
    std::memcpy(&n, e->effect_specific, sizeof(n));
    if (n < 0 || n > 1) return;
    const eString_class* s = eString_string_table[n];
    // In Korean mode the patch may give both the text and its length.
    const u8* text = static_cast<const u8*>(pc_ko_data_ptr(kKoRecord[n], s->text));
    u32 fit = pc_ko_text_fit(text, pc_ko_data_u32(kKoRecord[n] + 4, s->length), s->text, s->length);
    if (fit > static_cast<u32>(kLine)) fit = static_cast<u32>(kLine);
    const s32 length = static_cast<s32>(fit);
    mFont_SetMatrix(game->graph, 1);
    mFont_SetLineStrings_AndSpace(game, text, length, s->colour[0], s->colour[1], s->colour[2],
                                  0.5f * (kLine - static_cast<f32>(length)), 162.0f, 1.0f, 1.0f, s->colour[3]);
    mFont_UnSetMatrix(game->graph, 1);
}

}  // namespace

EF_PROFILE(string, eString_init, eString_ct, eString_mv, eString_dw, 65534, 255, 800.0f);
