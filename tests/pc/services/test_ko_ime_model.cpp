// The Hangul composer beside tools/ko_compose_model.py, a model written
// apart from it with Unicode's syllable arithmetic: every key string over a
// set of keys that reaches each rule (with Backspace, a key without a jamo
// and the mode switch), and long random strings over the whole layout, must
// leave the same text written and the same character held after every key.
#include "pc_ko_ime.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string hex(u32 c) {
    char buf[12];
    snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(c));
    return buf;
}

// The composer's states after each key, as the model writes them: '<' is
// Backspace, '|' switches the mode.
std::string states(const std::string& keys) {
    KoIme ime;
    ko_ime_init(&ime);
    ime.mode = 1;
    std::string written, out;
    for (char c : keys) {
        u16 got[2];
        s32 n = 0;
        if (c == '<') {
            ko_ime_backspace(&ime);
        } else if (c == '|') {
            n = ko_ime_toggle_mode(&ime, got);
        } else {
            n = ko_ime_key(&ime, c, got);
        }
        for (s32 i = 0; i < n; i++) written += (written.empty() ? "" : ".") + hex(got[i]);
        const u16 held = ko_ime_preedit(&ime);
        if (!out.empty()) out += ' ';
        out += written + "/" + (held != 0 ? hex(held) : "");
    }
    return out;
}

void all_strings(const std::string& keys, size_t length, std::string& prefix, std::vector<std::string>& out) {
    if (!prefix.empty()) out.push_back(prefix);
    if (prefix.size() == length) return;
    for (char c : keys) {
        prefix.push_back(c);
        all_strings(keys, length, prefix, out);
        prefix.pop_back();
    }
}

TEST(KoImeModel, EveryStateMatchesTheModel) {
    std::vector<std::string> strings;
    std::string prefix;
    // ㄱ ㅏ ㄹ ㅅ ㅗ ㅣ ㄸ ㅇ ㅡ ㅂ, Backspace, a digit and the switch: every
    // combining pair, a final that cannot end a syllable, the vowel taking
    // a final on, a lone vowel.
    all_strings("rkfthlEdmq<1|", 4, prefix, strings);
    std::mt19937 random(1234);
    const std::string layout = "abcdefghijklmnopqrstuvwxyzABEOPQRTWZ<<<1 |";
    for (s32 i = 0; i < 3000; i++) {
        std::string s;
        for (s32 k = 0; k < 24; k++) s += layout[random() % layout.size()];
        strings.push_back(s);
    }
    pi_test::ScratchDir dir;
    std::ofstream keys(dir.file("keys.txt"));
    for (const std::string& s : strings) keys << s << '\n';
    keys.close();
    ASSERT_EQ(pi_test::run_tool("ko_compose_model.py", {dir.file("keys.txt"), dir.file("model.txt")}), 0);
    std::ifstream model(dir.file("model.txt"));
    size_t line = 0, differing = 0;
    for (std::string want; std::getline(model, want); line++) {
        ASSERT_LT(line, strings.size()) << "the model wrote more lines than key strings";
        const std::string got = states(strings[line]);
        if (got == want) continue;
        if (++differing <= 5) ADD_FAILURE() << strings[line] << ": the composer " << got << ", the model " << want;
    }
    EXPECT_EQ(line, strings.size());
    EXPECT_EQ(differing, 0u);
}

}  // namespace
