/*
 * Changes one setting of a scene while the game runs: its navigation mesh or that mesh's holes,
 * the default player start, the sorting map, the tint map, or the lists run on start and on load.
 * The target scene is picked when the action joins its list, and AssignValues then turns the
 * object fields into run-time references. Run acts on those references, so both steps must come
 * first. Each change finishes in a single call with no wait.
 */
#include "framework/actions/library/SceneSettingActions.h"

#include "engine/core/Object.h"
#include "engine/physics/ShapeColliders2D.h"
#include "framework/actions/ActionList.h"
#include "framework/characters/Char.h"
#include "framework/characters/SortingMap.h"
#include "framework/characters/TintMap.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/core/VaskDebug.h"
#include "framework/navigation/NavMeshBase.h"
#include "framework/navigation/NavigationMesh.h"
#include "framework/save/ConstantID.h"
#include "framework/scenes/PlayerStart.h"
#include "framework/scenes/SceneSettings.h"

namespace Vask {

namespace {

/// Settings changed at run time are stored by constant ID, so an object without one is lost on load.
void WarnWithoutID(Engine::Object* o, const char* what)
{
    // An ID of 0 counts as having none. A null object gives no warning, since there is nothing to
    // store.
    if (o && ConstantID::Of(o) == 0)
        VaskDebug::LogWarning(std::string("Warning: Changing to ") + what + " with no ConstantID - change will not be recognised by saved games.");
}

} // namespace

ActionNavMesh::ActionNavMesh()
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Change setting";
    description = "Changes any of the following scene parameters: NavMesh, Default PlayerStart, Sorting Map, Tint Map, Cutscene On Start, and Cutscene On Load.";
}

// The three run-time references are left out because AssignParentList and AssignValues work them
// out afresh.
void ActionNavMesh::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("sceneSetting", sceneSetting);
    v.Field("changeNavMeshMethod", changeNavMeshMethod);
    v.Field("holeAction", holeAction);
    v.Field("newObject", newObject);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("replaceHole", replaceHole);
    v.Field("replaceConstantID", replaceConstantID);
    v.Field("replaceParameterID", replaceParameterID);
}

void ActionNavMesh::AssignParentList(ActionList* list)
{
    // A sub-scene's list changes its own scene's settings.
    SceneSettings* own = nullptr;
    if (list)
        for (SceneSettings* s : list->GetWorld().FindObjectsOfType<SceneSettings>(false, list->GetObject().GetScene()))
            own = s;
    // With no list, or no SceneSettings in the list's own scene, the global settings are used.
    sceneSettings = own ? own : KickStarter::sceneSettings();
}

void ActionNavMesh::AssignValues(std::vector<ActionParameter>* parameters)
{
    // One object field serves every setting; Run looks on it for the component that the chosen
    // setting needs.
    runtimeObject = AssignFile(parameters, parameterID, constantID, newObject.Get());
    if (sceneSetting == SceneSetting::DefaultNavMesh && changeNavMeshMethod == ChangeNavMeshMethod::ChangeNumberOfHoles)
        runtimeReplace = AssignFile(parameters, replaceParameterID, replaceConstantID, replaceHole.Get());
    // Covers an action whose settings reference is still empty, for example because
    // AssignParentList found none.
    if (!sceneSettings)
        sceneSettings = KickStarter::sceneSettings();
}

float ActionNavMesh::Run()
{
    SceneSettings* settings = sceneSettings.Get();
    if (!settings)
        return 0.0f;
    Engine::Object* o = runtimeObject.Get();
    // Apart from the two cutscene settings, an object without the needed component leaves the
    // scene as it was.
    switch (sceneSetting) {
    // 1. Navigation mesh or its holes
    case SceneSetting::DefaultNavMesh: {
        bool changed = false;
        auto* mesh = dynamic_cast<NavigationMesh*>(settings->navMesh.Get());
        auto* hole = o ? o->GetComponent<Engine::PolygonCollider2D>() : nullptr;
        if (settings->navigationMethod == Vask_NavigationMethod::PolygonCollider && changeNavMeshMethod == ChangeNavMeshMethod::ChangeNumberOfHoles &&
            hole) {
            if (mesh) {
                // Replace is an add followed by a remove. To swap hole A for hole B, B is added
                // here and A is removed below; if A has no polygon collider, the step acts as a
                // plain Add.
                if (holeAction == InvAction::Add || holeAction == InvAction::Replace)
                    mesh->AddHole(hole);
                if (holeAction == InvAction::Remove)
                    mesh->RemoveHole(hole);
                if (holeAction == InvAction::Replace)
                    if (auto* old = runtimeReplace ? runtimeReplace->GetComponent<Engine::PolygonCollider2D>() : nullptr)
                        mesh->RemoveHole(old);
                changed = true;
            }
        } else if (NavMeshBase* newMesh = o ? o->GetComponent<NavMeshBase>() : nullptr) {
            // The old mesh must be turned off before the field is overwritten, as the field is
            // what leads to it. Choosing the mesh already in use turns it off and then on again,
            // so it ends up on.
            if (auto* current = dynamic_cast<NavigationMesh*>(settings->navMesh.Get()))
                current->TurnOff();
            settings->navMesh = newMesh;
            // Other kinds of NavMeshBase are stored without being switched on.
            if (auto* walkable = dynamic_cast<NavigationMesh*>(newMesh))
                walkable->TurnOn();
            WarnWithoutID(o, "new NavMesh");
            changed = true;
        }
        // Paths under way were worked out on the earlier mesh or holes, so the characters have to
        // plan them again.
        if (changed)
            if (StateHandler* state = KickStarter::stateHandler())
                for (Char* c : state->Characters())
                    c->RecalculateActivePathfind();
        break;
    }
    // 2. Default player start
    case SceneSetting::DefaultPlayerStart:
        if (PlayerStart* start = o ? o->GetComponent<PlayerStart>() : nullptr) {
            settings->defaultPlayerStart = start;
            WarnWithoutID(o, "new default PlayerStart");
        }
        break;
    // 3. Sorting map
    case SceneSetting::SortingMap:
        if (SortingMap* map = o ? o->GetComponent<SortingMap>() : nullptr) {
            settings->sortingMap = map;
            // Must follow the assignment, so that the update sees the new map.
            settings->UpdateAllSortingMaps();
            WarnWithoutID(o, "new SortingMap");
        }
        break;
    // 4. Tint map
    case SceneSetting::TintMap:
        if (TintMap* map = o ? o->GetComponent<TintMap>() : nullptr) {
            settings->tintMap = map;
            // Objects following a tint map are reset after the new one is stored, for the same
            // reason.
            for (FollowTintMap* f : settings->GetWorld().FindObjectsOfType<FollowTintMap>())
                f->ResetTintMap();
            WarnWithoutID(o, "new TintMap");
        }
        break;
    // 5. Start-up and on-load lists
    case SceneSetting::OnStartCutscene:
    case SceneSetting::OnLoadCutscene: {
        Cutscene* cutscene = o ? o->GetComponent<Cutscene>() : nullptr;
        // Both settings share this case. The field is assigned even when no Cutscene is found, so
        // an empty object clears the list.
        const bool onStart = sceneSetting == SceneSetting::OnStartCutscene;
        (onStart ? settings->cutsceneOnStart : settings->cutsceneOnLoad) = cutscene;
        // When lists come from asset files the scene reference has no effect, so this warning
        // takes the place of the one about IDs.
        if (settings->actionListSource == ActionListSource::AssetFile)
            VaskDebug::LogWarning("Warning: As the Scene Manager relies on asset files for its cutscenes, changes made with the 'Scene: Change setting' Action will not be felt.");
        else if (cutscene)
            WarnWithoutID(o, onStart ? "Cutscene On Start" : "Cutscene On Load");
        break;
    }
    }
    return 0.0f;
}

void RegisterSceneSettingActions()
{
    static bool done = false;
    // Repeat calls leave here, so the action type is registered once.
    if (done)
        return;
    done = true;
    RegisterAction<ActionNavMesh>();
}

} // namespace Vask
