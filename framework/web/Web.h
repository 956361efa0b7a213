/*
 * Offers web requests as static calls, so that callers need not hold a component. The overloads
 * grow from address and user data to query pairs and then headers, for GET and POST, each with a
 * text and a byte result. They hand back the component's pending task, and the private Component()
 * is the single point where the lookup can fail.
 */
#pragma once
// Static facade of the web component: each call looks the scene's WebComponent up in the component
// registry and forwards.
#include "framework/web/WebComponent.h"

namespace OrvoFramework {

class Web {
 public:
  static WebTask<WebStringResult> GetToString(const std::string& url, std::any userData);
  static WebTask<WebBufferResult> GetToBytes(const std::string& url, std::any userData);
  // Query pairs count only when userData follows them: GetToString(url, pairs) compiles as the
  // two-argument form and carries the pairs as user data.
  static WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                              std::any userData);
  static WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                             std::any userData);
  static WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                              const WebStringPairs& header, std::any userData);
  static WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                             const WebStringPairs& header, std::any userData);
  static WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                               std::any userData);
  // The same holds for a form: with three arguments, the last one is taken as user data even if it
  // is a list of pairs.
  static WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                               const WebStringPairs& queryString, std::any userData);
  static WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                               const WebStringPairs& queryString,
                                               const WebStringPairs& header, std::any userData);
  static WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from, std::any userData);
  static WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                              const WebStringPairs& queryString, std::any userData);
  static WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                              const WebStringPairs& queryString, const WebStringPairs& header,
                                              std::any userData);
  static float Timeout();
  static void SetTimeout(float seconds);

 private:
  // Raises GameFrameworkException instead of returning when no WebComponent is registered.
  static WebComponent& Component();
};

}  // namespace OrvoFramework
