// orvoland-pack: packs one content package folder into bundles, a manifest and a version file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/assets/Packer.h"

namespace {

// Returns the exit status as well as printing, so main can end with `return Usage()`; 2 marks a
// bad command line, 1 a failed pack.
int Usage() {
  std::fprintf(stderr,
               "usage: orvoland-pack <package-folder> <output-folder> [options]\n"
               "  --default-decryption none|offset|xor   decryption of bundles without their own choice\n"
               "  --decryption <bundle file>=none|offset|xor   decryption of one bundle (repeatable)\n"
               "  --scramble-key <0-255>                 XOR key of stream-scrambled bundles\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace engine::assets;
  std::string input;
  std::string output;
  PackOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last has no value: it skips its own branch, fails the dash tests of the
    // folder branches and ends in Usage().
    const bool hasValue = i + 1 < argc;
    if (arg == "--default-decryption" && hasValue) {
      auto kind = ParseDecryption(argv[++i]);
      if (!kind) return Usage();
      options.defaultDecryption = *kind;
    } else if (arg == "--decryption" && hasValue) {
      const std::string value = argv[++i];
      // Splits at the last '=', so a bundle name may itself contain one: "a=b=xor" gives bundle
      // "a=b" and kind "xor".
      const size_t equals = value.rfind('=');
      auto kind = equals == std::string::npos ? std::nullopt : ParseDecryption(value.substr(equals + 1));
      if (!kind) return Usage();
      options.bundleDecryption[value.substr(0, equals)] = *kind;
    } else if (arg == "--scramble-key" && hasValue) {
      char* end = nullptr;
      // Base 0 also takes hex and octal, so 0x1F is 31 and 010 is 8.
      const long key = std::strtol(argv[++i], &end, 0);
      // The range must be checked before the cast to uint8_t, which would turn 256 into 0; *end
      // catches trailing text, as in "12x".
      if (*end != '\0' || key < 0 || key > 255) return Usage();
      options.scrambleKey = static_cast<uint8_t>(key);
    } else if (!arg.empty() && arg[0] != '-' && input.empty()) {
      input = arg;
    } else if (!arg.empty() && arg[0] != '-' && output.empty()) {
      output = arg;
    } else {
      // Also reached by a third folder argument, since input and output are both filled by then.
      return Usage();
    }
  }
  if (input.empty() || output.empty()) return Usage();
  const PackResult result = Packer(options).Pack(input, output);
  if (!result.ok) return 1;
  std::printf("%s %s: %zu assets, %zu bundles -> %s\n", result.manifest.package.c_str(),
              result.manifest.version.c_str(), result.manifest.assets.size(), result.manifest.files.size(),
              output.c_str());
  return 0;
}
