/*
 * Starts from the design text, replaces it when the registry key opens, and cleans whichever text
 * it holds.
 */
#include "app/game_folder.h"

#include "app/registry_reader.h"

#include <windows.h>

std::string LookUpGameFolder(const std::string& designText) {
  std::string text = designText;
  TRegistryReader registry(HKEY_LOCAL_MACHINE);
  if (registry.OpenKeyReadOnly(kGameKeyPath)) text = registry.ReadString("");
  return WithoutGameExecutable(text);
}
