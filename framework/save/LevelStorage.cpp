/*
 * Keeps what a scene's remembered objects, action lists and local variables looked like, and puts
 * it back later. Storing gathers all of this into one record, which replaces any earlier record
 * with the same scene number. Restoring first settles which objects exist, destroying or
 * re-creating them, then applies transforms, then the other remembered data, and last the local
 * variables. Objects and records are matched by Constant ID, where 0 means unset, so an object
 * without an ID is neither stored nor restored.
 */
#include "framework/save/LevelStorage.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/Resources.h"
#include "framework/actions/ActionListManager.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/Remember.h"
#include "framework/save/RememberTransform.h"
#include "framework/variables/LocalVariables.h"
#include "framework/variables/VariablesData.h"

#include <map>

namespace Vask {

namespace {

// Lets callers pass null for the active scene; the result is still null when there is no world or
// no active scene.
Engine::Scene* OrActive(Engine::Scene* scene)
{
    if (scene)
        return scene;
    Engine::World* world = Engine::World::Current();
    return world ? world->GetActiveScene() : nullptr;
}

} // namespace

void LevelStorage::StoreCurrentLevelData()
{
    SendSceneToData(nullptr);
}

void LevelStorage::StoreSubSceneData(Engine::Scene* subScene)
{
    if (subScene)
        SendSceneToData(subScene);
}

void LevelStorage::StoreAllOpenLevelData()
{
    Engine::World* world = Engine::World::Current();
    if (!world)
        return;
    StoreCurrentLevelData();
    // The active scene has just been stored, and the persistent scene is left out of level
    // storage.
    for (Engine::Scene* scene : world->LoadedScenes())
        if (scene != world->GetActiveScene() && scene != world->PersistentScene())
            StoreSubSceneData(scene);
}

void LevelStorage::ReturnCurrentLevelData(bool restoringSaveFile)
{
    Engine::Scene* scene = OrActive(nullptr);
    if (!scene)
        return;
    // A scene without a record, such as one visited for the first time, is left as it was loaded.
    if (SingleLevelData* data = GetLevelData(scene->buildIndex))
        SendDataToScene(*data, restoringSaveFile, scene);
}

void LevelStorage::ReturnSubSceneData(Engine::Scene* subScene, bool restoringSaveFile)
{
    if (!subScene)
        return;
    if (SingleLevelData* data = GetLevelData(subScene->buildIndex))
        SendDataToScene(*data, restoringSaveFile, subScene);
}

// The pointer leads into allLevelData, so adding or erasing records can invalidate it; use it
// before the list changes.
SingleLevelData* LevelStorage::GetLevelData(int sceneNumber)
{
    for (SingleLevelData& data : allLevelData)
        if (data.sceneNumber == sceneNumber)
            return &data;
    return nullptr;
}

void LevelStorage::ClearCurrentLevelData()
{
    Engine::Scene* scene = OrActive(nullptr);
    if (!scene)
        return;
    std::erase_if(allLevelData, [&](const SingleLevelData& d) { return d.sceneNumber == scene->buildIndex; });
}

void LevelStorage::SendSceneToData(Engine::Scene* scene)
{
    scene = OrActive(scene);
    Engine::World* world = Engine::World::Current();
    if (!scene || !world)
        return;

    SingleLevelData record;
    record.sceneNumber = scene->buildIndex;
    // Two Remember components with the same ID each add an entry of their own; entries are not
    // merged.
    for (Remember* remember : world->FindObjectsOfType<Remember>(true, scene)) {
        if (remember->constantID == 0) {
            VaskDebug::LogWarning(remember->GetObject().name + " was not saved because its Constant ID has not been set!",
                                  &remember->GetObject());
            continue;
        }
        record.allScriptData.push_back({remember->constantID, remember->SaveData()});
    }
    for (RememberTransform* transform : world->FindObjectsOfType<RememberTransform>(true, scene)) {
        if (transform->constantID == 0) {
            VaskDebug::LogWarning(transform->GetObject().name + " was not saved because its Constant ID has not been set!",
                                  &transform->GetObject());
            continue;
        }
        record.allTransformData.push_back(transform->SaveTransformData());
    }
    // The active scene is passed to the action lists as null. SendDataToScene uses the same
    // convention, and the two must stay in step.
    if (ActionListManager* lists = KickStarter::actionListManager())
        record.activeLists = lists->GetSaveData(scene == world->GetActiveScene() ? nullptr : scene);
    if (LocalVariables* locals = world->FindObjectOfType<LocalVariables>(true, scene))
        record.localVariablesData = VariablesData::CreateVariablesData(locals->localVars, false, VariableLocation::Local);

    // The record is complete before it is moved in, and an existing one is overwritten in place,
    // which keeps a single record per scene number.
    if (SingleLevelData* existing = GetLevelData(record.sceneNumber))
        *existing = std::move(record);
    else
        allLevelData.push_back(std::move(record));
}

// The Return methods pass a record that lives in allLevelData, so that list must not grow or
// shrink while the record is being applied.
void LevelStorage::SendDataToScene(const SingleLevelData& levelData, bool restoringSaveFile, Engine::Scene* scene)
{
    scene = OrActive(scene);
    Engine::World* world = Engine::World::Current();
    if (!scene || !world)
        return;

    if (ActionListManager* lists = KickStarter::actionListManager())
        lists->LoadData(levelData.activeLists, scene == world->GetActiveScene() ? nullptr : scene);

    // Scene presence: remembered objects missing from the record were removed during play; recorded ones
    // missing from the scene were made during play and come back from their template.
    std::map<int, RememberTransform*> transforms;
    for (RememberTransform* t : world->FindObjectsOfType<RememberTransform>(true, scene))
        if (t->constantID != 0)
            transforms.emplace(t->constantID, t);
    // Tells whether the record holds a transform for this ID.
    auto recorded = [&](int id) {
        for (const TransformData& t : levelData.allTransformData)
            if (t.objectID == id)
                return true;
        return false;
    };
    for (auto it = transforms.begin(); it != transforms.end();) {
        // Only objects that save their scene presence are removed; others missing from the record
        // stay in the scene.
        if (it->second->saveScenePresence && !recorded(it->first)) {
            world->DestroyImmediate(&it->second->GetObject());
            // Dropping the entry keeps the loops below from using a pointer to the destroyed
            // object; erase returns the next valid iterator.
            it = transforms.erase(it);
        } else {
            ++it;
        }
    }
    for (const TransformData& t : levelData.allTransformData) {
        // An object still in the scene needs no copy. With ID 12 recorded, bringBack set and no
        // such object present, a copy of its linked template is made.
        if (!t.bringBack || transforms.count(t.objectID))
            continue;
        Engine::Object* copy = SpawnFromTemplate(t.linkedTemplateID, scene);
        if (!copy) {
            VaskDebug::LogWarning("Could not re-create the object with Constant ID " + std::to_string(t.objectID) +
                                  " - no template with ID " + std::to_string(t.linkedTemplateID) + ".");
            continue;
        }
        // The copy takes on the recorded ID in place of the template's, since the record's entries
        // are stored under that ID.
        for (ConstantID* c : copy->GetComponents<ConstantID>())
            c->constantID = t.objectID;
        // Entering the copy here lets the next loop place it, and stops a second record with the
        // same ID from making another copy.
        if (RememberTransform* rt = copy->GetComponent<RememberTransform>())
            transforms.emplace(t.objectID, rt);
    }
    // Content may have removed an object since the save was written: its record is skipped, the rest applies.
    auto skipUnknown = [&](int objectID) {
        VaskDebug::LogWarning("Skipped the saved record of Constant ID " + std::to_string(objectID) + " in scene " +
                              scene->name + ": no object of the scene has that ID.");
    };
    for (const TransformData& t : levelData.allTransformData) {
        auto it = transforms.find(t.objectID);
        if (it != transforms.end())
            it->second->LoadTransformData(t);
        else if (!t.bringBack)
            skipUnknown(t.objectID);
    }

    // Built only now, after objects were removed and re-created, so that it includes the copies
    // and leaves out what was destroyed. One ID can map to several components.
    std::map<int, std::vector<Remember*>> remembers;
    for (Remember* r : world->FindObjectsOfType<Remember>(true, scene))
        if (r->constantID != 0)
            remembers[r->constantID].push_back(r);
    for (const ScriptData& script : levelData.allScriptData) {
        // An empty entry has nothing to apply and is passed over without a warning, even if its
        // object is gone.
        if (script.data.empty())
            continue;
        auto it = remembers.find(script.objectID);
        if (it == remembers.end()) {
            skipUnknown(script.objectID);
            continue;
        }
        // Each entry goes to every component with its ID: if two components share ID 7, both
        // receive both entries.
        for (Remember* r : it->second)
            r->LoadData(script.data, restoringSaveFile);
    }

    if (LocalVariables* locals = world->FindObjectOfType<LocalVariables>(true, scene))
        VariablesData::UnloadVariablesData(std::string_view(levelData.localVariablesData), locals);
}

Engine::Object* LevelStorage::SpawnFromTemplate(int linkedTemplateID, Engine::Scene* scene)
{
    Engine::World* world = Engine::World::Current();
    // 0 means that no template is linked, so nothing is searched.
    if (!world || linkedTemplateID == 0)
        return nullptr;
    Engine::Resources& resources = world->GetResources();
    for (const std::string& name : resources.Names()) {
        // Only templates are read: other resources stay unloaded.
        const std::string path = resources.RelativePath(name);
        // A name with an empty path cannot be ruled out by its extension, so it is still tried.
        if (!path.empty() && !path.ends_with(".template.json"))
            continue;
        std::shared_ptr<Engine::ObjectTemplate> objectTemplate = resources.LoadTemplate(name, false);
        if (!objectTemplate || WorldSupport::TemplateConstantID(*objectTemplate) != linkedTemplateID)
            continue;
        // The first template with the ID wins, so template IDs have to be unique for the choice to
        // be predictable.
        Engine::Object* copy = world->Instantiate(*objectTemplate);
        if (copy && scene)
            world->MoveObjectToScene(copy, scene);
        return copy;
    }
    return nullptr;
}

} // namespace Vask
