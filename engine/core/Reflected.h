#pragma once
#include <string>

namespace engine {

struct TypeInfo;

// Root of every type the catalogue can create or fill from data.
class Reflected {
 public:
  virtual ~Reflected() = default;
  // The catalogue entry of the most derived registered type, or null.
  const TypeInfo* GetTypeInfo() const;
  // Full catalogue name, or the C++ name when the type is not registered.
  std::string TypeName() const;
};

}  // namespace engine
