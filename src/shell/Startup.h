#pragma once
// The program from start to exit: single copy, settings, security check, the
// three windows, the About box as splash, the message loop, and the shutdown
// that saves the settings.  Returns the process exit code (always 0).
int RunProgram(int argc, char** argv);
