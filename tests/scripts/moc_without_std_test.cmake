# Runs moc on HEADER twice, as AUTOMOC runs it for a target (INFO: the
# target's AutogenInfo.json, which names its include folders, definitions and
# predefined macros): once itself (MOC) with every folder, once through
# WRAPPER, which leaves out the compiler's own folders. Fails unless both
# write the same file.
#   cmake -DMOC=... -DWRAPPER=... -DINFO=... -DHEADER=... -DOUT=dir -P moc_without_std_test.cmake
file(READ ${INFO} info)
# The entries of the info's array key, each after prefix, in out.
function(infolist key prefix out)
  string(JSON count LENGTH "${info}" ${key})
  set(entries)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON entry GET "${info}" ${key} ${i})
      list(APPEND entries ${prefix}${entry})
    endforeach()
  endif()
  set(${out} ${entries} PARENT_SCOPE)
endfunction()
infolist(MOC_DEFINITIONS -D definitions)
infolist(MOC_INCLUDES -I folders)
set(args ${definitions} ${folders})
string(JSON predefs GET "${info}" MOC_PREDEFS_FILE)
if(NOT EXISTS ${predefs})
  message(FATAL_ERROR "${predefs} is missing: build the target first")
endif()
list(APPEND args --include ${predefs})

# Both outputs lie at the same depth, so the header's relative path in them is the same.
foreach(run direct wrapped)
  file(REMOVE_RECURSE ${OUT}/${run})
  file(MAKE_DIRECTORY ${OUT}/${run})
endforeach()
execute_process(COMMAND ${MOC} ${args} -o ${OUT}/direct/moc.cpp ${HEADER} RESULT_VARIABLE direct)
execute_process(COMMAND ${WRAPPER} ${args} -o ${OUT}/wrapped/moc.cpp ${HEADER} RESULT_VARIABLE wrapped)
if(NOT direct EQUAL 0 OR NOT wrapped EQUAL 0)
  message(FATAL_ERROR "moc failed: ${direct} itself, ${wrapped} through ${WRAPPER}")
endif()
file(READ ${OUT}/direct/moc.cpp expected)
file(READ ${OUT}/wrapped/moc.cpp actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "moc through ${WRAPPER} writes another file for ${HEADER} than moc itself: "
                      "compare ${OUT}/direct/moc.cpp and ${OUT}/wrapped/moc.cpp")
endif()
message(STATUS "moc writes the same file for ${HEADER} through ${WRAPPER}")
