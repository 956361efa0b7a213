#pragma once
// The web module's interface: GET and POST requests answered as text or as bytes. Requests wait in a
// queue and start one per frame, with a bounded number in flight; each returns a pending result at once.
#include <any>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "framework/web/WebResults.h"
#include "framework/web/WebTask.h"

namespace OrvoFramework {

// Query pairs and request headers, in the order given.
using WebStringPairs = std::vector<std::pair<std::string, std::string>>;
// POST body fields; the body is the form as one JSON object.
using WebForm = std::map<std::string, nlohmann::json>;

class IWebManager {
 public:
  virtual ~IWebManager() = default;

  virtual WebTask<WebStringResult> GetToString(const std::string& url, std::any userData) = 0;
  virtual WebTask<WebBufferResult> GetToBytes(const std::string& url, std::any userData) = 0;
  virtual WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                               std::any userData) = 0;
  virtual WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                              std::any userData) = 0;
  virtual WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                               const WebStringPairs& header, std::any userData) = 0;
  virtual WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                              const WebStringPairs& header, std::any userData) = 0;
  virtual WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                                std::any userData) = 0;
  virtual WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                                const WebStringPairs& queryString, std::any userData) = 0;
  virtual WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                                const WebStringPairs& queryString,
                                                const WebStringPairs& header, std::any userData) = 0;
  virtual WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                               std::any userData) = 0;
  virtual WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                               const WebStringPairs& queryString, std::any userData) = 0;
  virtual WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                               const WebStringPairs& queryString,
                                               const WebStringPairs& header, std::any userData) = 0;

  // Seconds; a new time-out applies to requests started afterwards.
  virtual float Timeout() const = 0;
  virtual void SetTimeout(float seconds) = 0;
};

}  // namespace OrvoFramework
