#pragma once
// Headers shared by every kind of request: the ones a request adds for itself, in order.
#include <string>
#include <utility>
#include <vector>

class BaseRequest {
public:
    virtual ~BaseRequest() = default;

    // Adds one header; a later value of the same name replaces the earlier one.
    void AppendHeader(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& AppendedHeaders() const { return appendedHeaders_; }

private:
    std::vector<std::pair<std::string, std::string>> appendedHeaders_;
};
