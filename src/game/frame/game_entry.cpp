// The game entry and the end of the program: after the game-state loop the
// platform shuts down and the process exits, so the boot loader's hot-start
// loop never sees a next entry.
#include "game_entry.h"

#include "boot.h"
#include "boot_neighbours.h"
#include "graph.h"
#include "irqmgr.h"
#include "Kervane/kervwrap.h"
#include "services/m_debug.h"
#include "padmgr.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "sdk/os.h"

#include <cstdlib>
#include <cstring>

s32 ScreenWidth = 320;
s32 ScreenHeight = 240;

s32 Na_RhythmVoiceCount(void);

static OSMesgQueue s_serial_queue;
static OSMesg s_serial_slot[1];
static u8 s_irqmgr_stack[IRQMGR_STACK_SIZE] __attribute__((aligned(32)));
static u8 s_padmgr_stack[PADMGR_STACK_SIZE] __attribute__((aligned(32)));
static u8 s_graph_stack[GRAPH_STACK_SIZE] __attribute__((aligned(32)));
static OSThread s_graph_thread;

void ac_entry(void) {
    OSReport("Pellavine main 開始\n");
    HotStartEntry = entry;
}

void* entry(void) {
    padmgr_Init(nullptr);
    new_Debug_mode();
    SREG(0) = 0;
    mainproc(nullptr);
    return nullptr;
}

void mainproc(void*) {
    ScreenWidth = 320;
    ScreenHeight = 240;

    ZW_BeginFrame();
    ZW_EndFrame();

    mCD_init_card();

    osCreateMesgQueue(&s_serial_queue, s_serial_slot, 1);
    CreateIRQManager(s_irqmgr_stack + IRQMGR_STACK_SIZE, IRQMGR_STACK_SIZE, 18, 1);
    memset(s_padmgr_stack, 0xEB, sizeof s_padmgr_stack);
    padmgr_Create(&s_serial_queue, PADMGR_THREAD_ID, 15, s_padmgr_stack + PADMGR_STACK_SIZE, PADMGR_STACK_SIZE);

    osCreateThread2(&s_graph_thread, GRAPH_THREAD_ID, graph_proc, nullptr, s_graph_stack + GRAPH_STACK_SIZE,
                    GRAPH_STACK_SIZE, 8);
    ZW_BeginFrame();
    ZW_EndFrame();
    osStartThread(&s_graph_thread);
    osSetThreadPri(nullptr, 5);
    osSetThreadPri(&s_graph_thread, 8);

    ZW_Init3();
    ZW_Init4();
    mMsg_aram_init2();
    mLd_StartFlagOn();
    ruvex_mount_archive();
    ZC_ZKRAramHeap_dump(ZC_ZKRAram_getAramHeap());

    graph_proc(nullptr);

    // What the pieces of the last scene left of the rhythm voices they took.
    pc_log("[PC] game: ended with %d rhythm voices taken\n", (int)Na_RhythmVoiceCount());
    pc_platform_shutdown();
    exit(0);
}
