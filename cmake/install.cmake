# What `cmake --install` puts in place: the game, its artwork, and what a desktop and a
# packager expect beside them (menu entry, icons, AppStream metadata, manual, licences).

set(TOBIMEKU_APP_ID io.github.tobimeku.Tobimeku)

install(TARGETS tobimeku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The artwork the game loads, and the window icon's fallback beside it.
file(GLOB artwork CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.grk ${CMAKE_SOURCE_DIR}/res/*.png)
install(FILES ${artwork} DESTINATION ${CMAKE_INSTALL_DATADIR}/tobimeku/res)

install(FILES data/${TOBIMEKU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/${TOBIMEKU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 24 32 48 64 128 256)
  install(FILES data/icons/${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TOBIMEKU_APP_ID}.png)
endforeach()
install(FILES art/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TOBIMEKU_APP_ID}.svg)

# Manual and changelog compressed reproducibly (no name, no time stamp), as packages want.
foreach(document tobimeku.6 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${document}.gz
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/${document} > ${CMAKE_BINARY_DIR}/${document}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${document} VERBATIM)
endforeach()
add_custom_target(tobimeku_documents ALL DEPENDS ${CMAKE_BINARY_DIR}/tobimeku.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/tobimeku.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

install(FILES data/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
