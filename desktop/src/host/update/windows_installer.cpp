/*
 * Turns an installer path, an install mode and two argument lists into a program plus one argument
 * text, without starting anything. For both installer kinds the mode picks the leading switches,
 * the application arguments are quoted one by one, and everything is joined with spaces at the
 * end. The extra installer arguments go in unquoted, so a caller must pass them ready for the
 * command line. The MSI path needs its own escaping because its application arguments travel
 * nested inside one quoted property value.
 */
#include "host/update/windows_installer.hpp"

#include "core/windows_args/windows_args.hpp"

namespace pollux::update {
namespace {

// The separator depends on the text so far, not on the position, so empty parts at the start leave
// no leading space.
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

std::vector<std::string> nsis_mode_arguments(InstallMode mode) {
  switch (mode) {
    case InstallMode::BasicUi: return {};
    case InstallMode::Quiet: return {"/S", "/R"};
    case InstallMode::Passive: return {"/P", "/R"};
  }
  return {};
}

std::string msi_mode_argument(InstallMode mode) {
  switch (mode) {
    case InstallMode::BasicUi: return "/qb+";
    case InstallMode::Quiet: return "/quiet";
    case InstallMode::Passive: return "/passive";
  }
  return {};
}

}  // namespace

std::string quote_windows_argument(const std::string& argument) { return windows_quoted(argument, " \t/"); }

std::string escape_msi_argument(const std::string& argument) {
  // Inside the quoted property value a doubled quote stands for one literal quote, so these four
  // characters arrive as an empty quoted argument.
  if (argument.empty()) return "\"\"\"\"";
  if (argument.find_first_of(" \"") == std::string::npos) return argument;
  std::string doubled;
  // Each inner quote becomes four, which the property value reduces to two, and those read as one
  // literal quote within a quoted argument.
  for (const char c : argument) doubled += c == '"' ? std::string("\"\"\"\"") : std::string(1, c);
  const auto equals = doubled.find('=');
  // For an option with a value only the part after the first equals sign is wrapped: --name=a b
  // becomes --name=""a b"".
  if (doubled.front() == '-' && equals != std::string::npos)
    return doubled.substr(0, equals + 1) + "\"\"" + doubled.substr(equals + 1) + "\"\"";
  return "\"\"" + doubled + "\"\"";
}

InstallerCommand nsis_command(const std::string& installer, InstallMode mode,
                              const std::vector<std::string>& app_args,
                              const std::vector<std::string>& installer_args) {
  std::vector<std::string> args = nsis_mode_arguments(mode);
  args.push_back("/UPDATE");
  args.push_back("/ARGS");
  for (const auto& a : app_args) args.push_back(quote_windows_argument(a));
  args.insert(args.end(), installer_args.begin(), installer_args.end());
  return {installer, join(args)};
}

InstallerCommand msi_command(const std::string& package, InstallMode mode,
                             const std::vector<std::string>& app_args,
                             const std::vector<std::string>& installer_args,
                             const std::optional<std::string>& system_root) {
  std::vector<std::string> escaped;
  for (const auto& a : app_args) escaped.push_back(escape_msi_argument(a));
  // The package path is quoted like any argument, so a temporary folder with a space in its
  // path still reaches msiexec as one argument.
  std::vector<std::string> args = {"/i", quote_windows_argument(package), msi_mode_argument(mode), "/promptrestart"};
  args.insert(args.end(), installer_args.begin(), installer_args.end());
  args.push_back("AUTOLAUNCHAPP=True");
  args.push_back("LAUNCHAPPARGS=\"" + join(escaped) + "\"");
  const std::string program = system_root ? *system_root + "\\System32\\msiexec.exe" : "msiexec.exe";
  return {program, join(args)};
}

}  // namespace pollux::update
