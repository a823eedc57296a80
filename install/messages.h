// Every text that the installation puts in front of the player: its dialogs, its errors, and the run-time's
// texts for the I/O codes of the current-directory change.
#pragma once

#include <cstdio>
#include <string>

namespace install_messages {

inline constexpr char kMissingFolderCaption[] = "Warging";
inline constexpr char kThanksCaption[] = "Thank you";
inline constexpr char kThanksText[] = "Thanks for Addons install - Dorar Addons";

inline std::string MissingFolderText(const std::string& folder) { return "Directory " + folder + " not exist!"; }

inline constexpr char kNetworkFolderCaption[] = "Network folder";
inline std::string NetworkFolderText(const std::string& folder) {
  return "The game folder " + folder +
         " is on a network path, where the pack's install script cannot run. Map the share to a drive letter and "
         "choose the folder on that drive.";
}

// The script as the shell was asked to start it, then why it did not.
inline std::string ScriptNotStartedText(const std::string& scriptName, const std::string& reason) {
  return "Unable to start the install script \"" + scriptName + "\": " + reason;
}

// Why the shell did not start the script, for the codes that are the shell's own, where the system's texts for
// the same numbers would mislead (success for 0; disks, paper and devices from 26 on). Its other codes (2, 3, 5,
// 8, 11) are system error codes and take the system's text.
struct ShellErrorText {
  int code;
  const char* text;
};
inline constexpr ShellErrorText kShellErrorTexts[] = {
    {0, "The system is out of memory or resources."},
    {26, "Another program is using the file."},                                      // SE_ERR_SHARE
    {27, "The program registered for this type of file is not set up completely."},  // SE_ERR_ASSOCINCOMPLETE
    {28, "The program for this type of file did not answer in time."},               // SE_ERR_DDETIMEOUT
    {29, "The program for this type of file refused the request."},                  // SE_ERR_DDEFAIL
    {30, "The program for this type of file is busy with other requests."},          // SE_ERR_DDEBUSY
    {31, "No program is registered for this type of file."},                         // SE_ERR_NOASSOC
    {32, "A library that the program for this type of file needs was not found."},   // SE_ERR_DLLNOTFOUND
};

// The run-time's texts by its own code: first the I/O errors that the mapping of system codes can give, then the
// faults that the run-time names itself (1 and the band from 200 to 236 with its four gaps).
struct RunTimeErrorText {
  int code;
  const char* text;
};
inline constexpr RunTimeErrorText kRunTimeErrorTexts[] = {
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "Access denied"},
    {6, "Invalid file handle"},
    {15, "Invalid drive specified"},
    {101, "Disk Full"},
    {1, "Out of memory"},
    {200, "Division by zero"},
    {201, "Range check error"},
    {202, "Stack overflow"},
    {203, "Out of memory"},
    {204, "Invalid pointer operation"},
    {205, "Floating point overflow"},
    {206, "Floating point underflow"},
    {207, "Invalid floating point operation"},
    {208, "Overlay manager error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {214, "Bus error"},
    {215, "Arithmetic overflow"},
    {216, "Access violation"},
    {217, "Control-C hit"},
    {218, "Privileged instruction"},
    {219, "Invalid typecast"},
    {220, "Invalid variant typecast"},
    {221, "Invalid variant operation"},
    {222, "No variant method call dispatcher"},
    {223, "Cannot create variant array"},
    {224, "Variant does not contain an array"},
    {225, "Variant array bounds error"},
    {227, "Assertion failed"},
    {228, "External exception"},
    {229, "Safecall exception"},
    {231, "Exception stack corrupted"},
    {232, "Threads not supported"},
    {233, "No widestring manager"},
    {234, "Interface not supported"},
    {235, "Missing resource"},
    {236, "Invalid thread operation"},
};

// Any code without a text of its own: in decimal, at least three digits.
inline std::string UnknownRunTimeErrorText(int code) {
  char text[48];
  std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
  return text;
}

}  // namespace install_messages
