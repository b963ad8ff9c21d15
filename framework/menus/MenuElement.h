#pragma once
// The base of every menu element kind. An element owns `numSlots` slots; own menus lay the slots out from
// `slotSize` and draw them in the GUI pass, engine-UI menus link each slot to a control of their canvas
// (a `UISlot`, found by the control's ConstantID) and take its clicks.
#include "engine/core/Handle.h"
#include "engine/core/Serialize.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Gui.h"
#include "framework/input/InputTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AudioClip;
class Font;
class Object;
class Sprite;
class Texture;
namespace UI {
class Button;
class Image;
class RawImage;
class Text;
} // namespace UI
} // namespace Engine

namespace Vask {

class Menu;
class Speech;
class Hotspot;
class InvItem;
class MenuJournal;
class JournalPage;

/// Direction of a menu element's content shift.
enum class ShiftType { ShiftPrevious = 0, ShiftNext = 1 };
/// How a menu or element is sized.
enum class Vask_SizeType { Automatic = 0, Manual = 1, AbsolutePixels = 2 };
/// How an element is placed inside its menu.
enum class Vask_PositionType2 { Aligned = 0, AbsolutePixels = 1, RelativeToMenuSize = 2 };
/// How an element's slots are arranged.
enum class ElementOrientation { Horizontal = 0, Vertical = 1, Grid = 2 };
/// What hiding a linked UI slot does.
enum class UIHideStyle { DisableObject = 0, ClearContent = 1 };

/// The link between one slot and an engine UI control of the menu's canvas.
class UISlot {
public:
    Engine::Ref<Engine::UI::Button> uiButton;
    /// The control's own object (the one carrying the ConstantID), which showing and hiding switch.
    Engine::Ref<Engine::Object> uiObject;
    /// ConstantID of the control's object in the canvas.
    int uiButtonID = 0;
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Ref<Engine::UI::Text> uiText;
    Engine::Ref<Engine::UI::Image> uiImage;
    Engine::Ref<Engine::UI::RawImage> uiRawImage;
    Engine::Color originalColour{1, 1, 1, 1};
    std::shared_ptr<Engine::Sprite> emptySprite;
    std::shared_ptr<Engine::Texture> cacheTexture;

    void VisitFields(Engine::FieldVisitor& v) { v.Field("uiButtonID", uiButtonID); }

    /// Finds the control by ConstantID below `canvas`, and its text and image (on it or its children).
    void LinkUIElements(Engine::Object* canvas, bool linkUIGraphic);
    void SetText(const std::string& text);
    /// Shows a texture in the raw image, or as a sprite in the image.
    void SetImage(const std::shared_ptr<Engine::Texture>& texture);
    /// None shows the empty sprite.
    void SetImageAsSprite(const std::shared_ptr<Engine::Sprite>& newSprite);
    void ShowUIElement(UIHideStyle style);
    void HideUIElement(UIHideStyle style);
    /// The control reports its clicks back to `element`'s `slot` of `menu`.
    void AddClickHandler(Menu* menu, class MenuElement* element, int slot);
    void SetColour(const Engine::Color& colour);
    void RestoreColour();
    /// The object the slot's control sits on (null when unlinked).
    Engine::Object* GetObject() const;
};

/// One element of a menu; the element kinds derive from it. Authored in the menu manager asset with "$type".
class MenuElement : public Engine::Serializable {
    ENGINE_TYPE(MenuElement)
public:
    MenuElement() = default;
    MenuElement(const MenuElement&) = default;
    MenuElement& operator=(const MenuElement&) = default;
    ~MenuElement() override = default;

    int ID = 0;
    bool isEditing = false;
    std::string title;
    /// One slot's size: percent of the screen (Manual sizing) or pixels (AbsolutePixels).
    Engine::Vec2 slotSize{10, 5};
    Vask_SizeType sizeType = Vask_SizeType::Manual;
    Vask_PositionType2 positionType = Vask_PositionType2::Aligned;
    /// Gap between slots, percent of the screen width.
    float slotSpacing = 0.0f;
    /// Translation of the element's label.
    int lineID = -1;
    /// An input button that clicks the element's first slot.
    std::string alternativeInputButton;
    std::shared_ptr<Engine::Font> font;
    float fontScaleFactor = 1.0f;
    Engine::Color fontColor{1, 1, 1, 1};
    Engine::Color fontHighlightColor{1, 1, 0.6f, 1};
    bool isVisible = true;
    bool isClickable = true;
    ElementOrientation orientation = ElementOrientation::Vertical;
    int gridWidth = 3;
    std::shared_ptr<Engine::Texture> backgroundTexture;
    bool singleSlotBackgrounds = false;
    std::shared_ptr<Engine::Texture> highlightTexture;
    std::shared_ptr<Engine::AudioClip> hoverSound;
    std::shared_ptr<Engine::AudioClip> clickSound;
    bool changeCursor = false;
    int cursorID = -1;
    /// ConstantID of the linked UI control (engine-UI menus, single-slot kinds).
    int linkedUiID = 0;
    /// First shown item of scrolling lists.
    int offset = 0;
    std::string idString;
    Engine::Vec2 dragOffset{0, 0};
    /// The element's rectangle inside its menu's rectangle, GUI pixels (set by the menu's layout).
    Engine::Rect relativeRect;
    /// Position for AbsolutePixels (pixels) or RelativeToMenuSize (percent of the menu), from the menu's top left.
    Engine::Vec2 relativePosition{0, 0};
    int numSlots = 1;
    /// Engine-UI slots of list kinds (one per slot, by control ConstantID).
    std::vector<UISlot> uiSlots;
    /// What a linked UI slot does when it has nothing to show.
    UIHideStyle uiHideStyle = UIHideStyle::DisableObject;

    void VisitFields(Engine::FieldVisitor& v) override;

    bool IsVisible() const { return isVisible; }
    /// Changes visibility, raising the show or hide event on a change.
    void SetVisible(bool visible);
    int GetNumSlots() const { return numSlots; }

    /// A copy of this element (kinds return their own type); engine-UI links are not copied.
    virtual MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const;
    virtual void Initialise(Menu* menu) {}
    /// Links the element's slots to the controls of the menu's canvas and routes their clicks here.
    virtual void LoadNativeUI(Menu* menu, Engine::Object* canvas);
    /// Plays the click sound and raises the element-click event for the slot.
    virtual void ProcessClick(Menu* menu, int slot, MouseState mouseState);
    virtual void ProcessContinuousClick(Menu* menu, MouseState mouseState) {}
    /// Resets the input's click, then processes it.
    void ProcessClickUI(Menu* menu, int slot, MouseState mouseState);
    /// A slot's text in a language (the title unless the kind has its own).
    virtual std::string GetLabel(int slot, int languageNumber) const { return title; }
    /// Prepares a slot for this frame's display (texts, pictures); isActive is false in cutscenes.
    virtual void PreDisplay(int slot, int languageNumber, bool isActive) {}
    /// Draws a slot of an own menu at its place (GUI pixels, inside the menu's group).
    virtual void Display(int slot, float zoom, bool isActive);
    /// Moves the first shown item of a scrolling list.
    virtual void Shift(ShiftType shiftType, int maxSlots, int arraySize, int amount);
    virtual void Shift(ShiftType shiftType, int amount) { Shift(shiftType, numSlots, numSlots, amount); }
    virtual bool CanBeShifted(ShiftType shiftType) const { return true; }
    /// Decides the number of slots (kinds with lists) and the element's size.
    virtual void RecalculateSize();
    virtual void OnMenuTurnOn(Menu* menu) {}
    virtual void SetSpeech(Speech* speech) {}
    virtual void ClearSpeech() {}
    virtual void SetHotspot(Hotspot* hotspot, InvItem* item) {}
    /// True for a saves list (such menus are turned off by loading).
    virtual bool IsSavesList() const { return false; }
    /// True for conversation-option lists.
    virtual bool IsDialogueList() const { return false; }
    /// Warns about authored values that cannot work (names the menu and element) and mends what it can;
    /// run once the menus are built.
    virtual void CheckData(const Menu& menu) {}
    /// Text style fields shared by the text kinds, applied to a label style.
    static void ApplyText(Engine::GuiStyle& style, Engine::TextAnchor anchor, Engine::TextEffect effect, float outlineSize);
    /// Whether a slot takes clicks and hovers.
    virtual bool SlotIsInteractive(int slot) const { return isClickable && slot >= 0 && slot < numSlots; }
    /// Called when the menu turns off (input boxes deselect).
    virtual void OnMenuTurnOff(Menu* menu) {}

    /// One slot's rectangle inside the menu (GUI pixels, before the menu's position).
    Engine::Rect GetSlotRectRelative(int slot) const;
    /// The element's size from its slots, GUI pixels.
    Engine::Vec2 GetSize() const;
    /// Engine-UI menus: the linked controls show exactly while the element is visible.
    void SyncUIVisibility();
    /// The slot's linked UI control, when it has one.
    UISlot* GetUISlot(int slot);
    /// The label style of own drawing (font, scaled size, colour).
    virtual Engine::GuiStyle LabelStyle(bool highlighted) const;
    /// Plays a sound through the scene's default sound.
    static void PlaySound(const std::shared_ptr<Engine::AudioClip>& clip);
    /// The element's label translated by its line ID into a language.
    std::string TranslateLabel(const std::string& text, int languageNumber) const;

    /// Slot under the pointer this frame, -1 for none (set by the menu update).
    int hoverSlot = -1;

protected:
    /// Kinds with one control use `linkedUiID`; list kinds their `uiSlots`.
    virtual bool UsesSlotList() const { return false; }
    /// Copies the base fields into a fresh element of a kind, dropping engine-UI links.
    template <class Kind>
    static MenuElement* Clone(const Kind& self)
    {
        auto* copy = new Kind(self);
        copy->DropUILinks();
        return copy;
    }
    void DropUILinks();
    /// The single control of single-slot kinds.
    UISlot linkedSlot;
};

} // namespace Vask
