#pragma once
// Typed data fields kept across restarts. Each field class names one value, with its type,
// default, category, and where it lives: the preference store, the credential store
// (secrets: never in the plain file, never logged) or the running session only.
// A field is stored under "<category>_<type name>". Setting a value through SetValue
// converts what it is given (see each type), stores it and writes a persistent field at once;
// a value it cannot take is refused with a log line and the old value kept.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace Platform {
class PreferenceStore;
}

namespace Foundation {

// Where fields are grouped in storage. The numbered ones are the general (0), developer (1)
// and season-pass (2) groups.
enum class DataFieldCategory {
    General = 0,
    Developer = 1,
    SeasonPass = 2,
    Match,
    Feature,
    Flags,
    MetaData,
    Social,
    Profile,
    ZarinPal,
};
std::string_view CategoryName(DataFieldCategory category);

enum class DataFieldStorage {
    Preferences,  // the plain preference store
    Credentials,  // the protected credential store
    Session,      // this run only, never written
};

// A value handed to SetValue: what a boxed value would be.
class DataValue {
public:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, std::vector<int>,
                                 std::map<std::string, std::string>>;
    DataValue() = default;
    template <typename B>
        requires std::same_as<B, bool>
    DataValue(B v) : v_(v) {}
    template <typename I>
        requires(std::integral<I> && !std::same_as<I, bool>)
    DataValue(I v) {
        if constexpr (std::is_signed_v<I> && sizeof(I) <= 4) v_ = static_cast<int32_t>(v);
        else if constexpr (!std::is_signed_v<I> && sizeof(I) < 4) v_ = static_cast<int32_t>(v);
        else v_ = static_cast<int64_t>(v);  // 64-bit values beyond int64 are not expected here
    }
    DataValue(double v) : v_(v) {}
    DataValue(float v) : v_(static_cast<double>(v)) {}
    DataValue(const char* v) : v_(std::string(v ? v : "")) {}
    DataValue(std::string v) : v_(std::move(v)) {}
    DataValue(std::string_view v) : v_(std::string(v)) {}
    DataValue(std::vector<int> v) : v_(std::move(v)) {}
    DataValue(std::map<std::string, std::string> v) : v_(std::move(v)) {}

    const Storage& Get() const { return v_; }
    template <typename T>
    const T* If() const { return std::get_if<T>(&v_); }
    // "Boolean", "Int32", "Int64", "Double", "String", "List", "Dictionary", "Null".
    std::string_view KindName() const;

private:
    Storage v_;
};

// The stores a field writes to; null members mean the process's default stores.
struct DataStores {
    Platform::PreferenceStore* preferences = nullptr;
    Platform::PreferenceStore* credentials = nullptr;
    Platform::PreferenceStore& Preferences() const;
    Platform::PreferenceStore& Credentials() const;
};

class DataField {
public:
    DataField(std::string_view typeName, DataFieldCategory category, DataFieldStorage storage, bool wipeable);
    DataField(const DataField&) = delete;
    DataField& operator=(const DataField&) = delete;
    virtual ~DataField() = default;

    std::string_view TypeName() const { return typeName_; }
    DataFieldCategory Category() const { return category_; }
    DataFieldStorage Storage() const { return storage_; }
    bool IsPersistent() const { return storage_ != DataFieldStorage::Session; }
    bool IsSecret() const { return storage_ == DataFieldStorage::Credentials; }
    bool IsWipeable() const { return wipeable_; }
    std::string StorageKey() const;

    // Converts, stores and (when persistent) writes. False when the value was refused.
    virtual bool SetValue(const DataValue& value) = 0;
    // Reloads the value from its store (the default when nothing is stored).
    virtual void ReadPersistentData() = 0;
    virtual void ResetToDefault() = 0;
    // Back to the default, and the stored copy removed.
    void Wipe();

    void UseStores(DataStores stores) { stores_ = stores; }

protected:
    // The store of a persistent field, or null for a session field.
    Platform::PreferenceStore* Store() const;
    bool HasStored() const;
    void RefuseType(const DataValue& given) const;
    void Refuse(const std::string& why) const;

private:
    std::string typeName_;
    DataFieldCategory category_;
    DataFieldStorage storage_;
    bool wipeable_;
    DataStores stores_;
};

template <typename V>
class TypedDataField : public DataField {
public:
    TypedDataField(std::string_view typeName, DataFieldCategory category, V defaultValue, DataFieldStorage storage,
                   bool wipeable)
        : DataField(typeName, category, storage, wipeable), value(defaultValue), defaultValue(std::move(defaultValue)) {}

    // The live value. Assigning it directly does not write it; SetValue does.
    V value;
    const V defaultValue;

    void ResetToDefault() override { value = defaultValue; }
};

// Text. Takes text, or a whole number as its decimal text.
class StringDataField : public TypedDataField<std::string> {
public:
    StringDataField(std::string_view typeName, DataFieldCategory category, std::string defaultValue = "",
                    DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, std::move(defaultValue), storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;

protected:
    void Write();
};

// 32-bit integer. Takes an integer in range, a whole double, or decimal text; a fraction
// ("1.5") or other text is refused with an error.
class IntegerDataField : public TypedDataField<int32_t> {
public:
    IntegerDataField(std::string_view typeName, DataFieldCategory category, int32_t defaultValue = 0,
                     DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, defaultValue, storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;
    // Integer flags: true only for 1.
    bool GetBool() const { return value == 1; }
};

// A number with a fraction. Takes any finite number or decimal text; a whole number stored
// by an older integer field reads as the same number.
class FloatDataField : public TypedDataField<float> {
public:
    FloatDataField(std::string_view typeName, DataFieldCategory category, float defaultValue = 0,
                   DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, defaultValue, storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;
};

class LongDataField : public TypedDataField<int64_t> {
public:
    LongDataField(std::string_view typeName, DataFieldCategory category, int64_t defaultValue = 0,
                  DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, defaultValue, storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;
};

// Takes a boolean or a 32-bit integer (non-zero is true); anything else logs
// "Unexpected type for set value for <type name>" and keeps the old value. Stored as 1 or 0.
class BooleanDataField : public TypedDataField<bool> {
public:
    BooleanDataField(std::string_view typeName, DataFieldCategory category, bool defaultValue = false,
                     DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, defaultValue, storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;
};

// A list of integers, stored as JSON text. Each change writes at once.
class ListDataField : public TypedDataField<std::vector<int>> {
public:
    ListDataField(std::string_view typeName, DataFieldCategory category, std::vector<int> defaultValue = {},
                  DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, std::move(defaultValue), storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;
    // Appends, duplicates included.
    void AddValue(int item);
    // Removes the first occurrence; false when absent.
    bool RemoveValue(int item);
    void WipeList();

private:
    void Write();
};

// Text keys to text values, stored as a JSON object.
class DictionaryDataField : public TypedDataField<std::map<std::string, std::string>> {
public:
    DictionaryDataField(std::string_view typeName, DataFieldCategory category,
                        std::map<std::string, std::string> defaultValue = {},
                        DataFieldStorage storage = DataFieldStorage::Preferences, bool wipeable = true)
        : TypedDataField(typeName, category, std::move(defaultValue), storage, wipeable) {}
    bool SetValue(const DataValue& value) override;
    void ReadPersistentData() override;

private:
    void Write();
};

// Every field class declared with PV_DATA_FIELD, so that a data manager knows them all
// (and a wipe reaches fields this run never touched).
class DataFieldRegistry {
public:
    using Factory = std::function<std::unique_ptr<DataField>()>;
    struct Entry {
        std::type_index type;
        Factory make;
    };
    template <typename T>
    static bool Add() {
        Entries().push_back({std::type_index(typeid(T)), [] { return std::unique_ptr<DataField>(new T()); }});
        return true;
    }
    static std::vector<Entry>& Entries();
};

}  // namespace Foundation

// Declares a field class `Name` deriving from Foundation::<Base>, and registers it.
#define PV_DATA_FIELD(Name, Base, Category, Default, Storage, Wipeable)                                 \
    struct Name : ::Foundation::Base {                                                                    \
        Name()                                                                                            \
            : ::Foundation::Base(#Name, ::Foundation::DataFieldCategory::Category, Default,               \
                                 ::Foundation::DataFieldStorage::Storage, Wipeable) {}                   \
    };                                                                                                    \
    inline const bool Name##Registered_ = ::Foundation::DataFieldRegistry::Add<Name>();
