/*
 * Prints formatted lines to standard output, and nothing while kestro_verbose is false.
 */
#include "kestro_log.h"

#include <cstdarg>
#include <cstdio>

bool kestro_verbose = true;

void kestro_log(const char* fmt, ...) {
    if (!kestro_verbose) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stdout, fmt, ap);
    va_end(ap);
}
