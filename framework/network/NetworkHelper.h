#pragma once
// Network helpers: the device's reachability and own addresses, ports in use and free ones, and the
// address family to use for a host. Host-name lookups block the caller; callable from any thread.
#include <string>
#include <utility>
#include <vector>

namespace OrvoFramework {

class NetworkHelper {
 public:
  static bool IsReachable();
  static bool IsWifi();
  static bool IsViaCarrierData();
  // The text forms of every address the device's own host name resolves to.
  static std::vector<std::string> GetAddressIPs();
};

namespace Utility {

enum class AddressFamily { InterNetwork, InterNetworkV6 };

class Net {
 public:
  // Ports of TCP listeners, then of UDP sockets, then local ports of established TCP connections
  // (IPv4 and IPv6 alike), repeats kept.
  static std::vector<int> PortIsUsed();
  static bool PortIsAvailable(int port);
  // The first available port from startPort (included) to maxPort (excluded); -1 when none is.
  static int GetFirstAvailablePort(int startPort, int maxPort);
  // The first IPv4 address of the device's own host name; "" when there is none.
  static std::string GetIP();
  // The host's first IPv6 address, else its first IPv4 address, else IPv4 with the host unchanged.
  static std::pair<AddressFamily, std::string> GetIPv6Address(const std::string& host);
};

}  // namespace Utility
}  // namespace OrvoFramework
