# Run by `cmake --install` and by CPack: the manual page, its version filled in at configure
# time, with the paths of the default prefix (/usr/local) replaced by those of the prefix given
# at the install, compressed as Debian's policy wants it (gzip -9n: no time stamp, no name).
if(IS_ABSOLUTE "${TORLANE_DATA_SUBDIR}")
    set(torlane_data_dir "${TORLANE_DATA_SUBDIR}")
else()
    set(torlane_data_dir "${CMAKE_INSTALL_PREFIX}/${TORLANE_DATA_SUBDIR}")
endif()
if(IS_ABSOLUTE "${TORLANE_MAN_DIR}")
    set(torlane_man_dir "$ENV{DESTDIR}${TORLANE_MAN_DIR}")
else()
    set(torlane_man_dir "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${TORLANE_MAN_DIR}")
endif()
file(READ "${TORLANE_MAN_PAGE}" torlane_text)
string(REPLACE "/usr/local/share/torlane/" "${torlane_data_dir}/" torlane_text "${torlane_text}")
file(MAKE_DIRECTORY "${torlane_man_dir}")
set(torlane_page "${torlane_man_dir}/torlane.1.uncompressed")
file(WRITE "${torlane_page}" "${torlane_text}")
message(STATUS "Installing: ${torlane_man_dir}/torlane.1.gz")
execute_process(COMMAND "${TORLANE_GZIP}" -9 -n -c "${torlane_page}"
    OUTPUT_FILE "${torlane_man_dir}/torlane.1.gz" COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${torlane_page}")
