/*
 * Reads JSON text in two passes over the same input. The first is a SAX pass that builds no
 * document and ends at the first syntax error or at the container that nests too deep; only text
 * that passes it is parsed into a document. What the first pass recorded about a failure becomes
 * the caller's error message, prefixed with the file name.
 */
#include "engine/core/ContentJson.h"

#include <vector>

namespace engine {

namespace {

// A SAX pass that only follows the nesting; it stops at the first container past the limit and
// remembers where that was.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return Open(false); }
  bool key(string_t& k) override {
    // A key arrives before its value, so the frame names the member being read if a container
    // opens there.
    frames_.back().key = k;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(true); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    syntaxError = "not valid JSON at byte " + std::to_string(position) + " (" + ex.what() + ")";
    return false;
  }

  std::string tooDeepAt;  // JSON path of the container past the limit
  std::string syntaxError;

 private:
  struct Frame {
    bool array = false;
    size_t index = 0;
    std::string key;
  };
  bool Value() {
    // Counts finished elements, so while an element is being read the index is its own zero-based
    // position.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  bool Open(bool array) {
    // Tested before the push: with 512 containers open, the 513th is refused and never gets a
    // frame.
    if (frames_.size() >= static_cast<size_t>(kMaxContentJsonDepth)) {
      std::string path;
      for (auto& f : frames_) path += "/" + (f.array ? std::to_string(f.index) : f.key);
      tooDeepAt = ElidePath(path.empty() ? "/" : path, '/');
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    // A closed container is itself one value of its parent, so an enclosing array moves on to its
    // next index.
    return Value();
  }
  std::vector<Frame> frames_;
};

}  // namespace

std::string ElidePath(const std::string& path, char separator) {
  constexpr size_t kKeep = 6;
  std::vector<size_t> cuts;
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == separator) cuts.push_back(i);
  // Up to 12 separators the path stays whole. With 13 segments named 1 to 13, each after a
  // separator, the head ends before 7 and the tail starts before 8:
  // /1/2/3/4/5/6/.../8/9/10/11/12/13.
  if (cuts.size() <= 2 * kKeep) return path;
  return path.substr(0, cuts[kKeep]) + separator + "..." + path.substr(cuts[cuts.size() - kKeep]);
}

std::optional<nlohmann::json> ParseContentJson(std::string_view text, const std::string& file, std::string& error) {
  DepthCheck check;
  if (!nlohmann::json::sax_parse(text, &check)) {
    if (!check.tooDeepAt.empty())
      error = file + ": nesting deeper than " + std::to_string(kMaxContentJsonDepth) + " levels at '" +
              check.tooDeepAt + "'";
    else
      error = file + ": " + (check.syntaxError.empty() ? std::string("not valid JSON") : check.syntaxError);
    return std::nullopt;
  }
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    error = file + ": not valid JSON";
    return std::nullopt;
  }
  return root;
}

}  // namespace engine
