/*
 * Provides the list, its nodes and a range over part of a list. An insertion gets its node from
 * AcquireNode or from the caller and links it with LinkBefore; a single removal runs Unlink and
 * then ReleaseNode, which queues the node for reuse. These private steps keep links, counts and
 * version_ in agreement for the public methods. List iterators compare version_ before each step,
 * whereas a range holds bare node pointers and relies on the nodes' own list membership.
 */
#pragma once
// A doubly linked list that recycles its nodes: removed nodes wait in a cache and are reused, oldest
// first, by later insertions, so a list whose length goes up and down allocates only while it grows past
// its largest length so far. GameFrameworkLinkedListRange names a run of consecutive nodes of such a list.
// Neither locks anything: one thread at a time.
#include <cstddef>
#include <memory>
#include <span>
#include <utility>

#include "framework/kernel/GameFrameworkException.h"

namespace OrvoFramework {

template <class T>
class GameFrameworkLinkedList;

// T must be default-constructible and assignable, since a node's value is reset on release and
// replaced on reuse. The address of a node stays the same while it is linked, so callers may keep
// the pointer as a position.
template <class T>
class GameFrameworkLinkedListNode {
 public:
  GameFrameworkLinkedListNode() = default;
  explicit GameFrameworkLinkedListNode(T value) : value_(std::move(value)) {}
  GameFrameworkLinkedListNode(const GameFrameworkLinkedListNode&) = delete;
  GameFrameworkLinkedListNode& operator=(const GameFrameworkLinkedListNode&) = delete;

  T& Value() { return value_; }
  const T& Value() const { return value_; }
  // Neighbours within the list; null past either end and while the node is outside every list.
  GameFrameworkLinkedListNode* Next() const { return list_ != nullptr ? next_ : nullptr; }
  GameFrameworkLinkedListNode* Previous() const { return list_ != nullptr ? previous_ : nullptr; }
  const GameFrameworkLinkedList<T>* List() const { return list_; }

 private:
  friend class GameFrameworkLinkedList<T>;
  T value_{};
  // While the node sits in a list's cache, next_ links the cache's queue.
  GameFrameworkLinkedListNode* next_ = nullptr;
  GameFrameworkLinkedListNode* previous_ = nullptr;
  GameFrameworkLinkedList<T>* list_ = nullptr;
};

template <class T>
class GameFrameworkLinkedList {
 public:
  using Node = GameFrameworkLinkedListNode<T>;

  class Iterator {
   public:
    Iterator(const GameFrameworkLinkedList* list, Node* node)
        : list_(list), node_(node), version_(list->version_) {}
    T& operator*() const { return node_->value_; }
    T* operator->() const { return &node_->value_; }
    Iterator& operator++() {
      // Checked before node_ is read, because a removed node's next_ no longer leads through the
      // list. Removing the current element inside a range-for therefore throws at the next step,
      // even if it was the last one. To remove while walking, use node pointers and fetch Next()
      // first.
      if (list_->version_ != version_) {
        throw GameFrameworkException("Collection was modified; enumeration operation may not execute.");
      }
      node_ = node_->next_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return node_ == other.node_; }

   private:
    const GameFrameworkLinkedList* list_;
    Node* node_;
    unsigned long long version_;
  };

  GameFrameworkLinkedList() = default;
  GameFrameworkLinkedList(const GameFrameworkLinkedList&) = delete;
  GameFrameworkLinkedList& operator=(const GameFrameworkLinkedList&) = delete;
  // The list owns both its linked and its cached nodes, so node pointers kept by callers dangle
  // after this.
  ~GameFrameworkLinkedList() {
    DeleteChain(first_, [](Node* n) { return n->next_; });
    DeleteChain(cacheHead_, [](Node* n) { return n->next_; });
  }

  int Count() const { return count_; }
  int CachedNodeCount() const { return cachedCount_; }
  Node* First() const { return first_; }
  Node* Last() const { return last_; }

  Node* AddFirst(T value) {
    Node* node = AcquireNode(std::move(value));
    LinkBefore(first_, node);
    return node;
  }
  Node* AddLast(T value) {
    Node* node = AcquireNode(std::move(value));
    LinkBefore(nullptr, node);
    return node;
  }
  Node* AddBefore(Node* node, T value) {
    // Checked before a node is acquired, so a bad position throws with the list and its cache
    // unchanged.
    CheckOwnNode(node);
    Node* added = AcquireNode(std::move(value));
    LinkBefore(node, added);
    return added;
  }
  Node* AddAfter(Node* node, T value) {
    CheckOwnNode(node);
    Node* added = AcquireNode(std::move(value));
    // After the last node next_ is null, which LinkBefore takes as the end of the list.
    LinkBefore(node->next_, added);
    return added;
  }

  // Links a node the caller made; the node cache is not involved.
  Node* AddFirst(std::unique_ptr<Node> node) { return LinkBefore(first_, CheckNewNode(std::move(node))); }
  Node* AddLast(std::unique_ptr<Node> node) { return LinkBefore(nullptr, CheckNewNode(std::move(node))); }
  Node* AddBefore(Node* node, std::unique_ptr<Node> newNode) {
    CheckOwnNode(node);
    return LinkBefore(node, CheckNewNode(std::move(newNode)));
  }
  Node* AddAfter(Node* node, std::unique_ptr<Node> newNode) {
    CheckOwnNode(node);
    return LinkBefore(node->next_, CheckNewNode(std::move(newNode)));
  }

  // Removes the first node equal to value.
  bool Remove(const T& value) {
    Node* node = Find(value);
    if (node == nullptr) return false;
    Unlink(node);
    ReleaseNode(node);
    return true;
  }
  void Remove(Node* node) {
    CheckOwnNode(node);
    Unlink(node);
    ReleaseNode(node);
  }
  void RemoveFirst() {
    // An empty list is an error here, unlike in Remove by value, which returns false.
    if (first_ == nullptr) throw GameFrameworkException("First is invalid.");
    Remove(first_);
  }
  void RemoveLast() {
    if (last_ == nullptr) throw GameFrameworkException("Last is invalid.");
    Remove(last_);
  }

  // Detaches the whole chain first, so the list already reads as empty while the values are reset.
  // The nodes enter the cache in list order, and live iterators become stale through version_.
  void Clear() {
    Node* node = first_;
    first_ = last_ = nullptr;
    count_ = 0;
    ++version_;
    while (node != nullptr) {
      // ReleaseNode overwrites next_, so the rest of the chain must be remembered first.
      Node* next = node->next_;
      ReleaseNode(node);
      node = next;
    }
  }

  // Frees only the spare nodes. Linked nodes and running iterators are unaffected, so version_
  // stays as it is.
  void ClearCachedNodes() {
    DeleteChain(cacheHead_, [](Node* n) { return n->next_; });
    cacheHead_ = cacheTail_ = nullptr;
    cachedCount_ = 0;
  }

  bool Contains(const T& value) const { return Find(value) != nullptr; }
  Node* Find(const T& value) const {
    for (Node* n = first_; n != nullptr; n = n->next_) {
      if (n->value_ == value) return n;
    }
    return nullptr;
  }
  Node* FindLast(const T& value) const {
    for (Node* n = last_; n != nullptr; n = n->previous_) {
      if (n->value_ == value) return n;
    }
    return nullptr;
  }

  void CopyTo(std::span<T> array, size_t index) const {
    // The first test keeps the unsigned subtraction from wrapping. With 5 slots, index 3 and 3
    // values, 5 - 3 = 2 is less than 3, so it throws before anything is copied.
    if (index > array.size() || array.size() - index < static_cast<size_t>(count_)) {
      throw GameFrameworkException("Array is too small.");
    }
    for (Node* n = first_; n != nullptr; n = n->next_) array[index++] = n->value_;
  }

  Iterator begin() const { return Iterator(this, first_); }
  Iterator end() const { return Iterator(this, nullptr); }

 private:
  template <class NextOf>
  static void DeleteChain(Node* node, NextOf nextOf) {
    while (node != nullptr) {
      Node* next = nextOf(node);
      delete node;
      node = next;
    }
  }

  // A cached node has a null list_, so using a node again after its removal is caught here as long
  // as it has not been reused or freed.
  void CheckOwnNode(const Node* node) const {
    if (node == nullptr) throw GameFrameworkException("Node is invalid.");
    if (node->list_ != this) throw GameFrameworkException("Node does not belong to this linked list.");
  }

  static Node* CheckNewNode(std::unique_ptr<Node> node) {
    if (!node) throw GameFrameworkException("Node is invalid.");
    if (node->list_ != nullptr) {
      // Someone else's node: give it back untouched.
      node.release();
      throw GameFrameworkException("Node already belongs to a linked list.");
    }
    // Ownership passes to the list here. Once removed, the node joins the cache like one the list
    // made itself.
    return node.release();
  }

  Node* AcquireNode(T value) {
    if (cacheHead_ != nullptr) {
      Node* node = cacheHead_;
      cacheHead_ = node->next_;
      // Taking the last cached node must clear the tail too, or ReleaseNode would append behind a
      // node that is now in use.
      if (cacheHead_ == nullptr) cacheTail_ = nullptr;
      --cachedCount_;
      node->next_ = nullptr;
      node->value_ = std::move(value);
      return node;
    }
    return new Node(std::move(value));
  }

  void ReleaseNode(Node* node) {
    // Drops what the value holds at once, such as a reference count, instead of keeping it until
    // the node is reused.
    node->value_ = T{};
    node->list_ = nullptr;
    node->previous_ = nullptr;
    node->next_ = nullptr;
    // Appends at the tail while AcquireNode takes from the head, which gives the oldest-first
    // reuse.
    if (cacheTail_ != nullptr) {
      cacheTail_->next_ = node;
    } else {
      cacheHead_ = node;
    }
    cacheTail_ = node;
    ++cachedCount_;
  }

  // Links node in front of `before` (at the end when before is null).
  Node* LinkBefore(Node* before, Node* node) {
    node->list_ = this;
    node->next_ = before;
    // With A, B and before = B, the new node X gets A as previous; then A's next and B's previous
    // become X. In an empty list previous is null, so X becomes both first_ and last_.
    node->previous_ = before != nullptr ? before->previous_ : last_;
    if (node->previous_ != nullptr) {
      node->previous_->next_ = node;
    } else {
      first_ = node;
    }
    if (before != nullptr) {
      before->previous_ = node;
    } else {
      last_ = node;
    }
    ++count_;
    ++version_;
    return node;
  }

  // Joins the neighbours: taking B out of A, B, C links A with C. The node keeps its own links and
  // list_ until ReleaseNode resets them, so the two calls belong together.
  void Unlink(Node* node) {
    if (node->previous_ != nullptr) {
      node->previous_->next_ = node->next_;
    } else {
      first_ = node->next_;
    }
    if (node->next_ != nullptr) {
      node->next_->previous_ = node->previous_;
    } else {
      last_ = node->previous_;
    }
    --count_;
    ++version_;
  }

  Node* first_ = nullptr;
  Node* last_ = nullptr;
  int count_ = 0;
  Node* cacheHead_ = nullptr;
  Node* cacheTail_ = nullptr;
  int cachedCount_ = 0;
  // Raised by each link, unlink and Clear, but not by changing a value in place, which iterators
  // tolerate.
  unsigned long long version_ = 0;
};

// A run of consecutive nodes from First up to, not including, Terminal. The empty range (both null) is
// the range of nothing and is not valid.
template <class T>
class GameFrameworkLinkedListRange {
 public:
  using Node = GameFrameworkLinkedListNode<T>;

  // The end is a condition rather than a position: the iterator compares itself with its own
  // terminal node.
  struct Sentinel {};

  // Steps on before handing out a value, so the node just produced may be removed before the next step.
  class Iterator {
   public:
    Iterator(Node* first, Node* terminal) : terminal_(terminal) { Land(first); }
    const T& operator*() const { return currentValue_; }
    const T* operator->() const { return &currentValue_; }
    Iterator& operator++() {
      Land(next_);
      return *this;
    }
    bool operator==(Sentinel) const { return current_ == nullptr || current_ == terminal_; }

   private:
    void Land(Node* node) {
      // A node that left the list meanwhile ends the walk.
      current_ = (node != nullptr && node->List() != nullptr) ? node : nullptr;
      if (current_ != nullptr && current_ != terminal_) {
        // The value is copied and the next node saved now, so neither depends on the current node
        // staying in the list. Changes made to the node's value after this point do not show in
        // the iterator.
        currentValue_ = current_->Value();
        next_ = current_->Next();
      } else {
        next_ = nullptr;
      }
    }

    Node* current_ = nullptr;
    Node* next_ = nullptr;
    Node* terminal_ = nullptr;
    T currentValue_{};
  };

  GameFrameworkLinkedListRange() = default;
  GameFrameworkLinkedListRange(Node* first, Node* terminal) {
    // Terminal must be a real node, so a run up to the end of a list needs one more node behind it
    // to stop at. Only null and equal nodes are rejected; that terminal follows first is up to the
    // caller.
    if (first == nullptr || terminal == nullptr || first == terminal) {
      throw GameFrameworkException("Range is invalid.");
    }
    first_ = first;
    terminal_ = terminal;
  }

  bool IsValid() const { return first_ != nullptr && terminal_ != nullptr && first_ != terminal_; }
  Node* First() const { return first_; }
  Node* Terminal() const { return terminal_; }

  int Count() const {
    if (!IsValid()) return 0;
    // Starts at 1 for First itself: in A, B, C, D the range from B to terminal D counts B and C,
    // giving 2.
    int count = 1;
    for (Node* n = first_->Next(); n != nullptr && n != terminal_; n = n->Next()) ++count;
    return count;
  }

  bool Contains(const T& value) const {
    if (!IsValid()) return false;
    for (Node* n = first_; n != nullptr && n != terminal_; n = n->Next()) {
      if (n->Value() == value) return true;
    }
    return false;
  }

  Iterator begin() const {
    // Walking an empty range throws, while Count and Contains answer 0 and false, so test IsValid
    // first.
    if (!IsValid()) throw GameFrameworkException("Range is invalid.");
    return Iterator(first_, terminal_);
  }
  Sentinel end() const { return {}; }

 private:
  Node* first_ = nullptr;
  Node* terminal_ = nullptr;
};

}  // namespace OrvoFramework
