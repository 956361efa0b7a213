/*
 * Carries a cancel request from a source to its tokens through one shared state. The request is
 * final: callbacks waiting at that moment run once, and later ones run as they are registered.
 */
#include "engine/core/Cancellation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

void CancellationToken::Register(std::function<void()> fn) const {
  if (!state_ || !fn) return;
  if (state_->cancelled) {
    fn();
    return;
  }
  state_->callbacks.push_back(std::move(fn));
}

CancellationTokenSource::CancellationTokenSource() { token_.state_ = std::make_shared<CancellationToken::State>(); }

CancellationToken CancellationTokenSource::Token() const { return token_; }

void CancellationTokenSource::Cancel() {
  auto& s = *token_.state_;
  if (s.cancelled) return;
  s.cancelled = true;
  // The flag is already set, so a callback that registers another runs it at once and leaves this
  // list alone.
  auto callbacks = std::move(s.callbacks);
  s.callbacks.clear();
  for (auto& fn : callbacks) {
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("cancellation callback failed: ") + e.what());
    }
  }
}

CancellationToken CancelOnDestroy(Object* obj) {
  CancellationTokenSource source;
  if (!obj || !obj->lifeToken()->alive) {
    source.Cancel();
    return source.Token();
  }
  // The captured copy shares the token's state and keeps it alive after this function's own source
  // is gone.
  obj->AddDestroyListener([source]() mutable { source.Cancel(); });
  return source.Token();
}

}  // namespace engine
