// The kinds of Windows handle the program owns, each an alias of the one owner template.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "base/unique_handle.h"

// A file or folder opened with CreateFileW; INVALID_HANDLE_VALUE is its "nothing".
struct FileHandleTraits {
  using Pointer = HANDLE;
  static Pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(Pointer handle) noexcept { CloseHandle(handle); }
};
using FileHandle = UniqueHandle<FileHandleTraits>;

// An opened registry key; the predefined root keys are never held, so closing is always right.
struct RegistryKeyTraits {
  using Pointer = HKEY;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer key) noexcept { RegCloseKey(key); }
};
using RegistryKey = UniqueHandle<RegistryKeyTraits>;

// A pen, brush, font or bitmap, deleted with DeleteObject.
template <typename Handle>
struct GdiObjectTraits {
  using Pointer = Handle;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer object) noexcept { DeleteObject(object); }
};
template <typename Handle>
using GdiObject = UniqueHandle<GdiObjectTraits<Handle>>;
using Font = GdiObject<HFONT>;
using Bitmap = GdiObject<HBITMAP>;
using Brush = GdiObject<HBRUSH>;

// A memory device context, made with CreateCompatibleDC.
struct MemoryDcTraits {
  using Pointer = HDC;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer dc) noexcept { DeleteDC(dc); }
};
using MemoryDc = UniqueHandle<MemoryDcTraits>;

// One reference to a COM interface.
template <typename Interface>
struct ComPtrTraits {
  using Pointer = Interface*;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer pointer) noexcept { pointer->Release(); }
};
template <typename Interface>
using ComPtr = UniqueHandle<ComPtrTraits<Interface>>;

// Memory that the system allocated for the caller: FormatMessageW's text (LocalFree), a shell item's name
// (CoTaskMemFree).
template <typename T>
struct LocalMemoryTraits {
  using Pointer = T*;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer memory) noexcept { LocalFree(memory); }
};
template <typename T>
using LocalMemory = UniqueHandle<LocalMemoryTraits<T>>;

template <typename T>
struct CoTaskMemoryTraits {
  using Pointer = T*;
  static Pointer Invalid() noexcept { return nullptr; }
  static void Close(Pointer memory) noexcept { CoTaskMemFree(memory); }
};
template <typename T>
using CoTaskMemory = UniqueHandle<CoTaskMemoryTraits<T>>;
