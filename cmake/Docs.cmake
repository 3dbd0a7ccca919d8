# `cmake --build <build> --target docs` makes the reference documentation (HTML) from the
# public headers' doc comments, when Doxygen is installed.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(ZORUVU_DOCS_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/docs)
  set(ZORUVU_DOCS_XML NO)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/docs/Doxyfile.in ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZORUVU_DOCS_OUTPUT}
    COMMAND ${DOXYGEN_EXECUTABLE} ${CMAKE_CURRENT_BINARY_DIR}/Doxyfile
    COMMAND ${CMAKE_COMMAND} -E echo "Reference documentation: ${ZORUVU_DOCS_OUTPUT}/html/index.html"
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Doxygen: reference documentation"
    VERBATIM)
endif()
