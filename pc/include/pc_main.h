// Program entry, process-wide run flags, the fatal-error path and restarts.
#pragma once
#include "pc_types.h"

#include <cstdio>

extern s32 g_pc_running;
extern s32 g_pc_verbose;
extern s32 g_pc_restart;
extern s32 g_pc_no_framelimit;
extern s32 g_pc_sim_refresh;
extern s32 g_pc_renderer_override;
extern s32 g_pc_deterministic;
extern s32 g_pc_deterministic_days;
extern s32 g_pc_autosave_test;
extern s32 g_pc_time_override;
extern s32 g_pc_min_override;
extern s32 g_pc_sec_override;
extern s32 g_pc_model_viewer;
extern s32 g_pc_model_viewer_start;
// Set while the model viewer wants every face drawn (it never does here).
extern s32 g_pc_model_viewer_no_cull;

// Bounds of the program's own loaded image (code and static data): the
// image that holds the port's code. Where that is a shared library beside
// the executable, the executable's image is the second part of the program
// (pc_exe_image_*, null while the program is a single image).
extern u8* pc_image_base;
extern u8* pc_image_end;
extern u8* pc_exe_image_base;
extern u8* pc_exe_image_end;
// Whether p lies in the program's image, in either part.
bool pc_in_image(const void* p);

// Parses the command line into the run flags. Returns -1 to go on starting,
// otherwise the status main returns at once (0 after --help, 1 when an
// option's file cannot be opened, 2 for an unknown option or a bad value).
int pc_parse_args(int argc, char** argv);

// The whole program: command line, start-up, boot. main() only calls this.
int pc_main(int argc, char** argv);

[[noreturn]] void pc_fatal(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Where messages the user must see go: the standard error the program was
// started with, also when the port's own output is silenced.
FILE* pc_user_stderr(void);
[[noreturn]] void pc_exit(int status);
void pc_request_restart(void);
void pc_restart_process(void);

// Port log lines ("[PC] ..."): printed to standard output only when verbose.
void pc_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Set at start when the folder the program runs in cannot be written; the
// files that would go there then do not warn one by one.
extern s32 g_pc_folder_read_only;
// Tries to create a file in dir; when that fails, says once on standard
// error that settings, saves and screenshots cannot be kept there, sets
// g_pc_folder_read_only and returns 0. Returns 1 when dir can be written.
s32 pc_check_folder_writable(const char* dir);

// Shows an error message box (titled "Pellavine") that Ctrl+C and SIGTERM
// close by ending the program. No box is shown where nobody could click it
// (see pc_error_box_wanted); the caller has written the message to standard
// error already.
struct SDL_Window;
void pc_show_error_box(const char* message, SDL_Window* parent);
// Whether a message box can be answered: not when an input script drives the
// run, and not without a real display (no video driver, SDL's dummy or
// offscreen driver, no display, or a virtual X server such as Xvfb, whose
// only output is named "screen").
bool pc_error_box_wanted(bool script_given, const char* video_driver, s32 displays, const char* first_display);

// fopen for the program's own files (modes "rb", "wb", "ab"): only a regular
// file is opened, and a FIFO or device with the file's name never blocks
// the open; null (errno set) otherwise.
FILE* pc_fopen_regular(const char* path, const char* mode);

// Warnings and errors the user should see: always on standard error.
void pc_warn(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
