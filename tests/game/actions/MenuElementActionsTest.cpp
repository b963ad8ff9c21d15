// The menu-element actions on the demo's menus and on a small notebook menu added beside them.
#include "tests/game/actions/RanchWorld.h"

#include "framework/actions/library/MenuElementActions.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuControls.h"
#include "framework/menus/MenuOtherKinds.h"
#include "framework/menus/PlayerMenus.h"

using namespace Vask;
using ActionsTest::RanchWorld;

namespace {

// Adds a menu with a three-page journal and an input box to the demo's menus, then lets actions
// find both by menu and element name. Results are read straight from the elements through the raw
// pointers kept here. Names that are missing or belong to the wrong kind of element must give a
// warning or a false outcome, and the list must still end.
class MenuElementActions : public RanchWorld {
protected:
    void SetUp() override
    {
        // The base class comes first, since the menu is added to the running game's PlayerMenus.
        RanchWorld::SetUp();
        auto menu = std::make_shared<Menu>();
        menu->title = "Notebook";
        auto journal = std::make_shared<MenuJournal>();
        journal->title = "Pages";
        journal->pages.resize(3);
        auto input = std::make_shared<MenuInput>();
        input->title = "Name";
        menu->elements = {journal, input};
        KickStarter::playerMenus()->menus.push_back(menu);
        // The raw pointers stay valid because the menu holds shared ownership of its elements, and
        // PlayerMenus holds the menu.
        this->journal = journal.get();
        this->input = input.get();
    }
    // The page number counts from one, while the journal's showPage counts from zero. The element
    // name can be changed to reach the failing cases.
    std::shared_ptr<ActionMenuJournal> Page(SetJournalPage how, int number = 1, const char* element = "Pages")
    {
        auto a = Make<ActionMenuJournal>();
        a->menuToChange = "Notebook";
        a->elementToChange = element;
        a->setJournalPage = how;
        a->pageNumber = number;
        return a;
    }
    MenuJournal* journal = nullptr;
    MenuInput* input = nullptr;
};

} // namespace

TEST_F(MenuElementActions, JournalPagesCountFromOneAndStayInRange)
{
    struct Case {
        SetJournalPage how;
        int number;
        int shownIndex;
    };
    // With three pages, page 2 becomes index 1. Page 9 is held at the last index, 2, and both 0
    // and -4 at the first, 0. LastPage runs first, so FirstPage has a page to come back from.
    for (Case c : {Case{SetJournalPage::LastPage, 1, 2}, Case{SetJournalPage::FirstPage, 1, 0}, Case{SetJournalPage::SetHere, 2, 1},
                   Case{SetJournalPage::SetHere, 9, 2}, Case{SetJournalPage::SetHere, 0, 0}, Case{SetJournalPage::SetHere, -4, 0}}) {
        SCOPED_TRACE(c.number);
        ASSERT_TRUE(RunToEnd(NewList({Page(c.how, c.number)})));
        EXPECT_EQ(journal->showPage, c.shownIndex);
    }
    ASSERT_TRUE(RunToEnd(NewList({Page(SetJournalPage::FirstPage, 1, "Missing")})));
    EXPECT_TRUE(log->Contains("Could not find menu element of name 'Missing' inside 'Notebook'", Engine::LogLevel::Warning));
    // This element exists but is an input box, so the warning differs from the one for a missing
    // name.
    ASSERT_TRUE(RunToEnd(NewList({Page(SetJournalPage::FirstPage, 1, "Name")})));
    EXPECT_TRUE(log->Contains("Name is not a journal!", Engine::LogLevel::Warning));
}

TEST_F(MenuElementActions, InputBoxTextAndSlotCounts)
{
    auto set = Make<ActionMenuSetInputBox>();
    set->menuName = "Notebook";
    set->elementName = "Name";
    set->newLabel = "Hana";
    ASSERT_TRUE(RunToEnd(NewList({set})));
    EXPECT_EQ(input->GetContents(), "Hana");

    // Here the wrong kind of element is reported like one that was not found, unlike in the
    // journal action.
    auto wrongKind = Make<ActionMenuSetInputBox>();
    wrongKind->menuName = "Notebook";
    wrongKind->elementName = "Pages";
    wrongKind->newLabel = "x";
    ASSERT_TRUE(RunToEnd(NewList({wrongKind})));
    EXPECT_TRUE(log->Contains("Cannot find Element 'Pages' within Menu 'Notebook'", Engine::LogLevel::Warning));

    auto slots = [](const char* element, int n, IntCondition c) {
        auto a = std::make_shared<ActionMenuSlotCheck>();
        a->menuName = "Notebook";
        a->elementName = element;
        a->numToCheck = n;
        a->intCondition = c;
        return a;
    };
    // The journal has three pages but a single slot; the pages do not count as slots.
    EXPECT_TRUE(Outcome(slots("Pages", 1, IntCondition::EqualTo)));
    EXPECT_FALSE(Outcome(slots("Pages", 1, IntCondition::MoreThan)));
    // Compared with 0 on purpose: if a missing element counted as having no slots, this would be
    // true.
    EXPECT_FALSE(Outcome(slots("Missing", 0, IntCondition::EqualTo))) << "an element that is not found is false";
}
