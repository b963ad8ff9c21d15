/*
 * Links menu slots to the controls of an engine-UI canvas and holds the behaviour shared by the
 * element kinds. LoadNativeUI finds each control by its ConstantID and adds a click handler; a
 * click on it then runs ProcessClickUI and the virtual ProcessClick, which plays the sound and
 * raises the event. For own drawing, GetSlotRectRelative turns a slot number into a rectangle and
 * Display fills it, asking the virtual GetLabel and LabelStyle for what to show. A duplicated
 * element keeps its control IDs but not its links, so it needs its own LoadNativeUI call before
 * its controls respond.
 */
#include "framework/menus/MenuElement.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/VaskDebug.h"
#include "framework/input/PlayerInput.h"
#include "framework/languages/RuntimeLanguages.h"
#include "framework/menus/Menu.h"
#include "framework/save/ConstantID.h"
#include "framework/save/Options.h"
#include "framework/scenes/SceneSettings.h"

#include <algorithm>

namespace Vask {

// ---- UISlot ----

namespace {
Engine::Object* FindByConstantID(Engine::Object* root, int id)
{
    // ID 0 stands for "no control", so it is answered without a search.
    if (!root || id == 0)
        return nullptr;
    // If two objects carry the same ID, the first one in the returned order wins.
    for (ConstantID* c : root->GetComponentsInChildren<ConstantID>(true))
        if (c->constantID == id)
            return &c->GetObject();
    return nullptr;
}
} // namespace

// Overwrites every reference, so linking again leaves none pointing into an earlier canvas. When
// the control is not found they all become null, and GetObject then returns null too.
void UISlot::LinkUIElements(Engine::Object* canvas, bool linkUIGraphic)
{
    Engine::Object* control = FindByConstantID(canvas, uiButtonID);
    uiObject = Engine::Ref<Engine::Object>(control);
    uiButton = Engine::Ref<Engine::UI::Button>(control ? control->GetComponent<Engine::UI::Button>() : nullptr);
    uiText = Engine::Ref<Engine::UI::Text>(control ? control->GetComponentInChildren<Engine::UI::Text>(true) : nullptr);
    uiImage = Engine::Ref<Engine::UI::Image>(nullptr);
    uiRawImage = Engine::Ref<Engine::UI::RawImage>(nullptr);
    if (control && linkUIGraphic) {
        uiImage = Engine::Ref<Engine::UI::Image>(control->GetComponentInChildren<Engine::UI::Image>(true));
        uiRawImage = Engine::Ref<Engine::UI::RawImage>(control->GetComponentInChildren<Engine::UI::RawImage>(true));
    }
    // The text's colour takes precedence over the image's. With neither present, originalColour
    // keeps its earlier value, white by default.
    if (uiText)
        originalColour = uiText->color;
    else if (uiImage)
        originalColour = uiImage->color;
}

Engine::Object* UISlot::GetObject() const
{
    // A panel whose text sits in a child (a speech bubble) hides as a whole.
    if (Engine::Object* o = uiObject.Get())
        return o;
    if (auto* b = uiButton.Get())
        return &b->GetObject();
    if (auto* t = uiText.Get())
        return &t->GetObject();
    return nullptr;
}

void UISlot::SetText(const std::string& text)
{
    if (auto* t = uiText.Get())
        t->text = text;
}

// A raw image takes the texture as it is, while an image needs a sprite made from it. If the
// control has both, only the raw image changes.
void UISlot::SetImage(const std::shared_ptr<Engine::Texture>& texture)
{
    if (auto* raw = uiRawImage.Get()) {
        raw->texture = texture;
        return;
    }
    if (auto* image = uiImage.Get()) {
        // cacheTexture and sprite stay as they are here, so the same texture can return later
        // without a new sprite.
        if (!texture) {
            SetImageAsSprite(nullptr);
            return;
        }
        // A sprite is made only for a different texture or when none exists yet, so repeated calls
        // with the same texture reuse it.
        if (cacheTexture != texture || !sprite) {
            cacheTexture = texture;
            sprite = Engine::Sprite::Create(texture, Engine::Rect());
        }
        // The image keeps whatever sprite it showed before.
        if (!sprite) {
            VaskDebug::LogWarning("Cannot show texture " + texture->name + " in the UI image of slot " + std::to_string(uiButtonID) + ".");
            return;
        }
        image->sprite = sprite;
    }
}

void UISlot::SetImageAsSprite(const std::shared_ptr<Engine::Sprite>& newSprite)
{
    if (auto* image = uiImage.Get())
        image->sprite = newSprite ? newSprite : emptySprite;
}

// Undoes only the DisableObject style. ClearContent never switches the object off, so its content
// returns with the next SetText or SetImage.
void UISlot::ShowUIElement(UIHideStyle style)
{
    Engine::Object* o = GetObject();
    if (o && style == UIHideStyle::DisableObject && !o->ActiveSelf())
        o->SetActive(true);
}

void UISlot::HideUIElement(UIHideStyle style)
{
    Engine::Object* o = GetObject();
    if (!o)
        return;
    if (style == UIHideStyle::DisableObject) {
        if (o->ActiveSelf())
            o->SetActive(false);
    } else {
        SetText("");
        SetImageAsSprite(nullptr);
    }
}

// The listener keeps raw pointers, so menu and element must live as long as the button can be
// clicked. Each call adds another listener; linking the same slot twice would process every click
// twice.
void UISlot::AddClickHandler(Menu* menu, MenuElement* element, int slot)
{
    if (auto* b = uiButton.Get())
        b->onClick.AddListener([menu, element, slot] { element->ProcessClickUI(menu, slot, MouseState::SingleClick); });
}

// Colours the text alone; an image keeps its colour even though originalColour may have come from
// it.
void UISlot::SetColour(const Engine::Color& colour)
{
    if (auto* t = uiText.Get())
        t->color = colour;
}

void UISlot::RestoreColour() { SetColour(originalColour); }

// ---- MenuElement ----

void MenuElement::VisitFields(Engine::FieldVisitor& v)
{
    // The quoted names identify the fields in stored data, so renaming one cuts it off from values
    // already authored. State such as relativeRect, dragOffset, hoverSlot and linkedSlot is left
    // out because it is set while running.
    v.Field("ID", ID);
    v.Field("isEditing", isEditing);
    v.Field("title", title);
    v.Field("slotSize", slotSize);
    v.Field("sizeType", sizeType);
    v.Field("positionType", positionType);
    v.Field("slotSpacing", slotSpacing);
    v.Field("lineID", lineID);
    v.Field("alternativeInputButton", alternativeInputButton);
    v.Field("font", font);
    v.Field("fontScaleFactor", fontScaleFactor);
    v.Field("fontColor", fontColor);
    v.Field("fontHighlightColor", fontHighlightColor);
    v.Field("isVisible", isVisible);
    v.Field("isClickable", isClickable);
    v.Field("orientation", orientation);
    v.Field("gridWidth", gridWidth);
    v.Field("backgroundTexture", backgroundTexture);
    v.Field("singleSlotBackgrounds", singleSlotBackgrounds);
    v.Field("highlightTexture", highlightTexture);
    v.Field("hoverSound", hoverSound);
    v.Field("clickSound", clickSound);
    v.Field("changeCursor", changeCursor);
    v.Field("cursorID", cursorID);
    v.Field("linkedUiID", linkedUiID);
    v.Field("offset", offset);
    v.Field("idString", idString);
    v.Field("relativePosition", relativePosition);
    v.Field("numSlots", numSlots);
    // Each slot stores just its uiButtonID; the references are found again by LoadNativeUI.
    v.Field("uiSlots", uiSlots);
    v.Field("uiHideStyle", uiHideStyle);
}

// The flag changes before the event is raised, so listeners already see the new state. Linked
// controls do not change here; SyncUIVisibility does that.
void MenuElement::SetVisible(bool visible)
{
    if (isVisible == visible)
        return;
    isVisible = visible;
    if (visible)
        EventManager::OnMenuElementShow.Raise(this);
    else
        EventManager::OnMenuElementHide.Raise(this);
}

// Clone builds the type it is given, so a kind that does not override this would be copied as a
// bare MenuElement. The caller receives a newly allocated object.
MenuElement* MenuElement::DuplicateSelf(bool, bool) const { return Clone(*this); }

// The copy constructor has also copied references to the source's controls. Replacing each slot by
// a fresh one that keeps only its ID stops the copy from writing into the original's canvas.
void MenuElement::DropUILinks()
{
    UISlot fresh;
    fresh.uiButtonID = linkedUiID;
    linkedSlot = fresh;
    for (UISlot& s : uiSlots) {
        UISlot kept;
        kept.uiButtonID = s.uiButtonID;
        s = kept;
    }
}

// The index in uiSlots becomes the slot number reported by clicks, so the order of the authored
// list matters.
void MenuElement::LoadNativeUI(Menu* menu, Engine::Object* canvas)
{
    if (UsesSlotList()) {
        for (size_t i = 0; i < uiSlots.size(); ++i) {
            uiSlots[i].LinkUIElements(canvas, true);
            uiSlots[i].AddClickHandler(menu, this, static_cast<int>(i));
        }
        return;
    }
    if (linkedUiID == 0)
        return;
    linkedSlot.uiButtonID = linkedUiID;
    linkedSlot.LinkUIElements(canvas, true);
    // An ID was authored but nothing was found. Going on is harmless, as AddClickHandler does
    // nothing without a button.
    if (!linkedSlot.GetObject())
        VaskDebug::LogWarning("Menu '" + (menu ? menu->title : std::string()) + "': element '" + title + "' links UI control " +
                              std::to_string(linkedUiID) + ", which its canvas does not have.");
    linkedSlot.AddClickHandler(menu, this, 0);
}

// Switches objects on and off whatever uiHideStyle says, since that setting concerns slots with
// nothing to show. Slots of a visible list are left as they are; a list is only ever hidden here,
// never shown.
void MenuElement::SyncUIVisibility()
{
    if (!UsesSlotList()) {
        if (isVisible)
            linkedSlot.ShowUIElement(UIHideStyle::DisableObject);
        else
            linkedSlot.HideUIElement(UIHideStyle::DisableObject);
    } else if (!isVisible) {
        for (UISlot& s : uiSlots)
            s.HideUIElement(UIHideStyle::DisableObject);
    }
}

// Null means there is no slot to write to, so callers must test the result. A list slot is
// returned even if its control was not found, whereas a single slot needs a live object. The
// pointer into uiSlots is valid only until that vector is resized.
UISlot* MenuElement::GetUISlot(int slot)
{
    if (UsesSlotList())
        return slot >= 0 && slot < static_cast<int>(uiSlots.size()) ? &uiSlots[static_cast<size_t>(slot)] : nullptr;
    return slot == 0 && linkedSlot.GetObject() ? &linkedSlot : nullptr;
}

void MenuElement::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip)
{
    if (!clip)
        return;
    if (SceneSettings* scene = KickStarter::sceneSettings())
        scene->PlayDefaultSound(clip, false);
}

// An override that does not call this version gives up both the click sound and the event.
void MenuElement::ProcessClick(Menu* menu, int slot, MouseState mouseState)
{
    PlaySound(clickSound);
    EventManager::OnMenuElementClick.Raise(menu, this, slot, static_cast<int>(mouseState));
}

void MenuElement::ProcessClickUI(Menu* menu, int slot, MouseState mouseState)
{
    // The input's click is cleared before the handlers run, so they do not find the press that the
    // control has already used.
    if (PlayerInput* input = KickStarter::playerInput())
        input->ResetClick();
    ProcessClick(menu, slot, mouseState);
}

// Keeps offset between 0 and arraySize - maxSlots, so the last page stays full. With 10 items, 4
// slots and offset 5, moving on by 3 gives 8; 8 + 4 passes 10, so offset becomes 6. The event is
// raised even when offset ends up unchanged.
void MenuElement::Shift(ShiftType shiftType, int maxSlots, int arraySize, int amount)
{
    if (shiftType == ShiftType::ShiftPrevious) {
        offset -= amount;
        if (offset < 0)
            offset = 0;
    } else {
        offset += amount;
        if (offset + maxSlots >= arraySize)
            offset = arraySize - maxSlots;
        if (offset < 0)
            offset = 0; // fewer items than slots: nothing to scroll
    }
    EventManager::OnMenuElementShift.Raise(this, shiftType);
}

std::string MenuElement::TranslateLabel(const std::string& text, int languageNumber) const
{
    // Language 0 is the text as authored, and a negative lineID marks a label without
    // translations.
    if (languageNumber <= 0 || lineID < 0)
        return text;
    RuntimeLanguages* languages = KickStarter::runtimeLanguages();
    return languages ? languages->GetTranslation(text, lineID, languageNumber) : text;
}

// ---- Layout and own drawing ----

namespace {
float ScreenW() { return static_cast<float>(Engine::Screen::Width()); }
float ScreenH() { return static_cast<float>(Engine::Screen::Height()); }
} // namespace

void MenuElement::RecalculateSize()
{
    if (numSlots < 0)
        numSlots = 0;
}

// On a 1920x1080 screen a 10 by 5 percent slot is 192x54 pixels. Three vertical slots with a
// spacing of 1 have gaps of 19.2, so the height is 3 * 54 + 2 * 19.2 = 200.4.
Engine::Vec2 MenuElement::GetSize() const
{
    // Automatic is treated like Manual here: both read slotSize as percentages.
    Engine::Vec2 slot = sizeType == Vask_SizeType::AbsolutePixels ? slotSize : Engine::Vec2{slotSize.x * ScreenW() / 100.0f, slotSize.y * ScreenH() / 100.0f};
    // Taken from the screen width for both directions, so rows and columns are equally far apart.
    float gap = slotSpacing * ScreenW() / 100.0f;
    int n = std::max(numSlots, 0);
    if (n == 0)
        return {0, 0};
    int columns = 1, rows = 1;
    switch (orientation) {
    case ElementOrientation::Horizontal: columns = n; break;
    case ElementOrientation::Vertical: rows = n; break;
    case ElementOrientation::Grid:
        // The cap at n keeps a part-filled single row from counting empty columns, and the minimum
        // of 1 prevents a division by zero below.
        columns = std::max(1, std::min(gridWidth, n));
        // Rounds up: 7 slots in 3 columns give (7 + 2) / 3 = 3 rows.
        rows = (n + columns - 1) / columns;
        break;
    }
    return {columns * slot.x + (columns - 1) * gap, rows * slot.y + (rows - 1) * gap};
}

// Must use the same slot size and gap as GetSize, or the slots would not fill the element's area.
// The slot number is not checked against numSlots.
Engine::Rect MenuElement::GetSlotRectRelative(int slot) const
{
    Engine::Vec2 size = sizeType == Vask_SizeType::AbsolutePixels ? slotSize : Engine::Vec2{slotSize.x * ScreenW() / 100.0f, slotSize.y * ScreenH() / 100.0f};
    float gap = slotSpacing * ScreenW() / 100.0f;
    int column = 0, row = 0;
    switch (orientation) {
    case ElementOrientation::Horizontal: column = slot; break;
    case ElementOrientation::Vertical: row = slot; break;
    case ElementOrientation::Grid: {
        int columns = std::max(1, gridWidth);
        // Fills row by row: with 3 columns, slot 4 lands in column 1 of row 1.
        column = slot % columns;
        row = slot / columns;
        break;
    }
    }
    return Engine::Rect(relativeRect.x + column * (size.x + gap) + dragOffset.x, relativeRect.y + row * (size.y + gap) + dragOffset.y, size.x, size.y);
}

Engine::GuiStyle MenuElement::LabelStyle(bool highlighted) const
{
    Engine::GuiStyle style = Engine::Gui::DefaultStyle();
    style.font = font;
    // Three percent of the screen height, so 1080 gives 32 at a scale factor of 1, and never below
    // 6.
    style.fontSize = static_cast<int>(std::max(6.0f, ScreenH() * 0.03f * fontScaleFactor));
    style.textColor = highlighted ? fontHighlightColor : fontColor;
    style.alignment = Engine::TextAnchor::MiddleCenter;
    style.wordWrap = true;
    return style;
}

// Replaces the centred alignment that LabelStyle sets, so it has to be called after it.
void MenuElement::ApplyText(Engine::GuiStyle& style, Engine::TextAnchor anchor, Engine::TextEffect effect, float outlineSize)
{
    style.alignment = anchor;
    style.effect = effect;
    style.effectSize = outlineSize;
}

void MenuElement::Display(int slot, float zoom, bool isActive)
{
    Engine::Rect r = GetSlotRectRelative(slot);
    r = Engine::Rect(r.x * zoom, r.y * zoom, r.width * zoom, r.height * zoom);
    bool highlighted = isActive && hoverSlot == slot && isClickable;
    // The highlight takes the place of the background. An element-wide background is drawn with
    // slot 0 alone; drawn with every slot it would cover the labels already there.
    if (highlighted && highlightTexture)
        Engine::Gui::DrawTexture(r, highlightTexture.get());
    else if (backgroundTexture && (singleSlotBackgrounds || slot == 0))
        Engine::Gui::DrawTexture(singleSlotBackgrounds ? r : Engine::Rect(relativeRect.x * zoom, relativeRect.y * zoom, GetSize().x * zoom, GetSize().y * zoom),
                                 backgroundTexture.get());
    std::string text = GetLabel(slot, Options::GetLanguage());
    if (!text.empty()) {
        Engine::GuiStyle style = LabelStyle(highlighted);
        // Zoom comes after the minimum size in LabelStyle, so a zoomed-out label can be smaller
        // than 6.
        style.fontSize = static_cast<int>(style.fontSize * zoom);
        Engine::Gui::Label(r, text, style);
    }
}

} // namespace Vask
