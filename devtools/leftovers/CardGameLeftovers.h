#pragma once
// Small components kept from an earlier card game; nothing in the application uses them.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ConfigurationManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"

namespace Devtools {

class DevManager {
public:
    // Asks the configuration manager of the service locator to configure it.
    DevManager();
    void SetDevState(bool on) { isDev = on; }
    bool IsDev() const { return isDev; }

private:
    bool isDev = false;
};

class DevConfigurer : public Foundation::ScriptableConfigurationFor<DevManager> {
public:
    void Configure(DevManager& entity) override { entity.SetDevState(enabled); }
    bool enabled = false;
};

// Shows the typed text (or one "*" per character of a password) in its label.
class PelvInputField {
public:
    PelvInputField(Platform::Ui::Text& inputText, Platform::Ui::InputField& inputField);
    ~PelvInputField();
    PelvInputField(const PelvInputField&) = delete;
    PelvInputField& operator=(const PelvInputField&) = delete;
    void inputChange(const std::string& value);

private:
    Platform::Ui::Text& inputText_;
    Platform::Ui::InputField& inputField_;
    bool isPassword_ = false;
    int listener_ = 0;
};

// Flies an object from a start to an end along a curve off the straight line, turning three
// times round and shrinking to half; a second after it arrives its image has faded out and it
// is destroyed. Driven by Update with the frame time.
class PelvPathMove {
public:
    struct Vector3 {
        float x = 0, y = 0, z = 0;
    };
    PelvPathMove(Platform::Ui::Widget& object, Platform::Ui::Image* image, std::function<float()> random01);
    PelvPathMove& Setup(Vector3 startPosition, Vector3 endPosition, float duration);
    // The midpoint moved off the line by half the span over r, r uniform in [2, 10] and of a
    // random sign; offset is not used.
    Vector3 GetPoint(Vector3 start, Vector3 end, float offset) const;
    void Update(float dt);

    Vector3 Position() const { return position_; }
    float RotationDegrees() const { return rotation_; }
    float Scale() const { return scale_; }
    float ImageAlpha() const { return alpha_; }
    bool Destroyed() const { return destroyed_; }

private:
    Platform::Ui::Widget& object_;
    Platform::Ui::Image* image_;
    std::function<float()> random_;
    Vector3 start_{}, control_{}, end_{}, position_{};
    float duration_ = 0, elapsed_ = 0, rotation_ = 0, scale_ = 1, alpha_ = 1;
    bool moving_ = false, destroyed_ = false;
};

}  // namespace Devtools
