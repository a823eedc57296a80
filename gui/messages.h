// The texts of the window toolkit that report failures, each formatted here and nowhere else: the messages of the
// exceptions raised in gui/. Numbers print in full decimal, system result codes in eight hexadecimal digits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace gui_messages {

// An exception that is no std::exception carries no text of its own.
inline std::string UnknownException() { return "Unknown exception"; }

inline std::string WindowClassNotRegistered(const std::string& className) {
  return "Unable to register window class \"" + className + "\"";
}
inline std::string WindowNotCreated(const std::string& className) {
  return "Error creating window of class \"" + className + "\"";
}

inline std::string PictureNotDecoded(const std::string& step, std::uint32_t result) {
  char code[9];
  std::snprintf(code, sizeof code, "%08lX", static_cast<unsigned long>(result));
  return "Unable to decode picture: " + step + " failed (0x" + code + ")";
}
inline std::string BitmapNotCreated(std::uint64_t width, std::uint64_t height) {
  return "Unable to create a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

inline std::string RichEditNotLoaded() { return "Unable to load the rich edit library msftedit.dll"; }
inline std::string RichTextNotLoaded(std::uint32_t error) {
  return "Unable to load the rich text (error " + std::to_string(error) + ")";
}

// Pictures of a rich text, rewritten for Wine's rich edit.
inline std::string PictureHoldsNoHexDigit() {
  return "Damaged picture in the rich text: its data holds a character that is no hex digit";
}
inline std::string PictureDataNotLast() {
  return "Damaged picture in the rich text: its data is not the last part of its group";
}
inline std::string PictureGroupNotEnded() { return "Damaged picture in the rich text: its group does not end"; }
inline std::string PictureOddHexDigits() {
  return "Damaged picture in the rich text: its data has an odd number of hex digits";
}
inline std::string PictureTooLarge(std::uint64_t width, std::uint64_t height) {
  return "Picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels too large for a bitmap";
}
inline std::string PicturePixelsMismatch(std::uint64_t width, std::uint64_t height) {
  return "Damaged picture in the rich text: its pixels do not match its size of " + std::to_string(width) + " x " +
         std::to_string(height);
}

}  // namespace gui_messages
