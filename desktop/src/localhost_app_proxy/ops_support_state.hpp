#pragma once
// The slot of the running ops-support proxy and the two commands that fill and empty it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bridge/applink/poison_mutex.hpp"
#include "core/url/url.hpp"
#include "localhost_app_proxy/proxy.hpp"
#include "webhost/result.hpp"

namespace pollux::ops_proxy {

inline constexpr std::string_view kProxyFailure = "无法建立客服中心本机安全连接";

struct ActiveOpsSupportProxy {
  std::string device_base;  // canonical: "http://A:8080"
  std::unique_ptr<LocalhostAppProxy> proxy;
};

// Starts a proxy for a validated device base; tests point it at a loopback fake device.
using ProxyStarter = std::function<webhost::Result<std::unique_ptr<LocalhostAppProxy>>(const url::Url& upstream)>;

struct OpsSupportProxyState {
  explicit OpsSupportProxyState(ProxyStarter starter = nullptr);
  OpsSupportProxyState(const OpsSupportProxyState&) = delete;
  OpsSupportProxyState& operator=(const OpsSupportProxyState&) = delete;

  ProxyStarter start;
  applink::PoisonMutex<std::optional<ActiveOpsSupportProxy>> slot;
};

// The proxy's URL; the same one while the device base stays the same.
webhost::Result<std::string> prepare_ops_support_localhost_proxy(const std::string& device_base,
                                                                 OpsSupportProxyState& state);

// Stops and joins the running proxy; an empty slot is no error.
webhost::Result<void> release_ops_support_localhost_proxy(OpsSupportProxyState& state);

}  // namespace pollux::ops_proxy
