# The entry-trace check on its own example: it lists exactly the methods of SpurBeispiel/Beispiel.cpp
# that lack their trace or trace another method (Erwartet.txt): bodies outside a class, bodies in the
# classes the source defines, members defaulted outside their class. After --fix on a copy only the
# trace naming another method and the defaulted copies, moves and comparisons are left, every
# inserted trace naming its own method, and a defaulted constructor or destructor is a body with its
# trace.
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
string(REGEX REPLACE "SpurBeispiel/Beispiel.cpp:[0-9]+: " "" sRest "${sAusgabe}")
set(sVonHand " is defaulted memberwise without LOGFKT \\(its body is written by hand\\)\n")
if(NOT nRc EQUAL 1
   OR NOT sRest MATCHES "^TFoo::FalscheSpur begins with LOGFKT\\(\"TFoo::MitSpur\"\\)\nTFoo::operator=${sVonHand}TBaz::TBaz${sVonHand}TBaz::operator=${sVonHand}TBaz::operator==${sVonHand}4 defaulted member\\(s\\) to be written out with their entry trace \\(--fix leaves them\\)\n1 entry trace\\(s\\) naming another method\n$")
  message(FATAL_ERROR "after --fix the check answered ${nRc}:\n${sAusgabe}")
endif()
file(READ ${KAV_WORK}/SpurBeispiel/Beispiel.cpp sFix)
foreach(sSpur "TFoo::TFoo\");\n    x();" "TFoo::operator==" "TFoo::operator()\");\n    return a;" "TBar::Wert" "TInner::TInner"
              "TInner::Mach" "TFoo::operator bool" "TFoo::NachFreier" "TFoo::operator<\"" "TFoo::operator<<=" "TFoo::Standard"
              "TLokal::TLokal\");\n    }" "TLokal::Wert\");\n        return m_n;\n    }" "TLokal::Neu" "TLokal::Alt" "TLokal::operator()"
              "TLokal::operator bool" "TGeschachtelt::Mach" "TVorlage::Wert" "TBenannt::TBenannt\");\n        auto f"
              "TFoo::NachMakro" "TWaechter::TWaechter\");\n            m_b = true;" "TWaechter::~TWaechter" "TImFreien::Wert"
              "TFoo::Vorlage" "TFoo::MitListe" "TExportiert::Vorlage" "TExportiert::MitListe" "TExportiert::Automatisch"
              "TExportiert::TExportiert" "TGepackt::Mach" "TVersuch::TVersuch\");\n        m_n = 1;" "s_Unbenannt::Wert"
              "TImFall::Mach")
  string(FIND "${sFix}" "LOGFKT(\"${sSpur}" nPos)
  if(nPos EQUAL -1)
    message(FATAL_ERROR "--fix inserted no trace LOGFKT(\"${sSpur}...")
  endif()
endforeach()
foreach(sKein "TLokal::operator==" "TZeile::" "TVersuch::catch")
  string(FIND "${sFix}" "LOGFKT(\"${sKein}" nPos)
  if(NOT nPos EQUAL -1)
    message(FATAL_ERROR "--fix inserted a trace LOGFKT(\"${sKein}...")
  endif()
endforeach()
foreach(sRumpf "TBaz::TBaz()\n{\n    LOGFKT(\"TBaz::TBaz\");\n}\nTBaz::~TBaz()\n{\n    LOGFKT(\"TBaz::~TBaz\");\n}\n"
               "TBaz::TBaz(TBaz&&) noexcept = default;" "    explicit TLokal(int n) : TBase(n), m_n{n}\n    {\n        LOGFKT(")
  string(FIND "${sFix}" "${sRumpf}" nPos)
  if(nPos EQUAL -1)
    message(FATAL_ERROR "after --fix the example does not hold\n${sRumpf}")
  endif()
endforeach()
if(NOT sFix MATCHES "#include \"Beispiel.h\"\n#include \"NobexLogFkt.h\"\n")
  message(FATAL_ERROR "--fix did not include the trace's header after the file's own")
endif()
