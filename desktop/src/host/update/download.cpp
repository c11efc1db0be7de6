/*
 * Fetches an offered build into one in-memory buffer and turns a failing status into readable
 * text. The body arrives through a callback handed to the client, which counts, reports and stores
 * each piece, so the response itself serves only for its status. The caller gets bytes only when
 * the transfer finished and the status was 2xx.
 */
#include "host/update/download.hpp"

#include <map>

namespace pollux::update {

std::string status_with_reason(long status) {
  static const std::map<long, const char*> reasons = {
      {100, "Continue"}, {101, "Switching Protocols"}, {102, "Processing"}, {103, "Early Hints"},
      {200, "OK"}, {201, "Created"}, {202, "Accepted"}, {203, "Non Authoritative Information"},
      {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"}, {207, "Multi-Status"},
      {208, "Already Reported"}, {226, "IM Used"}, {300, "Multiple Choices"}, {301, "Moved Permanently"},
      {302, "Found"}, {303, "See Other"}, {304, "Not Modified"}, {305, "Use Proxy"},
      {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"},
      {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"},
      {405, "Method Not Allowed"}, {406, "Not Acceptable"}, {407, "Proxy Authentication Required"},
      {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"}, {411, "Length Required"},
      {412, "Precondition Failed"}, {413, "Payload Too Large"}, {414, "URI Too Long"},
      {415, "Unsupported Media Type"}, {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
      {418, "I'm a teapot"}, {421, "Misdirected Request"}, {422, "Unprocessable Entity"}, {423, "Locked"},
      {424, "Failed Dependency"}, {425, "Too Early"}, {426, "Upgrade Required"}, {428, "Precondition Required"},
      {429, "Too Many Requests"}, {431, "Request Header Fields Too Large"},
      {451, "Unavailable For Legal Reasons"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
      {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"},
      {505, "HTTP Version Not Supported"}, {506, "Variant Also Negotiates"}, {507, "Insufficient Storage"},
      {508, "Loop Detected"}, {510, "Not Extended"}, {511, "Network Authentication Required"}};
  // An unlisted code still yields text: 404 gives "404 Not Found", 599 gives "599 <unknown status
  // code>".
  const auto it = reasons.find(status);
  return std::to_string(status) + " " + (it != reasons.end() ? it->second : "<unknown status code>");
}

webhost::Result<std::vector<std::uint8_t>> download_update(const FoundUpdate& update, HttpClient& http,
                                                           const EventSink& emit) {
  const Headers headers = with_default_header(update.headers, "Accept", "application/octet-stream");
  std::vector<std::uint8_t> buffer;
  std::uint64_t received = 0;
  // The client hands over pieces only for a 2xx answer, so an error page neither counts as
  // progress nor lands in the buffer.
  const auto response = http.get(update.download_url, headers, [&](std::string_view piece) {
    // The running total is sent, not the piece size: pieces of 4096 and 1000 bytes emit 4096, then
    // 5096. A bare number is already valid JSON.
    received += piece.size();
    emit(kProgressEvent, std::to_string(received));
    // The piece is only a view of the client's data, so its bytes are copied before the callback
    // returns.
    buffer.insert(buffer.end(), piece.begin(), piece.end());
  });
  // A transfer that broke off drops whatever the buffer had gathered.
  if (!response) return webhost::fail(response.error());
  if (response->status < 200 || response->status > 299)
    return webhost::fail("`Download request failed with status: " + status_with_reason(response->status) + "`");
  return buffer;
}

}  // namespace pollux::update
