// The handheld link's operations (see m_vnthbx.h): step functions on the
// game thread, each driving a chain of link commands whose callbacks issue
// the next command when the previous one has finished.
#include "links/m_vnthbx.h"

#include "Kervane/ZUtility/ZUTHbx.h"
#include "frame/graph.h"

#include <cstring>

// Drives a handheld through operations that are called repeatedly until they stop answering busy.
// This one record holds their state: step belongs to the polled function, while chain_step,
// chain_state and chain_result belong to the callbacks, which issue the next command and clear
// chain_state when the chain ends. The operations share these fields, so one has to end before
// another starts. mVnthbx_InitVar comes first to set the manager, then mVnthbx_ConnectEnabled
// picks g_port, and the transfers use both.
JoyWork g_Joy_wrk;
// Kept outside the work record, so mVnthbx_InitVar leaves it as it was. -1 means no port is
// chosen.
s32 g_port = 0;

namespace {

alignas(32) ZUTHbx mVnthbx_work_for_ZUTHbx;

// Busy means call again; the other two end the operation. The type checks can also answer 0, and
// mVnthbx_send_scnAppri has its own set of values.
enum : s8 { kBusy = 9, kDone = 1, kFailed = -1 };

// The limits count polls, not time. The counter is raised first and then compared with >, so a
// limit of 120 from a counter of 0 gives up on the 121st counted poll.
constexpr s32 kConnectLimit = 120;
constexpr s32 kBootLimit = 1000;
constexpr s32 kTypeLimit = 30;
constexpr s32 kTransferLimit = 120;
constexpr s32 kSendGameLimit = 1200;
// A starting value for frame_counter, not a limit: from -1200 with a limit of 120, the counter is
// raised 1321 times before the operation gives up.
constexpr s32 kLongerTransfer = -1200;
constexpr s32 kSendGameWait = 19;

JoyWork& w = g_Joy_wrk;

// Refuses port 0, the starting value of g_port, as well as -1. The operations test this at their
// step 0, before a command is issued.
bool port_usable() { return g_port >= 1 && g_port <= 3; }

// Every transfer moves whole words: a size that is not a whole number of
// them would read or write past the caller's buffer.
bool whole_words(s32 size) { return size >= 0 && size % 4 == 0; }

// Arguments of the current call, kept here because a ChainOp start function is a lambda without
// captures. The size is checked on one call and the values are used by the start function on a
// later one, so a caller must repeat the same arguments until the operation ends.
u8* l_data = nullptr;
s32 l_size = 0;
s32 l_kind = 0;

// The workers of the link run when an operation polls it.
void run_link() {
    if (w.manager != nullptr) w.manager->step();
}

// Highest byte first whatever the host's order, the inverse of mJOYSIO_ConvData: 0x12345678
// becomes 12 34 56 78.
void put_word(u8* out, u32 word) {
    out[0] = static_cast<u8>(word >> 24);
    out[1] = static_cast<u8>(word >> 16);
    out[2] = static_cast<u8>(word >> 8);
    out[3] = static_cast<u8>(word);
}

u32 received() { return mJOYSIO_ConvData(w.receive_word); }

// ---- chain plumbing --------------------------------------------------------------------

void chain_fail() {
    // chain_result says how the chain ended, but the polling function looks at it only once
    // chain_state is 0.
    w.chain_result = kFailed;
    w.chain_state = 0;
    w.chain_step = 0;
}

void chain_succeed() {
    w.chain_result = kDone;
    w.chain_state = 0;
    w.chain_step = 0;
}

void issue_reset(ZUTHbxCallback cb) { w.manager->doReset(g_port, cb, nullptr); }
void issue_status(ZUTHbxCallback cb) { w.manager->doGetStatus(g_port, cb, nullptr); }
void issue_read(ZUTHbxCallback cb) {
    // Zeroed first, so the word of the previous read cannot be taken for the answer to this one.
    std::memset(w.receive_word, 0, sizeof w.receive_word);
    w.manager->doRead(g_port, w.receive_word, cb, nullptr);
}
void issue_read_keep(ZUTHbxCallback cb) { w.manager->doRead(g_port, w.receive_word, cb, nullptr); }
void issue_word(u32 word, ZUTHbxCallback cb) {
    // There is one send buffer, so a write may be issued only after the previous one has finished;
    // issuing from the callbacks keeps that order.
    put_word(w.send_word, word);
    w.manager->doWrite(g_port, w.send_word, cb, nullptr);
}
void issue_bytes(const u8* bytes, ZUTHbxCallback cb) {
    // The word is copied before the write is issued, so the caller may advance its pointer
    // straight afterwards.
    std::memcpy(w.send_word, bytes, sizeof w.send_word);
    w.manager->doWrite(g_port, w.send_word, cb, nullptr);
}

// The checks every callback makes first: the chain still runs and the
// command that finished answered 0. On either failing the chain ends.
bool chain_running() {
    // chain_state is cleared when an operation times out or mVnthbx_Finish runs. A callback that
    // arrives after that ends here and issues no further command.
    if (w.chain_state != 1) {
        chain_fail();
        return false;
    }
    return true;
}
bool finished(s32 answer) {
    if (answer != 0) {
        chain_fail();
        return false;
    }
    return true;
}
bool reset_ok(u8* status) { return chain_running() && finished(w.manager->resultReset(g_port, status)); }
bool read_ok() {
    u8 status = 0;
    return chain_running() && finished(w.manager->resultRead(g_port, &status));
}
bool write_ok() {
    u8 status = 0;
    return chain_running() && finished(w.manager->resultWrite(g_port, &status));
}
bool status_ok(u8* status) { return chain_running() && finished(w.manager->resultGetStatus(g_port, status)); }

// ---- callbacks ---------------------------------------------------------------------------

void CallBack_Connection(ZUTHbxParam*, void*) {
    u8 status = 0;
    switch (w.chain_step) {
        case 0:
            if (!reset_ok(&status)) return;
            w.chain_step = 1;
            issue_read(CallBack_Connection);
            break;
        case 1:
            if (!read_ok()) return;
            if (received() == mVHBX_LINK_GREETING) {
                w.chain_step = 2;
                issue_word(mVHBX_LINK_ANSWER, CallBack_Connection);
            } else {
                // A word other than the greeting starts again from the reset. No tries are
                // counted, so the poll limit of the operation is what ends this loop.
                w.chain_step = 0;
                issue_reset(CallBack_Connection);
            }
            break;
        case 2:
            if (!write_ok()) return;
            chain_succeed();
            break;
        default:
            chain_fail();
            break;
    }
}

// Sends the type query and compares the reply with two words: command_word gives done, answer_b
// gives 0, another word fails. Status polls come between the transfers, because a reply is read
// only when one is waiting.
void CallBack_TypeCheck(ZUTHbxParam*, void*) {
    u8 status = 0;
    switch (w.chain_step) {
        case 0:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_UNTAKEN) {
                issue_status(CallBack_TypeCheck);
            } else {
                w.chain_step = 1;
                issue_word(mVHBX_TYPE_QUERY, CallBack_TypeCheck);
            }
            break;
        case 1:
            if (!write_ok()) return;
            w.chain_step = 2;
            issue_status(CallBack_TypeCheck);
            break;
        case 2:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step = 3;
                issue_read_keep(CallBack_TypeCheck);
            } else {
                w.chain_step = 1;
                issue_word(mVHBX_TYPE_QUERY, CallBack_TypeCheck);
            }
            break;
        case 3: {
            if (!read_ok()) return;
            const u32 word = received();
            if (word == w.command_word) {
                chain_succeed();
            } else if (word == w.answer_b) {
                // A reply of the other type ends the chain with 0, neither done nor failed, and
                // run_chained hands that 0 to the caller.
                w.chain_result = 0;
                w.chain_state = 0;
                w.chain_step = 0;
            } else {
                chain_fail();
            }
            break;
        }
        default:
            chain_fail();
            break;
    }
}

// Receives w.remaining bytes into w.data in rounds of write, status and read: steps 0 to 2 ask
// until a block is announced, 3 to 5 take its words, and 6 to 8 exchange the verdict on the total.
// data, remaining and command_word must be set before the first write.
void CallBack_Recv(ZUTHbxParam*, void*) {
    u8 status = 0;
    switch (w.chain_step) {
        case 0:
        case 3:
        case 6:
            if (!write_ok()) return;
            w.chain_step++;
            issue_status(CallBack_Recv);
            break;
        case 1:
        case 4:
        case 7:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step++;
                issue_read(CallBack_Recv);
            } else {
                w.chain_step--;
                issue_word(w.command_word, CallBack_Recv);
            }
            break;
        case 2:
            if (!read_ok()) return;
            if (received() == mVHBX_BLOCK_COMING) {
                w.chain_step = 3;
                w.sum = w.part_sum = 0;
                w.word_index = 0;
            } else {
                w.chain_step = 0;
            }
            issue_word(w.command_word, CallBack_Recv);
            break;
        case 5: {
            if (!read_ok()) return;
            const u32 word = received();
            if (w.remaining > 0) {
                // remaining is tested before the index, so a part check is expected only while
                // data is still to come. After 255 words (1020 bytes) the next word is the total
                // check; with 256 words (1024 bytes) a part check follows the 255th, then come the
                // last data word and the total check.
                if (w.word_index == 255) {
                    // Every 256th word checks the 255 words before it.
                    if (w.part_sum + word != 0xFFFFFFFFu) {
                        chain_fail();
                        return;
                    }
                    w.part_sum = 0;
                } else {
                    // The bytes are stored as they arrived, while the sums use the word read
                    // highest byte first. Check words are not stored, not taken off remaining and
                    // not added to sum.
                    std::memcpy(w.data, w.receive_word, 4);
                    w.data += 4;
                    w.remaining -= 4;
                    w.sum += word;
                    w.part_sum += word;
                }
                w.word_index++;
                w.chain_step = 4;
                issue_status(CallBack_Recv);
            } else {
                w.chain_step = 6;
                // A check word is the complement of the sum, so the two add up to all ones: data
                // words 1 and 2 give 3, the check word is 0xFFFFFFFC, and 3 + 0xFFFFFFFC is
                // 0xFFFFFFFF.
                issue_word(w.sum + word == 0xFFFFFFFFu ? mVHBX_SUM_GOOD : mVHBX_SUM_BAD, CallBack_Recv);
            }
            break;
        }
        case 8: {
            if (!read_ok()) return;
            const u32 word = received();
            if (word == mVHBX_ACCEPTED) {
                chain_succeed();
            } else if (word == mVHBX_FAILED) {
                chain_fail();
            } else {
                // Another word settles nothing, so the chain waits for the next one without
                // writing again.
                w.chain_step = 7;
                issue_status(CallBack_Recv);
            }
            break;
        }
        default:
            chain_fail();
            break;
    }
}

// Two rounds come before the data: steps 0 to 2 send the read kind until it is accepted, steps 3
// to 5 do the same with the scan request. A not-ready reply repeats command_word, so that field
// must hold the command of the round in progress.
void CallBack_CardScan(ZUTHbxParam*, void*) {
    u8 status = 0;
    switch (w.chain_step) {
        case 0:
        case 3:
            if (!write_ok()) return;
            w.chain_step++;
            issue_status(CallBack_CardScan);
            break;
        case 1:
        case 4:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step++;
                issue_read(CallBack_CardScan);
            } else {
                w.chain_step--;
                issue_word(w.command_word, CallBack_CardScan);
            }
            break;
        case 2: {
            if (!read_ok()) return;
            const u32 word = received();
            if (word == mVHBX_ACCEPTED) {
                w.chain_step = 3;
                w.command_word = mVHBX_SCAN_REQUEST;
            } else if (word == mVHBX_NOT_READY) {
                w.chain_step = 0;
            } else {
                chain_fail();
                return;
            }
            issue_word(w.command_word, CallBack_CardScan);
            break;
        }
        case 5: {
            if (!read_ok()) return;
            const u32 word = received();
            if (word == mVHBX_ACCEPTED) {
                // The scanned data comes as a received block.
                w.command_word = mVHBX_SCAN_SEND;
                // Starts the poll allowance over, so the polls spent waiting for the scan do not
                // count against the block.
                w.frame_counter = kLongerTransfer;
                // CallBack_Recv numbers its steps on its own, so chain_step must be 0 at the
                // hand-over. chain_state stays 1, and the polling function sees one unbroken
                // chain.
                w.chain_step = 0;
                issue_word(w.command_word, CallBack_Recv);
            } else if (word == mVHBX_NOT_READY) {
                w.chain_step = 3;
                issue_word(w.command_word, CallBack_CardScan);
            } else {
                chain_fail();
            }
            break;
        }
        default:
            chain_fail();
            break;
    }
}

// The next data word of a sent block, or its part check every 256th word.
void send_next_word(ZUTHbxCallback cb) {
    // The check goes out in place of a data word and leaves data, remaining and the total sum
    // alone. CallBack_Recv counts incoming words the same way.
    if (w.word_index == 255) {
        issue_word(~w.part_sum, cb);
        w.part_sum = 0;
    } else {
        const u32 word = mJOYSIO_ConvData(w.data);
        issue_bytes(w.data, cb);
        w.data += 4;
        w.remaining -= 4;
        w.sum += word;
        w.part_sum += word;
    }
    w.word_index++;
}

// Two entries: 0 after "a block follows", 10 after "a program follows";
// steps 12 to 21 are the second entry's mirror of 2 to 9, with the kind
// word sent at 14.
void CallBack_Send(ZUTHbxParam*, void*) {
    u8 status = 0;
    // Taken before the switch changes chain_step. Adding it keeps a shared case within its own
    // entry: step 2 goes on to 4, step 12 to 10 + 4 = 14.
    const u8 base = w.chain_step >= 10 ? 10 : 0;
    const u32 opening = base == 0 ? mVHBX_BLOCK_FOLLOWS : mVHBX_PROGRAM_FOLLOWS;
    switch (w.chain_step) {
        case 0:
        case 3:
        case 5:
        case 7:
        case 10:
        case 13:
        case 15:
        case 17:
        case 19:
            if (!write_ok()) return;
            w.chain_step++;
            issue_status(CallBack_Send);
            break;
        case 1:
        case 11:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step = base + 2;
                issue_read(CallBack_Send);
            } else {
                w.chain_step = base;
                issue_word(opening, CallBack_Send);
            }
            break;
        case 2:
        case 12:
            if (!read_ok()) return;
            if (received() == mVHBX_SEND_READY) {
                w.chain_step = base + 4;
                w.sum = w.part_sum = 0;
                w.word_index = 0;
                issue_status(CallBack_Send);
            } else {
                w.chain_step = base;
                issue_word(opening, CallBack_Send);
            }
            break;
        case 14:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_UNTAKEN) {
                issue_status(CallBack_Send);
            } else {
                // Step 15 is also the data write step, so once the kind word is written the chain
                // moves to 16 and the data begins. The kind word is in neither sum.
                w.chain_step = 15;
                issue_word(w.command_word, CallBack_Send);
            }
            break;
        case 4:
        case 16:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_UNTAKEN) {
                issue_status(CallBack_Send);
            } else if (w.remaining > 0) {
                // The write step and the status step alternate once per word until remaining is 0.
                // An empty block goes straight to its total check, which is 0xFFFFFFFF for a sum
                // of 0.
                w.chain_step = base == 0 ? 3 : 15;
                send_next_word(CallBack_Send);
            } else {
                w.chain_step = base == 0 ? 5 : 17;
                issue_word(~w.sum, CallBack_Send);
            }
            break;
        case 6:
        case 18:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_UNTAKEN) {
                issue_status(CallBack_Send);
            } else {
                w.chain_step = base == 0 ? 7 : 19;
                // The opening word of a block is sent once more after the total check, and the
                // reply read at step 9 or 21 decides the result.
                issue_word(mVHBX_BLOCK_FOLLOWS, CallBack_Send);
            }
            break;
        case 8:
        case 20:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step = base == 0 ? 9 : 21;
                issue_read(CallBack_Send);
            } else {
                issue_status(CallBack_Send);
            }
            break;
        case 9:
        case 21:
            if (!read_ok()) return;
            if (received() == mVHBX_ACCEPTED) chain_succeed();
            else chain_fail();
            break;
        default:
            chain_fail();
            break;
    }
}

// Sends a program in stages: the greeting is awaited and sent back, the size is sent and must come
// back unchanged, then the words go out one at a time with no check words. w.remaining must keep
// the full size until step 7 has compared it.
void CallBack_SendScnAppri(ZUTHbxParam*, void*) {
    u8 status = 0;
    switch (w.chain_step) {
        case 0:
            if (!reset_ok(&status)) return;
            if ((status & (mVHBX_ST_HAS_WORD | mVHBX_ST_FLAG1)) == (mVHBX_ST_HAS_WORD | mVHBX_ST_FLAG1)) {
                w.chain_step = 1;
                issue_read(CallBack_SendScnAppri);
            } else {
                issue_reset(CallBack_SendScnAppri);
            }
            break;
        case 1:
            if (!read_ok()) return;
            if (received() == mVHBX_SCANLA_GREETING) {
                w.chain_step = 2;
                issue_status(CallBack_SendScnAppri);
            } else {
                w.chain_step = 0;
                issue_reset(CallBack_SendScnAppri);
            }
            break;
        case 2:
            if (!status_ok(&status)) return;
            // An exact match, not a flag test: another bit being set keeps the poll going.
            if (status == mVHBX_ST_FLAG1) {
                w.chain_step = 3;
                // The greeting goes back straight from the receive buffer, so no read may be
                // issued between steps 1 and 2.
                issue_bytes(w.receive_word, CallBack_SendScnAppri);
            } else {
                issue_status(CallBack_SendScnAppri);
            }
            break;
        case 3:
        case 5:
            if (!write_ok()) return;
            w.chain_step++;
            issue_status(CallBack_SendScnAppri);
            break;
        case 4:
            if (!status_ok(&status)) return;
            if (status == (mVHBX_ST_FLAG0 | mVHBX_ST_FLAG1)) {
                w.chain_step = 5;
                // The size in bytes, highest byte first: 4096 goes out as 00 00 10 00.
                issue_word(static_cast<u32>(w.remaining), CallBack_SendScnAppri);
            } else {
                issue_status(CallBack_SendScnAppri);
            }
            break;
        case 6:
            if (!status_ok(&status)) return;
            if (status & mVHBX_ST_HAS_WORD) {
                w.chain_step = 7;
                issue_read(CallBack_SendScnAppri);
            } else {
                issue_status(CallBack_SendScnAppri);
            }
            break;
        case 7:
            if (!read_ok()) return;
            // A different word is dropped and the next one awaited; the size is not sent again.
            w.chain_step = received() == static_cast<u32>(w.remaining) ? 8 : 6;
            issue_status(CallBack_SendScnAppri);
            break;
        case 8:
            if (!status_ok(&status)) return;
            // Both flags are required before each word; if either is missing the chain fails, even
            // for an empty program.
            if ((status & (mVHBX_ST_FLAG0 | mVHBX_ST_FLAG1)) != (mVHBX_ST_FLAG0 | mVHBX_ST_FLAG1)) {
                chain_fail();
            } else if (w.remaining <= 0) {
                // An empty program: nothing to write, nothing read past it.
                chain_succeed();
            } else if (status & mVHBX_ST_UNTAKEN) {
                issue_status(CallBack_SendScnAppri);
            } else {
                // A handheld that keeps taking words never runs out of time.
                w.frame_counter = 0;
                w.chain_step = 9;
                issue_bytes(w.data, CallBack_SendScnAppri);
                w.data += 4;
                w.remaining -= 4;
            }
            break;
        case 9:
            if (!write_ok()) return;
            if (w.remaining <= 0) {
                chain_succeed();
            } else {
                w.chain_step = 8;
                issue_status(CallBack_SendScnAppri);
            }
            break;
        default:
            chain_fail();
            break;
    }
}

// ---- the chained operations' shared skeleton ---------------------------------------------

struct ChainOp {
    // Highest value frame_counter may reach, for the connection stage as well as the operation's
    // own chain.
    s32 limit;
    // Put in frame_counter when the operation's own chain starts; a negative value lengthens that
    // stage alone.
    s32 counter_at_step2;
    void (*start)();  // sets up and starts the operation's own chain
};

// Tells mVnthbx_SendGame whether a failure came from the poll limit or from the steps themselves.
bool l_timed_out = false;

s32 busy_or_timeout(s32 limit) {
    w.frame_counter++;
    if (w.frame_counter > limit) {
        l_timed_out = true;
        w.chain_state = 0;
        w.step = 0;
        return kFailed;
    }
    return kBusy;
}

// One poll of an operation: step 0 starts the connection chain, step 1 waits for it and starts the
// operation's own chain, step 2 waits for that one and returns its result. A finished chain is
// noticed before the counter is raised, so a result that is ready on the last allowed poll is
// still returned.
s32 run_chained(const ChainOp& op) {
    l_timed_out = false;
    run_link();
    switch (w.step) {
        case 0:
            if (!port_usable() || w.manager == nullptr || !whole_words(l_size)) return kFailed;
            // The chain fields are set before the command is issued, since a callback that finds
            // chain_state other than 1 fails the chain.
            w.chain_step = 0;
            w.chain_state = 1;
            w.chain_result = kBusy;
            w.frame_counter = 0;
            w.step = 1;
            issue_reset(CallBack_Connection);
            break;
        case 1:
            if (w.chain_state != 0) break;
            if (w.chain_result != kDone) {
                w.step = 0;
                return kFailed;
            }
            w.chain_step = 0;
            w.chain_state = 1;
            w.chain_result = kBusy;
            op.start();
            // Comes after start and so replaces the counter value that start_type_check writes.
            w.frame_counter = op.counter_at_step2;
            w.step = 2;
            break;
        case 2:
            if (w.chain_state != 0) break;
            w.step = 0;
            return w.chain_result;
        default:
            w.step = 0;
            return kFailed;
    }
    return busy_or_timeout(op.limit);
}

void start_type_check(u32 a, u32 b) {
    w.command_word = a;
    w.answer_b = b;
    w.frame_counter = 0;
    issue_status(CallBack_TypeCheck);
}

}  // namespace

u32 mJOYSIO_ConvData(const u8* b) {
    return (static_cast<u32>(b[0]) << 24) | (static_cast<u32>(b[1]) << 16) | (static_cast<u32>(b[2]) << 8) | b[3];
}

void mVnthbx_Init(void) {}

void mVnthbx_InitVar(void) {
    // This clears the manager pointer too, so it has to be fetched again before an operation can
    // run.
    std::memset(&g_Joy_wrk, 0, sizeof g_Joy_wrk);
    w.manager = ZUTHbx::getManager();
    if (w.manager == nullptr) {
        std::memset(static_cast<void*>(&mVnthbx_work_for_ZUTHbx), 0, sizeof mVnthbx_work_for_ZUTHbx);
        SoftResetEnable = 0;
        w.manager = ZUTHbx::create(&mVnthbx_work_for_ZUTHbx);
        SoftResetEnable = 1;
    }
}

void mVnthbx_EndComm(void) { g_port = -1; }

void mVnthbx_Finish(void) {
    g_port = -1;
    w.chain_state = 0;
}

// Probes the ports together and picks the lowest one that has a handheld. g_port is worked out
// afresh on each poll and counts as chosen only when no probe is still running, which -2 reports.
s32 mVnthbx_ConnectEnabled(void) {
    if (w.manager == nullptr) return kFailed;
    run_link();
    if (w.step == 0) {
        for (s32 p = 0; p < ZUTHBX_PORTS; p++) w.manager->doInitProbe(p, nullptr, nullptr);
        g_port = -1;
        w.frame_counter = 0;
        w.step = 1;
        return kBusy;
    }
    g_port = -1;
    bool all_finished = true;
    for (s32 p = 0; p < ZUTHBX_PORTS; p++) {
        u32 type = 0;
        const s32 r = w.manager->resultInitProbe(p, &type);
        if (r == -2) all_finished = false;
        if (r == 0 && type == mVHBX_HANDHELD_TYPE && g_port < 0) g_port = p;
    }
    if (all_finished && g_port >= 0) {
        w.step = 0;
        return kDone;
    }
    w.frame_counter++;
    // Also reached when the probes have ended without finding a handheld: they are not started
    // again, and the polls run on to the limit.
    if (w.frame_counter > kConnectLimit) {
        g_port = -1;
        w.step = 0;
        return kFailed;
    }
    return kBusy;
}

// Starts the boot on the first call and polls it on later ones, which ignore program and size. It
// does not go through the connection chain.
s32 mVnthbx_Boot(void* program, u32 size) {
    if (w.manager == nullptr) return kFailed;
    run_link();
    if (w.step == 0) {
        if (!port_usable()) return kFailed;
        w.manager->doJoyBoot(g_port, 3, -1, static_cast<const u8*>(program), size, nullptr, nullptr);
        w.frame_counter = 0;
        w.step = 1;
        return kBusy;
    }
    const s32 r = w.manager->resultJoyBoot(g_port, nullptr);
    if (r == 0) {
        w.step = 0;
        return kDone;
    }
    if (r != -2) {
        w.step = 0;
        return kFailed;
    }
    w.frame_counter++;
    if (w.frame_counter > kBootLimit) {
        w.step = 0;
        return kFailed;
    }
    return kBusy;
}

s32 mVnthbx_IsEditor(void) {
    if (w.manager == nullptr) return kFailed;
    // No block is moved here. Without this, run_chained would test the size left by an earlier
    // transfer.
    l_size = 0;
    static const ChainOp op = {kTypeLimit, 0, [] { start_type_check(mVHBX_IS_EDITOR, mVHBX_IS_GAME); }};
    return run_chained(op);
}

// Sends the same query as mVnthbx_IsEditor with the two answers exchanged: the game gives 1, the
// editor 0.
s32 mVnthbx_IsGame(void) {
    if (w.manager == nullptr) return kFailed;
    l_size = 0;
    static const ChainOp op = {kTypeLimit, 0, [] { start_type_check(mVHBX_IS_GAME, mVHBX_IS_EDITOR); }};
    return run_chained(op);
}

// The buffer is filled word by word while the chain runs, so it must stay valid until the answer
// is no longer busy. After a failure it may hold part of a block.
s32 mVnthbx_Recv(void* data, u32 size) {
    if (w.manager == nullptr) return kFailed;
    l_data = static_cast<u8*>(data);
    l_size = static_cast<s32>(size);
    static const ChainOp op = {kTransferLimit, 0, [] {
                                   w.data = l_data;
                                   w.remaining = l_size;
                                   w.command_word = mVHBX_RECV_REQUEST;
                                   issue_word(w.command_word, CallBack_Recv);
                               }};
    return run_chained(op);
}

// kind selects the command word, and values other than 0, 1 and 2 share one. CallBack_CardScan
// gets the scan accepted, then CallBack_Recv fills the buffer set here.
s32 mVnthbx_Read(void* data, u32 size, s32 kind) {
    if (w.manager == nullptr) return kFailed;
    l_data = static_cast<u8*>(data);
    l_size = static_cast<s32>(size);
    l_kind = kind;
    static const ChainOp op = {kTransferLimit, kLongerTransfer, [] {
                                   w.data = l_data;
                                   w.remaining = l_size;
                                   switch (l_kind) {
                                       case 0: w.command_word = mVHBX_READ_KIND0; break;
                                       case 1: w.command_word = mVHBX_READ_KIND1; break;
                                       case 2: w.command_word = mVHBX_READ_KIND2; break;
                                       default: w.command_word = mVHBX_READ_KIND_ANY; break;
                                   }
                                   issue_word(w.command_word, CallBack_CardScan);
                               }};
    return run_chained(op);
}

// Words are read from the caller's buffer as they are sent, so it must stay valid and unchanged
// until the operation ends.
s32 mVnthbx_Send(void* data, u32 size) {
    if (w.manager == nullptr) return kFailed;
    l_data = static_cast<u8*>(data);
    l_size = static_cast<s32>(size);
    static const ChainOp op = {kTransferLimit, kLongerTransfer, [] {
                                   w.data = l_data;
                                   w.remaining = l_size;
                                   w.chain_step = 0;
                                   issue_word(mVHBX_BLOCK_FOLLOWS, CallBack_Send);
                               }};
    return run_chained(op);
}

s32 mVnthbx_SendGame(void* data, u32 size, s32 kind) {
    // The handheld needs a moment after its program has been booted.
    static s32 test = 0;
    // The first 19 calls only count and the 20th starts the operation. The count keeps rising
    // while it runs, so later polls pass straight through.
    test++;
    if (test <= kSendGameWait) return kBusy;
    if (w.manager == nullptr) {
        test = 0;
        return kFailed;
    }
    l_data = static_cast<u8*>(data);
    l_size = static_cast<s32>(size);
    l_kind = kind;
    static const ChainOp op = {kSendGameLimit, kLongerTransfer, [] {
                                   w.data = l_data;
                                   w.remaining = l_size;
                                   // Only the low byte of kind is kept, and it is sent as a whole
                                   // word at step 14: 0x102 goes out as 2.
                                   w.command_word = static_cast<u32>(l_kind & 0xFF);
                                   w.chain_step = 10;
                                   issue_word(mVHBX_PROGRAM_FOLLOWS, CallBack_Send);
                               }};
    const s32 r = run_chained(op);
    // The wait starts again after the steps' own answer, not after the
    // frame limit ended the operation.
    if ((r == kDone || r == kFailed) && !l_timed_out) test = 0;
    return r;
}

// Has its own steps because the program chain runs before the connection chain, the reverse of
// run_chained; a type check then confirms the result. Its answers differ too: -1 busy, 0 done, 2
// failed.
s32 mVnthbx_send_scnAppri(void* program, u32 size) {
    constexpr s32 kScnBusy = -1, kScnDone = 0, kScnFailed = 2;
    if (w.manager == nullptr) return kScnFailed;
    run_link();
    switch (w.step) {
        case 0:
            if (!port_usable() || !whole_words(static_cast<s32>(size))) return kScnFailed;
            w.data = static_cast<u8*>(program);
            w.remaining = static_cast<s32>(size);
            w.chain_step = 0;
            w.chain_state = 1;
            w.chain_result = kBusy;
            w.frame_counter = 0;
            w.step = 1;
            issue_reset(CallBack_SendScnAppri);
            break;
        case 1:
            if (w.chain_state != 0) break;
            if (w.chain_result != kDone) {
                w.step = 0;
                return kScnFailed;
            }
            w.step = 2;
            break;
        case 2:
            w.chain_step = 0;
            w.chain_state = 1;
            w.chain_result = kFailed;
            w.frame_counter = kLongerTransfer;
            w.step = 3;
            issue_reset(CallBack_Connection);
            break;
        case 3:
            if (w.chain_state != 0) break;
            if (w.chain_result != kDone) {
                w.step = 0;
                return kScnFailed;
            }
            // The type check succeeds here on mVHBX_NOT_READY; another reply, including one that
            // matches answer_b, becomes kScnFailed below.
            w.command_word = mVHBX_NOT_READY;
            w.chain_step = 0;
            w.chain_state = 1;
            w.chain_result = kFailed;
            w.frame_counter = 0;
            w.step = 4;
            issue_status(CallBack_TypeCheck);
            break;
        case 4:
            if (w.chain_state != 0) break;
            w.step = 0;
            return w.chain_result == kDone ? kScnDone : kScnFailed;
        default:
            w.step = 0;
            return kScnFailed;
    }
    w.frame_counter++;
    // While the program is being sent, CallBack_SendScnAppri sets the counter back to 0 at each
    // word, so the limit bounds the pause between words and not the whole transfer.
    if (w.frame_counter > kTransferLimit) {
        w.chain_state = 0;
        w.step = 0;
        return kScnFailed;
    }
    return kScnBusy;
}
