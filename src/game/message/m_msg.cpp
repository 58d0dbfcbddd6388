// The message window: its states, the interpreter of the message codes, the
// strings the messages insert and the voices of the typed text.
#include "m_msg.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/game.h"
#include "libvinery/dlemu/dlemu.h"
#include "actors/m_clip.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/quest/ac_quest_manager.h"
#include "message/m_txt.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "services/gfxprint.h"
#include "services/m_debug.h"
#include "camera_events/m_demo.h"
#include "m_msg_data.h"
#include "m_txt.h"
#include "pc_port_services.h"
#include "pc_main.h"
#include "frame/play_neighbours.h"
#include "libcq/qrand.h"
#include "Kervane/kervwrap.h"
#include "sound/s_audio.h"

// The boot logo's text set-up: the font's render mode is set by the font
// code each frame, so this list only ends.
Gfx mMsg_moji_setup_dl[] = {{static_cast<u64>(G_ENDDL) << 24, 0}};

// The current player's friendship with an actor, as the villager records
// give it.
s32 mNpc_GetActor2NowPlayerFriendship(const Actor* actor);

// Letters a-z (either case) speak as letters 0-25, digits as 26-35, the
// rest as the quiet letter; the disc's own table replaces it.
s8 mMsg_voice_letter_table[256];
static const bool voice_table_ready = [] {
    for (s32 c = 0; c < 256; c++) {
        s8 v = mMsg_VOICE_LETTER_NONE;
        if (c >= 'a' && c <= 'z') v = static_cast<s8>(c - 'a');
        if (c >= 'A' && c <= 'Z') v = static_cast<s8>(c - 'A');
        if (c >= '0' && c <= '9') v = static_cast<s8>(26 + c - '0');
        mMsg_voice_letter_table[c] = v;
    }
    return true;
}();

namespace {
Msg_window window;
bool window_ready;

constexpr s32 kAppearFrames = 8;
constexpr s32 kCharsPerFrame = 2;
constexpr s32 kCodesPerFrame = 256;  // a frame never runs more codes than this
constexpr s32 kJumpLimit = 16;       // jumps without a typed character before the text is given up
constexpr s32 kQuestClipSlot = CLIP_QUEST_MANAGER;

enum { S_HIDDEN, S_APPEAR, S_NORMAL, S_END, S_DISAPPEAR, S_WAIT_OUT, S_WAIT, S_WAIT_IN, S_IDLE };

void reset_talk(Msg_window* w) {
    w->msg_num = -1;
    w->continue_msg_num = -1;
    w->lock_continue = w->cancel_normal_continue = w->force_next = w->idling_req = w->at_continue = 0;
    w->speaker = nullptr;
    w->text_len = w->cursor = w->typed = 0;
    w->at_page = 0;
    w->ended = 0;
    w->wait_frames = 0;
    w->jumps = 0;
    w->voice_mode = mMsg_VOICE_NORMAL;
    w->choice.state = 0;
    w->choice.shown = 0;
    w->choice.scale = mChoice_CLOSED_SCALE;
    w->choice.count = 0;
    w->choice.from_text = 0;
    w->choice.no_b = w->choice.no_b_close = 0;
}

void init_window(Msg_window* w) {
    std::memset(w, 0, sizeof(*w));
    for (auto& s : w->free_str) std::memset(s.str, mFont_SPACE, sizeof(s.str));
    for (auto& s : w->item_str) std::memset(s.str, mFont_SPACE, sizeof(s.str));
    for (auto& s : w->mail_str) std::memset(s.str, mFont_SPACE, sizeof(s.str));
    w->centre_x = 160.0f;
    w->centre_y = 180.0f;
    w->char_scale = 1.0f;
    w->choice.centre_x = mChoice_BASE_X;
    w->choice.centre_y = mChoice_BASE_Y;
    w->choice.chose_num = -1;
    reset_talk(w);
}

void set_state(Msg_window* w, s32 state) {
    w->main_index = state;
    w->timer = 0;
    w->show = state != S_HIDDEN && state != S_WAIT;
}

bool load_text(Msg_window* w, s32 n) {
    if (n < 0 || n > mMsg_MSG_LAST) return false;
    u8 text[mMsg_PAGE_SIZE];
    const s32 got = mMsg_data_read(mMsg_RES_MSG, n, text, sizeof(text));
    if (got < 0) return false;
    std::memcpy(w->text, text, static_cast<size_t>(got));
    w->text_len = got;
    w->msg_num = n;
    w->cursor = w->typed = 0;
    w->at_continue = w->at_page = w->ended = 0;
    w->wait_frames = 0;
    w->colour_index = 0;
    w->colour_left = 0;
    w->voice_spec = (n >= mMsg_VOICE_CONDUCTOR_FIRST && n <= mMsg_VOICE_CONDUCTOR_LAST) ? mMsg_VOICE_SPEC_CONDUCTOR
                                                                                        : mMsg_VOICE_SPEC_SPEAKER;
    if (w->voice_spec == mMsg_VOICE_SPEC_CONDUCTOR) sAdo_SpecChange(w->voice_spec);
    return true;
}

// A message the disc leaves empty opens an empty window that waits for a
// press: one line names who was speaking and the number looked for, so the
// missing text can be found.
void report_empty(const Msg_window* w, Actor* speaker) {
    if (w->text_len != 0) return;
    u8 name[mMsg_STR_LEN];
    const s32 n = mMsg_actor_name(speaker, name);
    char shown[mMsg_STR_LEN + 1];
    s32 k = 0;
    for (s32 i = 0; i < n; i++) shown[k++] = name[i] >= 0x20 && name[i] < 0x7F ? static_cast<char>(name[i]) : '?';
    shown[k] = '\0';
    if (speaker == nullptr) pc_warn("[PC] talk: no message %d on the disc; the window stays empty\n", (int)w->msg_num);
    else
        pc_warn("[PC] talk: %s (%04X) has no message %d on the disc; the window stays empty\n", k ? shown : "?",
                (unsigned)speaker->fg_name, (int)w->msg_num);
}

// load_text for what a talk shows next, reporting an empty message.
bool load_talk_text(Msg_window* w, s32 n, Actor* speaker) {
    if (!load_text(w, n)) return false;
    report_empty(w, speaker);
    return true;
}

// Appends bytes to the page in the current colour; typed characters voice.
void put_page(Msg_window* w, const u8* p, s32 n, bool voiced) {
    for (s32 i = 0; i < n && w->typed < mMsg_PAGE_SIZE; i++) {
        w->page[w->typed] = p[i];
        w->page_colour[w->typed] = w->colour_index;
        w->typed++;
        if (w->colour_left > 0 && --w->colour_left == 0) w->colour_index = 0;
        if (!voiced) continue;
        const s32 letter = mMsg_voice_letter(w, p + i, i > 0 ? p[i - 1] : -1);
        if (letter < 0) continue;
        sAdo_VoiceSe(static_cast<u8>(letter), p[i], mMsg_voice_size(w->char_scale));
    }
}

// A Korean particle after an inserted text is still to come in the stored
// message when the text goes onto the page: the inserted text and the rest
// of the message are put side by side, the particle fixed there, and the
// message takes the fixed bytes back before they are typed.
void fix_particle(Msg_window* w, s32 at) {
    const s32 n = w->typed - at;
    const s32 rest = w->text_len - w->cursor;
    if (n <= 0 || rest <= 0 || w->cursor < 0) return;
    u8 joined[2 * mMsg_PAGE_SIZE];
    std::memcpy(joined, w->page + at, static_cast<size_t>(n));
    std::memcpy(joined + n, w->text + w->cursor, static_cast<size_t>(rest));
    pc_ko_fix_josa(joined, n, joined + n + rest);
    std::memcpy(w->text + w->cursor, joined + n, static_cast<size_t>(rest));
}

void insert(Msg_window* w, const u8* text, s32 len, s32 article, s32 ko_slot) {
    const char* a = mMsg_article_text(article);
    put_page(w, reinterpret_cast<const u8*>(a), static_cast<s32>(std::strlen(a)), false);
    const u8* shown = text;
    s32 n = len;
    if (g_pc_ko_mode) n = pc_ko_expand(text, len, ko_slot, &shown);
    const s32 at = w->typed;
    put_page(w, shown, n, false);
    if (g_pc_ko_mode) fix_particle(w, at);
}

void go_on(Msg_window* w);

// Jumps to message n in the middle of the text; a chain of jumps without a
// typed character is bounded, so no message runs for ever.
void jump(Msg_window* w, s32 n) {
    if (++w->jumps > kJumpLimit || !load_talk_text(w, n, w->speaker)) {
        w->ended = 1;
        return;
    }
}

// The code at the cursor; false when the text must stop for this frame.
bool run_code(Msg_window* w, s32 size) {
    const u8* c = w->text + w->cursor;
    const u8 code = c[1];
    auto u16at = [&](s32 i) { return static_cast<s32>(c[i] << 8 | c[i + 1]); };
    w->cursor += size;
    if (size < 2) return true;
    switch (code) {
    case mMsg_CODE_END:
        w->ended = 1;
        return false;
    case mMsg_CODE_CONTINUE:
        w->at_continue = 1;
        return false;
    case mMsg_CODE_PAGE:
        w->at_page = 1;
        return false;
    case mMsg_CODE_LINE: {
        const u8 br = 0xCD;
        put_page(w, &br, 1, false);
        return true;
    }
    case mMsg_CODE_CHOICE_ADD: {
        if (size < mMsg_CODE_SIZE_CHOICE_ADD || w->choice.state != 0) return true;
        // A text that names its answers asks with those: answers the owner
        // gave for an earlier question and never showed are not its own.
        if (!w->choice.from_text) w->choice.count = 0;
        w->choice.from_text = 1;
        if (w->choice.count >= 6) return true;
        u8 text[mMsg_STR_LEN];
        mChoice_Load_ChoseStringFromRom(&w->choice, text, u16at(2), w->speaker);
        const s32 n = mMsg_Get_Length_String(text, mMsg_STR_LEN);
        if (n == 0) return true;
        std::memcpy(w->choice.text[w->choice.count], text, mMsg_STR_LEN);
        w->choice.len[w->choice.count++] = n;
        return true;
    }
    case mMsg_CODE_CHOICE:
        if (size < mMsg_CODE_SIZE_CHOICE || w->choice.count <= 0) return true;
        w->choice_row = c[2];
        w->choice_col = c[3];
        w->choice.state = 1;
        mChoice_place(&w->choice, w->centre_y - 32.0f);
        w->choice.selected = 0;
        w->choice.chose_num = -1;
        return false;
    case mMsg_CODE_FREE_STR:
    case mMsg_CODE_FREE_STR_ART:
        if (size >= 3 && c[2] < mMsg_FREE_STR_NUM) {
            const mMsg_FreeStr& s = w->free_str[c[2]];
            insert(w, s.str, s.len, code == mMsg_CODE_FREE_STR_ART ? s.article : 0, 3);
        }
        return true;
    case mMsg_CODE_ITEM_STR:
    case mMsg_CODE_ITEM_STR_ART:
        if (size >= 3 && c[2] < mMsg_ITEM_STR_NUM) {
            const mMsg_ItemStr& s = w->item_str[c[2]];
            insert(w, s.str, s.len, code == mMsg_CODE_ITEM_STR_ART ? s.article : 0, 4);
        }
        return true;
    case mMsg_CODE_MAIL_STR:
        if (size >= 3 && c[2] < mMsg_MAIL_STR_NUM) put_page(w, w->mail_str[c[2]].str, w->mail_str[c[2]].len, false);
        return true;
    case mMsg_CODE_PLAYER_NAME:
    case mMsg_CODE_TOWN_NAME:
    case mMsg_CODE_SPEAKER_NAME: {
        u8 name[mMsg_STR_LEN];
        const s32 n = code == mMsg_CODE_PLAYER_NAME ? mMsg_player_name(name)
                      : code == mMsg_CODE_TOWN_NAME ? mMsg_town_name(name)
                                                    : mMsg_actor_name(w->speaker, name);
        insert(w, name, n, 0, 3);
        return true;
    }
    case mMsg_CODE_ORDER:
        if (size >= mMsg_CODE_SIZE_ORDER && c[2] < mDemo_ORDER_ROWS && c[3] < mDemo_ORDER_COLS)
            mDemo_Set_OrderValue(c[2], c[3], static_cast<u16>(u16at(4)));
        return true;
    case mMsg_CODE_LOOK:
        w->look_at_speaker = 1;
        return true;
    case mMsg_CODE_COLOUR:
        if (size >= mMsg_CODE_SIZE_COLOUR) {
            w->colour_index = c[2] < mMsg_colour_count ? static_cast<u8>(c[2] + 1) : 0;
            w->colour_left = c[3] == 0 ? -1 : c[3];
        }
        return true;
    case mMsg_CODE_SCALE:
        if (size >= 3) w->char_scale = c[2] / 32.0f;
        return true;
    case mMsg_CODE_PAUSE:
        if (size >= 3) w->wait_frames = c[2];
        return w->wait_frames == 0;
    case mMsg_CODE_SPEED:
        if (size >= 3) sAdo_MessageSpeed(c[2]);
        return true;
    case mMsg_CODE_VOICE:
        if (size >= 3 && c[2] <= mMsg_VOICE_CLICK) w->voice_mode = c[2];
        return true;
    case mMsg_CODE_JUMP:
        if (size >= mMsg_CODE_SIZE_JUMP) jump(w, u16at(2));
        return !w->ended;
    case mMsg_CODE_RANDOM:
        if (size >= mMsg_CODE_SIZE_RANDOM) jump(w, (qrand() >> 16) & 1 ? u16at(4) : u16at(2));
        return !w->ended;
    case mMsg_CODE_SET_CONTINUE:
        if (size >= mMsg_CODE_SIZE_SET_CONTINUE) w->continue_msg_num = u16at(2);
        return true;
    case mMsg_CODE_FRIENDSHIP:
        if (size >= mMsg_CODE_SIZE_FRIENDSHIP)
            jump(w, mNpc_GetActor2NowPlayerFriendship(w->speaker) >= c[2] ? u16at(5) : u16at(3));
        return !w->ended;
    case mMsg_CODE_ANSWER_JUMP: {
        // The answer a choice wrote to the order table: its own message.
        if (size < mMsg_CODE_SIZE_ANSWER_JUMP || c[2] >= mDemo_ORDER_ROWS || c[3] >= mDemo_ORDER_COLS) return true;
        const s32 answer = mDemo_Get_OrderValue(c[2], c[3]);
        if (answer < 1 || answer > 6 || u16at(2 + 2 * answer) == 0xFFFF) return true;
        jump(w, u16at(2 + 2 * answer));
        return !w->ended;
    }
    default: return true;  // codes this window does not act on are skipped
    }
}

void run_tag(Msg_window* w, s32 size) {
    const u8* t = w->text + w->cursor;
    w->cursor += size;
    if (size < 5) return;
    const s32 key = mFont_Get_TagGroup(t) << 16 | mFont_Get_TagId(t);
    if (key == mMsg_TAG_KANJI && size >= 7) {
        mFontTag_get_KanjiCom(t, &w->kanji_level, &w->kanji_mode);
    } else if (key == mMsg_TAG_RUBY && size >= 6) {
        // Readers below the text's kanji level see the reading instead of
        // the characters it covers.
        mFontTag_Ruby ruby;
        mFontTag_Get_Ruby(t, &ruby);
        if (mFont_GetPlayerKanjiLv() < w->kanji_level) {
            put_page(w, t + ruby.reading_ofs, ruby.reading_len, true);
            for (s32 k = 0; k < ruby.base_count && w->cursor < w->text_len; k++)
                w->cursor += mFont_CodeSize_get_n(w->text + w->cursor, w->text_len - w->cursor);
        }
    } else if ((key == mMsg_TAG_NPC_PERSONAL || key == mMsg_TAG_NPC_TRIBE || key == mMsg_TAG_QUEST_NNKC) &&
               size >= 6 && CLIP(kQuestClipSlot) != nullptr) {
        // The quest manager names a villager of the looks or race in byte 5,
        // or changes the speaker's relation with it by byte 5; without the
        // manager there is nothing to insert.
        auto* clip = static_cast<Quest_manager_clip*>(CLIP(kQuestClipSlot));
        u8 name[6];
        if (key == mMsg_TAG_QUEST_NNKC) {
            if (clip->add_relation_proc != nullptr) clip->add_relation_proc(w->speaker, static_cast<s8>(t[5]));
        } else {
            auto proc = key == mMsg_TAG_NPC_PERSONAL ? clip->looks2name_proc : clip->race2name_proc;
            if (proc != nullptr && proc(name, t[5])) put_page(w, name, mMsg_Get_Length_String(name, 6), false);
        }
    }
}

// Types up to a frame's characters; stops at a waiting code.
void type_text(Msg_window* w, bool to_stop) {
    s32 chars = 0;
    for (s32 codes = 0; codes < kCodesPerFrame; codes++) {
        if (w->wait_frames > 0 || w->at_continue || w->at_page || w->ended || w->choice.state != 0) return;
        if (w->cursor >= w->text_len) {
            w->ended = 1;  // a text without its end code ends where it stops
            return;
        }
        const u8* p = w->text + w->cursor;
        const s32 size = mFont_CodeSize_get_n(p, w->text_len - w->cursor);
        if (p[0] == mFont_CONTROL) {
            if (!run_code(w, size)) return;
        } else if (p[0] == mFont_TAG) {
            run_tag(w, size);
        } else {
            w->cursor += size;
            put_page(w, p, size, true);
            w->jumps = 0;
            if (++chars >= kCharsPerFrame && !to_stop) return;
        }
    }
}

// Leaves a continue stop.
void go_on(Msg_window* w) {
    w->at_continue = 0;
    w->force_next = 0;
    if (w->cancel_normal_continue) {
        w->cancel_normal_continue = 0;
        set_state(w, S_DISAPPEAR);
        return;
    }
    const s32 next = w->continue_msg_num;
    const s32 from = w->msg_num;
    w->continue_msg_num = -1;
    w->typed = 0;
    if (next >= 0 && next <= mMsg_MSG_LAST && load_talk_text(w, next, w->speaker)) return;
    // No message to go on to (none given, or one the disc does not hold):
    // the talk ends as at its last message, idling where its owner asked
    // for that, so that whoever waits for its end goes on.
    if (next < 0) {
        pc_log("[PC] talk: message %d goes on to no message; the talk ends\n", (int)from);
    } else {
        pc_log("[PC] talk: message %d goes on to message %d, which the disc does not hold; the talk ends\n",
               (int)from, (int)next);
    }
    set_state(w, w->idling_req ? S_IDLE : S_DISAPPEAR);
}

void normal_frame(Msg_window* w, u16 trigger) {
    const bool pressed = (trigger & (BUTTON_A | BUTTON_B)) != 0;
    if (w->choice.state != 0) {
        s32 close = 0;
        if (mChoice_frame(&w->choice, trigger, &close)) {
            if (close) {
                set_state(w, S_DISAPPEAR);
                return;
            }
            if (w->choice_row < mDemo_ORDER_ROWS && w->choice_col < mDemo_ORDER_COLS)
                mDemo_Set_OrderValue(w->choice_row, w->choice_col, static_cast<u16>(w->choice.chose_num + 1));
            w->at_continue = 1;  // the answer stands at a continue stop
            w->choice.count = 0;
            w->choice.from_text = 0;
        }
        return;
    }
    if (w->at_continue) {
        if (w->lock_continue) return;
        if (w->force_next || pressed) go_on(w);
        return;
    }
    if (w->at_page) {
        if (!pressed) return;
        w->at_page = 0;
        w->typed = 0;
    }
    if (w->ended) {
        set_state(w, S_END);
        return;
    }
    if (w->wait_frames > 0) {
        w->wait_frames--;
        return;
    }
    type_text(w, (trigger & BUTTON_A) != 0);
    if (w->ended) set_state(w, S_END);
}
}  // namespace

Msg_window* mMsg_Get_base_window_p(void) {
    if (!window_ready) {
        init_window(&window);
        window_ready = true;
    }
    return &window;
}

void mMsg_window_frame(Msg_window* w, u16 trigger) {
    switch (w->main_index) {
    case S_APPEAR:
    case S_WAIT_IN:
        if (++w->timer >= kAppearFrames) {
            const s32 restart = w->main_index == S_WAIT_IN && w->saved_state == 2;
            set_state(w, S_NORMAL);
            if (restart) load_text(w, w->msg_num);
        }
        break;
    case S_NORMAL: normal_frame(w, trigger); break;
    case S_END:
        if (trigger & (BUTTON_A | BUTTON_B)) {
            if (w->idling_req) {
                set_state(w, S_IDLE);
            } else {
                set_state(w, S_DISAPPEAR);
            }
        }
        break;
    case S_DISAPPEAR:
        if (++w->timer >= kAppearFrames) {
            reset_talk(w);
            set_state(w, S_HIDDEN);
        }
        break;
    case S_WAIT_OUT:
        if (++w->timer >= kAppearFrames) set_state(w, S_WAIT);
        break;
    default: break;
    }
}

s32 mMsg_Check_MainNormal(Msg_window* w) { return w->main_index == S_NORMAL; }
s32 mMsg_Check_MainNormalContinue(Msg_window* w) { return w->main_index == S_NORMAL && w->at_continue; }
s32 mMsg_Check_main_wait(Msg_window* w) { return w->main_index == S_WAIT; }
s32 mMsg_Check_not_series_main_wait(Msg_window* w) {
    return w->main_index != S_WAIT_OUT && w->main_index != S_WAIT && w->main_index != S_WAIT_IN;
}
s32 mMsg_Check_MainDisappear(Msg_window* w) { return w->main_index == S_DISAPPEAR; }
s32 mMsg_Check_MainHide(Msg_window* w) { return w->main_index == S_HIDDEN; }
int mMsg_Check_main_hide(Msg_window* w) { return mMsg_Check_MainHide(w); }
s32 mMsg_Check_main_index(Msg_window* w, s32 state) { return w->main_index == state; }
s32 mMsg_Check_idling_now(Msg_window* w) { return w->main_index == S_IDLE; }
s32 mMsg_Get_msg_num(Msg_window* w) { return w->msg_num; }

s32 mMsg_Check_give_item(Msg_window*) {
    // The hand-over clip's holder has the item in hand; without the clip nothing is.
    const auto* clip = static_cast<const HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM));
    return clip != nullptr && clip->holder != nullptr ? 1 : 0;
}

s32 mMsg_check_sound_shasho(Msg_window* w) {
    return w->msg_num >= mMsg_VOICE_CONDUCTOR_FIRST && w->msg_num <= mMsg_VOICE_CONDUCTOR_LAST;
}

s32 mMsg_ChangeMsgData(Msg_window* w, s32 n) {
    w->jumps = 0;
    if (!load_talk_text(w, n, w->speaker)) return 0;
    w->typed = 0;
    if (w->main_index == S_IDLE || w->main_index == S_END) set_state(w, S_NORMAL);
    return 1;
}

s32 mMsg_request_main_appear(Msg_window* w, Actor* speaker, s32 msg_num) {
    if (w->main_index != S_HIDDEN && w->main_index != S_IDLE) return 0;
    const bool idle = w->main_index == S_IDLE;
    if (!idle) {
        // An idle request made for this talk before its window opens (the
        // talk's set-up runs first) holds for it; a closed window holds none
        // of an earlier talk's, every way of closing clears them.
        const u8 idling_req = w->idling_req;
        reset_talk(w);
        w->idling_req = idling_req;
    }
    w->jumps = 0;
    if (!load_talk_text(w, msg_num, speaker)) return 0;
    w->typed = 0;
    w->speaker = speaker;
    w->choice.chose_num = -1;
    set_state(w, idle ? S_NORMAL : S_APPEAR);
    return 1;
}

void mMsg_Set_continue_msg_num(Msg_window* w, s32 n) { w->continue_msg_num = n; }
void mMsg_Set_ForceNext(Msg_window* w) { w->force_next = 1; }
void mMsg_Set_LockContinue(Msg_window* w) { w->lock_continue = 1; }
void mMsg_Unset_LockContinue(Msg_window* w) { w->lock_continue = 0; }
void mMsg_Set_CancelNormalContinue(Msg_window* w) { w->cancel_normal_continue = 1; }
void mMsg_Set_idling_req(Msg_window* w) { w->idling_req = 1; }

void mMsg_request_main_disappear(Msg_window* w) {
    if (w->main_index != S_HIDDEN && w->main_index != S_DISAPPEAR) set_state(w, S_DISAPPEAR);
}
// A window idling at the end of a talk closes into the wait too: the
// talks that idle ask for it there and go on once the window waits.
static void disappear_wait(Msg_window* w, s32 type) {
    if (w->main_index != S_NORMAL && w->main_index != S_APPEAR && w->main_index != S_END &&
        w->main_index != S_IDLE)
        return;
    w->saved_state = type;
    set_state(w, S_WAIT_OUT);
}
void mMsg_request_main_disappear_wait_type1(Msg_window* w) { disappear_wait(w, 1); }
void mMsg_request_main_disappear_wait_type2(Msg_window* w) { disappear_wait(w, 2); }
void mMsg_request_main_appear_wait_type1(Msg_window* w) {
    if (w->main_index == S_WAIT) set_state(w, S_WAIT_IN);
}
void mMsg_request_main_appear_wait_type2(Msg_window* w, s32 flag) {
    if (w->main_index != S_WAIT) return;
    w->appear_flag = static_cast<u8>(flag);
    set_state(w, S_WAIT_IN);
}
void mMsg_request_main_forceoff(void) {
    Msg_window* w = mMsg_Get_base_window_p();
    reset_talk(w);
    set_state(w, S_HIDDEN);
}

// ---- inserted strings

static s32 clamp_len(const u8* text, s32 length, s32 cap) {
    if (text == nullptr || length < 0) return 0;
    return length > cap ? cap : length;
}

void mMsg_Set_free_str_cl_art(Msg_window* w, s32 slot, const u8* text, s32 length, u32 colour, s32 article) {
    if (slot < 0 || slot >= mMsg_FREE_STR_NUM) return;
    mMsg_FreeStr& s = w->free_str[slot];
    const s32 n = clamp_len(text, length, sizeof(s.str));
    std::memset(s.str, mFont_SPACE, sizeof(s.str));
    if (n > 0) std::memcpy(s.str, text, static_cast<size_t>(n));
    s.len = n;
    s.article = article;
    // Only these slots carry their own colour.
    if (colour != 0 && (slot == 1 || slot == 2 || slot == 5 || slot == 12)) s.colour = colour;
}
void mMsg_filter_free_str(u8* text, s32 length) {
    if (text == nullptr) return;
    for (s32 i = 0; i < length; i++) {
        if (mFont_char_save_data_check_unshort(text[i])) text[i] = mFont_SPACE;
    }
}
void mMsg_Set_free_str(Msg_window* w, s32 slot, const u8* text, s32 length) {
    mMsg_Set_free_str_cl_art(w, slot, text, length, 0, 0);
}
void mMsg_Set_free_str_art(Msg_window* w, s32 slot, const u8* text, s32 length, s32 article) {
    mMsg_Set_free_str_cl_art(w, slot, text, length, 0, article);
}
void mMsg_Set_free_str_cl(Msg_window* w, s32 slot, const u8* text, s32 length, u32 colour) {
    mMsg_Set_free_str_cl_art(w, slot, text, length, colour, 0);
}
void mMsg_Set_item_str_art(Msg_window* w, s32 slot, const u8* text, s32 length, s32 article) {
    if (slot < 0 || slot >= mMsg_ITEM_STR_NUM) return;
    mMsg_ItemStr& s = w->item_str[slot];
    const s32 n = clamp_len(text, length, sizeof(s.str));
    std::memset(s.str, mFont_SPACE, sizeof(s.str));
    if (n > 0) std::memcpy(s.str, text, static_cast<size_t>(n));
    s.len = n;
    s.article = article;
}
void mMsg_Set_item_str(Msg_window* w, s32 slot, const u8* text, s32 length) {
    mMsg_Set_item_str_art(w, slot, text, length, 0);
}
void mMsg_Set_mail_str(Msg_window* w, s32 slot, const u8* text, s32 length) {
    if (slot < 0 || slot >= mMsg_MAIL_STR_NUM) return;
    mMsg_MailStr& s = w->mail_str[slot];
    const s32 n = clamp_len(text, length, sizeof(s.str));
    std::memset(s.str, mFont_SPACE, sizeof(s.str));
    if (n > 0) std::memcpy(s.str, text, static_cast<size_t>(n));
    s.len = n;
}

// ---- voices

s32 mMsg_voice_letter(Msg_window* w, const u8* c, s32 previous) {
    if (w->speaker == nullptr || w->voice_mode == mMsg_VOICE_SILENT) return -1;
    s32 letter = -2;
    if (g_pc_ko_mode) letter = pc_ko_voice(c, previous);
    if (letter == -2) letter = mMsg_sound_voice_get(*c);
    if (g_pc_ko_mode) pc_ko_voice_log(w->msg_num, c, letter);
    if (letter < 0) return -1;
    return w->voice_mode == mMsg_VOICE_CLICK ? mMsg_VOICE_LETTER_CLICK : letter;
}

u8 mMsg_voice_size(f32 scale) {
    // sqrt(2) x 22.627417 = 32: the normal size at scale 1.
    const double v = std::floor(0.5 + 0.5 + static_cast<double>(scale) * 1.41421356 * 22.627417);
    return static_cast<u8>(v < 0.0 ? 0.0 : (v > 255.0 ? 255.0 : v));
}

s32 mMsg_sound_voice_get(s32 code) {
    if (code < 0 || code > 255 || code == mFont_CONTROL || code == mFont_TAG) return -1;
    return mMsg_voice_letter_table[code];
}

void mMsg_sound_set_voice_silent(Msg_window* w, s32) { w->voice_mode = mMsg_VOICE_SILENT; }
void mMsg_sound_unset_voice_silent(Msg_window* w, s32) { w->voice_mode = mMsg_VOICE_NORMAL; }
void mMsg_sound_set_voice_click(Msg_window* w) { w->voice_mode = mMsg_VOICE_CLICK; }
s32 mMsg_sound_voice_mode(Msg_window* w) { return w->voice_mode; }
void mMsg_sound_spec_change_voice(Msg_window* w) {
    if (w->voice_mode == mMsg_VOICE_NORMAL) sAdo_SpecChange(w->voice_spec);
}
void mMsg_sound_spec_change_voice_force(Msg_window* w) { sAdo_SpecChange(w->voice_spec); }

// ---- life cycle

void mMsg_aram_init2(void) {
    mMsg_data_take(mMsg_RES_MSG);
    mMsg_data_take(mMsg_RES_COLOUR);
    // The colour table: a count, then RGBA colours.
    mMsg_colour_count = 0;
    const mMsg_Resource& r = mMsg_resource[mMsg_RES_COLOUR - mMsg_RES_FIRST];
    if (r.size >= 4) {
        u8 buf[4 + 4 * mMsg_COLOUR_MAX];
        const u32 n = r.size < sizeof(buf) ? r.size : sizeof(buf);
        mMsg_data_read_raw(mMsg_RES_COLOUR, 0, buf, n);
        u32 count = static_cast<u32>(buf[0]) << 24 | buf[1] << 16 | buf[2] << 8 | buf[3];
        if (count > (n - 4) / 4) count = (n - 4) / 4;
        for (u32 i = 0; i < count; i++) {
            const u8* c = buf + 4 + 4 * i;
            mMsg_colour_table[i] = static_cast<u32>(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3];
        }
        mMsg_colour_count = static_cast<s32>(count);
    }
}

void mMsg_aram_init(void) {
    for (s32 res = mMsg_RES_MAIL; res < mMsg_RES_FIRST + mMsg_RES_NUM; res++) mMsg_data_take(res);
}

void mMsg_ct(Game_play*) {
    Msg_window* w = mMsg_Get_base_window_p();
    reset_talk(w);
    set_state(w, S_HIDDEN);
    w->choice.chose_num = -1;
}

void mMsg_dt(Game_play*) {
    Msg_window* w = mMsg_Get_base_window_p();
    w->choice.state = 0;
    w->choice.shown = 0;
}


void mMsg_debug_draw(gfxprint* printer) {
    if (printer == nullptr) return;
    gfxprint_locate8x8(printer, 3, 6);
    gfxprint_printf(printer, "msg : %d", mMsg_Get_base_window_p()->msg_num);
}
