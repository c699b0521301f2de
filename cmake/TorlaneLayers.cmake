# The program's layers: one static library per folder, each linking only the layers it builds
# on, so that a call up the layers has nothing to link against. Every build of the program
# includes this file, the host's and the DOS one, and takes the same sources from it:
#
#   set(TORLANE_SOURCE_ROOT <the source tree>)   # optional: defaults to this file's tree
#   include(<the source tree>/cmake/TorlaneLayers.cmake)
#   torlane_add_layers()                          # torlane_platform ... torlane_shell
#
# TORLANE_LAYERS lists the layers bottom to top; TORLANE_LAYER_<layer>_BUILDS_ON the layers
# each one links directly (those reach it transitively); TORLANE_LAYER_<layer>_SOURCES its
# sources. .ci/check-source reads the BUILDS_ON lines of this file for its include rule.
# The backends (platform/host, platform/virtual, platform/dos) build on platform alone; each
# `main` links a backend and torlane_shell.

if(NOT DEFINED TORLANE_SOURCE_ROOT)
    get_filename_component(TORLANE_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
endif()

set(TORLANE_LAYERS platform toolkit menu launch browser shell)
set(TORLANE_LAYER_platform_BUILDS_ON)
set(TORLANE_LAYER_toolkit_BUILDS_ON platform)
set(TORLANE_LAYER_menu_BUILDS_ON toolkit)
set(TORLANE_LAYER_launch_BUILDS_ON toolkit)
set(TORLANE_LAYER_browser_BUILDS_ON menu launch)
set(TORLANE_LAYER_shell_BUILDS_ON browser)
# The program proper: the layers above platform, which allocate nothing and know no host.
set(TORLANE_PROGRAM_LAYERS toolkit menu launch browser shell)

foreach(layer ${TORLANE_LAYERS})
    file(GLOB TORLANE_LAYER_${layer}_SOURCES CONFIGURE_DEPENDS ${TORLANE_SOURCE_ROOT}/${layer}/*.cpp)
endforeach()
# Each build's entry is its own: the host's is shell/main.cpp, DOS's shell/dos_main.cpp.
set(TORLANE_HOST_MAIN ${TORLANE_SOURCE_ROOT}/shell/main.cpp)
set(TORLANE_DOS_MAIN ${TORLANE_SOURCE_ROOT}/shell/dos_main.cpp)
list(REMOVE_ITEM TORLANE_LAYER_shell_SOURCES ${TORLANE_HOST_MAIN} ${TORLANE_DOS_MAIN})
# The emulated PC of platform/: video memory, BIOS data area and mouse driver in memory, the
# screen library and the DOS services over a backend. On DOS the real machine has them all, and
# platform/dos/ supplies the same services in their place.
set(TORLANE_EMULATED_PC_SOURCES)
foreach(name pc machine bios mouse text_screen dos)
    list(APPEND TORLANE_EMULATED_PC_SOURCES ${TORLANE_SOURCE_ROOT}/platform/${name}.cpp)
endforeach()

# Every layer a layer reaches, itself first: what its sources may include.
function(torlane_layer_reach layer out)
    set(reach ${layer})
    foreach(below ${TORLANE_LAYER_${layer}_BUILDS_ON})
        torlane_layer_reach(${below} below_reach)
        list(APPEND reach ${below_reach})
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(${out} ${reach} PARENT_SCOPE)
endfunction()

# The library torlane_<layer> of each layer; the version text goes to the layers that show it.
function(torlane_add_layers)
    foreach(layer ${TORLANE_LAYERS})
        add_library(torlane_${layer} STATIC ${TORLANE_LAYER_${layer}_SOURCES})
        target_include_directories(torlane_${layer} PUBLIC ${TORLANE_SOURCE_ROOT})
        foreach(below ${TORLANE_LAYER_${layer}_BUILDS_ON})
            target_link_libraries(torlane_${layer} PUBLIC torlane_${below})
        endforeach()
    endforeach()
    target_compile_definitions(torlane_shell PRIVATE TORLANE_VERSION_TEXT="${TORLANE_VERSION_TEXT}")
endfunction()
