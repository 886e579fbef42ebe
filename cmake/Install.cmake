# Installing the game like any packaged Linux game: the executable, its read-only data, and
# what a desktop needs to list and start it. `cmake --install build [--prefix P]` honours
# DESTDIR; the Debian package installs the same files under /usr. On Windows the game is one
# folder, as the zip and the installer ship it: tinkerfell.exe with OpenAL32.dll beside it,
# Config/, Content/, Phone/ (the page phones open), and the readme and licence as text.

if(WIN32)
    install(TARGETS tinkerfell RUNTIME DESTINATION .)
    install(FILES ${TF_OPENAL_DLL} DESTINATION .)
    install(DIRECTORY ${TF_GAME_DIR}/Config ${TF_GAME_DIR}/Content ${TF_GAME_DIR}/Phone
            DESTINATION .)
    install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
    install(FILES ${CMAKE_SOURCE_DIR}/data/copyright DESTINATION . RENAME LICENSE.txt)
    return()
endif()

set(TF_PACKAGE_MAINTAINER "The Tinkerfell developers <tinkerfell@example.org>"
    CACHE STRING "Who answers for the Debian package, as Name <address>")

set(TF_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/tinkerfell)
set(TF_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tinkerfell)
# udev reads rules from <prefix>/lib/udev/rules.d for /usr and /usr/local, whatever the
# system's library folder is called.
set(TF_UDEV_RULES_DESTINATION lib/udev/rules.d)

# Debian wants the manual page and the changelog compressed, without a time stamp in them so
# that every build makes the same files.
set(TF_DOC_BUILD_DIR ${CMAKE_BINARY_DIR}/doc)
# gzip replaces the file it compresses, so it gets copies.
configure_file(${CMAKE_SOURCE_DIR}/data/changelog.in ${TF_DOC_BUILD_DIR}/changelog.txt @ONLY)
add_custom_command(
    OUTPUT ${TF_DOC_BUILD_DIR}/tinkerfell.6.gz ${TF_DOC_BUILD_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/tinkerfell.6
            ${TF_DOC_BUILD_DIR}/tinkerfell.6
    COMMAND ${CMAKE_COMMAND} -E copy ${TF_DOC_BUILD_DIR}/changelog.txt
            ${TF_DOC_BUILD_DIR}/changelog
    COMMAND gzip -9nf ${TF_DOC_BUILD_DIR}/tinkerfell.6 ${TF_DOC_BUILD_DIR}/changelog
    DEPENDS ${CMAKE_SOURCE_DIR}/data/tinkerfell.6 ${TF_DOC_BUILD_DIR}/changelog.txt
    COMMENT "Compressing the manual page and the changelog")
add_custom_target(game_docs ALL DEPENDS ${TF_DOC_BUILD_DIR}/tinkerfell.6.gz
                                        ${TF_DOC_BUILD_DIR}/changelog.gz)

install(TARGETS tinkerfell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TF_GAME_DIR}/Config ${TF_GAME_DIR}/Content ${TF_GAME_DIR}/Phone
        DESTINATION ${TF_DATA_DESTINATION}
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/data/tinkerfell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${TF_ICON_THEME}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/data/org.tinkerfell.tinkerfell.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TF_DOC_BUILD_DIR}/tinkerfell.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/data/copyright
              ${TF_DOC_BUILD_DIR}/changelog.gz
        DESTINATION ${TF_DOC_DESTINATION})
install(FILES ${CMAKE_SOURCE_DIR}/data/70-tinkerfell-mice.rules
        DESTINATION ${TF_UDEV_RULES_DESTINATION})
