// A simulated SD card in SPI mode behind the SD layer's bus seam: byte-level
// command frames with CRC checks, R1/R2 responses, data tokens with CRC16,
// busy bytes, the CSD/CID/SD-status registers, and a command trace with the
// clock code each command was sent at. Its sectors live in memory (absent
// sectors read as zeros) and load from or save to an image file. Cards can be
// made to answer only in inverted mode (the adapter's write protection),
// never leave the idle state, stay silent, or fail chosen steps. The tests
// drive it directly; the port puts one in a slot for the `sd_card_image`
// setting, writing every sector it takes through to the image file.
#pragma once
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "pc_host_alloc.h"
#include "sdcard/sd_card.h"

#include <unistd.h>

namespace sdsim {

inline u8 crc7(const u8* d, size_t n) { return EXI_MakeCRC7(d, static_cast<u32>(n)); }
inline u16 crc16(const u8* d, size_t n) { return EXI_MakeCRC16(d, static_cast<u32>(n)); }

struct TraceEntry {
    u8 cmd;       // command index, 0x80 | index for application commands
    u32 arg;
    u32 clock;    // clock code of the select the frame arrived in
    u32 blocks;   // data blocks moved by CMD18 / CMD25
};

// CSD fields for a card of `sectors` 512-byte blocks (also with larger
// block-length fields, which make the same C_SIZE count more).
inline void make_csd(u8* csd, u32 c_size, u32 c_size_mult, u32 read_bl_len, u32 write_bl_len, u8 tran_speed) {
    memset(csd, 0, 16);
    csd[0] = 0x00;
    csd[1] = 0x26;
    csd[2] = 0x00;
    csd[3] = tran_speed;
    csd[4] = 0x5B;
    csd[5] = static_cast<u8>(0x50 | (read_bl_len & 15));
    csd[6] = static_cast<u8>(0x80 | ((c_size >> 10) & 3));
    csd[7] = static_cast<u8>(c_size >> 2);
    csd[8] = static_cast<u8>((c_size & 3) << 6);
    csd[9] = static_cast<u8>((c_size_mult >> 1) & 3);
    csd[10] = static_cast<u8>((c_size_mult & 1) << 7);
    csd[12] = static_cast<u8>((write_bl_len >> 2) & 3);
    csd[13] = static_cast<u8>((write_bl_len & 3) << 6);
    csd[15] = static_cast<u8>(crc7(csd, 15) | 1);
}

class Card {
public:
    // Configuration.
    bool present = true;
    s32 channel = 0;           // the bus channel (card slot) it answers on
    int backing_fd = -1;       // written sectors also go to this file
    bool inverted = false;     // the card sees every host byte complemented
    bool silent = false;       // never answers
    int idle_rounds = 1;       // ACMD41 answers "idle" this often; -1 forever
    int busy_bytes = 3;        // 0x00 bytes after a written block and the stop token
    int response_delay = 1;    // fill bytes before each response
    u32 sectors = 16384;       // user area in 512-byte sectors
    u8 csd[16]{}, cid[16]{}, sdstatus[64]{};
    int refuse_locks = 0;      // the next n locks are refused
    bool unlock_callback = true;  // a refused lock is followed by the unlock callback
    int refuse_selects = 0;
    int refuse_unlocks = 0;
    s64 refuse_imm_after = -1;  // transfers allowed before every further one is refused
    s64 write_error_sector = -1;  // data-response token "write error" for this sector
    s64 read_crc_sector = -1;     // this sector goes out with a wrong CRC16
    u32 ticks_per_call = 1000;    // the clock also creeps on every read of it
    bool frozen_clock = false;    // every read of the clock gives the same value

    // Observations, kept only while `observe` is on: a card in the running
    // game would gather them without end.
    bool observe = true;
    std::vector<TraceEntry> trace;
    u32 powerup_bytes = 0;
    u32 powerup_before_first_cmd = 0;
    u64 ticks = 0;
    u32 reads = 0, writes = 0;  // sectors moved
    std::vector<std::pair<u32, u32>> write_commands;  // (first sector, blocks) per CMD25

    // The written sectors. The card's memory is the port's own, never the
    // game's heaps, which the card's work must not drain.
    std::unordered_map<u32, std::array<u8, 512>, std::hash<u32>, std::equal_to<u32>,
                       PcHostAllocator<std::pair<const u32, std::array<u8, 512>>>>
        data;

    Card() { set_size(sectors, 0, 0x32); }

    // Registers of a card with `user` sectors and `prot` protected sectors.
    // The size must be (C_SIZE + 1) x 2^(mult + 2) for some C_SIZE < 4096.
    void set_size(u32 user, u32 prot, u8 tran_speed) {
        sectors = user;
        u32 m = 7;
        while (m > 0 && (user % (4u << m) != 0 || user / (4u << m) == 0)) m--;
        while (m < 7 && user / (4u << m) > 4096) m++;
        const u32 mult = 4u << m;
        make_csd(csd, user / mult - 1, m, 9, 9, tran_speed);
        memset(sdstatus, 0, sizeof sdstatus);
        const u32 pa = prot / mult;
        sdstatus[4] = static_cast<u8>(pa >> 24);
        sdstatus[5] = static_cast<u8>(pa >> 16);
        sdstatus[6] = static_cast<u8>(pa >> 8);
        sdstatus[7] = static_cast<u8>(pa);
        for (int i = 0; i < 16; i++) cid[i] = static_cast<u8>(0x10 + i);
    }

    void load(const std::vector<u8>& image) {
        data.clear();
        for (size_t s = 0; s * 512 < image.size(); s++) {
            std::array<u8, 512> a{};
            const size_t n = std::min<size_t>(512, image.size() - s * 512);
            memcpy(a.data(), image.data() + s * 512, n);
            static const std::array<u8, 512> zero{};
            if (memcmp(a.data(), zero.data(), 512) != 0) data[static_cast<u32>(s)] = a;
        }
    }
    bool load_file(const std::string& path) {
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) return false;
        data.clear();
        static const std::array<u8, 512> zero{};
        std::array<u8, 512> a{};
        size_t n;
        for (u32 s = 0; (n = fread(a.data(), 1, 512, f)) > 0; s++) {
            if (n < 512) memset(a.data() + n, 0, 512 - n);
            if (memcmp(a.data(), zero.data(), 512) != 0) data[s] = a;
        }
        fclose(f);
        return true;
    }
    // Writes the user area to a (sparse) file of the card's full size.
    bool save_file(const std::string& path, u32 first = 0, u32 count = 0) const {
        if (count == 0) count = sectors - first;
        FILE* f = fopen(path.c_str(), "wb");
        if (!f) return false;
        for (const auto& [s, a] : data) {
            if (s < first || s >= first + count) continue;
            fseek(f, static_cast<long>(s - first) * 512, SEEK_SET);
            fwrite(a.data(), 1, 512, f);
        }
        fseek(f, static_cast<long>(count) * 512 - 1, SEEK_SET);
        u8 last = 0;
        auto it = data.find(first + count - 1);
        if (it != data.end()) last = it->second[511];
        fwrite(&last, 1, 1, f);
        fclose(f);
        return true;
    }
    std::array<u8, 512> sector(u32 s) const {
        auto it = data.find(s);
        return it == data.end() ? std::array<u8, 512>{} : it->second;
    }
    void put(u32 s, const u8* bytes) {
        memcpy(data[s].data(), bytes, 512);
        if (backing_fd >= 0) {
            const ssize_t n = pwrite(backing_fd, bytes, 512, static_cast<off_t>(s) * 512);
            if (n != 512) write_failures++;
        }
    }
    u32 write_failures = 0;  // sectors the backing file did not take

    std::vector<u8> commands() const {
        std::vector<u8> v;
        for (auto& t : trace) v.push_back(t.cmd);
        return v;
    }

    // ---- bus side
    void install() {
        current() = this;
        sd_exi_set_ops(&ops());
    }
    static void uninstall() {
        current() = nullptr;
        sd_exi_set_ops(nullptr);
    }

private:
    enum State { IDLE_LISTEN, READING, WRITE_WAIT, WRITE_DATA };
    bool selected_ = false, powerup_ = false;
    u32 clock_ = 0;
    std::vector<u8, PcHostAllocator<u8>> out_;
    size_t out_pos_ = 0;
    u8 frame_[6]{};
    int frame_len_ = 0;
    bool app_ = false, idle_ = true, reset_seen_ = false;
    int idle_left_ = 0;
    u32 blocklen_ = 512;
    State state_ = IDLE_LISTEN;
    // reading
    u32 rd_sector_ = 0;
    std::vector<u8, PcHostAllocator<u8>> rd_block_;
    size_t rd_pos_ = 0;
    // writing
    u32 wr_sector_ = 0;
    std::vector<u8, PcHostAllocator<u8>> wr_buf_;
    s64 imm_count_ = 0;

public:
    // The bus calls of the installed card, for a bus that forwards to it.
    static const SDExiOps& ops() {
        static const SDExiOps o = {s_lock, s_unlock, s_select, s_deselect, s_attach, s_detach,
                                   s_probe, s_select_sd, s_imm, s_tick};
        return o;
    }
    static Card*& current() {
        static Card* c = nullptr;
        return c;
    }

private:

    void queue(std::initializer_list<u8> bytes) { out_.insert(out_.end(), bytes); }
    void queue_delay() {
        for (int i = 0; i < response_delay; i++) out_.push_back(0xFF);
    }
    void queue_block(const u8* d, size_t n, bool bad_crc = false) {
        out_.push_back(0xFF);
        out_.push_back(0xFE);
        out_.insert(out_.end(), d, d + n);
        u16 c = crc16(d, n);
        if (bad_crc) c ^= 0x1234;
        out_.push_back(static_cast<u8>(c >> 8));
        out_.push_back(static_cast<u8>(c));
    }
    u8 r1() const { return idle_ ? 0x01 : 0x00; }

    void next_read_block() {
        rd_block_.clear();
        rd_pos_ = 0;
        if (rd_sector_ >= sectors) return;
        auto a = sector(rd_sector_);
        rd_block_.push_back(0xFF);
        rd_block_.push_back(0xFE);
        rd_block_.insert(rd_block_.end(), a.begin(), a.end());
        u16 c = crc16(a.data(), 512);
        if (static_cast<s64>(rd_sector_) == read_crc_sector) c ^= 0x1234;
        rd_block_.push_back(static_cast<u8>(c >> 8));
        rd_block_.push_back(static_cast<u8>(c));
        reads++;
        if (observe) trace.back().blocks++;
        rd_sector_++;
    }

    void command() {
        const u8 idx = frame_[0] & 0x3F;
        const u32 arg = static_cast<u32>(frame_[1]) << 24 | frame_[2] << 16 | frame_[3] << 8 | frame_[4];
        const bool app = app_;
        app_ = false;
        if (observe) {
            if (trace.empty()) powerup_before_first_cmd = powerup_bytes;
            trace.push_back({static_cast<u8>(app ? (0x80 | idx) : idx), arg, clock_, 0});
        }
        if ((frame_[5] | 1) != (crc7(frame_, 5) | 1) || !(frame_[5] & 1)) {
            queue_delay();
            queue({static_cast<u8>(r1() | 0x08)});
            return;
        }
        if (state_ == READING) {
            if (idx == 12) {
                state_ = IDLE_LISTEN;
                rd_block_.clear();
                queue({0xFF, 0x00, 0x00, 0xFF});
            }
            return;
        }
        queue_delay();
        if (idx == 0) {
            if (powerup_bytes < 10) return;  // no power-up clocks: the card stays deaf
            reset_seen_ = true;
            idle_ = true;
            idle_left_ = idle_rounds;
            blocklen_ = 512;
            queue({0x01});
            return;
        }
        if (!reset_seen_) return;
        if (app) {
            if (idx == 41) {
                if (idle_left_ != 0) {
                    if (idle_left_ > 0) idle_left_--;
                    queue({0x01});
                } else {
                    idle_ = false;
                    queue({0x00});
                }
            } else if (idx == 13) {
                queue({r1(), 0x00});
                queue_block(sdstatus, 64);
            } else {
                queue({static_cast<u8>(r1() | 0x04)});
            }
            return;
        }
        switch (idx) {
            case 55: app_ = true; queue({r1()}); break;
            case 12: queue({r1(), 0xFF}); break;
            case 9: queue({r1()}); queue_block(csd, 16); break;
            case 10: queue({r1()}); queue_block(cid, 16); break;
            case 16:
                if (arg == 0 || arg > 512) {
                    queue({static_cast<u8>(r1() | 0x40)});
                } else {
                    blocklen_ = arg;
                    queue({r1()});
                }
                break;
            case 13: queue({r1(), 0x00}); break;
            case 18:
                if (idle_ || arg % 512 || arg / 512 >= sectors) {
                    queue({static_cast<u8>(r1() | 0x20)});
                } else {
                    queue({0x00});
                    state_ = READING;
                    rd_sector_ = arg / 512;
                    rd_block_.clear();
                }
                break;
            case 25:
                if (idle_ || arg % 512 || arg / 512 >= sectors) {
                    queue({static_cast<u8>(r1() | 0x20)});
                } else {
                    queue({0x00});
                    state_ = WRITE_WAIT;
                    wr_sector_ = arg / 512;
                    if (observe) write_commands.push_back({wr_sector_, 0});
                }
                break;
            default: queue({static_cast<u8>(r1() | 0x04)}); break;
        }
    }

    u8 exchange(u8 raw) {
        ticks += 324u >> clock_;
        const u8 in = inverted ? static_cast<u8>(~raw) : raw;
        u8 out = 0xFF;
        if (out_pos_ < out_.size()) {
            out = out_[out_pos_++];
            if (out_pos_ == out_.size()) {
                out_.clear();
                out_pos_ = 0;
            }
        } else if (state_ == READING) {
            if (rd_pos_ >= rd_block_.size()) next_read_block();
            if (rd_pos_ < rd_block_.size()) out = rd_block_[rd_pos_++];
        }
        if (silent) return 0xFF;
        if (state_ == WRITE_WAIT) {
            if (in == 0xFC) {
                state_ = WRITE_DATA;
                wr_buf_.clear();
            } else if (in == 0xFD) {
                state_ = IDLE_LISTEN;
                out_.push_back(0xFF);
                for (int i = 0; i < busy_bytes; i++) out_.push_back(0x00);
                out_.push_back(0xFF);
            }
            return out;
        }
        if (state_ == WRITE_DATA) {
            wr_buf_.push_back(in);
            if (wr_buf_.size() == 514) {
                const u16 got = static_cast<u16>(wr_buf_[512] << 8 | wr_buf_[513]);
                u8 token = 0x05;
                if (got != crc16(wr_buf_.data(), 512)) {
                    token = 0x0B;
                } else if (static_cast<s64>(wr_sector_) == write_error_sector || wr_sector_ >= sectors) {
                    token = 0x0D;
                } else {
                    put(wr_sector_, wr_buf_.data());
                    writes++;
                    if (observe) {
                        write_commands.back().second++;
                        trace.back().blocks++;
                    }
                    wr_sector_++;
                }
                out_.push_back(token);
                for (int i = 0; i < busy_bytes; i++) out_.push_back(0x00);
                out_.push_back(0xFF);
                state_ = WRITE_WAIT;
            }
            return out;
        }
        if (frame_len_ == 0) {
            if ((in & 0xC0) == 0x40) frame_[frame_len_++] = in;
        } else {
            frame_[frame_len_++] = in;
            if (frame_len_ == 6) {
                frame_len_ = 0;
                command();
            }
        }
        return out;
    }

    static BOOL s_lock(s32 ch, u32, EXICallback cb) {
        Card* c = current();
        if (c->refuse_locks > 0) {
            c->refuse_locks--;
            if (c->unlock_callback && cb) cb(ch, nullptr);
            return FALSE;
        }
        return TRUE;
    }
    static BOOL s_unlock(s32) {
        Card* c = current();
        if (c->refuse_unlocks > 0) {
            c->refuse_unlocks--;
            return FALSE;
        }
        return TRUE;
    }
    static BOOL s_select(s32 ch, u32, u32 clock) {
        Card* c = current();
        if (ch != c->channel || c->refuse_selects > 0) {
            if (c->refuse_selects > 0) c->refuse_selects--;
            return FALSE;
        }
        c->selected_ = true;
        c->powerup_ = false;
        c->clock_ = clock;
        return TRUE;
    }
    static BOOL s_deselect(s32) {
        Card* c = current();
        c->selected_ = false;
        c->powerup_ = false;
        return TRUE;
    }
    static BOOL s_attach(s32 ch, EXICallback) { return ch == current()->channel && current()->present; }
    static BOOL s_detach(s32) { return TRUE; }
    static s32 s_probe(s32 ch) { return ch == current()->channel && current()->present ? 1 : -1; }
    static s32 s_select_sd(s32 ch) {
        Card* c = current();
        if (ch != c->channel) return 0;
        c->powerup_ = true;
        c->selected_ = false;
        c->clock_ = 0;
        return 1;
    }
    static s32 s_imm(s32, void* buf, s32 len, u32 dir) {
        Card* c = current();
        if (c->refuse_imm_after >= 0 && c->imm_count_++ >= c->refuse_imm_after) return 0;
        u8* b = static_cast<u8*>(buf);
        for (s32 i = 0; i < len; i++) {
            if (c->powerup_) {
                c->powerup_bytes++;
                c->ticks += 324;
                if (dir == 2) b[i] = 0xFF;
                continue;
            }
            if (!c->selected_) return 0;
            const u8 o = c->exchange(b[i]);
            if (dir == 2) b[i] = o;
        }
        return 1;
    }
    static u32 s_tick() {
        Card* c = current();
        if (c->frozen_clock) return 12345;
        c->ticks += c->ticks_per_call;
        return static_cast<u32>(c->ticks);
    }
};

}  // namespace sdsim
