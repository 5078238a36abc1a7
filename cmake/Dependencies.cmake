find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Test)
find_package(pugixml REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(LibArchive REQUIRED)

pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# The programs load libxlsxwriter when they first write a workbook (src/platform/ooxmlwriter.cpp),
# by its major version, which the development link names.
find_library(XLSXWRITER_LIBRARY NAMES xlsxwriter HINTS ${XLSXWRITER_LIBRARY_DIRS} REQUIRED)
file(READ_SYMLINK ${XLSXWRITER_LIBRARY} XLSXWRITER_SONAME)
if(NOT XLSXWRITER_SONAME MATCHES "\\.so\\.([0-9]+)")
    message(FATAL_ERROR "cannot tell the major version of ${XLSXWRITER_LIBRARY}")
endif()
set(XLSXWRITER_MAJOR ${CMAKE_MATCH_1})
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Rewrites the PDF files Qt writes, where their text layer names the wrong characters.
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
