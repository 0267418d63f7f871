#pragma once
// Lays out one text for drawing: FriBidi's embedding levels (right-to-left base for the
// screen's Persian texts, else from the first strong character), lines broken on the logical
// text at spaces by measured width, each line reordered into visual runs of one level, one
// script and one face, the runs placed left to right and the line aligned. Every measure is
// of a shaped run, so positions are what SDL2_ttf draws. All sizes are in pixels of the
// size the text is laid out at.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Fonts.h"

namespace Platform::Render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
    int pixelSize = 36;
    float maxWidth = 0;  // 0 or less: no limit
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    float boxHeight = 0;  // for vertical alignment
    bool rightToLeft = false;  // the base direction; false takes it from the first strong character
    bool wrap = true;          // else one line per paragraph, running past the width
    bool ellipsis = false;     // cut the single line with "…" at the width
};

struct TextRun {
    std::string text;  // logical order; the shaper draws it in its direction
    int level = 0;
    bool rightToLeft = false;
    std::string script = "Zyyy";  // ISO 15924 tag the shaper is told
    Face face = Face::Latin;
    float x = 0;  // left edge inside the box
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;  // visual order, left to right
    std::u32string logical;     // the line's characters as broken, without the breaking space
    float x = 0;
    float y = 0;  // top edge inside the box
    float width = 0;
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

class TextLayout {
public:
    explicit TextLayout(Fonts& fonts) : fonts_(fonts) {}
    TextLayoutResult Layout(std::string_view utf8, const TextStyle& style);

private:
    struct Paragraph;
    Paragraph Analyse(std::u32string text, bool rightToLeft);
    float MeasureRange(const Paragraph& p, size_t from, size_t to, int pixelSize);
    TextLine BuildLine(Paragraph& p, size_t from, size_t to, int pixelSize);
    Fonts& fonts_;
};

}  // namespace Platform::Render
