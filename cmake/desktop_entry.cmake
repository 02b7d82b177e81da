# Run by `cmake --install` (install.cmake hands it the folders): installs the menu entry
# with the installed game's full path in its Exec line. CMAKE_INSTALL_PREFIX is here the
# prefix of this install, which `cmake --install --prefix` may have changed since the build
# was configured; DESTDIR only stages the files and is no part of that path.

if(IS_ABSOLUTE "${tobimeku_entry_bindir}")
  set(binary "${tobimeku_entry_bindir}/tobimeku")
else()
  set(binary "${CMAKE_INSTALL_PREFIX}/${tobimeku_entry_bindir}/tobimeku")
endif()
string(REGEX REPLACE "/+" "/" binary "${binary}")
if(binary MATCHES "\n")
  message(FATAL_ERROR "a menu entry cannot name a binary whose path holds a line break: ${binary}")
endif()

# The path as a desktop entry's Exec argument: a percent sign doubled (it would begin a field
# code); a path holding a space or another character a shell reads is quoted, with ", `, $
# and \ escaped inside the quotes; then every backslash doubled once more, as the file's own
# string escape.
set(exec "${binary}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\"" exec "${exec}")
  string(REPLACE "`" "\\`" exec "${exec}")
  string(REPLACE "$" "\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")

file(READ "${tobimeku_entry_source}" entry)
string(FIND "${entry}" "\nExec=tobimeku\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${tobimeku_entry_source} has no line Exec=tobimeku to complete")
endif()
string(REPLACE "\nExec=tobimeku\n" "\nExec=${exec}\n" entry "${entry}")

get_filename_component(name "${tobimeku_entry_source}" NAME)
set(made "${tobimeku_entry_work}/${name}")
file(WRITE "${made}" "${entry}")

if(IS_ABSOLUTE "${tobimeku_entry_datadir}")
  set(destination "${tobimeku_entry_datadir}/applications")
else()
  set(destination "${CMAKE_INSTALL_PREFIX}/${tobimeku_entry_datadir}/applications")
endif()
# As install(FILES) does: DESTDIR put in front, the file listed in install_manifest.txt.
file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${made}")
