# chenglan_core_only: what the core library, its tests and its tools compile with. The core links no
# widgets, and must not even see them. <QWidget> fails there already (the Qt Widgets folder is not on
# the core's include path), but <QtWidgets/QWidget> would still be found through Qt Core's parent
# folder, so every Qt Widgets, Qt GUI and Qt Print Support header is shadowed by one that stops the
# build with a clear message.
set(CHENGLAN_CORE_ONLY_INCLUDE ${CMAKE_BINARY_DIR}/core-only-include)
foreach(module Widgets Gui PrintSupport)
    get_target_property(module_dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir IN LISTS module_dirs)
        get_filename_component(name ${dir} NAME)
        if(NOT name STREQUAL "Qt${module}")
            continue()
        endif()
        file(GLOB headers LIST_DIRECTORIES false RELATIVE ${dir} ${dir}/*)
        foreach(header IN LISTS headers)
            set(stub ${CHENGLAN_CORE_ONLY_INCLUDE}/Qt${module}/${header})
            if(NOT EXISTS ${stub})
                file(WRITE ${stub} "#error \"Qt${module}/${header}: the core library links no widgets or GUI; put this code in a screen\"\n")
            endif()
        endforeach()
    endforeach()
endforeach()

add_library(chenglan_core_only INTERFACE)
target_include_directories(chenglan_core_only BEFORE INTERFACE ${CHENGLAN_CORE_ONLY_INCLUDE})
