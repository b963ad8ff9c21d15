#pragma once
// The asset naming the eight manager assets (resource "References"), and packages that replace them.
#include "engine/core/Asset.h"

#include <memory>

namespace Vask {

class ActionsManager;
class SceneManager;
class SettingsManager;
class InventoryManager;
class VariablesManager;
class SpeechManager;
class CursorManager;
class MenuManager;

class References : public Engine::Asset {
    ENGINE_TYPE(References)
public:
    std::shared_ptr<ActionsManager> actionsManager;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<SettingsManager> settingsManager;
    std::shared_ptr<InventoryManager> inventoryManager;
    std::shared_ptr<VariablesManager> variablesManager;
    std::shared_ptr<SpeechManager> speechManager;
    std::shared_ptr<CursorManager> cursorManager;
    std::shared_ptr<MenuManager> menuManager;
    bool viewingMenuManager = false;

    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Eight manager fields that can be copied into the loaded References.
class ManagerPackage : public Engine::Asset {
    ENGINE_TYPE(ManagerPackage)
public:
    std::shared_ptr<ActionsManager> actionsManager;
    std::shared_ptr<SceneManager> sceneManager;
    std::shared_ptr<SettingsManager> settingsManager;
    std::shared_ptr<InventoryManager> inventoryManager;
    std::shared_ptr<VariablesManager> variablesManager;
    std::shared_ptr<SpeechManager> speechManager;
    std::shared_ptr<CursorManager> cursorManager;
    std::shared_ptr<MenuManager> menuManager;

    void VisitFields(Engine::FieldVisitor& v) override;
    /// Copies each set manager into References and logs how many.
    void AssignManagers();
};

} // namespace Vask
