/*
 * Answers network questions by asking the platform, the resolver and the kernel's socket tables
 * afresh on each call; nothing is cached. Address queries go through Resolve, which keeps the
 * resolver's order, and the methods of Net then pick by family. Port queries go through
 * PortIsUsed, which gathers local ports from the /proc/net tables. A failed lookup or a table that
 * cannot be opened adds no entries and raises no error.
 */
#include "framework/network/NetworkHelper.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/platform/Platform.h"

namespace OrvoFramework {

namespace {

using engine::platform::NetworkReachability;
using engine::platform::Platform;

// Gives an empty text for a family other than IPv4 and IPv6, which makes Resolve skip the entry.
// INET6_ADDRSTRLEN has room for either form.
std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof(text));
  } else if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof(text));
  }
  return text;
}

// Every address of the host, in resolver order, one per address (not per socket type).
std::vector<std::pair<int, std::string>> Resolve(const std::string& host) {
  std::vector<std::pair<int, std::string>> addresses;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo can repeat an address for stream, datagram and raw sockets;
  // the search in the loop drops repeats that remain.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return addresses;
  for (addrinfo* it = list; it != nullptr; it = it->ai_next) {
    std::pair<int, std::string> entry{it->ai_family, AddressText(it->ai_addr)};
    if (!entry.second.empty() && std::find(addresses.begin(), addresses.end(), entry) == addresses.end())
      addresses.push_back(std::move(entry));
  }
  freeaddrinfo(list);
  return addresses;
}

std::string HostName() {
  char name[256] = {};
  // One byte is held back, so the name stays zero-terminated even when it is cut short.
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

// Local ports of the sockets in one /proc/net table whose state is `state` (hex, as the table writes it).
void CollectPorts(const char* table, const char* state, std::vector<int>& ports) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, st;
    if (!(fields >> slot >> local >> remote >> st)) continue;
    if (st != state) continue;
    // The port is the hex number after the last colon: "0100007F:1F90" gives 1F90, which is 8080.
    const size_t colon = local.rfind(':');
    if (colon == std::string::npos) continue;
    ports.push_back(static_cast<int>(std::stoul(local.substr(colon + 1), nullptr, 16)));
  }
}

}  // namespace

bool NetworkHelper::IsReachable() { return Platform::Reachability() != NetworkReachability::NotReachable; }
bool NetworkHelper::IsWifi() { return Platform::Reachability() == NetworkReachability::ViaLocalAreaNetwork; }
bool NetworkHelper::IsViaCarrierData() {
  return Platform::Reachability() == NetworkReachability::ViaCarrierDataNetwork;
}

std::vector<std::string> NetworkHelper::GetAddressIPs() {
  std::vector<std::string> texts;
  for (auto& [family, text] : Resolve(HostName())) texts.push_back(std::move(text));
  return texts;
}

namespace Utility {

std::vector<int> Net::PortIsUsed() {
  std::vector<int> ports;
  // TCP listeners (state 0A), UDP sockets (07, unconnected), established TCP connections (01).
  CollectPorts("/proc/net/tcp", "0A", ports);
  CollectPorts("/proc/net/tcp6", "0A", ports);
  CollectPorts("/proc/net/udp", "07", ports);
  CollectPorts("/proc/net/udp6", "07", ports);
  CollectPorts("/proc/net/tcp", "01", ports);
  CollectPorts("/proc/net/tcp6", "01", ports);
  return ports;
}

// Tells the state at the moment of reading. The port is not reserved, so a later bind can still
// fail.
bool Net::PortIsAvailable(int port) {
  const auto used = PortIsUsed();
  return std::find(used.begin(), used.end(), port) == used.end();
}

int Net::GetFirstAvailablePort(int startPort, int maxPort) {
  if (startPort >= maxPort) return -1;
  // One snapshot serves the whole range, so the tables are not read again for each port. With
  // startPort 8000, maxPort 8003 and ports 8000 and 8001 in use, the result is 8002; were that in
  // use too, it would be -1.
  const auto used = PortIsUsed();
  for (int port = startPort; port < maxPort; ++port) {
    if (std::find(used.begin(), used.end(), port) == used.end()) return port;
  }
  return -1;
}

std::string Net::GetIP() {
  // Resolver order decides, so this can be a loopback address where the host name maps to one.
  for (const auto& [family, text] : Resolve(HostName()))
    if (family == AF_INET) return text;
  return {};
}

std::pair<AddressFamily, std::string> Net::GetIPv6Address(const std::string& host) {
  const auto addresses = Resolve(host);
  // Two passes are needed because the resolver may list IPv4 first; an IPv6 address wins wherever
  // it stands in the list.
  for (const auto& [family, text] : addresses)
    if (family == AF_INET6) return {AddressFamily::InterNetworkV6, text};
  for (const auto& [family, text] : addresses)
    if (family == AF_INET) return {AddressFamily::InterNetwork, text};
  return {AddressFamily::InterNetwork, host};
}

}  // namespace Utility
}  // namespace OrvoFramework
