#pragma once
// The marker shown where a point-and-click tap hit the ground: it shrinks (or grows) towards endScale and removes
// its object after lifeTime seconds.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "framework/camera/MoveMethod.h"

namespace Vask {

/// Eased progress of a timed change that started at startT and lasts deltaT seconds (1 when deltaT ≤ 0).
float Interpolate(double startT, float deltaT, MoveMethod moveMethod, const Engine::Curve* timeCurve = nullptr);

class ClickMarker : public Engine::Component {
    ENGINE_TYPE(ClickMarker)
public:
    float lifeTime = 0.5f;
    Engine::Vec3 endScale{0, 0, 0};

    /// Records the start scale and schedules the object's removal.
    void Start() override;
    /// Scales towards endScale, never past it.
    void PhysicsStep() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Vec3 startScale{1, 1, 1};
    double startTime = 0;
};

} // namespace Vask
