/*
 * Runs one ping at a time and reports its result through a callback. CreatePing fills the static
 * state and adds the component to a new scene object that survives scene loads. The component's
 * routine makes the ping, polls it about every 0.1 seconds and destroys the object after the
 * callback. Destruction leads to Release, which empties the state so that CreatePing accepts a new
 * call. IcmpPing does its socket work on its own thread and hands the result over through atomics.
 */
#include "framework/network/EnginePing.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeBuilder.h"
#include "framework/kernel/FrameworkType.h"
#include "framework/kernel/Log.h"
#include "framework/network/NetworkHelper.h"

namespace OrvoFramework {

namespace {

std::string s_ip;
EnginePing::Callback s_callback;
engine::Ref<EnginePing> s_enginePing;
int s_timeout = 2;
EnginePing::PingFactory s_factory;

std::unique_ptr<IPlatformPing> MakePing(const std::string& ip, int timeoutSeconds) {
  if (s_factory) return s_factory(ip, timeoutSeconds);
  // Waits a little past the routine's own time-out, so the routine decides.
  return std::make_unique<IcmpPing>(ip, timeoutSeconds * 1000 + 500);
}

}  // namespace

// The lambda takes its own copy of ip, since the caller's string may be gone while the thread
// runs. worker_ is declared last, so the members Run uses exist before the thread starts.
IcmpPing::IcmpPing(const std::string& ip, int timeoutMilliseconds)
    : worker_([this, ip, timeoutMilliseconds] { Run(ip, timeoutMilliseconds); }) {}

// The join keeps the members alive until Run has finished with them. Run looks at stop_ between
// polls of at most 50 ms, so the wait is normally about that long.
IcmpPing::~IcmpPing() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

// The flag changes under the mutex, so a waiter in WaitDone cannot test it, miss the notification
// and sleep on.
void IcmpPing::MarkDone() {
  std::lock_guard lock(mutex_);
  done_ = true;
  doneChanged_.notify_all();
}

bool IcmpPing::WaitDone(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return doneChanged_.wait_for(lock, limit, [this] { return done_.load(); });
}

void IcmpPing::Run(std::string ip, int timeoutMilliseconds) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0 || inet_pton(AF_INET, ip.c_str(), &target.sin_addr) != 1) {
    // No ping socket for this process (or no IPv4 address): finished, without an answer.
    if (fd >= 0) ::close(fd);
    MarkDone();
    return;
  }
  icmphdr request{};
  request.type = ICMP_ECHO;
  request.un.echo.sequence = htons(1);
  const auto start = std::chrono::steady_clock::now();
  // The kernel fills in the identifier and the checksum of a ping socket's echo.
  if (::sendto(fd, &request, sizeof(request), 0, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) <
      0) {
    ::close(fd);
    MarkDone();
    return;
  }
  while (!stop_) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    if (elapsed > timeoutMilliseconds) break;
    pollfd p{fd, POLLIN, 0};
    // A poll that times out or fails goes back to the loop head, where stop_ and the elapsed time
    // are checked again.
    if (::poll(&p, 1, 50) <= 0) continue;
    unsigned char reply[1500];
    const ssize_t n = ::recv(fd, reply, sizeof(reply), 0);
    // A ping socket delivers the ICMP header first, without an IP header. Shorter messages and
    // other types are passed over and the wait goes on.
    if (n >= static_cast<ssize_t>(sizeof(icmphdr))) {
      icmphdr header;
      std::memcpy(&header, reply, sizeof(header));
      if (header.type == ICMP_ECHOREPLY) {
        // Stored before MarkDone, so a reader that sees the ping done also sees its final time.
        time_ = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
        break;
      }
    }
  }
  ::close(fd);
  MarkDone();
}

void EnginePing::CreatePing(const std::string& ip, Callback callback) {
  if (!callback || ip.empty() || s_enginePing) return;
  // Address and callback are set before the component exists, because its routine reads both.
  s_ip = ip;
  s_callback = std::move(callback);
  engine::SceneObject* object = engine::SceneObject::Create("EnginePing");
  engine::Object::DontDestroyOnLoad(object);
  s_enginePing = engine::Ref<EnginePing>(object->AddComponent<EnginePing>());
}

int EnginePing::Timeout() { return s_timeout; }
void EnginePing::SetTimeout(int seconds) {
  if (seconds > 0) s_timeout = seconds;
}
void EnginePing::SetPingFactory(PingFactory factory) { s_factory = std::move(factory); }
bool EnginePing::IsRunning() { return static_cast<bool>(s_enginePing); }

EnginePing::~EnginePing() {
  if (s_enginePing.get() == this) Release();
}

void EnginePing::Release() {
  s_ip.clear();
  s_callback = nullptr;
  s_timeout = 20;
  s_enginePing.reset();
}

void EnginePing::OnDestroy() {
  // When the reference holds another component, the state is left alone, so a late destroy cannot
  // wipe a newer ping.
  if (s_enginePing.get() == this || !s_enginePing) Release();
}

engine::Routine EnginePing::StartAsRoutine() {
  if (!NetworkHelper::IsViaCarrierData() && !NetworkHelper::IsWifi()) {
    if (s_callback) {
      // Called through a copy: Release empties s_callback, and a callback that led there would
      // otherwise destroy the function while it runs.
      Callback callback = s_callback;
      callback(-1);
      Log::Info("网络不可用");
      engine::Object::Destroy(sceneObject());
    }
    co_return;
  }
  std::unique_ptr<IPlatformPing> ping = MakePing(s_ip, s_timeout);
  // Counts waits of 0.1 s. With a time-out of 2 the limit is 20, and the check succeeds on the
  // 22nd wake-up, after about 2.2 s, ahead of the 2500 ms at which IcmpPing gives up.
  const int limit = s_timeout * 10;
  int wakeUps = 0;
  while (true) {
    if (ping->IsDone()) {
      const int time = ping->Time();
      Callback callback = s_callback;
      if (callback) callback(time);
      Log::Info("网络可用 {0}", time);
      engine::Object::Destroy(sceneObject());
      co_return;
    }
    co_await engine::Seconds(0.1);
    if (wakeUps > limit) {
      if (s_callback) {
        // A ping that finished during the last wait still reports its real round trip here.
        const int time = ping->Time();
        Log::Info("网络不可用 {0}", time);
        Callback callback = s_callback;
        callback(time);
        engine::Object::Destroy(sceneObject());
      }
      co_return;
    }
    ++wakeUps;
  }
}

}  // namespace OrvoFramework

ENGINE_REGISTER_TYPE(OrvoFramework::EnginePing, "OrvoFramework.EnginePing") {
  t.Module(std::string(OrvoFramework::kFrameworkModule));
}
