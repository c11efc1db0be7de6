/*
 * Passes a cleaned name to the dialog callback and writes the bytes to the path it returns,
 * keeping cancellation apart from failure.
 */
#include "host/user_files/save_as.hpp"

#include "core/os_error/os_error.hpp"
#include "host/user_files/file_io.hpp"
#include "host/user_files/save_name.hpp"

namespace pollux::user_files {

webhost::Result<std::optional<std::string>> save_as(std::string_view name, std::span<const std::uint8_t> data,
                                                    const AskSavePath& ask) {
  auto chosen = ask(save_file_name(name));
  // Cancelling is a success holding no path, so callers must check the inner optional too.
  if (!chosen) return std::optional<std::string>{};
  // The dialog asked before replacing an existing file.
  auto written = write_whole_file(*chosen, data);
  if (!written) return webhost::fail(written.error());
  return std::optional<std::string>{lossy_utf8(*chosen)};
}

}  // namespace pollux::user_files
