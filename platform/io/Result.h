#pragma once
// A value or the reason there is none. Decoders of outside input return this instead of
// throwing, so bad bytes from a file or a peer become a logged, dropped message.
#include <optional>
#include <string>
#include <utility>

namespace Platform {

template <class T>
class Result {
public:
    static Result Success(T value) {
        Result r;
        r.value_ = std::move(value);
        return r;
    }
    static Result Failure(std::string error) {
        Result r;
        r.error_ = std::move(error);
        return r;
    }

    bool IsOk() const { return value_.has_value(); }
    explicit operator bool() const { return IsOk(); }

    // Only on success (checked by IsOk); on failure it holds no value.
    const T& Value() const& { return *value_; }
    T& Value() & { return *value_; }
    T&& Value() && { return std::move(*value_); }
    T ValueOr(T fallback) const& { return value_ ? *value_ : std::move(fallback); }

    const std::string& Error() const { return error_; }

private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

}  // namespace Platform
