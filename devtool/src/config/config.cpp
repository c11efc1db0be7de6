/*
 * Keeps the login record as a small JSON file under the user's home folder. Loading goes from path
 * to bytes to decode, and a failure on the way yields an empty record, so callers cannot tell a
 * missing file from an unreadable one. Saving encodes the record into a temporary file that then
 * takes the place of the old one. The client id rests on both: it is loaded, and made and saved
 * when absent.
 */
#include "config/config.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/files.hpp"
#include "core/json.hpp"
#include "core/text.hpp"

namespace qm::config {
namespace fs = std::filesystem;

std::string encode(const Config& c) {
  json::Value v = json::Value::object();
  v.set("device", json::Value::string(c.device));
  v.set("token", json::Value::string(c.token));
  // Left out when empty; decode reads an absent key as empty, so the round trip still holds.
  if (!c.mcToken.empty()) v.set("mc_token", json::Value::string(c.mcToken));
  v.set("user", json::Value::string(c.user));
  if (!c.clientId.empty()) v.set("client_id", json::Value::string(c.clientId));
  return json::write(v, {.sortKeys = false, .indent = 2});
}

Config decode(std::string_view bytes) {
  Config c;
  auto v = json::parse(bytes);
  if (!v || !v->isObject()) return c;
  auto read = [&](const char* key, std::string& into) {
    // A wrong-typed field comes back as an error, which skips the assignment and leaves the
    // default.
    if (auto s = json::stringField(*v, key)) into = *s;
  };
  read("device", c.device);
  read("token", c.token);
  read("mc_token", c.mcToken);
  read("user", c.user);
  read("client_id", c.clientId);
  return c;
}

Result<fs::path> userHome() {
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home);
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may return -1 for "no fixed limit", hence the fallback size.
  std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir && *found->pw_dir)
    return fs::path(found->pw_dir);
  return fail("无法确定用户主目录");
}

Result<fs::path> Store::path() const {
  auto home = home_();
  if (!home) return Error{home.error()};
  return *home / ".quillmar" / "config.json";
}

Config Store::load() const {
  auto p = path();
  if (!p) return {};
  std::ifstream in(*p, std::ios::binary);
  if (!in) return {};
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return decode(bytes.str());
}

namespace {

// Reads errno through systemError, so call it straight after the failing call.
Error sysError(const std::string& what, const fs::path& p) { return fail(systemError(what, p)); }

}  // namespace

Result<void> Store::save(const Config& c) const {
  auto p = path();
  if (!p) return Error{p.error()};
  const fs::path dir = p->parent_path();
  if (auto r = makeDirs(dir, 0700); !r) return r;

  // rename cannot cross file systems, so the temporary file has to live beside its target.
  std::string tmpl = (dir / ".config.json.XXXXXX").string();
  const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
  if (fd < 0) return sysError("create", dir);
  const fs::path tmp = tmpl;
  // The caller builds the Error first, so close and unlink cannot disturb the errno it reports.
  auto abandon = [&](Error e) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return e;
  };
  // Owner-only, also when it replaces a looser file: it holds the token.
  if (::fchmod(fd, 0600) != 0) return abandon(sysError("chmod", tmp));
  if (auto r = writeAll(fd, encode(c), tmp); !r) return abandon(Error{r.error()});
  // Without this sync, a crash after the rename could leave the final name on incomplete data.
  if (::fsync(fd) != 0) return abandon(sysError("fsync", tmp));
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return sysError("close", tmp);
  }
  if (::rename(tmp.c_str(), p->c_str()) != 0) {
    Error e = sysError("rename", *p);
    ::unlink(tmp.c_str());
    return e;
  }
  // Syncing the folder makes the rename itself durable; this is best effort, and failure does not
  // fail the save.
  if (int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

std::string Store::clientId() const {
  Config c = load();
  if (!c.clientId.empty()) return c.clientId;
  unsigned char bytes[16];
  size_t got = 0;
  // getrandom may be interrupted or deliver fewer bytes than asked, so the loop fills the rest.
  while (got < sizeof bytes) {
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return "";
    got += static_cast<size_t>(n);
  }
  c.clientId = "qm-cli-" + lowerHex(bytes, sizeof bytes);
  (void)save(c);  // the id still serves this run when it cannot be kept
  return c.clientId;
}

}  // namespace qm::config
