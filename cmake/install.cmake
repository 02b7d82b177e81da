# What `cmake --install` puts in place: the game, its artwork, and what a desktop and a
# packager expect beside them (menu entry, icons, AppStream metadata, manual, licences).

set(TOBIMEKU_APP_ID io.github.tobimeku.Tobimeku)

install(TARGETS tobimeku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The artwork the game loads, and the window icon's fallback beside it.
file(GLOB artwork CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.grk ${CMAKE_SOURCE_DIR}/res/*.png)
install(FILES ${artwork} DESTINATION ${CMAKE_INSTALL_DATADIR}/tobimeku/res)

# The menu entry. A menu looks a bare Exec name up on the session's PATH, which takes in a
# fresh ~/.local/bin only from the next login on, so an install names the binary by its full
# path, made at install time from the prefix of that install (cmake/desktop_entry.cmake).
# A package whose binary lands on every PATH (/usr/games) keeps the bare name.
option(TOBIMEKU_DESKTOP_EXEC_BY_NAME
  "The menu entry starts the game by its name, looked up on PATH (for the Debian package)" OFF)
if(TOBIMEKU_DESKTOP_EXEC_BY_NAME)
  install(FILES data/${TOBIMEKU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
else()
  install(CODE "set(tobimeku_entry_source [[${CMAKE_SOURCE_DIR}/data/${TOBIMEKU_APP_ID}.desktop]])
set(tobimeku_entry_bindir [[${CMAKE_INSTALL_BINDIR}]])
set(tobimeku_entry_datadir [[${CMAKE_INSTALL_DATADIR}]])
set(tobimeku_entry_work [[${CMAKE_BINARY_DIR}/desktop-entry]])")
  install(SCRIPT cmake/desktop_entry.cmake)
endif()
install(FILES data/${TOBIMEKU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 64 128 256)
  install(FILES data/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TOBIMEKU_APP_ID}.png)
endforeach()
install(FILES art/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TOBIMEKU_APP_ID}.svg)

# Manual and changelog compressed reproducibly (no name, no time stamp), as packages want.
foreach(document data/tobimeku.6 debian/changelog)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/${document} > ${CMAKE_BINARY_DIR}/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${document} VERBATIM)
endforeach()
add_custom_target(tobimeku_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/tobimeku.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/tobimeku.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES debian/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
