/*
 * Turns script text into a list of checked commands and plays them through an input injector, one
 * Tick per frame. Load does the parsing and range checks up front, so Tick can index a command's
 * numbers without checking them again. A command that spans frames leaves its remainder in
 * waitLeft_, framesLeft_, drag_, hold_ or until_, and later ticks work that off before next_
 * advances. Each Tick needs a runtime step after it, because the injector goes idle once the input
 * phase has taken what was scheduled.
 */
#include "engine/input/ScriptRunner.h"

#include <cmath>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
// Stripping \r as well lets scripts with CRLF line ends load. In "  tap 1 2\r", b is 2 and e is 8,
// which leaves the seven characters "tap 1 2".
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Whole numbers from 0 (or 1) to the bound; doubles hold every such count exactly.
bool IsCount(double v, long long min) {
  // A value that passes also fits the callers' cast to long long, which would be undefined for
  // something like 1e300.
  return std::isfinite(v) && v == std::floor(v) && v >= static_cast<double>(min) &&
         v <= static_cast<double>(ScriptRunner::kMaxFrames);
}
}  // namespace

bool ScriptRunner::Load(const std::string& text, std::string* error) {
  commands_.clear();
  next_ = 0;
  waitLeft_ = 0;
  framesLeft_ = 0;
  drag_ = {};
  hold_ = {};
  until_ = {};
  std::vector<Command> parsed;
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Trim(raw);
    // A # counts as a comment only at the start of a line; after "tap 1 2" it would be read as a
    // third value and refused.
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
      // The whole rest of the line is the name, so "tap @A B" looks for a node called "A B".
      c.text = Trim(rest.substr(1));
      if (c.text.empty()) return fail(c.verb + " @ needs a node name");
    } else if ((c.verb == "drag" || c.verb == "hold" || c.verb == "until") && !rest.empty() && rest[0] == '@') {
      std::istringstream ws(rest);
      std::vector<std::string> words;
      for (std::string w; ws >> w;) words.push_back(w);
      // Yields an empty string both for a word without @ and for a bare @, so one emptiness test
      // covers both mistakes.
      auto node = [](const std::string& w) { return w.size() > 1 && w[0] == '@' ? w.substr(1) : std::string(); };
      if (c.verb == "drag") {
        if (words.size() < 2 || words.size() > 3) return fail("drag @from @to takes two nodes and an optional frame count");
        c.text = node(words[0]);
        c.text2 = node(words[1]);
        if (c.text.empty() || c.text2.empty()) return fail("drag @from @to needs two node names");
        c.count = 10;
        if (words.size() == 3) {
          double v = 0;
          size_t used = 0;
          try {
            v = std::stod(words[2], &used);
          } catch (const std::exception&) {
            used = 0;
          }
          // stod stops at the first character it can't use: "3x" gives used 1 against a size of 2.
          // After an exception used is 0, which can't match because the words are never empty.
          if (used != words[2].size() || !IsCount(v, 1))
            return fail("drag takes a whole number of frames from 1 to " + std::to_string(kMaxFrames));
          c.count = static_cast<long long>(v);
        }
      } else {
        if (words.size() != 2) return fail(c.verb + " @node takes a node and seconds");
        c.text = node(words[0]);
        if (c.text.empty()) return fail(c.verb + " @ needs a node name");
        double v = -1;
        size_t used = 0;
        try {
          v = std::stod(words[1], &used);
        } catch (const std::exception&) {
          used = 0;
        }
        // The range test is written as a negation so that NaN, which stod accepts, fails it too.
        if (used != words[1].size() || !(v >= 0 && v <= kMaxWaitSeconds))
          return fail(c.verb + " takes seconds from 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)));
        c.numbers.push_back(v);
      }
    } else if (c.verb == "key") {
      if (rest.empty()) return fail("key needs a name");
      c.text = rest;
    } else {
      std::istringstream ns(rest);
      std::string word;
      while (ns >> word) {
        // Whole words only: "12abc" or "1e999" is a mistake, not 12 or infinity.
        size_t used = 0;
        double v = 0;
        try {
          v = std::stod(word, &used);
        } catch (const std::exception&) {
          return fail("'" + word + "' is not a number");
        }
        if (used != word.size() || !std::isfinite(v)) return fail("'" + word + "' is not a number");
        c.numbers.push_back(v);
      }
      size_t need = 0;
      if (c.verb == "tap" || c.verb == "press" || c.verb == "move" || c.verb == "release") need = 2;
      else if (c.verb == "drag") need = 4;
      else if (c.verb == "wait" || c.verb == "frames") need = 1;
      else return fail("unknown command '" + c.verb + "'");
      // A drag may have 64 points of two values plus a frame count, 129 in all. A 65th point makes
      // 130 and is refused.
      const size_t most = c.verb == "drag" ? 2 * kMaxDragPoints + 1 : need;
      if (c.numbers.size() < need || c.numbers.size() > most) return fail("wrong number of values");
      if (c.verb == "wait") {
        if (!(c.numbers[0] >= 0 && c.numbers[0] <= kMaxWaitSeconds))
          return fail("wait takes seconds from 0 to " + std::to_string(static_cast<long long>(kMaxWaitSeconds)));
      } else if (c.verb == "frames") {
        if (!IsCount(c.numbers[0], 0))
          return fail("frames takes a whole number from 0 to " + std::to_string(kMaxFrames));
        c.count = static_cast<long long>(c.numbers[0]);
      } else {
        // A drag's points come in pairs; an odd value at the end is its frame count.
        const size_t coords = c.numbers.size() & ~size_t{1};
        for (size_t i = 0; i < coords; ++i)
          if (std::fabs(c.numbers[i]) > kMaxCoordinate) return fail("coordinate out of range");
        if (c.verb == "drag") {
          c.count = 10;
          if (coords < c.numbers.size()) {
            if (!IsCount(c.numbers.back(), 1))
              return fail("drag takes a whole number of frames from 1 to " + std::to_string(kMaxFrames));
            c.count = static_cast<long long>(c.numbers.back());
            // Tick walks numbers as pairs only, so the count must not stay among them.
            c.numbers.pop_back();
          }
        }
      }
    }
    parsed.push_back(std::move(c));
  }
  // Commands are taken over only once every line has parsed, so a failed Load leaves an empty
  // script.
  commands_ = std::move(parsed);
  return true;
}

// Plays a drag after its press: one move per idle frame, then the release in a frame of its own.
// With 4 frames from x 0 to 100 the moves are 25, 50, 75 and 100, and the release comes on the
// fifth call. Returning true keeps Tick from starting another command in that frame.
bool ScriptRunner::FeedDrag(InputInjector& injector) {
  if (!drag_.active) return false;
  if (!injector.Idle()) return true;
  if (drag_.done < drag_.frames) {
    ++drag_.done;
    // The last move lands on the end exactly: done / frames is then 1.
    injector.Move(drag_.path.At(static_cast<float>(static_cast<double>(drag_.done) / static_cast<double>(drag_.frames))));
  } else {
    injector.Release(drag_.path.points().back());
    drag_.active = false;
  }
  return true;
}

bool ScriptRunner::FeedHold(InputInjector& injector, double dt) {
  if (!hold_.active) return false;
  // A little slack: frame times summed in doubles fall a hair short of the whole seconds.
  if (hold_.left > 1e-9) {
    hold_.left -= dt;
    return true;
  }
  if (!injector.Idle()) return true;
  injector.Release(hold_.at);
  hold_.active = false;
  return true;
}

bool ScriptRunner::FeedUntil(double dt) {
  if (!until_.active) return false;
  if (SceneObject::Find(until_.node) != nullptr) {
    until_.active = false;
    Log::Info("[script] found " + until_.node);
    // False lets Tick go on to the next command in the same frame, whereas giving up below uses up
    // the frame.
    return false;
  }
  until_.left -= dt;
  if (until_.left <= 1e-9) {
    until_.active = false;
    Log::Warning("[script] line " + std::to_string(until_.line) + ": no node '" + until_.node + "' within " +
                 std::to_string(static_cast<long long>(std::ceil(until_.seconds))) + " s");
  }
  return true;
}

// At most one of these states is running at a time, since every command that starts one returns at
// once. Log lines and commands whose node can't be found use no frame, and the loop moves on to
// the next command.
void ScriptRunner::Tick(InputInjector& injector, double dt) {
  if (waitLeft_ > 0) {
    waitLeft_ -= dt;
    return;
  }
  if (framesLeft_ > 0) {
    --framesLeft_;
    return;
  }
  if (FeedDrag(injector)) return;
  if (FeedHold(injector, dt)) return;
  if (FeedUntil(dt)) return;
  // Commands run as soon as the injector has played the previous action.
  while (next_ < commands_.size() && injector.Idle()) {
    const Command& c = commands_[next_++];
    const auto& n = c.numbers;
    auto point = [&](size_t i) { return Vec2(static_cast<float>(n[i]), static_cast<float>(n[i + 1])); };
    if (c.verb == "log") {
      Log::Info("[script] " + c.text);
    } else if (c.verb == "tap" || c.verb == "press") {
      std::optional<Vec2> p;
      if (!c.text.empty()) {
        // The node is looked up when the command runs, not at load, so a script can tap a node
        // that an earlier command brought up.
        p = InputInjector::LocateNode(c.text);
        if (!p) {
          Log::Warning("[script] line " + std::to_string(c.line) + ": no node '" + c.text + "' to " + c.verb);
          continue;
        }
      } else {
        p = point(0);
      }
      Log::Info("[script] " + c.verb + " " + (c.text.empty() ? "" : c.text + " ") + "at " +
                std::to_string(static_cast<long long>(p->x)) + "," + std::to_string(static_cast<long long>(p->y)));
      if (c.verb == "tap") injector.Tap(*p);
      else injector.Press(*p);
      return;
    } else if (c.verb == "move") {
      injector.Move(point(0));
      return;
    } else if (c.verb == "release") {
      injector.Release(point(0));
      return;
    } else if (c.verb == "drag" && !c.text.empty()) {
      const std::optional<Vec2> from = InputInjector::LocateNode(c.text);
      const std::optional<Vec2> to = InputInjector::LocateNode(c.text2);
      if (!from || !to) {
        // When both nodes are missing, the "from" node is the one named.
        Log::Warning("[script] line " + std::to_string(c.line) + ": no node '" + (from ? c.text2 : c.text) +
                     "' to drag " + (from ? "to" : "from"));
        continue;
      }
      Log::Info("[script] drag " + c.text + " to " + c.text2);
      injector.Press(*from);
      drag_ = {true, Polyline({*from, *to}), c.count, 0};
      return;
    } else if (c.verb == "hold") {
      const std::optional<Vec2> at = InputInjector::LocateNode(c.text);
      if (!at) {
        Log::Warning("[script] line " + std::to_string(c.line) + ": no node '" + c.text + "' to hold");
        continue;
      }
      Log::Info("[script] hold " + c.text + " for " + std::to_string(n[0]) + " s");
      injector.Press(*at);
      // The frame of the press counts towards the hold, so dt is taken off here. Holding 2 s at
      // 1/3 s per frame leaves five more frames after this one, and the release follows in the
      // next.
      hold_ = {true, *at, n[0] - dt};
      return;
    } else if (c.verb == "drag") {
      std::vector<Vec2> points;
      std::string line = "[script] drag from";
      for (size_t i = 0; i + 1 < n.size(); i += 2) {
        points.push_back(point(i));
        // With six values, i = 2 still has a pair after it (5 < 6) and reads "over", while i = 4
        // is the last and reads "to".
        line += std::string(i == 0 ? " " : i + 3 < n.size() ? " over " : " to ") +
                std::to_string(static_cast<long long>(n[i])) + "," + std::to_string(static_cast<long long>(n[i + 1]));
      }
      Log::Info(line);
      // Press now; the moves and the release follow one frame at a time.
      injector.Press(points.front());
      drag_ = {true, Polyline(std::move(points)), c.count, 0};
      return;
    } else if (c.verb == "until") {
      // Checked from the next frame on: the frame that runs now may be the one that brings the node.
      until_ = {true, c.text, n[0], n[0], c.line};
      return;
    } else if (c.verb == "key") {
      injector.KeyDown(c.text);
      return;
    } else if (c.verb == "wait") {
      // This frame is part of the wait: 1 s at 0.25 s per frame leaves 0.75, and the next command
      // runs on the fifth tick.
      waitLeft_ = n[0] - dt;
      return;
    } else if (c.verb == "frames") {
      // The current frame is the first of the count, so "frames 3" leaves two more.
      framesLeft_ = c.count - 1;
      return;
    }
  }
}

}  // namespace engine
