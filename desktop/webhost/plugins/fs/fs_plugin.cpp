// "fs": file reads and writes for page script, within the configured file-system scope.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "common/call.hpp"
#include "common/user_scopes.hpp"
#include "core/os_error/os_error.hpp"
#include "webhost/app.hpp"
#include "webhost/plugins/plugins.hpp"
#include "webhost/resources.hpp"

namespace webhost::plugins {
namespace {

using pollux::os_error_text;
using Bytes = std::vector<std::uint8_t>;

// A file page script holds open by resource id; closing the resource closes the descriptor.
struct OpenFile {
  // Takes ownership of the descriptor. Copying is deleted because two copies would close the same
  // number twice, and the second close could hit an unrelated file opened in between.
  explicit OpenFile(int descriptor) : fd(descriptor) {}
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { ::close(fd); }
  int fd;
};

// A value that is not a boolean gives the fallback: {"append": 1} is read as if append were
// absent.
bool flag(const nlohmann::json& options, const char* key, bool fallback) {
  auto it = options.find(key);
  return it != options.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// The `options` member when present and an object, else an empty object.
nlohmann::json options_of(const pollux::core::CallArgs& args) {
  auto value = args.any_json("options");
  return value && value->is_object() ? *value : nlohmann::json::object();
}

// The shared gate for commands that take a path: they call it before open(), so a path outside the
// scope is refused without touching the file.
Result<std::string> scoped_path(const App& app, const pollux::core::CallArgs& args) {
  auto path = args.text("path");
  if (!path) return path;
  if (!fs_scope_of(app).allows(path.value())) return fail("forbidden path: " + path.value());
  return path;
}

// write() may accept fewer bytes than asked, so the loop continues from where it stopped. With 10
// bytes and a first result of 4, the next call starts at offset 4 with 6 left. An interrupted call
// is repeated; empty data succeeds without a write.
Result<void> write_all(int fd, const Bytes& data) {
  for (size_t done = 0; done < data.size();) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(os_error_text(errno));
    done += static_cast<size_t>(n);
  }
  return {};
}

Result<Bytes> read_file(const App& app, const pollux::core::CallArgs& args) {
  auto path = scoped_path(app, args);
  if (!path) return fail(path.error());
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the check below then
  // refuses it. It makes no difference to reads of regular files.
  int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(os_error_text(errno));
  Bytes out;
  struct stat info {};
  // Checks the opened descriptor, not the path, so the answer holds for the very file that is
  // read. Directories report EISDIR, and other special files such as devices and pipes report
  // EINVAL.
  if (::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(os_error_text(S_ISDIR(info.st_mode) ? EISDIR : EINVAL));
  }
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first because close() may overwrite errno.
      int error = errno;
      ::close(fd);
      return fail(os_error_text(error));
    }
    if (n == 0) break;
    out.insert(out.end(), buffer, buffer + n);
  }
  ::close(fd);
  return out;
}

Result<void> write_file(const App& app, const pollux::core::CallArgs& args) {
  auto path = scoped_path(app, args);
  if (!path) return fail(path.error());
  auto data = args.bytes("data");
  if (!data) return fail(data.error());
  auto options = options_of(args);
  // Replaces the old content unless `append` is set. Here `create` defaults to true, whereas
  // open_file creates nothing unless asked. The mode 0666 below is narrowed by the process umask.
  int flags = O_WRONLY | O_CLOEXEC | (flag(options, "append", false) ? O_APPEND : O_TRUNC);
  if (flag(options, "create", true)) flags |= O_CREAT;
  int fd = ::open(path->c_str(), flags, 0666);
  if (fd < 0) return fail(os_error_text(errno));
  auto written = write_all(fd, data.value());
  // Some file systems report a failed write only at close, so its result counts too. The
  // descriptor is closed on both outcomes, and an earlier write error takes precedence.
  int close_error = ::close(fd) == 0 ? 0 : errno;
  if (!written) return written;
  if (close_error) return fail(os_error_text(close_error));
  return {};
}

Result<std::uint64_t> open_file(App& app, const pollux::core::CallArgs& args) {
  auto path = scoped_path(app, args);
  if (!path) return fail(path.error());
  auto options = options_of(args);
  // `append` implies writing, and reading is the default only when not writing. So {} opens
  // read-only, {"write":true} write-only, and {"append":true,"read":true} for both with O_APPEND.
  bool append = flag(options, "append", false);
  bool write = flag(options, "write", false) || append;
  bool read = flag(options, "read", !write);
  int flags = O_CLOEXEC | (read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY);
  if (append) flags |= O_APPEND;
  if (flag(options, "truncate", false)) flags |= O_TRUNC;
  // `createNew` fails with EEXIST when the file is already there, and it overrides `create`.
  if (flag(options, "createNew", false)) flags |= O_CREAT | O_EXCL;
  else if (flag(options, "create", false)) flags |= O_CREAT;
  int fd = ::open(path->c_str(), flags, 0666);
  if (fd < 0) return fail(os_error_text(errno));
  return app.state<Resources>().add(std::make_shared<OpenFile>(fd));
}

// The scope is not checked again: OpenFile objects are added only by open_file, which checked the
// path.
Result<std::uint64_t> write_to(App& app, const pollux::core::CallArgs& args) {
  auto rid = rid_arg(args, "rid");
  if (!rid) return fail(rid.error());
  auto data = args.bytes("data");
  if (!data) return fail(data.error());
  // The shared_ptr keeps the descriptor open for the whole write, even if the page closes the id
  // meanwhile. An id of another kind, such as an image, gives null here.
  auto file = app.state<Resources>().get<OpenFile>(rid.value());
  if (!file) return fail("resource id " + std::to_string(rid.value()) + " is invalid");
  auto written = write_all(file->fd, data.value());
  if (!written) return fail(written.error());
  // write_all either writes everything or fails, so the count reported is the full size.
  return static_cast<std::uint64_t>(data->size());
}

class FsPlugin : public Plugin {
 public:
  std::string name() const override { return "fs"; }

  bool handle(App& app, const std::string& command, Invocation& call) override {
    auto args = args_of(call);
    if (command == "read_file") answer(*call.reply, read_file(app, args));
    else if (command == "write_file") answer(*call.reply, write_file(app, args));
    else if (command == "open") answer(*call.reply, open_file(app, args));
    else if (command == "write") answer(*call.reply, write_to(app, args));
    else return false;
    return true;
  }
};

}  // namespace

std::unique_ptr<Plugin> make_fs_plugin() { return std::make_unique<FsPlugin>(); }

}  // namespace webhost::plugins
