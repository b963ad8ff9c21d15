// Containers, documents, the platform check and the engine's absent playback, through the real runner.
#include "tests/game/actions/RanchWorld.h"

#include "framework/actions/library/ActionVarSet.h"
#include "framework/actions/library/ContainerActions.h"
#include "framework/actions/library/EngineActions.h"
#include "framework/actions/library/MoveableActions.h"
#include "framework/inventory/JournalData.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"
#include "framework/save/RememberObjects.h"

#include <vector>

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

// The apple is the item handled in numbers above one; the key serves as the item that cannot be
// carried twice.
constexpr int kKey = 0, kPhoto = 1, kApple = 4;

// Gives the Ranch a chest that can be filled, checked, opened and remembered, and runs real action
// lists against it. Contents are read back from the chest and the player's inventory after a list
// has ended, while checks are judged by their outcome. The later tests use the same world for
// documents, the platform check, and actions whose feature the engine does not have, which must
// end without holding up a list.
class ContainerActions : public RanchWorld {
protected:
    // The base class sets up the world first, since the chest is created in it. The
    // RememberContainer sits on the same object as the JournalData and is what the second test
    // saves and loads with.
    void SetUp() override
    {
        RanchWorld::SetUp();
        Engine::Object* o = world.CreateObject("Chest");
        chest = o->AddComponent<JournalData>();
        auto* remember = o->AddComponent<RememberContainer>();
        remember->constantID = 7100;
    }
    // Reads the chest member, so it can be called only after SetUp. setAmount is always on, so the
    // amount given is the one used. Calls with RemoveAll pass 0 and 1 just to fill the parameters.
    std::shared_ptr<ActionContainerSet> Set(ActionContainerSet::ContainerAction what, int id, int amount, bool transfer)
    {
        auto a = Make<ActionContainerSet>();
        a->container = chest;
        a->containerAction = what;
        a->invID = id;
        a->setAmount = true;
        a->amount = amount;
        a->transferToPlayer = transfer;
        return a;
    }
    JournalData* chest = nullptr;
};

} // namespace

TEST_F(ContainerActions, AddRemoveAndTransferToThePlayer)
{
    using CA = ActionContainerSet::ContainerAction;
    RuntimeInventory& inv = *KickStarter::runtimeInventory();
    // One row holds the contents before the list, the action to run, and the counts expected
    // afterwards on both sides. An item expected to be gone is listed with a count of 0, as an
    // item left out is not checked.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> inChest, carried;
        std::shared_ptr<ActionContainerSet> action;
        std::vector<std::pair<int, int>> chestAfter, carriedAfter;
    };
    // In the third row five apples are asked of a chest that holds two: the player gets two and
    // the chest ends at zero. In the last row the apples and the photo move, while the key stays
    // at one on both sides.
    const std::vector<Case> cases = {
        {"add three apples", {}, {}, Set(CA::Add, kApple, 3, false), {{kApple, 3}}, {{kApple, 0}}},
        {"remove two of five", {{kApple, 5}}, {}, Set(CA::Remove, kApple, 2, false), {{kApple, 3}}, {{kApple, 0}}},
        {"a transfer gives only what the chest holds", {{kApple, 2}}, {}, Set(CA::Remove, kApple, 5, true), {{kApple, 0}}, {{kApple, 2}}},
        {"empty the chest", {{kApple, 2}, {kKey, 1}}, {}, Set(CA::RemoveAll, 0, 1, false), {{kApple, 0}, {kKey, 0}}, {{kApple, 0}}},
        // Items the player already carries and that do not stack stay in the chest.
        {"take all but what cannot be carried twice", {{kApple, 2}, {kKey, 1}, {kPhoto, 1}}, {{kKey, 1}}, Set(CA::RemoveAll, 0, 1, true),
         {{kApple, 0}, {kKey, 1}, {kPhoto, 0}}, {{kApple, 2}, {kKey, 1}, {kPhoto, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one chest and one inventory, so both are emptied first; leftovers would
        // shift the counts of the next row.
        chest->RemoveAll();
        inv.RemoveAll();
        for (auto [id, n] : c.inChest)
            chest->Add(id, n);
        for (auto [id, n] : c.carried)
            inv.Add(id, n);
        // A list that does not end stops the whole test here, as the counts would then be read in
        // the middle of the work.
        ASSERT_TRUE(RunToEnd(NewList({c.action})));
        for (auto [id, n] : c.chestAfter)
            EXPECT_EQ(chest->GetCount(id), n) << "chest item " << id;
        for (auto [id, n] : c.carriedAfter)
            EXPECT_EQ(inv.GetCount(id), n) << "carried item " << id;
    }
}

// Asks one check object several questions by changing its fields between runs, then takes the
// chest through two records.
TEST_F(ContainerActions, ChecksAndTheRememberedContents)
{
    chest->Add(kApple, 4);
    auto holds = Make<ActionContainerCheck>();
    holds->container = chest;
    holds->invID = kApple;
    EXPECT_TRUE(Outcome(holds));
    // Until this is set the check asks only whether the item is there. With it, four apples are
    // compared with 3: more than is true, less than is false.
    holds->doCount = true;
    holds->intValue = 3;
    holds->intCondition = IntCondition::MoreThan;
    EXPECT_TRUE(Outcome(holds));
    holds->intCondition = IntCondition::LessThan;
    EXPECT_FALSE(Outcome(holds));
    auto active = Make<ActionContainerCheck>();
    // No container is assigned, so the check depends on whichever one is open at the moment it
    // runs.
    active->useActive = true;
    active->invID = kApple;
    EXPECT_FALSE(Outcome(active)) << "no container is open";
    auto open = Make<ActionContainerOpen>();
    open->container = chest;
    // Opening the chest is the only change between the two runs of the same check, so it alone
    // turns the outcome.
    ASSERT_TRUE(RunToEnd(NewList({open})));
    EXPECT_TRUE(Outcome(active)) << "the opened chest is the active one";

    // A container emptied during play is empty after its record is applied again.
    auto* remember = chest->GetObject().GetComponent<RememberContainer>();
    // Added after the apples, which gives the record an order to keep: apples at index 0, the key
    // at index 1.
    chest->Add(kKey, 1);
    const std::string full = remember->SaveData();
    chest->RemoveAll();
    // Both records are taken before either is loaded. The full one is applied first, so that the
    // empty one has something to clear.
    const std::string empty = remember->SaveData();
    remember->LoadData(full);
    EXPECT_EQ(chest->GetCount(kApple), 4);
    EXPECT_EQ(chest->GetCount(kKey), 1);
    // The size is asserted because items[0] is read next.
    ASSERT_EQ(chest->items.size(), 2u);
    EXPECT_EQ(chest->items[0].linkedID, kApple) << "in their order";
    remember->LoadData(empty);
    EXPECT_TRUE(chest->items.empty());
}

// Covers three separate matters in turn: the document collection, the platform check, and movies
// and timelines.
TEST_F(ContainerActions, DocumentsPlatformAndPlaybackTheEngineLacks)
{
    RuntimeDocuments& docs = *KickStarter::runtimeDocuments();
    auto add = Make<ActionDocumentCollection>();
    add->documentID = 3;
    auto check = Make<ActionDocumentCheck>();
    check->documentID = 3;
    EXPECT_FALSE(Outcome(check));
    ASSERT_TRUE(RunToEnd(NewList({add})));
    EXPECT_TRUE(Outcome(check));
    // No document ID is set, since Clear empties the collection as a whole.
    auto clear = Make<ActionDocumentCollection>();
    clear->documentCollectionMethod = ActionDocumentCollection::DocumentCollectionMethod::Clear;
    ASSERT_TRUE(RunToEnd(NewList({clear})));
    EXPECT_FALSE(Outcome(check));
    auto open = Make<ActionDocumentOpen>();
    // A different document from the one added before, so finding it in the collection is due to
    // addToCollection.
    open->documentID = 5;
    open->addToCollection = true;
    ASSERT_TRUE(RunToEnd(NewList({open})));
    EXPECT_TRUE(docs.DocumentIsInCollection(5));
    EXPECT_EQ(docs.activeDocumentID, 5);

    // TouchScreen and Android both hold on the platform the tests run as, so more than one type
    // can be true at once; iOS is false although it is a touch platform too.
    for (auto [platform, expected] : std::vector<std::pair<PlatformType, bool>>{{PlatformType::TouchScreen, true}, {PlatformType::Android, true},
                                                                                  {PlatformType::Desktop, false}, {PlatformType::iOS, false},
                                                                                  {PlatformType::WebPlayer, false}}) {
        auto p = Make<ActionPlatformCheck>();
        p->platformType = platform;
        EXPECT_EQ(Outcome(p), expected) << static_cast<int>(platform);
    }

    // A movie or timeline the engine cannot play ends at once, warning once however often it is asked.
    auto movie = [] {
        auto a = std::make_shared<ActionMovie>();
        a->filePath = "intro.mp4";
        // Asks to wait, so that ending within a frame shows the wait is dropped when nothing can
        // be played.
        a->willWait = true;
        return a;
    };
    auto timeline = [] {
        auto a = std::make_shared<ActionTimeline>();
        a->willWait = true;
        return a;
    };
    // Compared as a difference, because earlier steps may already have logged warnings.
    size_t before = log->Count(Engine::LogLevel::Warning);
    EXPECT_LE(FramesToEnd(NewList({movie(), timeline(), movie(), timeline()})), 1);
    // Four actions of two kinds give two warnings, one for the movie and one for the timeline.
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), before + 2);
    // These are newly made action objects in a new list, and still nothing is added, so the memory
    // of having warned does not live in a single action.
    EXPECT_LE(FramesToEnd(NewList({movie(), timeline()})), 1);
    EXPECT_EQ(log->Count(Engine::LogLevel::Warning), before + 2);
}

TEST_F(ContainerActions, MoveablesAndCameraViewsTheEngineLacksFindNoSubject)
{
    // Nothing can be picked up or dragged along a track, so nothing is held and no track position matches.
    auto held = Make<ActionMoveableCheck>();
    held->dragObject = &chest->GetObject();
    EXPECT_FALSE(Outcome(held));
    auto track = Make<ActionTrackCheck>();
    track->dragObject = &chest->GetObject();
    // Any position that differed from the wanted one would satisfy NotEqualTo, so a false outcome
    // shows that no position is compared at all.
    track->condition = IntCondition::NotEqualTo;
    EXPECT_FALSE(Outcome(track));
    // Changes end at once even when asked to wait, so a list never hangs on them.
    auto set = Make<ActionTrackSet>();
    set->willWait = true;
    auto split = Make<ActionCameraSplit>();
    auto spin = Make<ActionCameraTP>();
    spin->transitionTime = 2;
    spin->willWait = true;
    // The probe comes last, so its variable is written only if the list gets past all three
    // actions. The transition time of 2 must not delay it either.
    EXPECT_LE(FramesToEnd(NewList({set, split, spin, Probe()})), 1);
    EXPECT_EQ(Var(kProbe)->val, 1);
}
