#pragma once
// TrueType fonts and their glyph cache. Glyphs are rendered once per (font, pixel size, style, code point)
// as 8-bit coverage masks and blended by the software rasterizer.
#include "engine/core/Asset.h"
#include "engine/render/Gui.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace Engine {

class Resources;

/// A TrueType or OpenType font file. Read from a file, it is mapped into memory rather than copied, so only
/// the parts glyph rendering touches take memory (a Hangul face is mostly glyphs a text never shows).
class Font : public Asset {
    ENGINE_TYPE(Font)
public:
    Font() = default;
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font file's bytes, valid while the font lives.
    std::string_view Bytes() const { return mapped ? std::string_view(mapped, mappedSize) : std::string_view(held); }
    /// Holds these bytes (a font made in memory).
    void SetBytes(std::string bytes);
    /// Whether the bytes are the file's mapping (instrumentation).
    bool IsMapped() const { return mapped != nullptr; }
    /// File it came from ("" for fonts made in memory).
    std::string sourcePath;
    /// Opens a font file (mapped where the platform can, else read); null with `error` set on failure.
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string* error = nullptr);

private:
    void Unmap();
    std::string held;
    const char* mapped = nullptr;
    size_t mappedSize = 0;
};

/// One rendered glyph. The mask spans the face's full line height, its top at the line's ascent.
struct GlyphBitmap {
    std::vector<uint8_t> mask;
    int width = 0;
    int height = 0;
    /// Pen advance in pixels.
    int advance = 0;
    /// False when the font has no glyph for the code point (the mask is then the font's missing-glyph box).
    bool provided = false;
};

struct FaceMetrics {
    int ascent = 0;
    int descent = 0; ///< negative below the baseline
    int height = 0;
    int lineSkip = 0;
};

class FontLibrary {
public:
    /// Default face when a style names no font.
    static constexpr const char* DefaultFontName = "NanumGothic";
    /// Where Debian's fonts-nanum package puts it.
    static constexpr const char* SystemNanumPath = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    static constexpr const char* SystemLatinFallbackPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Fonts by name are looked up here first ("fonts/<name>" then "<name>").
    void SetResources(Resources* resources) { this->resources = resources; }
    /// A font by name: resources, then the system Nanum folder; null with one warning per missing name.
    std::shared_ptr<Font> Find(std::string_view name);
    /// NanumGothic (resources or system), else a Latin-only system font with a warning; null when none exists.
    std::shared_ptr<Font> DefaultFont();

    /// Null when the font cannot be opened at that size.
    const FaceMetrics* Metrics(const Font* font, int pixelSize, FontStyle style);
    /// Null when the font cannot be opened.
    const GlyphBitmap* Glyph(const Font* font, int pixelSize, FontStyle style, char32_t codePoint);
    /// Kerning adjustment in pixels between two code points.
    int Kerning(const Font* font, int pixelSize, FontStyle style, char32_t left, char32_t right);
    /// Whether the font has a real glyph for the code point.
    bool HasGlyph(const Font* font, char32_t codePoint);

    /// Drops every open face and rendered glyph.
    void Clear();

private:
    struct Face;
    struct OpenFont;
    Face* GetFace(const Font* font, int pixelSize, FontStyle style);
    Resources* resources = nullptr;
    std::map<std::tuple<const Font*, int, int>, std::unique_ptr<Face>> faces;
    /// One open font per font and style, shared by its sizes: opening one reads the font's tables and makes
    /// the hinter survey every character it maps, which took longer than rendering a page of glyphs.
    std::map<std::tuple<const Font*, int>, std::shared_ptr<OpenFont>> openFonts;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> byName;
    std::map<std::string, bool, std::less<>> warned;
    std::shared_ptr<Font> defaultFont;
    bool defaultResolved = false;
};

} // namespace Engine
