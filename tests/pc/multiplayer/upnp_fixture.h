// A fake home router on 127.0.0.1: it answers SSDP searches on a UDP port
// with a location, serves its device description over HTTP and answers the
// SOAP actions as the test scripts them, keeping every search and request.
#pragma once
#include "pc_mp_upnp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mp_test {

// Runs a single worker thread that polls a UDP and a TCP socket on the loopback address, so client
// code and its router live in the same process. A search is recorded first and answered only if it
// names the chosen target; the answer's URL leads the client to the TCP port. There a GET receives
// the description text, and anything else goes to a replaceable callback that picks the reply. The
// lists of searches and requests are shared between the worker and the test under one mutex. The
// scripting fields are plain members, so set them before the client sends its first packet.
inline std::string soap_ok(const std::string& inner = "") {
    const std::string body = "<?xml version=\"1.0\"?><s:Envelope><s:Body>" + inner + "</s:Body></s:Envelope>";
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
// There is no Content-Length here: the body ends where the connection closes, which http() does
// right after sending.
inline std::string soap_refused() {
    return "HTTP/1.1 500 Internal Server Error\r\nConnection: close\r\n\r\n<s:Envelope><s:Body><s:Fault>"
           "<errorCode>725</errorCode></s:Fault></s:Body></s:Envelope>";
}

// The wanted service comes second and spells its tag ControlURL, while the unrelated first one
// uses controlURL. A client that takes the first control URL, or matches tags by exact case, ends
// up with /l3f.
inline std::string description(const std::string& service, const std::string& control) {
    return "<?xml version=\"1.0\"?><root><device><serviceList><service><serviceType>"
           "urn:schemas-upnp-org:service:Layer3Forwarding:1</serviceType><controlURL>/l3f</controlURL></service>"
           "<service><serviceType>" +
           service + "</serviceType><serviceId>urn:upnp-org:serviceId:WANConn1</serviceId><ControlURL>" + control +
           "</ControlURL></service></serviceList></device></root>";
}

struct FakeRouter {
    int udp = -1, tcp = -1;
    u16 udp_port = 0, tcp_port = 0;
    std::thread worker;
    std::atomic<bool> stop{false};
    // Guards searches and requests, which the worker appends to while the test may be reading
    // them.
    std::mutex m;
    std::vector<std::string> searches;
    std::vector<std::string> requests;
    // What the search answers carry: the header's spelling and the URL
    // (empty: the description's own on this router).
    std::string location_name = "Location";
    std::string location;
    // The search target answered (its number among the three, from 0).
    int answer_target = 0;
    // Sent as the body of every GET, whatever its path; empty until a test sets it.
    std::string desc;
    // Called on the worker thread after the request is recorded and the mutex released, so it may
    // call requests_of() without deadlock. The action is empty when the request has no readable
    // SOAPAction header.
    std::function<std::string(const std::string& action, const std::string& request)> answer;

    FakeRouter() {
        udp = socket(AF_INET, SOCK_DGRAM, 0);
        tcp = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(0x7F000001u);
        socklen_t len = sizeof sa;
        bind(udp, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        // Binding to port 0 lets the system pick a free port, and this reads back which one it
        // chose.
        getsockname(udp, reinterpret_cast<sockaddr*>(&sa), &len);
        udp_port = ntohs(sa.sin_port);
        // The call above stored the UDP port in sa; without this reset TCP would ask for that same
        // number instead of a free one.
        sa.sin_port = 0;
        const int one = 1;
        setsockopt(tcp, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        bind(tcp, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        listen(tcp, 8);
        len = sizeof sa;
        getsockname(tcp, reinterpret_cast<sockaddr*>(&sa), &len);
        tcp_port = ntohs(sa.sin_port);
        answer = [](const std::string& action, const std::string&) {
            if (action == "GetExternalIPAddress")
                return soap_ok("<u:GetExternalIPAddressResponse><NewExternalIPAddress>203.0.113.9</NewExternalIPAddress>"
                               "</u:GetExternalIPAddressResponse>");
            return soap_ok();
        };
        // Started last, because serve() uses both sockets and the answer callback at once.
        worker = std::thread([this] { serve(); });
    }
    ~FakeRouter() {
        stop = true;
        // Join before closing, since the worker still polls both descriptors. An idle worker
        // notices the flag within about 20 ms; one waiting inside http() can take longer.
        worker.join();
        close(udp);
        close(tcp);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(tcp_port); }
    PcNetAddr ssdp() const { return PcNetAddr{0x7F000001u, udp_port}; }

    // A header such as SOAPAction: "urn:x:1#AddPortMapping" gives AddPortMapping. The header name
    // must be spelled exactly so; a missing hash or closing quote gives an empty string.
    static std::string action_of(const std::string& req) {
        const size_t at = req.find("SOAPAction: \"");
        if (at == std::string::npos) return "";
        const size_t hash = req.find('#', at);
        const size_t end = req.find('"', hash);
        return hash == std::string::npos || end == std::string::npos ? "" : req.substr(hash + 1, end - hash - 1);
    }
    std::vector<std::string> requests_of(const std::string& action) {
        std::lock_guard<std::mutex> hold(m);
        std::vector<std::string> out;
        for (const std::string& r : requests)
            if (action_of(r) == action) out.push_back(r);
        return out;
    }
    std::vector<std::string> all_requests() {
        std::lock_guard<std::mutex> hold(m);
        return requests;
    }

    void serve() {
        while (!stop) {
            pollfd p[2] = {{udp, POLLIN, 0}, {tcp, POLLIN, 0}};
            // The timeout bounds how long a quiet router takes to see the stop flag.
            if (poll(p, 2, 20) <= 0) continue;
            if (p[0].revents & POLLIN) search_answer();
            if (p[1].revents & POLLIN) http();
        }
    }
    void search_answer() {
        char buf[2048];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(udp, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) return;
        const std::string text(buf, static_cast<size_t>(n));
        {
            // Recorded before the target check, so searches that get no answer are kept too.
            std::lock_guard<std::mutex> hold(m);
            searches.push_back(text);
        }
        static const char* const kTargets[] = {"urn:schemas-upnp-org:device:InternetGatewayDevice:1",
                                               "urn:schemas-upnp-org:service:WANIPConnection:1",
                                               "urn:schemas-upnp-org:device:InternetGatewayDevice:2"};
        // The line ending is part of the match, so a target ending in :1 does not match one ending
        // in :10. answer_target must stay within 0 to 2, as it indexes the table directly.
        if (text.find(std::string("ST: ") + kTargets[answer_target] + "\r\n") == std::string::npos) return;
        const std::string url = location.empty() ? base() + "/desc.xml" : location;
        const std::string a = "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nEXT:\r\n" + location_name + ": " + url +
                              "\r\nSERVER: fake/1.0 UPnP/1.0\r\nST: x\r\n\r\n";
        sendto(udp, a.data(), a.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
    }
    void http() {
        const int c = accept(tcp, nullptr, nullptr);
        if (c < 0) return;
        std::string req;
        char buf[4096];
        // A request may arrive in pieces, so reading goes on until the headers and the announced
        // body are complete. Two seconds of silence or a closed connection also end it, and
        // whatever came is recorded.
        for (;;) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            req.append(buf, static_cast<size_t>(n));
            const size_t head = req.find("\r\n\r\n");
            if (head == std::string::npos) continue;
            const size_t cl = req.find("Content-Length: ");
            const size_t want = cl == std::string::npos ? 0 : std::stoul(req.substr(cl + 16));
            // With the blank line found at offset 100 and a Content-Length of 50, the request is
            // complete at 154 bytes.
            if (req.size() >= head + 4 + want) break;
        }
        {
            std::lock_guard<std::mutex> hold(m);
            requests.push_back(req);
        }
        std::string out;
        if (req.rfind("GET ", 0) == 0) {
            out = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" + desc;
        } else {
            out = answer(action_of(req), req);
        }
        // MSG_NOSIGNAL turns a client that has already hung up into a failed send; otherwise
        // SIGPIPE could end the whole test process.
        send(c, out.data(), out.size(), MSG_NOSIGNAL);
        close(c);
    }
};

}  // namespace mp_test
