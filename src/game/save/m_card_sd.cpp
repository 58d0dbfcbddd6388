// The SD-card side of the save layer. All SD work is a job of the SD worker:
// a job is started, the game keeps running its per-frame steps and asks each
// frame whether the job has ended. Jobs run to their end inside the start
// call here, so every job has ended by the first check after its start.
#include "m_card_sd.h"

#include "sd_card/m_sdcard.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "services/m_asr.h"
#include "m_card.h"
#include "m_card_file.h"
#include "m_card_game_start.h"
#include "m_card_station.h"
#include "m_card_work.h"
#include "frame/m_common_data.h"
#include "m_flashrom.h"
#include "m_land.h"
#include "libcq/qrand.h"
#include "sound/s_audio.h"

#include <cstdio>
#include <initializer_list>
#include <cstdlib>
#include <cstring>

u8 S_keep_landinfo[10];

namespace {

// ---- the stack ----

const mSD_stack* s_stack = &mSD_card_stack;

s32 s_drive = 0;
char s_name[16];  // current town file name: up to 8 characters, ".PLV" or ".TMP"
u32 s_tiff_size = 0;

// ---- worker state and the requests' values ----

bool s_ended = false;
struct Request {
    s32 overwrite;
    u32 tiff_length;
    s32 tiff_number;
    s32 count;
    s32 name_index;
    u8 name[8];
    s32 phase;  // the two-phase readers' call counter
};
Request s_req;

void* s_tiff_source = nullptr;

}  // namespace

void mSD_set_stack(const mSD_stack* stack) { s_stack = stack ? stack : &mSD_card_stack; }
const mSD_stack* mSD_get_stack(void) { return s_stack; }

// ---- the SD stack's names ----

s32 mCsd_sdcard_slot_chk(void) {
    for (s32 slot = 0; slot < 2; slot++) {
        if (mCsd_sdcard_selectslot_sweet_chk(slot)) return slot;
    }
    return -1;
}

s32 mCsd_sdcard_selectslot_sweet_chk(s32 slot) {
    // A device that answers the probe and is no 8 KB-sector memory card.
    if (s_stack->device(slot) != 1) return 0;
    s32 mem = 0, sector = 0;
    return CARDProbeEx(slot, &mem, &sector) != CARD_RESULT_READY || sector != CARD_SECTOR_SIZE;
}

s32 mCsd_sdcard_sweet_chk(void) { return mCsd_sdcard_slot_chk() >= 0 ? 1 : 0; }
s32 mCsd_nowdrive_get(void) { return s_drive; }
void mCsd_nowdrive_set(s32 slot) { s_drive = slot; }
u32 mCsd_tiffBufferSize_get(void) { return s_tiff_size; }

void mCsd_set_mura_filename(const u8* name8) {
    // The town name's bytes as they are: the card's jobs take a name only
    // when it has the form of the town files they list, so nothing else
    // reaches a path.
    std::memset(s_name, 0, sizeof s_name);
    s32 n = 8;
    while (n > 0 && name8[n - 1] == ' ') n--;
    std::memcpy(s_name, name8, static_cast<size_t>(n));
    std::memcpy(s_name + n, ".PLV", 4);
}

static void set_extension(const char* ext) {
    char* dot = static_cast<char*>(std::memchr(s_name, '.', 10));
    if (dot) std::snprintf(dot + 1, 4, "%s", ext);
}
void mCsd_set_mura_filename_tmp_set(void) { set_extension("TMP"); }
void mCsd_set_mura_filename_plv_set(void) { set_extension("PLV"); }
const char* mCsd_mura_filename(void) { return s_name; }

s32 mCsd_mura_filename_equal_cgeck(const u8* name) {
    // The current name's characters before its dot against the same
    // positions of the town name; the town name may go on after them.
    s32 n = 0;
    while (n < 8 && s_name[n] && s_name[n] != '.') n++;
    return std::memcmp(s_name, name, static_cast<size_t>(n)) == 0;
}

// ---- the worker ----

s32 mCsd_probe_chk(void) {
    bool memory_card = false;
    for (s32 slot = 0; slot < 2; slot++) {
        s32 d = 0;
        // The bus answers busy for a short while at most; bounded all the same.
        for (s32 tries = 0; tries < 1000 && (d = s_stack->device(slot)) == 0; tries++) {
        }
        if (d != 1) continue;
        s32 mem = 0, sector = 0;
        if (CARDProbeEx(slot, &mem, &sector) == CARD_RESULT_READY && sector == CARD_SECTOR_SIZE) {
            memory_card = true;
            continue;
        }
        const s32 r = s_stack->test(slot);
        mCsd_nowdrive_set(slot);
        return r;
    }
    return memory_card ? 0 : mSD_RESULT_NO_CARD;
}

namespace {

s32 run_job(s32 job) {
    mCD_memMgr& m = l_memMgr;
    switch (job) {
    case 0: return mCsd_probe_chk();
    case 1:
        if (!m.buf) return 0;
        return s_stack->tiff_write(m.buf, mCsd_tiffBufferSize_get());
    case 2:
        if (!m.buf) return 0;
        return s_stack->mura_write(m.buf, mCD_SD_WRITE_SIZE, s_req.overwrite, s_name);
    // The stack's format tries again itself after a time-out.
    case 3: return s_stack->format();
    case 4:
        if (!m.buf2) return 0;
        return s_stack->mura_read(m.buf2, mCD_SD_FILE_SIZE, s_name);
    case 5:
        if (!m.buf) return 0;
        return s_stack->tiff_read(m.buf, s_req.tiff_length, s_req.tiff_number);
    case 7: {
        s32 count = 0;
        const s32 r = s_stack->allcount(&count);
        if (r == 0) s_req.count = count < 2 ? count : 2;
        return r;
    }
    case 6: return mSdtr_sd_CheckStation();
    case 8: return s_stack->nextname(s_req.name, &s_req.name_index);
    default: return mCD_RESULT_NO_CARD;
    }
}

}  // namespace

s32 mSdcard_thread_init(s32 job) {
    if (mCD_sd_worker_in_use) return 0;
    mCD_sd_worker_in_use = 1;
    mCD_sd_job_result = 0;
    s_ended = false;
    mCD_sd_job_result = run_job(job);
    s_ended = true;
    return 1;
}

s32 mSdcard_thread_endchk(void) {
    if (!s_ended) return 0;
    mCD_sd_worker_in_use = 0;
    return 1;
}

s32 mCsd_thread_result_chk(void) { return mSdcard_thread_endchk() ? 1 : -1; }
// The result word of the last job.
s32 mSdcardprobe_fg_chk(void) { return mCD_sd_job_result; }

void mCsd_tiff_write_start(void) { mSdcard_thread_init(1); }
void mCsd_mura_write_start(void) { mSdcard_thread_init(2); }
void mCsd_sd_format_start(void) { mSdcard_thread_init(3); }
void mCsd_mura_read_start(void) { mSdcard_thread_init(4); }
void mCsd_sd_tiff_read_start(void) { mSdcard_thread_init(5); }
void mCsd_sd_mura_allcount_get_start(void) { mSdcard_thread_init(7); }
void mCsd_sd_mura_nextname_get_start(void) { mSdcard_thread_init(8); }
void mCsd_set_mura_write_overwrite(s32 overwrite) { s_req.overwrite = overwrite; }

void mCsd_exitence_chk_start(void) {
    mSdcard_thread_init(0);
    SoftResetEnable = 0;
}

s32 mCsd_exitence_chk(void) {
    if (mCsd_thread_result_chk() == -1) return -1;
    SoftResetEnable = 1;
    const s32 r = mSdcardprobe_fg_chk();
    return r == 0 || r == mSD_RESULT_NOT_MOUNTED ? 1 : 0;
}

s32 mCsd_sd_format_wait(void) {
    if (mCsd_thread_result_chk() == -1) return mSD_RESULT_WAIT;
    return mSdcardprobe_fg_chk();
}

s32 mSD_sdcard_tiff_read(void* dest, u32 length, s32 number) {
    mCD_memMgr& m = l_memMgr;
    if (s_req.phase == 0) {
        SoftResetEnable = 0;
        s_req.tiff_length = length;
        s_req.tiff_number = number;
        if (!m.buf) {
            m.buf = static_cast<u8*>(mCD_malloc_32(length));
            m.length = length;
        }
        // Without a buffer the job cannot start: the allocation is tried
        // again on the next call.
        if (!m.buf) return mSD_RESULT_WAIT;
        mCsd_sd_tiff_read_start();
        s_req.phase = 1;
        return mSD_RESULT_WAIT;
    }
    if (mCsd_thread_result_chk() == -1) return mSD_RESULT_WAIT;
    const u32 n = length < m.length ? length : m.length;
    if (dest && m.buf) std::memcpy(dest, m.buf, n);
    mCD_ClearMemMgr_com2(&m);
    s_req.phase = 0;
    SoftResetEnable = 1;
    return mSdcardprobe_fg_chk();
}

s32 mSD_mura_allcount_get(s32* count) {
    if (s_req.phase == 0) {
        SoftResetEnable = 0;
        s_req.count = count ? *count : 0;
        mCsd_sd_mura_allcount_get_start();
        s_req.phase = 1;
        return mSD_RESULT_READING;
    }
    if (mCsd_thread_result_chk() == -1) return mSD_RESULT_READING;
    if (count) *count = s_req.count;
    mCD_ClearMemMgr_com2(&l_memMgr);
    s_req.phase = 0;
    SoftResetEnable = 1;
    return mSdcardprobe_fg_chk();
}

s32 mSD_mura_nextname_get(u8* name, s32* index) {
    if (s_req.phase == 0) {
        SoftResetEnable = 0;
        s_req.name_index = index ? *index : 0;
        std::memset(s_req.name, ' ', sizeof s_req.name);
        mCsd_sd_mura_nextname_get_start();
        s_req.phase = 1;
        return mSD_RESULT_READING;
    }
    if (mCsd_thread_result_chk() == -1) return mSD_RESULT_READING;
    if (name) std::memcpy(name, s_req.name, sizeof s_req.name);
    if (index) *index = s_req.name_index;
    s_req.phase = 0;
    SoftResetEnable = 1;
    return mSdcardprobe_fg_chk();
}

void mSD_static_clear(void) {
    s_req = Request{};
    s_ended = false;
    s_drive = 0;
    s_name[0] = 0;
    s_tiff_size = 0;
    S_CRV32 = 0;
}

// ---- the picture save ----

void mCsd_Set_EfbTextureBuffer_p(void* source, u32 size) {
    if (source && size < mCsd_TIFF_MIN_SOURCE) {
        std::printf("TIFF画像変換の為の領域が足りません\n%u\n", size);
        source = nullptr;
    }
    s_tiff_source = source;
}

void* mCsd_Get_EfbTextureBuffer_p(void) { return s_tiff_source; }

namespace {

constexpr s32 kMinCalls = 112;

// 1 ended well (step 3 reached), 0 still going, -1 ended with the code in
// *code.
s32 tiff_step(s32* code) {
    mCD_memMgr& m = l_memMgr;
    switch (m.ctrl_a.step) {
    case 0:
        SoftResetEnable = 0;
        if (!m.buf) {
            m.buf = static_cast<u8*>(mCD_malloc_32(mCsd_TIFF_FILE_SIZE));
            m.length = mCsd_TIFF_FILE_SIZE;
        }
        if (!m.buf) return 0;
        if (const s32 slot = mCsd_sdcard_slot_chk(); slot >= 0) mCsd_nowdrive_set(slot);
        m.ctrl_a.step = 1;
        return 0;
    case 1:
        if (!s_tiff_source) return 0;
        s_tiff_size = s_stack->tiff_make(s_tiff_source, m.buf, mCsd_TIFF_FILE_SIZE);
        mCsd_tiff_write_start();
        m.ctrl_a.step = 2;
        return 0;
    case 2:
        if (mCsd_thread_result_chk() == -1) return 0;
        if (const s32 r = mSdcardprobe_fg_chk(); r != 0) {
            *code = r;
            return -1;
        }
        m.ctrl_a.step = 3;
        return 1;
    default: return 1;
    }
}

}  // namespace

s32 mCD_SaveTiff_sdcard_bg(void) {
    mCD_memMgr& m = l_memMgr;
    m.calls++;
    s32 answer = mSD_RESULT_WAIT;
    if (m.held) {
        if (m.calls >= kMinCalls) {
            answer = m.held_result;
            mCD_ClearMemMgr_com2(&m);
            sAdo_SysLevStop(71);
        }
    } else if (m.ctrl_a.step > 2) {
        mCD_ClearMemMgr_com2(&m);
        answer = 0;
    } else {
        s32 code = 0;
        const s32 r = tiff_step(&code);
        if (r != 0) {
            const s32 result = r == 1 ? 0 : code;
            if (m.calls < kMinCalls) {
                m.held = 1;
                m.held_result = result;
            } else {
                sAdo_SysLevStop(71);
                mCD_ClearMemMgr_com2(&m);
                answer = result;
            }
        }
    }
    if (answer != mSD_RESULT_WAIT) SoftResetEnable = 1;
    return answer;
}

// ---- the SD land file ----

namespace {

void put16(u8* p, u16 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}
u16 get16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

// Compressed when the compressed form fits the area; else raw. The flag
// byte says which.
void put_block(u8* file, u32 at, u32 flag_at, const u8* data, u32 size) {
    const s32 n = encode_asr(file + at, size, data, size);
    if (n > 0 && static_cast<u32>(n) <= size) {
        file[flag_at] = 1;
        std::memset(file + at + n, 0, size - static_cast<u32>(n));
    } else {
        std::memcpy(file + at, data, size);
        file[flag_at] = 0;
    }
}

void set_sum(u8* file) {
    put16(file, 0);
    put16(file, mFRm_GetFlatCheckSum(file, mCD_SD_FILE_SIZE, 0));
}

// The stream is read within its own area only and must give the exact size.
s32 get_block(const u8* file, u32 at, u32 flag_at, u32 size, u8* out) {
    if (file[flag_at] == 0) {
        std::memcpy(out, file + at, size);
        return 1;
    }
    if (file[flag_at] != 1) return 0;
    return decode_asr(file + at, size, out, size) == static_cast<s32>(size) ? 1 : 0;
}

}  // namespace

s32 mCD_SD_put_image(u8* file, const u8* image) {
    put_block(file, mCD_SD_IMAGE_AT, 18, image, mCD_SD_IMAGE_SIZE);
    set_sum(file);
    return 1;
}

s32 mCD_SD_make_file(u8* file, const u8* image, const u8* diary) {
    std::memset(file, 0, mCD_SD_FILE_SIZE);
    std::memcpy(file + 2, image + 20, 8);
    put16(file + 10, get16(image + 28));
    put16(file + 12, get16(image + mCD_LINK_ID_AT));
    put16(file + 16, mCD_SD_MAGIC);
    put_block(file, mCD_SD_IMAGE_AT, 18, image, mCD_SD_IMAGE_SIZE);
    if (diary) put_block(file, mCD_SD_DIARY_AT, 19, diary, mCD_SD_DIARY_SIZE);
    set_sum(file);
    return 1;
}

s32 mCD_SD_file_sum_ok(const u8* file) { return mFRm_ReturnCheckSum(file, mCD_SD_FILE_SIZE) == 0; }

s32 mCD_SD_get_image(const u8* file, u8* image) {
    return get_block(file, mCD_SD_IMAGE_AT, 18, mCD_SD_IMAGE_SIZE, image);
}

s32 mCD_SD_get_diary(const u8* file, u8* diary) {
    return get_block(file, mCD_SD_DIARY_AT, 19, mCD_SD_DIARY_SIZE, diary);
}

// ---- moving info ----

s32 mCD_movingInfo_get(void) { return mCD_moving_info; }

void mCD_movingInfo_set(void) {
    if (common_data.player_no == 4) {
        mCD_moving_info = mCD_moving_info > 1 ? 3 : 1;
    } else {
        mCD_moving_info = mCsd_sdcard_slot_chk() >= 0 ? 2 : 0;
    }
}

// ---- retention, repayment and abandonment ----

s32 S_CheckReten_next_cnt = 0;

namespace {

constexpr u32 kPrivateAt = 448;
constexpr u32 kPrivateSize = 9888;

enum { STEP_BUSY = 0, STEP_NEXT = 1, STEP_DONE = 2, STEP_FAIL = -1, STEP_FAIL_SD = -2 };

// The control block of the running way-back procedure.
struct WayBack {
    s32 err;
    u8 name[8];
};
WayBack s_wb;

bool kept_code() { return s_wb.err == 47 || s_wb.err == 49 || s_wb.err == 28; }
bool castoff_image_ok(const u8* image) { return image[mCD_CASTOFF_AT] == 1; }

// The first whole town image on the cards (slot A's main part and backup,
// then slot B's): read into the buffer, with a right sum and version 5 or 6.
// A part that cannot be read records its card's code by `card_code`, a
// damaged one code IO. The way back takes a header valid for this town's id;
// the move to the SD card takes one valid for its own id, and then wants this
// town's id and name too (`named`). The image's slot, or -1.
s32 find_town_image(mCD_memMgr* m, s32 (*card_code)(s32), bool named) {
    m->cards[0].result = m->cards[1].result = -3;
    m->cards[1].code = mCD_RESULT_NO_CARD;
    const u16 this_id = Save_Get(land_id);
    for (s32 slot = 0; slot < 2; slot++) {
        for (s32 part : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
            mCD_memMgr_card& card = m->cards[slot];
            if (mCD_load_file(m->buf, part, slot, &card.result) != 1) {
                card.code = card_code(card.result);
                continue;
            }
            mFRm_chk_t header;
            std::memcpy(&header, m->buf, sizeof header);
            if (!mFRm_CheckSaveData_common(&header, named ? header.land_id : this_id)) continue;
            if (mFRm_ReturnCheckSum(m->buf, COMMON_DATA_SAVE_IMAGE_SIZE) != 0 ||
                (named && (header.land_id != this_id || !mLd_CheckThisLand(m->buf + 20, get16(m->buf + 28)))) ||
                (header.version != 5 && header.version != 6)) {
                card.code = mCD_RESULT_IO;
                continue;
            }
            return slot;
        }
    }
    return -1;
}

s32 area(mCD_memMgr* m, mCD_proc_ctrl* c, s32 row, bool second_buffer) {
    SoftResetEnable = 0;
    const s32 r = mCD_bg_get_area_common(m, c, row, 2);
    if (r == -1) {
        s_wb.err = mCD_RESULT_NO_CARD;
        return STEP_FAIL;
    }
    if (r == 0) return STEP_BUSY;
    if (second_buffer) {
        if (!m->buf2) m->buf2 = mCD_malloc_32(mCD_SD_FILE_SIZE);
        if (!m->buf2) {
            s_wb.err = mCD_RESULT_NO_CARD;
            return STEP_FAIL;
        }
        std::memset(m->buf2, 0, mCD_SD_FILE_SIZE);
    }
    return STEP_NEXT;  // the area step moved the step on
}

s32 castoff_search(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = find_town_image(m, mCD_TransErrorCode_kestro, false);
    if (slot >= 0) {
        if (castoff_image_ok(m->buf)) {
            std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
            m->slot = slot;
            S_CheckReten_next_cnt = 0;
            c->step++;
            return STEP_NEXT;
        }
        m->cards[1].code = mCD_RESULT_NO_CARD;  // an ordinary town
    }
    s32 answer = mCD_RESULT_NO_CARD;
    if (m->cards[0].code != 0 && m->cards[1].code != 0) {
        const s32 a = mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code);
        if (a != mCD_RESULT_SD_ADAPTER && a != mCD_RESULT_WRONG_DEVICE) answer = a;
    }
    s_wb.err = answer;
    return STEP_FAIL;
}

s32 next_sd_file(mCD_memMgr*, mCD_proc_ctrl* c) {
    const s32 r = mSD_mura_nextname_get(s_wb.name, &S_CheckReten_next_cnt);
    if (r == mSD_RESULT_READING) return STEP_BUSY;
    if (r == 0) {
        mCsd_set_mura_filename(s_wb.name);
        c->step++;
        return STEP_NEXT;
    }
    if (r == mSD_RESULT_NO_MORE_FILE) {
        if (!kept_code()) s_wb.err = 29;
    } else {
        s_wb.err = r == mSD_RESULT_FAILURE ? mSD_RESULT_NO_CARD : r;
    }
    return STEP_FAIL_SD;
}

s32 sd_read(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) {
        s_wb.err = mCD_RESULT_NO_CARD;
        return STEP_FAIL_SD;
    }
    mCsd_nowdrive_set(slot);
    m->drive = slot;
    mCsd_mura_read_start();
    c->step++;
    return STEP_NEXT;
}

s32 sd_read_wait(mCD_memMgr*, mCD_proc_ctrl* c) {
    if (mCsd_thread_result_chk() == -1) return STEP_BUSY;
    const s32 r = mSdcardprobe_fg_chk();
    if (r == 0) {
        c->step++;
        return STEP_NEXT;
    }
    if (!kept_code()) s_wb.err = r;
    c->step -= 2;  // the next file
    return STEP_NEXT;
}

s32 sd_check(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const u8* file = static_cast<const u8*>(m->buf2);
    if (file) std::memcpy(m->buf, file, mCD_SD_FILE_SIZE);
    if (file && mCD_SD_file_sum_ok(m->buf)) {
        if (mLd_CheckThisLand(m->buf + 2, get16(m->buf + 10))) {
            if (get16(m->buf + 12) == get16(l_keepSave + mCD_LINK_ID_AT)) {
                s_wb.err = 0;
                c->step++;
                return STEP_NEXT;
            }
            s_wb.err = 47;
        } else if (s_wb.err != 47 && s_wb.err != 49) {
            s_wb.err = 28;
        }
    } else if (file && mCsd_mura_filename_equal_cgeck(l_keepSave + mCD_SD_NAME_AT)) {
        if (s_wb.err != 47) s_wb.err = 49;
    } else if (!kept_code()) {
        s_wb.err = mSD_RESULT_FAILURE;
    }
    c->step -= 3;  // the next file
    return STEP_NEXT;
}

void set_image_sum(u8* image) {
    image[mFRm_CHECKSUM_OFFSET] = 0;
    image[mFRm_CHECKSUM_OFFSET + 1] = 0;
    const u16 sum = mFRm_GetFlatCheckSum(image, COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    put16(image + mFRm_CHECKSUM_OFFSET, sum);
}

s32 write_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND;
    const s32 r = mCD_write_common(m);
    if (r == 0) return STEP_BUSY;
    if (r == -1) {
        const s32 res = m->cards[m->slot].result;
        s_wb.err = res == -13 || res == -6 ? mCD_RESULT_BROKEN : res == -3 || res == -2 ? mCD_RESULT_NO_CARD : mCD_RESULT_IO;
        return STEP_FAIL;
    }
    m->part_row = mCD_FILE_LAND_BACKUP;
    c->step++;
    return STEP_NEXT;
}

s32 write_backup(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND_BACKUP;
    const s32 r = mCD_write_common(m);
    if (r == 0) return STEP_BUSY;
    // The main part holds the new town: the answer stays a success and
    // the old backup, written nowhere, stays whole.
    if (r == -1) std::printf("[CARD] the backup copy of the town could not be written (%d)\n", m->cards[m->slot].result);
    c->step++;
    s_wb.err = 0;
    return STEP_NEXT;
}

using Step = s32 (*)(mCD_memMgr*, mCD_proc_ctrl*);

// One step per call; the deciding call answers; every final answer
// releases the work record and allows the soft reset again.
s32 drive(const Step* steps, s32 count, s32* out_slot, s32* out_sd, bool stop_sound) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    if (c->step == 0 && m->calls == 1) s_wb = WayBack{};
    s32 r = STEP_DONE;
    if (c->step < count) {
        r = steps[c->step](m, c);
        if (r == STEP_BUSY || (r == STEP_NEXT && c->step < count)) return mCD_RESULT_BUSY;
    }
    s32 answer = r == STEP_FAIL || r == STEP_FAIL_SD ? s_wb.err : 0;
    if ((r == STEP_FAIL || r == STEP_FAIL_SD) && (answer == 0 || answer == mCD_RESULT_BUSY)) answer = mCD_RESULT_NO_CARD;
    if (r == STEP_FAIL_SD) {
        if (out_slot) *out_slot = mCsd_nowdrive_get();
        if (out_sd) *out_sd = 1;
    } else {
        if (out_slot) *out_slot = m->slot;
        if (out_sd) *out_sd = 0;
    }
    if (stop_sound) sAdo_SysLevStop(71);
    mCD_ClearMemMgr_com2(m);
    SoftResetEnable = 1;
    return answer;
}

s32 reten_area(mCD_memMgr* m, mCD_proc_ctrl* c) { return area(m, c, mCD_FILE_SD_LAND, true); }

// The cast-off search's failures answer 22 in the retention check.
s32 reten_castoff_search(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = castoff_search(m, c);
    if (r == STEP_FAIL) s_wb.err = mCD_RESULT_NO_CARD;
    return r;
}

const Step kReten[] = {reten_area, reten_castoff_search, next_sd_file, sd_read, sd_read_wait, sd_check};

s32 repay_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = area(m, c, mCD_FILE_SD_LAND, true);
    if (r != STEP_NEXT) return r;
    if (const s32 slot = mCsd_sdcard_slot_chk(); slot >= 0) mCsd_nowdrive_set(slot);
    if (const s32 wp = s_stack->write_protect(); wp != 0) {
        s_wb.err = wp;
        return STEP_FAIL_SD;
    }
    return STEP_NEXT;
}

s32 repay_data_set(mCD_memMgr* m, mCD_proc_ctrl* c) {
    u8* image = static_cast<u8*>(mCD_malloc_32(mCD_SD_FILE_SIZE));
    if (!image) {
        s_wb.err = mCD_RESULT_IO;
        return STEP_FAIL;
    }
    std::memset(image, 0, mCD_SD_FILE_SIZE);
    // m->buf holds the checked SD file: a stream that does not expand to a
    // whole image is a broken file.
    if (!mCD_SD_get_image(m->buf, image)) {
        brevik_free(image);
        s_wb.err = mSD_RESULT_FAILURE;
        return STEP_FAIL_SD;
    }
    std::memset(m->buf, 0, m->length);
    std::memcpy(m->buf, image, COMMON_DATA_SAVE_IMAGE_SIZE);
    brevik_free(image);
    std::memcpy(m->buf + kPrivateAt, l_keepSave + kPrivateAt, 4 * kPrivateSize);
    mFRm_mergeAnimal(m->buf, l_keepSave, reinterpret_cast<const Animal_personal_id*>(m->buf + mCD_VILLAGER_IDS_AT));
    put16(m->buf + mCD_LINK_ID_AT, 0);
    m->buf[mCD_CASTOFF_AT] = 0;
    set_image_sum(m->buf);
    m->part_row = mCD_FILE_LAND;
    c->step++;
    return STEP_NEXT;
}

s32 repay_remove(mCD_memMgr*, mCD_proc_ctrl* c) {
    s_stack->remove(mCsd_mura_filename());
    s_wb.err = 0;
    c->step++;
    return STEP_NEXT;
}

const Step kRepay[] = {repay_area,    reten_castoff_search, next_sd_file, sd_read,     sd_read_wait,
                       sd_check,      repay_data_set,               write_main,   write_backup, repay_remove};

s32 aband_area(mCD_memMgr* m, mCD_proc_ctrl* c) { return area(m, c, mCD_FILE_LAND, false); }

s32 aband_data_set(mCD_memMgr* m, mCD_proc_ctrl* c) {
    put16(m->buf + mCD_LINK_ID_AT, 0);
    m->buf[mCD_CASTOFF_AT] = 0;
    set_image_sum(m->buf);
    m->part_row = mCD_FILE_LAND;
    s_wb.err = 0;
    c->step++;
    return STEP_NEXT;
}

const Step kAband[] = {aband_area, castoff_search, aband_data_set, write_main, write_backup};

}  // namespace

s32 mCD_SD_CheckReten_SDmura(s32* out_slot, s32* out_sd) {
    return drive(kReten, 6, out_slot, out_sd, false);
}

s32 mCD_SD_repayment_SDmura(s32* out_slot, s32* out_sd, s32) {
    return drive(kRepay, 10, out_slot, out_sd, false);
}

s32 mCD_abandonment_SDmura(s32* out_slot, s32* out_sd) {
    return drive(kAband, 5, out_slot, out_sd, true);
}

// ---- the move to the SD card ----

namespace {

constexpr u32 kAnimalsAt = 115024;
constexpr u32 kAnimalSize = 1664;
constexpr s32 kAnimalNum = 15;

enum {
    MV_AREA,
    MV_SLOT,
    MV_CHECK_REPAIR,
    MV_REPAIR,
    MV_LOAD,
    MV_MARKS,
    MV_SD_FILE,
    MV_SD_WAIT,
    MV_CASTOFF_MAIN,
    MV_CASTOFF_BACKUP,
    MV_DONE,
};

s32 s_move_overwrite = 0;
s32 s_held_sd = 0;  // the SD flag kept with a held answer

s32 urgent_code(mCD_memMgr* m) {
    const s32 a = mCD_GetHighPriority_common(m, m->cards[0].code, m->cards[1].code);
    return a == mCD_RESULT_SD_ADAPTER || a == mCD_RESULT_WRONG_DEVICE ? mCD_RESULT_NO_CARD : a;
}

s32 mv_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    s_wb.err = mCD_RESULT_NO_CARD;
    const s32 r = area(m, c, mCD_FILE_SD_LAND, false);
    return r;
}

s32 mv_slot(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (!m->cards[0].workArea || !m->cards[1].workArea || !m->buf) {
        m->slot = 0;
        s_wb.err = mCD_RESULT_NO_CARD;
        return STEP_FAIL;
    }
    if (mCD_get_this_land_slot_no_game_start(m) == 1) {
        c->step = MV_CHECK_REPAIR;
        return STEP_NEXT;
    }
    s_wb.err = urgent_code(m);
    return STEP_FAIL;
}

s32 mv_check_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    c->step = mCD_check_broken_land(m) && mCD_repair_load_land(m) ? MV_REPAIR : MV_LOAD;
    return STEP_NEXT;
}

s32 mv_repair(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_repair_land(m) == 0) return STEP_BUSY;
    c->step = MV_LOAD;
    return STEP_NEXT;
}

s32 mv_load(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = find_town_image(m, mCD_TransErrorCode, true);
    if (slot < 0) {
        s_wb.err = urgent_code(m);
        return STEP_FAIL;
    }
    m->slot = slot;
    mCsd_nowdrive_set(slot ^ 1);
    if (!mCsd_sdcard_selectslot_sweet_chk(slot ^ 1)) {
        s_wb.err = mSD_RESULT_NO_CARD;
        return STEP_FAIL_SD;
    }
    c->step = MV_MARKS;
    return STEP_NEXT;
}

// The cast-off town: the empty town that remembers its SD file.
void make_castoff(u8* image) {
    std::memcpy(image, l_keepSave, COMMON_DATA_SAVE_IMAGE_SIZE);
    mFRm_toEmptyLand(image);
    image[mCD_CASTOFF_AT] = 1;
    set_image_sum(image);
}

s32 mv_marks(mCD_memMgr* m, mCD_proc_ctrl* c) {
    u16 link = static_cast<u16>(fqrand() * 65535.0f);
    if (link == 0) link = 1;
    put16(m->buf + mCD_LINK_ID_AT, link);
    for (s32 i = 0; i < kAnimalNum; i++)
        std::memcpy(m->buf + mCD_VILLAGER_IDS_AT + 20 * i, m->buf + kAnimalsAt + kAnimalSize * i, 20);
    m->buf[mCD_CASTOFF_AT] = 0;
    set_image_sum(m->buf);
    std::memcpy(l_keepSave, m->buf, COMMON_DATA_SAVE_IMAGE_SIZE);
    c->step = MV_SD_FILE;
    return STEP_NEXT;
}

// The diary from part 0 of the town file: the first that loads with a good
// checksum; none leaves the diary out.
bool load_diary(mCD_memMgr* m, u8* diary) {
    const u32 size = mCD_get_size(mCD_FILE_LAND_HEADER);
    u8* part = static_cast<u8*>(mCD_malloc_32(size));
    if (!part) return false;
    bool ok = false;
    for (s32 slot = 0; slot < 2 && !ok; slot++) {
        s32 result = 0;
        if (mCD_load_file(part, mCD_FILE_LAND_HEADER, slot, &result) != 1) {
            m->cards[slot].code = mCD_TransErrorCode(result);
            continue;
        }
        if (mFRm_ReturnCheckSum(part + mCD_DIARY_OFFSET, mCD_SD_DIARY_SIZE) != 0) {
            m->cards[slot].code = 5;
            continue;
        }
        std::memcpy(diary, part + mCD_DIARY_OFFSET, mCD_SD_DIARY_SIZE);
        ok = true;
    }
    brevik_free(part);
    return ok;
}

// The SD file is written before the memory card's town becomes the
// cast-off town, so a failure or a kill in between leaves the town whole on
// the memory card (at worst a second copy on the SD card).
s32 mv_sd_file(mCD_memMgr* m, mCD_proc_ctrl* c) {
    u8* diary = static_cast<u8*>(mCD_malloc_32(mCD_SD_DIARY_SIZE));
    if (!diary) {
        s_wb.err = mCD_RESULT_IO;
        return STEP_FAIL;
    }
    const bool have_diary = load_diary(m, diary);
    mCD_SD_make_file(m->buf, l_keepSave, have_diary ? diary : nullptr);
    brevik_free(diary);
    mCsd_set_mura_filename(l_keepSave + mCD_SD_NAME_AT);
    mCsd_set_mura_write_overwrite(s_move_overwrite);
    mCsd_mura_write_start();
    if (m->buf2) std::memcpy(m->buf2, m->buf, mCD_SD_FILE_SIZE);
    c->step = MV_SD_WAIT;
    return STEP_NEXT;
}

s32 mv_sd_wait(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCsd_thread_result_chk() == -1) return STEP_BUSY;
    const s32 r = mSdcardprobe_fg_chk();
    if (r == mSD_RESULT_BUSY) {
        mCsd_mura_write_start();
        return STEP_BUSY;
    }
    if (r != 0) {
        s_wb.err = r;
        return STEP_FAIL_SD;
    }
    make_castoff(m->buf);
    m->part_row = mCD_FILE_LAND;
    c->step = MV_CASTOFF_MAIN;
    return STEP_NEXT;
}

s32 mv_castoff_main(mCD_memMgr* m, mCD_proc_ctrl* c) {
    m->part_row = mCD_FILE_LAND;
    const s32 r = mCD_write_common(m);
    if (r == 0) return STEP_BUSY;
    if (r == -1) {
        s_wb.err = m->cards[m->slot].code ? m->cards[m->slot].code : mCD_RESULT_IO;
        return STEP_FAIL;
    }
    c->step = MV_CASTOFF_BACKUP;
    return STEP_NEXT;
}

s32 mv_castoff_backup(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = write_backup(m, c);
    if (r == STEP_NEXT) c->step = MV_DONE;
    return r;
}

const Step kMove[] = {mv_area,  mv_slot,     mv_check_repair, mv_repair,       mv_load,
                      mv_marks, mv_sd_file,  mv_sd_wait,      mv_castoff_main, mv_castoff_backup};

// The move's answers are held until the 112th call.
s32 drive_held(const Step* steps, s32 count, s32* out_slot, s32* out_sd) {
    mCD_memMgr* m = &l_memMgr;
    mCD_proc_ctrl* c = &m->ctrl_a;
    m->calls++;
    if (c->step == 0 && m->calls == 1) s_wb = WayBack{};
    if (m->held) {
        if (m->calls < kMinCalls) return mCD_RESULT_BUSY;
        if (out_slot) *out_slot = m->held_slot;
        if (out_sd) *out_sd = s_held_sd;
        const s32 answer = m->held_result;
        sAdo_SysLevStop(71);
        mCD_ClearMemMgr_com2(m);
        SoftResetEnable = 1;
        return answer;
    }
    s32 r = STEP_DONE;
    if (c->step < count) {
        r = steps[c->step](m, c);
        if (r == STEP_BUSY || (r == STEP_NEXT && c->step < count)) return mCD_RESULT_BUSY;
    }
    const bool failed = r == STEP_FAIL || r == STEP_FAIL_SD;
    s32 answer = failed ? s_wb.err : 0;
    if (failed && (answer == 0 || answer == mCD_RESULT_BUSY)) answer = mCD_RESULT_NO_CARD;
    if (r == STEP_FAIL_SD && answer == 51 && !mCsd_sdcard_sweet_chk()) answer = mSD_RESULT_NO_CARD;
    const s32 slot = r == STEP_FAIL_SD ? mCsd_nowdrive_get() : m->slot;
    const s32 sd = r == STEP_FAIL_SD ? 1 : 0;
    if (m->calls < kMinCalls) {
        m->held = 1;
        m->held_result = answer;
        m->held_slot = slot;
        s_held_sd = sd;
        return mCD_RESULT_BUSY;
    }
    if (out_slot) *out_slot = slot;
    if (out_sd) *out_sd = sd;
    sAdo_SysLevStop(71);
    mCD_ClearMemMgr_com2(m);
    SoftResetEnable = 1;
    return answer;
}

}  // namespace

s32 mCD_SaveLand_sdcard_bg(s32* out_slot, s32* out_sd) {
    s_move_overwrite = 0;
    return drive_held(kMove, MV_DONE, out_slot, out_sd);
}

s32 mCD_SaveLand_sdcard_pileup_bg(s32* out_slot, s32* out_sd) {
    s_move_overwrite = 1;
    return drive_held(kMove, MV_DONE, out_slot, out_sd);
}

// ---- the SD station check ----

namespace {

// An image from outside: header for its own id, version, checksum.
bool image_from_outside_ok(const u8* image) { return mFRm_CheckLandImage(image) == 1; }

}  // namespace

s32 mCD_SD_CheckThisLandSlot(s32* result, s32* code, s32 slot, u8* image) {
    (void)slot;
    if (!image) return 0;
    const u8* file = static_cast<const u8*>(l_memMgr.buf2);
    *result = 0;
    if (!file || !mCD_SD_file_sum_ok(file) || !mCD_SD_get_image(file, image)) {
        *code = mSD_RESULT_FAILURE;
        return -1;
    }
    if (!image_from_outside_ok(image)) {
        *code = mCD_RESULT_NO_SAVE;
        return -1;
    }
    if (mLd_CheckThisLand(image + 20, get16(image + 28))) {
        *code = 0;
        return 1;
    }
    *code = mLd_CheckId(get16(image + 28)) ? mCD_RESULT_OTHER_LAND : mCD_RESULT_NO_SAVE;
    return -1;
}

s32 mCD_SD_get_this_land_slot_no_game_start(mCD_memMgr* m) {
    for (mCD_memMgr_card& c : m->cards) {
        c.result = -3;
        c.code = mCD_RESULT_NO_CARD;
    }
    if (!m->buf) return -1;
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) {
        m->slot = mCsd_nowdrive_get();
        return -1;
    }
    m->slot = slot;
    return mCD_SD_CheckThisLandSlot(&m->cards[slot].result, &m->cards[slot].code, slot, m->buf);
}

namespace {

enum { ST_AREA, ST_READ_WAIT, ST_THIS_LAND, ST_NEXT_LAND, ST_DONE };

// The work area, and the SD adapter's slot as the drive.
s32 st_area_and_drive(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = area(m, c, mCD_FILE_SD_LAND, true);
    if (r != STEP_NEXT) return r;
    const s32 slot = mCsd_sdcard_slot_chk();
    if (slot < 0) {
        s_wb.err = mSD_RESULT_NO_CARD;
        return STEP_FAIL_SD;
    }
    mCsd_nowdrive_set(slot);
    m->drive = slot;
    return STEP_NEXT;
}

s32 st_area(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = st_area_and_drive(m, c);
    if (r != STEP_NEXT) return r;
    mCsd_mura_read_start();
    c->step = ST_READ_WAIT;
    return STEP_NEXT;
}

s32 st_read_wait(mCD_memMgr*, mCD_proc_ctrl* c) {
    if (mCsd_thread_result_chk() == -1) return STEP_BUSY;
    const s32 r = mSdcardprobe_fg_chk();
    if (r != 0) {
        s_wb.err = r == mSD_RESULT_FAILURE ? 17 : r;
        return STEP_FAIL_SD;
    }
    c->step = ST_THIS_LAND;
    return STEP_NEXT;
}

s32 st_this_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 sd = mCsd_nowdrive_get();
    if (mCD_movingInfo_get() != 2) {
        // This town must be the SD town.
        if (mCD_SD_CheckThisLandSlot(&m->cards[sd].result, &m->cards[sd].code, sd, m->buf) != 1) {
            s_wb.err = m->cards[sd].code ? m->cards[sd].code : mCD_RESULT_NO_CARD;
            return STEP_FAIL_SD;
        }
        m->slot = sd ^ 1;
    } else {
        if (mCD_get_this_land_slot_no_kestro(m) != 1) {
            s_wb.err = mCD_RESULT_NO_CARD;
            return STEP_FAIL;
        }
        m->slot ^= 1;
    }
    c->step = ST_NEXT_LAND;
    return STEP_NEXT;
}

// The next town on the other memory card: main part, then backup. It must
// be the home town kept when the trip to the SD town began.
s32 st_next_memory_card(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 slot = m->slot;
    if (!m->buf || (slot != 0 && slot != 1)) {
        s_wb.err = 30;
        return STEP_FAIL;
    }
    mCD_memMgr_card& card = m->cards[slot];
    s32 failed = 0;
    for (s32 part : {mCD_FILE_LAND, mCD_FILE_LAND_BACKUP}) {
        std::memset(m->buf, 0, m->length);
        if (mCD_load_file(m->buf, part, slot, &card.result) != 1) {
            failed++;
            continue;
        }
        if (!image_from_outside_ok(m->buf)) {
            s_wb.err = 17;
            continue;
        }
        // This same town, a visitor who came from a passport file (who may
        // not travel on), or a town other than the home town kept for the
        // trip: no trip.
        if (mLd_CheckThisLand(m->buf + 20, get16(m->buf + 28)) ||
            (l_mcd_keep_startCond == 3 && mLd_PlayerManKindCheck()) ||
            std::memcmp(m->buf + 20, S_keep_landinfo, 10) != 0) {
            s_wb.err = 30;
            return STEP_FAIL;
        }
        s_wb.err = 1;
        c->step = ST_DONE;
        return STEP_NEXT;
    }
    if (failed == 2) {
        // The memory-card station's answers, with "no trip" (19, 23) as 30.
        const s32 code = mCD_NextLand_LoadFailedCode(card.result);
        s_wb.err = code == 19 || code == 23 ? 30 : code;
    }
    return STEP_FAIL;
}

s32 st_next_land(mCD_memMgr* m, mCD_proc_ctrl* c) {
    if (mCD_movingInfo_get() != 2) return st_next_memory_card(m, c);
    // The next town is the SD town.
    if (!m->buf || (m->slot != 0 && m->slot != 1) || !mCsd_sdcard_sweet_chk()) {
        s_wb.err = 23;
        return STEP_FAIL_SD;
    }
    const u8* file = static_cast<const u8*>(m->buf2);
    if (!file) {
        s_wb.err = mSD_RESULT_FAILURE;
        return STEP_FAIL_SD;
    }
    if (!mCD_SD_file_sum_ok(file) || !mCD_SD_get_image(file, m->buf) || !image_from_outside_ok(m->buf)) {
        s_wb.err = 17;
        return STEP_FAIL_SD;
    }
    if (mLd_CheckThisLand(m->buf + 20, get16(m->buf + 28))) {
        s_wb.err = 26;
        return STEP_FAIL_SD;
    }
    s_wb.err = 1;
    c->step = ST_DONE;
    return STEP_NEXT;
}

const Step kStation[] = {st_area, st_read_wait, st_this_land, st_next_land};

// The worker's variant: the SD town file is read in place (the worker is
// the one that would run the read job), so there is no read wait.
s32 st_area_in_worker(mCD_memMgr* m, mCD_proc_ctrl* c) {
    const s32 r = st_area_and_drive(m, c);
    if (r != STEP_NEXT) return r;
    const s32 read = s_stack->mura_read(m->buf2, mCD_SD_FILE_SIZE, s_name);
    if (read != 0) {
        s_wb.err = read == mSD_RESULT_FAILURE ? 17 : read;
        return STEP_FAIL_SD;
    }
    c->step = ST_THIS_LAND;
    return STEP_NEXT;
}

const Step kStationInWorker[] = {st_area_in_worker, st_read_wait, st_this_land, st_next_land};

s32 station_answer(s32 a) {
    // A trip is possible: the answer is 1, not the driver's 0 for "done".
    return a == 0 ? 1 : a;
}

}  // namespace

s32 mCD_SD_CheckStation_bg(s32* out_slot, s32* out_sd) {
    return station_answer(drive(kStation, ST_DONE, out_slot, out_sd, false));
}

s32 mCD_SD_CheckStation_bg_thread(s32* out_slot, s32* out_sd) {
    return station_answer(drive(kStationInWorker, ST_DONE, out_slot, out_sd, false));
}

s32 mSdtr_sd_CheckStation(void) {
    s32 slot = 0, sd = 0;
    s32 answer = mCD_RESULT_BUSY;
    // The area step may wait for memory; bounded all the same.
    for (s32 i = 0; i < 1000 && answer == mCD_RESULT_BUSY; i++) answer = mCD_SD_CheckStation_bg_thread(&slot, &sd);
    return answer;
}
