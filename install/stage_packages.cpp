#include "install/stage_packages.h"

#include "install/chunked_copy.h"
#include "install/package_catalogue.h"
#include "install/resource_view.h"
#include "zip/file_stream.h"

namespace staging {

void StagePackages(const std::string& tempFolderText, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    // The resource first, so a missing one leaves no file behind; the file closes before the view goes.
    ResourceView resource(PackageResourceName(item));
    TFileStream staged(StagedPath(tempFolderText, item), FileMode::CreateAlways);
    CopyInChunks(resource, staged);
  }
}

}  // namespace staging
