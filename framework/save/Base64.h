#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding), strict on reading.
#include <optional>
#include <string>
#include <string_view>

namespace Vask::Base64 {

/// Encodes bytes.
std::string Encode(std::string_view bytes);
/// Decodes; nothing when the text has a length not a multiple of 4, a foreign character or misplaced padding.
std::optional<std::string> Decode(std::string_view text);
/// True for the characters Base64 text is made of, padding included.
bool IsBase64Char(char c);

} // namespace Vask::Base64
