// A scripted DHT node for the tests: it reads the queries the client sent
// through the test network and answers them with bencoded texts the test
// writes, as a node at a loopback (or any other) address would.
#pragma once
#include "mp_fixture.h"
#include "pc_mp_dht.h"

#include <string>
#include <vector>

namespace mp_test {

inline std::string bstr(const std::string& s) { return std::to_string(s.size()) + ":" + s; }
inline std::string bytes_of(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }
inline std::string compact(u32 ip, u16 port) {
    const char b[6] = {static_cast<char>(ip >> 24), static_cast<char>(ip >> 16), static_cast<char>(ip >> 8),
                       static_cast<char>(ip),       static_cast<char>(port >> 8), static_cast<char>(port)};
    return std::string(b, 6);
}
// A node id whose first byte is `first` and the rest zero.
inline std::string node_id(u8 first) {
    std::string id(20, '\0');
    id[0] = static_cast<char>(first);
    return id;
}

// One query as the client sent it.
struct Query {
    PcNetAddr to;
    PcNetAddr from;
    std::string raw;
    std::string t, q, info_hash, token;
    long long port = -1, implied_port = -1;
};

inline std::string dict_str(const u8* dict, const u8* end, const char* key) {
    const u8* v = pc_bdec_dict_get(dict, end, key);
    const u8* s = nullptr;
    s32 n = 0;
    if (v == nullptr || pc_bdec_str(v, end, &s, &n) == nullptr) return "";
    return bytes_of(s, static_cast<size_t>(n));
}

inline long long dict_int(const u8* dict, const u8* end, const char* key) {
    const u8* v = pc_bdec_dict_get(dict, end, key);
    if (v == nullptr || *v != 'i') return -1;
    return strtoll(reinterpret_cast<const char*>(v + 1), nullptr, 10);
}

inline bool read_query(const Datagram& d, Query* q) {
    if (d.bytes.empty() || d.bytes[0] != 'd') return false;
    const u8* p = d.bytes.data();
    const u8* end = p + d.bytes.size();
    if (dict_str(p, end, "y") != "q") return false;
    q->to = d.to;
    q->from = d.from;
    q->raw = bytes_of(p, d.bytes.size());
    q->t = dict_str(p, end, "t");
    q->q = dict_str(p, end, "q");
    const u8* a = pc_bdec_dict_get(p, end, "a");
    if (a != nullptr) {
        q->info_hash = dict_str(a, end, "info_hash");
        q->token = dict_str(a, end, "token");
        q->port = dict_int(a, end, "port");
        q->implied_port = dict_int(a, end, "implied_port");
    }
    return true;
}

// The queries sent to `to` since the last call (taken off the network).
inline std::vector<Query> take_queries(Shim& shim, PcNetAddr to) {
    std::vector<Query> out;
    for (auto it = shim.flying.begin(); it != shim.flying.end();) {
        Query q;
        if (pc_net_addr_equal(it->to, to) && read_query(*it, &q)) {
            out.push_back(q);
            it = shim.flying.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

// A response to a query; `inner` is the text inside the "r" dictionary
// (keys sorted), `ip` an optional compact requester address.
inline std::vector<u8> response(const Query& q, const std::string& inner, const std::string& ip = "") {
    std::string m = "d";
    if (!ip.empty()) m += "2:ip" + bstr(ip);
    m += "1:rd" + inner + "e1:t" + bstr(q.t) + "1:y1:re";
    return std::vector<u8>(m.begin(), m.end());
}

}  // namespace mp_test
