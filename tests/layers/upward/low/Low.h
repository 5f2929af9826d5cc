#pragma once
// A lower layer that includes a higher one: the include check must report this line.
#include "high/High.h"
