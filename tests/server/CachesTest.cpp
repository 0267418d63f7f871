/*
 * Drives the image loader and the kept-value collector against the fixture's test server, checking
 * what the caller is told and what stays cached. Requests finish while the test ticks, so a test
 * starts a call, ticks until a callback count or a stored value changes, then settles and checks
 * the totals. The image tests follow one path: look in the cache by URL, download on a miss,
 * decode, store, call back. The kept-value tests follow another: keep, send, and drop once the
 * server has accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/Debug.h"
#include "server/ImageLoadManager.h"
#include "server/PersistentCacheDataCollector.h"
#include "tests/server/MainServerFixture.h"
#include "ui/LoadingOverlay.h"

using namespace TestSupport;

namespace {

// The smallest JPEG the texture decoder accepts: start, frame header, scan, end.
std::string Jpeg(uint16_t w, uint16_t h) {
    std::string b = {'\xFF', '\xD8'};
    const uint8_t app[] = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    // Height comes before width, each as two bytes with the high one first: 40 by 30 gives 0, 30,
    // 0, 40, and a width of 300 would give 1, 44.
    const uint8_t sof[] = {0xFF, 0xC0, 0x00, 0x11, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w),
                           0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1};
    const uint8_t sos[] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0, 0x12, 0x34, 0xFF, 0xD9};
    // The length is passed explicitly because the arrays hold zero bytes, at which a plain
    // C-string append would stop.
    b.append(reinterpret_cast<const char*>(app), sizeof app);
    b.append(reinterpret_cast<const char*>(sof), sizeof sof);
    b.append(reinterpret_cast<const char*>(sos), sizeof sos);
    return b;
}

// Counts rather than flags, so a callback that runs twice shows up as 2.
struct ImageOutcome {
    int done = 0;
    int failed = 0;
    ImageLoadManager::Texture texture;
};

class CachesTest : public MainServerTest {
protected:
    // Both callbacks hold a reference to out, so out has to outlive the load; callers wait for an
    // outcome before it leaves scope.
    void Load(ImageLoadManager& images, const std::string& url, ImageOutcome& out, bool hasLoading = false) {
        images.LoadImage(
            url,
            [&out](ImageLoadManager::Texture t) {
                ++out.done;
                out.texture = std::move(t);
            },
            hasLoading, [&out] { ++out.failed; });
    }
    std::string Url(const std::string& name) { return server.BaseUrl() + "/media/" + name; }
};

}  // namespace

TEST_F(CachesTest, ImageMissDownloadsAndCachesThenAHitAnswersAtOnce) {
    server.SetImage("avatar.jpg", Jpeg(40, 30));
    ImageLoadManager images;
    auto overlay = std::make_shared<LoadingOverlay>();
    // Registered before the first load so that a load with hasLoading set can find it.
    Foundation::ServiceLocator::Register(overlay);

    ImageOutcome miss;
    Load(images, Url("avatar.jpg"), miss, true);
    EXPECT_EQ(miss.done + miss.failed, 0);  // a download, not an answer from the cache
    EXPECT_TRUE(overlay->IsShown());
    ASSERT_TRUE(TickUntil([&] { return miss.done + miss.failed > 0; }));
    // The wait ends at the first callback; settling before the counts are read gives a second,
    // unwanted one the chance to show.
    Settle();
    EXPECT_EQ(miss.done, 1);
    EXPECT_EQ(miss.failed, 0);
    ASSERT_TRUE(miss.texture);
    EXPECT_EQ(miss.texture->Width(), 40);
    EXPECT_TRUE(images.Cache().Has(Url("avatar.jpg")));
    EXPECT_FALSE(overlay->IsShown());
    // The file is named after the URL's hash, never after the URL.
    EXPECT_EQ(images.Cache().PathFor(Url("avatar.jpg")).filename().string().find("avatar"), std::string::npos);

    ImageOutcome hit;
    Load(images, Url("avatar.jpg"), hit, true);
    EXPECT_EQ(hit.done, 1);  // synchronously, from the file
    EXPECT_EQ(hit.texture->Height(), 30);
    // Still 1 after two loads, which proves the second one never reached the server.
    EXPECT_EQ(server.RequestCount("/media/avatar.jpg"), 1);
    EXPECT_EQ(overlay->HolderCount(), 0u);
}

TEST_F(CachesTest, ImageFailuresCallOnFailOnceAndCacheNothing) {
    server.SetImage("notapicture.png", "<html>not found</html>");
    server.SetImage("huge.jpg", std::string(ImageLoadManager::MaxImageBytes + 1024, 'x'));
    ImageLoadManager images;
    struct Case {
        std::string name;
        std::string url;
    };
    // Each entry fails for a different reason, yet the caller must see the same result: one
    // onFail, no onDone.
    const Case cases[] = {
        {"404", Url("missing.jpg")},
        {"not a picture", Url("notapicture.png")},
        {"over the size cap", Url("huge.jpg")},
        {"not http", "file:///etc/passwd"},
        {"empty", ""},
        {"unreachable", "http://127.0.0.1:1/a.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageOutcome out;
        Load(images, c.url, out);
        ASSERT_TRUE(TickUntil([&] { return out.done + out.failed > 0; }));
        Settle();
        EXPECT_EQ(out.done, 0);
        EXPECT_EQ(out.failed, 1);
        // The empty URL is left out of the cache check.
        if (!c.url.empty()) {
            EXPECT_FALSE(images.Cache().Has(c.url));
        }
    }
    // onFail may be absent.
    images.LoadImage(Url("missing.jpg"), [](ImageLoadManager::Texture) { FAIL(); }, false, nullptr);
    // With no onFail there is no count to wait for, so the test just ticks for a while; onDone
    // would fail it.
    Settle(30);
}

TEST_F(CachesTest, ACorruptCachedFileIsDeletedAndFetchedAgain) {
    server.SetImage("frame.jpg", Jpeg(8, 8));
    ImageLoadManager images;
    const std::string url = Url("frame.jpg");
    // Planted under the URL's own key, so the load meets this file before it turns to the server.
    ASSERT_TRUE(images.Cache().Write(url, "truncated\xFF\xD8"));

    ImageOutcome out;
    Load(images, url, out);
    ASSERT_TRUE(TickUntil([&] { return out.done + out.failed > 0; }));
    Settle();
    EXPECT_EQ(out.done, 1);
    EXPECT_EQ(out.failed, 0);
    EXPECT_EQ(server.RequestCount("/media/frame.jpg"), 1);
    // The good bytes have replaced the planted ones, so the next load can be a hit.
    EXPECT_EQ(images.Cache().Read(url), Jpeg(8, 8));
}

TEST_F(CachesTest, TryDownloadGivesThePictureOrNothing) {
    server.SetImage("ok.jpg", Jpeg(2, 3));
    ImageLoadManager images;
    auto ok = images.TryDownloadImageFromURL(Url("ok.jpg"));
    auto bad = images.TryDownloadImageFromURL(Url("gone.jpg"));
    auto empty = images.TryDownloadImageFromURL("");
    // All three downloads run side by side, and their results are read only once every one is
    // done.
    ASSERT_TRUE(TickUntil([&] { return ok.IsDone() && bad.IsDone() && empty.IsDone(); }));
    ASSERT_TRUE(ok.Get());
    EXPECT_EQ(ok.Get()->Width(), 2);
    EXPECT_EQ(bad.Get(), nullptr);
    EXPECT_EQ(empty.Get(), nullptr);

    Platform::Ui::Image image("Avatar");
    // Set beforehand so the test can see that a texture clears the sprite id.
    image.spriteId = "placeholder";
    ImageSetUtilities::SetImageFromTexture(image, ok.Get());
    EXPECT_EQ(image.texture, ok.Get());
    EXPECT_TRUE(image.spriteId.empty());
    ImageSetUtilities::SetImageFromTexture(image, nullptr);  // nothing arrived: the picture stays
    EXPECT_EQ(image.texture, ok.Get());
}

TEST_F(CachesTest, CachedDataIsDroppedOnlyAfterTheServerConfirms) {
    PersistentCacheDataCollector::KeepValue("first_open", "1");
    PersistentCacheDataCollector::KeepValue("purchase", "starter");
    PersistentCacheDataCollector collector;
    UnityServerConnection::StoreAccessToken(server.IssueTokens().access);  // the cache takes signed-in players only

    // A failed send keeps every value.
    server.SetReply(PersistentCacheDataCollector::Link, {500, R"({"code":"down","detail":"x"})", 0, 1});
    // Both counters run on across the two sends, so failed must still be 1 after the second.
    int completed = 0, failed = 0;
    collector.SendCachedData([&] { ++completed; }, [&] { ++failed; });
    ASSERT_TRUE(TickUntil([&] { return completed + failed > 0; }));
    Settle();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(PersistentCacheDataCollector::KeptValues().size(), 2u);
    Platform::ResetDefaultStores();  // and they are on disk, not only in memory
    EXPECT_EQ(PersistentCacheDataCollector::KeptValues().size(), 2u);

    // A value changed while the send is under way is kept for the next send.
    collector.SendCachedData([&] { ++completed; }, [&] { ++failed; });
    // Comes after the send has started but before any tick. The server therefore receives
    // "starter", while "gems" differs from what was sent and stays; first_open is unchanged and is
    // dropped.
    PersistentCacheDataCollector::KeepValue("purchase", "gems");
    ASSERT_TRUE(TickUntil([&] { return completed > 0; }));
    EXPECT_EQ(failed, 1);
    auto state = server.CacheState();
    EXPECT_EQ(state["received"], true);
    EXPECT_EQ(state["values"]["first_open"], "1");
    EXPECT_EQ(state["values"]["purchase"], "starter");
    auto kept = PersistentCacheDataCollector::KeptValues();
    EXPECT_EQ(kept, (std::map<std::string, std::string>{{"purchase", "gems"}}));

    // Both callbacks may be absent.
    collector.SendCachedData();
    // Without callbacks, the emptied store is the sign that the send was confirmed.
    EXPECT_TRUE(TickUntil([&] { return PersistentCacheDataCollector::KeptValues().empty(); }));
    EXPECT_EQ(server.CacheState()["values"]["purchase"], "gems");
}

TEST_F(CachesTest, UnreadableKeptValuesAreDroppedWithAnError) {
    // Has to exist before the values are read, or the error would be logged unseen.
    Platform::LogCapture log;
    Platform::Preferences().SetString(PersistentCacheDataCollector::StoreKey, "{broken");
    EXPECT_TRUE(PersistentCacheDataCollector::KeptValues().empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "unreadable"));
    // A bad store must not block later writes: the new value is kept and read back.
    PersistentCacheDataCollector::KeepValue("k", "v");
    EXPECT_EQ(PersistentCacheDataCollector::KeptValues().at("k"), "v");
}
