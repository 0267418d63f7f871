#pragma once
// The operating system as the game asks it: intents, the browser, the microphone permission,
// the advertising id, device settings and quit. A recording stand-in: every call goes to the
// vendor call log and the answers (permission state, advertising id, the request's answer) are
// set by a test or a setting.
#include <functional>
#include <map>
#include <vector>
#include <string>

namespace Platform::Vendor {

inline constexpr const char* RecordAudioPermission = "android.permission.RECORD_AUDIO";

class AndroidBridge {
public:
    static AndroidBridge& Shared();

    // A new intent with the action, data = the URI, package = the app, started from the activity.
    void StartIntent(const std::string& action, const std::string& uri, const std::string& package);
    void OpenURL(const std::string& url);

    bool HasUserAuthorizedPermission(const std::string& permission) const;
    // Asks the user; the answer (grantOnRequest) is stored at once.
    void RequestUserPermission(const std::string& permission);
    void SetPermissionGranted(const std::string& permission, bool granted);
    bool grantOnRequest = true;

    std::string AdvertisingId() const { return advertisingId_; }
    void SetAdvertisingId(std::string id) { advertisingId_ = std::move(id); }

    void SetRunInBackground(bool on);
    void SetTargetFrameRate(int fps);
    void SetNeverSleep(bool on);
    bool RunInBackground() const { return runInBackground_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    bool NeverSleep() const { return neverSleep_; }

    // Quits the application: runs onQuit (the app ends its loop with exit code 0).
    void Quit();
    std::function<void()> onQuit;
    bool QuitRequested() const { return quit_; }

    // The link the application was launched with ("" when none), and links handed over while
    // it runs: each goes to every listener.
    const std::string& AbsoluteURL() const { return launchLink_; }
    void SetLaunchLink(std::string link) { launchLink_ = std::move(link); }
    int AddDeepLinkActivatedListener(std::function<void(const std::string&)> listener);
    void RemoveDeepLinkActivatedListener(int handle);
    void ActivateDeepLink(const std::string& link);

    // The system clipboard and the share sheet (their texts are recorded, not logged).
    void CopyToClipboard(const std::string& text);
    const std::string& ClipboardText() const { return clipboard_; }
    void ShareText(const std::string& text);
    const std::vector<std::string>& SharedTexts() const { return shared_; }

    // Back to a fresh device (tests, a new run).
    void Reset();

private:
    bool microphoneGranted_ = false;
    std::string advertisingId_ = "00000000-0000-0000-0000-000000000000";
    bool runInBackground_ = false;
    int targetFrameRate_ = 30;
    bool neverSleep_ = false;
    bool quit_ = false;
    std::string launchLink_;
    std::map<int, std::function<void(const std::string&)>> linkListeners_;
    int nextLinkListener_ = 1;
    std::string clipboard_;
    std::vector<std::string> shared_;
};

}  // namespace Platform::Vendor
