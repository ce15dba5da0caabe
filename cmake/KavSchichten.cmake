# The layering check, run by CTest: cmake -DKAV_ROOT=<source folder> -P KavSchichten.cmake
#
# Platform/ holds the stand-ins that everything stands on: none of its sources includes a header of
# EtsBridge, Host/ or any deliverable above them. The one exception is Platform/NobexReport, the
# report library, which prints model objects. Host/ (the engineering tool's side above the link)
# includes, outside its tests, only its own headers and those of Platform/, Shared/NobexBasic and
# EtsBridge. Inside the main program, the folders of KavConfig/Source stand in floors, bottom up
# Basis, Geraet, Modulhost, Dialoge, Programm: a source there includes of KavConfig only its own
# folder's headers and those of the folders below it (the windows, the program's entry and the tests
# lie above them all). Includes name bare file names, so a header is placed by the folder that holds
# it; a name that an allowed folder holds counts as allowed.
if(NOT KAV_ROOT)
  message(FATAL_ERROR "KAV_ROOT is not set")
endif()

# The area of a file: Platform/X, Host/X, Shared/X, KavConfig/Source/X, or the top folder (EtsBridge,
# KavConfig, ...).
function(kav_area path out)
  file(RELATIVE_PATH rel "${KAV_ROOT}" "${path}")
  if(rel MATCHES "^KavConfig/Source/([^/]+)/")
    set(${out} "KavConfig/Source/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(rel MATCHES "^(Platform|Host|Shared)/([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}" PARENT_SCOPE)
  elseif(rel MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(kav_skip path out)
  file(RELATIVE_PATH rel "${KAV_ROOT}" "${path}")
  if(rel MATCHES "^(build|\\.git)/" OR rel MATCHES "/build/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every header of the project, by its bare name: the areas that hold one of that name.
file(GLOB_RECURSE headers LIST_DIRECTORIES false "${KAV_ROOT}/*.h")
foreach(h IN LISTS headers)
  kav_skip("${h}" skip)
  if(skip)
    continue()
  endif()
  get_filename_component(name "${h}" NAME)
  kav_area("${h}" area)
  string(MAKE_C_IDENTIFIER "${name}" key)
  list(APPEND "areas_${key}" "${area}")
endforeach()

set(violations "")

# check_folder(<folder> <allowed-area-regex> <skip-regex> <judged-area-regex>)
# With a judged-area regex, only a header that no area outside it holds is judged.
macro(check_folder folder allowed skipped judged)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${KAV_ROOT}/${folder}/*.cpp" "${KAV_ROOT}/${folder}/*.h")
  foreach(src IN LISTS sources)
    file(RELATIVE_PATH rel "${KAV_ROOT}" "${src}")
    if(NOT "${skipped}" STREQUAL "" AND rel MATCHES "${skipped}")
      continue()
    endif()
    file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      get_filename_component(name "${CMAKE_MATCH_1}" NAME)
      string(MAKE_C_IDENTIFIER "${name}" key)
      if(NOT DEFINED "areas_${key}")
        continue() # a system or library header
      endif()
      set(ok FALSE)
      foreach(area IN LISTS "areas_${key}")
        if(area MATCHES "${allowed}")
          set(ok TRUE)
        elseif(NOT "${judged}" STREQUAL "" AND NOT area MATCHES "${judged}")
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        string(REPLACE ";" ", " where "${areas_${key}}")
        string(APPEND violations "  ${rel} includes ${name} (${where})\n")
      endif()
    endforeach()
  endforeach()
endmacro()

check_folder(Platform "^Platform/" "^Platform/NobexReport/" "")
check_folder(Host "^(Host/|Platform/|Shared/NobexBasic$|EtsBridge$)" "/Tests/" "")

# KavConfig/Source, bottom up: each folder may include its own floor and those below.
set(kavconfig_floors Basis Geraet Modulhost Dialoge Programm)
set(below "")
foreach(floor IN LISTS kavconfig_floors)
  list(APPEND below "${floor}")
  string(REPLACE ";" "|" floors "${below}")
  check_folder("KavConfig/Source/${floor}" "^KavConfig/Source/(${floors})$" "/Tests/" "^KavConfig")
endforeach()

if(violations)
  message(FATAL_ERROR "layering: a header from a floor above:\n${violations}")
endif()
message(STATUS "layering: Platform/, Host/ and the floors of KavConfig/Source include only what lies below them")
