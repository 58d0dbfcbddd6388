// Game text helpers.
#include "m_txt.h"

#include <array>
#include <cstring>

#include "frame/m_common_data.h"
#include "pc_port_services.h"

namespace {
// Converts text between 8-bit, 9-bit and 16-bit forms, formats numbers, and measures the
// variable-length codes inside message text. The size functions are the base for walking a text: a
// scanner adds the returned size to its position, as mFont_Change_RubyToKana does. The two 16-bit
// buffers are single static arrays handed out by pointer, so their contents last only until the
// next user writes to them.
u16 first_buff[mTxt_BUFF_CODES];
u16 second_buff[mTxt_BUFF_CODES];

// A control code's size in bytes by its number; 0 for a number no code has.
constexpr std::array<u8, 256> control_sizes = [] {
    std::array<u8, 256> t{};
#define MSG_CODE(name, number, size) t[number] = size;
#define MSG_TAG(name, group, id)
#define MSG_ARTICLE(number, text)
#define MSG_STRNUM(name, number)
#include "m_msg_codes.def"
#undef MSG_CODE
#undef MSG_TAG
#undef MSG_ARTICLE
#undef MSG_STRNUM
    return t;
}();
}  // namespace

s32 mFont_kanji_level = 0;
s32 mFont_kanji_override_level = 0;

s32 mTxt_9bit_size(s32 n) {
    if (n < 0) n = 0;
    // Two mark bytes, then a flag byte before each group of up to eight codes. Ten codes take 2 +
    // 9 + (1 + 2) = 14 bytes.
    return 2 + 9 * (n / 8) + ((n % 8) != 0 ? 1 + n % 8 : 0);
}

// count is the number of codes, not of source bytes, and the marks are not part of it.
void mTxt_conv_16bit(const u8* src, u16* dst, s32 count) {
    if (src == nullptr || dst == nullptr || count <= 0) return;
    if (src[0] != mTxt_MARK_CODE || count < 2 || src[1] != mTxt_MARK_9BIT) {
        for (s32 i = 0; i < count; i++) dst[i] = src[i];
        return;
    }
    const u8* p = src + 2;
    for (s32 i = 0; i < count; i += 8) {
        const u8 flags = *p++;
        // The top flag bit belongs to the first code of the group: with flags 0x40 and second byte
        // 0x05, the second code becomes 0x105.
        for (s32 j = 0; j < 8 && i + j < count; j++) dst[i + j] = static_cast<u16>(*p++ | (((flags >> (7 - j)) & 1) << 8));
    }
}

s32 mTxt_conv_9or8bit(const u16* src, u8* out, s32 count, s32 out_capacity) {
    if (count == 0) return 0;
    if (src == nullptr || out == nullptr || count < 0) return -1;
    bool wide = false;
    for (s32 i = 0; i < count; i++) wide = wide || src[i] > 0xFF;
    // 8-bit text that would begin with the 9-bit mark would read back as
    // 9-bit: such a text is stored in the 9-bit form, which says it plainly.
    if (count >= 2 && src[0] == mTxt_MARK_CODE && src[1] == mTxt_MARK_9BIT) wide = true;
    if (!wide) {
        if (count > out_capacity) return -1;
        for (s32 i = 0; i < count; i++) out[i] = static_cast<u8>(src[i]);
        return 0;
    }
    // Checked before the first write, so a text that does not fit leaves out as it was.
    if (mTxt_9bit_size(count) > out_capacity) return -1;
    u8* p = out;
    *p++ = mTxt_MARK_CODE;
    *p++ = mTxt_MARK_9BIT;
    for (s32 i = 0; i < count; i += 8) {
        u8* flags = p++;
        *flags = 0;
        for (s32 j = 0; j < 8 && i + j < count; j++) {
            if (src[i + j] & 0x100) *flags |= static_cast<u8>(0x80 >> j);
            *p++ = static_cast<u8>(src[i + j]);
        }
    }
    return 1;
}

u16* mTxt_get_first_buff(void) { return first_buff; }
u16* mTxt_get_second_buff(void) { return second_buff; }

s32 mFont_char_save_data_check_unshort(s32 c) { return c == mFont_CONTROL || c == mFont_TAG; }

s32 mFont_UnintToString(u8* buf, s32 length, u32 value, s32 digits, s32 cut_left, s32 zero_fill, s32 commas) {
    if (buf == nullptr || length <= 0) return 0;
    if (digits > length) digits = length;
    // Leaves buf unwritten.
    if (digits <= 0) return cut_left ? 0 : length;
    // The text, least significant character first.
    u8 text[16];
    s32 n = 0, run = 0;
    do {
        if (commas && run == 3) {
            text[n++] = ',';
            run = 0;
        }
        text[n++] = static_cast<u8>('0' + value % 10);
        run++;
        value /= 10;
    } while (value != 0);
    // 1234567 with commas in 6 places keeps "34,567"; the higher part is dropped.
    if (n > digits) n = digits;  // the lower digits are what fits
    // Without cut_left, any bytes of buf before this field keep their old contents.
    u8* field = buf + length - digits;
    for (s32 i = 0; i < digits; i++) field[i] = static_cast<u8>(zero_fill ? '0' : static_cast<int>(mFont_SPACE));
    for (s32 i = 0; i < n; i++) field[digits - 1 - i] = text[i];
    if (!cut_left) return length;
    const s32 shown = zero_fill ? digits : n;
    // With length 5, digits 4 and value 42, the field holds two blanks and "42" at buf + 1; the
    // two digits move to buf and three blanks follow. Source and target can overlap, hence
    // memmove.
    std::memmove(buf, field + digits - shown, static_cast<size_t>(shown));
    for (s32 i = shown; i < length; i++) buf[i] = mFont_SPACE;
    return shown;
}

s32 mMsg_Get_Length_String(const u8* text, s32 max) {
    if (text == nullptr) return 0;
    while (max > 0 && text[max - 1] == mFont_SPACE) max--;
    return max > 0 ? max : 0;
}

void mFont_CopyStrings(u8* dst, const u8* src, s32 length) {
    if (dst != nullptr && src != nullptr && length > 0) std::memmove(dst, src, static_cast<size_t>(length));
}

void mFont_CopyStringsW(u16* dst, const u16* src, s32 n) {
    if (dst != nullptr && src != nullptr && n > 0) std::memmove(dst, src, static_cast<size_t>(n) * sizeof(u16));
}

void mFont_ClearStringsW(u16* text, s32 n, u16 value) {
    for (s32 i = 0; text != nullptr && i < n; i++) text[i] = value;
}

s32 mFont_CodeSize_get(const u8* text) {
    if (text == nullptr) return 1;
    // Unknown control numbers count as 2 bytes, and so do tags whose size byte is 0 or 1, so a
    // scan always moves forward.
    if (text[0] == mFont_CONTROL) return control_sizes[text[1]] != 0 ? control_sizes[text[1]] : 2;
    if (text[0] == mFont_TAG) return text[1] > 1 ? text[1] : 2;
    if (g_pc_ko_mode && pc_ko_is_pair(text)) return 2;
    return 1;
}

s32 mFont_CodeSize_get_n(const u8* text, s32 remaining) {
    // The second byte is not read when one byte is left. The result is 1 even for no bytes, so the
    // caller's loop must test the end itself.
    if (remaining <= 1) return 1;
    if ((text[0] == mFont_CONTROL || text[0] == mFont_TAG) && remaining < 2) return remaining;
    const s32 size = mFont_CodeSize_get(text);
    return size > remaining ? remaining : size;
}

u8 mFont_Get_TagGroup(const u8* tag) { return tag[2]; }
u16 mFont_Get_TagId(const u8* tag) { return static_cast<u16>(tag[3] << 8 | tag[4]); }

void mFontTag_get_KanjiCom(const u8* tag, s32* level, s32* mode) {
    // Reads bytes 5 and 6, so the tag must be at least 7 bytes long.
    if (level != nullptr) *level = tag[5];
    if (mode != nullptr) *mode = tag[6];
}

void mFontTag_Get_Ruby(const u8* tag, mFontTag_Ruby* ruby) {
    if (ruby == nullptr) return;
    ruby->size = tag[1];
    ruby->base_count = tag[5];
    ruby->reading_ofs = 6;
    ruby->reading_len = tag[1] > 6 ? tag[1] - 6 : 0;
}

// Works in place because each step writes no more than it consumes, so out never overtakes in. A
// 9-byte tag covering two one-byte characters consumes 11 bytes and writes the 3 of its reading.
s32 mFont_Change_RubyToKana(u8* text, s32 length) {
    if (text == nullptr || length <= 0) return 0;
    s32 in = 0, out = 0;
    while (in < length) {
        const s32 size = mFont_CodeSize_get_n(text + in, length - in);
        // Requiring size to equal the size byte rejects a tag clipped by the end of the text, and
        // 6 bytes guarantee that the base count exists. Rejected tags are copied unchanged.
        if (text[in] == mFont_TAG && size >= 6 && size == text[in + 1] && mFont_Get_TagGroup(text + in) == 255 &&
            mFont_Get_TagId(text + in) == 2) {
            mFontTag_Ruby ruby;
            mFontTag_Get_Ruby(text + in, &ruby);
            // The reading replaces the tag and the characters it covers.
            s32 skip = in + size;
            // Steps by whole codes, so a covered two-byte Korean pair counts as one character; a
            // count running past the end stops there.
            for (s32 k = 0; k < ruby.base_count && skip < length; k++) skip += mFont_CodeSize_get_n(text + skip, length - skip);
            std::memmove(text + out, text + in + ruby.reading_ofs, static_cast<size_t>(ruby.reading_len));
            out += ruby.reading_len;
            in = skip;
            continue;
        }
        std::memmove(text + out, text + in, static_cast<size_t>(size));
        out += size;
        in += size;
    }
    return out;
}

s32 mFont_GetPlayerKanjiLv(void) {
    // Both levels stay stored, so clearing the override byte brings the player's level back.
    return common_data.event.kanji_override ? mFont_kanji_override_level : mFont_kanji_level;
}
