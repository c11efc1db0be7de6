#pragma once
// A scripted HTTP client: each URL answers as the test says, and every request is recorded.
#include <map>
#include <string>
#include <vector>

#include "host/update/http_client.hpp"

namespace pollux::update::testing {

struct ScriptedAnswer {
  long status = 200;
  std::vector<std::string> pieces;  // the body, as the client would deliver it
  std::string transport_error;      // when set, the request fails with this text
};

struct RecordedRequest {
  std::string url;
  Headers headers;
};

class FakeHttpClient final : public HttpClient {
 public:
  std::map<std::string, ScriptedAnswer> answers;
  std::vector<RecordedRequest> requests;

  webhost::Result<HttpResponse> get(const std::string& url, const Headers& headers, const BodySink& sink) override {
    requests.push_back({url, headers});
    const auto it = answers.find(url);
    if (it == answers.end()) return webhost::fail("error sending request for url (" + url + "): no route");
    const ScriptedAnswer& a = it->second;
    if (!a.transport_error.empty()) return webhost::fail(a.transport_error);
    HttpResponse response{a.status, {}};
    for (const auto& piece : a.pieces) {
      if (sink && a.status >= 200 && a.status <= 299) {
        sink(piece);
      } else {
        response.body += piece;
      }
    }
    return response;
  }
};

inline ScriptedAnswer json_answer(std::string body, long status = 200) { return {status, {std::move(body)}, {}}; }

}  // namespace pollux::update::testing
