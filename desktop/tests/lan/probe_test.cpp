// Probes against fake hosts on loopback addresses 127.77.0.x; never the real network.
#include "host/lan/probe.hpp"

#include <gtest/gtest.h>

#include "fake_device.hpp"
#include "host/lan/discover.hpp"

namespace pollux::lan {
namespace {

using testing::FakeDevice;
using namespace std::chrono_literals;

const std::string kBody = R"({"device_id":"dev-1","name":"书房","bound":true,"owner_id":5,"bind_code":"K2"})";
const std::string kReply = "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n" + kBody;

// The record that `kBody` describes, completed with the address of the probed host. It must be
// changed together with `kBody`.
DeviceInfo device_at(const std::string& address, std::uint16_t port) {
  return {"dev-1", "书房", "http://" + address + ":" + std::to_string(port), true, 5, "K2"};
}

// `host` must be between 0 and 255, since the cast cuts off anything larger.
Ipv4 loopback(int host) { return Ipv4{{127, 77, 0, static_cast<std::uint8_t>(host)}}; }

struct ProbeCase {
  std::string name;
  FakeDevice::Behaviour behaviour;
  bool found;
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.name; }

class ProbeDevice : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeDevice, FindsOnlyHostsThatNameThemselves) {
  // Port 0 lets the system choose a free port, which the probe then gets from `host.port()`.
  FakeDevice host("127.77.0.5", 0, GetParam().behaviour);
  const auto found = probe_device(loopback(5), host.port());
  if (GetParam().found) {
    EXPECT_EQ(found, device_at("127.77.0.5", host.port()));
  } else {
    EXPECT_EQ(found, std::nullopt);
  }
}

// Each case is one way a host may behave, with whether the probe should report it. A host need not
// close the connection or send status 200 to be found, but it must end its headers with a blank
// line and deliver a complete body.
INSTANTIATE_TEST_SUITE_P(
    Hosts, ProbeDevice,
    ::testing::Values(
        ProbeCase{"AnswersAndCloses", testing::answer(kReply), true},
        ProbeCase{"NotFound404WithDeviceBody", testing::answer("HTTP/1.1 404 Not Found\r\n\r\n" + kBody), true},
        ProbeCase{"NoHeaderEnd", testing::answer("HTTP/1.0 200 OK\r\n" + kBody), false},
        ProbeCase{"SilentAfterAccept",
                  [](int fd, FakeDevice& self) {
                    self.read_request(fd);
                    // The host never answers or closes, so the probe has to give up by its own
                    // time limit.
                    self.hold_open(fd);
                  },
                  false},
        ProbeCase{"NeverClosesAfterReply",
                  [](int fd, FakeDevice& self) {
                    self.read_request(fd);
                    FakeDevice::send_all(fd, kReply);
                    // The full reply has arrived but the connection stays open, so the probe must
                    // use what it has instead of insisting on a close.
                    self.hold_open(fd);
                  },
                  true},
        ProbeCase{"TricklesWithShortGaps",
                  [](int fd, FakeDevice& self) {
                    self.read_request(fd);
                    // The 131 bytes of the reply go out as nine pieces with a pause of 40 ms after
                    // each, about 360 ms in all. A pause between pieces must not be taken for the
                    // end.
                    for (std::size_t i = 0; i < kReply.size(); i += 16) {
                      if (!FakeDevice::send_all(fd, kReply.substr(i, 16))) return;
                      self.pause(40ms);
                    }
                  },
                  true},
        ProbeCase{"FloodsBeyondTheReplyCap",
                  [](int fd, FakeDevice& self) {
                    self.read_request(fd);
                    // The name string is never closed, so cutting the flood at any point leaves
                    // invalid JSON and no device.
                    std::string reply = "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"dev-1\",\"name\":\"";
                    FakeDevice::send_all(fd, reply);
                    const std::string chunk(4096, 'a');
                    // The loop ends when the probe closes its side and sending fails, or when the
                    // fake host is stopped.
                    while (!self.stopping() && FakeDevice::send_all(fd, chunk)) {
                    }
                  },
                  false}),
    [](const auto& info) { return info.param.name; });

TEST(ProbeDevice, RefusedConnectionFindsNothing) {
  FakeDevice neighbour("127.77.0.6", 0, testing::answer(kReply));  // owns a port nobody serves on .7
  EXPECT_EQ(probe_device(loopback(7), neighbour.port()), std::nullopt);
}

TEST(ProbeDevice, SendsThePlainHttp10Request) {
  FakeDevice host("127.77.0.8", 0, testing::answer(kReply));
  ASSERT_TRUE(probe_device(loopback(8), host.port()));
  // The fake host stores the request before it replies, so once the probe has succeeded the
  // request is already in the list.
  ASSERT_EQ(host.requests().size(), 1u);
  EXPECT_EQ(host.requests()[0], "GET /api/device/info HTTP/1.0\r\nHost: 127.77.0.8\r\nConnection: close\r\n\r\n");
}

// A new byte every 50 ms keeps the connection busy, so waiting for silence would not end the
// probe. With a total of 600 ms, only about 12 such bytes arrive before it stops, and the
// unfinished JSON gives no device.
TEST(ProbeDevice, EndlessTrickleEndsAtTheTotalLimit) {
  FakeDevice host("127.77.0.9", 0, [](int fd, FakeDevice& self) {
    self.read_request(fd);
    FakeDevice::send_all(fd, "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"dev-1\",\"name\":\"");
    while (!self.stopping() && FakeDevice::send_all(fd, "a")) self.pause(50ms);
  });
  ProbeLimits limits;
  limits.total = 600ms;
  EXPECT_EQ(probe_device(loopback(9), host.port(), limits), std::nullopt);
}

TEST(ProbeDevice, InvalidUtf8DoesNotPreventTheEntry) {
  FakeDevice host("127.77.0.10", 0, testing::answer("HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"d\xFF\"}"));
  const auto found = probe_device(loopback(10), host.port());
  ASSERT_TRUE(found);
  // The single bad byte is replaced by the three bytes of U+FFFD, and the id still counts as
  // non-empty.
  EXPECT_EQ(found->device_id, "d\xEF\xBF\xBD");
}

// A whole /24 of loopback addresses: every other host refuses at once.
TEST(DiscoverDevicesNear, ListsDevicesInHostOrderWhateverAnswersFirst) {
  // This host gets a free port from the system. The others must reuse it, because one search
  // probes the same port on every address.
  FakeDevice first("127.78.0.200", 0, testing::answer(
      "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"late-host\"}"));
  FakeDevice second("127.78.0.3", first.port(), [](int fd, FakeDevice& self) {
    self.read_request(fd);
    self.pause(300ms);  // answers after .200 did
    FakeDevice::send_all(fd, "HTTP/1.0 200 OK\r\n\r\n{\"device_id\":\"early-host\"}");
  });
  // This host would give a valid reply if asked, so the search must leave out the address it was
  // started from.
  FakeDevice own("127.78.0.10", first.port(), testing::answer(kReply));  // never probed

  const auto devices = discover_devices_near(Ipv4{{127, 78, 0, 10}}, first.port());
  const std::string port = std::to_string(first.port());
  // The list follows the host number, so .3 comes before .200 although it answered about 300 ms
  // later.
  EXPECT_EQ(devices_to_json(devices),
            R"([{"device_id":"early-host","name":"","address":"http://127.78.0.3:)" + port +
                R"(","bound":false,"owner_id":0,"bind_code":""},)"
                R"({"device_id":"late-host","name":"","address":"http://127.78.0.200:)" + port +
                R"(","bound":false,"owner_id":0,"bind_code":""}])");
  EXPECT_TRUE(own.requests().empty());
}

}  // namespace
}  // namespace pollux::lan
