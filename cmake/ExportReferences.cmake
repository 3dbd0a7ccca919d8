# A program that refers to every function, global, constructor, destructor and method the
# public headers export, generated from the headers themselves (scripts/export_references.py),
# so that a new declaration is covered as soon as it is written. Linked against a build of
# the library it fails to link when any declared export is missing; run, it only reports
# how many exports it linked. The generated source is the same for every build: the Linux
# tests link it against libzoruvu.so, the Windows tests against ZORUVU.dll.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Sets <out_var> to the generated source, made in the current binary directory.
function(zoruvu_export_references_source out_var)
  set(script ${PROJECT_SOURCE_DIR}/scripts/export_references.py)
  set(header_dir ${PROJECT_SOURCE_DIR}/include/zoruvu)
  file(GLOB headers CONFIGURE_DEPENDS ${header_dir}/*.h)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/export_references.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND ${Python3_EXECUTABLE} ${script} --out ${source} ${header_dir}
    DEPENDS ${script} ${headers}
    COMMENT "A program referring to every export of the public headers"
    VERBATIM)
  set(${out_var} ${source} PARENT_SCOPE)
endfunction()
