# The unit tier of the Windows build: the same tests as Linux's, cross-compiled and run under
# Wine, except those whose subject Windows lacks. The window and whole-program tiers are
# Linux's.

# Left out on Windows, by file, with the reason.
set(TF_LINUX_ONLY_TESTS
    # Linux's input devices: evdev records, device nodes and their descriptors.
    input/EvdevBackendTest input/EvdevMouseReaderTest
    # An X11 display of the tests' own: XInput2 devices, X11 device ids, threads sharing a
    # display, and windows opened through X11.
    input/XInput2BackendTest input/XDeviceIdsTest harness/XDisplayThreadsTest
    app/ApplicationTest
    # Virtual game controllers made through Linux's uinput.
    input/GamepadBackendTest menu/GamepadMenuTest
    # Child processes ended by a signal when the test ends (fork, prctl, kill).
    harness/ChildProcessTest
    # The reader of chromedriver's answers, for the browser tier, which is Linux's.
    harness/JsonValueTest
    # Named pipes in the file system, and folders that open like files.
    Core/GameFileFifoTest Core/ContentListFolderTest
    # The XDG settings folders, POSIX permissions and error texts, symbolic links, process
    # numbers of ended children, and file size limits.
    Core/PlayerSettingsLinuxTest
    # The kernel's timer slack for sleeping threads.
    state/FramePacerTimerSlackTest)

file(GLOB_RECURSE TF_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
list(FILTER TF_TEST_SOURCES EXCLUDE REGEX "/tests/(e2e|fuzz|floors|support|install|input/umockdev)/")
list(JOIN TF_LINUX_ONLY_TESTS "|" linux_only)
list(FILTER TF_TEST_SOURCES EXCLUDE REGEX "/tests/(${linux_only})\\.cpp$")

add_executable(tinkerfell_tests ${TF_TEST_SOURCES})
target_include_directories(tinkerfell_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tinkerfell_tests PRIVATE tf_app GTest::gtest GTest::gtest_main)
target_compile_definitions(tinkerfell_tests PRIVATE TF_GAME_DIR="${TF_GAME_DIR}")
target_precompile_headers(tinkerfell_tests PRIVATE <gtest/gtest.h> <SFML/Graphics/Image.hpp>
                          <SFML/Graphics/RenderWindow.hpp> <algorithm> <cmath> <filesystem>
                          <fstream> <functional> <memory> <sstream> <string> <vector>)
add_dependencies(tinkerfell_tests game_content)
# Linked as the game is: the compiler's run-time inside, OpenAL32.dll beside it.
target_link_options(tinkerfell_tests PRIVATE -static-libgcc -static-libstdc++)
target_link_libraries(tinkerfell_tests PRIVATE -Wl,-Bstatic,--whole-archive winpthread
                                               -Wl,--no-whole-archive,-Bdynamic)
add_custom_command(
    TARGET tinkerfell_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TF_OPENAL_DLL} $<TARGET_FILE_DIR:tinkerfell_tests>
    COMMENT "Copying OpenAL32.dll beside the tests")

# Every test program runs through Wine with the build's own settings; the tests are listed
# when ctest starts, not at build time, which would start Wine during the build. Without
# Wine they are built and not run.
find_program(TF_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT TF_WINE OR NOT TF_WINESERVER)
    message(WARNING "Wine not found: the Windows unit tests are built but not run")
    return()
endif()
set(TF_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine)
set(TF_WINE_RUNNER ${CMAKE_BINARY_DIR}/run-under-wine)
configure_file(RunUnderWine.sh.in ${TF_WINE_RUNNER} @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set_target_properties(tinkerfell_tests PROPERTIES CROSSCOMPILING_EMULATOR ${TF_WINE_RUNNER})
gtest_discover_tests(tinkerfell_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
# Labels each test "unit" or "window", as on Linux.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
             ${CMAKE_CURRENT_SOURCE_DIR}/WindowTests.cmake)
