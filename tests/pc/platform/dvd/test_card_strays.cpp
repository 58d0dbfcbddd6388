// Files in a card folder that look like a town under another name are named
// once on standard error with the one name the game reads.
#include "sdk/card.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

namespace {

// Size in bytes that the checks take for a town. The cases sit exactly on it, one byte to either
// side and 0x40 above it.
constexpr s64 kTown = 0x72000;

// Either the name or the size is enough to make a stray. A name that begins like the expected one
// counts even in lower case and at 100 bytes, while an unrelated name counts at exactly kTown or
// kTown + 0x40, so kTown + 1 and kTown - 1 are both left alone. The expected name, its _d form and
// its dotted .pitx form are no strays, but _dd is one.
TEST(CardStrays, WhatLooksLikeATownUnderAnotherName) {
    const struct {
        const char* name;
        s64 size;
        bool stray;
    } cases[] = {
        {"PellavineIvra_MURA", kTown, false},
        {"PellavineIvra_MURA_d", kTown, false},
        {".PellavineIvra_MURA.pitx", kTown, false},
        {"PellavineIvra_MURA.gci", kTown + 0x40, true},
        {"pellavineivra_mura", 100, true},
        {"PellavineIvra_MURA (1)", kTown, true},
        {"town.sav", kTown, true},
        {"town.gci", kTown + 0x40, true},
        {"town.sav", kTown + 1, false},
        {"town.sav", kTown - 1, false},
        {"PellavineIvra_PL_01", 0x8000, false},
        {"PellavineIvra_MURA_dd", 0x8000, true},
        {"notes.txt", 12, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc_card_stray_town(c.name, c.size, "PellavineIvra_MURA", kTown), c.stray)
            << c.name << " " << c.size;
}

TEST(CardStrays, TheFolderIsNamedWithItsStraysAndTheExpectedName) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(mkdir("save", 0755), 0);
    ASSERT_EQ(mkdir("save/card_a", 0755), 0);
    ASSERT_EQ(mkdir("save/card_b", 0755), 0);
    pi_test::write_text("save/card_a/PellavineIvra_MURA", std::string(kTown, '\0'));
    pi_test::write_text("save/card_a/notes.txt", "x");
    ASSERT_EQ(mkdir("save/card_a/PellavineIvra_MURA.old", 0755), 0);  // a folder is no file
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc_card_report_strays(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // Nothing in this name points to a town, so the size of kTown + 0x40 has to give it away.
    pi_test::write_text("save/card_b/my town.gci", std::string(kTown + 0x40, '\0'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc_card_report_strays(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[PC] The card folder save/card_b holds a file the game does not read: \"my town.gci\". A town is "
              "read only from save/card_b/PellavineIvra_MURA.\n");

    // One byte each, so here the name alone has to decide.
    pi_test::write_text("save/card_a/PellavineIvra_MURA (1)", "x");
    pi_test::write_text("save/card_a/pellavineivra_mura", "x");
    testing::internal::CaptureStderr();
    // The two new strays and the one still in card_b make three: a call counts what is there now,
    // not what has been added since the last report.
    EXPECT_EQ(pc_card_report_strays(), 3);
    const std::string err = testing::internal::GetCapturedStderr();
    // The pieces are looked for one by one, since the order in which a folder lists its files is
    // not fixed.
    EXPECT_NE(err.find("[PC] The card folder save/card_a holds files the game does not read: "), std::string::npos)
        << err;
    EXPECT_NE(err.find("\"PellavineIvra_MURA (1)\""), std::string::npos) << err;
    EXPECT_NE(err.find("\"pellavineivra_mura\""), std::string::npos) << err;
    EXPECT_NE(err.find(". A town is read only from save/card_a/PellavineIvra_MURA.\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("notes.txt"), std::string::npos) << err;
}

}  // namespace
