#pragma once
// Shows one data field in a text widget; GetData reloads it (a renamed player shows the new
// name at once).
#include <functional>
#include <string>

#include "foundation/DataManager.h"
#include "platform/ui/Text.h"

namespace Foundation {

class DataLoader {
public:
    using Reader = std::function<std::string(DataManager&)>;
    DataLoader(Platform::Ui::Text& target, Reader reader) : target_(&target), life_(target.LifeToken()), reader_(std::move(reader)) {}

    // A loader of a text field (string fields as they are, numbers as decimal text).
    template <typename Field>
    static DataLoader For(Platform::Ui::Text& target) {
        return DataLoader(target, [](DataManager& data) {
            const auto& v = data.GetFieldOfType<Field>().value;
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v;
            else return std::to_string(v);
        });
    }

    // Reads the field from the registered data manager into the widget; false when either is gone.
    bool GetData();

private:
    Platform::Ui::Text* target_;
    std::weak_ptr<void> life_;
    Reader reader_;
};

}  // namespace Foundation
