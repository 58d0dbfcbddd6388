// The release feed, the checksum list and the order of version texts. The
// JSON reader works on a byte range, never allocates, and hands members and
// elements to callbacks.
#include "pc_ko_codec.h"
#include "pc_update_formats.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// The cursor shared by the json functions: p moves past what has been read, end lies one past the
// last byte, and depth counts the objects and arrays now open. A function that fails does not put
// p or depth back, so a failure has to end the whole parse.
struct Json {
    const char* p;
    const char* end;
    int depth;
};

// Answers 1 when it has read the value, 0 when it left the value untouched for json_object to
// skip, and -1 to end the parse. Answering 0 after moving p would start the skip in the middle of
// the value.
typedef int (*MemberFn)(Json* j, const char* key, void* user);
// Has to read the element itself, even one it has no use for; 0 ends the parse.
typedef int (*ElementFn)(Json* j, void* user);

void json_ws(Json* j) {
    while (j->p < j->end && (*j->p == ' ' || *j->p == '\t' || *j->p == '\n' || *j->p == '\r')) j->p++;
}

// Gives the next byte after white space without taking it, or -1 at the end. The cast keeps a byte
// such as 0xFF from turning into -1 and passing for the end.
int json_peek(Json* j) {
    json_ws(j);
    return j->p < j->end ? static_cast<u8>(*j->p) : -1;
}

bool json_expect(Json* j, char c) {
    if (json_peek(j) != static_cast<u8>(c)) return false;
    j->p++;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Appends a byte while room is left; notes a cut.
struct Out {
    // Null when the text is only being skipped; put then drops each byte.
    char* buf;
    size_t size;
    size_t n;
    bool cut;
    void put(char c) {
        if (!buf) return;
        // One byte is held back for the terminator: a size of 32 keeps 31 bytes. Once a byte is
        // cut, n stands still and the later ones are cut too.
        if (n + 1 < size) buf[n++] = c;
        else cut = true;
    }
};

// Three bytes are enough, since cp comes from four hex digits and is at most 0xFFFF. For example,
// 0xE9 becomes 0xC3 0xA9.
void put_utf8(Out* o, u32 cp) {
    if (cp < 0x80) {
        o->put(static_cast<char>(cp));
    } else if (cp < 0x800) {
        o->put(static_cast<char>(0xC0 | cp >> 6));
        o->put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        o->put(static_cast<char>(0xE0 | cp >> 12));
        o->put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        o->put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Reads on to the closing quote even when buf is full, so that p always ends up behind the string
// on success. A text that is too long is shortened, not refused.
bool json_string(Json* j, char* buf, size_t size) {
    if (!json_expect(j, '"')) return false;
    Out o{size ? buf : nullptr, size, 0, false};
    for (;;) {
        if (j->p >= j->end) return false;
        const char c = *j->p++;
        if (c == '"') break;
        if (c != '\\') {
            o.put(c);
            continue;
        }
        if (j->p >= j->end) return false;
        const char e = *j->p++;
        switch (e) {
            case 'b': o.put('\b'); break;
            case 'f': o.put('\f'); break;
            case 'n': o.put('\n'); break;
            case 'r': o.put('\r'); break;
            case 't': o.put('\t'); break;
            case 'u': {
                if (j->end - j->p < 4) return false;
                u32 cp = 0;
                for (int i = 0; i < 4; i++) {
                    const int d = hex_digit(j->p[i]);
                    if (d < 0) return false;
                    cp = cp << 4 | static_cast<u32>(d);
                }
                j->p += 4;
                if (cp >= 0xD800 && cp <= 0xDFFF) o.put('?');
                else put_utf8(&o, cp);
                break;
            }
            // The quote, the backslash and the slash stand for themselves, and so does an escaped
            // letter not listed above.
            default: o.put(e); break;
        }
    }
    if (o.buf) {
        // The cut may have fallen inside a multi-byte character, so the length is taken back to
        // whole characters before the terminator is set.
        if (o.cut) o.n = pc_utf8_whole(o.buf, o.n);
        o.buf[o.n] = 0;
    }
    return true;
}

// Compares only the letters of word. For "nullx" it succeeds, and the parse fails when the
// enclosing object or array finds x where a comma or bracket belongs.
bool json_literal(Json* j, const char* word) {
    json_ws(j);
    const size_t n = strlen(word);
    if (static_cast<size_t>(j->end - j->p) < n || memcmp(j->p, word, n) != 0) return false;
    j->p += n;
    return true;
}

// A null value becomes an empty text, the same as a member missing from a zeroed structure.
bool json_string_or_null(Json* j, char* buf, size_t size) {
    if (json_peek(j) == 'n') {
        if (!json_literal(j, "null")) return false;
        if (buf && size) buf[0] = 0;
        return true;
    }
    return json_string(j, buf, size);
}

// The digits are copied out first because strtod needs a terminator and the byte range has none.
// At most 39 characters are taken; what is left of a longer number makes the enclosing object or
// array fail.
bool json_number(Json* j, double* out) {
    json_ws(j);
    char text[40];
    size_t n = 0;
    while (n < 39 && j->p < j->end && strchr("+-0123456789.eE", *j->p) && *j->p) text[n++] = *j->p++;
    if (n == 0) return false;
    text[n] = 0;
    if (out) *out = strtod(text, nullptr);
    return true;
}

bool json_bool(Json* j, int* out) {
    if (json_peek(j) == 't') {
        if (!json_literal(j, "true")) return false;
        *out = 1;
        return true;
    }
    if (!json_literal(j, "false")) return false;
    *out = 0;
    return true;
}

// Declared ahead because json_object and json_array skip through it, and it calls both of them in
// turn.
bool json_skip(Json* j);

bool json_object(Json* j, MemberFn fn, void* user) {
    if (!json_expect(j, '{')) return false;
    // Bounds the recursion, so that a deeply nested feed cannot use up the stack: the 65th open
    // level fails.
    if (++j->depth > 64) return false;
    if (json_peek(j) == '}') {
        j->p++;
        j->depth--;
        return true;
    }
    for (;;) {
        // A longer key is cut to at most 63 bytes; it still cannot equal one of the callbacks'
        // names, which are far shorter.
        char key[64];
        if (!json_string(j, key, sizeof key)) return false;
        if (!json_expect(j, ':')) return false;
        const int r = fn ? fn(j, key, user) : 0;
        if (r < 0) return false;
        if (r == 0 && !json_skip(j)) return false;
        const int c = json_peek(j);
        // After a comma another key must follow, so a comma right before the closing brace fails.
        if (c == ',') {
            j->p++;
            continue;
        }
        if (c == '}') {
            j->p++;
            j->depth--;
            return true;
        }
        return false;
    }
}

bool json_array(Json* j, ElementFn fn, void* user) {
    if (!json_expect(j, '[')) return false;
    if (++j->depth > 64) return false;
    if (json_peek(j) == ']') {
        j->p++;
        j->depth--;
        return true;
    }
    for (;;) {
        if (fn) {
            if (!fn(j, user)) return false;
        } else if (!json_skip(j)) {
            return false;
        }
        const int c = json_peek(j);
        if (c == ',') {
            j->p++;
            continue;
        }
        if (c == ']') {
            j->p++;
            j->depth--;
            return true;
        }
        return false;
    }
}

bool json_skip(Json* j) {
    switch (json_peek(j)) {
        case '"': return json_string(j, nullptr, 0);
        case '[': return json_array(j, nullptr, nullptr);
        case '{': return json_object(j, nullptr, nullptr);
        case 'f': return json_literal(j, "false");
        case 'n': return json_literal(j, "null");
        case 't': return json_literal(j, "true");
        // Everything else is tried as a number. The end of the input (-1) comes here too and fails
        // because no digit is found.
        default: return json_number(j, nullptr);
    }
}

bool ends_with(const char* s, const char* suffix) {
    const size_t a = strlen(s), b = strlen(suffix);
    return b <= a && memcmp(s + a - b, suffix, b) == 0;
}

struct Asset {
    char name[128];
    char url[512];
    // Kept as the double that json_number yields; size_count turns it into a count once the
    // release is chosen.
    double size;
};

// Collects one release. Its members may come in whatever order, so nothing is judged until
// release_element has read the whole object.
struct Candidate {
    const char* suffix;
    char tag[32];
    char page[256];
    int draft;
    int has_package;
    Asset package;
    char sums_url[512];
    char sig_url[512];
};

// Carried from release to release: out holds the best one so far and has meaning only once chosen
// is 1.
struct Choice {
    const char* current;
    const char* suffix;
    PCUpdateRelease* out;
    int chosen;
};

int asset_member(Json* j, const char* key, void* user) {
    Asset* a = static_cast<Asset*>(user);
    if (strcmp(key, "name") == 0) return json_string_or_null(j, a->name, sizeof a->name) ? 1 : -1;
    if (strcmp(key, "browser_download_url") == 0) return json_string_or_null(j, a->url, sizeof a->url) ? 1 : -1;
    if (strcmp(key, "size") == 0) return json_number(j, &a->size) ? 1 : -1;
    return 0;
}

int asset_element(Json* j, void* user) {
    Candidate* c = static_cast<Candidate*>(user);
    if (json_peek(j) != '{') return json_skip(j) ? 1 : 0;
    Asset a{};
    if (!json_object(j, asset_member, &a)) return 0;
    // The name is looked at after the whole asset is read, since it may stand behind the address
    // in the feed. Of several packages that fit, the first with an address is kept; of several
    // checksum lists or signatures, the last.
    if (strcmp(a.name, "SHA256SUMS.txt") == 0) {
        memcpy(c->sums_url, a.url, sizeof c->sums_url);
    } else if (strcmp(a.name, "SHA256SUMS.txt.sig") == 0) {
        memcpy(c->sig_url, a.url, sizeof c->sig_url);
    } else if (!c->has_package && a.url[0] && ends_with(a.name, c->suffix)) {
        c->package = a;
        c->has_package = 1;
    }
    return 1;
}

int release_member(Json* j, const char* key, void* user) {
    Candidate* c = static_cast<Candidate*>(user);
    if (strcmp(key, "tag_name") == 0) return json_string_or_null(j, c->tag, sizeof c->tag) ? 1 : -1;
    if (strcmp(key, "html_url") == 0) return json_string_or_null(j, c->page, sizeof c->page) ? 1 : -1;
    if (strcmp(key, "draft") == 0) return json_bool(j, &c->draft) ? 1 : -1;
    if (strcmp(key, "assets") == 0) return json_array(j, asset_element, c) ? 1 : -1;
    return 0;
}

// A size that is not a finite count below 2^64 counts as 0.
u64 size_count(double size) {
    // The range is tested before the cast because converting a double that does not fit into u64
    // is undefined. A result of 0 means an unknown size, and download_thread then leaves out its
    // length check.
    if (!std::isfinite(size) || size <= 0.0 || size >= 18446744073709551616.0) return 0;
    return static_cast<u64>(size);
}

int release_element(Json* j, void* user) {
    Choice* ch = static_cast<Choice*>(user);
    if (json_peek(j) != '{') return json_skip(j) ? 1 : 0;
    Candidate c{};
    c.suffix = ch->suffix;
    if (!json_object(j, release_member, &c)) return 0;
    if (c.draft || !c.has_package) return 1;
    // An equal version is no update. A tag that does not begin with a number, after an optional v,
    // ranks below a valid current version and drops out here as well.
    if (pc_update_version_compare(c.tag, ch->current) <= 0) return 1;
    // The highest version wins wherever it stands in the feed; between equal ones the first stays.
    if (ch->chosen && pc_update_version_compare(c.tag, ch->out->tag) <= 0) return 1;
    PCUpdateRelease* r = ch->out;
    // Each copy takes the size of the target array, so the array lengths in Candidate and Asset
    // have to change together with those in PCUpdateRelease.
    memcpy(r->tag, c.tag, sizeof r->tag);
    memcpy(r->page_url, c.page, sizeof r->page_url);
    memcpy(r->package_name, c.package.name, sizeof r->package_name);
    memcpy(r->package_url, c.package.url, sizeof r->package_url);
    r->package_size = size_count(c.package.size);
    memcpy(r->sums_url, c.sums_url, sizeof r->sums_url);
    memcpy(r->sig_url, c.sig_url, sizeof r->sig_url);
    ch->chosen = 1;
    return 1;
}

struct Version {
    bool valid;
    // Missing parts stay 0, so "1.8" equals "1.8.0".
    long part[4];
    bool pre;
};

// For example, "v1.8.4-rc1" gives the parts 1, 8, 4, 0 with pre set. A text without a leading
// number stays invalid.
Version parse_version(const char* s) {
    Version v{};
    if (!s) return v;
    if (*s == 'v' || *s == 'V') s++;
    if (*s < '0' || *s > '9') return v;
    v.valid = true;
    for (int i = 0; i < 4; i++) {
        long n = 0;
        while (*s >= '0' && *s <= '9') {
            const long d = *s - '0';
            // Stops at LONG_MAX instead of overflowing, and stays there for the digits that
            // follow.
            n = n > (LONG_MAX - d) / 10 ? LONG_MAX : n * 10 + d;
            s++;
        }
        v.part[i] = n;
        if (i < 3 && s[0] == '.' && s[1] >= '0' && s[1] <= '9') {
            s++;
            continue;
        }
        break;
    }
    // Only a hyphen right behind the last number counts. The text after it is not kept, so "-rc1"
    // and "-rc2" compare as equal.
    v.pre = *s == '-';
    return v;
}

}  // namespace

s32 pc_update_version_compare(const char* a, const char* b) {
    const Version va = parse_version(a), vb = parse_version(b);
    if (!va.valid || !vb.valid) return static_cast<s32>(va.valid) - static_cast<s32>(vb.valid);
    for (int i = 0; i < 4; i++) {
        if (va.part[i] != vb.part[i]) return va.part[i] < vb.part[i] ? -1 : 1;
    }
    // With equal numbers the finished release ranks above the pre-release: "1.9.0" against
    // "1.9.0-rc1" gives 1 - 0 = 1.
    return static_cast<s32>(vb.pre) - static_cast<s32>(va.pre);
}

// Gives 1 when out holds a newer release, 0 when there is none and -1 when the feed cannot be
// read. After -1, out may already hold a release from before the broken place, so it may be used
// only after 1.
s32 pc_update_pick_release(const char* feed, size_t length, const char* current, const char* suffix,
                           PCUpdateRelease* out) {
    if (!feed || !suffix || !out) return -1;
    Json j{feed, feed + length, 0};
    Choice ch{current ? current : "", suffix, out, 0};
    if (json_peek(&j) != '[') return -1;
    if (!json_array(&j, release_element, &ch)) return -1;
    return ch.chosen;
}

// Looks for a line of 64 hex digits, blanks, an optional star and exactly this name. Other lines
// are passed over, the first match wins, and out is written only when 1 is returned.
s32 pc_update_find_sum(const char* list, size_t length, const char* name, char out[65]) {
    if (!list || !name || !out) return 0;
    const size_t name_len = strlen(name);
    const char* p = list;
    const char* end = list + length;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!eol) eol = end;
        const char* line = p;
        p = eol < end ? eol + 1 : end;
        // 64 digits and one separator; this also makes line[64] readable below.
        if (eol - line < 65) continue;
        int i = 0;
        while (i < 64 && hex_digit(line[i]) >= 0) i++;
        if (i != 64 || (line[64] != ' ' && line[64] != '\t')) continue;
        const char* f = line + 64;
        while (f < eol && (*f == ' ' || *f == '\t')) f++;
        if (f < eol && *f == '*') f++;
        const char* fe = eol;
        while (fe > f && (fe[-1] == '\r' || fe[-1] == ' ')) fe--;
        if (static_cast<size_t>(fe - f) != name_len || memcmp(f, name, name_len) != 0) continue;
        // Written in lower case whatever the list uses, because download_thread compares the sums
        // as text.
        for (int k = 0; k < 64; k++) out[k] = "0123456789abcdef"[hex_digit(line[k])];
        out[64] = 0;
        return 1;
    }
    return 0;
}
