#pragma once
// Named countdowns in whole seconds that survive restarts through the persistent store, counted down
// once per second of scaled time by the TimeManager service.
#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/BehaviourSingleton.h"
#include "foundation/runtime/SafeEvent.h"

namespace Dox44::Utils::TimeTool {

class TimeItem {
 public:
  // A new countdown of maxTime seconds from now, saved and counted.
  static std::shared_ptr<TimeItem> Create(const std::string& id, int maxTime);
  // A saved countdown rebuilt from the store (null when never saved); counted only while time remains.
  static std::shared_ptr<TimeItem> Create(const std::string& id);

  explicit TimeItem(std::string id) : ID(std::move(id)) {}
  void ReadState();
  void SaveState() const;
  bool IsExpire() const { return RemainTime <= 0; }
  // In memory only: a restart recomputes from the stored start and length.
  void AddRemainTime(int value) { RemainTime += value; }

  SafeEvent<> OnExpire;
  int MaxTime = 0;
  int RemainTime = 0;
  int StartDate = 0;
  std::string ID;
};

class TimeManager : public BehaviourSingleton<TimeManager> {
 public:
  void Add(std::shared_ptr<TimeItem> item);
  const std::vector<std::shared_ptr<TimeItem>>& items() const { return _items; }
  void HandleAwake() override;
  void Update() override;

 private:
  void CountOneSecond();
  std::vector<std::shared_ptr<TimeItem>> _items;
  double _tick = 0;
};

}  // namespace Dox44::Utils::TimeTool
