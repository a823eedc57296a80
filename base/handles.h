// The kinds of Windows handle the program owns, each one line over the one owner template.
#pragma once

#include "base/unique_handle.h"

#include <windows.h>

#include <objbase.h>

// A file or folder opened with CreateFileW; INVALID_HANDLE_VALUE is its "nothing".
using FileHandle = UniqueHandle<HandleTraits<HANDLE, -1, CloseHandle>>;

// An opened registry key; the predefined root keys are never held, so closing is always right.
using RegistryKey = UniqueHandle<HandleTraits<HKEY, 0, RegCloseKey>>;

// A font or bitmap, deleted with DeleteObject.
using FontHandle = UniqueHandle<HandleTraits<HFONT, 0, DeleteObject>>;
using BitmapHandle = UniqueHandle<HandleTraits<HBITMAP, 0, DeleteObject>>;

// An icon loaded from the resources at a size of the caller's choice (not shared), destroyed with DestroyIcon.
using IconHandle = UniqueHandle<HandleTraits<HICON, 0, DestroyIcon>>;

// A memory device context, made with CreateCompatibleDC.
using MemoryDc = UniqueHandle<HandleTraits<HDC, 0, DeleteDC>>;

// One reference to a COM interface.
template <typename Interface>
void ReleaseInterface(Interface* pointer) noexcept {
  pointer->Release();
}
template <typename Interface>
using ComPtr = UniqueHandle<HandleTraits<Interface*, 0, ReleaseInterface<Interface>>>;

// Memory that the system allocated for the caller: FormatMessageW's text (LocalFree), a shell item's name
// (CoTaskMemFree).
template <typename T>
using LocalMemory = UniqueHandle<HandleTraits<T*, 0, LocalFree>>;
template <typename T>
using CoTaskMemory = UniqueHandle<HandleTraits<T*, 0, CoTaskMemFree>>;
