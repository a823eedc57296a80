// One owner for every kind of handle the program holds: move-only, closed exactly once. A kind is one line that
// names the handle's type, the value that means "nothing held" and the call that gives the handle back:
//
//   using RegistryKey = UniqueHandle<HandleTraits<HKEY, 0, RegCloseKey>>;
//
// The "nothing" value is a number, so that INVALID_HANDLE_VALUE, which is no constant, can be written as -1.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

template <typename Handle, std::intptr_t InvalidValue, auto CloseFunction>
struct HandleTraits {
  using Pointer = Handle;
  static Pointer Invalid() noexcept {
    if constexpr (std::is_pointer_v<Handle>) {
      return reinterpret_cast<Handle>(InvalidValue);
    } else {
      return static_cast<Handle>(InvalidValue);
    }
  }
  static void Close(Pointer handle) noexcept { CloseFunction(handle); }
};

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

  Pointer get() const noexcept { return handle_; }
  Pointer operator->() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

  // Gives the handle up without closing it.
  Pointer release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
  void reset(Pointer handle = Traits::Invalid()) noexcept {
    const Pointer old = std::exchange(handle_, handle);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For the out-parameter of a creating call: closes what is held, then lends the slot.
  Pointer* put() noexcept {
    reset();
    return &handle_;
  }

private:
  Pointer handle_ = Traits::Invalid();
};
