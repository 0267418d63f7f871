#pragma once
// Downloads pictures by URL and keeps them in a file cache (file name = SHA-256 of the URL).
// Only http(s) URLs are fetched, downloads are capped in size, and bytes that do not decode
// as a picture are never cached; a cached file that no longer decodes is deleted and fetched
// again. Every LoadImage ends in exactly one call: done (with a texture) or onFail.
#include <functional>
#include <memory>
#include <string>

#include "foundation/ServiceLocator.h"
#include "platform/core/Task.h"
#include "platform/io/CacheFolder.h"
#include "platform/io/HttpClient.h"
#include "platform/ui/Image.h"
#include "platform/ui/Texture2D.h"

class ImageLoadManager : public Foundation::IService {
public:
    using Texture = std::shared_ptr<const Platform::Ui::Texture2D>;
    static constexpr size_t MaxImageBytes = size_t(8) << 20;
    static constexpr double DownloadTimeoutSeconds = 30;

    ImageLoadManager();
    explicit ImageLoadManager(Platform::CacheFolder cache);
    ~ImageLoadManager() override;

    static std::shared_ptr<ImageLoadManager> Find();

    // A cached picture answers at once; otherwise it is downloaded, cached and handed over.
    // hasLoading shows the loading overlay (when one is registered) during the download.
    void LoadImage(const std::string& url, std::function<void(Texture)> doneCallback, bool hasLoading = true,
                   std::function<void()> onFail = nullptr);
    // Completes with the picture, or with null when the URL is empty or nothing usable came.
    Platform::Task<Texture> TryDownloadImageFromURL(const std::string& imageUrl);

    static bool IsFetchableUrl(const std::string& url);
    Platform::CacheFolder& Cache() { return cache_; }

private:
    Platform::CacheFolder cache_;
    std::unique_ptr<Platform::HttpClient> client_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Puts a downloaded texture on an image widget.
class ImageSetUtilities {
public:
    // The texture becomes the image's sprite (the sprite id is cleared).
    static void SetImageFromTexture(Platform::Ui::Image& image, const ImageLoadManager::Texture& texture);
    // The raw-image form: the texture as it is, the sprite id kept.
    static void SetRawImageFromTexture(Platform::Ui::Image& rawImage, const ImageLoadManager::Texture& texture);
};
