#pragma once
// The profile kinds of the basic data objects (objects 34 to 47 and 88) as the profile imports
// compare their owners with them.
#include "store/StoreTypes.h"

#include <cstdint>
#include <initializer_list>

// True when owner is the node of one of the objects; an object without a node matches nothing.
inline bool isProfileKind(const ObjektyBKDT& objects, int32_t owner, std::initializer_list<int> numbers) {
    for (int number : numbers)
        if (objects[number] != 0 && objects[number] == owner) return true;
    return false;
}
