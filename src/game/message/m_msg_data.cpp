// The message data in ARAM and the expansion of stored texts.
#include "m_msg_data.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "Kervane/kervwrap.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "m_txt.h"
#include "pc_port_services.h"
#include "player_records/m_private_types.h"

// Looks up archive entries by number, in ARAM or in host memory, and expands the insertion codes
// of stored texts into a caller's buffer. mMsg_data_take or mMsg_data_set_host fills a slot of
// mMsg_resource; both read functions then go through read_bytes, which checks the range and picks
// the source. Until its slot is filled, an archive reads as absent. mMsg_expand does not touch the
// archives: it works on text already in memory and gets its names from the player, town and actor
// helpers.
mMsg_Resource mMsg_resource[mMsg_RES_NUM];
u32 mMsg_colour_table[mMsg_COLOUR_MAX];
s32 mMsg_colour_count;

// An actor's name as the villager records give it; none until they exist.
s32 mNpc_GetActorWorldName(u8* out, Actor* actor);
// The town's name (6 bytes) as the save data gives it; 0 when there is none.
s32 mLd_GetLandName(u8* out);

namespace {
bool reported[mMsg_RES_NUM];
// Indexed by resource number minus mMsg_RES_FIRST, so the order must follow the enum: resource 77
// gives index 9, "string.bin".
const char* const res_names[mMsg_RES_NUM] = {"msg.bin", "msg_color.bmc", "mail.bin", "maila.bin", "mailb.bin", "mailc.bin",
                                             "ps.bin",  "psz.bin",       "select.bin", "string.bin", "superz.bin", "super.bin"};
// Empty here, so that including the list yields its article lines alone.
#define MSG_CODE(name, number, size)
#define MSG_TAG(name, group, id)
#define MSG_STRNUM(name, number)
// The articles by number: as many as the highest number needs, a number the
// list skips left empty.
constexpr s32 article_count() {
    s32 n = 0;
#define MSG_ARTICLE(number, text) n = (number) + 1 > n ? (number) + 1 : n;
#include "m_msg_codes.def"
#undef MSG_ARTICLE
    return n;
}
// Built at compile time; a number the list skips stays null, which mMsg_article_text turns into an
// empty text.
constexpr std::array<const char*, article_count()> articles = [] {
    std::array<const char*, article_count()> t{};
#define MSG_ARTICLE(number, text) t[number] = text;
#include "m_msg_codes.def"
#undef MSG_ARTICLE
    return t;
}();
#undef MSG_CODE
#undef MSG_TAG
#undef MSG_STRNUM

u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// ARAM moves whole 32-byte blocks between 32-byte aligned addresses: reads go
// through an aligned bounce buffer, a block at a time.
bool read_bytes(const mMsg_Resource& r, u32 offset, u8* buf, u32 length) {
    // Testing offset against the size first keeps r.size - offset from wrapping below zero.
    if ((r.address == 0 && r.host == nullptr) || offset > r.size || length > r.size - offset) return false;
    if (r.host != nullptr) {
        if (length != 0) std::memcpy(buf, r.host + offset, length);
        return true;
    }
    alignas(32) static u8 bounce[512];
    u32 at = r.address + offset;
    while (length > 0) {
        const u32 base = at & ~31u, skip = at - base;
        // At address 40 with 600 bytes wanted, base is 32 and skip 8, so the first pass yields 504
        // bytes; the second starts aligned at 544 and yields the last 96.
        u32 n = static_cast<u32>(sizeof(bounce)) - skip;
        if (n > length) n = length;
        _ZW_GetResourceAram(base, bounce, (skip + n + 31) & ~31u);
        std::memcpy(buf, bounce + skip, n);
        buf += n;
        at += n;
        length -= n;
    }
    return true;
}
}  // namespace

void mMsg_data_take(s32 res) {
    const s32 i = res - mMsg_RES_FIRST;
    if (i < 0 || i >= mMsg_RES_NUM) return;
    mMsg_resource[i].address = ZW_GetAramAddress(res);
    mMsg_resource[i].size = mMsg_resource[i].address != 0 ? ZW_GetResSizeFileNo(res) : 0;
    mMsg_resource[i].host = nullptr;
    // read_bytes aligns the absolute address, not the offset, but a misaligned start is still
    // refused: the slot becomes absent and is reported as missing.
    if (mMsg_resource[i].address & 31) mMsg_resource[i] = {0, 0, nullptr};  // ARAM resources start on a block
    if (mMsg_resource[i].address == 0) mMsg_resource[i].size = 0;
    if (mMsg_resource[i].size == 0 && !reported[i]) {
        reported[i] = true;
        std::fprintf(stderr, "[PC] message data: %s is missing; its texts stay empty\n", res_names[i]);
    }
}

void mMsg_data_set_host(s32 res, const u8* data, u32 size) {
    const s32 i = res - mMsg_RES_FIRST;
    if (i < 0 || i >= mMsg_RES_NUM) return;
    // The pointer is kept, not the bytes, so data must stay valid while the slot is in use. A
    // later mMsg_data_take replaces it with the ARAM copy.
    mMsg_resource[i] = {0, data != nullptr ? size : 0, data};
}

void mMsg_data_clear(void) {
    std::memset(mMsg_resource, 0, sizeof(mMsg_resource));
    // With the flags cleared, an archive that is still missing is reported again at the next take.
    std::memset(reported, 0, sizeof(reported));
    std::memset(mMsg_colour_table, 0, sizeof(mMsg_colour_table));
    mMsg_colour_count = 0;
}

s32 mMsg_data_read(s32 res, s32 n, u8* buf, s32 capacity) {
    const s32 i = res - mMsg_RES_FIRST;
    if (i < 0 || i >= mMsg_RES_NUM || n < 0 || buf == nullptr || capacity < 0) return -1;
    const mMsg_Resource& r = mMsg_resource[i];
    u8 head[8];
    if (!read_bytes(r, 0, head, 4)) return -1;
    const u32 count = be32(head);
    // The whole index must fit in the archive. The 64-bit product keeps a huge count from wrapping
    // to a small size and passing, and it also bounds the entry position computed below.
    if (static_cast<u32>(n) >= count || static_cast<u64>(count) * 8 + 4 > r.size) return -1;
    // Entry 2 sits at 4 + 16 = 20: its offset in bytes 20-23, its length in 24-27.
    if (!read_bytes(r, 4 + 8 * static_cast<u32>(n), head, 8)) return -1;
    const u32 offset = be32(head), length = be32(head + 4);
    // A text longer than capacity is refused, not cut; buf is still untouched on each -1 return.
    if (length > static_cast<u32>(capacity) || !read_bytes(r, offset, buf, length)) return -1;
    return static_cast<s32>(length);
}

s32 mMsg_data_read_raw(s32 res, u32 offset, u8* buf, u32 length) {
    const s32 i = res - mMsg_RES_FIRST;
    if (i < 0 || i >= mMsg_RES_NUM || buf == nullptr) return 0;
    return read_bytes(mMsg_resource[i], offset, buf, length);
}

const char* mMsg_article_text(s32 article) {
    if (article < 0 || article >= static_cast<s32>(articles.size()) || articles[article] == nullptr) return "";
    return articles[article];
}

s32 mMsg_player_name(u8* out) {
    const Private_info* p = common_data.now_private;
    if (p == nullptr) return 0;
    std::memcpy(out, p->personal_id.player_name, PLAYER_NAME_LEN);
    // The full name field is copied, padding included, so out needs PLAYER_NAME_LEN bytes even for
    // a short name.
    return mMsg_Get_Length_String(out, PLAYER_NAME_LEN);
}

s32 mMsg_town_name(u8* out) {
    if (!mLd_GetLandName(out)) return 0;
    return mMsg_Get_Length_String(out, LAND_NAME_LEN);
}

s32 mMsg_actor_name(Actor* actor, u8* out) {
    if (actor == nullptr) return 0;
    const s32 n = mNpc_GetActorWorldName(out, actor);
    return n < 0 ? 0 : (n > mMsg_STR_LEN ? mMsg_STR_LEN : n);
}

s32 mMsg_expand(const u8* src, s32 len, u8* dst, s32 cap, mMsg_Expand* ctx) {
    s32 out = 0;
    if (ctx != nullptr) ctx->name_pos = -1;
    // Drops what does not fit, so out never passes cap and needs no check by the callers.
    auto put = [&](const u8* p, s32 n) {
        for (s32 k = 0; k < n && out < cap; k++) dst[out++] = p[k];
    };
    // Korean particles after inserted texts are fixed once the text after
    // them has been copied too.
    constexpr s32 kInsertsKept = 16;
    s32 insert_at[kInsertsKept], insert_len[kInsertsKept], inserts = 0;
    // Records the bytes really written: a name cut by cap counts with its cut length, and an empty
    // insert is left out. Inserts after the sixteenth are still copied but get no particle fix.
    auto remember = [&](s32 start) {
        if (inserts < kInsertsKept && out > start) {
            insert_at[inserts] = start;
            insert_len[inserts++] = out - start;
        }
    };
    for (s32 in = 0; in < len && out < cap;) {
        const s32 size = mFont_CodeSize_get_n(src + in, len - in);
        // Tags and characters are copied whole by their size, so a 0x7F byte inside a tag is not
        // taken for a control code. A lone 0x7F at the end has size 1 and is copied too.
        if (src[in] != mFont_CONTROL || size < 2) {
            put(src + in, size);
            in += size;
            continue;
        }
        const u8 code = src[in + 1];
        const s32 slot = size >= 3 ? src[in + 2] : 0;
        u8 name[mMsg_STR_LEN];
        const u8* inserted = nullptr;
        s32 n = 0;
        switch (code) {
        case mMsg_CODE_FREE_STR_ART:
        case mMsg_CODE_FREE_STR:
            // Without free strings, or with a slot of 20 or more, the code vanishes from the
            // output. When free_str is set, free_len must be set as well, and free_article for the
            // article form.
            if (ctx != nullptr && ctx->free_str != nullptr && slot < 20) {
                if (code == mMsg_CODE_FREE_STR_ART) {
                    const char* a = mMsg_article_text(ctx->free_article[slot]);
                    put(reinterpret_cast<const u8*>(a), static_cast<s32>(std::strlen(a)));
                }
                // Taken after the article is written, so the recorded insert covers the free
                // string alone.
                const s32 start = out;
                put(ctx->free_str[slot], ctx->free_len[slot]);
                remember(start);
            }
            in += size;
            continue;
        case mMsg_CODE_PLAYER_NAME: n = mMsg_player_name(name); inserted = name; break;
        case mMsg_CODE_TOWN_NAME: n = mMsg_town_name(name); inserted = name; break;
        case mMsg_CODE_SPEAKER_NAME:
            if (ctx == nullptr) break;
            n = mMsg_actor_name(ctx->actor, name);
            inserted = name;
            break;
        case mMsg_CODE_NAME_POS:
            // An index into dst, not src: if 5 bytes are out so far, name_pos is 5. The code
            // itself is not copied, and a later one overwrites the position.
            if (ctx != nullptr) ctx->name_pos = out;
            in += size;
            continue;
        default: put(src + in, size); in += size; continue;
        }
        // Null here means the speaker code came without a context. A name that resolves to length
        // 0 is different: its code disappears.
        if (inserted == nullptr) {
            put(src + in, size);  // nothing to resolve it with: kept for the window
        } else {
            const s32 start = out;
            put(inserted, n);
            remember(start);
        }
        in += size;
    }
    if (g_pc_ko_mode)
        for (s32 i = 0; i < inserts; i++) pc_ko_fix_josa(dst + insert_at[i], insert_len[i], dst + out);
    return out;
}
