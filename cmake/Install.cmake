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

# As Debian packages do: the guides, the examples and the copyright file of the
# development package under share/doc/libzoruvu-dev, and the copyright file of the run-time
# package under share/doc/libzoruvu.
set(ZORUVU_DEV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/libzoruvu-dev)
install(FILES README.md docs/porting.md docs/pixels.md cmake/copyright DESTINATION ${ZORUVU_DEV_DOC_DIR}
  COMPONENT dev)
install(DIRECTORY docs/images DESTINATION ${ZORUVU_DEV_DOC_DIR} COMPONENT dev)
install(DIRECTORY examples/ DESTINATION ${ZORUVU_DEV_DOC_DIR}/examples COMPONENT dev
  PATTERN showcase EXCLUDE PATTERN CMakeLists.txt EXCLUDE)
foreach(example ${ZORUVU_EXAMPLES} ${ZORUVU_DIRECTDRAW_EXAMPLES})
  install(FILES examples/${example}/CMakeLists.txt DESTINATION ${ZORUVU_DEV_DOC_DIR}/examples/${example}
    COMPONENT dev)
endforeach()
install(FILES cmake/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libzoruvu COMPONENT runtime)
