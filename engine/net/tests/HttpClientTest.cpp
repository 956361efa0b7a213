#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

// Unit tests of the client's rules over the fake transport: main-thread delivery, exactly one callback.
class HttpClientRules : public ::testing::Test {
 protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
  std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
  std::vector<HttpResponse> responses;
  HttpClient::Callback Record() {
    return [this](const HttpResponse& r) { responses.push_back(r); };
  }
};

TEST_F(HttpClientRules, DeliversOnTheNextDrainWithTheRequestAsGiven) {
  HttpClient client(transport);
  auto id =
      client.Post("https://api.example.com/login", {{"B", "1"}, {"A", "2"}, {"B", "3"}}, "{}", Record());
  auto sent = transport->LastRequest();
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->request.method, HttpMethod::Post);
  EXPECT_EQ(sent->request.headers, (HttpHeaders{{"B", "1"}, {"A", "2"}, {"B", "3"}}));
  EXPECT_EQ(sent->request.body, "{}");

  HttpResponse ok;
  ok.status = 200;
  ok.body = "done";
  ASSERT_TRUE(transport->Complete(id, ok));
  EXPECT_TRUE(responses.empty()) << "callbacks wait for the main thread";
  MainThread::Drain();
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_TRUE(responses[0].Succeeded());
  EXPECT_EQ(responses[0].body, "done");
  EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(HttpClientRules, CancelCallsBackOnceEvenWhenTheTransferStillCompletes) {
  HttpClient client(transport);
  auto id = client.Get("https://api.example.com/slow", {}, Record());
  // Completion already on its way to the main thread, then the cancel.
  HttpResponse late;
  late.status = 200;
  transport->Complete(id, late);
  EXPECT_TRUE(client.Cancel(id));
  EXPECT_FALSE(client.Cancel(id));
  MainThread::Drain();
  MainThread::Drain();
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].error, HttpError::Cancelled);
  EXPECT_EQ(transport->CancelledIds(), std::vector<uint64_t>{id});
}

TEST_F(HttpClientRules, ADestroyedClientCallsNothing) {
  HttpResponse ok;
  ok.status = 200;
  transport->responder = [&](const HttpRequest&) { return ok; };
  {
    HttpClient client(transport);
    client.Get("https://api.example.com/a", {}, Record());
    auto id = client.Get("https://api.example.com/b", {}, Record());
    client.Cancel(id);
  }
  MainThread::Drain();
  EXPECT_TRUE(responses.empty());
}

TEST_F(HttpClientRules, PlainHttpOnlyToLoopbackOrAnAllowedHost) {
  struct Case {
    std::string url;
    bool sent;
  };
  const Case cases[] = {
      {"https://api.example.com/x", true}, {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},        {"http://[::1]:9/x", true},
      {"http://api.example.com/x", false}, {"http://cdn.example.com:81/p", true},  // allowed below
      {"ftp://api.example.com/x", false},  {"no url", false},
  };
  HttpClient client(transport);
  client.AllowPlainHttp("cdn.example.com");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t before = transport->SentRequests().size();
    client.Get(c.url, {}, Record());
    EXPECT_EQ(transport->SentRequests().size() - before, c.sent ? 1u : 0u);
  }
  MainThread::Drain();
  ASSERT_EQ(responses.size(), 3u);  // the refused ones
  for (const auto& r : responses) EXPECT_EQ(r.error, HttpError::Refused);
}

TEST(HttpClient, PercentEncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(HttpClient::PercentEncode("a-Z_0.~"), "a-Z_0.~");
  EXPECT_EQ(HttpClient::PercentEncode("1 2&x=/?#"), "1%202%26x%3D%2F%3F%23");
  EXPECT_EQ(HttpClient::PercentEncode("你"), "%E4%BD%A0");
}

}  // namespace
}  // namespace engine::net
