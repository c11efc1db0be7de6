/*
 * Checks that notifications answer normally even when no desktop service can be reached:
 * permission is reported as granted, and showing a message still answers null. The session bus
 * address is pointed at a missing socket before the plug-in is made.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_app.hpp"
#include "plugin_call.hpp"
#include "webhost/plugins/plugins.hpp"

namespace {

TEST(NotificationPlugin, PermissionAndSilentFailureWithoutAService) {
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  FakeApp app;
  app.config_.identity.product_name = "Test";
  auto notification = webhost::plugins::make_notification_plugin();
  EXPECT_EQ(call_plugin(*notification, app, "is_permission_granted", "{}")->json, "true");
  EXPECT_EQ(call_plugin(*notification, app, "request_permission", "{}")->json, "\"granted\"");
  auto shown = call_plugin(*notification, app, "notify", "{\"options\":{\"title\":\"t\",\"body\":\"b\"}}");
  EXPECT_EQ(shown->json, "null");
}

}  // namespace
