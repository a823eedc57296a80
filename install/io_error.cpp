/*
 * Turns a Windows error code into an exception message in two steps: MappedIoErrorCode translates
 * it to the run-time's numbering, then IoErrorText picks the text for the result. The constructor
 * expects a code that is already mapped: a raw 32 would read "Unknown Run-Time error : 032"
 * instead of "Access denied".
 */
#include "install/io_error.h"

#include <cstdio>

namespace {

// Codes that the run-time reports as its own faults rather than as I/O errors; they keep the fault's name.
const char* RunTimeFaultText(int code) {
  // A null result, as for the gap at 209, sends IoErrorText on to its numbered text.
  switch (code) {
    case 1: return "Out of memory";
    case 200: return "Division by zero";
    case 201: return "Range check error";
    case 202: return "Stack overflow";
    case 203: return "Out of memory";
    case 204: return "Invalid pointer operation";
    case 205: return "Floating point overflow";
    case 206: return "Floating point underflow";
    case 207: return "Invalid floating point operation";
    case 208: return "Overlay manager error";
    case 210: return "Object not initialized";
    case 211: return "Call to abstract method";
    case 212: return "Stream registration error";
    case 214: return "Bus error";
    case 215: return "Arithmetic overflow";
    case 216: return "Access violation";
    case 217: return "Control-C hit";
    case 218: return "Privileged instruction";
    case 219: return "Invalid typecast";
    case 220: return "Invalid variant typecast";
    case 221: return "Invalid variant operation";
    case 222: return "No variant method call dispatcher";
    case 223: return "Cannot create variant array";
    case 224: return "Variant does not contain an array";
    case 225: return "Variant array bounds error";
    case 227: return "Assertion failed";
    case 228: return "External exception";
    case 229: return "Safecall exception";
    case 231: return "Exception stack corrupted";
    case 232: return "Threads not supported";
    case 233: return "No widestring manager";
    case 234: return "Interface not supported";
    case 235: return "Missing resource";
    case 236: return "Invalid thread operation";
    default: return nullptr;
  }
}

}  // namespace

EInOutError::EInOutError(int mappedCode) : Exception(IoErrorText(mappedCode)), code_(mappedCode) {}

int MappedIoErrorCode(unsigned long systemCode) {
  switch (systemCode) {
    case 2: return 3;
    case 32: case 145: case 183: return 5;
    case 112: return 101;
    // Left unmapped, 206 would read as the run-time's own "Floating point underflow".
    case 206: return 3;
    default:
      // The band 19 to 31 lands on 150 to 162, which have no text of their own, so 21 becomes 152
      // and reads "Unknown Run-Time error : 152".
      if (systemCode >= 19 && systemCode <= 31) return static_cast<int>(systemCode) + 131;
      return static_cast<int>(systemCode);
  }
}

std::string IoErrorText(int mappedCode) {
  switch (mappedCode) {
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "Access denied";
    case 6: return "Invalid file handle";
    case 15: return "Invalid drive specified";
    case 101: return "Disk Full";
    default: break;
  }
  if (const char* fault = RunTimeFaultText(mappedCode)) return fault;
  char text[48];
  // At least three digits, so 53 reads 053; the 25 fixed characters, up to 11 for an int and the
  // terminator fit in 48.
  std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", mappedCode);
  return text;
}
