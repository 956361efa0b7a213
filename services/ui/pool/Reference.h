#pragma once
// A pooled reference that counts how often the object it holds is handed out.
#include <sstream>
#include <stdexcept>
#include <string>

#include "services/ui/pool/TypePool.h"

namespace Pool {

template <class T>
class Reference {
 public:
  T* Object = nullptr;
  int Count = 0;

  bool IsUse() const { return Count > 0; }

  static Reference* Create(T* obj) {
    if (!obj) throw std::invalid_argument("object is invalid.");
    Reference* reference = TypePool::Acquire<Reference<T>>();
    reference->Object = obj;
    reference->Count = 1;
    return reference;
  }

  T* Spawn() {
    Count += 1;
    return Object;
  }
  void UnSpawn() {
    // The count never goes below 0: a surplus give-back is refused and leaves the reference unused.
    if (Count <= 0) {
      std::ostringstream text;
      text << "Object " << static_cast<const void*>(Object) << " spawn count is less then 0.";
      throw std::logic_error(text.str());
    }
    Count -= 1;
  }
  // Hands the object back to its class's pool, then this reference to its own.
  void Release() {
    if (Object) TypePool::Release<T>(Object);
    Object = nullptr;
    TypePool::Release<Reference<T>>(this);
  }
  void Clear() {
    Object = nullptr;
    Count = 0;
  }
  void Dispose() { Clear(); }
};

}  // namespace Pool
