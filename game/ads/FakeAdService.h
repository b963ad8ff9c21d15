#pragma once
// The advertising service the product ships: deterministic, offline and recorded. It fills only the test
// unit, as a build without network access would; every request and event is written to `record`.
#include "game/ads/AdService.h"

#include <string>
#include <vector>

class FakeAdService : public AdService {
public:
    /// How a load request is answered.
    enum class LoadOutcome { Loaded = 0, Fails = 1, NeverAnswers = 2 };

    static constexpr const char* testUnit = "ca-app-pub-test/interstitial";

    /// Outcome of loads for the test unit (other units always fail with "no fill").
    LoadOutcome loadOutcome = LoadOutcome::Loaded;
    /// Shows open and close at once; false leaves the advertisement open until CloseShownAd().
    bool closeAtOnce = true;
    /// "create <unit>", "load", "loaded", "failed: <message>", "show", "opened", "closed", "destroy".
    std::vector<std::string> record;

    static FakeAdService& Instance();
    /// Back to the defaults with an empty record.
    void Reset();
    /// Closes the advertisement that is showing (with closeAtOnce false).
    void CloseShownAd();
    int Count(const std::string& entry) const;

    std::string TestAdUnitId() const override { return testUnit; }
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;

private:
    class FakeAd;
    FakeAd* showing = nullptr;
};
