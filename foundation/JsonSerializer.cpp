/*
 * Turns JSON text into an insertion-ordered tree and back, and holds the date, lookup and integer
 * conversions that the header's templates lean on. Parse checks size, then nesting, and only then
 * lets the library's event parser drive OrderedBuilder, which grows the tree through a stack of
 * open containers. A syntax error travels as an exception as far as Parse, which turns it into
 * error text. Typed reads take a pointer into the tree from FindMember, then convert the node and
 * report a mismatch by return value. No state is kept between calls.
 */
#include "foundation/JsonSerializer.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "platform/core/JsonScan.h"

namespace Foundation {

namespace {

// Takes exactly count digits, so signs and blanks fail. After a false return, value may be unset
// or hold part of a number.
bool Digits(std::string_view s, size_t pos, size_t count, int& value) {
    if (pos + count > s.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        value = value * 10 + (s[i] - '0');
    }
    return true;
}

// Builds the ordered document from parser events. The library's own ordered builder looks each
// new member up by a linear search, which makes a wide object quadratic to parse; here each
// open object keeps a hash index of its members. A repeated key keeps its first position and
// takes the last value, as the library's builder does.
class OrderedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;

    // Returning true tells the parser to go on; the one way to stop is the exception thrown in
    // parse_error.
    bool null() { return Put(Json(nullptr)); }
    bool boolean(bool v) { return Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Put(Json(v)); }
    bool string(string_t& v) { return Put(Json(std::move(v))); }
    bool binary(binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        // The container is placed while its parent is still the top frame; pushing first would
        // store it inside itself.
        Json* made = Place(Json::object());
        frames_.push_back({made, {}});
        return true;
    }
    bool key(string_t& k) {
        // Held until the value's event arrives. Place uses it up before a nested object can bring
        // its own keys.
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        frames_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Json* made = Place(Json::array());
        frames_.push_back({made, {}});
        return true;
    }
    bool end_array() {
        frames_.pop_back();
        return true;
    }
    template <typename Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        // Rethrown with its concrete type, so the library's message reaches Parse, which needs no
        // check of sax_parse's result.
        throw ex;
    }

private:
    struct Frame {
        Json* container;
        std::unordered_map<std::string, size_t> index;  // objects only
    };

    bool Put(Json value) {
        Place(std::move(value));
        return true;
    }
    // Stores the value in the open container (or as the root) and returns where it lives.
    // Only the innermost container grows, so pointers to the open ones stay valid.
    Json* Place(Json value) {
        if (frames_.empty()) {
            root = std::move(value);
            return &root;
        }
        Frame& top = frames_.back();
        if (top.container->is_array()) {
            auto& items = top.container->get_ref<Json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        auto& members = top.container->get_ref<Json::object_t&>();
        // try_emplace copies key_, so it is still whole for the move below. With
        // {"a":1,"b":2,"a":3}, a maps to 0 and b to 1; the second a finds 0 and overwrites that
        // slot, giving {"a":3,"b":2}.
        auto [it, added] = top.index.try_emplace(key_, members.size());
        if (!added) {
            auto& slot = *(members.begin() + static_cast<std::ptrdiff_t>(it->second));
            slot.second = std::move(value);
            return &slot.second;
        }
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    std::vector<Frame> frames_;
    std::string key_;
};

}  // namespace

JsonSerializer::ParseResult JsonSerializer::Parse(std::string_view text, size_t maxSize) {
    ParseResult result;
    if (text.size() > maxSize) {
        result.error = "JSON text of " + std::to_string(text.size()) + " bytes exceeds the limit of " +
                       std::to_string(maxSize);
        return result;
    }
    // Checked on the raw text before a tree exists, since later walks such as Dump recurse once
    // per level.
    if (!Platform::JsonDepthWithin(text, MaxDepth)) {
        result.error = "JSON text nests deeper than " + std::to_string(MaxDepth);
        return result;
    }
    try {
        OrderedBuilder builder;
        Json::sax_parse(text.begin(), text.end(), &builder);
        // Set only after the whole text has parsed, so a partial tree is never returned. The text
        // "null" succeeds with a value holding JSON null.
        result.value = std::move(builder.root);
    } catch (const std::exception& e) {
        result.value.reset();
        result.error = e.what();
    }
    return result;
}

// NaN and infinity are written as null, which FromJson then refuses for a plain floating-point
// target.
std::string JsonSerializer::Dump(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonSerializer::DumpPretty(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string JsonSerializer::FormatDate(DateTime time) {
    using namespace std::chrono;
    // Rounding down, not toward zero, keeps times before 1970 right: one second before the epoch
    // gives 1969-12-31 and 23:59:59.
    const auto day = floor<days>(time);
    const year_month_day ymd{day};
    const auto sinceMidnight = time - day;
    const auto secs = floor<seconds>(sinceMidnight);
    const hh_mm_ss<seconds> hms{secs};
    const auto ticks = duration_cast<nanoseconds>(sinceMidnight - secs).count() / 100;  // 100 ns units

    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()));
    std::string out = buf;
    // Padding to seven digits keeps leading zeros: 1 ms is 10000 ticks, "0010000", trimmed to
    // ".001". Zero ticks write no fraction at all.
    if (ticks > 0) {
        char frac[32];
        std::snprintf(frac, sizeof frac, "%07lld", static_cast<long long>(ticks));
        std::string f = frac;
        while (!f.empty() && f.back() == '0') f.pop_back();
        out += '.';
        out += f;
    }
    out += 'Z';
    return out;
}

std::optional<DateTime> JsonSerializer::ParseDate(std::string_view s) {
    using namespace std::chrono;
    int y, mo, d, h, mi, sec;
    // The length test must come first, as the fixed positions after it are indexed unchecked. A
    // date without a time is refused.
    if (s.size() < 19 || !Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
        !Digits(s, 8, 2, d) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !Digits(s, 11, 2, h) ||
        s[13] != ':' || !Digits(s, 14, 2, mi) || s[16] != ':' || !Digits(s, 17, 2, sec))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() rejects days such as 30 February; a leap second written as 60 is refused too.
    if (!ymd.ok() || h > 23 || mi > 59 || sec > 59) return std::nullopt;

    size_t pos = 19;
    int64_t ticks = 0;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            if (++digits > 7) return std::nullopt;
            ticks = ticks * 10 + (s[pos] - '0');
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales to 100 ns ticks: ".5" reads as 5 and is multiplied by ten six times, giving
        // 5000000.
        for (size_t i = digits; i < 7; ++i) ticks *= 10;
    }
    int offsetMinutes = 0;
    if (pos < s.size()) {
        const char sign = s[pos];
        if ((sign == 'Z' || sign == 'z') && pos + 1 == s.size()) {
            // UTC
        } else if ((sign == '+' || sign == '-') && s.size() == pos + 6 && s[pos + 3] == ':') {
            int oh, om;
            if (!Digits(s, pos + 1, 2, oh) || !Digits(s, pos + 4, 2, om) || oh > 14 || om > 59)
                return std::nullopt;
            // The offset is subtracted below to reach UTC: 10:00+05:30 gives 330 minutes and
            // becomes 04:30.
            offsetMinutes = (oh * 60 + om) * (sign == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    // A text without a zone is taken as UTC. Whole seconds first: a far date ("9999-12-31",
    // the usual "never") would overflow the nanosecond clock, so it is moved to the end of
    // the range the app works with.
    const sys_seconds whole = sys_days{ymd} + hours{h} + minutes{mi} + seconds{sec} - minutes{offsetMinutes};
    // Including equality leaves room for the fraction, always under a second, to be added below
    // without passing MaxDateTime. A clamped date drops its fraction.
    if (whole >= floor<seconds>(MaxDateTime)) return MaxDateTime;
    if (whole <= ceil<seconds>(MinDateTime)) return MinDateTime;
    return DateTime{whole} + duration_cast<DateTime::duration>(nanoseconds{ticks * 100});
}

bool JsonSerializer::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The unsigned char casts matter: tolower is undefined for negative char values, which UTF-8
    // bytes can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The result points into object and lasts only while that stays unchanged. A non-object counts as
// having no members, so ReadOptional succeeds on it.
const Json* JsonSerializer::FindMember(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    // Exact first, without building a key: an object's members are few and kept in order.
    for (auto i = object.begin(); i != object.end(); ++i)
        if (i.key() == key) return &*i;
    // A separate pass, so an exact match wins even when it comes later: in {"ID":1,"id":2}, "id"
    // finds 2 but "Id" finds 1.
    for (auto i = object.begin(); i != object.end(); ++i)
        if (EqualsIgnoreCase(i.key(), key)) return &*i;
    return nullptr;
}

bool JsonSerializer::ReadInt64(const Json& node, int64_t& out) {
    // Must precede the is_number_integer test, which is also true for unsigned nodes; there
    // 9223372036854775808 would wrap to a negative.
    if (node.is_number_unsigned()) {
        const uint64_t v = node.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(v);
        return true;
    }
    if (node.is_number_integer()) {
        out = node.get<int64_t>();
        return true;
    }
    if (node.is_number_float()) {
        // A whole float (3.0) is a number the writer formatted loosely; a fraction is not an integer.
        const double d = node.get<double>();
        // The bounds are -2^63, which fits, and 2^63, which does not, hence < and >=. Casting a
        // double outside them is undefined.
        if (!std::isfinite(d) || std::floor(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool JsonSerializer::ReadUInt64(const Json& node, uint64_t& out) {
    if (node.is_number_unsigned()) {
        out = node.get<uint64_t>();
        return true;
    }
    // Only signed storage gets here. The parser stores non-negative literals as unsigned, but a
    // Json built from an int 5 is signed and still reads.
    if (node.is_number_integer()) {
        const int64_t v = node.get<int64_t>();
        if (v < 0) return false;
        out = static_cast<uint64_t>(v);
        return true;
    }
    if (node.is_number_float()) {
        const double d = node.get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < 0 || d >= 1.8446744073709552e19) return false;
        out = static_cast<uint64_t>(d);
        return true;
    }
    return false;
}

// Accepts map keys that are plain JSON integers. The digit loop stops "1.0" and "1e3", and the
// parser refuses leading zeros such as "007". The caller, KeyFromText, still checks the range of
// its key type.
bool JsonSerializer::ParseDecimal(const std::string& text, Json& number) {
    if (text.empty() || text.size() > 24) return false;
    size_t i = (text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    try {
        number = Json::parse(text);
    } catch (const std::exception&) {
        return false;
    }
    // Digits too large for 64 bits parse as a float, so "99999999999999999999" is refused here
    // rather than rounded.
    return number.is_number_integer();
}

}  // namespace Foundation
