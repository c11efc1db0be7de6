#include "host/cli_install/powershell_args.hpp"

#include "core/windows_args/windows_args.hpp"

namespace pollux::cli_install {

ProcessLaunch powershell_add_to_user_path(std::string_view folder) {
  // -contains compares whole entries without wildcards; $env: keeps the folder out of the text.
  std::string script = std::string("$d=$env:") + kInstallDirVariable +
                       "; $p=[Environment]::GetEnvironmentVariable('Path','User'); if($p -eq $null){$p=''}; "
                       "if(-not ($p.Split(';') -contains $d)){ "
                       "[Environment]::SetEnvironmentVariable('Path', ($p.TrimEnd(';')+';'+$d), 'User') }";
  return ProcessLaunch{"powershell",
                       {"-NoProfile", "-Command", std::move(script)},
                       {{kInstallDirVariable, std::string(folder)}}};
}

}  // namespace pollux::cli_install

namespace pollux::cli_install {
namespace {

// Quoted also when holding a quote or a line break, so that the line stays one command.
constexpr std::string_view kEncloseWhen = " \t\n\v\"";

}  // namespace

std::string windows_command_line(const ProcessLaunch& launch) {
  std::string out = windows_quoted(launch.program, kEncloseWhen);
  for (const auto& arg : launch.args) out += " " + windows_quoted(arg, kEncloseWhen);
  return out;
}

}  // namespace pollux::cli_install
