// The texts of the two dialogs that the install command shows itself.
#pragma once

#include <string>

inline constexpr char kMissingFolderCaption[] = "Warging";
inline constexpr char kThanksCaption[] = "Thank you";
inline constexpr char kThanksText[] = "Thanks for Addons install - Dorar Addons";

inline std::string MissingFolderText(const std::string& folder) {
  return "Directory " + folder + " not exist!";
}
