/*
 * Keeps one shared block of movement settings and works out the arrival distance for clicks.
 */
#include "framework/input/MovementSettings.h"

#include "framework/characters/Char.h"

namespace Vask {

namespace {
MovementSettings& Block()
{
    static MovementSettings block;
    return block;
}
} // namespace

void MovementSettings::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("clickTemplate", clickTemplate);
    v.Field("walkableClickRange", walkableClickRange);
    v.Field("navMeshSearchDirection", navMeshSearchDirection);
    v.Field("doubleClickMovement", doubleClickMovement);
    v.Field("navMeshRaycastLength", navMeshRaycastLength);
    v.Field("disableMovementWhenInterationMenusAreOpen", disableMovementWhenInterationMenusAreOpen);
    v.Field("activeWhenUnhandled", activeWhenUnhandled);
}

MovementSettings& MovementSettings::Current() { return Block(); }

// Assigns defaults into the same object, so references from Current stay valid.
void MovementSettings::Reset() { Block() = MovementSettings{}; }

// A higher accuracy gives a smaller distance: offset 0.1 with accuracy 0.8 gives 0.1 + 1 - 0.8 =
// 0.3.
float GetDestinationThreshold(float offset) { return offset + 1.0f - Char::motionSettings.destinationAccuracy; }

} // namespace Vask
