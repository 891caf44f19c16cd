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
# program's own path, asks for it. The path is the one installed to (a package's prefix or
# --prefix), so it is written at install time, not when the build is configured.
set(loupe_entry_source ${PROJECT_SOURCE_DIR}/data/org.example.Veilometer.Loupe.desktop.in)
install(CODE "
  file(READ \"${loupe_entry_source}\" entry)
  set(program \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/veilometer-loupe\")
  if(program MATCHES \" \")
    set(program \"\\\"\${program}\\\"\")  # Exec takes a path with spaces in double quotes
  endif()
  string(REPLACE \"@CMAKE_INSTALL_FULL_BINDIR@/veilometer-loupe\" \"\${program}\" entry \"\${entry}\")
  set(entry_path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/org.example.Veilometer.Loupe.desktop\")
  message(STATUS \"Installing: \${entry_path}\")
  file(WRITE \"\${entry_path}\" \"\${entry}\")
")
