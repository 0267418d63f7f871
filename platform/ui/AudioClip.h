#pragma once
// A sound by name with its length in seconds. There is no sound data: the stand-in only
// needs to know what would play and for how long.
#include <cmath>
#include <memory>
#include <string>

namespace Platform::Ui {

class AudioClip {
public:
    // A negative or non-finite length is taken as 0.
    static std::shared_ptr<const AudioClip> Create(std::string name, double lengthSeconds) {
        return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), lengthSeconds));
    }
    const std::string& Name() const { return name_; }
    double Length() const { return length_; }

private:
    AudioClip(std::string name, double length)
        : name_(std::move(name)), length_(std::isfinite(length) && length > 0 ? length : 0) {}
    std::string name_;
    double length_;
};

}  // namespace Platform::Ui
