#pragma once
// `save_as`: the user picks the place in a save dialog, then the bytes are written there.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "webhost/result.hpp"

namespace pollux::user_files {

// Shows the save dialog with a suggested file name and waits for it: the chosen path, or
// none when the user cancelled.
using AskSavePath = std::function<std::optional<std::string>(const std::string& suggested_name)>;

// Answers the written path, or none when cancelled (nothing is written then).
webhost::Result<std::optional<std::string>> save_as(std::string_view name, std::span<const std::uint8_t> data,
                                                    const AskSavePath& ask);

}  // namespace pollux::user_files
