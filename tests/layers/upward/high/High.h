#pragma once
// A higher layer including a lower one and a file beside it: allowed.
#include "low/Low.h"
#include "Other.h"
