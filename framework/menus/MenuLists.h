#pragma once
// The element kinds whose slots are a list: conversation options, save slots and option profiles.
#include "framework/menus/MenuElement.h"

namespace Engine {
class Texture;
}

namespace Vask {

class ActionListAsset;
class Conversation;

/// What a conversation-option slot shows. Values are stored in data.
enum class ConversationDisplayType { TextOnly = 0, IconOnly = 1, IconAndText = 2 };
/// What a saves list does with a click. Values are stored in data.
enum class Vask_SaveListType { Save = 0, Load = 1, Import = 2 };
/// How list kinds show their slots. Values are stored in data.
enum class SaveDisplayType { LabelOnly = 0, ScreenShotOnly = 1, LabelAndScreenShot = 2 };

/// Base of the list kinds: slots that show `labels` from `offset` on; at most `maxSlots` are shown.
class MenuListElement : public MenuElement {
public:
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    /// Slots shown at once (the authored size of the list).
    int maxSlots = 5;
    bool fixedOption = false;
    int optionToShow = 0;
    bool linkUIGraphic = false;
    std::vector<std::string> labels;

    void VisitListFields(Engine::FieldVisitor& v);
    std::string GetLabel(int slot, int languageNumber) const override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    Engine::GuiStyle LabelStyle(bool highlighted) const override;
    void Shift(ShiftType shiftType, int amount) override { MenuElement::Shift(shiftType, maxSlots, ItemCount(), amount); }
    bool CanBeShifted(ShiftType shiftType) const override;

protected:
    bool UsesSlotList() const override { return true; }
    /// Items the list could show (before `offset` and `maxSlots`).
    virtual int ItemCount() const = 0;
    /// Shows the first `numSlots` linked UI slots and hides the rest.
    void ShowUISlots();
};

/// The open conversation's options.
class MenuDialogList : public MenuListElement {
    ENGINE_TYPE(MenuDialogList)
public:
    ConversationDisplayType displayType = ConversationDisplayType::TextOnly;
    std::shared_ptr<Engine::Texture> testIcon;
    bool markAlreadyChosen = false;
    Engine::Color alreadyChosenFontColour{0.8f, 0.8f, 0.8f, 1};
    Engine::Color alreadyChosenFontHighlightedColour{1, 1, 1, 1};
    bool showIndexNumbers = false;
    bool resetOffsetWhenRestart = true;
    /// When set, this conversation instead of the active one (by ConstantID in the scene).
    int overrideConversationID = 0;
    int numOptions = 0;
    std::vector<std::shared_ptr<Engine::Texture>> icons;
    std::vector<bool> chosens;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    bool IsDialogueList() const override { return true; }
    void RecalculateSize() override;
    void OnMenuTurnOn(Menu* menu) override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void Display(int slot, float zoom, bool isActive) override;
    /// The conversation the list shows: the override, else the active one.
    Conversation* GetConversation() const;

protected:
    int ItemCount() const override { return numOptions; }
};

/// The save slots of the active profile (the save system does the work).
class MenuSavesList : public MenuListElement {
    ENGINE_TYPE(MenuSavesList)
public:
    Vask_SaveListType saveListType = Vask_SaveListType::Save;
    std::shared_ptr<ActionListAsset> actionListOnSave;
    SaveDisplayType displayType = SaveDisplayType::LabelOnly;
    std::string importProductName;
    std::string importSaveFilename;
    bool checkImportBool = false;
    int checkImportVar = -1;
    int parameterID = -1;
    std::string newSaveText = "New save";
    bool showNewSaveOption = false;
    bool hideIfNotValid = false;
    bool autoHandle = true;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override;
    bool IsSavesList() const override { return true; }
    void RecalculateSize() override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    void CheckData(const Menu& menu) override;
    ~MenuSavesList() override;

protected:
    int ItemCount() const override;

private:
    /// Listens for the end of this element's save or load request.
    void ListenForCompletion(Menu* menu);
    void StopListening();
    void Completed(Menu* menu, bool saved, int slot);
    int finishedHandler = 0, failedHandler = 0;
    int requestedSlot = -1;
    bool newSlotRequested = false;
};

/// The option profiles.
class MenuProfilesList : public MenuListElement {
    ENGINE_TYPE(MenuProfilesList)
public:
    std::shared_ptr<ActionListAsset> actionListOnClick;
    bool showActive = true;
    bool autoHandle = true;
    int parameterID = -1;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void RecalculateSize() override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;

protected:
    int ItemCount() const override;
};

} // namespace Vask
