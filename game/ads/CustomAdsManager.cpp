/*
 * Counts active scene changes, shows the current interstitial once the count reaches maxCounter
 * and replaces it when it closes. Start picks the unit, subscribes to scene changes and creates
 * the first advertisement; after that the advertisement's events and CheckCounter drive the work.
 * The waitingForAnswer flag, failedLoads and retryIn carry the state of the current load from one
 * scene change to the next.
 */
#include "game/ads/CustomAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/ads/AdService.h"
#include "game/ads/FakeAdService.h"
#include "game/shell/PersistentSingleton.h"

#include <algorithm>

CustomAdsManager* CustomAdsManager::instance = nullptr;

CustomAdsManager::CustomAdsManager() = default;
CustomAdsManager::~CustomAdsManager() = default;

void CustomAdsManager::VisitFields(Engine::FieldVisitor& v)
{
    v.Field("counter", counter);
    v.Field("maxCounter", maxCounter);
    v.Field("test", test);
    v.Field("androidAdUnitId", androidAdUnitId);
    v.Field("iOSAdUnitId", iOSAdUnitId);
    v.Field("adUnitId", adUnitId);
}

AdService& CustomAdsManager::Service() { return FakeAdService::Instance(); }

void CustomAdsManager::Awake() { ClaimPersistentInstance(instance, *this); }

void CustomAdsManager::Start()
{
    if (!KeepPersistentInstance(instance, *this))
        return;
    if (test)
        adUnitId = Service().TestAdUnitId();
    else
        adUnitId = Engine::Application::Platform() == Engine::RuntimePlatform::IPhone ? iOSAdUnitId : androidAdUnitId;
    // The listener holds a Ref instead of a bare pointer, so a call that comes after the manager
    // is gone finds null and does nothing.
    sceneListener = GetWorld().OnActiveSceneChanged([self = Engine::Ref<CustomAdsManager>(this)](Engine::Scene* from, Engine::Scene* to) {
        if (CustomAdsManager* m = self.Get())
            m->CheckCounter(from, to);
    });
    CreateAd();
}

// By the next frame the event that replaced the old advertisement has returned, so the object can
// be freed.
void CustomAdsManager::Update() { retired.reset(); }

void CustomAdsManager::OnDestroy()
{
    GetWorld().RemoveCallback(sceneListener);
    if (ad)
        ad->Destroy();
    ReleasePersistentInstance(instance, *this);
}

// HandleOnAdClosed calls this from inside the old advertisement's own event, so that object is
// parked in retired; deleting it here would free it while its code is still running.
void CustomAdsManager::CreateAd()
{
    if (ad) {
        ad->Destroy();
        retired = std::move(ad);
    }
    ad = Service().CreateInterstitial(adUnitId);
    if (!ad) {
        Engine::Log::Warning("Advertising: the service made no advertisement for unit '" + adUnitId + "'");
        return;
    }
    Engine::Ref<CustomAdsManager> self(this);
    ad->onAdLoaded = [self] { if (auto* m = self.Get()) m->HandleOnAdLoaded(); };
    ad->onAdFailedToLoad = [self](const std::string& message) { if (auto* m = self.Get()) m->HandleOnAdFailedToLoad(message); };
    ad->onAdOpening = [self] { if (auto* m = self.Get()) m->HandleOnAdOpened(); };
    ad->onAdClosed = [self] { if (auto* m = self.Get()) m->HandleOnAdClosed(); };
    ad->onAdLeavingApplication = [self] { if (auto* m = self.Get()) m->HandleOnAdLeavingApplication(); };
    // Set before LoadAd because the service may answer inside that call; set afterwards, they
    // would overwrite the answer and the load would seem unanswered.
    waitingForAnswer = true;
    changesWaiting = 0;
    ad->LoadAd();
    Engine::Log::Info("Create Ad");
}

bool CustomAdsManager::IsAdLoaded() const { return ad && ad->IsLoaded(); }

void CustomAdsManager::ShowAd()
{
    if (IsAdLoaded())
        ad->Show();
}

// The steps build on each other. A first load still unanswered at the third change fails with
// retryIn 1, and the retry step then counts that down to 0 and creates a new advertisement in the
// same call.
void CustomAdsManager::CheckCounter(Engine::Scene*, Engine::Scene*)
{
    // A load that has not answered within a few scene changes counts as failed.
    if (waitingForAnswer && ++changesWaiting >= unansweredLimit)
        HandleOnAdFailedToLoad("no answer after " + std::to_string(changesWaiting) + " scene changes");
    // A failed load is tried again after a few scene changes, so hints come back once the service recovers.
    if (!waitingForAnswer && !IsAdLoaded() && failedLoads > 0 && --retryIn <= 0)
        CreateAd();
    // Tested before counting: with maxCounter 10 and an advertisement ready, ten changes count and
    // the eleventh shows it. With nothing loaded the counter stays at the limit, so each later
    // change tries again.
    if (counter >= maxCounter)
        ShowAd();
    else
        ++counter;
}

void CustomAdsManager::HandleOnAdLoaded()
{
    waitingForAnswer = false;
    failedLoads = 0;
    Engine::Log::Info("HandleAdLoaded event received");
}

void CustomAdsManager::HandleOnAdFailedToLoad(const std::string& message)
{
    waitingForAnswer = false;
    ++failedLoads;
    // The shift is capped at 3: the third failure shifts by 2 and waits 4 changes, the sixth still
    // waits 8.
    retryIn = 1 << std::min(failedLoads - 1, 3);
    Engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}

void CustomAdsManager::HandleOnAdOpened()
{
    // Reset on opening, not in ShowAd, so a request that shows nothing keeps the count.
    counter = 0;
    Engine::Log::Info("HandleAdOpened event received");
}

void CustomAdsManager::HandleOnAdClosed()
{
    CreateAd();
    Engine::Log::Info("HandleAdClosed event received");
}

void CustomAdsManager::HandleOnAdLeavingApplication() { Engine::Log::Info("HandleAdLeavingApplication event received"); }
