// The embedded web interface: the generated index over the blob that the assembler file embeds.
#include <array>
#include <cstddef>
#include <cstdint>

#include "config/app_config.hpp"

// C linkage keeps the name unmangled so that it matches the assembler's symbol. The array's size
// is unknown here, so kBlobSize has to supply it.
extern "C" const std::uint8_t pollux_config_assets_blob[];

namespace quillmar::config {
namespace {

// A page's run of hashes inside the shared list: first 3 and count 2 mean elements 3 and 4.
// Declared ahead of the include because the slices there use it.
struct PageHashSlice {
  std::string_view path;
  std::size_t first, count;
};

#include "assets_index.inc"

template <std::size_t N>
constexpr std::array<webhost::PageHashes, N> resolve_pages(const std::array<PageHashSlice, N>& slices) {
  std::array<webhost::PageHashes, N> pages{};
  for (std::size_t i = 0; i < N; ++i) {
    pages[i] = {slices[i].path, std::span(kPageHashList).subspan(slices[i].first, slices[i].count)};
  }
  return pages;
}

constexpr auto kPageHashes = resolve_pages(kPageHashSlices);

}  // namespace

webhost::AssetTable embedded_assets() {
  return {
      .blob = {pollux_config_assets_blob, kBlobSize},
      .entries = kEntries,
      .script_hashes = kScriptHashes,
      .page_hashes = kPageHashes,
  };
}

webhost::Icon default_window_icon() {
  // Four bytes per pixel make 4096; an icon of another size stops the build.
  static_assert(kIconRgba.size() == 32 * 32 * 4);
  return {.rgba = kIconRgba, .width = 32, .height = 32};
}

}  // namespace quillmar::config
