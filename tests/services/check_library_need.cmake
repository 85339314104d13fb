# Fails when the binary's need of the library LIBRARY (a file name's start, such as libavformat) at run
# time is not as expected (NEEDS ON or OFF).
execute_process(COMMAND ${OBJDUMP} -p ${BINARY} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT headers MATCHES "NEEDED")
    message(FATAL_ERROR "cannot read the needed libraries of ${BINARY}")
endif()
if(headers MATCHES "NEEDED[ \t]+${LIBRARY}")
    set(needs ON)
else()
    set(needs OFF)
endif()
if(NOT needs STREQUAL NEEDS)
    message(FATAL_ERROR "${BINARY}: needs ${LIBRARY} is ${needs}, expected ${NEEDS}")
endif()
