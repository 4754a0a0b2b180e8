# Install rules: `cmake --install BUILD [--prefix PREFIX]`, honouring DESTDIR, puts the programs
# in bin/, the desktop entries in share/applications/, the icon in the hicolor theme at each size
# it is drawn for, and the session-bus service file that lets a call to the program's bus name
# start it. The elevated trash helper goes beside the program, where the program looks for it.
include(GNUInstallDirs)

install(TARGETS velmora velmora-widget velmora-trash-helper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES shell/velmora.desktop widget/velmora-widget.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon, the orbit mark, drawn by our own code at each size the theme offers.
set(VELMORA_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_folder ${CMAKE_BINARY_DIR}/icons)
set(icon_files "")
foreach(size IN LISTS VELMORA_ICON_SIZES)
  list(APPEND icon_files ${icon_folder}/velmora-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:velmora-render-icon> ${icon_folder} ${VELMORA_ICON_SIZES}
  DEPENDS velmora-render-icon
  COMMENT "Drawing the program's icon")
add_custom_target(velmora_icons ALL DEPENDS ${icon_files})
foreach(size IN LISTS VELMORA_ICON_SIZES)
  install(FILES ${icon_folder}/velmora-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME velmora.png)
endforeach()

set(VELMORA_INSTALLED_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/velmora)
configure_file(cmake/org.velmora.Velmora.service.in ${CMAKE_BINARY_DIR}/org.velmora.Velmora.service
               @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.velmora.Velmora.service
        DESTINATION ${CMAKE_INSTALL_DATADIR}/dbus-1/services)
