/*
 * Runs an action list asset as a list of its own on a scene object. DownloadActions copies the
 * settings, parameters and actions, then starts or skips the list. BeginActionList registers the
 * run with the asset list manager before processing, FinishPause hands over the resume points, and
 * Kill ends the registration. Lists that survive scene changes also listen for the change events,
 * which set and clear isChangingScene.
 */
#include "framework/actions/RuntimeActionList.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/ActionListManager.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Conversation.h"

namespace Vask {

// Without an asset there is nothing to decide on, so DownloadActions calls this again once
// assetSource is set. The handle test keeps a second call from subscribing twice.
void RuntimeActionList::OnEnable()
{
    if (!assetSource || !assetSource->canSurviveSceneChanges || assetSource->IsSkippable() || beforeChangeHandle != 0)
        return;
    beforeChangeHandle = EventManager::OnBeforeChangeScene.Add([this] { OnBeforeChangeScene(); }, this);
    afterChangeHandle = EventManager::OnAfterChangeScene.Add([this](LoadingGame) { OnAfterChangeScene(); }, this);
}

void RuntimeActionList::OnDisable()
{
    if (beforeChangeHandle != 0) {
        EventManager::OnBeforeChangeScene.Remove(beforeChangeHandle);
        EventManager::OnAfterChangeScene.Remove(afterChangeHandle);
    }
    // Zero means not subscribed: it lets OnEnable subscribe again and makes a repeated OnDisable,
    // such as the one from OnDestroy, do nothing.
    beforeChangeHandle = afterChangeHandle = 0;
}

void RuntimeActionList::OnDestroy()
{
    OnDisable();
}

void RuntimeActionList::OnBeforeChangeScene()
{
    isChangingScene = true;
}

void RuntimeActionList::OnAfterChangeScene()
{
    isChangingScene = false;
}

void RuntimeActionList::DownloadActions(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation, int index, bool doSkip,
                                        bool addToSkipQueue, bool dontRun)
{
    assetSource = asset;
    sharedParameterAsset.reset();
    source = ActionListSource::InScene;
    useParameters = asset->useParameters;
    parameters.clear();
    // Parameters are copied with their values, so assigning a new value in this run does not
    // change the asset's parameter.
    if (useParameters)
        for (auto& p : asset->parameters)
            parameters.emplace_back(p, true);

    unfreezePauseMenus = asset->unfreezePauseMenus;
    actionListType = asset->actionListType;
    // Only lists that pause gameplay can be skippable; for other types the asset's setting is
    // ignored.
    isSkippable = actionListType == ActionListType::PauseGameplay ? asset->isSkippable : false;
    // Must be set before the list starts, since an ActiveList built for it reads the conversation
    // in its constructor.
    conversation = endConversation;

    actions.clear();
    actions.reserve(asset->actions.size());
    for (auto& a : asset->actions) {
        // Assets that allow several instances get cloned actions, so parallel runs do not share
        // action state; otherwise the asset's own action objects are used. Null actions keep their
        // slot, so indices still match the asset.
        if (a && asset->canRunMultipleInstances) {
            std::shared_ptr<Action> copy = CloneAction(a.get());
            // A skip can then use the result recorded on the asset's action.
            if (copy && doSkip)
                copy->lastResult = a->lastResult;
            actions.push_back(copy);
        } else {
            actions.push_back(a);
        }
    }
    if (!useParameters)
        for (auto& a : actions)
            if (a)
                a->AssignValues(nullptr);

    if (!dontRun) {
        if (doSkip)
            Skip(index);
        else
            Interact(index, addToSkipQueue);
    }
    // Checked after the run because a short list may already have finished and had its object
    // destroyed.
    if (asset->canSurviveSceneChanges && !asset->IsSkippable() && !GetObject().IsDestroyed()) {
        GetWorld().DontDestroyOnLoad(&GetObject());
        OnEnable();
    }
}

void RuntimeActionList::BeginActionList(int index, bool addToSkipQueue)
{
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnBeginActionList(this, assetSource.get(), index, isSkipping);
    if (!KickStarter::actionListManager()) {
        VaskDebug::LogWarning("Cannot run " + Name() + " because no ActionListManager was found.", &GetObject());
        return;
    }
    // Registered before ProcessAction, because a list whose actions finish at once could otherwise
    // end before it had an entry.
    if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
        manager->AddToList(this, assetSource, addToSkipQueue, index);
    ProcessAction(index);
}

void RuntimeActionList::Kill()
{
    StopRunning();
    if (EventManager* events = KickStarter::eventManager())
        events->Call_OnEndActionList(this, assetSource.get(), isSkipping);
    if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
        manager->EndAssetList(this);
}

void RuntimeActionList::FinishPause()
{
    // The resume points go to the registry entry before the end-of-cutscene check.
    if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
        manager->AssignResumeIndices(static_cast<ActionList*>(this), resumeIndices);
    CheckEndCutscene();
}

void RuntimeActionList::AddResumeToManager(int startIndex)
{
    ActionListAssetManager* manager = KickStarter::actionListAssetManager();
    if (!manager) {
        VaskDebug::LogWarning("Cannot run " + Name() + " because no ActionListAssetManager was found.", &GetObject());
        return;
    }
    manager->AddToList(this, assetSource, true, startIndex);
}

} // namespace Vask
