// The staged program started once before the swap: a release whose program
// passes every check of its headers and still cannot start here (a loader it
// names that is missing, a crash before main) is refused while the old
// program is still in place.
#include "pc_update_internal.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

s32 g_pc_update_trial_ms = 10000;

namespace {

u64 now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<u64>(t.tv_sec) * 1000 + static_cast<u64>(t.tv_nsec) / 1000000;
}

}  // namespace

bool pc_update_trial_run(const char* path, char* why, size_t why_size) {
    const char* args[] = {path, "--help", nullptr};
    const pid_t pid = pc_update_spawn(path, args, environ);
    if (pid < 0) {
        snprintf(why, why_size, "the program in the zip cannot be started");
        return false;
    }
    const u64 deadline = now_ms() + static_cast<u64>(g_pc_update_trial_ms > 0 ? g_pc_update_trial_ms : 1);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
            if (WIFEXITED(status))
                snprintf(why, why_size, "the program in the zip does not start (it ended with status %d)",
                         WEXITSTATUS(status));
            else
                snprintf(why, why_size, "the program in the zip does not start (it ended by signal %d)",
                         WIFSIGNALED(status) ? WTERMSIG(status) : -1);
            return false;
        }
        if (r < 0 && errno != EINTR) {
            snprintf(why, why_size, "the program in the zip cannot be started");
            return false;
        }
        if (now_ms() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            const int ms = static_cast<int>(g_pc_update_trial_ms);
            if (ms % 1000 == 0)
                snprintf(why, why_size, "the program in the zip does not start (no answer within %d s)", ms / 1000);
            else
                snprintf(why, why_size, "the program in the zip does not start (no answer within %d ms)", ms);
            return false;
        }
        const struct timespec wait = {0, 10 * 1000 * 1000};
        nanosleep(&wait, nullptr);
    }
}
