# Arithmetic in double (the rotation's mapping, the star shapes) is rounded after every
# operation: no fused multiply-adds on any compiler, and on 32-bit x86 SSE2 doubles instead
# of the x87 unit's extended precision, so every build chooses the same pixels.
set(ZORUVU_EXACT_FLOAT_FLAGS -ffp-contract=off)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$")
  list(APPEND ZORUVU_EXACT_FLOAT_FLAGS -msse2 -mfpmath=sse)
endif()

# Source lists come from the folders themselves, so a new file needs no edit here.
set(ZORUVU_LIBRARY_DIRS core pictures loaders blit edging primitives animation transitions)

function(zoruvu_library_sources out)
  set(all)
  foreach(dir IN LISTS ZORUVU_LIBRARY_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  # Files that exist only for POSIX hosts (load/unload hooks) end in _posix.cpp.
  if(ZORUVU_WINDOWS_DLL)
    list(FILTER all EXCLUDE REGEX "_posix\\.cpp$")
  endif()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Per-ISA files carry their instruction set in the name: foo_sse2.cpp, foo_sse42.cpp, foo_avx2.cpp,
# foo_avx512.cpp (AVX-512 F, BW, DQ and VL, the set of every processor that has AVX-512 BW;
# a file that also uses VPCLMULQDQ checks for it at run time).
function(zoruvu_isa_flags target sources)
  foreach(src IN LISTS sources)
    if(src MATCHES "_avx512\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-mavx512f;-mavx512bw;-mavx512dq;-mavx512vl;-mavx2;-mfma;-mbmi2;-mpclmul;-mvpclmulqdq;-ffp-contract=off")
    elseif(src MATCHES "_avx2\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma;-ffp-contract=off")
    elseif(src MATCHES "_sse42\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-msse4.2;-ffp-contract=off")
    elseif(src MATCHES "_sse41\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-msse4.1;-ffp-contract=off")
    elseif(src MATCHES "_ssse3\\.cpp$")
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "-mssse3;-ffp-contract=off")
    endif()
  endforeach()
endfunction()
