/*
 * Holds three independent pieces: a developer flag set through the configuration manager, a label
 * that mirrors an input field, and an animated flight that ends in a fade. The flight needs Setup
 * before Update has any effect. Update works out the whole pose from the elapsed time, writes
 * position and image alpha to the UI objects, and leaves rotation, scale and the destroyed flag to
 * be read through the getters.
 */
#include "devtools/leftovers/CardGameLeftovers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace Devtools {

DevManager::DevManager() {
    // Without a registered configuration manager the flag stays false.
    if (auto configurations = Foundation::ServiceLocator::TryFind<Foundation::ConfigurationManager>())
        configurations->Configure(*this);
}

PelvInputField::PelvInputField(Platform::Ui::Text& inputText, Platform::Ui::InputField& inputField)
    : inputText_(inputText), inputField_(inputField) {
    // The content type is read once, so a field that turns into a password field later would still
    // be shown in clear.
    isPassword_ = inputField.GetContentType() == Platform::Ui::ContentType::Password;
    listener_ = inputField.onValueChanged.AddListener([this](const std::string& value) { inputChange(value); });
}

// The listener holds this object's address; left in place, the next typed letter would call into a
// destroyed object. The field must therefore outlive this object.
PelvInputField::~PelvInputField() { inputField_.onValueChanged.RemoveListener(listener_); }

void PelvInputField::inputChange(const std::string& value) {
    // Characters are counted, not bytes, so a letter of two UTF-8 bytes gives one star.
    inputText_.SetText(isPassword_ ? std::string(Platform::Ui::InputField::CharacterCount(value), '*') : value);
}

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float FadeSeconds = 1.0f;

// Starts slowly and is fastest at the end: 0 gives 0, 0.5 gives about 0.293 and 1 gives 1.
float SineIn(float t) { return 1 - std::cos(t * Pi / 2); }

// A Catmull-Rom curve through p0, p1, p2 (end points doubled), at t in [0, 1] over both
// segments, sampled at 3 subdivisions a segment and followed linearly between the samples.
PelvPathMove::Vector3 CatmullRom(const PelvPathMove::Vector3& a, const PelvPathMove::Vector3& b,
                                 const PelvPathMove::Vector3& c, const PelvPathMove::Vector3& d, float t) {
    // One coordinate of the curve. It runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape
    // the bend.
    auto f = [t](float p0, float p1, float p2, float p3) {
        return 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
    };
    return {f(a.x, b.x, c.x, d.x), f(a.y, b.y, c.y, d.y), f(a.z, b.z, c.z, d.z)};
}

PelvPathMove::Vector3 Path(const PelvPathMove::Vector3& s, const PelvPathMove::Vector3& m, const PelvPathMove::Vector3& e,
                           float t) {
    constexpr int Subdivisions = 3;
    const int samples = 2 * Subdivisions;
    const float x = std::clamp(t, 0.0f, 1.0f) * samples;
    // At t = 1, x is 6 and the cap keeps i at 5, so the last stretch ends on e. At t = 0.75, x is
    // 4.5 and the point lies halfway between samples 4 and 5.
    const int i = std::min(int(x), samples - 1);
    auto sample = [&](int k) {
        const int segment = k / Subdivisions;
        const float local = float(k % Subdivisions) / Subdivisions;
        // Sample 6 would otherwise be read as the start of the second segment, which is m, and the
        // object would jump back to the middle.
        if (k >= samples) return e;
        return segment == 0 ? CatmullRom(s, s, m, e, local) : CatmullRom(s, m, e, e, local);
    };
    const auto p = sample(i), q = sample(i + 1);
    const float u = x - float(i);
    return {p.x + (q.x - p.x) * u, p.y + (q.y - p.y) * u, p.z + (q.z - p.z) * u};
}

}  // namespace

PelvPathMove::PelvPathMove(Platform::Ui::Widget& object, Platform::Ui::Image* image, std::function<float()> random01)
    : object_(object), image_(image), random_(std::move(random01)) {}

PelvPathMove::Vector3 PelvPathMove::GetPoint(Vector3 start, Vector3 end, float) const {
    // For a line from (0, 0) to (100, 0), a draw of 0.375 gives r = 5 and the point (50, 10); a
    // second draw below 0.5 mirrors it to (50, -10). As r is at least 2 in size, the division
    // cannot meet zero.
    float r = 2 + 8 * random_();
    if (random_() < 0.5f) r = -r;
    return {(start.x + end.x) / 2 - (end.y - start.y) * 0.5f / r, (start.y + end.y) / 2 + (end.x - start.x) * 0.5f / r, 0};
}

PelvPathMove& PelvPathMove::Setup(Vector3 startPosition, Vector3 endPosition, float duration) {
    start_ = position_ = startPosition;
    end_ = endPosition;
    // The random bend is drawn once here, so the path stays the same for the whole flight.
    control_ = GetPoint(startPosition, endPosition, 0);
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0;
    moving_ = true;
    object_.Rect().anchoredPosition = {position_.x, position_.y};
    return *this;
}

void PelvPathMove::Update(float dt) {
    if (!moving_ || destroyed_) return;
    elapsed_ += dt;
    // A zero duration puts the object at its end in the first step instead of dividing by zero.
    const float t = duration_ > 0 ? std::min(elapsed_ / duration_, 1.0f) : 1.0f;
    const float eased = SineIn(t);
    position_ = Path(start_, control_, end_, eased);
    // Halfway through the time eased is about 0.293, which gives a turn of about 316 degrees and a
    // scale of about 0.85.
    rotation_ = 1080 * eased;
    scale_ = 1 - 0.5f * eased;
    object_.Rect().anchoredPosition = {position_.x, position_.y};
    // WaitForDestroy, started with the move: after the duration the image fades out over a
    // second, and the object is destroyed when that second is over.
    const float afterMove = elapsed_ - duration_;
    // With a duration of 2 s, alpha is 0.75 at 2.25 s and reaches 0 at 3 s.
    if (afterMove >= 0) alpha_ = std::max(0.0f, 1 - afterMove / FadeSeconds);
    if (image_) image_->color.a = alpha_;
    // Only a flag is set; the owner has to read Destroyed() and remove the widget itself.
    if (afterMove >= FadeSeconds) destroyed_ = true;
}

}  // namespace Devtools
