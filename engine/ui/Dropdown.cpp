/*
 * Opens a list of options as objects built on the spot and removes them when it closes. Show
 * creates a full-canvas blocker and a list with one button row per option, both under the root
 * canvas. The buttons call back through Hide and SetValue, and both setters go through Set, which
 * clamps, refreshes the caption and notifies. The list reference doubles as the open flag, so Hide
 * must reset it before Show can build again.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Object.h"
#include "engine/core/Serialize.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Engine::UI {

void Dropdown::VisitFields(FieldVisitor& v)
{
    Selectable::VisitFields(v);
    v.Field("options", options);
    v.Field("value", value);
    v.Field("captionText", captionText);
    v.Field("itemHeight", itemHeight);
    v.Field("itemFontSize", itemFontSize);
    v.Field("listColor", listColor);
    v.Field("itemColor", itemColor);
    v.Field("chosenItemColor", chosenItemColor);
    v.Field("itemTextColor", itemTextColor);
    v.Field("listSortingOrder", listSortingOrder);
    v.Field("onValueChanged", onValueChanged);
}

void Dropdown::Start() { RefreshShownValue(); }
void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    // The list and blocker are children of the root canvas, not of this object, so they would stay
    // on screen unless closed here.
    Hide();
}
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify)
{
    // Index 7 with three options becomes 2. An empty list is handled apart because std::clamp
    // needs a lower bound no greater than the upper one, and here the upper would be -1.
    int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value;
    value = clamped;
    RefreshShownValue();
    // Value and caption are already updated, so a listener that reads them sees the new choice.
    if (changed && notify)
        onValueChanged.Invoke(value);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    for (const auto& t : texts)
        options.push_back({t});
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    // A value outside the options, such as 0 with an empty list, blanks the caption.
    if (Text* caption = captionText.Get())
        caption->text = (value >= 0 && value < static_cast<int>(options.size())) ? options[static_cast<size_t>(value)].text : std::string();
}

void Dropdown::OnPointerClick(PointerEventData& data)
{
    if (data.button != 0 || !IsActiveAndEnabled() || !IsInteractable())
        return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show()
{
    if (IsExpanded() || !IsActiveAndEnabled() || options.empty())
        return;
    RectTransform* own = GetObject().GetComponent<RectTransform>();
    Canvas* canvas = own ? own->GetRootCanvas() : nullptr;
    if (!own || !canvas)
        return;
    World& world = GetWorld();
    Object& root = canvas->GetObject();
    float scale = 1;
    // itemHeight is in canvas units while GetScreenRect works in screen ones; the root's scale
    // converts.
    if (RectTransform* rootRect = root.GetComponent<RectTransform>())
        scale = rootRect->ComputePlacement().scale.y;
    // The listeners capture a Ref instead of this, so a click after the dropdown is gone does
    // nothing.
    Ref<Dropdown> self(this);

    // A transparent blocker over the whole canvas closes the list on a click outside it.
    Object* b = world.CreateObject(GetObject().name + " Blocker", root.GetScene());
    b->SetParent(&root, false);
    auto* bc = b->AddComponent<Canvas>();
    bc->overrideSorting = true;
    // One below the list, so rows win the pointer over the blocker: 29999 against 30000 by
    // default.
    bc->sortingOrder = listSortingOrder - 1;
    b->AddComponent<RectTransform>()->Stretch();
    b->AddComponent<Image>()->color = Color{0, 0, 0, 0};
    auto* bb = b->AddComponent<Button>();
    bb->transition = Transition::None;
    bb->onClick.AddListener([self] {
        if (Dropdown* d = self.Get())
            d->Hide();
    });
    blocker = Ref<Object>(b);

    Object* l = world.CreateObject(GetObject().name + " List", root.GetScene());
    l->SetParent(&root, false);
    auto* lc = l->AddComponent<Canvas>();
    lc->overrideSorting = true;
    lc->sortingOrder = listSortingOrder;
    auto* lr = l->AddComponent<RectTransform>();
    l->AddComponent<Image>()->color = listColor;
    Rect mine = own->GetScreenRect();
    // Four rows of 30 at scale 2 are 240 high. With the control's bottom at 100 the list would
    // start at -140, so it goes above the control if it fits there; otherwise it stays below.
    float height = itemHeight * scale * static_cast<float>(options.size());
    float y = mine.y - height;
    if (y < 0 && mine.YMax() + height <= static_cast<float>(Screen::Height()))
        y = mine.YMax();
    lr->SetScreenRect(Rect{mine.x, y, mine.width, height});
    list = Ref<Object>(l);

    int n = static_cast<int>(options.size());
    for (int i = 0; i < n; ++i) {
        Object* item = world.CreateObject("Item " + std::to_string(i) + ": " + options[static_cast<size_t>(i)].text, root.GetScene());
        item->SetParent(l, false);
        auto* ir = item->AddComponent<RectTransform>();
        // Rows split the list by anchors from the top down: with four options, row 0 spans 0.75 to
        // 1 and row 3 spans 0 to 0.25.
        ir->anchorMin = {0, 1 - static_cast<float>(i + 1) / static_cast<float>(n)};
        ir->anchorMax = {1, 1 - static_cast<float>(i) / static_cast<float>(n)};
        ir->anchoredPosition = {0, 0};
        ir->sizeDelta = {0, 0};
        item->AddComponent<Image>()->color = i == value ? chosenItemColor : itemColor;
        auto* button = item->AddComponent<Button>();
        button->onClick.AddListener([self, i] {
            if (Dropdown* d = self.Get()) {
                // Closing first lets a listener of the value change see a closed list.
                d->Hide();
                d->SetValue(i);
            }
        });
        Object* label = world.CreateObject("Item Label", root.GetScene());
        label->SetParent(item, false);
        label->AddComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = options[static_cast<size_t>(i)].text;
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->wordWrap = false;
    }
}

void Dropdown::Hide()
{
    // Deactivate now (so nothing of the list draws or takes the pointer again), free at the end of the frame.
    for (Ref<Object>* r : {&list, &blocker}) {
        if (Object* o = r->Get()) {
            o->SetActive(false);
            o->GetWorld().Destroy(o);
        }
        r->Reset();
    }
}

} // namespace Engine::UI
