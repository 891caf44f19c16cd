# GNOME's screen cast: Mutter's service on the session bus sets the stream up, PipeWire carries
# the pixels (window/pipewire). Without QtDBus or libpipewire the loupe is built without it.
find_package(Qt6 QUIET COMPONENTS DBus)
pkg_check_modules(PIPEWIRE IMPORTED_TARGET libpipewire-0.3)
set(loupe_gnome_dir ${CMAKE_CURRENT_SOURCE_DIR}/window/gnome)
if(TARGET Qt6::DBus AND PIPEWIRE_FOUND)
  target_sources(veilometer_loupe_window PRIVATE
                 ${loupe_gnome_dir}/MutterScreenCast.cpp ${loupe_gnome_dir}/MutterScreenCast.h)
  target_link_libraries(veilometer_loupe_window PRIVATE Qt6::DBus PkgConfig::PIPEWIRE)
else()
  target_sources(veilometer_loupe_window PRIVATE ${loupe_gnome_dir}/NoGnome.cpp ${loupe_gnome_dir}/MutterScreenCast.h)
  message(STATUS "veilometer-loupe: QtDBus or libpipewire-0.3 missing: no capture through GNOME's screen cast")
endif()
