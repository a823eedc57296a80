// The staging copy: every catalogue item copied from the executable's resources into the temp folder.
#pragma once

#include <string>
#include <vector>

// The staging module's own namespace keeps its StagePackages apart from the install step of that name, which
// calls it.
namespace staging {

// In catalogue order; the first failure (EResNotFound, EFCreateError, EWriteError) ends the whole copy. Staged
// files stay where they are, for the extraction and after it.
void StagePackages(const std::string& tempFolderText, const std::vector<std::string>& items);

}  // namespace staging
