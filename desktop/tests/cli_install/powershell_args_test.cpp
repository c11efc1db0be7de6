/*
 * Checks the PowerShell launch that adds a folder to the user's PATH, and the quoting that turns a
 * launch into one Windows command line. The folder goes in an environment variable beside a
 * constant script.
 */
#include <gtest/gtest.h>

#include "host/cli_install/powershell_args.hpp"

namespace {

using namespace pollux::cli_install;

class PowershellArgs : public testing::TestWithParam<const char*> {};

TEST_P(PowershellArgs, FolderTravelsAsDataOnly) {
  std::string folder = GetParam();
  ProcessLaunch launch = powershell_add_to_user_path(folder);
  EXPECT_EQ(launch.program, "powershell");
  ASSERT_EQ(launch.args.size(), 3u);
  EXPECT_EQ(launch.args[0], "-NoProfile");
  EXPECT_EQ(launch.args[1], "-Command");
  // The script is the same text for every folder: nothing of the folder is spliced in.
  EXPECT_EQ(launch.args[2], powershell_add_to_user_path("C:\\plain").args[2]);
  EXPECT_NE(launch.args[2].find("$env:QM_INSTALL_DIR"), std::string::npos);
  // -like would read characters such as [, * and ? in a folder name as wildcards.
  EXPECT_EQ(launch.args[2].find("-like"), std::string::npos);
  ASSERT_EQ(launch.extra_env.size(), 1u);
  EXPECT_EQ(launch.extra_env[0].first, "QM_INSTALL_DIR");
  EXPECT_EQ(launch.extra_env[0].second, folder);
}

// PowerShell also accepts the curly quotes U+2018, U+2019 and U+201B as single quotes, so they are
// tried along with the plain one.
INSTANTIATE_TEST_SUITE_P(Table, PowershellArgs,
                         testing::Values("C:\\Users\\O'Brien\\AppData\\Local\\Quillmar\\bin",
                                         "C:\\Users\\O\u2019Brien\\x", "C:\\Users\\a\u2018;calc;\u201b\\b",
                                         "C:\\Users\\[ab]*?\\bin", "C:\\Users\\$(calc)\\bin"));

TEST(WindowsCommandLine, QuotesEachArgument) {
  ProcessLaunch launch{"powershell", {"-NoProfile", "a b", "say \"hi\"", "c:\\dir\\", "x\\\\\"y", ""}, {}};
  EXPECT_EQ(windows_command_line(launch),
            "powershell -NoProfile \"a b\" \"say \\\"hi\\\"\" c:\\dir\\ \"x\\\\\\\\\\\"y\" \"\"");
}

}  // namespace
