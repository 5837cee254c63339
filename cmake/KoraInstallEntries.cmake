# Runs at install time (see KoraInstall.cmake): writes the command link
# bin/kora-ai and the desktop entry, then installs both.
set(folder "${CMAKE_INSTALL_PREFIX}/${KORA_INSTALL_FOLDER}")
cmake_path(NORMAL_PATH folder)
string(REGEX REPLACE "/$" "" folder "${folder}")
set(launcher "${folder}/KoraLauncher")

file(REMOVE_RECURSE "${KORA_INSTALL_STAGING}")
file(MAKE_DIRECTORY "${KORA_INSTALL_STAGING}")

# A relative link, so the installed tree can be moved as a whole.
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${launcher}")
file(CREATE_LINK "${target}" "${KORA_INSTALL_STAGING}/kora-ai" SYMBOLIC)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${KORA_INSTALL_STAGING}/kora-ai")

# Values of the entry: a string value doubles "\"; Exec quotes a path that
# holds more than plain characters and escapes what is special in quotes,
# and "%" is written "%%".
string(REPLACE "\\" "\\\\" path_value "${folder}")
if(launcher MATCHES "^[A-Za-z0-9/._+-]+$")
  set(exec_value "${launcher}")
else()
  string(REPLACE "\\" "\\\\" quoted "${launcher}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  set(exec_value "\"${quoted}\"")
endif()
string(REPLACE "%" "%%" exec_value "${exec_value}")

file(WRITE "${KORA_INSTALL_STAGING}/kora-ai.desktop" "[Desktop Entry]
Type=Application
Name=柯拉AI
Exec=${exec_value}
Path=${path_value}
Icon=kora-ai
Terminal=false
Categories=Utility;
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${KORA_INSTALL_STAGING}/kora-ai.desktop")
