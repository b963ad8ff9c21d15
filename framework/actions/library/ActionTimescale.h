#pragma once
#include "engine/math/Curve.h"
#include "framework/actions/Action.h"

namespace Vask {

/// "Engine: Change timescale" — changes the game speed, at once or along a curve of real time.
class ActionTimescale : public Action {
    ENGINE_TYPE(ActionTimescale)
public:
    float timeScale = 1.0f;
    bool useTimeCurve = false;
    Engine::Curve timeCurve;

    ActionTimescale();

    float Run() override;

    void VisitFields(Engine::FieldVisitor& v) override;

private:
    /// Real time at which the curve started.
    double curveStart = 0.0;
};

} // namespace Vask
