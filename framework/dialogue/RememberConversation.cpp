/*
 * Carries a conversation's option states through a save. SaveData splits the options into parallel
 * arrays, one per property, and stores each as text; LoadData reads the arrays back and writes
 * them onto the options by position. Entry i of every array belongs to option i, so the order of
 * the options is the only link between a save and the conversation it is loaded into.
 */
#include "framework/dialogue/RememberConversation.h"

#include "engine/core/Object.h"
#include "framework/dialogue/Conversation.h"
#include "framework/save/RememberData.h"
#include "framework/save/SaveText.h"

namespace Vask {

std::string RememberConversation::SaveData()
{
    ConversationData data = NewRecord<ConversationData>();
    // An object without a Conversation still returns a serialized record, just with no option data
    // put into it.
    if (Conversation* conversation = GetObject().GetComponent<Conversation>()) {
        std::vector<bool> states, locks, chosens;
        std::vector<std::string> labels;
        std::vector<int> lineIDs;
        for (const ButtonDialog& option : conversation->options) {
            states.push_back(option.isOn);
            locks.push_back(option.isLocked);
            chosens.push_back(option.hasBeenChosen);
            labels.push_back(option.label);
            lineIDs.push_back(option.lineID);
        }
        data._optionStates = SaveText::ArrayToString(states);
        data._optionLocks = SaveText::ArrayToString(locks);
        data._optionChosens = SaveText::ArrayToString(chosens);
        data._optionLabels = SaveText::ArrayToString(labels);
        data._optionLineIDs = SaveText::ArrayToString(lineIDs);
        data.lastOption = conversation->lastOption;
    }
    return Serializer::SaveScriptData(data);
}

void RememberConversation::LoadData(const std::string& stringData)
{
    // Both the record and the component must be found before anything is written, so a failed load
    // leaves the conversation as it was.
    std::optional<ConversationData> data = LoadRecord<ConversationData>(stringData);
    if (!data)
        return;
    Conversation* conversation = GetObject().GetComponent<Conversation>();
    if (!conversation)
        return;
    std::vector<ButtonDialog>& options = conversation->options;
    // Each array fills the options it reaches; an option beyond an array keeps its value.
    auto assignBools = [&options](const std::string& text, bool ButtonDialog::*field) {
        std::vector<bool> values = SaveText::StringToBoolArray(text);
        for (size_t i = 0; i < values.size() && i < options.size(); ++i)
            options[i].*field = values[i];
    };
    assignBools(data->_optionStates, &ButtonDialog::isOn);
    assignBools(data->_optionLocks, &ButtonDialog::isLocked);
    assignBools(data->_optionChosens, &ButtonDialog::hasBeenChosen);
    std::vector<std::string> labels = SaveText::StringToStringArray(data->_optionLabels);
    // The shorter list sets the limit: with three saved labels and five options, options 0 to 2
    // are set and 3 and 4 keep their labels.
    for (size_t i = 0; i < labels.size() && i < options.size(); ++i)
        options[i].label = labels[i];
    // A malformed ID list restores no IDs rather than wrong ones.
    if (std::optional<std::vector<int>> lineIDs = SaveText::StringToIntArray(data->_optionLineIDs))
        for (size_t i = 0; i < lineIDs->size() && i < options.size(); ++i)
            options[i].lineID = (*lineIDs)[i];
    conversation->lastOption = data->lastOption;
}

} // namespace Vask
