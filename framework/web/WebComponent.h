/*
 * Gives scene code a single object through which to make GET and POST requests, without keeping a
 * queue or request state of its own. A call reaches the shared IWebManager through Module(), and
 * the task handed back is the one the module made, so completion, failure and cancelling are
 * decided there. The time-out is the one setting kept on both sides, which is why it has a setter
 * that updates both.
 */
#pragma once
// The scene component of the web module: every request operation forwards to the module its
// `componentType` names; its own time-out (scene setting `m_Timeout`, seconds) goes to the module when
// the component is created.
#include <memory>

#include "framework/kernel/GameFrameworkComponent.h"
#include "framework/web/IWebManager.h"

namespace OrvoFramework {

class WebComponent : public GameFrameworkComponent {
 public:
  // Seconds. Writing this field does not by itself tell the module; use SetTimeout for a change at
  // run time.
  float m_Timeout = 5.0f;

  // `userData` is taken by value and moved on, so it is not copied again here. Module() is
  // evaluated before the call, so a missing module fails before any request is queued.
  WebTask<WebStringResult> GetToString(const std::string& url, std::any userData) {
    return Module().GetToString(url, std::move(userData));
  }
  WebTask<WebBufferResult> GetToBytes(const std::string& url, std::any userData) {
    return Module().GetToBytes(url, std::move(userData));
  }
  // Pass `userData` explicitly, even if empty: with two arguments, a pair list converts to
  // std::any and selects the overload above, travelling as the caller's value instead of as the
  // query.
  WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                       std::any userData) {
    return Module().GetToString(url, queryString, std::move(userData));
  }
  WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                      std::any userData) {
    return Module().GetToBytes(url, queryString, std::move(userData));
  }
  // The same holds here: leaving out `userData` would turn `header` into the caller's value.
  WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                       const WebStringPairs& header, std::any userData) {
    return Module().GetToString(url, queryString, header, std::move(userData));
  }
  WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                      const WebStringPairs& header, std::any userData) {
    return Module().GetToBytes(url, queryString, header, std::move(userData));
  }
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from, std::any userData) {
    return Module().PostToString(url, from, std::move(userData));
  }
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                        const WebStringPairs& queryString, std::any userData) {
    return Module().PostToString(url, from, queryString, std::move(userData));
  }
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                        const WebStringPairs& queryString, const WebStringPairs& header,
                                        std::any userData) {
    return Module().PostToString(url, from, queryString, header, std::move(userData));
  }
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from, std::any userData) {
    return Module().PostToBytes(url, from, std::move(userData));
  }
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                       const WebStringPairs& queryString, std::any userData) {
    return Module().PostToBytes(url, from, queryString, std::move(userData));
  }
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                       const WebStringPairs& queryString, const WebStringPairs& header,
                                       std::any userData) {
    return Module().PostToBytes(url, from, queryString, header, std::move(userData));
  }

  // Answers from the component's own copy, so a time-out set directly on the module does not show
  // here.
  float Timeout() const { return m_Timeout; }
  // Stores the value here and in the module.
  void SetTimeout(float seconds);

  // A borrowed pointer, null while there is no module. Unlike the request calls, it does not go
  // through Module(), so the caller has to check it.
  IWebManager* Manager() const { return m_WebManager.get(); }

 protected:
  void Awake() override;

 private:
  // Without a module the component fails on use, with a clear error instead of a crash.
  IWebManager& Module() const;

  // Shared ownership keeps the module alive while the component holds it, and with it the pointer
  // Manager() gives out.
  std::shared_ptr<IWebManager> m_WebManager;
};

}  // namespace OrvoFramework
