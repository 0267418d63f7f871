/*
 * Answers the game's operating-system requests from fields in one shared object and records the
 * outgoing ones in the vendor call log. Requests that change a setting store it as well, so the
 * getters report the last value given. Quit and deep links pass control back to the application
 * through callbacks, which run synchronously inside the call.
 */
#include "platform/vendor/AndroidBridge.h"

#include "platform/vendor/VendorCallLog.h"

namespace Platform::Vendor {

AndroidBridge& AndroidBridge::Shared() {
    static AndroidBridge bridge;
    return bridge;
}

void AndroidBridge::StartIntent(const std::string& action, const std::string& uri, const std::string& package) {
    VendorCallLog::Shared().Record("Android", "StartIntent", {{"action", action}, {"uri", uri}, {"package", package}});
}

void AndroidBridge::OpenURL(const std::string& url) {
    VendorCallLog::Shared().Record("Android", "OpenURL", {{"url", url}});
}

// Only the microphone permission is modelled; any other name is reported as not granted.
bool AndroidBridge::HasUserAuthorizedPermission(const std::string& permission) const {
    return permission == RecordAudioPermission && microphoneGranted_;
}

void AndroidBridge::RequestUserPermission(const std::string& permission) {
    VendorCallLog::Shared().Record("Android", "RequestUserPermission", {{"permission", permission}});
    // The answer replaces the old state, so a request made while grantOnRequest is false also
    // withdraws an earlier grant.
    if (permission == RecordAudioPermission) microphoneGranted_ = grantOnRequest;
}

void AndroidBridge::SetPermissionGranted(const std::string& permission, bool granted) {
    if (permission == RecordAudioPermission) microphoneGranted_ = granted;
}

void AndroidBridge::SetRunInBackground(bool on) {
    runInBackground_ = on;
    VendorCallLog::Shared().Record("Android", "SetRunInBackground", {{"on", on}});
}

void AndroidBridge::SetTargetFrameRate(int fps) {
    targetFrameRate_ = fps;
    VendorCallLog::Shared().Record("Android", "SetTargetFrameRate", {{"fps", fps}});
}

void AndroidBridge::SetNeverSleep(bool on) {
    neverSleep_ = on;
    VendorCallLog::Shared().Record("Android", "SetNeverSleep", {{"on", on}});
}

void AndroidBridge::Quit() {
    VendorCallLog::Shared().Record("Android", "Quit");
    // Set before the callback, so that onQuit already sees QuitRequested() as true.
    quit_ = true;
    if (onQuit) onQuit();
}

int AndroidBridge::AddDeepLinkActivatedListener(std::function<void(const std::string&)> listener) {
    // Handles count up from 1, and the map is ordered by key, so listeners are called in the order
    // they were added.
    const int handle = nextLinkListener_++;
    linkListeners_[handle] = std::move(listener);
    return handle;
}

void AndroidBridge::RemoveDeepLinkActivatedListener(int handle) { linkListeners_.erase(handle); }

void AndroidBridge::ActivateDeepLink(const std::string& link) {
    // Because of the copy, a listener removed during the round is still called in it, and one
    // added waits for the next link.
    const auto listeners = linkListeners_;  // a listener may remove itself
    for (const auto& [handle, listener] : listeners)
        if (listener) listener(link);
}

void AndroidBridge::CopyToClipboard(const std::string& text) {
    clipboard_ = text;
    // Only the length in bytes is logged, so the text stays out of the log.
    VendorCallLog::Shared().Record("Android", "CopyToClipboard", {{"length", text.size()}});
}

void AndroidBridge::ShareText(const std::string& text) {
    shared_.push_back(text);
    VendorCallLog::Shared().Record("Android", "ShareText", {{"length", text.size()}});
}

// Also drops onQuit and all link listeners and restarts the handles at 1, so handles from before
// must not be used again.
void AndroidBridge::Reset() { *this = AndroidBridge(); }

}  // namespace Platform::Vendor
