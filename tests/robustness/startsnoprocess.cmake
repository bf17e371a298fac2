# Fails when any of the libraries refers to any way of starting a process: the C
# calls that run a shell or a program, or Qt's process and desktop-service classes.
foreach(library IN LISTS LIBRARIES)
    execute_process(COMMAND ${NM} -C --undefined-only ${library}
                    OUTPUT_VARIABLE undefined RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "nm failed on ${library}")
    endif()
    if(undefined STREQUAL "")
        message(FATAL_ERROR "nm listed nothing for ${library}: the check would see nothing")
    endif()
    string(APPEND listing "${undefined}")
    string(REGEX MATCHALL
           "[ \t](system|popen|execl|execle|execlp|execv|execve|execvp|execvpe|fexecve|posix_spawnp?|fork|vfork|clone|QProcess::[A-Za-z]+|QDesktopServices::[A-Za-z]+)[(\n]"
           starts "${undefined}")
    if(starts)
        message(FATAL_ERROR "${library} can start a process through:${starts}")
    endif()
endforeach()
# A listing without the file calls the core is known to make would prove nothing.
if(NOT listing MATCHES "QSaveFile::commit")
    message(FATAL_ERROR "nm listed no QSaveFile::commit in ${LIBRARIES}: the check would see nothing")
endif()
