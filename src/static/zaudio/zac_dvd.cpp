// The sound library's disc and ARAM task queue, its ARAM layout, the boot of
// the sequence engine from the audio ROM image and the disc-stream machine.
// Tasks are queued from the game thread and run inside the audio frame.
#include "zaudio.h"

#include "sdk/ai.h"
#include "sdk/ar.h"
#include "sdk/arq.h"
#include "sdk/dvd.h"
#include "sdk/os.h"

#include <cstdio>
#include <cstring>

// Work is queued by copying a parameter block into a slot, and pc_dvd_process_all_tasks later runs
// the slots in the order they were added. The two counters only grow between inits: their
// difference is the number of pending tasks, and each is reduced modulo the queue size to find a
// slot. zac_dvdproc_init has to run first, as tasks are refused until mq_init is set.
s32 mq_init = 0;
u32 pc_task_write = 0;
u32 pc_task_read = 0;
u32 SELECTED_ARAM_SIZE = 0;
u32 AUDIO_ARAM_TOP = 0;
NasHeap aram_hp;
ZStream Z_STREAM = {0, -1, -1, 0.0f, 0, 0, 0.0f, 0, 0.0f, 0};

namespace {

// Holds its own copy of the parameters, so the caller's block may be a local that is gone by the
// time the task runs.
struct TaskSlot {
    DVDTTaskFunc function;
    DVDTParam param;
};
static_assert(sizeof(TaskSlot) <= 256, "a task slot holds 256 bytes");

TaskSlot CALLSTACK[DVDT_QUEUE_SIZE];
TaskSlot* pc_task_queue[DVDT_QUEUE_SIZE];
u32 cur_q = 0;

// Two staging buffers used in turn for disc reads, aligned to 32 bytes as the disc interface
// requires.
alignas(32) u8 advd_block[2 * ADVD_BUFFER_SIZE];
u8* ADVD_BUFFER[2] = {advd_block, advd_block + ADVD_BUFFER_SIZE};
u32 advd_next = 0;

// Remembers the entry number found for a path, so opening the file again needs no path search.
struct FastOpen {
    char name[64];
    s32 entry;
};
FastOpen fast_open[32];
s32 fast_open_count = 0;

ZacDVDErrorCallback dvd_error_callback = nullptr;

u8* precopy_address = nullptr;
u32 precopy_size = 0;
u32 precopy_cut = 0;

DVDFileInfo stream_file;

const char Z_STREAMNAME[8][16] = {"/stream00.adp", "/stream01.adp", "/stream02.adp", "/stream03.adp",
                                  "/stream04.adp", "/stream05.adp", "/stream06.adp", "/stream07.adp"};

// The status is written before the callback runs, so the callback can already read the result.
void finish(DVDTParam* p, u32 value) {
    if (p->status) *p->status = static_cast<s32>(value);
    if (p->callback) p->callback(p->owner);
}

// A failure reaches the callback as 0xFFFFFFFF in place of the owner value, so an owner should not
// use that number itself.
void fail(DVDTParam* p) {
    if (p->status) *p->status = -1;
    if (p->callback) p->callback(0xFFFFFFFFu);
}

// Copies a file, or part of one, to ARAM in buffer-sized steps and advances the offset and address
// in the task's own parameters. On success the status receives the length of the whole file, even
// when only a part was loaded.
void DVDT_LoadtoARAM_Main(DVDTParam* p) {
    DVDFileInfo file;
    if (!Zac_DVDOpen(p->path, &file)) return fail(p);
    const u32 file_length = file.length;
    if (file_length == 0) {
        DVDClose(&file);
        return fail(p);
    }
    u32 length = p->length;
    // A length of 0 asks for the rest of the file: with 1000 bytes and an offset of 200, that is
    // 800.
    if (length == 0) {
        // An offset past the end leaves nothing to load, never a wrapped size.
        length = p->offset != 0 ? (p->offset < file_length ? file_length - static_cast<u32>(p->offset) : 0)
                                : file_length;
    }
    while (length > 0) {
        u8* buffer = ADVD_BUFFER[advd_next];
        advd_next ^= 1;
        u32 read;
        u32 keep;
        // For a last piece of 70 bytes, 96 are read from the disc and 70 are passed on.
        if (length < ADVD_BUFFER_SIZE) {
            // The drive reads whole 32-byte units; only the file's own bytes
            // go on to ARAM, so nothing behind the load is overwritten.
            read = (length + 31u) & ~31u;
            keep = length;
            length = 0;
        } else {
            read = ADVD_BUFFER_SIZE;
            keep = ADVD_BUFFER_SIZE;
            length -= ADVD_BUFFER_SIZE;
        }
        const s32 got = DVDReadPrio(&file, buffer, static_cast<s32>(read), static_cast<s32>(p->offset), 2);
        if (got < 0) {
            DVDClose(&file);
            return fail(p);
        }
        p->offset += read;
        ARQRequest request;
        ARQPostRequest(&request, 0, ARQ_TYPE_MRAM_TO_ARAM, ARQ_PRIORITY_HIGH, reinterpret_cast<uintptr_t>(buffer),
                       static_cast<uintptr_t>(p->address), keep, nullptr);
        p->address += keep;
    }
    DVDClose(&file);
    finish(p, file_length);
}

// The fields serve differently here than in a file load: address is the source in main memory and
// offset the destination in ARAM.
void DVDT_DRAMtoARAM_Main(DVDTParam* p) {
    ARQRequest request;
    ARQPostRequest(&request, 0, ARQ_TYPE_MRAM_TO_ARAM, ARQ_PRIORITY_HIGH, static_cast<uintptr_t>(p->address),
                   static_cast<uintptr_t>(p->offset), p->length, nullptr);
    finish(p, p->length);
}

// Does no work of its own. As tasks run in order, its report shows that those queued before it
// have been run.
void DVDT_CheckPass_Main(DVDTParam* p) {
    if (p->status) *p->status = static_cast<s32>(static_cast<u32>(p->owner));
    if (p->callback) p->callback(p->owner);
}

void nothing(u64) {}

// The fraction is cut off and only the low byte is kept, so volumes have to stay within 0 to 255.
void stream_volume(f32 v) {
    const u8 b = static_cast<u8>(static_cast<s32>(v));
    AISetStreamVolLeft(b);
    AISetStreamVolRight(b);
}

}  // namespace

// ---------------------------------------------------------------- the queue

void zac_dvdproc_init(void) {
    pc_task_write = 0;
    pc_task_read = 0;
    cur_q = 0;
    advd_next = 0;
    mq_init = 1;
}

s32 DVDT_AddTask(DVDTTaskFunc task, const DVDTParam* param, u32 length) {
    if (!mq_init) return 0;
    // The slot and the write counter change with interrupts off, so an interrupt handler cannot
    // queue a task in between and take the same slot.
    const BOOL level = OSDisableInterrupts();
    s32 result = 0;
    // A full queue refuses the task rather than overwrite one still pending.
    if (pc_task_write - pc_task_read < static_cast<u32>(DVDT_QUEUE_SIZE)) {
        TaskSlot* slot = &CALLSTACK[cur_q % DVDT_QUEUE_SIZE];
        cur_q++;
        // Cleared first because a caller may pass a shorter block; the fields it leaves out then
        // read as zero.
        memset(&slot->param, 0, sizeof slot->param);
        memcpy(&slot->param, param, length < sizeof(DVDTParam) ? length : sizeof(DVDTParam));
        slot->function = task;
        pc_task_queue[pc_task_write % DVDT_QUEUE_SIZE] = slot;
        pc_task_write++;
        result = 1;
    }
    OSRestoreInterrupts(level);
    return result;
}

// Goes to the end of the same queue, so it does not overtake earlier tasks.
s32 DVDT_AddTaskHigh(DVDTTaskFunc task, const DVDTParam* param, u32 length) {
    return DVDT_AddTask(task, param, length);
}

// The write counter is read again on each turn, so tasks queued by a running task or its callback
// are carried out in the same call.
void pc_dvd_process_all_tasks(void) {
    while (pc_task_read < pc_task_write) {
        TaskSlot* slot = pc_task_queue[pc_task_read % DVDT_QUEUE_SIZE];
        pc_task_read++;
        slot->function(&slot->param);
    }
}

namespace {
// Queues the block; a started queue with no room reports the task failed.
s32 queue_task(DVDTTaskFunc task, DVDTParam* p) {
    if (p->status) *p->status = 0;
    if (DVDT_AddTask(task, p, sizeof *p)) return 0;
    if (mq_init) fail(p);
    return 0;
}
}  // namespace

s32 DVDT_LoadtoARAM(uintptr_t owner, const char* path, u32 aram, u32 offset, u32 length, s32* status,
                    DVDTFinishCallback callback) {
    DVDTParam p{};
    p.owner = owner;
    // A path longer than the field is cut short instead of running over the fields behind it.
    snprintf(p.path, sizeof p.path, "%s", path ? path : "");
    p.address = aram;
    p.offset = offset;
    p.length = length;
    p.status = status;
    p.callback = callback;
    return queue_task(DVDT_LoadtoARAM_Main, &p);
}

s32 DVDT_DRAMtoARAM(uintptr_t owner, uintptr_t source, u32 aram, u32 length, s32* status,
                    DVDTFinishCallback callback) {
    DVDTParam p{};
    p.owner = owner;
    p.address = source;
    p.offset = aram;
    p.length = length;
    p.status = status;
    p.callback = callback;
    return queue_task(DVDT_DRAMtoARAM_Main, &p);
}

void DVDT_CheckPass(uintptr_t owner, s32* status, DVDTFinishCallback callback) {
    DVDTParam p{};
    p.owner = owner;
    p.status = status;
    p.callback = callback;
    queue_task(DVDT_CheckPass_Main, &p);
}

// ---------------------------------------------------------------- files

u32 DVDT_CheckFile(const char* path) {
    DVDFileInfo file;
    if (!Zac_DVDOpen(path, &file)) return 0;
    const u32 length = file.length;
    DVDClose(&file);
    return length;
}

u32 Zac_CheckFile(const char* path) { return DVDT_CheckFile(path); }

// Returns the entry number, or -1 if the path is unknown, too long for a 64-byte name with its
// terminator, or new when the table is full. Unknown paths are not remembered, so they are
// searched for again next time.
s32 Zac_RegisterFastOpen(const char* path) {
    if (!path || strlen(path) >= 64) return -1;
    for (s32 i = 0; i < fast_open_count; i++) {
        if (strcmp(fast_open[i].name, path) == 0) return fast_open[i].entry;
    }
    if (fast_open_count >= 32) return -1;
    const s32 entry = DVDConvertPathToEntrynum(path);
    if (entry >= 0) {
        snprintf(fast_open[fast_open_count].name, sizeof fast_open[0].name, "%s", path);
        fast_open[fast_open_count].entry = entry;
        fast_open_count++;
    }
    return entry;
}

s32 Zac_DVDOpen(const char* path, DVDFileInfo* file) {
    memset(file, 0, sizeof *file);
    const s32 entry = Zac_RegisterFastOpen(path);
    if (entry >= 0) return DVDFastOpen(entry, file) ? 1 : 0;
    // Without an entry number, for instance when the table is full, the file is still opened by
    // its path.
    return DVDOpen(path, file) ? 1 : 0;
}

// Returns the callback just installed, not the one it replaces.
ZacDVDErrorCallback Zac_RegisterDVDErrorCallback(ZacDVDErrorCallback callback) {
    dvd_error_callback = callback;
    return callback;
}

// ---------------------------------------------------------------- ARAM

void Zac_SetAudioARAMSize(u32 size) { SELECTED_ARAM_SIZE = size; }

// Lays out ARAM from the base as the ROM image, the DMA area and then the heap, and returns the
// heap's start. The size_rom value only says whether to reserve room for the image; the amount
// comes from the file, rounded up to 32 bytes, so 100 becomes 128.
u32 Zac_InitARAM(u32 size_rom) {
    const u32 size = SELECTED_ARAM_SIZE ? SELECTED_ARAM_SIZE : ZAC_DEFAULT_ARAM_SIZE;
    const u32 base = ARGetBaseAddress();
    AUDIO_ARAM_TOP = base;
    u32 rom = 0;
    if (size_rom) rom = (DVDT_CheckFile("/audiorom.img") + 31u) & ~31u;
    // Summed in 64 bits so that large sizes cannot wrap round and pass the comparison below.
    const u64 start = static_cast<u64>(base) + rom + ZAC_DMA_AREA_SIZE;
    const u64 end = static_cast<u64>(base) + size;
    // ARAM addresses are heap "pointers" of the ARAM heap.
    if (start >= end) {
        OSReport("[AUDIO] ARAM heap empty: ROM 0x%X + DMA area pass the selected size 0x%X\n", rom, size);
        Nas_HeapInit(&aram_hp, reinterpret_cast<u8*>(static_cast<uintptr_t>(start)), 0);
    } else {
        Nas_HeapInit(&aram_hp, reinterpret_cast<u8*>(static_cast<uintptr_t>(start)), static_cast<s32>(end - start));
    }
    return static_cast<u32>(start);
}

// Claims what is left of the heap except for 32 bytes: 1000 free bytes yield a block of 968. With
// nothing to give, both the address and the size are 0.
u32 ARAllocFull(u32* out_size) {
    const uintptr_t current = reinterpret_cast<uintptr_t>(aram_hp.current);
    const uintptr_t end = reinterpret_cast<uintptr_t>(aram_hp.base) + static_cast<uintptr_t>(aram_hp.size);
    s32 left = end > current ? static_cast<s32>(end - current) - 32 : 0;
    if (left < 0) left = 0;
    void* block = left > 0 ? Nas_HeapAlloc(&aram_hp, left) : nullptr;
    if (out_size) *out_size = block ? static_cast<u32>(left) : 0;
    return static_cast<u32>(reinterpret_cast<uintptr_t>(block));
}

void SetPreCopy_VesmoRom(u8* address, u32 size, u32 cut) {
    precopy_address = address;
    precopy_size = size;
    precopy_cut = cut;
}

// Only queues the copy; the data is in ARAM once the queue has been processed. The source memory
// has to stay valid until then.
u32 GetVesmoRom_PreLoaded(void) {
    if (precopy_address && precopy_size)
        DVDT_DRAMtoARAM(0, reinterpret_cast<uintptr_t>(precopy_address), AUDIO_ARAM_TOP, precopy_size, nullptr,
                        nullptr);
    return precopy_size;
}

// Chooses where reading of the image file starts behind a preloaded block. With 0x4000 bytes
// preloaded and no cut, the file is read from 0x4000 on; with a cut set, it is read from its
// beginning. In both cases the data lands after the preloaded block.
u32 GetVesmo_FileTop(void) { return precopy_cut ? 0 : precopy_size; }

u32 GetVesmoRomTop(void) { return AUDIO_ARAM_TOP; }

void pc_zaudio_dvd_reset(void) {
    fast_open_count = 0;
    precopy_address = nullptr;
    precopy_size = 0;
    precopy_cut = 0;
    dvd_error_callback = nullptr;
}

// ---------------------------------------------------------------- sequence-engine boot

s32 pc_vesmo_init_sync(void) {
    vesmo_ready = 0;
    const u32 pre = GetVesmoRom_PreLoaded();
    DVDT_LoadtoARAM(0, "/audiorom.img", AUDIO_ARAM_TOP + pre, GetVesmo_FileTop(), 0, nullptr, nothing);
    // Runs the two queued transfers here and now, so they are over before the engine is set up.
    pc_dvd_process_all_tasks();
    tmp_buf = static_cast<s16*>(OSAlloc2(DAC_SIZE * sizeof(s16)));
    if (!tmp_buf) return 0;
    memset(tmp_buf, 0, DAC_SIZE * sizeof(s16));
    constexpr u32 kEngineHeap = 0xB0000;
    void* heap = OSAlloc2(kEngineHeap);
    if (!heap) return 0;
    Nas_InitAudio(heap, kEngineHeap);
    vesmo_ready = 1;
    // Registered last, so that the mixer is not called before its buffer and the engine's heap
    // exist.
    Zac_RegisterMixcallback(MixCpu, 3);
    return 1;
}

s32 Vesmo_CheckBoot(void) { return vesmo_ready; }

// ---------------------------------------------------------------- disc stream

void StreamMain(void) {
    ZStream& s = Z_STREAM;
    switch (s.state) {
    case 0: break;
    case 1:
        s.current = s.request;
        // The request is used up here, so a stream plays once unless a new request is made.
        s.request = -1;
        if (s.current >= 0 && s.current < 8 && DVDOpen(Z_STREAMNAME[s.current], &stream_file)) {
            // Converts bytes to samples to match the stream's sample counter: 25600 bytes are 100
            // units of 256 and give 22400.
            s.length = stream_file.length / 256 * 224;
            AISetStreamSampleRate(1);
            s.volume = s.fadein_frames ? 0.0f : s.target_volume;
            stream_volume(s.volume);
            DVDPrepareStreamAsync(&stream_file, 0, 0, nullptr);
            s.state = 2;
        } else {
            s.current = -1;
            s.state = 0;
        }
        break;
    case 2:
        if (DVDGetDriveStatus() == 0) {
            AIResetStreamSampleCount();
            AISetStreamPlayState(1);
            s.state = 3;
        }
        break;
    case 3: {
        const u32 count = AIGetStreamSampleCount();
        if (s.fadein_frames > 0) {
            // Dividing the remaining distance by the remaining frames gives even steps: from 0 to
            // 100 in 4 frames it goes 25, 50, 75, 100. The last step divides by 1 and so lands on
            // the target.
            s.volume += (s.target_volume - s.volume) / static_cast<f32>(s.fadein_frames);
            s.fadein_frames--;
            stream_volume(s.volume);
        }
        if (s.move_frames > 0) {
            s.volume += (s.move_target - s.volume) / static_cast<f32>(s.move_frames);
            s.move_frames--;
            stream_volume(s.volume);
        }
        // Starts the closing fade when less than 120 frames of sound remain.
        if (s.length - count < static_cast<u32>(ZAC_FRAMESAMPLES * 120)) {
            s.fadeout_frames = 120;
            s.state = 5;
        }
        break;
    }
    case 4:
    case 5:
        // The fade also ends early if the sample counter reaches the stream's length.
        if (s.fadeout_frames > 0 && AIGetStreamSampleCount() != s.length) {
            s.volume -= s.volume / static_cast<f32>(s.fadeout_frames);
            s.fadeout_frames--;
            stream_volume(s.volume);
        } else {
            DVDCancelStream(nullptr);
            s.state = 6;
        }
        break;
    case 6:
        if (DVDGetDriveStatus() == 0) {
            AISetStreamPlayState(0);
            s.state = 7;
        }
        break;
    case 7:
        if (DVDGetDriveStatus() == 0) {
            DVDClose(&stream_file);
            s.current = -1;
            AISetStreamPlayState(0);
            // Goes back to state 1, not 0, so a request made during the fade-out starts next. With
            // none waiting, state 1 falls through to idle.
            s.state = 1;
        }
        break;
    default: break;
    }
}
