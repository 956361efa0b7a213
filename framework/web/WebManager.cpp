/*
 * Turns each GET or POST call into a queued record, sends it later through the HTTP client and
 * finishes the caller's task from the response. QueueString or QueueBytes puts the record in
 * m_WaitingQueue, Update moves it to m_SendingList, MakeRequest sends it, and the client's
 * callback ends in OnResponse with a result, a failure or a cancel. Nothing is sent until Update
 * runs. Tasks are finished with m_Lock released, because their continuations run inside the Try*
 * calls and may call back into this class.
 */
#include "framework/web/WebManager.h"

#include "engine/ui/Unicode.h"

#include <strings.h>

#include <algorithm>
#include <cmath>

#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/utility/UtilityJson.h"

namespace OrvoFramework {

namespace {

using engine::net::HttpError;
using engine::net::HttpResponse;


// Decodes two bytes at a time from `start`, which lies past the byte-order mark. A surrogate pair
// becomes one code point, an unpaired surrogate becomes U+FFFD, and an odd last byte is dropped
// because the loop needs a whole unit.
std::string Utf16ToUtf8(const std::string& body, size_t start, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<uint8_t>(body[i]);
    const auto b = static_cast<uint8_t>(body[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t i = start; i + 1 < body.size(); i += 2) {
    uint32_t cp = unit(i);
    // The size test makes sure the second unit is complete before it is read; a high surrogate at
    // the very end falls through to the replacement branch below.
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < body.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        // The extra step on `i` skips the low half just used.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        // `i` is not advanced here, so the following unit is decoded by itself: D83D 0041 gives
        // U+FFFD and then "A".
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    engine::ui::AppendUtf8(out, static_cast<char32_t>(cp));
  }
  return out;
}

// The body as UTF-8 text: UTF-8 unless it starts with a UTF-16 byte-order mark; a UTF-8 mark is dropped.
std::string BodyText(const std::string& body) {
  // Compares as unsigned bytes, since a plain char may be signed and would then never equal 0xEF
  // or 0xFF.
  auto starts = [&](std::initializer_list<uint8_t> mark) {
    if (body.size() < mark.size()) return false;
    size_t i = 0;
    for (uint8_t b : mark)
      if (static_cast<uint8_t>(body[i++]) != b) return false;
    return true;
  };
  if (starts({0xEF, 0xBB, 0xBF})) return body.substr(3);
  if (starts({0xFF, 0xFE})) return Utf16ToUtf8(body, 2, false);
  if (starts({0xFE, 0xFF})) return Utf16ToUtf8(body, 2, true);
  // Without a mark the bytes are passed on as they are; nothing checks that they are valid UTF-8.
  return body;
}

// Later pairs with the same name (any case) replace earlier values.
engine::net::HttpHeaders MergeHeaders(const WebStringPairs& header) {
  // The first spelling and position stay and just the value changes: "Accept: a" followed by
  // "accept: b" gives "Accept: b".
  engine::net::HttpHeaders merged;
  for (const auto& [name, value] : header) {
    auto same = std::find_if(merged.begin(), merged.end(), [&](const auto& pair) {
      return strcasecmp(pair.first.c_str(), name.c_str()) == 0;
    });
    if (same != merged.end())
      same->second = value;
    else
      merged.emplace_back(name, value);
  }
  return merged;
}

}  // namespace

WebManager::WebManager() { m_StringBuilder.reserve(256); }

WebManager::~WebManager() {
  *alive_ = false;
  // The flag is cleared before the client goes, so a completion delivered during its teardown
  // returns without touching this object. Pending results are cancelled by Shutdown, not here.
  client_.reset();
}

void WebManager::SetHttpClient(std::shared_ptr<engine::net::HttpClient> client) {
  client_ = std::move(client);
}

// Timeout() reports the first value, while MakeRequest uses the second; SetRequestTimeout changes
// the second alone, so they can differ. The value is read when a request starts, so waiting
// requests pick up a change and running ones do not.
void WebManager::SetTimeout(float seconds) {
  m_Timeout = seconds;
  requestTimeout_ = std::chrono::duration<double>(seconds);
}

std::string WebManager::UrlHandler(const std::string& url, const WebStringPairs& queryString) {
  // The buffer is a member, reused to save allocations, so calls must not overlap.
  m_StringBuilder.clear();
  m_StringBuilder += url;
  if (queryString.empty()) return url;
  if (url.empty() || url.back() != '?') m_StringBuilder += '?';
  for (const auto& [key, value] : queryString) {
    m_StringBuilder += engine::net::HttpClient::PercentEncode(key);
    m_StringBuilder += '=';
    m_StringBuilder += engine::net::HttpClient::PercentEncode(value);
    m_StringBuilder += '&';
  }
  // Each pair leaves a trailing "&", and there is at least one pair here, so dropping the last
  // character is right: "items" with a=1 and b=2 builds "items?a=1&b=2&" and returns
  // "items?a=1&b=2".
  std::string result = m_StringBuilder.substr(0, m_StringBuilder.size() - 1);
  m_StringBuilder.clear();
  return result;
}

// Copies the headers and the form, because the request starts in a later Update, when the caller's
// references may be gone. A null `form` leaves Form empty, which MakeRequest takes as no body.
WebManager::WebDataPtr WebManager::MakeData(bool isGet, const std::string& url,
                                            const WebStringPairs& queryString, const WebStringPairs& header,
                                            const WebForm* form, std::any userData) {
  auto data = std::make_shared<WebData>();
  data->UserData = std::move(userData);
  data->IsGet = isGet;
  data->URL = UrlHandler(url, queryString);
  data->Header = header;
  if (form != nullptr) data->Form = *form;
  return data;
}

// Sets the string source and leaves the bytes source null; that choice alone later tells
// OnResponse to decode the body as text. The source goes in before the record is queued, and the
// returned task shares its state.
WebTask<WebStringResult> WebManager::QueueString(bool isGet, const std::string& url,
                                                 const WebStringPairs& queryString,
                                                 const WebStringPairs& header, const WebForm* form,
                                                 std::any userData) {
  auto source = std::make_shared<WebTaskCompletionSource<WebStringResult>>();
  auto data = MakeData(isGet, url, queryString, header, form, std::move(userData));
  data->AsyncTaskCompletionStringSource = source;
  m_WaitingQueue.push_back(std::move(data));
  return source->Task();
}

// The counterpart for raw bytes: with the bytes source set, the body is delivered undecoded,
// byte-order mark included.
WebTask<WebBufferResult> WebManager::QueueBytes(bool isGet, const std::string& url,
                                                const WebStringPairs& queryString,
                                                const WebStringPairs& header, const WebForm* form,
                                                std::any userData) {
  auto source = std::make_shared<WebTaskCompletionSource<WebBufferResult>>();
  auto data = MakeData(isGet, url, queryString, header, form, std::move(userData));
  data->AsyncTaskCompletionBytesSource = source;
  m_WaitingQueue.push_back(std::move(data));
  return source->Task();
}

// The caller's value returns in a successful result; the failure exceptions do not carry it.
WebTask<WebStringResult> WebManager::GetToString(const std::string& url, std::any userData) {
  return QueueString(true, url, {}, {}, nullptr, std::move(userData));
}
WebTask<WebBufferResult> WebManager::GetToBytes(const std::string& url, std::any userData) {
  return QueueBytes(true, url, {}, {}, nullptr, std::move(userData));
}
WebTask<WebStringResult> WebManager::GetToString(const std::string& url, const WebStringPairs& queryString,
                                                 std::any userData) {
  return QueueString(true, url, queryString, {}, nullptr, std::move(userData));
}
WebTask<WebBufferResult> WebManager::GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                                std::any userData) {
  return QueueBytes(true, url, queryString, {}, nullptr, std::move(userData));
}
WebTask<WebStringResult> WebManager::GetToString(const std::string& url, const WebStringPairs& queryString,
                                                 const WebStringPairs& header, std::any userData) {
  return QueueString(true, url, queryString, header, nullptr, std::move(userData));
}
WebTask<WebBufferResult> WebManager::GetToBytes(const std::string& url, const WebStringPairs& queryString,
                                                const WebStringPairs& header, std::any userData) {
  return QueueBytes(true, url, queryString, header, nullptr, std::move(userData));
}
// `from` is borrowed just for this call, as MakeData copies it before the queueing returns.
WebTask<WebStringResult> WebManager::PostToString(const std::string& url, const WebForm& from,
                                                  std::any userData) {
  return QueueString(false, url, {}, {}, &from, std::move(userData));
}
WebTask<WebStringResult> WebManager::PostToString(const std::string& url, const WebForm& from,
                                                  const WebStringPairs& queryString, std::any userData) {
  return QueueString(false, url, queryString, {}, &from, std::move(userData));
}
WebTask<WebStringResult> WebManager::PostToString(const std::string& url, const WebForm& from,
                                                  const WebStringPairs& queryString,
                                                  const WebStringPairs& header, std::any userData) {
  return QueueString(false, url, queryString, header, &from, std::move(userData));
}
WebTask<WebBufferResult> WebManager::PostToBytes(const std::string& url, const WebForm& from,
                                                 std::any userData) {
  return QueueBytes(false, url, {}, {}, &from, std::move(userData));
}
WebTask<WebBufferResult> WebManager::PostToBytes(const std::string& url, const WebForm& from,
                                                 const WebStringPairs& queryString, std::any userData) {
  return QueueBytes(false, url, queryString, {}, &from, std::move(userData));
}
WebTask<WebBufferResult> WebManager::PostToBytes(const std::string& url, const WebForm& from,
                                                 const WebStringPairs& queryString,
                                                 const WebStringPairs& header, std::any userData) {
  return QueueBytes(false, url, queryString, header, &from, std::move(userData));
}

void WebManager::Update(float, float) {
  WebDataPtr data;
  {
    std::lock_guard lock(m_Lock);
    // The limit counts all requests in flight, whatever host they go to. At zero or below, nothing
    // is started.
    if (static_cast<int>(m_SendingList.size()) >= maxConnectionPerServer_ || m_WaitingQueue.empty()) return;
    data = std::move(m_WaitingQueue.front());
    m_WaitingQueue.pop_front();
    m_SendingList.push_back(data);
  }
  // Called after the lock is released: a failure in MakeRequest reaches RemoveSending, which takes
  // the same non-recursive mutex and would deadlock.
  MakeRequest(data);
}

// Expects the record to be in m_SendingList already. Anything thrown while building or sending
// goes into the task instead of escaping through Update.
void WebManager::MakeRequest(const WebDataPtr& data) {
  try {
    // Created on first use, so a client given to SetHttpClient beforehand is used instead.
    if (!client_) client_ = std::make_shared<engine::net::HttpClient>();
    engine::net::HttpRequest request;
    request.method = data->IsGet ? engine::net::HttpMethod::Get : engine::net::HttpMethod::Post;
    request.url = data->URL;
    // Whole milliseconds; a time-out that rounds to nothing still ends the request rather than lifting
    // the limit altogether.
    const double ms = requestTimeout_.count() * 1000.0;
    // The negated test also catches negative values and NaN. 5 s gives 5000, 0.0004 s gives 1, and
    // 3,000,000 s is held at 2147483647.
    const long long whole = !(ms >= 1.0) ? 1 : ms >= 2147483647.0 ? 2147483647LL : static_cast<long long>(ms);
    request.timeout = std::chrono::milliseconds(whole);
    request.headers = MergeHeaders(data->Header);
    if (!data->Form.empty()) {
      // The body is JSON, so a Content-Type from the caller, in any case, is replaced rather than
      // sent alongside. With an empty form this block is skipped and the caller's header stays.
      std::erase_if(request.headers,
                    [](const auto& pair) { return strcasecmp(pair.first.c_str(), "Content-Type") == 0; });
      request.headers.emplace_back("Content-Type", "application/json");
      request.body = Utility::Json::ToJson(data->Form);
    }
    // Shutdown needs the client that issued the id, even if client_ has been replaced since. The
    // weak reference means a record does not keep its client alive.
    data->client = client_;
    std::weak_ptr<bool> alive = alive_;
    // The callback shares ownership of the record but holds `this` as a plain pointer, so the
    // token has to be checked before any member is used.
    data->id = client_->Send(std::move(request), [this, alive, data](const HttpResponse& response) {
      auto token = alive.lock();
      if (!token || !*token) return;
      OnResponse(data, response);
    });
  } catch (...) {
    Fail(data, std::current_exception());
  }
}

// Matches by pointer, and does nothing if the record is already gone, as after Shutdown has
// emptied the list.
void WebManager::RemoveSending(const WebDataPtr& data) {
  std::lock_guard lock(m_Lock);
  std::erase(m_SendingList, data);
}

// Frees the sending slot first, so a continuation run by TrySetException already sees the lower
// count.
void WebManager::Fail(const WebDataPtr& data, std::exception_ptr error) {
  RemoveSending(data);
  if (data->AsyncTaskCompletionStringSource)
    data->AsyncTaskCompletionStringSource->TrySetException(error);
  else if (data->AsyncTaskCompletionBytesSource)
    data->AsyncTaskCompletionBytesSource->TrySetException(error);
}

// The transport's own outcome is checked before the status, which means something only when a
// response came. Each path removes the record from m_SendingList before it finishes the task.
void WebManager::OnResponse(const WebDataPtr& data, const HttpResponse& response) {
  if (response.error == HttpError::Cancelled) {
    RemoveSending(data);
    Cancel(data);
    return;
  }
  if (response.error == HttpError::TimedOut) {
    Fail(data, std::make_exception_ptr(WebTimeoutException(response.errorMessage)));
    return;
  }
  if (response.error != HttpError::None) {
    Fail(data, std::make_exception_ptr(WebRequestException(response.errorMessage, response.error, 0)));
    return;
  }
  // A status below 400, redirects included, counts as success. A 404 with the message "Not Found"
  // reads "The remote server returned an error: (404) Not Found."
  if (response.status >= 400) {
    Fail(data, std::make_exception_ptr(WebRequestException("The remote server returned an error: (" +
                                                               std::to_string(response.status) + ") " +
                                                               response.statusMessage + ".",
                                                           response.error, response.status)));
    return;
  }
  RemoveSending(data);
  if (data->AsyncTaskCompletionStringSource) {
    data->AsyncTaskCompletionStringSource->TrySetResult(
        WebStringResult(BodyText(response.body), data->UserData));
  } else if (data->AsyncTaskCompletionBytesSource) {
    data->AsyncTaskCompletionBytesSource->TrySetResult(
        WebBufferResult(std::vector<uint8_t>(response.body.begin(), response.body.end()), data->UserData));
  }
}

// Just one source is set per record, and TrySetCanceled does nothing on a finished task, so a
// second call is harmless.
void WebManager::Cancel(const WebDataPtr& data) {
  if (data->AsyncTaskCompletionStringSource) data->AsyncTaskCompletionStringSource->TrySetCanceled();
  if (data->AsyncTaskCompletionBytesSource) data->AsyncTaskCompletionBytesSource->TrySetCanceled();
}

void WebManager::Shutdown() {
  std::deque<WebDataPtr> waiting;
  std::vector<WebDataPtr> sending;
  {
    // Both lists are taken over in one step and walked outside the lock. A continuation that
    // queues a new request then adds to the emptied member queue and does not disturb the loops
    // below.
    std::lock_guard lock(m_Lock);
    waiting.swap(m_WaitingQueue);
    sending.swap(m_SendingList);
  }
  for (const auto& data : waiting) Cancel(data);
  for (const auto& data : sending) {
    // Cancelling the task before the transfer makes the caller see a cancel whatever the client
    // reports afterwards.
    Cancel(data);
    // The transfer stops too; its completion then finds the result cancelled already.
    if (auto client = data->client.lock()) client->Cancel(data->id);
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::IWebManager, "OrvoFramework.IWebManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  OrvoFramework::FrameworkType::MarkInterface(t.info());
}

// The base and the interface named here mirror the C++ base classes, so a change to one has to be
// made in the other.
ENGINE_REGISTER_TYPE(OrvoFramework::WebManager, "OrvoFramework.WebManager") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
  t.Base<OrvoFramework::GameFrameworkModule>();
  t.Interface<OrvoFramework::IWebManager>();
}
