# The desktop portal's screen cast: the portal sets the stream up over the session bus and hands
# over a PipeWire connection. Without QtDBus or libpipewire the loupe is built without it.
find_package(Qt6 QUIET COMPONENTS DBus)
pkg_check_modules(PIPEWIRE IMPORTED_TARGET libpipewire-0.3)
set(loupe_portal_dir ${CMAKE_CURRENT_SOURCE_DIR}/window/portal)
if(TARGET Qt6::DBus AND PIPEWIRE_FOUND)
  target_sources(veilometer_loupe_window PRIVATE
                 ${loupe_portal_dir}/PortalScreenCast.cpp ${loupe_portal_dir}/PortalScreenCast.h)
  target_link_libraries(veilometer_loupe_window PRIVATE Qt6::DBus PkgConfig::PIPEWIRE)
else()
  target_sources(veilometer_loupe_window PRIVATE ${loupe_portal_dir}/NoPortal.cpp ${loupe_portal_dir}/PortalScreenCast.h)
  message(STATUS "veilometer-loupe: QtDBus or libpipewire-0.3 missing: no capture through the desktop portal")
endif()
