# How the project's targets are made.
#
# ostrake_build_options: the warnings (and, when asked for, the sanitizers) that every target
# of ours links, in place of global flags.
#
# ostrake_plugin_library(): one library of plug-in code. Its sources see the SDK headers and,
# through an include folder of their own, exactly the headers of the library itself and of the
# libraries that it links (PUBLIC ones transitively). An include that runs against the house's
# direction therefore fails to compile instead of passing unnoticed.

add_library(ostrake_build_options INTERFACE)
target_compile_options(ostrake_build_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter
    # The host's callbacks have C linkage and return its status class, as the host defines them.
    $<$<CXX_COMPILER_ID:Clang>:-Wno-return-type-c-linkage>)
if(OSTRAKE_WERROR)
    target_compile_options(ostrake_build_options INTERFACE -Werror)
endif()
if(OSTRAKE_SANITIZE)
    # Every report stops the program, so that a test or a fuzz run with one fails.
    target_compile_options(ostrake_build_options INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(ostrake_build_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
    target_compile_definitions(ostrake_build_options INTERFACE OSTRAKE_SANITIZED=1)
    # The leak checker of these runtimes reads a header in front of a dynamically allocated
    # TLS block whenever the block starts 16 bytes into a page, takes heap data for its range
    # and crashes while scanning it. Thread-locals of the loaded plug-in go into the static
    # TLS block instead, which it scans right.
    target_compile_options(ostrake_build_options INTERFACE -ftls-model=initial-exec)
endif()
if(OSTRAKE_FUZZ)
    # Coverage for libFuzzer in all of our code; the fuzz targets link the fuzzer's main.
    target_compile_options(ostrake_build_options INTERFACE -fsanitize=fuzzer-no-link)
    target_link_options(ostrake_build_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

set(OSTRAKE_PLUGIN_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/plugin-include")

# ostrake_plugin_library(<name> [OBJECT] SOURCES ... HEADERS ... [PUBLIC <libs>...] [PRIVATE <libs>...])
function(ostrake_plugin_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "OBJECT" "" "SOURCES;HEADERS;PUBLIC;PRIVATE")
    if(arg_OBJECT)
        add_library(${name} OBJECT ${arg_SOURCES})
    else()
        add_library(${name} STATIC ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PUBLIC ostrake_sdk ${arg_PUBLIC} PRIVATE ostrake_build_options ${arg_PRIVATE})
    target_include_directories(${name} PRIVATE "${OSTRAKE_PLUGIN_INCLUDE_ROOT}/${name}")
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    list(TRANSFORM arg_HEADERS PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
    set(linked ${arg_PUBLIC} ${arg_PRIVATE})
    set_target_properties(${name} PROPERTIES
        OSTRAKE_HEADERS "${arg_HEADERS}"
        OSTRAKE_PUBLIC_LIBRARIES "${arg_PUBLIC}"
        OSTRAKE_LINKED_LIBRARIES "${linked}")
    set_property(GLOBAL APPEND PROPERTY OSTRAKE_PLUGIN_LIBRARIES ${name})
endfunction()

# The headers that a library shows to those that link it: its own and those of its PUBLIC
# libraries, transitively.
function(_ostrake_shown_headers name out)
    get_target_property(headers ${name} OSTRAKE_HEADERS)
    get_target_property(public ${name} OSTRAKE_PUBLIC_LIBRARIES)
    if(NOT headers)
        message(FATAL_ERROR "${name} is not a plug-in library (ostrake_plugin_library)")
    endif()
    foreach(library IN LISTS public)
        _ostrake_shown_headers(${library} more)
        list(APPEND headers ${more})
    endforeach()
    list(REMOVE_DUPLICATES headers)
    set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# Once every plug-in library is declared: each gets its include folder, a tree of links to the
# headers that it may include, under their paths from the source root ("export/common/scene_text.h").
function(ostrake_plugin_include_folders)
    file(REMOVE_RECURSE "${OSTRAKE_PLUGIN_INCLUDE_ROOT}")
    get_property(libraries GLOBAL PROPERTY OSTRAKE_PLUGIN_LIBRARIES)
    foreach(name IN LISTS libraries)
        get_target_property(visible ${name} OSTRAKE_HEADERS)
        get_target_property(linked ${name} OSTRAKE_LINKED_LIBRARIES)
        foreach(library IN LISTS linked)
            _ostrake_shown_headers(${library} shown)
            list(APPEND visible ${shown})
        endforeach()
        list(REMOVE_DUPLICATES visible)
        foreach(header IN LISTS visible)
            file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${header}")
            get_filename_component(folder "${OSTRAKE_PLUGIN_INCLUDE_ROOT}/${name}/${relative}" DIRECTORY)
            file(MAKE_DIRECTORY "${folder}")
            file(CREATE_LINK "${header}" "${OSTRAKE_PLUGIN_INCLUDE_ROOT}/${name}/${relative}" SYMBOLIC)
        endforeach()
    endforeach()
endfunction()
