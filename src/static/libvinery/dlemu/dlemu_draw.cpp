// Render-state commands, vertices, matrices and primitives (not drawn yet).
#include "sdk/gx.h"
#include "dlemu.h"

void dlemu::dl_G_SETTEXEDGEALPHA() {}
void dlemu::dl_G_GEOMETRYMODE() {}
void dlemu::dl_G_SETOTHERMODE_L() {}
void dlemu::dl_G_SETOTHERMODE_H() {}
void dlemu::dl_G_RDPLOADSYNC() {}
void dlemu::dl_G_RDPPIPESYNC() {}
void dlemu::dl_G_RDPTILESYNC() {}
void dlemu::dl_G_RDPFULLSYNC() {}
void dlemu::dl_G_SETSCISSOR() {}
void dlemu::dl_G_SETPRIMDEPTH() {}
void dlemu::dl_G_RDPSETOTHERMODE() {}
void dlemu::dl_G_SETFILLCOLOR() {}
void dlemu::dl_G_SETFOGCOLOR() {}
void dlemu::dl_G_SETBLENDCOLOR() {}
void dlemu::dl_G_SETPRIMCOLOR() {}
void dlemu::dl_G_SETENVCOLOR() {}
void dlemu::dl_G_SPECIAL_1() {}
void dlemu::dl_G_TEXTURE() {}
void dlemu::dl_G_POPMTX() {}
void dlemu::dl_G_MTX() {}
void dlemu::dl_G_MOVEMEM() {}
void dlemu::dl_G_TEXRECT() {}
void dlemu::dl_G_FILLRECT() {}
void dlemu::dl_G_VTX() {}
void dlemu::dl_G_MODIFYVTX() {}
void dlemu::dl_G_TRI1() {}
void dlemu::dl_G_TRI2() {}
void dlemu::dl_G_QUAD() {}
void dlemu::dl_G_LINE3D() {}
void dlemu::dl_G_TRIN() {}
void dlemu::dl_G_TRIN_INDEPEND() {}
void dlemu::dl_G_QUADN() {}
void dlemu::dirty_check(int, int, int) {}
void dlemu::set_depth_mode() {}
void dlemu::set_blend_mode() {}
void dlemu::set_alpha_test() {}
void dlemu::set_cull_mode() {}
void dlemu::set_fog() {}
void dlemu::set_lights() {}
void dlemu::set_channels() {}
void dlemu::draw_state_init() {}
void dlemu::set_light_count(u32) {}
void dlemu::set_light_color(u32, u8, u8, u8) {}
void dlemu::set_fog_factors(s16, s16) {}
void dlemu::setup_1tri_2tri_1quad(u32) {}
void dlemu::draw_1tri_2tri_1quad(int, const u32*) {}
void dlemu::set_position(u32) {}
void dlemu::set_position3(u32, u32, u32) {}
void dlemu::set_position4(u32, u32, u32, u32) {}
void dlemu::texture_matrix() {}
void dlemu::texture_gen(int) {}
void dlemu::fill_rectangle(int, int, int, int) {}
void dlemu::draw_rectangle(const Gfx*) {}
void dlemu::load_light(u32, const u8*) {}
void dlemu::packed_run(bool) {}
