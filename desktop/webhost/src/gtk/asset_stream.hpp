#pragma once
#include <gio/gio.h>

#include <cstdint>
#include <span>

namespace webhost::gtk {

// An input stream that expands a Brotli stream as it is read. `stream` must outlive it (the
// asset table lives for the whole run).
GInputStream* brotli_input_stream(std::span<const std::uint8_t> stream);

}  // namespace webhost::gtk
