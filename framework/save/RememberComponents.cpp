/*
 * Copies the live state of a hotspot, its colliders or its sprite renderer into a record text, and
 * applies such a text back to the object. Saving fills a fresh record and serialises it. Loading
 * parses the text, leaves the object alone if no record results, and otherwise switches it through
 * ApplyOnOff, which Awake also uses for the start state. loadedData links the two paths: a
 * successful load sets it and Awake checks it. Button flags are matched by position, so reordering
 * a hotspot's buttons changes which one a saved flag reaches.
 */
#include "framework/save/RememberComponents.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsTypes2D.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/interaction/Hotspot.h"
#include "framework/save/RememberData.h"

namespace Vask {

// ---- start state ----

void RememberWithStartState::Awake()
{
    if (!loadedData)
        ApplyOnOff(startState == Vask_OnOff::On, true);
}

void RememberWithStartState::VisitFields(Engine::FieldVisitor& v)
{
    Remember::VisitFields(v);
    v.Field("startState", startState);
}

// ---- hotspot ----

namespace {

// Fallback for an object without a hotspot: only its layer changes. With no settings manager, two
// fixed layer names replace the configured ones.
void SetHotspotLayer(Engine::Object& object, bool isOn)
{
    SettingsManager* settings = KickStarter::settingsManager();
    std::string name = settings ? (isOn ? settings->hotspotLayer : settings->deactivatedLayer)
                                : std::string(isOn ? "Default" : "Ignore Raycast");
    int layer = Engine::LayerMask::NameToLayer(name);
    if (layer >= 0)
        object.layer = layer;
}

// One "1"/"0" per record, joined by ",".
template <class IsOne>
std::string FlagList(const std::vector<Button>& buttons, IsOne isOne)
{
    // Buttons that test true, false, true give "1,0,1"; an empty list gives an empty text.
    std::string out;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0)
            out += ",";
        out += isOne(buttons[i]) ? "1" : "0";
    }
    return out;
}

// Hands each readable flag to the record at its position; other entries are skipped.
template <class Apply>
void ApplyFlagList(std::vector<Button>& buttons, std::string_view flags, Apply apply)
{
    size_t index = 0, start = 0;
    // start may equal the size: a text ending in a comma has one last empty entry there, and
    // substr accepts that position. Flags beyond the last button are ignored.
    while (start <= flags.size() && index < buttons.size()) {
        const size_t comma = flags.find(',', start);
        const std::string_view flag = flags.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (flag == "0" || flag == "1")
            apply(buttons[index], flag == "1");
        // Counts skipped entries too, so later flags stay with their own buttons: in "1,,0" the
        // "0" still reaches the third button.
        ++index;
        // Needed before the step below: npos + 1 wraps to 0, which would read the text again from
        // its beginning for the remaining buttons.
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
}

std::string EnabledFlags(const std::vector<Button>& buttons)
{
    return FlagList(buttons, [](const Button& b) { return !b.isDisabled; });
}

void ApplyEnabledFlags(std::vector<Button>& buttons, std::string_view flags)
{
    ApplyFlagList(buttons, flags, [](Button& b, bool on) { b.isDisabled = !on; });
}

// The three groups of a "look|use|inv" text.
struct FlagGroups {
    // Views into the caller's text, which must outlive this struct.
    std::string_view look, use, inv;
    explicit FlagGroups(std::string_view all)
    {
        // For "1|1,0|0" the bars are at 1 and 5, so look is "1", use is the 3 characters from 2,
        // "1,0", and inv is "0". A text without bars goes wholly into look and leaves the other
        // two empty.
        const size_t first = all.find('|');
        const size_t second = first == std::string_view::npos ? std::string_view::npos : all.find('|', first + 1);
        look = all.substr(0, first);
        if (first != std::string_view::npos)
            use = all.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
        if (second != std::string_view::npos)
            inv = all.substr(second + 1);
    }
};

} // namespace

std::string RememberHotspot::SaveButtonStates(const Hotspot& hotspot)
{
    // Look, use and inventory groups, always joined by two "|".
    SettingsManager* settings = KickStarter::settingsManager();
    std::string look;
    // Under another interaction method look stays empty, which LoadButtonStates takes as "leave
    // the look button alone". A group that is not provided is left empty below for the same
    // effect.
    if (!settings || settings->interactionMethod == Vask_InteractionMethod::ContextSensitive)
        look = hotspot.provideLookInteraction && !hotspot.lookButton.isDisabled ? "1" : "0";
    const std::string use = hotspot.provideUseInteraction ? EnabledFlags(hotspot.useButtons) : "";
    const std::string inv = hotspot.provideInvInteraction ? EnabledFlags(hotspot.invButtons) : "";
    return look + "|" + use + "|" + inv;
}

void RememberHotspot::LoadButtonStates(Hotspot& hotspot, const std::string& states)
{
    const FlagGroups groups(states);
    if (groups.look == "0" || groups.look == "1")
        hotspot.lookButton.isDisabled = groups.look == "0";
    ApplyEnabledFlags(hotspot.useButtons, groups.use);
    ApplyEnabledFlags(hotspot.invButtons, groups.inv);
}

std::string RememberHotspot::SaveUsedStates(const Hotspot& hotspot)
{
    auto run = [](const Button& b) { return b.hasRun; };
    // Lists both groups whatever the provide flags say, unlike SaveButtonStates: loading clears
    // all marks first, so an omitted group would come back as not run.
    return std::string(hotspot.lookButton.hasRun ? "1" : "0") + "|" + FlagList(hotspot.useButtons, run) + "|" +
           FlagList(hotspot.invButtons, run);
}

void RememberHotspot::LoadUsedStates(Hotspot& hotspot, const std::string& states)
{
    // The record says exactly what has run: a record without the text (an older save) means nothing has.
    hotspot.lookButton.hasRun = false;
    for (std::vector<Button>* buttons : {&hotspot.useButtons, &hotspot.invButtons})
        for (Button& b : *buttons)
            b.hasRun = false;
    // With the marks cleared, a record shorter than the button list leaves the extra buttons as
    // not run: "1|1|" on a hotspot with two use buttons marks look and the first of them.
    const FlagGroups groups(states);
    hotspot.lookButton.hasRun = groups.look == "1";
    auto apply = [](Button& b, bool run) { b.hasRun = run; };
    ApplyFlagList(hotspot.useButtons, groups.use, apply);
    ApplyFlagList(hotspot.invButtons, groups.inv, apply);
}

std::string RememberHotspot::SaveData()
{
    HotspotData data = NewRecord<HotspotData>();
    if (Hotspot* hotspot = GetObject().GetComponent<Hotspot>()) {
        data.isOn = hotspot->isOn;
        data.hotspotName = hotspot->hotspotName;
        data.displayLineID = hotspot->displayLineID;
        data.buttonStates = SaveButtonStates(*hotspot);
        data.usedStates = SaveUsedStates(*hotspot);
    } else {
        // Three empty groups, the form LoadButtonStates reads as no change.
        data.buttonStates = "||";
    }
    return Serializer::SaveScriptData(data);
}

void RememberHotspot::LoadData(const std::string& stringData)
{
    std::optional<HotspotData> data = LoadRecord<HotspotData>(stringData);
    if (!data)
        return;
    ApplyOnOff(data->isOn, false);
    if (Hotspot* hotspot = GetObject().GetComponent<Hotspot>()) {
        LoadButtonStates(*hotspot, data->buttonStates);
        LoadUsedStates(*hotspot, data->usedStates);
        // An empty name keeps the present one, and the stored line ID is then not applied either.
        if (!data->hotspotName.empty())
            hotspot->SetName(data->hotspotName, data->displayLineID);
        hotspot->iconAlpha = 0.0f;
    }
    // Reached only with a valid record; after a failed parse the flag keeps its value, so a later
    // Awake can still apply the start state.
    loadedData = true;
}

void RememberHotspot::ApplyOnOff(bool isOn, bool fromStartState)
{
    Hotspot* hotspot = GetObject().GetComponent<Hotspot>();
    if (!hotspot) {
        SetHotspotLayer(GetObject(), isOn);
        return;
    }
    // Through the hotspot, so its events fire and a switched-off hotspot leaves the player's detector.
    if (isOn)
        hotspot->TurnOn(false);
    else
        hotspot->TurnOff(false);
}

// ---- colliders and triggers ----

namespace {

bool ColliderOn(Engine::Object& object)
{
    // One collider answers for the object when saving, while SetColliderOn writes to all of them.
    // No collider counts as off.
    Engine::Collider2D* collider = object.GetComponent<Engine::Collider2D>();
    return collider && collider->IsEnabled();
}

void SetColliderOn(Engine::Object& object, bool isOn)
{
    for (Engine::Collider2D* collider : object.GetComponents<Engine::Collider2D>())
        collider->SetEnabled(isOn);
}

} // namespace

std::string RememberCollider::SaveData()
{
    ColliderData data = NewRecord<ColliderData>();
    data.isOn = ColliderOn(GetObject());
    return Serializer::SaveScriptData(data);
}

void RememberCollider::LoadData(const std::string& stringData)
{
    if (std::optional<ColliderData> data = LoadRecord<ColliderData>(stringData)) {
        ApplyOnOff(data->isOn, false);
        loadedData = true;
    }
}

void RememberCollider::ApplyOnOff(bool isOn, bool)
{
    SetColliderOn(GetObject(), isOn);
}

// Same steps as RememberCollider with its own record type. Both use the two helpers above, so a
// change there affects colliders and triggers alike.
std::string RememberTrigger::SaveData()
{
    TriggerData data = NewRecord<TriggerData>();
    data.isOn = ColliderOn(GetObject());
    return Serializer::SaveScriptData(data);
}

void RememberTrigger::LoadData(const std::string& stringData)
{
    if (std::optional<TriggerData> data = LoadRecord<TriggerData>(stringData)) {
        ApplyOnOff(data->isOn, false);
        loadedData = true;
    }
}

void RememberTrigger::ApplyOnOff(bool isOn, bool)
{
    SetColliderOn(GetObject(), isOn);
}

// ---- visibility ----

void RememberVisibility::VisitFields(Engine::FieldVisitor& v)
{
    RememberWithStartState::VisitFields(v);
    v.Field("affectChildren", affectChildren);
    v.Field("saveColour", saveColour);
}

std::string RememberVisibility::SaveData()
{
    VisibilityData data = NewRecord<VisibilityData>();
    Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>();
    if (!renderer)
        renderer = GetObject().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (renderer) {
        data.isOn = renderer->IsEnabled();
        // Without saveColour the four colour fields stay at zero; fadeAlpha below takes the alpha
        // either way.
        if (saveColour) {
            data.colourR = renderer->color.r;
            data.colourG = renderer->color.g;
            data.colourB = renderer->color.b;
            data.colourA = renderer->color.a;
        }
        data.fadeAlpha = renderer->color.a;
    }
    return Serializer::SaveScriptData(data);
}

void RememberVisibility::LoadData(const std::string& stringData)
{
    std::optional<VisibilityData> data = LoadRecord<VisibilityData>(stringData);
    if (!data)
        return;
    if (saveColour)
        if (Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>())
            renderer->color = Engine::Color{data->colourR, data->colourG, data->colourB, data->colourA};
    ApplyOnOff(data->isOn, false);
    loadedData = true;
}

void RememberVisibility::ApplyOnOff(bool isOn, bool)
{
    // The object's own renderer is preferred, and a child's is used only when it has none. With
    // two child sprites and no own renderer, one child is switched here; affectChildren is what
    // reaches both.
    if (Engine::SpriteRenderer* renderer = GetObject().GetComponent<Engine::SpriteRenderer>())
        renderer->SetEnabled(isOn);
    else if (Engine::SpriteRenderer* child = GetObject().GetComponentInChildren<Engine::SpriteRenderer>(true))
        child->SetEnabled(isOn);
    if (affectChildren)
        for (Engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
            r->SetEnabled(isOn);
}

} // namespace Vask
