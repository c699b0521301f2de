# The layers' rules, checked by the host build (the layers are in TorlaneLayers.cmake).
#
# A call up the layers fails to link: each layer's library is linked whole, every object of it
# and not only those something calls, beside the libraries it builds on alone; what it needs
# from a layer above stays undefined.
#
# An include up the layers, a heap allocation, a call into the C library or the host, or a
# terminal's escape sequence in the program proper fails the build: check-layer-objects.sh
# judges each layer from its compiled objects, whatever way the source is written.

find_program(TORLANE_READELF NAMES readelf REQUIRED)
set(TORLANE_LAYER_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check-layer-objects.sh)
set(TORLANE_LAYER_CHECK_DEPENDENCY_SOURCE)
if(CMAKE_GENERATOR MATCHES "Ninja")
    set(TORLANE_LAYER_CHECK_DEPENDENCY_SOURCE --ninja ${CMAKE_MAKE_PROGRAM} --build-dir ${CMAKE_BINARY_DIR})
endif()

# torlane_check_layer_objects(<library> <layer name> <folders it may include> [PROGRAM])
function(torlane_check_layer_objects library name may_include)
    set(program_flag)
    if(ARGN STREQUAL "PROGRAM")
        set(program_flag --program)
    endif()
    string(REPLACE "/" "_" stamp_name ${name})
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_check_${stamp_name}.stamp)
    string(REPLACE ";" " " folders "${may_include}")
    add_custom_command(OUTPUT ${stamp}
        COMMAND bash ${TORLANE_LAYER_CHECK_SCRIPT} --layer ${name} --root ${TORLANE_SOURCE_ROOT}
            --may-include "${folders}" ${program_flag} --nm ${CMAKE_NM} --readelf ${TORLANE_READELF}
            ${TORLANE_LAYER_CHECK_DEPENDENCY_SOURCE} -- $<TARGET_OBJECTS:${library}>
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${library} ${TORLANE_LAYER_CHECK_SCRIPT}
        COMMAND_EXPAND_LISTS VERBATIM
        COMMENT "Checking the objects of ${name}")
    add_custom_target(torlane_layer_objects_${stamp_name} ALL DEPENDS ${stamp})
endfunction()

foreach(layer ${TORLANE_LAYERS})
    add_executable(torlane_layer_check_${layer} ${CMAKE_CURRENT_LIST_DIR}/layer_check/main.cpp)
    target_link_libraries(torlane_layer_check_${layer} PRIVATE
        -Wl,--whole-archive torlane_${layer} -Wl,--no-whole-archive)

    torlane_layer_reach(${layer} reach)
    if(layer IN_LIST TORLANE_PROGRAM_LAYERS)
        torlane_check_layer_objects(torlane_${layer} ${layer} "${reach}" PROGRAM)
    else()
        torlane_check_layer_objects(torlane_${layer} ${layer} "${reach}")
    endif()
endforeach()
