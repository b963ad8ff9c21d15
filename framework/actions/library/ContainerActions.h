#pragma once
// The container and document actions: check, open and fill containers; check, collect and open documents.
#include "engine/core/Handle.h"
#include "framework/actions/Action.h"
#include "framework/actions/ActionCheck.h"
#include "framework/actions/library/ActionEnums.h"

namespace Vask {

class JournalData;

/// "Container: Check" — a container holds an item (or a number of it).
class ActionContainerCheck : public ActionCheck {
    ENGINE_TYPE(ActionContainerCheck)
public:
    Engine::Ref<JournalData> container;
    int constantID = 0;
    int parameterID = -1;
    bool useActive = false;
    int invID = 0;
    int invParameterID = -1;
    bool doCount = false;
    int intValue = 1;
    IntCondition intCondition = IntCondition::EqualTo;

    ActionContainerCheck();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<JournalData> runtimeContainer;
};

/// "Container: Open".
class ActionContainerOpen : public Action {
    ENGINE_TYPE(ActionContainerOpen)
public:
    Engine::Ref<JournalData> container;
    int constantID = 0;
    int parameterID = -1;
    bool useActive = false;

    ActionContainerOpen();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<JournalData> runtimeContainer;
};

/// "Container: Add or remove".
class ActionContainerSet : public Action {
    ENGINE_TYPE(ActionContainerSet)
public:
    enum class ContainerAction : int { Add = 0, Remove = 1, RemoveAll = 2 };

    Engine::Ref<JournalData> container;
    int constantID = 0;
    int parameterID = -1;
    bool useActive = false;
    ContainerAction containerAction = ContainerAction::Add;
    int invID = 0;
    int invParameterID = -1;
    bool setAmount = false;
    int amount = 1;
    int amountParameterID = -1;
    bool transferToPlayer = false;

    ActionContainerSet();
    void AssignValues(std::vector<ActionParameter>* parameters) override;
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;

private:
    Engine::Ref<JournalData> runtimeContainer;
};

/// "Document: Check" — the document is in the player's collection.
class ActionDocumentCheck : public ActionCheck {
    ENGINE_TYPE(ActionDocumentCheck)
public:
    int documentID = 0;

    ActionDocumentCheck();
    bool CheckCondition() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Document: Add or remove" — the player's collection of documents.
class ActionDocumentCollection : public Action {
    ENGINE_TYPE(ActionDocumentCollection)
public:
    enum class DocumentCollectionMethod : int { Add = 0, Remove = 1, Clear = 2 };
    int documentID = 0;
    DocumentCollectionMethod documentCollectionMethod = DocumentCollectionMethod::Add;

    ActionDocumentCollection();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// "Document: Open".
class ActionDocumentOpen : public Action {
    ENGINE_TYPE(ActionDocumentOpen)
public:
    int documentID = 0;
    bool addToCollection = false;

    ActionDocumentOpen();
    float Run() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

/// Registers the container and document actions (idempotent).
void RegisterContainerActions();

} // namespace Vask
