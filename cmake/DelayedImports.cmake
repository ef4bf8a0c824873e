# Import libraries that bind a DLL on the first call into it rather than when the process
# starts (dlltool's delay-import form; MinGW-w64's runtime brings the binding helper), so that a
# program starts with only the DLLs its first window needs.
set(DELAYED_IMPORTS_DIR ${CMAKE_BINARY_DIR}/delayed-imports)

# Makes the imported library `<name>_delayed` for `dll` from the functions its ordinary import
# library `implib` names. Data cannot be bound late: a program that uses any keeps the ordinary
# import for it.
function(add_delayed_import name dll implib)
  set(out ${DELAYED_IMPORTS_DIR}/lib${name}_delayed.a)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPLIB=${implib}
            -DDLL=${dll} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/MakeDelayedImport.cmake
    DEPENDS ${implib} ${CMAKE_SOURCE_DIR}/cmake/MakeDelayedImport.cmake
    VERBATIM)
  add_custom_target(${name}_delayed_import DEPENDS ${out})
  add_library(${name}_delayed STATIC IMPORTED GLOBAL)
  set_target_properties(${name}_delayed PROPERTIES IMPORTED_LOCATION ${out})
  add_dependencies(${name}_delayed ${name}_delayed_import)
endfunction()

# The same for a system DLL, from the toolchain's import library of that name.
function(add_delayed_system_import name)
  find_library(${name}_IMPORT_LIBRARY NAMES ${name} REQUIRED)
  add_delayed_import(${name} ${name}.dll ${${name}_IMPORT_LIBRARY})
endfunction()
