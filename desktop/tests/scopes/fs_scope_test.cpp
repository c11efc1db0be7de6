/*
 * Checks which file paths a scope admits, first the glob matcher on plain text and then the whole
 * scope on a real folder tree with links. The tree has a home, a download folder elsewhere and an
 * outside folder, joined by links that stay in or lead out. Patterns name folders by variables,
 * which are worked out from the home path and its settings file. A path must be judged by where it
 * really leads, not by how it is spelled.
 */
#include <gtest/gtest.h>

#include "core/scopes/fs_scope.hpp"
#include "core/scopes/path_glob.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using pollux::scopes::FsScope;
using pollux::scopes::path_glob_match;

TEST(PathGlob, Stars) {
  EXPECT_TRUE(path_glob_match("/h/**", "/h"));
  EXPECT_TRUE(path_glob_match("/h/**", "/h/a/b"));
  EXPECT_FALSE(path_glob_match("/h/**", "/hx"));
  EXPECT_FALSE(path_glob_match("/h/**", "/h2/a"));
  EXPECT_TRUE(path_glob_match("/h/*.txt", "/h/a.txt"));
  EXPECT_FALSE(path_glob_match("/h/*.txt", "/h/a/b.txt"));
  EXPECT_TRUE(path_glob_match("/h/**/*.txt", "/h/a/b.txt"));
  EXPECT_TRUE(path_glob_match("/h/?", "/h/a"));
  EXPECT_FALSE(path_glob_match("/h?a", "/h/a"));
}

// root and outside are declared first because the paths below are built from root, and the
// constructor needs these folders to exist.
struct Home {
  TempFolder root;
  TempFolder outside;
  fs::path home = root.path() / "home";
  fs::path downloads = root.path() / "elsewhere" / "dl";
  Home() {
    fs::create_directories(home / "docs");
    fs::create_directories(downloads);
    root.write("home/.config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"" + downloads.string() + "\"\n");
    outside.write("secret", "s");
    fs::create_symlink(outside.path(), home / "out");                    // folder link leaving home
    fs::create_symlink(outside.path() / "new-file", home / "dangling");  // dangling, outside
    fs::create_symlink(home / "docs", home / "in");                      // link staying inside
    fs::create_symlink(home / "out/..", home / "up");                    // '..' after a link
  }
  FsScope scope() const {
    auto vars = pollux::scopes::user_folder_variables(pollux::UserEnv{home.string(), "", ""});
    return FsScope({"$HOME/**", "$DOWNLOAD/**", "$DESKTOP/**", "$DOCUMENT/**", "$PICTURE/**"}, {}, vars);
  }
};

TEST(FsScope, Table) {
  Home h;
  FsScope scope = h.scope();
  struct Case {
    fs::path path;
    bool allowed;
  };
  // Files need not exist to be allowed, but ".." has to be followed: "missing/../../x" drops
  // "missing", then leaves home. "up/x" goes through "out" into the outside folder before taking
  // "..", so it ends in that folder's parent, although as plain text "out/.." would seem to be
  // home. The dangling link is refused because creating its target would write outside.
  const Case cases[] = {
      {h.home, true},
      {h.home / "docs/a.txt", true},
      {h.home / "not-yet/b.txt", true},
      {h.home / "./docs/../x", true},
      {h.downloads / "file.bin", true},
      {h.home / "in/x", true},
      {h.home / "../home2/x", false},
      {h.home / ".." / ".." / "etc/passwd", false},
      {h.home / "missing/../../x", false},
      {h.home / "out/secret", false},
      {h.home / "dangling", false},
      {h.home / "up/x", false},
      {"/etc/passwd", false},
      {"relative/path", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(scope.allows(c.path), c.allowed) << c.path;
}

TEST(FsScope, DenyWinsAndUnknownVariablesMatchNothing) {
  Home h;
  auto vars = pollux::scopes::user_folder_variables(pollux::UserEnv{h.home.string(), "", ""});
  FsScope scope({"$HOME/**", "$NOPE/**"}, {"$HOME/docs/**"}, vars);
  EXPECT_FALSE(scope.allows(h.home / "docs/a"));
  // "in" links to docs, so the deny pattern must catch the file under this spelling too.
  EXPECT_FALSE(scope.allows(h.home / "in/a"));
  EXPECT_TRUE(scope.allows(h.home / "x"));
  // With no variables given, even $HOME stays unknown, and the pattern must admit nothing rather
  // than everything.
  FsScope nothing({"$HOME/**"}, {}, {});
  EXPECT_FALSE(nothing.allows(h.home / "x"));
}

// When home is itself reached through a link, both the linked and the real spelling of a file must
// be admitted.
TEST(FsScope, HomeBehindALink) {
  Home h;
  fs::path linked_home = h.root.path() / "linked-home";
  fs::create_symlink(h.home, linked_home);
  auto vars = pollux::scopes::user_folder_variables(pollux::UserEnv{linked_home.string(), "", ""});
  FsScope scope({"$HOME/**"}, {}, vars);
  EXPECT_TRUE(scope.allows(linked_home / "a"));
  EXPECT_TRUE(scope.allows(h.home / "a"));
}

}  // namespace
