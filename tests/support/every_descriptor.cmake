# Writes OUT, one line for each family and record that the generated header IN declares:
# QUORVANE_FAMILY(Name) or QUORVANE_RECORD(Name), for tables that cover the whole schema.
file(READ "${IN}" text)
string(REGEX MATCHALL "(FamilyDesc|RecordDesc)[ \t\r\n]+k(FD|RD)_[A-Za-z0-9_]+" declarations "${text}")
set(lines "")
foreach(d IN LISTS declarations)
  string(REGEX REPLACE ".*kFD_([A-Za-z0-9_]+)$" "QUORVANE_FAMILY(\\1)" d "${d}")
  string(REGEX REPLACE ".*kRD_([A-Za-z0-9_]+)$" "QUORVANE_RECORD(\\1)" d "${d}")
  string(APPEND lines "${d}\n")
endforeach()
file(WRITE "${OUT}.new" "${lines}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
