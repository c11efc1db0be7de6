/*
 * Looks up and removes headers in a plain list by name, ignoring ASCII case.
 */
#include <algorithm>
#include <cctype>

#include "net/http.hpp"

namespace qm::net {
namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char may hold.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

bool hasHeader(const Headers& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

void dropHeader(Headers& headers, std::string_view name) {
  // Removes every match, so a repeated header leaves no copy behind.
  std::erase_if(headers, [&](const auto& h) { return sameName(h.first, name); });
}

}  // namespace qm::net
