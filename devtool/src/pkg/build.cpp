/*
 * Turns an app folder into a package archive: buildPackage makes a temporary staging folder, fills
 * it as the runtime needs, adds app.json and streams the folder into the archive. For go, an npm
 * build runs first if a package.json is found, then the go build puts its binary into the staging
 * folder as server; the node and python runtimes copy a content folder instead. A failing step
 * returns its error at once, and the staging folder goes away on success and failure alike because
 * a unique_ptr owns it.
 */
#include "pkg/build.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "core/files.hpp"
#include "core/proc.hpp"
#include "core/text.hpp"

namespace qm::pkg {
namespace fs = std::filesystem;
namespace {

// A private folder in the temporary folder, removed with everything in it.
class StagingDir {
 public:
  static Result<std::unique_ptr<StagingDir>> create() {
    std::error_code ec;
    // Made absolute because buildGo runs the compiler in backend/, where a relative output path
    // would point somewhere else.
    fs::path base = fs::absolute(fs::temp_directory_path(ec), ec);
    if (ec) return fail("temporary folder: " + ec.message());
    // mkdtemp overwrites the six X in this buffer, so afterwards tmpl holds the name of the folder
    // it made.
    std::string tmpl = (base / "qm-pkg-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return fail(systemError("mkdtemp", tmpl));
    return std::unique_ptr<StagingDir>(new StagingDir(tmpl));
  }
  ~StagingDir() {
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind silently.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit StagingDir(fs::path p) : path_(std::move(p)) {}
  fs::path path_;
};

// Null means there is no target for the architecture, which goEnvironment answers by turning cgo
// off.
const char* goTriple(const std::string& arch) {
  if (arch == "amd64") return "x86_64-linux-gnu";
  if (arch == "arm64") return "aarch64-linux-gnu";
  return nullptr;
}

bool isNonGoRuntime(const std::string& r) {
  return r == "node" || r == "node20" || r == "python" || r == "python312";
}

}  // namespace

Result<bool> hasPackageJSON(const fs::path& dir) {
  const fs::path file = cleanJoin(dir, "package.json");
  struct stat st{};
  if (::stat(file.c_str(), &st) != 0) {
    // ENOTDIR arises when a parent such as frontend is itself a file; that counts as having no
    // package.json, while other errors, such as denied access, stop the build.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    return fail("检查 " + file.string() + ": " + std::strerror(errno));
  }
  if (S_ISDIR(st.st_mode)) return fail(file.string() + " 不是文件");
  return true;
}

Result<void> buildFrontend(std::ostream& out, const fs::path& appDir) {
  const fs::path backendApp = cleanJoin(appDir, "backend/app");
  const fs::path frontend = cleanJoin(appDir, "frontend");
  auto inBackend = hasPackageJSON(backendApp);
  if (!inBackend) return Error{inBackend.error()};
  auto inFrontend = hasPackageJSON(frontend);
  if (!inFrontend) return Error{inFrontend.error()};
  if (*inBackend && *inFrontend)
    return fail("frontend 布局歧义: 同时存在 backend/app/package.json 和 frontend/package.json");
  // An app without a frontend is valid: success is returned and npm is not started.
  if (!*inBackend && !*inFrontend) return {};
  out << "• 构建 frontend (npm run build)…\n" << std::flush;
  return runCmd("npm", {"run", "build"}, *inBackend ? backendApp : frontend);
}

std::vector<std::string> goEnvironment(const std::string& arch) {
  std::vector<std::string> env{"GOOS=linux", "GOARCH=" + arch};
  const auto zig = lookPath("zig");
  const char* triple = goTriple(arch);
  if (zig && triple) {
    std::string compiler = zig->string();
    // CC holds a command with arguments, so a path with a blank needs quotes to stay one word:
    // "/opt/my tools/zig" cc -target x86_64-linux-gnu.
    if (compiler.find(' ') != std::string::npos) compiler = "\"" + compiler + "\"";
    env.push_back("CGO_ENABLED=1");
    env.push_back("CC=" + compiler + " cc -target " + triple);
    env.push_back("CXX=" + compiler + " c++ -target " + triple);
  } else {
    env.push_back("CGO_ENABLED=0");
  }
  return env;
}

Result<void> buildGo(const fs::path& appDir, const std::string& arch, const fs::path& output) {
  const fs::path backend = cleanJoin(appDir, "backend");
  struct stat st{};
  if (::stat(backend.c_str(), &st) != 0) return fail("未找到 backend/ 目录(runtime=go 约定后端源在此)");
  return runCmd("go", {"build", "-buildvcs=false", "-trimpath", "-ldflags", "-s -w", "-o", output.string(), "."},
                backend, goEnvironment(arch));
}

std::string packageArch(const app::AppmgrSpec& spec, const std::string& arch) {
  return spec.runtime == "go" ? arch : "any";
}

Result<std::string> buildPackage(std::ostream& out, const fs::path& appDir, const std::string& arch,
                                 const app::AppmgrSpec& spec, const fs::path& archive) {
  auto staging = StagingDir::create();
  if (!staging) return Error{staging.error()};
  const fs::path& stage = (*staging)->path();
  if (spec.runtime == "go") {
    if (auto r = buildFrontend(out, appDir); !r) return fail("frontend build: " + r.error());
    out << "• 交叉编译 backend (linux/" << arch << ")…\n" << std::flush;
    if (auto r = buildGo(appDir, arch, stage / "server"); !r) return fail("go build: " + r.error());
  } else if (isNonGoRuntime(spec.runtime)) {
    auto content = resolveContentDir(appDir, spec);
    if (!content) return Error{content.error()};
    if (content->isAppDir) {
      out << "• 拷贝源码 (runtime=" << spec.runtime << ";依赖如 node_modules 请先自行 vendored)…\n";
    } else {
      out << "• 打包构建产物 " << content->path.filename().string() << "/ (runtime=" << spec.runtime << ")…\n";
    }
    if (auto r = stageSource(content->path, stage, spec.slug); !r) return Error{r.error()};
  } else {
    return fail("不支持的 runtime: " + quote(spec.runtime) + "(支持 go / node20 / python312)");
  }
  // The same value goes into app.json and back to the caller: for amd64, a go package says amd64
  // and a python package says any. checkPrebuiltPackage later compares against this rule.
  const std::string built = packageArch(spec, arch);
  if (auto r = app::writePkgSpec(appDir, built, stage / "app.json"); !r) return Error{r.error()};
  if (auto r = writeTarGz(stage, archive); !r) return Error{r.error()};
  return built;
}

}  // namespace qm::pkg
