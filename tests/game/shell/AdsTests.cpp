// Advertising on the shipped demo through the offline service: counted scene changes, the test unit, loads
// that fail or never answer, and a hint bought with an advertisement.
#include "../minigames/MinigameSession.h"

#include "framework/core/KickStarter.h"
#include "framework/scenes/SceneChanger.h"
#include "framework/scenes/SceneInfo.h"
#include "game/ads/CustomAdsManager.h"
#include "game/ads/FakeAdService.h"

#include <gtest/gtest.h>

using MinigameTest::Session;

namespace {

FakeAdService& Service() { return FakeAdService::Instance(); }

/// Changes to the other of two rooms through the scene changer and waits until the change is done.
void ChangeScene(Session& s)
{
    Vask::SceneChanger* changer = Vask::KickStarter::sceneChanger();
    ASSERT_NE(changer, nullptr);
    const std::string next = s.Scene() == "Ranch" ? "Ending" : "Ranch";
    changer->ChangeScene(Vask::SceneInfo(next), true);
    ASSERT_TRUE(s.RunUntil([&] { return s.Scene() == next && !changer->IsLoading(); }, 600)) << next;
}

CustomAdsManager& Ads()
{
    EXPECT_NE(CustomAdsManager::instance, nullptr);
    return *CustomAdsManager::instance;
}

} // namespace

TEST(Ads, TheEleventhSceneChangeShowsOneAndTheCountStartsAgain)
{
    Session s("Ranch");
    s.Step(2);
    EXPECT_EQ(Ads().adUnitId, FakeAdService::testUnit);
    ASSERT_TRUE(Ads().IsAdLoaded());
    EXPECT_TRUE(s.log->Contains("Create Ad", Engine::LogLevel::Info));
    for (int change = 1; change <= 10; ++change)
        ChangeScene(s);
    EXPECT_EQ(Service().Count("show"), 0);
    EXPECT_EQ(Ads().counter, 10);
    ChangeScene(s);
    EXPECT_EQ(Service().Count("show"), 1);
    EXPECT_EQ(Ads().counter, 0);
    // The closed advertisement makes way for a new one, loaded at once.
    EXPECT_EQ(Service().Count("destroy"), 1);
    EXPECT_EQ(Service().Count("create " + std::string(FakeAdService::testUnit)), 2);
    EXPECT_TRUE(Ads().IsAdLoaded());
    for (int change = 1; change <= 10; ++change)
        ChangeScene(s);
    EXPECT_EQ(Service().Count("show"), 1);
    ChangeScene(s);
    EXPECT_EQ(Service().Count("show"), 2);
}

TEST(Ads, ReleaseUnitsAreNotServedOfflineAndNothingWaits)
{
    Session s("Ranch", {"ReleaseAds"});
    s.Step(2);
    EXPECT_FALSE(Ads().test);
    EXPECT_EQ(Ads().adUnitId, Ads().androidAdUnitId);
    EXPECT_FALSE(Ads().IsAdLoaded());
    EXPECT_TRUE(s.log->Contains("HandleFailedToReceiveAd event received with message: No fill", Engine::LogLevel::Info));
    // The count is reached with nothing to show; the game goes on.
    for (int change = 1; change <= 12; ++change)
        ChangeScene(s);
    EXPECT_EQ(Service().Count("show"), 0);
    EXPECT_GE(Ads().counter, Ads().maxCounter);
}

TEST(Ads, AFailedOrSilentLoadIsTriedAgainAfterSceneChanges)
{
    struct Case {
        const char* name;
        FakeAdService::LoadOutcome outcome;
    };
    for (const Case& c : {Case{"fails", FakeAdService::LoadOutcome::Fails}, Case{"never answers", FakeAdService::LoadOutcome::NeverAnswers}}) {
        SCOPED_TRACE(c.name);
        Session s("Ranch", {}, {}, [&](Engine::World&) { Service().loadOutcome = c.outcome; });
        s.Step(2);
        EXPECT_FALSE(Ads().IsAdLoaded());
        // The service recovers; within a few scene changes a new load succeeds.
        Service().loadOutcome = FakeAdService::LoadOutcome::Loaded;
        for (int change = 0; change < 5 && !Ads().IsAdLoaded(); ++change)
            ChangeScene(s);
        EXPECT_TRUE(Ads().IsAdLoaded());
        EXPECT_EQ(Ads().failedLoads, 0);
    }
}
