/*
 * Keeps at most one proxy in a shared slot, reusing it for the same device base and replacing it
 * for another. Both commands hold the slot's lock for their whole run, so two callers cannot start
 * proxies side by side. Every failure gives the same text, without the cause.
 */
#include "localhost_app_proxy/ops_support_state.hpp"

#include "localhost_app_proxy/device_base.hpp"

namespace pollux::ops_proxy {

using webhost::fail;

OpsSupportProxyState::OpsSupportProxyState(ProxyStarter starter)
    : start(starter ? std::move(starter) : [](const url::Url& upstream) { return start_localhost_app_proxy(upstream); }) {}

webhost::Result<std::string> prepare_ops_support_localhost_proxy(const std::string& device_base,
                                                                 OpsSupportProxyState& state) {
  const auto validated = validate_device_base(device_base);
  if (!validated) return fail(std::string(kProxyFailure));
  const std::string canonical = canonical_device_base(*validated);

  auto slot = state.slot.lock();
  if (slot.broken()) return fail(std::string(kProxyFailure));
  // Comparing canonical texts makes a base with and without the trailing slash reuse one proxy.
  if (*slot && (*slot)->device_base == canonical) return (*slot)->proxy->url();
  // The old proxy's thread is stopped and joined before a new one starts.
  slot->reset();
  const auto upstream = validate_device_base(canonical);
  if (!upstream) return fail(std::string(kProxyFailure));
  auto started = state.start(*upstream);
  // The old proxy is already gone here, so a failed start leaves the slot empty and the next call
  // tries afresh.
  if (!started) return fail(std::string(kProxyFailure));
  *slot = ActiveOpsSupportProxy{canonical, std::move(*started)};
  return (*slot)->proxy->url();
}

webhost::Result<void> release_ops_support_localhost_proxy(OpsSupportProxyState& state) {
  auto slot = state.slot.lock();
  if (slot.broken()) return fail(std::string(kProxyFailure));
  slot->reset();
  return {};
}

}  // namespace pollux::ops_proxy
