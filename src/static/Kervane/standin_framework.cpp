// The framework's frame wrappers until the framework itself is built: a frame
// starts the GX frame and ends at the retrace hub.
#include "kervwrap.h"
#include "pc_gfx.h"
#include "sdk/vi.h"

void pc_zfw_prepare_system_font(void) {}

void ZW_BeginFrame(void) { pc_gx_begin_frame(); }

void ZW_EndFrame(void) { VIWaitForRetrace(); }
