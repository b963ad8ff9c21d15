/*
 * Builds dialogue options, decides whether one can be offered, and converts and serialises its
 * data. An option only holds state; Conversation reads CanShow to count and number its slots,
 * calls Upgrade when it wakes, and runs the script. Which script reference is used depends on the
 * conversation's interactionSource, so each constructor fills at most one of them.
 */
#include "framework/dialogue/ButtonDialog.h"

#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "framework/actions/ActionList.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Conversation.h"
#include "framework/inventory/RuntimeInventory.h"

#include <algorithm>

namespace Vask {

ButtonDialog::ButtonDialog(const std::vector<int>& idArray)
{
    std::vector<int> sorted = idArray;
    // One pass finds the gap only in ascending order: {3, 1, 2} sorted gives 4, while unsorted it
    // would stop at 3, which is taken.
    std::sort(sorted.begin(), sorted.end());
    ID = 1;
    for (int used : sorted)
        if (used == ID)
            ++ID;
}

ButtonDialog::ButtonDialog(int id, const std::string& label, bool isOn, DialogueOption* dialogueOption,
                           ConversationAction conversationAction)
    : label(label), isOn(isOn), conversationAction(conversationAction), ID(id), dialogueOption(dialogueOption)
{
}

ButtonDialog::ButtonDialog(int id, const std::string& label, bool isOn, std::shared_ptr<ActionListAsset> assetFile,
                           ConversationAction conversationAction)
    : label(label), isOn(isOn), conversationAction(conversationAction), ID(id), assetFile(std::move(assetFile))
{
}

ButtonDialog::ButtonDialog(int id, const std::string& label, bool isOn)
    : label(label), isOn(isOn), conversationAction(ConversationAction::Stop), ID(id)
{
}

bool ButtonDialog::CanShow() const
{
    if (!isOn)
        return false;
    if (!linkToInventory)
        return true;
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    // A linked option stays hidden while there is no runtime inventory to ask.
    return inventory && inventory->IsCarryingItem(linkedInventoryID);
}

bool ButtonDialog::Upgrade()
{
    if (!icon)
        return false;
    if (!cursorIcon.texture) {
        cursorIcon.texture = icon;
        icon.reset();
        return true;
    }
    // A picture already in cursorIcon wins and the old icon is dropped. As icon is cleared on both
    // paths, a second call returns false at once.
    icon.reset();
    return false;
}

void OptionIcon::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("texture", texture);
}

void ButtonDialog::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("label", label);
    v.Field("lineID", lineID);
    v.Field("icon", icon);
    v.Field("cursorIcon", cursorIcon);
    v.Field("isOn", isOn);
    v.Field("isLocked", isLocked);
    v.Field("conversationAction", conversationAction);
    v.Field("newConversation", newConversation);
    v.Field("ID", ID);
    v.Field("isEditing", isEditing);
    v.Field("hasBeenChosen", hasBeenChosen);
    v.Field("linkToInventory", linkToInventory);
    v.Field("linkedInventoryID", linkedInventoryID);
    v.Field("dialogueOption", dialogueOption);
    v.Field("assetFile", assetFile);
    v.Field("customScriptObject", customScriptObject);
    v.Field("customScriptFunction", customScriptFunction);
}

} // namespace Vask
