/*
 * Serves pictures from the cache first and from the network otherwise. LoadImage checks the URL,
 * tries the cached bytes, then downloads, decodes, stores and reports, and the task form wraps it.
 * Pending downloads hold only a weak reference to alive_, which tells them whether the manager
 * still exists.
 */
#include "server/ImageLoadManager.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "ui/LoadingOverlay.h"

namespace {

// Cached and downloaded bytes pass the same size limit; a null result leaves the reason in error.
ImageLoadManager::Texture Decode(const std::string& bytes, std::string& error) {
    Platform::Ui::TextureLimits limits;
    limits.maxBytes = ImageLoadManager::MaxImageBytes;
    auto span = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return Platform::Ui::Texture2D::LoadImage(span, &error, limits);
}

}  // namespace

ImageLoadManager::ImageLoadManager() : client_(std::make_unique<Platform::HttpClient>()) {}

ImageLoadManager::ImageLoadManager(Platform::CacheFolder cache)
    : cache_(std::move(cache)), client_(std::make_unique<Platform::HttpClient>()) {}

ImageLoadManager::~ImageLoadManager() {
    // Has to come before the client's reset: in the other order, callbacks run by that reset would
    // still find alive_ valid.
    alive_.reset();
    client_.reset();  // open downloads complete as cancelled; their callbacks see alive_ gone
}

std::shared_ptr<ImageLoadManager> ImageLoadManager::Find() {
    return Foundation::ServiceLocator::TryFind<ImageLoadManager>();
}

bool ImageLoadManager::IsFetchableUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

void ImageLoadManager::LoadImage(const std::string& url, std::function<void(Texture)> doneCallback, bool hasLoading,
                                 std::function<void()> onFail) {
    // Captures onFail but not the manager, so it can still run after the manager is gone.
    auto fail = [onFail](const std::string& why) {
        Platform::Debug::LogWarning("[ImageLoadManager]: " + why);
        if (onFail) Platform::Loop::Guard("ImageLoadManager.onFail", onFail);
    };
    if (!IsFetchableUrl(url)) {
        fail("not an http(s) URL: " + url);
        return;
    }
    // A usable cached picture calls doneCallback before LoadImage returns, and a refused URL does
    // the same with onFail, so callers must be ready for either during the call.
    if (auto cached = cache_.Read(url, MaxImageBytes)) {
        std::string error;
        if (auto texture = Decode(*cached, error)) {
            if (doneCallback) Platform::Loop::Guard("ImageLoadManager.done", [&] { doneCallback(texture); });
            return;
        }
        Platform::Debug::LogWarning("[ImageLoadManager]: cached picture of " + url + " is unusable; fetching again");
        cache_.Remove(url);
    }

    // Without an overlay the weak pointer stays empty, so the placeholder 0 is never passed to
    // StopShowingLoadingOverlay.
    LoadingOverlay::HolderToken holder = 0;
    std::weak_ptr<LoadingOverlay> overlay;
    if (hasLoading) {
        if (auto o = LoadingOverlay::Find()) {
            holder = o->StartShowingLoadingOverlay();
            overlay = o;
        }
    }
    Platform::HttpRequest request;
    request.method = Platform::HttpMethod::Get;
    request.url = url;
    request.timeoutSeconds = DownloadTimeoutSeconds;
    request.maxResponseBytes = MaxImageBytes;
    std::weak_ptr<int> alive = alive_;
    client_->Send(std::move(request), [this, alive, url, doneCallback, fail, holder,
                                       overlay](const Platform::HttpResponse& response) {
        // Runs ahead of every return, so success, failure and cancellation all release the
        // overlay. It needs no member of the manager, which may already be gone.
        if (auto o = overlay.lock()) o->StopShowingLoadingOverlay(holder);
        if (alive.expired()) {
            fail("download of " + url + " ended with its manager");
            return;
        }
        if (!response.IsSuccess()) {
            fail("download of " + url + " failed: " + std::string(Platform::HttpErrorName(response.error)));
            return;
        }
        std::string error;
        auto texture = Decode(response.body, error);
        if (!texture) {
            fail("download of " + url + " is no usable picture: " + error);
            return;
        }
        // Stored only after decoding succeeded, and before the callback, so a repeated request for
        // the URL made there can find the file.
        cache_.Write(url, response.body);
        if (doneCallback) Platform::Loop::Guard("ImageLoadManager.done", [&] { doneCallback(texture); });
    });
}

Platform::Task<ImageLoadManager::Texture> ImageLoadManager::TryDownloadImageFromURL(const std::string& imageUrl) {
    Platform::TaskCompletionSource<Texture> source;
    if (imageUrl.empty()) {
        source.SetResult(nullptr);
        return source.GetTask();
    }
    // LoadImage ends in one of the two callbacks, so the result is set once; for a cached picture
    // or a refused URL that happens before the task is returned.
    LoadImage(
        imageUrl, [source](Texture texture) { source.SetResult(std::move(texture)); }, false,
        [source] { source.SetResult(nullptr); });
    return source.GetTask();
}

void ImageSetUtilities::SetImageFromTexture(Platform::Ui::Image& image, const ImageLoadManager::Texture& texture) {
    // A null texture leaves the widget's current picture and sprite id as they are.
    if (!texture) return;
    image.texture = texture;
    image.spriteId.clear();
}

void ImageSetUtilities::SetRawImageFromTexture(Platform::Ui::Image& rawImage, const ImageLoadManager::Texture& texture) {
    if (!texture) return;
    rawImage.texture = texture;
}
