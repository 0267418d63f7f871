/*
 * Turns one message into another on a text view, letter by letter, keeping their common prefix.
 * AnimateText splits both texts, sets the indexes and hooks Step into the main loop; Step erases
 * the old tail, then types the new one. A run ends when the text is complete, the view dies, Stop
 * is called or another run starts on the same writer.
 */
#include "foundation/TextAnimateWriter.h"

#include "platform/core/Loop.h"

namespace Foundation {

namespace {

// UTF-8 text split into characters; a broken byte counts as one character.
std::vector<std::string> Letters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 0xC3 starts a two-byte character, so "é"
        // stays one letter.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) len = 1;
        // A wrong continuation byte sets len to 1, which also ends this loop.
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) len = 1;
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

TextAnimateWriter::~TextAnimateWriter() { Stop(); }

void TextAnimateWriter::Stop() {
    // The new number makes the old run's hook fail its check if it is still called.
    ++run_;
    if (hook_) Platform::Loop::Main().RemoveFrameHook(hook_);
    hook_ = 0;
}

void TextAnimateWriter::AnimateText(TextAnimateWriter& w, Platform::Ui::Text& view, const std::string& newText,
                                    float secondsPerLetter, const std::string& previousText, int& changedLetters) {
    w.Stop();
    w.target_ = &view;
    w.targetLife_ = view.LifeToken();
    w.prevMessage = Letters(previousText);
    w.newMessage = Letters(newText);
    const int oldLen = static_cast<int>(w.prevMessage.size());
    const int newLen = static_cast<int>(w.newMessage.size());
    int prefix = 0;
    while (prefix < oldLen && prefix < newLen && w.prevMessage[prefix] == w.newMessage[prefix]) ++prefix;
    w.startWriteIndex = prefix;
    w.startEraseIndex = oldLen;
    // From "Hello" to "Help" the prefix is 3, so 2 letters go and 1 comes. The view shows "Hello",
    // "Hell", "Hel", "Help".
    w.differenceIndex = oldLen - prefix;
    w.difference2Index = newLen - prefix;
    w.writeSpeed = secondsPerLetter;
    w.eraseSpeed = secondsPerLetter * 0.25f;
    // With either text empty there is no erase phase; an empty new text clears the view in one
    // step.
    w.isErasing = oldLen > 0 && newLen > 0;
    w.timer = 0;
    // Erasing runs four times as fast, so four erased letters count as one written; the division
    // drops any remainder.
    changedLetters = oldLen == 0 ? newLen : w.difference2Index + w.differenceIndex / 4;
    const uint64_t run = ++w.run_;
    w.hook_ = Platform::Loop::Main().AddFrameHook([&w, run] {
        if (w.run_ == run) w.Step(Platform::Loop::Main().DeltaTime());
    });
}

void TextAnimateWriter::Show(const std::vector<std::string>& letters, int count) {
    std::string s;
    for (int i = 0; i < count && i < static_cast<int>(letters.size()); ++i) s += letters[static_cast<size_t>(i)];
    target_->SetText(std::move(s));
}

void TextAnimateWriter::Step(double dt) {
    // Zero means the run has finished but its hook may not be removed yet.
    if (!hook_) return;
    // Checked before anything touches target_, which dangles once the view is gone.
    if (targetLife_.expired()) {
        const int h = hook_;
        hook_ = 0;
        Platform::Loop::Main().AtEndOfFrame([h] { Platform::Loop::Main().RemoveFrameHook(h); });
        return;
    }
    timer -= dt;
    if (timer >= 0) return;
    const int oldLen = static_cast<int>(prevMessage.size());
    const int newLen = static_cast<int>(newMessage.size());
    if (isErasing) {
        Show(prevMessage, startEraseIndex);
        --startEraseIndex;
        // Adding rather than resetting carries a late frame's overshoot into the next wait. At
        // most one letter changes per frame.
        timer += eraseSpeed;
        if (startEraseIndex <= startWriteIndex || startEraseIndex > oldLen) isErasing = false;
        return;
    }
    Show(newMessage, startWriteIndex);
    ++startWriteIndex;
    timer += writeSpeed;
    if (startWriteIndex > newLen) {
        // Let go of the text; the hook leaves after this frame's hooks have run.
        const int h = hook_;
        hook_ = 0;
        Platform::Loop::Main().AtEndOfFrame([h] { Platform::Loop::Main().RemoveFrameHook(h); });
    }
}

}  // namespace Foundation
