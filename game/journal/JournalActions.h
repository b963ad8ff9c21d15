#pragma once
// The story's two journal actions: reveal a page, and test whether a page is revealed.
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

struct CustomJournalData;

/// Reveals a journal page, badges the journal button and plays the writing animation for 3 seconds.
class JournalAction : public Vask::Action {
    ENGINE_TYPE(JournalAction)
public:
    bool isOn = true;
    /// Id of the page to reveal.
    int pageID = 0;
    /// Integer parameter that replaces pageID; -1 for none.
    int parameterID = -1;

    JournalAction();
    void AssignValues(std::vector<Vask::ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// True when the page whose id is `count` has been revealed.
class CheckJournal : public Vask::ActionCheck {
    ENGINE_TYPE(CheckJournal)
public:
    /// The page found by the last check.
    CustomJournalData* data = nullptr;
    /// Id of the page to test.
    int count = 0;
    /// Kept for authored data; the test uses only the page's revealed flag.
    int intValue = 1;
    Vask::IntCondition intCondition = Vask::IntCondition::EqualTo;

    CheckJournal();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};
