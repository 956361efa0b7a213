/*
 * Weights become running upper bounds once, when the elements are set, so a weighted pick needs a
 * single draw and a search for the interval that holds it. Elements set without weights are picked
 * by a plain index draw instead. ListRandom is independent of this and draws from its own copy of
 * a list.
 */
#pragma once
// Weighted (or even) random choice over a list, drawing from the engine's shared source.
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Dox44::Utils {

template <class T>
class Randomizer {
 public:
  Randomizer() = default;
  Randomizer(const std::vector<T>& elements, const std::vector<float>& probabilities) {
    ResetElements(elements, probabilities);
  }

  // Cumulative upper bounds of each element's share of [0, 1].
  const std::vector<float>& Probabilities() const { return _probabilityBounds; }
  const std::vector<T>& Elements() const { return _elements; }

  // Even mode keeps no bounds, so Probabilities() is empty afterwards.
  void ResetElements(const std::vector<T>& elements) {
    _probabilityBounds.clear();
    _elements = elements;
    _isEven = true;
  }
  void ResetElements(const std::vector<T>& elements, const std::vector<int>& probabilities) {
    ResetElements(elements, std::vector<float>(probabilities.begin(), probabilities.end()));
  }
  void ResetElements(const std::vector<T>& elements, const std::vector<float>& probabilities) {
    // A mismatch leaves the earlier elements and bounds in force; in the constructor that means an
    // empty list, for which Get returns T{}.
    if (elements.size() != probabilities.size()) {
      engine::Log::Error("Count of probabilities should be equal to count of elements");
      return;
    }
    float sum = 0;
    for (float p : probabilities) sum += p;
    _probabilityBounds.clear();
    _elements.clear();
    _isEven = false;
    _elements = elements;
    for (size_t i = 0; i < probabilities.size(); ++i) {
      float bound = probabilities[i] / sum;
      // Weights 1, 1, 2 have sum 4 and give bounds 0.25, 0.5, 1. The last bound is set to exactly
      // 1 because rounded additions could end just below it and leave a high draw without an
      // interval.
      if (i > 0) bound = i + 1 == probabilities.size() ? 1.0f : _probabilityBounds[i - 1] + bound;
      _probabilityBounds.push_back(bound);
    }
  }

  T Get() const {
    if (_elements.empty()) return T{};
    // No draw is made for a single element, so the shared random sequence does not advance.
    if (_elements.size() == 1) return _elements[0];
    if (_isEven) return _elements[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_elements.size())))];
    const float r = engine::Random::Range(0.0f, 1.0f);
    if (r <= _probabilityBounds[0]) return _elements[0];
    // With bounds 0.25, 0.5, 1 a draw of 0.3 picks the second element. A middle element of weight
    // 0 has two equal bounds and cannot be picked.
    for (size_t i = 1; i < _probabilityBounds.size(); ++i)
      if (_probabilityBounds[i - 1] < r && r <= _probabilityBounds[i]) return _elements[i];
    engine::Log::Error("Code should never run here");
    return T{};
  }

 private:
  std::vector<float> _probabilityBounds;
  std::vector<T> _elements;
  bool _isEven = false;
};

// A sample of a list without repetition, in the order drawn.
class ListRandom {
 public:
  // Removal is by index, so equal values count as separate entries. A num above the list's size
  // returns the whole list in random order; zero or less returns an empty one.
  template <class M>
  static std::vector<M> GetRandomElement(const std::vector<M>& origin, int num) {
    std::vector<M> work = origin;
    std::vector<M> out;
    for (int i = 0; i < num && !work.empty(); ++i) {
      const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(work.size())));
      out.push_back(work[index]);
      work.erase(work.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return out;
  }
};

}  // namespace Dox44::Utils
