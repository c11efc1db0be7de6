#pragma once
// The requests of the three login roads; each returns a token or the error text.
#include <string>

#include "core/result.hpp"
#include "net/http.hpp"

namespace qm::login {

// Home account service: phone and password, with an optional account-system code.
Result<std::string> homePassword(net::Client& http, const std::string& homeUrl, const std::string& phone,
                                 const std::string& password, const std::string& code);
// The Home token exchanged at the device for a device session.
Result<std::string> deviceWithHomeToken(net::Client& http, const std::string& deviceUrl,
                                        const std::string& homeToken, const std::string& relayToken);
// The password-login body, posted to the device, the hub, or the device through the relay.
Result<std::string> postPassword(net::Client& http, const std::string& url, const std::string& body,
                                 const std::string& relayToken);
std::string passwordBody(const std::string& clientId, const std::string& password, const std::string& user);

}  // namespace qm::login
