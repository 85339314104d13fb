# Fails when the binary needs the Qt Widgets library at run time.
execute_process(COMMAND ${OBJDUMP} -p ${BINARY} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot read ${BINARY}")
endif()
if(headers MATCHES "NEEDED[ \t]+libQt6Widgets")
    message(FATAL_ERROR "${BINARY} needs Qt Widgets")
endif()
