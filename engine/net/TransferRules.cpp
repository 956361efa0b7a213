/*
 * Decides whether a transfer may start by letting libcurl parse the URL and then judging its
 * scheme and host. TransferRefusal answers with a reason, or with an empty string when the
 * transfer may go ahead: https needs a host, while http must also pass IsLoopbackHost or match an
 * entry of the allowed set. No name is resolved and no state is kept.
 */
#include "engine/net/TransferRules.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <cctype>
#include <memory>

namespace engine::net {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of the URL as libcurl reads it; empty when it has none.
std::string Part(CURLU* url, CURLUPart part) {
  // libcurl allocates this text, so it is copied and then released with curl_free.
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return {};
  std::string value(text);
  curl_free(text);
  return value;
}

}  // namespace

bool IsLoopbackHost(std::string_view host) {
  // inet_pton rejects the brackets a URL puts around IPv6, so "[::1]" becomes "::1".
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host.empty() || host.size() > 64) return false;
  if (Lower(host) == "localhost") return true;
  const std::string text(host);
  in_addr v4{};
  // inet_pton takes exactly four decimal parts, so a name that merely starts with digits never passes.
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

std::string TransferRefusal(const std::string& url, const std::set<std::string>& plainHttpHosts) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  // With flags 0, a URL without a scheme already fails here.
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
    return "not an http(s) URL";
  const std::string scheme = Lower(Part(parsed.get(), CURLUPART_SCHEME));
  const std::string host = Part(parsed.get(), CURLUPART_HOST);
  if ((scheme != "https" && scheme != "http") || host.empty()) return "not an http(s) URL";
  if (scheme == "https" || IsLoopbackHost(host)) return {};
  const std::string lowerHost = Lower(host);
  for (const std::string& allowed : plainHttpHosts)
    if (Lower(allowed) == lowerHost) return {};
  return "plain HTTP to " + host + " is not allowed; use HTTPS";
}

}  // namespace engine::net
