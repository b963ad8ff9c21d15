/*
 * Exposes the References asset and ManagerPackage to the engine's field visitor, and copies a
 * package's managers into the loaded References. Both classes declare the same eight manager
 * pointers, so one template visits them under identical names. AssignManagers changes the shared
 * References object, then empties the registry's manager cache so that later lookups go back to
 * it.
 */
#include "framework/core/References.h"

#include "framework/actions/ActionsManager.h"
#include "framework/core/KickStarter.h"
#include "framework/core/SettingsManager.h"
#include "framework/core/VaskDebug.h"
#include "framework/dialogue/SpeechManager.h"
#include "framework/input/CursorManager.h"
#include "framework/inventory/InventoryManager.h"
#include "framework/menus/MenuManager.h"
#include "framework/scenes/SceneManager.h"
#include "framework/variables/VariablesManager.h"

namespace Vask {

namespace {
// Works through equal member names, not a common base holding the pointers, so a manager added to
// one class must be added to both.
template <class T>
void VisitManagers(T& t, Engine::FieldVisitor& v)
{
    v.Field("actionsManager", t.actionsManager);
    v.Field("sceneManager", t.sceneManager);
    v.Field("settingsManager", t.settingsManager);
    v.Field("inventoryManager", t.inventoryManager);
    v.Field("variablesManager", t.variablesManager);
    v.Field("speechManager", t.speechManager);
    v.Field("cursorManager", t.cursorManager);
    v.Field("menuManager", t.menuManager);
}
} // namespace

void References::VisitFields(Engine::FieldVisitor& v)
{
    VisitManagers(*this, v);
    v.Field("viewingMenuManager", viewingMenuManager);
}

void ManagerPackage::VisitFields(Engine::FieldVisitor& v)
{
    VisitManagers(*this, v);
}

void ManagerPackage::AssignManagers()
{
    std::shared_ptr<References> refs = KickStarter::references();
    if (!refs) {
        VaskDebug::LogError("Can't assign managers - no References file found in Resources folder.");
        return;
    }
    int count = 0;
    // An unset manager leaves the one in References alone: a package with only a settings and a
    // cursor manager replaces those two, and count ends at 2.
    auto copy = [&count](auto& into, const auto& from) {
        if (from) {
            into = from;
            ++count;
        }
    };
    copy(refs->actionsManager, actionsManager);
    copy(refs->sceneManager, sceneManager);
    copy(refs->settingsManager, settingsManager);
    copy(refs->inventoryManager, inventoryManager);
    copy(refs->variablesManager, variablesManager);
    copy(refs->speechManager, speechManager);
    copy(refs->cursorManager, cursorManager);
    copy(refs->menuManager, menuManager);
    // Must follow the copies; until the cache is emptied, lookups could still return the managers
    // just replaced.
    KickStarter::ClearManagerCache();
    if (count == 0)
        VaskDebug::Log(name + " No Mangers assigned.");
    else
        VaskDebug::Log(name + " - (" + std::to_string(count) + (count == 1 ? ") Manager assigned." : ") Managers assigned."));
}

} // namespace Vask
