/*
 * Classifies a file by comparing its leading bytes with known signatures. The prefixes of
 * different kinds already differ in their first byte, so at most one kind can match.
 */
#include "host/update/installer_kind.hpp"

#include <algorithm>
#include <initializer_list>

namespace pollux::update {
namespace {

// The size check comes first, so empty or short data simply does not match and ends as Unknown.
bool starts_with(std::span<const std::uint8_t> data, std::initializer_list<std::uint8_t> prefix) {
  return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

}  // namespace

InstallerKind installer_kind(std::span<const std::uint8_t> data) {
  if (starts_with(data, {'P', 'K', 0x03, 0x04}) || starts_with(data, {'P', 'K', 0x05, 0x06}) ||
      starts_with(data, {'P', 'K', 0x07, 0x08}) || starts_with(data, {'P', 'K', '0', '0', 'P', 'K', 0x03, 0x04}))
    return InstallerKind::Zip;
  if (starts_with(data, {'M', 'Z'})) return InstallerKind::Nsis;
  if (starts_with(data, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})) return InstallerKind::Msi;
  if (starts_with(data, {0x7F, 'E', 'L', 'F'})) return InstallerKind::Elf;
  // An ar archive whose first member name begins with "debian-"; other ar archives stay Unknown.
  if (starts_with(data, {'!', '<', 'a', 'r', 'c', 'h', '>', '\n', 'd', 'e', 'b', 'i', 'a', 'n', '-'}))
    return InstallerKind::DebPackage;
  return InstallerKind::Unknown;
}

}  // namespace pollux::update
