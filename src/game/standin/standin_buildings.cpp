// standin/: one file per subsystem that is not built yet, each holding
// definitions (weak where a real one replaces them) under the real names
// that answer "absent"; the work that builds a subsystem deletes its file.
// A test (tools/check_standins.py) fails when a stand-in's name also has a
// real definition.
//
// ---- the buildings' steps of a game start: no mask cat to set up ----
#include "save/start_neighbours.h"

