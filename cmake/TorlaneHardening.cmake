# The hardening Debian gives its packages, in every build: the relocations read-only after
# start and all symbols bound at start, so that no writable pointer into the libraries is left;
# and, where the compiler optimises, glibc's checked string and memory functions. Not under the
# sanitizers, whose own checks of those functions stand in for glibc's.

add_link_options(-Wl,-z,relro,-z,now)
if(NOT TORLANE_SANITIZE AND NOT TORLANE_FUZZ)
    # A compiler may already define it, to another level.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()
