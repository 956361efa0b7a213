// The web module against a cpp-httplib server on 127.0.0.1: the queue starts one request per frame with
// at most eight in flight, failures and time-outs reach the pending result, shutdown cancels everything.
#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/CurlTransport.h"
#include "engine/testing/TestWorld.h"
#include "framework/kernel/GameComponentEntry.h"
#include "framework/utility/StandardJsonHelper.h"
#include "framework/utility/UtilityJson.h"
#include "framework/web/Web.h"
#include "framework/web/WebManager.h"

namespace OrvoFramework::Tests {
namespace {
using namespace std::chrono_literals;
using engine::net::HttpRequest;
using engine::net::HttpTransport;

// The curl transport, counting starts and signalling completions so tests wait on a condition.
class CountingTransport : public HttpTransport {
 public:
  void Start(uint64_t id, HttpRequest request, Done done) override {
    {
      // The lock ends before the inner start, so a completion raised within that call could still
      // take the mutex.
      std::lock_guard lock(mutex_);
      ++starts_;
    }
    inner_->Start(id, std::move(request), [this, done = std::move(done)](engine::net::HttpResponse r) {
      // The handler runs first and outside the lock. Once the count rises it has returned, so a
      // test woken by WaitBeyond can drain the main thread and find the result there.
      done(std::move(r));
      std::lock_guard lock(mutex_);
      ++completions_;
      changed_.notify_all();
    });
  }
  void Cancel(uint64_t id) override { inner_->Cancel(id); }
  int Starts() {
    std::lock_guard lock(mutex_);
    return starts_;
  }
  // Returns the running total, to be passed back as `seen` next time; a completion that came
  // before the call is therefore not missed. It also returns when the limit passes, so callers
  // check their own condition.
  int WaitBeyond(int seen, std::chrono::milliseconds limit = 10s) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return completions_ > seen; });
    return completions_;
  }

 private:
  // Guards both counts, which the test thread reads while completions may raise them from another
  // thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  int starts_ = 0;
  int completions_ = 0;
  // Declared last and so destroyed first, while the mutex and condition its callbacks use still
  // exist.
  std::unique_ptr<engine::net::CurlTransport> inner_ = std::make_unique<engine::net::CurlTransport>();
};

// Runs a real server on its own thread and gives the manager a client over the counting transport.
// The test thread plays the main thread: it decides when frames run and when completions are
// drained.
class WebManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main-thread queue is shared by the process, so it is emptied before and after each test.
    engine::MainThread::Clear();
    Utility::Json::SetJsonHelper(std::make_shared<StandardJsonHelper>());
    // Echoes the decoded query pairs and the X-Test header, so a test can see what arrived and not
    // only what was sent.
    server_.Get("/quick", [](const httplib::Request& req, httplib::Response& res) {
      std::string body;
      for (const auto& [key, value] : req.params) body += key + "=" + value + ";";
      res.set_content(body + "|" + req.get_header_value("X-Test"), "text/plain");
    });
    // "none" tells an absent Content-Type from an empty one.
    server_.Post("/post", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(
          (req.has_header("Content-Type") ? req.get_header_value("Content-Type") : "none") + "|" + req.body,
          "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    // The explicit length keeps the zero bytes: FF FE, 48 00, E9 00 make 6. Built from the bare
    // literal, the string would stop at the first zero.
    server_.Get("/utf16", [](const httplib::Request&, httplib::Response& res) {
      // "Hé" in UTF-16 little-endian after its byte-order mark.
      res.set_content(std::string("\xFF\xFEH\0\xE9\0", 6), "text/plain");
    });
    server_.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("\0\x01\xFF", 3), "application/octet-stream");
    });
    // Keeps the request open until Release. held_ rises first, so a test can wait until the server
    // really has the request. released_ stays true, so later calls here answer at once.
    server_.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++held_;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    // The system picks a free port. Binding before the thread starts means the port is known and
    // connections can queue even before the server accepts them.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    manager_.SetHttpClient(std::make_shared<engine::net::HttpClient>(transport_));
  }
  void TearDown() override {
    // Comes first because handlers still waiting in /hold would keep the server from finishing,
    // and join() below would not return.
    Release();
    manager_.Shutdown();
    manager_.SetHttpClient(nullptr);
    transport_.reset();
    while (!server_.is_running()) std::this_thread::yield();
    // The wait above is needed because stop() acts only on a running server; called too early it
    // would do nothing, and join() would hang.
    server_.stop();
    thread_.join();
    engine::MainThread::Clear();
    Utility::Json::SetJsonHelper(nullptr);
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  void Release() {
    {
      // The flag changes under the mutex, so a handler between testing it and going to sleep
      // cannot miss the wake-up.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  // held_ never falls, so `count` is a total since the test began. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  void WaitUntilHeld(int count) {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, 10s, [&] { return held_ >= count; }));
  }
  // Runs frames (main-thread drain, then the module update) until `done`, waiting on transfers between.
  template <class F>
  bool FramesUntil(F done) {
    // 100 rounds of at most 100 ms bound the waiting to about 10 seconds. Draining before the
    // update lets a finished request give up its place before the update looks for one to start.
    int seen = 0;
    for (int round = 0; round < 100; ++round) {
      engine::MainThread::Drain();
      manager_.Update(1 / 30.0f, 1 / 30.0f);
      if (done()) return true;
      // Refused requests complete without a transfer, so a round waits only briefly.
      seen = transport_->WaitBeyond(seen, 100ms);
    }
    return false;
  }

  std::shared_ptr<CountingTransport> transport_ = std::make_shared<CountingTransport>();
  WebManager manager_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Guards held_ and released_, which the server's handlers share with the test thread.
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

TEST_F(WebManagerTest, NineQueuedRequestsStartEightOverEightFramesAndTheNinthAfterOneFinishes) {
  std::vector<WebTask<WebStringResult>> tasks;
  // Request 0 finishes by itself while 1 to 8 hang in /hold. The first eight are thus one quick
  // and seven held, which is why seven are awaited below.
  tasks.push_back(manager_.GetToString(Url("/quick"), std::any(0)));
  for (int i = 1; i < 9; ++i) tasks.push_back(manager_.GetToString(Url("/hold"), std::any(i)));
  EXPECT_EQ(manager_.WaitingCount(), 9);
  // Queueing alone starts nothing; that needs an update.
  EXPECT_EQ(transport_->Starts(), 0);

  for (int frame = 1; frame <= 8; ++frame) {
    manager_.Update(1 / 30.0f, 1 / 30.0f);
    EXPECT_EQ(transport_->Starts(), frame);
    // Nothing is drained in this loop. Even if the server has already answered the quick request,
    // it counts as sending until its completion is delivered, so the count equals the frame
    // number.
    EXPECT_EQ(manager_.SendingCount(), frame);
  }
  WaitUntilHeld(7);
  // Eight in flight: the ninth waits even though frames go on.
  manager_.Update(1 / 30.0f, 1 / 30.0f);
  EXPECT_EQ(transport_->Starts(), 8);
  EXPECT_EQ(manager_.WaitingCount(), 1);

  // The quick one's completion arrives with the next frame's drain; that frame starts the ninth.
  transport_->WaitBeyond(0);
  engine::MainThread::Drain();
  ASSERT_TRUE(tasks[0].IsCompletedSuccessfully());
  EXPECT_EQ(std::any_cast<int>(tasks[0].Result().UserData()), 0);
  // The drain brings 8 down to 7 but starts nothing; the update after it fills the free place.
  EXPECT_EQ(manager_.SendingCount(), 7);
  manager_.Update(1 / 30.0f, 1 / 30.0f);
  EXPECT_EQ(transport_->Starts(), 9);
  EXPECT_EQ(manager_.WaitingCount(), 0);
  // /hold has not been released, so these eight are still open, the newly started ninth among
  // them.
  for (int i = 1; i < 9; ++i) EXPECT_FALSE(tasks[i].IsCompleted()) << i;
}

TEST_F(WebManagerTest, ShutdownCancelsWaitingAndRunningRequestsAndNoneCompletesLater) {
  std::vector<WebTask<WebStringResult>> text;
  for (int i = 0; i < 3; ++i) text.push_back(manager_.GetToString(Url("/hold"), {}));
  auto bytes = manager_.GetToBytes(Url("/hold"), {});
  // One request starts per call even with no time elapsed. Two updates leave two running and two
  // waiting, the byte request among the latter, so both groups are covered.
  manager_.Update(0, 0);
  manager_.Update(0, 0);
  WaitUntilHeld(2);
  ASSERT_EQ(manager_.SendingCount(), 2);
  ASSERT_EQ(manager_.WaitingCount(), 2);

  manager_.Shutdown();
  EXPECT_EQ(manager_.SendingCount(), 0);
  EXPECT_EQ(manager_.WaitingCount(), 0);
  for (const auto& task : text) EXPECT_TRUE(task.IsCanceled());
  EXPECT_TRUE(bytes.IsCanceled());
  // Reading a cancelled task raises; it does not return an empty result.
  EXPECT_THROW(text[0].Result(), engine::OperationCanceledException);

  // The server answers the running ones now; a later request finishing shows the client moved past
  // them, and their results stay cancelled.
  Release();
  // The manager takes new requests after a shutdown, since its client is still set.
  auto later = manager_.GetToString(Url("/quick"), {});
  ASSERT_TRUE(FramesUntil([&] { return later.IsCompleted(); }));
  EXPECT_TRUE(later.IsCompletedSuccessfully());
  // Checked again because FramesUntil has drained the main thread since, giving late answers their
  // chance to overwrite the cancellation.
  for (const auto& task : text) EXPECT_TRUE(task.IsCanceled());
}

TEST_F(WebManagerTest, AServerSlowerThanTheTimeOutFailsWithATimeOut) {
  manager_.SetTimeout(0.3f);
  EXPECT_FLOAT_EQ(manager_.Timeout(), 0.3f);
  // 0.3f widened to double is about 0.300000012, so the expected value is cast from the float; the
  // literal 0.3 would not match.
  EXPECT_DOUBLE_EQ(manager_.RequestTimeout().count(), static_cast<double>(0.3f));
  auto task = manager_.GetToString(Url("/hold"), {});
  // /hold is not released here, so only the time-out can finish the task, well before FramesUntil
  // gives up.
  ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), WebTimeoutException);
  EXPECT_EQ(manager_.SendingCount(), 0);
}

TEST_F(WebManagerTest, ErrorStatusesAndBadUrlsFailThatRequestAloneAndFreeTheirPlace) {
  // With a single place the three requests go one after another. `fine` can complete only if the
  // two failures before it gave their place back, so waiting for it alone is enough.
  manager_.SetMaxConnectionPerServer(1);
  auto missing = manager_.GetToString(Url("/missing"), {});
  auto malformed = manager_.GetToBytes("not a url", {});
  auto fine = manager_.GetToString(Url("/quick"), {});
  ASSERT_TRUE(FramesUntil([&] { return fine.IsCompleted(); }));
  ASSERT_TRUE(missing.IsFaulted());
  try {
    missing.Result();
    FAIL() << "an error status must fail the request";
  } catch (const WebRequestException& e) {
    // The status survives in the exception, so callers can tell a 404 from other failures.
    EXPECT_EQ(e.StatusCode(), 404);
  }
  ASSERT_TRUE(malformed.IsFaulted());
  EXPECT_THROW(malformed.Result(), WebRequestException);
  ASSERT_TRUE(fine.IsCompletedSuccessfully());
  EXPECT_EQ(manager_.SendingCount(), 0);
}

TEST_F(WebManagerTest, QueryPairsAndHeadersReachTheServerAndOutsideTextCannotAddPairs) {
  // The value "a&admin=1" is percent-encoded and arrives as one pair, not as a second one named
  // admin. Header names ignore case, so "x-test" replaces "X-Test" and the server sees "second".
  auto task = manager_.GetToString(Url("/quick"), {{"name", "a&admin=1"}, {"q", "x y"}},
                                   {{"X-Test", "first"}, {"x-test", "second"}}, std::string("mine"));
  ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }));
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  EXPECT_EQ(task.Result().Result(), "name=a&admin=1;q=x y;|second");
  EXPECT_EQ(std::any_cast<std::string>(task.Result().UserData()), "mine");
  EXPECT_EQ(task.Result().ToString(), "[Result]:name=a&admin=1;q=x y;|second");
}

TEST_F(WebManagerTest, PostSendsTheFormAsJsonAndAnEmptyFormWithoutBodyOrContentType) {
  auto withForm = manager_.PostToString(Url("/post"), {{"level", 3}, {"name", "小明"}}, {});
  auto empty = manager_.PostToString(Url("/post"), WebForm{}, {});
  ASSERT_TRUE(FramesUntil([&] { return withForm.IsCompleted() && empty.IsCompleted(); }));
  ASSERT_TRUE(withForm.IsCompletedSuccessfully());
  // The body is compact JSON with the Chinese text as plain UTF-8, not as escapes.
  EXPECT_EQ(withForm.Result().Result(), "application/json|{\"level\":3,\"name\":\"小明\"}");
  ASSERT_TRUE(empty.IsCompletedSuccessfully());
  EXPECT_EQ(empty.Result().Result(), "none|");
}

TEST_F(WebManagerTest, TextFollowsAByteOrderMarkAndBytesComeBackUntouched) {
  auto text = manager_.GetToString(Url("/utf16"), {});
  auto bytes = manager_.GetToBytes(Url("/bytes"), {});
  ASSERT_TRUE(FramesUntil([&] { return text.IsCompleted() && bytes.IsCompleted(); }));
  // The mark FF FE selects little-endian and is dropped from the text: 48 00 becomes H and E9 00
  // becomes the UTF-8 bytes C3 A9.
  EXPECT_EQ(text.Result().Result(), "H\xC3\xA9");
  EXPECT_EQ(bytes.Result().Result(), (std::vector<uint8_t>{0x00, 0x01, 0xFF}));
}

// Needs no client or server, as only text is built.
TEST(WebUrlHandler, BuildsQueriesFromPercentEncodedPairs) {
  WebManager manager;
  struct Case {
    std::string url;
    WebStringPairs query;
    std::string expected;
  };
  // A trailing "?" is not doubled, and no pairs leave the address alone. Keys and values are both
  // encoded: a space becomes %20 and not "+", "&" becomes %26, and a character such as 小 is
  // encoded byte by byte from its UTF-8 form.
  const Case cases[] = {
      {"http://h/p", {{"a", "1"}, {"b", "2"}}, "http://h/p?a=1&b=2"},
      {"http://h/p?", {{"a", "1"}}, "http://h/p?a=1"},
      {"http://h/p", {}, "http://h/p"},
      {"http://h/p", {{"k y", "v&w=x#"}}, "http://h/p?k%20y=v%26w%3Dx%23"},
      {"http://h/p", {{"name", "小"}}, "http://h/p?name=%E5%B0%8F"},
  };
  for (const auto& c : cases) EXPECT_EQ(manager.UrlHandler(c.url, c.query), c.expected) << c.url;
  // The builder is emptied between calls.
  EXPECT_EQ(manager.UrlHandler("u", {{"a", "b"}}), "u?a=b");
}

TEST(WebTask, ContinuationsRunOnceWhenTheTaskFinishes) {
  WebTaskCompletionSource<int> source;
  auto task = source.Task();
  int runs = 0;
  // Adds the result instead of 1, so 5 afterwards shows both that it ran once and that it saw the
  // value.
  task.ContinueWith([&](const WebTask<int>& t) { runs += t.Result(); });
  EXPECT_FALSE(task.IsCompleted());
  // Reading an unfinished task raises instead of blocking, which would stop the thread that has to
  // finish it.
  EXPECT_THROW(task.Result(), std::logic_error);
  EXPECT_TRUE(source.TrySetResult(5));
  // The first outcome stands; a later attempt reports false and changes nothing.
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_EQ(runs, 5);
  // The task is already finished, so the continuation runs within this call and takes 5 to 6.
  task.ContinueWith([&](const WebTask<int>&) { ++runs; });
  EXPECT_EQ(runs, 6);
}

// The component in a framework scene hands its time-out to the module; the facade queues through it
// and the frame loop starts the request.
class WebSceneTest : public engine::testing::WorldTest {};

TEST_F(WebSceneTest, FacadeQueuesThroughTheComponentAndTheFrameLoopStartsTheRequest) {
  world.FromJson(R"({"name": "GameFramework", "components": [
    {"type": "OrvoFramework.BaseComponent", "m_FrameRate": 30},
    {"type": "OrvoFramework.WebComponent", "componentType": "OrvoFramework.WebManager", "m_Timeout": 2.5},
    {"type": "OrvoFramework.AutoShowdown"}]})");
  auto* component = GameComponentEntry::GetComponent<WebComponent>();
  ASSERT_NE(component, nullptr);
  auto* manager = dynamic_cast<WebManager*>(component->Manager());
  ASSERT_NE(manager, nullptr);
  EXPECT_FLOAT_EQ(Web::Timeout(), 2.5f);
  // 2.5 is exact in binary, so the plain literal matches here, unlike 0.3.
  EXPECT_DOUBLE_EQ(manager->RequestTimeout().count(), 2.5);
  Web::SetTimeout(4);
  EXPECT_FLOAT_EQ(manager->Timeout(), 4.0f);

  // A refused address fails without any network, one frame after it started.
  auto task = Web::GetToString("ftp://nowhere/", {});
  EXPECT_EQ(manager->WaitingCount(), 1);
  // Starting takes one frame and delivering the failure the next, so three steps leave one to
  // spare.
  world.Step(3);
  EXPECT_EQ(manager->WaitingCount(), 0);
  ASSERT_TRUE(task.IsFaulted());
  EXPECT_THROW(task.Result(), WebRequestException);
}

}  // namespace
}  // namespace OrvoFramework::Tests
