// The one rule for what the game's data objects point at, shared by the
// game's users of the disc's data and by the display-list walk: a table that
// a registered object (what the relocation map may fill) points at is read
// only inside a registered object, and a display list only as far as its
// object holds it. Whatever record of the map wrote a pointer (a pointer
// record, or bytes, halves or words over the field), the pointer is taken
// only where this rule lets it; what it refuses is not used and is named
// once on one line.
#pragma once
#include "pc_types.h"

// Whether a table of `bytes` bytes that the record at `from` points at can
// be read whole: it lies inside the registered object (or store) that holds
// its first byte. A record inside a registered object is the disc's, so
// everything it points at must be the disc's too; a record outside every
// registered object is the program's own, and so may be the tables it
// points at (taken as they are). No bytes always fit; a null table with
// bytes never does.
s32 pc_data_table_fits(const void* from, const void* table, u64 bytes);

// Whether a display list (16-byte commands) can be walked without reading
// past its room: it starts inside a registered object on a command's
// boundary and ends there (an end command before the object does), or
// before that branches (a call that does not come back) to a list that fits
// in turn. On the way, what each command points at by a host address must
// lie in a registered object: a list it calls (which must fit in turn, as
// deep as the walk's stack of calls), the vertices it loads, the matrix, the
// viewport or light it moves, the texture image or palette it names, the
// base it gives a segment. A segment address (0x03000000-0x0FFFFFFF) and a
// null pointer are not followed here: the walk resolves the one (and checks
// a list it then enters) and drops the other. A tree of calls and branches
// larger than any the disc holds does not fit.
s32 pc_data_list_fits(const void* list);

// Names an object of the disc that is not used, on one line:
// "[PC] <what> does not fit its tables; not used". The line is printed once
// for what the object holds (its first `bytes` bytes): the same object
// refused again with the same bytes stays quiet; changed, it is named again.
// A null object is named every time.
void pc_data_refuse(const void* object, u32 bytes, const char* what, ...) __attribute__((format(printf, 3, 4)));
