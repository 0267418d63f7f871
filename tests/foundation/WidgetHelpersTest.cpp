/*
 * Drives the letter-by-letter text writer and the data-bound label loader with hand-made loop
 * ticks and temporary stores. The writer advances only when the main loop ticks, so each shown
 * text can be checked frame by frame. The loader finds its data manager through the static service
 * locator, which its test clears at both ends.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "foundation/DataLoader.h"
#include "foundation/TextAnimateWriter.h"
#include "platform/core/Loop.h"
#include "platform/io/PreferenceStore.h"

using namespace Foundation;

namespace {
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::Loop::Main().Reset(); }
    void TearDown() override { Platform::Loop::Main().Reset(); }
    // Frames of exactly one letter's time.
    void Frames(int n, double dt) {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(dt);
    }
};
}  // namespace

TEST_F(WriterTest, WritesLetterByLetterInUnicodeCharacters) {
    Platform::Ui::Text view("Hud");
    TextAnimateWriter writer;
    int changed = 0;
    TextAnimateWriter::AnimateText(writer, view, "شب ۲", 0.1f, "", changed);
    // Counted in characters, not bytes: the text has 4 characters but takes 7 bytes in UTF-8.
    EXPECT_EQ(changed, 4);
    EXPECT_FALSE(writer.IsErasing());
    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        Platform::Loop::Main().Tick(0.1);
        shown.push_back(view.GetText());
    }
    // The first tick still shows nothing, then each tick adds a letter; the text is full on the
    // fifth and the sixth changes nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"", "ش", "شب", "شب ", "شب ۲", "شب ۲"}));
    EXPECT_FALSE(writer.IsRunning());
}

TEST_F(WriterTest, ErasesBackToTheSharedPrefixThenWrites) {
    Platform::Ui::Text view("Hud");
    view.SetText("Day 12");
    TextAnimateWriter writer;
    int changed = 0;
    // The count expected below uses integer division: 1 written + 2 / 4 erased = 1 + 0 = 1.
    TextAnimateWriter::AnimateText(writer, view, "Day 3", 0.1f, "Day 12", changed);
    // Shared "Day ": 2 old letters erased, 1 new written.
    EXPECT_EQ(changed, 1 + 2 / 4);
    EXPECT_TRUE(writer.IsErasing());
    std::vector<std::string> shown;
    // At least one tick is made, and the limit of 8 ends the loop even if the writer never
    // finishes.
    for (int i = 0; i < 8 && (writer.IsRunning() || shown.empty()); ++i) {
        Platform::Loop::Main().Tick(0.1);
        shown.push_back(view.GetText());
    }
    EXPECT_EQ(shown.front(), "Day 12");
    EXPECT_EQ(shown.back(), "Day 3");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Day 1"), shown.end()) << "erased one letter at a time";

    // A destroyed label stops the writer without touching it.
    auto label = std::make_unique<Platform::Ui::Text>("Gone");
    TextAnimateWriter::AnimateText(writer, *label, "abc", 0.1f, "", changed);
    label.reset();
    Frames(3, 0.1);
    EXPECT_FALSE(writer.IsRunning());
}

TEST(DataLoader, ShowsTheCurrentFieldValue) {
    FoundationTest::TempFolder folder;
    Platform::PreferenceStore prefs(folder / "p.json");
    Platform::PreferenceStore creds(folder / "c.json", true);
    ServiceLocator::Clear();
    Platform::Ui::Text label("Name");
    // Built before a data manager is registered; the same loader succeeds later, so the lookup
    // happens in GetData.
    auto loader = DataLoader::For<DataFields::ProfileName>(label);
    EXPECT_FALSE(loader.GetData()) << "no data manager yet";
    auto data = std::make_shared<DataManager>(DataStores{&prefs, &creds});
    ServiceLocator::Register(data);
    data->SetValueForFieldOfType<DataFields::ProfileName>("سارا");
    EXPECT_TRUE(loader.GetData());
    EXPECT_EQ(label.GetText(), "سارا");
    Platform::Ui::Text cups("Cups");
    data->SetValueForFieldOfType<DataFields::CupCount>(31);
    auto cupLoader = DataLoader::For<DataFields::CupCount>(cups);
    cupLoader.GetData();
    EXPECT_EQ(cups.GetText(), "31");
    // The data manager was given pointers to the local stores, so the locator must let go of it
    // before they are destroyed.
    ServiceLocator::Clear();
}
