// Kill tests of the card procedures: a forked child runs a procedure and is
// SIGKILLed just before its n-th call that changes a card (on either slot).
// Reads change nothing, so the states a kill can leave are those before
// each changing call and after the last.
#pragma once
#include "pc_types.h"
#include "sdk/card.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace card_kill {

inline s32 g_kill_at = 0;
inline s32 g_changes = 0;

inline s32 count_changes(const char* call, s32, const char*, void*) {
    static const char* const changing[] = {"CARDWrite",  "CARDClose",     "CARDCreate", "CARDRename",
                                           "CARDDelete", "CARDSetStatus", "CARDFormat"};
    for (const char* c : changing) {
        if (std::strncmp(call, c, std::strlen(c)) == 0) {
            if (++g_changes == g_kill_at) raise(SIGKILL);
            break;
        }
    }
    return 1;
}

// Runs `body` (true: it ended well) in a child killed before changing call
// n; true when the child was killed, false when the body ended first.
template <typename Body>
bool killed_run(s32 n, Body body, const char* what) {
    CARDInit();  // the parent's view of the folders is fresh for the child
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        g_kill_at = n;
        g_changes = 0;
        PcCardFaults f{};
        f.before = count_changes;
        pc_card_set_faults(&f);
        _exit(body() ? 0 : 3);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return true;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " fails without a kill";
    return false;
}

}  // namespace card_kill
