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

bool AndroidBridge::HasUserAuthorizedPermission(const std::string& permission) const {
    return permission == RecordAudioPermission && microphoneGranted_;
}

void AndroidBridge::RequestUserPermission(const std::string& permission) {
    VendorCallLog::Shared().Record("Android", "RequestUserPermission", {{"permission", permission}});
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
    quit_ = true;
    if (onQuit) onQuit();
}

void AndroidBridge::Reset() { *this = AndroidBridge(); }

}  // namespace Platform::Vendor
