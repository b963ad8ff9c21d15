/*
 * Starts or skips action list assets by way of run-time copies. The run and skip overloads end in
 * the five-argument RunActionListAsset, which makes an unfilled copy with CreateRuntimeCopy and
 * lets DownloadActions fill and start it. Overloads that take a parameter value write it to the
 * asset first, because the copy reads its parameters from there. The two string helpers escape and
 * restore the characters that would break up a save record.
 */
#include "framework/actions/AdvGame.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/actions/ActionListAssetManager.h"
#include "framework/actions/RuntimeActionList.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/save/ConstantID.h"

namespace Vask {

RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset)
{
    return RunActionListAsset(asset, nullptr, 0, false, true);
}

// The value is stored on the asset itself, so it remains there after this run. An unknown ID, a
// negative ID or an asset without parameters is passed over and the list still runs; a parameter
// of another type only logs a warning.
RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int parameterID, int parameterValue)
{
    if (asset && parameterID >= 0 && asset->useParameters) {
        if (ActionParameter* p = asset->GetParameter(parameterID)) {
            if (p->IsIntegerBased())
                p->intValue = parameterValue;
            else
                VaskDebug::LogWarning("Cannot update " + asset->name + "'s parameter '" + p->label + "' because it's value is not integer-based.");
        }
    }
    return RunActionListAsset(asset, nullptr, 0, false, true);
}

// Only the first parameter is considered, and it must be of type SceneObject; otherwise the object
// is not passed on, but the list still runs.
RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Engine::Object* sceneObject)
{
    if (asset && asset->useParameters && !asset->parameters.empty()) {
        ActionParameter& p = asset->parameters.front();
        if (p.parameterType == ParameterType::SceneObject) {
            int id = ConstantID::Of(sceneObject);
            // Zero means the object has no constant ID, so only the object reference is stored.
            if (id != 0)
                p.SetValue(sceneObject, id);
            else
                p.SetValue(sceneObject);
        } else {
            VaskDebug::LogWarning("Cannot update " + asset->name + "'s parameter '" + p.label + "' because it's value is not integer-based.");
        }
    }
    return RunActionListAsset(asset, nullptr, 0, false, true);
}

RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation)
{
    return RunActionListAsset(asset, endConversation, 0, false, true);
}

RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int index, bool addToSkipQueue)
{
    return RunActionListAsset(asset, nullptr, index, false, addToSkipQueue);
}

RuntimeActionList* AdvGame::RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation, int index,
                                               bool doSkip, bool addToSkipQueue)
{
    if (!asset || asset->actions.empty())
        return nullptr;
    RuntimeActionList* copy = CreateRuntimeCopy(asset);
    if (!copy)
        return nullptr;
    // The list starts inside this call, so its first actions may already have run when the caller
    // receives the pointer.
    copy->DownloadActions(asset, endConversation, index, doSkip, addToSkipQueue, false);
    return copy;
}

RuntimeActionList* AdvGame::SkipActionListAsset(const std::shared_ptr<ActionListAsset>& asset)
{
    return RunActionListAsset(asset, nullptr, 0, true, false);
}

RuntimeActionList* AdvGame::SkipActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int index, Conversation* endConversation)
{
    return RunActionListAsset(asset, endConversation, index, true, false);
}

RuntimeActionList* AdvGame::CreateRuntimeCopy(const std::shared_ptr<ActionListAsset>& asset)
{
    Engine::World* world = Engine::World::Current();
    if (!world || !asset)
        return nullptr;
    // Counts only the registry entries of this asset that are running now; the number is used for
    // the object's name below.
    int running = 0;
    if (ActionListAssetManager* manager = KickStarter::actionListAssetManager())
        for (auto& e : manager->activeLists)
            if (e->IsFor(asset.get()) && e->IsRunning())
                ++running;
    Engine::Object* object = nullptr;
    if (world->GetResources().Exists("RuntimeActionList"))
        object = world->InstantiateTemplate("RuntimeActionList");
    if (!object) {
        // Static, so the missing template is reported once per program run and not for each list
        // started.
        static bool warned = false;
        if (!warned)
            Engine::Log::Warning("No \"RuntimeActionList\" template found - run-time lists use plain objects.");
        warned = true;
        object = world->CreateObject("RuntimeActionList");
    }
    // A plain object has no list component, and a template may lack one too, so it is added when
    // needed.
    RuntimeActionList* list = object->GetComponent<RuntimeActionList>();
    if (!list)
        list = object->AddComponent<RuntimeActionList>();
    // The first copy of an asset "Intro" is named "Intro"; one made while two others run is named
    // "Intro 2".
    object->name = running > 0 ? asset->name + " " + std::to_string(running) : asset->name;
    return list;
}

// ActiveList splits its records at ":", so a name must not contain one. "A:B|C" becomes
// "A*COLON*B*PIPE*C"; neither marker contains a character being replaced, so the second pass
// leaves the first one's output intact.
std::string AdvGame::PrepareStringForSaving(const std::string& text)
{
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "|", "*PIPE*"), ":", "*COLON*");
}

std::string AdvGame::PrepareStringForLoading(const std::string& text)
{
    return Engine::Text::ReplaceAll(Engine::Text::ReplaceAll(text, "*PIPE*", "|"), "*COLON*", ":");
}

} // namespace Vask
