#pragma once
// The bridge to the Android side of the app. Calls go by method name with the argument forms the shell uses
// (text, int, bool, bytes). Off Android every call fails cleanly with an error the caller handles, unless a peer is
// installed: DesktopBridgePeer plays the Android side in tests and answers with "type:body" messages sent to
// receivers registered by object name.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::platform {

using BridgeArg = std::variant<std::string, int, bool, std::vector<uint8_t>>;

struct BridgeResult {
  bool ok = false;
  std::string value;  // what the method returned, when it returns something
  std::string error;  // why it failed
};

// A message from the Android side, split at its first ":" ("umOnTokenSuccess:{...}").
struct BridgeMessage {
  std::string type;
  std::string body;
  // False when the text held no ":" at all (then `type` is the whole text and `body` empty).
  bool hasSeparator = false;
  static BridgeMessage Parse(const std::string& text);
};

// Where messages from the Android side arrive: one receiver per object name. Scene objects register
// through this until they can be found by name.
class BridgeReceivers {
 public:
  using Receiver = std::function<void(const std::string& method, const BridgeMessage& message)>;
  static void Register(const std::string& objectName, Receiver receiver);
  static void Unregister(const std::string& objectName);
  // Delivers now; false (and a warning) when no receiver has that name.
  static bool Deliver(const std::string& objectName, const std::string& method, const std::string& message);
  static void Clear();
};

class BridgePeer {
 public:
  virtual ~BridgePeer() = default;
  virtual BridgeResult Call(const std::string& method, const std::vector<BridgeArg>& args) = 0;
};

class AndroidBridge {
 public:
  static constexpr const char* kNotOnAndroid = "the Android bridge is not available on this platform";
  static BridgeResult Call(const std::string& method, const std::vector<BridgeArg>& args = {});
  // True when calls can reach an Android side (a peer in tests); false on a desktop.
  static bool IsAvailable();
  // Null removes the peer.
  static void InstallPeer(std::shared_ptr<BridgePeer> peer);
};

// A scriptable Android side for desktop tests. Answers are delivered on the main thread (MainThread::Post),
// as the Android side's messages arrive in a later frame.
class DesktopBridgePeer : public BridgePeer {
 public:
  struct Reply {
    std::string receiver;  // object name
    std::string method;    // receiver method
    std::string message;   // "type:body"
  };
  struct Received {
    std::string method;
    std::vector<BridgeArg> args;
  };

  // Each call of `method` succeeds (returning `value`) and sends the replies in order.
  void Answer(const std::string& method, std::vector<Reply> replies, std::string value = "");
  // Each call of `method` fails with `error`.
  void Fail(const std::string& method, std::string error);
  BridgeResult Call(const std::string& method, const std::vector<BridgeArg>& args) override;
  std::vector<Received> Calls() const;

 private:
  struct Script {
    bool ok = true;
    std::string value, error;
    std::vector<Reply> replies;
  };
  mutable std::mutex mutex_;
  std::map<std::string, Script> scripts_;
  std::vector<Received> calls_;
};

}  // namespace engine::platform
