// The core's own lines (a board set up, its banks chosen): printed only
// while kestro_verbose is set. It is on for the core's own tools and tests;
// the program's bridge follows --verbose.
#pragma once

extern bool kestro_verbose;

void kestro_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
