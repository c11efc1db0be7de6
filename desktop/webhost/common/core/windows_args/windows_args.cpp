/*
 * Quotes one argument for a Windows command line, holding back each run of backslashes until what
 * follows shows whether it must be doubled.
 */
#include "core/windows_args/windows_args.hpp"

namespace pollux {

std::string windows_quoted(std::string_view argument, std::string_view enclose_when) {
  const bool enclose = argument.empty() || argument.find_first_of(enclose_when) != std::string_view::npos;
  std::string out = enclose ? "\"" : "";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two for itself, one for the quote. Before other
    // characters a run is copied unchanged.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // An undoubled run here would escape the closing quote.
  out.append(enclose ? backslashes * 2 : backslashes, '\\');
  if (enclose) out += '"';
  return out;
}

}  // namespace pollux
