// Test support for the display-list emulator: the emulator started over the
// recording GX back end, and lists walked from records written in the test.
#pragma once
#include "dl_encode.h"

#include "gx_recording_backend.h"
#include "pc_main.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

namespace dlemu_test {

class DlemuRecording : public gx_test::GxRecording {
protected:
    // The emulator starts afresh; what its start-up sent to GX is not part
    // of any test's record.
    void SetUp() override {
        GxRecording::SetUp();
        saved_verbose_ = g_pc_verbose;
        dlemu_init();
        rec_ = gx_test::Recorder{};
    }
    void TearDown() override {
        dlemu_cleanup();
        g_pc_verbose = saved_verbose_;
        GxRecording::TearDown();
    }

    // Walks the records with an end appended. The list stays alive until the
    // test ends, since the emulator may keep pointers into it.
    u32 walk(std::initializer_list<Gfx> records) {
        dlenc::List& l = lists_.emplace_back();
        l.add(records);
        l.add(dlenc::end());
        return dlemu_class.dlemu_taskstart_r(l.data());
    }

    std::deque<dlenc::List> lists_;
    s32 saved_verbose_ = 0;
};

}  // namespace dlemu_test
