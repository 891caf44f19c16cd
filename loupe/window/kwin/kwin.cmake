# KWin's screenshot service over the session bus, for Plasma's Wayland sessions. Without QtDBus
# the loupe is built without it.
find_package(Qt6 QUIET COMPONENTS DBus)
set(loupe_kwin_dir ${CMAKE_CURRENT_SOURCE_DIR}/window/kwin)
if(TARGET Qt6::DBus)
  target_sources(veilometer_loupe_window PRIVATE ${loupe_kwin_dir}/KWinScreenShot.cpp ${loupe_kwin_dir}/KWinScreenShot.h)
  target_link_libraries(veilometer_loupe_window PRIVATE Qt6::DBus)
else()
  target_sources(veilometer_loupe_window PRIVATE ${loupe_kwin_dir}/NoKWin.cpp ${loupe_kwin_dir}/KWinScreenShot.h)
  message(STATUS "veilometer-loupe: QtDBus missing: no capture through KWin")
endif()
# KWin lets a program use the service only when its installed desktop entry, whose Exec is the
# program's own path, asks for it.
configure_file(${PROJECT_SOURCE_DIR}/data/org.example.Veilometer.Loupe.desktop.in
               ${CMAKE_CURRENT_BINARY_DIR}/org.example.Veilometer.Loupe.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.example.Veilometer.Loupe.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
