/*
 * Turns a motion's progress into an eased weight by a formula chosen per method, or by the
 * caller's curve for CustomCurve.
 */
#include "framework/camera/MoveMethod.h"

#include "engine/math/Curve.h"

#include <cmath>

namespace Vask {

float InterpolateWeight(float p, MoveMethod method, const Engine::Curve* timeCurve)
{
    constexpr float pi = 3.14159265358979f;
    switch (method) {
    case MoveMethod::Linear:
        return p;
    case MoveMethod::Smooth:
    case MoveMethod::Curved:
        return (1 - std::cos(pi * p)) / 2;
    case MoveMethod::EaseIn:
        return 1 - std::cos(pi * p / 2);
    case MoveMethod::EaseOut:
        return std::sin(pi * p / 2);
    case MoveMethod::CustomCurve:
        if (!timeCurve || timeCurve->Empty())
            return 1;
        // Progress spans the curve's own time range: with keys from 2 to 6, a p of 0.25 reads it
        // at 3.
        return timeCurve->Evaluate(timeCurve->FirstTime() + (timeCurve->LastTime() - timeCurve->FirstTime()) * p);
    }
    return p;
}

} // namespace Vask
