#pragma once
#include "framework/menus/MenuElement.h"

namespace Vask {

/// What a label shows. Values are stored in data.
enum class Vask_LabelType {
    Normal = 0,
    Hotspot = 1,
    DialogueLine = 2,
    DialogueSpeaker = 3,
    GlobalVariable = 4,
    ActiveSaveProfile = 5,
    InventoryProperty = 6,
    DocumentTitle = 7
};
/// Which item an inventory-property label reads.
enum class InventoryPropertyType { SelectedItem = 0, LastClickedItem = 1, MouseOverItem = 2 };

/// A text.
class MenuLabel : public MenuElement {
    ENGINE_TYPE(MenuLabel)
public:
    std::string label;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Vask_LabelType labelType = Vask_LabelType::Normal;
    int variableID = -1;
    bool useCharacterColour = false;
    bool autoAdjustHeight = false;
    bool updateIfEmpty = false;
    bool showPendingWhileMovingToHotspot = false;
    int itemPropertyID = -1;
    InventoryPropertyType inventoryPropertyType = InventoryPropertyType::SelectedItem;
    /// The text shown this frame.
    std::string newLabel;
    /// The line of a per-line speech menu (none: the newest line the menu may show).
    Speech* speech = nullptr;
    Hotspot* hotspot = nullptr;
    InvItem* invItem = nullptr;
    Engine::Color speechColour{1, 1, 1, 1};
    bool isDuppingSpeech = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void Initialise(Menu* menu) override { owner = menu; }
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    std::string GetLabel(int slot, int languageNumber) const override { return newLabel; }
    void SetSpeech(Speech* line) override
    {
        isDuppingSpeech = true;
        speech = line;
    }
    void ClearSpeech() override;
    void SetHotspot(Hotspot* h, InvItem* item) override
    {
        hotspot = h;
        invItem = item;
    }
    Engine::GuiStyle LabelStyle(bool highlighted) const override;
    bool SlotIsInteractive(int slot) const override { return false; }

    /// The line this label reads this frame (none when it shows no line).
    const Speech* LinkedLine() const;

private:
    Menu* owner = nullptr;
};

} // namespace Vask
