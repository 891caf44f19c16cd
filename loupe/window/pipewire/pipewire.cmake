# What GNOME's screen cast and the desktop portal's share: the PipeWire stream and the waiting for
# its first frame. Built only where those two are (QtDBus and libpipewire).
find_package(Qt6 QUIET COMPONENTS DBus)
pkg_check_modules(PIPEWIRE IMPORTED_TARGET libpipewire-0.3)
set(loupe_pipewire_dir ${CMAKE_CURRENT_SOURCE_DIR}/window/pipewire)
if(TARGET Qt6::DBus AND PIPEWIRE_FOUND)
  target_sources(veilometer_loupe_window PRIVATE
                 ${loupe_pipewire_dir}/PipeWireStream.cpp ${loupe_pipewire_dir}/PipeWireStream.h
                 ${loupe_pipewire_dir}/ScreenCast.cpp ${loupe_pipewire_dir}/ScreenCast.h)
  target_link_libraries(veilometer_loupe_window PRIVATE PkgConfig::PIPEWIRE)
endif()
