#pragma once
namespace Engine {
class Curve;
}

namespace Vask {

/// How a timed motion is eased.
enum class MoveMethod { Linear = 0, Smooth = 1, Curved = 2, EaseIn = 3, EaseOut = 4, CustomCurve = 5 };

/// The eased weight of an unclamped progress p (0 at the start, 1 at the end).
float InterpolateWeight(float p, MoveMethod method, const Engine::Curve* timeCurve);

} // namespace Vask
