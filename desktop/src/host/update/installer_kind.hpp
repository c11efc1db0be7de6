#pragma once
// What a verified download is, told from its first bytes.
#include <cstdint>
#include <span>

namespace pollux::update {

enum class InstallerKind {
  Zip,      // an archive holding a Windows installer
  Nsis,     // a Windows installer program ("MZ")
  Msi,      // a Windows installer package (compound file)
  Elf,      // a Linux program: replaces the running one
  DebPackage,
  Unknown,
};

// The tests run in this order: zip, NSIS, MSI, ELF, Debian package.
InstallerKind installer_kind(std::span<const std::uint8_t> data);

}  // namespace pollux::update
