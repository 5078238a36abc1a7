# The programs read files and replies from outside, so they are built as Debian builds its own
# packages: checked buffer functions, a stack protector, position-independent executables, and
# relocations bound and made read-only before main runs. The fuzz build has its sanitizers instead.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

if(NOT CHENGLAN_FUZZ)
    # The checked functions need the optimiser: a Debug build goes without them.
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_compile_options(-fstack-protector-strong)
    foreach(flag -fstack-clash-protection -fcf-protection)
        string(MAKE_C_IDENTIFIER "HAVE${flag}" known)
        check_cxx_compiler_flag(${flag} ${known})
        if(${known})
            add_compile_options(${flag})
        endif()
    endforeach()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
