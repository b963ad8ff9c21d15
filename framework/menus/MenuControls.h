#pragma once
// The option controls: slider, toggle, cycle and the text box.
#include "framework/menus/MenuElement.h"

namespace Vask {

class ActionListAsset;

/// What a slider sets. Values are stored in data.
/// TextSize sets the text size in percent, MinLineTime the minimum line time in seconds (both in the options).
enum class Vask_SliderType { Speech = 0, Music = 1, SFX = 2, CustomScript = 3, FloatVariable = 4, TextSize = 5, MinLineTime = 6 };
/// How an own slider is drawn. Values are stored in data.
enum class SliderDisplayType { FillBar = 0, MoveableBlock = 1 };
/// What a toggle flips. Values are stored in data.
enum class Vask_ToggleType { Subtitles = 0, CustomScript = 1, Variable = 2, SelfVoicing = 3, AlwaysShowSubtitles = 4 };
/// What a cycle steps through. Values are stored in data.
enum class Vask_CycleType { Language = 0, CustomScript = 1, Variable = 2 };
/// The UI control a cycle drives. Values are stored in data.
enum class CycleUIBasis { Button = 0, Dropdown = 1 };
/// What an input box takes. Values are stored in data.
enum class Vask_InputType { AlphaNumeric = 0, NumbericOnly = 1, AllowSpecialCharacters = 2 };

/// A draggable value.
class MenuSlider : public MenuElement {
    ENGINE_TYPE(MenuSlider)
public:
    float amount = 1.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    std::string label;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    std::shared_ptr<Engine::Texture> sliderTexture;
    SliderDisplayType sliderDisplayType = SliderDisplayType::FillBar;
    Vask_SliderType sliderType = Vask_SliderType::CustomScript;
    /// Width of a moveable block, fraction of the slider.
    float blockSize = 0.1f;
    bool useFullWidth = false;
    int varID = -1;
    /// 0 or 1: continuous; otherwise the value snaps to that many steps.
    int numberOfSteps = 0;
    std::shared_ptr<ActionListAsset> actionListOnChange;
    float visualAmount = 1.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void Initialise(Menu* menu) override;
    void LoadNativeUI(Menu* menu, Engine::Object* canvas) override;
    void CheckData(const Menu& menu) override;
    /// A click or drag sets the value from the pointer's place along the slider.
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    void ProcessContinuousClick(Menu* menu, MouseState mouseState) override { ProcessClick(owner, 0, mouseState); }
    std::string GetLabel(int slot, int languageNumber) const override { return TranslateLabel(label, languageNumber); }
    void Display(int slot, float zoom, bool isActive) override;
    /// Sets the value (clamped and stepped) and applies it to what the slider controls.
    void SetValue(float value);

private:
    void Apply();
    Menu* owner = nullptr;
};

/// An on/off switch.
class MenuToggle : public MenuElement {
    ENGINE_TYPE(MenuToggle)
public:
    Vask_ToggleType toggleType = Vask_ToggleType::CustomScript;
    std::shared_ptr<ActionListAsset> actionListOnClick;
    std::string label;
    bool isOn = false;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    int varID = -1;
    bool appendState = true;
    std::shared_ptr<Engine::Texture> onTexture;
    std::shared_ptr<Engine::Texture> offTexture;
    std::string onText = "On";
    int onTextLineID = -1;
    std::string offText = "Off";
    int offTextLineID = -1;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void Initialise(Menu* menu) override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void Display(int slot, float zoom, bool isActive) override;
};

/// Steps through a list of choices.
class MenuCycle : public MenuElement {
    ENGINE_TYPE(MenuCycle)
public:
    std::shared_ptr<ActionListAsset> actionListOnClick;
    std::string label;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleCenter;
    int selected = 0;
    std::vector<std::string> optionsArray;
    Vask_CycleType cycleType = Vask_CycleType::CustomScript;
    int varID = -1;
    CycleUIBasis cycleUIBasis = CycleUIBasis::Button;
    std::string cycleText;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void Initialise(Menu* menu) override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;

private:
    /// The choices: the game's languages for Language cycles, else `optionsArray`.
    std::vector<std::string> Choices() const;
};

/// A text entry box; takes key presses from the menu controller's GUI pass while selected.
class MenuInput : public MenuElement {
    ENGINE_TYPE(MenuInput)
public:
    std::string label;
    Engine::TextAnchor anchor = Engine::TextAnchor::MiddleLeft;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;
    Vask_InputType inputType = Vask_InputType::AlphaNumeric;
    int characterLimit = 10;
    bool allowSpaces = false;
    bool requireSelection = false;
    bool isSelected = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override;
    void OnMenuTurnOff(Menu* menu) override { Deselect(); }
    /// Adds typed characters (UTF-8) that the box's type, length and space rules allow.
    void CheckForInput(const std::string& typed);
    /// Removes the last character.
    void Backspace();
    /// Replaces the text as far as the rules allow (touch keyboards).
    void SetText(const std::string& text);
    void Deselect();
    const std::string& GetContents() const { return label; }
};

} // namespace Vask
