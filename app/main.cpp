#include "engine/core/Log.h"

int main() {
  engine::Log::Info("orvoland: starting");
  return 0;
}
