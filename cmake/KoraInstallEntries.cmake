# Runs at install time (see KoraInstall.cmake): writes the command link
# bin/kora-ai and the desktop entry, then installs both.
set(folder "${CMAKE_INSTALL_PREFIX}/${KORA_INSTALL_FOLDER}")
cmake_path(NORMAL_PATH folder)
string(REGEX REPLACE "/$" "" folder "${folder}")
set(launcher "${folder}/KoraLauncher")

# Both are written into a fresh private temporary folder of this install
# (never into the build tree, which an install run as root would leave with
# files its owner can't remove) and removed with it.
execute_process(COMMAND mktemp -d --tmpdir kora-ai-install.XXXXXXXXXX
                OUTPUT_VARIABLE staging OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE staging_result ERROR_VARIABLE staging_error)
if(NOT staging_result EQUAL 0 OR NOT IS_DIRECTORY "${staging}")
  message(FATAL_ERROR "Cannot make a temporary folder for the install: ${staging_error}")
endif()

# A relative link, so the installed tree can be moved as a whole.
file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/bin" "${launcher}")
file(CREATE_LINK "${target}" "${staging}/kora-ai" SYMBOLIC)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${staging}/kora-ai")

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

file(WRITE "${staging}/kora-ai.desktop" "[Desktop Entry]
Type=Application
Name=柯拉AI
Exec=${exec_value}
Path=${path_value}
Icon=kora-ai
Terminal=false
Categories=Utility;
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE
     FILES "${staging}/kora-ai.desktop")
file(REMOVE_RECURSE "${staging}")
