// Helpers shared by the test programs: scratch folders and the fixture
// builders under tools/.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pi_test {

// A fresh folder under the system's temporary folder; the test's working
// directory while the object lives, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string old_cwd_;
};

// Where things are: the source tree, its fixture builders, the shared test
// ROMs and the Python interpreter. Kept out of the test sources so that a
// clone in another folder compiles them to the same objects.
const std::string& source_dir();
const std::string& tools_dir();
const std::string& testroms_dir();
// Whether the test ROMs' folder is there; when not, the reason a test that
// needs them gives for skipping (where they were looked for).
bool testroms_found();
std::string testroms_missing();
const std::string& python();

// Runs tools/<script> with Python and the arguments; returns its exit status.
int run_tool(const std::string& script, const std::vector<std::string>& args);

// A temporary folder named after prefix that tools/<script> fills (its one
// argument being the folder), removed at exit; empty (and a failure added)
// when it could not be made. Call once per fixture set, from a static.
std::string tool_fixture_dir(const std::string& script, const std::string& prefix);

// Runs tools/<script> as run_tool does, in the working folder, but only once
// a process for the same arguments: what the first run made is kept in a
// folder of its own and copied into the working folder on later calls. An
// argument that names a file counts by its contents. For tools whose output
// depends on nothing but their arguments, and that read no folder.
int run_tool_once(const std::string& script, const std::vector<std::string>& args);

std::vector<unsigned char> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<unsigned char>& bytes);
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);

// Exit status and everything printed (standard output and error) of a
// shell command.
struct CommandResult {
    int status;
    std::string output;
};
CommandResult run_command(const std::string& command);

// Checks shader text with glslangValidator; the file name's extension
// (".vert", ".frag") names the stage. With spirv the text is also compiled
// to SPIR-V, as the Vulkan back end needs it.
CommandResult validate_glsl(const std::string& text, const std::string& file_name, bool spirv = false);

// Lower-case hex of n bytes, for comparing memory in assertions.
std::string hex(const void* p, size_t n);

}  // namespace pi_test

// In a test that runs the public test ROMs: skips it, saying why, when the
// folder is not there (a clone without the shared folder beside it).
#define PI_NEED_TESTROMS()                                                          \
    do {                                                                           \
        if (!pi_test::testroms_found()) GTEST_SKIP() << pi_test::testroms_missing(); \
    } while (0)
