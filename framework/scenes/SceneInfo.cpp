/*
 * Identifies a scene by name, build number or both, and turns that identity into load, add, close
 * and lookup requests to the current world. Where both are given, the name decides which scene is
 * looked up or loaded, and the number is used when there is no name. Each request fetches the
 * world afresh and ends quietly with false, null or no action when there is none. The scene
 * changer compares these values with Matches to recognise a preload or a completed change.
 */
#include "framework/scenes/SceneInfo.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"

namespace Vask {

namespace {

bool ReloadSceneWhenLoading()
{
    SettingsManager* settings = KickStarter::settingsManager();
    return settings && settings->reloadSceneWhenLoading;
}

} // namespace

// A default-constructed value is a snapshot of the active scene, not an empty one; use None() for
// a value that names nothing.
SceneInfo::SceneInfo()
{
    if (Engine::World* world = Engine::World::Current())
        if (Engine::Scene* active = world->GetActiveScene()) {
            name = active->name;
            number = active->buildIndex;
        }
}

SceneInfo::SceneInfo(std::string name_, int number_) : name(std::move(name_)), number(number_) {}

SceneInfo::SceneInfo(std::string name_) : name(std::move(name_)), number(-1) {}

SceneInfo::SceneInfo(int number_) : number(number_) {}

// Only one of the two members is set, the other keeping its "not given" value, so later calls
// follow a single route.
SceneInfo::SceneInfo(ChooseSceneBy chooseSceneBy, const std::string& name_, int number_)
{
    if (chooseSceneBy == ChooseSceneBy::Number || name_.empty())
        number = number_;
    else
        name = name_;
}

SceneInfo SceneInfo::None() { return SceneInfo(std::string(), -1); }

SceneInfo SceneInfo::Of(const Engine::Scene* scene)
{
    if (!scene)
        return None();
    return SceneInfo(scene->name, scene->buildIndex);
}

bool SceneInfo::IsValid() const { return !name.empty() || number >= 0; }

// Not the exact opposite of IsValid: with no name and number -2 both return false.
bool SceneInfo::IsNull() const { return name.empty() && number == -1; }

// Equal numbers decide first, then names if a number is missing. {Hall, 3} matches {no name, 3}
// and {Hall, -1}, but not {Yard, 3}, nor {Hall, 5}, since neither number is missing there. Two
// None() values do not match each other.
bool SceneInfo::Matches(const SceneInfo& other) const
{
    if (number == other.number && number >= 0)
        return name.empty() || other.name.empty() || name == other.name;
    if ((number == -1 || other.number == -1) && !name.empty())
        return name == other.name;
    return false;
}

std::string SceneInfo::GetLabel() const { return !name.empty() ? name : std::to_string(number); }

bool SceneInfo::IsInBuild() const
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return false;
    if (!name.empty())
        return world->SceneBuildIndex(name) >= 0;
    // Build numbers count from 0: with four scenes in the list, 3 is in the build and 4 is not.
    return number >= 0 && number < static_cast<int>(world->BuildList().size());
}

bool SceneInfo::CanLoad(std::string* why) const
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return false;
    const int index = !name.empty() ? world->SceneBuildIndex(name) : number;
    return world->CanLoadScene(index, why);
}

Engine::Scene* SceneInfo::FindLoadedScene() const
{
    Engine::World* world = Engine::World::Current();
    // Without the validity check, a value naming nothing would match a loaded scene whose build
    // index is -1.
    if (!world || !IsValid())
        return nullptr;
    for (Engine::Scene* scene : world->LoadedScenes())
        if (!name.empty() ? scene->name == name : scene->buildIndex == number)
            return scene;
    return nullptr;
}

void SceneInfo::LoadLevel(bool forceReload) const
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return;
    Engine::Scene* active = world->GetActiveScene();
    if (!name.empty()) {
        if (active && active->name == name && !forceReload)
            return;
        world->LoadScene(name, Engine::LoadSceneMode::Single);
    } else if (number >= 0) {
        // The reloadSceneWhenLoading setting counts only on the number route; by name, only
        // forceReload reloads the active scene.
        if (active && active->buildIndex == number && !forceReload && !ReloadSceneWhenLoading())
            return;
        world->LoadScene(number, Engine::LoadSceneMode::Single);
    }
}

void SceneInfo::AddLevel() const
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return;
    Engine::Scene* active = world->GetActiveScene();
    if (!name.empty()) {
        if (active && active->name == name)
            return;
        world->LoadScene(name, Engine::LoadSceneMode::Additive);
    } else if (number >= 0) {
        if (active && active->buildIndex == number && !ReloadSceneWhenLoading())
            return;
        world->LoadScene(number, Engine::LoadSceneMode::Additive);
    }
}

bool SceneInfo::CloseLevel() const
{
    Engine::World* world = Engine::World::Current();
    Engine::Scene* scene = FindLoadedScene();
    // The world test must come before GetActiveScene is called on it. The active scene is refused,
    // so another one has to become active before it can be closed.
    if (!world || !scene || scene == world->GetActiveScene())
        return false;
    return world->UnloadSceneAsync(scene) != nullptr;
}

std::shared_ptr<Engine::AsyncOperation> SceneInfo::LoadLevelASync() const
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return nullptr;
    if (!name.empty())
        return world->LoadSceneAsync(name, Engine::LoadSceneMode::Single);
    if (number >= 0)
        return world->LoadSceneAsync(number, Engine::LoadSceneMode::Single);
    return nullptr;
}

} // namespace Vask
