// One owner for every kind of handle the program holds: move-only, closed exactly once. A kind is described by its
// traits: the handle type, the value that means "nothing held" and the call that gives the handle back.
//
//   struct Traits {
//     using Pointer = ...;
//     static Pointer Invalid() noexcept;
//     static void Close(Pointer handle) noexcept;
//   };
#pragma once

#include <utility>

template <typename Traits>
class UniqueHandle {
public:
  using Pointer = typename Traits::Pointer;

  UniqueHandle() noexcept = default;
  explicit UniqueHandle(Pointer handle) noexcept : handle_(handle) {}
  ~UniqueHandle() { reset(); }

  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  // The old handle is closed here, not handed to the moved-from owner.
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }

  Pointer Get() const noexcept { return handle_; }
  Pointer operator->() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

  // Gives the handle up without closing it.
  Pointer release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
  void reset(Pointer handle = Traits::Invalid()) noexcept {
    const Pointer old = std::exchange(handle_, handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For the out-parameter of a creating call: closes what is held, then lends the slot.
  Pointer* Receive() noexcept {
    reset();
    return &handle_;
  }

private:
  Pointer handle_ = Traits::Invalid();
};
