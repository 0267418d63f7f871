// The card-game leftovers: the masked and self-sizing input labels, the time helpers, the
// developer switch and the path move.
#include <gtest/gtest.h>

#include <chrono>

#include "devtools/leftovers/CardGameLeftovers.h"
#include "devtools/leftovers/MetaUtilitty.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/Layout.h"
#include "ui/InputFieldController.h"

namespace {

using Devtools::MetaUtilitty;

TEST(InputLabels, PasswordsShowOneStarACharacterAndPlainTextItself) {
    struct Case {
        Platform::Ui::ContentType type;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {Platform::Ui::ContentType::Password, "abc", "***"},
        {Platform::Ui::ContentType::Password, "", ""},
        {Platform::Ui::ContentType::Password, "سلام", "****"},
        {Platform::Ui::ContentType::Standard, "سلام", "سلام"},
    };
    for (const auto& c : cases) {
        Platform::Ui::Widget root("Root");
        auto& field = root.Add<Platform::Ui::InputField>("Field");
        field.SetContentType(c.type);
        auto& label = root.Add<Platform::Ui::Text>("Label");
        auto& other = root.Add<Platform::Ui::Text>("Other");
        // Two independent label classes listen to one field, so each row checks that both show the
        // same text.
        InputFieldController controller(field, label, field);
        Devtools::PelvInputField pelv(other, field);
        // Gives the field a text first, so what is typed next is a change that the labels have to
        // follow.
        field.SetText("x");
        field.SetText(c.typed);
        EXPECT_EQ(label.GetText(), c.shown) << c.typed;
        EXPECT_EQ(other.GetText(), c.shown) << c.typed;
    }
}

TEST(InputLabels, TheFieldGrowsWithItsLabelFrom20UnitsOnly) {
    Platform::Ui::Widget parent("Parent");
    parent.contentSizeFitter.verticalFit = Platform::Ui::FitMode::PreferredSize;
    auto& self = parent.Add<Platform::Ui::Widget>("Self");
    // The height of 15 lies under the threshold and differs from both label heights, so an
    // unwanted resize would show.
    self.Rect().sizeDelta = {200, 15};
    auto& label = self.Add<Platform::Ui::Text>("Label");
    auto& field = self.Add<Platform::Ui::InputField>("Field");
    InputFieldController controller(self, label, field);
    label.fontSize = 10;  // one line: 12 units, under 20
    label.SetText("short");
    controller.FixSize();
    EXPECT_EQ(self.Rect().sizeDelta.y, 15);
    // Both heights are 1.2 times the font size: 10 gives 12, which leaves the field alone, and 30
    // gives 36, which it takes over.
    label.fontSize = 30;  // 36 units
    controller.FixSize();
    EXPECT_EQ(self.Rect().sizeDelta.y, Platform::Ui::TextMeasurer::PreferredSize(label).y);
    EXPECT_GE(self.Rect().sizeDelta.y, 20);
    // Growing changes the height alone; the width set above stays.
    EXPECT_EQ(self.Rect().sizeDelta.x, 200);
}

TEST(MetaUtilitty, DatesGainTheDeviceMinusServerSpanOnceAServerTimeIsSet) {
    Platform::Loop::Main().Reset();
    const int64_t device = 1798761600;
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(device));
    // The server difference is static, so one left by an earlier test would shift the first
    // expectations.
    MetaUtilitty::Reset();
    using std::chrono::seconds;
    const auto plain = std::chrono::system_clock::time_point(seconds(1000));
    EXPECT_EQ(MetaUtilitty::GetDateTimeUtc(1000), plain);
    EXPECT_EQ(MetaUtilitty::GetTimeUtcBasedOnServer(), device);
    MetaUtilitty::SetServerTime(device - 90);  // the server is 90 s behind
    // The difference is stored as server minus device, here -90. Dates are moved by its opposite,
    // so second 1000 reads as 1090 below.
    EXPECT_EQ(MetaUtilitty::ServerClientTimeDiffrenceInSecond(), -90);
    EXPECT_EQ(MetaUtilitty::GetDateTimeUtc(1000), plain + seconds(90));
    EXPECT_EQ(MetaUtilitty::GetTimeUtcBasedOnServer(), device + 90);
    // The remaining time is signed and counted from the unshifted device clock: 30 seconds ahead
    // gives 30 although the difference of -90 is still set.
    EXPECT_EQ(MetaUtilitty::GetRemainedTime(std::chrono::system_clock::from_time_t(device + 30)), 30);
    EXPECT_EQ(MetaUtilitty::GetRemainedTime(std::chrono::system_clock::from_time_t(device - 30)), -30);
    // A server one second behind stores -1, which reads as "not set".
    MetaUtilitty::SetServerTime(device - 1);
    EXPECT_EQ(MetaUtilitty::GetDateTimeUtc(1000), plain);
    // Puts back the unset difference and then the real clock, as both outlive this test.
    MetaUtilitty::Reset();
    Platform::UtcClock::UseSystem();
}

TEST(DevManager, TakesItsSwitchFromItsConfigurer) {
    Foundation::ServiceLocator::Clear();
    auto configurations = std::make_shared<Foundation::ConfigurationManager>();
    Foundation::ServiceLocator::Register(configurations);
    auto configurer = std::make_shared<Devtools::DevConfigurer>();
    configurer->enabled = true;
    // The cast makes the registration use the type Configurer<DevManager> rather than
    // DevConfigurer.
    configurations->Register(std::static_pointer_cast<Foundation::Configurer<Devtools::DevManager>>(configurer));
    EXPECT_TRUE(Devtools::DevManager().IsDev());
    configurer->enabled = false;
    // A new DevManager is made for each check, so the test holds whether the switch is read in the
    // constructor or in IsDev.
    EXPECT_FALSE(Devtools::DevManager().IsDev());
    Foundation::ServiceLocator::Clear();
}

TEST(PelvPathMove, FliesOffTheLineTurnsShrinksThenFadesAndGoes) {
    Platform::Ui::Widget object("Card");
    Platform::Ui::Image image("Image");
    float draws[] = {0.5f, 0.75f};  // r = 6, kept positive
    int next = 0;
    // The draws are injected and repeat after two calls, so the path is the same in each run
    // however many are taken.
    Devtools::PelvPathMove move(object, &image, [&] { return draws[next++ % 2]; });
    const auto mid = move.GetPoint({0, 0, 0}, {12, 0, 0}, 99);
    EXPECT_FLOAT_EQ(mid.x, 6);
    EXPECT_FLOAT_EQ(mid.y, 1);  // (12 - 0) * 0.5 / 6
    move.Setup({0, 0, 0}, {12, 0, 0}, 2);
    EXPECT_FLOAT_EQ(move.Position().x, 0);
    // One step covers the whole flight of 2 seconds: the card is at the end point, has made three
    // full turns (1080 degrees) and is at half its size.
    move.Update(2);
    EXPECT_NEAR(move.Position().x, 12, 1e-4);
    EXPECT_NEAR(move.RotationDegrees(), 1080, 1e-3);
    EXPECT_NEAR(move.Scale(), 0.5, 1e-5);
    // Arriving isn't the end: the card stays alive for a fade of one second. Half a second leaves
    // an alpha of 0.5, and the next half removes the card.
    EXPECT_FALSE(move.Destroyed());
    move.Update(0.5f);
    EXPECT_NEAR(image.color.a, 0.5, 1e-5);
    move.Update(0.5f);
    EXPECT_TRUE(move.Destroyed());
}

}  // namespace
