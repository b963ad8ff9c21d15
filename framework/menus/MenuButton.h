#pragma once
#include "framework/menus/MenuElement.h"

namespace Vask {

class ActionListAsset;

/// What a button does when clicked. Values are stored in data.
enum class Vask_ButtonClickType {
    TurnOffMenu = 0,
    Crossfade = 1,
    OffsetElementSlot = 2,
    RunActionList = 3,
    CustomScript = 4,
    OffsetJournal = 5,
    SimulateInput = 6
};

/// A clickable text or picture.
class MenuButton : public MenuElement {
    ENGINE_TYPE(MenuButton)
public:
    std::string label;
    std::string hotspotLabel;
    int hotspotLabelID = -1;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Vask_ButtonClickType buttonClickType = Vask_ButtonClickType::TurnOffMenu;
    std::shared_ptr<ActionListAsset> actionList;
    int parameterID = -1;
    int parameterValue = 0;
    bool doFade = true;
    /// Crossfade: the menu to switch to.
    std::string switchMenuTitle;
    /// OffsetElementSlot and OffsetJournal: the element to shift, by title.
    std::string inventoryBoxTitle;
    ShiftType shiftInventory = ShiftType::ShiftNext;
    int shiftAmount = 1;
    bool onlyShowWhenEffective = false;
    bool loopJournal = false;
    std::string inputAxis;
    SimulateInputType simulateInput = SimulateInputType::Button;
    float simulateValue = 1.0f;
    std::shared_ptr<Engine::Texture> clickTexture;
    bool allowContinuousClick = false;
    /// The element found by `inventoryBoxTitle` (set when the menu turns on).
    MenuElement* elementToShift = nullptr;
    /// 1 just after a click, easing to 0 on real time.
    float clickAlpha = 0.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void OnMenuTurnOn(Menu* menu) override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    void ProcessContinuousClick(Menu* menu, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override { return TranslateLabel(label, languageNumber); }
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void Display(int slot, float zoom, bool isActive) override;
    void CheckData(const Menu& menu) override;
    Engine::GuiStyle LabelStyle(bool highlighted) const override;
};

} // namespace Vask
