/*
 * Resolves what an action refers to, such as a variable, an action list or an animator parameter,
 * at the moment of the call. Variable lookup has two parts: LocalVariablesFor picks the set of
 * locals that belongs to a list's scene, and FindVariable searches such a set or the globals, as
 * EffectiveLocation decides. No result is cached here, so a change of scene or manager shows up on
 * the next call.
 */
#include "framework/actions/library/LibrarySupport.h"

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/ConstantID.h"
#include "framework/variables/GlobalVariables.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/VariableLinks.h"

namespace Vask::LibrarySupport {

LocalVariables* LocalVariablesFor(ActionList* list)
{
    LocalVariables* current = KickStarter::localVariables();
    // Without a list there is no scene to go by, and list is dereferenced just below.
    if (!list)
        return current;
    Engine::Scene* scene = list->GetObject().GetScene();
    // The usual case, the list lies in the main scene, needs no search.
    if (!scene || scene->isPersistentScene || (current && current->GetObject().GetScene() == scene))
        return current;
    Engine::World* world = Engine::World::Current();
    // Passing the scene keeps the search to the list's own scene. If that scene has no
    // LocalVariables, the list shares the current ones.
    LocalVariables* found = world ? world->FindObjectOfType<LocalVariables>(false, scene) : nullptr;
    return found ? found : current;
}

VariableLocation EffectiveLocation(VariableLocation location, bool isAssetFile)
{
    // Any location other than Local also ends up as Global, so callers have just two outcomes to
    // handle.
    return (location == VariableLocation::Local && !isAssetFile) ? VariableLocation::Local : VariableLocation::Global;
}

GVar* FindVariable(int id, VariableLocation location, LocalVariables* locals, bool isAssetFile)
{
    // The ID alone doesn't identify a variable: ID 3 marked Local means local 3 in a scene list
    // but global 3 in an asset list, where locals is ignored.
    if (EffectiveLocation(location, isAssetFile) == VariableLocation::Local)
        return LocalVariables::GetVariable(id, locals);
    return GlobalVariables::GetVariable(id);
}

void NotifyVariableChanged()
{
    if (ActionListManager* manager = KickStarter::actionListManager())
        manager->VariableChanged();
}

int CurrentLanguage() { return VariableLinks::CurrentLanguage(); }

bool ConstantIDOf(Engine::Object* object, int& constantID)
{
    // The output is written even on failure, so a caller's earlier value is replaced by 0.
    constantID = ConstantID::Of(object);
    return constantID != 0;
}

ActionList* ListOn(Engine::Object* object) { return object ? object->GetComponent<ActionList>() : nullptr; }

bool Contains(const ActionSequence& actions, const Action* action) { return action && IndexOfAction(actions, action) >= 0; }

namespace {
// An empty name counts as no animator, which lets the three readers below fall back to 0 or false
// without querying a parameter.
Engine::Animator* AnimatorOf(Engine::Object* object, const std::string& name)
{
    return (object && !name.empty()) ? object->GetComponent<Engine::Animator>() : nullptr;
}
} // namespace

int AnimatorInteger(Engine::Object* object, const std::string& name)
{
    Engine::Animator* animator = AnimatorOf(object, name);
    return animator ? animator->GetInteger(name) : 0;
}

float AnimatorFloat(Engine::Object* object, const std::string& name)
{
    Engine::Animator* animator = AnimatorOf(object, name);
    return animator ? animator->GetFloat(name) : 0.0f;
}

bool AnimatorBool(Engine::Object* object, const std::string& name)
{
    Engine::Animator* animator = AnimatorOf(object, name);
    return animator ? animator->GetBool(name) : false;
}

std::string InputTextForVariable(const std::string& text, bool rightToLeft)
{
    return rightToLeft ? Engine::Text::Reverse(text) : text;
}

std::string MenuElementText(const std::string& menuName, const std::string& elementName, int)
{
    VaskDebug::LogWarning("Could not find MenuInput '" + elementName + "' in Menu '" + menuName + "'");
    return {};
}

} // namespace Vask::LibrarySupport
