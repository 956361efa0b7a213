#pragma once
// The binary object-stream format the excavator's side modes save in (the racer's totals, the garden's
// lists): a header, libraries, class records with member names and types, strings, single-dimension
// arrays, null runs, references and an end record. Objects live in a Document as a flat table and refer
// to one another by index, so that a stream with cycles reads without owning loops.
//
// The writer emits the root, then every referenced object in order of first reference, and numbers
// objects, libraries and strings in the order it writes them. An object marked inline (a value of a value
// type) is written where it is referenced, once; a class written again with the same members takes the
// short record that names the first one's layout. The reader takes any well-formed stream of
// this subset, bounds every length and count by the bytes left and by fixed limits, and refuses the
// stream (with a reason) on the first fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvo::excavator::stream {

enum class Primitive : uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// How a class member is typed in the stream.
enum class MemberKind : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

struct Null {
  bool operator==(const Null&) const = default;
};
// Another object of the document, by its index in Document::nodes.
struct Ref {
  size_t index = 0;
  bool operator==(const Ref&) const = default;
};
using Value = std::variant<Null, bool, int32_t, float, std::string, Ref>;

struct Member {
  std::string name;
  MemberKind kind = MemberKind::Primitive;
  Primitive primitive = Primitive::Int32;  // Primitive and PrimitiveArray members
  std::string typeName;                    // SystemClass and Class members
  std::string typeLibrary;                 // Class members
  Value value;
};

// A primitive member.
Member Field(std::string name, Primitive type, Value value);
// A member of any other kind; `typeName` and `typeLibrary` for class members, `element` for arrays of
// primitives.
Member Field(std::string name, MemberKind kind, Value value, std::string typeName = {}, std::string typeLibrary = {},
             Primitive element = Primitive::Int32);

// ClassArray: a single-dimension array of one class (`className`, in `library`, a system class when that
// is empty), its elements objects or nulls.
enum class NodeKind : uint8_t { Class, PrimitiveArray, ObjectArray, StringArray, ClassArray };

struct Node {
  NodeKind kind = NodeKind::Class;
  std::string className;
  std::string library;  // empty for a system class
  std::vector<Member> members;
  Primitive elementType = Primitive::Int32;  // PrimitiveArray
  std::vector<Value> elements;               // arrays
  bool inlined = false;                      // written at its one reference instead of by reference

  const Member* Find(std::string_view name) const;
};

struct Document {
  std::vector<Node> nodes;
  size_t root = 0;
  // Libraries written right after the header, before any record names them (a reader needs none of them).
  std::vector<std::string> libraries;
};

// Limits the reader holds every stream to.
inline constexpr size_t kMaxStringBytes = 1 << 16;
inline constexpr size_t kMaxMembers = 1024;
inline constexpr size_t kMaxArrayLength = 1 << 16;
inline constexpr size_t kMaxObjects = 1 << 16;
inline constexpr size_t kMaxElements = 1 << 18;  // all arrays of a stream together
inline constexpr int kMaxInlineDepth = 32;

// The stream of the document, or none (and the reason) when a value does not fit its member's type or a
// reference points outside the document.
std::optional<std::string> Write(const Document& document, std::string* error = nullptr);

// The document of the stream, or none (and the reason) when it is malformed, truncated or over a limit.
std::optional<Document> Read(std::string_view bytes, std::string* error = nullptr);

}  // namespace orvo::excavator::stream
