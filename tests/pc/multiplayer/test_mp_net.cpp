// The socket layer on the machine's loopback: address texts, sends that must
// not leave, datagrams, the broadcast list, the address ranges and the TCP
// exchange.
#include "mp_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

TEST(MpNet, AddressTexts) {
    struct Case {
        const char* text;
        bool ok;
        u32 ip;
        u16 port;
    } cases[] = {
        {"1.2.3.4", true, 0x01020304u, 47070}, {"1.2.3.4:80", true, 0x01020304u, 80},
        {"1.2.3.4:0", false, 0, 0},            {"1.2.3.256", false, 0, 0},
        {"1.2.3.4:80x", false, 0, 0},          {"1.2.3.4x", true, 0x01020304u, 47070},
        {"1.2.3", false, 0, 0},                {"1.2.3.4:65536", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        PcNetAddr a{};
        ASSERT_EQ(pc_net_addr_parse(c.text, 47070, &a), c.ok) << c.text;
        // A refused text has no address to compare; the zeros in its row are only fillers.
        if (!c.ok) continue;
        EXPECT_EQ(a.ip, c.ip) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
    }
    PcNetAddr a{};
    // With no port in the text and 0 as the default there is no usable port, so the parse must
    // fail here too.
    EXPECT_FALSE(pc_net_addr_parse("1.2.3.4", 0, &a));
    char s[32];
    // The address is a number with its first octet highest: 0xC0A80114 splits into C0, A8, 01 and
    // 14, which is 192.168.1.20.
    pc_net_addr_str(PcNetAddr{0xC0A80114u, 47070}, s, sizeof s);
    EXPECT_STREQ(s, "192.168.1.20:47070");
}

TEST(MpNet, DatagramsOnLoopback) {
    // Port 0 leaves the choice of a free port to the system, so the test cannot clash with one in
    // use; pc_net_port then tells which it got.
    PcNet* a = pc_net_open(0);
    PcNet* b = pc_net_open(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(pc_net_port(a), 0);
    u8 buf[8];
    PcNetAddr from{};
    // Nothing was sent yet, and this must say so at once instead of waiting, since the polling
    // loops below count on it.
    EXPECT_EQ(pc_net_recv(b, &from, buf, sizeof buf), PC_NET_NONE);
    // A zero address, a zero port and a null socket must each be turned down. That none of these
    // "x" bytes reached b shows below, where the first datagram read is 0 bytes long and not 1.
    EXPECT_FALSE(pc_net_send(a, PcNetAddr{0, pc_net_port(b)}, "x", 1));
    EXPECT_FALSE(pc_net_send(a, PcNetAddr{mp_test::kLoopback, 0}, "x", 1));
    EXPECT_FALSE(pc_net_send(nullptr, PcNetAddr{mp_test::kLoopback, pc_net_port(b)}, "x", 1));
    // An empty datagram is one: told apart from none waiting.
    ASSERT_TRUE(pc_net_send(a, PcNetAddr{mp_test::kLoopback, pc_net_port(b)}, "", 0));
    ASSERT_TRUE(pc_net_send(a, PcNetAddr{mp_test::kLoopback, pc_net_port(b)}, "0123456789", 10));
    s32 n = PC_NET_NONE;
    // Up to 200 tries with a 1 ms sleep give the datagram time to arrive, yet a lost one fails the
    // test instead of hanging it.
    for (int i = 0; i < 200 && n == PC_NET_NONE; i++) {
        n = pc_net_recv(b, &from, buf, sizeof buf);
        if (n == PC_NET_NONE) usleep(1000);
    }
    EXPECT_EQ(n, 0);
    EXPECT_EQ(from.port, pc_net_port(a));
    n = PC_NET_NONE;
    for (int i = 0; i < 200 && n == PC_NET_NONE; i++) {
        n = pc_net_recv(b, &from, buf, sizeof buf);
        if (n == PC_NET_NONE) usleep(1000);
    }
    // Ten bytes were sent into a buffer of eight: the first eight are kept and the length returned
    // is what was stored.
    EXPECT_EQ(n, 8);
    EXPECT_EQ(memcmp(buf, "01234567", 8), 0);
    EXPECT_EQ(from.ip, mp_test::kLoopback);
    EXPECT_EQ(from.port, pc_net_port(a));
    // The "89" that did not fit is gone and does not turn up as a datagram of its own.
    EXPECT_EQ(pc_net_recv(b, &from, buf, sizeof buf), PC_NET_NONE);
    EXPECT_EQ(pc_net_recv(nullptr, &from, buf, sizeof buf), PC_NET_ERROR);
    EXPECT_EQ(pc_net_port(nullptr), 0);
    pc_net_close(a);
    pc_net_close(b);
    pc_net_close(nullptr);
}

TEST(MpNet, BroadcastListEndsWithTheLimitedBroadcast) {
    u32 out[16];
    EXPECT_EQ(pc_net_broadcast_addrs(out, 0), 0);
    const s32 n = pc_net_broadcast_addrs(out, 16);
    // How many addresses come first is left open, so the test fixes just the lower bound and the
    // last entry.
    ASSERT_GE(n, 1);
    EXPECT_EQ(out[n - 1], 0xFFFFFFFFu);
    // With room for one address, the limited broadcast is the one that must be given.
    EXPECT_EQ(pc_net_broadcast_addrs(out, 1), 1);
    EXPECT_EQ(out[0], 0xFFFFFFFFu);
}

TEST(MpNet, AddressRanges) {
    struct Case {
        const char* ip;
        bool priv, pub;
    } cases[] = {
        {"10.1.2.3", true, false},      {"172.16.0.1", true, false},    {"172.31.255.255", true, false},
        {"172.32.0.1", false, true},    {"192.168.1.1", true, false},   {"100.64.0.1", true, false},
        {"100.128.0.1", false, true},   {"127.0.0.1", true, false},     {"169.254.9.9", true, false},
        {"0.1.2.3", false, false},      {"224.0.0.1", false, false},    {"255.255.255.255", false, false},
        {"8.8.8.8", false, true},       {"223.255.255.255", false, true}, {"100.63.255.255", false, true},
    };
    for (const Case& c : cases) {
        in_addr a{};
        ASSERT_EQ(inet_pton(AF_INET, c.ip, &a), 1);
        const u32 ip = ntohl(a.s_addr);
        EXPECT_EQ(pc_net_ip_private(ip), c.priv) << c.ip;
        EXPECT_EQ(pc_mp_ip_is_public(ip), c.pub) << c.ip;
    }
}

// Each range's ends and their neighbours, and a spread of addresses, as
// Python's ipaddress places them.
TEST(MpNet, PublicAddressesAsPythonPlacesThem) {
    const struct {
        u32 ip;
        int pub;
    } cases[] = {
#include "ip_cases.inc"
    };
    // A short or empty list would let the loop pass without proving much, so its size is checked
    // first.
    ASSERT_GT(sizeof cases / sizeof cases[0], 400u);
    for (const auto& c : cases) EXPECT_EQ(pc_mp_ip_is_public(c.ip), c.pub != 0) << std::hex << c.ip;
}

TEST(MpNet, TcpExchangeKeepsRoomForTheTerminator) {
    const int srv = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    // The port stays 0 from the zeroed struct, so bind picks a free one; getsockname writes it
    // back into sa, from which the client's address is made.
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(mp_test::kLoopback);
    ASSERT_EQ(bind(srv, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    socklen_t len = sizeof sa;
    getsockname(srv, reinterpret_cast<sockaddr*>(&sa), &len);
    listen(srv, 1);
    std::thread peer([srv] {
        const int c = accept(srv, nullptr, nullptr);
        char req[5];
        ssize_t got = 0;
        // TCP may hand over the five bytes in pieces, so the peer reads on until it has them all
        // or the connection ends.
        while (got < 5) {
            const ssize_t n = recv(c, req + got, 5 - static_cast<size_t>(got), 0);
            if (n <= 0) break;
            got += n;
        }
        std::vector<char> big(70000, 'r');
        size_t sent = 0;
        while (sent < big.size()) {
            // The client may stop reading and close before all 70,000 bytes are out. MSG_NOSIGNAL
            // turns that into an error return; without it SIGPIPE would end the whole test
            // process.
            const ssize_t n = send(c, big.data() + sent, big.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(c);
    });
    // Filled with 'x', so the zero found at the last index must have been written by the exchange:
    // 65,535 bytes of the answer plus the terminator fill the 65,536.
    std::vector<char> resp(65536, 'x');
    const PcNetAddr to{mp_test::kLoopback, ntohs(sa.sin_port)};
    EXPECT_EQ(pc_net_tcp_exchange(to, "hello", 5, resp.data(), resp.size(), 5000), 65535);
    EXPECT_EQ(resp[65535], 0);
    EXPECT_EQ(resp[65534], 'r');
    // The thread has to be joined before its object goes, or the program terminates, and srv may
    // be closed only once the peer is done with it.
    peer.join();
    close(srv);
    // A buffer of no bytes cannot hold even the terminator, so this fails.
    EXPECT_EQ(pc_net_tcp_exchange(to, "hello", 5, resp.data(), 0, 100), -1);
    // Nobody listens there any more.
    EXPECT_EQ(pc_net_tcp_exchange(to, "hello", 5, resp.data(), resp.size(), 500), -1);
}

}  // namespace
