#pragma once
// Holds one instance of every data field class, found by its type. Reading a field gives its
// live value; SetValueForFieldOfType stores a value and writes a persistent field at once.
// Constructing the manager reads every persistent field from its store.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/DataField.h"
#include "foundation/DataFields.h"
#include "foundation/ServiceLocator.h"

namespace Foundation {

class DataManager : public IService {
public:
    // Null stores mean the process's preference and credential stores.
    explicit DataManager(DataStores stores = {});

    // The field of type T (created and read on first use when it was not declared with
    // PV_DATA_FIELD).
    template <typename T>
    T& GetFieldOfType() {
        static_assert(std::is_base_of_v<DataField, T>, "T must be a data field class");
        auto it = fields_.find(std::type_index(typeid(T)));
        if (it == fields_.end()) it = Adopt(std::type_index(typeid(T)), std::make_unique<T>());
        return static_cast<T&>(*it->second);
    }
    // Never throws: a refused value logs and returns false, keeping the old value.
    template <typename T>
    bool SetValueForFieldOfType(const DataValue& value) {
        try {
            return GetFieldOfType<T>().SetValue(value);
        } catch (const std::exception& e) {
            ReportFailure(typeid(T), e.what());
            return false;
        }
    }

    // Every field back to its default and its stored copy removed, for the wipeable ones;
    // the credential store and the feature caches are cleared too.
    void WipeAllPersistentData();
    // Re-reads every persistent field.
    void ReadAllPersistentData();

    const std::vector<DataField*>& AllFields() const { return ordered_; }
    const DataStores& Stores() const { return stores_; }

private:
    using Map = std::unordered_map<std::type_index, std::unique_ptr<DataField>>;
    Map::iterator Adopt(std::type_index type, std::unique_ptr<DataField> field);
    static void ReportFailure(const std::type_info& type, const char* what);

    DataStores stores_;
    Map fields_;
    std::vector<DataField*> ordered_;
};

}  // namespace Foundation
