#pragma once
#include <memory>

namespace Engine {
class ObjectTemplate;
}

/// Page kinds of the journal resource ("type" text "hint" or anything else).
enum class JournalTypeEnum { Normal = 0, Hint = 1 };

/// One journal page: static data from the journal resource plus its progress, mirrored from the variables
/// "Journal_<id>" (status) and "Journal_Index_<id>" (place in the book).
struct CustomJournalData {
    /// Page id from the resource; also names its two variables.
    int id = 0;
    /// 1-based place in the book, in reveal order; 0 while unrevealed.
    int index = 0;
    JournalTypeEnum journalType = JournalTypeEnum::Normal;
    /// The page has been written.
    bool active = false;
    /// The page's hint has been bought.
    bool hint = false;
    /// Null when the resource names a template that does not exist (the page then shows nothing).
    std::shared_ptr<Engine::ObjectTemplate> pageTemplate;
};
