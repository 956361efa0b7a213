#pragma once
// A stand-in of the web service on 127.0.0.1 (cpp-httplib) that answers each path with the replies queued
// for it, in order, and 404 once they are used up. Kept apart from the shell's headers: the server's
// OpenSSL headers declare a type `UI`, which is also the page framework's namespace.
#include <memory>
#include <string>
#include <vector>

namespace orvo::shell::testing {

struct CannedReply {
  int status = 200;
  std::string body;
};

class StandInService {
 public:
  // Listens on a free port of 127.0.0.1 for GET and POST on every path.
  StandInService();
  // Stops the server and waits for it.
  ~StandInService();
  StandInService(const StandInService&) = delete;
  StandInService& operator=(const StandInService&) = delete;

  std::string Root() const;  // "http://127.0.0.1:<port>"
  void Queue(const std::string& path, CannedReply reply);
  // The Authorization header of every request, in arrival order (empty where none was sent).
  std::vector<std::string> Authorizations() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orvo::shell::testing
