# Debian packages through CPack: libzoruvu (the shared library) and libzoruvu-dev (headers,
# CMake package, pkg-config file). `cpack -G DEB` in the build folder makes both.
set(CPACK_PACKAGE_NAME zoruvu)
set(CPACK_PACKAGE_VENDOR "zoruvu developers")
set(CPACK_PACKAGE_CONTACT "zoruvu developers <maintainers@users.noreply.c-seed-1d636925.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "2D graphics for games over a DirectDraw-style interface")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
if(TARGET zoruvu-view)
  list(APPEND CPACK_COMPONENTS_ALL tools)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libzoruvu)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
# The run-time dependencies (FreeType, fontconfig, libpng, libjpeg-turbo and giflib for OLE
# pictures, pixman, SDL2, the C++ run time) are read from the library itself by
# dpkg-shlibdeps; scripts/deps.sh lists the same packages as ZORUVU_RUNTIME_PACKAGES.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# Text needs at least one font that fontconfig can find.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS "fonts-liberation, fonts-arphic-uming")
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
  "zoruvu 2D graphics library for games\n DirectDraw-style display set-up and presentation, picture loading (BMP, GIF,\n JPEG, PNG), colour-keyed, mirrored, translucent, lighting and rotated blits,\n anti-aliased picture edges, outlined text, frame animation and screen\n transitions, over a software implementation of the Win32 subset it uses.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzoruvu-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libzoruvu (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "zoruvu 2D graphics library for games: development files\n Headers, the CMake package (find_package(zoruvu)) and the pkg-config file.")

# zoruvu-tools: zoruvu-view, which looks at pictures and checks asset folders. A program of
# its own package, since a library's run-time package holds no programs. Its dependencies
# on libpng and the C++ run time are read from it; the library it is built with is named
# exactly (it is found in the build folder, where no package describes it).
set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME zoruvu-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS "libzoruvu (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
  "zoruvu-view: pictures as the zoruvu library draws them\n Prints a picture's facts (size, pixel format, colour key, opaque runs, edge\n points and their coverage, holes), draws a sheet of it drawn each way a game\n draws it (PNG or bitmap, or in a window), and checks a game's asset folder\n for pictures that do not load, masks of the wrong size or without coverage,\n holes in sprites and pictures larger than the display's largest surface.")

include(CPack)
