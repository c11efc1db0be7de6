/*
 * Checks UTF-8 only after decoding, since escapes such as %FF turn plain ASCII into invalid bytes.
 */
#include "core/percent_decode.hpp"

#include "core/url/percent.hpp"
#include "core/utf8/utf8.hpp"

namespace webhost::core {

std::optional<std::string> percent_decode_utf8(std::string_view text) {
  std::string out = pollux::url::detail::percent_decode(text);
  if (!pollux::is_valid_utf8(out)) return std::nullopt;
  return out;
}

}  // namespace webhost::core
