// The curl transport against a cpp-httplib server on 127.0.0.1 started by each test.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/tests/SignallingTransport.h"

namespace engine::net {
namespace {
using namespace std::chrono_literals;
using testing::SignallingTransport;

// Each test gets a server on its own thread, and its handlers run on the server's threads. They
// share blocked_, gathered_ and released_ with the test under mutex_, and changed_ announces each
// change. responses_ needs no lock, because callbacks run inside Drain on the test's own thread.
class LoopbackHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThread::Clear();
    server_.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
      std::string body;
      auto [from, to] = req.headers.equal_range("X-Step");
      // Joins the repeated header's values in the order they were received, so the test can
      // compare one string.
      for (auto it = from; it != to; ++it) body += it->second + ";";
      body += "|" + req.get_header_value("X-Client") + "|" + req.get_header_value("Authorization");
      res.set_content(body, "text/plain");
    });
    server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "text/plain; charset=utf-8");
    });
    // Holds the request until TearDown sets released_. The wait has no time limit of its own, so
    // the release is what lets the server shut down.
    server_.Get("/never", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++blocked_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    server_.Get("/gather", [this](const httplib::Request&, httplib::Response& res) {
      // Answers only once three requests are inside the server together.
      std::unique_lock lock(mutex_);
      ++gathered_;
      changed_.notify_all();
      // The count is checked again after the wait because a release also ends it; with fewer than
      // three requests inside, the answer is then "alone".
      bool all =
          changed_.wait_for(lock, 10s, [this] { return gathered_ >= 3 || released_; }) && gathered_ >= 3;
      res.set_content(all ? "together" : "alone", "text/plain");
    });
    server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      // A chunked body that never ends.
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        static const std::string block(64 * 1024, 'x');
        // The write fails once the client has closed the connection, and returning that result
        // ends the body.
        return sink.write(block.data(), block.size());
      });
    });
    server_.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(std::string(std::stoul(req.get_param_value("n")), 'y'), "application/octet-stream");
    });
    // Binding before the thread starts makes the port known to Url as soon as SetUp returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  void TearDown() override {
    {
      std::lock_guard lock(mutex_);
      // Must come before the server is stopped: a handler still waiting in /never would keep its
      // thread from ending.
      released_ = true;
    }
    changed_.notify_all();
    // Closing the client's connections lets the server's keep-alive workers end at once.
    client_.reset();
    // The client shares ownership of the transport, so both pointers have to go before the
    // connections can close.
    transport_.reset();
    while (!server_.is_running()) std::this_thread::yield();  // listen_after_bind has begun
    // A stop that came before the loop was running could be lost, and join would then wait for a
    // loop nobody ends.
    server_.stop();
    thread_.join();
    MainThread::Clear();
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Drains the main-thread queue until `done`, waiting on transfer completions in between.
  bool DrainUntil(const std::function<bool()>& done) {
    int seen = 0;
    // At most 20 rounds, each waiting up to 10 seconds, so a lost callback fails the test instead
    // of hanging it.
    for (int round = 0; round < 20; ++round) {
      MainThread::Drain();
      if (done()) return true;
      // The transport counts a completion after its `done` has returned, so the result is already
      // queued when this wakes. `seen` restarts at 0 on each call; completions from earlier in the
      // test therefore make the first wait return at once and cost one round.
      seen = transport_->WaitBeyond(seen);
    }
    return false;
  }

  // Returns once `count` requests have entered the /never handler.
  void WaitUntilBlocked(int count) {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, 10s, [&] { return blocked_ >= count; }));
  }

  HttpClient::Callback Record() {
    return [this](const HttpResponse& r) { responses_.push_back(r); };
  }

  // Declared before client_, whose initializer uses it.
  std::shared_ptr<SignallingTransport> transport_ = std::make_shared<SignallingTransport>();
  std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>(transport_);
  std::vector<HttpResponse> responses_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int blocked_ = 0;
  int gathered_ = 0;
  bool released_ = false;
};

TEST_F(LoopbackHttp, HeadersArriveInTheOrderGiven) {
  // The X-Step values are spread between other headers, so the expected body shows that a repeated
  // name keeps its order without being grouped first.
  client_->Get(Url("/headers"),
               {{"X-Step", "one"},
                {"X-Client", "orvoland"},
                {"X-Step", "two"},
                {"Authorization", "Bearer t"},
                {"X-Step", "three"}},
               Record());
  ASSERT_TRUE(DrainUntil([&] { return !responses_.empty(); }));
  EXPECT_EQ(responses_[0].error, HttpError::None) << responses_[0].errorMessage;
  EXPECT_EQ(responses_[0].body, "one;two;three;|orvoland|Bearer t");
}

TEST_F(LoopbackHttp, AServerErrorReportsCodeMessageAndBody) {
  client_->Get(Url("/fail"), {}, Record());
  ASSERT_TRUE(DrainUntil([&] { return !responses_.empty(); }));
  const HttpResponse& r = responses_[0];
  // An HTTP error status is still a response: error stays None, and Succeeded is false because 500
  // lies outside 200 to 299.
  EXPECT_EQ(r.error, HttpError::None);
  EXPECT_FALSE(r.Succeeded());
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(r.statusMessage, "Internal Server Error");
  EXPECT_EQ(r.body, "broken");
}

TEST_F(LoopbackHttp, ChineseTextRoundTripsAsUtf8) {
  const std::string text = "{\"name\":\"小朋友\",\"greeting\":\"你好，世界！\"}";
  client_->Post(Url("/echo"), {{"Content-Type", "application/json; charset=utf-8"}}, text, Record());
  ASSERT_TRUE(DrainUntil([&] { return !responses_.empty(); }));
  EXPECT_EQ(responses_[0].status, 200);
  EXPECT_EQ(responses_[0].body, text);
}

TEST_F(LoopbackHttp, AServerThatNeverAnswersFailsAtTheTimeOut) {
  // The handler answers only on release in TearDown, so the 300 ms time-out is what ends this
  // request.
  client_->Get(Url("/never"), {}, Record(), 300ms);
  ASSERT_TRUE(DrainUntil([&] { return !responses_.empty(); }));
  EXPECT_EQ(responses_[0].error, HttpError::TimedOut) << responses_[0].errorMessage;
  EXPECT_EQ(responses_[0].status, 0);
}

TEST_F(LoopbackHttp, AClosedPortIsNoConnection) {
  // A socket bound but not listening refuses connections on its port.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at 0, so the system picks a free one and getsockname reads it back.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  client_->Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/", {}, Record());
  // The socket stays open until the request has ended, so no other program can take the port and
  // answer.
  const bool done = DrainUntil([&] { return !responses_.empty(); });
  ::close(fd);
  ASSERT_TRUE(done);
  EXPECT_EQ(responses_[0].error, HttpError::NoConnection) << responses_[0].errorMessage;
}

TEST_F(LoopbackHttp, ACancelledRequestCallsBackOnceWithCancelled) {
  auto id = client_->Get(Url("/never"), {}, Record());
  // Makes sure the cancel hits a transfer the server is already handling, not one still waiting to
  // start.
  WaitUntilBlocked(1);
  EXPECT_TRUE(client_->Cancel(id));
  // A later request completing proves the worker moved on past the cancelled one.
  client_->Get(Url("/fail"), {}, Record());
  ASSERT_TRUE(DrainUntil([&] { return responses_.size() >= 2; }));
  // One more drain, so that a second callback for the cancelled request would be counted below.
  MainThread::Drain();
  ASSERT_EQ(responses_.size(), 2u);
  EXPECT_EQ(responses_[0].error, HttpError::Cancelled);
  EXPECT_EQ(responses_[1].status, 500);
}

TEST_F(LoopbackHttp, AResponseLongerThanTheLimitEndsWithTooLarge) {
  struct Case {
    std::string path;
    HttpError error;
  };
  const size_t limit = 1024 * 1024;
  // The limit is 1048576 bytes, so the sized cases ask for 1048577 and 1048576: one byte over
  // fails, an exact fit passes.
  const Case cases[] = {
      {"/endless", HttpError::TooLarge},                               // no declared length
      {"/sized?n=" + std::to_string(limit + 1), HttpError::TooLarge},  // declared length past the limit
      {"/sized?n=" + std::to_string(limit), HttpError::None},          // exactly the limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    responses_.clear();
    HttpRequest request;
    request.url = Url(c.path);
    request.maxResponseBytes = limit;
    // Send is used because Get has no parameter for maxResponseBytes.
    client_->Send(request, Record());
    ASSERT_TRUE(DrainUntil([&] { return !responses_.empty(); }));
    const HttpResponse& r = responses_[0];
    EXPECT_EQ(r.error, c.error) << r.errorMessage;
    if (c.error == HttpError::TooLarge) {
      EXPECT_NE(r.errorMessage.find("limit of 1048576 bytes"), std::string::npos) << r.errorMessage;
      // The part received before the limit is not handed over.
      EXPECT_TRUE(r.body.empty());
    } else {
      EXPECT_EQ(r.body.size(), limit);
    }
  }
}

TEST_F(LoopbackHttp, SeveralRequestsAreInFlightTogether) {
  // Each handler waits for three requests to be inside. If the client sent them one after another,
  // the first would time out after 10 seconds and answer "alone".
  for (int i = 0; i < 3; ++i) client_->Get(Url("/gather"), {}, Record());
  ASSERT_TRUE(DrainUntil([&] { return responses_.size() == 3; }));
  for (const auto& r : responses_) EXPECT_EQ(r.body, "together");
}

}  // namespace
}  // namespace engine::net
