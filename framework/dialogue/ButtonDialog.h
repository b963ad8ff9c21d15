#pragma once
// One dialogue option of a conversation: its label, state, follow-up and the script it runs.
#include "engine/core/Handle.h"
#include "engine/core/Serialize.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Object;
class Texture;
} // namespace Engine

namespace Vask {

class ActionListAsset;
class Conversation;
class DialogueOption;

/// What follows an option's script.
enum class ConversationAction { ReturnToConversation = 0, Stop = 1, RunOtherConversation = 2 };

/// The picture an option shows in icon-based menus.
struct OptionIcon {
    std::shared_ptr<Engine::Texture> texture;
    void VisitFields(Engine::FieldVisitor& v);
};

struct ButtonDialog {
    std::string label;
    int lineID = -1;
    /// Old single icon; moved into cursorIcon by Upgrade.
    std::shared_ptr<Engine::Texture> icon;
    OptionIcon cursorIcon;
    bool isOn = true;
    bool isLocked = false;
    ConversationAction conversationAction = ConversationAction::ReturnToConversation;
    Engine::Ref<Conversation> newConversation;
    int ID = 1;
    bool isEditing = false;
    bool hasBeenChosen = false;
    bool linkToInventory = false;
    int linkedInventoryID = 0;
    Engine::Ref<DialogueOption> dialogueOption;
    std::shared_ptr<ActionListAsset> assetFile;
    Engine::Ref<Engine::Object> customScriptObject;
    std::string customScriptFunction;

    ButtonDialog() = default;
    /// A new option taking the first ID from 1 that idArray (any order) does not hold.
    explicit ButtonDialog(const std::vector<int>& idArray);
    ButtonDialog(int id, const std::string& label, bool isOn, DialogueOption* dialogueOption, ConversationAction conversationAction);
    ButtonDialog(int id, const std::string& label, bool isOn, std::shared_ptr<ActionListAsset> assetFile,
                 ConversationAction conversationAction);
    /// An option with no script that stops the conversation.
    ButtonDialog(int id, const std::string& label, bool isOn);

    /// Offered now: on, and (when linked) the linked item is carried.
    bool CanShow() const;
    /// Moves the old icon into cursorIcon; true when it became the picture.
    bool Upgrade();

    void VisitFields(Engine::FieldVisitor& v);
};

} // namespace Vask
