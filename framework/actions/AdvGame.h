#pragma once
// Entry points that run asset lists through run-time copies.
#include <memory>
#include <string>

namespace Engine {
class Object;
}

namespace Vask {

class ActionListAsset;
class RuntimeActionList;
class Conversation;

class AdvGame {
public:
    /// Each returns the run-time copy, or null when the asset is null or has no actions.
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset);
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int parameterID, int parameterValue);
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Engine::Object* sceneObject);
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation);
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int index, bool addToSkipQueue);
    static RuntimeActionList* RunActionListAsset(const std::shared_ptr<ActionListAsset>& asset, Conversation* endConversation, int index,
                                                 bool doSkip, bool addToSkipQueue);
    static RuntimeActionList* SkipActionListAsset(const std::shared_ptr<ActionListAsset>& asset);
    static RuntimeActionList* SkipActionListAsset(const std::shared_ptr<ActionListAsset>& asset, int index, Conversation* endConversation);
    /// A new, unfilled copy named after the asset (" " + n while n copies run).
    static RuntimeActionList* CreateRuntimeCopy(const std::shared_ptr<ActionListAsset>& asset);

    /// "|" → "*PIPE*", then ":" → "*COLON*".
    static std::string PrepareStringForSaving(const std::string& text);
    static std::string PrepareStringForLoading(const std::string& text);
};

} // namespace Vask
