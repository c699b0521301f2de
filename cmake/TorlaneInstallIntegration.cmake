# Run by `cmake --install` and by CPack after the shell integration is installed: the line for
# the rc file in each file's comments names the directory it now stands in (the source says
# /usr/local/share/torlane/, the default prefix's), under the prefix given at the install.
if(IS_ABSOLUTE "${TORLANE_DATA_SUBDIR}")
    set(torlane_data_dir "${TORLANE_DATA_SUBDIR}")
else()
    set(torlane_data_dir "${CMAKE_INSTALL_PREFIX}/${TORLANE_DATA_SUBDIR}")
endif()
foreach(torlane_shell bash zsh fish)
    set(torlane_file "$ENV{DESTDIR}${torlane_data_dir}/torlane.${torlane_shell}")
    file(READ "${torlane_file}" torlane_text)
    string(REPLACE "/usr/local/share/torlane/" "${torlane_data_dir}/" torlane_text "${torlane_text}")
    file(WRITE "${torlane_file}" "${torlane_text}")
endforeach()
