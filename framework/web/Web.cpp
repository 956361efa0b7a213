/*
 * Forwards the static web calls to the WebComponent registered at the moment of the call. The
 * request methods and both time-out accessors go through Component(), which turns a missing
 * component into an exception, so their bodies need no check of their own. Nothing is cached here,
 * so a component exchanged in the registry is picked up by the next call.
 */
#include "framework/web/Web.h"

#include "framework/kernel/GameComponentEntry.h"
#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

// The check stands before the dereference, so without a component the caller gets the exception
// and no request is made.
WebComponent& Web::Component() {
  auto* component = GameComponentEntry::GetComponent<WebComponent>();
  if (component == nullptr) throw GameFrameworkException("Web component is invalid.");
  return *component;
}

// userData arrives by value and is moved on, which avoids a second copy of whatever the caller
// packed into the std::any.
WebTask<WebStringResult> Web::GetToString(const std::string& url, std::any userData) {
  return Component().GetToString(url, std::move(userData));
}
WebTask<WebBufferResult> Web::GetToBytes(const std::string& url, std::any userData) {
  return Component().GetToBytes(url, std::move(userData));
}
WebTask<WebStringResult> Web::GetToString(const std::string& url, const WebStringPairs& queryString,
                                          std::any userData) {
  return Component().GetToString(url, queryString, std::move(userData));
}
WebTask<WebBufferResult> Web::GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                         std::any userData) {
  return Component().GetToBytes(url, queryString, std::move(userData));
}
// queryString and header share one type, so swapping them here would still compile; keep the order
// the same as in the component's method.
WebTask<WebStringResult> Web::GetToString(const std::string& url, const WebStringPairs& queryString,
                                          const WebStringPairs& header, std::any userData) {
  return Component().GetToString(url, queryString, header, std::move(userData));
}
WebTask<WebBufferResult> Web::GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                         const WebStringPairs& header, std::any userData) {
  return Component().GetToBytes(url, queryString, header, std::move(userData));
}
// The form is a std::map, so a field name occurs once and the fields are ordered by name, not by
// insertion.
WebTask<WebStringResult> Web::PostToString(const std::string& url, const WebForm& from, std::any userData) {
  return Component().PostToString(url, from, std::move(userData));
}
WebTask<WebStringResult> Web::PostToString(const std::string& url, const WebForm& from,
                                           const WebStringPairs& queryString, std::any userData) {
  return Component().PostToString(url, from, queryString, std::move(userData));
}
// The longest form is the one that takes headers; a caller without query pairs passes an empty
// list in their place.
WebTask<WebStringResult> Web::PostToString(const std::string& url, const WebForm& from,
                                           const WebStringPairs& queryString, const WebStringPairs& header,
                                           std::any userData) {
  return Component().PostToString(url, from, queryString, header, std::move(userData));
}
WebTask<WebBufferResult> Web::PostToBytes(const std::string& url, const WebForm& from, std::any userData) {
  return Component().PostToBytes(url, from, std::move(userData));
}
WebTask<WebBufferResult> Web::PostToBytes(const std::string& url, const WebForm& from,
                                          const WebStringPairs& queryString, std::any userData) {
  return Component().PostToBytes(url, from, queryString, std::move(userData));
}
WebTask<WebBufferResult> Web::PostToBytes(const std::string& url, const WebForm& from,
                                          const WebStringPairs& queryString, const WebStringPairs& header,
                                          std::any userData) {
  return Component().PostToBytes(url, from, queryString, header, std::move(userData));
}
// Reading the time-out needs the component too and raises the same exception without one.
float Web::Timeout() { return Component().Timeout(); }
void Web::SetTimeout(float seconds) { Component().SetTimeout(seconds); }

}  // namespace OrvoFramework
