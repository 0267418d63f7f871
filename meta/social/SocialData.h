#pragma once
// The data fields the social screens read and write, through the data manager when there is
// one (else straight from the preference store), and the id lists kept without repeats.
#include <algorithm>
#include <string>
#include <vector>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"

namespace Features::Social::SocialData {

namespace Fields = Foundation::DataFields;

template <class Field>
auto Read() {
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) return d->GetFieldOfType<Field>().value;
    Field stored;
    stored.ReadPersistentData();
    return stored.value;
}

template <class Field, class V>
void Write(const V& value) {
    if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        d->template SetValueForFieldOfType<Field>(value);
        return;
    }
    Field stored;
    stored.SetValue(value);
}

inline bool Holds(const std::vector<int>& list, int64_t id) { return std::find(list.begin(), list.end(), int(id)) != list.end(); }

// Adds the id once.
template <class Field>
void AddOnce(int64_t id) {
    auto list = Read<Field>();
    if (Holds(list, id)) return;
    list.push_back(int(id));
    Write<Field>(list);
}

template <class Field>
void RemoveAll(int64_t id) {
    auto list = Read<Field>();
    list.erase(std::remove(list.begin(), list.end(), int(id)), list.end());
    Write<Field>(list);
}

// The player's own id as a number (0 when unreadable).
inline int64_t OwnId() {
    const std::string id = Read<Fields::ID>();
    if (id.empty() || id.size() > 15 || id.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoll(id);
}

}  // namespace Features::Social::SocialData
