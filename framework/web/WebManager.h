#pragma once
// The web module. Every request operation queues a request and returns its pending result; Update
// starts at most one waiting request per frame while fewer than MaxConnectionPerServer are in flight.
// Transfers run inside the engine's HTTP client, whose completions arrive on the main thread. Query keys
// and values are percent-encoded, so outside text cannot change the address a request goes to.
#include <any>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "framework/kernel/GameFrameworkModule.h"
#include "framework/web/IWebManager.h"

namespace OrvoFramework {

class WebManager : public GameFrameworkModule, public IWebManager {
 public:
  WebManager();
  ~WebManager() override;

  void Update(float elapseSeconds, float realElapseSeconds) override;
  // Cancels the pending result of every waiting and every running request.
  void Shutdown() override;

  WebTask<WebStringResult> GetToString(const std::string& url, std::any userData) override;
  WebTask<WebBufferResult> GetToBytes(const std::string& url, std::any userData) override;
  WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                       std::any userData) override;
  WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                      std::any userData) override;
  WebTask<WebStringResult> GetToString(const std::string& url, const WebStringPairs& queryString,
                                       const WebStringPairs& header, std::any userData) override;
  WebTask<WebBufferResult> GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                      const WebStringPairs& header, std::any userData) override;
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                        std::any userData) override;
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                        const WebStringPairs& queryString, std::any userData) override;
  WebTask<WebStringResult> PostToString(const std::string& url, const WebForm& from,
                                        const WebStringPairs& queryString, const WebStringPairs& header,
                                        std::any userData) override;
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                       std::any userData) override;
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                       const WebStringPairs& queryString, std::any userData) override;
  WebTask<WebBufferResult> PostToBytes(const std::string& url, const WebForm& from,
                                       const WebStringPairs& queryString, const WebStringPairs& header,
                                       std::any userData) override;

  float Timeout() const override { return m_Timeout; }
  // Sets the time-out and RequestTimeout together.
  void SetTimeout(float seconds) override;

  int MaxConnectionPerServer() const { return maxConnectionPerServer_; }
  void SetMaxConnectionPerServer(int value) { maxConnectionPerServer_ = value; }
  std::chrono::duration<double> RequestTimeout() const { return requestTimeout_; }
  void SetRequestTimeout(std::chrono::duration<double> value) { requestTimeout_ = value; }

  // The URL with "?" (unless it ends with one) and "key=value" pairs joined by "&", keys and values
  // percent-encoded; the URL unchanged for no pairs.
  std::string UrlHandler(const std::string& url, const WebStringPairs& queryString);

  int WaitingCount() const { return static_cast<int>(m_WaitingQueue.size()); }
  int SendingCount() const { return static_cast<int>(m_SendingList.size()); }

  // Replaces the HTTP client (a test's transport, say); requests already running keep the old one.
  void SetHttpClient(std::shared_ptr<engine::net::HttpClient> client);

 private:
  struct WebData {
    std::any UserData;
    bool IsGet = true;
    std::string URL;
    WebStringPairs Header;
    WebForm Form;
    std::shared_ptr<WebTaskCompletionSource<WebStringResult>> AsyncTaskCompletionStringSource;
    std::shared_ptr<WebTaskCompletionSource<WebBufferResult>> AsyncTaskCompletionBytesSource;
    std::weak_ptr<engine::net::HttpClient> client;
    engine::net::HttpClient::RequestId id = 0;
  };
  using WebDataPtr = std::shared_ptr<WebData>;

  WebTask<WebStringResult> QueueString(bool isGet, const std::string& url, const WebStringPairs& queryString,
                                       const WebStringPairs& header, const WebForm* form, std::any userData);
  WebTask<WebBufferResult> QueueBytes(bool isGet, const std::string& url, const WebStringPairs& queryString,
                                      const WebStringPairs& header, const WebForm* form, std::any userData);
  WebDataPtr MakeData(bool isGet, const std::string& url, const WebStringPairs& queryString,
                      const WebStringPairs& header, const WebForm* form, std::any userData);
  void MakeRequest(const WebDataPtr& data);
  void OnResponse(const WebDataPtr& data, const engine::net::HttpResponse& response);
  void Fail(const WebDataPtr& data, std::exception_ptr error);
  void RemoveSending(const WebDataPtr& data);
  static void Cancel(const WebDataPtr& data);

  std::string m_StringBuilder;
  std::mutex m_Lock;
  std::deque<WebDataPtr> m_WaitingQueue;
  std::vector<WebDataPtr> m_SendingList;
  float m_Timeout = 5.0f;
  int maxConnectionPerServer_ = 8;
  std::chrono::duration<double> requestTimeout_{5.0};
  std::shared_ptr<engine::net::HttpClient> client_;
  // Completions check it, so none reaches a module that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace OrvoFramework
