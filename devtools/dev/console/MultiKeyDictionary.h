#pragma once
// Developer builds only: a dictionary from a first key to an inner dictionary from a second
// key to a value. Nothing uses it.
#include <map>

namespace Devtools::Dev {

template <typename K1, typename K2, typename V>
class MultiKeyDictionary {
public:
    // The inner dictionary of key1, created empty on first use.
    std::map<K2, V>& operator[](const K1& key1) { return entries_[key1]; }
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto it = entries_.find(key1);
        return it != entries_.end() && it->second.count(key2) > 0;
    }
    bool ContainsKey(const K1& key1) const { return entries_.count(key1) > 0; }

private:
    std::map<K1, std::map<K2, V>> entries_;
};

}  // namespace Devtools::Dev
