// Names, the chat list and the connection status: game-charset names made
// UTF-8, the last eight chat lines and each player's last words, and the
// line telling how this machine can be reached.
#include "pc_mp_game.h"
#include "pc_mp_rendezvous.h"
#include "pc_multiplayer.h"
#include "pc_mp_world_hooks.h"

#include "pc_ko_charset.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"

#include <cstdio>
#include <cstring>

namespace {
// Rows 0 to s_nchat - 1 hold the lines, oldest first. A full table is shifted down by one row, so
// a reader needs no wrap-around. The row width of 192 is also the row width that
// pc_mp_game_chat_lines copies out.
char s_chat[8][192];
s32 s_nchat = 0;
// Goes up with each added line, also once s_nchat has stopped at 8, so a reader can tell new chat
// by comparing it with the value it saw before.
u32 s_chat_serial = 0;
char s_said[8][160];
u32 s_said_ms[8];

// Writes one code point as UTF-8 when it fits whole with room for the end.
void put_utf8(u32 cp, char* out, size_t size, size_t* n) {
    char b[4];
    size_t len;
    if (cp < 0x80) {
        b[0] = static_cast<char>(cp);
        len = 1;
    } else if (cp < 0x800) {
        b[0] = static_cast<char>(0xC0 | (cp >> 6));
        b[1] = static_cast<char>(0x80 | (cp & 0x3F));
        len = 2;
    } else {
        // Three bytes carry 16 bits, which covers code points up to U+FFFF. U+D50C, for example,
        // becomes ED 94 8C.
        b[0] = static_cast<char>(0xE0 | (cp >> 12));
        b[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<char>(0x80 | (cp & 0x3F));
        len = 3;
    }
    // The extra 1 keeps a byte for the terminator. With size 32 and 29 bytes written, a three-byte
    // character needs 33 and is dropped whole, so the text does not end in half a character.
    if (*n + len + 1 > size) return;
    memcpy(out + *n, b, len);
    *n += len;
}
// The character a single-byte game code stands for, or -1 where the game's
// table holds none this program knows: with the Korean texts the table of
// their single-byte codes, else the printable ASCII codes as themselves.
s32 game_char(u8 code) {
    if (g_pc_ko_mode != 0) {
        // ko_charset_ascii maps a character to its game code, so the way back is a search over the
        // printable range. The first character whose code matches wins.
        for (s32 c = 0x20; c < 0x7F; c++)
            if (ko_charset_ascii(c) == code) return c;
        return -1;
    }
    return code >= 0x20 && code < 0x7F ? code : -1;
}
}  // namespace

void pc_mp_game_text_utf8(const u8* text, s32 len, char* out, size_t size) {
    if (size == 0) return;
    size_t n = 0;
    for (s32 i = 0; i < len;) {
        // A two-byte glyph is tried first and needs a second byte inside len, so the last byte of
        // the text can only be read as a single-byte code. When the pair is no glyph, just one
        // byte is consumed and the next pair starts at the byte after it.
        if (g_pc_ko_mode != 0 && i + 1 < len) {
            const s32 glyph = ko_charset_decode(text + i);
            if (glyph >= 0) {
                put_utf8(ko_charset_unicode(glyph), out, size, &n);
                i += 2;
                continue;
            }
        }
        const u8 c = text[i++];
        const s32 ch = game_char(c);
        // An unknown code still leaves a '?' in its place, so the reader sees that a character was
        // there.
        put_utf8(ch >= 0 ? static_cast<u32>(ch) : u32{'?'}, out, size, &n);
    }
    while (n > 0 && out[n - 1] == ' ') n--;
    // put_utf8 keeps n below size and the trim of trailing spaces only lowers it, so this index is
    // inside the buffer. A text of nothing but spaces ends up empty, and callers test for that
    // with the first byte.
    out[n] = 0;
}

// A game name is six bytes without a terminator. At most it becomes 9 bytes of UTF-8 (three
// two-byte glyphs of three bytes each), so a 32-byte buffer holds it whole.
void pc_mp_game_name_utf8(const u8* name, char* out, size_t size) { pc_mp_game_text_utf8(name, 6, out, size); }

// The player name comes from the settings, else from the running game, else from a fixed word. The
// town comes from the game alone and stays empty when there is no player or no town.
void pc_mp_game_my_names(char name[32], char town[32]) {
    name[0] = 0;
    town[0] = 0;
    if (g_pc_settings.mp_name[0] != 0) snprintf(name, 32, "%s", g_pc_settings.mp_name);
    // Asked before the session is first opened (a room hosted from the
    // script), the names still come from the running game.
    if (g_pc_mp_world.has_player == nullptr) pc_mp_world_install();
    if (g_pc_mp_world.has_player()) {
        u8 raw[6];
        if (name[0] == 0) {
            g_pc_mp_world.player_name(raw);
            pc_mp_game_text_utf8(raw, 6, name, 32);
        }
        // The call fills a land number too, which is not needed here. raw can be reused because
        // the player name was converted already.
        u16 land = 0;
        if (g_pc_mp_world.town(raw, &land)) pc_mp_game_text_utf8(raw, 6, town, 32);
    }
    // Tested once more because the game may have had no player, or a name that was all spaces and
    // was trimmed to nothing.
    if (name[0] == 0) snprintf(name, 32, "%s", pc_gui_korean() ? "플레이어" : "Player");
}

// Replaces control bytes one for one, so the length stays the same up to the cut at size - 1.
// Bytes from 0x80 up pass unchanged, which keeps UTF-8 sequences whole; a line break in a peer's
// text turns into a space.
void pc_mp_printable(const char* in, char* out, size_t size) {
    if (size == 0) return;
    size_t n = 0;
    for (; in[n] != 0 && n + 1 < size; n++) {
        const unsigned char c = static_cast<unsigned char>(in[n]);
        out[n] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
    }
    out[n] = 0;
}

void pc_mp_chat_add(const char* name, const char* text) {
    if (s_nchat == 8) {
        // The rows overlap, so this has to be memmove. Seven rows move down by one, the oldest is
        // overwritten and row 7 becomes free.
        memmove(s_chat[0], s_chat[1], sizeof s_chat[0] * 7);
        s_nchat = 7;
    }
    char line[192];
    snprintf(line, sizeof line, "%s: %s", name, text);
    pc_mp_printable(line, s_chat[s_nchat++], sizeof s_chat[0]);
    s_chat_serial++;
}

// Keeps one text per slot, the newest replacing the one before. An empty text works as a clear,
// since pc_mp_said_lately treats an empty row as nothing said.
void pc_mp_said(s32 slot, const char* text, u32 ms) {
    if (slot < 0 || slot >= 8) return;
    snprintf(s_said[slot], sizeof s_said[slot], "%s", text);
    s_said_ms[slot] = ms;
}

// What a slot said at most 5,999 ms before `now` (the session's clock): 1
// with the text, else 0.
s32 pc_mp_said_lately(s32 slot, u32 now, char* out, size_t size) {
    // The unsigned difference stays right when the clock wraps: said at 0xFFFFFF00 and asked at
    // 0x100 gives 512 ms. The empty-row test comes first because the time of a slot that never
    // spoke means nothing.
    if (slot < 0 || slot >= 8 || s_said[slot][0] == 0 || now - s_said_ms[slot] > 5999) return 0;
    snprintf(out, size, "%s", s_said[slot]);
    return 1;
}

// Sends the text to the room and then adds it to the local list under this player's own name.
// Outside a room, or with an empty text, neither happens.
void pc_mp_game_chat(const char* text) {
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr || text == nullptr || text[0] == 0) return;
    if (pc_mp_mode(mp) != PC_MP_HOSTING && pc_mp_mode(mp) != PC_MP_GUEST) return;
    pc_mp_chat(mp, text);
    char name[32], town[32];
    pc_mp_game_my_names(name, town);
    pc_mp_chat_add(name, text);
}

s32 pc_mp_game_chat_lines(char (*out)[192], s32 n) {
    const s32 take = n < s_nchat ? n : s_nchat;
    // Copies the newest lines, still oldest first. With 8 lines held and n = 3, rows 5, 6 and 7
    // are copied.
    for (s32 i = 0; i < take; i++) memcpy(out[i], s_chat[s_nchat - take + i], 192);
    return take;
}

u32 pc_mp_game_chat_serial(void) { return s_chat_serial; }

void pc_mp_game_net_status(char* out, size_t size) {
    if (size == 0) return;
    const PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr) {
        snprintf(out, size, "-");
        return;
    }
    const bool ko = pc_gui_korean() != 0;
    PcNetAddr ext{};
    char addr[32];
    // A known outside address decides the first form of the status. Without one the text is either
    // the LAN address or a notice that the search still runs.
    if (pc_mp_external_addr(mp, &ext)) {
        pc_net_addr_str(ext, addr, sizeof addr);
        u32 router_ext = 0;
        const s32 upnp = pc_mp_upnp_status(&router_ext);
        const bool mapped = pc_mp_port_mapped(mp);
        const char* note = "";
        // The session's own mapping outranks the router's report. The report is looked at only
        // when the port is not mapped, to explain why an opened port does not help.
        if (mapped) {
            note = ko ? " (공유기 포트 열림)" : " (router port open)";
        } else if (upnp == 2 && router_ext != 0) {
            note = ko ? " (공유기가 다른 공유기 뒤에 있어 연 포트가 쓰이지 않음)"
                      : " (the router is behind another router: its open port is not used)";
        } else if (upnp == 2) {
            note = ko ? " (공유기 포트 열림, 공유기 주소 모름)" : " (router port open, router address unknown)";
        }
        const char* dht = pc_mp_internet_ready(mp) ? (ko ? ", DHT 연결됨" : ", DHT connected") : "";
        snprintf(out, size, ko ? "인터넷 주소 %s%s%s" : "Internet address %s%s%s", addr, note, dht);
        // With the port mapped there is nothing to advise, so the status ends after its first
        // line.
        if (mapped) return;
        const s32 nat = pc_mp_nat_varies(mp);
        const char* hint = nullptr;
        // The hints go from the most specific finding to the mildest, and one at most is shown. A
        // router that varies its ports is named even when the outside port is also unknown.
        if (nat == 1) {
            hint = ko ? "\n이 공유기는 상대마다 다른 바깥 포트를 씁니다(대칭형 NAT). 이대로는 다른 네트워크에서 이 방에 "
                        "들어오기 어렵습니다. 공유기 설정에서 UPnP를 켜거나, UDP 47070 포트를 이 기기로 포트포워딩해 "
                        "주세요. 그러면 위에 \"(공유기 포트 열림)\"이 뜹니다."
                      : "\nThis router gives each destination another outside port (a symmetric NAT): players from "
                        "other networks will hardly get into this room. Turn UPnP on in the router's settings, or "
                        "forward UDP port 47070 to this device; \"(router port open)\" then shows above.";
        } else if (!pc_mp_external_port_known(mp)) {
            hint = ko ? "\n바깥 포트를 확인하지 못했습니다(STUN 응답 없음). 다른 네트워크에서 안 들어와지면 공유기에서 "
                        "UPnP를 켜거나 UDP 47070을 포트포워딩해 주세요."
                      : "\nThe outside port is not known (STUN did not answer). If players from other networks cannot "
                        "get in, turn UPnP on in the router or forward UDP 47070.";
        } else if (nat == 0) {
            hint = ko ? "\n공유기가 포트를 열지 않았습니다(UPnP 없음). 홀펀칭으로 연결하는데, 상대 공유기에 따라 안 될 "
                        "수 있습니다. 확실하게 하려면 UPnP를 켜거나 UDP 47070을 포트포워딩해 주세요."
                      : "\nThe router opened no port (no UPnP): players from other networks get in by hole punching, "
                        "which their router may not allow. For a sure way, turn UPnP on or forward UDP 47070.";
        }
        if (hint != nullptr) {
            const size_t used = strlen(out);
            // The hint is appended after the text already in the buffer, and cut where the buffer
            // ends. It is skipped when not even one more character would fit.
            if (used + 1 < size) snprintf(out + used, size - used, "%s", hint);
        }
        return;
    }
    if (pc_mp_net_boot_count() > 0 || !pc_mp_net_started()) {
        pc_net_addr_str(PcNetAddr{pc_net_local_ip(), pc_mp_port(mp)}, addr, sizeof addr);
        snprintf(out, size, ko ? "같은 네트워크만 (%s)" : "LAN only (%s)", addr);
        return;
    }
    snprintf(out, size, "%s",
             ko ? "인터넷 확인 중... (같은 네트워크는 바로 됩니다)" : "Looking for the internet... (LAN works now)");
}
