#pragma once
// The page-side halves of the command bridge.
//
// The page's main world gets `window.__POLLUX_BRIDGE__`; calls travel as DOM events to a
// script in an isolated world of the top frame, the only place the host's message handler
// is reachable from. That script adds the frame's own origin, which page script cannot forge,
// and frames of other origins cannot reach the top frame's DOM to send anything at all.
#include <string>
#include <string_view>

namespace webhost::core {

inline constexpr const char* kBridgeWorld = "pollux-bridge";
inline constexpr const char* kBridgeHandler = "pollux";

// Main world, top frame, document start.
std::string main_world_bridge_script(std::string_view window_label);
// Isolated world `kBridgeWorld`, top frame, document start.
std::string isolated_bridge_script();

// Reply encoding from host to the isolated script: a text starting with 'J' (resolved, JSON
// follows), 'E' (rejected, JSON follows) or 'B' (resolved with bytes, base64 follows; the page
// gets an ArrayBuffer). The text travels as the message of the Error that the handler's
// promise rejects with, the one answer form that needs no script context in the host. Message handlers carry no binary values, so raw byte arguments arrive
// as base64 in `bytes64` too.
inline constexpr char kResolvedTag = 'J';
inline constexpr char kRejectedTag = 'E';
inline constexpr char kBytesTag = 'B';

}  // namespace webhost::core
