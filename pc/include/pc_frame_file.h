// The count of game frames in a small file, for a watcher outside the
// program (the test harness) to tell a run that still plays from one that is
// stuck: a wait that keeps the window and the sound going (a retrace loop)
// adds no game frame.
#pragma once
#include "pc_types.h"

// Starts writing the count to the file (made anew); a null or empty path
// writes nothing. False when the file cannot be made.
bool pc_frame_file_open(const char* path);
// One game frame begun: the file then holds the count so far.
void pc_frame_file_game_frame(void);
void pc_frame_file_close(void);
