#pragma once
// The one text form of vectors in messages: "(1.0, 5.0)", one decimal place, "." whatever the locale.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {

/// "(x, y)" with one decimal place each.
std::string ToString(const Vec2& v);
/// "(x, y, z)" with one decimal place each.
std::string ToString(const Vec3& v);
/// "(x, y, z, w)" with one decimal place each.
std::string ToString(const Vec4& v);
/// "(x, y, z, w)" with one decimal place each.
std::string ToString(const Quat& q);

} // namespace Engine
