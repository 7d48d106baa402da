# cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -DGENERATOR=<generator>
#       -P Packaging.cmake
# Configures the kit as a package does, -DBUILD_TESTING=OFF and nothing
# else: it builds the programs, their sound player and their icons, and the
# uninstall target, but no suite, benchmark, test fixture or test; and
# warnings do not count as errors, so that a newer compiler's new warning
# does not stop a distribution's build.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DBUILD_TESTING=OFF
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The kit does not configure without its tests:\n${output}")
endif()

set(failures "")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target help
                OUTPUT_VARIABLE targets ERROR_VARIABLE targets RESULT_VARIABLE code)
foreach(target quillomatic tovrix soundplayer quillomatic_icons tovrix_icons uninstall)
  if(NOT targets MATCHES "(^|\n)(\\.\\.\\. )?${target}[: \n]")
    string(APPEND failures "no target ${target}\n")
  endif()
endforeach()
# A suite of each kind, the tests' support, the install test's plugin and
# a benchmark.
foreach(target platform_desktop program_install testsupport olvwatch ftp_transfer_bench)
  if(targets MATCHES "(^|\n)(\\.\\.\\. )?${target}[: \n]")
    string(APPEND failures "the target ${target} is built\n")
  endif()
endforeach()
if(EXISTS "${WORK}/CTestTestfile.cmake")
  string(APPEND failures "there are tests to run: ${WORK}/CTestTestfile.cmake\n")
endif()
file(READ "${WORK}/compile_commands.json" commands)
if(commands MATCHES "-Werror")
  string(APPEND failures "warnings count as errors\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
file(REMOVE_RECURSE "${WORK}")
