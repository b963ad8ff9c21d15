/*
 * Runs the four option controls, which mostly follow one cycle. Initialise reads the current value
 * from the options, reading aids or a global variable; ProcessClick changes it, writes it back to
 * the same place, runs the attached action list and ends with the base class's click handling. The
 * slider sends clicks and linked UI changes alike through SetValue, which limits the value before
 * Apply stores it. The text box differs: a click marks it as the selected box in PlayerMenus, and
 * typed text then passes through CheckForInput.
 */
#include "framework/menus/MenuControls.h"

#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/render/Texture.h"
#include "engine/ui/Slider.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/accessibility/SelfVoicing.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/audio/SoundType.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"
#include "framework/variables/GVar.h"
#include "framework/variables/GlobalVariables.h"

#include <algorithm>
#include <cmath>

namespace Vask {

namespace {
// Called after the new value has been stored, so the list's actions already see it. A control
// without a list is normal and does nothing here.
void RunAfter(const std::shared_ptr<ActionListAsset>& list)
{
    if (list)
        list->Interact();
}
} // namespace

// ---- Slider ----

void MenuSlider::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("amount", amount);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("label", label);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("anchor", anchor);
    v.Field("sliderTexture", sliderTexture);
    v.Field("sliderDisplayType", sliderDisplayType);
    v.Field("sliderType", sliderType);
    v.Field("blockSize", blockSize);
    v.Field("useFullWidth", useFullWidth);
    v.Field("varID", varID);
    v.Field("numberOfSteps", numberOfSteps);
    v.Field("actionListOnChange", actionListOnChange);
}

// Repairs the data as well as warning. With minimum 10, maximum 2 and amount 12, the range becomes
// 2 to 10 and the amount 10. The swap must come before the clamp, because std::clamp needs its
// lower bound not to exceed its upper one.
void MenuSlider::CheckData(const Menu& menu)
{
    if (minValue > maxValue) {
        VaskDebug::LogWarning("Menu '" + menu.title + "', slider '" + title + "': its minimum is above its maximum; the two are swapped.");
        std::swap(minValue, maxValue);
        amount = std::clamp(amount, minValue, maxValue);
    } else if (minValue == maxValue)
        VaskDebug::LogWarning("Menu '" + menu.title + "', slider '" + title + "': its minimum equals its maximum, so it cannot change.");
}

void MenuSlider::Initialise(Menu* menu)
{
    // ProcessContinuousClick passes owner to ProcessClick, which ignores a null menu, so dragging
    // works only once Initialise or LoadNativeUI has set it.
    owner = menu;
    switch (sliderType) {
    case Vask_SliderType::Speech: amount = Options::GetSpeechVolume(); break;
    case Vask_SliderType::Music: amount = Options::GetMusicVolume(); break;
    case Vask_SliderType::SFX: amount = Options::GetSFXVolume(); break;
    case Vask_SliderType::FloatVariable:
        if (GVar* var = GlobalVariables::GetVariable(varID))
            amount = var->FloatValue();
        break;
    // The value is in percent, so the slider's range must be too; with the default range of 0 to
    // 1, a size of 100 would be clamped to 1.
    case Vask_SliderType::TextSize: amount = static_cast<float>(ReadingAids::TextSize()); break;
    case Vask_SliderType::MinLineTime: amount = ReadingAids::MinLineTime(); break;
    case Vask_SliderType::CustomScript: break;
    }
    // std::clamp is undefined for a reversed range, so such a range leaves the amount as read. The
    // clamped amount is not written back to the setting; that happens only through SetValue.
    if (minValue <= maxValue)
        amount = std::clamp(amount, minValue, maxValue);
    visualAmount = amount;
    if (auto* slider = linkedSlot.GetObject() ? linkedSlot.GetObject()->GetComponent<Engine::UI::Slider>() : nullptr) {
        slider->minValue = minValue;
        slider->maxValue = maxValue;
        // Set without notifying, as otherwise showing the stored value would count as a change by
        // the player and could run actionListOnChange. The limits go first so that the value is
        // set within the right range.
        slider->SetValueWithoutNotify(amount);
    }
}

void MenuSlider::LoadNativeUI(Menu* menu, Engine::Object* canvas)
{
    MenuElement::LoadNativeUI(menu, canvas);
    owner = menu;
    // Moves of the linked UI slider enter here and get the same clamping and stepping as clicks.
    // The listener holds a bare pointer to this element, so the element has to live as long as the
    // listener can fire.
    if (auto* slider = linkedSlot.GetObject() ? linkedSlot.GetObject()->GetComponent<Engine::UI::Slider>() : nullptr)
        slider->onValueChanged.AddListener([this](float value) { SetValue(value); });
}

// The single way in for player changes: clamp, snap, compare, store, apply, then run the list.
void MenuSlider::SetValue(float value)
{
    if (minValue >= maxValue)
        return; // an empty range cannot change
    value = std::clamp(value, minValue, maxValue);
    if (numberOfSteps > 1) {
        // numberOfSteps counts the stopping places with both ends included, hence the minus one. A
        // range of 0 to 1 with 5 steps has a step of 0.25, so 0.6 lies 2.4 steps along, rounds to
        // 2 and becomes 0.5.
        float step = (maxValue - minValue) / static_cast<float>(numberOfSteps - 1);
        value = minValue + std::round((value - minValue) / step) * step;
    }
    // A drag calls this repeatedly; without this test the action list would run again while the
    // pointer rests or moves within one step.
    if (value == amount)
        return;
    amount = value;
    visualAmount = value;
    Apply();
    RunAfter(actionListOnChange);
}

// Mirrors the switch in Initialise: a new slider type needs a case in both, or it will show one
// value and set another. CustomScript stores nothing and leaves the effect to the action list.
void MenuSlider::Apply()
{
    switch (sliderType) {
    case Vask_SliderType::Speech: Options::SetVolume(SoundType::Speech, amount); break;
    case Vask_SliderType::Music: Options::SetVolume(SoundType::Music, amount); break;
    case Vask_SliderType::SFX: Options::SetVolume(SoundType::SFX, amount); break;
    case Vask_SliderType::FloatVariable:
        if (GVar* var = GlobalVariables::GetVariable(varID))
            var->SetFloatValue(amount);
        break;
    // Text size is a whole number, so the amount is rounded, not cut: 112.6 gives 113.
    case Vask_SliderType::TextSize: ReadingAids::SetTextSize(static_cast<int>(std::lround(amount))); break;
    case Vask_SliderType::MinLineTime: ReadingAids::SetMinLineTime(amount); break;
    case Vask_SliderType::CustomScript: break;
    }
}

void MenuSlider::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    PlayerInput* input = KickStarter::playerInput();
    // Menus drawn by a native UI change their value through the listener from LoadNativeUI, so the
    // pointer is not measured for them.
    if (input && !menu->IsNativeUI()) {
        Engine::Rect menuRect = menu->GetRect();
        Engine::Rect r = GetSlotRectRelative(0);
        // Brings the pointer into the menu's own coordinates, the ones the slot rectangle uses. If
        // that gives 70 for a slot starting at 20 and 200 wide, the fraction is 0.25. Positions
        // beyond either end clamp to that end, and a slot with no width gives 0.
        float guiX = input->GetMousePosition().x - menuRect.x - menu->panOffset.x - menu->dragOffset.x;
        float fraction = r.width > 0 ? std::clamp((guiX - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
        SetValue(minValue + fraction * (maxValue - minValue));
    }
    MenuElement::ProcessClick(menu, slot, mouseState);
}

void MenuSlider::Display(int slot, float zoom, bool isActive)
{
    Engine::Rect r = GetSlotRectRelative(slot);
    r = Engine::Rect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom);
    // An empty range draws as 0 instead of dividing by zero.
    float fraction = maxValue > minValue ? (visualAmount - minValue) / (maxValue - minValue) : 0.0f;
    if (backgroundTexture)
        Engine::Gui::DrawTexture(r, backgroundTexture.get());
    // A fill bar grows from the left edge. A block travels only the width it does not cover, so it
    // stays inside: at width 200 and blockSize 0.1 the 20-wide block starts at 90 for half and at
    // 180 for full.
    Engine::Rect bar = sliderDisplayType == SliderDisplayType::FillBar
                           ? Engine::Rect(r.x, r.y, r.width * fraction, r.height)
                           : Engine::Rect(r.x + (r.width * (1.0f - blockSize)) * fraction, r.y, r.width * blockSize, r.height);
    if (sliderTexture)
        Engine::Gui::DrawTexture(bar, sliderTexture.get());
    else
        Engine::Gui::DrawRect(bar, fontColor);
    std::string text = GetLabel(slot, Options::GetLanguage());
    if (!text.empty()) {
        Engine::GuiStyle style = LabelStyle(isActive && hoverSlot == slot);
        ApplyText(style, anchor, textEffects, outlineSize);
        Engine::Gui::Label(r, text, style);
    }
}

// ---- Toggle ----

void MenuToggle::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("toggleType", toggleType);
    v.Field("actionListOnClick", actionListOnClick);
    v.Field("label", label);
    v.Field("isOn", isOn);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("anchor", anchor);
    v.Field("varID", varID);
    v.Field("appendState", appendState);
    v.Field("onTexture", onTexture);
    v.Field("offTexture", offTexture);
    v.Field("onText", onText);
    v.Field("onTextLineID", onTextLineID);
    v.Field("offText", offText);
    v.Field("offTextLineID", offTextLineID);
}

// A CustomScript toggle, or one whose variable is not found, keeps the isOn it was given in the
// data.
void MenuToggle::Initialise(Menu*)
{
    if (toggleType == Vask_ToggleType::Subtitles)
        isOn = Options::AreSubtitlesOn();
    else if (toggleType == Vask_ToggleType::SelfVoicing)
        isOn = SelfVoicing::IsOn();
    else if (toggleType == Vask_ToggleType::AlwaysShowSubtitles)
        isOn = ReadingAids::AlwaysShowSubtitles();
    else if (toggleType == Vask_ToggleType::Variable)
        if (GVar* var = GlobalVariables::GetVariable(varID))
            isOn = var->BooleanValue();
}

void MenuToggle::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    // Flipped before anything else, because the setting, the action list and the label all use the
    // new state.
    isOn = !isOn;
    if (toggleType == Vask_ToggleType::Subtitles) {
        Options::SetSubtitles(isOn);
    } else if (toggleType == Vask_ToggleType::SelfVoicing) {
        SelfVoicing::SetOn(isOn);
    } else if (toggleType == Vask_ToggleType::AlwaysShowSubtitles) {
        ReadingAids::SetAlwaysShowSubtitles(isOn);
    } else if (toggleType == Vask_ToggleType::Variable) {
        if (GVar* var = GlobalVariables::GetVariable(varID))
            var->SetValue(isOn ? 1 : 0);
    }
    RunAfter(actionListOnClick);
    MenuElement::ProcessClick(menu, slot, mouseState);
}

// Builds text such as "Subtitles: On". The label and the state word are translated separately; the
// word stays as written for language 0, without a line ID, or when there is no RuntimeLanguages.
std::string MenuToggle::GetLabel(int, int languageNumber) const
{
    std::string text = TranslateLabel(label, languageNumber);
    if (!appendState)
        return text;
    std::string state = isOn ? onText : offText;
    int stateLine = isOn ? onTextLineID : offTextLineID;
    if (languageNumber > 0 && stateLine >= 0)
        if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
            state = languages->GetTranslation(state, stateLine, languageNumber);
    return text + ": " + state;
}

void MenuToggle::PreDisplay(int slot, int languageNumber, bool)
{
    if (UISlot* ui = GetUISlot(0)) {
        ui->SetText(GetLabel(slot, languageNumber));
        // A toggle without pictures leaves the UI control's own image alone.
        if (onTexture || offTexture)
            ui->SetImage(isOn ? onTexture : offTexture);
    }
}

void MenuToggle::Display(int slot, float zoom, bool isActive)
{
    Engine::Rect r = GetSlotRectRelative(slot);
    r = Engine::Rect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom);
    // The picture fills a square at the left end, as wide as the row is high. It is drawn before
    // the base element, so the text comes out on top.
    if (const auto& picture = isOn ? onTexture : offTexture)
        Engine::Gui::DrawTexture(Engine::Rect(r.x, r.y, r.height, r.height), picture.get(), Engine::ScaleMode::ScaleToFit);
    MenuElement::Display(slot, zoom, isActive);
}

// ---- Cycle ----

void MenuCycle::VisitFields(Engine::FieldVisitor& v)
{
    MenuElement::VisitFields(v);
    v.Field("actionListOnClick", actionListOnClick);
    v.Field("label", label);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("anchor", anchor);
    v.Field("selected", selected);
    v.Field("optionsArray", optionsArray);
    v.Field("cycleType", cycleType);
    v.Field("varID", varID);
    v.Field("cycleUIBasis", cycleUIBasis);
}

// A Language cycle falls back on optionsArray when there is no RuntimeLanguages. ProcessClick and
// GetLabel both ask here, so they step through and show the same list.
std::vector<std::string> MenuCycle::Choices() const
{
    if (cycleType == Vask_CycleType::Language)
        if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
            return languages->Languages();
    return optionsArray;
}

// The stored index is taken unchecked, since the list may have a different length; GetLabel and
// ProcessClick each cope with a value outside it.
void MenuCycle::Initialise(Menu*)
{
    if (cycleType == Vask_CycleType::Language)
        selected = Options::GetLanguage();
    else if (cycleType == Vask_CycleType::Variable)
        if (GVar* var = GlobalVariables::GetVariable(varID))
            selected = var->IntegerValue();
}

void MenuCycle::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    std::vector<std::string> choices = Choices();
    // Returns before the modulo below, which would otherwise divide by zero. Neither the action
    // list nor the base click handling runs.
    if (choices.empty()) {
        VaskDebug::LogWarning("Menu '" + menu->title + "', cycle '" + title + "' has no choices to step through.");
        return;
    }
    // Wraps after the last choice: of three, index 2 goes to 0. A negative index counts as 0 and
    // so moves to 1, and one that is too large, such as 7, lands back in range at 2.
    selected = (std::max(selected, 0) + 1) % static_cast<int>(choices.size());
    if (cycleType == Vask_CycleType::Language)
        Options::SetLanguage(selected);
    else if (cycleType == Vask_CycleType::Variable)
        if (GVar* var = GlobalVariables::GetVariable(varID))
            var->SetValue(selected);
    RunAfter(actionListOnClick);
    MenuElement::ProcessClick(menu, slot, mouseState);
}

std::string MenuCycle::GetLabel(int, int languageNumber) const
{
    std::vector<std::string> choices = Choices();
    // An index outside the list shows an empty choice instead of reading past the end.
    std::string choice = selected >= 0 && selected < static_cast<int>(choices.size()) ? choices[static_cast<size_t>(selected)] : std::string();
    std::string text = TranslateLabel(label, languageNumber);
    return text.empty() ? choice : text + ": " + choice;
}

void MenuCycle::PreDisplay(int slot, int languageNumber, bool)
{
    // Kept in cycleText as well, so the text is up to date even without a linked UI slot.
    cycleText = GetLabel(slot, languageNumber);
    if (UISlot* ui = GetUISlot(0))
        ui->SetText(cycleText);
}

// ---- Input box ----

void MenuInput::VisitFields(Engine::FieldVisitor& v)
{
    // isSelected is not visited: being selected belongs to the running menu, not to its data.
    MenuElement::VisitFields(v);
    v.Field("label", label);
    v.Field("anchor", anchor);
    v.Field("textEffects", textEffects);
    v.Field("outlineSize", outlineSize);
    v.Field("inputType", inputType);
    v.Field("characterLimit", characterLimit);
    v.Field("allowSpaces", allowSpaces);
    v.Field("requireSelection", requireSelection);
}

void MenuInput::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    if (!menu || !menu->IsClickable())
        return;
    isSelected = true;
    // PlayerMenus holds one selected box at a time, so this replaces any earlier one there.
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->selectedInputBox = this;
    MenuElement::ProcessClick(menu, slot, mouseState);
}

// The bar is a cursor for display only. It never enters label, so GetContents returns the plain
// text.
std::string MenuInput::GetLabel(int, int) const { return isSelected ? label + "|" : label; }

void MenuInput::CheckForInput(const std::string& typed)
{
    for (char32_t c : Engine::Text::Decode(typed)) {
        // Tested again for each character, so a long paste is cut at the limit: with 8 letters and
        // a limit of 10, "xyz" adds x and y. A limit of 0 or less means no limit.
        if (characterLimit > 0 && static_cast<int>(Engine::Text::Length(label)) >= characterLimit)
            return;
        bool ok;
        // Spaces are settled before the type is looked at, so allowSpaces also lets them into a
        // numbers-only box. Control characters such as tab and Enter are refused for every type.
        if (c == U' ')
            ok = allowSpaces;
        else if (c < 0x20 || c == 0x7f)
            ok = false;
        else if (inputType == Vask_InputType::NumbericOnly)
            ok = c >= U'0' && c <= U'9';
        else if (inputType == Vask_InputType::AlphaNumeric)
            ok = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || c >= 0x80;
        else
            ok = true;
        if (ok)
            Engine::Text::AppendCodePoint(label, c);
    }
}

void MenuInput::Backspace()
{
    // The count guards the subtraction: n is unsigned, so taking 1 from an empty text's 0 would
    // wrap to a huge length.
    size_t n = Engine::Text::Length(label);
    if (n > 0)
        label = Engine::Text::Substring(label, 0, n - 1);
}

// The argument must not be the reference that GetContents returns, because label is emptied before
// the text is read.
void MenuInput::SetText(const std::string& text)
{
    // A touch keyboard's text obeys the same rules as typed keys.
    label.clear();
    CheckForInput(text);
}

void MenuInput::Deselect()
{
    isSelected = false;
    // The shared pointer is cleared only if it is this box. Each box in a closing menu is
    // deselected, and that must not drop a selection held by another.
    if (PlayerMenus* menus = KickStarter::playerMenus())
        if (menus->selectedInputBox == this)
            menus->selectedInputBox = nullptr;
}

} // namespace Vask
