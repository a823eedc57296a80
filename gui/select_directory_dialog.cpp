#include "gui/select_directory_dialog.h"

#include "base/handles.h"
#include "base/utf16.h"
#include "gui/com_init.h"

#include <shlobj.h>
#include <shobjidl.h>

namespace {

constexpr wchar_t kTitle[] = L"Select Directory";

// The name field shows the folder's own name; a drive root has no other.
std::wstring LastComponent(const std::wstring& path) {
  const auto slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash + 1 == path.size()) return path;
  return path.substr(slash + 1);
}

// Opens where the last confirmed choice lies, with that choice ready to be confirmed again.
void StartAtLastChoice(IFileOpenDialog& dialog, const std::wstring& lastChoice) {
  ComPtr<IShellItem> chosen;
  ComPtr<IShellItem> parent;
  if (SUCCEEDED(SHCreateItemFromParsingName(lastChoice.c_str(), nullptr, IID_PPV_ARGS(chosen.put()))) &&
      SUCCEEDED(chosen->GetParent(parent.put()))) {
    dialog.SetFolder(parent.get());
  }
  dialog.SetFileName(LastComponent(lastChoice).c_str());
}

}  // namespace

bool TSelectDirectoryDialog::Execute(HWND owner) {
  // The picker needs COM on this thread; a thread that has it already keeps it as it is.
  const ComInitialization com;
  ComPtr<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.put())))) {
    return false;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM);
  dialog->SetTitle(kTitle);
  if (!fileName_.empty()) StartAtLastChoice(*dialog.get(), Utf8ToUtf16(fileName_));

  ComPtr<IShellItem> result;
  wchar_t* path = nullptr;
  if (FAILED(dialog->Show(owner)) || FAILED(dialog->GetResult(result.put())) ||
      FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
    return false;
  }
  const CoTaskMemory<wchar_t> owned(path);
  fileName_ = Utf16ToUtf8(path);
  return true;
}
