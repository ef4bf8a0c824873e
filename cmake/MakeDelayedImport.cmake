# cmake -DNM=... -DDLLTOOL=... -DIMPLIB=... -DDLL=... -DOUT=... -P MakeDelayedImport.cmake
# Writes a delay-import library for DLL holding every function IMPLIB imports from it.
execute_process(COMMAND ${NM} -g --defined-only ${IMPLIB}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${IMPLIB}")
endif()
# A function has a call thunk (T name) beside its import slot (I __imp_name); data has the slot.
string(REGEX MATCHALL "[0-9a-fA-F]+ T [^\r\n]+" thunks "${symbols}")
set(exports "")
foreach(line IN LISTS thunks)
  string(REGEX REPLACE "^[0-9a-fA-F]+ T " "" name "${line}")
  string(FIND "${symbols}" " I __imp_${name}\n" slot)
  if(NOT slot EQUAL -1)
    string(APPEND exports "  ${name}\n")
  endif()
endforeach()
if(exports STREQUAL "")
  message(FATAL_ERROR "${IMPLIB} names no function of ${DLL}")
endif()
get_filename_component(dir ${OUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUT}.def "LIBRARY ${DLL}\nEXPORTS\n${exports}")
execute_process(COMMAND ${DLLTOOL} --input-def ${OUT}.def --dllname ${DLL} --output-delaylib ${OUT}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${DLLTOOL} could not make ${OUT}")
endif()
