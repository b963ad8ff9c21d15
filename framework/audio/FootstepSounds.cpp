/*
 * Hands the walking and running clip lists to the field visitor under their names.
 */
#include "framework/audio/FootstepSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Serialize.h"

namespace Vask {

void FootstepSounds::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("footstepSounds", footstepSounds);
    v.Field("runSounds", runSounds);
}

} // namespace Vask
