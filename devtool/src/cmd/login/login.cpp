/*
 * Logs the user in and stores the resulting session in the configuration. With --home, a Home
 * token is obtained first and exchanged for a device token; otherwise the password goes to the
 * device itself, or first to the hub when the device address runs through the relay. All roads
 * fill the same Config, which is saved only once each needed token has arrived, so a failed login
 * leaves the stored configuration as it was.
 */
#include "cmd/login/login.hpp"

#include <ostream>

#include "cmd/login/password.hpp"
#include "cmd/login/roads.hpp"
#include "core/text.hpp"
#include "device/device.hpp"

namespace qm::cmd {
namespace {

void defineFlags(cli::FlagSet& flags) {
  flags.addString("device", "", "设备/中枢地址,如 http://192.168.1.10:8080");
  flags.addString("home", "", "Home 地址；设置后先登录 Home，再自动换取设备会话");
  flags.addString("oem", "", "Home 账号体系(OEM code)，如 KVT；留空用 Home 默认体系。同一手机号在不同体系下是不同账号");
  flags.addString("user", "", "账号(手机号/用户名)");
  flags.addString("pass", "", "密码(留空则从 stdin 读)");
}

// Turns a failed save into a failure Exit; callers test its status, where non-zero means stop
// before printing success.
cli::Exit save(cli::Factory& f, const config::Config& c) {
  if (auto r = f.config.save(c); !r) return cli::failure("保存配置失败: " + r.error());
  return cli::success();
}

}  // namespace

cli::Exit login(cli::Factory& f, const cli::Args& args) {
  cli::FlagSet flags("login");
  defineFlags(flags);
  if (auto o = flags.parse(args, f.io.err); o != cli::FlagSet::Outcome::Ok) return cli::flagExit(o);
  const std::string& user = flags.str("user");
  if (flags.str("device").empty() || user.empty()) return cli::failure("需要 --device 和 --user");

  // Reached only after the flag check, so nobody is asked for a password when --device or --user
  // is absent.
  const std::string password = flags.str("pass").empty() ? login::readPassword(f.io) : flags.str("pass");
  const std::string deviceUrl = device::baseURL(flags.str("device"));
  const std::string clientId = f.config.clientId();
  // The marker's position serves twice: finding it means the device is relayed, and the text
  // before it is the hub's own address.
  const auto relayAt = deviceUrl.find(device::kRelayMarker);
  const bool relayed = relayAt != std::string::npos;

  // The fields are filled by position; the two empty ones are assigned later as token and mcToken.
  config::Config saved{deviceUrl, "", "", user, clientId};
  if (!isBlank(flags.str("home"))) {
    auto homeToken = login::homePassword(f.http, device::baseURL(flags.str("home")), user, password,
                                         flags.str("oem"));
    if (!homeToken) return cli::failure("Home 登录失败: " + homeToken.error());
    // Through the relay the Home token also serves as the relay token. For a direct device it
    // stays empty, so no relay header is sent and an empty mcToken is saved.
    const std::string relayToken = relayed ? *homeToken : "";
    auto token = login::deviceWithHomeToken(f.http, deviceUrl, *homeToken, relayToken);
    if (!token) return cli::failure("设备会话建立失败: " + token.error());
    saved.token = *token;
    saved.mcToken = relayToken;
    if (auto e = save(f, saved); e.status) return e;
    f.io.out << "✓ 已建立 Home 与设备会话 " << user << " @ " << deviceUrl << "\n";
    return cli::success();
  }

  const std::string body = login::passwordBody(clientId, password, user);
  if (!relayed) {
    auto token = login::postPassword(f.http, deviceUrl + "/api/auth/login", body, "");
    if (!token) return cli::failure("登录失败: " + token.error());
    saved.token = *token;
  } else {
    // The hub login carries no relay token because this call is what yields it; the device login
    // below then goes to the full relayed address with that token and the same body.
    auto hubToken = login::postPassword(f.http, deviceUrl.substr(0, relayAt) + "/api/login", body, "");
    if (!hubToken) return cli::failure("maincenter 登录失败: " + hubToken.error());
    auto token = login::postPassword(f.http, deviceUrl + "/api/auth/login", body, *hubToken);
    if (!token) return cli::failure("设备登录失败(经中继): " + token.error());
    saved.token = *token;
    saved.mcToken = *hubToken;
  }
  if (auto e = save(f, saved); e.status) return e;
  f.io.out << "✓ 已登录 " << user << " @ " << deviceUrl << "\n";
  return cli::success();
}

}  // namespace qm::cmd
