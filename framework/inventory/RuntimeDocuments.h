#pragma once
#include "engine/core/Component.h"

#include <map>
#include <set>

namespace Vask {

/// The collected documents: a set of IDs with their last-open pages (persistent engine).
class RuntimeDocuments : public Engine::Component {
    ENGINE_TYPE(RuntimeDocuments)
public:
    std::set<int> collectedDocuments;
    std::map<int, int> lastOpenPages;

    virtual void OnStart() {}
    void ClearCollection()
    {
        collectedDocuments.clear();
        lastOpenPages.clear();
    }
    void AddToCollection(int documentID) { collectedDocuments.insert(documentID); }
    bool DocumentIsInCollection(int documentID) const { return collectedDocuments.count(documentID) > 0; }
    /// The document being read, -1 for none.
    int activeDocumentID = -1;
    /// Opens a document for reading at its last-open page.
    void OpenDocument(int documentID) { activeDocumentID = documentID; }
};

/// A readable document.
class Document {
public:
    int ID = 0;
};

} // namespace Vask
