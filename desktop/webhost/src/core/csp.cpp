/*
 * Splits a policy at its semicolons into trimmed directives, then inspects or extends the one
 * named `script-src`. Extending joins the directives again with "; ", so empty ones and stray
 * outer blanks vanish.
 */
#include "core/csp.hpp"

#include <vector>

namespace webhost::core {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string_view directive_name(std::string_view directive) {
  return directive.substr(0, directive.find(' '));
}

// Compares whole space-separated words, case included, so 'self' is not found inside a longer
// source.
bool has_source(std::string_view directive, std::string_view source) {
  size_t pos = 0;
  while (pos < directive.size()) {
    size_t end = directive.find(' ', pos);
    if (end == std::string_view::npos) end = directive.size();
    if (directive.substr(pos, end - pos) == source) return true;
    pos = end + 1;
  }
  return false;
}

std::vector<std::string> split_directives(std::string_view policy) {
  std::vector<std::string> directives;
  size_t pos = 0;
  // `<=` lets an empty policy or a final ';' give one last empty piece, which is dropped; `pos`
  // then passes the end and stops the loop.
  while (pos <= policy.size()) {
    size_t end = policy.find(';', pos);
    if (end == std::string_view::npos) end = policy.size();
    auto d = trim(policy.substr(pos, end - pos));
    if (!d.empty()) directives.emplace_back(d);
    pos = end + 1;
  }
  return directives;
}

}  // namespace

bool allows_inline_scripts(std::string_view policy) {
  for (const auto& d : split_directives(policy)) {
    if (directive_name(d) == "script-src") return has_source(d, "'unsafe-inline'");
  }
  return false;
}

std::string policy_with_script_hashes(std::string_view policy,
                                      std::span<const std::string_view> hashes) {
  if (hashes.empty()) return std::string(policy);
  std::vector<std::string> directives = split_directives(policy);
  std::string* script = nullptr;
  for (auto& d : directives) {
    if (directive_name(d) == "script-src") script = &d;
  }
  // The pointer is taken from emplace_back itself, since growing the vector would invalidate an
  // earlier one; nothing is appended to the vector after this.
  if (!script) script = &directives.emplace_back("script-src");
  if (!has_source(*script, "'self'")) *script += " 'self'";
  for (auto h : hashes) {
    *script += ' ';
    *script += h;
  }
  // For example, "img-src *;" with the hash 'sha256-x' becomes "img-src *; script-src 'self'
  // 'sha256-x'".
  std::string out;
  for (size_t i = 0; i < directives.size(); ++i) {
    if (i) out += "; ";
    out += directives[i];
  }
  return out;
}

}  // namespace webhost::core
