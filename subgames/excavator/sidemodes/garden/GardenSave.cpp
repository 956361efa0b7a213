/*
 * Turns garden values into object graphs of the binary stream and back. Encoding fills a Document
 * with nodes that refer to one another by index, then writes it out in one go. Decoding runs the
 * other way through Decode: the bytes become a Document, GraphReader checks the class names of its
 * nodes, and only then is the root turned into a value. Both directions share the class and member
 * names, so a name changed on one side has to change on the other. Failures come back as an empty
 * optional with the first reason met.
 */
#include "subgames/excavator/sidemodes/garden/GardenSave.h"

#include <bit>
#include <cmath>
#include <set>
#include <utility>

#include "subgames/excavator/sidemodes/BinaryStream.h"

namespace orvo::excavator {
namespace {

using stream::Document;
using stream::Field;
using stream::MemberKind;
using stream::Node;
using stream::NodeKind;
using stream::Primitive;
using stream::Ref;
using stream::Value;

const std::string kSaveClass = "GardenSave";
const std::string kItemClass = "GardenSaveItem";
const std::string kVectorClass = "Vector3Serializer";
const std::string kStateClass = "ItemState";
const std::string kCountClass = "System.Int32";
// Stops right after the library's short name, so IsList accepts the list type whatever version
// text follows. ListType has to keep starting with exactly this text, or saves written here would
// no longer be readable.
const std::string kListPrefix = "System.Collections.Generic.List`1[[GardenSaveItem, Excavator";

std::string Library() { return std::string(kGardenLibrary); }
std::string ListType() { return "System.Collections.Generic.List`1[[GardenSaveItem, " + Library() + "]]"; }

// The list's storage as the framework's list grows it by single additions: none, then 4, doubling.
size_t ListCapacity(size_t count) { return count == 0 ? 0 : std::max<size_t>(4, std::bit_ceil(count)); }

// Appends a value-type object, written inline where it is referenced.
Ref AddInline(Document& d, Node node) {
  // The node always goes to the end, so the returned index is the last one. The push may move the
  // whole node vector, so references into d.nodes taken before this call must not be used after
  // it.
  node.inlined = true;
  d.nodes.push_back(std::move(node));
  return Ref{d.nodes.size() - 1};
}

Ref AddVector(Document& d, const Vector3Serializer& v) {
  Node node;
  node.className = kVectorClass;
  node.library = Library();
  node.members = {Field("x", Primitive::Single, v.x), Field("y", Primitive::Single, v.y),
                  Field("z", Primitive::Single, v.z)};
  return AddInline(d, std::move(node));
}

Ref AddState(Document& d, int32_t state) {
  Node node;
  node.className = kStateClass;
  node.library = Library();
  // The enumeration is written as a record with a single integer member, the one State looks up
  // under the same name.
  node.members = {Field("value__", Primitive::Int32, state)};
  return AddInline(d, std::move(node));
}

// The item's node; its inline values follow it in the document.
size_t AddItem(Document& d, const GardenSaveItem& item) {
  // The slot is taken before the inline values are added, which puts them right behind it: an item
  // at index 3 has its position at 4, its scale at 5 and its state at 6, and the next item starts
  // at 7.
  const size_t index = d.nodes.size();
  d.nodes.emplace_back();
  const Ref position = AddVector(d, item.position);
  const Ref scale = AddVector(d, item.scale);
  const Ref state = AddState(d, item.itemState);
  // Fetched only now, because the three additions above may have moved the nodes.
  Node& node = d.nodes[index];
  node.className = kItemClass;
  node.library = Library();
  node.members = {
      Field("position", MemberKind::Class, position, kVectorClass, Library()),
      Field("scale", MemberKind::Class, scale, kVectorClass, Library()),
      Field("itemState", MemberKind::Class, state, kStateClass, Library()),
      Field("tag", MemberKind::String, item.tag),
      Field("home1CanBePlanted", Primitive::Boolean, item.home1CanBePlanted),
      Field("home2CanBePlanted", Primitive::Boolean, item.home2CanBePlanted),
      Field("home3CanBePlanted", Primitive::Boolean, item.home3CanBePlanted),
      Field("home4CanBePlanted", Primitive::Boolean, item.home4CanBePlanted),
  };
  return index;
}

// A write that fails yields an empty string, so callers of the Encode functions see emptiness as
// the only sign of failure.
std::string Bytes(const Document& d) { return stream::Write(d).value_or(std::string()); }

// Reading: every object of the stream must be of the garden's classes; members are taken by name.
class GraphReader {
 public:
  explicit GraphReader(const Document& d) : d_(d) {}

  // Keeps the first reason and drops later ones, so a general message from an outer step cannot
  // hide the precise one from an inner step. Returning false lets a check fail in one statement.
  bool Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  const std::string& error() const { return error_; }

  bool OnlyGardenClasses() {
    for (const Node& node : d_.nodes) {
      if (node.kind == NodeKind::Class) {
        // A class without a library counts as a system class, and just two of those are accepted:
        // the boxed count and the item list. With a library, both the library and the class name
        // have to match.
        const bool system = node.library.empty();
        const bool known = system ? (node.className == kCountClass || IsList(node.className))
                                  : (OfGardenLibrary(node.library) &&
                                     (node.className == kSaveClass || node.className == kItemClass ||
                                      node.className == kVectorClass || node.className == kStateClass));
        if (!known) return Fail("the stream names the class \"" + node.className + "\"");
      } else if (node.kind == NodeKind::ClassArray) {
        // Arrays of a class are accepted for items only. Other node kinds pass here and are judged
        // by the code that uses them.
        if (node.className != kItemClass || !OfGardenLibrary(node.library)) {
          return Fail("the stream holds an array of \"" + node.className + "\"");
        }
      }
    }
    return true;
  }

  // Picks the starting object by exact class name, so a stream holding a single item is refused
  // when a whole save is asked for, and the other way round.
  const Node* Root(const std::string& className) {
    const Node& root = d_.nodes[d_.root];
    if (root.kind != NodeKind::Class || root.className != className) {
      Fail("the root object is not a " + className);
      return nullptr;
    }
    return &root;
  }

  std::optional<int32_t> Int(const Node& node, std::string_view name) {
    const stream::Member* m = node.Find(name);
    // The stored type has to match exactly; nothing is converted, so a number kept as another type
    // counts as missing.
    if (m == nullptr || !std::holds_alternative<int32_t>(m->value)) return Missing<int32_t>(node, name);
    return std::get<int32_t>(m->value);
  }
  std::optional<bool> Bool(const Node& node, std::string_view name) {
    const stream::Member* m = node.Find(name);
    if (m == nullptr || !std::holds_alternative<bool>(m->value)) return Missing<bool>(node, name);
    return std::get<bool>(m->value);
  }
  std::optional<float> Finite(const Node& node, std::string_view name) {
    const stream::Member* m = node.Find(name);
    if (m == nullptr || !std::holds_alternative<float>(m->value)) return Missing<float>(node, name);
    const float v = std::get<float>(m->value);
    // NaN and infinity are refused here, so they never reach a position or scale that is read from
    // a file.
    if (!std::isfinite(v)) {
      Fail(std::string(name) + " of " + node.className + " is not a finite number");
      return std::nullopt;
    }
    return v;
  }
  // A string member; a null one reads as empty.
  std::optional<std::string> Text(const Node& node, std::string_view name) {
    const stream::Member* m = node.Find(name);
    // Tested before the type check, because a null would otherwise be reported as an unusable
    // member. An absent member still fails.
    if (m != nullptr && std::holds_alternative<stream::Null>(m->value)) return std::string();
    if (m == nullptr || !std::holds_alternative<std::string>(m->value)) return Missing<std::string>(node, name);
    return std::get<std::string>(m->value);
  }
  // The object a member or element refers to, when it is of the class named; null (and failed) otherwise.
  const Node* Object(const Value& value, const std::string& className, std::string_view what) {
    const auto* ref = std::get_if<Ref>(&value);
    // The tests run left to right: the value must be a reference before its index may be used, and
    // the node must be a class object before its name is compared. The index itself is not
    // range-checked here.
    if (ref == nullptr || d_.nodes[ref->index].kind != NodeKind::Class ||
        d_.nodes[ref->index].className != className) {
      Fail(std::string(what) + " is not a " + className);
      return nullptr;
    }
    return &d_.nodes[ref->index];
  }
  const Node* Member(const Node& node, std::string_view name, const std::string& className) {
    const stream::Member* m = node.Find(name);
    if (m == nullptr) {
      Fail(node.className + " has no member " + std::string(name));
      return nullptr;
    }
    return Object(m->value, className, name);
  }

  std::optional<Vector3Serializer> Vector(const Node& owner, std::string_view name) {
    const Node* node = Member(owner, name, kVectorClass);
    if (node == nullptr) return std::nullopt;
    // All three are read before the test, and the error kept is that of the first bad one in x, y,
    // z order.
    const auto x = Finite(*node, "x");
    const auto y = Finite(*node, "y");
    const auto z = Finite(*node, "z");
    if (!x || !y || !z) return std::nullopt;
    return Vector3Serializer{*x, *y, *z};
  }

  // An enumeration value: the standard record with its one member, or a plain integer.
  std::optional<int32_t> State(const Node& owner) {
    const stream::Member* m = owner.Find("itemState");
    // The plain integer is tried first; anything else has to be the record, and Member reports it
    // when it is not. The number is returned unchecked against the known item states.
    if (m != nullptr && std::holds_alternative<int32_t>(m->value)) return std::get<int32_t>(m->value);
    const Node* node = Member(owner, "itemState", kStateClass);
    if (node == nullptr) return std::nullopt;
    return Int(*node, "value__");
  }

  std::optional<GardenSaveItem> Item(const Node& node) {
    GardenSaveItem item;
    const auto position = Vector(node, "position");
    const auto scale = Vector(node, "scale");
    const auto state = State(node);
    const auto tag = Text(node, "tag");
    const auto h1 = Bool(node, "home1CanBePlanted");
    const auto h2 = Bool(node, "home2CanBePlanted");
    const auto h3 = Bool(node, "home3CanBePlanted");
    const auto h4 = Bool(node, "home4CanBePlanted");
    // One unusable member rejects the item, and through Save the entire garden, rather than
    // filling in a default.
    if (!position || !scale || !state || !tag || !h1 || !h2 || !h3 || !h4) return std::nullopt;
    // Values are matched to the struct's fields by position. The four flags share one type, so
    // reordering them in the struct would swap plots without a compile error.
    return GardenSaveItem{*position, *scale, *state, *tag, *h1, *h2, *h3, *h4};
  }

  std::optional<GardenSave> Save(const Node& root) {
    GardenSave save;
    const auto a = Int(root, "a");
    const stream::Member* listMember = root.Find("GardenSaveItemList");
    // When it is the number that is missing, Int has already recorded that reason and Fail keeps
    // it, so this message shows only for a missing list.
    if (!a || listMember == nullptr) return Missing<GardenSave>(root, "GardenSaveItemList");
    save.a = *a;
    // A null list is an empty garden.
    if (std::holds_alternative<stream::Null>(listMember->value)) return save;
    const auto* listRef = std::get_if<Ref>(&listMember->value);
    if (listRef == nullptr || d_.nodes[listRef->index].kind != NodeKind::Class ||
        !IsList(d_.nodes[listRef->index].className)) {
      Fail("GardenSaveItemList is not a list of GardenSaveItem");
      return std::nullopt;
    }
    const Node& list = d_.nodes[listRef->index];
    const auto size = Int(list, "_size");
    const stream::Member* items = list.Find("_items");
    // As above, a bad size keeps its own message. The list's version member is written but not
    // needed for reading.
    if (!size || items == nullptr) return Missing<GardenSave>(list, "_items");
    const auto* itemsRef = std::get_if<Ref>(&items->value);
    const Node* array = itemsRef != nullptr ? &d_.nodes[itemsRef->index] : nullptr;
    // Plain object arrays are accepted beside typed ones, since each entry's class is checked
    // again when it is read.
    if (array == nullptr || (array->kind != NodeKind::ClassArray && array->kind != NodeKind::ObjectArray)) {
      Fail("the list's items are not an array");
      return std::nullopt;
    }
    // The sign is tested first because a negative number cast to size_t would become huge. A
    // smaller size than the array is normal: 5 items sit in an array of 8, and the 3 spare places
    // are not read.
    if (*size < 0 || size_t(*size) > array->elements.size()) {
      Fail("the list counts " + std::to_string(*size) + " items in an array of " +
           std::to_string(array->elements.size()));
      return std::nullopt;
    }
    for (int32_t i = 0; i < *size; ++i) {
      const Value& element = array->elements[size_t(i)];
      if (std::holds_alternative<stream::Null>(element)) {
        // An empty entry is kept as an empty optional, so later items keep their place in the
        // list.
        save.GardenSaveItemList.emplace_back();
        continue;
      }
      const Node* node = Object(element, kItemClass, "a list entry");
      if (node == nullptr) return std::nullopt;
      auto item = Item(*node);
      if (!item) return std::nullopt;
      save.GardenSaveItemList.emplace_back(std::move(*item));
    }
    return save;
  }

 private:
  static bool OfGardenLibrary(const std::string& library) {
    // Either the bare name or the name followed by a comma, which lets differing versions through
    // but refuses a longer name that merely begins the same.
    return library == "Excavator" || library.rfind("Excavator,", 0) == 0;
  }
  static bool IsList(const std::string& className) { return className.rfind(kListPrefix, 0) == 0; }

  template <class T>
  std::optional<T> Missing(const Node& node, std::string_view name) {
    Fail(node.className + " has no usable member " + std::string(name));
    return std::nullopt;
  }

  const Document& d_;
  std::string error_;
};

// Reads the stream and runs `take` over it; none (and why) when either fails.
template <class T, class Take>
std::optional<T> Decode(std::string_view bytes, std::string* error, Take take) {
  std::string why;
  const std::optional<Document> document = stream::Read(bytes, &why);
  if (!document) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  }
  // The reader only refers to the document, which lives until the end of this function; the values
  // it returns are copies and so outlive both.
  GraphReader reader(*document);
  std::optional<T> value;
  if (reader.OnlyGardenClasses()) value = take(reader, *document);
  // The caller's text is written on failure only; after a success it still holds whatever was
  // there before.
  if (!value && error != nullptr) *error = reader.error();
  return value;
}

}  // namespace

// Lays the graph out as save at 0, list at 1 and array at 2, with the items from 3 on. The
// references 1 and 2 are written before those nodes are filled, which works because they are only
// indices.
std::string EncodeGardenSave(const GardenSave& save) {
  Document d;
  const size_t count = save.GardenSaveItemList.size();
  // All three exist before root and list are bound, so the references hold while the headers are
  // filled. They must not be used once AddItem starts growing the vector.
  d.nodes.resize(3);
  Node& root = d.nodes[0];
  root.className = kSaveClass;
  root.library = Library();
  root.members = {Field("GardenSaveItemList", MemberKind::SystemClass, Ref{1}, ListType()),
                  Field("a", Primitive::Int32, save.a)};
  Node& list = d.nodes[1];
  list.className = ListType();
  list.members = {Field("_items", MemberKind::Class, Ref{2}, kItemClass + "[]", Library()),
                  Field("_size", Primitive::Int32, int32_t(count)),
                  Field("_version", Primitive::Int32, int32_t(count))};
  // Unused capacity is written as nulls: 3 items give 4 places, 5 give 8, and an empty garden
  // gives an empty array. The elements are gathered outside the document because its nodes can
  // move while items are added.
  std::vector<Value> elements(ListCapacity(count), stream::Null{});
  for (size_t i = 0; i < count; ++i) {
    // A skipped empty entry leaves its null in place, which Save turns back into an empty entry at
    // the same index.
    if (save.GardenSaveItemList[i]) elements[i] = Ref{AddItem(d, *save.GardenSaveItemList[i])};
  }
  Node& array = d.nodes[2];
  array.kind = NodeKind::ClassArray;
  array.className = kItemClass;
  array.library = Library();
  array.elements = std::move(elements);
  return Bytes(d);
}

std::string EncodeGardenSaveItem(const GardenSaveItem& item) {
  Document d;
  d.root = AddItem(d, item);
  return Bytes(d);
}

std::string EncodeGardenItemCount(int32_t count) {
  Document d;
  // The only node is a system class and names no library, so the garden's library is listed by
  // hand.
  d.libraries = {Library()};
  Node& root = d.nodes.emplace_back();
  root.className = kCountClass;
  root.members = {Field("m_value", Primitive::Int32, count)};
  return Bytes(d);
}

std::optional<GardenSave> DecodeGardenSave(std::string_view bytes, std::string* error) {
  return Decode<GardenSave>(bytes, error, [](GraphReader& reader, const Document&) -> std::optional<GardenSave> {
    const Node* root = reader.Root(kSaveClass);
    if (root == nullptr) return std::nullopt;
    return reader.Save(*root);
  });
}

std::optional<GardenSaveItem> DecodeGardenSaveItem(std::string_view bytes, std::string* error) {
  return Decode<GardenSaveItem>(bytes, error,
                                [](GraphReader& reader, const Document&) -> std::optional<GardenSaveItem> {
                                  const Node* root = reader.Root(kItemClass);
                                  if (root == nullptr) return std::nullopt;
                                  return reader.Item(*root);
                                });
}

std::optional<int32_t> DecodeGardenItemCount(std::string_view bytes, std::string* error) {
  return Decode<int32_t>(bytes, error, [](GraphReader& reader, const Document&) -> std::optional<int32_t> {
    const Node* root = reader.Root(kCountClass);
    if (root == nullptr) return std::nullopt;
    // A count is returned as stored, negative ones included.
    return reader.Int(*root, "m_value");
  });
}

}  // namespace orvo::excavator
