// The sequence engine's start: its memory split, the table of contents and
// the first configuration.
#include "zaudio/nas_engine.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>

// Brings the engine up in a fixed order: callbacks and port, cleared state and queues, heap split,
// table of contents, first memory rebuild, then the bank records and permanent area. Those last
// two come from the fixed heap, which later rebuilds do not carve again. The ready flag is set
// last, and the result is 0 even when an allocation failed.
s32 Nas_InitAudio(void* heap, u32 size) {
    AG.frame_callback = nullptr;
    AG.sound_callback = nullptr;
    AG.output_callback = nullptr;
    for (NasCallback& c : AG.callbacks) c = nullptr;
    AG.stop_counter = 0;
    Nap_AudioPortInit();
    // Must precede the queue setup, since the queues and their message buffers live inside AM.
    AM = NasMemory{};
    Z_osCreateMesgQueue(&AM.copy_queue, AM.copy_messages, 1);
    Z_osCreateMesgQueue(&AM.load_queue, AM.load_messages, 16);
    Z_osCreateMesgQueue(&AM.bg_wave_queue, AM.bg_wave_messages, 16);
    pc_reset_envdat_visited_all();
    AM.heap = static_cast<u8*>(heap);
    // A null heap counts as size 0, so the split yields empty heaps and allocations from them
    // return null.
    AM.heap_size = heap ? size : 0;
    OSReport("AUDIOHEAP SET ADDR %xh (SIZE %xh) \n", static_cast<u32>(reinterpret_cast<uintptr_t>(heap)), size);
    OSReport(" FIXSIZE  %x \n", AGC.fixed_size);
    OSReport(" EMEMSIZE %x \n", AGC.emem_size);
    OSReport(" MAXCHAN  %d \n", AGC.voices);
    OSReport(" TIMEBASE %d \n", AGC.time_base);
    if (heap) std::memset(heap, 0, size & ~7u);
    OSReport(" Cleaedr Memory \n");
    Nas_SzHeapReset(AGC.fixed_size + 1024);
    nas_install_toc(DVDT_CheckFile("/audiorom.img"));
    __Nas_MemoryReconfig();
    AM.bank_info = static_cast<NasBankInfo*>(
        Nas_HeapAlloc_CL(&AM.fixed_heap, static_cast<s32>(sizeof(NasBankInfo) * NAS_BANK_IDS)));
    if (!AM.bank_info) {
        // Without bank records nothing can load: the engine stays silent.
        AM.toc_valid = 0;
        AM.seq_count = 0;
    } else {
        const s32 banks = AM.bank_table->count;
        for (s32 i = 0; i < banks; i++) __SetVlute(i);
    }
    void* emem = Nas_HeapAlloc(&AM.fixed_heap, static_cast<s32>(AGC.emem_size));
    Nas_HeapInit(&AM.emem_heap, static_cast<u8*>(emem), emem ? static_cast<s32>(AGC.emem_size) : 0);
    AUDIO_SYSTEM_READY = 1;
    return 0;
}
