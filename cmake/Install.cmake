include(CMakePackageConfigHelpers)

# Two components, which the Debian packages follow: "runtime" is the shared library a game
# needs at run time, "dev" everything a host builds against (headers, the unversioned link,
# the CMake package and the pkg-config file).
install(TARGETS zoruvu zoruvu_main zoruvu_platform_headers zoruvu-rc EXPORT zoruvuTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
install(DIRECTORY include/zoruvu DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
install(DIRECTORY platform/include/zoruvu_platform DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT dev)

install(EXPORT zoruvuTargets NAMESPACE zoruvu:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zoruvu
  COMPONENT dev)
configure_package_config_file(cmake/zoruvuConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/zoruvuConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zoruvu)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/zoruvuConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zoruvuConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/zoruvuConfigVersion.cmake
  ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ZoruvuResources.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/zoruvu COMPONENT dev)

# The pc file locates its prefix relative to itself, so the installed tree can be moved.
file(RELATIVE_PATH ZORUVU_PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
configure_file(cmake/zoruvu.pc.in ${CMAKE_CURRENT_BINARY_DIR}/zoruvu.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/zoruvu.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT dev)
