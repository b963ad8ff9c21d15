/*
 * Answers load, show and close requests inside the call itself, steered by loadOutcome and
 * closeAtOnce, and appends each step to the service's record. An advertisement reports through
 * callbacks its owner sets, so they must be in place before LoadAd. The showing pointer does not
 * own its advertisement, which therefore clears it when closed, destroyed or deleted.
 */
#include "game/ads/FakeAdService.h"

#include <algorithm>

class FakeAdService::FakeAd : public InterstitialAd {
public:
    FakeAd(FakeAdService& service, std::string unit) : service(service), unit(std::move(unit)) {}
    ~FakeAd() override
    {
        if (service.showing == this)
            service.showing = nullptr;
    }

    void LoadAd() override
    {
        if (destroyed)
            return;
        service.record.push_back("load");
        // Checked before loadOutcome, so another unit fails even when the outcome is set to
        // Loaded.
        if (unit != FakeAdService::testUnit) {
            Fail("No fill: only the test unit is served without a network");
            return;
        }
        switch (service.loadOutcome) {
        case LoadOutcome::Loaded:
            loaded = true;
            service.record.push_back("loaded");
            if (onAdLoaded)
                onAdLoaded();
            break;
        case LoadOutcome::Fails:
            Fail("Internal error");
            break;
        // Only the "load" entry is left behind; no callback runs.
        case LoadOutcome::NeverAnswers:
            break;
        }
    }
    bool IsLoaded() const override { return loaded && !destroyed; }
    void Show() override
    {
        if (!IsLoaded())
            return;
        service.record.push_back("show");
        // Cleared before the events run, so one load gives one showing and a handler that asks
        // IsLoaded gets false.
        loaded = false;
        service.record.push_back("opened");
        if (onAdOpening)
            onAdOpening();
        service.showing = this;
        if (service.closeAtOnce)
            Close();
    }
    void Destroy() override
    {
        if (destroyed)
            return;
        // The flag makes a second Destroy do nothing, so the record gets one "destroy" per
        // advertisement.
        destroyed = true;
        loaded = false;
        service.record.push_back("destroy");
        if (service.showing == this)
            service.showing = nullptr;
    }
    // The callback is copied to a local before it is called, so the running function survives even
    // if its handler frees this advertisement.
    void Close()
    {
        if (service.showing == this)
            service.showing = nullptr;
        service.record.push_back("closed");
        // The handler usually retires this advertisement, so nothing of it is touched afterwards.
        if (auto closed = onAdClosed)
            closed();
    }

private:
    void Fail(const std::string& message)
    {
        service.record.push_back("failed: " + message);
        if (onAdFailedToLoad)
            onAdFailedToLoad(message);
    }
    FakeAdService& service;
    std::string unit;
    bool loaded = false;
    bool destroyed = false;
};

FakeAdService& FakeAdService::Instance()
{
    static FakeAdService service;
    return service;
}

void FakeAdService::Reset()
{
    loadOutcome = LoadOutcome::Loaded;
    closeAtOnce = true;
    record.clear();
    // Only forgets the advertisement; its owner still holds it, and no close event is sent.
    showing = nullptr;
}

void FakeAdService::CloseShownAd()
{
    if (showing)
        showing->Close();
}

int FakeAdService::Count(const std::string& entry) const
{
    // Entries must match in full: "create" alone does not count "create <unit>".
    return static_cast<int>(std::count(record.begin(), record.end(), entry));
}

std::unique_ptr<InterstitialAd> FakeAdService::CreateInterstitial(const std::string& adUnitId)
{
    record.push_back("create " + adUnitId);
    return std::make_unique<FakeAd>(*this, adUnitId);
}
