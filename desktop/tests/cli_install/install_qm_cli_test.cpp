/*
 * Installs a bundled qm into a temporary home and checks the copied file, the reported folder, the
 * hint and the line added to .profile. Each test builds a fixture, places the bundled program if
 * it needs one, and calls the installer with a context made from the fixture. The installer takes
 * home, data folder and PATH from that context, so tests vary these values without touching the
 * real environment. A failed copy is an error, while a failed profile edit still counts as an
 * install and changes only the flag and the hint.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "host/cli_install/install_qm_cli.hpp"
#include "host/cli_install/profile_line.hpp"
#include "temp_folder.hpp"

namespace {

using namespace pollux::cli_install;

// root must stay the first member: the two paths after it are built from it, and members are
// initialised in order of declaration.
struct Fixture {
  TempFolder root;
  std::filesystem::path program_dir = root.path() / "app";
  std::filesystem::path home = root.path() / "home";
  // Built afresh on each call, so a change to home counts if made before it. The PATH given here
  // lacks the install folder, which sends the installer on to .profile unless a test replaces it.
  InstallContext context() const {
    return {program_dir, pollux::UserEnv{home.string(), "", ""}, "/usr/bin:/bin"};
  }
  // The folder expected when no data folder is set in the environment.
  std::filesystem::path dir() const { return home / ".local/share/Quillmar/bin"; }
  void bundle_qm(const std::string& content) const {
    root.write("app/resources/qm", content);
  }
};

TEST(InstallQmCli, FirstAndSecondCall) {
  Fixture f;
  f.bundle_qm("#!/bin/sh\necho qm\n");
  auto first = install_qm_cli(f.context());
  ASSERT_TRUE(first.ok()) << first.error();
  EXPECT_EQ(first->path, (f.dir() / "qm").string());
  EXPECT_EQ(first->dir, f.dir().string());
  EXPECT_TRUE(first->on_path);
  EXPECT_EQ(first->hint, "已把安装目录加入 PATH —— 请【重开终端】后直接输入 qm。");
  EXPECT_EQ(read_text(f.dir() / "qm"), "#!/bin/sh\necho qm\n");
  struct stat info {};
  ASSERT_EQ(::stat((f.dir() / "qm").c_str(), &info), 0);
  // The installed copy must be executable, whatever mode the bundled file was written with.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  std::string profile = read_text(f.home / ".profile");
  EXPECT_EQ(profile, profile_path_line(f.dir().string()).value() + "\n");

  // A second install with other content shows that the program is replaced while .profile keeps
  // its single line.
  f.bundle_qm("new build");
  auto second = install_qm_cli(f.context());
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second->on_path);
  EXPECT_EQ(second->hint, first->hint);
  EXPECT_EQ(read_text(f.home / ".profile"), profile);
  EXPECT_EQ(read_text(f.dir() / "qm"), "new build");
}

TEST(InstallQmCli, AlreadyOnPath) {
  Fixture f;
  f.bundle_qm("x");
  auto context = f.context();
  // The trailing slash checks that the entry is matched as a folder and not as plain text.
  context.path_env = "/usr/bin:" + f.dir().string() + "/";
  auto result = install_qm_cli(context);
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->on_path);
  EXPECT_EQ(result->hint, "终端里直接输入 qm 即可。");
  // With the folder already on PATH there is no reason to touch the profile, so it is not even
  // created.
  EXPECT_FALSE(std::filesystem::exists(f.home / ".profile"));
}

TEST(InstallQmCli, XdgDataHomeWins) {
  Fixture f;
  f.bundle_qm("x");
  auto context = f.context();
  // A data folder set in the environment takes the place of home/.local/share.
  context.env.data_home = (f.root.path() / "data").string();
  auto result = install_qm_cli(context);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result->dir, (f.root.path() / "data/Quillmar/bin").string());
}

TEST(InstallQmCli, MissingQmCreatesNothing) {
  Fixture f;
  auto result = install_qm_cli(f.context());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "安装包内未找到 qm: " + (f.program_dir / "resources/qm").string());
  // The source is looked for before any target folder is made, so a failed install leaves no
  // trace.
  EXPECT_FALSE(std::filesystem::exists(f.home));
}

TEST(InstallQmCli, BlockedTargetFolder) {
  Fixture f;
  f.bundle_qm("x");
  // A plain file in the middle of the target path makes it impossible to create the folders below
  // it.
  f.root.write("home/.local/share/Quillmar", "a file where the folder goes");
  auto result = install_qm_cli(f.context());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "无法创建目录 " + f.dir().string());
}

TEST(InstallQmCli, ProfileFailureGivesTheManualHint) {
  Fixture f;
  f.bundle_qm("x");
  std::filesystem::create_directories(f.home / ".profile");  // a folder: cannot append
  auto result = install_qm_cli(f.context());
  ASSERT_TRUE(result.ok());
  EXPECT_FALSE(result->on_path);
  EXPECT_EQ(result->hint, "请手动把 " + f.dir().string() + " 加入 PATH。");
}

TEST(InstallQmCli, FolderWithAQuote) {
  Fixture f;
  // Must be set before context() is called, since that copies home.
  f.home = f.root.path() / "o'brien";
  f.bundle_qm("x");
  auto result = install_qm_cli(f.context());
  ASSERT_TRUE(result.ok());
  EXPECT_TRUE(result->on_path);
  // Inside single quotes, a quote is written as '\'': close, escaped quote, reopen.
  EXPECT_NE(read_text(f.home / ".profile").find("'" + f.root.path().string() + "/o'\\''brien/.local/share/Quillmar/bin'"),
            std::string::npos);
}

TEST(InstallQmCli, RunningTargetCannotBeReplaced) {
  Fixture f;
  std::filesystem::create_directories(f.program_dir / "resources");
  // The bundle has to be a real program here, because the installed copy is started below.
  std::filesystem::copy_file("/bin/sleep", f.program_dir / "resources/qm");
  ASSERT_TRUE(install_qm_cli(f.context()).ok());
  std::string target = (f.dir() / "qm").string();
  // argv takes pointers to non-const char, hence data() and the cast. The child sleeps for 30 s,
  // long enough to be running during the second install.
  char* argv[] = {target.data(), const_cast<char*>("30"), nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, target.c_str(), nullptr, nullptr, argv, environ), 0);
  auto result = install_qm_cli(f.context());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The checks come after the child is killed and reaped, since an ASSERT returns at once and
  // would leave it running.
  ASSERT_FALSE(result.ok());
  // Error 26 is ETXTBSY: Linux refuses to open a running program's file for writing.
  EXPECT_EQ(result.error(), "写入 " + target + " 失败: Text file busy (os error 26)");
}

}  // namespace
