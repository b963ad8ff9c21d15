#pragma once
// The journal's progress lives only in global integer variables, so saves carry it with no storage of its own:
// "Journal_<id>" holds the page's status code and "Journal_Index_<id>" its place in the book.
#include "engine/core/Component.h"
#include "game/journal/CustomJournalData.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask {
class GVar;
}

class JournalController : public Engine::Component {
    ENGINE_TYPE(JournalController)
public:
    static JournalController* instance;
    /// Text resource listing the pages, and the folder of the page templates.
    static constexpr const char* resourceName = "JournalData";
    static constexpr const char* pageFolder = "JournalPage/";

    /// Pages in resource order.
    std::vector<std::shared_ptr<CustomJournalData>> journalDataList;
    int notActiveCode = 100;
    int activeCode = 101;
    int hintboughtCode = 102;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(Engine::FieldVisitor& v) override;

    /// Reads the journal resource into journalDataList; an unreadable resource leaves the journal empty.
    void LoadJournalData();
    /// Re-reads every page's index, revealed and hint flags from the variables (after a saved game is restored).
    void UpdateJournalData();
    /// Reveals a page: it takes the next place in the book.
    void Activate(CustomJournalData& data);
    /// Marks a revealed page's hint as bought; nothing for a page not yet revealed.
    void ActivateHint(CustomJournalData& data);
    /// Number of revealed pages.
    int GetCurrentIndexCount() const;
    /// The first page with that id, or null.
    CustomJournalData* GetJournalDataById(int id) const;
    /// Plays the player's writing animation for `duration` seconds of game time while the player cannot walk;
    /// a new call restarts a running one.
    void JournalWriting(float duration);
    /// The writing routine is running.
    bool IsWriting() const { return writing.IsRunning(); }

private:
    void ReadProgress(CustomJournalData& data) const;
    void OnVariableChanged(Vask::GVar* variable);
    Engine::Routine Writing(float duration);
    void EndWriting();
    Engine::RoutineHandle writing;
    /// Movement was on when writing began, so the routine owns switching it back on.
    bool ownsMovementLock = false;
    int variableListener = 0;
};
