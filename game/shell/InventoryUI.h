#pragma once
// The HUD's drawer: the inventory and journal buttons with their "new" badges, and the drawer animation that
// slides the framework's "Inventory" menu in and out. The drawer closes itself whenever the game gets busy.
#include "engine/core/Component.h"

#include <memory>

namespace Engine {
class Animator;
class AudioClip;
class AudioSource;
namespace UI {
class Button;
class Image;
} // namespace UI
} // namespace Engine

class InventoryUI : public Engine::Component {
    ENGINE_TYPE(InventoryUI)
public:
    static InventoryUI* instance;

    /// The drawer, flag "Open".
    Engine::Ref<Engine::Animator> anim;
    /// The drawer is open.
    bool state = false;
    Engine::Ref<Engine::UI::Button> journalButton;
    Engine::Ref<Engine::UI::Button> inventoryButton;
    Engine::Ref<Engine::UI::Image> journalImage;
    Engine::Ref<Engine::UI::Image> inventoryImage;
    /// Icon animators with the flags "IsNew" (badge) and "IsHerman" (second look).
    Engine::Ref<Engine::Animator> journalIconAnim;
    Engine::Ref<Engine::Animator> inventoryIconAnim;
    std::shared_ptr<Engine::AudioClip> journalOpenSFX;
    std::shared_ptr<Engine::AudioClip> inventoryOpenSFX;
    std::shared_ptr<Engine::AudioClip> itemAquireSFX;
    /// The source used last.
    Engine::Ref<Engine::AudioSource> audiosource;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Gui() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Inventory button pressed: opens or closes the drawer; ignored while gameplay is blocked.
    void ToggleButton();
    /// Inventory button released: the systems the press switched off come back on.
    void ReleaseButton();
    /// Journal button: badge cleared, drawer closed, book refreshed; ignored while gameplay is blocked.
    void OpenJournalUI();
    void OpenInventory();
    void CloseInventory();
    /// An item arrived: badge and sound.
    void PlayItemAquireAnim();
    /// Closes the drawer when a walk has just been ordered, a conversation is open or a cutscene runs.
    void CheckCloseInventoryCondition();
    /// Draws the selected item's picture above the pointer.
    void CustomDrawIcon();

    ENGINE_METHODS(Engine::Component, Engine::Method("ToggleButton", &InventoryUI::ToggleButton),
                   Engine::Method("ReleaseButton", &InventoryUI::ReleaseButton), Engine::Method("OpenJournalUI", &InventoryUI::OpenJournalUI),
                   Engine::Method("OpenInventory", &InventoryUI::OpenInventory), Engine::Method("CloseInventory", &InventoryUI::CloseInventory),
                   Engine::Method("PlayItemAquireAnim", &InventoryUI::PlayItemAquireAnim))

private:
    void SwitchSystemsOff();
    void Play(const std::shared_ptr<Engine::AudioClip>& clip);
    /// Which of movement, cursor and interaction the buttons switched off, so only those come back on.
    bool ownsMovement = false;
    bool ownsCursor = false;
    bool ownsInteraction = false;
    int sceneLoadedListener = 0;
};
