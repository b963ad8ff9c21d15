/*
 * Loads font files and turns them into cached metrics and glyph masks through SDL_ttf. A Font owns
 * the raw bytes, mapped or held, while FontLibrary finds fonts by name and opens them on demand.
 * Metrics, glyphs and kerning are all reached through GetFace, which keeps one open font per font
 * and style and a light face per pixel size on top of it. Because sizes share that open font,
 * size-dependent calls must go through Face::Use first. A face that failed is cached as null until
 * Clear.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#define STORYLOOM_CAN_MAP_FILES 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define STORYLOOM_CAN_MAP_FILES 0
#endif

namespace Engine {

namespace {

bool EnsureTtf()
{
    // Runs once and keeps its result, so a failed start is not tried again. If SDL_ttf is already
    // running, it is used as it is.
    static bool ready = TTF_WasInit() > 0 || TTF_Init() == 0;
    return ready;
}

/// The file's bytes mapped read-only, as FreeType itself opens font files: pages come from the file as
/// glyphs need them and are shared with every other process using the font. Null when it cannot be mapped.
const char* MapFile(const std::string& path, size_t& size)
{
#if STORYLOOM_CAN_MAP_FILES
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    // Only a regular file with content is mapped, since mmap rejects a length of zero. The mapping
    // stays valid after the descriptor is closed.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        at = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED)
        return nullptr;
    size = static_cast<size_t>(st.st_size);
    return static_cast<const char*>(at);
#else
    (void)path;
    (void)size;
    return nullptr;
#endif
}

// "fonts/NanumGothic.ttf" gives "NanumGothic". Only the last dot counts, so "a.b.ttf" gives "a.b".
std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

} // namespace

Font::~Font()
{
    Unmap();
}

void Font::Unmap()
{
#if STORYLOOM_CAN_MAP_FILES
    if (mapped)
        ::munmap(const_cast<char*>(mapped), mappedSize);
#endif
    // Cleared so that a second call does nothing and Bytes() falls back to the held string.
    mapped = nullptr;
    mappedSize = 0;
}

// Bytes() prefers a mapping, so the mapping has to go before the held bytes can show. Open fonts
// read a font's bytes in place, so call this before a FontLibrary opens the font.
void Font::SetBytes(std::string bytes)
{
    Unmap();
    held = std::move(bytes);
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string* error)
{
    auto font = std::make_shared<Font>();
    font->sourcePath = path;
    font->name = BaseName(path);
    font->mapped = MapFile(path, font->mappedSize);
    // Without a mapping the whole file is read into memory. An empty file also comes this way and
    // is then reported as empty, not as impossible to open.
    if (!font->mapped) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error)
                *error = "cannot open \"" + path + "\"";
            return nullptr;
        }
        std::ostringstream buffer;
        buffer << in.rdbuf();
        font->held = buffer.str();
    }
    if (font->Bytes().empty()) {
        if (error)
            *error = "\"" + path + "\" is empty";
        return nullptr;
    }
    return font;
}

struct FontLibrary::OpenFont {
    // Open fonts read the font's bytes while rendering, so they keep the font alive (or a copy of its bytes).
    std::shared_ptr<const Font> keepAlive;
    std::string ownBytes;
    TTF_Font* ttf = nullptr;
    int pixelSize = 0;
    // The body runs before the members are destroyed, so the font closes while its bytes still
    // exist. Once SDL_ttf has shut down, fonts may no longer be closed, hence the check.
    ~OpenFont()
    {
        if (ttf && TTF_WasInit())
            TTF_CloseFont(ttf);
    }
};

struct FontLibrary::Face {
    std::shared_ptr<OpenFont> open;
    int pixelSize = 0;
    FaceMetrics metrics;
    std::map<char32_t, GlyphBitmap> glyphs;
    /// The open font, set to this face's size.
    TTF_Font* Use()
    {
        // The recorded size changes only when SDL_ttf accepts the new one. After a failure the two
        // sizes still differ, which is how GetFace notices.
        if (open->pixelSize != pixelSize && TTF_SetFontSize(open->ttf, pixelSize) == 0)
            open->pixelSize = pixelSize;
        return open->ttf;
    }
};

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary()
{
    Clear();
}

// Pointers returned earlier by Metrics and Glyph are dead after this. Fonts found by name and the
// default font stay.
void FontLibrary::Clear()
{
    faces.clear();
    openFonts.clear();
}


std::shared_ptr<Font> FontLibrary::Find(std::string_view name)
{
    if (name.empty())
        return DefaultFont();
    if (auto it = byName.find(name); it != byName.end())
        return it->second;
    std::shared_ptr<Font> found;
    if (resources) {
        found = resources->Load<Font>("fonts/" + std::string(name), false);
        if (!found)
            found = resources->Load<Font>(name, false);
    }
    if (!found) {
        const std::string path = "/usr/share/fonts/truetype/nanum/" + std::string(name) + ".ttf";
        std::ifstream probe(path);
        if (probe)
            found = Font::LoadFile(path);
    }
    // Only the warning is remembered, not the miss: a later call searches again and can find a
    // font that has since appeared.
    if (!found && !warned[std::string(name)]) {
        warned[std::string(name)] = true;
        Log::Warning("Font '" + std::string(name) + "' is missing: it is neither a content resource nor in /usr/share/fonts/truetype/nanum");
    }
    if (found)
        byName[std::string(name)] = found;
    return found;
}

std::shared_ptr<Font> FontLibrary::DefaultFont()
{
    if (defaultResolved)
        return defaultFont;
    // Set before the search, so even a failed search is final, and resources set after the first
    // call do not change the default.
    defaultResolved = true;
    if (resources) {
        defaultFont = resources->Load<Font>(std::string("fonts/") + DefaultFontName, false);
        if (!defaultFont)
            defaultFont = resources->Load<Font>(DefaultFontName, false);
    }
    if (!defaultFont)
        defaultFont = Font::LoadFile(SystemNanumPath);
    if (!defaultFont) {
        defaultFont = Font::LoadFile(SystemLatinFallbackPath);
        if (defaultFont)
            Log::Warning(std::string("Font '") + DefaultFontName + "' is missing (install fonts-nanum); using DejaVuSans, which has no Hangul");
        else
            Log::Warning(std::string("Font '") + DefaultFontName + "' is missing and no fallback font exists; text will not be drawn");
    }
    return defaultFont;
}

FontLibrary::Face* FontLibrary::GetFace(const Font* font, int pixelSize, FontStyle style)
{
    if (!font || font->Bytes().empty() || !EnsureTtf())
        return nullptr;
    // Sizes outside the range share the face at its edge: 600 uses the face for 512.
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto key = std::make_tuple(font, pixelSize, static_cast<int>(style));
    auto it = faces.find(key);
    if (it != faces.end())
        return it->second.get();
    // This refers to the map's own slot, which is filled only once opening succeeds. After a
    // failure it stays empty, so a request at another size tries again.
    std::shared_ptr<OpenFont>& open = openFonts[std::make_tuple(font, static_cast<int>(style))];
    if (!open) {
        auto made = std::make_shared<OpenFont>();
        made->keepAlive = std::const_pointer_cast<Font>(std::static_pointer_cast<const Font>(font->weak_from_this().lock()));
        // A font that no shared_ptr owns cannot be kept alive from here, so its bytes are copied
        // instead.
        if (!made->keepAlive)
            made->ownBytes = font->Bytes();
        const std::string_view data = made->keepAlive ? made->keepAlive->Bytes() : std::string_view(made->ownBytes);
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        // The stream reads the bytes in place. The 1 makes SDL_ttf close the stream itself, also
        // when opening fails.
        made->ttf = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!made->ttf) {
            Log::Warning("Cannot open font '" + font->name + "': " + TTF_GetError());
            faces[key] = nullptr;
            return nullptr;
        }
        made->pixelSize = pixelSize;
        int ttfStyle = TTF_STYLE_NORMAL;
        if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)
            ttfStyle |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
            ttfStyle |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(made->ttf, ttfStyle);
        TTF_SetFontHinting(made->ttf, TTF_HINTING_LIGHT);
        open = std::move(made);
    }
    auto face = std::make_unique<Face>();
    face->open = open;
    face->pixelSize = pixelSize;
    TTF_Font* ttf = face->Use();
    // A font opened just above already has this size, so this catches a shared one that refused
    // the switch.
    if (face->open->pixelSize != pixelSize) {
        Log::Warning("Cannot set font '" + font->name + "' to " + std::to_string(pixelSize) + " px: " + TTF_GetError());
        faces[key] = nullptr;
        return nullptr;
    }
    face->metrics.ascent = TTF_FontAscent(ttf);
    face->metrics.descent = TTF_FontDescent(ttf);
    face->metrics.height = TTF_FontHeight(ttf);
    face->metrics.lineSkip = TTF_FontLineSkip(ttf);
    Face* raw = face.get();
    faces[key] = std::move(face);
    return raw;
}

const FaceMetrics* FontLibrary::Metrics(const Font* font, int pixelSize, FontStyle style)
{
    Face* face = GetFace(font, pixelSize, style);
    return face ? &face->metrics : nullptr;
}

const GlyphBitmap* FontLibrary::Glyph(const Font* font, int pixelSize, FontStyle style, char32_t cp)
{
    Face* face = GetFace(font, pixelSize, style);
    if (!face)
        return nullptr;
    // Map entries do not move when others are added, so a returned glyph stays valid until Clear.
    auto it = face->glyphs.find(cp);
    if (it != face->glyphs.end())
        return &it->second;
    TTF_Font* ttf = face->Use();
    GlyphBitmap g;
    g.provided = TTF_GlyphIsProvided32(ttf, static_cast<Uint32>(cp)) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(ttf, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    // Blank characters keep their advance but get no mask, so there is nothing to blend for them.
    const bool blank = cp == U' ' || cp == U'\t' || cp == U'\n' || cp == 0x3000;
    if (!blank) {
        // Rendered in white so that the alpha channel alone carries the glyph's coverage.
        SDL_Surface* s = TTF_RenderGlyph32_Blended(ttf, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (rgba) {
                g.width = rgba->w;
                g.height = rgba->h;
                g.mask.resize(static_cast<size_t>(g.width) * g.height);
                SDL_LockSurface(rgba);
                for (int y = 0; y < g.height; ++y) {
                    // Surface rows may be padded, so they are stepped by pitch, while the mask is
                    // packed tightly. RGBA32 puts alpha in the fourth byte on any byte order: in a
                    // glyph 10 wide, pixel (3, 2) reads byte 15 of its row and lands at mask index
                    // 23.
                    const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
                    for (int x = 0; x < g.width; ++x)
                        g.mask[static_cast<size_t>(y) * g.width + x] = row[x * 4 + 3];
                }
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
            }
        }
    }
    return &(face->glyphs[cp] = std::move(g));
}

int FontLibrary::Kerning(const Font* font, int pixelSize, FontStyle style, char32_t left, char32_t right)
{
    Face* face = GetFace(font, pixelSize, style);
    if (!face)
        return 0;
    return TTF_GetFontKerningSizeGlyphs32(face->Use(), static_cast<Uint32>(left), static_cast<Uint32>(right));
}

bool FontLibrary::HasGlyph(const Font* font, char32_t cp)
{
    // Whether a glyph exists does not depend on size, so one fixed size serves and the open font
    // is asked without Use.
    Face* face = GetFace(font, 16, FontStyle::Normal);
    return face && TTF_GlyphIsProvided32(face->open->ttf, static_cast<Uint32>(cp)) != 0;
}

} // namespace Engine
