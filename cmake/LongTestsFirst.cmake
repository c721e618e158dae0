# Read by ctest after the discovered tests: the tables that go over every
# window take far longer than the rest, so they start first and the run does
# not end waiting on one started last. Later runs order by the times ctest
# measured.
get_cmake_property(_vars VARIABLES)
foreach(_var IN LISTS _vars)
  if(NOT _var MATCHES "_tests_TESTS$")
    continue()
  endif()
  foreach(_test IN LISTS ${_var})
    if(_test MATCHES "^(Gestores/|Pasadas/|RecuentoTrasCambio\\.|Letra\\.CadaTexto|CajasModelos\\.|DeclaracionesAlDia\\.|Inicio\\.CadaCaja|Columnas\\.CadaColumna|Catalogo\\.)")
      set_tests_properties("${_test}" PROPERTIES COST 1000)
    endif()
  endforeach()
endforeach()
