/*
 * Turns the racer's two totals into stream bytes and back through a stream::Document with a single
 * node. Both directions must agree on the class name and the member names, because the decoder
 * finds members by name, whatever their order, and ignores extra ones.
 */
#include "subgames/excavator/sidemodes/DiggerRunSave.h"

#include "subgames/excavator/sidemodes/BinaryStream.h"

namespace orvo::excavator {

std::string EncodeDiggerRunSave(const DiggerRunSave& save) {
  stream::Document document;
  stream::Node& node = document.nodes.emplace_back();
  node.className = "DiggerRunSave";
  node.library = std::string(kDiggerRunSaveLibrary);
  node.members = {stream::Field("gemstone", stream::Primitive::Int32, save.gemstone),
                  stream::Field("star", stream::Primitive::Int32, save.star)};
  // A failed Write comes out as an empty string, without its reason.
  return stream::Write(document).value_or(std::string());
}

std::optional<DiggerRunSave> DecodeDiggerRunSave(std::string_view bytes, std::string* error) {
  auto fail = [error](const std::string& why) -> std::optional<DiggerRunSave> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  std::string why;
  const std::optional<stream::Document> document = stream::Read(bytes, &why);
  if (!document) return fail(why);
  const stream::Node& root = document->nodes[document->root];
  if (root.kind != stream::NodeKind::Class || root.className != "DiggerRunSave") {
    return fail("the root object is not a DiggerRunSave");
  }
  DiggerRunSave save;
  // Both members must pass before the record is returned, so a missing or wrongly typed one never
  // yields a half-filled save.
  for (auto [name, field] : {std::pair{"gemstone", &save.gemstone}, std::pair{"star", &save.star}}) {
    const stream::Member* member = root.Find(name);
    if (member == nullptr || member->kind != stream::MemberKind::Primitive ||
        !std::holds_alternative<int32_t>(member->value)) {
      return fail(std::string("no 32-bit member \"") + name + "\"");
    }
    *field = std::get<int32_t>(member->value);
  }
  return save;
}

}  // namespace orvo::excavator
