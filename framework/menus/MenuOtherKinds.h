#pragma once
// Element kinds with a single role: pictures and bars, inventory boxes, journals, interaction icons, drag
// handles and crafting slots.
#include "framework/menus/MenuElement.h"

namespace Vask {

/// What a graphic shows. Values are stored in data.
enum class Vask_GraphicType { Normal = 0, DialoguePortrait = 1, DocumentTexture = 2 };
/// What a timer bar measures. Values are stored in data.
enum class Vask_TimerType { Conversation = 0, QuickTimeEventProgress = 1, QuickTimeEventRemaining = 2, LoadingProgress = 3 };
/// Which items an inventory box shows. Values are stored in data.
enum class Vask_InventoryBoxType {
    Default = 0,
    HotspotBased = 1,
    CustomScript = 2,
    DisplaySelected = 3,
    DisplayLastSelected = 4,
    Container = 5,
    CollectedDocuments = 6
};
/// What a journal shows. Values are stored in data.
enum class JournalType { NewJournal = 0, DisplayExistingJournal = 1, DisplayActiveDocument = 2 };
/// What an interaction icon shows. Values are stored in data.
enum class Vask_DisplayType { IconOnly = 0, TextOnly = 1, IconAndText = 2 };
/// What a drag handle moves. Values are stored in data.
enum class DragElementType { EntireMenu = 0, SingleElement = 1 };
/// Which crafting slots an element shows. Values are stored in data.
enum class CraftingElementType { Ingredients = 0, Output = 1 };

/// A picture.
class MenuGraphic : public MenuElement {
    ENGINE_TYPE(MenuGraphic)
public:
    Vask_GraphicType graphicType = Vask_GraphicType::Normal;
    std::shared_ptr<Engine::Texture> graphic;
    std::shared_ptr<Engine::Texture> localTexture;
    std::shared_ptr<Engine::Sprite> sprite;
    Speech* speech = nullptr;
    bool speechIsAnimating = false;
    Engine::Rect speechRect;
    bool isDuppingSpeech = false;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void SetSpeech(Speech* line) override
    {
        isDuppingSpeech = true;
        speech = line;
    }
    void ClearSpeech() override { speech = nullptr; }
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void Display(int slot, float zoom, bool isActive) override;
    bool SlotIsInteractive(int slot) const override { return isClickable && graphicType == Vask_GraphicType::Normal && slot == 0; }
};

/// A bar that shrinks with time.
class MenuTimer : public MenuElement {
    ENGINE_TYPE(MenuTimer)
public:
    bool doInvert = false;
    std::shared_ptr<Engine::Texture> timerTexture;
    Vask_TimerType timerType = Vask_TimerType::Conversation;
    Engine::Rect timerRect;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    /// The bar's fill this frame, 0..1.
    float GetValue() const;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void Display(int slot, float zoom, bool isActive) override;
    bool SlotIsInteractive(int slot) const override { return false; }
};

/// A grid of inventory items.
class MenuInventoryBox : public MenuElement {
    ENGINE_TYPE(MenuInventoryBox)
public:
    Vask_InventoryBoxType inventoryBoxType = Vask_InventoryBoxType::Default;
    /// Slots shown at once.
    int maxSlots = 6;
    /// Item categories shown (empty: all).
    std::vector<int> limitToCategories;
    /// The items shown this frame, one per slot (null: empty slot).
    std::vector<InvItem*> items;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void RecalculateSize() override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override;
    void Display(int slot, float zoom, bool isActive) override;
    void Shift(ShiftType shiftType, int amount) override;
    /// Every item the box could show, before `offset`.
    std::vector<InvItem*> AllItems() const;
    /// HotspotBased boxes list the carried items this hotspot has records for.
    void SetHotspot(Hotspot* h, InvItem* item) override { hotspot = h; }

private:
    Hotspot* hotspot = nullptr;

protected:
    bool UsesSlotList() const override { return true; }
};

/// A journal page.
class JournalPage {
public:
    int lineID = -1;
    std::string text;
    void VisitFields(Engine::FieldVisitor& v)
    {
        v.Field("lineID", lineID);
        v.Field("text", text);
    }
};

/// Pages of text, turned by buttons and changed by the menu state action.
class MenuJournal : public MenuElement {
    ENGINE_TYPE(MenuJournal)
public:
    JournalType journalType = JournalType::NewJournal;
    std::vector<JournalPage> pages;
    int showPage = 0;
    Engine::TextAnchor anchor = Engine::TextAnchor::UpperLeft;
    Engine::TextEffect textEffects = Engine::TextEffect::None;
    float outlineSize = 2.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    /// Turns `amount` pages; wraps when `loop`, else stops at the ends.
    void TurnPage(ShiftType direction, int amount, bool loop);
    std::string GetLabel(int slot, int languageNumber) const override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    bool SlotIsInteractive(int slot) const override { return false; }
};

/// One interaction icon of an interaction menu.
class MenuInteraction : public MenuElement {
    ENGINE_TYPE(MenuInteraction)
public:
    Vask_DisplayType displayType = Vask_DisplayType::IconOnly;
    /// The cursor icon (interaction) this element stands for.
    int iconID = -1;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    std::string GetLabel(int slot, int languageNumber) const override;
    /// Shown only when the menu's hotspot offers this interaction.
    void SetHotspot(Hotspot* hotspot, InvItem* item) override;
    /// In a menu for a hotspot, runs this interaction on it; elsewhere chooses it as the cursor, to be run on the
    /// hotspot tapped next.
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    void Display(int slot, float zoom, bool isActive) override;
    /// Whether h has an enabled record for this icon (the examine record for the look icon).
    bool IsOfferedBy(Hotspot& h) const;
};

/// A handle that drags its whole menu or one element inside `dragRect`.
class MenuDrag : public MenuElement {
    ENGINE_TYPE(MenuDrag)
public:
    DragElementType dragType = DragElementType::EntireMenu;
    std::string elementName;
    /// Limits of the drag, GUI pixels (empty: the screen).
    Engine::Rect dragRect;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    /// Moves the menu (or element) by a pointer movement, GUI pixels.
    void DoDrag(Menu* menu, const Engine::Vec2& delta);
    void ProcessContinuousClick(Menu* menu, MouseState mouseState) override;

private:
    Engine::Vec2 lastPointer{-1, -1};
};

/// Ingredient or result slots of crafting. An ingredient slot takes the selected item, or gives its item back;
/// the result slot shows what the ingredients make, and makes it when clicked.
class MenuCrafting : public MenuElement {
    ENGINE_TYPE(MenuCrafting)
public:
    CraftingElementType craftingType = CraftingElementType::Ingredients;
    /// The items shown, one per slot (null: empty slot).
    std::vector<const InvItem*> items;

    void VisitFields(Engine::FieldVisitor& v) override;
    MenuElement* DuplicateSelf(bool fromEditor, bool ignoreNativeUI) const override { return Clone(*this); }
    void RecalculateSize() override;
    void PreDisplay(int slot, int languageNumber, bool isActive) override;
    void ProcessClick(Menu* menu, int slot, MouseState mouseState) override;
    std::string GetLabel(int slot, int languageNumber) const override;
    void Display(int slot, float zoom, bool isActive) override;

protected:
    bool UsesSlotList() const override { return true; }
};

} // namespace Vask
