# Run by CPack in the Debian package's staging folder before it is packed. Debian keeps the
# games' programs in /usr/games, which not every desktop session has on its path, so the
# menu entry names the program by its full path there. The fonts the game ships are those
# of fonts-dejavu-core, which the package depends on: the game's copies become links to
# them. The game still finds its data, /usr/games/../share/tinkerfell.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${usr}/games)
file(RENAME ${usr}/bin/tinkerfell ${usr}/games/tinkerfell)
file(REMOVE_RECURSE ${usr}/bin)
set(entry ${usr}/share/applications/tinkerfell.desktop)
file(READ ${entry} text)
string(REPLACE "\nExec=tinkerfell\n" "\nExec=/usr/games/tinkerfell\n" text "${text}")
file(WRITE ${entry} "${text}")
set(fonts ${usr}/share/tinkerfell/Content/Fonts)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    file(REMOVE ${fonts}/${font})
    file(CREATE_LINK ../../../fonts/truetype/dejavu/${font} ${fonts}/${font} SYMBOLIC)
endforeach()
