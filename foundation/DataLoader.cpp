/*
 * Checks the widget's life token before touching the raw target pointer, then pulls fresh text
 * through the reader on each call.
 */
#include "foundation/DataLoader.h"

#include "platform/core/Debug.h"

namespace Foundation {

bool DataLoader::GetData() {
    if (life_.expired() || !reader_) return false;
    auto data = ServiceLocator::TryFind<DataManager>();
    if (!data) {
        Platform::Debug::LogWarning("[DataLoader]: No data manager to read from.");
        return false;
    }
    target_->SetText(reader_(*data));
    return true;
}

}  // namespace Foundation
