/*
 * Keeps recorded calls in a list and, while a path is set, appends them to a file too. One mutex
 * guards both, so the two keep the same order across threads, and readers get copies.
 */
#include "platform/vendor/VendorCallLog.h"

#include <fstream>

#include "platform/core/Debug.h"

namespace Platform::Vendor {

VendorCallLog& VendorCallLog::Shared() {
    static VendorCallLog log;
    return log;
}

bool VendorCallLog::SetFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared first, so a failed open leaves file writing off instead of going on in the previous
    // file. The probe opens in append mode and keeps existing content.
    path_.clear();
    if (path.empty()) return true;
    std::ofstream probe(path, std::ios::app);
    if (!probe) return false;
    path_ = path;
    return true;
}

void VendorCallLog::Record(const std::string& vendor, const std::string& call, nlohmann::ordered_json args) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!path_.empty()) {
        nlohmann::ordered_json line = {{"vendor", vendor}, {"call", call}, {"args", args}};
        // Opened and closed for each record; a failed write is only reported, and the call still
        // enters calls_.
        std::ofstream file(path_, std::ios::app);
        // A text that is not UTF-8 is written with replacement characters, never thrown on.
        file << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        if (!file) Platform::Debug::LogError("[VendorCallLog]: cannot append to " + path_);
    }
    calls_.push_back({vendor, call, std::move(args)});
}

std::vector<VendorCall> VendorCallLog::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<VendorCall> VendorCallLog::CallsOf(const std::string& vendor, const std::string& call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<VendorCall> out;
    for (const auto& c : calls_)
        if (c.vendor == vendor && (call.empty() || c.call == call)) out.push_back(c);
    return out;
}

// Empties the memory list only; the file and its path stay.
void VendorCallLog::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace Platform::Vendor
