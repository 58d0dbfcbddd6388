// Standard building blocks shared by the port's services: SHA-256, the zip
// and zlib CRC-32, a raw DEFLATE decoder, a one-entry zip reader, a minimal
// JSON key reader and a VCDIFF (xdelta) decoder. Plain functions over caller
// buffers; the one-time tables are built behind a once-guard, so every
// function may be called from any thread.
#pragma once
#include "pc_types.h"

struct KoSha256 {
    u32 h[8];
    u64 total;
    u8 block[64];
    u32 used;
};

void ko_sha256_init(KoSha256* ctx);
void ko_sha256_update(KoSha256* ctx, const void* data, size_t length);
void ko_sha256_final(KoSha256* ctx, u8 digest[32]);
// 64 lower-case hex digits and a terminator.
void ko_sha256_hex(const u8 digest[32], char text[65]);

// The CRC-32 of zip and zlib: 0 starts, the previous result continues.
u32 ko_crc32(u32 previous, const void* data, size_t length);

// True only when `in` is a valid raw DEFLATE stream (no zlib or gzip
// wrapper) whose final block ends exactly when out_length bytes were made.
bool ko_inflate(const void* in, size_t in_length, void* out, size_t out_length);

// The first entry whose name ends with `suffix` (any letter case; an empty
// suffix takes the first entry), inflated or copied and checked against its
// CRC-32, in a new malloc'd buffer; null on any failure of that entry, when
// none matches, or when its size exceeds max_size (allocation failure too).
// The entry's name goes to `name` (cut to name_room - 1) when given.
u8* ko_zip_extract(const u8* zip, size_t zip_length, const char* suffix, size_t* out_length, char* name,
                   size_t name_room, size_t max_size);

// The string value of the first member named `key` anywhere in the text
// (no nesting is tracked); false when missing, not a string, or room is 0.
bool ko_json_string(const char* text, const char* key, char* out, size_t room);
// The run of decimal digits that begins the key's value; saturates at 2^64-1.
bool ko_json_u64(const char* text, const char* key, u64* out);

// The length of the first n bytes of s without a UTF-8 sequence cut off at
// their end (texts cut to a field must not end inside a character).
size_t pc_utf8_whole(const char* s, size_t n);

// VCDIFF (RFC 3284) as xdelta writes it, with its per-window Adler-32.
struct KoVcdiffIo {
    bool (*read_source)(void* user, u64 position, u8* buffer, size_t length);
    void* source_user;
    bool (*write_target)(void* user, const u8* buffer, size_t length);
    bool (*read_target)(void* user, u64 position, u8* buffer, size_t length);  // may be null
    void* target_user;
    void (*progress)(void* user, u64 written, u64 total);  // may be null
    void* progress_user;
    const volatile s32* cancel;  // may be null
};

enum {
    KO_VCDIFF_OK = 0,
    KO_VCDIFF_DAMAGED = 1,
    KO_VCDIFF_UNSUPPORTED = 2,
    KO_VCDIFF_CHECKSUM = 3,
    KO_VCDIFF_READ = 4,
    KO_VCDIFF_WRITE = 5,
    KO_VCDIFF_MEMORY = 6,
    KO_VCDIFF_CANCELLED = 7,
};

// Largest source segment or target window decoded.
constexpr u64 KO_VCDIFF_WINDOW_MAX = 0x10000000;

// Reads the header and every window header; 0, 1 or 2 (the first problem);
// *total gets the sum of the target window lengths read so far.
s32 ko_vcdiff_target_size(const u8* patch, size_t length, u64* total);
s32 ko_vcdiff_apply(const u8* patch, size_t length, const KoVcdiffIo* io);
