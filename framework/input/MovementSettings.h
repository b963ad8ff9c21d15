#pragma once
// Movement and pointer settings that the settings asset does not carry yet. One block per run, set by the game at
// start (or by tests).
#include "engine/core/Serialize.h"

#include <string>

namespace Vask {

/// Where a click beside the walkable area looks for it.
enum class NavMeshSearchDirection { StraightDownFromCursor = 0, RadiallyOutwardsFromCursor = 1 };
/// What a double click means for point-and-click movement.
enum class DoubleClickMovement { MakesPlayerRun = 0, RequiredToWalk = 1, Disabled = 2 };

struct MovementSettings {
    /// Template name of the click marker ("" = no marker).
    std::string clickTemplate;
    /// Fraction of the screen height searched around a click that missed the walkable area (0 = off).
    float walkableClickRange = 0.0f;
    NavMeshSearchDirection navMeshSearchDirection = NavMeshSearchDirection::RadiallyOutwardsFromCursor;
    DoubleClickMovement doubleClickMovement = DoubleClickMovement::MakesPlayerRun;
    /// Length of the ground casts.
    float navMeshRaycastLength = 100.0f;
    bool disableMovementWhenInterationMenusAreOpen = false;
    bool activeWhenUnhandled = true;

    void VisitFields(Engine::FieldVisitor& v);
    /// The block in use.
    static MovementSettings& Current();
    /// Back to defaults (a new run or test).
    static void Reset();
};

/// offset + 1 − destinationAccuracy: how near counts as arrived for a click.
float GetDestinationThreshold(float offset = 0.1f);

} // namespace Vask
