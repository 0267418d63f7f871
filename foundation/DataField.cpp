/*
 * Converts given values to each field's type and moves them between memory and the field's store.
 * Each SetValue checks and converts before it assigns and writes, so a refusal leaves both the
 * value and the stored copy untouched. ReadPersistentData goes the other way and falls back to the
 * default when the key is absent. Store gives null for a session field, which turns its writes
 * into no-ops and makes a read keep the current value.
 */
#include "foundation/DataField.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

namespace Foundation {

namespace {

// The casts are needed because std::isspace is undefined for negative char values, which non-ASCII
// bytes can have. For blank text b runs up to e, and the result is empty.
std::string Trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// The outcomes of ToWhole, kept apart so that each caller can word its own refusal. The output
// number counts only on Ok: the text "1.5" leaves 1 in it and still gives Fraction.
enum class WholeResult { Ok, Fraction, NotNumber, OutOfRange };

// Whole number from an int, a double or decimal text.
WholeResult ToWhole(const DataValue& value, int64_t& out) {
    if (auto* i = value.If<int32_t>()) {
        out = *i;
        return WholeResult::Ok;
    }
    if (auto* l = value.If<int64_t>()) {
        out = *l;
        return WholeResult::Ok;
    }
    if (auto* d = value.If<double>()) {
        // NaN is unequal to itself, so without this test the next line would report it as a
        // fraction.
        if (!std::isfinite(*d)) return WholeResult::NotNumber;
        if (std::floor(*d) != *d) return WholeResult::Fraction;
        // The bounds are -2^63 and 2^63, both exact as doubles. The upper test is >= because 2^63
        // itself does not fit in int64_t, and casting a double that is out of range is undefined.
        if (*d < -9.2233720368547758e18 || *d >= 9.2233720368547758e18) return WholeResult::OutOfRange;
        out = static_cast<int64_t>(*d);
        return WholeResult::Ok;
    }
    if (auto* s = value.If<std::string>()) {
        const std::string t = Trim(*s);
        const char* b = t.data();
        const char* e = b + t.size();
        // std::from_chars accepts a minus sign but not a plus, so "+5" needs its sign skipped to
        // give 5.
        if (b != e && *b == '+') ++b;
        auto [p, ec] = std::from_chars(b, e, out);
        // The whole text must be consumed: "12abc" parses as 12 but stops at the "a", so it is not
        // Ok.
        if (ec == std::errc() && p == e && b != e) return WholeResult::Ok;
        if (ec == std::errc::result_out_of_range) return WholeResult::OutOfRange;
        double d = 0;
        // This second parse only picks the reason for the refusal: "1.5" reads fully as a double
        // and gives Fraction, "abc" gives NotNumber.
        auto [p2, ec2] = std::from_chars(t.data(), t.data() + t.size(), d);
        if (ec2 == std::errc() && p2 == t.data() + t.size() && !t.empty()) return WholeResult::Fraction;
        return WholeResult::NotNumber;
    }
    return WholeResult::NotNumber;
}

}  // namespace

std::string_view CategoryName(DataFieldCategory category) {
    // These names are the first part of every storage key, so changing one leaves the values
    // already stored under it unreachable.
    switch (category) {
        case DataFieldCategory::General: return "General";
        case DataFieldCategory::Developer: return "Developer";
        case DataFieldCategory::SeasonPass: return "SeasonPass";
        case DataFieldCategory::Match: return "Match";
        case DataFieldCategory::Feature: return "Feature";
        case DataFieldCategory::Flags: return "Flags";
        case DataFieldCategory::MetaData: return "MetaData";
        case DataFieldCategory::Social: return "Social";
        case DataFieldCategory::Profile: return "Profile";
        case DataFieldCategory::ZarinPal: return "ZarinPal";
    }
    return "General";
}

std::string_view DataValue::KindName() const {
    // The indexes follow the order of the alternatives in DataValue::Storage. Reordering or
    // inserting one means changing this switch, and also the setters that test for index 0 as
    // null.
    switch (v_.index()) {
        case 0: return "Null";
        case 1: return "Boolean";
        case 2: return "Int32";
        case 3: return "Int64";
        case 4: return "Double";
        case 5: return "String";
        case 6: return "List";
        case 7: return "Dictionary";
    }
    return "Unknown";
}

Platform::PreferenceStore& DataStores::Preferences() const {
    return preferences ? *preferences : Platform::Preferences();
}

Platform::PreferenceStore& DataStores::Credentials() const {
    return credentials ? *credentials : Platform::Credentials();
}

std::vector<DataFieldRegistry::Entry>& DataFieldRegistry::Entries() {
    // A local static is built on first use. PV_DATA_FIELD adds entries from static initializers,
    // whose order across source files is not fixed, so a namespace-scope vector might not be
    // constructed yet.
    static std::vector<Entry> entries;
    return entries;
}

// ---- DataField ----

DataField::DataField(std::string_view typeName, DataFieldCategory category, DataFieldStorage storage, bool wipeable)
    : typeName_(typeName), category_(category), storage_(storage), wipeable_(wipeable) {}

// A field named Coins in the Match category is stored under "Match_Coins". PV_DATA_FIELD uses the
// class name as the type name, so renaming such a class changes its key.
std::string DataField::StorageKey() const { return std::string(CategoryName(category_)) + "_" + typeName_; }

Platform::PreferenceStore* DataField::Store() const {
    switch (storage_) {
        case DataFieldStorage::Preferences: return &stores_.Preferences();
        case DataFieldStorage::Credentials: return &stores_.Credentials();
        case DataFieldStorage::Session: return nullptr;
    }
    return nullptr;
}

bool DataField::HasStored() const {
    auto* store = Store();
    return store && store->HasKey(StorageKey());
}

// Deletes the key instead of writing the default, so a later read takes the default from the
// class. IsWipeable is not consulted here.
void DataField::Wipe() {
    ResetToDefault();
    if (auto* store = Store()) store->DeleteKey(StorageKey());
}

void DataField::RefuseType(const DataValue& given) const {
    Platform::Debug::LogError("Unexpected type for set value for " + typeName_ + " (" + std::string(given.KindName()) +
                              ")");
}

void DataField::Refuse(const std::string& why) const {
    Platform::Debug::LogError("[DataManager]: " + typeName_ + ": " + why + "; the old value is kept.");
}

// ---- StringDataField ----

bool StringDataField::SetValue(const DataValue& v) {
    // Whole numbers become decimal text, 5 giving "5". Booleans, doubles, lists, dictionaries and
    // null are refused.
    if (auto* s = v.If<std::string>()) value = *s;
    else if (auto* i = v.If<int32_t>()) value = std::to_string(*i);
    else if (auto* l = v.If<int64_t>()) value = std::to_string(*l);
    else {
        RefuseType(v);
        return false;
    }
    Write();
    return true;
}

void StringDataField::Write() {
    if (auto* store = Store()) store->SetString(StorageKey(), value);
}

void StringDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    // Overwrites the live value, so a direct assignment that was never written is lost here.
    value = store->HasKey(StorageKey()) ? store->GetString(StorageKey(), defaultValue) : defaultValue;
}

// ---- IntegerDataField ----

bool IntegerDataField::SetValue(const DataValue& v) {
    // ToWhole would answer NotNumber for these kinds as well. Catching them first lets the log
    // line name the kind that was given.
    if (v.If<bool>() || v.If<std::vector<int>>() || v.If<std::map<std::string, std::string>>() ||
        v.Get().index() == 0) {
        RefuseType(v);
        return false;
    }
    int64_t whole = 0;
    switch (ToWhole(v, whole)) {
        case WholeResult::Ok: break;
        case WholeResult::Fraction: {
            // ToWhole gives Fraction only for text or a double, so the double pointer cannot be
            // null when the value is not text. A new source of Fraction would have to be handled
            // here.
            const std::string shown = v.If<std::string>() ? "\"" + *v.If<std::string>() + "\"" : std::to_string(*v.If<double>());
            Refuse(shown + " is not a whole number");
            return false;
        }
        case WholeResult::OutOfRange: Refuse("the number is outside the int range"); return false;
        case WholeResult::NotNumber: Refuse("the value is not a number"); return false;
    }
    // ToWhole vouches for 64 bits only. 3000000000 is Ok there but exceeds 2147483647, and without
    // this check the cast below would change the number.
    if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max()) {
        Refuse(std::to_string(whole) + " is outside the int range");
        return false;
    }
    value = static_cast<int32_t>(whole);
    if (auto* store = Store()) store->SetInt(StorageKey(), value);
    return true;
}

void IntegerDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    value = store->HasKey(StorageKey()) ? store->GetInt(StorageKey(), defaultValue) : defaultValue;
}

// ---- FloatDataField ----

bool FloatDataField::SetValue(const DataValue& v) {
    double number = 0;
    if (auto* d = v.If<double>()) number = *d;
    else if (auto* i = v.If<int32_t>()) number = *i;
    else if (auto* l = v.If<int64_t>()) number = static_cast<double>(*l);
    else if (auto* text = v.If<std::string>()) {
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so an ERANGE left
        // by an earlier call would refuse a good number.
        errno = 0;
        number = std::strtod(text->c_str(), &end);
        // The end pointer must reach the end of the text. strtod skips leading spaces but not
        // trailing ones, so " 1.5" is taken and "1.5 " is refused.
        if (text->empty() || end != text->c_str() + text->size() || errno == ERANGE) {
            Refuse("\"" + *text + "\" is not a number");
            return false;
        }
    } else {
        RefuseType(v);
        return false;
    }
    // strtod also accepts "inf" and "nan", which stop here. So does 1e39, finite as a double but
    // above the float maximum of about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        Refuse("the number is not finite as a float");
        return false;
    }
    value = static_cast<float>(number);
    if (auto* store = Store()) store->SetFloat(StorageKey(), value);
    return true;
}

void FloatDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    value = store->HasKey(StorageKey()) ? store->GetFloat(StorageKey(), defaultValue) : defaultValue;
}

// ---- LongDataField ----

bool LongDataField::SetValue(const DataValue& v) {
    if (v.If<bool>() || v.If<std::vector<int>>() || v.If<std::map<std::string, std::string>>() ||
        v.Get().index() == 0) {
        RefuseType(v);
        return false;
    }
    int64_t whole = 0;
    switch (ToWhole(v, whole)) {
        case WholeResult::Ok: break;
        case WholeResult::Fraction: Refuse("the value is not a whole number"); return false;
        case WholeResult::OutOfRange: Refuse("the number is outside the 64-bit range"); return false;
        case WholeResult::NotNumber: Refuse("the value is not a number"); return false;
    }
    // Ok from ToWhole already means the number fits 64 bits, so no second range check is needed as
    // in IntegerDataField.
    value = whole;
    if (auto* store = Store()) store->SetLong(StorageKey(), value);
    return true;
}

void LongDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    value = store->HasKey(StorageKey()) ? store->GetLong(StorageKey(), defaultValue) : defaultValue;
}

// ---- BooleanDataField ----

bool BooleanDataField::SetValue(const DataValue& v) {
    // Only the 32-bit kind is taken as a number: an int64_t 1 is refused, and so is the text
    // "true".
    if (auto* b = v.If<bool>()) value = *b;
    else if (auto* i = v.If<int32_t>()) value = *i != 0;
    else {
        RefuseType(v);
        return false;
    }
    if (auto* store = Store()) store->SetInt(StorageKey(), value ? 1 : 0);
    return true;
}

void BooleanDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    // Any non-zero stored integer reads as true, although SetValue writes only 1 or 0.
    value = store->HasKey(StorageKey()) ? store->GetInt(StorageKey(), defaultValue ? 1 : 0) != 0 : defaultValue;
}

// ---- ListDataField ----

bool ListDataField::SetValue(const DataValue& v) {
    if (auto* list = v.If<std::vector<int>>()) {
        value = *list;
    } else if (auto* text = v.If<std::string>()) {
        // Parsed into a local list, so a failed parse cannot leave value half filled.
        std::vector<int> parsed;
        if (!JsonSerializer::Deserialize(*text, parsed)) {
            Refuse("the text is not a JSON list of integers");
            return false;
        }
        value = std::move(parsed);
    } else {
        RefuseType(v);
        return false;
    }
    Write();
    return true;
}

// Write serializes the whole list again for each item, so a batch is cheaper through one SetValue.
void ListDataField::AddValue(int item) {
    value.push_back(item);
    Write();
}

bool ListDataField::RemoveValue(int item) {
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (*it == item) {
            // erase invalidates the iterator, so the loop has to end here. An absent item causes
            // no write.
            value.erase(it);
            Write();
            return true;
        }
    }
    return false;
}

// The key stays in the store, so the field still counts as stored. Wipe differs: it deletes the
// key, and the next read gives defaultValue.
void ListDataField::WipeList() {
    value.clear();
    Write();
}

void ListDataField::Write() {
    if (auto* store = Store()) store->SetString(StorageKey(), JsonSerializer::Serialize(value));
}

void ListDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    if (!store->HasKey(StorageKey())) {
        value = defaultValue;
        return;
    }
    std::vector<int> parsed;
    if (JsonSerializer::Deserialize(store->GetString(StorageKey()), parsed)) {
        value = std::move(parsed);
    } else {
        Platform::Debug::LogError("[DataManager]: Stored list " + std::string(TypeName()) +
                                  " is not readable; using the default.");
        // Only memory falls back to the default; the unreadable text stays in the store until the
        // next write or wipe.
        value = defaultValue;
    }
}

// ---- DictionaryDataField ----

bool DictionaryDataField::SetValue(const DataValue& v) {
    // Takes only a map; JSON text, which ListDataField would parse, is refused here.
    if (auto* map = v.If<std::map<std::string, std::string>>()) {
        value = *map;
    } else {
        RefuseType(v);
        return false;
    }
    Write();
    return true;
}

// Private to the class, so making a change to a single entry last means passing the whole map to
// SetValue.
void DictionaryDataField::Write() {
    if (auto* store = Store()) store->SetString(StorageKey(), JsonSerializer::Serialize(value));
}

void DictionaryDataField::ReadPersistentData() {
    auto* store = Store();
    if (!store) return;
    if (!store->HasKey(StorageKey())) {
        value = defaultValue;
        return;
    }
    // As with the list, entries reach value only after the whole text has parsed, and they replace
    // the old map instead of merging into it.
    std::map<std::string, std::string> parsed;
    if (JsonSerializer::Deserialize(store->GetString(StorageKey()), parsed)) {
        value = std::move(parsed);
    } else {
        Platform::Debug::LogError("[DataManager]: Stored dictionary " + std::string(TypeName()) +
                                  " is not readable; using the default.");
        value = defaultValue;
    }
}

}  // namespace Foundation
