#pragma once
// Types a label's text letter by letter: it first erases the old text back to the part it
// shares with the new one (four times faster), then writes the rest. Letters are Unicode
// characters, so Persian text is never cut inside a character. Runs on the main loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Text.h"

namespace Foundation {

class TextAnimateWriter {
public:
    TextAnimateWriter() = default;
    ~TextAnimateWriter();
    TextAnimateWriter(const TextAnimateWriter&) = delete;
    TextAnimateWriter& operator=(const TextAnimateWriter&) = delete;

    // Starts writing `newText` into `view`, replacing `previousText`; `changedLetters` gets the
    // number of letters the change shows (the new length when there was no old text).
    static void AnimateText(TextAnimateWriter& writer, Platform::Ui::Text& view, const std::string& newText,
                            float secondsPerLetter, const std::string& previousText, int& changedLetters);

    bool IsRunning() const { return hook_ != 0; }
    bool IsErasing() const { return isErasing; }
    void Stop();

    float writeSpeed = 0.05f;
    float eraseSpeed = 0.0125f;

private:
    void Step(double dt);
    void Show(const std::vector<std::string>& letters, int count);

    Platform::Ui::Text* target_ = nullptr;
    std::weak_ptr<void> targetLife_;
    std::vector<std::string> prevMessage, newMessage;
    int startWriteIndex = 0;
    int startEraseIndex = 0;
    int differenceIndex = 0;
    int difference2Index = 0;
    bool isErasing = false;
    double timer = 0;
    int hook_ = 0;
    uint64_t run_ = 0;  // a hook acts only for the run that added it
};

}  // namespace Foundation
