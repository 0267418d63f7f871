/*
 * Resolves three font families to files through fontconfig, then opens SDL_ttf fonts from those
 * files on first use. Open has to succeed first, because the later lookups read the paths it
 * stores. Get keeps one handle per face and size, and Provides, Measure and LineSkip go through
 * it. A direction or script set on such a shared handle stays until Prepare sets another, so
 * Measure calls Prepare before it sizes a run. Measured widths have a cache of their own in front
 * of the handles.
 */
#include "platform/render/Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <tuple>

#include "platform/core/Debug.h"

namespace Platform::Render {

namespace {

bool SameFamily(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The file of a family, or empty when fontconfig has only a substitute.
std::string FindFamily(FcConfig* config, const std::string& family)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return "";
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns its closest font even when the family is absent, so the family names of
    // the result are compared with the request below.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return "";
    std::string file;
    bool same = false;
    FcChar8* value = nullptr;
    // A font can carry several family names, for instance one per language, so one equal name is
    // enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (SameFamily(reinterpret_cast<const char*>(value), family)) same = true;
    if (same && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = reinterpret_cast<const char*>(value);
    // The strings belong to the pattern, so the path is copied into file before the pattern is
    // released.
    FcPatternDestroy(match);
    return file;
}

}  // namespace

FontSettings FontSettings::FromEnvironment()
{
    FontSettings s;
    // An empty value counts as unset and leaves the default family.
    if (const char* persian = std::getenv("PARDAVEL_PERSIAN_FONT"); persian && *persian) s.persian = persian;
    return s;
}

std::string Fonts::PackageOf(std::string_view family)
{
    if (SameFamily(family, "Noto Sans Arabic") || SameFamily(family, "Noto Sans")) return "fonts-noto-core";
    if (SameFamily(family, "DejaVu Sans")) return "fonts-dejavu-core";
    if (SameFamily(family, "Nazli")) return "fonts-farsiweb";
    return "the package that ships it";
}

std::unique_ptr<Fonts> Fonts::Open(const FontSettings& settings, std::string* error)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (error) *error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return nullptr;
    }
    std::unique_ptr<Fonts> fonts(new Fonts());
    // A configuration of our own, released once the files are known.
    std::unique_ptr<FcConfig, void (*)(FcConfig*)> config(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    if (!config) {
        if (error) *error = "fontconfig cannot load its configuration";
        return nullptr;
    }
    const std::pair<Face, const std::string*> wanted[] = {
        {Face::Persian, &settings.persian}, {Face::Latin, &settings.latin}, {Face::Symbols, &settings.symbols}};
    for (const auto& [face, family] : wanted) {
        std::string file = FindFamily(config.get(), *family);
        if (file.empty()) {
            if (error)
                *error = "the font family \"" + *family + "\" is not installed (Debian package " + PackageOf(*family) +
                         ")";
            return nullptr;
        }
        fonts->files_[face] = file;
    }
    return fonts;
}

Fonts* Fonts::Shared()
{
    // The initialiser runs once and its failure is kept too: later calls return nullptr without
    // trying or logging again.
    static std::unique_ptr<Fonts> shared = [] {
        std::string error;
        auto fonts = Open(FontSettings::FromEnvironment(), &error);
        if (!fonts) Debug::LogError("fonts: " + error);
        return fonts;
    }();
    return shared.get();
}

Fonts::~Fonts()
{
    // Failed opens are stored as null, and a font must not be closed once TTF_Quit has shut the
    // library down.
    for (auto& [key, font] : open_)
        if (font && TTF_WasInit()) TTF_CloseFont(font);
}

TTF_Font* Fonts::Get(Face face, int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_pair(face, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(files_.at(face).c_str(), pixelSize);
    if (!font) Debug::LogError("fonts: cannot open " + files_.at(face) + ": " + TTF_GetError());
    // A failure is stored as well, so the next request for this size returns nullptr at once.
    open_[key] = font;
    return font;
}

bool Fonts::Provides(Face face, char32_t c)
{
    // Glyph coverage does not depend on the size, so one fixed size answers for the face.
    TTF_Font* font = Get(face, 16);
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
}

void Fonts::Prepare(TTF_Font* font, bool rightToLeft, const std::string& script)
{
    TTF_SetFontDirection(font, rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, script.c_str());
}

int Fonts::Measure(Face face, int pixelSize, const std::string& utf8, bool rightToLeft, const std::string& script)
{
    if (utf8.empty()) return 0;
    // The zero byte keeps script and text apart, so two different pairs do not join into the same
    // key.
    auto key = std::make_tuple(face, pixelSize, rightToLeft, script + '\0' + utf8);
    if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    TTF_Font* font = Get(face, pixelSize);
    int w = 0, h = 0;
    if (font) {
        Prepare(font, rightToLeft, script);
        if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    }
    // Emptying the whole cache bounds its memory; a lost width is simply measured again.
    if (widths_.size() > 20000) widths_.clear();
    widths_[key] = w;
    return w;
}

int Fonts::LineSkip(Face face, int pixelSize)
{
    TTF_Font* font = Get(face, pixelSize);
    return font ? TTF_FontLineSkip(font) : pixelSize;
}

}  // namespace Platform::Render
