// The rules that tie a package catalogue item to its resource and to its staged copy in the temp folder.
#pragma once

#include <functional>
#include <string>

// The RCDATA resource that carries an item: the item without its four-character extension, ASCII upper-cased.
// An item of four characters or fewer names the empty resource, which no module holds.
std::string PackageResourceName(const std::string& item);

// The value of an environment variable, empty when it is unset.
using EnvironmentLookup = std::function<std::string(const std::string& name)>;

// TEMP, else TMP, ending in a separator; empty when neither is set. Read once per install run.
std::string TempFolderText(const EnvironmentLookup& environment);

// Joined as text: the temp folder text already ends in a separator, so the path holds two before the item; the
// file system reads them as one, and messages show the path as built.
std::string StagedPath(const std::string& tempFolderText, const std::string& item);
