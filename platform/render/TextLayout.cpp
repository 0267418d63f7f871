/*
 * Turns UTF-8 text into positioned runs that can each be shaped and drawn in one call. Layout
 * splits the text at newlines and has Analyse give each code point a bidi level, a script and a
 * face. It then picks line ends with MeasureRange and passes each range to BuildLine, which
 * reorders it for display. Line breaks are chosen on logical order and reordering happens per line
 * afterwards, because the visual order depends on where a line ends. Alignment comes last, once
 * the widest line is known.
 */
#include "platform/render/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <set>

#include "platform/core/Debug.h"
#include "platform/render/PeerText.h"

namespace Platform::Render {

namespace {

constexpr char32_t kBox = U'\u25A1';
constexpr char32_t kEllipsis = U'\u2026';

// These values name no writing system of their own, so Analyse borrows one from a neighbour.
bool Unresolved(hb_script_t s)
{
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

std::string ScriptTag(hb_script_t s)
{
    // hb_tag_to_string writes four bytes and no terminator; the zeroed fifth byte ends the string.
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
    return tag;
}

}  // namespace

// Parallel arrays with one entry per code point of text, so one index serves them all. After
// Analyse, scripts holds the borrowed scripts and text has boxes in place of characters that no
// face provides.
struct TextLayout::Paragraph {
    std::u32string text;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType base = FRIBIDI_PAR_ON;
    std::vector<hb_script_t> scripts;
    std::vector<Face> faces;

    bool SameRun(size_t a, size_t b) const
    {
        return levels[a] == levels[b] && scripts[a] == scripts[b] && faces[a] == faces[b];
    }
};

// Takes one paragraph without its newline. Levels must be known before scripts are borrowed, and
// scripts before faces are chosen, so the steps cannot be swapped.
TextLayout::Paragraph TextLayout::Analyse(std::u32string text, bool rightToLeft)
{
    Paragraph p;
    auto& types = p.types;
    auto& levels = p.levels;
    auto& base = p.base;
    auto& scripts = p.scripts;
    auto& faces = p.faces;
    Fonts& fonts = fonts_;
    const size_t n = text.size();
    hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
    scripts.assign(n, HB_SCRIPT_COMMON);
    for (size_t i = 0; i < n; ++i) scripts[i] = hb_unicode_script(ufuncs, text[i]);

    std::vector<FriBidiChar> chars(text.begin(), text.end());
    types.assign(n, 0);
    levels.assign(n, 0);
    std::vector<FriBidiBracketType> brackets(n);
    if (n > 0) {
        fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(chars.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    }
    // FriBidi reads base as the requested direction and writes back the resolved one, which
    // BuildLine later needs for reordering.
    base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    // A return of 0 means failure; the whole paragraph then gets one level, 1 for right-to-left
    // and 0 otherwise.
    if (n > 0 && !fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n),
                                                      &base, levels.data()))
        std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);

    // Common and inherited characters (spaces, Western digits, ZWNJ, marks) take the script of
    // a neighbour on their level, the one before first.
    std::vector<hb_script_t> resolved = scripts;
    for (size_t i = 0; i < n; ++i) {
        if (!Unresolved(scripts[i])) continue;
        hb_script_t pick = HB_SCRIPT_COMMON;
        // Looks at the original scripts, not the borrowed ones, and stops at the nearest real
        // script even if its level differs. With Persian letters at level 1 and digits after them
        // at level 2, the digits borrow nothing from the letters, stay common and try the Latin
        // face first.
        for (size_t j = i; j-- > 0;)
            if (!Unresolved(scripts[j])) {
                if (levels[j] == levels[i]) pick = scripts[j];
                break;
            }
        if (pick == HB_SCRIPT_COMMON)
            for (size_t j = i + 1; j < n; ++j)
                if (!Unresolved(scripts[j])) {
                    if (levels[j] == levels[i]) pick = scripts[j];
                    break;
                }
        resolved[i] = pick;
    }

    faces.assign(n, Face::Latin);
    for (size_t i = 0; i < n; ++i) {
        const hb_script_t s = resolved[i];
        // Faces are tried in this order and the first that has the character wins. The script only
        // changes the preference, so a Latin letter missing from the Latin face can still come
        // from Symbols or Persian.
        Face order[3] = {Face::Latin, Face::Symbols, Face::Persian};
        if (s == HB_SCRIPT_ARABIC) {
            order[0] = Face::Persian, order[1] = Face::Latin, order[2] = Face::Symbols;
        } else if (s != HB_SCRIPT_LATIN && s != HB_SCRIPT_COMMON) {
            order[0] = Face::Symbols, order[1] = Face::Latin, order[2] = Face::Persian;
        }
        bool found = false;
        for (Face f : order)
            if (fonts.Provides(f, text[i])) {
                faces[i] = f;
                found = true;
                break;
            }
        if (!found) {
            // Shared by all layouts, so a missing character is logged once and not on every
            // redraw.
            static std::set<char32_t> logged;
            if (logged.insert(text[i]).second) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(text[i]));
                Debug::LogWarning(std::string("text: no font has ") + hex + "; drawn as a box");
            }
            // The replacement keeps the length, so the indices of levels and types still match the
            // text. Its script goes back to common, which also keeps it out of the runs of
            // neighbours with a real script.
            text[i] = kBox;
            faces[i] = Face::Symbols;
            resolved[i] = HB_SCRIPT_COMMON;
        }
    }
    scripts = resolved;
    p.text = std::move(text);
    return p;
}

// Sums the shaped widths of the runs in [from, to); an empty range gives 0. Runs are measured
// whole because joined letters and kerning make the width differ from a sum of single characters.
// Visual order does not matter for the sum.
float TextLayout::MeasureRange(const Paragraph& p, size_t from, size_t to, int pixelSize)
{
    float width = 0;
    size_t i = from;
    while (i < to) {
        size_t j = i + 1;
        while (j < to && p.SameRun(i, j)) ++j;
        width += static_cast<float>(fonts_.Measure(p.faces[i], pixelSize, EncodeUtf8(p.text.substr(i, j - i)),
                                                   p.levels[i] % 2 == 1, ScriptTag(p.scripts[i])));
        i = j;
    }
    return width;
}

TextLine TextLayout::BuildLine(Paragraph& p, size_t from, size_t to, int pixelSize)
{
    TextLine line;
    line.logical = p.text.substr(from, to - from);
    // An empty line has no runs and no width, but still takes up a line's height in the result.
    if (from >= to) return line;
    // A copy, because FriBidi resets the levels of white space at the line's end, and the
    // paragraph's own levels are still needed for its other lines.
    std::vector<FriBidiLevel> levels = p.levels;
    std::vector<FriBidiStrIndex> map(p.text.size());
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    FriBidiParType base = p.base;
    // No reordering of marks: each run goes to the shaper in logical order.
    if (!fribidi_reorder_line(0, p.types.data(), static_cast<FriBidiStrIndex>(to - from),
                              static_cast<FriBidiStrIndex>(from), base, levels.data(), nullptr, map.data()))
        for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    // Compares the line's adjusted levels, where Paragraph::SameRun would use the paragraph's.
    auto sameRun = [&](size_t a, size_t b) {
        return levels[a] == levels[b] && p.scripts[a] == p.scripts[b] && p.faces[a] == p.faces[b];
    };
    // map[v] is the logical index shown at visual place v. With two characters at level 0 and
    // three at level 1, map is 0, 1, 4, 3, 2: the first run covers 0 to 1, and the second starts
    // at 4 and grows down to lo = 2. Its text is then cut from 2 to 4 in logical order, as the
    // shaper expects.
    size_t v = from;
    while (v < to) {
        const size_t first = static_cast<size_t>(map[v]);
        size_t lo = first, hi = first;
        size_t w = v + 1;
        while (w < to) {
            const size_t next = static_cast<size_t>(map[w]);
            if (!sameRun(first, next)) break;
            // A run is one logical stretch: forwards on even levels, backwards on odd ones.
            const bool odd = levels[first] % 2 == 1;
            if (odd ? next + 1 != lo : next != hi + 1) break;
            lo = std::min(lo, next);
            hi = std::max(hi, next);
            ++w;
        }
        TextRun run;
        run.text = EncodeUtf8(p.text.substr(lo, hi - lo + 1));
        run.level = levels[first];
        run.rightToLeft = run.level % 2 == 1;
        run.script = ScriptTag(p.scripts[first]);
        run.face = p.faces[first];
        run.width = static_cast<float>(fonts_.Measure(run.face, pixelSize, run.text, run.rightToLeft, run.script));
        line.runs.push_back(std::move(run));
        v = w;
    }
    // Runs are already in visual order, so each starts where the last ended: widths 30 and 20 give
    // x = 0 and 30, and a line width of 50.
    float x = 0;
    for (auto& run : line.runs) {
        run.x = x;
        x += run.width;
    }
    line.width = x;
    return line;
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, const TextStyle& style)
{
    TextLayoutResult result;
    const int size = std::max(1, style.pixelSize);
    result.lineHeight = static_cast<float>(
        std::max(fonts_.LineSkip(Face::Persian, size), fonts_.LineSkip(Face::Latin, size)));
    auto analyse = [&](std::u32string text) { return Analyse(std::move(text), style.rightToLeft); };

    std::u32string all = DecodeUtf8(utf8);
    size_t start = 0;
    // The <= lets empty text, or text ending in a newline, produce a last empty line: "a\n" gives
    // two lines.
    while (start <= all.size()) {
        size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        Paragraph p = analyse(all.substr(start, end - start));
        const size_t n = p.text.size();
        const bool limited = style.maxWidth > 0;
        if (!style.wrap || !limited) {
            if (style.ellipsis && limited && MeasureRange(p, 0, n, size) > style.maxWidth) {
                // The longest start that fits with the ellipsis after it.
                size_t lo = 0, hi = n;
                while (lo < hi) {
                    // Rounds up so that lo = mid always advances. With lo = 3 and hi = 4, rounding
                    // down would try 3 forever. If not even one character fits, lo stays 0 and the
                    // ellipsis stands alone.
                    const size_t mid = (lo + hi + 1) / 2;
                    std::u32string cut = p.text.substr(0, mid);
                    cut += kEllipsis;
                    // Each cut is analysed afresh, since the added ellipsis needs its own level,
                    // script and face.
                    Paragraph q = analyse(cut);
                    if (MeasureRange(q, 0, q.text.size(), size) <= style.maxWidth)
                        lo = mid;
                    else
                        hi = mid - 1;
                }
                std::u32string cut = p.text.substr(0, lo);
                cut += kEllipsis;
                p = analyse(cut);
            }
            result.lines.push_back(BuildLine(p, 0, p.text.size(), size));
        } else {
            size_t from = 0;
            do {
                // Take words while the line fits; a single word wider than the box stands alone.
                size_t best = std::u32string::npos;
                size_t pos = p.text.find(U' ', from);
                if (pos == std::u32string::npos) pos = n;
                while (true) {
                    // For "aa bb cc" with a limit of 100 and prefixes 40, 85 and 130 wide, best
                    // moves from 2 to 5, then 8 does not fit. The line is [0, 5) and the next
                    // starts at 6, skipping the space.
                    const bool fits = MeasureRange(p, from, pos, size) <= style.maxWidth;
                    if (fits || best == std::u32string::npos) best = pos;
                    if (!fits || pos >= n) break;
                    size_t next = p.text.find(U' ', pos + 1);
                    pos = next == std::u32string::npos ? n : next;
                }
                result.lines.push_back(BuildLine(p, from, best, size));
                from = best + 1;
            } while (from < n);
        }
        start = end + 1;
    }

    for (const auto& line : result.lines) result.width = std::max(result.width, line.width);
    // Without a limit, lines align within the widest one.
    const float boxWidth = style.maxWidth > 0 ? style.maxWidth : result.width;
    result.height = result.lineHeight * static_cast<float>(result.lines.size());
    float top = 0;
    // top turns negative when the text is taller than the box: 100 in a box of 60 gives -20, so it
    // sticks out equally above and below.
    if (style.valign == VAlign::Middle) top = (style.boxHeight - result.height) / 2;
    if (style.valign == VAlign::Bottom) top = style.boxHeight - result.height;
    for (size_t i = 0; i < result.lines.size(); ++i) {
        auto& line = result.lines[i];
        line.x = style.align == HAlign::Left    ? 0
                 : style.align == HAlign::Right ? boxWidth - line.width
                                                : (boxWidth - line.width) / 2;
        line.y = top + result.lineHeight * static_cast<float>(i);
        // Run positions were relative to the line until here; now they are relative to the box.
        for (auto& run : line.runs) run.x += line.x;
    }
    return result;
}

}  // namespace Platform::Render
