/*
 * Routes each platform call to a service chosen at run time. ServiceHolder pairs an interface with
 * a default class, and the aliases at the end make one holder for each interface. Callers fetch
 * the current service through the holder and always get an object, so they need no null check.
 * Holder state is static per template instantiation, which means that all users of an alias share
 * one installed service.
 */
#pragma once
// The pluggable platform services the hub and the sub-games reach through the middleware facade, their
// holders and the built-in defaults. A holder's current service is the installed one when there is one,
// else its default, made on first use. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/middleware/StaticParameter.h"

namespace Dox44::PMiddleWare {

using BoolAction = std::function<void(bool)>;

// Ad service contract. Results come back through callBack, possibly long after the call returned,
// so whatever a callback captures must live until then.
class IAD {
 public:
  // Virtual so that a service owned through a pointer to the interface is destroyed as its own
  // type; the other interfaces do the same.
  virtual ~IAD() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShowing() = 0;
  virtual void ShowInterstitialAds(const std::string& pos, const std::string& param, BoolAction callBack) = 0;
  // The flag tells whether the reward was earned: the default passes false when the panel is
  // closed without claiming.
  virtual void ShowRewardedAd(const std::string& pos, const std::string& param, BoolAction callBack) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardedAdReady() = 0;
  virtual void ShowDebugger() = 0;
};

class IRating {
 public:
  virtual ~IRating() = default;
  virtual void ShowRating() = 0;
};

// Callers must not wait for callBack, since an implementation may never call it, as the default
// shows.
class IShare {
 public:
  virtual ~IShare() = default;
  virtual void DoShare(const std::string& shareLink, BoolAction callBack) = 0;
};

// Three independent switches without getters, so the current settings have to be kept by the
// caller.
class ISoundVib {
 public:
  virtual ~ISoundVib() = default;
  virtual void SetSoundOpenOrClose(bool isOpen) = 0;
  virtual void SetBGMOpenOrClose(bool isOpen) = 0;
  virtual void SetVibrationOpenOrClose(bool isOpen) = 0;
};

// Analytics contract. The single-value overloads take an int or a string; a fraction needs the
// parameter list, because 1.5 passed as the value would convert to int and arrive as 1.
class IStatic {
 public:
  virtual ~IStatic() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, int value) = 0;
  virtual void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) = 0;
  // Each parameter carries its own type, so one event can mix strings, integers and doubles.
  virtual void LogEvent(const std::string& name, const std::vector<StaticParameter>& parameters) = 0;
  virtual void BeginStage(const std::string& stageId) = 0;
  virtual void CompletedStage(const std::string& stageId) = 0;
  virtual void FailedStage(const std::string& stageId, const std::string& cause) = 0;
  virtual void ReportUserBehaviorBranchAnalytics(const std::string& branchId, const std::string& branchDim,
                                                 int eventType) = 0;
};

class IOrvolandLifeCycleDelegate {
 public:
  virtual ~IOrvolandLifeCycleDelegate() = default;
  virtual void ExitSubLevel() = 0;
};

// Two slots: the installed service and the default. Installing none makes the default current again.
template <class Service, class Default>
class ServiceHolder {
 public:
  ServiceHolder() = delete;
  // Both branches are lvalues and Default derives from Service, so the reference names the slot's
  // own object, not a copy. Fetch it for each call instead of storing it: SetDelegate can destroy
  // the service it refers to.
  static Service& GetCurrentDelegate() { return Installed() ? *Installed() : DefaultSlot(); }
  // The default does not count, so this stays false until a service is installed.
  static bool HasImplement() { return static_cast<bool>(Installed()); }
  static void SetDelegate(std::shared_ptr<Service> service) { Installed() = std::move(service); }

 private:
  // A function-local static is built on first use, so a service can be installed even while other
  // files' globals are still being initialised.
  static std::shared_ptr<Service>& Installed() {
    static std::shared_ptr<Service> installed;
    return installed;
  }
  static Default& DefaultSlot() {
    // Lives until the program ends and is not reset when a service is installed, so its state,
    // such as the banner flag, is still there when it becomes current again.
    static Default fallback;
    return fallback;
  }
};

// The default ad service: drives the test panels on the middleware host.
class EditorADDelegate : public IAD {
 public:
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShowing() override { return _isBannerShow; }
  void ShowInterstitialAds(const std::string& pos, const std::string& param, BoolAction callBack) override;
  void ShowRewardedAd(const std::string& pos, const std::string& param, BoolAction callBack) override;
  // The panels are part of the scene and need no loading, so both kinds of full-screen ad always
  // count as ready.
  bool IsInterstitialReady() override { return true; }
  bool IsRewardedAdReady() override { return true; }
  void ShowDebugger() override {}

 private:
  bool _isBannerShow = false;
};

class EmptyRatingDelegate : public IRating {
 public:
  void ShowRating() override;
};

// Logs the link; the callback is never called.
class EmptyShareDelegate : public IShare {
 public:
  void DoShare(const std::string& shareLink, BoolAction callBack) override;
};

class EmptySoundVibDelegate : public ISoundVib {
 public:
  void SetSoundOpenOrClose(bool isOpen) override;
  // Only the sound switch logs; the music and vibration switches are accepted silently.
  void SetBGMOpenOrClose(bool) override {}
  void SetVibrationOpenOrClose(bool) override {}
};

// Every event and stage call ends in the same warning, and its arguments are dropped.
class EmptyStaticDelegate : public IStatic {
 public:
  void LogEvent(const std::string&) override { Warn(); }
  void LogEvent(const std::string&, const std::string&, int) override { Warn(); }
  void LogEvent(const std::string&, const std::string&, const std::string&) override { Warn(); }
  void LogEvent(const std::string&, const std::vector<StaticParameter>&) override { Warn(); }
  void BeginStage(const std::string&) override { Warn(); }
  void CompletedStage(const std::string&) override { Warn(); }
  void FailedStage(const std::string&, const std::string&) override { Warn(); }
  void ReportUserBehaviorBranchAnalytics(const std::string&, const std::string&, int) override { Warn(); }

 private:
  static void Warn();
};

// Lets ExitSubLevel be called with nothing installed; the call then has no effect.
class OrvolandLifeCycleDelegateEmpty : public IOrvolandLifeCycleDelegate {
 public:
  void ExitSubLevel() override {}
};

using IADDelegate = ServiceHolder<IAD, EditorADDelegate>;
using IRatingDelegate = ServiceHolder<IRating, EmptyRatingDelegate>;
using IShareDelegate = ServiceHolder<IShare, EmptyShareDelegate>;
using SoundVibDelegate = ServiceHolder<ISoundVib, EmptySoundVibDelegate>;
using IStaticDelegate = ServiceHolder<IStatic, EmptyStaticDelegate>;
// Holds the empty life-cycle service from the start; installing none puts it back.
using OrvolandLifeCycleDelegate = ServiceHolder<IOrvolandLifeCycleDelegate, OrvolandLifeCycleDelegateEmpty>;

}  // namespace Dox44::PMiddleWare
