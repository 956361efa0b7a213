#pragma once
// The rules every outgoing transfer follows, shared by HttpClient and the asset downloads: only http and
// https, and plain http only to a loopback host or to a host the user named explicitly.
#include <set>
#include <string>
#include <string_view>

namespace engine::net {

// The literal loopback addresses (127.0.0.0/8, ::1) and the name "localhost"; nothing that only looks
// like one ("127.attacker.example", "127.0.0.1.example.com").
bool IsLoopbackHost(std::string_view host);

// Why a transfer to `url` must not start; empty when it may. The URL is taken apart by libcurl's own
// parser, so the host checked is the host the transfer would reach. `plainHttpHosts` are compared
// without regard to case.
std::string TransferRefusal(const std::string& url, const std::set<std::string>& plainHttpHosts = {});

}  // namespace engine::net
