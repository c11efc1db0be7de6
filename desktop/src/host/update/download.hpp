#pragma once
// Downloading an offered build into memory, reporting progress.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/update/http_client.hpp"
#include "host/update/updater.hpp"
#include "webhost/result.hpp"

namespace pollux::update {

// (event name, JSON payload), delivered to every window.
using EventSink = std::function<void(const std::string& event, const std::string& json_payload)>;

inline constexpr const char* kStatusEvent = "client-update://status";
inline constexpr const char* kProgressEvent = "client-update://progress";

// "404 Not Found"; "<unknown status code>" stands for a phrase the code does not have.
std::string status_with_reason(long status);

// The whole body of the found download URL. Emits the running byte count after each piece,
// before the piece is kept. Fails with the client's text, or with the status for a non-2xx answer.
webhost::Result<std::vector<std::uint8_t>> download_update(const FoundUpdate& update, HttpClient& http,
                                                           const EventSink& emit);

}  // namespace pollux::update
