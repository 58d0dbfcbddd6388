// The UPnP client: finds the home router by an SSDP search, reads its
// description for the WAN connection service and sends it the SOAP actions
// that map, renew and remove the game's UDP port. The router is a device
// on the local network, but everything it says is still untrusted: its
// addresses must stay the answering router's own, in a private range.
#include "pc_mp_upnp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <initializer_list>
#include <strings.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <ctime>

namespace {

// Keeps one port mapping on the router, with the router's address, control path, service name and
// this device's own address shared as file state. pc_upnp_map fills that state, and renewing and
// unmapping work from it, so they refuse until a map has found a service. The operations that use
// the state take one lock and block their caller while they wait for the network; the helpers in
// the namespace expect the lock to be held. A small record on disk outlives the process, so that
// pc_upnp_clear_stale can remove a mapping a former run left behind. It has to run before this
// run's first successful map, after which it does nothing.
const char* const kTargets[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                "urn:schemas-upnp-org:service:WANIPConnection:1",
                                "urn:schemas-upnp-org:device:InternetGatewayDevice:2"};
// In order of preference: find_service takes the first one the description offers. The list also
// serves as the set of names accepted from the record file.
const char* const kServices[] = {"urn:schemas-upnp-org:service:WANIPConnection:2",
                                 "urn:schemas-upnp-org:service:WANIPConnection:1",
                                 "urn:schemas-upnp-org:service:WANPPPConnection:1"};
constexpr u32 kHttpWait = 2500;

// Shared by every operation; the lock keeps one at a time.
std::mutex* s_lock = new std::mutex;
// Where soap sends its requests: s_router, s_control and s_service belong together and must change
// together.
PcNetAddr s_router{};
// Empty means no service is known; renewing and unmapping test for that.
char s_control[256];
char s_service[96];
// The address the router is told to forward to, in host byte order; 0 means not known.
u32 s_internal = 0;
PcNetAddr s_ssdp{0xEFFFFFFAu, 1900};
// Milliseconds to wait for each search target, not for the whole search.
u32 s_ssdp_wait = 2200;
char s_record[256] = "save/mp_upnp_lease.txt";
// The record is an earlier run's only until this run maps a port itself.
bool s_record_checked = false;

// The search's own clock: the session's may be a test's, stepped by hand.
u32 clock_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Wraps after about 49 days. Callers subtract two readings as unsigned values, which stays
    // right across the wrap.
    return static_cast<u32>(static_cast<u64>(ts.tv_sec) * 1000u + static_cast<u64>(ts.tv_nsec) / 1000000u);
}

// Finds the pattern whatever its letter case and returns where it starts, or nullptr. The casts
// matter: tolower is undefined for negative char values.
const char* find_ci(const char* text, const char* pattern) {
    const size_t n = strlen(pattern);
    for (const char* p = text; *p != 0; p++) {
        size_t i = 0;
        while (i < n && p[i] != 0 && tolower(static_cast<unsigned char>(p[i])) == tolower(static_cast<unsigned char>(pattern[i])))
            i++;
        if (i == n) return p;
    }
    return nullptr;
}

// Text that goes into a request line: no blanks, no control characters.
bool plain(const char* s) {
    for (; *s != 0; s++)
        if (static_cast<unsigned char>(*s) <= 0x20 || *s == 0x7F) return false;
    return true;
}

// Splits an http URL into an address and a path. Port 80 stands in when none is given, and a URL
// that ends after the host gets the path "/". Any other scheme, a host over 63 characters, or a
// path that is too long or not plain is refused rather than cut.
bool parse_url(const char* url, PcNetAddr* router, char* path, size_t path_size) {
    if (strncasecmp(url, "http://", 7) != 0) return false;
    const char* host = url + 7;
    const char* slash = strchr(host, '/');
    const size_t hlen = slash != nullptr ? static_cast<size_t>(slash - host) : strlen(host);
    if (hlen == 0 || hlen > 63) return false;
    char h[64];
    memcpy(h, host, hlen);
    h[hlen] = 0;
    if (!pc_net_addr_parse(h, 80, router)) return false;
    const char* rest = slash != nullptr ? slash : "/";
    if (strlen(rest) >= path_size || !plain(rest)) return false;
    snprintf(path, path_size, "%s", rest);
    return true;
}

// The router may only name itself: the address that answered the search,
// inside a private range.
bool router_ok(PcNetAddr a, u32 responder) { return a.ip == responder && pc_net_ip_private(a.ip); }

bool status_ok(const char* response) {
    const char* eol = strpbrk(response, "\r\n");
    const size_t n = eol != nullptr ? static_cast<size_t>(eol - response) : strlen(response);
    char line[128];
    // Only the first line is looked at, so a " 200 " in a later header or in the body doesn't
    // count. "HTTP/1.1 200 OK" passes and "HTTP/1.1 500 Error" fails.
    snprintf(line, sizeof line, "%.*s", static_cast<int>(n < sizeof line - 1 ? n : sizeof line - 1), response);
    return strncmp(line, "HTTP/", 5) == 0 && strstr(line, " 200 ") != nullptr;
}

void ip_text(u32 ip, char* out, size_t size) {
    snprintf(out, size, "%u.%u.%u.%u", ip >> 24, (ip >> 16) & 255, (ip >> 8) & 255, ip & 255);
}

// Posts one action to the control path and is true only for a 200 answer. The args go into the XML
// as they stand, so they must be finished elements. The body is built first because the header
// states its length.
bool soap(const char* action, const char* args, char* response, size_t capacity) {
    char body[1024];
    const int blen = snprintf(body, sizeof body,
                              "<?xml version=\"1.0\"?>\r\n<s:Envelope "
                              "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:%s "
                              "xmlns:u=\"%s\">%s</u:%s></s:Body></s:Envelope>\r\n",
                              action, s_service, args, action);
    // snprintf returns the length it wanted to write, so a value at or past the buffer size means
    // the text was cut; such a request is not sent.
    if (blen < 0 || static_cast<size_t>(blen) >= sizeof body) return false;
    char req[2048];
    char host[32];
    pc_net_addr_str(s_router, host, sizeof host);
    const int rlen = snprintf(req, sizeof req,
                              "POST %s HTTP/1.1\r\nHost: %s\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n"
                              "Content-Length: %d\r\nSOAPAction: \"%s#%s\"\r\nConnection: close\r\n\r\n%s",
                              s_control, host, blen, s_service, action, body);
    if (rlen < 0 || static_cast<size_t>(rlen) >= sizeof req) return false;
    const s32 got = pc_net_tcp_exchange(s_router, req, static_cast<size_t>(rlen), response, capacity, kHttpWait);
    return got > 0 && status_ok(response);
}

// The local address the router sees this device by.
u32 local_toward(u32 ip) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return 0;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(ip);
    sa.sin_port = htons(1900);
    u32 out = 0;
    // Connecting a UDP socket sends nothing. It only makes the system choose a route, and with it
    // the local address that getsockname then reads.
    if (connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0) {
        socklen_t len = sizeof sa;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len) == 0) out = ntohl(sa.sin_addr.s_addr);
    }
    close(fd);
    return out;
}

// The search: the first answer from a private address with a location on
// that same address.
bool search(char* location, size_t size, u32* responder) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    // Non-blocking, so that the loop below can keep to its deadline even if no answer comes.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(s_ssdp.ip);
    to.sin_port = htons(s_ssdp.port);
    bool found = false;
    // One target after another, each with the full wait. With the default of 2200 ms, three
    // unanswered targets take about 6.6 seconds.
    for (const char* target : kTargets) {
        char msg[256];
        const int n = snprintf(msg, sizeof msg,
                               "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 2\r\n"
                               "ST: %s\r\n\r\n",
                               target);
        sendto(fd, msg, static_cast<size_t>(n), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        const u32 start = clock_ms();
        while (!found && clock_ms() - start < s_ssdp_wait) {
            char buf[2048];
            sockaddr_in from{};
            socklen_t flen = sizeof from;
            const ssize_t got = recvfrom(fd, buf, sizeof buf - 1, 0, reinterpret_cast<sockaddr*>(&from), &flen);
            // No data yet, an error and an empty datagram are treated alike: a 20 ms pause, then
            // another try until the time is up.
            if (got <= 0) {
                pc_net_sleep(20);
                continue;
            }
            buf[got] = 0;
            const u32 ip = ntohl(from.sin_addr.s_addr);
            if (!pc_net_ip_private(ip)) continue;
            // The leading newline ties the match to the start of a header line. The pattern is 10
            // characters long, hence the step below.
            const char* at = find_ci(buf, "\nLOCATION:");
            if (at == nullptr) continue;
            at += 10;
            while (*at == ' ') at++;
            size_t len = 0;
            while (at[len] != 0 && at[len] != '\r' && at[len] != '\n' && len < 255 && len + 1 < size) len++;
            memcpy(location, at, len);
            location[len] = 0;
            PcNetAddr where{};
            char path[256];
            // An unfit answer doesn't end the search; the loop goes on waiting for another
            // device's.
            if (!parse_url(location, &where, path, sizeof path) || !router_ok(where, ip)) continue;
            *responder = ip;
            found = true;
        }
        if (found) break;
    }
    close(fd);
    return found;
}

bool find_service(const char* desc, u32 responder) {
    for (const char* service : kServices) {
        const char* at = strstr(desc, service);
        if (at == nullptr) continue;
        // Takes the first control URL after the service name, so it relies on the name standing
        // before the URL in the service's entry.
        const char* tag = find_ci(at, "<controlURL>");
        if (tag == nullptr) continue;
        tag += 12;
        const char* stop = strchr(tag, '<');
        const size_t len = stop != nullptr ? static_cast<size_t>(stop - tag) : strlen(tag);
        if (len >= 256) continue;
        char url[256];
        memcpy(url, tag, len);
        url[len] = 0;
        // A full URL may name another port on the router, so s_router is replaced along with the
        // path. A relative one leaves s_router alone, which is why the caller sets it first.
        if (strncasecmp(url, "http://", 7) == 0) {
            PcNetAddr where{};
            char path[256];
            if (!parse_url(url, &where, path, sizeof path) || !router_ok(where, responder)) continue;
            s_router = where;
            snprintf(s_control, sizeof s_control, "%s", path);
        } else {
            // A path without a leading slash is shifted by one to make room for it: "ctl/ip"
            // becomes "/ctl/ip". One that has the slash is copied from position 0, over the slash
            // written beforehand.
            const size_t lead = url[0] == '/' ? 0 : 1;
            // Another scheme's URL is no path on this router.
            if (len == 0 || len + lead >= sizeof s_control || !plain(url) || strstr(url, "://") != nullptr) continue;
            s_control[0] = '/';
            memcpy(s_control + lead, url, len + 1);
        }
        // Stored only once a usable URL was found, so the service name always matches the control
        // path.
        snprintf(s_service, sizeof s_service, "%s", service);
        return true;
    }
    return false;
}

// Asks for the same port number outside and inside, leading to s_internal, for a limited lease.
// Asking again for a mapping that exists is how pc_upnp_renew extends it.
bool add_mapping(u16 port) {
    char internal[20], args[512];
    ip_text(s_internal, internal, sizeof internal);
    snprintf(args, sizeof args,
             "<NewRemoteHost></NewRemoteHost><NewExternalPort>%u</NewExternalPort><NewProtocol>UDP</NewProtocol>"
             "<NewInternalPort>%u</NewInternalPort><NewInternalClient>%s</NewInternalClient><NewEnabled>1</NewEnabled>"
             "<NewPortMappingDescription>Pellavine Ivra room</NewPortMappingDescription>"
             "<NewLeaseDuration>%u</NewLeaseDuration>",
             static_cast<u32>(port), static_cast<u32>(port), internal, PC_UPNP_LEASE);
    char* response = static_cast<char*>(malloc(4096));
    if (response == nullptr) return false;
    // A refusal is asked once more after a moment; a permanent mapping
    // (lease 0) is never asked for, so that none outlives the room.
    bool ok = soap("AddPortMapping", args, response, 4096);
    if (!ok) {
        pc_net_sleep(300);
        ok = soap("AddPortMapping", args, response, 4096);
    }
    free(response);
    return ok;
}

// Returns the outside address in host byte order, or 0 if the router refuses, leaves the element
// out or gives text that doesn't parse.
u32 outside_address() {
    char* response = static_cast<char*>(malloc(4096));
    if (response == nullptr) return 0;
    u32 ip = 0;
    if (soap("GetExternalIPAddress", "", response, 4096)) {
        const char* at = strstr(response, "<NewExternalIPAddress>");
        if (at != nullptr) {
            at += 22;
            PcNetAddr a{};
            char text[24];
            size_t n = 0;
            while (at[n] != 0 && at[n] != '<' && n < 23) n++;
            memcpy(text, at, n);
            text[n] = 0;
            // The port 1 only fills the parser's default; the ip alone is used.
            if (pc_net_addr_parse(text, 1, &a)) ip = a.ip;
        }
    }
    free(response);
    return ip;
}

void write_record(u16 port) {
    if (s_record[0] == 0) return;
    if (strchr(s_record, '/') != nullptr && strncmp(s_record, "save/", 5) == 0) mkdir("save", 0755);
    char tmp[300];
    // Written beside the record and then renamed over it, so a crash halfway leaves the old record
    // and not half a new one.
    snprintf(tmp, sizeof tmp, "%s.tmp", s_record);
    FILE* f = fopen(tmp, "w");
    if (f == nullptr) return;
    char router[32];
    pc_net_addr_str(s_router, router, sizeof router);
    // Four lines in the order pc_upnp_clear_stale reads them: router, control path, service, port.
    fprintf(f, "%s\n%s\n%s\n%u\n", router, s_control, s_service, static_cast<u32>(port));
    // fclose flushes the buffer, so a full disk may show up only here; the temporary file is then
    // removed.
    const bool ok = fclose(f) == 0;
    if (!ok || rename(tmp, s_record) != 0) remove(tmp);
}

// Names the mapping by its outside port and protocol. Up to three tries with 300 ms between them,
// stopping at the first success.
bool delete_mapping(u16 port) {
    char args[256];
    snprintf(args, sizeof args,
             "<NewRemoteHost></NewRemoteHost><NewExternalPort>%u</NewExternalPort><NewProtocol>UDP</NewProtocol>",
             static_cast<u32>(port));
    char response[2048];
    for (int attempt = 0; attempt < 3; attempt++) {
        if (attempt > 0) pc_net_sleep(300);
        if (soap("DeletePortMapping", args, response, sizeof response)) return true;
    }
    return false;
}

}  // namespace

void pc_upnp_set_ssdp(PcNetAddr to, u32 wait_ms) {
    std::lock_guard<std::mutex> hold(*s_lock);
    s_ssdp = to;
    s_ssdp_wait = wait_ms;
}

void pc_upnp_set_record(const char* path) {
    std::lock_guard<std::mutex> hold(*s_lock);
    // A null or empty path turns the record off: nothing is written, read or removed.
    snprintf(s_record, sizeof s_record, "%s", path != nullptr ? path : "");
}

// Forgets the router without asking it to remove anything. Clearing s_record_checked lets
// pc_upnp_clear_stale read the record once more.
void pc_upnp_reset(void) {
    std::lock_guard<std::mutex> hold(*s_lock);
    s_router = PcNetAddr{};
    s_control[0] = 0;
    s_service[0] = 0;
    s_internal = 0;
    s_record_checked = false;
}

s32 pc_upnp_map(u16 port, u32* outside) {
    std::lock_guard<std::mutex> hold(*s_lock);
    if (outside != nullptr) *outside = 0;
    char location[256];
    u32 responder = 0;
    if (port == 0 || !search(location, sizeof location, &responder)) return 0;
    // The answering router decides which local address counts, as a device with several networks
    // has one on each.
    s_internal = local_toward(responder);
    if (s_internal == 0) return 0;
    char path[256];
    PcNetAddr router{};
    if (!parse_url(location, &router, path, sizeof path)) return 0;
    const size_t cap = 65536;
    char* desc = static_cast<char*>(malloc(cap));
    if (desc == nullptr) return 0;
    char req[512];
    char host[32];
    pc_net_addr_str(router, host, sizeof host);
    const int n = snprintf(req, sizeof req, "GET %s HTTP/1.1\r\nHost: %s\r\nConnection: close\r\n\r\n", path, host);
    const bool got = n > 0 && static_cast<size_t>(n) < sizeof req &&
                     pc_net_tcp_exchange(router, req, static_cast<size_t>(n), desc, cap, kHttpWait) > 0;
    const PcNetAddr keep = s_router;
    // Set before find_service, which may replace it with the address in a full control URL.
    s_router = router;
    const bool have = got && find_service(desc, responder);
    free(desc);
    if (!have) {
        // The old router comes back but the control path is emptied, so renewing and unmapping
        // refuse until a later map succeeds.
        s_router = keep;
        s_control[0] = 0;
        return 0;
    }
    if (!add_mapping(port)) return 0;
    // From here the record describes this run's own mapping, and pc_upnp_clear_stale must not
    // delete it.
    s_record_checked = true;
    write_record(port);
    // The mapping stands even if this gives 0, so success with an unknown outside address is a
    // possible result.
    if (outside != nullptr) *outside = outside_address();
    return 1;
}

bool pc_upnp_renew(u16 port) {
    std::lock_guard<std::mutex> hold(*s_lock);
    if (s_control[0] == 0 || s_internal == 0) return false;
    // The device may have another address on the router's network now.
    const u32 now_local = local_toward(s_router.ip);
    // If the lookup fails, the last known address is kept.
    if (now_local != 0) s_internal = now_local;
    return add_mapping(port);
}

bool pc_upnp_unmap(u16 port) {
    std::lock_guard<std::mutex> hold(*s_lock);
    if (s_control[0] == 0) return false;
    const bool ok = delete_mapping(port);
    // The record goes only when the router confirmed the removal; otherwise it stays, so that a
    // later run can try again.
    if (ok && s_record[0] != 0) remove(s_record);
    return ok;
}

void pc_upnp_clear_stale(void) {
    std::lock_guard<std::mutex> hold(*s_lock);
    if (s_record[0] == 0 || s_record_checked) return;
    // Set before the file is opened, so a missing record is not looked for again.
    s_record_checked = true;
    FILE* f = fopen(s_record, "r");
    if (f == nullptr) return;
    char router[64] = {}, control[256] = {}, service[96] = {}, port_text[16] = {};
    const bool read = fgets(router, sizeof router, f) != nullptr && fgets(control, sizeof control, f) != nullptr &&
                      fgets(service, sizeof service, f) != nullptr && fgets(port_text, sizeof port_text, f) != nullptr;
    fclose(f);
    // Removed before it is used: a record gets one attempt, whether or not the router answers.
    remove(s_record);
    if (!read) return;
    for (char* s : {router, control, service, port_text}) s[strcspn(s, "\r\n")] = 0;
    PcNetAddr where{};
    const long port = strtol(port_text, nullptr, 10);
    bool known = false;
    for (const char* k : kServices) known = known || strcmp(k, service) == 0;
    // The file is checked as strictly as a router's answer: a private address, an absolute plain
    // path, a listed service and a port from 1 to 65535. Text that isn't a number gives 0 from
    // strtol and is refused here.
    if (!pc_net_addr_parse(router, 0, &where) || !pc_net_ip_private(where.ip) || control[0] != '/' || !plain(control) ||
        !known || port <= 0 || port > 65535)
        return;
    // delete_mapping works on the shared state, so the recorded router is swapped in and the
    // present one put back afterwards. The lock keeps other operations from seeing the swap.
    const PcNetAddr keep = s_router;
    char keep_control[256], keep_service[96];
    memcpy(keep_control, s_control, sizeof keep_control);
    memcpy(keep_service, s_service, sizeof keep_service);
    s_router = where;
    snprintf(s_control, sizeof s_control, "%s", control);
    snprintf(s_service, sizeof s_service, "%s", service);
    printf("[MP] UPnP: removing the port mapping an earlier run left\n");
    delete_mapping(static_cast<u16>(port));
    s_router = keep;
    memcpy(s_control, keep_control, sizeof keep_control);
    memcpy(s_service, keep_service, sizeof keep_service);
}

// A fixed answer: nothing is looked up, and the call below does nothing.
s32 pc_firewall_state(void) { return -1; }
void pc_firewall_allow_start(void) {}
