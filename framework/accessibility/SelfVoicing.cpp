#include "framework/accessibility/SelfVoicing.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/speech/SpeechSynthesizer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/accessibility/ReadingAids.h"
#include "framework/audio/Sound.h"
#include "framework/core/KickStarter.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuElement.h"
#include "framework/menus/PlayerMenus.h"
#include "framework/save/Options.h"

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace Vask {

namespace {

struct VoicingState {
    /// What was pointed at or selected last frame ("" for nothing), so only a change is read.
    std::string focusKey;
    std::string focusText;
    /// Lines already read or given up on, so each is read once.
    std::vector<std::weak_ptr<Speech>> readLines;
    Engine::Ref<Engine::AudioSource> output;
    bool wasOn = false;
};

VoicingState& State()
{
    static VoicingState state;
    return state;
}

bool WasRead(const std::shared_ptr<Speech>& line)
{
    for (const std::weak_ptr<Speech>& w : State().readLines)
        if (w.lock() == line)
            return true;
    return false;
}

void MarkRead(const std::shared_ptr<Speech>& line)
{
    auto& lines = State().readLines;
    std::erase_if(lines, [](const std::weak_ptr<Speech>& w) { return w.expired(); });
    lines.push_back(line);
}

std::string ItemLabel(const InvItem& item, int language)
{
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    return languages && language > 0 ? languages->GetTranslation(item.GetLabel(), item.lineID, language) : item.GetLabel();
}

/// What the player points at or has selected now, as a key that names it and the text to read.
struct Focus {
    std::string key;
    std::string text;
    /// A slider still held: a new value is read once it is let go.
    bool settling = false;
};

/// Where a finger touches or the mouse button is held this frame.
std::optional<Engine::Vec2> PointerDown()
{
    if (Engine::Input::TouchCount() > 0)
        return Engine::Input::GetTouch(0).position;
    if (Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButtonUp(0))
        return Engine::Input::MousePosition();
    return std::nullopt;
}

/// The pointer is down this frame and not being let go.
bool PointerHeld()
{
    if (Engine::Input::TouchCount() > 0) {
        const Engine::TouchPhase phase = Engine::Input::GetTouch(0).phase;
        return phase != Engine::TouchPhase::Ended && phase != Engine::TouchPhase::Canceled;
    }
    return Engine::Input::GetMouseButton(0) && !Engine::Input::GetMouseButtonUp(0);
}

/// An element's label, and for a slider its value after it: a 0..1 range as a percentage, another as its number.
std::string ElementText(const MenuElement& element, int slot, int language)
{
    std::string label = element.GetLabel(slot, language);
    const auto* slider = dynamic_cast<const MenuSlider*>(&element);
    if (!slider)
        return label;
    const std::string value = slider->minValue >= 0 && slider->maxValue <= 1
                                  ? std::to_string(static_cast<int>(std::lround(slider->amount * 100))) + "%"
                                  : Engine::Text::FormatFloat(slider->amount);
    return label.empty() ? value : label + " " + value;
}

/// The label (and value) of a framework element linked to that control, else the texts the control shows.
std::string ControlLabel(PlayerMenus& menus, Engine::Object& control, int language, bool& isSlider)
{
    isSlider = false;
    for (Menu* m : menus.GetMenus(true)) {
        if (!m || !m->IsNativeUI() || !m->IsEnabled())
            continue;
        for (auto& e : m->elements)
            for (int slot = 0; e && slot < e->GetNumSlots(); ++slot)
                if (UISlot* ui = e->GetUISlot(slot); ui && ui->GetObject() == &control) {
                    isSlider = dynamic_cast<const MenuSlider*>(e.get()) != nullptr;
                    std::string text = ElementText(*e, slot, language);
                    if (!text.empty())
                        return text;
                }
    }
    std::string shown;
    for (Engine::UI::Text* text : control.GetComponentsInChildren<Engine::UI::Text>())
        if (text && !text->text.empty())
            shown += (shown.empty() ? "" : " ") + text->text;
    return shown;
}

/// The engine-UI control (button, toggle, slider) under a screen point, topmost first.
Focus UIControlUnder(PlayerMenus& menus, const Engine::Vec2& point, int language)
{
    Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
    if (!events)
        return {};
    for (const Engine::UI::RaycastResult& hit : events->RaycastAll(point)) {
        auto* selectable = hit.object ? hit.object->GetComponentInParent<Engine::UI::Selectable>() : nullptr;
        if (!selectable)
            continue;
        Engine::Object& control = selectable->GetObject();
        bool isSlider = false;
        std::string text = ControlLabel(menus, control, language, isSlider);
        return {"ui:" + std::to_string(control.GetInstanceID()), std::move(text), isSlider && PointerHeld()};
    }
    return {};
}

Focus CurrentFocus(int language)
{
    // A menu element under the finger comes first: menus are drawn over the scene.
    if (PlayerMenus* menus = KickStarter::playerMenus()) {
        // An engine-UI element whose text lives only in its control is read from the control below.
        if (MenuElement* e = menus->mouseOverElement) {
            std::string text = ElementText(*e, menus->mouseOverElementSlot, language);
            if (!text.empty())
                return {"menu:" + menus->elementIdentifier, text, dynamic_cast<const MenuSlider*>(e) && PointerHeld()};
        }
        if (std::optional<Engine::Vec2> at = PointerDown()) {
            Focus ui = UIControlUnder(*menus, *at, language);
            if (!ui.key.empty())
                return ui;
        }
    }
    if (RuntimeInventory* inventory = KickStarter::runtimeInventory()) {
        if (inventory->hoverItem)
            return {"item:" + std::to_string(inventory->hoverItem->id), ItemLabel(*inventory->hoverItem, language)};
        if (InvItem* selected = inventory->SelectedItem())
            return {"selected:" + std::to_string(selected->id), ItemLabel(*selected, language)};
    }
    if (PlayerInteraction* interaction = KickStarter::playerInteraction()) {
        const std::string label = interaction->GetLabel(language);
        if (!label.empty())
            return {"hotspot:" + label, label};
    }
    // Keyboard and controller players: the element their menu has selected.
    if (PlayerMenus* menus = KickStarter::playerMenus()) {
        for (auto it = menus->menus.rbegin(); it != menus->menus.rend(); ++it) {
            Menu* m = it->get();
            if (m && m->IsEnabled() && !m->IsFading() && m->selected_element)
                return {"selected-element:" + m->idString + ":" + m->selected_element->title + ":" + std::to_string(m->selected_slot),
                        ElementText(*m->selected_element, m->selected_slot, language)};
        }
    }
    return {};
}

} // namespace

bool SelfVoicing::IsOn()
{
    return Options::optionsData && Options::optionsData->selfVoicing;
}

void SelfVoicing::SetOn(bool on)
{
    if (!ReadingAids::Store([&](OptionsData& o) { o.selfVoicing = on; }))
        return;
    if (!on)
        Stop();
}

std::string SelfVoicing::CurrentVoice()
{
    const int language = Options::GetLanguage();
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    if (languages && language >= 0 && static_cast<size_t>(language) < languages->Languages().size())
        return Engine::SpeechSynthesizer::VoiceCode(languages->Languages()[language]);
    return language == 1 ? "ko" : "en";
}

Engine::AudioSource* SelfVoicing::Output()
{
    VoicingState& state = State();
    if (Engine::AudioSource* existing = state.output.Get())
        return existing;
    Engine::World* world = Engine::World::Current();
    if (!world)
        return nullptr;
    // A speech sound of its own, so the speech volume and mixer group apply, and menus are heard while paused.
    Sound* sound = Sound::CreateVoiceOutput(*world, "SelfVoice");
    sound->playWhilePaused = true;
    sound->SetMaxVolume();
    Engine::AudioSource* source = sound->audioSource.Get();
    state.output = source;
    return source;
}

void SelfVoicing::Speak(const std::string& text)
{
    if (!IsOn() || text.empty())
        return;
    if (Dialog* dialog = KickStarter::dialog(); dialog && dialog->AudioIsPlaying())
        return;
    Engine::World* world = Engine::World::Current();
    Engine::AudioSource* output = Output();
    if (!world || !output)
        return;
    Engine::SpeechSynthesizer::Of(*world).Speak(*output, CurrentVoice(), text);
}

void SelfVoicing::Stop()
{
    Engine::World* world = Engine::World::Current();
    if (Engine::AudioSource* output = State().output.Get(); world && output)
        Engine::SpeechSynthesizer::Of(*world).Stop(*output);
}

void SelfVoicing::Update()
{
    VoicingState& state = State();
    const bool on = IsOn();
    if (!on) {
        if (state.wasOn)
            Stop();
        state.wasOn = false;
        state.focusKey.clear();
        state.focusText.clear();
        return;
    }
    state.wasOn = true;
    const int language = Options::GetLanguage();
    Dialog* dialog = KickStarter::dialog();
    const bool voicePlays = dialog && dialog->AudioIsPlaying();
    if (voicePlays)
        Stop();

    // Pointing and selecting: read a change at once, unless a voice clip plays (then it is stale by the end).
    // A focused control whose label changes (a toggle now "On") is read again; a slider being dragged is read
    // when it is let go, not at every value it passes.
    Focus focus = CurrentFocus(language);
    const bool dragging = focus.settling && focus.key == state.focusKey;
    if (!dragging && (focus.key != state.focusKey || focus.text != state.focusText)) {
        state.focusKey = focus.key;
        state.focusText = focus.text;
        if (!voicePlays)
            Speak(focus.text);
    }

    // Unvoiced lines, newest first; they wait while a voice clip plays.
    if (!dialog || voicePlays)
        return;
    // Several lines that start together: the newest is read, the others are passed over.
    bool readOne = false;
    for (auto it = dialog->speechList.rbegin(); it != dialog->speechList.rend(); ++it) {
        const std::shared_ptr<Speech>& line = *it;
        if (!line || !line->isAlive || WasRead(line))
            continue;
        MarkRead(line);
        if (!line->hasAudio && !readOne) {
            Speak(line->FullText());
            readOne = true;
        }
    }
}

void SelfVoicing::Reset()
{
    State() = VoicingState{};
}

} // namespace Vask
