/*
 * Loads and saves settings.ini as a real file and checks three things against each other: the
 * global record g_pc_settings, the text on disk and the messages printed. The fixture resets the
 * record around each test, and tests that loop over rows reset it again for each row, because a
 * load changes the record in place and keeps what the file does not name. Text goes in through
 * load_text, which also collects the output. The later tests make the file system itself get in
 * the way, with a pipe, a folder in the file's place and a writer killed while saving.
 */
#include "pc_main.h"
#include "pc_settings.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using pi_test::read_text;
using pi_test::ScratchDir;
using pi_test::write_text;

namespace {

// The record as the program starts with it.
const PCSettings kDefaults = g_pc_settings;

// Compared byte for byte with what a first start writes, and the base text of the round trip
// below. A change to a key, a default, a comment or the order in the writer has to be made here
// too. Empty values keep the blank after the equals sign.
const char* const kDefaultFile =
    "[Graphics]\n"
    "# Window size (ignored in fullscreen)\n"
    "window_width = 640\n"
    "window_height = 480\n"
    "\n"
    "# 0 = windowed, 1 = fullscreen, 2 = borderless fullscreen\n"
    "fullscreen = 0\n"
    "\n"
    "# Vertical sync: 0 = off, 1 = on\n"
    "vsync = 0\n"
    "\n"
    "# Anti-aliasing samples: 0 = off, 2, 4, or 8\n"
    "msaa = 4\n"
    "\n"
    "# Graphics API: 0 = OpenGL, 1 = Vulkan, 2 = Direct3D 12 (Windows); OpenGL when it cannot be used\n"
    "renderer = 0\n"
    "# GX shader: 1 = one made for each way the game draws (less work for the GPU), 0 = one for all\n"
    "specialized_shaders = 1\n"
    "\n"
    "[Enhancements]\n"
    "# Load HD textures: 0 = while playing (on a thread), 1 = all at startup\n"
    "preload_textures = 0\n"
    "\n"
    "# Use the HD texture pack installed with Settings > HD textures: 0 = no, 1 = yes\n"
    "hd_textures = 1\n"
    "# HD texture size: 0 = as in the pack, 1 = half (less memory)\n"
    "hd_quality = 0\n"
    "\n"
    "[Interface]\n"
    "# Language of the pause and settings menus: 0 = automatic, 1 = Korean, 2 = English\n"
    "ui_language = 0\n"
    "# Size of the menus in percent (50-300), 0 = automatic\n"
    "ui_scale = 0\n"
    "\n"
    "[Multiplayer]\n"
    "# UDP port a room you host listens on (1024-65535); open or forward it for players from outside\n"
    "mp_port = 47070\n"
    "# The name other players see; empty = your player's name\n"
    "mp_name = \n"
    "\n"
    "[Gameplay]\n"
    "# Save by itself: between scenes, every minute outside and on quitting: 0 = no, 1 = yes\n"
    "autosave = 1\n"
    "# How often outside, in minutes (1-60)\n"
    "autosave_every = 1\n"
    "# Mr. Grumbolt comes when the game was turned off without saving: 0 = no, 1 = yes\n"
    "grumbolt = 0\n"
    "\n"
    "# Kestro emulator aspect ratio: 0 = stretch to fullscreen, 1 = 4:3 pillarbox\n"
    "kestro_aspect = 1\n"
    "\n"
    "# Map of the town in the bottom left corner outside: 0 = off, 1 = on\n"
    "minimap = 1\n"
    "\n"
    "# Outside, walk on into the next acre with the camera following, with no stop at its edge:\n"
    "# 0 = no (as on the Vantor), 1 = yes\n"
    "seamless_blocks = 1\n"
    "\n"
    "[Audio]\n"
    "# Master output volume as a percentage (0-100)\n"
    "master_volume = 100\n"
    "\n"
    "[Input]\n"
    "# Typing in name and letter fields: 0 = built-in Hangul input (dubeolsik on the keys,\n"
    "# Hangul/English with the Hangul key, right Alt or Shift+Space), 1 = the system's input method\n"
    "text_input = 0\n"
    "\n"
    "# Touch screens: 0 = off, 1 = a Vantor pad drawn over the game, 2 = full touch (tap where to\n"
    "# walk, hold to run, tap villagers and things to use them, icons for the pockets and the map)\n"
    "touch_controls = 0\n"
    "# Android, full touch: 0 = turn with the phone (held upright: the portrait layout),\n"
    "# 1 = always landscape, 2 = always upright. On a PC a window taller than wide is upright\n"
    "touch_orientation = 0\n"
    "# The pad's pieces moved or resized in Settings > Edit pad layout (name=x,y,size; x and y as\n"
    "# fractions of the window); empty = where the game puts them\n"
    "touch_layout = \n"
    "\n"
    "[Paths]\n"
    "# Folder with the disc image (.iso/.ciso/.vntm), or the image file itself.\n"
    "# Empty = the rom folder next to the game. The pause menu's Disc tab only shows it.\n"
    "rom_dir = \n"
    "# A FAT12/16 image file (mkfs.fat) that is the SD card in slot B, for photos and towns;\n"
    "# made read-only, the card is write-protected. Empty = no SD card\n"
    "sd_card_image = \n"
    "\n"
    "[Korean]\n"
    "# Run the Korean disc made with Settings > Disc > Korean patch: 0 = no (the disc above),\n"
    "# 1 = yes\n"
    "korean = 0\n"
    "# Where that disc is (written by the game)\n"
    "ko_image = \n"
    "\n"
    "[Update]\n"
    "# Look for a new version when the game starts: 0 = no, 1 = yes\n"
    "auto_update = 1\n"
    "# A version not to ask about again (\"Skip this version\")\n"
    "update_skip = \n"
    "# Where releases come from (host/owner); addresses on other hosts are refused\n"
    "update_repo = github.com/pellavine-ivra\n"
    "# A release feed address in place of the one above (empty = none; http only on 127.0.0.1)\n"
    "update_feed = \n"
    "# The public key (hex) that must have signed a release's checksum list\n"
    "update_key = 76a11e1db8ea12713913f0002103ec76b34ad39f7e740a4d9e299b58d7f98d7d\n";

// Replaces the first match. When there is none the test is marked failed but goes on with the text
// unchanged, since replacing at npos would throw.
std::string replace_line(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Loads a settings.ini with the given text and returns what was printed:
// the warnings (standard error) before the log lines (standard output).
std::string load_text(const std::string& text) {
    write_text("settings.ini", text);
    // GoogleTest allows one open capture for each stream, so a caller must have collected its own
    // before calling load_text.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pc_settings_load();
    // Standard error is collected first so that a warning, if there is one, is the first line of
    // the result. NumbersAreTakenOnlyInsideTheirRange relies on that.
    const std::string err = testing::internal::GetCapturedStderr();
    return err + testing::internal::GetCapturedStdout();
}

// GoogleTest builds a new fixture object for each test, so dir_ is made anew each time. The record
// is global to the process and has to be put back by hand.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override { g_pc_settings = kDefaults; }
    // Restored here as well, so that other tests in the same program do not start from values
    // changed in this one.
    void TearDown() override { g_pc_settings = kDefaults; }
    ScratchDir dir_;
};

TEST_F(SettingsTest, MissingFileIsWrittenWithTheDefaults) {
    testing::internal::CaptureStdout();
    // With no file there, the load itself saves one, which is why the "Saved" line comes before
    // "Created".
    pc_settings_load();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[Settings] Saved settings.ini\n[Settings] Created default settings.ini\n");
    EXPECT_EQ(read_text("settings.ini"), kDefaultFile);
    // Compares the whole record, including the bytes behind the end of its text fields, so
    // creating the file must not touch it.
    EXPECT_EQ(memcmp(&g_pc_settings, &kDefaults, sizeof kDefaults), 0);
}

TEST_F(SettingsTest, LoadReportsWhatItRead) {
    std::string out = load_text("window_width = 800\nwindow_height = 600\nmsaa = 8\npreload_textures = 2\n");
    // The summary shows the values as stored, not as written in the file: preload_textures = 2 is
    // reported as 1.
    EXPECT_EQ(out, "[Settings] Loaded settings.ini: 800x600 fullscreen=0 vsync=0 msaa=8 preload_textures=1\n");
}

// The values are valid and differ from the defaults. A key that the loader ignored, or the saver
// wrote from the wrong field, would therefore come back different and break the final comparison.
TEST_F(SettingsTest, FileWithEveryValueChangedRoundTripsByteForByte) {
    std::string text = kDefaultFile;
    // A new setting needs a row here, and the left side must match its line in kDefaultFile
    // exactly.
    const std::pair<const char*, const char*> changes[] = {
        {"window_width = 640", "window_width = 1920"},
        {"window_height = 480", "window_height = 1080"},
        {"fullscreen = 0", "fullscreen = 2"},
        {"vsync = 0", "vsync = 1"},
        {"msaa = 4", "msaa = 8"},
        {"renderer = 0", "renderer = 1"},
        {"specialized_shaders = 1", "specialized_shaders = 0"},
        {"preload_textures = 0", "preload_textures = 1"},
        {"hd_textures = 1", "hd_textures = 0"},
        {"hd_quality = 0", "hd_quality = 1"},
        {"ui_language = 0", "ui_language = 2"},
        {"ui_scale = 0", "ui_scale = 150"},
        {"mp_port = 47070", "mp_port = 50000"},
        {"mp_name = ", "mp_name = 한글 이름"},
        {"autosave = 1", "autosave = 0"},
        {"autosave_every = 1", "autosave_every = 30"},
        {"grumbolt = 0", "grumbolt = 1"},
        {"kestro_aspect = 1", "kestro_aspect = 0"},
        {"minimap = 1", "minimap = 0"},
        {"seamless_blocks = 1", "seamless_blocks = 0"},
        {"master_volume = 100", "master_volume = 35"},
        {"text_input = 0", "text_input = 1"},
        {"touch_controls = 0", "touch_controls = 2"},
        {"touch_orientation = 0", "touch_orientation = 1"},
        {"touch_layout = ", "touch_layout = stick=0.1,0.8,1.2;a=0.9,0.8,1"},
        {"rom_dir = ", "rom_dir = /home/user/게임/rom dir"},
        {"korean = 0", "korean = 1"},
        {"ko_image = ", "ko_image = /home/user/ko.iso"},
        {"auto_update = 1", "auto_update = 0"},
        {"update_skip = ", "update_skip = v1.2.3"},
        {"update_repo = github.com/pellavine-ivra", "update_repo = example.org/someone"},
        {"update_feed = ", "update_feed = http://127.0.0.1:8000/feed.json"},
        {"update_key = 76a11e1db8ea12713913f0002103ec76b34ad39f7e740a4d9e299b58d7f98d7d",
         "update_key = 0000000000000000000000000000000000000000000000000000000000000001"},
    };
    // The added line end ties the match to the end of the value: "mp_name = \n" is found only
    // while the name is empty.
    for (const auto& [from, to] : changes) text = replace_line(text, std::string(from) + "\n", std::string(to) + "\n");
    load_text(text);
    // The file and the record have opposite senses here: grumbolt = 1 in the text is stored as
    // disable_grumbolt = 0.
    EXPECT_EQ(g_pc_settings.disable_grumbolt, 0);
    // Blanks and Hangul inside a path survive; blanks are trimmed only at the ends of a value.
    EXPECT_STREQ(g_pc_settings.rom_dir, "/home/user/게임/rom dir");
    pc_settings_save();
    EXPECT_EQ(read_text("settings.ini"), text);
}

struct NumberCase {
    const char* line;
    // A pointer to member lets one loop check different fields of the global record; it can name
    // s32 fields only.
    s32 PCSettings::*field;
    // What the field holds after the load, which for a refused value is the default.
    s32 expected;
    const char* warning = nullptr;  // what a value that cannot be used says
};

// A number out of range is refused, not moved to the nearest limit: mp_port = 65536 leaves 47070,
// not 65535. Several rows come in pairs at a limit, such as window_width 16384, which is taken,
// and 16385, which is not.
TEST_F(SettingsTest, NumbersAreTakenOnlyInsideTheirRange) {
    // Some rows show special cases. The old key autosave_minutes sets autosave_every for 7 but
    // leaves it at 1 for 5. preload_textures = 2 is stored as 1, while 3 is refused. For grumbolt
    // = 2 the warning says "keeping 0" although the field holds 1, because the message speaks in
    // the file's terms and the field is the inverse.
    const NumberCase cases[] = {
        {"msaa = 3", &PCSettings::msaa, 4, "[Settings] msaa = 3 cannot be used; keeping 4\n"},
        {"msaa = 0", &PCSettings::msaa, 0},
        {"msaa = 8", &PCSettings::msaa, 8},
        {"msaa = 16", &PCSettings::msaa, 4, "[Settings] msaa = 16 cannot be used; keeping 4\n"},
        {"window_width = 320", &PCSettings::window_width, 640, "[Settings] window_width = 320 cannot be used; keeping 640\n"},
        {"window_width = 5000", &PCSettings::window_width, 5000},
        {"window_width = 99999999999999999999", &PCSettings::window_width, 640},
        {"window_width = 16384", &PCSettings::window_width, 16384},
        {"window_width = 16385", &PCSettings::window_width, 640},
        {"window_height = 100000", &PCSettings::window_height, 480},
        {"window_height = 479", &PCSettings::window_height, 480},
        {"window_height = 480", &PCSettings::window_height, 480},
        {"vsync=1", &PCSettings::vsync, 1},
        {"   vsync=1   ", &PCSettings::vsync, 1},
        // A number to its end, blanks after it allowed; anything else is refused.
        {"\tvsync = 1abc", &PCSettings::vsync, 0, "[Settings] vsync = 1abc cannot be used; keeping 0\n"},
        {"vsync = 1 \t", &PCSettings::vsync, 1},
        {"renderer = 1junk", &PCSettings::renderer, 0, "[Settings] renderer = 1junk cannot be used; keeping 0\n"},
        {"window_width = 800px", &PCSettings::window_width, 640,
         "[Settings] window_width = 800px cannot be used; keeping 640\n"},
        {"fullscreen = 1e308", &PCSettings::fullscreen, 0,
         "[Settings] fullscreen = 1e308 cannot be used; keeping 0\n"},
        {"master_volume = 50%", &PCSettings::master_volume, 100,
         "[Settings] master_volume = 50% cannot be used; keeping 100\n"},
        {"specialized_shaders = 0x7fffffff", &PCSettings::specialized_shaders, 1,
         "[Settings] specialized_shaders = 0x7fffffff cannot be used; keeping 1\n"},
        {"msaa = 2 2", &PCSettings::msaa, 4, "[Settings] msaa = 2 2 cannot be used; keeping 4\n"},
        {"vsync = +", &PCSettings::vsync, 0, "[Settings] vsync = + cannot be used; keeping 0\n"},
        {"vsync =", &PCSettings::vsync, 0, "[Settings] vsync =  cannot be used; keeping 0\n"},
        {"autosave_minutes = 7min", &PCSettings::autosave_every, 1},
        // Control bytes of a value are shown escaped, never sent to the terminal.
        {"mp_port = \x1b[31mred", &PCSettings::mp_port, 47070,
         "[Settings] mp_port = \\x1B[31mred cannot be used; keeping 47070\n"},
        {"vsync = 2", &PCSettings::vsync, 0, "[Settings] vsync = 2 cannot be used; keeping 0\n"},
        {"vsync = -1", &PCSettings::vsync, 0},
        {"fullscreen = +2", &PCSettings::fullscreen, 2},
        {"fullscreen = 3", &PCSettings::fullscreen, 0},
        {"renderer = 2", &PCSettings::renderer, 2},
        {"touch_controls = 2", &PCSettings::touch_controls, 2},
        {"touch_orientation = 2", &PCSettings::touch_orientation, 2},
        {"ui_language = 2", &PCSettings::ui_language, 2},
        {"master_volume = 101", &PCSettings::master_volume, 100},
        {"master_volume = 0", &PCSettings::master_volume, 0},
        {"master_volume = abc", &PCSettings::master_volume, 100,
         "[Settings] master_volume = abc cannot be used; keeping 100\n"},
        {"vsync = on", &PCSettings::vsync, 0, "[Settings] vsync = on cannot be used; keeping 0\n"},
        {"renderer = vulkan", &PCSettings::renderer, 0, "[Settings] renderer = vulkan cannot be used; keeping 0\n"},
        {"msaa = x", &PCSettings::msaa, 4, "[Settings] msaa = x cannot be used; keeping 4\n"},
        {"mp_port = 1023", &PCSettings::mp_port, 47070},
        {"mp_port = 65535", &PCSettings::mp_port, 65535},
        {"mp_port = 65536", &PCSettings::mp_port, 47070},
        {"autosave_every = 0", &PCSettings::autosave_every, 1},
        {"autosave_every = 60", &PCSettings::autosave_every, 60},
        {"autosave_every = 61", &PCSettings::autosave_every, 1},
        {"autosave_minutes = 5", &PCSettings::autosave_every, 1},
        {"autosave_minutes = 7", &PCSettings::autosave_every, 7},
        {"autosave_minutes = 61", &PCSettings::autosave_every, 1},
        {"preload_textures = 2", &PCSettings::preload_textures, 1},
        {"preload_textures = 3", &PCSettings::preload_textures, 0,
         "[Settings] preload_textures = 3 cannot be used; keeping 0\n"},
        {"grumbolt = 1", &PCSettings::disable_grumbolt, 0},
        {"grumbolt = 0", &PCSettings::disable_grumbolt, 1},
        {"grumbolt = 2", &PCSettings::disable_grumbolt, 1, "[Settings] grumbolt = 2 cannot be used; keeping 0\n"},
        {"ui_scale = 49", &PCSettings::ui_scale, 0},
        {"ui_scale = 50", &PCSettings::ui_scale, 50},
        {"ui_scale = 300", &PCSettings::ui_scale, 300},
        {"ui_scale = 301", &PCSettings::ui_scale, 0, "[Settings] ui_scale = 301 cannot be used; keeping 0\n"},
        {"korean = 1", &PCSettings::korean, 1},
        {"hd_quality = 1", &PCSettings::hd_quality, 1},
        {"specialized_shaders = 0", &PCSettings::specialized_shaders, 0},
        // Lines that are not settings.
        {"# vsync = 1", &PCSettings::vsync, 0},
        {"; vsync = 1", &PCSettings::vsync, 0},
        {"[vsync = 1]", &PCSettings::vsync, 0},
        {"vsync 1", &PCSettings::vsync, 0},
        {"VSYNC = 1", &PCSettings::vsync, 0},
        {"= 1", &PCSettings::vsync, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.line);
        // A refused value keeps what the record holds at that moment. Without this reset the row
        // msaa = 16 would keep the 8 of the row before it, not the 4 it expects.
        g_pc_settings = kDefaults;
        const std::string out = load_text(std::string("[Graphics]\n") + c.line + "\n");
        EXPECT_EQ(g_pc_settings.*c.field, c.expected);
        // Takes the text up to and including the first line end. When nothing was printed, find
        // gives npos, npos + 1 wraps to 0, and the empty string fails the comparison.
        if (c.warning) EXPECT_EQ(out.substr(0, out.find('\n') + 1), c.warning) << out;
        else if (c.expected != kDefaults.*c.field) {
            // Reached when a row gives no warning text and expects a changed field, which means
            // the value was taken. Rows that expect the default without a text check the field
            // alone.
            EXPECT_EQ(out.find("cannot be used"), std::string::npos) << "a value taken is no warning: " << out;
        }
    }
}

TEST_F(SettingsTest, DisableGrumboltOnlyEverTurnsItOn) {
    // The default is 1 already, so without this start at 0 the last check would hold even if the
    // key were ignored.
    g_pc_settings.disable_grumbolt = 0;
    load_text("disable_grumbolt = 0\n");
    EXPECT_EQ(g_pc_settings.disable_grumbolt, 0);
    load_text("disable_grumbolt = 1\n");
    EXPECT_EQ(g_pc_settings.disable_grumbolt, 1);
}

TEST_F(SettingsTest, OldKeysAreReadButWrittenUnderTheirNewNames) {
    load_text("autosave_minutes = 7\ndisable_grumbolt = 1\n");
    pc_settings_save();
    std::string text = read_text("settings.ini");
    // The line end in front ties the match to the start of a line. For grumbolt below it also
    // keeps "disable_grumbolt = 0" from passing as the new key.
    EXPECT_NE(text.find("\nautosave_every = 7\n"), std::string::npos);
    EXPECT_EQ(text.find("autosave_minutes"), std::string::npos);
    EXPECT_EQ(text.find("disable_grumbolt"), std::string::npos);
    // disable_grumbolt = 1 comes out as its inverse, grumbolt = 0.
    EXPECT_NE(text.find("\ngrumbolt = 0\n"), std::string::npos);
}

// msaa is taken even under [Audio], and an unknown section does not hide the keys after it. Of two
// lines with the same key the second counts: 2 then 8 gives 8, 10 then 11 gives 11.
TEST_F(SettingsTest, LaterLinesWinAndSectionsDoNotMatter) {
    load_text("[Audio]\nmsaa = 2\n[Graphics]\nmsaa = 8\n[Whatever]\nmaster_volume = 10\nmaster_volume = 11\n");
    EXPECT_EQ(g_pc_settings.msaa, 8);
    EXPECT_EQ(g_pc_settings.master_volume, 11);
}

// Text too long for its field is cut, not refused: 31 characters for mp_name and update_skip,
// 1,023 for the two paths, 767 for touch_layout. A value ends at a carriage return, and a further
// equals sign belongs to it. Blanks are trimmed after the cut: 30 digits, a blank and a tab are
// cut to 31 characters, then the blank left at the end goes too.
TEST_F(SettingsTest, TextValues) {
    const struct {
        std::string line;
        // Points into the global record. Assigning kDefaults changes the contents but not the
        // address, so the rows stay valid through the loop.
        char* field;
        std::string expected;
    } rows[] = {
        {"mp_name =", g_pc_settings.mp_name, ""},
        {"mp_name =   ", g_pc_settings.mp_name, ""},
        {"mp_name = Kim", g_pc_settings.mp_name, "Kim"},
        {"mp_name = a = b", g_pc_settings.mp_name, "a = b"},
        {"mp_name = 0123456789012345678901234567890123456789", g_pc_settings.mp_name,
         "0123456789012345678901234567890"},
        {"update_skip = v9.9.9-long-suffix-that-goes-on-and-on", g_pc_settings.update_skip,
         "v9.9.9-long-suffix-that-goes-on"},
        {"rom_dir =  /games/rom \r", g_pc_settings.rom_dir, "/games/rom"},
        {"ko_image = ko.iso\rvsync = 1", g_pc_settings.ko_image, "ko.iso"},
        {"mp_name = 012345678901234567890123456789 \tcut", g_pc_settings.mp_name, "012345678901234567890123456789"},
        {"rom_dir = " + std::string(1100, 'r'), g_pc_settings.rom_dir, std::string(1023, 'r')},
        {"ko_image = " + std::string(1100, 'k'), g_pc_settings.ko_image, std::string(1023, 'k')},
        {"touch_layout = " + std::string(800, 't'), g_pc_settings.touch_layout, std::string(767, 't')},
    };
    for (const auto& r : rows) {
        // Some lines run past 1,000 characters, so the trace shows just their beginning.
        SCOPED_TRACE(r.line.substr(0, 40));
        g_pc_settings = kDefaults;
        load_text(r.line + "\n");
        EXPECT_EQ(std::string(r.field), r.expected);
    }
}

TEST_F(SettingsTest, TextWithALineBreakIsWrittenAsOneLine) {
    // Whatever follows a line break in a text value must not come back as
    // settings of its own.
    const struct {
        char* field;
        // Has to be taken from the array in the table, since field is a plain pointer whose sizeof
        // would be that of the pointer.
        size_t size;
        const char* value;
        // The part before the first line feed or carriage return, which is empty when the value
        // starts with one.
        const char* kept;
    } rows[] = {
        {g_pc_settings.update_skip, sizeof g_pc_settings.update_skip, "v2\nkorean = 1", "v2"},
        {g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "/games\r\nmsaa = 0", "/games"},
        {g_pc_settings.ko_image, sizeof g_pc_settings.ko_image, "ko.iso\rvsync = 1", "ko.iso"},
        {g_pc_settings.mp_name, sizeof g_pc_settings.mp_name, "\nmaster_volume = 5", ""},
        {g_pc_settings.touch_layout, sizeof g_pc_settings.touch_layout, "a=1,2,3\n[Gamepad]\nmp_port = 2000",
         "a=1,2,3"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        g_pc_settings = kDefaults;
        // Written straight into the record, because the loader would already have ended the value
        // at the line break and the saver would never see one.
        snprintf(r.field, r.size, "%s", r.value);
        // Keeps the saver's log line out of the test output. The capture has to be closed before
        // load_text opens its own.
        testing::internal::CaptureStdout();
        pc_settings_save();
        testing::internal::GetCapturedStdout();
        // Clears the long value again, so that what is checked below can only have come from the
        // file.
        g_pc_settings = kDefaults;
        load_text(read_text("settings.ini"));
        EXPECT_EQ(std::string(r.field), r.kept);
        // These five are the settings hidden behind the line breaks above. Their values are within
        // range, mp_port = 2000 for one, so a line that got through would be taken and show here.
        EXPECT_EQ(g_pc_settings.korean, kDefaults.korean);
        EXPECT_EQ(g_pc_settings.msaa, kDefaults.msaa);
        EXPECT_EQ(g_pc_settings.vsync, kDefaults.vsync);
        EXPECT_EQ(g_pc_settings.master_volume, kDefaults.master_volume);
        EXPECT_EQ(g_pc_settings.mp_port, kDefaults.mp_port);
    }
}

TEST_F(SettingsTest, OverlongLinesAreSkippedWhole) {
    // 1,199 characters fit the reader; a longer line is dropped with its tail
    // (which must not be read as a setting) and one warning.
    std::string comment = "#" + std::string(1198, 'c');
    // The comment is 1 + 1198 = 1199 characters long and the hidden setting follows directly. A
    // reader that took the line in pieces of 1199 would see "vsync = 1" as a line of its own.
    std::string out = load_text(comment + "vsync = 1\nmsaa = 2\n");
    EXPECT_EQ(g_pc_settings.vsync, kDefaults.vsync);
    EXPECT_EQ(g_pc_settings.msaa, 2) << "the next line is read";
    EXPECT_NE(out.find("[Settings] settings.ini:1: line longer than 1199 characters skipped\n"), std::string::npos)
        << out;
    // The same with a setting as the long line: 10 + 1189 = 1199 characters, then "msaa = 8".
    load_text("rom_dir = " + std::string(1189, 'r') + "msaa = 8\n");
    // The skipped line does not even leave a shortened path.
    EXPECT_EQ(std::string(g_pc_settings.rom_dir), "");
    // Still the 2 from the load before, since the record is not reset between the loads of this
    // test.
    EXPECT_EQ(g_pc_settings.msaa, 2);
    // A line that just fits, and a last line without its line end.
    load_text("rom_dir = " + std::string(1188, 'r') + "\nvsync = 1");
    // The line of 10 + 1188 = 1198 characters is read, and only then is its value cut to the 1,023
    // that rom_dir holds.
    EXPECT_EQ(std::string(g_pc_settings.rom_dir), std::string(1023, 'r'));
    EXPECT_EQ(g_pc_settings.vsync, 1);
}

// A file of which no line names a setting (another program's, or bytes
// of anything) is said to be so once and leaves the defaults; a file with
// one setting among strange lines, or with none at all, says nothing.
TEST_F(SettingsTest, AFileWithNoSettingInItIsSaidOnce) {
    // A fixed seed gives the same bytes on every run, as the standard defines the output of
    // mt19937, so a failure can be repeated.
    std::mt19937 random(158);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xFF);
    const char* const kSaid = "[Settings] settings.ini holds no setting this program reads; using the defaults\n";
    const struct {
        // A std::string rather than a C string, because the noise may hold zero bytes that would
        // end it early.
        std::string text;
        // True when the text has lines that are neither blank, comment nor section and none of
        // them names a known key. Keys are matched with their case, so "Vsync = 1" does not count,
        // while "vsync = 7" does although its value is refused.
        bool said;
    } cases[] = {
        {noise, true},
        {"colour = blue\nnot a line\n\x1b[2J = 1\n", true},
        {"Vsync = 1\nwindow width = 800\n", true},
        {"", false},
        {"# comments only\n; and more\n[Graphics]\n\n  \t", false},  // the last line blank, without its end
        {"colour = blue\nvsync = 1\n", false},
        {"colour = blue\nvsync = 7\n", false},  // a setting whose value is refused on its own line
        {"rom_dir =\n", false},
        {"update_key =\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        g_pc_settings = kDefaults;
        const std::string out = load_text(c.text);
        const size_t at = out.find(kSaid);
        EXPECT_EQ(at != std::string::npos, c.said) << out;
        if (at != std::string::npos) {
            // The search goes on one character after the first match, so it finds a second message
            // but not the same one again.
            EXPECT_EQ(out.find(kSaid, at + 1), std::string::npos) << "said twice";
        }
        // The other texts may change the record, as vsync = 1 does, so they are left out of this
        // comparison.
        if (c.said) {
            EXPECT_EQ(memcmp(&g_pc_settings, &kDefaults, sizeof kDefaults), 0);
        }
    }
}

TEST_F(SettingsTest, ASettingsFileThatIsNotARegularFileIsNotOpened) {
    // The loader must look at the file type before it opens the file. If it opened first, this
    // test would hang rather than fail.
    ASSERT_EQ(mkfifo("settings.ini", 0600), 0);  // opening it for reading would wait for ever
    testing::internal::CaptureStderr();
    pc_settings_load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Settings] settings.ini is not a regular file; using the defaults\n");
    EXPECT_EQ(g_pc_settings.msaa, kDefaults.msaa);
}

// Saving replaces the file in one step: killed at any moment, the writer
// leaves the old text or the new one, whole.
TEST_F(SettingsTest, AKilledSaveLeavesTheOldOrTheNewFileWhole) {
    // The two complete files a save can produce here: texts[0] with volume 81, texts[1] with 37.
    std::string texts[2];
    for (int i = 0; i < 2; i++) {
        g_pc_settings.master_volume = i ? 37 : 81;
        testing::internal::CaptureStdout();
        pc_settings_save();
        testing::internal::GetCapturedStdout();
        texts[i] = read_text("settings.ini");
    }
    // Repeated with different delays, so that the kill falls at different points of a save.
    for (int round = 0; round < 12; round++) {
        SCOPED_TRACE(round);
        // Text still in the stdout buffer would be copied into the child by fork and could be
        // printed a second time from there.
        fflush(stdout);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop below saves without end and would flood the test output with log lines.
            // _exit leaves without running the exit handlers and destructors that belong to the
            // parent.
            if (!freopen("/dev/null", "w", stdout)) _exit(2);
            for (int i = 0;; i++) {
                // Even passes write texts[0] and odd passes texts[1], the same pairing as in the
                // loop above.
                g_pc_settings.master_volume = i & 1 ? 37 : 81;
                pc_settings_save();
            }
        }
        // From 2,000 microseconds in round 0 up to 2000 + 11 x 1700 = 20,700 in round 11.
        usleep(static_cast<useconds_t>(2000 + round * 1700));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a save.
        kill(child, SIGKILL);
        int status = 0;
        // kill only sends the signal. Waiting for the child's end makes sure that nobody is
        // writing when the file is read, and leaves no zombie process.
        waitpid(child, &status, 0);
        const std::string now = read_text("settings.ini");
        // A child killed before its first save leaves the file of the round before, which is one
        // of the two texts as well.
        EXPECT_TRUE(now == texts[0] || now == texts[1]) << now.size() << " bytes";
    }
}

TEST_F(SettingsTest, UnwritableFileIsReportedAndTheRecordKept) {
    // A folder with the file's name makes the save fail for root too, whom file permissions would
    // not stop.
    ASSERT_EQ(mkdir("settings.ini", 0755), 0);
    g_pc_settings.msaa = 2;
    testing::internal::CaptureStderr();
    pc_settings_save();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Settings] Failed to write settings.ini\n")
        << "a warning reaches standard error also without --verbose";
    EXPECT_EQ(g_pc_settings.msaa, 2);
}

// A run folder that cannot be written is said once, with the folder; the
// files that would go there then neither warn one by one nor claim to be made.
TEST_F(SettingsTest, AFolderThatCannotBeWrittenIsSaidOnce) {
    // An ordinary file given as the folder makes the check fail with "Not a directory", whoever
    // runs the test.
    write_text("plain", "a file, not a folder");
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc_check_folder_writable("plain"), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches at the very start only, so this checks how the message begins
    // and leaves open what follows.
    EXPECT_EQ(said.rfind("[PC] The folder plain cannot be written (Not a directory): settings, saves and screenshots "
                         "will not be kept\n",
                         0),
              0u)
        << said;
    // The mark is global and outlasts the call; the loads below depend on it until a later check
    // clears it.
    EXPECT_EQ(g_pc_folder_read_only, 1);
    // The save fails (its temporary file cannot be made): no warning of its
    // own, and no "Created default".
    ASSERT_EQ(mkdir("settings.ini.tmp", 0755), 0);
    const std::string out = load_text("");
    // Takes away the file that load_text wrote, so the next load finds none and tries to create
    // the defaults.
    remove("settings.ini");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pc_settings_load();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string log = testing::internal::GetCapturedStdout();
    // The save failed, but the mark is set and the folder was already reported, so no second
    // warning follows.
    EXPECT_EQ(err, "");
    EXPECT_EQ(log.find("Created default"), std::string::npos) << log;
    // A folder that can be written clears the mark and is not mentioned.
    testing::internal::CaptureStderr();
    EXPECT_EQ(pc_check_folder_writable("."), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(g_pc_folder_read_only, 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    pc_settings_load();
    // The blocked temporary file is still there, but with the mark cleared the same failure is now
    // reported.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Settings] Failed to write settings.ini\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Created default"), std::string::npos);
    // With the obstacle gone the save succeeds, and only now may the log claim that a file was
    // created.
    rmdir("settings.ini.tmp");
    testing::internal::CaptureStdout();
    pc_settings_load();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[Settings] Created default settings.ini\n"), std::string::npos);
}

TEST_F(SettingsTest, WindowSizePresets) {
    s32 count = pc_settings_resolution_count();
    // At least the 14 fixed sizes listed below; the list may hold more.
    ASSERT_GE(count, 14);
    ASSERT_LE(count, 32);
    const s32 fixed[][2] = {{640, 480},   {800, 600},   {960, 720},   {1024, 768}, {1152, 864},
                            {1280, 720},  {1280, 960},  {1366, 768},  {1400, 1050}, {1600, 900},
                            {1600, 1200}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    s32 next = 0;
    s32 pw = 0, ph = 0;
    for (s32 i = 0; i < count; i++) {
        s32 w = 0, h = 0;
        pc_settings_resolution_at(i, &w, &h);
        // Strictly ascending by width, then by height, so 1280x720 comes before 1280x960 and no
        // size appears twice. The first preset is compared with 0x0.
        EXPECT_TRUE(w > pw || (w == pw && h > ph)) << "preset " << i << " " << w << "x" << h;
        pw = w;
        ph = h;
        // Moves on only when the next fixed size turns up, so extra presets in between are passed
        // over. The test of next < 14 comes first to keep the index inside the table.
        if (next < 14 && w == fixed[next][0] && h == fixed[next][1]) next++;
    }
    EXPECT_EQ(next, 14) << "the fixed sizes appear in order";

    s32 w = 0, h = 0;
    // An index below 0 gives the first preset, and one past the end gives the last.
    pc_settings_resolution_at(-5, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    s32 lw = 0, lh = 0;
    pc_settings_resolution_at(count - 1, &lw, &lh);
    pc_settings_resolution_at(count + 10, &w, &h);
    EXPECT_EQ(w, lw);
    EXPECT_EQ(h, lh);
}

// Both values are tried, so an accessor with a constant answer, or one that kept an earlier value,
// would fail.
TEST_F(SettingsTest, Accessors) {
    g_pc_settings.seamless_blocks = 0;
    g_pc_settings.kestro_aspect = 0;
    EXPECT_EQ(pc_seamless_blocks(), 0);
    EXPECT_EQ(pc_settings_get_kestro_aspect(), 0);
    g_pc_settings.seamless_blocks = 1;
    g_pc_settings.kestro_aspect = 1;
    EXPECT_EQ(pc_seamless_blocks(), 1);
    EXPECT_EQ(pc_settings_get_kestro_aspect(), 1);
}

}  // namespace
