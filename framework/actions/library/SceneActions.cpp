/*
 * Provides the actions that switch, preload, add, remove and query scenes, with SceneChanger doing
 * the loading. AssignValues fills in parameter values before an action runs. An action that must
 * wait returns a pause time from Run and uses isRunning to recognise the following call as its
 * next phase. Both switching actions send Run and Skip through the same ChangeScene, and their End
 * stops the list when the scene that owns it is being left. The checks compare scene details or
 * attributes and leave the branching to their base class.
 */
#include "framework/actions/library/SceneActions.h"

#include "engine/core/Object.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/library/ActionVarCheck.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "framework/scenes/SceneSettings.h"
#include "framework/variables/GVar.h"
#include "framework/variables/Tokens.h"

namespace Vask {

namespace {

// Preloads only when asynchronous loading is on and otherwise just logs why not. Missing settings
// lead to the last warning; a missing SceneChanger does nothing.
void PreloadOrWarn(const SceneInfo& scene)
{
    SettingsManager* settings = KickStarter::settingsManager();
    if (settings && settings->useAsyncLoading) {
        if (SceneChanger* changer = KickStarter::sceneChanger())
            changer->PreloadScene(scene);
    } else if (settings && settings->useLoadingScreen) {
        // Asynchronous loading is tested first, so this warning means it is off while loading
        // screens are on.
        VaskDebug::LogWarning("Scenes cannot be preloaded when loading scenes are used in the Settings Manager.");
    } else {
        VaskDebug::LogWarning("To pre-load scenes, 'Load scenes asynchronously?' must be enabled in the Settings Manager.");
    }
}

// Without a main camera there is no overlay, but the callers still take their pause before
// changing scene.
void ExitSceneWithOverlay()
{
    if (MainCamera* camera = KickStarter::mainCamera())
        camera->_ExitSceneWithOverlay();
}

} // namespace

// ---------------------------------------------------------------- Switch

ActionScene::ActionScene() : chooseSceneBy(ChooseSceneBy::Number)
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Switch";
    description = "Moves the player to a new scene.";
}

void ActionScene::AssignValues(std::vector<ActionParameter>* parameters)
{
    // Each result is written back to the field that was passed in, so a value resolved for one run
    // is the starting value for the next.
    sceneNumber = AssignInteger(parameters, sceneNumberParameterID, sceneNumber);
    sceneName = AssignString(parameters, sceneNameParameterID, sceneName);
    relativeMarker = AssignFile(parameters, relativeMarkerParameterID, relativeMarkerID, relativeMarker.Get());
}

// With an overlay this takes two calls: the first starts the overlay and returns a pause, the
// second changes scene. Without one, a single call does it all.
float ActionScene::Run()
{
    // Preloading does not leave the scene, so it gets no overlay.
    if (assignScreenOverlay && !IsPreloadOnly()) {
        if (!isRunning) {
            // Marks the overlay phase as done, which sends the next call on to ChangeScene.
            isRunning = true;
            ExitSceneWithOverlay();
            return defaultPauseTime();
        }
        ChangeScene();
        // Cleared so that a later run of the same action starts with the overlay again.
        isRunning = false;
        return 0.0f;
    }
    ChangeScene();
    return 0.0f;
}

// Goes straight to the change, with neither overlay nor pause.
void ActionScene::Skip() { ChangeScene(); }

void ActionScene::ChangeScene()
{
    // A negative number is refused only when choosing by number; when choosing by name it plays no
    // part in this test.
    if (chooseSceneBy == ChooseSceneBy::Number && sceneNumber < 0)
        return;
    // Tokens are converted at the moment of the change and the field keeps its raw text, so a
    // repeated run converts them afresh.
    SceneInfo scene(chooseSceneBy, Tokens::ConvertTokens(sceneName), sceneNumber);
    if (IsPreloadOnly()) {
        PreloadOrWarn(scene);
        // Returns before the relative position is set, as nobody is moving yet.
        return;
    }
    SceneChanger* changer = KickStarter::sceneChanger();
    if (!changer)
        return;
    // Handed over before ChangeScene so that the changer has the marker while the old scene is
    // still there.
    if (relativePosition && relativeMarker)
        changer->SetRelativePosition(relativeMarker.Get());
    changer->ChangeScene(scene, true, forceReload);
}

// The actions that follow go on only after a preload or in a list held as an asset, which does not
// belong to the scene being left.
ActionEnd ActionScene::End(const ActionSequence& actions)
{
    // The scene's own list ends with its scene.
    if (IsPreloadOnly() || isAssetFile)
        return Action::End(actions);
    return GenerateStopActionEnd();
}

void ActionScene::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("chooseSceneBy", chooseSceneBy);
    v.Field("sceneNumber", sceneNumber);
    v.Field("sceneNumberParameterID", sceneNumberParameterID);
    v.Field("sceneName", sceneName);
    v.Field("sceneNameParameterID", sceneNameParameterID);
    v.Field("assignScreenOverlay", assignScreenOverlay);
    v.Field("onlyPreload", onlyPreload);
    v.Field("relativePosition", relativePosition);
    v.Field("relativeMarker", relativeMarker);
    v.Field("relativeMarkerID", relativeMarkerID);
    v.Field("relativeMarkerParameterID", relativeMarkerParameterID);
    v.Field("forceReload", forceReload);
}

// ---------------------------------------------------------------- Switch previous

ActionSceneSwitchPrevious::ActionSceneSwitchPrevious()
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Switch previous";
    description = "Moves the player to the previously-loaded scene.";
}

void ActionSceneSwitchPrevious::AssignValues(std::vector<ActionParameter>* parameters)
{
    relativeMarker = AssignFile(parameters, relativeMarkerParameterID, relativeMarkerID, relativeMarker.Get());
}

// Logs the warning itself, so callers simply return on false. A true result also means that the
// SceneChanger exists, and ChangeScene relies on that.
bool ActionSceneSwitchPrevious::HasPrevious() const
{
    SceneChanger* changer = KickStarter::sceneChanger();
    if (!changer || !changer->GetPreviousSceneInfo(true).IsValid()) {
        VaskDebug::LogWarning("Cannot load previous scene as there is no data stored - is this the first scene in the game?");
        return false;
    }
    return true;
}

float ActionSceneSwitchPrevious::Run()
{
    if (assignScreenOverlay && !IsPreloadOnly()) {
        if (!isRunning) {
            // Tested before the overlay starts, so the screen is not covered when there is nowhere
            // to go. isRunning is still false at this point, and the action ends at once.
            if (!HasPrevious())
                return 0.0f;
            isRunning = true;
            ExitSceneWithOverlay();
            return defaultPauseTime();
        }
        ChangeScene();
        // Reset for the next run, which should begin with the overlay phase.
        isRunning = false;
        return 0.0f;
    }
    ChangeScene();
    return 0.0f;
}

void ActionSceneSwitchPrevious::Skip() { ChangeScene(); }

void ActionSceneSwitchPrevious::ChangeScene()
{
    // Needed here too, because Skip and a Run without overlay arrive without having checked.
    if (!HasPrevious())
        return;
    // Not tested for null, since HasPrevious has just confirmed it.
    SceneChanger* changer = KickStarter::sceneChanger();
    SceneInfo previous = changer->GetPreviousSceneInfo(true);
    if (IsPreloadOnly()) {
        SettingsManager* settings = KickStarter::settingsManager();
        // One warning covers both missing settings and asynchronous loading being off.
        if (settings && settings->useAsyncLoading)
            changer->PreloadScene(previous);
        else
            VaskDebug::LogWarning("To pre-load scenes, 'Load scenes asynchronously?' must be enabled in the Settings Manager.");
        return;
    }
    if (relativePosition && relativeMarker)
        changer->SetRelativePosition(relativeMarker.Get());
    // The last argument is where ActionScene passes forceReload; going back does not request a
    // forced reload.
    changer->ChangeScene(previous, true, false);
}

ActionEnd ActionSceneSwitchPrevious::End(const ActionSequence& actions)
{
    // Only preloading lets the list go on. Unlike ActionScene, this makes no exception for lists
    // held as assets.
    if (IsPreloadOnly())
        return Action::End(actions);
    return GenerateStopActionEnd();
}

void ActionSceneSwitchPrevious::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("assignScreenOverlay", assignScreenOverlay);
    v.Field("onlyPreload", onlyPreload);
    v.Field("relativePosition", relativePosition);
    v.Field("relativeMarker", relativeMarker);
    v.Field("relativeMarkerID", relativeMarkerID);
    v.Field("relativeMarkerParameterID", relativeMarkerParameterID);
}

// ---------------------------------------------------------------- Add or remove

ActionSceneAdd::ActionSceneAdd() : chooseSceneBy(ChooseSceneBy::Number)
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Add or remove";
    description = "Adds or removes a scene without affecting any other open scenes.";
}

void ActionSceneAdd::AssignValues(std::vector<ActionParameter>* parameters)
{
    sceneNumber = AssignInteger(parameters, sceneNumberParameterID, sceneNumber);
    sceneName = AssignString(parameters, sceneNameParameterID, sceneName);
}

// Removing a scene finishes in the first call. Adding one takes three: the first starts it, the
// second only waits again, and the third looks for the added scene and starts its cutscene.
float ActionSceneAdd::Run()
{
    // Rebuilt on every call because nothing keeps it between the phases; the last phase needs it
    // to recognise the added scene.
    SceneInfo scene(chooseSceneBy, Tokens::ConvertTokens(sceneName), sceneNumber);
    SceneChanger* changer = KickStarter::sceneChanger();
    if (!isRunning) {
        isRunning = true;
        // Cleared at the start so that a repeated run waits the full two pauses as well.
        waitedOneMoreFrame = false;
        // The error is only logged; the scene is still added or removed.
        if (SceneSettings* settings = KickStarter::sceneSettings(); settings && settings->OverridesCameraPerspective())
            VaskDebug::LogError("The current scene overrides the default camera perspective - this feature should not be used in conjunction with "
                                "multiple-open scenes.");
        if (sceneAddRemove == SceneAddRemove::Remove) {
            if (changer)
                changer->RemoveScene(scene);
            isRunning = false;
            return 0.0f;
        }
        // If the add is not accepted there is nothing to wait for, so the action ends without
        // pausing.
        if (!changer || !changer->AddSubScene(scene)) {
            isRunning = false;
            return 0.0f;
        }
        return defaultPauseTime();
    }
    if (!waitedOneMoreFrame) {
        // Uses up the second call, so that the sub-scenes are searched one pause later than the
        // first return.
        waitedOneMoreFrame = true;
        return defaultPauseTime();
    }

    if (sceneAddRemove == SceneAddRemove::Add && changer) {
        // Stays false if no open sub-scene matches, which leads to the warning below. The loop has
        // no early exit, so each match is handled.
        bool found = false;
        for (SubScene* sub : changer->GetSubScenes()) {
            if (!sub->sceneInfo.Matches(scene))
                continue;
            // Set before the settings are looked at: a matching scene without settings or a start
            // cutscene is still found and gives no warning.
            found = true;
            SceneSettings* settings = sub->GetSceneSettings();
            if (runCutsceneOnStart && settings)
                if (Cutscene* cutscene = settings->cutsceneOnStart.Get())
                    cutscene->Interact();
        }
        if (!found)
            VaskDebug::LogWarning("The added scene '" + scene.GetLabel() +
                                  "' has no GameEngine object - scenes opened beside the main one must have their own.");
    }
    // Ends the cycle; the next Run starts adding or removing from the first phase.
    isRunning = false;
    return 0.0f;
}

void ActionSceneAdd::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("sceneAddRemove", sceneAddRemove);
    v.Field("runCutsceneOnStart", runCutsceneOnStart);
    v.Field("chooseSceneBy", chooseSceneBy);
    v.Field("sceneNumber", sceneNumber);
    v.Field("sceneNumberParameterID", sceneNumberParameterID);
    v.Field("sceneName", sceneName);
    v.Field("sceneNameParameterID", sceneNameParameterID);
}

// ---------------------------------------------------------------- Check

ActionSceneCheck::ActionSceneCheck() : chooseSceneBy(ChooseSceneBy::Number)
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Check";
    description = "Queries either the current scene or the last one visited.";
}

void ActionSceneCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    sceneNumber = AssignInteger(parameters, sceneNumberParameterID, sceneNumber);
    sceneName = AssignString(parameters, sceneNameParameterID, sceneName);
}

bool ActionSceneCheck::CheckCondition()
{
    // Remains None when the previous scene is asked for and there is no SceneChanger, and the
    // comparison then runs against that.
    SceneInfo scene = SceneInfo::None();
    if (sceneToCheck == SceneToCheck::Current) {
        scene = SceneInfo();
    } else if (SceneChanger* changer = KickStarter::sceneChanger()) {
        scene = changer->GetPreviousSceneInfo(true);
    }
    // Only the chosen key is compared: by name the number is ignored, and by number the name is.
    bool equal = chooseSceneBy == ChooseSceneBy::Name ? scene.name == Tokens::ConvertTokens(sceneName) : scene.number == sceneNumber;
    // Any condition other than NotEqualTo is treated as equality. If scene 4 is compared with 4,
    // NotEqualTo gives false and the rest give true.
    return intCondition == IntCondition::NotEqualTo ? !equal : equal;
}

void ActionSceneCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("chooseSceneBy", chooseSceneBy);
    v.Field("sceneToCheck", sceneToCheck);
    v.Field("sceneNumberParameterID", sceneNumberParameterID);
    v.Field("sceneNumber", sceneNumber);
    v.Field("sceneNameParameterID", sceneNameParameterID);
    v.Field("sceneName", sceneName);
    v.Field("intCondition", intCondition);
}

// ---------------------------------------------------------------- Check attribute

ActionSceneCheckAttribute::ActionSceneCheckAttribute()
{
    isDisplayed = true;
    category = ActionCategory::Scene;
    title = "Check attribute";
    description = "Queries the value of a scene attribute.";
}

// Remembers the scene settings current at this moment, so End can ask the same scene even if
// another becomes current by then.
void ActionSceneCheckAttribute::AssignParentList(ActionList* list) { sceneSettings = KickStarter::sceneSettings(); }

// Works in End instead of CheckCondition because there are three outcomes: true, false, and
// halting the list when there is no attribute to test.
ActionEnd ActionSceneCheckAttribute::End(const ActionSequence& actions)
{
    // An ID of -1 stops the list without a warning, unlike an ID that is not found.
    if (attributeID == -1)
        return GenerateStopActionEnd();
    // Falls back to the current scene's settings if none were remembered or the reference no
    // longer holds.
    SceneSettings* settings = sceneSettings ? sceneSettings.Get() : KickStarter::sceneSettings();
    GVar* attribute = settings ? settings->GetAttribute(attributeID) : nullptr;
    if (!attribute) {
        VaskDebug::LogWarning("The 'Scene: Check attribute' Action halted the ActionList because it cannot find the scene attribute with an ID of " +
                              std::to_string(attributeID));
        return GenerateStopActionEnd();
    }
    // A Vector3 attribute is not compared, so it always takes the false outcome.
    bool result = false;
    if (attribute->type != VariableType::Vector3) {
        // The same comparison as a variable check against entered values.
        ActionVarCheck compare;
        // The local action only lends its comparison and is not run. It receives every operand
        // kind, since the attribute's type decides which of them matter.
        compare.intValue = intValue;
        compare.floatValue = floatValue;
        compare.intCondition = intCondition;
        compare.boolValue = boolValue;
        compare.boolCondition = boolCondition;
        compare.stringValue = stringValue;
        compare.checkCase = checkCase;
        result = compare.CheckCondition(attribute, nullptr);
    }
    return ProcessResult(result, actions);
}

void ActionSceneCheckAttribute::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("attributeID", attributeID);
    v.Field("attributeNumber", attributeNumber);
    v.Field("intValue", intValue);
    v.Field("floatValue", floatValue);
    v.Field("intCondition", intCondition);
    v.Field("isAdditive", isAdditive);
    v.Field("boolValue", boolValue);
    v.Field("boolCondition", boolCondition);
    v.Field("stringValue", stringValue);
    v.Field("checkCase", checkCase);
}

void RegisterSceneActions()
{
    RegisterAction<ActionScene>();
    RegisterAction<ActionSceneSwitchPrevious>();
    RegisterAction<ActionSceneAdd>();
    RegisterAction<ActionSceneCheck>();
    RegisterAction<ActionSceneCheckAttribute>();
}

} // namespace Vask
