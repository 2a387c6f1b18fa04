# An installation, laid out the same under any prefix (`cmake --install --prefix DIR`, and the
# Debian package under /usr):
#
#   bin/ostrake                                                    the command
#   lib/ostrake/lib/libostrake_host.so                             the stand-in host
#   lib/ostrake/addons/Ostrake/Application/Plugins/libostrake.so   the plug-in
#   lib/ostrake/addons/Velorin/...                                 the plug-in's resources
#   share/doc/ostrake/                                             README, copyright, example scenes
#
# The host's add-on folder is "addons" beside the folder of the host library, so the installed
# host finds the plug-in's resources there and the command finds the plug-in without --plugin.
# The rpaths are relative to each file ($ORIGIN), so an installation can be moved as a whole.
set(OSTRAKE_INSTALL_HOME lib/ostrake)
set(OSTRAKE_INSTALL_HOST_LIBDIR ${OSTRAKE_INSTALL_HOME}/lib)
set(OSTRAKE_INSTALL_ADDONDIR ${OSTRAKE_INSTALL_HOME}/addons)
set(OSTRAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/ostrake)

# "$ORIGIN/..." from an installed folder to the host library's folder.
function(ostrake_rpath_to_host variable from_folder)
    file(RELATIVE_PATH relative "/${from_folder}" "/${OSTRAKE_INSTALL_HOST_LIBDIR}")
    set(${variable} "$ORIGIN/${relative}" PARENT_SCOPE)
endfunction()

ostrake_rpath_to_host(command_rpath ${CMAKE_INSTALL_BINDIR})
set_target_properties(ostrake_cli PROPERTIES INSTALL_RPATH "${command_rpath}")
ostrake_rpath_to_host(plugin_rpath ${OSTRAKE_INSTALL_ADDONDIR}/${OSTRAKE_PLUGIN_FOLDER})
set_target_properties(ostrake PROPERTIES INSTALL_RPATH "${plugin_rpath}")

install(TARGETS ostrake_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS ostrake_host LIBRARY DESTINATION ${OSTRAKE_INSTALL_HOST_LIBDIR})
install(TARGETS ostrake LIBRARY DESTINATION ${OSTRAKE_INSTALL_ADDONDIR}/${OSTRAKE_PLUGIN_FOLDER})
install(DIRECTORY resources/ DESTINATION ${OSTRAKE_INSTALL_ADDONDIR})

# The licence under the name that Debian gives it, and the two sample scenes to try the command on.
install(FILES README.md DESTINATION ${OSTRAKE_INSTALL_DOCDIR})
install(FILES LICENSE DESTINATION ${OSTRAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES scenes/sample.scene.json scenes/studio.gltf DESTINATION ${OSTRAKE_INSTALL_DOCDIR}/examples)
install(DIRECTORY scenes/textures DESTINATION ${OSTRAKE_INSTALL_DOCDIR}/examples)
