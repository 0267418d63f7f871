#pragma once
// The three faces text is drawn with, found through fontconfig by family name: the Persian
// face (Persian letters, Persian digits, ZWNJ), the Latin face and a face for other symbols.
// Open fails, naming the Debian package, when a family is missing or fontconfig would
// substitute another for it. Fonts are opened per pixel size and kept.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace Platform::Render {

enum class Face { Persian, Latin, Symbols };

struct FontSettings {
    // PARDAVEL_PERSIAN_FONT overrides the Persian family ("Nazli" is the second one offered).
    std::string persian = "Noto Sans Arabic";
    std::string latin = "Noto Sans";
    std::string symbols = "DejaVu Sans";
    static FontSettings FromEnvironment();
};

class Fonts {
public:
    // nullptr and a reason when a family cannot be used.
    static std::unique_ptr<Fonts> Open(const FontSettings& settings, std::string* error);
    // The process's faces from the environment's settings, opened once; nullptr when they
    // cannot be (the reason is logged).
    static Fonts* Shared();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const std::string& File(Face face) const { return files_.at(face); }
    // nullptr when the face cannot be opened at that size (logged once).
    TTF_Font* Get(Face face, int pixelSize);
    bool Provides(Face face, char32_t c);
    // Width in pixels of a run shaped in one direction and script ("Arab", "Latn", "Zyyy").
    int Measure(Face face, int pixelSize, const std::string& utf8, bool rightToLeft, const std::string& script);
    int LineSkip(Face face, int pixelSize);
    // Sets what the next measure or render of this font shapes with.
    static void Prepare(TTF_Font* font, bool rightToLeft, const std::string& script);

    // The Debian package that ships a family, for the start-up error.
    static std::string PackageOf(std::string_view family);

private:
    Fonts() = default;
    std::map<Face, std::string> files_;
    std::map<std::pair<Face, int>, TTF_Font*> open_;
    std::map<std::tuple<Face, int, bool, std::string>, int> widths_;
};

}  // namespace Platform::Render
