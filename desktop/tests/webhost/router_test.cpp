// Routing after the authority: plug-ins by name, the app's handler otherwise, "not found"
// for granted commands nobody claims, and handler faults turned into a rejection.
#include <gtest/gtest.h>

#include "core/command_router.hpp"
#include "core/event_hub.hpp"
#include "fake_app.hpp"
#include "plugins/app_plugin.hpp"
#include "plugins/event_plugin.hpp"

namespace webhost::core {
namespace {

using webhost::testing::FakeApp;
using webhost::testing::RecordingReply;

// Gives every command one local entry for the windows main and topic-*, so a call from topic-3
// passes while the same command from an http origin is refused.
std::vector<CommandGrant> grants(std::initializer_list<const char*> commands) {
  std::vector<CommandGrant> g;
  for (const char* c : commands) g.push_back({c, {{GrantEntry::Context::Local, "", {"main", "topic-*"}}}, {}});
  return g;
}

// The hub is declared before the router because the event plug-in inside the router is built on
// it. Members are destroyed in reverse order, so the router and its plug-ins go first. Tests also
// reach into the hub directly to see what the plug-in stored.
struct Harness {
  FakeApp app;
  EventHub hub;
  std::unique_ptr<CommandRouter> router;
  std::vector<std::string> handled;

  Harness() {
    app.cfg.identity = {"Quill", "9.8.7", "org.example.quill.app"};
    // Some of these have no taker on purpose: unclaimed, plugin:app|nope and plugin:ghost|x must
    // get past the authority to reach the "not found" answer.
    auto g = grants({"own_cmd", "unclaimed", "throws", "plugin:app|name", "plugin:app|version",
                     "plugin:app|identifier", "plugin:app|bundle_type", "plugin:app|supports_multiple_windows",
                     "plugin:app|nope", "plugin:ghost|x", "plugin:event|listen", "plugin:event|unlisten",
                     "plugin:event|emit", "plugin:event|emit_to"});
    std::vector<std::unique_ptr<Plugin>> plugins;
    plugins.push_back(std::make_unique<plugins::AppPlugin>());
    plugins.push_back(std::make_unique<plugins::EventPlugin>(hub));
    // The lambda covers the three outcomes of an app handler: throwing, returning false to leave
    // the command unclaimed, and returning true after replying. It notes the window label so that
    // tests can tell whether it ran, and for whom.
    router = std::make_unique<CommandRouter>(std::move(*CommandAuthority::build(g)), std::move(plugins),
                                             [this](App&, Invocation& call) {
                                               if (call.command == "throws") throw std::runtime_error("boom");
                                               if (call.command != "own_cmd") return false;
                                               handled.push_back(call.window_label);
                                               call.reply->resolve_json("42");
                                               return true;
                                             });
  }

  // Reads the answers as soon as dispatch returns, so only replies given during the call are seen.
  // The whole list is returned, which lets a test catch a missing or second reply as well as a
  // wrong one. The defaults describe a granted caller: the main window at the app's own origin.
  std::vector<std::string> call(const std::string& command, std::string args = "{}", std::string label = "main",
                                std::string origin = "pollux://localhost") {
    auto reply = std::make_shared<RecordingReply>();
    Invocation inv{command, std::move(args), std::move(label), std::move(origin), reply};
    router->dispatch(app, inv);
    return reply->answers;
  }
};

using Answers = std::vector<std::string>;

TEST(Router, OwnCommandsGoToTheHandler) {
  Harness h;
  EXPECT_EQ(h.call("own_cmd", "{}", "topic-3"), Answers{"ok:42"});
  EXPECT_EQ(h.handled, std::vector<std::string>{"topic-3"});
}

// The first call fails on its origin alone, since both the command and the window are granted. The
// second comes from a good origin but names a command without a grant. The empty handled list
// shows that neither got as far as the app's handler.
TEST(Router, RefusalComesBeforeAnyHandler) {
  Harness h;
  EXPECT_EQ(h.call("own_cmd", "{}", "main", "http://127.0.0.1:9000"),
            Answers{"err:\"Command own_cmd not allowed by ACL\""});
  EXPECT_EQ(h.call("ungranted"), Answers{"err:\"Command ungranted not allowed by ACL\""});
  EXPECT_TRUE(h.handled.empty());
}

// Three ways to be unclaimed end in the same wording: the app's handler returns false, a
// registered plug-in does not know the command, or no plug-in has that name.
TEST(Router, GrantedButUnclaimedIsNotFound) {
  Harness h;
  EXPECT_EQ(h.call("unclaimed"), Answers{"err:\"Command unclaimed not found\""});
  EXPECT_EQ(h.call("plugin:app|nope"), Answers{"err:\"Command plugin:app|nope not found\""});
  EXPECT_EQ(h.call("plugin:ghost|x"), Answers{"err:\"Command plugin:ghost|x not found\""});
}

// The handler throws "boom"; the page must get the fixed text and not the exception's message.
TEST(Router, HandlerFaultRejectsWithGenericText) {
  Harness h;
  EXPECT_EQ(h.call("throws"), Answers{"err:\"Command throws failed unexpectedly\""});
}

struct AppCase {
  const char* command;
  const char* answer;
};
// GoogleTest finds this by argument lookup and prints the command for a failing case; without it
// the struct would be shown as raw bytes.
void PrintTo(const AppCase& c, std::ostream* os) { *os << c.command; }
class AppPluginAnswers : public ::testing::TestWithParam<AppCase> {};
TEST_P(AppPluginAnswers, FromIdentity) {
  Harness h;
  EXPECT_EQ(h.call(GetParam().command), Answers{GetParam().answer});
}
INSTANTIATE_TEST_SUITE_P(Identity, AppPluginAnswers,
                         ::testing::Values(AppCase{"plugin:app|name", "ok:\"Quill\""},
                                           AppCase{"plugin:app|version", "ok:\"9.8.7\""},
                                           AppCase{"plugin:app|identifier", "ok:\"org.example.quill.app\""},
                                           AppCase{"plugin:app|bundle_type", "ok:\"deb\""},
                                           AppCase{"plugin:app|supports_multiple_windows", "ok:true"}));

// Ids count up across windows: main gets 1 with callback 7, topic-1 gets 2 with callback 8. Asking
// the hub with no target returns both, asking for main returns only the first. Removing id 2 from
// main still answers null but changes nothing; the same request from topic-1 leaves one listener,
// and forgetting main removes that last one.
TEST(EventPlugin, ListenUnlistenAndTargets) {
  Harness h;
  EXPECT_EQ(h.call("plugin:event|listen", R"({"event":"app-link://request","handler":7})"), Answers{"ok:1"});
  EXPECT_EQ(h.call("plugin:event|listen", R"({"event":"app-link://request","handler":8})", "topic-1"),
            Answers{"ok:2"});
  EXPECT_EQ(h.hub.targets("app-link://request", std::nullopt).size(), 2u);
  auto main_only = h.hub.targets("app-link://request", std::string_view("main"));
  ASSERT_EQ(main_only.size(), 1u);
  EXPECT_EQ(main_only[0].callback, 7u);
  // A window cannot remove another window's listener.
  EXPECT_EQ(h.call("plugin:event|unlisten", R"({"event":"app-link://request","eventId":2})"), Answers{"ok:null"});
  EXPECT_EQ(h.hub.targets("app-link://request", std::nullopt).size(), 2u);
  EXPECT_EQ(h.call("plugin:event|unlisten", R"({"event":"app-link://request","eventId":2})", "topic-1"),
            Answers{"ok:null"});
  EXPECT_EQ(h.hub.targets("app-link://request", std::nullopt).size(), 1u);
  h.hub.forget_window("main");
  EXPECT_TRUE(h.hub.targets("app-link://request", std::nullopt).empty());
}

// The payload is parsed and written out again, so {"x": [1, 2]} loses its spaces. A missing
// payload becomes null, as the emit_to call shows. The fake app records a plain emit with * where
// emit_to has the window label.
TEST(EventPlugin, EmitReserialisesThePayload) {
  Harness h;
  EXPECT_EQ(h.call("plugin:event|emit", R"({"event":"a:b","payload":{"x": [1, 2]}})"), Answers{"ok:null"});
  EXPECT_EQ(h.call("plugin:event|emit_to", R"({"target":"topic-1","event":"a:b"})"), Answers{"ok:null"});
  EXPECT_EQ(h.app.emitted, (std::vector<std::string>{"* a:b {\"x\":[1,2]}", "topic-1 a:b null"}));
}

struct BadEventCase {
  const char* command;
  const char* args;
  const char* answer;
};
void PrintTo(const BadEventCase& c, std::ostream* os) { *os << c.command << " " << c.args; }
class EventPluginRefuses : public ::testing::TestWithParam<BadEventCase> {};
// Besides the error text, checks that nothing was emitted, so arguments have to be validated
// before the event goes out.
TEST_P(EventPluginRefuses, BadArguments) {
  Harness h;
  EXPECT_EQ(h.call(GetParam().command, GetParam().args), Answers{GetParam().answer});
  EXPECT_TRUE(h.app.emitted.empty());
}
// Each case breaks one thing: a space in the name, a negative handler, markup in the name, a
// missing target, and arguments that are valid JSON but not an object. The first four name the
// offending argument; the last has none to name and gets its own wording.
INSTANTIATE_TEST_SUITE_P(
    Args, EventPluginRefuses,
    ::testing::Values(
        BadEventCase{"plugin:event|listen", R"({"event":"bad name","handler":1})",
                     "err:\"invalid args `event` for command `plugin:event|listen`\""},
        BadEventCase{"plugin:event|listen", R"({"event":"ok","handler":-1})",
                     "err:\"invalid args `handler` for command `plugin:event|listen`\""},
        BadEventCase{"plugin:event|emit", R"({"event":"x<script>"})",
                     "err:\"invalid args `event` for command `plugin:event|emit`\""},
        BadEventCase{"plugin:event|emit_to", R"({"event":"ok"})",
                     "err:\"invalid args `target` for command `plugin:event|emit_to`\""},
        BadEventCase{"plugin:event|emit", "[1]",
                     "err:\"invalid args for command plugin:event|emit: expected a JSON object\""}));

struct NameCase {
  const char* name;
  bool valid;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
class EventNames : public ::testing::TestWithParam<NameCase> {};
// The accepted names show letters, digits and the characters - / : and _ in use. The empty name, a
// space, a dot, a quote and non-ASCII text are refused. The name is later placed inside a quoted
// string in the delivery script, where a bare quote would end the string early.
TEST_P(EventNames, Charset) { EXPECT_EQ(is_valid_event_name(GetParam().name), GetParam().valid); }
INSTANTIATE_TEST_SUITE_P(Names, EventNames,
                         ::testing::Values(NameCase{"app-link://request", true}, NameCase{"client_update:x", true},
                                           NameCase{"A-z/0:9_", true}, NameCase{"", false},
                                           NameCase{"a b", false}, NameCase{"a.b", false},
                                           NameCase{"a\"b", false}, NameCase{"事件", false}));

// The two numbers must not be swapped: 11 is the callback the page runs, while 3 is the listener
// id carried inside the event object. The payload goes in as JSON text without further quoting. On
// a page without the bridge object the script does nothing.
TEST(EventHub, DeliveryScriptCarriesIdsAndPayload) {
  Listener l{3, "main", "app-link://request", 11};
  EXPECT_EQ(event_delivery_script(l, "{\"a\":1}"),
            "(function(){var b=window.__POLLUX_BRIDGE__;if(b)b.runCallback(11,{event:\"app-link://request\",id:3,"
            "payload:{\"a\":1}});})();");
}

// The app's handler reads byte members beside the text; plug-ins read the text alone and get
// them written back into it as arrays.
TEST(Router, ByteMembersStayBesideForTheHandlerAndGoIntoTheTextForPlugIns) {
  // Stores the text it was given and adds " +members" if byte members are still attached, so the
  // final comparison fails if the router forgets to clear them.
  struct TextReader : Plugin {
    std::string* seen;
    explicit TextReader(std::string* s) : seen(s) {}
    std::string name() const override { return "rec"; }
    bool handle(App&, const std::string&, Invocation& call) override {
      *seen = std::get<std::string>(call.payload) + (call.byte_members.empty() ? "" : " +members");
      call.reply->resolve_json("null");
      return true;
    }
  };
  std::string plugin_saw, handler_saw;
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<TextReader>(&plugin_saw));
  CommandRouter router(std::move(*CommandAuthority::build(grants({"own_cmd", "plugin:rec|x"}))), std::move(plugins),
                       [&](App&, Invocation& call) {
                         // The lookup key is the JSON string as it stands in the text, quotes
                         // included.
                         const auto* bytes = byte_member(R"("__pollux_bytes_z_0")", call.byte_members);
                         handler_saw = std::get<std::string>(call.payload) + (bytes ? " +" + std::to_string(bytes->size()) : "");
                         call.reply->resolve_json("null");
                         return true;
                       });
  FakeApp app;
  for (const std::string command : {"own_cmd", "plugin:rec|x"}) {
    Invocation inv{command, std::string(R"({"d":"__pollux_bytes_z_0"})"), "main", "pollux://localhost",
                   std::make_shared<RecordingReply>()};
    // The prefix plus the index 0 makes the placeholder __pollux_bytes_z_0 used in the text above,
    // standing for the bytes 4, 5 and 6. The handler therefore sees the unchanged placeholder and
    // a size of 3, while the plug-in sees [4,5,6] in its place.
    inv.byte_members = {"__pollux_bytes_z_", {{4, 5, 6}}};
    router.dispatch(app, inv);
  }
  EXPECT_EQ(handler_saw, R"({"d":"__pollux_bytes_z_0"} +3)");
  EXPECT_EQ(plugin_saw, R"({"d":[4,5,6]})");
}

// The first check passes with two different names, so the later failure can only come from adding
// the second AppPlugin. The error quotes the name that clashed.
TEST(Router, APlugInNameRegisteredTwiceIsRefused) {
  EventHub hub;
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<plugins::AppPlugin>());
  plugins.push_back(std::make_unique<plugins::EventPlugin>(hub));
  EXPECT_TRUE(check_plugin_names(plugins).ok());
  plugins.push_back(std::make_unique<plugins::AppPlugin>());
  auto twice = check_plugin_names(plugins);
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.error(), "the plug-in `app` is registered twice");
}

}  // namespace
}  // namespace webhost::core
