/*
 * Lets a test send one command to a plug-in and look at the outcome. The reply object is shared
 * with the invocation, so a plug-in may fill it after call_plugin has returned; callers then poll
 * done().
 */
#pragma once
// Calls a plug-in command the way the framework does and keeps its answer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "webhost/invocation.hpp"
#include "webhost/plugin.hpp"

struct Answer : webhost::Reply {
  std::optional<std::string> json;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::optional<std::string> error;
  bool done() const { return json || bytes || error; }
  void resolve_json(std::string j) override { json = std::move(j); }
  void resolve_bytes(std::vector<std::uint8_t> b) override { bytes = std::move(b); }
  void reject_json(std::string j) override { error = std::move(j); }
};

inline std::shared_ptr<Answer> call_plugin(webhost::Plugin& plugin, webhost::App& app, const std::string& command,
                                           const std::string& args_json) {
  auto answer = std::make_shared<Answer>();
  webhost::Invocation call{"plugin:" + plugin.name() + "|" + command, args_json, "main", "pollux://localhost", answer};
  // A true result means the command was recognised; a command that fails reports it through the
  // answer's error instead.
  EXPECT_TRUE(plugin.handle(app, command, call)) << command;
  return answer;
}

// Adds quotes but escapes nothing, so the text must hold no quotes, backslashes or control
// characters.
inline std::string json_text(const std::string& text) { return "\"" + text + "\""; }
