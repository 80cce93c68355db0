# The names of every family and record that the generated descriptor header declares, one line
# each, QUORVANE_FAMILY(Name) or QUORVANE_RECORD(Name), for tables that cover the whole schema.
# Included, it defines quorvane_every_descriptor(OUT); run with -P, it writes OUT from IN.
if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" text)
  string(REGEX MATCHALL "(FamilyDesc|RecordDesc)[ \t\r\n]+k(FD|RD)_[A-Za-z0-9_]+" declarations
         "${text}")
  set(lines "")
  foreach(d IN LISTS declarations)
    string(REGEX REPLACE ".*kFD_([A-Za-z0-9_]+)$" "QUORVANE_FAMILY(\\1)" d "${d}")
    string(REGEX REPLACE ".*kRD_([A-Za-z0-9_]+)$" "QUORVANE_RECORD(\\1)" d "${d}")
    string(APPEND lines "${d}\n")
  endforeach()
  file(WRITE "${OUT}.new" "${lines}")
  file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}.new")
  return()
endif()

set(QUORVANE_EVERY_DESCRIPTOR_SCRIPT ${CMAKE_CURRENT_LIST_FILE})
function(quorvane_every_descriptor out)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_BINARY_DIR}/generated/models_internal.h -DOUT=${out}
            -P ${QUORVANE_EVERY_DESCRIPTOR_SCRIPT}
    DEPENDS ${CMAKE_BINARY_DIR}/generated/models_internal.h ${QUORVANE_EVERY_DESCRIPTOR_SCRIPT}
    VERBATIM)
endfunction()
