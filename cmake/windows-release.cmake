# The Windows release, made by every Windows build from its tobimeku.exe: the folder a
# player gets (scripts/windows-release-folder.sh), the portable zip of it and the installer
# (platform/win32/installer/tobimeku.nsi). The test build makes them too, so that its
# tests install, start and uninstall the very installer a release holds.
#   tobimeku-windows-x64.zip   tobimeku\ with tobimeku.exe, res\, the read-me, the licences
#   tobimeku-setup-x64.exe     the same files, installed for the user
if(NOT TOBIMEKU_WINDOWS_DEPS)
  message(FATAL_ERROR "The Windows release needs TOBIMEKU_WINDOWS_DEPS: build with scripts/build-windows.sh")
endif()
find_program(TOBIMEKU_MAKENSIS makensis REQUIRED)
find_program(TOBIMEKU_ZIP zip REQUIRED)  # for scripts/pack-zip.sh

set(release_folder ${CMAKE_BINARY_DIR}/release)
set(release_zip ${CMAKE_BINARY_DIR}/tobimeku-windows-x64.zip)
set(release_setup ${CMAKE_BINARY_DIR}/tobimeku-setup-x64.exe)
file(GLOB release_artwork CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*.grk)

add_custom_command(OUTPUT ${release_folder}/made
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/windows-release-folder.sh $<TARGET_FILE:tobimeku>
    ${TOBIMEKU_WINDOWS_DEPS} ${release_folder}
  COMMAND ${CMAKE_COMMAND} -E touch ${release_folder}/made
  DEPENDS tobimeku ${release_artwork} ${CMAKE_SOURCE_DIR}/scripts/windows-release-folder.sh
    ${CMAKE_SOURCE_DIR}/scripts/third-party-notices.sh ${CMAKE_SOURCE_DIR}/platform/win32/readme-ja.txt
    ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/LICENSE-ART ${TOBIMEKU_WINDOWS_DEPS}/SOURCES
    ${TOBIMEKU_SOURCE_DATE_STAMP}
  COMMENT "Laying out the Windows release folder"
  VERBATIM)

add_custom_command(OUTPUT ${release_zip}
  COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/pack-zip.sh ${release_zip} ${release_folder}/tobimeku
  DEPENDS ${release_folder}/made ${CMAKE_SOURCE_DIR}/scripts/pack-zip.sh
  COMMENT "Packing tobimeku-windows-x64.zip"
  VERBATIM)

add_custom_command(OUTPUT ${release_setup}
  COMMAND ${TOBIMEKU_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
    -DRELEASE=${release_folder} -DICON=${CMAKE_SOURCE_DIR}/platform/win32/tobimeku.ico
    -DOUTFILE=${release_setup} ${CMAKE_SOURCE_DIR}/platform/win32/installer/tobimeku.nsi
  DEPENDS ${release_folder}/made ${CMAKE_SOURCE_DIR}/platform/win32/installer/tobimeku.nsi
    ${CMAKE_SOURCE_DIR}/platform/win32/tobimeku.ico
  COMMENT "Building tobimeku-setup-x64.exe"
  VERBATIM)

add_custom_target(tobimeku_release ALL DEPENDS ${release_zip} ${release_setup})
