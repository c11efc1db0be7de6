#include "host/cli_install/powershell_args.hpp"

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

void append_quoted(std::string& out, std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    out += arg;
    return;
  }
  out += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; elsewhere they are literal.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
}

}  // namespace

std::string windows_command_line(const ProcessLaunch& launch) {
  std::string out;
  append_quoted(out, launch.program);
  for (const auto& arg : launch.args) {
    out += ' ';
    append_quoted(out, arg);
  }
  return out;
}

}  // namespace pollux::cli_install
