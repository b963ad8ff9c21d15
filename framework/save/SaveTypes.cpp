/*
 * Enters the save system's component classes in the engine's shared type registry, one Register
 * call per class, and keeps no state of its own. It has to run before scene data that names these
 * classes is read.
 */
#include "framework/save/SaveTypes.h"

#include "engine/core/Serialize.h"
#include "framework/save/ConstantID.h"
#include "framework/save/LevelStorage.h"
#include "framework/save/Options.h"
#include "framework/save/RememberAnimator.h"
#include "framework/save/RememberComponents.h"
#include "framework/save/RememberNPC.h"
#include "framework/save/RememberObjects.h"
#include "framework/save/RememberPlayback.h"
#include "framework/save/RememberName.h"
#include "framework/save/RememberTransform.h"
#include "framework/save/SaveSystem.h"

namespace Vask {

void RegisterSaveTypes()
{
    Engine::TypeRegistry& r = Engine::TypeRegistry::Instance();
    // A new remember component needs its own line here and its header above; without an entry in
    // the registry, scene data naming it has no type to create.
    r.Register<SaveSystem>();
    r.Register<LevelStorage>();
    r.Register<Options>();
    r.Register<ConstantID>();
    r.Register<RememberName>();
    r.Register<RememberTransform>();
    r.Register<RememberHotspot>();
    r.Register<RememberCollider>();
    r.Register<RememberTrigger>();
    r.Register<RememberVisibility>();
    r.Register<RememberAnimator>();
    r.Register<RememberMaterial>();
    r.Register<RememberNPC>();
    r.Register<RememberSound>();
    r.Register<RememberContainer>();
    r.Register<RememberNavMesh2D>();
    r.Register<RememberFootstepSounds>();
    r.Register<RememberMoveable>();
    r.Register<RememberShapeable>();
    r.Register<RememberTimeline>();
    r.Register<RememberVideoPlayer>();
}

} // namespace Vask
