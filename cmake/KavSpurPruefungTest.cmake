# The entry-trace check on its own example: it lists exactly the methods of SpurBeispiel/Beispiel.cpp
# that lack their trace or trace another method (Erwartet.txt), and after --fix on a copy only the
# trace naming another method is left, every inserted trace naming its own method.
#   cmake -DKAV_SPUR=<kav-spurpruefung> -DKAV_ROOT=<source root> -DKAV_WORK=<scratch folder> -P KavSpurPruefungTest.cmake
set(Beispiel ${KAV_ROOT}/cmake/SpurBeispiel)
execute_process(COMMAND ${KAV_SPUR} ${KAV_ROOT}/cmake SpurBeispiel
                RESULT_VARIABLE nRc OUTPUT_VARIABLE sAusgabe)
file(READ ${Beispiel}/Erwartet.txt sErwartet)
if(NOT nRc EQUAL 1)
  message(FATAL_ERROR "the check answered ${nRc} on the example, not 1")
endif()
if(NOT sAusgabe STREQUAL sErwartet)
  message(FATAL_ERROR "the check listed\n${sAusgabe}\ninstead of\n${sErwartet}")
endif()

file(REMOVE_RECURSE ${KAV_WORK})
file(MAKE_DIRECTORY ${KAV_WORK})
file(COPY ${Beispiel}/Beispiel.cpp DESTINATION ${KAV_WORK}/SpurBeispiel)
execute_process(COMMAND ${KAV_SPUR} --fix ${KAV_WORK} SpurBeispiel OUTPUT_QUIET RESULT_VARIABLE nRc)
execute_process(COMMAND ${KAV_SPUR} ${KAV_WORK} SpurBeispiel RESULT_VARIABLE nRc OUTPUT_VARIABLE sAusgabe)
set(sRest "SpurBeispiel/Beispiel.cpp:")
if(NOT nRc EQUAL 1 OR NOT sAusgabe MATCHES "TFoo::FalscheSpur begins with LOGFKT\\(\"TFoo::MitSpur\"\\)\n1 entry trace\\(s\\) naming another method\n$"
   OR sAusgabe MATCHES "does not begin")
  message(FATAL_ERROR "after --fix the check answered ${nRc}:\n${sAusgabe}")
endif()
file(READ ${KAV_WORK}/SpurBeispiel/Beispiel.cpp sFix)
foreach(sSpur "TFoo::TFoo\");\n    x();" "TFoo::operator==" "TFoo::operator()\");\n    return a;" "TBar::Wert" "TInner::TInner"
              "TInner::Mach" "TFoo::operator bool" "TFoo::NachFreier" "TFoo::operator<\"" "TFoo::operator<<=" "TFoo::Standard")
  string(FIND "${sFix}" "LOGFKT(\"${sSpur}" nPos)
  if(nPos EQUAL -1)
    message(FATAL_ERROR "--fix inserted no trace LOGFKT(\"${sSpur}...")
  endif()
endforeach()
if(NOT sFix MATCHES "#include \"Beispiel.h\"\n#include \"NobexLogFkt.h\"\n")
  message(FATAL_ERROR "--fix did not include the trace's header after the file's own")
endif()
