# Installs the build tree BUILD into the folder ROOT, afresh, as a package would put it
# under /usr: cmake -DBUILD=<build tree> -DROOT=<folder> -P InstallIntoFolder.cmake
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${ROOT}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD} failed: ${installed}")
endif()
