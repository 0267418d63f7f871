// Text layout read from the layout's output (runs, visual order, x positions), not pixels.
#include <gtest/gtest.h>
#include <hb.h>

#include <string>
#include <vector>

#include "platform/render/Fonts.h"
#include "platform/render/PeerText.h"
#include "platform/render/TextLayout.h"

namespace {

using namespace Platform::Render;

// Throws instead of returning a null reference, so a machine without the fonts fails the calling
// test with a message rather than crashing on the first glyph.
Fonts& SharedFonts()
{
    Fonts* fonts = Fonts::Shared();
    if (!fonts) throw std::runtime_error("fonts missing");
    return *fonts;
}

// The width is also the edge that right alignment is measured from: a line's x plus its width
// should come to it. With wrap off the text stays on one line.
TextStyle Persian(float width, bool wrap = true)
{
    TextStyle s;
    s.pixelSize = 40;
    s.maxWidth = width;
    s.align = HAlign::Right;
    s.rightToLeft = true;
    s.wrap = wrap;
    return s;
}

// The runs' texts in visual order.
std::vector<std::string> Runs(const TextLine& line)
{
    std::vector<std::string> out;
    for (const auto& r : line.runs) out.push_back(r.text);
    return out;
}

// Matches by substring and gives the first such run in visual order. The pointer leads into the
// line's own runs, so the layout result must outlive it, and callers assert that it is not null
// before use.
const TextRun* RunWith(const TextLine& line, const std::string& text)
{
    for (const auto& r : line.runs)
        if (r.text.find(text) != std::string::npos) return &r;
    return nullptr;
}

std::string Logical(const TextLayoutResult& laid)
{
    std::string out;
    // Each break is joined again with one space, standing for the space the wrap took out. Lines
    // "a b" and "c" come back as "a b c".
    for (const auto& l : laid.lines) out += (out.empty() ? "" : " ") + EncodeUtf8(l.logical);
    return out;
}

TEST(TextLayoutTest, RunsOrderAndPlaceMixedText)
{
    TextLayout layout(SharedFonts());
    const float width = 900;
    {
        auto laid = layout.Layout("شهروند ساده", Persian(width));
        ASSERT_EQ(laid.lines.size(), 1u);
        const auto& line = laid.lines[0];
        ASSERT_EQ(Runs(line), std::vector<std::string>{"شهروند ساده"});
        EXPECT_TRUE(line.runs[0].rightToLeft);
        EXPECT_EQ(line.runs[0].face, Face::Persian);
        EXPECT_NEAR(line.x + line.width, width, 0.5f) << "right-aligned";
        EXPECT_GT(line.x, 0);
    }
    {
        auto laid = layout.Layout("Kovraی ساده", Persian(width));
        ASSERT_EQ(laid.lines.size(), 1u);
        const auto& line = laid.lines[0];
        const TextRun* latin = RunWith(line, "Kovra");
        const TextRun* persian = RunWith(line, "ساده");
        ASSERT_TRUE(latin && persian);
        EXPECT_EQ(latin->face, Face::Latin);
        EXPECT_EQ(latin->script, "Latn");
        EXPECT_FALSE(latin->rightToLeft);
        // The paragraph runs right to left, so the word that comes first in the string takes the
        // highest x. Half a pixel is allowed for rounding where the two runs touch.
        EXPECT_GT(latin->x, persian->x + persian->width - 0.5f) << "the Latin run lies right of the Persian word";
    }
    // Numbers stay whole and in place: Persian digits before the word (on its right), and the
    // countdown's Western digits as one run.
    {
        auto laid = layout.Layout("۱۲ ثانیه", Persian(width));
        ASSERT_EQ(laid.lines.size(), 1u);
        const TextRun* digits = RunWith(laid.lines[0], "۱۲");
        const TextRun* word = RunWith(laid.lines[0], "ثانیه");
        ASSERT_TRUE(digits && word);
        // RunWith accepts a longer run that merely contains the digits; this equality shows that
        // the number has a run to itself.
        EXPECT_EQ(digits->text, "۱۲");
        EXPECT_FALSE(digits->rightToLeft) << "a number reads left to right";
        EXPECT_GT(digits->x, word->x) << "first in logical order, so rightmost";
    }
    {
        TextStyle s;
        s.pixelSize = 40;
        s.maxWidth = 200;
        auto laid = layout.Layout("12", s);
        ASSERT_EQ(laid.lines.size(), 1u);
        EXPECT_EQ(Runs(laid.lines[0]), std::vector<std::string>{"12"});
        EXPECT_EQ(laid.lines[0].runs[0].face, Face::Latin);
    }
}

TEST(TextLayoutTest, ZeroWidthNonJoinerShapesOtherGlyphs)
{
    // With HarfBuzz directly on the Persian face: the non-joiner must survive shaping.
    hb_blob_t* blob = hb_blob_create_from_file(SharedFonts().File(Face::Persian).c_str());
    // The face keeps its own reference to the blob and the font keeps one to the face. All three
    // are released once both texts are shaped, so the lambda, which captures the font by
    // reference, must not be called after that.
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    auto glyphs = [&](const std::string& text) {
        hb_buffer_t* buf = hb_buffer_create();
        // The two -1 lengths mean "up to the terminating null" and "to the end of the text".
        // Direction and script are set by hand because nothing here asks HarfBuzz to guess them.
        hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
        hb_buffer_set_direction(buf, HB_DIRECTION_RTL);
        hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        std::vector<unsigned> ids;
        // After hb_shape the codepoint field holds a glyph index of the font, no longer a Unicode
        // value. The info array belongs to the buffer, so the ids are copied out before the buffer
        // is destroyed.
        for (unsigned i = 0; i < n; ++i) ids.push_back(info[i].codepoint);
        hb_buffer_destroy(buf);
        return ids;
    };
    const auto withZwnj = glyphs("حرفه\u200Cای");
    const auto without = glyphs("حرفهای");
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    // An empty list would also differ from a filled one, so emptiness is ruled out before the
    // comparison.
    ASSERT_FALSE(withZwnj.empty());
    EXPECT_NE(withZwnj, without);

    // And the layout keeps it inside the Persian run rather than splitting the word.
    TextLayout layout(SharedFonts());
    auto laid = layout.Layout("حرفه\u200Cای", Persian(900));
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_EQ(Runs(laid.lines[0]), std::vector<std::string>{"حرفه\u200Cای"});
}

TEST(TextLayoutTest, LongLineWrapsAtSpacesRightAligned)
{
    TextLayout layout(SharedFonts());
    const std::string text =
        "شب فرا رسیده است و همه بازیکنان چشمان خود را می‌بندند تا گرداننده نقش‌ها را یکی یکی بیدار کند";
    const float width = 600;
    auto laid = layout.Layout(text, Persian(width));
    // At least three lines, so that a middle line is tested as well as the first and the last.
    ASSERT_GT(laid.lines.size(), 2u);
    for (const auto& line : laid.lines) {
        EXPECT_LE(line.width, width + 0.5f);
        EXPECT_NEAR(line.x + line.width, width, 0.5f);
        // Asserted first because front() and back() are undefined on an empty string.
        ASSERT_FALSE(line.logical.empty());
        EXPECT_NE(line.logical.front(), U' ');
        EXPECT_NE(line.logical.back(), U' ');
    }
    // Logical puts a space at each break, so a break at a non-joiner inside a word would add a
    // space that the text does not have, and a lost character would shorten it.
    EXPECT_EQ(Logical(laid), text) << "broken only at spaces, nothing lost";
    EXPECT_FLOAT_EQ(laid.height, laid.lineHeight * laid.lines.size());

    // Overflow keeps one line however long.
    EXPECT_EQ(layout.Layout(text, Persian(width, false)).lines.size(), 1u);
}

TEST(TextLayoutTest, TypewriterPrefixesLayOutAtEveryLength)
{
    TextLayout layout(SharedFonts());
    // Cutting is done on code points: a prefix of the UTF-8 bytes could end in the middle of a
    // character.
    const std::u32string full = DecodeUtf8("نوبت صحبت Kovra است: ۱۲ ثانیه (می‌توانید)");
    float lastWidth = -1;
    // Both ends count. At n = 0 the empty text must still give one line, and at n = 5 the prefix
    // ends in the space after the first word, which the line's logical text must keep.
    for (size_t n = 0; n <= full.size(); ++n) {
        const std::string prefix = EncodeUtf8(full.substr(0, n));
        // The box is wide enough that no prefix should wrap, so a second line would point to an
        // error in the layout.
        auto laid = layout.Layout(prefix, Persian(2000));
        ASSERT_EQ(laid.lines.size(), 1u) << n;
        EXPECT_EQ(EncodeUtf8(laid.lines[0].logical), prefix) << n;
        float sum = 0;
        for (const auto& r : laid.lines[0].runs) sum += r.width;
        EXPECT_NEAR(sum, laid.lines[0].width, 0.01f);
        if (n == full.size()) lastWidth = laid.lines[0].width;
    }
    EXPECT_GT(lastWidth, 0);
}

TEST(TextLayoutTest, PeerControlsAreDroppedAndTheTextStaysInPlace)
{
    // The malformed row is built from two literals because a hex escape takes in all hex digits
    // that follow it, and "b" is one. The lone lead byte becomes one replacement character and the
    // "b" after it survives.
    struct Case {
        const char* name;
        std::string raw;
        std::string clean;
    } cases[] = {
        {"right-to-left override", "Ali\u202Ereza", "Alireza"},
        {"isolates and embeddings", "\u2067x\u2069\u202Ay\u202C", "xy"},
        {"C0 and C1 controls", "a\nb\tc\x1b[31m\u0085d", "abc[31md"},
        {"zero-width non-joiner kept", "می\u200Cروم", "می\u200Cروم"},
        {"malformed bytes", std::string("a\xC3") + "b", "a\uFFFDb"},
    };
    // Only the control characters go. In the C0 and C1 row the escape byte is dropped while the
    // printable "[31m" behind it stays.
    for (const auto& c : cases) EXPECT_EQ(CleanPeerText(c.raw), c.clean) << c.name;

    // Drawn, the name with an override reads as the name without it.
    TextLayout layout(SharedFonts());
    TextStyle s;
    s.pixelSize = 36;
    s.maxWidth = 400;
    s.wrap = false;
    s.ellipsis = true;
    auto laid = layout.Layout(CleanPeerText("Ali\u202Ereza"), s);
    ASSERT_EQ(laid.lines.size(), 1u);
    EXPECT_EQ(Runs(laid.lines[0]), std::vector<std::string>{"Alireza"});

    // A very long name is cut with an ellipsis at the width.
    auto cut = layout.Layout(std::string(200, 'W'), s);
    ASSERT_EQ(cut.lines.size(), 1u);
    // The 400 of maxWidth plus half a pixel for rounding; the ellipsis itself has to fit within
    // it.
    EXPECT_LE(cut.lines[0].width, 400.5f);
    // The logical text is what is left after the cut, not the input, so its last character is the
    // ellipsis.
    EXPECT_EQ(cut.lines[0].logical.back(), U'\u2026');
}

TEST(TextLayoutTest, PresentationFormsDrawUnchanged)
{
    const std::string title = "آﯾﺎ ﺑﺎ درﺧﻮاﺳﺖ وﺗﻮ ﻣﻮاﻓﻘﺖ ﻣﯿﮑﻨﯿﺪ؟";
    TextLayout layout(SharedFonts());
    auto laid = layout.Layout(title, Persian(1000));
    ASSERT_EQ(laid.lines.size(), 1u);
    // A character without a glyph would show up here as U+25A1, as in the missing-glyph test
    // below, and break the equality.
    EXPECT_EQ(EncodeUtf8(laid.lines[0].logical), title) << "no character replaced by a box";
    EXPECT_GT(laid.lines[0].width, 0);
}

TEST(TextLayoutTest, MissingGlyphIsABox)
{
    TextLayout layout(SharedFonts());
    TextStyle s;
    s.maxWidth = 500;
    // A private-use character no face has.
    auto laid = layout.Layout("a\U000F0001b", s);
    ASSERT_EQ(laid.lines.size(), 1u);
    // The box stands in the logical text itself, one for the one character replaced, with its
    // neighbours untouched.
    EXPECT_EQ(laid.lines[0].logical, U"a\u25A1b");
}

TEST(TextLayoutTest, FamiliesAreFoundByNameOrRefusedNamingThePackage)
{
    std::string error;
    FontSettings nazli;
    nazli.persian = "Nazli";
    auto fonts = Fonts::Open(nazli, &error);
    ASSERT_TRUE(fonts) << error;
    // Looks at the file that was really opened, since a font lookup can succeed with a substitute
    // of another family.
    EXPECT_NE(fonts->File(Face::Persian).find("nazli"), std::string::npos);

    struct Case {
        const char* family;
        const char* package;
    } cases[] = {{"Noto Sans Definitely Not", "the package that ships it"}, {"nazli bold italic x", "the package"}};
    for (const auto& c : cases) {
        FontSettings s;
        s.latin = c.family;
        // Cleared for each case, so that the text checks below cannot be met by the message of the
        // case before.
        error.clear();
        EXPECT_FALSE(Fonts::Open(s, &error)) << c.family << " is substituted, not found";
        EXPECT_NE(error.find(c.family), std::string::npos) << error;
        EXPECT_NE(error.find(c.package), std::string::npos) << error;
    }
    EXPECT_EQ(Fonts::PackageOf("Noto Sans Arabic"), "fonts-noto-core");
    EXPECT_EQ(Fonts::PackageOf("Nazli"), "fonts-farsiweb");
}

}  // namespace
