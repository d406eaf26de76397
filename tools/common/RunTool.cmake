# For the tools' command-line tests (cmake -P scripts): run(<expected exit code>
# <output regex or ""> args...) runs ${TOOL} with the args and stops the script
# when the exit code or the output is not the expected one. A run that has not
# ended after 30 s counts as a failure, not a hang.
function(run expected pattern)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  get_filename_component(name ${TOOL} NAME)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${name} ${ARGN}: exit ${rc}, expected ${expected}\n${out}${err}")
  endif()
  if(pattern AND NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "${name} ${ARGN}: output does not match '${pattern}':\n${out}${err}")
  endif()
endfunction()
