find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network PrintSupport Test)
find_package(pugixml REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The orcus spreadsheet-model .pc names an include directory that does not exist, so the
# orcus and ixion libraries are found by hand.
pkg_check_modules(ORCUS REQUIRED liborcus-0.17)
pkg_check_modules(IXION REQUIRED libixion-0.17)
find_library(ORCUS_SPREADSHEET_MODEL_LIB orcus-spreadsheet-model-0.17 REQUIRED)
add_library(orcus_all INTERFACE)
target_include_directories(orcus_all SYSTEM INTERFACE ${ORCUS_INCLUDE_DIRS} ${IXION_INCLUDE_DIRS})
target_link_libraries(orcus_all INTERFACE ${ORCUS_SPREADSHEET_MODEL_LIB} ${ORCUS_LINK_LIBRARIES}
    ${IXION_LINK_LIBRARIES})
