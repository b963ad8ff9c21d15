/*
 * Looks up interaction icons by their stable id and answers what other code asks about them:
 * position, label, fallback action list. GetIntFromID links the two ways of naming an icon, and
 * the label and fallback lookups go through it. cursorIcons and unhandledCursorInteractions are
 * matched by position, so adding, removing or moving an entry in one needs the same change in the
 * other.
 */
#include "framework/input/CursorManager.h"

#include "framework/actions/ActionListAsset.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/languages/RuntimeLanguages.h"

namespace Vask {

// Gives a pointer into cursorIcons itself, so it goes stale once the vector grows or is reordered.
// If two icons share an id, the first one wins.
CursorIcon* CursorManager::GetCursorIconFromID(int id)
{
    for (CursorIcon& icon : cursorIcons)
        if (icon.id == id)
            return &icon;
    return nullptr;
}

int CursorManager::GetIntFromID(int id) const
{
    for (size_t i = 0; i < cursorIcons.size(); ++i)
        if (cursorIcons[i].id == id)
            return static_cast<int>(i);
    return -1;
}

std::string CursorManager::GetLabelFromID(int id, int language) const
{
    const int index = GetIntFromID(id);
    if (index < 0)
        return std::string();
    const CursorIcon& icon = cursorIcons[static_cast<size_t>(index)];
    // Language 0 and a missing RuntimeLanguages both end at the untranslated label below.
    if (language > 0)
        if (RuntimeLanguages* languages = KickStarter::runtimeLanguages())
            return languages->GetTranslation(icon.label, icon.lineID, language);
    return icon.label;
}

// With includeNone each label sits one place later than its icon: icon 0 is at index 1. GetIDArray
// has no such extra entry, so the two lists then differ by one.
std::vector<std::string> CursorManager::GetLabelsArray(bool includeNone) const
{
    std::vector<std::string> labels;
    if (includeNone)
        labels.push_back("(None)");
    for (const CursorIcon& icon : cursorIcons)
        labels.push_back(icon.label);
    return labels;
}

std::vector<int> CursorManager::GetIDArray() const
{
    std::vector<int> ids;
    for (const CursorIcon& icon : cursorIcons)
        ids.push_back(icon.id);
    return ids;
}

std::shared_ptr<ActionListAsset> CursorManager::GetUnhandledInteraction(int id) const
{
    const int index = GetIntFromID(id);
    // The fallback list may be shorter than cursorIcons: with two entries, the icon at position 3
    // gets null rather than a read past the end.
    if (index < 0 || static_cast<size_t>(index) >= unhandledCursorInteractions.size())
        return nullptr;
    return unhandledCursorInteractions[static_cast<size_t>(index)];
}

// Choosing the interaction first allows fallbacks outright. Choosing the hotspot first allows them
// only while icons are not hidden automatically and the cursor is not cycled over hotspots. Other
// styles answer no.
bool CursorManager::AllowUnhandledIcons() const
{
    const SettingsManager* settings = KickStarter::settingsManager();
    if (!settings)
        return false;
    if (settings->interactionMethod == Vask_InteractionMethod::ChooseInteractionThenHotspot)
        return true;
    return settings->interactionMethod == Vask_InteractionMethod::ChooseHotspotThenInteraction &&
           SettingsManager::InUse().selectInteractions != SelectInteractions::CyclingCursorAndClickingHotspot &&
           !settings->autoHideInteractionIcons;
}

void CursorManager::ClearAllCaches()
{
    waitIcon.ClearCache();
    pointerIcon.ClearCache();
    walkIcon.ClearCache();
    mouseOverIcon.ClearCache();
    for (CursorIcon& icon : cursorIcons)
        icon.ClearCache();
}

// A setting that is not listed here is not shown to the visitor, so a new field needs its own
// line.
void CursorManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("cursorRendering", cursorRendering);
    v.Field("cursorDisplay", cursorDisplay);
    v.Field("allowMainCursor", allowMainCursor);
    v.Field("lockSystemCursor", lockSystemCursor);
    v.Field("keepCursorWithinScreen", keepCursorWithinScreen);
    v.Field("allowWalkCursor", allowWalkCursor);
    v.Field("addWalkPrefix", addWalkPrefix);
    v.Field("walkPrefix", walkPrefix);
    v.Field("addHotspotPrefix", addHotspotPrefix);
    v.Field("allowInteractionCursor", allowInteractionCursor);
    v.Field("allowInteractionCursorForInventory", allowInteractionCursorForInventory);
    v.Field("cycleCursors", cycleCursors);
    v.Field("onlyAnimateOverHotspots", onlyAnimateOverHotspots);
    v.Field("leftClickExamine", leftClickExamine);
    v.Field("onlyWalkWhenOverNavMesh", onlyWalkWhenOverNavMesh);
    v.Field("onlyShowInventoryLabelOverHotspots", onlyShowInventoryLabelOverHotspots);
    v.Field("inventoryCursorSize", inventoryCursorSize);
    v.Field("allowIconInput", allowIconInput);
    v.Field("waitIcon", waitIcon);
    v.Field("pointerIcon", pointerIcon);
    v.Field("walkIcon", walkIcon);
    v.Field("mouseOverIcon", mouseOverIcon);
    v.Field("inventoryHandling", inventoryHandling);
    v.Field("hotspotPrefix1", hotspotPrefix1);
    v.Field("hotspotPrefix2", hotspotPrefix2);
    v.Field("hotspotPrefix3", hotspotPrefix3);
    v.Field("hotspotPrefix4", hotspotPrefix4);
    v.Field("cursorIcons", cursorIcons);
    v.Field("unhandledCursorInteractions", unhandledCursorInteractions);
    v.Field("passUnhandledHotspotAsParameter", passUnhandledHotspotAsParameter);
    v.Field("lookUseCursorAction", lookUseCursorAction);
    v.Field("lookCursor_ID", lookCursor_ID);
}

} // namespace Vask
