#pragma once
// While the application object connects to the display (most of that time the program waits for
// the display server), a helper thread loads the system's font configuration (its configuration
// files and font caches, fontconfig's FcInit), which Qt's font database otherwise loads on the
// user-interface thread at the first text it measures. Qt's own call then finds it loaded. The
// helper touches nothing of the module; the object waits for it when it goes.
#include <thread>

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread helper_;
};
