#pragma once
// "Save: Save or load": saves and loads save-game files, waiting for the save system's answer.
#include "framework/actions/Action.h"
#include "framework/save/SaveFile.h"

#include <optional>
#include <string>

namespace Vask {

enum class SaveHandling { LoadGame = 0, ContinueFromLastSave = 1, OverwriteExistingSave = 2, SaveNewGame = 3 };
enum class SelectSaveType { Autosave = 0, SetSlotIndex = 1, SlotIndexFromVariable = 2 };

class ActionSaveHandle : public Action {
    ENGINE_TYPE(ActionSaveHandle)
public:
    SaveHandling saveHandling = SaveHandling::LoadGame;
    SelectSaveType selectSaveType = SelectSaveType::Autosave;
    int saveIndex = 0;
    int saveIndexParameterID = -1;
    /// Global text variable holding a custom label.
    int varID = 0;
    /// Global integer variable holding the slot index.
    int slotVarID = 0;
    std::string menuName;
    std::string elementName;
    bool updateLabel = false;
    bool customLabel = false;
    bool doSelectiveLoad = false;
    SelectiveLoad selectiveLoad;

    ActionSaveHandle();
    ~ActionSaveHandle() override;

    void AssignValues(std::vector<ActionParameter>* parameters) override;
    /// Starts the request, then waits until its finished or failed event arrives.
    float Run() override;
    void Skip() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    void Subscribe(bool saving);
    void Unsubscribe();
    /// Starts the request; false when it ended at once without an answer to wait for.
    bool Start();

    bool answered = false;
    int finishID = -1;
    int failID = -1;
    bool subscribedToSave = false;
};

/// Slot index of a save action: max(0, index) or the slot variable's value, plus a saves-list element's offset.
/// Nothing (after a warning) when the variable is missing.
std::optional<int> SaveActionSlotIndex(SelectSaveType selectSaveType, int saveIndex, int slotVarID,
                                       const std::string& menuName, const std::string& elementName);

} // namespace Vask
