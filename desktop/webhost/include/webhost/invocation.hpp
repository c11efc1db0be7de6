#pragma once
// One command call from page script, as the framework hands it to a command handler
// after the command authority allowed it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "webhost/byte_members.hpp"

namespace webhost {

class App;

// The single answer of a call. Thread-safe; the first answer wins and later ones are
// ignored. Answering after the calling web view is gone is a silent no-op.
class Reply {
 public:
  virtual ~Reply() = default;
  // `json` is one serialized JSON value.
  virtual void resolve_json(std::string json) = 0;
  // A byte result; reaches the page as bytes (see the page library), never as a JSON text.
  virtual void resolve_bytes(std::vector<std::uint8_t> bytes) = 0;
  // `json` is one serialized JSON value: a string for ordinary errors, any value otherwise.
  virtual void reject_json(std::string json) = 0;
};

struct Invocation {
  std::string command;
  // The call's arguments: the text of a JSON object, or a raw byte payload.
  std::variant<std::string, std::vector<std::uint8_t>> payload;
  // Label of the calling window; empty when the caller is not the single web view of a window.
  std::string window_label;
  // Origin of the calling frame as the engine reported it (for example "pollux://localhost").
  std::string origin;
  std::shared_ptr<Reply> reply;
  // The byte members that the JSON text refers to. A handler that does not read them through
  // byte_member() gets them written into the text (the router does so for plug-ins).
  ByteMembers byte_members;
};

// Returns true when it claims the command (and then answers exactly once, now or later);
// false, without answering, when the command is not its own.
using CommandHandler = std::function<bool(App&, Invocation&)>;

}  // namespace webhost
