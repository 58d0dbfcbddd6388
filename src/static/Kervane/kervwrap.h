// The game's wrapper functions over the Kervane framework: the framework's
// set-up for the game, the game's archives in ARAM and its resources by
// number, frame begin and end, the video mode, the rate-limited pad read, the
// handheld-transfer and picture-copy archives and the system-heap calls.
// Main thread only.
#pragma once
#include <cstdarg>

#include "pc_types.h"
#include "sdk/os.h"

class ZKRAramArchive;
class ZKRMemArchive;
class ZUTGamePad;
struct GXRenderModeObj;

// ---- resource table
enum {
    ZW_ARAM_RESOURCE_COUNT = 80,
    // Resource numbers by archive: [0, 4) first, [4, 68) second, [68, 70)
    // message, [70, 80) script.
    ZW_ARAM_FIRST_END = 4,
    ZW_ARAM_SECOND_END = 68,
    ZW_ARAM_MSG_END = 70,
};
// Resource type of every table entry: "DATA".
constexpr u32 ZW_ARAM_RESOURCE_TYPE = 0x44415441;
extern const char* const aram_resName[ZW_ARAM_RESOURCE_COUNT];

// The game's archives in ARAM; null until mounted.
extern ZKRAramArchive* vinery_arc_aram_p;        // "vinery_1st.arc"
extern ZKRAramArchive* vinery_arc_aram2_p;       // "vinery_2nd.arc"
extern ZKRAramArchive* vinery_arc_aram_msg_p;    // "vinery_msg.arc"
extern ZKRAramArchive* vinery_arc_aram_script_p; // "vinery_1st_script.arc"

// The game's own 640 x 480 interlaced double-field render mode.
extern GXRenderModeObj customized_GXNtsc480IntDf;

// ---- set-up and shutdown
void ZW_Init(void);
void ZW_Init2(void);
void ZW_Init3(void);
void ZW_Init4(void);
void ZW_Cleanup(void);
// Prints the disc's identity on the system console.
void ReportDiskID(void);
// Readies the framework's system font before the game boots.
void pc_zfw_prepare_system_font(void);

// ---- frames and video
// Start and end of a drawn game frame; the end waits for the next retrace.
void ZW_BeginFrame(void);
void ZW_EndFrame(void);
// 1 between ZW_BeginFrame and ZW_EndFrame.
extern u8 FrameDrawing;
// 1 when the colour changed (and was set on the display), 0 when it was the
// current one.
s32 ZW_setClearColor(u8 red, u8 green, u8 blue);
// Each returns the mode's previous value.
s32 ZW_SetProgressiveMode(s32 on);
s32 ZW_SetLowResoMode(s32 on);
s32 ZW_SetRuvexMode(s32 on);
void ZW_UpdateVideoMode(void);
void ZW_SetVideoPan(u16 x, u16 y, u16 width, u16 height);

// The video state the mode setters keep.
extern u8 video_progressive;
extern u8 video_lowreso;
extern u8 video_ruvex; // 8-bit game mode
extern u8 video_pan_enable;
extern u16 video_pan_x, video_pan_y, video_pan_width, video_pan_height;
// The display's clear colour: red, green, blue, alpha.
extern u8 clear_color[4];
// Console ticks of the last framework pad read.
extern OSTime last_pad_read;

// ---- game pads
// The framework's four pads for the whole run. They are made without a port:
// each takes the first free connected port at its first read, so a pad is
// only bound to a controller that is actually there.
extern ZUTGamePad gamePad[4];
// Reads the framework's pads unless the last read was under 16 ms ago.
void ZW_ZUTGamePad_read(void);
s8 ZW_ZUTGamepad_getErrorStatus(void);
u32 ZW_ZUTGamepad_getButton(void);
u32 ZW_ZUTGamepad_getTrigger(void);
f32 ZW_ZUTGamepad_getSubStickValue(void);
s16 ZW_ZUTGamepad_getSubStickAngle(void);

// ---- resources by number
// 0 for numbers outside the table or resources that are not mounted.
u32 ZW_GetAramAddress(s32 number);
u32 ZW_GetResSizeFileNo(s32 number);
// Copies length bytes from ARAM as stored (no expansion).
void _ZW_GetResourceAram(u32 aramAddress, u8* buffer, u32 length);

// ---- archives of the boot
void ZW_Load_HBY_archive_special(void);
void ZW_Unload_HBY_archive_special(void);
s32 ZW_LoadedFileToArchve(ZKRMemArchive* archive, void* data);
void ZW_Get_ArchveInfo(const char* path, void** address, u32* size);
void ZW_Load_picture_copy_archive(void);
void ZW_Unload_picture_copy_archive(void);

void* ZW_Get_picture_copy_data_p(void);
void* ZW_Get_picture_copy_archive_p(void);
void* ZW_Get_HbyTarget_Special_archive_p(void);
void* ZW_Get_HbyTarget_EditorLoader_data_p(void);
u32 ZW_Get_HbyTarget_EditorLoader_size(void);
void* ZW_Get_HbyTarget_EditorProg_data_p(void);
u32 ZW_Get_HbyTarget_EditorProg_size(void);
void* ZW_Get_HbyTargetNpcHead_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetNpcBody_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetNpcPal_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetPlayerHead_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetPlayerBody_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetPlayerPal_InHbyArchiveFile0_data_p(void);
void* ZW_Get_HbyTargetClient_InHbyArchiveFile1234_data_p(void);
u32 ZW_Get_HbyTargetClient_InHbyArchiveFile1234_size(void);
void* ZW_Get_HbyTargetChild_InHbyArchiveFile1234_data_p(void);
u32 ZW_Get_HbyTargetChild_InHbyArchiveFile1234_size(void);
s32 ZW_Get_loaded_type_HbyProg(void);
// Types 0-2; others are ignored.
void ZW_Set_request_type_HbyProg(s32 type);
void* ZW_Get_SDCardBuffer_p(void);

// What the handheld-link code finds in the loaded handheld archive and which
// program it is asked to load; the getters above read it.
struct ZWHbyTargets {
    void* npc_head;
    void* npc_body;
    void* npc_pal;
    void* player_head;
    void* player_body;
    void* player_pal;
    void* client;
    u32 client_size;
    void* child;
    u32 child_size;
    s32 loaded_type;
    s32 request_type;
};
extern ZWHbyTargets hby_targets;

// ---- memory and reports
// Blocks of the framework's system heap.
void* ZW_Alloc(u32 size, s32 alignment);
s32 ZW_Resize(void* block, u32 size);
void ZW_Free(void* block);
s32 ZW_GetMemBlockSize(void* block);
// Queues a formatted text (at most 255 characters) at (x, y) for duration
// frames, while the debug print is visible.
void ZW_ZUTReport(s32 x, s32 y, s32 duration, const char* format, ...) __attribute__((format(printf, 4, 5)));
