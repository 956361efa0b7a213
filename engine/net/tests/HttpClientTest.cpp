/*
 * Checks HttpClient over a fake transport, and the loopback rule directly, without touching the
 * network. The fake records the requests that pass the client's rules, and a test either completes
 * one by hand or lets the responder answer. Results wait in the MainThread queue, so the client
 * tests call Drain before they judge what reached `responses`. Whether a request was sent or
 * refused is read from the growth of SentRequests around the call.
 */
#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TransferRules.h"

namespace engine::net {
namespace {

// Unit tests of the client's rules over the fake transport: main-thread delivery, exactly one callback.
class HttpClientRules : public ::testing::Test {
 protected:
  // The queue is shared by all tests and recorded callbacks capture this fixture, so it is emptied
  // on both sides of a test.
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
  std::shared_ptr<FakeHttpTransport> transport = std::make_shared<FakeHttpTransport>();
  std::vector<HttpResponse> responses;
  // Keeps a copy of each response, so the vector's size also counts the callbacks.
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
  // The repeated "B" around "A" would show any sorting or merging of headers.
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
  // The 200 is queued but not delivered yet, so the cancel still succeeds and replaces it. The
  // second cancel finds nothing left to settle.
  EXPECT_TRUE(client.Cancel(id));
  EXPECT_FALSE(client.Cancel(id));
  MainThread::Drain();
  // A second drain gives a wrongly repeated callback the chance to show up.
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
    // One request is left alone and one is cancelled, so the drain after this scope covers both
    // ways a callback could come due once the client is gone.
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
  // In the "#@" case the host ends at '#', so it is attacker.example and the loopback address is
  // just part of the fragment. "no url" has no scheme and fails to parse, while ftp parses and is
  // turned down by the scheme check.
  const Case cases[] = {
      {"https://api.example.com/x", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://127.200.3.4/x", true},  // all of 127.0.0.0/8
      {"http://localhost/x", true},
      {"http://LocalHost:81/x", true},
      {"http://[::1]:9/x", true},
      {"http://cdn.example.com:81/p", true},  // allowed below
      {"http://CDN.example.com/p", true},
      {"http://api.example.com/x", false},
      {"http://127.attacker.example/x", false},
      {"http://127.0.0.1.example.com/x", false},
      {"http://127.0.0.1@attacker.example/x", false},  // user info, then the real host
      {"http://attacker.example#@127.0.0.1/x", false},
      {"http://localhost.attacker.example/x", false},
      {"http://[::2]/x", false},
      {"http://128.0.0.1/x", false},
      {"ftp://api.example.com/x", false},
      {"no url", false},
  };
  HttpClient client(transport);
  client.AllowPlainHttp("cdn.example.com");
  size_t refused = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const size_t before = transport->SentRequests().size();
    client.Get(c.url, {}, Record());
    EXPECT_EQ(transport->SentRequests().size() - before, c.sent ? 1u : 0u);
    refused += c.sent ? 0 : 1;
  }
  MainThread::Drain();
  // Sent requests get no answer in this test, so the callbacks are those of the refusals: 10 of
  // the 18 cases.
  ASSERT_EQ(responses.size(), refused);
  for (const auto& r : responses) EXPECT_EQ(r.error, HttpError::Refused);
}

TEST(TransferRules, LoopbackMeansTheLiteralAddressesAndLocalhostOnly) {
  struct Case {
    const char* host;
    bool loopback;
  };
  const Case cases[] = {
      {"127.0.0.1", true},
      {"127.255.255.254", true},
      {"[::1]", true},
      {"::1", true},
      {"0:0:0:0:0:0:0:1", true},
      {"localhost", true},
      {"LOCALHOST", true},
      {"127.attacker.example", false},
      {"127.0.0.1.example.com", false},
      {"127.0.0.1.", false},
      {"localhost.", false},
      {"localhost.example", false},
      {"1127.0.0.1", false},
      {"128.0.0.1", false},
      {"10.0.0.1", false},
      {"::2", false},
      {"::ffff:8.8.8.8", false},
      {"", false},
      {"127.0.0.1:80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackHost(c.host), c.loopback) << c.host;
}

TEST_F(HttpClientRules, ATimeOutThatIsNotPositiveIsRefused) {
  struct Case {
    std::chrono::milliseconds timeout;
    bool sent;
  };
  // 0 and 1 ms sit on the two sides of the limit.
  const Case cases[] = {{std::chrono::milliseconds(0), false},
                        {std::chrono::milliseconds(-1), false},
                        {std::chrono::milliseconds(-30000), false},
                        {std::chrono::milliseconds(1), true}};
  HttpClient client(transport);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeout.count());
    const size_t before = transport->SentRequests().size();
    client.Get("https://api.example.com/x", {}, Record(), c.timeout);
    EXPECT_EQ(transport->SentRequests().size() - before, c.sent ? 1u : 0u);
  }
  MainThread::Drain();
  ASSERT_EQ(responses.size(), 3u);
  for (const auto& r : responses) {
    EXPECT_EQ(r.error, HttpError::Refused);
    // The message must name the time-out, since Refused alone could also mean a bad URL or header.
    EXPECT_NE(r.errorMessage.find("time-out"), std::string::npos) << r.errorMessage;
  }
}

TEST_F(HttpClientRules, AHeaderThatWouldChangeTheRequestIsRefused) {
  struct Case {
    std::string name, value;
    bool sent;
  };
  // The explicit length 3 keeps the NUL inside the value; built from the bare literal, the string
  // would end after "a". The last two names are refused without any control character: a header
  // name may neither contain a space nor be empty.
  const Case cases[] = {
      {"X-Child", "Bearer abc", true},
      {"X-Empty", "", true},
      {"X-Child", "a\r\nX-Injected: 1", false},
      {"X-Child", "a\nX-Injected: 1", false},
      {"X-Child", "a\rb", false},
      {"X-Child", std::string("a\0b", 3), false},
      {"X-Bad\r\nX-Injected", "1", false},
      {"X-Bad: 1\r\n", "1", false},
      {"X Space", "1", false},
      {"", "1", false},
  };
  HttpClient client(transport);
  size_t refused = 0;
  for (const auto& c : cases) {
    // Encoding makes control characters readable in the trace: "a\rb" shows as a%0Db.
    SCOPED_TRACE(HttpClient::PercentEncode(c.name) + " = " + HttpClient::PercentEncode(c.value));
    const size_t before = transport->SentRequests().size();
    // The valid Accept header comes first, so a refusal shows that one bad header stops the whole
    // request.
    client.Get("https://api.example.com/x", {{"Accept", "application/json"}, {c.name, c.value}}, Record());
    EXPECT_EQ(transport->SentRequests().size() - before, c.sent ? 1u : 0u);
    refused += c.sent ? 0 : 1;
  }
  MainThread::Drain();
  // Eight of the ten cases are refused.
  ASSERT_EQ(responses.size(), refused);
  for (const auto& r : responses) EXPECT_EQ(r.error, HttpError::Refused);
}

TEST(HttpClient, PercentEncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(HttpClient::PercentEncode("a-Z_0.~"), "a-Z_0.~");
  // A space becomes %20, not '+'.
  EXPECT_EQ(HttpClient::PercentEncode("1 2&x=/?#"), "1%202%26x%3D%2F%3F%23");
  // Encoding works byte by byte, and this character is three bytes in UTF-8.
  EXPECT_EQ(HttpClient::PercentEncode("你"), "%E4%BD%A0");
}

}  // namespace
}  // namespace engine::net
