// Owner of one COM interface reference: released once, moved but never copied.
#pragma once

#include <unknwn.h>

#include <utility>

template <typename Interface>
class ComPtr {
public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~ComPtr() {
    if (pointer_) pointer_->Release();
  }

  Interface* Get() const { return pointer_; }
  Interface* operator->() const { return pointer_; }
  // For the out-parameter of a creating call; the owner must be empty.
  Interface** Receive() { return &pointer_; }

private:
  Interface* pointer_ = nullptr;
};
