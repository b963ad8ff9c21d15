#pragma once
// The advertising SDK as the game uses it: interstitial advertisements created per ad unit, loaded, asked
// whether they are ready, shown and destroyed, each reporting back through its event callbacks. The product
// ships only FakeAdService (no network code); a platform build would put a real SDK behind the same calls.
#include <functional>
#include <memory>
#include <string>

/// One interstitial advertisement. Events may come at once or later, or never.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;

    std::function<void()> onAdLoaded;
    std::function<void(const std::string& message)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;
    std::function<void()> onAdLeavingApplication;

    /// Starts loading with an empty request.
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded advertisement; nothing when none is loaded.
    virtual void Show() = 0;
    /// Releases the advertisement; no events follow.
    virtual void Destroy() = 0;
};

class AdService {
public:
    virtual ~AdService() = default;
    /// The platform SDK's public test unit.
    virtual std::string TestAdUnitId() const = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
};
