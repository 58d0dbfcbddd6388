#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pi_test {

ScratchDir::ScratchDir() {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) old_cwd_ = cwd;
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/pi_test_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp failed";
    path_ = buf.data();
    if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "chdir failed";
}

ScratchDir::~ScratchDir() {
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) {
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

// A fresh folder under the system's temporary folder, removed with what it
// holds when the process that made it exits.
std::string process_dir(const std::string& prefix) {
    std::string tmpl = std::filesystem::temp_directory_path().string() + "/" + prefix + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    const std::string made = mkdtemp(buf.data()) ? buf.data() : "";
    // A forked child (a death test's, a kill test's) that ends through exit()
    // runs these handlers too: each folder is removed only by the process that
    // made it, or the tests that run after the child would find theirs gone.
    static std::vector<std::pair<pid_t, std::string>> to_remove;
    if (to_remove.empty()) {
        atexit([] {
            std::error_code ec;
            for (const auto& [owner, dir] : to_remove)
                if (owner == getpid()) std::filesystem::remove_all(dir, ec);
        });
    }
    if (!made.empty()) to_remove.emplace_back(getpid(), made);
    return made;
}

}  // namespace

std::string tool_fixture_dir(const std::string& script, const std::string& prefix) {
    const std::string made = process_dir(prefix);
    if (made.empty() || run_tool(script, {made}) != 0) ADD_FAILURE() << "the fixtures of " << script << " could not be built";
    return made;
}

int run_tool_once(const std::string& script, const std::vector<std::string>& args) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The key: the script, and each argument as written, or by its contents
    // where it names a file (a test's own input, written afresh in every
    // scratch folder).
    std::string key = script;
    std::vector<std::string> run_args;
    for (const std::string& a : args) {
        if (fs::is_regular_file(a, ec)) {
            const std::vector<unsigned char> bytes = read_file(a);
            key += std::string("\0<", 2) + std::to_string(bytes.size()) + ">" + std::string(bytes.begin(), bytes.end());
            run_args.push_back(fs::absolute(a, ec).string());
        } else {
            key += std::string("\0=", 2) + a;
            run_args.push_back(a);
        }
    }
    static std::map<std::string, std::string> made;
    auto it = made.find(key);
    if (it == made.end()) {
        const std::string dir = process_dir("pi_tool");
        if (dir.empty()) return -1;
        const fs::path back = fs::current_path(ec);
        if (ec || chdir(dir.c_str()) != 0) return -1;
        const int rc = run_tool(script, run_args);
        if (chdir(back.c_str()) != 0) return -1;
        // A failed run is not kept: the next call runs the tool again.
        if (rc != 0) {
            fs::remove_all(dir, ec);
            return rc;
        }
        it = made.emplace(key, dir).first;
    }
    fs::copy(it->second, ".", fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return ec ? -1 : 0;
}

const std::string& source_dir() {
    static const std::string dir = PI_SOURCE_DIR;
    return dir;
}

const std::string& tools_dir() {
    static const std::string dir = PI_SOURCE_DIR "/tools";
    return dir;
}

// The public test ROMs: $PI_TESTROMS_DIR when set, else the shared folder
// beside the source tree (or beside the folder that holds it, as for a
// worktree one level further down).
const std::string& testroms_dir() {
    static const std::string dir = [] {
        if (const char* env = std::getenv("PI_TESTROMS_DIR"); env != nullptr && *env != 0) return std::string(env);
        for (const char* up : {"/..", "/../.."}) {
            const std::string candidate = std::string(PI_SOURCE_DIR) + up + "/shared/testroms";
            if (std::filesystem::is_directory(candidate)) return candidate;
        }
        return std::string(PI_SOURCE_DIR "/../shared/testroms");
    }();
    return dir;
}

bool testroms_found() { return std::filesystem::is_directory(testroms_dir()); }

std::string testroms_missing() {
    return "the public 8-bit test ROMs are not in " + testroms_dir() +
           " (the shared folder beside the source tree, or $PI_TESTROMS_DIR)";
}

const std::string& python() {
    static const std::string path = PI_PYTHON;
    return path;
}

static std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

int run_tool(const std::string& script, const std::vector<std::string>& args) {
    std::string cmd = quote(python()) + " " + quote(tools_dir() + "/" + script);
    for (const auto& a : args) cmd += " " + quote(a);
    int rc = std::system(cmd.c_str());
    if (rc == -1) return -1;
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<unsigned char> read_file(const std::string& path) {
    // Read in large blocks: the kill tests read whole card files after every
    // kill, and a byte at a time through a stream iterator costs them more
    // than the card work they check. Read until the end rather than trusting
    // the size, so files that grow or report no size read whole as well.
    std::vector<unsigned char> bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    struct stat st {};
    // One byte over the size, so that a file read whole meets its end at once.
    const size_t block = std::max<size_t>(65536, fstat(fd, &st) == 0 && st.st_size > 0 ? st.st_size + 1 : 0);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(used + block);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        used += static_cast<size_t>(got);
    }
    close(fd);
    bytes.resize(used);
    return bytes;
}

void write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string hex(const void* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; i++) {
        const unsigned char b = static_cast<const unsigned char*>(p)[i];
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

CommandResult run_command(const std::string& command) {
    CommandResult r{-1, ""};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    r.status = pclose(p);
    return r;
}

CommandResult validate_glsl(const std::string& text, const std::string& file_name, bool spirv) {
    ScratchDir dir;
    const std::string file = dir.file(file_name);
    write_text(file, text);
    std::string cmd = "glslangValidator ";
    if (spirv) cmd += "-V -o '" + dir.file("out.spv") + "' ";
    return run_command(cmd + "'" + file + "'");
}

}  // namespace pi_test
