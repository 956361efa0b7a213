// orvoland-content-server: serves packed packages (one folder per package under --root) over HTTP.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/ContentServer.h"

namespace {

// Returns the exit status, so main can write `return Usage()`: 2 for a bad command line, against 1
// when the server does not start and 0 after a stop signal.
int Usage() {
  std::fprintf(stderr,
               "usage: orvoland-content-server --root <folder> [options]\n"
               "  --host <address>        default 127.0.0.1\n"
               "  --port <number>         default 9088 (0: any free port)\n"
               "  --platform <name>       only this platform segment (default: any)\n"
               "  --version <text>        only this version segment (default: any)\n"
               "  --fail <file>:<count>   answer 500 to the next <count> requests of a file (repeatable)\n"
               "  --corrupt <file>        serve a file with its first byte flipped (repeatable)\n"
               "  --delay <path>:<ms>     answer a file or request path after a delay (repeatable)\n"
               "  --hang <path>           never answer a file or request path (repeatable)\n");
  return 2;
}

// Splits at the last colon, so the name may contain colons itself: "a:b:3" gives "a:b" and 3. A
// missing or leading colon, text after the number ("a:3x") and a negative number return false. The
// outputs may have been written even then, so use them only on true.
bool SplitCount(const std::string& value, std::string& name, long& count) {
  const size_t colon = value.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  char* end = nullptr;
  count = std::strtol(value.c_str() + colon + 1, &end, 10);
  name = value.substr(0, colon);
  return *end == '\0' && count >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace engine::assets;
  ContentServerOptions options;
  // Keep this equal to the default that the usage text names.
  options.port = 9088;
  struct Fault {
    std::string kind, target;
    long value = 0;
  };
  // Faults are collected first, because the server is only built once all options are known and
  // the signals are blocked.
  std::vector<Fault> faults;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Every option takes a value, so a lone last argument, "--help" included, prints the usage.
    if (i + 1 >= argc) return Usage();
    const std::string value = argv[++i];
    std::string name;
    long count = 0;
    if (arg == "--root") {
      options.root = value;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--port") {
      options.port = std::atoi(value.c_str());
    } else if (arg == "--platform") {
      options.platform = value;
    } else if (arg == "--version") {
      options.version = value;
    } else if ((arg == "--fail" || arg == "--delay") && SplitCount(value, name, count)) {
      faults.push_back({arg, name, count});
    } else if (arg == "--corrupt" || arg == "--hang") {
      faults.push_back({arg, value, 0});
    } else {
      // A --fail or --delay whose value SplitCount rejects ends here too, like an unknown option.
      return Usage();
    }
  }
  if (options.root.empty()) return Usage();

  // Block the stop signals before the server's threads start, so only sigwait below receives them.
  // A shell starts background jobs with SIGINT ignored; an ignored signal never becomes pending.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  ContentServer server(options);
  // Set before Start, so the very first request already meets them.
  for (const Fault& fault : faults) {
    if (fault.kind == "--fail") server.FailFile(fault.target, static_cast<int>(fault.value));
    if (fault.kind == "--delay") server.DelayPath(fault.target, std::chrono::milliseconds(fault.value));
    if (fault.kind == "--corrupt") server.CorruptFile(fault.target);
    if (fault.kind == "--hang") server.HangPath(fault.target);
  }
  if (!server.Start()) return 1;
  std::printf("serving %s at %s/orvoland/\n", options.root.c_str(), server.RootUrl().c_str());
  // Output to a pipe or file is buffered, and main now blocks in sigwait; without the flush a
  // script waiting for this line would not see it.
  std::fflush(stdout);
  int received = 0;
  // Sleeps until SIGINT or SIGTERM arrives; both lead to the same orderly stop.
  sigwait(&signals, &received);
  server.Stop();
  return 0;
}
