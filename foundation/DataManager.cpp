/*
 * Builds each registered field once, points it at the stores and loads its saved value, so later
 * lookups by type return live objects. The map owns the fields, while the ordered list keeps raw
 * pointers in adoption order for the bulk wipe and re-read. The kill-timeout field also lives
 * here, turning numeric input into text and back.
 */
#include "foundation/DataManager.h"

#include <charconv>
#include <cmath>

#include "foundation/FeatureLevelCacheScheduler.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

namespace Foundation {

DataManager::DataManager(DataStores stores) : stores_(stores) {
    for (const auto& entry : DataFieldRegistry::Entries())
        if (!fields_.count(entry.type)) Adopt(entry.type, entry.make());
}

DataManager::Map::iterator DataManager::Adopt(std::type_index type, std::unique_ptr<DataField> field) {
    // The stores must be set before the read, and the raw pointer taken before the move empties
    // the parameter.
    field->UseStores(stores_);
    field->ReadPersistentData();
    ordered_.push_back(field.get());
    return fields_.emplace(type, std::move(field)).first;
}

void DataManager::ReportFailure(const std::type_info& type, const char* what) {
    Platform::Debug::LogError("[DataManager]: Setting " + TypeName(type) + " failed: " + what);
}

void DataManager::WipeAllPersistentData() {
    for (DataField* f : ordered_)
        if (f->IsWipeable()) f->Wipe();
    stores_.Credentials().DeleteAll();
    FeatureLevelCacheScheduler::WipeAllEntries(stores_.Preferences());
}

void DataManager::ReadAllPersistentData() {
    for (DataField* f : ordered_) f->ReadPersistentData();
}

namespace DataFields {

bool KillTimeoutMidGame::SetValue(const DataValue& v) {
    if (auto* d = v.If<double>()) {
        if (!std::isfinite(*d)) {
            Refuse("the value is not a number");
            return false;
        }
        char buf[32];
        // Writes the shortest text that reads back to the same double, so 0.5 becomes "0.5" in any
        // locale; 32 characters always suffice.
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        (void)ec;
        return StringDataField::SetValue(std::string(buf, p));
    }
    return StringDataField::SetValue(v);
}

float KillTimeoutMidGame::Minutes() const {
    float minutes = 0;
    const char* b = value.data();
    const char* e = b + value.size();
    auto [p, ec] = std::from_chars(b, e, minutes);
    // The whole text must parse: "5min" stops before the end and gives the default 4, as does a
    // leading space.
    if (value.empty() || ec != std::errc() || p != e || !std::isfinite(minutes)) {
        Platform::Debug::LogWarning("[DataManager]: KillTimeoutMidGame \"" + value + "\" cannot be read; using " +
                                    std::to_string(static_cast<int>(DefaultMinutes)) + " minutes.");
        return DefaultMinutes;
    }
    return minutes;
}

}  // namespace DataFields

}  // namespace Foundation
