/*
 * Scales a click marker over its lifetime and then destroys its object. Start must run first, as
 * PhysicsStep measures from the time and scale it records.
 */
#include "framework/input/ClickMarker.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Vask {

// The raw progress is not limited here and passes 1 once the duration is over.
float Interpolate(double startT, float deltaT, MoveMethod moveMethod, const Engine::Curve* timeCurve)
{
    // A zero or negative duration means the change is already over.
    if (deltaT <= 0.0f)
        return 1.0f;
    const float p = static_cast<float>((Engine::Time::Now() - startT) / deltaT);
    return InterpolateWeight(p, moveMethod, timeCurve);
}

void ClickMarker::Start()
{
    startScale = GetTransform().LocalScale();
    startTime = Engine::Time::Now();
    if (Engine::World* world = Engine::World::Current())
        world->Destroy(&GetObject(), std::max(0.0f, lifeTime));
}

// Clamping keeps the scale at endScale if a step comes after lifeTime.
void ClickMarker::PhysicsStep()
{
    const float t = std::clamp(Interpolate(startTime, lifeTime, MoveMethod::EaseIn), 0.0f, 1.0f);
    GetTransform().SetLocalScale(startScale + (endScale - startScale) * t);
}

void ClickMarker::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("lifeTime", lifeTime);
    v.Field("endScale", endScale);
}

} // namespace Vask
