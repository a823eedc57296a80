// The publisher's web page, which the install command opens once the pack is in place. It is fixed when the
// program is built: the CMake setting DORAR_PUBLISHER_URL, checked to be a plain web address and written into a
// generated source (install/CMakeLists.txt).
#pragma once

extern const char kPublisherUrl[];
