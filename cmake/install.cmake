# Installing Greenhold on a Linux desktop, and removing it again.
#
# Included at the end of the top CMakeLists.txt, this file sets up
# `cmake --install <build> [--prefix P]` (default prefix /usr/local):
#   bin/greenhold                          launcher (sh): cd to the data dir, exec the game
#   bin/greenhold-play, bin/greenhold-check, bin/greenhold-compile  the terminal tools
#   libexec/greenhold/greenhold            the game binary
#   share/greenhold/img/*.png              the three splash images
#   share/applications/greenhold.desktop   the desktop entry
#   share/icons/hicolor/256x256/apps/greenhold.png  its icon
#   share/man/man6/greenhold.6, greenhold-play.6, man1/greenhold-check.1  the manual pages
# The directories follow GNUInstallDirs (CMAKE_INSTALL_BINDIR, _LIBEXECDIR,
# _DATADIR). When they are relative, as by default, the launcher finds the game
# and its data relative to its own location, so the tree is relocatable.
#
# Run as a script it uninstalls what an install recorded:
#   cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/install.cmake
# (the same as `cmake --build build/release --target uninstall`).

if(CMAKE_SCRIPT_MODE_FILE)
    # --- Uninstall: remove the files of the manifest, then the empty
    #     directories of the package's own (…/greenhold, …/greenhold/img).
    if(NOT MANIFEST)
        message(FATAL_ERROR "uninstall: pass -DMANIFEST=<build>/install_manifest.txt")
    endif()
    if(NOT EXISTS "${MANIFEST}")
        message(FATAL_ERROR "uninstall: ${MANIFEST} not found: nothing was installed from this build")
    endif()
    file(STRINGS "${MANIFEST}" installed_files)
    set(package_dirs)
    foreach(installed IN LISTS installed_files)
        if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
            message(STATUS "Removing ${installed}")
            file(REMOVE "${installed}")
        else()
            message(STATUS "Already gone: ${installed}")
        endif()
        get_filename_component(dir "${installed}" DIRECTORY)
        while(dir MATCHES "/greenhold(/img)?$")
            list(APPEND package_dirs "${dir}")
            get_filename_component(dir "${dir}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES package_dirs)
    list(SORT package_dirs ORDER DESCENDING) # children before their parents
    foreach(dir IN LISTS package_dirs)
        file(GLOB left "${dir}/*" "${dir}/.*")
        if(IS_DIRECTORY "${dir}" AND NOT left)
            message(STATUS "Removing directory ${dir}")
            file(REMOVE_RECURSE "${dir}")
        endif()
    endforeach()
    return()
endif()

include(GNUInstallDirs)

set(GREENHOLD_INSTALL_PROGRAMDIR "${CMAKE_INSTALL_LIBEXECDIR}/greenhold")
set(GREENHOLD_INSTALL_GAMEDATADIR "${CMAKE_INSTALL_DATADIR}/greenhold")

# The launcher's path to DIR, as a shell word: relative to the launcher's own
# directory ($bindir) when both are relative to the prefix (relocatable), else
# absolute (fixed at configure time).
function(greenhold_launcher_path out dir)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${dir}")
        if(IS_ABSOLUTE "${dir}")
            set(path "${dir}")
        else()
            set(path "${CMAKE_INSTALL_PREFIX}/${dir}")
        endif()
    else()
        file(RELATIVE_PATH path "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${dir}")
        set(path "\$bindir/${path}")
    endif()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

greenhold_launcher_path(GREENHOLD_LAUNCHER_DATADIR "${GREENHOLD_INSTALL_GAMEDATADIR}")
greenhold_launcher_path(GREENHOLD_LAUNCHER_PROGRAM "${GREENHOLD_INSTALL_PROGRAMDIR}/greenhold")
configure_file("${PROJECT_SOURCE_DIR}/packaging/greenhold-launcher.sh.in"
               "${PROJECT_BINARY_DIR}/packaging/greenhold" @ONLY)

# The game and its launcher.
install(TARGETS greenhold RUNTIME DESTINATION "${GREENHOLD_INSTALL_PROGRAMDIR}")
install(PROGRAMS "${PROJECT_BINARY_DIR}/packaging/greenhold" DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES
        "${PROJECT_SOURCE_DIR}/img/made_by_oxa.png"
        "${PROJECT_SOURCE_DIR}/img/made_w_raylib.png"
        "${PROJECT_SOURCE_DIR}/img/title.png"
        DESTINATION "${GREENHOLD_INSTALL_GAMEDATADIR}/img")

# The terminal tools.
foreach(tool greenhold-play greenhold-check greenhold-compile)
    if(TARGET ${tool})
        install(TARGETS ${tool} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    endif()
endforeach()

# The manual pages: the game's in section 6, with greenhold-play's.
install(FILES "${PROJECT_SOURCE_DIR}/man/greenhold.6" "${PROJECT_SOURCE_DIR}/man/greenhold-play.6"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
if(TARGET greenhold-check)
    install(FILES "${PROJECT_SOURCE_DIR}/man/greenhold-check.1"
            DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/man/greenhold-compile.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# The desktop entry and its icon.
install(FILES "${PROJECT_SOURCE_DIR}/packaging/greenhold.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/greenhold.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps")

# `cmake --build <build> --target uninstall` removes what the last install
# from this build directory put in place.
if(NOT TARGET uninstall)
    add_custom_target(uninstall
        COMMAND "${CMAKE_COMMAND}" "-DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt"
                -P "${CMAKE_CURRENT_LIST_FILE}"
        COMMENT "Removing the files listed in install_manifest.txt"
        VERBATIM)
endif()
