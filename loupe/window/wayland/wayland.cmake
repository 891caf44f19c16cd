# Screen capture in Wayland sessions, where XWayland's root window is black. The wlroots
# screen-copy client is built when libwayland-client, wayland-scanner and the protocol
# descriptions are installed; without them the loupe is built for X11 alone.
pkg_check_modules(WAYLAND_CLIENT IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_SCANNER wayland-scanner)
if(WAYLAND_SCANNER_FOUND)
  pkg_get_variable(WAYLAND_SCANNER_PROGRAM wayland-scanner wayland_scanner)
endif()
# Debian ships the wlroots protocols only inside a Rust crate's sources; any version will do.
file(GLOB loupe_screencopy_xml
     /usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable/wlr-screencopy-unstable-v1.xml)
file(GLOB loupe_xdg_output_xml
     /usr/share/wayland-protocols/unstable/xdg-output/xdg-output-unstable-v1.xml
     /usr/share/cargo/registry/wayland-protocols-*/protocols/unstable/xdg-output/xdg-output-unstable-v1.xml)

set(loupe_wayland_dir ${CMAKE_CURRENT_SOURCE_DIR}/window/wayland)
if(WAYLAND_CLIENT_FOUND AND WAYLAND_SCANNER_PROGRAM AND loupe_screencopy_xml AND loupe_xdg_output_xml)
  list(GET loupe_screencopy_xml -1 loupe_screencopy_xml)
  list(GET loupe_xdg_output_xml 0 loupe_xdg_output_xml)
  set(loupe_protocol_dir ${CMAKE_CURRENT_BINARY_DIR}/protocols)
  file(MAKE_DIRECTORY ${loupe_protocol_dir})
  set(loupe_protocol_sources)
  foreach(pair "${loupe_screencopy_xml}|wlr-screencopy-unstable-v1" "${loupe_xdg_output_xml}|xdg-output-unstable-v1")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 xml)
    list(GET pair 1 name)
    add_custom_command(
      OUTPUT ${loupe_protocol_dir}/${name}-client-protocol.h ${loupe_protocol_dir}/${name}-protocol.c
      COMMAND ${WAYLAND_SCANNER_PROGRAM} client-header ${xml} ${loupe_protocol_dir}/${name}-client-protocol.h
      COMMAND ${WAYLAND_SCANNER_PROGRAM} private-code ${xml} ${loupe_protocol_dir}/${name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    list(APPEND loupe_protocol_sources ${loupe_protocol_dir}/${name}-client-protocol.h
         ${loupe_protocol_dir}/${name}-protocol.c)
  endforeach()
  # The generated glue is C: built apart, without the project's C++ warnings.
  enable_language(C)
  add_library(veilometer_loupe_protocols STATIC ${loupe_protocol_sources})
  target_include_directories(veilometer_loupe_protocols PUBLIC ${loupe_protocol_dir})
  target_link_libraries(veilometer_loupe_protocols PUBLIC PkgConfig::WAYLAND_CLIENT)
  target_sources(veilometer_loupe_window PRIVATE
                 ${loupe_wayland_dir}/WlrScreencopy.cpp ${loupe_wayland_dir}/WlrScreencopy.h
                 ${loupe_wayland_dir}/WlrOutputs.cpp ${loupe_wayland_dir}/WlrOutputs.h
                 ${loupe_wayland_dir}/ShmBuffer.cpp ${loupe_wayland_dir}/ShmBuffer.h
                 ${loupe_wayland_dir}/WlrScreenSource.cpp)
  target_link_libraries(veilometer_loupe_window PRIVATE veilometer_loupe_protocols)
  message(STATUS "veilometer-loupe: wlroots screen-copy from ${loupe_screencopy_xml}")
else()
  target_sources(veilometer_loupe_window PRIVATE ${loupe_wayland_dir}/NoWayland.cpp)
  message(STATUS "veilometer-loupe: wayland-client, wayland-scanner or the wlroots protocols missing: X11 capture only")
endif()
