/*
 * Turns C++ members into catalogue entries that can be read from JSON, cloned and invoked by name.
 * A registration block runs during static initialisation and hands member pointers to a builder,
 * which wraps them in type-erased functions stored in the type's catalogue entry. Those functions
 * pick a FieldTraits specialisation at compile time: Read converts JSON and reports through the
 * load context, Copy duplicates a value and sends object references through the clone context.
 * Containers and described structs recurse into the traits of their elements, so supporting a new
 * value type means adding one specialisation.
 */
#pragma once
// Registration of types with the catalogue, one short block per type next to the type:
//
//   ENGINE_REGISTER_TYPE(Bus::Task1Page, "Bus.Task1Page") {
//     t.Base<UILogicBase>();
//     t.Field("speed", &Task1Page::speed);
//     t.Method("OnNext", &Task1Page::OnNext);
//   }
//
// Field values come from JSON through FieldTraits<T>: numbers, bools, strings, enums (as numbers),
// vectors, colours ("#RRGGBB" or [r,g,b,a]), rects, lists, maps, object and component references
// ({"ref": "a/b", "component": "Type"}), assets (an address string), listener events, and plain structs
// that describe themselves with `static void Describe(engine::StructSchema<T>&)`.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/ListenerEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeCatalogue.h"
#include "engine/math/Math.h"

namespace engine {

using Json = nlohmann::json;

// What a field reader needs from the loader.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Object by path from the root of the template being loaded ("" is the root); null when missing.
  virtual SceneObject* ResolvePath(const std::string& path) = 0;
  // May give null: the asset field reader then warns and leaves the field empty instead of
  // stopping the load.
  virtual std::shared_ptr<Asset> LoadAsset(const std::string& address) = 0;
  // Stops the load with a message that names the file, the object path and the field.
  [[noreturn]] virtual void Fail(const std::string& message) = 0;
  virtual void Warn(const std::string& message) = 0;
  // Pushes and pops are paired by hand around each nested read. A Fail in between skips the pop,
  // so the path still points at the failing value when the message is built.
  void PushField(std::string name) { fieldPath_.push_back(std::move(name)); }
  void PopField() { fieldPath_.pop_back(); }
  std::string FieldPath() const {
    std::string out;
    for (auto& f : fieldPath_) {
      // Index parts attach without a dot: "items", "[2]", "speed" gives "items[2].speed".
      if (!out.empty() && f[0] != '[') out += '.';
      out += f;
    }
    return out;
  }

 private:
  std::vector<std::string> fieldPath_;
};

// What a field copier needs when cloning: references into the cloned tree map to their copies.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  // The reference copier stores whatever this returns, so an object outside the cloned tree has to
  // come back as itself for the reference to survive.
  virtual Object* Remap(Object* original) = 0;
};

// Declared early because the concept below names it before its definition.
template <class T>
class StructSchema;

template <class T>
concept DescribedStruct = requires(StructSchema<T>& s) { T::Describe(s); };

// Fallback for types no specialisation matches; the static_asserts in the builders turn it into a
// compile error. Enable exists only so that specialisations can use enable_if.
template <class T, class Enable = void>
struct FieldTraits {
  static constexpr bool supported = false;
};

template <class T>
constexpr bool kFieldSupported = FieldTraits<T>::supported;

namespace detail {
// Whether `d` converts to the arithmetic type T without leaving its range (fractions truncate).
template <class T>
bool DoubleFits(double d) {
  // Infinity and NaN are refused as well as values too large for T.
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<T>::max());
  } else {
    // The limit is a power of two, which a double holds exactly, while the maximum of a 64-bit
    // type would round up and let one value too many through. For uint8_t it is 256: 255.9 fits
    // and truncates to 255, 256 does not, and -0.5 truncates to 0. NaN fails each comparison.
    const double upper = std::ldexp(1.0, std::numeric_limits<T>::digits);
    if constexpr (std::is_signed_v<T>) return d >= -upper && d < upper;
    else return d > -1.0 && d < upper;
  }
}

// A JSON number as T, refused (through the context) when it does not fit.
template <class T>
T ReadNumber(const Json& j, LoadContext& ctx) {
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  // Booleans are accepted as 1 and 0 for number fields.
  if (j.is_boolean()) return static_cast<T>(j.get<bool>() ? 1 : 0);
  if (!j.is_number()) ctx.Fail("expected a number");
  if constexpr (std::is_integral_v<T>) {
    // Integers are compared as integers, since a double cannot hold all of them above 2^53.
    // Unsigned has to be tested first because is_number_integer is also true for unsigned values;
    // reading a huge one as int64 would wrap.
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (std::cmp_greater(u, std::numeric_limits<T>::max())) ctx.Fail("number " + j.dump() + " is out of range");
      return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (std::cmp_less(v, std::numeric_limits<T>::min()) || std::cmp_greater(v, std::numeric_limits<T>::max()))
        ctx.Fail("number " + j.dump() + " is out of range");
      return static_cast<T>(v);
    }
  }
  // Reached by floating-point targets, and by integer targets given a JSON fraction: 2.7 becomes
  // 2.
  const double d = j.get<double>();
  if (!DoubleFits<T>(d)) ctx.Fail("number " + j.dump() + " is out of range");
  return static_cast<T>(d);
}

// A string member of a JSON object (for reference and listener keys).
inline std::string ReadStringKey(const Json& j, const char* key, LoadContext& ctx) {
  // Uses find because operator[] on a const JSON object must not be given a missing key.
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) ctx.Fail(std::string("'") + key + "' must be a string");
  return it->get<std::string>();
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static constexpr bool supported = true;
  static void Read(T& out, const Json& j, LoadContext& ctx) { out = detail::ReadNumber<T>(j, ctx); }
  static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> {
  static constexpr bool supported = true;
  static void Read(bool& out, const Json& j, LoadContext& ctx) {
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number()) out = detail::ReadNumber<double>(j, ctx) != 0;
    else ctx.Fail("expected true or false");
  }
  static void Copy(bool& dst, const bool& src, CloneContext&) { dst = src; }
};

namespace detail {
// Whether V names an enumerator: the compiler prints a value without a name as a cast, "(E)5".
template <auto V>
constexpr bool NamesEnumerator() {
  // Relies on the GCC and Clang function text, where the template argument follows "V = ". A named
  // value starts there with a letter, as in "E::Red"; a cast, a minus sign or a digit means no
  // name. If the marker is not found the answer is false, so enum values would be refused instead
  // of let through.
  constexpr std::string_view f = __PRETTY_FUNCTION__;
  constexpr auto at = f.rfind("V = ");
  return at != std::string_view::npos && at + 4 < f.size() && f[at + 4] != '(' && f[at + 4] != '-' &&
         (f[at + 4] < '0' || f[at + 4] > '9');
}

// The values an enum field may take from content: those of its enumerators within [-128, 256) (every enum
// read from content today lies far inside), so that a number with no enumerator is refused at load.
inline constexpr int kEnumScanFirst = -128;
// -128 + 384 = 256, the exclusive upper end. An enumerator outside this window is refused at load
// even though it has a name, so widen both constants together for such an enum.
inline constexpr int kEnumScanCount = 384;

template <class E, int... I>
bool IsEnumerator(std::int64_t v, std::integer_sequence<int, I...>) {
  using U = std::underlying_type_t<E>;
  // One flag per candidate, computed at compile time, so a lookup is a bounds check and an index:
  // 5 looks at slot 5 + 128 = 133. The in_range test marks values the underlying type cannot hold,
  // such as negatives for an unsigned enum, as unnamed.
  static constexpr std::array<bool, sizeof...(I)> named{
      (std::in_range<U>(kEnumScanFirst + I) && NamesEnumerator<static_cast<E>(kEnumScanFirst + I)>())...};
  return v >= kEnumScanFirst && v < kEnumScanFirst + kEnumScanCount && named[static_cast<size_t>(v - kEnumScanFirst)];
}
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static constexpr bool supported = true;
  static void Read(T& out, const Json& j, LoadContext& ctx) {
    // Fractional JSON numbers are refused even when whole: 2 is accepted, 2.0 is not.
    if (!j.is_number_integer()) ctx.Fail("expected an enum number");
    const auto v = detail::ReadNumber<std::underlying_type_t<T>>(j, ctx);
    if (!detail::IsEnumerator<T>(static_cast<std::int64_t>(v), std::make_integer_sequence<int, detail::kEnumScanCount>()))
      ctx.Fail("number " + j.dump() + " is out of range: no value of the enum has it");
    out = static_cast<T>(v);
  }
  static void Copy(T& dst, const T& src, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool supported = true;
  static void Read(std::string& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else if (j.is_null()) out.clear();
    else ctx.Fail("expected a string");
  }
  static void Copy(std::string& dst, const std::string& src, CloneContext&) { dst = src; }
};

namespace detail {
template <int N>
void ReadFloats(float* out, const Json& j, LoadContext& ctx, const char* names) {
  if (j.is_array()) {
    // Four-part values may leave out the last number, which then keeps what the caller had in it:
    // [1, 0, 0] for a colour leaves alpha at its preset 1. Other sizes must match exactly.
    if (j.size() < static_cast<size_t>(N) - (N == 4 ? 1 : 0) || j.size() > static_cast<size_t>(N))
      ctx.Fail("expected " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) ctx.Fail("expected numbers");
      out[i] = ReadNumber<float>(j[i], ctx);
    }
  } else if (j.is_object()) {
    // Components missing from an object stay untouched: {"y": 5} read over (1, 2) gives (1, 5).
    // Keys other than the component names are ignored here.
    for (int i = 0; i < N; ++i) {
      const std::string key(1, names[i]);
      if (j.contains(key)) out[i] = ReadNumber<float>(j[key], ctx);
    }
  } else {
    ctx.Fail("expected an array of numbers");
  }
}
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
  static constexpr bool supported = true;
  // Writing through &out.x needs the components to lie next to each other as plain floats, here
  // and in Vec3 and Vec4.
  static void Read(Vec2& out, const Json& j, LoadContext& ctx) { detail::ReadFloats<2>(&out.x, j, ctx, "xy"); }
  static void Copy(Vec2& dst, const Vec2& src, CloneContext&) { dst = src; }
};
template <>
struct FieldTraits<Vec3> {
  static constexpr bool supported = true;
  static void Read(Vec3& out, const Json& j, LoadContext& ctx) {
    // Two numbers are enough for a 3D vector: [3, 4] reads as (3, 4, 0).
    if (j.is_array() && j.size() == 2) {
      out = Vec3(detail::ReadNumber<float>(j[0], ctx), detail::ReadNumber<float>(j[1], ctx), 0);
      return;
    }
    detail::ReadFloats<3>(&out.x, j, ctx, "xyz");
  }
  static void Copy(Vec3& dst, const Vec3& src, CloneContext&) { dst = src; }
};
template <>
struct FieldTraits<Vec4> {
  static constexpr bool supported = true;
  static void Read(Vec4& out, const Json& j, LoadContext& ctx) { detail::ReadFloats<4>(&out.x, j, ctx, "xyzw"); }
  static void Copy(Vec4& dst, const Vec4& src, CloneContext&) { dst = src; }
};
template <>
struct FieldTraits<Color> {
  static constexpr bool supported = true;
  static void Read(Color& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
      auto c = Color::FromHex(j.get<std::string>());
      if (!c) ctx.Fail("expected a colour \"#RRGGBB\"");
      out = *c;
      return;
    }
    // Starts from opaque white, not from the field's current colour, so {"r": 0} gives (0, 1, 1,
    // 1).
    float v[4] = {1, 1, 1, 1};
    if (j.is_object()) {
      for (auto [k, i] : {std::pair{"r", 0}, std::pair{"g", 1}, std::pair{"b", 2}, std::pair{"a", 3}})
        if (j.contains(k)) v[i] = detail::ReadNumber<float>(j[k], ctx);
    } else {
      detail::ReadFloats<4>(v, j, ctx, "rgba");
    }
    out = Color(v[0], v[1], v[2], v[3]);
  }
  static void Copy(Color& dst, const Color& src, CloneContext&) { dst = src; }
};
template <>
struct FieldTraits<Rect> {
  static constexpr bool supported = true;
  static void Read(Rect& out, const Json& j, LoadContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    // The size is checked here because the four-float reader alone would also accept three
    // numbers.
    if (!j.is_array() || j.size() != 4) ctx.Fail("expected [x, y, width, height]");
    detail::ReadFloats<4>(v, j, ctx, "xywh");
    out = Rect(v[0], v[1], v[2], v[3]);
  }
  static void Copy(Rect& dst, const Rect& src, CloneContext&) { dst = src; }
};
template <>
struct FieldTraits<Quat> {
  static constexpr bool supported = true;
  // Euler degrees [x, y, z] or a quaternion {"x","y","z","w"}.
  static void Read(Quat& out, const Json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
      out = QuatFromEuler(Vec3(detail::ReadNumber<float>(j[0], ctx), detail::ReadNumber<float>(j[1], ctx),
                               detail::ReadNumber<float>(j[2], ctx)));
    } else if (j.is_object()) {
      auto part = [&](const char* key, float fallback) {
        return j.contains(key) ? detail::ReadNumber<float>(j[key], ctx) : fallback;
      };
      // Missing parts come from the identity rotation, and the constructor takes w first. The
      // result is not normalised here.
      out = Quat(part("w", 1.0f), part("x", 0.0f), part("y", 0.0f), part("z", 0.0f));
    } else {
      ctx.Fail("expected Euler angles [x, y, z]");
    }
  }
  static void Copy(Quat& dst, const Quat& src, CloneContext&) { dst = src; }
};

template <class E>
struct FieldTraits<std::vector<E>, std::enable_if_t<kFieldSupported<E>>> {
  static constexpr bool supported = true;
  static void Read(std::vector<E>& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      out.clear();
      return;
    }
    if (!j.is_array()) ctx.Fail("expected a list");
    // The list replaces the old content instead of merging with it; elements start
    // default-constructed, so a field left out of a struct element gets that struct's default.
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushField("[" + std::to_string(i) + "]");
      FieldTraits<E>::Read(out[i], j[i], ctx);
      ctx.PopField();
    }
  }
  static void Copy(std::vector<E>& dst, const std::vector<E>& src, CloneContext& c) {
    dst.clear();
    dst.resize(src.size());
    // Copied element by element instead of by assignment, so references inside the elements are
    // remapped too.
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(dst[i], src[i], c);
  }
};

template <class E>
struct FieldTraits<std::map<std::string, E>, std::enable_if_t<kFieldSupported<E>>> {
  static constexpr bool supported = true;
  static void Read(std::map<std::string, E>& out, const Json& j, LoadContext& ctx) {
    // Unlike a list, a map does not accept null; an empty map is written {}.
    if (!j.is_object()) ctx.Fail("expected an object");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
      ctx.PushField(it.key());
      FieldTraits<E>::Read(out[it.key()], it.value(), ctx);
      ctx.PopField();
    }
  }
  static void Copy(std::map<std::string, E>& dst, const std::map<std::string, E>& src, CloneContext& c) {
    dst.clear();
    for (auto& [k, v] : src) FieldTraits<E>::Copy(dst[k], v, c);
  }
};

// References to scene objects and components.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static constexpr bool supported = true;
  static void Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
    // Cleared first, so null ends as an empty reference and not as the old target.
    out.reset();
    if (j.is_null()) return;
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
      ctx.Fail("expected a reference {\"ref\": \"path\"}");
    const std::string path = j["ref"].get<std::string>();
    // Looks up an object that has to exist already, along with the component asked for, so
    // references can be read only after the whole tree has been created.
    SceneObject* obj = ctx.ResolvePath(path);
    if (!obj) ctx.Fail("no object at path '" + path + "'");
    if constexpr (std::is_same_v<T, SceneObject> || std::is_same_v<T, Object>) {
      // The component name is checked for both types, but only an Object field stores the
      // component; a SceneObject field still points at the object that owns it.
      if (j.contains("component")) {
        const std::string type = detail::ReadStringKey(j, "component", ctx);
        Component* c = obj->GetComponentByName(type);
        if (!c) ctx.Fail("no component '" + type + "' on '" + path + "'");
        if constexpr (std::is_same_v<T, Object>) out = Ref<T>(c);
        else out = Ref<T>(obj);
      } else {
        out = Ref<T>(obj);
      }
    } else {
      T* found = nullptr;
      // Naming the component matters when an object carries several that fit the field; without
      // the name, GetComponent picks by type. A named component must also cast to T, otherwise the
      // load fails.
      if (j.contains("component")) {
        const std::string type = detail::ReadStringKey(j, "component", ctx);
        Component* c = obj->GetComponentByName(type);
        if (!c) ctx.Fail("no component '" + type + "' on '" + path + "'");
        found = dynamic_cast<T*>(c);
        if (!found) ctx.Fail("component '" + type + "' on '" + path + "' has the wrong type");
      } else {
        found = obj->GetComponent<T>();
        if (!found) ctx.Fail("no component of the field's type on '" + path + "'");
      }
      out = Ref<T>(found);
    }
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, CloneContext& c) {
    // A source that is empty or whose target is gone copies as empty, and so does a remapped
    // object that is not a T.
    T* s = src.get();
    dst = Ref<T>(s ? static_cast<T*>(dynamic_cast<T*>(c.Remap(s))) : nullptr);
  }
};

// Assets by address.
template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static constexpr bool supported = true;
  static void Read(std::shared_ptr<T>& out, const Json& j, LoadContext& ctx) {
    out.reset();
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected an asset address");
    const std::string address = j.get<std::string>();
    // An empty address means "no asset" and passes silently; an unknown address or a wrong asset
    // type warns and leaves the field null. Code using the field therefore has to allow null even
    // after a successful load.
    if (address.empty()) return;
    auto a = ctx.LoadAsset(address);
    if (!a) {
      ctx.Warn("asset not found: " + address);
      return;
    }
    out = std::dynamic_pointer_cast<T>(a);
    if (!out) ctx.Warn("asset '" + address + "' has the wrong type");
  }
  // Only the pointer is copied, so a clone shares the asset with its original.
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, CloneContext&) { dst = src; }
};

namespace detail {
MethodArg ReadMethodArg(const Json& j, LoadContext& ctx);
PersistentListener ReadListener(const Json& j, LoadContext& ctx);
}  // namespace detail

template <class... Args>
struct FieldTraits<ListenerEvent<Args...>> {
  static constexpr bool supported = true;
  static void Read(ListenerEvent<Args...>& out, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list of listeners");
    // Drops the existing persistent listeners so that content replaces them; otherwise reading
    // twice would make each one fire twice.
    out.persistentListeners().clear();
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.PushField("[" + std::to_string(i) + "]");
      out.AddPersistentListener(detail::ReadListener(j[i], ctx));
      ctx.PopField();
    }
  }
  static void Copy(ListenerEvent<Args...>& dst, const ListenerEvent<Args...>& src, CloneContext& c) {
    dst.persistentListeners().clear();
    // Taken by value so that retargeting changes the copy and not the source's listener. A
    // listener without a live target is added unchanged.
    for (auto l : src.persistentListeners()) {
      if (Object* t = l.target.get()) l.target = Ref<Object>(c.Remap(t));
      dst.AddPersistentListener(std::move(l));
    }
  }
};

// Plain structs filled field by field.
template <class T>
class StructSchema {
 public:
  // Type-erased read and copy for one member, which lets members of different types share one
  // list.
  struct Entry {
    std::string name;
    std::function<void(T&, const Json&, LoadContext&)> read;
    std::function<void(T&, const T&, CloneContext&)> copy;
  };
  // Returns the schema so that calls in Describe can be chained.
  template <class M>
  StructSchema& Field(std::string name, M T::*member) {
    static_assert(kFieldSupported<M>, "field type has no FieldTraits");
    entries.push_back({std::move(name), [member](T& o, const Json& j, LoadContext& c) {
                         FieldTraits<M>::Read(o.*member, j, c);
                       },
                       [member](T& d, const T& s, CloneContext& c) { FieldTraits<M>::Copy(d.*member, s.*member, c); }});
    return *this;
  }
  std::vector<Entry> entries;
};

// Describe runs once per type, on first use; initialisation of a local static is thread-safe, and
// the schema is constant afterwards.
template <class T>
const StructSchema<T>& SchemaOf() {
  static const StructSchema<T> schema = [] {
    StructSchema<T> s;
    T::Describe(s);
    return s;
  }();
  return schema;
}

template <DescribedStruct T>
struct FieldTraits<T> {
  static constexpr bool supported = true;
  static void Read(T& out, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object");
    const auto& schema = SchemaOf<T>();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const typename StructSchema<T>::Entry* entry = nullptr;
      // Without an early exit, the last entry wins if a name was described twice.
      for (auto& e : schema.entries)
        if (e.name == it.key()) entry = &e;
      // A misspelt key stops the load, while a described field that is absent from the JSON keeps
      // its current value.
      if (!entry) ctx.Fail("unknown field '" + it.key() + "'");
      ctx.PushField(it.key());
      entry->read(out, it.value(), ctx);
      ctx.PopField();
    }
  }
  static void Copy(T& dst, const T& src, CloneContext& c) {
    // Only described members are copied; the others keep whatever the destination already held.
    for (auto& e : SchemaOf<T>().entries) e.copy(dst, src, c);
  }
};

namespace detail {
// Converts the argument stored with a listener to the parameter type of the bound method. A kind
// with no sensible conversion gives false, zero, an empty string or null, so a mismatch does not
// stop the call.
template <class A>
A ArgAs(const MethodArg& arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* i = std::get_if<int>(&arg)) return *i != 0;
    return false;
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    // Values that do not fit the parameter pass as zero rather than wrapping.
    using N = typename std::conditional_t<std::is_enum_v<D>, std::underlying_type<D>, std::type_identity<D>>::type;
    // Fractions truncate, so 3.9 passes as 3; for a uint8_t parameter 300 passes as 0, not as 44.
    // The check comes before the cast because an out-of-range float to integer cast is undefined.
    auto fit = [](double d) { return DoubleFits<N>(d) ? static_cast<D>(static_cast<N>(d)) : D{}; };
    if (auto* i = std::get_if<int>(&arg)) return std::in_range<N>(*i) ? static_cast<D>(static_cast<N>(*i)) : D{};
    if (auto* f = std::get_if<float>(&arg)) return fit(*f);
    if (auto* b = std::get_if<bool>(&arg)) return static_cast<D>(*b ? 1 : 0);
    // strtod reads the leading number and ignores the rest: "12abc" gives 12 and "abc" gives 0.
    if (auto* s = std::get_if<std::string>(&arg)) return fit(std::strtod(s->c_str(), nullptr));
    return D{};
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&arg)) return static_cast<D>(*f);
    if (auto* i = std::get_if<int>(&arg)) return static_cast<D>(*i);
    if (auto* s = std::get_if<std::string>(&arg)) {
      const double d = std::strtod(s->c_str(), nullptr);
      return DoubleFits<D>(d) ? static_cast<D>(d) : D{};
    }
    return D{};
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    // to_string writes six decimals, so 1.5 arrives as "1.500000".
    if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
    return std::string();
  } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Object, std::remove_pointer_t<D>>) {
    // An object of another class arrives as null, so bound methods taking a pointer have to handle
    // null.
    if (auto* o = std::get_if<Object*>(&arg)) return dynamic_cast<D>(*o);
    return nullptr;
  } else {
    // The condition depends on D, so it fires only when this branch is instantiated and not for
    // each use of the template.
    static_assert(sizeof(D) == 0, "unsupported bound-method argument type");
  }
}
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  // Registers at once and keeps a reference to the catalogue entry, so each later call writes
  // straight into the catalogue and there is no finishing step.
  explicit TypeBuilder(const std::string& fullName) : info_(TypeCatalogue::Instance().Register(typeid(T), fullName)) {
    // Only concrete, default-constructible reflected types get a factory; others can still be
    // registered, for instance as a base or interface.
    if constexpr (std::is_base_of_v<Reflected, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info_.factory = [] {
        auto made = std::make_unique<T>();
        // Done here because the concrete type T is known at this point; once the object is
        // returned as Reflected, that static type is lost.
        if constexpr (std::is_base_of_v<Behaviour, T>) Behaviour::DeclareFrameHooks<T>(*made);
        return std::unique_ptr<Reflected>(std::move(made));
      };
    }
    info_.isAbstract = std::is_abstract_v<T>;
  }

  TypeBuilder& Module(std::string module) {
    info_.module = std::move(module);
    return *this;
  }
  TypeBuilder& ShortName(std::string name) {
    info_.shortName = std::move(name);
    return *this;
  }
  // Sets only the flag; a factory stored by the constructor stays in place.
  TypeBuilder& Abstract() {
    info_.isAbstract = true;
    return *this;
  }
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    // Keeps the type's index and not its catalogue entry, so the base may be registered later; the
    // order of static initialisers across source files is not defined.
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }
  template <class I>
  TypeBuilder& Interface() {
    info_.interfaces.emplace_back(typeid(I));
    return *this;
  }

  template <class M, class C>
  TypeBuilder& Field(const std::string& name, M C::*member) {
    // The member may belong to a base class of T, so inherited members can be registered on the
    // derived type.
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Reflected, T>);
    static_assert(kFieldSupported<M>, "field type has no FieldTraits");
    FieldInfo f;
    f.name = name;
    f.typeName = TypeNameOf<M>();
    f.set = [member](Reflected& r, const Json& j, LoadContext& ctx) {
      // The cast is unchecked: the object passed in must really be a T, or the member pointer
      // reaches into the wrong memory.
      FieldTraits<M>::Read(static_cast<T&>(r).*member, j, ctx);
    };
    f.copy = [member](Reflected& d, const Reflected& s, CloneContext& ctx) {
      FieldTraits<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through functions: setter(T&, V), getter(const T&) -> V.
  template <class S, class G>
  TypeBuilder& FieldAccessor(const std::string& name, S setter, G getter) {
    using V = std::decay_t<std::invoke_result_t<G, const T&>>;
    static_assert(kFieldSupported<V>, "field type has no FieldTraits");
    FieldInfo f;
    f.name = name;
    f.typeName = TypeNameOf<V>();
    f.set = [setter](Reflected& r, const Json& j, LoadContext& ctx) {
      // Starts from a fresh V, not the current value, so parts missing from the JSON do not keep
      // what the object had. {"x": 2} for a transform's localScale takes y and z from the new
      // vector.
      V v = {};
      FieldTraits<V>::Read(v, j, ctx);
      setter(static_cast<T&>(r), v);
    };
    // Goes getter, traits copy, setter: the middle step remaps references, and the setter lets the
    // target update what it derives from the value.
    f.copy = [setter, getter](Reflected& d, const Reflected& s, CloneContext& ctx) {
      V v = {};
      FieldTraits<V>::Copy(v, getter(static_cast<const T&>(s)), ctx);
      setter(static_cast<T&>(d), v);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const std::string& name, void (C::*fn)()) {
    MethodInfo m;
    m.name = name;
    m.argCount = 0;
    // The argument is ignored, so a listener that carries one can still call a method without
    // parameters.
    m.invoke = [fn](Reflected& r, const MethodArg&) { (static_cast<T&>(r).*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Method(const std::string& name, void (C::*fn)(A)) {
    MethodInfo m;
    m.name = name;
    m.argCount = 1;
    // The parameter type is fixed here at registration, so an unsupported one fails to compile
    // instead of failing when the event fires.
    m.invoke = [fn](Reflected& r, const MethodArg& a) { (static_cast<T&>(r).*fn)(detail::ArgAs<A>(a)); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

}  // namespace engine

// The extra level makes __LINE__ expand before ## joins it; pasted directly, each name would end
// in the literal text __LINE__.
#define ENGINE_CONCAT_INNER_(a, b) a##b
// The line number keeps several registrations in one source file apart, so two of them cannot
// share a line. The macro below declares the fill function, runs it from the initialiser of a
// static bool, and ends with the function's header so that the braces after it become the body.
#define ENGINE_CONCAT_(a, b) ENGINE_CONCAT_INNER_(a, b)
// Registers `Type` under `FullName`; the block that follows fills the entry through `t`.
#define ENGINE_REGISTER_TYPE(Type, FullName)                                                        \
  static void ENGINE_CONCAT_(engineRegisterType_, __LINE__)(::engine::TypeBuilder<Type> & t);       \
  [[maybe_unused]] static const bool ENGINE_CONCAT_(engineTypeRegistered_, __LINE__) = [] {        \
    ::engine::TypeBuilder<Type> builder(FullName);                                                  \
    ENGINE_CONCAT_(engineRegisterType_, __LINE__)(builder);                                         \
    return true;                                                                                    \
  }();                                                                                              \
  static void ENGINE_CONCAT_(engineRegisterType_, __LINE__)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
