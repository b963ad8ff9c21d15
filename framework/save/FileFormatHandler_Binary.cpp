// Byte layout (little-endian): "VSKB", version u8, record kind u16, then the fields in declaration order:
// bool u8 (0 or 1), int i32, 64-bit int i64, float and double as IEEE bits, enum i32, text u32 length + UTF-8
// bytes, list u32 count + elements, nested record inline. A room list is kind RoomList, u32 count, records.
// The stream must end exactly after the last field; a record's trailing optional fields may be missing.
#include "framework/save/FileFormatHandler.h"

#include "framework/save/Base64.h"
#include "framework/save/RecordDispatch.h"
#include "framework/save/RecordTraits.h"

#include <cstring>

namespace Vask {

namespace {

namespace RT = RecordTraits;

constexpr char magic[4] = {'V', 'S', 'K', 'B'};
constexpr uint8_t formatVersion = 1;
constexpr size_t headerSize = 4 + 1 + 2;

struct BinaryWriter {
    std::string out;

    // Appends the low n bytes of v, lowest first, whatever the byte order of the machine: 300
    // written with n = 4 becomes 2C 01 00 00.
    void Bytes(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void Header(RecordKind kind)
    {
        out.append(magic, 4);
        Bytes(formatVersion, 1);
        Bytes(static_cast<uint16_t>(kind), 2);
    }

    // The name is dropped, so the order of the calls in VisitFields alone defines the layout.
    // Moving, adding or removing a field there shifts what follows it in the stream.
    template <class T>
    void Field(std::string_view, T& value)
    {
        Write(value);
    }
    // Optional fields are written like the others; only the reader treats them differently.
    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        Field(name, value);
    }

    template <class T>
    void Write(T& value)
    {
        if constexpr (std::is_enum_v<T>) {
            // The enumerator's number goes into the stream, so renumbering an enum changes the
            // meaning of saves already written.
            Bytes(static_cast<uint32_t>(static_cast<int32_t>(value)), 4);
        } else if constexpr (std::is_same_v<T, bool>) {
            Bytes(value ? 1 : 0, 1);
        } else if constexpr (std::is_same_v<T, int>) {
            Bytes(static_cast<uint32_t>(value), 4);
        } else if constexpr (std::is_same_v<T, int64_t>) {
            Bytes(static_cast<uint64_t>(value), 8);
        } else if constexpr (std::is_same_v<T, float>) {
            // Copying the raw bits keeps NaN, infinities and the sign of -0.
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            Bytes(bits, 4);
        } else if constexpr (std::is_same_v<T, double>) {
            uint64_t bits;
            std::memcpy(&bits, &value, 8);
            Bytes(bits, 8);
        } else if constexpr (std::is_same_v<T, std::string>) {
            Bytes(static_cast<uint32_t>(value.size()), 4);
            out += value;
        } else if constexpr (RT::IsVector<T>::value) {
            Bytes(static_cast<uint32_t>(value.size()), 4);
            for (auto& element : value)
                Write(element);
        } else {
            // A type that fits no branch above stops the build here. A nested record gets no
            // header of its own; its fields simply follow.
            static_assert(RT::IsRecord<T>);
            value.VisitFields(*this);
        }
    }
};

// Every read is bounded by the bytes left; the first violation stops the whole read.
struct BinaryReader {
    std::string_view in;
    size_t pos = 0;
    std::string error;

    bool Failed() const { return !error.empty(); }
    // Keeps only the first error, since later ones would merely follow from it, together with the
    // position reached at that moment.
    void Fail(std::string why)
    {
        if (error.empty())
            error = std::move(why) + " at byte " + std::to_string(pos);
    }
    size_t Left() const { return in.size() - pos; }
    // Reads n bytes, lowest first. With too few bytes left it fails, returns 0 and leaves pos
    // where it was; after a failure it keeps returning 0, so code that relies on a length or count
    // has to check Failed() first.
    uint64_t Bytes(int n)
    {
        if (Failed())
            return 0;
        if (Left() < static_cast<size_t>(n)) {
            Fail("stream ends early");
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= uint64_t(uint8_t(in[pos + i])) << (8 * i);
        pos += n;
        return v;
    }
    bool Header(RecordKind expected)
    {
        // The size check comes first so that memcmp and the two reads below stay inside the
        // stream.
        if (in.size() < headerSize || std::memcmp(in.data(), magic, 4) != 0) {
            Fail("not a save stream");
            return false;
        }
        pos = 4;
        if (Bytes(1) != formatVersion) {
            Fail("unknown stream version");
            return false;
        }
        if (Bytes(2) != static_cast<uint16_t>(expected)) {
            Fail("stream holds another kind of record");
            return false;
        }
        return true;
    }

    template <class T>
    void Field(std::string_view name, T& value)
    {
        if (!Failed())
            Read(value, name);
    }

    // Optional fields close their record, so an older stream simply ends before them.
    template <class T>
    void OptionalField(std::string_view name, T& value)
    {
        if (Left() > 0)
            Field(name, value);
    }

    template <class T>
    void Read(T& value, std::string_view name)
    {
        if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(static_cast<int32_t>(static_cast<uint32_t>(Bytes(4))));
        } else if constexpr (std::is_same_v<T, bool>) {
            uint64_t b = Bytes(1);
            if (b > 1)
                Fail(std::string(name) + ": not a boolean");
            value = b == 1;
        } else if constexpr (std::is_same_v<T, int>) {
            value = static_cast<int32_t>(static_cast<uint32_t>(Bytes(4)));
        } else if constexpr (std::is_same_v<T, int64_t>) {
            value = static_cast<int64_t>(Bytes(8));
        } else if constexpr (std::is_same_v<T, float>) {
            uint32_t bits = static_cast<uint32_t>(Bytes(4));
            std::memcpy(&value, &bits, 4);
        } else if constexpr (std::is_same_v<T, double>) {
            uint64_t bits = Bytes(8);
            std::memcpy(&value, &bits, 8);
        } else if constexpr (std::is_same_v<T, std::string>) {
            uint64_t length = Bytes(4);
            if (Failed())
                return;
            // Without this check substr would shorten the text quietly while pos still moved by
            // the full length, past the end of the stream, and Left() would wrap around to a huge
            // number.
            if (length > Left())
                return Fail(std::string(name) + ": text longer than the stream");
            value.assign(in.substr(pos, length));
            pos += length;
        } else if constexpr (RT::IsVector<T>::value) {
            uint64_t count = Bytes(4);
            if (Failed())
                return;
            if (count > Left()) // every element takes at least one byte
                return Fail(std::string(name) + ": list longer than the stream");
            // Elements are default-constructed in place and then filled. The count check above
            // keeps a damaged count from growing the list beyond the number of bytes present.
            value.clear();
            for (uint64_t i = 0; i < count && !Failed(); ++i) {
                value.emplace_back();
                Read(value.back(), name);
            }
        } else {
            static_assert(RT::IsRecord<T>);
            value.VisitFields(*this);
        }
    }

    bool Finish()
    {
        // Success needs both: no failed read and not one byte left over. This also catches a
        // stream whose fields all read well but which holds more than the record declares.
        if (!Failed() && pos != in.size())
            Fail("unexpected bytes after the record");
        return !Failed();
    }
};

} // namespace

std::string FileFormatHandler_Binary::SerializeRecord(RecordRef record)
{
    return DispatchRecord<std::string>(record, std::string(), [](auto& r) {
        BinaryWriter w;
        w.Header(r.recordKind);
        w.Write(r);
        return Base64::Encode(w.out);
    });
}

bool FileFormatHandler_Binary::DeserializeRecord(std::string_view text, RecordRef record)
{
    lastError.clear();
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        lastError = "Binary: not Base64 text";
        return false;
    }
    return DispatchRecord<bool>(record, false, [&](auto& r) {
        BinaryReader reader{*bytes};
        // When the header is refused no field is read, but the reader keeps its error, so Finish()
        // below reports header and field failures alike. After a failure the record may be partly
        // filled and has to be discarded.
        if (reader.Header(r.recordKind))
            reader.Read(r, r.recordName);
        if (!reader.Finish()) {
            lastError = "Binary " + std::string(r.recordName) + ": " + reader.error;
            return false;
        }
        return true;
    });
}

size_t FileFormatHandler_Binary::RecordLength(std::string_view text) const
{
    // Counts the leading Base64 characters, padding included, without decoding them. The record
    // therefore has to be followed by a character outside that set, such as '|', or by the end of
    // the text. The result is 0, not npos, when the first character is foreign.
    size_t n = 0;
    while (n < text.size() && Base64::IsBase64Char(text[n]))
        ++n;
    return n;
}

std::string FileFormatHandler_Binary::SerializeAllRoomData(const std::vector<SingleLevelData>& rooms)
{
    BinaryWriter w;
    // One header covers the whole list and the rooms follow inline without their own. An empty
    // list is 7 header bytes plus a 4-byte count, 11 bytes or 16 Base64 characters.
    w.Header(RecordKind::RoomList);
    // Write takes a non-const reference because reading and writing share VisitFields; the writer
    // itself only reads the values.
    w.Write(const_cast<std::vector<SingleLevelData>&>(rooms));
    return Base64::Encode(w.out);
}

std::optional<std::vector<SingleLevelData>> FileFormatHandler_Binary::DeserializeAllRoomData(std::string_view text)
{
    lastError.clear();
    // Empty text means no rooms. Without this case it would decode to zero bytes and fail the
    // header check.
    if (text.empty())
        return std::vector<SingleLevelData>();
    auto bytes = Base64::Decode(text);
    if (!bytes) {
        lastError = "Binary room list: not Base64 text";
        return std::nullopt;
    }
    BinaryReader reader{*bytes};
    std::vector<SingleLevelData> rooms;
    if (reader.Header(RecordKind::RoomList))
        reader.Read(rooms, "rooms");
    if (!reader.Finish()) {
        lastError = "Binary room list: " + reader.error;
        return std::nullopt;
    }
    return rooms;
}

} // namespace Vask
