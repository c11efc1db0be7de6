/*
 * Decides the next step from the reply status, the target and the request just sent, without doing
 * any I/O. The default step is Stop, so every case not handled leaves the reply as the final one.
 */
#include "net/redirect.hpp"

#include "net/url.hpp"

namespace qm::net {

RedirectStep planRedirect(const Request& current, long status, const std::string& location) {
  RedirectStep step;
  const bool keepsMethod = status == 307 || status == 308;
  const bool carriesBody = current.body.has_value() || current.bodyFile.has_value() || !current.form.empty();
  if (location.empty() || status < 300 || status > 399 || (carriesBody && !keepsMethod)) return step;

  auto from = parseUrl(current.url);
  auto to = parseUrl(location);
  // Set ahead of the checks so that both early returns below carry it.
  step.kind = RedirectStep::Kind::Refuse;
  if (!to) {
    step.error = "redirect refused: " + to.error();
    return step;
  }
  if (from && from->scheme == "https" && to->scheme == "http") {
    step.error = "redirect from https to http refused";
    return step;
  }
  step.kind = RedirectStep::Kind::Follow;
  step.next = current;
  step.next.url = location;
  // An unparsable current URL counts as another origin. Later hops copy this request, so dropped
  // credentials do not return even if the chain leads back.
  if (!from || !sameOrigin(*from, *to)) {
    dropHeader(step.next.headers, "Authorization");
    dropHeader(step.next.headers, "X-MC-Token");
  }
  if (!keepsMethod && current.method != "GET" && current.method != "HEAD") {
    step.next.method = "GET";
    dropHeader(step.next.headers, "Content-Type");
  }
  return step;
}

}  // namespace qm::net
