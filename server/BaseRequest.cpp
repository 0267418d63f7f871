/*
 * Keeps a request's own headers as an ordered list in which each name occurs once, whatever its
 * case.
 */
#include "server/BaseRequest.h"

#include <algorithm>
#include <cctype>

namespace {
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
}  // namespace

void BaseRequest::AppendHeader(const std::string& name, const std::string& value) {
    for (auto& h : appendedHeaders_) {
        // The first spelling and position stay: "Accept" followed by "accept" leaves "Accept" with
        // the new value.
        if (SameName(h.first, name)) {
            h.second = value;
            return;
        }
    }
    appendedHeaders_.emplace_back(name, value);
}
