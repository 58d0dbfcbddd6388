// Test support: Yay0 and Yaz0 inputs made by the encoders under tools/.
// Starting Python costs far more than encoding a test's data, so a test
// program names everything it will compress up front and gets it from one
// run of tools/lz_batch.py; anything not named is encoded on demand.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pc_types.h"
#include "pi_test.h"

namespace lz_batch {

using Bytes = std::vector<u8>;

struct Job {
    std::string script;  // "yay0.py" or "yaz0.py"
    Bytes data;
    std::vector<std::string> options;  // as on the encoder's command line
};

class Cache {
public:
    // Compresses every job in one run, in a scratch folder of its own.
    void fill(const std::vector<Job>& jobs) {
        pi_test::ScratchDir dir;
        std::string list;
        for (size_t i = 0; i < jobs.size(); i++) {
            const std::string in = "in" + std::to_string(i) + ".bin";
            pi_test::write_file(in, jobs[i].data);
            list += format(jobs[i].script) + " " + in + " out" + std::to_string(i) + ".bin";
            for (const std::string& o : jobs[i].options) list += " " + o;
            list += "\n";
        }
        pi_test::write_text("jobs.txt", list);
        ASSERT_EQ(pi_test::run_tool("lz_batch.py", {"jobs.txt"}), 0);
        for (size_t i = 0; i < jobs.size(); i++) {
            packed_[key(jobs[i].script, jobs[i].data, jobs[i].options)] =
                pi_test::read_file("out" + std::to_string(i) + ".bin");
        }
    }

    // The compressed data: from the cache, else from the encoder run now in
    // the current folder.
    Bytes encode(const std::string& script, const Bytes& data, const std::vector<std::string>& options = {}) {
        auto it = packed_.find(key(script, data, options));
        if (it != packed_.end()) return it->second;
        pi_test::write_file("raw.bin", data);
        std::vector<std::string> args = {"raw.bin", "packed.bin"};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(pi_test::run_tool(script, args), 0);
        return pi_test::read_file("packed.bin");
    }

private:
    static std::string format(const std::string& script) { return script.substr(0, script.find('.')); }
    static std::string key(const std::string& script, const Bytes& data, const std::vector<std::string>& options) {
        std::string k = script;
        for (const std::string& o : options) k += '\0' + o;
        k += '\1';
        k.append(data.begin(), data.end());
        return k;
    }

    std::map<std::string, Bytes> packed_;
};

}  // namespace lz_batch
