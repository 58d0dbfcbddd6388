// The UPnP client against a fake router on 127.0.0.1: the search's exact
// text, the location and control-URL forms it takes or refuses, the lease
// it asks for, and the removal with its record.
#include "upnp_fixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace mp_test;

namespace {

const char* const kIp1 = "urn:schemas-upnp-org:service:WANIPConnection:1";

class MpUpnp : public ::testing::Test {
protected:
    FakeRouter router;
    std::string record;

    // The reset comes first so that nothing learned in an earlier test survives. The search then
    // goes to the fake router with a short wait, and the process id in the record's name keeps
    // test processes running side by side from sharing a file.
    void SetUp() override {
        pc_upnp_reset();
        pc_upnp_set_ssdp(router.ssdp(), 300);
        record = std::filesystem::temp_directory_path() / ("upnp_record_" + std::to_string(getpid()));
        std::filesystem::remove(record);
        pc_upnp_set_record(record.c_str());
        router.desc = description(kIp1, "/ctl/IPConn");
    }
    void TearDown() override {
        pc_upnp_reset();
        pc_upnp_set_ssdp(PcNetAddr{0xEFFFFFFAu, 1900}, 2200);
        pc_upnp_set_record("save/mp_upnp_lease.txt");
        std::filesystem::remove(record);
    }
    // Without a line break, find gives npos and the whole request comes back.
    static std::string first_line(const std::string& r) { return r.substr(0, r.find("\r\n")); }
};

TEST_F(MpUpnp, MapsAfterTheExactSearchAndReadsTheOutsideAddress) {
    // HTTP header names ignore case, so the client must find the location under this spelling too.
    router.location_name = "LoCaTiOn";
    u32 outside = 0;
    ASSERT_EQ(pc_upnp_map(47070, &outside), 1);
    // The address has its first octet in the highest byte: 0xCB007109 is 203.0.113.9.
    EXPECT_EQ(outside, 0xCB007109u);
    {
        // The lock guards the router's list of searches while it is read. The block ends before
        // the router's own request helpers are called.
        std::lock_guard<std::mutex> hold(router.m);
        ASSERT_EQ(router.searches.size(), 1u);
        EXPECT_EQ(router.searches[0],
                  "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 2\r\n"
                  "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n");
    }
    const auto all = router.all_requests();
    // At least three requests are expected: the description, the mapping and the question for the
    // outside address.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0], "GET /desc.xml HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(router.tcp_port) +
                          "\r\nConnection: close\r\n\r\n");
    const auto add = router.requests_of("AddPortMapping");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_EQ(first_line(add[0]), "POST /ctl/IPConn HTTP/1.1");
    EXPECT_NE(add[0].find("SOAPAction: \"urn:schemas-upnp-org:service:WANIPConnection:1#AddPortMapping\""),
              std::string::npos);
    for (const char* part : {"<NewExternalPort>47070</NewExternalPort>", "<NewProtocol>UDP</NewProtocol>",
                             "<NewInternalPort>47070</NewInternalPort>", "<NewInternalClient>127.0.0.1</NewInternalClient>",
                             "<NewLeaseDuration>7200</NewLeaseDuration>", "<NewEnabled>1</NewEnabled>",
                             "<u:AddPortMapping xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\">"})
        EXPECT_NE(add[0].find(part), std::string::npos) << part;
    // The Content-Length names the body exactly.
    const size_t body = add[0].find("\r\n\r\n") + 4;
    // The header name with its colon and blank is 16 characters long, hence cl + 16. std::stoul
    // stops at the carriage return after the digits.
    const size_t cl = add[0].find("Content-Length: ");
    EXPECT_EQ(std::stoul(add[0].substr(cl + 16)), add[0].size() - body);
    EXPECT_EQ(router.requests_of("GetExternalIPAddress").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(record));

    // Removal goes to the same control path as the mapping, and a successful one also deletes the
    // record that the mapping wrote.
    ASSERT_TRUE(pc_upnp_unmap(47070));
    const auto del = router.requests_of("DeletePortMapping");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(first_line(del[0]), "POST /ctl/IPConn HTTP/1.1");
    EXPECT_NE(del[0].find("<NewRemoteHost></NewRemoteHost><NewExternalPort>47070</NewExternalPort><NewProtocol>UDP"
                          "</NewProtocol>"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(MpUpnp, ControlUrlForms) {
    const std::string base = router.base();
    // A null post marks a control URL that must be refused. The second form has no leading slash
    // and resolves against /desc.xml, so it ends at the same path as the first.
    const struct {
        std::string control;
        const char* post;
    } cases[] = {
        {"/ctl/IPConn", "POST /ctl/IPConn HTTP/1.1"},
        {"ctl/IPConn", "POST /ctl/IPConn HTTP/1.1"},
        {base + "/abs/ctl", "POST /abs/ctl HTTP/1.1"},
        // Another host than the router that answered, a blank, a scheme
        // other than plain HTTP: refused.
        {"http://127.0.0.2:" + std::to_string(router.tcp_port) + "/x", nullptr},
        {"/a b", nullptr},
        {"https://127.0.0.1/x", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        // The reset makes the client read the new description. The router's log keeps growing over
        // the cases, which is why each one compares with the count taken before it.
        pc_upnp_reset();
        router.desc = description(kIp1, c.control);
        const size_t before = router.requests_of("AddPortMapping").size();
        EXPECT_EQ(pc_upnp_map(47070, nullptr), c.post != nullptr ? 1 : 0) << c.control;
        const auto add = router.requests_of("AddPortMapping");
        // A refused URL must fail before anything is posted: the call returns 0 and the number of
        // mapping requests stays the same.
        if (c.post != nullptr) {
            ASSERT_EQ(add.size(), before + 1) << c.control;
            EXPECT_EQ(first_line(add.back()), c.post);
        } else {
            EXPECT_EQ(add.size(), before) << c.control;
        }
    }
}

TEST_F(MpUpnp, ThePppServiceAloneIsUsed) {
    // The description offers only the PPP service, so the SOAPAction must carry the type that was
    // found there and not the IP service's.
    router.desc = description("urn:schemas-upnp-org:service:WANPPPConnection:1", "/ppp");
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    const auto add = router.requests_of("AddPortMapping");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_NE(add[0].find("SOAPAction: \"urn:schemas-upnp-org:service:WANPPPConnection:1#AddPortMapping\""),
              std::string::npos);
}

TEST_F(MpUpnp, ARefusalIsAskedOnceMoreNeverForAPermanentLease) {
    // The counter goes down only on AddPortMapping, since the action is tested first. The first
    // ask is refused (1 > 0), the second is answered (0 > 0 fails), which makes two requests.
    int refusals = 1;
    router.answer = [&refusals](const std::string& action, const std::string&) {
        if (action == "AddPortMapping" && refusals-- > 0) return soap_refused();
        return soap_ok();
    };
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    EXPECT_EQ(router.requests_of("AddPortMapping").size(), 2u);
    // A router that takes only a lease of 0 gets no mapping.
    pc_upnp_reset();
    // The first mapping left a record. With it gone, the last check of this test proves that a
    // failed mapping writes none.
    std::filesystem::remove(record);
    router.answer = [](const std::string& action, const std::string& req) {
        // Refuses a mapping unless it asks for a lease of 0, so a client that fell back to a
        // permanent lease would succeed here and fail the test.
        if (action == "AddPortMapping" && req.find("<NewLeaseDuration>0") == std::string::npos) return soap_refused();
        return soap_ok();
    };
    EXPECT_EQ(pc_upnp_map(47070, nullptr), 0);
    for (const std::string& r : router.requests_of("AddPortMapping"))
        EXPECT_NE(r.find("<NewLeaseDuration>7200</NewLeaseDuration>"), std::string::npos);
    // Two requests from the first half plus two refused ones from the second.
    EXPECT_EQ(router.requests_of("AddPortMapping").size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(MpUpnp, RemovalIsCheckedAndRetried) {
    // Without a mapping there is no router to ask, so the removal fails and no request goes out.
    EXPECT_FALSE(pc_upnp_unmap(47070));
    EXPECT_TRUE(router.all_requests().empty());
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    // Two refusals and then an answer: the removal succeeds on its third try.
    int refusals = 2;
    router.answer = [&refusals](const std::string& action, const std::string&) {
        if (action == "DeletePortMapping" && refusals-- > 0) return soap_refused();
        return soap_ok();
    };
    EXPECT_TRUE(pc_upnp_unmap(47070));
    EXPECT_EQ(router.requests_of("DeletePortMapping").size(), 3u);
    router.answer = [](const std::string&, const std::string&) { return soap_refused(); };
    // The client still knows the service after the first removal, so it asks again. All three
    // tries are refused, which brings the total to 3 + 3 = 6.
    EXPECT_FALSE(pc_upnp_unmap(47070));
    EXPECT_EQ(router.requests_of("DeletePortMapping").size(), 6u);
}

TEST_F(MpUpnp, RenewalAsksForAFullLeaseAgain) {
    // A renewal needs an earlier mapping. After one, it is simply a second AddPortMapping with the
    // full 7200 seconds.
    EXPECT_FALSE(pc_upnp_renew(47070));
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    ASSERT_TRUE(pc_upnp_renew(47070));
    const auto add = router.requests_of("AddPortMapping");
    ASSERT_EQ(add.size(), 2u);
    EXPECT_NE(add[1].find("<NewLeaseDuration>7200</NewLeaseDuration>"), std::string::npos);
}

TEST_F(MpUpnp, ALocationOnAnotherHostIsPassedOver) {
    router.location = "http://127.0.0.2:" + std::to_string(router.tcp_port) + "/desc.xml";
    EXPECT_EQ(pc_upnp_map(47070, nullptr), 0);
    EXPECT_TRUE(router.all_requests().empty());
    // Every target was searched for.
    std::lock_guard<std::mutex> hold(router.m);
    EXPECT_EQ(router.searches.size(), 3u);
}

TEST_F(MpUpnp, LaterSearchTargetsAreTried) {
    // The router stays silent until the third search, so the client has to go through its targets
    // in order.
    router.answer_target = 2;
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    std::lock_guard<std::mutex> hold(router.m);
    ASSERT_EQ(router.searches.size(), 3u);
    EXPECT_NE(router.searches[1].find("ST: urn:schemas-upnp-org:service:WANIPConnection:1\r\n"), std::string::npos);
    EXPECT_NE(router.searches[2].find("ST: urn:schemas-upnp-org:device:InternetGatewayDevice:2\r\n"), std::string::npos);
}

TEST_F(MpUpnp, AMappingARunLeftBehindIsRemoved) {
    {
        std::ofstream f(record);
        // The record has four lines: the router's address and port, the control path, the service
        // type and the mapped port.
        f << "127.0.0.1:" << router.tcp_port << "\n/ctl/Old\n" << kIp1 << "\n47071\n";
    }
    pc_upnp_clear_stale();
    auto del = router.requests_of("DeletePortMapping");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(first_line(del[0]), "POST /ctl/Old HTTP/1.1");
    EXPECT_NE(del[0].find("<NewExternalPort>47071</NewExternalPort>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(record));
    // A record naming a public address or an unknown service is not
    // followed.
    for (const std::string& text : {"8.8.8.8:80\n/ctl\n" + std::string(kIp1) + "\n47071\n",
                                    "127.0.0.1:" + std::to_string(router.tcp_port) + "\n/ctl\nurn:x\n47071\n"}) {
        // The reset stands for a new run, since only a run's first check reads the record. The
        // count of removals stays at 1, yet the refused record is deleted all the same.
        pc_upnp_reset();
        std::ofstream(record) << text;
        pc_upnp_clear_stale();
        EXPECT_EQ(router.requests_of("DeletePortMapping").size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(record));
    }
    // Once this run has mapped a port, the record is its own: the stale
    // check leaves it (and the router) alone.
    pc_upnp_reset();
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    pc_upnp_clear_stale();
    EXPECT_EQ(router.requests_of("DeletePortMapping").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(record));
    // And only the first check of a run reads it.
    pc_upnp_reset();
    {
        std::ofstream f(record);
        f << "127.0.0.1:" << router.tcp_port << "\n/ctl/Old\n" << kIp1 << "\n47071\n";
    }
    // The first call removes the old mapping and the second sends nothing, so the total goes from
    // 1 to 2.
    pc_upnp_clear_stale();
    pc_upnp_clear_stale();
    EXPECT_EQ(router.requests_of("DeletePortMapping").size(), 2u);
    // Clearing an old mapping must not leave its control path behind: this run's own removal, the
    // third in all, goes to /ctl/IPConn and not to /ctl/Old.
    ASSERT_EQ(pc_upnp_map(47070, nullptr), 1);
    ASSERT_TRUE(pc_upnp_unmap(47070));
    del = router.requests_of("DeletePortMapping");
    ASSERT_EQ(del.size(), 3u);
    EXPECT_EQ(first_line(del[2]), "POST /ctl/IPConn HTTP/1.1");
}

TEST(MpFirewall, NoFirewallControlOnThisPlatform) { EXPECT_EQ(pc_firewall_state(), -1); }

}  // namespace
