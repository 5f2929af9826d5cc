#include "app/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

// fontconfig loads its configuration once for the process and safely from any thread: a caller
// that comes while the helper is still at it loads its own and the first one kept wins.
FontWarmUp::FontWarmUp() : helper_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    if (helper_.joinable()) helper_.join();
}
