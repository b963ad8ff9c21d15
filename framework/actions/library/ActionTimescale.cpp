#include "framework/actions/library/ActionTimescale.h"

#include "engine/core/World.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"

namespace Vask {

namespace {

double RealNow()
{
    Engine::World* world = Engine::World::Current();
    return world ? world->time.realtimeSinceStartup : 0.0;
}

void SetScale(float scale)
{
    if (PlayerInput* input = KickStarter::playerInput())
        input->SetTimeScale(scale < 0.0f ? 0.0f : scale);
}

} // namespace

ActionTimescale::ActionTimescale()
{
    isDisplayed = true;
    category = ActionCategory::Engine;
    title = "Change timescale";
    description = "Changes the speed of game time.";
}

float ActionTimescale::Run()
{
    if (!isRunning) {
        isRunning = true;
        if (!useTimeCurve) {
            if (timeScale <= 0.0f)
                VaskDebug::LogWarning("Cannot set timescale to zero!");
            else
                SetScale(timeScale);
            return 0.0f;
        }
        if (!willWait) {
            // The curve is played by this action; a list that does not wait gets its end value at once.
            SetScale(timeCurve.Evaluate(timeCurve.LastTime()));
            return 0.0f;
        }
        curveStart = RealNow();
        SetScale(timeCurve.Evaluate(timeCurve.FirstTime()));
        return defaultPauseTime();
    }

    // The curve runs on real time, so it also plays while the game is slowed or paused.
    const float t = timeCurve.FirstTime() + static_cast<float>(RealNow() - curveStart);
    if (t < timeCurve.LastTime()) {
        SetScale(timeCurve.Evaluate(t));
        return defaultPauseTime();
    }
    SetScale(timeCurve.Evaluate(timeCurve.LastTime()));
    isRunning = false;
    return 0.0f;
}

void ActionTimescale::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("timeScale", timeScale);
    v.Field("useTimeCurve", useTimeCurve);
    v.Field("timeCurve", timeCurve);
}

} // namespace Vask
