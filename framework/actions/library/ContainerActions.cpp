/*
 * Implements the container and document commands as thin steps over JournalData, RuntimeInventory
 * and RuntimeDocuments. For containers, AssignValues first resolves the target into
 * runtimeContainer, and CheckCondition or Run then reads it, so that order matters. Document
 * commands resolve nothing beforehand and ask KickStarter for the document manager when they run.
 * If the target or manager is absent, a check answers false and the other commands do nothing.
 * RegisterContainerActions makes all six known to the action system.
 */
#include "framework/actions/library/ContainerActions.h"

#include "engine/core/Object.h"
#include "framework/actions/library/WorldSupport.h"
#include "framework/core/KickStarter.h"
#include "framework/input/PlayerInput.h"
#include "framework/inventory/InvItem.h"
#include "framework/inventory/JournalData.h"
#include "framework/inventory/RuntimeDocuments.h"
#include "framework/inventory/RuntimeInventory.h"

namespace Vask {

using WorldSupport::ObjectOf;

namespace {

/// The container the player has open with useActive, else the one named by parameter, constant ID or field.
JournalData* AssignContainer(std::vector<ActionParameter>* parameters, int parameterID, int constantID, JournalData* field, bool useActive)
{
    // With useActive the parameter, constant ID and field are ignored, with no fallback to them
    // when nothing is open. The dynamic_cast gives null both for an empty activeContainer and for
    // one of another type.
    if (useActive) {
        PlayerInput* input = KickStarter::playerInput();
        return input ? dynamic_cast<JournalData*>(input->activeContainer.Get()) : nullptr;
    }
    // The lookup works on whole objects, so the field is turned into its object first and the
    // component is fetched afterwards. An object without a JournalData gives null, just like a
    // failed lookup.
    Engine::Object* o = Action::AssignFile(parameters, parameterID, constantID, ObjectOf(field));
    return o ? o->GetComponent<JournalData>() : nullptr;
}

/// Whether the player may take several units of an item: one it does not carry yet, or one that stacks.
bool CanTake(RuntimeInventory& inventory, int itemID)
{
    // Reads the inventory as it stands now, so the answer for the same item can change after an
    // Add.
    InvItem* carried = inventory.GetItem(itemID);
    return !carried || carried->canCarryMultiple;
}

} // namespace

// ---------------------------------------------------------------- Check

ActionContainerCheck::ActionContainerCheck()
{
    // These members are inherited, so they are set in the body; a constructor's initialiser list
    // cannot name base-class members.
    isDisplayed = true;
    category = ActionCategory::Container;
    title = "Check";
    description = "Queries the contents of a Container for a stored Item.";
}

void ActionContainerCheck::VisitFields(Engine::FieldVisitor& v)
{
    // The base call comes first so that the settings shared by all checks are visited too.
    // runtimeContainer is left out because AssignValues works it out afresh.
    ActionCheck::VisitFields(v);
    v.Field("container", container);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("useActive", useActive);
    v.Field("invID", invID);
    v.Field("invParameterID", invParameterID);
    v.Field("doCount", doCount);
    v.Field("intValue", intValue);
    v.Field("intCondition", intCondition);
}

void ActionContainerCheck::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeContainer = AssignContainer(parameters, parameterID, constantID, container.Get(), useActive);
    // Unlike the container, the resolved ID is written back over invID itself, so a later
    // VisitFields reports the resolved number.
    invID = AssignInvItemID(parameters, invParameterID, invID);
}

bool ActionContainerCheck::CheckCondition()
{
    JournalData* c = runtimeContainer.Get();
    // A missing container fails the check outright, even for a comparison that a count of zero
    // would satisfy.
    if (!c)
        return false;
    int n = c->GetCount(invID);
    // With three units held, the plain check is true, but doCount with the default EqualTo and
    // intValue 1 is false.
    return doCount ? WorldSupport::Compare(n, intCondition, intValue) : n > 0;
}

// ---------------------------------------------------------------- Open

ActionContainerOpen::ActionContainerOpen()
{
    isDisplayed = true;
    category = ActionCategory::Container;
    title = "Open";
    description = "Opens a chosen Container, causing any Menu of Appear type: On Container to open.";
}

void ActionContainerOpen::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("container", container);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("useActive", useActive);
}

void ActionContainerOpen::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeContainer = AssignContainer(parameters, parameterID, constantID, container.Get(), useActive);
}

float ActionContainerOpen::Run()
{
    // Opening is left entirely to the container's Interact; an unresolved container is passed over
    // quietly.
    if (JournalData* c = runtimeContainer.Get())
        c->Interact();
    return 0.0f;
}

// ---------------------------------------------------------------- Add or remove

ActionContainerSet::ActionContainerSet()
{
    isDisplayed = true;
    category = ActionCategory::Container;
    title = "Add or remove";
    description = "Adds or removes Inventory items from a Container.";
}

void ActionContainerSet::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("container", container);
    v.Field("constantID", constantID);
    v.Field("parameterID", parameterID);
    v.Field("useActive", useActive);
    v.Field("containerAction", containerAction);
    v.Field("invID", invID);
    v.Field("invParameterID", invParameterID);
    v.Field("setAmount", setAmount);
    v.Field("amount", amount);
    v.Field("amountParameterID", amountParameterID);
    v.Field("transferToPlayer", transferToPlayer);
}

void ActionContainerSet::AssignValues(std::vector<ActionParameter>* parameters)
{
    runtimeContainer = AssignContainer(parameters, parameterID, constantID, container.Get(), useActive);
    invID = AssignInvItemID(parameters, invParameterID, invID);
    amount = AssignInteger(parameters, amountParameterID, amount);
}

float ActionContainerSet::Run()
{
    JournalData* c = runtimeContainer.Get();
    if (!c)
        return 0.0f;
    // amount counts only when setAmount is on: with amount 5 and setAmount off, one unit is moved.
    const int units = setAmount ? amount : 1;
    RuntimeInventory* inventory = KickStarter::runtimeInventory();
    switch (containerAction) {
    case ContainerAction::Add:
        c->Add(invID, units);
        break;
    case ContainerAction::Remove:
        // The count has to be taken before the Remove below, which would lower it. Asked for 5
        // with 3 held, the player receives 3; with none held, Add is not called.
        if (transferToPlayer && inventory) {
            // Only what the container really holds reaches the player.
            int held = std::min(units, c->GetCount(invID));
            if (held > 0)
                inventory->Add(invID, held);
        }
        c->Remove(invID, units);
        break;
    case ContainerAction::RemoveAll:
        // With no transfer wanted, or no inventory to receive the items, the container is simply
        // emptied.
        if (!transferToPlayer || !inventory) {
            c->RemoveAll();
            break;
        }
        // The predicate moves items as well as choosing them: true erases the entry that was just
        // handed over, false leaves it in the container. CanTake is asked again for each entry, so
        // if two entries share a non-stacking item, the first moves and the second stays once the
        // player carries it. Nothing in here may alter c->items, since erase_if is walking it.
        std::erase_if(c->items, [&](const ContainerItem& item) {
            if (!CanTake(*inventory, item.linkedID))
                return false;
            inventory->Add(item.linkedID, item.count);
            return true;
        });
        break;
    }
    return 0.0f;
}

// ---------------------------------------------------------------- Documents

ActionDocumentCheck::ActionDocumentCheck()
{
    isDisplayed = true;
    // The title is the same as the container check's, so the category is what tells the two apart.
    category = ActionCategory::Document;
    title = "Check";
    description = "Checks to see if a particular Document is in the Player's collection.";
}

void ActionDocumentCheck::VisitFields(Engine::FieldVisitor& v)
{
    ActionCheck::VisitFields(v);
    v.Field("documentID", documentID);
}

bool ActionDocumentCheck::CheckCondition()
{
    RuntimeDocuments* documents = KickStarter::runtimeDocuments();
    // The null test comes first, so a missing manager reads as "not collected" instead of being
    // dereferenced.
    return documents && documents->DocumentIsInCollection(documentID);
}

ActionDocumentCollection::ActionDocumentCollection()
{
    isDisplayed = true;
    category = ActionCategory::Document;
    title = "Add or remove";
    description = "Adds or removes a document from the player's collection, or removes all of them.";
}

void ActionDocumentCollection::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("documentID", documentID);
    v.Field("documentCollectionMethod", documentCollectionMethod);
}

float ActionDocumentCollection::Run()
{
    RuntimeDocuments* documents = KickStarter::runtimeDocuments();
    if (!documents)
        return 0.0f;
    switch (documentCollectionMethod) {
    case DocumentCollectionMethod::Add: documents->AddToCollection(documentID); break;
    // Erases by ID directly on the set of collected documents, while Add and Clear go through the
    // manager's methods. Clear ignores documentID.
    case DocumentCollectionMethod::Remove: documents->collectedDocuments.erase(documentID); break;
    case DocumentCollectionMethod::Clear: documents->ClearCollection(); break;
    }
    return 0.0f;
}

ActionDocumentOpen::ActionDocumentOpen()
{
    isDisplayed = true;
    category = ActionCategory::Document;
    title = "Open";
    description = "Opens a document, causing any Menu of 'Appear type: On Open Document' to open.";
}

void ActionDocumentOpen::VisitFields(Engine::FieldVisitor& v)
{
    Action::VisitFields(v);
    v.Field("documentID", documentID);
    v.Field("addToCollection", addToCollection);
}

float ActionDocumentOpen::Run()
{
    RuntimeDocuments* documents = KickStarter::runtimeDocuments();
    if (!documents)
        return 0.0f;
    // Collecting comes before opening, so the document has already been added when OpenDocument
    // runs. Without the flag it is opened but not collected by this command.
    if (addToCollection)
        documents->AddToCollection(documentID);
    documents->OpenDocument(documentID);
    return 0.0f;
}

void RegisterContainerActions()
{
    // The static flag lasts for the whole program, so later calls return at once. A new action
    // class in this group needs its own line below.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAction<ActionContainerCheck>();
    RegisterAction<ActionContainerOpen>();
    RegisterAction<ActionContainerSet>();
    RegisterAction<ActionDocumentCheck>();
    RegisterAction<ActionDocumentCollection>();
    RegisterAction<ActionDocumentOpen>();
}

} // namespace Vask
