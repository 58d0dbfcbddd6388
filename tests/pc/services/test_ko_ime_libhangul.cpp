// The Hangul composer beside libhangul's two-set keyboard ("2"): every key
// string over a set of keys that reaches each rule, and long random ones over
// the whole layout with Backspace and keys without a jamo, must leave the
// same text written and the same syllable held after every key. The one rule
// the composer keeps apart from libhangul: two consonants with no vowel
// between them stay apart (the first is written, the second held), where
// libhangul holds their compound jamo (ㄱ ㅅ gives ㄳ); a string is compared
// up to where libhangul holds such a lone compound.
#include "pc_ko_ime.h"

#include <gtest/gtest.h>
#include <hangul.h>

#include <random>
#include <string>

namespace {

std::u32string text_of(const ucschar* s) {
    std::u32string out;
    while (s != nullptr && *s != 0) out += static_cast<char32_t>(*s++);
    return out;
}

bool lone_compound_consonant(const std::u32string& held) {
    if (held.size() != 1) return false;
    const char32_t c = held[0];
    return c == U'ㄳ' || c == U'ㄵ' || c == U'ㄶ' || (c >= U'ㄺ' && c <= U'ㅀ') || c == U'ㅄ';
}

std::string hex(const std::u32string& s) {
    std::string out;
    char buf[8];
    for (char32_t c : s) {
        snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// Both composers through the keys ('<' is Backspace); an empty result when
// they agree after every key (or part only by the kept rule), else where
// and how they part.
class Pair {
public:
    Pair() : ic_(hangul_ic_new("2")) {}
    ~Pair() { hangul_ic_delete(ic_); }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    std::string compare(const std::string& keys, bool* kept_apart) {
        hangul_ic_reset(ic_);
        KoIme ime;
        ko_ime_init(&ime);
        ime.mode = 1;
        std::u32string lib_written, our_written;
        *kept_apart = false;
        for (size_t i = 0; i < keys.size(); i++) {
            const char c = keys[i];
            u16 out[2];
            if (c == '<') {
                hangul_ic_backspace(ic_);
                ko_ime_backspace(&ime);
            } else {
                const bool took = hangul_ic_process(ic_, c);
                lib_written += text_of(hangul_ic_get_commit_string(ic_));
                if (!took) lib_written += static_cast<char32_t>(c);
                const s32 n = ko_ime_key(&ime, c, out);
                for (s32 k = 0; k < n; k++) our_written += out[k];
            }
            const std::u32string lib_held = text_of(hangul_ic_get_preedit_string(ic_));
            std::u32string our_held;
            if (const u16 p = ko_ime_preedit(&ime)) our_held += p;
            if (lib_written == our_written && lib_held == our_held) continue;
            if (lone_compound_consonant(lib_held)) {
                *kept_apart = true;
                return {};
            }
            return keys + " at key " + std::to_string(i) + ": libhangul writes " + hex(lib_written) + "holds " +
                   hex(lib_held) + "; the composer writes " + hex(our_written) + "holds " + hex(our_held);
        }
        // The end: flushing writes the same.
        lib_written += text_of(hangul_ic_flush(ic_));
        u16 out[2];
        const s32 n = ko_ime_flush(&ime, out);
        for (s32 k = 0; k < n; k++) our_written += out[k];
        if (lib_written != our_written)
            return keys + " flushed: libhangul " + hex(lib_written) + "; the composer " + hex(our_written);
        return {};
    }

private:
    HangulInputContext* ic_;
};

TEST(KoImeLibhangul, EveryShortStringAgrees) {
    // Consonants that combine as finals and those that do not (ㄸ ㅃ never
    // end a syllable), vowels that combine and one that does not, a digit
    // and Backspace.
    const std::string keys = "rtfgaEQkhlnjmO1<";
    Pair pair;
    s32 kept = 0, compared = 0;
    std::string failures;
    s32 failed = 0;
    for (size_t len = 1; len <= 4; len++) {
        std::vector<size_t> at(len, 0);
        for (;;) {
            std::string s;
            for (size_t i : at) s += keys[i];
            bool kept_apart = false;
            const std::string problem = pair.compare(s, &kept_apart);
            compared++;
            kept += kept_apart ? 1 : 0;
            if (!problem.empty() && failed++ < 10) failures += problem + "\n";
            size_t i = len;
            while (i > 0 && ++at[i - 1] == keys.size()) at[--i] = 0;
            if (i == 0) break;
        }
    }
    EXPECT_EQ(failed, 0) << failures;
    EXPECT_GT(compared - kept, compared * 3 / 4) << "most strings are compared to their end";
}

TEST(KoImeLibhangul, LongRandomStringsOverTheWholeLayoutAgree) {
    const std::string keys = "abcdefghijklmnopqrstuvwxyzEOPQRTWAK19<<.";
    std::mt19937 rng(124);
    std::uniform_int_distribution<size_t> pick(0, keys.size() - 1);
    Pair pair;
    s32 failed = 0;
    std::string failures;
    for (s32 n = 0; n < 20000; n++) {
        std::string s;
        for (s32 i = 0; i < 12; i++) s += keys[pick(rng)];
        bool kept_apart = false;
        const std::string problem = pair.compare(s, &kept_apart);
        if (!problem.empty() && failed++ < 10) failures += problem + "\n";
    }
    EXPECT_EQ(failed, 0) << failures;
}

}  // namespace
