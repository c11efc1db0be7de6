#include "host/run_app.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>

#include "bridge/applink/broker_state.hpp"
#include "bridge/applink/sweeper.hpp"
#include "config/app_config.hpp"
#include "host/commands.hpp"
#include "host/plugins.hpp"
#include "host/setup_desktop.hpp"
#include "host/startup.hpp"
#include "localhost_app_proxy/ops_support_state.hpp"
#include "webhost/builder.hpp"

namespace pollux::host {
namespace {

// The app bridge's shared state: the AppLink broker and the empty ops-support proxy slot.
void add_bridge_state(webhost::Builder& builder) {
  auto broker = std::make_shared<applink::AppLinkBrokerState>();
  if (const auto started = applink::start_app_link_sweeper(*broker); !started) {
    panic("failed to start the AppLink sweeper thread: " + started.error());
  }
  builder.manage(std::move(broker));
  builder.manage(std::make_shared<ops_proxy::OpsSupportProxyState>());
}

}  // namespace

void run_app() {
  curl_global_init(CURL_GLOBAL_DEFAULT);  // not thread-safe: before any task exists
  const int status = run_startup(StartupParts<webhost::Builder>{
      .make_builder = [] { return webhost::Builder(); },
      .add_shared_state = add_bridge_state,
      .plugins = desktop_plugins,
      .invoke_handler = invoke_handler(),
      .setup_desktop = setup_desktop,
      .generate_context = [] { return quillmar::config::generate_context(quillmar::config::embedded_assets()); },
  });
  // Detached threads may still run: skip static destructors.
  std::fflush(nullptr);
  ::_exit(status);
}

}  // namespace pollux::host
