// The Korean patch installer on a small disc image made by tools/make_disc.py
// and patches made from it with `xdelta3 -e -S none` at test time.
#include "pc_disc.h"
#include "pc_ko_codec.h"
#include "pc_ko_patch_internal.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the patch installer from start to finish on small generated images and checks the files,
// settings and messages it leaves behind. The fixture makes a source image, a target and the patch
// between them, puts a zip or a bare patch in the patch folder, then starts the installer and
// polls until its state leaves 1. The tests expect state 2 after an install and 3 after a refusal,
// failure or cancel. Settings and installer state are shared by the whole process, so teardown
// stops a running install before it restores them.
std::string sha256_of(const std::string& data) {
    KoSha256 sha;
    u8 digest[32];
    // 64 hex digits for the 32 bytes of digest, and the closing zero.
    char hex[65];
    ko_sha256_init(&sha);
    ko_sha256_update(&sha, data.data(), data.size());
    ko_sha256_final(&sha, digest);
    ko_sha256_hex(digest, hex);
    return hex;
}

// Folders are dropped at both kinds of slash, then spaces and non-ASCII bytes go: "..\..\x y.iso"
// gives "xy.iso". The default name is expected when the rest does not end in .iso or has nothing
// before it, as "한국어.iso" shrinks to ".iso".
TEST(KoPatchName, OutputNamesKeepOnlySafeCharacters) {
    struct Case {
        const char* given;
        const char* name;
    } cases[] = {
        {"../a.iso", "a.iso"},
        {"Pellavine-ivra-Korean-v0.9.2.iso", "Pellavine-ivra-Korean-v0.9.2.iso"},
        {"a.ISO", "a.ISO"},
        {"..\\..\\x y.iso", "xy.iso"},
        {"/etc/passwd", "Pellavine-ivra-Korean.iso"},
        {"disc.img", "Pellavine-ivra-Korean.iso"},
        {".iso", "Pellavine-ivra-Korean.iso"},
        {"", "Pellavine-ivra-Korean.iso"},
        {"한국어.iso", "Pellavine-ivra-Korean.iso"},
        {"k한.iso", "k.iso"},
    };
    for (const Case& c : cases) {
        char out[300];
        pc_ko_patch_output_name(c.given, out, sizeof out);
        EXPECT_STREQ(out, c.name) << c.given;
    }
    std::string longer(300, 'a');
    longer += ".iso";
    char out[300];
    pc_ko_patch_output_name(longer.c_str(), out, sizeof out);
    EXPECT_STREQ(out, "Pellavine-ivra-Korean.iso") << "cut at 255, the end is no longer .iso";
}

class KoPatch : public ::testing::Test {
protected:
    pi_test::ScratchDir scratch;
    // Copied when the fixture is built, before make_images changes the global settings.
    PCSettings saved = g_pc_settings;
    std::string source, target, patch;

    // The user's image (Japanese Rev 1), the Korean image made from it and
    // the patch between them. `extra` bytes of data make a bigger image.
    void make_images(size_t extra = 0) {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        std::mt19937 random(11);
        std::string data(64 * 1024 + extra, '\0');
        for (char& c : data) c = static_cast<char>(random());
        pi_test::write_text("data.bin", data);
        fs::create_directories("rom");
        ASSERT_EQ(pi_test::run_tool("make_disc.py", {"rom/source.iso", "--id", "VPLJ77", "--file", "data.bin=data.bin"}),
                  0);
        source = pi_test::read_text("rom/source.iso");
        // Byte 7 of the disc header is the revision, and the installer accepts only 1 here. The
        // image is written back so that xdelta3 reads the same bytes as `source` holds.
        source[7] = 1;
        pi_test::write_text("rom/source.iso", source);
        target = source;
        // XOR with a nonzero value changes each byte it touches, and the length stays the same.
        // Starting at 0x3000 leaves the header alone. The first change is at 12288 and the next at
        // 16387, so the first 16384-byte window has just one.
        for (size_t at = 0x3000; at < target.size(); at += 4099) target[at] = static_cast<char>(target[at] ^ 0x5A);
        pi_test::write_text("target.iso", target);
        // Small windows split the patch into many steps, each with its own checksum. The bare
        // patch test relies on those checksums, and the cancel test on the many steps.
        const auto r = pi_test::run_command("xdelta3 -e -f -S none -W 16384 -s rom/source.iso target.iso ko.xdelta");
        ASSERT_EQ(r.status, 0) << r.output;
        patch = pi_test::read_text("ko.xdelta");
        // The setting holds the full path of the image itself, not of its folder.
        snprintf(g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "%s/rom/source.iso", scratch.path().c_str());
        g_pc_settings.korean = 0;
        g_pc_settings.ko_image[0] = 0;
        fs::create_directories("patch");
    }
    // The patch folder holds only a zip of the patch and this manifest.
    void put_zip(const std::string& manifest, bool with_patch = true) {
        // Clears whatever an earlier case left, since a bare patch there would win over the zip.
        // Give a manifest, a patch or both: with neither, zip has nothing to pack and the
        // assertion fails.
        fs::remove_all("patch");
        fs::create_directories("patch/in");
        if (with_patch) fs::copy_file("ko.xdelta", "patch/in/ko.xdelta");
        if (!manifest.empty()) pi_test::write_text("patch/in/manifest.json", manifest);
        // Zipping from inside the folder stores the names without a path.
        const auto r = pi_test::run_command("cd patch/in && zip -q ../ko.zip *");
        ASSERT_EQ(r.status, 0) << r.output;
        fs::remove_all("patch/in");
    }
    // The strings go into the JSON unescaped, so a name must hold no quote or backslash.
    std::string manifest(const std::string& patch_sha, const std::string& target_sha, size_t bytes,
                         const std::string& name) {
        return "{\"version\": \"0.9.2\", \"patch_sha256\": \"" + patch_sha + "\", \"target_sha256\": \"" + target_sha +
               "\", \"target_bytes\": " + std::to_string(bytes) + ", \"target_filename\": \"" + name + "\"}";
    }
    // Call make_images first, because the hashes and size come from `patch` and `target` as they
    // are now. The default name has a folder in it, so the tests that look for korean/a.iso also
    // check that it is stripped.
    std::string good_manifest(const std::string& name = "../a.iso") {
        return manifest(sha256_of(patch), sha256_of(target), target.size(), name);
    }
    // Starts the installer and collects it as the popup does.
    s32 run() {
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(pc_ko_patch_start());
        // Waits about 30 seconds at most (6000 times 5 ms). After that the state returned is still
        // 1, so a stuck worker fails the test instead of hanging it.
        for (int i = 0; i < 6000 && pc_ko_patch_state() == 1; i++) {
            pc_ko_patch_poll();
            usleep(5000);
        }
        pc_ko_patch_poll();
        return pc_ko_patch_state();
    }
    bool any_part_file() {
        // directory_iterator throws on a missing folder, and some failures come before the folder
        // is made.
        if (!fs::exists("korean")) return false;
        for (const auto& e : fs::directory_iterator("korean"))
            if (e.path().extension() == ".part") return true;
        return false;
    }
    void TearDown() override {
        // The worker has to end before the settings are restored and the scratch folder goes away.
        // The settings come last, so that changes made by the final poll are undone too.
        pc_ko_patch_cancel();
        for (int i = 0; i < 6000 && pc_ko_patch_state() == 1; i++) {
            pc_ko_patch_poll();
            usleep(5000);
        }
        pc_ko_patch_poll();
        pc_ko_patch_reset();
        g_pc_settings = saved;
    }
};

TEST_F(KoPatch, AZipWithItsManifestMakesTheKoreanDiscAndPointsTheSettingsAtIt) {
    make_images();
    put_zip(good_manifest());
    ASSERT_EQ(run(), 2) << pc_ko_patch_message() << " " << pc_ko_patch_detail();
    EXPECT_STREQ(pc_ko_patch_message(), "The Korean patch is installed.");
    EXPECT_STREQ(pc_ko_patch_detail(), "Restart the game to play in Korean.");
    EXPECT_EQ(pi_test::read_text("korean/a.iso"), target);
    EXPECT_EQ(g_pc_settings.korean, 1);
    EXPECT_STREQ(g_pc_settings.ko_image, "korean/a.iso");
    EXPECT_TRUE(pc_ko_patch_installed());
    EXPECT_NE(pi_test::read_text("settings.ini").find("ko_image = korean/a.iso"), std::string::npos);
    EXPECT_FALSE(any_part_file());
    // Progress counts in thousandths, so 1000 is complete.
    EXPECT_EQ(pc_ko_patch_progress(), 1000);
    // While the game runs from that image, the same version is refused.
    g_disc_open = 1;
    g_disc_korean = 1;
    EXPECT_EQ(run(), 3);
    // Teardown does not restore these two globals, so they are cleared here before later tests can
    // see them.
    g_disc_open = 0;
    g_disc_korean = 0;
    EXPECT_STREQ(pc_ko_patch_message(), "This version is already installed");
    // Running from the original, it is made again over the old file.
    pi_test::write_text("korean/a.iso", "earlier");
    // Started again straight from state 3, with no reset between.
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(pi_test::read_text("korean/a.iso"), target);
}

TEST_F(KoPatch, FailuresKeepTheEarlierDiscAndTheSettings) {
    make_images();
    fs::create_directories("korean");
    pi_test::write_text("korean/a.iso", "earlier");
    // As long as a real SHA-256 and made of hex digits, so it fails by comparison and not by its
    // form.
    const std::string wrong(64, 'b');
    struct Case {
        std::string manifest;
        bool with_patch;
        const char* message;
        const char* detail;
    } cases[] = {
        {manifest(wrong, sha256_of(target), target.size(), "a.iso"), true, "The patch file is damaged",
         "(it differs from its manifest)"},
        {manifest(sha256_of(patch), wrong, target.size(), "a.iso"), true, "The new disc does not match the patch",
         "Is your disc the Japanese Rev 1?"},
        {manifest(sha256_of(patch), sha256_of(target), target.size() + 1, "a.iso"), true, "The patch file is damaged",
         "(its size differs from the manifest)"},
        {good_manifest(), false, "The zip holds no .xdelta patch", "(or it is damaged)"},
    };
    for (const Case& c : cases) {
        put_zip(c.manifest, c.with_patch);
        EXPECT_EQ(run(), 3) << c.message;
        EXPECT_STREQ(pc_ko_patch_message(), c.message);
        EXPECT_STREQ(pc_ko_patch_detail(), c.detail);
        // The old disc must survive even when the mismatch shows only in the finished output, as
        // with the wrong target hash.
        EXPECT_EQ(pi_test::read_text("korean/a.iso"), "earlier") << c.message;
        EXPECT_FALSE(any_part_file()) << c.message;
        EXPECT_EQ(g_pc_settings.korean, 0);
        EXPECT_STREQ(g_pc_settings.ko_image, "");
        // Clears the message and state, so the next case cannot pass on leftovers.
        pc_ko_patch_reset();
    }
    // Something that is not a VCDIFF patch at all.
    fs::remove_all("patch");
    fs::create_directories("patch");
    pi_test::write_text("patch/ko.xdelta", "PK not a patch");
    EXPECT_EQ(run(), 3);
    EXPECT_STREQ(pc_ko_patch_message(), "This is not the Korean patch");
}

TEST_F(KoPatch, ABareUnknownPatchIsCheckedByItsWindowChecksums) {
    // This manifest's hash is wrong on purpose: had the zip been chosen, the run would end in 3.
    // The upper-case extension below checks that case is ignored.
    make_images();
    // The bare patch wins over a zip beside it.
    put_zip(manifest(std::string(64, 'c'), "", 0, "z.iso"));
    fs::copy_file("ko.xdelta", "patch/ko.XDELTA");
    testing::internal::CaptureStdout();
    ASSERT_EQ(run(), 2) << pc_ko_patch_message();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("[KO-PATCH] ko.XDELTA: no manifest, relying on the patch's own checksums"), std::string::npos)
        << log;
    EXPECT_EQ(pi_test::read_text("korean/Pellavine-ivra-Korean.iso"), target);
    EXPECT_STREQ(g_pc_settings.ko_image, "korean/Pellavine-ivra-Korean.iso");

    // Another image under the same name: a copied window's checksum differs.
    pc_ko_patch_reset();
    g_pc_settings.korean = 0;
    std::string other = source;
    // 0x3001 lies just after the first patched byte, in a stretch the patch copies from the
    // source. The header is untouched, so the image check passes and only the window checksum can
    // notice.
    other[0x3001] = static_cast<char>(other[0x3001] ^ 1);
    pi_test::write_text("rom/source.iso", other);
    EXPECT_EQ(run(), 3);
    EXPECT_STREQ(pc_ko_patch_message(), "Your disc image is not the one");
    EXPECT_STREQ(pc_ko_patch_detail(), "the patch is for (Japanese Rev 1)");
    EXPECT_EQ(pi_test::read_text("korean/Pellavine-ivra-Korean.iso"), target);
    EXPECT_FALSE(any_part_file());
}

TEST_F(KoPatch, TheImageIsCheckedBeforeAnyThreadStarts) {
    make_images();
    put_zip(good_manifest());
    struct Case {
        size_t at;
        char value;
    } cases[] = {{7, 0}, {7, 2}, {3, 'E'}};
    for (const Case& c : cases) {
        std::string image = source;
        image[c.at] = c.value;
        pi_test::write_text("rom/source.iso", image);
        // Start returns true even when the check fails; the failure shows in the state.
        ASSERT_TRUE(pc_ko_patch_start());
        // Failed at once, not on a worker.
        EXPECT_EQ(pc_ko_patch_state(), 3) << c.at;
        EXPECT_STREQ(pc_ko_patch_message(), "The patch needs Pellavine Ivra");
        EXPECT_STREQ(pc_ko_patch_detail(), "Japan, Rev 1 (VPLJ77)");
        pc_ko_patch_reset();
    }
    EXPECT_FALSE(fs::exists("korean"));
    // No image at all.
    fs::remove("rom/source.iso");
    // Removed as well, so that no disc image is left in the scratch folder.
    fs::remove("target.iso");
    snprintf(g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "%s/nothing", scratch.path().c_str());
    ASSERT_TRUE(pc_ko_patch_start());
    EXPECT_EQ(pc_ko_patch_state(), 3);
    EXPECT_STREQ(pc_ko_patch_message(), "Your original disc image was not found");
}

TEST_F(KoPatch, CancellingWhilePatchingLeavesNoPartFile) {
    // 24 MiB more is 1536 further windows, which leaves time to cancel midway.
    make_images(24 << 20);
    put_zip(good_manifest());
    ASSERT_TRUE(pc_ko_patch_start());
    bool seen = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // No poll or sleep here: progress has to advance by itself, and the cancel should follow the
    // first sign of it.
    while (pc_ko_patch_state() == 1 && std::chrono::steady_clock::now() < deadline) {
        if (pc_ko_patch_progress() > 0) {
            seen = true;
            EXPECT_STREQ(pc_ko_patch_message(), "Patching your disc image...");
            pc_ko_patch_cancel();
            break;
        }
    }
    // Without this, an install that finished too early would not be told apart from a cancel that
    // failed.
    EXPECT_TRUE(seen) << "the patch was applied before it could be cancelled";
    // Cancelling is only a request, so the worker still has to be waited for.
    for (int i = 0; i < 6000 && pc_ko_patch_state() == 1; i++) {
        pc_ko_patch_poll();
        usleep(5000);
    }
    pc_ko_patch_poll();
    EXPECT_EQ(pc_ko_patch_state(), 3);
    EXPECT_STREQ(pc_ko_patch_message(), "Cancelled");
    EXPECT_FALSE(any_part_file());
    EXPECT_FALSE(fs::exists("korean/a.iso"));
}

TEST_F(KoPatch, AFolderThatCannotBeWrittenEndsWithoutASetting) {
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    make_images();
    put_zip(good_manifest());
    fs::create_directories("korean");
    fs::permissions("korean", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(run(), 3);
    // Restored before the checks so the scratch folder can be deleted. The run above uses EXPECT,
    // so this line is reached even if it fails.
    fs::permissions("korean", fs::perms::owner_all);
    EXPECT_STREQ(pc_ko_patch_message(), "Could not write the new disc");
    EXPECT_STREQ(pc_ko_patch_detail(), "in the korean folder");
    EXPECT_EQ(g_pc_settings.korean, 0);
}

TEST_F(KoPatch, NoPatchFileSaysWhereToPutIt) {
    fs::create_directories("patch");
    const char* display = getenv("DISPLAY");
    // Copied because the pointer from getenv may not stay valid once the environment changes. With
    // both variables unset, no window can be opened on the desktop of whoever runs the test.
    const std::string saved_display = display ? display : "";
    unsetenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    const std::string saved_wayland = wayland ? wayland : "";
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_TRUE(pc_ko_patch_start());
    EXPECT_EQ(pc_ko_patch_state(), 3);
    EXPECT_STREQ(pc_ko_patch_message(), "No patch file in the patch folder");
    EXPECT_STREQ(pc_ko_patch_detail(), "Put the downloaded zip there");
    // Put back only if it was set before, so an unset variable does not turn into an empty one.
    if (display) setenv("DISPLAY", saved_display.c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", saved_wayland.c_str(), 1);
}

}  // namespace
