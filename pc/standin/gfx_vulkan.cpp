// Vulkan back end: not built yet. It never opens, so the platform falls back
// to OpenGL with its "not available here" message.
#include "pc_gfx_internal.h"

s32 pc_gfx_vk_open(const char*, s32, s32, u32, s32) { return 0; }
void pc_gfx_vk_event(const SDL_Event*) {}
