/*
 * Turns save records into XML text and back. Both directions are driven by each record's own
 * VisitFields: the writer appends one child element per field, the reader looks up the same names,
 * and nested records and lists recurse through the same Write and Read functions. Reading first
 * runs Load, which parses the text and checks the frame of the document, and then the field
 * reader; both report through one error string that ends up in lastError. That string must be
 * empty when a read starts, because any text in it counts as failure.
 */
#include "framework/save/FileFormatHandler.h"

#include "engine/core/Text.h"
#include "framework/save/RecordDispatch.h"
#include "framework/save/RecordTraits.h"

#include <pugixml.hpp>

#include <cmath>
#include <sstream>

namespace Vask {

namespace {

namespace RT = RecordTraits;
constexpr const char* roomListName = "ArrayOfSingleLevelData";
// parse_ws_pcdata_single keeps whitespace-only text when it is an element's sole child, so a
// string field holding just spaces survives while indentation between elements is dropped.
// parse_doctype keeps a DTD as a node, which is how Load can see and refuse it.
constexpr unsigned parseOptions =
    pugi::parse_escapes | pugi::parse_ws_pcdata_single | pugi::parse_declaration | pugi::parse_doctype;

/// The number's shortest text, keeping the sign of -0 (the engine's text form shows it as "0").
std::string NumberText(double value, bool asFloat)
{
    // -0.0 == 0.0 is true, so this branch catches both zeros and signbit tells them apart.
    if (value == 0.0)
        return std::signbit(value) ? "-0" : "0";
    // Narrowing back to float lets the shortest float text be found: 0.1f widened to double is
    // 0.10000000149011612, but as a float it is just 0.1.
    return asFloat ? Engine::Text::FormatFloat(static_cast<float>(value)) : Engine::Text::FormatDouble(value);
}

// Visitor that writes one record: node is the record's element, and each field it is shown becomes
// a child, in the order VisitFields names them.
struct XmlWriter {
    pugi::xml_node node;

    template <class T>
    void Field(std::string_view name, T& value)
    {
        pugi::xml_node child = node.append_child(std::string(name).c_str());
        Write(child, value);
    }
    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        // Optional fields are written unconditionally; only the reader lets them be absent.
        Field(name, value);
    }

    template <class T>
    static void Write(pugi::xml_node target, T& value)
    {
        // Enums are stored by number, so Hand::Right becomes 1; renumbering an enum changes the
        // meaning of existing saves.
        if constexpr (std::is_enum_v<T>) {
            target.text().set(std::to_string(static_cast<int>(value)).c_str());
        } else if constexpr (std::is_same_v<T, bool>) {
            target.text().set(value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
            target.text().set(std::to_string(value).c_str());
        } else if constexpr (std::is_same_v<T, float>) {
            // Non-finite numbers are written as 0, which reads back, rather than a text no reader takes.
            target.text().set(NumberText(std::isfinite(value) ? static_cast<double>(value) : 0.0, true).c_str());
        } else if constexpr (std::is_same_v<T, double>) {
            target.text().set(NumberText(std::isfinite(value) ? value : 0.0, false).c_str());
        } else if constexpr (std::is_same_v<T, std::string>) {
            // An empty string leaves its element without children, and the reader's text().get()
            // gives "" for such an element.
            if (!value.empty())
                target.append_child(pugi::node_pcdata).set_value(value.c_str(), value.size());
        } else if constexpr (RT::IsVector<T>::value) {
            using Element = typename T::value_type;
            static_assert(RT::IsRecord<Element>, "lists hold records");
            // Entries are named after their record type, which the reader checks one by one. An
            // empty list leaves an empty element and reads back as an empty list.
            for (auto& element : value)
                Write(target.append_child(std::string(Element::recordName).c_str()), element);
        } else {
            static_assert(RT::IsRecord<T>);
            // A nested record gets a writer of its own on the element already made for it, so its
            // fields land inside that element.
            XmlWriter inner{target};
            value.VisitFields(inner);
        }
    }
};

// Counts direct child elements only; text nodes and deeper levels are left out, so the result can
// be compared with the number of fields matched.
size_t ElementCount(pugi::xml_node node)
{
    size_t n = 0;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++n;
    return n;
}

// Strict like the JSON reader: exactly the declared fields, each once, each of its type.
struct XmlReader {
    pugi::xml_node node;
    // Where this record sits, used for messages such as
    // "ArrayOfSingleLevelData.rooms[0].allScriptData[2].objectID: missing".
    std::string path;
    // Shared by the nested readers and owned by the caller, so a failure deep in a list stops the
    // outer records too.
    std::string* error;
    // Fields found so far in this record; ReadRecord compares it with the number of child
    // elements.
    size_t matched = 0;

    bool Failed() const { return !error->empty(); }
    void Fail(std::string_view name, std::string_view why)
    {
        // The first failure is kept, since it names the place where reading went wrong.
        if (!Failed())
            *error = path + "." + std::string(name) + ": " + std::string(why);
    }

    template <class T>
    void Field(std::string_view name, T& value)
    {
        // VisitFields has no early exit and goes on to the remaining fields after a failure, so
        // each call has to turn itself into a no-op.
        if (Failed())
            return;
        // child() returns the first element of that name. A repeated one is not noticed here but
        // by the count in ReadRecord.
        pugi::xml_node child = node.child(std::string(name).c_str());
        if (!child) {
            Fail(name, "missing");
            return;
        }
        ++matched;
        Read(child, value, name);
    }

    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        // An absent optional field keeps the value it had and does not raise matched, so the count
        // still agrees.
        if (!Failed() && node.child(std::string(name).c_str()))
            Field(name, value);
    }

    template <class T>
    void Read(pugi::xml_node element, T& value, std::string_view name)
    {
        // Without this check <objectID>5<x/></objectID> would read as 5, because the count in
        // ReadRecord looks only at the record's direct children.
        if constexpr (RT::IsLeaf<T> || std::is_enum_v<T>) {
            if (ElementCount(element) != 0)
                return Fail(name, "expected a value, found elements");
        }
        std::string_view text = element.text().get();
        if constexpr (std::is_enum_v<T>) {
            int i = 0;
            if (!Engine::Text::ParseInt(text, i))
                return Fail(name, "expected an integer");
            value = static_cast<T>(i);
        } else if constexpr (std::is_same_v<T, bool>) {
            std::string_view t = Engine::Text::Trim(text);
            if (t == "true" || t == "1")
                value = true;
            else if (t == "false" || t == "0")
                value = false;
            else
                return Fail(name, "expected true or false");
        } else if constexpr (std::is_same_v<T, int>) {
            if (!Engine::Text::ParseInt(text, value))
                return Fail(name, "expected an integer");
        } else if constexpr (std::is_same_v<T, int64_t>) {
            if (!Engine::Text::ParseInt64(text, value))
                return Fail(name, "expected an integer");
        } else if constexpr (std::is_same_v<T, float>) {
            if (!Engine::Text::ParseFloat(text, value))
                return Fail(name, "expected a number");
        } else if constexpr (std::is_same_v<T, double>) {
            if (!Engine::Text::ParseDouble(text, value))
                return Fail(name, "expected a number");
        } else if constexpr (std::is_same_v<T, std::string>) {
            // Strings are taken untrimmed, as their spaces are data, and copied because text
            // points into the parsed document.
            value.assign(text);
        } else if constexpr (RT::IsVector<T>::value) {
            using Element = typename T::value_type;
            value.clear();
            size_t index = 0;
            for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
                // A list element holding nothing but whitespace keeps it as a text node under the
                // parse options; skipping it makes that an empty list.
                if (c.type() == pugi::node_pcdata && Engine::Text::Trim(c.value()).empty())
                    continue;
                if (c.type() != pugi::node_element || std::string_view(c.name()) != Element::recordName)
                    return Fail(name, "list entries must be " + std::string(Element::recordName));
                // The entry is built in place. The reference from back() stays valid during the
                // nested read because the list grows only on the next round.
                value.emplace_back();
                ReadRecord(c, value.back(), path + "." + std::string(name) + "[" + std::to_string(index++) + "]", error);
                if (Failed())
                    return;
            }
        } else {
            static_assert(RT::IsRecord<T>);
            ReadRecord(element, value, path + "." + std::string(name), error);
        }
    }

    template <class T>
    static void ReadRecord(pugi::xml_node element, T& value, std::string elementPath, std::string* error)
    {
        XmlReader inner{element, std::move(elementPath), error};
        value.VisitFields(inner);
        // Catches unknown and repeated elements together: for a record of two fields, objectID
        // twice and data once gives matched 2 against 3 elements. It is skipped after a failure,
        // when matched is incomplete.
        if (!inner.Failed() && inner.matched != ElementCount(element))
            *error = inner.path + ": elements that are not fields of " + std::string(T::recordName);
    }
};

std::string Save(const pugi::xml_document& doc)
{
    std::ostringstream out;
    // Raw format adds no indentation or line breaks. The library's own declaration is switched off
    // because the fixed one below is put in front.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return R"(<?xml version="1.0" encoding="utf-8"?>)" + out.str();
}

// Parses a whole document whose root must have the given name. No DTDs: a document with one is refused.
bool Load(std::string_view text, pugi::xml_document& doc, std::string_view rootName, std::string& error)
{
    if (!FileFormatHandler_Xml::LooksLikeXml(text)) {
        error = "XML: no XML declaration at the start";
        return false;
    }
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), parseOptions, pugi::encoding_utf8);
    if (!result) {
        error = std::string("XML: ") + result.description() + " at offset " + std::to_string(result.offset);
        return false;
    }
    // The parser accepts a DTD without error, so the top-level nodes are searched for one before
    // any content is used.
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_doctype) {
            error = "XML: document type declarations are not accepted";
            return false;
        }
    }
    pugi::xml_node root = doc.document_element();
    if (!root || std::string_view(root.name()) != rootName) {
        error = "XML: root element is not " + std::string(rootName);
        return false;
    }
    return true;
}

} // namespace

bool FileFormatHandler_Xml::LooksLikeXml(std::string_view text)
{
    return Engine::Text::StartsWith(Engine::Text::Trim(text), "<?xml");
}

// The root element is named after the record type, and DeserializeRecord insists on that name.
std::string FileFormatHandler_Xml::SerializeRecord(RecordRef record)
{
    return DispatchRecord<std::string>(record, std::string(), [](auto& r) {
        pugi::xml_document doc;
        XmlWriter::Write(doc.append_child(std::string(r.recordName).c_str()), r);
        return Save(doc);
    });
}

bool FileFormatHandler_Xml::DeserializeRecord(std::string_view text, RecordRef record)
{
    // A message left from an earlier call would make the reader skip the fields and report
    // failure.
    lastError.clear();
    return DispatchRecord<bool>(record, false, [&](auto& r) {
        pugi::xml_document doc;
        if (!Load(text, doc, r.recordName, lastError))
            return false;
        // Fields are filled as they are read, so after a failure the record may hold a mix of old
        // and new values.
        XmlReader::ReadRecord(doc.document_element(), r, std::string(r.recordName), &lastError);
        return lastError.empty();
    });
}

// Finds where the first document in the text ends, counted from the start of the text, or npos
// when it is incomplete. For "<?xml?><A>x</A>rest" the root opens at 7, its tag ends at 9, the
// closing tag starts at 11, and the result is 15.
size_t FileFormatHandler_Xml::RecordLength(std::string_view text) const
{
    // The root's closing tag cannot occur earlier: "<" is always escaped in XML text.
    size_t start = text.find("?>");
    if (start == std::string_view::npos)
        return std::string_view::npos;
    size_t open = text.find('<', start + 2);
    if (open == std::string_view::npos)
        return std::string_view::npos;
    size_t nameEnd = text.find_first_of(" \t\r\n/>", open + 1);
    if (nameEnd == std::string_view::npos)
        return std::string_view::npos;
    std::string name(text.substr(open + 1, nameEnd - open - 1));
    size_t tagEnd = text.find('>', nameEnd);
    if (tagEnd == std::string_view::npos)
        return std::string_view::npos;
    // A self-closing root such as <A/> has no closing tag to search for.
    if (text[tagEnd - 1] == '/')
        return tagEnd + 1;
    // The ">" is part of the search so that a longer name beginning with the root's name does not
    // match.
    std::string closing = "</" + name + ">";
    size_t close = text.find(closing, tagEnd);
    return close == std::string_view::npos ? std::string_view::npos : close + closing.size();
}

std::string FileFormatHandler_Xml::SerializeAllRoomData(const std::vector<SingleLevelData>& rooms)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(roomListName);
    // VisitFields is not const, so the writer needs a mutable reference; it only reads the rooms.
    XmlWriter::Write(root, const_cast<std::vector<SingleLevelData>&>(rooms));
    return Save(doc);
}

std::optional<std::vector<SingleLevelData>> FileFormatHandler_Xml::DeserializeAllRoomData(std::string_view text)
{
    lastError.clear();
    // Blank text means no rooms were stored, which is a valid empty list and not an error.
    if (Engine::Text::Trim(text).empty())
        return std::vector<SingleLevelData>();
    pugi::xml_document doc;
    if (!Load(text, doc, roomListName, lastError))
        return std::nullopt;
    std::vector<SingleLevelData> rooms;
    XmlReader reader{doc.document_element(), roomListName, &lastError};
    // The root is itself the list, so Read is called directly, without ReadRecord's count; the
    // name check on each entry rejects foreign elements. "rooms" appears only in error paths.
    reader.Read(doc.document_element(), rooms, "rooms");
    if (!lastError.empty())
        return std::nullopt;
    return rooms;
}

} // namespace Vask
