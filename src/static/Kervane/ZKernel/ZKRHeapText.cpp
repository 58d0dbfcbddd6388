#include "Kervane/ZKernel/ZKRHeapText.h"

#include <cstdarg>
#include <cstdio>

#include "Kervane/ZUtility/ZUTException.h"
#include "sdk/os.h"

// The report and warning consoles belong to the console module. Until it is
// part of the program the references stay unresolved (weak) and the text
// goes to the terminal report, the console's own terminal output.
void ZUTReportConsole_f(const char* fmt, ...) __attribute__((weak));
void ZUTWarningConsole_f(const char* fmt, ...) __attribute__((weak));

namespace {

void emit(void (*console)(const char*, ...), const char* fmt, va_list args) {
    char text[256];
    int n = vsnprintf(text, sizeof text, fmt, args);
    if (n < 0) return;
    // A smashed header prints its signature bytes with %c; a zero byte
    // among them would cut the line short, newline included, and glue the
    // next message onto it. It shows as nothing, as on a terminal.
    size_t len = static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1;
    size_t out = 0;
    for (size_t i = 0; i < len; i++) {
        if (text[i] != '\0') text[out++] = text[i];
    }
    text[out] = '\0';
    if (console != nullptr) {
        console("%s", text);
    } else {
        OSReport("%s", text);
    }
}

}  // namespace

void ZKRHeapReport_f(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(&ZUTReportConsole_f ? ZUTReportConsole_f : nullptr, fmt, args);
    va_end(args);
}

void ZKRHeapWarning_f(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(&ZUTWarningConsole_f ? ZUTWarningConsole_f : nullptr, fmt, args);
    va_end(args);
}

void ZKRHeapPanic(const char* file, int line, const char* message) {
    ZUTException::panic(file, line, message);
}
