/*
 * Runs a menu through its life: reading and copying its settings, laying out its elements, placing
 * it on screen, fading it in and out, pausing the game and drawing it. TurnOn and TurnOff set
 * isEnabled, isFading and fadeType; HandleTransition then moves transitionProgress between 0 (off)
 * and 1 (on), and UpdateTransition turns that into an alpha, an offset or a zoom. A menu with a UI
 * canvas passes size, place and visibility to that canvas, while a menu that draws itself keeps a
 * resting rect in GUI pixels from the top left. Pointer positions count upwards from the bottom,
 * so the code flips y wherever the two meet. Recalculate must run after elements or their
 * visibility change, because layout, hit tests and drawing use the raw pointers in
 * visibleElements.
 */
#include "framework/menus/Menu.h"

#include "engine/core/Time.h"
#include "framework/actions/ActionListAsset.h"
#include "framework/camera/MainCamera.h"
#include "framework/core/EventManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/StateHandler.h"
#include "framework/menus/MenuSystem.h"
#include "framework/menus/PlayerMenus.h"
#include "engine/animation/Animator.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/characters/Player.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/Dialog.h"
#include "framework/dialogue/Speech.h"
#include "framework/input/InputQueries.h"
#include "framework/input/PlayerInput.h"
#include "framework/interaction/Hotspot.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/save/ConstantID.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Vask {

// Only a canvas made from a template is destroyed here; one found in the scene is merely let go.
Menu::~Menu() { DestroyNativeUI(); }

// The same calls serve reading and writing, so a field added here is handled in both directions.
// Copy lists the settings separately and must be extended as well.
void Menu::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("menuSource", menuSource);
    v.Field("canvas", canvas);
    v.Field("canvasID", canvasID);
    v.Field("rectTransformID", rectTransformID);
    v.Field("uiTransitionType", uiTransitionType);
    v.Field("uiPositionType", uiPositionType);
    v.Field("isLocked", isLocked);
    v.Field("id", id);
    v.Field("title", title);
    v.Field("manualSize", manualSize);
    v.Field("positionType", positionType);
    v.Field("manualPosition", manualPosition);
    v.Field("positionSmoothing", positionSmoothing);
    v.Field("alignment", alignment);
    v.Field("toggleKey", toggleKey);
    v.Field("ignoreMouseClicks", ignoreMouseClicks);
    v.Field("pauseWhenEnabled", pauseWhenEnabled);
    v.Field("showWhenPaused", showWhenPaused);
    v.Field("canClickInCutscene", canClickInCutscene);
    v.Field("enabledOnStart", enabledOnStart);
    v.Field("actionListOnTurnOn", actionListOnTurnOn);
    v.Field("actionListOnTurnOff", actionListOnTurnOff);
    v.Field("updateWhenFadeOut", updateWhenFadeOut);
    v.Field("hideDuringSaveScreenshots", hideDuringSaveScreenshots);
    v.Field("fitWithinScreen", fitWithinScreen);
    v.Field("backgroundTexture", backgroundTexture);
    v.Field("appearType", appearType);
    v.Field("speechMenuType", speechMenuType);
    v.Field("speechMenuLimit", speechMenuLimit);
    v.Field("limitToCharacters", limitToCharacters);
    v.Field("speechProximityLimit", speechProximityLimit);
    v.Field("speechProximityDistance", speechProximityDistance);
    v.Field("forceSubtitles", forceSubtitles);
    v.Field("moveWithCharacter", moveWithCharacter);
    v.Field("autoSelectFirstVisibleElement", autoSelectFirstVisibleElement);
    v.Field("firstSelectedElement", firstSelectedElement);
    VisitElements(v);
    v.Field("spacing", spacing);
    v.Field("sizeType", sizeType);
    v.Field("autoSizeEveryFrame", autoSizeEveryFrame);
    v.Field("orientation", orientation);
    v.Field("transitionType", transitionType);
    v.Field("panDirection", panDirection);
    v.Field("panMovement", panMovement);
    v.Field("timeCurve", timeCurve);
    v.Field("panDistance", panDistance);
    v.Field("fadeSpeed", fadeSpeed);
    v.Field("zoomAnchor", zoomAnchor);
    v.Field("zoomElements", zoomElements);
    v.Field("oneMenuPerSpeech", oneMenuPerSpeech);
}

// Elements differ in class, so each entry carries a type name: writing takes it from the element,
// and reading asks the type registry to build an object of that class before its fields are
// visited.
void Menu::VisitElements(Engine::FieldVisitor& v)
{
    size_t count = elements.size();
    if (!v.BeginArray("elements", count))
        return;
    if (!v.IsReading()) {
        // A null element still writes an entry, under the base type name and without fields,
        // because the array was opened with the full count.
        for (auto& e : elements) {
            std::string type(e ? e->TypeName() : "MenuElement");
            if (v.BeginTyped({}, type)) {
                if (e)
                    e->VisitFields(v);
                v.EndTyped();
            }
        }
        v.EndArray();
        return;
    }
    // Reading replaces the list. Entries that cannot be opened or built are dropped, so the result
    // may be shorter than count.
    elements.clear();
    for (size_t i = 0; i < count; ++i) {
        std::string type;
        if (!v.BeginTyped({}, type))
            continue;
        // The path is taken while the entry is open, so that the warning below can point to the
        // faulty entry.
        std::string where = v.CurrentPath({});
        std::unique_ptr<MenuElement> made = Engine::TypeRegistry::Instance().CreateAs<MenuElement>(type);
        if (made) {
            made->VisitFields(v);
            elements.emplace_back(std::move(made));
        } else {
            // The element's own fields still name it, so the author can find it; the rest of the menu works.
            MenuElement probe;
            probe.VisitFields(v);
            VaskDebug::LogWarning(where + ": menu '" + title + "', element '" + probe.title + "': unknown element kind '" + type +
                                  "'; the element is left out.");
        }
        v.EndTyped();
    }
    v.EndArray();
}

// Settings are copied field by field, while run-time state is reset. The self-copy test matters
// because elements is cleared further down, which would empty the source too.
void Menu::Copy(const Menu& menu)
{
    if (&menu == this)
        return;
    menuSource = menu.menuSource;
    canvas = menu.canvas;
    canvasID = menu.canvasID;
    rectTransformID = menu.rectTransformID;
    uiTransitionType = menu.uiTransitionType;
    uiPositionType = menu.uiPositionType;
    isLocked = menu.isLocked;
    id = menu.id;
    title = menu.title;
    manualSize = menu.manualSize;
    positionType = menu.positionType;
    manualPosition = menu.manualPosition;
    positionSmoothing = menu.positionSmoothing;
    alignment = menu.alignment;
    toggleKey = menu.toggleKey;
    ignoreMouseClicks = menu.ignoreMouseClicks;
    pauseWhenEnabled = menu.pauseWhenEnabled;
    showWhenPaused = menu.showWhenPaused;
    canClickInCutscene = menu.canClickInCutscene;
    enabledOnStart = menu.enabledOnStart;
    actionListOnTurnOn = menu.actionListOnTurnOn;
    actionListOnTurnOff = menu.actionListOnTurnOff;
    updateWhenFadeOut = menu.updateWhenFadeOut;
    hideDuringSaveScreenshots = menu.hideDuringSaveScreenshots;
    fitWithinScreen = menu.fitWithinScreen;
    backgroundTexture = menu.backgroundTexture;
    appearType = menu.appearType;
    speechMenuType = menu.speechMenuType;
    speechMenuLimit = menu.speechMenuLimit;
    limitToCharacters = menu.limitToCharacters;
    speechProximityLimit = menu.speechProximityLimit;
    speechProximityDistance = menu.speechProximityDistance;
    forceSubtitles = menu.forceSubtitles;
    moveWithCharacter = menu.moveWithCharacter;
    autoSelectFirstVisibleElement = menu.autoSelectFirstVisibleElement;
    firstSelectedElement = menu.firstSelectedElement;
    spacing = menu.spacing;
    sizeType = menu.sizeType;
    autoSizeEveryFrame = menu.autoSizeEveryFrame;
    orientation = menu.orientation;
    transitionType = menu.transitionType;
    panDirection = menu.panDirection;
    panMovement = menu.panMovement;
    timeCurve = menu.timeCurve;
    panDistance = menu.panDistance;
    fadeSpeed = menu.fadeSpeed;
    zoomAnchor = menu.zoomAnchor;
    zoomElements = menu.zoomElements;
    oneMenuPerSpeech = menu.oneMenuPerSpeech;
    // An empty idString falls back to the number as text, so id 7 gives "7".
    idString = menu.idString.empty() ? std::to_string(menu.id) : menu.idString;
    // Run-time state starts fresh; elements are deep-copied so copies never share them, and a copy makes
    // its own canvas when it links its UI.
    DestroyNativeUI();
    transitionProgress = 0.0f;
    isEnabled = false;
    isFading = false;
    selected_element = nullptr;
    selected_slot = 0;
    panOffset = {0, 0};
    dragOffset = {0, 0};
    zoomAmount = 1.0f;
    centreSet = false;
    placedAboveSpeaker = false;
    elements.clear();
    for (auto& e : menu.elements)
        if (e)
            elements.emplace_back(e->DuplicateSelf(false, false));
    // Clearing elements left visibleElements with pointers to destroyed objects; this rebuilds the
    // list from the copies and lays them out.
    Recalculate();
}

// Speech, conversation and cutscene menus fall under the default, so they do not count as able to
// pause the game.
bool Menu::CanPause() const
{
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::MouseOver:
    case AppearType::OnInputKey:
    case AppearType::OnInteraction:
    case AppearType::OnContainer:
    case AppearType::OnViewDocument: return true;
    default: return false;
    }
}

// This is the CanPause list without MouseOver and OnInteraction.
bool Menu::IsManualControlled() const
{
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::OnInputKey:
    case AppearType::OnContainer:
    case AppearType::OnViewDocument: return true;
    default: return false;
    }
}

// The setting alone is not enough: the appear type must also be one of these four, so an
// OnContainer menu stays unclickable in a cutscene even with the flag set.
bool Menu::CanClickInCutscenes() const
{
    if (!canClickInCutscene)
        return false;
    switch (appearType) {
    case AppearType::Manual:
    case AppearType::DuringConversation:
    case AppearType::WhenSpeechPlays:
    case AppearType::DuringCutscene: return true;
    default: return false;
    }
}

// ignoreMouseClicks wins over everything else. The cutscene rule applies only while the game state
// is Cutscene, and without a state handler the menu counts as outside one.
bool Menu::IsClickable() const
{
    if (ignoreMouseClicks)
        return false;
    StateHandler* state = KickStarter::stateHandler();
    if (!state || state->gameState() != GameState::Cutscene)
        return true;
    return CanClickInCutscenes();
}

bool Menu::HasSavesList() const
{
    for (auto& e : elements)
        if (e && e->IsSavesList())
            return true;
    return false;
}

// Both conditions are needed: a saves list in a menu with another appear type, such as
// DuringCutscene, does not make it close on loading.
bool Menu::ShouldTurnOffWhenLoading() const { return IsManualControlled() && HasSavesList(); }

// fadeSpeed is a duration that HandleTransition divides by, so zero or less means there is nothing
// to fade. Canvas menus and self-drawn menus have separate transition settings.
bool Menu::HasTransition() const
{
    if (fadeSpeed <= 0.0f)
        return false;
    return IsNativeUI() ? uiTransitionType != UITransition::None : transitionType != MenuTransition::None;
}

bool Menu::FadeAllowed(bool doFade) const { return doFade && HasTransition(); }

// Gives how much of the transition is still to come: 1 when off, 0 when fully on for the linear
// and smooth forms. The smooth form equals (1 - p) to the fourth power, so at p = 0.5 it gives
// 0.0625 where the linear form gives 0.5. The custom curve is read at p scaled to its time span
// and subtracted from 1, so a curve rising from 0 to 1 brings the menu in.
float Menu::GetFadeProgress() const
{
    float p = transitionProgress;
    switch (panMovement) {
    case PanMovement::Smooth: return (1.0f - p) * (1.0f - p) * (p * p - 2.0f * p + 1.0f);
    case PanMovement::CustomCurve: return 1.0f - timeCurve.Evaluate(p * (timeCurve.LastTime() - timeCurve.FirstTime()));
    case PanMovement::Linear: break;
    }
    return 1.0f - p;
}

// Elements receive a raw pointer, and the shared pointer stored here keeps the line alive while
// they use it. A null line clears their speech instead.
void Menu::SetSpeech(const std::shared_ptr<Speech>& line)
{
    speech = line;
    for (auto& e : elements)
        if (e) {
            if (line)
                e->SetSpeech(line.get());
            else
                e->ClearSpeech();
        }
}

// Stores the pair for the menu and passes it to the elements. UpdatePosition prefers this hotspot
// over the player's selected one; null makes it fall back to that.
void Menu::SetHotspot(Hotspot* hotspot, InvItem* item)
{
    forHotspot = hotspot;
    forItem = item;
    for (auto& e : elements)
        if (e)
            e->SetHotspot(hotspot, item);
}

// The list holds raw pointers into elements and keeps their order. Elements left out take no room
// in the layout and are not drawn or hit.
void Menu::ResetVisibleElements()
{
    visibleElements.clear();
    for (auto& e : elements)
        if (e && e->IsVisible())
            visibleElements.push_back(e.get());
}

// Order matters here: visible elements are measured, the aligned ones are stacked, the menu size
// is derived from the stack, and only then can relative positions and the menu's own place be
// worked out.
void Menu::Recalculate()
{
    ResetVisibleElements();
    for (MenuElement* e : visibleElements)
        e->RecalculateSize();
    // A canvas arranges its own panels, so no rectangles are computed for it.
    if (IsNativeUI())
        return;

    // 1. Elements one after another along the menu's orientation
    const float w = ScreenW(), h = ScreenH();
    // The gap is a percentage of the screen width in both orientations: spacing 2 on a screen 1000
    // wide gives 20 pixels.
    const float gap = spacing * w / 100.0f;
    float along = gap, across = 0.0f;
    // Vertical example with a gap of 20 and elements of 100x30 and 160x40: their tops land at 20
    // and 70, along ends at 130 and across at 160.
    for (MenuElement* e : visibleElements) {
        if (e->positionType != Vask_PositionType2::Aligned)
            continue;
        Engine::Vec2 size = e->GetSize();
        if (orientation == MenuOrientation::Vertical) {
            e->relativeRect = Engine::Rect(gap, along, size.x, size.y);
            along += size.y + gap;
            across = std::max(across, size.x);
        } else {
            e->relativeRect = Engine::Rect(along, gap, size.x, size.y);
            along += size.x + gap;
            across = std::max(across, size.y);
        }
    }

    // 2. The menu's size
    Engine::Vec2 size;
    // along already includes the gap after the last element, so only the cross direction adds two
    // gaps. The example above gives a menu of 200x130. Elements placed by hand do not enlarge an
    // automatic size.
    switch (sizeType) {
    case Vask_SizeType::Automatic:
        size = orientation == MenuOrientation::Vertical ? Engine::Vec2{across + 2.0f * gap, along} : Engine::Vec2{along, across + 2.0f * gap};
        for (MenuElement* e : visibleElements)
            if (e->positionType == Vask_PositionType2::RelativeToMenuSize)
                VaskDebug::LogWarning("Menu " + title + " cannot display because its size is Automatic, while its Element " + e->title +
                                      "'s Position is set to Relative");
        break;
    // Manual sizes are percentages of the screen: 50 by 25 on 800x600 gives 400x150 pixels.
    case Vask_SizeType::Manual: size = {manualSize.x * w / 100.0f, manualSize.y * h / 100.0f}; break;
    case Vask_SizeType::AbsolutePixels: size = manualSize; break;
    }

    // 3. Elements placed by hand
    for (MenuElement* e : visibleElements) {
        // The element keeps its own size; only its corner is set here. A relative position is a
        // percentage of the menu size found above, so 50 in a menu 200 wide starts at 100.
        Engine::Vec2 es = e->GetSize();
        if (e->positionType == Vask_PositionType2::AbsolutePixels)
            e->relativeRect = Engine::Rect(e->relativePosition.x, e->relativePosition.y, es.x, es.y);
        else if (e->positionType == Vask_PositionType2::RelativeToMenuSize)
            e->relativeRect = Engine::Rect(e->relativePosition.x * size.x / 100.0f, e->relativePosition.y * size.y / 100.0f, es.x, es.y);
    }
    rect.width = size.x;
    rect.height = size.y;
    // Forced, because layout also runs while the menu is off, from Copy and from TurnOn before
    // isEnabled is set. The new width and height must be in place first, since centring uses them.
    UpdatePosition(PointerScreen(), true);
}

// An unknown name leaves the selection unchanged. The slot is brought into range, so asking for 5
// of 3 slots selects 2, and an element without slots gets 0.
void Menu::Select(const std::string& elementName, int slotIndex)
{
    if (MenuElement* e = GetElementWithName(elementName)) {
        selected_element = e;
        selected_slot = std::clamp(slotIndex, 0, std::max(0, e->GetNumSlots() - 1));
    }
}

// Recalculate measures only visible elements, so dialogue lists are measured here first whether
// they are visible or not.
void Menu::RefreshDialogueOptions()
{
    for (auto& e : elements)
        if (e && e->IsDialogueList())
            e->RecalculateSize();
    Recalculate();
}

// The answer counts from the top left for both kinds of menu. A panel's rectangle counts from the
// bottom, so one at y 100 with height 50 on a screen 600 high is returned at y 450. For a
// self-drawn menu this is the resting place, without pan, drag or zoom.
Engine::Rect Menu::GetRect() const
{
    if (IsNativeUI()) {
        if (Engine::UI::RectTransform* rt = HitRectTransform()) {
            Engine::Rect r = rt->GetScreenRect();
            return Engine::Rect(r.x, ScreenH() - r.y - r.height, r.width, r.height);
        }
        return {};
    }
    return rect;
}

// The point is in screen pixels from the bottom. A self-drawn menu also claims points just outside
// its drawn edge when they fall in the enlarged tap area of one of its slots.
bool Menu::IsPointInside(const Engine::Vec2& screenPoint) const
{
    if (IsNativeUI()) {
        Engine::UI::RectTransform* rt = HitRectTransform();
        return rt && rt->GetObject().ActiveInHierarchy() && rt->ContainsScreenPoint(screenPoint);
    }
    Engine::Vec2 gui{screenPoint.x, ScreenH() - screenPoint.y};
    Engine::Rect r = DrawnRect();
    int slot = -1;
    return r.Contains(gui) || GrownSlotUnder(screenPoint, slot);
}

// Slot rectangles are relative to the menu, so the drawn corner is added before the flip to screen
// coordinates. Pan and drag are therefore included.
Engine::Rect Menu::SlotScreenRect(const MenuElement& element, int slot) const
{
    Engine::Rect menuRect = DrawnRect();
    Engine::Rect r = element.GetSlotRectRelative(slot);
    return Engine::Screen::GuiToScreen(Engine::Rect(menuRect.x + r.x, menuRect.y + r.y, r.width, r.height));
}

// Finds the slot that claims a near miss. Null with slotOut at -1 also covers a point directly on
// an interactive slot, so a caller must test the slot's exact rectangle itself, as IsSlotUnder
// does first.
const MenuElement* Menu::GrownSlotUnder(const Engine::Vec2& screenPoint, int& slotOut) const
{
    slotOut = -1;
    if (IsNativeUI() || Engine::Screen::MinTapTargetPixels() <= 0)
        return nullptr;
    // A slot right under the finger keeps it; otherwise the nearest slot whose grown box holds the point.
    const MenuElement* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const MenuElement* e : visibleElements)
        for (int slot = 0; e && slot < e->GetNumSlots(); ++slot) {
            if (!e->SlotIsInteractive(slot))
                continue;
            const Engine::Rect r = SlotScreenRect(*e, slot);
            // This may return after a nearby slot was already noted; slotOut must then be ignored,
            // since the null result is what counts.
            if (r.Contains(screenPoint))
                return nullptr;
            // Empty rectangles are left out so that a slot without a drawn area cannot gain a tap
            // area.
            if (r.width <= 0 || r.height <= 0 || !Engine::Screen::TapTarget(r).Contains(screenPoint))
                continue;
            const Engine::Vec2 c = r.Center();
            // Squared distance is enough for comparing. On a tie the earlier slot wins, because
            // the test below is strict.
            const float d = (c.x - screenPoint.x) * (c.x - screenPoint.x) + (c.y - screenPoint.y) * (c.y - screenPoint.y);
            if (d < best) {
                best = d;
                nearest = e;
                slotOut = slot;
            }
        }
    return nearest;
}

// A slot that is not interactive is not hit, whatever its place. Canvas slots are tested by their
// own control, while drawn slots try the exact rectangle first and the enlarged one after it.
bool Menu::IsSlotUnder(const MenuElement& element, int slot, const Engine::Vec2& screenPoint) const
{
    if (!element.SlotIsInteractive(slot))
        return false;
    if (IsNativeUI()) {
        UISlot* ui = const_cast<MenuElement&>(element).GetUISlot(slot);
        Engine::Object* control = ui ? ui->GetObject() : nullptr;
        auto* rt = control ? control->GetComponent<Engine::UI::RectTransform>() : nullptr;
        return rt && control->ActiveInHierarchy() && rt->ContainsScreenPoint(screenPoint);
    }
    if (SlotScreenRect(element, slot).Contains(screenPoint))
        return true;
    int grownSlot = -1;
    // Element and slot must both match the one nearest slot, so a tap between two enlarged boxes
    // goes to just one of them.
    return GrownSlotUnder(screenPoint, grownSlot) == &element && grownSlot == slot;
}

// rect stays the resting place, and the temporary offsets are added only here. Hit tests and
// drawing share this result, so they agree while the menu moves. Size is scaled only for the Zoom
// transition.
Engine::Rect Menu::DrawnRect() const
{
    float zoom = transitionType == MenuTransition::Zoom ? zoomAmount : 1.0f;
    return Engine::Rect(rect.x + panOffset.x + dragOffset.x, rect.y + panOffset.y + dragOffset.y, rect.width * zoom, rect.height * zoom);
}

// Takes screen pixels from the bottom. For a self-drawn menu it also sets centreSet, after which
// UpdatePosition no longer moves an AppearAtCursorAndFreeze menu to the pointer.
void Menu::SetCentre(const Engine::Vec2& screenPoint)
{
    if (IsNativeUI()) {
        if (Engine::UI::RectTransform* rt = HitRectTransform())
            rt->SetScreenCenter(screenPoint);
        return;
    }
    centreGui = {screenPoint.x, ScreenH() - screenPoint.y};
    centreSet = true;
    rect.x = centreGui.x - rect.width * 0.5f;
    rect.y = centreGui.y - rect.height * 0.5f;
}

// Elements scale only when zoomElements is set; otherwise the frame zooms while they report a
// factor of 1.
float Menu::GetZoom() const { return !IsNativeUI() && transitionType == MenuTransition::Zoom && zoomElements ? zoomAmount : 1.0f; }

// Works out a centre as a fraction of the screen, or none to keep the present place, and then
// applies it to the panel or to rect. force lets a menu that is still off be placed before it
// opens.
void Menu::UpdatePosition(const Engine::Vec2& pointerScreen, bool force)
{
    if (!force && !isEnabled)
        return;
    // 0. Between the bars of a forced aspect ratio: a canvas lays itself out there, an own menu is placed there
    const MainCamera* camera = KickStarter::mainCamera();
    // Fractions of the screen counted from the bottom left; without a main camera the whole screen
    // is used.
    const Engine::Rect area = camera ? camera->InterfaceArea() : Engine::Rect{0, 0, 1, 1};
    if (Engine::Object* c = canvasObject.Get())
        if (auto* canvas = c->GetComponent<Engine::UI::Canvas>(); canvas && canvas->IsRootCanvas())
            canvas->screenArea = area;
    // A speech menu that may not show the newest line keeps its place.
    std::shared_ptr<Speech> line = speech;
    if (!line && appearType == AppearType::WhenSpeechPlays)
        if (Dialog* dialog = KickStarter::dialog())
            line = dialog->GetLatestSpeech();
    // Duplicates are exempt from this test, and with no line at all the menu is still placed.
    if (appearType == AppearType::WhenSpeechPlays && !isDuplicate && line && !line->MenuCanShow(this))
        return;

    // 1. Where the menu's centre goes, as a fraction of the screen from the top left (none: keep)
    std::optional<Engine::Vec2> centre;
    bool follows = false;
    auto aboveSpeaker = [&]() -> std::optional<Engine::Vec2> {
        // A duplicate keeps the spot of its first placement unless it is set to move with the
        // character.
        if (isDuplicate && placedAboveSpeaker && !moveWithCharacter)
            return std::nullopt;
        Char* talker = line ? line->GetSpeakingCharacter() : nullptr;
        if (!talker)
            return std::nullopt;
        Engine::Vec3 p = talker->GetSpeechScreenPosition(fitWithinScreen);
        placedAboveSpeaker = true;
        return Engine::Vec2{p.x, p.y};
    };
    auto abovePlayer = [&]() -> std::optional<Engine::Vec2> {
        Player* p = KickStarter::player();
        if (!p)
            return std::nullopt;
        Engine::Vec3 at = p->GetSpeechScreenPosition(fitWithinScreen);
        return Engine::Vec2{at.x, at.y};
    };
    // On the menu's own hotspot, else the selected one (or the last one while an interaction menu is on); the
    // menu holds still while the pointer is over a menu, so its icons can be reached.
    auto onHotspot = [&]() -> std::optional<Engine::Vec2> {
        PlayerMenus* menus = KickStarter::playerMenus();
        PlayerInteraction* interaction = KickStarter::playerInteraction();
        // The hold needs centreSet, so a menu that has not been placed yet still gets its first
        // position even with the pointer over a menu.
        if ((menus && menus->isMouseOverMenu && centreSet) || !interaction)
            return std::nullopt;
        Hotspot* h = forHotspot;
        if (!h)
            h = InputQueries::IsInteractionMenuOn() ? interaction->GetLastOrActiveHotspot() : interaction->GetActiveHotspot();
        if (!h)
            return std::nullopt;
        const Engine::Vec2 at = h->GetIconScreenPosition();
        centreSet = true;
        return Engine::Vec2{at.x / ScreenW(), 1.0f - at.y / ScreenH()};
    };
    // The pointer as a fraction from the top left: (200, 150) on 800x600 becomes (0.25, 0.75).
    const Engine::Vec2 pointer{pointerScreen.x / ScreenW(), 1.0f - pointerScreen.y / ScreenH()};
    if (IsNativeUI()) {
        switch (uiPositionType) {
        case UIPositionType::FollowCursor: centre = pointer; break;
        case UIPositionType::OnHotspot: centre = onHotspot(); break;
        case UIPositionType::AboveSpeakingCharacter: centre = aboveSpeaker(); break;
        case UIPositionType::AbovePlayer: centre = abovePlayer(); break;
        // Other types leave the panel where it is; AppearAtCursorAndFreeze is placed once, by
        // TurnOn.
        default: break;
        }
        if (centre) {
            // Back to pixels from the bottom, the form SetCentre takes.
            Engine::Vec2 at{centre->x * ScreenW(), (1.0f - centre->y) * ScreenH()};
            SetCentre(at);
            // Every UI position above follows something; with fitWithinScreen the panel is moved back inside
            // the picture, so a line above a character near the edge is read whole.
            Engine::UI::RectTransform* rt = fitWithinScreen ? HitRectTransform() : nullptr;
            if (rt) {
                const Engine::Rect r = rt->GetScreenRect();
                const float x0 = area.x * ScreenW(), y0 = area.y * ScreenH();
                const float x1 = x0 + area.width * ScreenW(), y1 = y0 + area.height * ScreenH();
                // The shift that brings the panel inside the area. With an area from 0 to 800, a
                // panel 100 wide at x 740 is held to 700, so dx is -40. A panel as wide as the
                // area or wider is centred instead, because the clamp limits would otherwise
                // cross.
                const float dx = r.width >= x1 - x0 ? (x0 + x1) * 0.5f - (r.x + r.width * 0.5f) : std::clamp(r.x, x0, x1 - r.width) - r.x;
                const float dy = r.height >= y1 - y0 ? (y0 + y1) * 0.5f - (r.y + r.height * 0.5f) : std::clamp(r.y, y0, y1 - r.height) - r.y;
                if (dx != 0 || dy != 0)
                    rt->SetScreenCenter(Engine::Vec2{at.x + dx, at.y + dy});
            }
        }
        return;
    }
    // Positions given as shares of the screen are shares of the area between the bars (GUI pixels, from the top).
    const Engine::Rect view{area.x * ScreenW(), (1 - area.y - area.height) * ScreenH(), area.width * ScreenW(), area.height * ScreenH()};
    // Turns a share of the view into a fraction of the whole screen, which is the form centre is
    // expected in further down.
    auto inView = [&](Engine::Vec2 share) {
        return Engine::Vec2{(view.x + share.x * view.width) / ScreenW(), (view.y + share.y * view.height) / ScreenH()};
    };
    switch (positionType) {
    case Vask_PositionType::Centred: centre = inView({0.5f, 0.5f}); break;
    case Vask_PositionType::Manual: centre = inView({manualPosition.x / 100.0f, manualPosition.y / 100.0f}); break;
    case Vask_PositionType::Aligned: {
        // The alignment value is read as a cell in a grid of three columns, row by row, so the
        // enum's order matters. Value 5 gives fx 1 and fy 0.5: the right edge at middle height.
        // rect is set directly and centre stays empty, so the later step does not overwrite it.
        int a = static_cast<int>(alignment);
        float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
        // An edge alignment puts the menu's edge on the view's edge.
        rect.x = view.x + fx * (view.width - rect.width);
        rect.y = view.y + fy * (view.height - rect.height);
        break;
    }
    case Vask_PositionType::FollowCursor:
        centre = pointer;
        follows = true;
        break;
    case Vask_PositionType::AppearAtCursorAndFreeze:
        // Once a centre has been set the menu stays put, even when a later layout calls this
        // again.
        if (!centreSet)
            centre = pointer;
        break;
    case Vask_PositionType::OnHotspot:
        centre = onHotspot();
        follows = true;
        break;
    case Vask_PositionType::AboveSpeakingCharacter:
        centre = aboveSpeaker();
        follows = true;
        break;
    case Vask_PositionType::AbovePlayer:
        centre = abovePlayer();
        follows = true;
        break;
    }
    // The corner is found from the current width and height, so a size change needs a new call to
    // keep the menu centred.
    if (centre) {
        rect.x = centre->x * ScreenW() - rect.width * 0.5f;
        rect.y = centre->y * ScreenH() - rect.height * 0.5f;
    }
    // 2. Following menus stay inside the game view
    if (fitWithinScreen && follows) {
        // The inner max keeps the limits in order when the menu is larger than the screen; it then
        // starts at 0.
        rect.x = std::clamp(rect.x, 0.0f, std::max(0.0f, ScreenW() - rect.width));
        rect.y = std::clamp(rect.y, 0.0f, std::max(0.0f, ScreenH() - rect.height));
    }
    // 3. No menu reaches into the bars, where it could be neither seen nor tapped
    if (camera)
        rect = camera->LimitMenuToAspect(rect);
}

// Exact match on the title. With duplicate titles the first in list order is returned, and null
// when there is none.
MenuElement* Menu::GetElementWithName(const std::string& name) const
{
    for (auto& e : elements)
        if (e && e->title == name)
            return e.get();
    return nullptr;
}

// Pauses the game for a blocking menu; a game already paused is left as it is. With a main camera
// the pause goes through it, after its running fade is completed; without one the state is set
// directly.
void Menu::ChangeGameState()
{
    StateHandler* state = KickStarter::stateHandler();
    if (!IsBlocking() || !state || state->gameState() == GameState::Paused)
        return;
    if (MainCamera* camera = KickStarter::mainCamera()) {
        camera->CompleteFade();
        camera->PauseGame(false);
    }
    else
        state->SetGameState(GameState::Paused);
}

// Callers clear isEnabled before calling this. The game stays paused while another pause menu is
// on, so the last one to close is the one that resumes it.
void Menu::ReturnGameState()
{
    if (!IsBlocking())
        return;
    StateHandler* state = KickStarter::stateHandler();
    PlayerMenus* menus = KickStarter::playerMenus();
    if (!state || state->gameState() != GameState::Paused)
        return;
    if (menus && menus->ArePauseMenusOn(this))
        return;
    state->RestoreLastNonPausedState();
}

// Clears the elements' speech but keeps the menu's own speech pointer.
void Menu::ClearSpeechText()
{
    for (auto& e : elements)
        if (e)
            e->ClearSpeech();
}

// False means the menu was already fully on. A locked menu is placed but not opened, and the
// result is still true. A menu that is fading out is turned round and fades in from its present
// progress.
bool Menu::TurnOn(bool doFade)
{
    // 1. Already on
    if (!isLocked && isEnabled && !isFading)
        return false;
    // 2. The state it opens in, and its place
    if (StateHandler* state = KickStarter::stateHandler())
        gameStateWhenTurnedOn = state->gameState();
    // Forced, since a menu being opened is usually not enabled yet.
    UpdatePosition(PointerScreen(), true);
    // 3. Instant when there is no transition
    doFade = FadeAllowed(doFade);
    // 4. Locked, or already coming on
    if (isLocked)
        return true;
    // A menu that is already fading in keeps its progress, and its hooks and action list do not
    // run a second time.
    if (isEnabled && (!isFading || fadeType == FadeType::fadeIn))
        return true;
    // 5. Selection and pointer placing
    selected_element = nullptr;
    selected_slot = 0;
    if (PlayerInput* input = KickStarter::playerInput()) {
        Engine::Vec2 p = input->GetMousePosition();
        if (!IsNativeUI() && positionType == Vask_PositionType::AppearAtCursorAndFreeze) {
            // The manual position acts as an offset from the pointer, with 50 meaning none. With
            // the pointer at 400 on a screen 800 wide and a manual x of 60, the centre goes to 0.5
            // + 0.1 = 0.6, or pixel 480.
            float cx = p.x / ScreenW() + (manualPosition.x - 50.0f) / 100.0f;
            float cy = p.y / ScreenH() + (manualPosition.y - 50.0f) / 100.0f;
            SetCentre({cx * ScreenW(), cy * ScreenH()});
        } else if (IsNativeUI() && uiPositionType == UIPositionType::AppearAtCursorAndFreeze) {
            SetCanvasEnabled(true);
            SetCentre(p);
        }
    }
    // 6. Hooks, pausing, layout
    if (MenuSystem* system = KickStarter::menuSystem())
        system->OnMenuEnable(this);
    for (auto& e : elements)
        if (e)
            e->OnMenuTurnOn(this);
    // gameStateWhenTurnedOn was stored earlier, so it holds the state from before this pause.
    ChangeGameState();
    // Runs after the hooks, so elements they show or hide are counted, and before the automatic
    // selection, which reads visibleElements.
    Recalculate();
    for (auto& e : elements)
        if (e)
            e->Initialise(this);
    // Keyboard and controller players start on the chosen element, or on the first one shown.
    if (autoSelectFirstVisibleElement) {
        if (!firstSelectedElement.empty() && GetElementWithName(firstSelectedElement))
            Select(firstSelectedElement, 0);
        else if (!visibleElements.empty())
            selected_element = visibleElements.front();
    }
    dragOffset = {0, 0};
    isEnabled = true;
    isFading = doFade;
    // 7. Lists, canvas, event
    if (actionListOnTurnOn)
        actionListOnTurnOn->Interact();
    // The canvas must be active before SetAnimState below, which skips an animator on an inactive
    // object.
    SetCanvasEnabled(true);
    EventManager::OnMenuTurnOn.Raise(this, !doFade);
    // 8. Instant or fading from where it was
    if (!doFade) {
        transitionProgress = 1.0f;
        isEnabled = true;
        isFading = false;
        UpdateTransition();
    } else {
        fadeType = FadeType::fadeIn;
        // The start is dated back by the progress already made, so the menu does not jump. With
        // fadeSpeed 2 and progress 0.25 the fade counts as begun 0.5 earlier.
        fadeStartTime = Engine::Time::RealTime() - transitionProgress * fadeSpeed;
        UpdateTransition();
    }
    // 9. Animation state
    SetAnimState();
    return true;
}

// Does nothing and returns false for a locked menu or one that is off. Repeating the call during a
// fade-out does not run the off list or the elements' hooks again.
bool Menu::TurnOff(bool doFade)
{
    if (isLocked || !isEnabled)
        return false;
    // 1. The off list runs unless already fading out
    bool wasFadingOut = IsFadingOut();
    bool runOffList = !wasFadingOut;
    // 2. Containers close
    if (appearType == AppearType::OnContainer)
        if (PlayerInput* input = KickStarter::playerInput())
            input->activeContainer = Engine::Ref<Engine::Component>(nullptr);
    // 3. Instant when there is no transition
    doFade = FadeAllowed(doFade);
    if (!(wasFadingOut && doFade))
        EventManager::OnMenuTurnOff.Raise(this, !doFade);
    // 4. Off now, or fading from where it was
    if (!wasFadingOut) {
        if (!doFade) {
            // Progress is applied first and isEnabled cleared before ReturnGameState, so this menu
            // no longer counts as on when the pause is lifted.
            transitionProgress = 0.0f;
            UpdateTransition();
            isFading = false;
            isEnabled = false;
            ReturnGameState();
            SetCanvasEnabled(false);
            ClearSpeechText();
        } else {
            // isEnabled stays true, the canvas stays visible and a pause stays in force until
            // EndTransitionOff finishes the job.
            isFading = true;
            fadeType = FadeType::fadeOut;
            // Dated back by the part already faded: with fadeSpeed 2 and progress 0.75 the fade
            // counts as begun 0.5 earlier.
            fadeStartTime = Engine::Time::RealTime() - (1.0f - transitionProgress) * fadeSpeed;
            SetAnimState();
        }
    }
    // 5. Off list and input boxes
    if (runOffList) {
        if (actionListOnTurnOff)
            actionListOnTurnOff->Interact();
        for (auto& e : elements)
            if (e)
                e->OnMenuTurnOff(this);
    }
    return true;
}

// Closes at once, even when the menu is locked, and without raising OnMenuTurnOff or calling the
// elements' turn-off hooks.
void Menu::ForceOff(bool ignoreActionList)
{
    if (!isEnabled && !isFading)
        return;
    // If a fade-out is running, TurnOff has already run this list, so it is not run twice.
    if (!ignoreActionList && actionListOnTurnOff && !IsFadingOut())
        actionListOnTurnOff->Interact();
    transitionProgress = 0.0f;
    UpdateTransition();
    isFading = false;
    isEnabled = false;
    SetCanvasEnabled(false);
    ClearSpeechText();
    ReturnGameState();
}

// Progress comes from the clock rather than from adding steps, so the fade takes the same time
// however often this is called.
void Menu::HandleTransition()
{
    if (!isFading || !isEnabled)
        return;
    // t is the share of the fade that has passed. With fadeSpeed 2, after 0.5 it is 0.25, which
    // gives progress 0.25 when fading in and 0.75 when fading out. Without a duration the fade
    // ends at once.
    double t = fadeSpeed > 0.0f ? (Engine::Time::RealTime() - fadeStartTime) / fadeSpeed : 1.0;
    if (fadeType == FadeType::fadeIn) {
        transitionProgress = static_cast<float>(std::min(t, 1.0));
        if (t >= 1.0)
            EndTransitionOn();
    } else {
        transitionProgress = static_cast<float>(std::max(1.0 - t, 0.0));
        if (t >= 1.0)
            EndTransitionOff();
    }
    // Runs after the end functions too, so the final progress reaches the offsets or the alpha.
    UpdateTransition();
}

// Derives the visible effect afresh from transitionProgress, so it can be called at any point and
// gives the same result for the same progress.
void Menu::UpdateTransition()
{
    float fade = GetFadeProgress();
    if (IsNativeUI()) {
        if (uiTransitionType == UITransition::CanvasGroupFade && fadeSpeed > 0.0f)
            if (Engine::Object* c = canvasObject.Get())
                if (auto* group = c->GetComponent<Engine::UI::CanvasGroup>())
                    group->alpha = 1.0f - fade;
        return;
    }
    // Reset first, so a transition that does not pan or zoom leaves no earlier offset behind.
    panOffset = {0, 0};
    zoomAmount = 1.0f;
    switch (transitionType) {
    case MenuTransition::Pan:
    case MenuTransition::FadeAndPan: {
        // panDistance is a share of the screen: 0.5 with fade 1, panning Up on a screen 600 high,
        // starts the menu 300 pixels higher, and the offset shrinks to nothing as fade reaches 0.
        float d = fade * panDistance;
        // GUI space runs downwards, so "up" is a negative y.
        switch (panDirection) {
        case PanDirection::Up: panOffset = {0, -d * ScreenH()}; break;
        case PanDirection::Down: panOffset = {0, d * ScreenH()}; break;
        case PanDirection::Left: panOffset = {-d * ScreenW(), 0}; break;
        case PanDirection::Right: panOffset = {d * ScreenW(), 0}; break;
        }
        break;
    }
    case MenuTransition::Zoom: {
        // The offset keeps the anchor point still while the size changes. The anchor is read from
        // the same three-column grid as the alignment. With value 4, width 200 and zoom 0.25, the
        // menu is 50 wide and shifted by 75, so its middle stays at 100.
        zoomAmount = 1.0f - fade;
        int a = static_cast<int>(zoomAnchor);
        float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
        panOffset = {(1.0f - zoomAmount) * rect.width * fx, (1.0f - zoomAmount) * rect.height * fy};
        break;
    }
    case MenuTransition::Fade:
    case MenuTransition::None: break;
    }
}

// Uses the plain progress, so opacity changes evenly even when panMovement bends the movement.
// Pan, Zoom and None draw at full opacity.
float Menu::DrawAlpha() const
{
    if (transitionType == MenuTransition::Fade || transitionType == MenuTransition::FadeAndPan)
        return std::clamp(transitionProgress, 0.0f, 1.0f);
    return 1.0f;
}

void Menu::EndTransitionOn()
{
    transitionProgress = 1.0f;
    isEnabled = true;
    isFading = false;
}

// Mirrors the instant branch of TurnOff at the end of a fade. The animation state is set while the
// canvas is still active, and the crossfade check comes last, when this menu is already off.
void Menu::EndTransitionOff()
{
    transitionProgress = 0.0f;
    isFading = false;
    isEnabled = false;
    SetAnimState();
    ReturnGameState();
    SetCanvasEnabled(false);
    ClearSpeechText();
    if (PlayerMenus* menus = KickStarter::playerMenus())
        menus->CheckCrossfade(this);
}

// Play receives how far the clip has run, so a reversed fade picks up midway: turning off at
// progress 0.75 starts "Off" at 0.25. The states "On", "Off", "OnInstant" and "OffInstant" must
// exist under these names in the animator.
void Menu::SetAnimState()
{
    if (!IsNativeUI() || uiTransitionType != UITransition::CustomAnimation || fadeSpeed <= 0.0f)
        return;
    Engine::Object* c = canvasObject.Get();
    Engine::Animator* animator = c && c->ActiveInHierarchy() ? c->GetComponent<Engine::Animator>() : nullptr;
    if (!animator)
        return;
    if (!isFading)
        animator->Play(isEnabled ? "OnInstant" : "OffInstant", 0, 0.0f);
    else if (fadeType == FadeType::fadeIn)
        animator->Play("On", 0, transitionProgress);
    else
        animator->Play("Off", 0, 1.0f - transitionProgress);
}

// ---- Engine UI ----

void Menu::LoadNativeUI()
{
    // A canvas already linked is kept, so repeated calls do not create a second one.
    if (!IsNativeUI() || canvasObject.Get())
        return;
    Engine::World* world = Engine::World::Current();
    if (!world)
        return;
    Engine::Object* made = nullptr;
    if (menuSource == MenuSource::NativeUiTemplate) {
        if (!canvas) {
            VaskDebug::LogWarning("Menu '" + title + "' is drawn by a UI canvas template, but names none.");
            return;
        }
        made = world->Instantiate(*canvas);
        if (made) {
            // Template canvases belong to the menu controller, which outlives scenes.
            world->DontDestroyOnLoad(made);
            // Ownership decides what DestroyNativeUI does: a created canvas is destroyed with the
            // menu, while one found in the scene is left to the scene.
            ownsCanvas = true;
        }
    } else {
        made = FindInSceneCanvas();
        ownsCanvas = false;
        if (!made)
            VaskDebug::LogWarning("Menu '" + title + "' cannot find its canvas with ConstantID " + std::to_string(canvasID) + " in the scene.");
    }
    if (!made)
        return;
    canvasObject = Engine::Ref<Engine::Object>(made);
    hitRect = Engine::Ref<Engine::UI::RectTransform>(FindHitRect(made));
    for (auto& e : elements)
        if (e)
            e->LoadNativeUI(this, made);
    // Brings the canvas in line with the menu, so one that arrives active is hidden while the menu
    // is off.
    SetCanvasEnabled(isEnabled);
}

// The links are cleared in either case, so LoadNativeUI can make or find a canvas again
// afterwards. Calling it without a canvas is harmless.
void Menu::DestroyNativeUI()
{
    Engine::Object* c = canvasObject.Get();
    canvasObject = Engine::Ref<Engine::Object>(nullptr);
    hitRect = Engine::Ref<Engine::UI::RectTransform>(nullptr);
    if (c && ownsCanvas)
        if (Engine::World* world = Engine::World::Current())
            world->Destroy(c);
    ownsCanvas = false;
}

// A canvasID of 0 means none was set, so it is not searched for. The first match is taken.
Engine::Object* Menu::FindInSceneCanvas() const
{
    Engine::World* world = Engine::World::Current();
    if (!world || canvasID == 0)
        return nullptr;
    for (ConstantID* c : world->FindObjectsOfType<ConstantID>(true))
        if (c->constantID == canvasID)
            return &c->GetObject();
    return nullptr;
}

// Decides which panel stands for the menu in hit tests and placement: the one with the given ID,
// then the first direct child with a RectTransform, and at last the root itself.
Engine::UI::RectTransform* Menu::FindHitRect(Engine::Object* root) const
{
    if (rectTransformID != 0)
        for (ConstantID* c : root->GetComponentsInChildren<ConstantID>(true))
            if (c->constantID == rectTransformID)
                return c->GetObject().GetComponent<Engine::UI::RectTransform>();
    // Without a named panel, the canvas's first child panel (the canvas itself covers the screen).
    for (Engine::Object* child : root->Children())
        if (auto* rt = child->GetComponent<Engine::UI::RectTransform>())
            return rt;
    return root->GetComponent<Engine::UI::RectTransform>();
}

Engine::UI::RectTransform* Menu::HitRectTransform() const { return hitRect.Get(); }

// Being hidden for a screenshot wins over on, so a menu turned on in the meantime stays hidden
// until PostScreenshotBackup. SetActive is called only on a real change.
void Menu::SetCanvasEnabled(bool on)
{
    Engine::Object* c = canvasObject.Get();
    if (!c)
        return;
    on = on && !isDisabledForScreenshot;
    if (c->ActiveSelf() != on)
        c->SetActive(on);
}

void Menu::AfterSceneChange()
{
    if (menuSource == MenuSource::NativeUiInScene) {
        // The old link must be dropped first, because LoadNativeUI returns early while one is
        // present. Template canvases outlive the scene and keep theirs.
        canvasObject = Engine::Ref<Engine::Object>(nullptr);
        LoadNativeUI();
    }
    // A blocking menu that stayed open pauses the game again if the scene change left it running.
    if (IsEnabled() && !IsFading() && IsBlocking())
        ChangeGameState();
}

// Hides only a canvas that is active now, and the flag records that this menu did so. A self-drawn
// menu is not affected.
void Menu::PreScreenshotBackup()
{
    Engine::Object* c = canvasObject.Get();
    if (IsNativeUI() && hideDuringSaveScreenshots && c && c->ActiveSelf()) {
        isDisabledForScreenshot = true;
        c->SetActive(false);
    }
}

void Menu::PostScreenshotBackup()
{
    if (!isDisabledForScreenshot)
        return;
    // Cleared before the call, since SetCanvasEnabled would otherwise keep the canvas hidden.
    // isEnabled decides the result, so a menu turned off meanwhile does not reappear.
    isDisabledForScreenshot = false;
    SetCanvasEnabled(isEnabled);
}

void Menu::Initalise()
{
    for (auto& e : elements)
        if (e)
            e->Initialise(this);
}

// ---- Own drawing ----

void Menu::DrawMenu()
{
    if (IsNativeUI() || !isEnabled)
        return;
    Engine::Color before = Engine::Gui::GetColor();
    Engine::Color c = before;
    // Multiplied rather than set, so an opacity the caller already applied still counts. The old
    // colour is put back at the end.
    c.a *= DrawAlpha();
    Engine::Gui::SetColor(c);
    Engine::Rect r = DrawnRect();
    if (backgroundTexture)
        Engine::Gui::DrawTexture(r, backgroundTexture.get());
    // The background uses screen coordinates and is drawn before the group opens; inside it,
    // elements are placed relative to the menu's corner.
    Engine::Gui::BeginGroup(r);
    // Without zoomElements the elements keep full size while the group around them shrinks or
    // grows.
    float zoom = transitionType == MenuTransition::Zoom ? (zoomElements ? zoomAmount : 1.0f) : 1.0f;
    // Elements are drawn inactive during a fade, and in a cutscene unless the menu may be clicked
    // there.
    bool active = IsClickable() && !IsFading();
    for (MenuElement* e : visibleElements)
        for (int slot = 0; slot < e->GetNumSlots(); ++slot)
            e->Display(slot, zoom, active);
    Engine::Gui::EndGroup();
    Engine::Gui::SetColor(before);
}

// ---- Helpers ----

float Menu::ScreenW() { return static_cast<float>(std::max(1, Engine::Screen::Width())); }
// Width and height are at least 1, so the many divisions by screen size cannot divide by zero.
float Menu::ScreenH() { return static_cast<float>(std::max(1, Engine::Screen::Height())); }

// Without a player input the middle of the screen stands in, so menus that follow the pointer
// still get a usable place.
Engine::Vec2 Menu::PointerScreen()
{
    PlayerInput* input = KickStarter::playerInput();
    return input ? input->GetMousePosition() : Engine::Vec2{ScreenW() * 0.5f, ScreenH() * 0.5f};
}

} // namespace Vask
