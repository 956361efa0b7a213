// Fuzzes the persistent store's reader on damaged stored settings. The input is split at NUL bytes: the
// first piece is the chunk count (an integer text is stored as an integer, anything else as a text), the
// others are the chunk texts 0, 1, ... Every input must load without a fault, keep the keys of a store it
// cannot read under "<key>.corrupt", and read back what it loaded after a save.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/StoredSettings.h"
#include "foundation/store/StorageChunks.h"
#include "fuzz/FuzzSupport.h"

using namespace Dox44::Utils::WXStorage;

namespace {

[[noreturn]] void Fail(const char* what) { orvo::fuzz::Fail("store_reader", what); }

bool SameKept(const std::vector<Dox44WXCKeptEntry>& a, const std::vector<Dox44WXCKeptEntry>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].valueJson != b[i].valueJson) return false;
  return true;
}

bool SameContent(const Dox44WXCDetailData& a, const Dox44WXCDetailData& b) {
  return a.StringStorages == b.StringStorages && a.IntStorages == b.IntStorages &&
         a.FloatStorages == b.FloatStorages && a.BoolStorages == b.BoolStorages && SameKept(a.StringKept, b.StringKept) &&
         SameKept(a.IntKept, b.IntKept) && SameKept(a.FloatKept, b.FloatKept) && SameKept(a.BoolKept, b.BoolKept);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvo::fuzz::QuietLogOnce();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  size_t from = 0;
  for (;;) {
    const size_t nul = input.find('\0', from);
    pieces.emplace_back(input.substr(from, nul == std::string_view::npos ? std::string_view::npos : nul - from));
    if (nul == std::string_view::npos) break;
    from = nul + 1;
  }

  engine::storage::MemorySettingsBackend settings;
  int count = 0;
  const std::string& countText = pieces[0];
  auto res = std::from_chars(countText.data(), countText.data() + countText.size(), count);
  if (!countText.empty() && res.ec == std::errc() && res.ptr == countText.data() + countText.size())
    settings.Set(Dox44WXCGrowableData::LenghtKey, count);
  else if (!countText.empty())
    settings.Set(Dox44WXCGrowableData::LenghtKey, countText);
  for (size_t i = 1; i < pieces.size(); ++i)
    settings.Set(Dox44WXCGrowableData::GetDetailDataKey(static_cast<int>(i - 1)), pieces[i]);
  const auto before = settings.values();

  // What the store does when it opens: read the chunks, merge them.
  Dox44WXCGrowableData read;
  read.ReadFormStorage(settings);
  // Whatever the store took away from its keys must sit under "<key>.corrupt", unchanged.
  for (const auto& [key, value] : before) {
    auto now = settings.Get(key);
    if (now && *now == value) continue;
    if (settings.Get(key + ".corrupt") != value) Fail("a stored key changed without a copy aside");
  }
  if (!read.setAside && settings.values().size() != before.size()) Fail("keys moved without a set-aside");
  Dox44WXCDetailData loaded = Dox44WXCDataHandler::MergeData(read);

  // A save after a change, then a fresh read, gives back what was loaded.
  Dox44WXCDetailData changed = loaded;
  changed.BoolStorages["\x01probe"] = true;
  Dox44WXCDataHandler::SplitData(changed).SaveToStorage(settings);
  Dox44WXCGrowableData again;
  again.ReadFormStorage(settings);
  if (again.setAside) Fail("the store could not read what it wrote");
  Dox44WXCDetailData reread = Dox44WXCDataHandler::MergeData(again);
  reread.BoolStorages.erase("\x01probe");
  if (!SameContent(loaded, reread)) Fail("a save and a load changed the content");
  return 0;
}
