// A copy of the host's town file as last saved, kept when hosting starts:
// the host's town takes its guests' changes, and should a guest spoil it, the
// player can put this copy back into the card folder.
#include "pc_mp_items.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

constexpr const char* kFolder = "save/before_hosting";
constexpr size_t kKept = 5;

}  // namespace

bool pc_mp_items_keep_town(const char* card_dir, const char* file_name) {
    namespace fs = std::filesystem;
    if (card_dir == nullptr || file_name == nullptr || file_name[0] == 0) return false;
    std::error_code ec;
    const fs::path from = fs::path(card_dir) / file_name;
    if (!fs::is_regular_file(from, ec)) return false;
    fs::create_directories(kFolder, ec);
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = std::string(file_name) + ".";
    const fs::path to = fs::path(kFolder) / (base + stamp);
    const fs::path part = fs::path(kFolder) / (base + stamp + ".part");
    // Written beside its place and renamed: never half a copy under the name.
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) {
        printf("[MP] could not keep a copy of the town before hosting: %s\n", ec.message().c_str());
        fs::remove(part, ec);
        return false;
    }
    fs::rename(part, to, ec);
    if (ec) {
        printf("[MP] could not keep a copy of the town before hosting: %s\n", ec.message().c_str());
        fs::remove(part, ec);
        return false;
    }
    // The newest few copies of this town file stay; their names sort by time.
    std::vector<fs::path> copies;
    for (const fs::directory_entry& e : fs::directory_iterator(kFolder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > base.size() && name.compare(0, base.size(), base) == 0 &&
            name.find(".part") == std::string::npos)
            copies.push_back(e.path());
    }
    std::sort(copies.begin(), copies.end());
    for (size_t i = 0; i + kKept < copies.size(); i++) fs::remove(copies[i], ec);
    printf("[MP] the town as saved before hosting is kept in %s\n", kFolder);
    return true;
}
