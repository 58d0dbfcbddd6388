// The X display probe before SDL's connect: which display names are this
// machine's, and a server that answers, one that never does (the probe
// gives up at its limit) and none at all.
#include "pc_display_probe.h"
#include "pi_test.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using pi_test::ScratchDir;

namespace {

TEST(DisplayProbe, NamesOfThisMachinesDisplays) {
    struct Case {
        const char* display;
        s32 number;
    } cases[] = {
        {":0", 0},           {":12", 12},       {":12.0", 12},    {"unix:3", 3},     {"unix:3.1", 3},
        {":65535", 65535},   {":65536", -1},    {"localhost:0", -1}, {"host:1.0", -1}, {"", -1},
        {":", -1},           {":x", -1},        {":1.", -1},      {":1x", -1},       {":1.0x", -1},
        {"unix:", -1},       {"/tmp/launch:0", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_x_local_display(c.display), c.number) << c.display;
    EXPECT_EQ(pc_x_local_display(nullptr), -1);
}

// A listening socket (a file, or a name in the abstract namespace) that does
// what the server under test does with a connection.
class FakeServer {
public:
    // kAnswers refuses in one byte and closes; kReplies sends a whole setup
    // reply in pieces and holds the connection; kHeaderOnly sends a header
    // announcing more and holds it; kTrickles sends a byte every 50 ms.
    enum Kind { kAnswers, kCloses, kSilent, kReplies, kHeaderOnly, kTrickles };
    FakeServer(const char* name, bool abstract, Kind kind) : kind_(kind) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path + (abstract ? 1 : 0), name);
        const socklen_t size =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + std::strlen(name) + 1);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&addr), size), 0) << std::strerror(errno);
        EXPECT_EQ(listen(fd_, 8), 0);
        if (kind != kSilent) thread_ = std::thread([this] { serve(); });
    }
    ~FakeServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    std::vector<unsigned char> opening;

private:
    void serve() {
        const int c = accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        if (kind_ == kAnswers) {
            unsigned char buf[12];
            size_t got = 0;
            while (got < sizeof buf) {
                const ssize_t n = read(c, buf + got, sizeof buf - got);
                if (n <= 0) break;
                got += static_cast<size_t>(n);
            }
            opening.assign(buf, buf + got);
            const unsigned char refused = 0;
            EXPECT_EQ(write(c, &refused, 1), 1);
        } else if (kind_ == kReplies || kind_ == kHeaderOnly) {
            // Success, protocol 11.0, then 2 (or 100) words more.
            const unsigned char header[8] = {1, 0, 11, 0, 0, 0, static_cast<unsigned char>(kind_ == kReplies ? 2 : 100), 0};
            const unsigned char words[8] = {1, 2, 3, 4, 5, 6, 7, 8};
            EXPECT_EQ(write(c, header, 3), 3);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(write(c, header + 3, 5), 5);
            if (kind_ == kReplies) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                EXPECT_EQ(write(c, words, 8), 8);
            }
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else if (kind_ == kTrickles) {
            const unsigned char one = 1;
            while (!stop_ && write(c, &one, 1) == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        close(c);
    }
    std::atomic<bool> stop_{false};
    int fd_ = -1;
    Kind kind_;
    std::thread thread_;
};

double seconds_of(PCXAnswer* answer, const char* path, bool abstract, s32 timeout_ms) {
    const auto start = std::chrono::steady_clock::now();
    *answer = pc_x_probe_socket(path, abstract, timeout_ms);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(DisplayProbe, AnswersOfAServerANoneAndASilentOne) {
    ScratchDir dir;
    PCXAnswer answer = PC_X_ANSWERS;
    EXPECT_LT(seconds_of(&answer, "X0", false, 5000), 1.0);
    EXPECT_EQ(answer, PC_X_ABSENT) << "nothing listens";
    {
        FakeServer server("X1", false, FakeServer::kAnswers);
        EXPECT_LT(seconds_of(&answer, "X1", false, 5000), 1.0);
        EXPECT_EQ(answer, PC_X_ANSWERS);
        // The opening of protocol 11.0, little-endian, without authorization.
        const std::vector<unsigned char> expected = {0x6C, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(server.opening, expected);
    }
    {
        FakeServer server("X2", false, FakeServer::kCloses);
        EXPECT_LT(seconds_of(&answer, "X2", false, 5000), 1.0);
        EXPECT_EQ(answer, PC_X_ANSWERS) << "a connection closed at once fails SDL's connect, it does not hang";
    }
    {
        FakeServer server("X3", false, FakeServer::kSilent);
        const double took = seconds_of(&answer, "X3", false, 300);
        EXPECT_EQ(answer, PC_X_SILENT);
        EXPECT_GE(took, 0.29);
        EXPECT_LT(took, 2.0) << "the probe keeps to its limit";
    }
    // Only a whole reply, header and the length it announces, is an answer:
    // Xlib waits for all of it.
    struct Case {
        const char* name;
        FakeServer::Kind kind;
        PCXAnswer answer;
    } cases[] = {
        {"X4", FakeServer::kReplies, PC_X_ANSWERS},
        {"X5", FakeServer::kHeaderOnly, PC_X_SILENT},
        {"X6", FakeServer::kTrickles, PC_X_SILENT},
    };
    for (const Case& c : cases) {
        FakeServer server(c.name, false, c.kind);
        EXPECT_EQ(pc_x_probe_socket(c.name, false, 600), c.answer) << c.name;
    }
    const std::string abstract_name = "pi-test-display-probe-" + std::to_string(getpid());
    {
        FakeServer server(abstract_name.c_str(), true, FakeServer::kAnswers);
        EXPECT_EQ(pc_x_probe_socket(abstract_name.c_str(), true, 5000), PC_X_ANSWERS);
        EXPECT_EQ(pc_x_probe_socket(abstract_name.c_str(), false, 5000), PC_X_ABSENT)
            << "the abstract name is not a file";
    }
}

TEST(DisplayProbe, ADisplayOfAnotherMachineIsNotAsked) {
    EXPECT_EQ(pc_x_probe_display("example.invalid:0", 0), PC_X_ANSWERS);
}

// A display by its name: its socket file, or its abstract name, as a client
// finds them (a number no server of the machine holds).
TEST(DisplayProbe, ADisplayIsAskedWhereItsClientsFindIt) {
    s32 number = 6000;
    auto taken = [](s32 n) { return access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0; };
    while (number < 6100 && taken(number)) number++;
    ASSERT_LT(number, 6100);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::string name = ":" + std::to_string(number) + ".0";
    EXPECT_EQ(pc_x_probe_display(name.c_str(), 300), PC_X_ABSENT) << "nothing there";
    {
        FakeServer server(path.c_str(), true, FakeServer::kSilent);
        EXPECT_EQ(pc_x_probe_display(name.c_str(), 300), PC_X_SILENT);
    }
    if (access("/tmp/.X11-unix", W_OK) == 0) {
        FakeServer server(path.c_str(), false, FakeServer::kAnswers);
        EXPECT_EQ(pc_x_probe_display(name.c_str(), 5000), PC_X_ANSWERS);
        unlink(path.c_str());
    }
}

}  // namespace
