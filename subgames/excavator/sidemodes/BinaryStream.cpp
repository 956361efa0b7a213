/*
 * Turns a graph of nodes into a stream of tagged binary records and back again. On the way out,
 * nodes are numbered as they are first met from the root: a referenced node waits in a queue for
 * its own record, while an inline one is written on the spot. On the way in, records become nodes
 * as they arrive, and references are kept aside until the end record, because they may point at
 * objects still to come. Both directions work on one shared numbering of objects and strings, keep
 * to the same inline depth limit and stop at the first error, giving no partial result.
 */
#include "subgames/excavator/sidemodes/BinaryStream.h"

#include <bit>
#include <cstring>
#include <deque>
#include <map>

namespace orvo::excavator::stream {
namespace {

// The byte that opens a record and tells the reader which fields follow. Primitive member values
// and primitive array elements carry no such byte: their type comes from the layout or from the
// array's own record.
enum Record : uint8_t {
  kHeader = 0x00,
  kClassWithId = 0x01,
  kSystemClassWithMembersAndTypes = 0x04,
  kClassWithMembersAndTypes = 0x05,
  kObjectString = 0x06,
  kBinaryArray = 0x07,
  kMemberReference = 0x09,
  kObjectNull = 0x0A,
  kMessageEnd = 0x0B,
  kLibrary = 0x0C,
  kObjectNullMultiple256 = 0x0D,
  kObjectNullMultiple = 0x0E,
  kArraySinglePrimitive = 0x0F,
  kArraySingleObject = 0x10,
  kArraySingleString = 0x11,
};

// A class array's single dimension, and the element type codes of the format that it may name.
constexpr uint8_t kSingleDimension = 0;
constexpr uint8_t kElementSystemClass = uint8_t(MemberKind::SystemClass);
constexpr uint8_t kElementClass = uint8_t(MemberKind::Class);

// What a class record describes, apart from the values: the short record reuses it.
bool SameLayout(const Node& a, const Node& b) {
  if (a.className != b.className || a.library != b.library || a.members.size() != b.members.size()) return false;
  for (size_t i = 0; i < a.members.size(); ++i) {
    const Member& x = a.members[i];
    const Member& y = b.members[i];
    if (x.name != y.name || x.kind != y.kind || x.typeName != y.typeName || x.typeLibrary != y.typeLibrary) return false;
    // The primitive code reaches the stream for these two kinds alone, so a difference in it
    // elsewhere must not force a second full record. Values are not compared either: two objects
    // of one class that differ only in values share a layout.
    const bool typed = x.kind == MemberKind::Primitive || x.kind == MemberKind::PrimitiveArray;
    if (typed && x.primitive != y.primitive) return false;
  }
  return true;
}

// Guards the cast from a raw byte to Primitive. The reader's Raw treats whatever is neither
// Boolean nor Int32 as Single, so another code must be refused before it gets there.
bool KnownPrimitive(uint8_t code) {
  return code == uint8_t(Primitive::Boolean) || code == uint8_t(Primitive::Int32) ||
         code == uint8_t(Primitive::Single);
}

// Asked before std::get, which would throw if the variant held another type. The match is exact:
// an int32_t offered for a Single is refused, not converted.
bool HoldsPrimitive(const Value& value, Primitive type) {
  switch (type) {
    case Primitive::Boolean: return std::holds_alternative<bool>(value);
    case Primitive::Int32: return std::holds_alternative<int32_t>(value);
    case Primitive::Single: return std::holds_alternative<float>(value);
  }
  return false;
}

// Serves one document once: Run moves the output away at its end, and the ids, libraries and
// layouts gathered on the way belong to that one stream. The document is held by reference and
// must outlive the writer.
class Writer {
 public:
  explicit Writer(const Document& document) : doc_(document), ids_(document.nodes.size(), 0) {}

  std::optional<std::string> Run(std::string* error) {
    if (doc_.root >= doc_.nodes.size()) return Fail(error, "the root is not in the document");
    // The header names the root's id before any record exists, so the root is numbered first and
    // gets 1. The same call queues it, which starts the loop below.
    const int32_t rootId = IdOf(doc_.root);
    Byte(kHeader);
    Int(rootId);
    Int(-1);
    // The reader insists on finding 1 and then 0 in these two places; the -1 before them it reads
    // and ignores.
    Int(1);
    Int(0);
    for (const std::string& library : doc_.libraries) Library(library);
    // Writing a node may queue more nodes, so this runs until nothing new is referenced. A node
    // that cannot be reached from the root is left out of the stream. Cycles end by themselves,
    // since a node that already has an id is not queued again.
    while (!queue_.empty() && error_.empty()) {
      const size_t index = queue_.front();
      queue_.pop_front();
      WriteNode(doc_.nodes[index], ids_[index]);
    }
    if (!error_.empty()) return Fail(error, error_);
    Byte(kMessageEnd);
    return std::move(out_);
  }

 private:
  std::optional<std::string> Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  }

  void Byte(uint8_t b) { out_.push_back(char(b)); }
  void Int(int32_t v) {
    const auto u = uint32_t(v);
    // Lowest byte first, whatever the machine's own order: 258 goes out as 02 01 00 00. The
    // unsigned copy keeps the shifts free of sign bits for negative values.
    for (int shift = 0; shift < 32; shift += 8) Byte(uint8_t(u >> shift));
  }
  // The length goes first, seven bits to a byte, lowest bits first, with the top bit set while
  // more follow. For 300 the low seven bits are 0x2C, written as 0xAC, and the remaining 2 ends it
  // as 0x02. The loop tests at its end so that an empty string still writes its single 0 byte.
  void Text(std::string_view text) {
    size_t length = text.size();
    do {
      const auto low = uint8_t(length & 0x7F);
      length >>= 7;
      Byte(length != 0 ? uint8_t(low | 0x80) : low);
    } while (length != 0);
    out_.append(text);
  }

  // An id of 0 marks a node not yet met. The first call assigns the number and queues the node,
  // later calls return the same number, so each node reached this way gets one record however many
  // references lead to it.
  int32_t IdOf(size_t index) {
    if (ids_[index] == 0) {
      ids_[index] = next_++;
      queue_.push_back(index);
    }
    return ids_[index];
  }

  // Writes the library's record on first sight, straight into the output. Call it therefore before
  // the opening byte of the record that needs the id, or the library would land in the middle of
  // that record. Libraries draw their numbers from the same counter as objects.
  int32_t Library(const std::string& name) {
    auto [it, added] = libraries_.try_emplace(name, 0);
    if (added) {
      it->second = next_++;
      Byte(kLibrary);
      Int(it->second);
      Text(name);
    }
    return it->second;
  }

  void Raw(const Value& value, Primitive type) {
    if (!HoldsPrimitive(value, type)) {
      error_ = "a value does not match its primitive type";
      return;
    }
    switch (type) {
      case Primitive::Boolean: Byte(std::get<bool>(value) ? 1 : 0); break;
      case Primitive::Int32: Int(std::get<int32_t>(value)); break;
      // The float's bit pattern travels as an integer, so the reader gets back the identical
      // value, with no rounding.
      case Primitive::Single: Int(int32_t(std::bit_cast<uint32_t>(std::get<float>(value)))); break;
    }
  }

  // A value that stands as a record: a null, a string or a reference, as `kind` allows.
  void Object(const Value& value, bool strings, bool refs) {
    if (std::holds_alternative<Null>(value)) {
      Byte(kObjectNull);
    } else if (const auto* text = std::get_if<std::string>(&value); text != nullptr && strings) {
      Byte(kObjectString);
      // Each string takes a fresh id, even if its text was written before: strings are not shared
      // the way nodes are, and the number only keeps the ids in the stream distinct.
      Int(next_++);
      Text(*text);
    } else if (const auto* ref = std::get_if<Ref>(&value); ref != nullptr && refs) {
      if (ref->index >= doc_.nodes.size()) {
        error_ = "a reference points outside the document";
        return;
      }
      // The root is excepted because Run has already numbered and queued it. Sent to Inline it
      // would count as referenced twice; as a plain reference it can also close a cycle.
      if (doc_.nodes[ref->index].inlined && ref->index != doc_.root) {
        Inline(ref->index);
        return;
      }
      const int32_t id = IdOf(ref->index);
      Byte(kMemberReference);
      Int(id);
    } else {
      error_ = "a value does not fit its member's type";
    }
  }

  // An inline object goes where it is referenced, and only there.
  void Inline(size_t index) {
    // The id is set before the node's values are written, so this also catches an inline object
    // that contains itself, directly or through others, and not just two separate references.
    if (ids_[index] != 0) {
      error_ = "an inline object is referenced twice";
      return;
    }
    if (++depth_ > kMaxInlineDepth) {
      error_ = "inline objects nested too deep";
      return;
    }
    // Numbered here and not through IdOf, which would queue the node and write it a second time.
    ids_[index] = next_++;
    WriteNode(doc_.nodes[index], ids_[index]);
    --depth_;
  }

  void Elements(const std::vector<Value>& elements, bool strings, bool refs) {
    for (size_t i = 0; i < elements.size() && error_.empty();) {
      if (!std::holds_alternative<Null>(elements[i])) {
        Object(elements[i++], strings, refs);
        continue;
      }
      // Neighbouring nulls are folded into one record, in the shortest form that can hold the
      // count. One null is a lone byte, 2 to 255 take a one-byte count, and 256 or more need a
      // full integer. Two nulls followed by a reference become one run record with count 2, then
      // the reference.
      size_t run = 0;
      while (i + run < elements.size() && std::holds_alternative<Null>(elements[i + run])) ++run;
      if (run == 1) {
        Byte(kObjectNull);
      } else if (run < 256) {
        Byte(kObjectNullMultiple256);
        Byte(uint8_t(run));
      } else {
        Byte(kObjectNullMultiple);
        Int(int32_t(run));
      }
      i += run;
    }
  }

  void WriteNode(const Node& node, int32_t id) {
    switch (node.kind) {
      case NodeKind::Class: WriteClass(node, id); return;
      case NodeKind::PrimitiveArray:
        Byte(kArraySinglePrimitive);
        Int(id);
        Int(int32_t(node.elements.size()));
        Byte(uint8_t(node.elementType));
        for (const Value& element : node.elements) Raw(element, node.elementType);
        return;
      case NodeKind::ObjectArray:
      case NodeKind::StringArray:
        Byte(node.kind == NodeKind::ObjectArray ? kArraySingleObject : kArraySingleString);
        Int(id);
        Int(int32_t(node.elements.size()));
        // An object array may hold strings as well as references; a string array takes strings and
        // nulls only.
        Elements(node.elements, true, node.kind == NodeKind::ObjectArray);
        return;
      case NodeKind::ClassArray: {
        // Resolved before the array's first byte, since a library met for the first time writes
        // its own record here.
        const int32_t libraryId = node.library.empty() ? 0 : Library(node.library);
        Byte(kBinaryArray);
        Int(id);
        Byte(kSingleDimension);
        Int(1);
        Int(int32_t(node.elements.size()));
        Byte(node.library.empty() ? kElementSystemClass : kElementClass);
        Text(node.className);
        if (!node.library.empty()) Int(libraryId);
        Elements(node.elements, false, true);
        return;
      }
    }
  }

  void WriteClass(const Node& node, int32_t id) {
    // Libraries go before the record that names them.
    int32_t libraryId = 0;
    if (!node.library.empty()) libraryId = Library(node.library);
    for (const Member& member : node.members) {
      if (member.kind == MemberKind::Class) Library(member.typeLibrary);
    }
    // Objects inside the values may add entries to this same list while it is in use. The map
    // keeps the reference valid, and the loop below returns right after Values, so it does not
    // step on through a vector that may have grown.
    auto& written = layouts_[{node.className, node.library}];
    for (const auto& [metadataId, layout] : written) {
      if (SameLayout(*layout, node)) {
        Byte(kClassWithId);
        Int(id);
        // Names the object whose full record described this layout, not the latest object of the
        // class: the reader knows layouts only by the ids of full records.
        Int(metadataId);
        Values(node);
        return;
      }
    }
    // Entered before the values are written, so an inline object of the same class and layout
    // nested in them can already use the short record. The reader registers the layout at the same
    // point.
    written.emplace_back(id, &node);
    Byte(node.library.empty() ? kSystemClassWithMembersAndTypes : kClassWithMembersAndTypes);
    Int(id);
    Text(node.className);
    Int(int32_t(node.members.size()));
    // Names, then kinds, then extra type details each go out as a block of their own, not member
    // by member. ClassRecord reads them back in this order.
    for (const Member& member : node.members) Text(member.name);
    for (const Member& member : node.members) Byte(uint8_t(member.kind));
    for (const Member& member : node.members) {
      if (member.kind == MemberKind::Primitive || member.kind == MemberKind::PrimitiveArray) {
        Byte(uint8_t(member.primitive));
      } else if (member.kind == MemberKind::SystemClass) {
        Text(member.typeName);
      } else if (member.kind == MemberKind::Class) {
        Text(member.typeName);
        // The lookup finds its entry because the loop at the top has already registered the
        // libraries of these members.
        Int(libraries_.at(member.typeLibrary));
      }
    }
    if (!node.library.empty()) Int(libraryId);
    Values(node);
  }

  void Values(const Node& node) {
    for (const Member& member : node.members) {
      if (!error_.empty()) return;
      if (member.kind == MemberKind::Primitive) {
        Raw(member.value, member.primitive);
      } else {
        // A String member accepts text or null but no reference, an Object member accepts text as
        // well as references, and the remaining non-primitive kinds accept references or null.
        const bool strings = member.kind == MemberKind::String || member.kind == MemberKind::Object;
        Object(member.value, strings, member.kind != MemberKind::String);
      }
    }
  }

  const Document& doc_;
  std::vector<int32_t> ids_;
  std::map<std::string, int32_t> libraries_;
  // Class records written in full (id and node) by class and library.
  std::map<std::pair<std::string, std::string>, std::vector<std::pair<int32_t, const Node*>>> layouts_;
  std::deque<size_t> queue_;
  std::string out_;
  // Non-empty means the stream is already lost. The loops that write nodes, members and mixed
  // elements look at it and stop, and Run then discards the output.
  std::string error_;
  // Starts at 1 because 0 stands for "no id yet" in ids_, and the reader refuses it as an object
  // id.
  int32_t next_ = 1;
  int depth_ = 0;
};

// Reads one stream from front to back. The parsing methods return false on failure, with the
// reason kept in error_, and callers pass that straight up. The document leaves only after the
// whole parse has succeeded.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<Document> Run(std::string* error) {
    const bool ok = Parse();
    if (!ok) {
      // The position is where reading stopped. For faults found after the last record, such as a
      // missing reference target, it is simply the end of the stream.
      if (error != nullptr) *error = error_ + " at byte " + std::to_string(pos_);
      return std::nullopt;
    }
    return std::move(doc_);
  }

 private:
  // Where a reference read before its object will be put once every object is known.
  struct Pending {
    size_t node;
    size_t slot;
    bool element;
    int32_t id;
  };

  // Keeps the first reason, which is the one nearest the cause, and returns false so that a check
  // can fail in a single return statement.
  bool Fault(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  // Does not wrap below zero, because pos_ moves forward only after a check that enough bytes
  // remain.
  size_t Left() const { return bytes_.size() - pos_; }

  bool Byte(uint8_t& b) {
    if (Left() < 1) return Fault("the stream ends early");
    b = uint8_t(bytes_[pos_++]);
    return true;
  }
  bool Int(int32_t& v) {
    if (Left() < 4) return Fault("the stream ends early");
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t(uint8_t(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    v = int32_t(u);
    return true;
  }
  // Reads a length that will decide an allocation, and refuses it before memory is spent.
  // bytesEach is the least room one counted item can take in the stream: with 2 bytes each, a
  // count of 100 needs 200 bytes still unread. Passing 0 switches that test off, for arrays whose
  // null runs pack many elements into few bytes.
  bool Count(size_t& count, size_t limit, size_t bytesEach, const char* what) {
    int32_t raw = 0;
    if (!Int(raw)) return false;
    if (raw < 0) return Fault(std::string("a negative ") + what);
    count = size_t(raw);
    if (count > limit) return Fault(std::string("too large a ") + what);
    if (count * bytesEach > Left()) return Fault(std::string(what) + " past the end of the stream");
    return true;
  }
  bool Budget(size_t elements) {
    if (elements > elementsLeft_) return Fault("too many array elements in all");
    elementsLeft_ -= elements;
    return true;
  }
  bool Text(std::string& text) {
    size_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = 0;
      // Five bytes use the shifts 0, 7, 14, 21 and 28, so a sixth is refused before it is read.
      // The bytes 0xAC 0x02 give 0x2C plus 2 shifted by 7, which is 44 + 256 = 300.
      if (shift > 28) return Fault("a string length of more than five bytes");
      if (!Byte(b)) return false;
      length |= size_t(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > kMaxStringBytes) return Fault("too long a string");
    if (length > Left()) return Fault("a string past the end of the stream");
    text.assign(bytes_.substr(pos_, length));
    pos_ += length;
    return true;
  }
  bool Raw(Primitive type, Value& value) {
    if (type == Primitive::Boolean) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      if (b > 1) return Fault("a boolean other than 0 or 1");
      value = b == 1;
      return true;
    }
    int32_t v = 0;
    if (!Int(v)) return false;
    if (type == Primitive::Int32) {
      value = v;
    } else {
      value = std::bit_cast<float>(uint32_t(v));
    }
    return true;
  }
  bool PrimitiveCode(Primitive& type) {
    uint8_t code = 0;
    if (!Byte(code)) return false;
    if (!KnownPrimitive(code)) return Fault("an unsupported primitive type " + std::to_string(code));
    type = Primitive(code);
    return true;
  }

  // Registers an id and appends a blank node for the caller to fill. Appending may move the
  // existing nodes, so a Node reference taken earlier must not be used after this call; the index
  // stays good. Strings count towards the same limit and share the same ids, so that a reference
  // can mean only one thing.
  bool NewObject(int32_t id, size_t& index) {
    if (id == 0) return Fault("an object id of 0");
    if (objects_.contains(id) || strings_.contains(id)) return Fault("a repeated object id");
    if (doc_.nodes.size() + strings_.size() >= kMaxObjects) return Fault("too many objects");
    index = doc_.nodes.size();
    doc_.nodes.emplace_back();
    objects_.emplace(id, index);
    return true;
  }

  bool LibraryRecord() {
    int32_t id = 0;
    std::string name;
    if (!Int(id) || !Text(name)) return false;
    if (!libraries_.emplace(id, std::move(name)).second) return Fault("a repeated library id");
    return true;
  }
  // The library must have been read before the record that names it, which is why the writer puts
  // libraries first.
  bool KnownLibrary(std::string& name) {
    int32_t id = 0;
    if (!Int(id)) return false;
    const auto it = libraries_.find(id);
    if (it == libraries_.end()) return Fault("an unknown library id");
    name = it->second;
    return true;
  }
  bool StringRecord(std::string& text) {
    int32_t id = 0;
    if (!Int(id) || !Text(text)) return false;
    if (id == 0) return Fault("an object id of 0");
    if (objects_.contains(id) || strings_.contains(id)) return Fault("a repeated object id");
    if (doc_.nodes.size() + strings_.size() >= kMaxObjects) return Fault("too many objects");
    // The text is kept under its id as well as handed to the caller, since a later or earlier
    // reference may name this string.
    strings_.emplace(id, text);
    return true;
  }

  // One value standing as a record (a member that is not a primitive, or an array element): a null run
  // (its length in `nulls`), a reference (its id in `refId`, resolved once every object is read), a
  // string when `strings`, an object record inline when `records`. Libraries before it are read on the way.
  bool ObjectValue(Value& value, int32_t& refId, size_t& nulls, bool strings, bool records, int depth) {
    refId = 0;
    nulls = 0;
    uint8_t type = 0;
    if (!Byte(type)) return false;
    // Inline objects can be preceded by libraries they are the first to need. These are taken in
    // here and do not count as a value.
    while (type == kLibrary) {
      if (!LibraryRecord() || !Byte(type)) return false;
    }
    switch (type) {
      case kObjectNull: nulls = 1; value = Null{}; return true;
      case kObjectNullMultiple256: {
        uint8_t run = 0;
        if (!Byte(run)) return false;
        nulls = run;
        value = Null{};
        return run > 0 || Fault("an empty null run");
      }
      case kObjectNullMultiple: {
        int32_t run = 0;
        if (!Int(run)) return false;
        if (run <= 0) return Fault("an empty null run");
        nulls = size_t(run);
        value = Null{};
        return true;
      }
      case kMemberReference: {
        if (!Int(refId)) return false;
        if (refId == 0) return Fault("a reference to id 0");
        // The null is a placeholder. The caller sees the non-zero refId and notes the slot, which
        // Parse fills in at the end.
        value = Null{};
        return true;
      }
      case kObjectString: {
        if (!strings) return Fault("a string where an object belongs");
        std::string text;
        if (!StringRecord(text)) return false;
        value = std::move(text);
        return true;
      }
      default: {
        if (!records) return Fault("an unexpected record " + std::to_string(type));
        size_t index = 0;
        if (!ObjectRecord(type, index, depth + 1)) return false;
        // Remembers that the object stood inside its owner, so that writing the document again
        // puts it back in place and not behind a reference.
        doc_.nodes[index].inlined = true;
        value = Ref{index};
        return true;
      }
    }
  }

  bool ClassRecord(bool system, size_t& index, int depth) {
    int32_t id = 0;
    std::string className;
    size_t count = 0;
    // Two bytes is the least a member can take: one for the length of an empty name and one for
    // its kind.
    if (!Int(id) || !Text(className) || !Count(count, kMaxMembers, 2, "member count")) return false;
    if (!NewObject(id, index)) return false;
    std::vector<Member> members(count);
    for (Member& member : members) {
      if (!Text(member.name)) return false;
    }
    for (Member& member : members) {
      uint8_t kind = 0;
      if (!Byte(kind)) return false;
      if (kind > uint8_t(MemberKind::PrimitiveArray)) return Fault("an unsupported member type " + std::to_string(kind));
      member.kind = MemberKind(kind);
    }
    for (Member& member : members) {
      if (member.kind == MemberKind::Primitive || member.kind == MemberKind::PrimitiveArray) {
        if (!PrimitiveCode(member.primitive)) return false;
      } else if (member.kind == MemberKind::SystemClass) {
        if (!Text(member.typeName)) return false;
      } else if (member.kind == MemberKind::Class) {
        if (!Text(member.typeName) || !KnownLibrary(member.typeLibrary)) return false;
      }
    }
    std::string library;
    if (!system && !KnownLibrary(library)) return false;
    // An empty library name is how a node marks a system class, so accepting one here would make
    // the object turn into a system class when written again.
    if (!system && library.empty()) return Fault("a class of an unnamed library");
    {
      // The reference lives only in this block. MemberValues may add nodes and move the storage it
      // points into.
      Node& node = doc_.nodes[index];
      node.kind = NodeKind::Class;
      node.className = std::move(className);
      node.library = std::move(library);
      node.members = std::move(members);
    }
    // Done before the values are read, because an object nested in them may already refer to this
    // layout by id.
    layouts_.emplace(id, index);
    return MemberValues(index, depth);
  }

  // An object of a class already described: its layout by that record's id, then its values.
  bool ClassWithIdRecord(size_t& index, int depth) {
    int32_t id = 0, metadataId = 0;
    if (!Int(id) || !Int(metadataId)) return false;
    const auto layout = layouts_.find(metadataId);
    if (layout == layouts_.end()) return Fault("a class record naming an unknown layout");
    const size_t from = layout->second;
    // The new node is added before either reference below is taken, since adding it could move the
    // described node too.
    if (!NewObject(id, index)) return false;
    Node& node = doc_.nodes[index];
    const Node& described = doc_.nodes[from];
    node.kind = NodeKind::Class;
    node.className = described.className;
    node.library = described.library;
    node.members = described.members;
    // The members were copied whole, along with whatever values the described object has received
    // so far. Only the layout is meant to carry over.
    for (Member& member : node.members) member.value = Null{};
    return MemberValues(index, depth);
  }

  bool MemberValues(size_t index, int depth) {
    const size_t count = doc_.nodes[index].members.size();
    for (size_t m = 0; m < count; ++m) {
      const Member member = doc_.nodes[index].members[m];  // values below may add nodes
      Value value;
      if (member.kind == MemberKind::Primitive) {
        if (!Raw(member.primitive, value)) return false;
      } else {
        int32_t refId = 0;
        size_t nulls = 0;
        const bool strings = member.kind == MemberKind::String || member.kind == MemberKind::Object;
        if (!ObjectValue(value, refId, nulls, strings, member.kind != MemberKind::String, depth)) return false;
        // A member has room for one value. A run record of length 1 is still accepted as a plain
        // null.
        if (nulls > 1) return Fault("a null run in a member");
        if (refId != 0) pending_.push_back({index, m, false, refId});
      }
      doc_.nodes[index].members[m].value = std::move(value);
    }
    return true;
  }

  // The general array record, read for one shape only: a single dimension of a class.
  bool BinaryArrayRecord(size_t& index, int depth) {
    int32_t id = 0, rank = 0;
    uint8_t shape = 0, element = 0;
    size_t length = 0;
    if (!Int(id) || !Byte(shape) || !Int(rank)) return false;
    if (shape != kSingleDimension || rank != 1) return Fault("an array of an unsupported shape");
    if (!Count(length, kMaxArrayLength, 0, "array length") || !Byte(element)) return false;
    std::string className, library;
    if (element == kElementClass) {
      if (!Text(className) || !KnownLibrary(library)) return false;
    } else if (element == kElementSystemClass) {
      if (!Text(className)) return false;
    } else {
      return Fault("an array of an unsupported element type " + std::to_string(element));
    }
    // The budget is charged before the elements are allocated, as the length has not been checked
    // against the bytes left.
    if (!Budget(length) || !NewObject(id, index)) return false;
    Node& node = doc_.nodes[index];
    node.kind = NodeKind::ClassArray;
    node.className = std::move(className);
    node.library = std::move(library);
    node.elements.resize(length);
    return ArrayElements(index, length, false, true, depth);
  }

  bool ArrayRecord(uint8_t type, size_t& index, int depth) {
    int32_t id = 0;
    size_t length = 0;
    if (!Int(id)) return false;
    if (type == kArraySinglePrimitive) {
      int32_t raw = 0;
      if (!Int(raw)) return false;
      Primitive element = Primitive::Int32;
      if (!PrimitiveCode(element)) return false;
      if (raw < 0) return Fault("a negative array length");
      length = size_t(raw);
      // The length comes before the element type, so the room it needs can be checked only now: 10
      // integers need 40 unread bytes, 10 booleans need 10.
      const size_t each = element == Primitive::Boolean ? 1 : 4;
      if (length > kMaxArrayLength) return Fault("too large an array length");
      if (length * each > Left()) return Fault("array length past the end of the stream");
      if (!Budget(length)) return false;
      if (!NewObject(id, index)) return false;
      std::vector<Value> values(length);
      for (Value& value : values) {
        if (!Raw(element, value)) return false;
      }
      Node& node = doc_.nodes[index];
      node.kind = NodeKind::PrimitiveArray;
      node.elementType = element;
      node.elements = std::move(values);
      return true;
    }
    // Null runs hold many elements in a few bytes: all arrays together stay within a budget instead.
    if (!Count(length, kMaxArrayLength, 0, "array length") || !Budget(length)) return false;
    if (!NewObject(id, index)) return false;
    const bool objects = type == kArraySingleObject;
    doc_.nodes[index].kind = objects ? NodeKind::ObjectArray : NodeKind::StringArray;
    doc_.nodes[index].elements.resize(length);
    return ArrayElements(index, length, true, objects, depth);
  }

  bool ArrayElements(size_t index, size_t length, bool strings, bool records, int depth) {
    for (size_t i = 0; i < length;) {
      Value value;
      int32_t refId = 0;
      size_t nulls = 0;
      if (!ObjectValue(value, refId, nulls, strings, records, depth)) return false;
      // A run must end within the array. With length 5 and i at 3, a run of 2 fits and a run of 3
      // is refused.
      if (nulls > length - i) return Fault("a null run past the end of an array");
      if (refId != 0) pending_.push_back({index, i, true, refId});
      // Slots covered by nulls stay as the resize left them. A reference comes with nulls at 0, so
      // it stores its placeholder here and moves on by one slot.
      if (nulls == 0) doc_.nodes[index].elements[i] = std::move(value);
      i += nulls == 0 ? 1 : nulls;
    }
    return true;
  }

  // Both top-level records and inline ones pass through here. The top level starts at depth 0 and
  // each nesting adds 1, which bounds the recursion however the stream is built.
  bool ObjectRecord(uint8_t type, size_t& index, int depth) {
    if (depth > kMaxInlineDepth) return Fault("objects nested too deep");
    switch (type) {
      case kClassWithId: return ClassWithIdRecord(index, depth);
      case kClassWithMembersAndTypes: return ClassRecord(false, index, depth);
      case kSystemClassWithMembersAndTypes: return ClassRecord(true, index, depth);
      case kArraySinglePrimitive:
      case kArraySingleObject:
      case kArraySingleString: return ArrayRecord(type, index, depth);
      case kBinaryArray: return BinaryArrayRecord(index, depth);
      default: return Fault("an unsupported record " + std::to_string(type));
    }
  }

  bool Parse() {
    uint8_t type = 0;
    int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
    if (!Byte(type)) return false;
    if (type != kHeader) return Fault("no stream header");
    if (!Int(rootId) || !Int(headerId) || !Int(major) || !Int(minor)) return false;
    if (major != 1 || minor != 0) return Fault("an unknown format version");
    for (;;) {
      if (!Byte(type)) return false;
      if (type == kMessageEnd) break;
      if (type == kLibrary) {
        if (!LibraryRecord()) return false;
      } else if (type == kObjectString) {
        std::string text;
        // The local text is dropped: a string at the top level matters only through its id, under
        // which StringRecord has stored it.
        if (!StringRecord(text)) return false;
      } else {
        size_t index = 0;
        if (!ObjectRecord(type, index, 0)) return false;
      }
    }
    if (Left() != 0) return Fault("bytes after the end record");
    // Slots are noted as a node index and a position, not as pointers, because nodes were still
    // being added when they were noted. The order of records therefore does not matter, and cycles
    // resolve like other references.
    for (const Pending& ref : pending_) {
      Value value;
      if (const auto node = objects_.find(ref.id); node != objects_.end()) {
        value = Ref{node->second};
      } else if (const auto text = strings_.find(ref.id); text != strings_.end()) {
        // A referenced string is copied into the slot, so two members that shared one string in
        // the stream each own their text afterwards.
        value = text->second;
      } else {
        return Fault("a reference to a missing object");
      }
      Node& node = doc_.nodes[ref.node];
      (ref.element ? node.elements[ref.slot] : node.members[ref.slot].value) = std::move(value);
    }
    // Looked up among objects only, so a stream whose root id belongs to a string is refused.
    const auto root = objects_.find(rootId);
    if (root == objects_.end()) return Fault("no root object");
    doc_.root = root->second;
    return true;
  }

  // A view of the caller's bytes, which must stay alive while reading. The finished document holds
  // copies and does not depend on them.
  std::string_view bytes_;
  size_t pos_ = 0;
  std::string error_;
  Document doc_;
  std::map<int32_t, size_t> objects_;
  std::map<int32_t, std::string> strings_;
  std::map<int32_t, std::string> libraries_;
  std::map<int32_t, size_t> layouts_;  // class records read in full: object id to node
  std::vector<Pending> pending_;
  size_t elementsLeft_ = kMaxElements;
};

}  // namespace

// Leaves the kind at Member's default and does not check the value against the type; a mismatch
// comes to light when the document is written.
Member Field(std::string name, Primitive type, Value value) {
  Member member;
  member.name = std::move(name);
  member.primitive = type;
  member.value = std::move(value);
  return member;
}

Member Field(std::string name, MemberKind kind, Value value, std::string typeName, std::string typeLibrary,
             Primitive element) {
  Member member;
  member.name = std::move(name);
  member.kind = kind;
  member.primitive = element;
  member.typeName = std::move(typeName);
  member.typeLibrary = std::move(typeLibrary);
  member.value = std::move(value);
  return member;
}

// Returns the first member of that name, or null if there is none. The pointer leads into this
// node's own list and lasts only until that list changes or goes away.
const Member* Node::Find(std::string_view name) const {
  for (const Member& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

// On failure the result is empty and the reason goes to error, which may be null. On success error
// is left untouched, so judge by the result and not by the text.
std::optional<std::string> Write(const Document& document, std::string* error) { return Writer(document).Run(error); }

std::optional<Document> Read(std::string_view bytes, std::string* error) { return Reader(bytes).Run(error); }

}  // namespace orvo::excavator::stream
