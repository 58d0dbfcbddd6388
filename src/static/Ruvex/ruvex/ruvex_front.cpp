/*
 * Turns controller samples into the byte an 8-bit core reads, decides how many emulated frames a
 * game frame runs, and keeps the list of ROM entries the picker moves through. In a game frame
 * nohbxInput comes first, then keyConvert, runFrames and the picker methods, since the later steps
 * read the Input arrays and pad_word left by the earlier ones. The picker only moves
 * kestrorom_idx; RuvexGame::romLoadCheck acts on it, and kestrorom_idx_loaded (-1 for none) tells
 * runFrames and the list walks whether a game is loaded. The free functions at the end work on a
 * host folder and share no state with the class.
 */
#include "ruvex_front.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Kervane/ZKernel/ZKRFileFinder.h"
#include "Kervane/ZKernel/ZKRFileLoader.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Kervane/kervwrap.h"
#include "pc_tarvik.h"
#include "sdk/gx.h"
#include "sdk/mtx.h"
#include "sdk/os.h"
#include "sdk/pad.h"

void Sound_Write(s32 chip, s32 value, s32 cycle);

u32 RuvexFront::turbo_counter = 0;

RuvexFront::RuvexFront() {
    memset(InputValid, 0, sizeof(InputValid));
    memset(InputData, 0, sizeof(InputData));
    memset(InputButton, 0, sizeof(InputButton));
    memset(InputTrigger, 0, sizeof(InputTrigger));
    memset(InputRepeat, 0, sizeof(InputRepeat));
    memset(InputRepeatCount, 0, sizeof(InputRepeatCount));
    memset(pad_word, 0, sizeof(pad_word));
    rapid_mode_a = rapid_mode_b = 0;
    rapid_count = 0;
    wram_mirror = nullptr;
    obj_limit_off = 0;
    lowreso = 1;
    hispeed_mode = slow_mode = slow_mode_sub = speed_show = 0;
    frames_run = 0;
    filer_mode_enable = filer_mode = filer_demo_mode = 0;
    filer_demo_count = 0;
    kestrorom_filename_ptrs = nullptr;
    kestrorom_filename_strbuf = nullptr;
    kestrorom_count = 0;
    kestrorom_idx = 0;
    kestrorom_idx_loaded = -1;
    kestrorom_memcard = 0;
    game_no = 0;
    owns_list = false;
    core.set_input = pc_tarvik_set_input;
    core.frame = pc_tarvik_frame;
    core.render = pc_tarvik_render_frame;
    core.sync_wram = pc_tarvik_sync_wram;
    core.sound_write = Sound_Write;
}

// ---------------------------------------------------------------- controllers

u32 RuvexFront::samplePorts(const RuvexPortRead reads[4]) {
    u32 reset_mask = 0;
    for (int p = 0; p < 4; p++) {
        InputValid[p] = 0;
        if (reads[p].status == -1) {
            // Port 0 is the top bit and port 3 is 0x10000000, the mask layout PADReset takes. A
            // status other than 0 and -1 leaves the port invalid without asking for a reset.
            reset_mask |= 0x80000000u >> p;
        } else if (reads[p].status == 0) {
            InputValid[p] = 1;
            u32 data = reads[p].held;
            // Any non-zero analog value counts as the button being held, so a light pull is
            // enough.
            if (reads[p].analog_l) data |= RUVEX_PAD_L;
            if (reads[p].analog_r) data |= RUVEX_PAD_R;
            InputData[p] = data;
        }
    }
    for (int p = 0; p < 4; p++) {
        if (!InputValid[p]) {
            // Clearing InputButton makes buttons already held when the controller comes back count
            // as new presses.
            InputButton[p] = InputTrigger[p] = InputRepeat[p] = 0;
            continue;
        }
        const u32 data = InputData[p];
        // Must run before InputButton is overwritten, as it compares with the previous sample:
        // 0x0100 held before and 0x0300 now gives a trigger of 0x0200.
        InputTrigger[p] = data & ~InputButton[p];
        InputButton[p] = data;
        if (data == 0) {
            InputRepeat[p] = 0;
        } else if (InputTrigger[p]) {
            InputRepeat[p] = data;
            // A press is reported at once, then 15 samples stay silent while the count runs down,
            // and from the 16th on the held buttons are reported every sample. Pressing a further
            // button starts the delay again for the whole set.
            InputRepeatCount[p] = RUVEX_REPEAT_DELAY;
        } else if (InputRepeatCount[p] != 0) {
            InputRepeat[p] = 0;
            InputRepeatCount[p]--;
        } else {
            InputRepeat[p] = data;
        }
    }
    return reset_mask;
}

void RuvexFront::nohbxInput() {
    RuvexPortRead reads[4];
    for (int p = 0; p < 4; p++) {
        const ZUTGamePad::EPadPort port = static_cast<ZUTGamePad::EPadPort>(p);
        const ZUTGamePad::CButton& b = ZUTGamePad::getPadButton(port);
        reads[p].status = ZUTGamePad::getPortStatus(port);
        reads[p].held = b.mButton;
        reads[p].analog_l = b.mAnalogL;
        reads[p].analog_r = b.mAnalogR;
    }
    const u32 reset_mask = samplePorts(reads);
    if (reset_mask) PADReset(reset_mask);
}

void RuvexFront::keyConvert() {
    // Ports 1 and 2 swap places in pad_word, so the second controller's word is at index 2.
    static const int word_of_port[4] = {0, 2, 1, 3};
    for (int p = 0; p < 4; p++) {
        u32 x = InputValid[p] ? InputData[p] : 0;
        // Rapid fire drops the button whenever one bit of rapid_count is set, bit 31 for A and bit
        // 30 for B. The count runs 0, 0xABCD0000, 0x579A0000, 0x03670000, so A is dropped in the
        // second call and B in the third; the unsigned wrap is intended to happen.
        if (rapid_mode_a && (x & RUVEX_PAD_A) && (rapid_count & 0x80000000u)) x &= ~RUVEX_PAD_A;
        if (rapid_mode_b && (x & RUVEX_PAD_B) && (rapid_count & 0x40000000u)) x &= ~RUVEX_PAD_B;
        // While the picker or its demo is up, A and B are kept out of the controller words.
        // InputTrigger is untouched, so the picker itself still sees them.
        if (filer_mode || filer_demo_mode) x &= ~(RUVEX_PAD_A | RUVEX_PAD_B);
        u32 w = 0;
        if (x & RUVEX_PAD_A) w |= 1u << 31;
        if (x & RUVEX_PAD_B) w |= 1u << 30;
        if (x & (RUVEX_PAD_X | RUVEX_PAD_Z)) w |= 1u << 29;
        if (x & (RUVEX_PAD_Y | RUVEX_PAD_START)) w |= 1u << 28;
        if (x & (RUVEX_PAD_UP | RUVEX_STICK_UP)) w |= 1u << 27;
        if (x & (RUVEX_PAD_DOWN | RUVEX_STICK_DOWN)) w |= 1u << 26;
        if (x & (RUVEX_PAD_LEFT | RUVEX_STICK_LEFT)) w |= 1u << 25;
        if (x & (RUVEX_PAD_RIGHT | RUVEX_STICK_RIGHT)) w |= 1u << 24;
        pad_word[word_of_port[p]] = w;
    }
    rapid_count -= RUVEX_RAPID_STEP;
}

// Mirrors the top eight bits of port 0's word: bit 31 (A) becomes bit 0 and bit 24 (right) becomes
// bit 7. A with up is 0x88000000 in the word and 0x11 in the byte.
u8 RuvexFront::coreByte() const {
    u8 byte = 0;
    for (int i = 0; i < 8; i++)
        if (pad_word[0] & (1u << (31 - i))) byte |= (u8)(1u << i);
    // X and Y act as turbo A and B, two emulated frames on and two off, because bit 1 of
    // turbo_counter changes every second step.
    if (InputValid[0] && (turbo_counter & 2)) {
        if (InputButton[0] & RUVEX_PAD_X) byte |= 1;
        if (InputButton[0] & RUVEX_PAD_Y) byte |= 2;
    }
    return byte;
}

void RuvexFront::threadExec(u32) {
    // Advanced first, since coreByte and the mirror test below both read the new value.
    turbo_counter++;
    core.set_input(coreByte());
    u16* picture = core.frame();
    core.render(picture);
    // The mirror is refreshed on even counts only, so it can be one emulated frame behind the
    // core.
    if (wram_mirror && (turbo_counter & 1) == 0) core.sync_wram(wram_mirror);
    frames_run++;
}

// ---------------------------------------------------------------- game frame

void RuvexFront::sendPauseSound() {
    // Sends zero writes to chip 0 at cycles 0, 114 and so on up to 29754, standing in for the
    // sound of a frame that is not emulated.
    for (s32 i = 0; i < RUVEX_PAUSE_SOUND_REQUESTS; i++) core.sound_write(0, 0, i * 114);
}

void RuvexFront::runFrames(bool developer, f32 s) {
    // Cleared before the early return, so a paused game frame reports 0 emulated frames.
    frames_run = 0;
    const u32 held = InputButton[0];
    const bool lr = (held & (RUVEX_PAD_L | RUVEX_PAD_R)) == (RUVEX_PAD_L | RUVEX_PAD_R);
    // Three cases pause: no ROM loaded, L+R+Start held, or L+R alone in developer mode. The return
    // also freezes the speed text's countdown.
    if (kestrorom_idx_loaded == -1 || (lr && (held & RUVEX_PAD_START)) || (lr && developer)) {
        sendPauseSound();
        return;
    }
    // The speed follows the stick only while L is held; after L is released the last setting stays
    // in force.
    if (developer && (held & RUVEX_PAD_L)) {
        if (s > 0.1f) {
            // Just past the dead zone this gives 2, and s = 1.0 gives 2 + 0.9 * 8.9 = 10.01, cut
            // to 10 emulated frames per game frame.
            hispeed_mode = (u8)(s32)(2.0f + (s - 0.1f) * 8.9f);
            slow_mode = 0;
            speed_show = 60;
        } else if (s < -0.1f) {
            // The divisor of the slow speed: s = -1.0 gives 2 + 0.9 * 3.4 = 5.06, cut to 5, one
            // emulated frame in five game frames.
            slow_mode = (u8)(s32)(2.0f + (-s - 0.1f) * 3.4f);
            hispeed_mode = 0;
            speed_show = 60;
        } else {
            hispeed_mode = slow_mode = speed_show = 0;
        }
    }
    s32 n = 1;
    if (slow_mode && speed_show) ZW_ZUTReport(32, 48, 1, "1/%d SPEED", slow_mode);
    if (hispeed_mode) {
        n = hispeed_mode;
        if (speed_show) ZW_ZUTReport(32, 48, 1, "%2dX SPEED", hispeed_mode);
    }
    if (speed_show) speed_show--;
    for (s32 i = 0; i < n; i++) {
        if (slow_mode) {
            // With slow_mode 3 the count goes 1, 2, 3: the first two game frames send only the
            // pause sound and the third runs the core. Setting a slow speed clears hispeed_mode,
            // so n is 1 here.
            slow_mode_sub++;
            if (slow_mode_sub < slow_mode) {
                sendPauseSound();
                break;
            }
            slow_mode_sub = 0;
        }
        threadExec(0);
    }
}

void RuvexFront::pickerButtons() {
    if (filer_demo_mode) {
        // The selection moves on the 1201st call, as the count must exceed RUVEX_DEMO_FRAMES. It
        // may land on a folder marker, which skipMarkers steps over before the load.
        if (++filer_demo_count > RUVEX_DEMO_FRAMES) {
            filer_demo_count = 0;
            kestrorom_idx = kestrorom_idx + 1 >= kestrorom_count ? 0 : kestrorom_idx + 1;
        }
        // The mask holds the directions, A, X, Y, L and R, but not B, Start or Z. B must stay out:
        // pickerCursor starts the demo on B earlier in the same frame, and that same trigger would
        // end it here.
        if (InputTrigger[0] & 0x0F000D6Fu) {
            filer_demo_mode = 0;
            filer_mode = 1;
        }
    }
    if (filer_mode_enable && (InputTrigger[0] & RUVEX_PAD_R)) {
        // R during the demo sets filer_mode to 1 in the block above and flips it back to 0 here,
        // so it closes the picker altogether, while the other buttons of the mask leave it open.
        filer_mode = !filer_mode;
        filer_demo_mode = 0;
    }
}

// ---------------------------------------------------------------- ROM list

u32 RuvexFront::entryList(const char* path, char* text) {
    // Meant to run twice over the same folder: first with null text to learn the count and byte
    // size, then to fill buffers of that size. kestrorom_count doubles as the write index, so the
    // caller must zero it before each pass.
    ZKRFileFinder* finder = ZKRFindFirstFile(path);
    const u32 path_len = (u32)strlen(path);
    if (text) {
        // A folder is stored as its path behind a colon, the mark the list walks test for.
        text[0] = ':';
        memcpy(text + 1, path, path_len + 1);
        kestrorom_filename_ptrs[kestrorom_count] = text;
    }
    kestrorom_count++;
    // Colon, path and terminator: "GAME" takes 6 bytes, and a file "GAME/a" after it 7 more. A
    // folder that cannot be opened still keeps its marker entry.
    u32 size = path_len + 2;
    if (!finder) return size;
    for (bool on = ZKRIsFileFinderAvailable(finder); on; on = ZKRFindNextFile(finder)) {
        const char* name = finder->mFileName;
        // Skipping names with a leading dot also keeps "." and ".." from recursing without end.
        if (!name || name[0] == '.') continue;
        char full[256];
        snprintf(full, sizeof(full), "%s/%s", path, name);
        if (ZKRIsFileFinderDirectory(finder)) {
            // The subfolder writes its own marker and entries from this offset and returns their
            // total bytes, which keeps the texts packed one after another.
            size += entryList(full, text ? text + size : nullptr);
        } else {
            const u32 len = (u32)strlen(full);
            if (text) {
                memcpy(text + size, full, len + 1);
                kestrorom_filename_ptrs[kestrorom_count] = text + size;
            }
            kestrorom_count++;
            size += len + 1;
        }
    }
    ZKRCloseFileFinder(finder);
    return size;
}

void RuvexFront::setList(const char* const* entries, s32 count) {
    freeList();
    kestrorom_filename_ptrs = static_cast<const char**>(calloc(count > 0 ? count : 1, sizeof(char*)));
    // Only the pointers are copied, so the texts must outlive the list.
    for (s32 i = 0; i < count; i++) kestrorom_filename_ptrs[i] = entries[i];
    kestrorom_count = count;
    owns_list = true;
}

void RuvexFront::freeList() {
    // Only an array made by setList is freed here; one taken from the game's allocator is just
    // dropped and has to be released by freeAll.
    if (owns_list) free(kestrorom_filename_ptrs);
    kestrorom_filename_ptrs = nullptr;
    kestrorom_count = 0;
    owns_list = false;
}

// The panic of an empty list ends the run instead of stopping the program:
// the caller fails the start or the load.
s32 RuvexFront::selectGame() {
    // Counts file entries and passes over markers. With ":GAME", "GAME/a", "GAME/b" and game_no 2,
    // n falls to 1 at index 1 and to 0 at index 2, which is selected; game_no 0 picks the first
    // file, as 1 does.
    s32 n = game_no;
    if (kestrorom_memcard) {
        kestrorom_idx = n;
        return 0;
    }
    kestrorom_idx = 0;
    if (kestrorom_count <= 0) {
        OSReport("no kestrofile specified\n");
        return -1;
    }
    for (s32 steps = 0;; steps++) {
        if (kestrorom_filename_ptrs[kestrorom_idx][0] != ':') {
            n--;
            if (n <= 0) return 0;
        }
        // Before any load, reaching the end is a failure, so a number above the count of files is
        // refused. Once a ROM is loaded the walk wraps round instead, within the step limit.
        if (++kestrorom_idx >= kestrorom_count) {
            // Without any file entry the list would be walked for ever.
            if (kestrorom_idx_loaded == -1 || steps >= 2 * kestrorom_count + n) {
                OSReport("no kestrofile specified\n");
                kestrorom_idx = 0;
                return -1;
            }
            kestrorom_idx = 0;
        }
    }
}

s32 RuvexFront::skipMarkers() {
    if (kestrorom_memcard) return 0;
    // Run before a load so that the selection is a real file; an index past the end starts again
    // from 0.
    if (kestrorom_count <= 0 || kestrorom_idx < 0) return -1;
    if (kestrorom_idx >= kestrorom_count) kestrorom_idx = 0;
    for (s32 steps = 0; kestrorom_filename_ptrs[kestrorom_idx][0] == ':'; steps++) {
        if (++kestrorom_idx >= kestrorom_count) {
            if (kestrorom_idx_loaded == -1 || steps >= kestrorom_count) {
                OSReport("no kestrofile specified\n");
                kestrorom_idx = 0;
                return -1;
            }
            kestrorom_idx = 0;
        }
    }
    return 0;
}

s32 RuvexFront::pickerFirstLine() const {
    if (kestrorom_idx > 9 && kestrorom_count > 17)
        return kestrorom_idx + 10 > kestrorom_count ? kestrorom_count - RUVEX_PICKER_LINES : kestrorom_idx - 9;
    return 0;
}

void RuvexFront::pickerCursor() {
    if (kestrorom_memcard || kestrorom_count <= 0) return;
    // Folder jumps and buttons act once per press, while up and down use the repeat so that
    // holding them scrolls.
    const u32 trig = InputTrigger[0], rep = InputRepeat[0];
    const s32 start = kestrorom_idx;
    auto is_marker = [&](s32 i) { return kestrorom_filename_ptrs[i][0] == ':'; };
    auto back = [&](s32 i) { return i <= 0 ? kestrorom_count - 1 : i - 1; };
    auto fwd = [&](s32 i) { return i + 1 >= kestrorom_count ? 0 : i + 1; };
    if (trig & (RUVEX_PAD_LEFT | RUVEX_STICK_LEFT)) {
        // Two steps back, because a folder's first file sits right after its own marker and one
        // step would find that marker again. From deeper in the folder the search stops at its own
        // marker, which leads to its first file.
        s32 i = back(back(start));
        while (!is_marker(i) && i != start) i = back(i);
        kestrorom_idx = i;
    } else if (trig & (RUVEX_PAD_RIGHT | RUVEX_STICK_RIGHT)) {
        s32 i = fwd(start);
        while (!is_marker(i) && i != start) i = fwd(i);
        kestrorom_idx = i;
    } else if (rep & (RUVEX_PAD_UP | RUVEX_STICK_UP)) {
        // Going up has to pass markers here: skipMarkers only moves forward and would return the
        // cursor to the file it came from. Going down may stop on a marker for the same reason.
        s32 i = back(start);
        while (is_marker(i) && i != start) i = back(i);
        kestrorom_idx = i;
    } else if (rep & (RUVEX_PAD_DOWN | RUVEX_STICK_DOWN)) {
        kestrorom_idx = fwd(start);
    }
    if (trig & RUVEX_PAD_B) {
        filer_mode = 0;
        filer_demo_mode = 1;
        filer_demo_count = 0;
    } else if (trig & RUVEX_PAD_START) {
        filer_mode = 0;
    }
}

void RuvexFront::pickerShade() const {
    // The picture's own set-up: caches dropped, no depth, the screen as an
    // orthographic view of 640 x 480 with y up from its bottom edge, seen
    // from in front.
    GXInvalidateVtxCache();
    GXInvalidateTexAll();
    GXSetViewport(0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f);
    GXSetScissor(0, 0, 640, 480);
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    Mtx44 projection;
    // Top is 0 and bottom -480, which is why the corners below use y values of 0 and -480.
    C_MTXOrtho(projection, 0.0f, -480.0f, 0.0f, 640.0f, 0.0f, 2000.0f);
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    Mtx view;
    // The quad has no z of its own and lies at 0, 800 units before the eye and inside the 0 to
    // 2000 depth range.
    const Vec eye = {0.0f, 0.0f, 800.0f}, up = {0.0f, 1.0f, 0.0f}, target = {0.0f, 0.0f, -100.0f};
    C_MTXLookAt(view, &eye, &up, &target);
    GXLoadPosMtxImm(view, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    // The vertices' colours alone, untextured, written as they are: their
    // alpha is 0, so the shade stands over the picture, not blended in.
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(0);
    GXSetNumIndStages(0);
    GXSetNumTevStages(1);
    GXSetTevDirect(GX_TEVSTAGE0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_SET);
    GXSetCullMode(GX_CULL_NONE);
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    static const s16 corners[4][2] = {{0, 0}, {640, 0}, {640, -480}, {0, -480}};
    // Exactly four vertices must follow, each a position and then a colour, as the vertex
    // description says.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (s32 i = 0; i < 4; i++) {
        GXPosition2s16(corners[i][0], corners[i][1]);
        GXColor1u32(RUVEX_PICKER_SHADE[i]);
    }
    GXEnd();
}

void RuvexFront::pickerTexts() const {
    ZW_ZUTReport(20, 60, 1, "Kestro front end");
    if (filer_demo_mode)
        ZW_ZUTReport(30, 80, 1, "[%d/%d]   -auto demo-  R: cancel", kestrorom_idx + 1, kestrorom_count);
    else
        ZW_ZUTReport(30, 80, 1, "[%d/%d]   R: back  B: demo", kestrorom_idx + 1, kestrorom_count);
    // Games of the host folder have no entry list to show.
    if (kestrorom_memcard) return;
    const s32 first = pickerFirstLine();
    for (s32 i = 0; i < RUVEX_PICKER_LINES && first + i < kestrorom_count; i++) {
        const s32 e = first + i;
        // During the demo the arrow blinks, 32 frames shown and 32 hidden.
        const bool arrow = e == kestrorom_idx && !(filer_demo_mode && (filer_demo_count & 0x20));
        ZW_ZUTReport(30, 100 + 20 * i, 1, "%s%s", arrow ? "->" : "  ", kestrorom_filename_ptrs[e]);
    }
}

// ---------------------------------------------------------------- host ROM folder

static bool has_rom_extension(const char* name) {
    const size_t len = strlen(name);
    // The extension is 7 characters long, so a file named just ".kestro" is not taken.
    return len > 7 && strcasecmp(name + len - 7, ".kestro") == 0;
}

s32 pc_kestro_rom_cmp(const char* a, const char* b) { return strcasecmp(a, b); }

static int cmp_names(const void* a, const void* b) {
    // qsort hands over pointers to the array's elements, hence the extra dereference.
    return pc_kestro_rom_cmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

s32 pc_kestro_rom_scan(char*** out) {
    *out = nullptr;
    // Entries are chosen by name alone; pc_kestro_rom_load tests the file type. The caller owns
    // the array and its strings and gives them back through pc_kestro_rom_free.
    DIR* dir = opendir("kestro_roms");
    if (!dir) return 0;
    char** list = nullptr;
    s32 count = 0, capacity = 0;
    while (struct dirent* e = readdir(dir)) {
        if (!has_rom_extension(e->d_name)) continue;
        if (count == capacity) {
            const s32 grown = capacity ? capacity * 2 : 8;
            char** bigger = static_cast<char**>(realloc(list, sizeof(char*) * grown));
            // A failed realloc leaves the old block valid, so the scan ends with the names
            // gathered so far.
            if (!bigger) break;
            list = bigger;
            capacity = grown;
        }
        char* copy = strdup(e->d_name);
        if (!copy) break;
        list[count++] = copy;
    }
    closedir(dir);
    // readdir has no fixed order; sorting lets an index from one scan name the same file in the
    // next while the folder is unchanged.
    if (count > 1) qsort(list, count, sizeof(char*), cmp_names);
    *out = list;
    return count;
}

void pc_kestro_rom_free(char** list, s32 count) {
    if (!list) return;
    for (s32 i = 0; i < count; i++) free(list[i]);
    free(list);
}

void pc_kestro_rom_copy_title(char* destination, const char* name) {
    size_t len = strlen(name);
    if (has_rom_extension(name)) len -= 7;
    // The title has no terminator: "Abc.kestro" gives "Abc" and seven spaces, and a longer name is
    // cut at 10 bytes.
    memset(destination, ' ', 10);
    memcpy(destination, name, len < 10 ? len : 10);
}

s32 memcard_game_list(s32* count, char* destination, s32 capacity) {
    char** list;
    const s32 n = pc_kestro_rom_scan(&list);
    if (count) *count = n;
    if (destination && capacity > 0) {
        // Only whole titles are written, so a capacity of 25 holds two; the count stored above is
        // still the full number.
        const s32 shown = n < capacity / 10 ? n : capacity / 10;
        for (s32 i = 0; i < shown; i++) pc_kestro_rom_copy_title(destination + i * 10, list[i]);
    }
    pc_kestro_rom_free(list, n);
    return 0;
}

// A ROM file is outside input: only a regular file is read (a FIFO would
// block the game), and its size is checked before any byte is read.
s32 pc_kestro_rom_load(u8* buffer, u32 capacity, s32 index, u32* size, char* name_out, u32 name_capacity) {
    char** list;
    const s32 n = pc_kestro_rom_scan(&list);
    s32 result = -128;
    if (buffer && index >= 0 && index < n) {
        char path[512];
        snprintf(path, sizeof(path), "%s/%s", "kestro_roms", list[index]);
        // O_NONBLOCK lets the open return on a FIFO, and O_NOFOLLOW refuses a name that is itself
        // a symbolic link. The checks then use fstat on this descriptor, so they apply to the very
        // file that is read.
        const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= (off_t)RUVEX_MIN_ROM_FILE &&
            (u64)st.st_size <= capacity) {
            const u32 want = (u32)st.st_size;
            u32 got = 0;
            while (got < want) {
                const ssize_t r = read(fd, buffer + got, want - got);
                // A read may return fewer bytes than asked, hence the loop; an error or an early
                // end leaves the result at -128, with the buffer possibly part filled.
                if (r <= 0) break;
                got += (u32)r;
            }
            if (got == want) {
                // Size and name are stored on success only.
                if (size) *size = want;
                if (name_out && name_capacity) {
                    memset(name_out, 0, name_capacity);
                    strncpy(name_out, list[index], name_capacity - 1);
                }
                result = 0;
            }
        } else {
            OSReport("kestro_roms: %s refused\n", list[index]);
        }
        if (fd >= 0) close(fd);
    }
    pc_kestro_rom_free(list, n);
    return result;
}
