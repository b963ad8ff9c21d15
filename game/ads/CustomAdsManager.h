#pragma once
// Keeps one interstitial advertisement loaded, shows it after every `maxCounter` scene changes and on demand
// for journal hints. Nothing here ever waits for the advertisement: a load that fails or never answers only
// means there is nothing to show.
#include "engine/core/Component.h"

#include <memory>
#include <string>

class AdService;
class InterstitialAd;

namespace Engine {
class Scene;
}

class CustomAdsManager : public Engine::Component {
    ENGINE_TYPE(CustomAdsManager)
public:
    static CustomAdsManager* instance;

    /// Scene changes since an advertisement last opened.
    int counter = 0;
    int maxCounter = 10;
    /// Use the service's public test unit.
    bool test = true;
    std::string androidAdUnitId;
    std::string iOSAdUnitId;
    /// The unit in use.
    std::string adUnitId;
    std::unique_ptr<InterstitialAd> ad;

    CustomAdsManager();
    ~CustomAdsManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// The service behind the advertisements (the shipped fake unless a platform build sets another).
    static AdService& Service();

    /// Shows the loaded advertisement; nothing when none is loaded.
    void ShowAd();
    /// Creates and starts loading a new interstitial for adUnitId.
    void CreateAd();
    /// The active scene changed: show when the count is reached, else count.
    void CheckCounter(Engine::Scene* current, Engine::Scene* next);
    /// An advertisement is loaded and ready to show.
    bool IsAdLoaded() const;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    /// Failed loads in a row; the next retry waits 1, 2, 4 then 8 scene changes.
    int failedLoads = 0;
    /// Scene changes left before a failed load is retried.
    int retryIn = 0;
    /// Scene changes after which a load with no answer counts as failed.
    static constexpr int unansweredLimit = 3;

private:
    /// An advertisement replaced inside its own event, released on the next frame.
    std::unique_ptr<InterstitialAd> retired;
    int sceneListener = 0;
    bool waitingForAnswer = false;
    int changesWaiting = 0;
};
