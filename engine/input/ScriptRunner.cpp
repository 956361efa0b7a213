#include "engine/input/ScriptRunner.h"

#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}
}  // namespace

bool ScriptRunner::Load(const std::string& text, std::string* error) {
  commands_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    Command c;
    c.line = lineNo;
    std::istringstream ls(line);
    ls >> c.verb;
    std::string rest;
    std::getline(ls, rest);
    rest = Trim(rest);
    auto fail = [&](const std::string& why) {
      if (error) *error = "script line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return false;
    };
    if (c.verb == "log") {
      c.text = rest;
    } else if ((c.verb == "tap" || c.verb == "press") && !rest.empty() && rest[0] == '@') {
      c.text = rest.substr(1);
    } else if (c.verb == "key") {
      if (rest.empty()) return fail("key needs a name");
      c.text = rest;
    } else {
      std::istringstream ns(rest);
      float v;
      while (ns >> v) c.numbers.push_back(v);
      if (!ns.eof()) return fail("expected numbers");
      size_t need = 0;
      if (c.verb == "tap" || c.verb == "press" || c.verb == "move" || c.verb == "release") need = 2;
      else if (c.verb == "drag") need = 4;
      else if (c.verb == "wait" || c.verb == "frames") need = 1;
      else return fail("unknown command '" + c.verb + "'");
      if (c.numbers.size() < need || (c.verb != "drag" && c.numbers.size() > need) || c.numbers.size() > 5)
        return fail("wrong number of values");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

void ScriptRunner::Tick(InputInjector& injector, double dt) {
  if (waitLeft_ > 0) {
    waitLeft_ -= dt;
    return;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return;
  }
  // Commands run as soon as the injector has played the previous action.
  while (next_ < commands_.size() && injector.Idle()) {
    const Command& c = commands_[next_++];
    const auto& n = c.numbers;
    if (c.verb == "log") {
      Log::Info("[script] " + c.text);
    } else if (c.verb == "tap" || c.verb == "press") {
      std::optional<Vec2> p;
      if (!c.text.empty()) {
        p = InputInjector::LocateNode(c.text);
        if (!p) {
          Log::Warning("[script] line " + std::to_string(c.line) + ": no node '" + c.text + "' to " + c.verb);
          continue;
        }
      } else {
        p = Vec2(n[0], n[1]);
      }
      Log::Info("[script] " + c.verb + " " + (c.text.empty() ? "" : c.text + " ") + "at " +
                std::to_string(static_cast<int>(p->x)) + "," + std::to_string(static_cast<int>(p->y)));
      if (c.verb == "tap") injector.Tap(*p);
      else injector.Press(*p);
      return;
    } else if (c.verb == "move") {
      injector.Move({n[0], n[1]});
      return;
    } else if (c.verb == "release") {
      injector.Release({n[0], n[1]});
      return;
    } else if (c.verb == "drag") {
      const int frames = n.size() > 4 ? static_cast<int>(n[4]) : 10;
      Log::Info("[script] drag from " + std::to_string(static_cast<int>(n[0])) + "," +
                std::to_string(static_cast<int>(n[1])) + " to " + std::to_string(static_cast<int>(n[2])) + "," +
                std::to_string(static_cast<int>(n[3])));
      injector.Drag({{n[0], n[1]}, {n[2], n[3]}}, frames);
      return;
    } else if (c.verb == "key") {
      injector.KeyDown(c.text);
      return;
    } else if (c.verb == "wait") {
      waitLeft_ = n[0] - dt;
      return;
    } else if (c.verb == "frames") {
      framesLeft_ = static_cast<int>(n[0]) - 1;
      return;
    }
  }
}

}  // namespace engine
