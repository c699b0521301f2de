# The layers' rules, checked by the host build (see TorlaneLayers.cmake for the layers).
#
# A call up the layers fails to link: each layer's library is linked whole, every object of it
# and not only those something calls, beside the libraries it builds on alone; what it needs
# from a layer above stays undefined.

foreach(layer ${TORLANE_LAYERS})
    add_executable(torlane_layer_check_${layer} ${CMAKE_CURRENT_LIST_DIR}/layer_check/main.cpp)
    target_link_libraries(torlane_layer_check_${layer} PRIVATE
        -Wl,--whole-archive torlane_${layer} -Wl,--no-whole-archive)
endforeach()
