#pragma once
// `import_ics`: calendar data decoded into a file of the temp folder and opened with the
// default program.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::calendar {

// Opens a file with the program the system associates with it.
using OpenPath = std::function<webhost::Result<void>(const std::string& path)>;

struct ImportIcsDeps {
  std::filesystem::path temp_dir;
  OpenPath open_path;
  std::ostream& diagnostics;  // standard error in the application
};

// Creates or replaces `path` with `data`, never through a link and never in a file that
// another user owns (shared temp folders); the file is left readable by its owner only.
webhost::Result<void> write_private_file(const std::filesystem::path& path, std::string_view data);

webhost::Result<std::string> import_ics(std::string_view data_b64, std::string_view filename,
                                        const ImportIcsDeps& deps);

}  // namespace pollux::calendar
