// The Korean character set: glyph indices, two-byte codes, Unicode and the
// game's single-byte ASCII codes.
#include "pc_ko_charset.h"
#include "pc_port_services.h"

#include <algorithm>
#include <array>

namespace {

// One bit per syllable U+AC00 + n (bit n & 7 of byte n >> 3): set for the
// 2,350 syllables of KS X 1001, whose code order is Unicode order.
constexpr char kSyllableBits[] =
    "9307ff3e11b0031301281011000093057b1e11b00397013b1211a00093956b3051b0021101323011b00211010a3079b8"
    "061301301000800013010b1011000093032b1000000093056b7451b02313013b301000000000007011b0031300291011"
    "80210100003015b00e030130300000021101231000000013816b10100003130113101130000100003055b82200000030"
    "11b0029707fb3a11b003130121000000001b0d3b3811b0031301331101000013052b1c1100010000001011b00013012a"
    "3019b002010010100000001101033010300213076b1411000013052b74f9b88f13013b1000000000000070d9b04a1301"
    "3b101100031100003059b12a1101001000000111010b1000000013012b100000010100201011a0021101213059b00201"
    "00003019b00713013b3811b00300000000000000130d3b3811b003010010000000001301201010000001000010010000"
    "00000030111802000000100000001101230000000093010b1011300011012b3011b0c713013b300180020000003011b0"
    "8313012b3011b00311000a3011b0021100200000000111012b1011a00213012b100000010100003011900213012b3011"
    "b0660000003011b002d3076b3a11b0070301200000000013056b3811b0031301b8100000001b052b1001000300000010"
    "11a00211010a7079b0a211010a1000000011010010119000110109000000009305bbf2f9b02213013b32012000000000"
    "3059b00693013b3011a0231100007011b002110010100000011301031001000093072b16100001010000301100021101"
    "293011b0000000003051b00e13053b3811b003030001000000009301391000000203003b000000001301230000000000"
    "0000100000000100203011900200000000000000000000100000021101030000000013012bb079b02313013b3011b002"
    "110121f0d9b04313013b3011b0031101207051b0221301201011900111010b3011b0029301ab160000011301213011b0"
    "020301293031b0020000003019b8421b0133381130030000200000000013053310110000000000000100009305233001"
    "0001010010101130000100003011300201001010000000110000000000021385031011100013012b3077b86313013b30"
    "91b0a2110102307bf05713012b70d1f0e311011b3071b90a13013b3001900213012b3011b00213072b30113003130123"
    "3011b0021301ab3011b4fe1101093071b847d3057b3011b0035301211011000013056b3011b002110133100000001305"
    "eb3810a0020100301011b0021300203071b0020100101000000013010b1011100013012b0000000093056b3695b00313"
    "013b100100020000003011b003010020100000010000003011b00a030110100000011101030000000213012310000003"
    "00000010000000010000100090020000003011308653017b3011b0035101210000000013013b3011b002110010100100"
    "0213012b101100020000001011b0020100013011b0020100101001000011012b1011100213012b0000000093032b3011"
    "b00213013b300000020000003019b00313012b1011b0030100003011b002130121100000020101001000000013012b10"
    "1100020100203011b002110101301130020000003011b00213033b3011b0030100200000000013053b3011b002110010"
    "1001000013012b14010000010000100180020100003011b002010010100000001301231011100293050b101130001301"
    "2b7051b02313013b300000000000003011b00313012b1011300301010a3011b002010020000000001100001011a00093"
    "052b10000002000000101190001101291011b0000000003011b00213212b3011b0030100200000000013052b3011b002"
    "13013b1011200013212b321180021300283011a00211010a301192021101213011000213012b30119002d3032b121130"
    "0213012b00";

// Takes digits and lowercase letters only and checks nothing, so kSyllableBits must stay in
// lowercase hex.
constexpr u8 hex_value(char c) { return static_cast<u8>(c <= '9' ? c - '0' : c - 'a' + 10); }

// Expands the bit string at compile time. The bit for i sits in byte i >> 3, which is two hex
// digits: i = 10 reads digits 2 and 3 and tests bit 2, standing for U+AC0A. As i only rises, the
// result comes out sorted, which the binary search in ko_charset_glyph depends on.
constexpr std::array<u16, KO_GLYPH_SYLLABLES> make_syllables() {
    std::array<u16, KO_GLYPH_SYLLABLES> out{};
    s32 n = 0;
    for (s32 i = 0; i < 11172; i++) {
        const u8 byte = static_cast<u8>(hex_value(kSyllableBits[(i >> 3) * 2]) << 4 |
                                        hex_value(kSyllableBits[(i >> 3) * 2 + 1]));
        // The bound on n keeps a surplus bit from writing past the array; with too few bits the
        // tail would stay zero.
        if ((byte >> (i & 7) & 1) != 0 && n < KO_GLYPH_SYLLABLES) out[n++] = static_cast<u16>(0xAC00 + i);
    }
    return out;
}

constexpr std::array<u16, KO_GLYPH_SYLLABLES> kSyllables = make_syllables();
// Stops the build when a lost or added digit in the bit string moves the first or last syllable. A
// change that leaves both ends in place would pass.
static_assert(kSyllables[0] == 0xAC00 && kSyllables[KO_GLYPH_SYLLABLES - 1] == 0xD79D);

// The 19 initial consonants as compatibility jamo.
constexpr u16 kInitials[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                               0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
// Each compatibility consonant U+3131-U+314E as one of the initials: the
// compound finals stand for their first consonant.
constexpr u8 kConsonantInitial[30] = {0, 1, 0, 2, 2, 2, 3, 4, 5, 5, 5, 5, 5, 5, 5,
                                      5, 6, 7, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

}  // namespace

// Glyphs are numbered in three runs: the syllables, then 19 initial consonants, then the vowels. A
// syllable's glyph is its position in kSyllables, so one outside the set gives -1 even though
// Unicode has it.
s32 ko_charset_glyph(u32 cp) {
    if (cp >= 0xAC00 && cp <= 0xD7A3) {
        const u16* end = kSyllables.data() + kSyllables.size();
        const u16* at = std::lower_bound(kSyllables.data(), end, static_cast<u16>(cp));
        return at != end && *at == cp ? static_cast<s32>(at - kSyllables.data()) : -1;
    }
    // Several consonants can share a glyph, so this does not always reverse: U+3133 gives the
    // glyph of U+3131, and ko_charset_unicode then returns U+3131.
    if (cp >= 0x3131 && cp <= 0x314E) return KO_GLYPH_SYLLABLES + kConsonantInitial[cp - 0x3131];
    // The vowels follow the consonants without a gap: U+314F is 12623, less 10254 is 2369, which
    // is 2350 syllables plus 19 initials.
    if (cp >= 0x314F && cp <= 0x3163) return static_cast<s32>(cp) - 10254;
    return -1;
}

// Returns 0 for a glyph out of range; no valid glyph maps to 0. The last return undoes the vowel
// offset, so 2369 becomes U+314F.
u32 ko_charset_unicode(s32 glyph) {
    if (glyph < 0 || glyph >= KO_GLYPH_COUNT) return 0;
    if (glyph < KO_GLYPH_SYLLABLES) return kSyllables[glyph];
    if (glyph < KO_GLYPH_SYLLABLES + 19) return kInitials[glyph - KO_GLYPH_SYLLABLES];
    return static_cast<u32>(glyph + 10254);
}

// Splits the glyph into a row of 50 and a column. Rows 0-31 use lead bytes 0x00-0x1F, rows 32-41
// use 0x86-0x8F and later rows start at 0x91; the second byte is 206-255. Glyph 2369 is row 47,
// column 19, so it becomes 0x96, 225. The glyph is not checked here: callers must pass a valid
// one.
void ko_charset_encode(s32 glyph, u8 out[2]) {
    const s32 row = glyph / 50;
    out[0] = static_cast<u8>(row < 32 ? row : row < 42 ? 0x86 + row - 32 : 0x91 + row - 42);
    out[1] = static_cast<u8>(206 + glyph % 50);
}

void pc_ko_encode_glyph(u16 glyph, u8 out[2]) { ko_charset_encode(glyph, out); }

// Inverse of the lead byte choice in ko_charset_encode; the two must change together. The gaps,
// 0x20-0x85 and 0x90, give -1, so no code that ko_charset_ascii returns can be taken for the start
// of a glyph.
s32 ko_charset_lead_row(u8 b) {
    if (b <= 0x1F) return b;
    if (b >= 0x86 && b <= 0x8F) return 32 + b - 0x86;
    if (b >= 0x91 && b <= 0x96) return 42 + b - 0x91;
    return -1;
}

// Reads the second byte before looking at the first, so two bytes must be readable even where a
// single-byte code may stand. Returns -1 for anything that is not a glyph.
s32 ko_charset_decode(const u8* bytes) {
    if (bytes[1] < 206) return -1;
    const s32 row = ko_charset_lead_row(bytes[0]);
    if (row < 0) return -1;
    const s32 glyph = row * 50 + bytes[1] - 206;
    // The row and column can name a place beyond the last glyph, so the sum needs its own check.
    return glyph < KO_GLYPH_COUNT ? glyph : -1;
}

// Some game codes stand for a different character than in ASCII: '=' is 0x7D, because 0x3D is the
// plus sign. The four characters refused below have their own ASCII values taken by backslash,
// ';', '*' and '=', so passing them through would show the wrong sign. Control characters, line
// breaks included, give -1 as well.
s32 ko_charset_ascii(s32 c) {
    switch (c) {
    case '*': return 0x7C;
    case '+': return 0x3D;
    case '/': return 0x7E;
    case ';': return 0x7B;
    case '=': return 0x7D;
    case '\\': return 0x60;
    case '~': return 0x2A;
    case '`':
    case '{':
    case '|':
    case '}': return -1;
    default: return c >= 32 && c < 127 ? c : -1;
    }
}

// Reads one character and moves the pointer past it. The bytes EA B0 80 give 0xA000 + 0xC00 =
// U+AC00. The tests for zero keep a sequence cut short by the end of the string from stepping over
// the terminator. Any other lead byte yields 0xFFFFFFFF and moves on by one, so a four-byte
// character comes out as four such values.
bool ko_utf8_next(const char** text, u32* cp) {
    const u8* s = reinterpret_cast<const u8*>(*text);
    // At the end neither the pointer nor *cp is changed, so a further call returns false again.
    if (s[0] == 0) return false;
    if (s[0] < 0x80) {
        *cp = s[0];
        *text += 1;
    } else if ((s[0] & 0xE0) == 0xC0 && s[1] != 0) {
        *cp = static_cast<u32>(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
        *text += 2;
    } else if ((s[0] & 0xF0) == 0xE0 && s[1] != 0 && s[2] != 0) {
        *cp = static_cast<u32>(s[0] & 0x0F) << 12 | static_cast<u32>(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
        *text += 3;
    } else {
        *cp = 0xFFFFFFFFu;
        *text += 1;
    }
    return true;
}

// Returns the number of bytes written and adds no terminator. The output has to be handled by that
// length, since glyph 0 has a lead byte of 0. Characters with neither a glyph nor a single-byte
// code are dropped silently.
size_t pc_ko_encode_utf8(const char* text, u8* out, size_t room) {
    size_t n = 0;
    u32 cp = 0;
    while (ko_utf8_next(&text, &cp)) {
        const s32 glyph = ko_charset_glyph(cp);
        if (glyph >= 0) {
            // Never writes half a glyph. Stopping here, instead of trying a shorter character
            // further on, keeps the output a prefix of the text. As n never exceeds room, the
            // subtraction cannot wrap.
            if (room - n < 2) break;
            ko_charset_encode(glyph, out + n);
            n += 2;
            continue;
        }
        const s32 code = cp < 128 ? ko_charset_ascii(static_cast<s32>(cp)) : -1;
        if (code < 0) continue;
        if (room - n < 1) break;
        out[n++] = static_cast<u8>(code);
    }
    return n;
}
