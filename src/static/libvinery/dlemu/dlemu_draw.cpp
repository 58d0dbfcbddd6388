// Render-state commands, vertices, matrices and primitives (not drawn yet).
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
