// Where the heaps' messages go: the report console (listings), the warning
// console (":::" warnings) and the framework panic.
#pragma once
#include "pc_types.h"

void ZKRHeapReport_f(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ZKRHeapWarning_f(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ZKRHeapPanic(const char* file, int line, const char* message);
