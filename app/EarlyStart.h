#pragma once
// What the program answers before its application object exists: --help, -h and --version as
// the first argument, and a start without a display, which Qt would otherwise end with an abort.
#include <optional>

// The exit code when the first argument asks for the usage or the version (written to standard
// output); nothing when the start goes on. Any other first argument is the mode, read as before.
std::optional<int> answerEarlyArguments(int argc, char** argv, const char* version);

// While the application object is made: Qt's fatal message that no platform could be started
// becomes one line on standard error and the exit code 1. Qt's other messages of that time are
// held and passed on by endDisplayGuard, once the platform is up.
void beginDisplayGuard();
void endDisplayGuard();

// The line said when there is no display.
extern const char* const kNoDisplayMessage;
