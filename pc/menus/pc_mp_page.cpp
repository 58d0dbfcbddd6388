// The multiplayer page of the pause menu: find, host or join a room by code
// before a room; the room with its code, visit, players and chat while in
// one; and the pop-ups asking for a password, a send-out and a leave.
#include "pc_gui.h"
#include "pc_keybindings.h"
#include "pc_mp_game.h"
#include "pc_mp_rendezvous.h"
#include "pc_multiplayer.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace gui {

char s_room_name[48];
char s_host_pass[32];
s32 s_public = 1;
s32 s_max_players = 4;
char s_code[64];
char s_code_pass[32];
s32 s_tab = -1;
char s_error[160];
bool s_pass_open = false;
PcMpRoomInfo s_pass_room;
char s_pass[32];
s32 s_kick_slot = -1;
char s_kick_name[32];
bool s_leave_open = false;
char s_chat_line[160];
bool s_opened = false;

namespace {

// Remote texts are shown as text, never as a format, with control
// characters blanked and broken UTF-8 made '?'.
void shown(const char* in, char* out, size_t size) {
    char tmp[256];
    pc_mp_printable(in, tmp, sizeof tmp);
    utf8_clean(tmp, out, size);
}

void text_line(const char* text) { ImGui::TextUnformatted(text); }

int upper_filter(ImGuiInputTextCallbackData* data) {
    if (data->EventChar < 128) data->EventChar = static_cast<ImWchar>(toupper(static_cast<int>(data->EventChar)));
    return 0;
}

void browse_tab(PcMp* mp) {
    if (pc_mp_publish_note_pending()) {
        ImGui::PushStyleColor(ImGuiCol_Text, Vec(ColWarn));
        ImGui::TextWrapped("%s", T("Browsing for rooms on the internet puts this device's Internet address on the public "
                                   "BitTorrent DHT, where anyone can read it. Rooms on this network are listed meanwhile.",
                                   "인터넷에서 방을 찾으면 이 기기의 인터넷 주소가 공개 DHT(BitTorrent)에 올라가 누구나 볼 수 "
                                   "있습니다. 그동안 같은 네트워크의 방은 보입니다."));
        ImGui::PopStyleColor();
        if (SmallButton(T("Look on the internet too", "인터넷에서도 찾기"))) pc_mp_publish_note_seen();
        ImGui::Separator();
    }
    Help(T("Public rooms on this network and on the internet (found through the BitTorrent DHT, no server).",
           "같은 네트워크와 인터넷(BitTorrent DHT, 서버 없음)에서 찾은 공개방입니다."));
    PcMpRoomInfo rooms[32];
    const s32 n = pc_mp_rooms(mp, rooms, 32);
    if (n == 0) {
        ImGui::BeginDisabled(true);
        text_line(T("Looking for rooms...", "방을 찾는 중..."));
        ImGui::EndDisabled();
    }
    for (s32 i = 0; i < n; i++) {
        const PcMpRoomInfo& r = rooms[i];
        char name[160], host[96], town[96], line[400];
        shown(r.name, name, sizeof name);
        shown(r.host_name, host, sizeof host);
        shown(r.town, town, sizeof town);
        ImGui::PushID(i);
        ImGui::TextUnformatted(name);
        if (r.password) {
            ImGui::SameLine(0, 0);
            ImGui::TextUnformatted(T("  (password)", "  (비밀번호)"));
        }
        snprintf(line, sizeof line, T("%s's town %s - %d/%d players - %s%s", "%s의 %s 마을 - %d/%d명 - %s%s"), host, town,
                 r.players, r.max_players, r.this_network ? T("this network", "같은 네트워크") : T("internet", "인터넷"),
                 r.korean ? T(", Korean", ", 한국어판") : "");
        Help(line);
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 110 * g_scale);
        if (r.version != PC_MP_PROTOCOL) {
            ImGui::BeginDisabled(true);
            text_line(T("other version", "다른 버전"));
            ImGui::EndDisabled();
        } else if (r.players >= r.max_players) {
            ImGui::BeginDisabled(true);
            text_line(T("full", "가득 참"));
            ImGui::EndDisabled();
        } else if (SmallButton(T("Join", "참여"))) {
            if (r.password) {
                s_pass_open = true;
                s_pass_room = r;
                s_pass[0] = 0;
            } else {
                pc_mp_game_join_room(&r, "");
            }
        }
        ImGui::Separator();
        ImGui::PopID();
    }
}

void host_tab() {
    if (s_room_name[0] == 0) {
        char name[32], town[32];
        pc_mp_game_my_names(name, town);
        snprintf(s_room_name, sizeof s_room_name, T("%s's town", "%s 마을"), town[0] ? town : name);
    }
    Help(T("Friends visit your town: they take the train from their own station, and you all see each other, drop, "
           "pick up, plant and dig together. Save first: guests get your town as last saved plus what you do.",
           "친구들이 내 마을로 놀러옵니다. 손님은 자기 마을 기차역에서 기차를 타고 오고, 함께 보고 아이템을 떨어뜨리고 "
           "줍고 심고 팔 수 있어요. 먼저 한 번 저장해 두세요."));
    const float field = ImGui::GetContentRegionAvail().x * 0.35f;
    text_line(T("Room name", "방 이름"));
    ImGui::SameLine(field);
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##roomname", s_room_name, sizeof s_room_name);
    Switch(T("Public (listed for everyone)", "공개방 (누구나 찾을 수 있음)"), &s_public,
           T("Private rooms are joined with the room code only", "비공개방은 방 코드로만 들어올 수 있어요"));
    text_line(T("Password (optional)", "비밀번호 (선택)"));
    ImGui::SameLine(field);
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##hostpass", s_host_pass, sizeof s_host_pass, ImGuiInputTextFlags_Password);
    text_line(T("Players", "최대 인원"));
    ImGui::SameLine(field);
    ImGui::SetNextItemWidth(-1);
    ImGui::SliderInt("##maxplayers", &s_max_players, 2, 8, "%d");
    if (BigButton(T("Open the room", "방 열기"), -1, true)) {
        PCMpHostOptions o{};
        snprintf(o.room_name, sizeof o.room_name, "%s", s_room_name);
        snprintf(o.password, sizeof o.password, "%s", s_host_pass);
        o.is_public = s_public;
        o.max_players = s_max_players;
        char name[32];
        pc_mp_game_my_names(name, o.town_name);
        if (!pc_mp_game_host(&o)) snprintf(s_error, sizeof s_error, "%s", T("Could not open the room", "방을 열지 못했습니다"));
    }
}

void code_tab() {
    Help(T("Enter the room code the host gave you (or an address like 1.2.3.4:47070).",
           "호스트가 알려 준 방 코드(또는 1.2.3.4:47070 같은 주소)를 넣으세요."));
    const float field = ImGui::GetContentRegionAvail().x * 0.35f;
    text_line(T("Room code", "방 코드"));
    ImGui::SameLine(field);
    ImGui::SetNextItemWidth(-1 - 90 * g_scale);
    ImGui::InputText("##code", s_code, sizeof s_code, ImGuiInputTextFlags_CallbackCharFilter, upper_filter);
    ImGui::SameLine();
    if (SmallButton(T("Paste", "붙여넣기"))) {
        char* clip = SDL_GetClipboardText();
        if (clip != nullptr) {
            snprintf(s_code, sizeof s_code, "%s", clip);
            for (char* c = s_code; *c; c++) *c = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
            SDL_free(clip);
        }
    }
    text_line(T("Password", "비밀번호"));
    ImGui::SameLine(field);
    ImGui::SetNextItemWidth(-1);
    ImGui::InputText("##codepass", s_code_pass, sizeof s_code_pass, ImGuiInputTextFlags_Password);
    if (BigButton(T("Join", "참여"), -1, true) && !pc_mp_game_join_text(s_code, s_code_pass))
        snprintf(s_error, sizeof s_error, "%s", T("That is not a room code or an address", "방 코드나 주소가 아닙니다"));
}

void room_view(PcMp* mp) {
    s_error[0] = 0;
    const PcMpRoomInfo* room = pc_mp_room(mp);
    const bool host = pc_mp_mode(mp) == PC_MP_HOSTING;
    char clean[200];
    shown(room->name, clean, sizeof clean);
    Heading(clean);
    if (host) {
        char code[32], line[96];
        pc_mp_room_code(mp, code, sizeof code);
        snprintf(line, sizeof line, "%s  %s", T("Room code:", "방 코드:"), code);
        ImGui::SetWindowFontScale(1.25f);
        ImGui::TextUnformatted(line);
        ImGui::SetWindowFontScale(1.0f);
        ImGui::SameLine();
        if (SmallButton(T("Copy", "복사"))) {
            SDL_SetClipboardText(code);
            pc_gui_notify(T("Room code copied", "방 코드를 복사했습니다"));
        }
        Help(room->listed ? T("Public: listed on this network and the internet. Friends can also use the code.",
                              "공개방: 같은 네트워크와 인터넷 목록에 보입니다. 코드로도 들어올 수 있어요.")
                          : T("Private: only who has the code (and the password) gets in.",
                              "비공개방: 코드(와 비밀번호)를 아는 사람만 들어옵니다."));
    } else {
        s32 progress = -1;
        const s32 visit = pc_mp_game_visit(&progress);
        const char* texts[] = {
            nullptr,
            T("Receiving the host's town...", "호스트 마을을 받는 중..."),
            T("Ready! Go to your train station and ask the station master for a trip to the host's town.",
              "준비 완료! 내 마을 기차역 역무원에게 말을 걸어 호스트 마을로 여행을 떠나세요."),
            T("You are in the host's town. Come back home by train as usual.",
              "호스트 마을에 있습니다. 돌아갈 때는 평소처럼 기차를 타세요."),
            T("Could not receive the host's town", "호스트 마을을 받지 못했습니다"),
        };
        if (visit >= 1 && visit <= 4) ImGui::TextWrapped("%s", texts[visit]);
        if (visit == PC_MP_VISIT_ASKED && progress >= 0) Progress(progress);
    }
    char status[1024];
    pc_mp_game_net_status(status, sizeof status);
    Help(status);
    PcMpPlayer players[8];
    const s32 n = pc_mp_players(mp, players, 8);
    char line[200];
    snprintf(line, sizeof line, T("Players (%d/%d)", "참가자 (%d/%d)"), n, room->max_players);
    Heading(line);
    for (s32 i = 0; i < n; i++) {
        const PcMpPlayer& p = players[i];
        shown(p.name, clean, sizeof clean);
        snprintf(line, sizeof line, "%s%s%s", clean, p.slot == 0 ? T("  (host)", "  (호스트)") : "",
                 p.local ? T("  - you", "  - 나") : "");
        ImGui::PushID(i);
        ImGui::TextUnformatted(line);
        if (!p.local && p.rtt > 0) {
            ImGui::SameLine();
            ImGui::BeginDisabled(true);
            ImGui::Text("%d ms", p.rtt);
            ImGui::EndDisabled();
        }
        if (host && !p.local) {
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 120 * g_scale);
            if (SmallButton(T("Send out", "내보내기"))) {
                s_kick_slot = p.slot;
                snprintf(s_kick_name, sizeof s_kick_name, "%s", p.name);
            }
        }
        ImGui::PopID();
    }
    Heading(T("Chat", "채팅"));
    char lines[8][192];
    const s32 nl = pc_mp_game_chat_lines(lines, 8);
    for (s32 i = 0; i < nl; i++) {
        shown(lines[i], clean, sizeof clean);
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(clean);
        ImGui::PopTextWrapPos();
    }
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 90 * g_scale - ImGui::GetStyle().ItemSpacing.x);
    const bool enter = ImGui::InputText("##chatline", s_chat_line, sizeof s_chat_line, ImGuiInputTextFlags_EnterReturnsTrue);
    if (enter) ImGui::SetKeyboardFocusHere(-1);
    ImGui::SameLine();
    if ((SmallButton(T("Send", "보내기")) || enter) && s_chat_line[0] != 0) {
        pc_mp_game_chat(s_chat_line);
        s_chat_line[0] = 0;
    }
    char key[64];
    pc_keybindings_key_label(PC_BIND_CHAT, key, sizeof key);
    if (key[0] != 0 && strcmp(key, "-") != 0) {
        snprintf(line, sizeof line,
                 T("While playing: the %s key (Settings > Controls > Chat) or, on a touch screen, the chat button.",
                   "게임 중에는 %s 키(설정 > 조작 > 채팅)나 터치 화면의 채팅 버튼으로 바로 칠 수 있어요."),
                 key);
        Help(line);
    } else {
        Help(T("While playing: the chat button on a touch screen, or bind a key to Chat in Settings > Controls.",
               "게임 중에는 터치 화면의 채팅 버튼으로 칠 수 있어요. 설정 > 조작 > 채팅에 키를 정할 수도 있어요."));
    }
    if (BigButton(host ? T("Close the room", "방 닫기") : T("Leave the room", "방 나가기"), -1, false)) s_leave_open = true;
}

}  // namespace

const char* MultiplayerStatus(void) {
    static char text[48];
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr || (pc_mp_mode(mp) != PC_MP_HOSTING && pc_mp_mode(mp) != PC_MP_GUEST)) return nullptr;
    PcMpPlayer players[8];
    snprintf(text, sizeof text, T("%d in the room", "%d명 참가 중"), pc_mp_players(mp, players, 8));
    return text;
}

bool MultiplayerBack(void) {
    if (s_pass_open) {
        s_pass_open = false;
        return true;
    }
    if (s_kick_slot >= 0) {
        s_kick_slot = -1;
        return true;
    }
    if (s_leave_open) {
        s_leave_open = false;
        return true;
    }
    return false;
}

bool DrawMultiplayerPage(void) {
    if (!s_opened) {
        s_opened = true;
        pc_mp_game_open();
    }
    bool back = false;
    if (begin_page("##multiplayer", 760, 620, false)) {
        if (SmallButton(T("< Back", "< 뒤로"))) {
            back = true;
            pc_mp_game_browse(false);
        }
        ImGui::SameLine();
        title(T("Multiplayer", "멀티플레이"), nullptr);
        PcMp* mp = pc_mp_game_mp();
        if (mp == nullptr) {
            ImGui::TextColored(Vec(ColWarn), "%s",
                               T("The network is not available (no UDP socket).", "네트워크를 쓸 수 없습니다 (UDP 소켓 없음)."));
        } else {
            if (s_error[0] != 0) ImGui::TextColored(Vec(ColWarn), "%s", s_error);
            ImGui::BeginChild("##mpbody", ImVec2(0, 0), false);
            TouchScroll();
            const s32 mode = pc_mp_mode(mp);
            if (mode == PC_MP_NONE) {
                text_line(T("Your name", "내 이름"));
                ImGui::SameLine();
                char hint[32], town[32];
                pc_mp_game_my_names(hint, town);
                ImGui::SetNextItemWidth(-1);
                ImGui::InputTextWithHint("##mpname", hint, g_pc_settings.mp_name, sizeof g_pc_settings.mp_name);
                if (ImGui::IsItemDeactivatedAfterEdit()) pc_settings_save();
                if (ImGui::BeginTabBar("##mptabs")) {
                    const char* names[3] = {T("Find a room", "방 찾기"), T("Host", "방 만들기"), T("Room code", "코드로 참여")};
                    for (s32 i = 0; i < 3; i++) {
                        char label[64];
                        snprintf(label, sizeof label, "%s###mptab%d", names[i], i);
                        if (!ImGui::BeginTabItem(label)) continue;
                        if (s_tab != i) {
                            s_tab = i;
                            s_error[0] = 0;
                        }
                        pc_mp_game_browse(i == 0);
                        if (i == 0) browse_tab(mp);
                        if (i == 1) host_tab();
                        if (i == 2) code_tab();
                        ImGui::EndTabItem();
                    }
                    ImGui::EndTabBar();
                }
            } else if (mode == PC_MP_JOINING) {
                ImGui::TextWrapped("%s", T("Getting in... (over the internet this can take up to half a minute)",
                                           "들어가는 중... (인터넷에서는 30초쯤 걸릴 수 있어요)"));
                if (BigButton(T("Cancel", "취소"), -1, false)) pc_mp_game_leave();
            } else {
                room_view(mp);
            }
            ImGui::EndChild();
        }
    }
    ImGui::End();
    return back;
}

void MultiplayerPopups(void) {
    if (begin_modal("##mppass", s_pass_open)) {
        char clean[160];
        shown(s_pass_room.name, clean, sizeof clean);
        Heading(clean);
        text_line(T("Password", "비밀번호"));
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(-1);
        const bool enter = ImGui::InputText("##mppassfield", s_pass, sizeof s_pass,
                                            ImGuiInputTextFlags_Password | ImGuiInputTextFlags_EnterReturnsTrue);
        const s32 b = buttons(T("Cancel", "취소"), T("Join", "참여"), nullptr, 1);
        if (b == 1 || enter) pc_mp_game_join_room(&s_pass_room, s_pass);
        if (b >= 0 || enter) s_pass_open = false;
        if (!s_pass_open) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (begin_modal("##mpkick", s_kick_slot >= 0)) {
        char clean[96], line[256];
        shown(s_kick_name, clean, sizeof clean);
        snprintf(line, sizeof line,
                 T("Send %s out of the room? They cannot come back in.", "%s 님을 방에서 내보낼까요? 이 방에는 다시 들어올 수 없습니다."),
                 clean);
        ImGui::TextWrapped("%s", line);
        const s32 b = buttons(T("Cancel", "취소"), T("Send out", "내보내기"), nullptr, 1);
        if (b == 1) pc_mp_game_kick(s_kick_slot);
        if (b >= 0) s_kick_slot = -1;
        if (s_kick_slot < 0) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    if (begin_modal("##mpleave", s_leave_open)) {
        PcMp* mp = pc_mp_game_mp();
        const bool host = mp != nullptr && pc_mp_mode(mp) == PC_MP_HOSTING;
        ImGui::TextWrapped("%s", host ? T("Close the room? Everyone in it leaves.", "방을 닫을까요? 모두 방에서 나가게 됩니다.")
                                      : T("Leave the room? If you are in the host's town, come home by train.",
                                          "방에서 나갈까요? 호스트 마을에 있다면 기차를 타고 집으로 돌아오세요."));
        const s32 b = buttons(T("Cancel", "취소"), host ? T("Close", "닫기") : T("Leave", "나가기"), nullptr, 1);
        if (b == 1) pc_mp_game_leave();
        if (b >= 0) s_leave_open = false;
        if (!s_leave_open) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

}  // namespace gui
