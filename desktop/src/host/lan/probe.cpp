/*
 * Sends the same HTTP GET to many hosts in parallel on one thread and collects the raw replies,
 * index for index with the hosts given. start opens a non-blocking socket for each host; the loop
 * in fetch_device_replies polls the open sockets, hands readiness to on_ready and lets on_deadline
 * end what ran out of time. A Probe goes from Connecting through Writing to Reading and can drop
 * to Finished from each of them, which closes its socket.
 */
#include "host/lan/probe.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pollux::lan {
namespace {

using Clock = std::chrono::steady_clock;

// One host's probe as a small state machine driven by poll(); every probe runs at once, so a
// /24 of silent hosts costs one connect time-out rather than one per batch.
struct Probe {
  enum class Stage { Connecting, Writing, Reading, Finished };
  int fd = -1;
  Stage stage = Stage::Finished;
  std::string request;
  std::size_t sent = 0;
  std::string reply;
  bool got_reply = false;
  // Set anew on entering a stage and on every chunk received, while hard_deadline is set once in
  // start and caps the whole probe.
  Clock::time_point stage_deadline;
  Clock::time_point hard_deadline;

  Probe() = default;
  // Two copies would close the same descriptor. This also rules out moves, so the vector of probes
  // is built at full size and must not grow.
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;
  ~Probe() {
    if (fd >= 0) ::close(fd);
  }
  void fail() { finish(false); }
  void finish(bool with_reply) {
    got_reply = with_reply;
    stage = Stage::Finished;
    if (fd >= 0) ::close(fd);
    // Keeps the destructor from closing the same number again, by then perhaps reused for another
    // file.
    fd = -1;
  }
};

void start(Probe& p, const Ipv4& host, std::uint16_t port, const ProbeLimits& limits,
           Clock::time_point now) {
  // HTTP/1.0 with Connection: close asks the server to end its reply by closing, so receive needs
  // no length parsing.
  p.request = "GET /api/device/info HTTP/1.0\r\nHost: " + host.text() + "\r\nConnection: close\r\n\r\n";
  p.hard_deadline = now + limits.total;
  p.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (p.fd < 0) return p.fail();  // like a probe thread that could not start: host left out
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  std::memcpy(&to.sin_addr.s_addr, host.octets.data(), 4);
  p.stage = Probe::Stage::Connecting;
  p.stage_deadline = now + limits.connect;
  // EINPROGRESS is the normal answer of a non-blocking connect. An immediate success stays in
  // Connecting too, and the first poll then reports the socket writable.
  if (::connect(p.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)
    p.fail();
}

void send_request(Probe& p, const ProbeLimits& limits, Clock::time_point now) {
  while (p.sent < p.request.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE, which
    // would by default end the process.
    const ssize_t n = ::send(p.fd, p.request.data() + p.sent, p.request.size() - p.sent, MSG_NOSIGNAL);
    if (n > 0) {
      p.sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;  // wait for POLLOUT within the write deadline
    } else {
      return p.fail();  // an error, or a write that accepted nothing
    }
  }
  p.stage = Probe::Stage::Reading;
  p.stage_deadline = now + limits.read_silence;
}

void receive(Probe& p, const ProbeLimits& limits, Clock::time_point now) {
  char buffer[8192];
  for (;;) {
    // Caps each read so the reply cannot pass the limit: with 65536 allowed and 60000 held, at
    // most 5536 bytes are taken.
    const std::size_t room = limits.max_reply_bytes - p.reply.size();
    const ssize_t n = ::recv(p.fd, buffer, std::min(room, sizeof buffer), 0);
    if (n > 0) {
      p.reply.append(buffer, static_cast<std::size_t>(n));
      p.stage_deadline = now + limits.read_silence;
      if (p.reply.size() >= limits.max_reply_bytes) return p.finish(true);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      return p.finish(true);  // closed by the peer, or a read error: keep what arrived
    }
  }
}

void on_ready(Probe& p, short revents, const ProbeLimits& limits, Clock::time_point now) {
  switch (p.stage) {
    case Probe::Stage::Connecting: {
      int error = 0;
      socklen_t len = sizeof error;
      // poll reports a failed connect as ready too; only SO_ERROR tells the outcomes apart.
      if (::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) return p.fail();
      p.stage = Probe::Stage::Writing;
      p.stage_deadline = now + limits.write;
      return send_request(p, limits, now);
    }
    case Probe::Stage::Writing:
      if (revents & (POLLERR | POLLHUP)) return p.fail();
      return send_request(p, limits, now);
    case Probe::Stage::Reading:
      // No check for POLLHUP here, since recv can still hand out bytes buffered before the peer
      // closed.
      return receive(p, limits, now);
    case Probe::Stage::Finished:
      return;
  }
}

void on_deadline(Probe& p, Clock::time_point now) {
  if (p.stage == Probe::Stage::Finished) return;
  if (now < p.stage_deadline && now < p.hard_deadline) return;
  // A host that took the request but sent nothing thus yields an empty reply, not a missing one.
  if (p.stage == Probe::Stage::Reading) return p.finish(true);
  p.fail();
}

short wanted_events(const Probe& p) {
  return p.stage == Probe::Stage::Reading ? POLLIN : POLLOUT;
}

}  // namespace

std::vector<std::optional<std::string>> fetch_device_replies(const std::vector<Ipv4>& hosts,
                                                             std::uint16_t port,
                                                             const ProbeLimits& limits) {
  std::vector<Probe> probes(hosts.size());
  const auto started = Clock::now();
  for (std::size_t i = 0; i < hosts.size(); ++i) start(probes[i], hosts[i], port, limits, started);

  std::vector<pollfd> fds;
  // owners[k] is the probe index behind fds[k]; the two differ once finished probes are skipped.
  std::vector<std::size_t> owners;
  for (;;) {
    fds.clear();
    owners.clear();
    auto next_deadline = Clock::time_point::max();
    for (std::size_t i = 0; i < probes.size(); ++i) {
      const Probe& p = probes[i];
      if (p.stage == Probe::Stage::Finished) continue;
      fds.push_back({p.fd, wanted_events(p), 0});
      owners.push_back(i);
      next_deadline = std::min({next_deadline, p.stage_deadline, p.hard_deadline});
    }
    if (fds.empty()) break;
    // Rounded up, so 0.4 ms left waits 1 ms; rounding down would spin with a zero time-out until
    // the deadline.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_deadline - Clock::now());
    // A passed deadline gives a negative wait, which poll would take as "wait for ever".
    const int timeout = static_cast<int>(std::max<std::chrono::milliseconds::rep>(wait.count(), 0));
    if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    const auto now = Clock::now();
    for (std::size_t k = 0; k < fds.size(); ++k) {
      Probe& p = probes[owners[k]];
      // Readiness goes first, so bytes that have arrived are taken, and may extend the stage,
      // before the deadline is judged.
      if (fds[k].revents != 0) on_ready(p, fds[k].revents, limits, now);
      on_deadline(p, now);
    }
  }

  std::vector<std::optional<std::string>> replies(hosts.size());
  for (std::size_t i = 0; i < probes.size(); ++i) {
    if (probes[i].got_reply) replies[i] = std::move(probes[i].reply);
  }
  return replies;
}

std::optional<DeviceInfo> probe_device(const Ipv4& host, std::uint16_t port, const ProbeLimits& limits) {
  auto replies = fetch_device_replies({host}, port, limits);
  if (!replies[0]) return std::nullopt;
  return device_from_reply(*replies[0], host, port);
}

}  // namespace pollux::lan
