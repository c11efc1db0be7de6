#include "host/update/windows_installer.hpp"

#include <gtest/gtest.h>

#include "host/update/installer_kind.hpp"

namespace pollux::update {
namespace {

TEST(QuoteWindowsArgument, FollowsTheCommandLineRule) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"two words", "\"two words\""},
      {"tab\there", "\"tab\there\""},
      {"/flag", "\"/flag\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\"b", "a\\\"b"},
      {"back\\\"quote", "back\\\\\\\"quote"},
      {"C:\\dir\\", "C:\\dir\\"},
      {"C:\\my dir\\", "\"C:\\my dir\\\\\""},
      {"a\\\\b", "a\\\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(quote_windows_argument(c.in), c.out) << c.in;
}

TEST(EscapeMsiArgument, WrapsForAPropertyValue) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", "\"\"\"\""},
      {"plain", "plain"},
      {"two words", "\"\"two words\"\""},
      {"a\"b", "\"\"a\"\"\"\"b\"\""},
      {"-name=two words", "-name=\"\"two words\"\""},
      {"-name=a=b c", "-name=\"\"a=b c\"\""},
      {"name=two words", "\"\"name=two words\"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(escape_msi_argument(c.in), c.out) << c.in;
}

TEST(NsisCommand, ModeArgumentsThenUpdateFlagsThenApplicationArguments) {
  const struct {
    InstallMode mode;
    std::vector<std::string> app_args, extra;
    std::string expected;
  } cases[] = {
      {InstallMode::Passive, {}, {}, "/P /R /UPDATE /ARGS"},
      {InstallMode::Quiet, {}, {}, "/S /R /UPDATE /ARGS"},
      {InstallMode::BasicUi, {}, {}, "/UPDATE /ARGS"},
      {InstallMode::Passive, {"--tray", "a b", "/x"}, {"/D=C:\\x"}, "/P /R /UPDATE /ARGS --tray \"a b\" \"/x\" /D=C:\\x"},
  };
  for (const auto& c : cases) {
    const auto cmd = nsis_command("C:\\t\\Quillmar-2.3.0-installer.exe", c.mode, c.app_args, c.extra);
    EXPECT_EQ(cmd.program, "C:\\t\\Quillmar-2.3.0-installer.exe");
    EXPECT_EQ(cmd.arguments, c.expected);
  }
}

TEST(MsiCommand, RunsMsiexecWithThePackageAndLaunchArguments) {
  const auto plain = msi_command("C:\\t\\Quillmar-2.3.0-installer.msi", InstallMode::Passive, {}, {}, "C:\\Windows");
  EXPECT_EQ(plain.program, "C:\\Windows\\System32\\msiexec.exe");
  EXPECT_EQ(plain.arguments,
            "/i C:\\t\\Quillmar-2.3.0-installer.msi /passive /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");

  const auto full = msi_command("C:\\Users\\A B\\p.msi", InstallMode::Quiet, {"--tray", "x y", ""}, {"/l*v log"},
                                std::nullopt);
  EXPECT_EQ(full.program, "msiexec.exe");
  EXPECT_EQ(full.arguments,
            "/i \"C:\\Users\\A B\\p.msi\" /quiet /promptrestart /l*v log AUTOLAUNCHAPP=True "
            "LAUNCHAPPARGS=\"--tray \"\"x y\"\" \"\"\"\"\"");
  EXPECT_EQ(msi_command("p.msi", InstallMode::BasicUi, {}, {}, std::nullopt).arguments,
            "/i p.msi /qb+ /promptrestart AUTOLAUNCHAPP=True LAUNCHAPPARGS=\"\"");
}

TEST(InstallerKind, ToldFromTheFirstBytes) {
  const auto kind = [](std::string s) { return installer_kind(std::vector<std::uint8_t>(s.begin(), s.end())); };
  EXPECT_EQ(kind(std::string("PK\x03\x04rest", 8)), InstallerKind::Zip);
  EXPECT_EQ(kind(std::string("PK\x05\x06", 4)), InstallerKind::Zip);
  EXPECT_EQ(kind(std::string("PK\x07\x08", 4)), InstallerKind::Zip);
  EXPECT_EQ(kind(std::string("PK00PK\x03\x04", 8)), InstallerKind::Zip);
  EXPECT_EQ(kind("MZ\x90"), InstallerKind::Nsis);
  EXPECT_EQ(kind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1..."), InstallerKind::Msi);
  EXPECT_EQ(kind("\x7f" "ELF\x02\x01"), InstallerKind::Elf);
  EXPECT_EQ(kind("!<arch>\ndebian-binary   "), InstallerKind::DebPackage);
  EXPECT_EQ(kind("!<arch>\nother"), InstallerKind::Unknown);
  EXPECT_EQ(kind("PK"), InstallerKind::Unknown);
  EXPECT_EQ(kind("M"), InstallerKind::Unknown);
  EXPECT_EQ(kind(""), InstallerKind::Unknown);
  EXPECT_EQ(kind("#!/bin/sh"), InstallerKind::Unknown);
}

}  // namespace
}  // namespace pollux::update
