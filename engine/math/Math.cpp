// The maths types are header-only; this unit gives the module a library to link.
#include "engine/math/Quaternion.h"
