#pragma once
// DistinctBy: a lazy sequence of the source's elements, in order, keeping the first element per key.
// Nothing is read before a walk begins, and every walk starts with no keys seen.
#include <functional>
#include <iterator>
#include <memory>
#include <type_traits>
#include <unordered_set>

namespace OrvoFramework {

template <class Range, class KeySelector>
class DistinctByView {
 public:
  using SourceIterator = decltype(std::begin(std::declval<const Range&>()));
  using Element = std::remove_cvref_t<decltype(*std::declval<SourceIterator>())>;
  using Key = std::remove_cvref_t<std::invoke_result_t<KeySelector, const Element&>>;

  DistinctByView(const Range& source, KeySelector keySelector)
      : source_(&source), keySelector_(keySelector) {}

  class iterator {
   public:
    using value_type = Element;
    using difference_type = std::ptrdiff_t;
    using reference = const Element&;
    using iterator_category = std::input_iterator_tag;

    iterator() = default;
    iterator(SourceIterator it, SourceIterator end, const KeySelector* selector)
        : it_(it), end_(end), selector_(selector), seen_(std::make_shared<std::unordered_set<Key>>()) {
      Settle();
    }
    reference operator*() const { return *it_; }
    iterator& operator++() {
      ++it_;
      Settle();
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(const iterator& other) const { return it_ == other.it_; }

   private:
    // Moves to the next element whose key is new.
    void Settle() {
      while (it_ != end_ && !seen_->insert((*selector_)(*it_)).second) ++it_;
    }
    SourceIterator it_{}, end_{};
    const KeySelector* selector_ = nullptr;
    std::shared_ptr<std::unordered_set<Key>> seen_;
  };

  iterator begin() const { return iterator(std::begin(*source_), std::end(*source_), &keySelector_); }
  iterator end() const {
    iterator last;
    last = iterator(std::end(*source_), std::end(*source_), &keySelector_);
    return last;
  }

 private:
  const Range* source_;
  KeySelector keySelector_;
};

class DistinctHelper {
 public:
  // The source must outlive the walks.
  template <class Range, class KeySelector>
  static DistinctByView<Range, KeySelector> DistinctBy(const Range& source, KeySelector keySelector) {
    return DistinctByView<Range, KeySelector>(source, std::move(keySelector));
  }
};

}  // namespace OrvoFramework
