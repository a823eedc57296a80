# The about document's check, run by the build: an RTF file begins with "{\rtf", and anything else stops the build
# naming the file. The checked document is copied to where the resource script reads it.
#   cmake -DDOCUMENT=RTF -DOUTPUT=COPY -P cmake/about-check.cmake
file(READ "${DOCUMENT}" head LIMIT 5 HEX)
if(NOT head STREQUAL "7b5c727466")
  message(FATAL_ERROR "DORAR_ABOUT_DOCUMENT: ${DOCUMENT} is not an RTF document (it must begin with {\\rtf)")
endif()
file(COPY_FILE "${DOCUMENT}" "${OUTPUT}")
