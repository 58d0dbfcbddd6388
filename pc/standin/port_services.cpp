// Stand-in for the port services not built yet (the Korean on-screen keyboard):
// every call answers "nothing to do".
#include "pc_main.h"
#include "pc_port_services.h"


__attribute__((weak)) void pc_ko_osk_pad(u16*, s8*, s8*) {}
// No Korean on-screen keyboard to reset or touch.
void pc_ko_osk_reset(void) {}
s32 pc_ko_osk_touch(s32, f32, f32) { return 0; }
// No Korean keyboard to draw in the text editor's place.
__attribute__((weak)) void pc_ko_editor_draw(Game*, f32, f32) {}
