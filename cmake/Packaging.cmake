# The Debian package (`make package`): the installation of cmake/Installation.cmake under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrake)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Ostrake developers")
set(CPACK_PACKAGE_CONTACT "The Ostrake developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scene exporter for the Velorin renderer, with its command line")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrake turns the scenes of a 3D host application into scene files of the physically based
renderer Velorin. The package holds the ostrake command, which loads host scene files or imports
models (glTF, FBX, Collada, OBJ, PLY and whatever else assimp reads) and drives the exporter
plug-in as the host would, with the plug-in, its resources and a stand-in of the host.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_STRIP_FILES ON)

# The runtime dependencies: dpkg-shlibdeps reads them off the installed files (the host library
# is found through the rpaths). Without it, the packages that hold the libraries the build linked.
find_program(OSTRAKE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(OSTRAKE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    get_target_property(assimp_library assimp::assimp LOCATION)
    get_target_property(openexr_library OpenEXR::OpenEXR LOCATION)
    get_target_property(simdjson_library simdjson::simdjson LOCATION)
    set(runtime_libraries ${assimp_library} ${OPENSUBDIV_CPU_LIBRARY} ${PNG_LIBRARY_RELEASE} ${openexr_library}
        ${simdjson_library} ${xxhash_LINK_LIBRARIES})
    foreach(runtime libstdc++.so.6 libgcc_s.so.1 libc.so.6)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
            OUTPUT_VARIABLE library OUTPUT_STRIP_TRAILING_WHITESPACE)
        list(APPEND runtime_libraries ${library})
    endforeach()
    set(depends "")
    foreach(library IN LISTS runtime_libraries)
        file(REAL_PATH "${library}" library)
        # The package database names a file of a merged /usr by the path it was shipped under.
        string(REGEX REPLACE "^/usr/" "/" unmerged "${library}")
        execute_process(COMMAND dpkg-query -S "${library}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        if(failed)
            execute_process(COMMAND dpkg-query -S "${unmerged}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
        endif()
        if(failed)
            message(WARNING "The Debian package cannot name the package that holds ${library}")
            continue()
        endif()
        string(REGEX REPLACE "^([^:,]+).*" "\\1" owner "${owner}")
        list(APPEND depends ${owner})
    endforeach()
    list(REMOVE_DUPLICATES depends)
    list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
endif()

include(CPack)
